/*
 * Lets callers build and apply 4 x 4 matrices through handles. Callers pass matrices row by row,
 * while CkvMatrix stores them column by column, so get and setMatrix swap the indices. The
 * functions that can fail run under kvTrap, which hands a kvLeave code back as the result.
 * Functions that overwrite or rearrange the entries classify the matrix afterwards, because other
 * code decides by the classification and not by the entries. The post operations multiply on the
 * right, so the newest step acts on a point first.
 */
#include "engine3d/scene/CkvTransform.h"

#include "engine3d/geometry/CkvVertexArray.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/math/CkvQuaternion.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"

namespace {
constexpr uint32_t KV_DEGREES_TO_RADIANS_BITS = 0x3C8EFA35u;  // 0.017453292

// Resolves a handle that must hold a Transform. fromHandle does not look at the class, so it is
// tested here before the matrix is used.
CkvTransform* argument(SkvHandle* handle) {
  CkvTransform* t = CkvTransform::fromHandle(handle);
  if (!t) kvLeave(KV_ERR_NULL_POINTER);
  if (t->getClassID() != KV_CLASS_TRANSFORM) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  return t;
}

// The matrix post-multiplied by the rotation of q (normalised first).
void postRotateBy(CkvMatrix& m, CkvQuaternion q) {
  // The quaternion came by value, so only this copy is normalised. The rotation matrix is then
  // built from a unit quaternion and brings no scaling with it.
  CkvQuaternion::normalize(q);
  CkvMatrix r;
  CkvQuaternion::toMatrix(q, r);
  m.postMultiply(r);
}
}  // namespace

CkvTransform* CkvTransform::fromHandle(SkvHandle* handle) { return kvObjectOf<CkvTransform>(handle); }

// Fills slots 3 to 16 and leaves slots 0 to 2 as they are. The order of the lines fixes the slot
// numbers and must not change.
void transform_initialiseVtable(TkvOperation* table) {
  int32_t slot = 3;
  table[slot++] = kvOp(&transform_initializeCopy);
  table[slot++] = kvOp(&transform_get);
  table[slot++] = kvOp(&transform_setMatrix);
  table[slot++] = kvOp(&transform_setTransform);
  table[slot++] = kvOp(&transform_setIdentity);
  table[slot++] = kvOp(&transform_invert);
  table[slot++] = kvOp(&transform_postMultiply);
  table[slot++] = kvOp(&transform_postRotate);
  table[slot++] = kvOp(&transform_postRotateQuat);
  table[slot++] = kvOp(&transform_postScale);
  table[slot++] = kvOp(&transform_postTranslate);
  table[slot++] = kvOp(&transform_transform);
  table[slot++] = kvOp(&transform_transformPoints);
  table[slot++] = kvOp(&transform_transpose);
}

extern "C" {

uint32_t transform_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_TRANSFORM, out); }

uint32_t transform_initializeCopy(SkvHandle* self, SkvHandle* other) {
  return kvTrap([&] {
    CkvMatrix& m = CkvTransform::fromHandle(self)->matrix();
    m = argument(other)->matrix();
    m.classify();
  });
}

// Needs room for 16 floats and writes just those, even if count is larger. Row 0, column 3 goes to
// out[3] and is read from m.m[12].
uint32_t transform_get(SkvHandle* self, int32_t count, float* out) {
  return kvTrap([&] {
    if (!out) kvLeave(KV_ERR_NULL_POINTER);
    if (count < 16) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    const CkvMatrix& m = CkvTransform::fromHandle(self)->matrix();
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) out[r * 4 + c] = m.m[c * 4 + r];
  });
}

uint32_t transform_setMatrix(SkvHandle* self, int32_t count, const float* values) {
  return kvTrap([&] {
    if (!values) kvLeave(KV_ERR_NULL_POINTER);
    if (count < 16) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    // All values are checked into a local array first, so a value that makes kvCheckFloat leave
    // cannot leave the matrix half written.
    float checked[16];
    for (int i = 0; i < 16; ++i) checked[i] = kvCheckFloat(values[i]);
    CkvMatrix& m = CkvTransform::fromHandle(self)->matrix();
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) m.m[c * 4 + r] = checked[r * 4 + c];
    // CkvTransformable tests the IDENTITY and AFFINE bits when it takes this matrix, so they must
    // match the new entries.
    m.classify();
  });
}

uint32_t transform_setTransform(SkvHandle* self, SkvHandle* other) {
  return kvTrap([&] {
    CkvMatrix& m = CkvTransform::fromHandle(self)->matrix();
    m = argument(other)->matrix();
    m.classify();
  });
}

uint32_t transform_setIdentity(SkvHandle* self) {
  CkvTransform::fromHandle(self)->matrix().setIdentity();
  return 0;
}

// A matrix that cannot be inverted gives KV_ERR_NOT_INVERTIBLE; the classification is renewed only
// after success.
uint32_t transform_invert(SkvHandle* self) {
  return kvTrap([&] {
    CkvMatrix& m = CkvTransform::fromHandle(self)->matrix();
    if (!m.invert()) kvLeave(KV_ERR_NOT_INVERTIBLE);
    m.classify();
  });
}

uint32_t transform_postMultiply(SkvHandle* self, SkvHandle* other) {
  return kvTrap([&] {
    // A copy, so that a Transform multiplied by itself reads its old value.
    const CkvMatrix b = argument(other)->matrix();
    CkvTransform::fromHandle(self)->matrix().postMultiply(b);
  });
}

