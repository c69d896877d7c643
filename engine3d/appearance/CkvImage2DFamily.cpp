// The image2d family of the C interface: slots 19-30 after the object3d slots.
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/scene/CkvFamilySupport.h"

namespace {
// The cast is unchecked, so the handle has to belong to an image2d object or one derived from it.
CkvImage2D* imageOf(SkvHandle* handle) { return static_cast<CkvImage2D*>(CkvObject3D::fromHandle(handle)); }

// The format test is a plain range test, so it relies on the valid formats being consecutive
// values. Data lengths are not examined here; they go on to the image's own methods.
void checkArguments(int32_t format, int32_t width, int32_t height) {
  if (format < KV_IMAGE_ALPHA || format > KV_IMAGE_RGBA || width < 1 || height < 1) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
}
}  // namespace

void image2d_initialiseVtable(TkvOperation* table) {
  object3d_initialiseVtable(table);
  // A slot's number is its place in this list, from initialize at 19 to set at 30. A line added in
  // the middle would shift every slot after it.
  int32_t slot = KV_OBJECT3D_SLOT_END;
  table[slot++] = kvOp(&image2d_initialize);
  table[slot++] = kvOp(&image2d_initializePalettized);
  table[slot++] = kvOp(&image2d_initializeMutable);
  table[slot++] = kvOp(&image2d_initializeUninitialized);
  table[slot++] = kvOp(&image2d_getFormat);
  table[slot++] = kvOp(&image2d_getWidth);
  table[slot++] = kvOp(&image2d_getHeight);
  table[slot++] = kvOp(&image2d_getPixels);
  table[slot++] = kvOp(&image2d_getPalette);
  table[slot++] = kvOp(&image2d_getAlpha);
  table[slot++] = kvOp(&image2d_isMutable);
  table[slot++] = kvOp(&image2d_set);
}

extern "C" {

uint32_t image2d_create(SkvHandle** out) {
  // Answered before anything is allocated, since there would be nowhere to put the handle.
  if (!out) return 14;
  return kvTrap([&] { return kvWrapHandle(new CkvImage2D(), out); });
}

uint32_t image2d_initialize(SkvHandle* self, int32_t format, int32_t width, int32_t height, int32_t length,
                            const uint8_t* pixels) {
  return kvTrap([&] {
    // Checked inside kvTrap, where a leave ends and becomes the return code. A call with both a
    // bad size and a null pointer gets the illegal-argument code.
    checkArguments(format, width, height);
    if (!pixels) kvLeave(KV_ERR_NULL_POINTER);
    imageOf(self)->initialize(format, width, height, length, pixels);
  });
}

uint32_t image2d_initializePalettized(SkvHandle* self, int32_t format, int32_t width, int32_t height,
                                      int32_t indexLength, const uint8_t* indices, int32_t paletteLength,
                                      const uint8_t* palette) {
  return kvTrap([&] {
    checkArguments(format, width, height);
    if (!indices || !palette) kvLeave(KV_ERR_NULL_POINTER);
    imageOf(self)->initializePalettized(format, width, height, indexLength, indices, paletteLength, palette);
  });
}

uint32_t image2d_initializeMutable(SkvHandle* self, int32_t format, int32_t width, int32_t height) {
  return kvTrap([&] {
    checkArguments(format, width, height);
    imageOf(self)->initializeBlank(format, width, height, false);
  });
}

uint32_t image2d_initializeUninitialized(SkvHandle* self, int32_t format, int32_t width, int32_t height,
                                         int32_t immutable) {
  return kvTrap([&] {
    checkArguments(format, width, height);
    imageOf(self)->initializeBlank(format, width, height, immutable != 0);
  });
}

uint32_t image2d_getFormat(SkvHandle* self, int32_t* out) {
  if (out) *out = imageOf(self)->getFormat();
  return 0;
}

uint32_t image2d_getWidth(SkvHandle* self, int32_t* out) {
  // A null out is skipped and still returns 0. The call may do work: CkvPlasmaImage overrides it
  // to regenerate a changed image first.
  if (out) *out = imageOf(self)->getWidth();
  return 0;
}

uint32_t image2d_getHeight(SkvHandle* self, int32_t* out) {
  if (out) *out = imageOf(self)->getHeight();
  return 0;
}

uint32_t image2d_getPixels(SkvHandle* self, uint8_t** out) {
  CkvImage2D* image = imageOf(self);
  // The caller can write through the returned pointer without the image noticing, so it is marked
  // as modified up front, even when out is null.
  image->markModified();
  if (out) *out = image->getPixelPointer();
  return 0;
}

uint32_t image2d_getPalette(SkvHandle* self, uint8_t** out) {
  if (out) *out = imageOf(self)->getPalette();
  return 0;
}

uint32_t image2d_getAlpha(SkvHandle*, int32_t* out) {
  if (out) *out = 0;
  return 0;
}

uint32_t image2d_isMutable(SkvHandle* self, uint8_t* out) {
  if (out) *out = imageOf(self)->isMutable() ? 1 : 0;
  return 0;
}

uint32_t image2d_set(SkvHandle* self, int32_t x, int32_t y, int32_t width, int32_t height, int32_t length,
                     const uint8_t* pixels) {
  return kvTrap([&] {
    // Only the signs and the minimum size are tested here; the image's own size plays no part in
    // this test.
    if (x < 0 || y < 0 || width < 1 || height < 1) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    if (!pixels) kvLeave(KV_ERR_NULL_POINTER);
    imageOf(self)->setPixels(x, y, width, height, length, pixels);
  });
}
}
