/*
 * Keeps a projection matrix in step with its parameters, computing it only when asked. The
 * parallel and perspective setters and animation store numbers and mark the matrix stale; rebuild
 * then recomputes it on the next request. A generic matrix is stored directly and is never
 * rebuilt. The setters for parallel and perspective trust their input, so the C functions and
 * readFrom check ranges first. A near and far distance that meet are caught by checkSingular when
 * the projection is fetched through a checking method, or by readFrom for a file.
 */
#include "engine3d/scene/CkvCamera.h"

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"
#include "engine3d/scene/CkvTransform.h"

namespace {
// Constants are given as bit patterns so that each is one exact float.
constexpr uint32_t KV_DEFAULT_FOVY_BITS = 0x42652EE1u;       // 57.29578
constexpr uint32_t KV_DEGREES_TO_RADIANS_BITS = 0x3C8EFA35u;  // 0.017453292
constexpr uint32_t KV_SMALLEST_NORMAL_BITS = 0x00800000u;
constexpr uint32_t KV_BELOW_180_BITS = 0x4333FFFFu;          // the largest float below 180
// The smallest usable gap between near and far, and also the floor for an animated field of view.
constexpr uint32_t KV_TOLERANCE_FLOAT_BITS = 0x377BA882u;     // 1.5e-5

// Read as a signed integer, a float with its sign bit set is negative, so -0.0 counts as well as
// +0.0, whose bits are 0.
bool zeroOrNegative(float v) { return kvFloatSignedBits(v) <= 0; }
}  // namespace

// The near and far defaults of 1 and -1 lie 2 apart, so checkSingular passes for a new generic
// camera. The stale flag has no effect until the type changes, as rebuild skips generic.
CkvCamera::CkvCamera()
    : m_projectionType(KV_PROJECTION_GENERIC),
      m_projectionStale(1),
      m_cameraChanged(1),
      m_fovy(kvBitsFloat(KV_DEFAULT_FOVY_BITS)),
      m_height(2.0f),
      m_aspectRatio(1.0f),
      m_near(1.0f),
      m_far(-1.0f) {}

// A copy is inverted because invert works in place. A singular matrix is refused before any field
// changes. Near and far keep their former values, which checkSingular still looks at.
void CkvCamera::setGeneric(const CkvMatrix& m) {
  CkvMatrix test = m;
  if (!test.invert()) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  m_projectionType = KV_PROJECTION_GENERIC;
  m_projection = m;
  m_projectionStale = 0;
  m_cameraChanged = 1;
}

// m_fovy is left alone. Equal distances are stored here and reported when the projection is
// fetched with a check.
void CkvCamera::setParallel(float height, float aspect, float nearDistance, float farDistance) {
  m_height = height;
  m_aspectRatio = aspect;
  m_near = nearDistance;
  m_far = farDistance;
  m_projectionType = KV_PROJECTION_PARALLEL;
  m_projectionStale = 1;
  m_cameraChanged = 1;
}

void CkvCamera::setPerspective(float fovy, float aspect, float nearDistance, float farDistance) {
  m_fovy = fovy;
  m_aspectRatio = aspect;
  m_near = nearDistance;
  m_far = farDistance;
  m_projectionType = KV_PROJECTION_PERSPECTIVE;
  m_projectionStale = 1;
  m_cameraChanged = 1;
}

// With null params only the type is answered and length is ignored. With an array, fewer than four
// places are refused even for a generic camera, which then writes nothing into it.
int32_t CkvCamera::getProjectionParams(int32_t length, float* params) const {
  if (params) {
    if (length < 4) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    if (m_projectionType != KV_PROJECTION_GENERIC) {
      params[0] = m_projectionType == KV_PROJECTION_PARALLEL ? m_height : m_fovy;
      params[1] = m_aspectRatio;
      params[2] = m_near;
      params[3] = m_far;
    }
  }
  return m_projectionType;
}

// Positive floats sort like their bit patterns, so with the sign dropped one integer comparison
// covers either order. Near 1 and far 1.00001 are too close; near 1 and far 2 pass.
void CkvCamera::checkSingular() const {
  if (kvFloatAbsBits(m_far - m_near) <= KV_TOLERANCE_FLOAT_BITS) kvLeave(KV_ERR_ARITHMETIC);
}

