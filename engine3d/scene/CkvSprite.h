// A screen-aligned image in the scene: scaled (its size follows the node's
// transform) or unscaled (drawn in image pixels), showing a crop rectangle of
// its image with the compositing, fog and layer of its appearance. A negative
// crop width or height mirrors the image along that axis.
#pragma once

#include <cstdint>

#include "engine3d/scene/CkvNode.h"

class CkvAppearance;
class CkvImage2D;

class CkvSprite : public CkvNode {
public:
  CkvSprite();
  ~CkvSprite() override;
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  int32_t animateReferences(int32_t worldTime, int32_t validity, int32_t stamp) override;
  SkvReference getReference(int32_t index) override;
  void applyAnimatedValue(int32_t property, int32_t count, float* values) override;
  bool supportsProperty(int32_t property) const override;
  int32_t getClassID() const override { return 18; }

  // The crop becomes the whole image, limited to the maximum texture size.
  void setImage(CkvImage2D* image);
  void setAppearance(CkvAppearance* appearance);
  // |width| or |height| above the maximum texture size is an argument error.
  void setCrop(int32_t x, int32_t y, int32_t width, int32_t height);
  // The crop as 16.16 texture coordinates s0, t0, s1, t1 (swapped along a
  // mirrored axis).
  void getCropTexCoords(int32_t out[4]) const;

  CkvImage2D* getImage() const { return m_image; }
  CkvAppearance* getAppearance() const { return m_appearance; }
  bool isScaled() const { return m_scaled != 0; }
  void setScaled(bool scaled) { m_scaled = scaled ? 1 : 0; }
  float getCropX() const { return m_cropX; }
  float getCropY() const { return m_cropY; }
  float getCropWidth() const { return m_cropWidth; }
  float getCropHeight() const { return m_cropHeight; }

private:
  float m_cropHeight;
  float m_cropWidth;
  float m_cropX;
  float m_cropY;
  CkvImage2D* m_image;
  CkvAppearance* m_appearance;
  uint8_t m_scaled;
};

// The sprite3d family: slots 46-56 after the node slots.
void sprite3d_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t sprite3d_create(SkvHandle** out);
uint32_t sprite3d_initialize(SkvHandle* self, int32_t scaled, SkvHandle* image, SkvHandle* appearance);
uint32_t sprite3d_getAppearance(SkvHandle* self, SkvHandle** out);
uint32_t sprite3d_setAppearance(SkvHandle* self, SkvHandle* appearance);
uint32_t sprite3d_getImage(SkvHandle* self, SkvHandle** out);
uint32_t sprite3d_setImage(SkvHandle* self, SkvHandle* image);
uint32_t sprite3d_getCropHeight(SkvHandle* self, int32_t* out);
uint32_t sprite3d_getCropWidth(SkvHandle* self, int32_t* out);
uint32_t sprite3d_getCropX(SkvHandle* self, int32_t* out);
uint32_t sprite3d_getCropY(SkvHandle* self, int32_t* out);
uint32_t sprite3d_isScaled(SkvHandle* self, uint8_t* out);
uint32_t sprite3d_setCrop(SkvHandle* self, int32_t x, int32_t y, int32_t width, int32_t height);
}