uint32_t transform_postRotate(SkvHandle* self, const float* angleAxis) {
  return kvTrap([&] {
    if (!angleAxis) kvLeave(KV_ERR_NULL_POINTER);
    const float angle = kvCheckFloat(angleAxis[0]) * kvBitsFloat(KV_DEGREES_TO_RADIANS_BITS);
    const CkvVector3D axis = {kvCheckFloat(angleAxis[1]), kvCheckFloat(angleAxis[2]), kvCheckFloat(angleAxis[3])};
    // A turn needs an axis, but a zero angle with a zero axis is accepted. Comparing the bits
    // without the sign makes -0.0 count as zero, with no tolerance for small values.
    if (kvFloatAbsBits(angle) != 0 && kvFloatAbsBits(axis.x) == 0 && kvFloatAbsBits(axis.y) == 0 &&
        kvFloatAbsBits(axis.z) == 0)
      kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    CkvQuaternion q;
    CkvQuaternion::fromAxisAngle(q, angle, axis);
    postRotateBy(CkvTransform::fromHandle(self)->matrix(), q);
  });
}

// The array order is x, y, z, w. The length need not be 1, since postRotateBy normalises: {0, 0,
// 0, 2} is no rotation. Four zeros have no direction to normalise and are refused.
uint32_t transform_postRotateQuat(SkvHandle* self, const float* quaternion) {
  return kvTrap([&] {
    if (!quaternion) kvLeave(KV_ERR_NULL_POINTER);
    CkvQuaternion q;
    q.w = kvCheckFloat(quaternion[3]);
    q.x = kvCheckFloat(quaternion[0]);
    q.y = kvCheckFloat(quaternion[1]);
    q.z = kvCheckFloat(quaternion[2]);
    if (kvFloatAbsBits(q.x) == 0 && kvFloatAbsBits(q.y) == 0 && kvFloatAbsBits(q.z) == 0 &&
        kvFloatAbsBits(q.w) == 0)
      kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    postRotateBy(CkvTransform::fromHandle(self)->matrix(), q);
  });
}

uint32_t transform_postScale(SkvHandle* self, const float* scale) {
  return kvTrap([&] {
    if (!scale) kvLeave(KV_ERR_NULL_POINTER);
    CkvMatrix s;
    s.makeScale(kvCheckFloat(scale[0]), kvCheckFloat(scale[1]), kvCheckFloat(scale[2]));
    CkvTransform::fromHandle(self)->matrix().postMultiply(s);
  });
}

// The translation acts before what the matrix already holds: after a scale of 2, a translation by
// 3 along x moves points by 6.
uint32_t transform_postTranslate(SkvHandle* self, const float* translation) {
  return kvTrap([&] {
    if (!translation) kvLeave(KV_ERR_NULL_POINTER);
    const CkvVector3D t = {kvCheckFloat(translation[0]), kvCheckFloat(translation[1]), kvCheckFloat(translation[2])};
    CkvMatrix m;
    m.makeTranslation(t);
    CkvTransform::fromHandle(self)->matrix().postMultiply(m);
  });
}

// Writes four floats for each vertex into out. A nonzero w gives every input w = 1, so translation
// applies; zero gives w = 0, as for directions.
uint32_t transform_transform(SkvHandle* self, SkvHandle* vertexArray, int32_t count, float* out, int32_t w) {
  return kvTrap([&] {
    CkvRefCount* object = kvHandleObject(vertexArray);
    if (!object || !out) kvLeave(KV_ERR_NULL_POINTER);
    if (object->getClassID() != KV_CLASS_VERTEX_ARRAY) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    const CkvVertexArray* array = kvObjectOf<CkvVertexArray>(vertexArray);
    const int32_t vertices = array->getVertexCount();
    const int32_t components = array->getComponentCount();
    // Checked before any output, in 64 bits so that 4 x vertices cannot overflow. Ten vertices
    // need a count of at least 40.
    if (static_cast<int64_t>(count) < 4 * static_cast<int64_t>(vertices)) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    if (components != 2 && components != 3) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    const CkvMatrix& m = CkvTransform::fromHandle(self)->matrix();
    const float pw = w ? 1.0f : 0.0f;
    // The stored integers as they are: the vertex buffer's scale and bias do not apply.
    for (int32_t i = 0; i < vertices; ++i) {
      const float x = static_cast<float>(array->getComponent(i, 0));
      const float y = static_cast<float>(array->getComponent(i, 1));
      // Arrays with two components are taken to lie in the plane z = 0.
      const float z = components == 3 ? static_cast<float>(array->getComponent(i, 2)) : 0.0f;
      m.transform4(x, y, z, pw, out + 4 * i);
    }
  });
}

// Works in place on groups of x, y, z, w. A count of 0 does nothing, though points must still not
// be null.
uint32_t transform_transformPoints(SkvHandle* self, int32_t count, float* points) {
  return kvTrap([&] {
    if (count % 4 != 0) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    if (!points) kvLeave(KV_ERR_NULL_POINTER);
    const CkvMatrix& m = CkvTransform::fromHandle(self)->matrix();
    for (int32_t i = 0; i + 3 < count; i += 4) {
      float* p = points + i;
      // All four inputs are copied out first, because transform4 writes its result over the same
      // point.
      const float x = kvCheckFloat(p[0]), y = kvCheckFloat(p[1]), z = kvCheckFloat(p[2]), pw = kvCheckFloat(p[3]);
      m.transform4(x, y, z, pw, p);
    }
  });
}

uint32_t transform_transpose(SkvHandle* self) {
  CkvMatrix& m = CkvTransform::fromHandle(self)->matrix();
  m.transpose();
  // Transposing moves the last column into the last row, so a matrix that was affine may no longer
  // be.
  m.classify();
  return 0;
}
}
