/*
 * Keeps the colour, image, crop and clear flags of a background and offers them to C callers
 * through handles. New values arrive by three routes: the C functions, which check arguments
 * inside kvTrap where a check is needed, animation, which writes straight into the fields, and
 * readFrom, which takes them from a stream in a fixed order. The member setters other than
 * setImage store what they are given, so range checks belong to the callers. The crop is held as
 * floats for animation, while the C side sets and reads it as integers.
 */
#include "engine3d/scene/CkvBackground.h"

#include <climits>

#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"
#include "engine3d/scene/CkvSprite.h"

// m_image has to start as null because setImage, readFrom and the destructor all act on the
// pointer already there. A new background clears both colour and depth, with colour 0 and an empty
// crop.
CkvBackground::CkvBackground()
    : m_color(0),
      m_image(nullptr),
      m_imageModeX(KV_BACKGROUND_BORDER),
      m_imageModeY(KV_BACKGROUND_BORDER),
      m_cropX(0.0f),
      m_cropY(0.0f),
      m_cropWidth(0.0f),
      m_cropHeight(0.0f),
      m_colorClearEnabled(1),
      m_depthClearEnabled(1) {}

CkvBackground::~CkvBackground() { kvReleaseRef(m_image); }

// The class is tested before the format, so a compressed image passes whatever its format is. The
// refusal comes before any field changes, which leaves the old image and crop in place. Null
// removes the image and keeps the crop.
void CkvBackground::setImage(CkvImage2D* image) {
  if (image && image->getClassID() != KV_CLASS_COMPRESSED_IMAGE2D && image->getFormat() != KV_IMAGE_RGB &&
      image->getFormat() != KV_IMAGE_RGBA)
    kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  kvAssignRef(m_image, image);
  // A 64 by 32 image gives the crop 0, 0, 64, 32. Since this overwrites the earlier crop, a caller
  // who wants part of the image must call setCrop after setImage.
  if (image) setCrop(0.0f, 0.0f, static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
}

void CkvBackground::setCrop(float x, float y, float width, float height) {
  m_cropX = x;
  m_cropY = y;
  m_cropWidth = width;
  m_cropHeight = height;
}

// Slot 0 belongs to the image even when it is null, so the base class indices are always shifted
// by one: index 3 here is index 2 there.
SkvReference CkvBackground::getReference(int32_t index) {
  if (index == 0) return SkvReference::of(m_image);
  return CkvObject3D::getReference(index - 1);
}

// Must list the same properties as the switch in applyAnimatedValue.
bool CkvBackground::supportsProperty(int32_t property) const {
  if (property == KV_PROPERTY_ALPHA || property == KV_PROPERTY_COLOR || property == KV_PROPERTY_CROP) return true;
  return CkvObject3D::supportsProperty(property);
}

void CkvBackground::applyAnimatedValue(int32_t property, int32_t count, float* values) {
  switch (property) {
    // Only the top byte changes: 0.5 gives 128, so 0x00112233 becomes 0x80112233.
    case KV_PROPERTY_ALPHA: m_color = (m_color & 0x00FFFFFFu) | (kvAnimatedChannel(values[0]) << 24); return;
    // The alpha byte is kept, so ALPHA and COLOR tracks can drive one background in either order.
    case KV_PROPERTY_COLOR: m_color = kvAnimatedRGB(m_color, values); return;
    // Four values are read without looking at count, so the buffer must hold at least four.
    case KV_PROPERTY_CROP: setCrop(values[0], values[1], values[2], values[3]); return;
    default: CkvObject3D::applyAnimatedValue(property, count, values);
  }
}

// Each read advances the stream, so the order is part of the format: colour, image, two mode
// bytes, four crop integers, two flags.
void CkvBackground::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  in->readColorRGBA(m_color);
  // A file may hold any image class and format (a luminance image among them),
  // which the setter would refuse.
  IkvSerializable* image = in->readImageReference(true);
  // The crop is not taken from the image here; it comes from the integers read further down.
  kvAssignRef(m_image, image ? static_cast<CkvImage2D*>(static_cast<CkvObject3D*>(image)) : nullptr);
  const int32_t modeX = in->readByte();
  const int32_t modeY = in->readByte();
  // A range test is enough because the two modes are neighbours, 32 and 33.
  if (modeX < KV_BACKGROUND_BORDER || modeX > KV_BACKGROUND_REPEAT || modeY < KV_BACKGROUND_BORDER ||
      modeY > KV_BACKGROUND_REPEAT)
    kvLeave(KV_ERR_RANGE);
  setImageMode(modeX, modeY);
  const int32_t x = in->readInt32();
  const int32_t y = in->readInt32();
  const int32_t width = in->readInt32();
  const int32_t height = in->readInt32();
  // Only the size is limited. A negative position and a zero size are both accepted.
  if (width < 0 || height < 0) kvLeave(KV_ERR_INVALID_DATA);
  // Floats hold whole numbers exactly up to 16777216; beyond that the low bits are rounded away.
  setCrop(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
  m_colorClearEnabled = in->readBoolean() ? 1 : 0;
  m_depthClearEnabled = in->readBoolean() ? 1 : 0;
}

// The copy shares the image through its own counted reference instead of cloning it; the other
// fields are copied by value.
CkvObject3D* CkvBackground::duplicate() {
  return kvDuplicateAs<CkvBackground>([this](CkvBackground* copy) {
    copy->CkvObject3D::copyFrom(this);
    copy->m_color = m_color;
    // Assigned directly, since setImage would refuse some images that readFrom lets in and would
    // reset the crop.
    kvAssignRef(copy->m_image, m_image);
    copy->m_imageModeX = m_imageModeX;
    copy->m_imageModeY = m_imageModeY;
    copy->setCrop(m_cropX, m_cropY, m_cropWidth, m_cropHeight);
    copy->m_colorClearEnabled = m_colorClearEnabled;
    copy->m_depthClearEnabled = m_depthClearEnabled;
  });
}

// For any other class both outputs stay untouched, so the caller must set them beforehand. The
// class id is compared first because static_cast does no check of its own.
void kvCropSizeOf(CkvObject3D* object, float* width, float* height) {
  if (object->getClassID() == KV_CLASS_SPRITE) {
    const CkvSprite* s = static_cast<const CkvSprite*>(object);
    *width = s->getCropWidth();
    *height = s->getCropHeight();
    return;
  }
  if (object->getClassID() != KV_CLASS_BACKGROUND) return;
  const CkvBackground* b = static_cast<const CkvBackground*>(object);
  *width = b->getCropWidth();
  *height = b->getCropHeight();
}

// ---- C interface ----

namespace {
CkvBackground* backgroundOf(SkvHandle* h) { return kvObjectOf<CkvBackground>(h); }

// Animation can leave fractions in the crop, so the integer getters convert here, limited to the
// int32_t range.
int32_t cropInt(float v) { return kvRoundClampF(v, INT32_MIN, INT32_MAX); }

// The classes that background_setImage may cast to CkvImage2D.
bool isImageClass(int32_t id) {
  return id == KV_CLASS_IMAGE2D || id == KV_CLASS_PLASMA_IMAGE || id == KV_CLASS_COMPRESSED_IMAGE2D ||
         id == KV_CLASS_STAGESET;
}
}  // namespace

// The base operations go in first and these sixteen follow from KV_OBJECT3D_SLOT_END. A slot's
// position is its identity, so inserting or reordering a line moves the operations after it.
void background_initialiseVtable(TkvOperation* table) {
  object3d_initialiseVtable(table);
  int32_t slot = KV_OBJECT3D_SLOT_END;
  table[slot++] = kvOp(&background_getColor);
  table[slot++] = kvOp(&background_setColor);
  table[slot++] = kvOp(&background_getImage);
  table[slot++] = kvOp(&background_setImage);
  table[slot++] = kvOp(&background_getImageModeX);
  table[slot++] = kvOp(&background_getImageModeY);
  table[slot++] = kvOp(&background_getCropX);
  table[slot++] = kvOp(&background_getCropY);
  table[slot++] = kvOp(&background_getCropWidth);
  table[slot++] = kvOp(&background_getCropHeight);
  table[slot++] = kvOp(&background_isColorClearEnabled);
  table[slot++] = kvOp(&background_setColorClearEnable);
  table[slot++] = kvOp(&background_isDepthClearEnabled);
  table[slot++] = kvOp(&background_setDepthClearEnable);
  table[slot++] = kvOp(&background_setImageMode);
  table[slot++] = kvOp(&background_setCrop);
}

extern "C" {

uint32_t background_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_BACKGROUND, out); }

