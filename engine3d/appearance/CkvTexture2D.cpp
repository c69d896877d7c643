/*
 * Holds a counted reference to one image, together with the blend, wrapping and filter settings
 * used to draw it. An image gets in through setImage() or readFrom(), and both pass it through
 * isUsableImage() first. The settings are public fields without checks of their own, so the C
 * setters and readFrom() test values before storing them. The transform, and the references,
 * properties and file data that go with it, are left to CkvTransformable.
 */
#include "engine3d/appearance/CkvTexture2D.h"

#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/host/kvglruntime.h"
#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"

namespace {
// n & (n - 1) clears the lowest set bit, so only a single-bit number gives 0: 64 & 63 is 0, 96 &
// 95 is 64. Zero would pass that test too, hence n > 0.
bool isPowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

// Compares exact class ids, so another image class has to be listed here before
// texture2d_setImage() will take it.
bool isImageClass(int32_t id) {
  return id == KV_CLASS_IMAGE2D || id == KV_CLASS_PLASMA_IMAGE || id == KV_CLASS_COMPRESSED_IMAGE2D ||
         id == KV_CLASS_STAGESET;
}

// These range tests rely on the constants of each group being consecutive, 224 to 228 for blending
// and 208 to 210 for level filters.
bool validBlending(int32_t f) { return f >= KV_FUNC_ADD && f <= KV_FUNC_REPLACE; }
bool validWrapping(int32_t w) { return w == KV_WRAP_CLAMP || w == KV_WRAP_REPEAT; }
bool validLevelFilter(int32_t f) { return f >= KV_FILTER_BASE_LEVEL && f <= KV_FILTER_NEAREST; }
// The base-level value is valid only as a level filter, not here.
bool validImageFilter(int32_t f) { return f == KV_FILTER_LINEAR || f == KV_FILTER_NEAREST; }
}  // namespace

CkvTexture2D::CkvTexture2D()
    : blendColor(0),
      blending(KV_FUNC_MODULATE),
      wrappingS(KV_WRAP_REPEAT),
      wrappingT(KV_WRAP_REPEAT),
      levelFilter(KV_FILTER_BASE_LEVEL),
      imageFilter(KV_FILTER_NEAREST),
      m_image(nullptr) {}

// The reference is released even if no image was ever set, which is why the constructor has to
// null the pointer.
CkvTexture2D::~CkvTexture2D() { kvReleaseRef(m_image); }

// Reads the image without a null test, so callers test first. With a limit of 2048, 1024 x 512
// passes, while 1000 x 512 and 4096 x 512 fail.
bool CkvTexture2D::isUsableImage(const CkvImage2D* image) {
  const int32_t limit = vlmGetGLMaxTextureSize();
  const int32_t w = image->getWidth();
  const int32_t h = image->getHeight();
  return isPowerOfTwo(w) && isPowerOfTwo(h) && w <= limit && h <= limit;
}

// Null is accepted and leaves the texture without an image.
void CkvTexture2D::setImage(CkvImage2D* image) {
  if (image && !isUsableImage(image)) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  kvAssignRef(m_image, image);
}

// The image takes index 0 and moves the inherited references up by one, so index 1 here is index 0
// of CkvTransformable.
SkvReference CkvTexture2D::getReference(int32_t index) {
  if (index == 0) return SkvReference::of(m_image);
  return CkvTransformable::getReference(index - 1);
}

bool CkvTexture2D::supportsProperty(int32_t property) const {
  return property == KV_PROPERTY_COLOR || CkvTransformable::supportsProperty(property);
}

void CkvTexture2D::applyAnimatedValue(int32_t property, int32_t count, float* values) {
  if (property == KV_PROPERTY_COLOR) {
    // The mask keeps the invariant that the top byte of blendColor is 0, as in readFrom() and the
    // C setter.
    blendColor = kvAnimatedRGB(blendColor, values) & 0x00FFFFFFu;
    return;
  }
  CkvTransformable::applyAnimatedValue(property, count, values);
}

// The reads follow the order of the record: transformable part, image, colour, then five setting
// bytes. Moving one would shift the meaning of those after it.
void CkvTexture2D::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvTransformable::readFrom(in);
  IkvSerializable* object = in->readImageReference(true);
  CkvImage2D* image = object ? static_cast<CkvImage2D*>(static_cast<CkvObject3D*>(object)) : nullptr;
  // Unlike setImage(), a texture from a file must have an image.
  if (!image) kvLeave(KV_ERR_INVALID_DATA);
  if (!isUsableImage(image)) {
    // The loader's result only says the data was refused; a scene made for
    // a larger texture limit needs to know which image and which limit.
    in->noteFailure("its image is %dx%d; a texture needs power-of-two sides of at most %d", image->getWidth(),
                    image->getHeight(), vlmGetGLMaxTextureSize());
    kvLeave(KV_ERR_INVALID_DATA);
  }
  kvAssignRef(m_image, image);
  uint32_t color = 0;
  in->readColorRGB(color);
  blendColor = color & 0x00FFFFFFu;
  // Separate statements keep the bytes in stream order. They go into locals first, so a bad value
  // leaves all five settings unchanged, although the image and colour are already stored by then.
  const int32_t b = in->readByte();
  const int32_t s = in->readByte();
  const int32_t t = in->readByte();
  const int32_t level = in->readByte();
  const int32_t filter = in->readByte();
  if (!validBlending(b) || !validWrapping(s) || !validWrapping(t) || !validLevelFilter(level) ||
      !validImageFilter(filter))
    kvLeave(KV_ERR_RANGE);
  blending = b;
  wrappingS = s;
  wrappingT = t;
  levelFilter = level;
  imageFilter = filter;
}

