/*
 * Keeps an object's translation, orientation, scale and generic matrix, and caches their product.
 * An object that was never changed owns no data: it reads the defaults and the identity matrix
 * from the engine context. A change goes through makePrivate, which allocates the data, then the
 * write, then transformChanged, which marks the product stale. composite() rebuilds it on the next
 * request. The flags say what is still shared, and so what may be written or freed.
 */
#include "engine3d/scene/CkvTransformable.h"

#include <new>

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvEngineContext.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"
#include "engine3d/scene/CkvTransform.h"

namespace {
constexpr uint32_t KV_DEGREES_TO_RADIANS_BITS = 0x3C8EFA35u;  // 0.017453292
constexpr uint32_t KV_RADIANS_TO_DEGREES_BITS = 0x42652EE0u;  // 57.295776

const SkvTransformComponents& defaults() { return *kvContext()->m_defaultTransform; }

// Built by placement new in memory from kvAllocL, so it must go back through freeMatrix, which
// runs the destructor and then kvFree; delete would not match.
CkvMatrix* newMatrixCopy(const CkvMatrix& m) { return new (kvAllocL(sizeof(CkvMatrix))) CkvMatrix(m); }
void freeMatrix(CkvMatrix* m) {
  if (!m) return;
  m->~CkvMatrix();
  kvFree(m);
}
}  // namespace

CkvTransformable::CkvTransformable() : m_transformFlags(SHARED_COMPONENTS | SHARED_MATRIX), m_data(nullptr) {}

CkvTransformable::~CkvTransformable() {
  if (!m_data) return;
  // A shared matrix belongs to the context and serves other objects too, so only a private copy is
  // freed.
  if (!(m_transformFlags & SHARED_MATRIX)) freeMatrix(m_data->matrix);
  m_data->~SkvTransformData();
  kvFree(m_data);
}

// Gives the object its own data, filled with the neutral values. Does nothing if it already has
// them, so each setter may call it before writing. m_data is set only when the block is complete.
void CkvTransformable::makePrivate() {
  if (m_data) return;
  void* block = kvAllocL(sizeof(SkvTransformData));
  SkvTransformData* d = new (block) SkvTransformData();
  d->translation[0] = d->translation[1] = d->translation[2] = 0.0f;
  d->scale[0] = d->scale[1] = d->scale[2] = 1.0f;
  d->orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  // Still the context's identity matrix, not a copy. It must not be written through this pointer
  // while SHARED_MATRIX is set; setMatrix replaces the pointer first.
  d->matrix = kvContext()->m_identityMatrix;
  d->composite.setIdentity();
  m_data = d;
  // Drops SHARED_COMPONENTS, without which transformChanged would ignore the change that follows.
  // The composite is already the identity, so it is not marked stale.
  m_transformFlags = SHARED_MATRIX;
}

// ---- Reading the components ----

CkvVector3D CkvTransformable::getTranslation() const {
  // Reading does not allocate: without own data the shared defaults answer.
  const float* t = m_data ? m_data->translation : defaults().translation;
  return {t[0], t[1], t[2]};
}

CkvVector3D CkvTransformable::getScale() const {
  const float* s = m_data ? m_data->scale : defaults().scale;
  return {s[0], s[1], s[2]};
}

CkvQuaternion CkvTransformable::getOrientation() const {
  if (m_data) return m_data->orientation;
  const float* q = defaults().orientation;
  return {q[0], q[1], q[2], q[3]};
}

const CkvMatrix& CkvTransformable::getGenericMatrix() const {
  return m_data ? *m_data->matrix : *kvContext()->m_identityMatrix;
}

// ---- Changes ----

void CkvTransformable::transformChanged() {
  // While the components are shared there is no cached composite to mark, so nothing happens.
  // Setters therefore call makePrivate first.
  if (!(m_transformFlags & SHARED_COMPONENTS)) m_transformFlags |= COMPOSITE_STALE | CHANGED;
}

