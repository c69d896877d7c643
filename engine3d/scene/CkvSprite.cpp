/*
 * Holds the crop, image and appearance of a sprite and turns the crop into 16.16 texture
 * coordinates for its image. The crop is stored as floats, because animation may place it between
 * pixels, while the C functions take and return whole numbers. The image and appearance are
 * counted references, shared with duplicates. Setting an image resets the crop, so a caller who
 * wants a special crop sets it after the image. Errors raised by kvLeave are turned into return
 * codes by the C functions that run under kvTrap.
 */
#include "engine3d/scene/CkvSprite.h"

#include <climits>

#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/host/kvglruntime.h"
#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvFamilySupport.h"

namespace {
// Widened before the sign change, because the lowest int32_t has no positive partner: -2147483648
// gives 2147483648 here.
int64_t magnitude(int32_t v) { return v < 0 ? -static_cast<int64_t>(v) : v; }

// A crop value in 16.16: value x 65536 + 0.5, truncated (saturating, so that a
// far-off crop origin cannot overflow).
int64_t toFixed(float v) { return kvFloatToInt(v * 65536.0f + 0.5f); }
}  // namespace

CkvSprite::CkvSprite()
    : m_cropHeight(0.0f), m_cropWidth(0.0f), m_cropX(0.0f), m_cropY(0.0f), m_image(nullptr), m_appearance(nullptr),
      m_scaled(0) {}

CkvSprite::~CkvSprite() {
  kvReleaseRef(m_image);
  kvReleaseRef(m_appearance);
}

// A null image only drops the reference and leaves the crop as it was. For an image the crop sizes
// are limited before setCrop, so a big image is cut down instead of refused: 4096 x 512 with a
// limit of 2048 gives a crop of 2048 x 512.
void CkvSprite::setImage(CkvImage2D* image) {
  kvAssignRef(m_image, image);
  if (!image) return;
  const int32_t maxTexture = vlmGetGLMaxTextureSize();
  const int32_t w = image->getWidth();
  const int32_t h = image->getHeight();
  setCrop(0, 0, w < maxTexture ? w : maxTexture, h < maxTexture ? h : maxTexture);
}

void CkvSprite::setAppearance(CkvAppearance* appearance) { kvAssignRef(m_appearance, appearance); }

void CkvSprite::setCrop(int32_t x, int32_t y, int32_t width, int32_t height) {
  const int32_t maxTexture = vlmGetGLMaxTextureSize();
  // Tested before the first write, so a refused crop leaves the old one whole. The sign passes the
  // test, since it carries the mirroring, and the origin is not limited.
  if (magnitude(width) > maxTexture || magnitude(height) > maxTexture) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  m_cropX = static_cast<float>(x);
  m_cropY = static_cast<float>(y);
  m_cropWidth = static_cast<float>(width);
  m_cropHeight = static_cast<float>(height);
}

// Each edge in pixels is multiplied by the 16.16 reciprocal of the image size. Image 256 x 128
// with crop 64, 32, 128, 64: the x edges are 64 and 192, the reciprocal is 65536 / 256 = 256, so s
// runs from 16384 to 49152 (0.25 to 0.75), and t does the same. With width -128 the region is
// unchanged but s0 is 49152 and s1 is 16384.
void CkvSprite::getCropTexCoords(int32_t out[4]) const {
  out[0] = out[1] = out[2] = out[3] = 0;
  if (!m_image) return;
  const int64_t w = m_image->getWidth();
  const int64_t h = m_image->getHeight();
  const int64_t x = toFixed(m_cropX);
  const int64_t y = toFixed(m_cropY);
  // The extent is rounded by its magnitude, so that a mirrored crop gives exactly
  // the swapped coordinates of the unmirrored one.
  const bool mirroredX = m_cropWidth < 0.0f;
  const bool mirroredY = m_cropHeight < 0.0f;
  const int64_t x1 = x + toFixed(mirroredX ? -m_cropWidth : m_cropWidth);
  const int64_t y1 = y + toFixed(mirroredY ? -m_cropHeight : m_cropHeight);
  // An image without pixels yet has no extent to divide by.
  const int64_t iw = w > 0 ? 65536 / w : 0;
  const int64_t ih = h > 0 ? 65536 / h : 0;
  // The products need 64 bits: both factors are in 16.16, and the shift brings the result back to
  // one 16.16 number.
  const int64_t xs = (x * iw) >> 16, x1s = (x1 * iw) >> 16;
  const int64_t ys = (y * ih) >> 16, y1s = (y1 * ih) >> 16;
  out[0] = static_cast<int32_t>(mirroredX ? x1s : xs);
  out[2] = static_cast<int32_t>(mirroredX ? xs : x1s);
  out[1] = static_cast<int32_t>(mirroredY ? y1s : ys);
  out[3] = static_cast<int32_t>(mirroredY ? ys : y1s);
}

