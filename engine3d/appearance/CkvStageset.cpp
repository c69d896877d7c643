/*
 * Keeps a 16-bit depth array beside the RGB pixels of an image and turns it, once, into window
 * depths for a camera. The array is filled from a caller's buffer, from a scene file or with a
 * constant. Scale and bias enter only when convertDepth() runs, so they have to be set before it.
 * A flag then blocks a second conversion, and duplicates carry that flag with the depths. The C
 * functions at the end check their arguments inside kvTrap before calling the methods.
 */
#include "engine3d/appearance/CkvStageset.h"

#include <cstring>

#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvFamilySupport.h"

namespace {
constexpr int32_t kRgbBytes = 3;
// A 2 x 2 image takes 20 bytes: 12 of colour, then 8 of depth.
constexpr int32_t kPixelAndDepthBytes = 5;  // three colour bytes and a 16-bit depth
constexpr uint16_t kFarDepth = 0xFFFF;
}  // namespace

CkvStageset::CkvStageset() : m_scale(1.0f), m_bias(0.0f), m_depthNeedsConversion(1) {}

// Sizes the array from m_width and m_height, so the image part has to be set up before this is
// called.
void CkvStageset::fillDepth(uint16_t value) {
  const int32_t n = m_width * m_height;
  m_depth.clear();
  m_depth.resizeExact(n);
  for (int32_t i = 0; i < n; ++i) m_depth[i] = value;
}

void CkvStageset::initializeWithDepth(int32_t width, int32_t height, int32_t length, const uint8_t* data) {
  initialize(KV_IMAGE_RGB, width, height, length, data);
  // The product is formed in 64 bits because one such as 65536 x 65536 does not fit an int32_t.
  const int64_t pixels = static_cast<int64_t>(width) * height;
  if (length < pixels * kPixelAndDepthBytes) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  m_depth.clear();
  m_depth.resizeExact(static_cast<int32_t>(pixels));
  // The depths start at byte 3 x pixels, which may be odd (9 for a 3 x 1 image), so they are
  // copied bytewise and not read through a uint16_t pointer.
  std::memcpy(m_depth.data(), data + pixels * kRgbBytes, static_cast<size_t>(pixels) * sizeof(uint16_t));
}

void CkvStageset::initializeMutableWithDepth(int32_t width, int32_t height) {
  initializeBlank(KV_IMAGE_RGB, width, height, false);
  fillDepth(kFarDepth);
}

void CkvStageset::setPixelsAndDepth(int32_t x, int32_t y, int32_t width, int32_t height, int32_t length,
                                    const uint8_t* data) {
  setPixels(x, y, width, height, length, data);
  const int64_t pixels = static_cast<int64_t>(width) * height;
  if (length < pixels * kPixelAndDepthBytes) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  const uint8_t* depth = data + pixels * kRgbBytes;
  // Pixels set up through the plain image operations come without depths.
  if (m_depth.count() != m_width * m_height) fillDepth(kFarDepth);
  // Full-width rows from the top lie without gaps in both source and image, so one copy does.
  if (x == 0 && y == 0 && width == m_width) {
    std::memcpy(m_depth.data(), depth, static_cast<size_t>(pixels) * sizeof(uint16_t));
    return;
  }
  // The source steps by width, the image by m_width. For a 3 x 2 rectangle at (2, 1) of an image 8
  // wide, the rows land at elements 10 and 18, and the second is read from byte 6 of the depths.
  for (int32_t r = 0; r < height; ++r)
    std::memcpy(m_depth.data() + static_cast<size_t>(y + r) * m_width + x,
                depth + static_cast<size_t>(r) * width * sizeof(uint16_t), static_cast<size_t>(width) * sizeof(uint16_t));
}

void CkvStageset::convertDepth(CkvCamera* camera) {
  // Without a camera the flag stays set, so a later call can still convert.
  if (!m_depthNeedsConversion || !camera) return;
  float params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  const int32_t type = camera->getProjectionParams(4, params);
  const float n = params[2];
  const float f = params[3];
  if (type == KV_PROJECTION_PARALLEL || type == KV_PROJECTION_PERSPECTIVE) {
    const bool perspective = type == KV_PROJECTION_PERSPECTIVE;
    // k maps the near plane to 0 and the far plane to 4095 in both cases. With n = 1 and f = 2,
    // the distance 1.5 gives 2047.5 in parallel projection but about 2730 in perspective, where
    // depth goes with 1 / e.
    const float k = perspective ? f * 4095.0f / (f - n) : 4095.0f / (f - n);
    for (int32_t i = 0; i < m_depth.count(); ++i) {
      const uint16_t d = m_depth[i];
      // A stored 0 bypasses scale and bias; other values are clamped to the range from n to f,
      // which keeps z within 0 to 4095.
      float e = d == 0 ? f : static_cast<float>(d) * m_scale + m_bias;
      if (e > f) e = f;
      if (e < n) e = n;
      const float z = perspective ? (1.0f - n / e) * k : (e - n) * k;
      // Multiplying by 65536 and shifting right by 12 leaves z in sixteenths: 2047.5 becomes 32760
      // and the far plane 65520, which fits 16 bits.
      m_depth[i] = static_cast<uint16_t>((kvFloatToInt(z * 65536.0f) >> 12) & 0xFFFF);
    }
  }
  // Cleared for other projection types too, whose depths stay as they were.
  m_depthNeedsConversion = 0;
}