void CkvTransformable::setTranslation(const CkvVector3D& t) {
  // Writing the value already held neither allocates data nor makes the composite stale.
  if (!CkvVector3D::differs(t, getTranslation())) return;
  makePrivate();
  m_data->translation[0] = t.x;
  m_data->translation[1] = t.y;
  m_data->translation[2] = t.z;
  transformChanged();
}

void CkvTransformable::setScale(const CkvVector3D& s) {
  if (!CkvVector3D::differs(s, getScale())) return;
  makePrivate();
  m_data->scale[0] = s.x;
  m_data->scale[1] = s.y;
  m_data->scale[2] = s.z;
  transformChanged();
}

void CkvTransformable::setOrientation(const CkvQuaternion& q) {
  if (CkvQuaternion::equals(q, getOrientation())) return;
  makePrivate();
  m_data->orientation = q;
  transformChanged();
}

void CkvTransformable::translate(const CkvVector3D& t) {
  // A step that is zero within the tolerance is dropped, so it is not added up over repeated
  // calls.
  if (kvIsZeroTol(t.x) && kvIsZeroTol(t.y) && kvIsZeroTol(t.z)) return;
  makePrivate();
  m_data->translation[0] += t.x;
  m_data->translation[1] += t.y;
  m_data->translation[2] += t.z;
  transformChanged();
}

void CkvTransformable::scale(const CkvVector3D& s) {
  // Factors multiply the present scale: 2 and then 3 gives 6. If all three are 1 within the
  // tolerance, nothing changes.
  if (kvIsOneTol(s.x) && kvIsOneTol(s.y) && kvIsOneTol(s.z)) return;
  makePrivate();
  m_data->scale[0] *= s.x;
  m_data->scale[1] *= s.y;
  m_data->scale[2] *= s.z;
  transformChanged();
}

// Puts q on the left of the present orientation, so it acts after it; postRotate puts it on the
// right, so it acts first. Neither has an early return, so even a neutral q allocates the data.
void CkvTransformable::preRotate(const CkvQuaternion& q) {
  makePrivate();
  CkvQuaternion::preMultiply(m_data->orientation, q);
  // Products of unit quaternions drift away from length 1 by rounding; normalising after each one
  // keeps the error from growing.
  CkvQuaternion::normalize(m_data->orientation);
  transformChanged();
}

void CkvTransformable::postRotate(const CkvQuaternion& q) {
  makePrivate();
  CkvQuaternion::postMultiply(m_data->orientation, q);
  CkvQuaternion::normalize(m_data->orientation);
  transformChanged();
}

void CkvTransformable::setMatrix(const CkvMatrix& m) {
  // An untouched object already has the identity as its matrix, so nothing is allocated. This
  // relies on the classification of m being up to date.
  if ((m_transformFlags & SHARED_COMPONENTS) && (m.classification & CkvMatrix::IDENTITY)) return;
  makePrivate();
  if (m_transformFlags & SHARED_MATRIX) {
    // The first private matrix is allocated before the shared flag is cleared. If the allocation
    // leaves, the flag still protects the context's matrix from being freed.
    m_data->matrix = newMatrixCopy(m);
    m_transformFlags = static_cast<uint8_t>(m_transformFlags & ~SHARED_MATRIX);
  } else {
    *m_data->matrix = m;
  }
  transformChanged();
}

// Null stands for the identity and is dealt with before the test below, which reads the matrix.
void CkvTransformable::setTransform(CkvTransform* transform) {
  if (!transform) {
    setMatrix(*kvContext()->m_identityMatrix);
    return;
  }
  // A texture-coordinate transform may be projective; a node's may not.
  if (getClassID() != KV_CLASS_TEXTURE2D && !(transform->matrix().classification & CkvMatrix::AFFINE))
    kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  setMatrix(transform->matrix());
}

// Hands out the generic matrix alone, without translation, orientation or scale.
void CkvTransformable::getMatrix(CkvTransform* transform) const { transform->matrix() = getGenericMatrix(); }

