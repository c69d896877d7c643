// A reference-counted holder of one matrix, through which transformables, nodes
// and cameras exchange transforms with the game. Not a scene object: no user id,
// no animation, never stored in scene files.
#pragma once

#include "engine3d/math/CkvMatrix.h"
#include "engine3d/runtime/CkvHeapObject.h"
#include "engine3d/runtime/CkvSystem.h"

// Passed by handle between the C functions of transforms and transformables. Those that take one
// as an argument copy its matrix or write into it and do not keep the object.
class CkvTransform : public IkvSerializable {
public:
  CkvTransform() {}
  void readFrom(CkvSerializeBufferObjectsIn*) override {}
  // Must equal KV_CLASS_TRANSFORM, since argument checks compare the two.
  int32_t getClassID() const override { return 29; }

  // Gives direct write access. Whoever changes entries through it must call classify() afterwards,
  // or later tests for identity or affine go wrong.
  CkvMatrix& matrix() { return m_matrix; }
  const CkvMatrix& matrix() const { return m_matrix; }

  // Does not test the class of the object; callers with a foreign handle compare getClassID()
  // themselves.
  static CkvTransform* fromHandle(SkvHandle* handle);

private:
  CkvMatrix m_matrix;
};

// Fills the operation table from slot 3 on, in a fixed order.
void transform_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t transform_create(SkvHandle** out);
uint32_t transform_initializeCopy(SkvHandle* self, SkvHandle* other);
uint32_t transform_get(SkvHandle* self, int32_t count, float* out);
uint32_t transform_setMatrix(SkvHandle* self, int32_t count, const float* values);
uint32_t transform_setTransform(SkvHandle* self, SkvHandle* other);
uint32_t transform_setIdentity(SkvHandle* self);
uint32_t transform_invert(SkvHandle* self);
uint32_t transform_postMultiply(SkvHandle* self, SkvHandle* other);
uint32_t transform_postRotate(SkvHandle* self, const float* angleAxis);
uint32_t transform_postRotateQuat(SkvHandle* self, const float* quaternion);
uint32_t transform_postScale(SkvHandle* self, const float* scale);
uint32_t transform_postTranslate(SkvHandle* self, const float* translation);
uint32_t transform_transform(SkvHandle* self, SkvHandle* vertexArray, int32_t count, float* out, int32_t w);
uint32_t transform_transformPoints(SkvHandle* self, int32_t count, float* points);
uint32_t transform_transpose(SkvHandle* self);
}