void CkvStageset::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvImage2D::readFrom(in);
  m_bias = in->readFloat32();
  m_scale = in->readFloat32();
  // For a mutable image no depth values are read from the stream.
  if (m_mutable) {
    fillDepth(kFarDepth);
    return;
  }
  const uint32_t pixels = static_cast<uint32_t>(m_width) * static_cast<uint32_t>(m_height);
  // The values are there before the array is sized to them.
  const uint8_t* bytes = in->rawBytes(pixels * 2u);
  m_depth.clear();
  m_depth.resizeExact(static_cast<int32_t>(pixels));
  // The file holds the low byte first, and building each value from its bytes works on any host:
  // 0x34, 0x12 gives 0x1234.
  for (uint32_t i = 0; i < pixels; ++i)
    m_depth[static_cast<int32_t>(i)] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

CkvObject3D* CkvStageset::duplicate() {
  return kvDuplicateAs<CkvStageset>([this](CkvStageset* copy) {
    copy->m_depth.resizeExact(m_depth.count());
    if (m_depth.count())
      std::memcpy(copy->m_depth.data(), m_depth.data(), static_cast<size_t>(m_depth.count()) * sizeof(uint16_t));
    copy->m_scale = m_scale;
    copy->m_bias = m_bias;
    // Without the flag, a copy of converted depths would be converted a second time.
    copy->m_depthNeedsConversion = m_depthNeedsConversion;
    copy->copyImageFrom(this);
    copy->m_tiled = 1;
    copy->m_needsRetile = 1;
    copy->retile();
    copy->commit();
  });
}

// ---- C interface ----

namespace {
CkvStageset* stagesetOf(SkvHandle* h) { return kvObjectOf<CkvStageset>(h); }
}  // namespace

void stageset_initialiseVtable(TkvOperation* table) {
  image2d_initialiseVtable(table);
  // The order of these lines fixes each operation's slot number, so inserting one moves those
  // after it.
  int32_t slot = KV_IMAGE2D_SLOT_END;
  table[slot++] = kvOp(&stageset_initialize);
  table[slot++] = kvOp(&stageset_initializeMutable);
  table[slot++] = kvOp(&stageset_getScale);
  table[slot++] = kvOp(&stageset_setScale);
  table[slot++] = kvOp(&stageset_getBias);
  table[slot++] = kvOp(&stageset_setBias);
}

extern "C" {

uint32_t stageset_create(SkvHandle** out) { return kvCreateThroughFactory(KV_CLASS_STAGESET, out); }

uint32_t stageset_initialize(SkvHandle* self, int32_t width, int32_t height, int32_t length, const uint8_t* data) {
  return kvTrap([&] {
    if (width < 1 || height < 1) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    if (!data) kvLeave(KV_ERR_NULL_POINTER);
    stagesetOf(self)->initializeWithDepth(width, height, length, data);
  });
}

uint32_t stageset_initializeMutable(SkvHandle* self, int32_t width, int32_t height) {
  return kvTrap([&] {
    if (width < 1 || height < 1) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    stagesetOf(self)->initializeMutableWithDepth(width, height);
  });
}

uint32_t stageset_getScale(SkvHandle* self, float* out) {
  if (out) *out = stagesetOf(self)->getScale();
  return 0;
}

uint32_t stageset_setScale(SkvHandle* self, float scale) {
  return kvTrap([&] {
    kvCheckFloat(scale);
    // Zero is accepted; a bias, in contrast, may be negative.
    if (scale < 0.0f) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
    stagesetOf(self)->setScale(scale);
  });
}

uint32_t stageset_getBias(SkvHandle* self, float* out) {
  if (out) *out = stagesetOf(self)->getBias();
  return 0;
}

uint32_t stageset_setBias(SkvHandle* self, float bias) {
  return kvTrap([&] {
    kvCheckFloat(bias);
    stagesetOf(self)->setBias(bias);
  });
}
}
