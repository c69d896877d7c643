// Binds an image to a texture unit of an appearance, with a texture-coordinate
// transform (the transformable part), a blend function and colour, wrapping and
// filters.
#pragma once

#include "engine3d/scene/CkvTransformable.h"

class CkvImage2D;

enum : int32_t {
  KV_FUNC_ADD = 224,
  KV_FUNC_BLEND = 225,
  KV_FUNC_DECAL = 226,
  KV_FUNC_MODULATE = 227,
  KV_FUNC_REPLACE = 228,
  KV_WRAP_CLAMP = 240,
  KV_WRAP_REPEAT = 241,
  KV_FILTER_BASE_LEVEL = 208,
  KV_FILTER_LINEAR = 209,
  KV_FILTER_NEAREST = 210,
};

class CkvTexture2D : public CkvTransformable {
public:
  CkvTexture2D();
  ~CkvTexture2D() override;
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  SkvReference getReference(int32_t index) override;
  void applyAnimatedValue(int32_t property, int32_t count, float* values) override;
  bool supportsProperty(int32_t property) const override;
  int32_t getClassID() const override { return 17; }

  // Sides of at least 1, powers of two, not above the GL's maximum texture size.
  static bool isUsableImage(const CkvImage2D* image);
  // Refused images leave the texture's image as it was.
  void setImage(CkvImage2D* image);
  CkvImage2D* getImage() const { return m_image; }

  uint32_t blendColor;
  int32_t blending;
  int32_t wrappingS;
  int32_t wrappingT;
  int32_t levelFilter;
  int32_t imageFilter;

private:
  CkvImage2D* m_image;
};

void texture2d_initialiseVtable(TkvOperation* table);

extern "C" {
uint32_t texture2d_create(SkvHandle** out);
uint32_t texture2d_initialize(SkvHandle* self, SkvHandle* image);
uint32_t texture2d_getImage(SkvHandle* self, SkvHandle** out);
uint32_t texture2d_setImage(SkvHandle* self, SkvHandle* image);
uint32_t texture2d_getBlending(SkvHandle* self, int32_t* out);
uint32_t texture2d_setBlending(SkvHandle* self, int32_t function);
uint32_t texture2d_getBlendColor(SkvHandle* self, uint32_t* out);
uint32_t texture2d_setBlendColor(SkvHandle* self, uint32_t rgb);
uint32_t texture2d_getImageFilter(SkvHandle* self, int32_t* out);
uint32_t texture2d_getLevelFilter(SkvHandle* self, int32_t* out);
uint32_t texture2d_getWrappingS(SkvHandle* self, int32_t* out);
uint32_t texture2d_getWrappingT(SkvHandle* self, int32_t* out);
uint32_t texture2d_setWrapping(SkvHandle* self, int32_t s, int32_t t);
uint32_t texture2d_setFiltering(SkvHandle* self, int32_t levelFilter, int32_t imageFilter);
}