// The order of the reads is the file layout. Nothing of the sprite's own fields is written until
// the references and the crop size have passed their tests.
void CkvSprite::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvNode::readFrom(in);
  IkvSerializable* image = in->readImageReference(false);
  if (!image) kvLeave(KV_ERR_INVALID_DATA);
  IkvSerializable* appearance = in->readReferenceOfClass(KV_CLASS_APPEARANCE);
  // A sprite without an appearance could never be drawn: the file is refused.
  if (!appearance) kvLeave(KV_ERR_INVALID_DATA);
  const bool scaled = in->readBoolean();
  const int32_t x = in->readInt32();
  const int32_t y = in->readInt32();
  const int32_t width = in->readInt32();
  const int32_t height = in->readInt32();
  const int32_t maxTexture = vlmGetGLMaxTextureSize();
  // The same limit as in setCrop, tested here first so that a bad file reports invalid data and
  // not an argument error.
  if (magnitude(width) > maxTexture || magnitude(height) > maxTexture) kvLeave(KV_ERR_INVALID_DATA);
  // Assigned directly and not through setImage, whose default crop would be replaced by the one
  // from the file anyway.
  kvAssignRef(m_image, static_cast<CkvImage2D*>(static_cast<CkvObject3D*>(image)));
  kvAssignRef(m_appearance, static_cast<CkvAppearance*>(static_cast<CkvObject3D*>(appearance)));
  m_scaled = scaled ? 1 : 0;
  setCrop(x, y, width, height);
}

// The copy takes its own counted references on the same image and appearance; neither is cloned.
// The crop floats are copied as they are, since setCrop takes integers and would lose an animated
// fraction.
CkvObject3D* CkvSprite::duplicate() {
  return kvDuplicateAs<CkvSprite>([this](CkvSprite* copy) {
    duplicateNodeInto(copy, this);
    copy->m_cropHeight = m_cropHeight;
    copy->m_cropWidth = m_cropWidth;
    copy->m_cropX = m_cropX;
    copy->m_cropY = m_cropY;
    kvAssignRef(copy->m_image, m_image);
    kvAssignRef(copy->m_appearance, m_appearance);
    copy->m_scaled = m_scaled;
    remapAlignment(copy, this, copy);
  });
}

// Returns the smaller of the validity passed in and the one from the appearance: 500 in and 120
// from the appearance gives 120. The image is not animated from here.
int32_t CkvSprite::animateReferences(int32_t worldTime, int32_t validity, int32_t stamp) {
  if (m_appearance) {
    const int32_t v = m_appearance->animate(worldTime, stamp);
    if (v < validity) validity = v;
  }
  return validity;
}

// The two entries keep their indices even when null, so the node's own references start at 2:
// index 3 here is index 1 there.
SkvReference CkvSprite::getReference(int32_t index) {
  if (index == 0) return SkvReference::of(m_image);
  if (index == 1) return SkvReference::of(m_appearance);
  return CkvNode::getReference(index - 2);
}

bool CkvSprite::supportsProperty(int32_t property) const {
  return property == KV_PROPERTY_CROP || CkvNode::supportsProperty(property);
}

// The crop needs four values: x, y, width, height. Unlike setCrop, sizes beyond the limit are
// clamped and raise no error: with a limit of 2048, -3000 becomes -2048 and stays mirrored. The
// origin keeps its fraction.
void CkvSprite::applyAnimatedValue(int32_t property, int32_t count, float* values) {
  if (property != KV_PROPERTY_CROP) {
    CkvNode::applyAnimatedValue(property, count, values);
    return;
  }
  const int32_t maxTexture = vlmGetGLMaxTextureSize();
  m_cropX = values[0];
  m_cropY = values[1];
  m_cropWidth = static_cast<float>(kvRoundClampF(values[2], -maxTexture, maxTexture));
  m_cropHeight = static_cast<float>(kvRoundClampF(values[3], -maxTexture, maxTexture));
}

// ---- C interface ----

