// How the target is cleared before a world is drawn: the clear colour, whether
// colour and depth are cleared, and an optional image with its crop rectangle
// and border or repeat modes.
#pragma once

#include "engine3d/scene/CkvObject3D.h"

class CkvImage2D;

// The same numbers appear as mode bytes in a file, and readFrom checks them as a range, so they
// should stay adjacent.
enum : int32_t {
  KV_BACKGROUND_BORDER = 32,
  KV_BACKGROUND_REPEAT = 33,
};

// Holds one counted reference to its image and plain values for the rest. The inline setters do no
// checking; the C functions and readFrom do it before calling them.
class CkvBackground : public CkvObject3D {
public:
  CkvBackground();
  ~CkvBackground() override;
  void readFrom(CkvSerializeBufferObjectsIn* in) override;
  CkvObject3D* duplicate() override;
  SkvReference getReference(int32_t index) override;
  void applyAnimatedValue(int32_t property, int32_t count, float* values) override;
  bool supportsProperty(int32_t property) const override;
  // Has to equal KV_CLASS_BACKGROUND, which kvCropSizeOf compares with before it casts.
  int32_t getClassID() const override { return 4; }

  uint32_t getColor() const { return m_color; }
  void setColor(uint32_t argb) { m_color = argb; }
  CkvImage2D* getImage() const { return m_image; }
  // An RGB or RGBA image, or a compressed one; the crop becomes the whole image.
  void setImage(CkvImage2D* image);
  int32_t getImageModeX() const { return m_imageModeX; }
  int32_t getImageModeY() const { return m_imageModeY; }
  // Stores both modes as given; callers pass only the two enum values.
  void setImageMode(int32_t x, int32_t y) {
    m_imageModeX = x;
    m_imageModeY = y;
  }
  float getCropX() const { return m_cropX; }
  float getCropY() const { return m_cropY; }
  float getCropWidth() const { return m_cropWidth; }
  float getCropHeight() const { return m_cropHeight; }
  // Accepts fractions and does not compare the rectangle with the image.
  void setCrop(float x, float y, float width, float height);
  bool isColorClearEnabled() const { return m_colorClearEnabled != 0; }
  void setColorClearEnable(bool enable) { m_colorClearEnabled = enable ? 1 : 0; }
  bool isDepthClearEnabled() const { return m_depthClearEnabled != 0; }
  void setDepthClearEnable(bool enable) { m_depthClearEnabled = enable ? 1 : 0; }

private:
  // Alpha is the top byte, then red, green and blue. ALPHA animation replaces the first, COLOR the
  // other three.
  uint32_t m_color;
  // Null means no image. Replace it through kvAssignRef so that the reference counts stay right.
  CkvImage2D* m_image;
  int32_t m_imageModeX;
  int32_t m_imageModeY;
  // In image pixels, as setImage fills the size from the image's width and height.
  float m_cropX;
  float m_cropY;
  float m_cropWidth;
  float m_cropHeight;
  // Both flags hold 0 or 1, as each place that writes them reduces its input to that.
  uint8_t m_colorClearEnabled;
  uint8_t m_depthClearEnabled;
};

// The crop size CROP animation starts from, for the classes that have one.
void kvCropSizeOf(CkvObject3D* object, float* width, float* height);

// The table needs room for the base object's slots plus sixteen more.
void background_initialiseVtable(TkvOperation* table);

extern "C" {
// The functions return 0 or an error code, so results travel through the out pointers. Only the
// image, mode and crop setters refuse arguments.
uint32_t background_create(SkvHandle** out);
uint32_t background_getColor(SkvHandle* self, uint32_t* out);
uint32_t background_setColor(SkvHandle* self, uint32_t argb);
uint32_t background_getImage(SkvHandle* self, SkvHandle** out);
uint32_t background_setImage(SkvHandle* self, SkvHandle* image);
uint32_t background_getImageModeX(SkvHandle* self, int32_t* out);
uint32_t background_getImageModeY(SkvHandle* self, int32_t* out);
uint32_t background_getCropX(SkvHandle* self, int32_t* out);
uint32_t background_getCropY(SkvHandle* self, int32_t* out);
uint32_t background_getCropWidth(SkvHandle* self, int32_t* out);
uint32_t background_getCropHeight(SkvHandle* self, int32_t* out);
uint32_t background_isColorClearEnabled(SkvHandle* self, uint8_t* out);
uint32_t background_setColorClearEnable(SkvHandle* self, int32_t enable);
uint32_t background_isDepthClearEnabled(SkvHandle* self, uint8_t* out);
uint32_t background_setDepthClearEnable(SkvHandle* self, int32_t enable);
uint32_t background_setImageMode(SkvHandle* self, int32_t modeX, int32_t modeY);
uint32_t background_setCrop(SkvHandle* self, int32_t x, int32_t y, int32_t width, int32_t height);
}