// A null out is accepted and skipped. There is no kvTrap, as reading a plain field raises no
// error.
uint32_t background_getColor(SkvHandle* self, uint32_t* out) {
  if (out) *out = backgroundOf(self)->getColor();
  return 0;
}

uint32_t background_setColor(SkvHandle* self, uint32_t argb) {
  backgroundOf(self)->setColor(argb);
  return 0;
}

// Handing out an object needs a handle, so the result of kvWrapHandle becomes the return code.
uint32_t background_getImage(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(backgroundOf(self)->getImage(), out); });
}

uint32_t background_setImage(SkvHandle* self, SkvHandle* image) {
  return kvTrap([&] {
    CkvRefCount* object = kvHandleObject(image);
    // Must come before the cast below, which trusts the class. A null handle skips the test and
    // removes the image.
    if (object && !isImageClass(object->getClassID())) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    backgroundOf(self)->setImage(kvObjectOf<CkvImage2D>(image));
  });
}

uint32_t background_getImageModeX(SkvHandle* self, int32_t* out) {
  if (out) *out = backgroundOf(self)->getImageModeX();
  return 0;
}

uint32_t background_getImageModeY(SkvHandle* self, int32_t* out) {
  if (out) *out = backgroundOf(self)->getImageModeY();
  return 0;
}