// Computes translation x rotation x scale x matrix afresh into out, without using or updating the
// cache, so it can be const. A point meets the matrix first: with an identity matrix, no rotation,
// scale 2 and translation 5, x = 1 becomes 7.
void CkvTransformable::getCompositeMatrix(CkvMatrix& out) const {
  out.makeTranslation(getTranslation());
  CkvMatrix r;
  CkvQuaternion::toMatrix(getOrientation(), r);
  out.postMultiply(r);
  const CkvVector3D s = getScale();
  CkvMatrix sm;
  sm.makeScale(s.x, s.y, s.z);
  out.postMultiply(sm);
  out.postMultiply(getGenericMatrix());
}

void CkvTransformable::getComposite(CkvTransform* transform) const { getCompositeMatrix(transform->matrix()); }

void CkvTransformable::updateComposite() {
  if (!(m_transformFlags & COMPOSITE_STALE) || !m_data) return;
  CkvMatrix& c = m_data->composite;
  // Builds the same product as getCompositeMatrix from the other end: it starts with the matrix
  // and puts scale, rotation and translation on its left, in that order. Changing the order
  // changes the result.
  c = *m_data->matrix;
  c.preScale(m_data->scale[0], m_data->scale[1], m_data->scale[2]);
  const uint32_t w = kvFloatBits(m_data->orientation.w);
  // The two patterns are 1.0 and -1.0. A unit quaternion with either as w has no rotation, so
  // building and multiplying a matrix is skipped.
  if (w != 0x3F800000u && w != 0xBF800000u) {
    CkvMatrix r;
    CkvQuaternion::toMatrix(m_data->orientation, r);
    c.preMultiply(r);
  }
  c.preTranslate(m_data->translation[0], m_data->translation[1], m_data->translation[2]);
  // Clears the stale bit alone; CHANGED stays set.
  m_transformFlags = static_cast<uint8_t>(m_transformFlags & ~COMPOSITE_STALE);
}

// Not const, since it may refresh the cache. The reference points into this object's data, so it
// must not be kept past a later copyFrom, which can free that data.
const CkvMatrix& CkvTransformable::composite() {
  if (!m_data) return *kvContext()->m_identityMatrix;
  updateComposite();
  return m_data->composite;
}

void CkvTransformable::copyFrom(CkvTransformable* source) {
  CkvObject3D::copyFrom(source);
  if (source->m_data) {
    makePrivate();
    CkvMatrix* matrix = nullptr;
    // The new matrix is allocated before the old one is freed. A failed allocation then leaves the
    // old one in place, and copying an object onto itself still reads a live matrix.
    if (!(source->m_transformFlags & SHARED_MATRIX)) matrix = newMatrixCopy(*source->m_data->matrix);
    if (!(m_transformFlags & SHARED_MATRIX)) freeMatrix(m_data->matrix);
    for (int i = 0; i < 3; ++i) {
      m_data->translation[i] = source->m_data->translation[i];
      m_data->scale[i] = source->m_data->scale[i];
    }
    m_data->orientation = source->m_data->orientation;
    // The cached composite comes over together with the flags below, so the stale bit still
    // describes it correctly.
    m_data->composite = source->m_data->composite;
    // Without a private copy the source points at the context's matrix, and both objects may share
    // that pointer.
    m_data->matrix = matrix ? matrix : source->m_data->matrix;
  } else if (m_data) {
    // The source is untouched, so this object gives up its own data and returns to the shared
    // defaults.
    if (!(m_transformFlags & SHARED_MATRIX)) freeMatrix(m_data->matrix);
    m_data->~SkvTransformData();
    kvFree(m_data);
    m_data = nullptr;
  }
  // Must come last: the code above needs this object's old SHARED_MATRIX bit to know whether its
  // matrix may be freed.
  m_transformFlags = source->m_transformFlags;
}

// ---- Animation and scene file ----

bool CkvTransformable::supportsProperty(int32_t property) const {
  if (property == KV_PROPERTY_ORIENTATION || property == KV_PROPERTY_SCALE || property == KV_PROPERTY_TRANSLATION)
    return true;
  return CkvObject3D::supportsProperty(property);
}