void CkvCamera::rebuild() {
  if (m_projectionType == KV_PROJECTION_GENERIC || !m_projectionStale) return;
  CkvMatrix& p = m_projection;
  // The branches below set only some of the elements. Without this, a switch from perspective to
  // parallel would keep the -1 in m[11].
  for (float& e : p.m) e = 0.0f;
  const float depth = m_far - m_near;
  if (m_projectionType == KV_PROJECTION_PARALLEL) {
    // Maps the view volume to -1..1. With near 1 and far 11, m[10] is -0.2 and m[14] is -1.2, so z
    // = -1 gives -1 and z = -11 gives 1.
    p.m[0] = (2.0f / m_height) / m_aspectRatio;
    p.m[5] = 2.0f / m_height;
    p.m[10] = -2.0f / depth;
    p.m[14] = -(m_near + m_far) / depth;
    p.m[15] = 1.0f;
    p.classification = CkvMatrix::CLASS_AFFINE;
  } else {
    // The scale is the cotangent of half the angle: 90 degrees gives 1, and an aspect of 2 makes
    // m[0] 0.5. With near 1 and far 3, m[10] is -2 and m[14] is -3; z = -3 gives 3, divided by w =
    // 3, which is 1.
    const float half = (m_fovy * kvBitsFloat(KV_DEGREES_TO_RADIANS_BITS)) / 2.0f;
    const float c = 1.0f / (kvSinF(half) / kvCosF(half));
    p.m[0] = c / m_aspectRatio;
    p.m[5] = c;
    p.m[10] = -(m_near + m_far) / depth;
    p.m[11] = -1.0f;
    p.m[14] = (m_near * m_far * -2.0f) / depth;
    p.m[15] = 0.0f;
    // The elements were written directly, so the class must be set to match; the -1 in m[11] makes
    // this matrix non-affine.
    p.classification = CkvMatrix::CLASS_GENERAL;
  }
  m_projectionStale = 0;
}

int32_t CkvCamera::getProjection(CkvMatrix* out) {
  // Runs before rebuild, which divides by the distance between near and far, and runs even when
  // out is null.
  checkSingular();
  if (out) {
    rebuild();
    *out = m_projection;
  }
  return m_projectionType;
}

// Does not check the gap between near and far; the Checked variant does. The reference points at
// the member, so its contents change with a later setter or rebuild.
const CkvMatrix& CkvCamera::getProjectionMatrix() {
  rebuild();
  return m_projection;
}

const CkvMatrix& CkvCamera::getProjectionMatrixChecked() {
  checkSingular();
  return getProjectionMatrix();
}

// Moving the node does not alter the projection, so the matrix is not marked stale.
void CkvCamera::transformChanged() {
  CkvNode::transformChanged();
  m_cameraChanged = 1;
}

bool CkvCamera::supportsProperty(int32_t property) const {
  if (property == KV_PROPERTY_FAR_DISTANCE || property == KV_PROPERTY_FIELD_OF_VIEW ||
      property == KV_PROPERTY_NEAR_DISTANCE)
    return true;
  return CkvNode::supportsProperty(property);
}

void CkvCamera::applyAnimatedValue(int32_t property, int32_t count, float* values) {
  float v = values[0];
  switch (property) {
    case KV_PROPERTY_FAR_DISTANCE:
    case KV_PROPERTY_NEAR_DISTANCE:
      // A perspective camera keeps its distances positive.
      if (m_projectionType == KV_PROJECTION_PERSPECTIVE && zeroOrNegative(v)) v = kvBitsFloat(KV_SMALLEST_NORMAL_BITS);
      (property == KV_PROPERTY_FAR_DISTANCE ? m_far : m_near) = v;
      break;
    case KV_PROPERTY_FIELD_OF_VIEW:
      if (zeroOrNegative(v)) v = kvBitsFloat(KV_TOLERANCE_FLOAT_BITS);
      // The same property drives the height of a parallel camera, which has no upper limit.
      if (m_projectionType == KV_PROJECTION_PARALLEL) {
        m_height = v;
      } else {
        // Keeps half the angle under 90 degrees, where the tangent has no finite value: 200
        // becomes the float just below 180.
        if (v >= 180.0f) v = kvBitsFloat(KV_BELOW_180_BITS);
        m_fovy = v;
      }
      break;
    // Returns early, since base class properties do not touch the projection.
    default: CkvNode::applyAnimatedValue(property, count, values); return;
  }
  m_projectionStale = 1;
  m_cameraChanged = 1;
}

void CkvCamera::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvNode::readFrom(in);
  const int32_t type = in->readByte();
  if (type < KV_PROJECTION_GENERIC || type > KV_PROJECTION_PERSPECTIVE) kvLeave(KV_ERR_RANGE);
  if (type == KV_PROJECTION_GENERIC) {
    CkvMatrix m;
    in->readMatrix(m);
    // The same rule as the C interface: a file cannot hold a projection that
    // cannot be inverted.
    CkvMatrix test = m;
    if (!test.invert()) kvLeave(KV_ERR_INVALID_DATA);
    m_projection = m;
    m_projectionType = KV_PROJECTION_GENERIC;
    m_projectionStale = 0;
    m_cameraChanged = 1;
    return;
  }
  // The first number is the field of view for perspective and the height for parallel.
  const float first = in->readFloat32();
  const float aspect = in->readFloat32();
  const float nearDistance = in->readFloat32();
  const float farDistance = in->readFloat32();
  const bool perspective = type == KV_PROJECTION_PERSPECTIVE;
  // The comparisons are written negated so that NaN, which fails every comparison, is refused too.
  bool bad = !(aspect > 0.0f) || kvFloatAbsBits(farDistance - nearDistance) <= KV_TOLERANCE_FLOAT_BITS;
  if (perspective) bad = bad || !(first > 0.0f && first < 180.0f) || !(nearDistance > 0.0f) || !(farDistance > 0.0f);
  else bad = bad || !(first > 0.0f);
  if (bad) kvLeave(KV_ERR_INVALID_DATA);
  if (perspective) setPerspective(first, aspect, nearDistance, farDistance);
  else setParallel(first, aspect, nearDistance, farDistance);
}