uint32_t background_getCropX(SkvHandle* self, int32_t* out) {
  if (out) *out = cropInt(backgroundOf(self)->getCropX());
  return 0;
}

uint32_t background_getCropY(SkvHandle* self, int32_t* out) {
  if (out) *out = cropInt(backgroundOf(self)->getCropY());
  return 0;
}

uint32_t background_getCropWidth(SkvHandle* self, int32_t* out) {
  if (out) *out = cropInt(backgroundOf(self)->getCropWidth());
  return 0;
}

uint32_t background_getCropHeight(SkvHandle* self, int32_t* out) {
  if (out) *out = cropInt(backgroundOf(self)->getCropHeight());
  return 0;
}

uint32_t background_isColorClearEnabled(SkvHandle* self, uint8_t* out) {
  if (out) *out = backgroundOf(self)->isColorClearEnabled() ? 1 : 0;
  return 0;
}

// Any nonzero value enables, so -1 and 2 count as true.
uint32_t background_setColorClearEnable(SkvHandle* self, int32_t enable) {
  backgroundOf(self)->setColorClearEnable(enable != 0);
  return 0;
}

uint32_t background_isDepthClearEnabled(SkvHandle* self, uint8_t* out) {
  if (out) *out = backgroundOf(self)->isDepthClearEnabled() ? 1 : 0;
  return 0;
}

uint32_t background_setDepthClearEnable(SkvHandle* self, int32_t enable) {
  backgroundOf(self)->setDepthClearEnable(enable != 0);
  return 0;
}

uint32_t background_setImageMode(SkvHandle* self, int32_t modeX, int32_t modeY) {
  return kvTrap([&] {
    // Both axes are checked before either is stored, so a bad modeY leaves modeX unchanged too.
    if ((modeX != KV_BACKGROUND_BORDER && modeX != KV_BACKGROUND_REPEAT) ||
        (modeY != KV_BACKGROUND_BORDER && modeY != KV_BACKGROUND_REPEAT))
      kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    backgroundOf(self)->setImageMode(modeX, modeY);
  });
}

uint32_t background_setCrop(SkvHandle* self, int32_t x, int32_t y, int32_t width, int32_t height) {
  return kvTrap([&] {
    // The member setCrop takes any size, so this is where negative ones are stopped.
    if (width < 0 || height < 0) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    backgroundOf(self)->setCrop(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                static_cast<float>(height));
  });
}
}