void CkvTransformable::applyAnimatedValue(int32_t property, int32_t count, float* values) {
  switch (property) {
    case KV_PROPERTY_ORIENTATION: {
      // The values come as x, y, z, w and need not have length 1, so they are normalised before
      // they are compared and stored.
      CkvQuaternion q = {values[0], values[1], values[2], values[3]};
      CkvQuaternion::normalize(q);
      setOrientation(q);
      return;
    }
    case KV_PROPERTY_SCALE: setScale({values[0], values[1], values[2]}); return;
    case KV_PROPERTY_TRANSLATION: setTranslation({values[0], values[1], values[2]}); return;
    default: CkvObject3D::applyAnimatedValue(property, count, values);
  }
}

// Shared by the file reader and the C functions. The angle is in degrees: 180 becomes about
// 3.14159 radians.
CkvQuaternion kvRotationFromAngleAxis(float degrees, float ax, float ay, float az) {
  const float angle = degrees * kvBitsFloat(KV_DEGREES_TO_RADIANS_BITS);
  // A zero axis is accepted only with a zero angle. The sign bit is ignored, so -0.0 counts as
  // zero.
  if (kvFloatAbsBits(angle) != 0 && kvFloatAbsBits(ax) == 0 && kvFloatAbsBits(ay) == 0 && kvFloatAbsBits(az) == 0)
    kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  CkvQuaternion q;
  CkvQuaternion::fromAxisAngle(q, angle, {ax, ay, az});
  return q;
}

// Two optional blocks follow the base data, each behind a boolean: ten floats for translation,
// scale, angle and axis, then a matrix. Since the setters skip values equal to the present ones, a
// block of defaults allocates nothing.
void CkvTransformable::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  if (in->readBoolean()) {
    CkvVector3D t, s;
    t.x = in->readFloat32();
    t.y = in->readFloat32();
    t.z = in->readFloat32();
    setTranslation(t);
    s.x = in->readFloat32();
    s.y = in->readFloat32();
    s.z = in->readFloat32();
    setScale(s);
    const float degrees = in->readFloat32();
    // Read into variables in sequence, not inside the call below, because C++ does not fix the
    // order in which arguments are evaluated.
    const float ax = in->readFloat32(), ay = in->readFloat32(), az = in->readFloat32();
    setOrientation(kvRotationFromAngleAxis(degrees, ax, ay, az));
  }
  if (in->readBoolean()) {
    CkvMatrix m;
    in->readMatrix(m);
    setMatrix(m);
  }
  transformChanged();
}

// ---- C interface ----

namespace {
CkvTransformable* selfOf(SkvHandle* h) { return kvObjectOf<CkvTransformable>(h); }

// Refuses a null pointer, and checks all three floats before the setter sees any of them.
CkvVector3D checkedVector(const float* v) {
  if (!v) kvLeave(KV_ERR_NULL_POINTER);
  return {kvCheckFloat(v[0]), kvCheckFloat(v[1]), kvCheckFloat(v[2])};
}

CkvQuaternion checkedRotation(const float* a) {
  if (!a) kvLeave(KV_ERR_NULL_POINTER);
  const float d = kvCheckFloat(a[0]), x = kvCheckFloat(a[1]), y = kvCheckFloat(a[2]), z = kvCheckFloat(a[3]);
  return kvRotationFromAngleAxis(d, x, y, z);
}

// The cast in fromHandle does not test the class, so a handle of another family is refused here.
CkvTransform* transformArgument(SkvHandle* h) {
  CkvTransform* t = CkvTransform::fromHandle(h);
  if (!t) kvLeave(KV_ERR_NULL_POINTER);
  if (t->getClassID() != KV_CLASS_TRANSFORM) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  return t;
}
}  // namespace