namespace {
CkvSprite* spriteOf(SkvHandle* h) { return kvObjectOf<CkvSprite>(h); }

// Animated origins can be fractional or very large, so they are rounded and held within int32_t
// before they reach the caller.
int32_t cropInt(float v) { return kvRoundClampF(v, INT32_MIN, INT32_MAX); }

// The image of an argument handle: null for none, an argument error for a
// handle of another family.
CkvImage2D* imageArgument(SkvHandle* h) {
  CkvRefCount* object = kvHandleObject(h);
  if (!object) return nullptr;
  // The class is tested before the cast; a new image class must be added to this list to be
  // accepted by initialize and setImage.
  switch (object->getClassID()) {
    case KV_CLASS_IMAGE2D:
    case KV_CLASS_PLASMA_IMAGE:
    case KV_CLASS_STAGESET:
    case KV_CLASS_COMPRESSED_IMAGE2D: return kvObjectOf<CkvImage2D>(h);
    default: kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  }
}
}  // namespace

// The node operations go in first and the sprite's follow from KV_NODE_SLOT_END. The position in
// the table identifies an operation, so the order of these lines must stay.
void sprite3d_initialiseVtable(TkvOperation* table) {
  node_initialiseVtable(table);
  int32_t slot = KV_NODE_SLOT_END;
  table[slot++] = kvOp(&sprite3d_initialize);
  table[slot++] = kvOp(&sprite3d_getAppearance);
  table[slot++] = kvOp(&sprite3d_setAppearance);
  table[slot++] = kvOp(&sprite3d_getImage);
  table[slot++] = kvOp(&sprite3d_setImage);
  table[slot++] = kvOp(&sprite3d_getCropHeight);
  table[slot++] = kvOp(&sprite3d_getCropWidth);
  table[slot++] = kvOp(&sprite3d_getCropX);
  table[slot++] = kvOp(&sprite3d_getCropY);
  table[slot++] = kvOp(&sprite3d_isScaled);
  table[slot++] = kvOp(&sprite3d_setCrop);
}

extern "C" {

uint32_t sprite3d_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_SPRITE, out); }

uint32_t sprite3d_initialize(SkvHandle* self, int32_t scaled, SkvHandle* image, SkvHandle* appearance) {
  return kvTrap([&] {
    CkvImage2D* i = imageArgument(image);
    // Leaves before the sprite is touched, so a null image changes nothing.
    if (!i) kvLeave(KV_ERR_NULL_POINTER);
    CkvAppearance* a = kvArgumentOf<CkvAppearance>(appearance, KV_CLASS_APPEARANCE);
    CkvSprite* sprite = spriteOf(self);
    sprite->setScaled(scaled != 0);
    sprite->setImage(i);
    sprite->setAppearance(a);
  });
}

uint32_t sprite3d_getAppearance(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(spriteOf(self)->getAppearance(), out); });
}

uint32_t sprite3d_setAppearance(SkvHandle* self, SkvHandle* appearance) {
  // Unchecked: a handle of another family sets nothing.
  CkvRefCount* object = kvHandleObject(appearance);
  if (object && object->getClassID() != KV_CLASS_APPEARANCE) return 0;
  spriteOf(self)->setAppearance(kvObjectOf<CkvAppearance>(appearance));
  return 0;
}

uint32_t sprite3d_getImage(SkvHandle* self, SkvHandle** out) {
  return kvTrap([&] { return kvWrapHandle(spriteOf(self)->getImage(), out); });
}

uint32_t sprite3d_setImage(SkvHandle* self, SkvHandle* image) {
  return kvTrap([&] {
    CkvImage2D* i = imageArgument(image);
    if (!i) kvLeave(KV_ERR_NULL_POINTER);
    spriteOf(self)->setImage(i);
  });
}

uint32_t sprite3d_getCropHeight(SkvHandle* self, int32_t* out) {
  // A null out pointer is accepted and skipped, with 0 returned, as in the other plain getters
  // here.
  if (out) *out = cropInt(spriteOf(self)->getCropHeight());
  return 0;
}

uint32_t sprite3d_getCropWidth(SkvHandle* self, int32_t* out) {
  if (out) *out = cropInt(spriteOf(self)->getCropWidth());
  return 0;
}

uint32_t sprite3d_getCropX(SkvHandle* self, int32_t* out) {
  if (out) *out = cropInt(spriteOf(self)->getCropX());
  return 0;
}

uint32_t sprite3d_getCropY(SkvHandle* self, int32_t* out) {
  if (out) *out = cropInt(spriteOf(self)->getCropY());
  return 0;
}

uint32_t sprite3d_isScaled(SkvHandle* self, uint8_t* out) {
  if (out) *out = spriteOf(self)->isScaled() ? 1 : 0;
  return 0;
}

uint32_t sprite3d_setCrop(SkvHandle* self, int32_t x, int32_t y, int32_t width, int32_t height) {
  return kvTrap([&] { spriteOf(self)->setCrop(x, y, width, height); });
}
}