CkvObject3D* CkvTexture2D::duplicate() {
  return kvDuplicateAs<CkvTexture2D>([this](CkvTexture2D* copy) {
    copy->CkvTransformable::copyFrom(this);
    // The copy takes its own reference to the same image; the pixels are shared, not duplicated.
    kvAssignRef(copy->m_image, m_image);
    copy->blendColor = blendColor;
    copy->blending = blending;
    copy->wrappingS = wrappingS;
    copy->wrappingT = wrappingT;
    copy->levelFilter = levelFilter;
    copy->imageFilter = imageFilter;
  });
}

// ---- C interface ----

namespace {
CkvTexture2D* textureOf(SkvHandle* h) { return kvObjectOf<CkvTexture2D>(h); }

// Tests the class id before the handle is treated as an image. Since a null handle is refused
// here, the C interface cannot clear a texture's image, though setImage() can.
CkvImage2D* imageArgument(SkvHandle* h) {
  CkvRefCount* object = kvHandleObject(h);
  if (!object) kvLeave(KV_ERR_NULL_POINTER);
  if (!isImageClass(object->getClassID())) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  return kvObjectOf<CkvImage2D>(h);
}
}  // namespace

void texture2d_initialiseVtable(TkvOperation* table) {
  transformable_initialiseVtable(table);
  // Slots continue after the inherited ones in exactly this order, so callers that index the table
  // depend on it.
  int32_t slot = KV_TRANSFORMABLE_SLOT_END;
  table[slot++] = kvOp(&texture2d_initialize);
  table[slot++] = kvOp(&texture2d_getImage);
  table[slot++] = kvOp(&texture2d_setImage);
  table[slot++] = kvOp(&texture2d_getBlending);
  table[slot++] = kvOp(&texture2d_setBlending);
  table[slot++] = kvOp(&texture2d_getBlendColor);
  table[slot++] = kvOp(&texture2d_setBlendColor);
  table[slot++] = kvOp(&texture2d_getImageFilter);
  table[slot++] = kvOp(&texture2d_getLevelFilter);
  table[slot++] = kvOp(&texture2d_getWrappingS);
  table[slot++] = kvOp(&texture2d_getWrappingT);
  table[slot++] = kvOp(&texture2d_setWrapping);
  table[slot++] = kvOp(&texture2d_setFiltering);
}

extern "C" {

uint32_t texture2d_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_TEXTURE2D, out); }

uint32_t texture2d_initialize(SkvHandle*, SkvHandle* image) {
  return kvTrap([&] {
    if (!kvHandleObject(image)) kvLeave(KV_ERR_NULL_POINTER);
  });
}

uint32_t texture2d_getImage(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(textureOf(self)->getImage(), out); });
}

uint32_t texture2d_setImage(SkvHandle* self, SkvHandle* image) {
  return kvTrap([&] { textureOf(self)->setImage(imageArgument(image)); });
}

// Like the other plain getters below, it tolerates a null out and returns 0 either way.
uint32_t texture2d_getBlending(SkvHandle* self, int32_t* out) {
  if (out) *out = textureOf(self)->blending;
  return 0;
}

uint32_t texture2d_setBlending(SkvHandle* self, int32_t function) {
  return kvTrap([&] {
    if (!validBlending(function)) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    textureOf(self)->blending = function;
  });
}

uint32_t texture2d_getBlendColor(SkvHandle* self, uint32_t* out) {
  if (out) *out = textureOf(self)->blendColor;
  return 0;
}

uint32_t texture2d_setBlendColor(SkvHandle* self, uint32_t rgb) {
  // The top byte is dropped without an error: 0xFF102030 is stored as 0x00102030.
  textureOf(self)->blendColor = rgb & 0x00FFFFFFu;
  return 0;
}

uint32_t texture2d_getImageFilter(SkvHandle* self, int32_t* out) {
  if (out) *out = textureOf(self)->imageFilter;
  return 0;
}

uint32_t texture2d_getLevelFilter(SkvHandle* self, int32_t* out) {
  if (out) *out = textureOf(self)->levelFilter;
  return 0;
}

uint32_t texture2d_getWrappingS(SkvHandle* self, int32_t* out) {
  if (out) *out = textureOf(self)->wrappingS;
  return 0;
}

uint32_t texture2d_getWrappingT(SkvHandle* self, int32_t* out) {
  if (out) *out = textureOf(self)->wrappingT;
  return 0;
}

uint32_t texture2d_setWrapping(SkvHandle* self, int32_t s, int32_t t) {
  return kvTrap([&] {
    // Both values are tested before either is stored, so a refused call does not change one axis
    // alone.
    if (!validWrapping(s) || !validWrapping(t)) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    textureOf(self)->wrappingS = s;
    textureOf(self)->wrappingT = t;
  });
}

uint32_t texture2d_setFiltering(SkvHandle* self, int32_t levelFilter, int32_t imageFilter) {
  return kvTrap([&] {
    // The arguments are not interchangeable: (208, 210) is accepted, (210, 208) is refused.
    if (!validLevelFilter(levelFilter) || !validImageFilter(imageFilter)) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    textureOf(self)->levelFilter = levelFilter;
    textureOf(self)->imageFilter = imageFilter;
  });
}
}
