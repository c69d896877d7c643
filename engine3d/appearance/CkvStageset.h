// An RGB image with a 16-bit depth value per pixel, a scale and a bias; the
// depths can be turned into window depth values for a camera's projection.
// Loaded only from files with the engine's own identifier (object type 24).
#pragma once

#include <cstdint>

#include "engine3d/appearance/CkvImage2D.h"

class CkvCamera;

class CkvStageset : public CkvImage2D {
public:
  CkvStageset();
  int32_t getClassID() const override { return 24; }
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  // Its textures are made when it is first drawn.
  void commit() override {}

  // RGB pixels from the first width x height x 3 bytes of data, then the
  // width x height depth values (machine order) that follow.
  void initializeWithDepth(int32_t width, int32_t height, int32_t length, const uint8_t* data);
  // A blank mutable image whose every depth is the far plane.
  void initializeMutableWithDepth(int32_t width, int32_t height);
  // The same layout of pixels and depths into a rectangle of a mutable image.
  virtual void setPixelsAndDepth(int32_t x, int32_t y, int32_t width, int32_t height, int32_t length,
                                 const uint8_t* data);
  // Once per stageset: eye distances (value x scale + bias, 0 the far plane)
  // become window depths in units of 1/65520 for the camera's projection.
  void convertDepth(CkvCamera* camera);

  float getScale() const { return m_scale; }
  void setScale(float scale) { m_scale = scale; }
  float getBias() const { return m_bias; }
  void setBias(float bias) { m_bias = bias; }
  const uint16_t* depth() const { return m_depth.data(); }
  int32_t depthCount() const { return m_depth.count(); }
  bool depthNeedsConversion() const { return m_depthNeedsConversion != 0; }

private:
  void fillDepth(uint16_t value);

  CkvArray<uint16_t> m_depth;
  float m_scale;
  float m_bias;
  uint8_t m_depthNeedsConversion;
};

enum : int32_t { KV_STAGESET_SLOT_END = 37 };
void stageset_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t stageset_create(SkvHandle** out);
uint32_t stageset_initialize(SkvHandle* self, int32_t width, int32_t height, int32_t length, const uint8_t* data);
uint32_t stageset_initializeMutable(SkvHandle* self, int32_t width, int32_t height);
uint32_t stageset_getScale(SkvHandle* self, float* out);
uint32_t stageset_setScale(SkvHandle* self, float scale);
uint32_t stageset_getBias(SkvHandle* self, float* out);
uint32_t stageset_setBias(SkvHandle* self, float bias);
}