// The base operations come first and these 13 follow from KV_OBJECT3D_SLOT_END. Their order fixes
// the slot numbers.
void transformable_initialiseVtable(TkvOperation* table) {
  object3d_initialiseVtable(table);
  int32_t slot = KV_OBJECT3D_SLOT_END;
  table[slot++] = kvOp(&transformable_getTranslation);
  table[slot++] = kvOp(&transformable_setTranslation);
  table[slot++] = kvOp(&transformable_getScale);
  table[slot++] = kvOp(&transformable_setScale);
  table[slot++] = kvOp(&transformable_getOrientation);
  table[slot++] = kvOp(&transformable_setOrientation);
  table[slot++] = kvOp(&transformable_translate);
  table[slot++] = kvOp(&transformable_scale);
  table[slot++] = kvOp(&transformable_preRotate);
  table[slot++] = kvOp(&transformable_postRotate);
  table[slot++] = kvOp(&transformable_getTransform);
  table[slot++] = kvOp(&transformable_getCompositeTransform);
  table[slot++] = kvOp(&transformable_setTransform);
}

extern "C" {

uint32_t transformable_getTranslation(SkvHandle* self, float* out) {
  // A null out pointer is no error: nothing is written and the answer is 0.
  if (!out) return 0;
  const CkvVector3D t = selfOf(self)->getTranslation();
  out[0] = t.x;
  out[1] = t.y;
  out[2] = t.z;
  return 0;
}

uint32_t transformable_setTranslation(SkvHandle* self, const float* t) {
  return kvTrap([&] { selfOf(self)->setTranslation(checkedVector(t)); });
}

uint32_t transformable_getScale(SkvHandle* self, float* out) {
  if (!out) return 0;
  const CkvVector3D s = selfOf(self)->getScale();
  out[0] = s.x;
  out[1] = s.y;
  out[2] = s.z;
  return 0;
}

uint32_t transformable_setScale(SkvHandle* self, const float* s) {
  return kvTrap([&] { selfOf(self)->setScale(checkedVector(s)); });
}

// Writes four floats, the angle in degrees and then the axis, in the layout that setOrientation
// takes. An angle of 1.5708 radians comes out as about 90.
uint32_t transformable_getOrientation(SkvHandle* self, float* out) {
  if (!out) return 0;
  CkvVector3D axis;
  float angle = 0.0f;
  CkvQuaternion::toAxisAngle(selfOf(self)->getOrientation(), axis, angle);
  out[0] = angle * kvBitsFloat(KV_RADIANS_TO_DEGREES_BITS);
  out[1] = axis.x;
  out[2] = axis.y;
  out[3] = axis.z;
  return 0;
}

uint32_t transformable_setOrientation(SkvHandle* self, const float* angleAxis) {
  return kvTrap([&] { selfOf(self)->setOrientation(checkedRotation(angleAxis)); });
}

uint32_t transformable_translate(SkvHandle* self, const float* t) {
  return kvTrap([&] { selfOf(self)->translate(checkedVector(t)); });
}

uint32_t transformable_scale(SkvHandle* self, const float* s) {
  return kvTrap([&] { selfOf(self)->scale(checkedVector(s)); });
}

uint32_t transformable_preRotate(SkvHandle* self, const float* angleAxis) {
  return kvTrap([&] { selfOf(self)->preRotate(checkedRotation(angleAxis)); });
}

uint32_t transformable_postRotate(SkvHandle* self, const float* angleAxis) {
  return kvTrap([&] { selfOf(self)->postRotate(checkedRotation(angleAxis)); });
}

uint32_t transformable_getTransform(SkvHandle* self, SkvHandle* transform) {
  return kvTrap([&] { selfOf(self)->getMatrix(transformArgument(transform)); });
}

// Overwrites the caller's Transform with the full product, where getTransform gives only the
// generic matrix.
uint32_t transformable_getCompositeTransform(SkvHandle* self, SkvHandle* transform) {
  return kvTrap([&] { selfOf(self)->getComposite(transformArgument(transform)); });
}

uint32_t transformable_setTransform(SkvHandle* self, SkvHandle* transform) {
  return kvTrap([&] {
    CkvTransform* t = nullptr;
    // transformArgument would refuse a null handle, but here null is allowed and resets the matrix
    // to the identity, so it is called only when there is an object.
    if (kvHandleObject(transform)) t = transformArgument(transform);
    selfOf(self)->setTransform(t);
  });
}
}
