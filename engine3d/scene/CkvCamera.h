// A camera node: a generic, parallel or perspective projection placed in the
// scene by its node transform.
#pragma once

#include "engine3d/scene/CkvNode.h"

enum : int32_t {
  KV_PROJECTION_GENERIC = 48,
  KV_PROJECTION_PARALLEL = 49,
  KV_PROJECTION_PERSPECTIVE = 50,
};

class CkvCamera : public CkvNode {
public:
  CkvCamera();
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  void applyAnimatedValue(int32_t property, int32_t count, float* values) override;
  bool supportsProperty(int32_t property) const override;
  void transformChanged() override;
  int32_t getClassID() const override { return 5; }

  void setGeneric(const CkvMatrix& m);
  void setParallel(float height, float aspect, float nearDistance, float farDistance);
  void setPerspective(float fovy, float aspect, float nearDistance, float farDistance);
  int32_t getProjectionParams(int32_t length, float* params) const;
  // With a matrix, rebuilds a stale projection and copies it out; the singular
  // error when near and far (nearly) meet, for every projection type.
  int32_t getProjection(CkvMatrix* out);
  const CkvMatrix& getProjectionMatrix();
  const CkvMatrix& getProjectionMatrixChecked();

  int32_t projectionType() const { return m_projectionType; }
  bool cameraChanged() const { return m_cameraChanged != 0; }

private:
  void rebuild();
  void checkSingular() const;

  int32_t m_projectionType;
  uint8_t m_projectionStale;
  uint8_t m_cameraChanged;
  CkvMatrix m_projection;
  float m_fovy;
  float m_height;
  float m_aspectRatio;
  float m_near;
  float m_far;
};

void camera_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t camera_create(SkvHandle** out);
uint32_t camera_getProjectionParams(SkvHandle* self, int32_t length, float* params, int32_t* outType);
uint32_t camera_getProjectionTransform(SkvHandle* self, SkvHandle* transform, int32_t* outType);
uint32_t camera_setGeneric(SkvHandle* self, SkvHandle* transform);
uint32_t camera_setParallel(SkvHandle* self, float height, float aspect, float nearDistance, float farDistance);
uint32_t camera_setPerspective(SkvHandle* self, float fovy, float aspect, float nearDistance, float farDistance);
}