// The stale flag is copied along with the matrix, so a copy made before a rebuild still does its
// own. m_cameraChanged is not copied and keeps the value from the constructor.
CkvObject3D* CkvCamera::duplicate() {
  return kvDuplicateAs<CkvCamera>([this](CkvCamera* copy) {
    duplicateNodeInto(copy, this);
    copy->m_projectionType = m_projectionType;
    copy->m_projectionStale = m_projectionStale;
    copy->m_projection = m_projection;
    copy->m_fovy = m_fovy;
    copy->m_height = m_height;
    copy->m_aspectRatio = m_aspectRatio;
    copy->m_near = m_near;
    copy->m_far = m_far;
    remapAlignment(copy, this, copy);
  });
}

// ---- C interface ----

namespace {
CkvCamera* cameraOf(SkvHandle* h) { return kvObjectOf<CkvCamera>(h); }

// A null transform passes through for the caller to judge: camera_getProjectionTransform allows
// it, camera_setGeneric does not.
CkvTransform* transformArgument(SkvHandle* h) {
  CkvTransform* t = CkvTransform::fromHandle(h);
  if (t && t->getClassID() != KV_CLASS_TRANSFORM) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  return t;
}
}  // namespace

// The node operations fill the slots before KV_NODE_SLOT_END; the order of these five fixes their
// positions.
void camera_initialiseVtable(TkvOperation* table) {
  node_initialiseVtable(table);
  int32_t slot = KV_NODE_SLOT_END;
  table[slot++] = kvOp(&camera_getProjectionParams);
  table[slot++] = kvOp(&camera_getProjectionTransform);
  table[slot++] = kvOp(&camera_setGeneric);
  table[slot++] = kvOp(&camera_setParallel);
  table[slot++] = kvOp(&camera_setPerspective);
}

extern "C" {

uint32_t camera_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_CAMERA, out); }

uint32_t camera_getProjectionParams(SkvHandle* self, int32_t length, float* params, int32_t* outType) {
  return kvTrap([&] {
    const int32_t type = cameraOf(self)->getProjectionParams(length, params);
    if (outType) *outType = type;
  });
}

uint32_t camera_getProjectionTransform(SkvHandle* self, SkvHandle* transform, int32_t* outType) {
  return kvTrap([&] {
    CkvTransform* t = transformArgument(transform);
    const int32_t type = cameraOf(self)->getProjection(t ? &t->matrix() : nullptr);
    if (outType) *outType = type;
  });
}

uint32_t camera_setGeneric(SkvHandle* self, SkvHandle* transform) {
  return kvTrap([&] {
    CkvTransform* t = transformArgument(transform);
    if (!t) kvLeave(KV_ERR_NULL_POINTER);
    cameraOf(self)->setGeneric(t->matrix());
  });
}

uint32_t camera_setParallel(SkvHandle* self, float height, float aspect, float nearDistance, float farDistance) {
  return kvTrap([&] {
    kvCheckFloat(height);
    kvCheckFloat(aspect);
    kvCheckFloat(nearDistance);
    kvCheckFloat(farDistance);
    // Near and far may have any sign for a parallel projection, for example -1 and 1.
    if (!(height > 0.0f) || !(aspect > 0.0f)) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    cameraOf(self)->setParallel(height, aspect, nearDistance, farDistance);
  });
}

uint32_t camera_setPerspective(SkvHandle* self, float fovy, float aspect, float nearDistance, float farDistance) {
  return kvTrap([&] {
    kvCheckFloat(fovy);
    kvCheckFloat(aspect);
    kvCheckFloat(nearDistance);
    kvCheckFloat(farDistance);
    // Both ends of the angle range are excluded: at 0 the tangent that rebuild divides by would be
    // 0.
    if (!(fovy > 0.0f && fovy < 180.0f) || !(aspect > 0.0f) || !(nearDistance > 0.0f) || !(farDistance > 0.0f))
      kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    cameraOf(self)->setPerspective(fovy, aspect, nearDistance, farDistance);
  });
}
}
