/*
 * Builds a compressed image from a base level plus successively smaller levels, supplied by a
 * caller or read from a stream. initializeCompressed must come first, since it stores level 0 and
 * works out how many levels a full chain has; addLevel then appends one level at a time and
 * commits the image when the chain is complete. Duplication requires a complete chain.
 */
#include "engine3d/appearance/CkvCompressedImage2D.h"

#include "engine3d/host/kvglruntime.h"
#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"

namespace {
bool isTextureSide(int32_t side, int32_t maxTexture) {
  // A power of two has a single bit set, so 64 & 63 is 0 while 48 & 47 is 32. The lower bound is
  // needed because 0 would pass the bit test.
  return side >= 1 && side <= maxTexture && (side & (side - 1)) == 0;
}
}  // namespace

CkvCompressedImage2D::CkvCompressedImage2D() : m_opaque(0), m_levelCount(0) {}

// Halves both sides until neither exceeds 1. An 8 by 2 image goes through 4 by 1, 2 by 0 and 1 by
// 0, giving 4 levels; a side that reaches 0 early does no harm, as the longer one decides the
// count.
int32_t CkvCompressedImage2D::levelCountOf(int32_t width, int32_t height) {
  int32_t levels = 1;
  while (width >= 2 || height >= 2) {
    width >>= 1;
    height >>= 1;
    ++levels;
  }
  return levels;
}

void CkvCompressedImage2D::initializeCompressed(int32_t format, bool opaque, int32_t width, int32_t height,
                                                int32_t length, int32_t available, const uint8_t* data) {
  const int32_t maxTexture = vlmGetGLMaxTextureSize();
  if (!isTextureSide(width, maxTexture) || !isTextureSide(height, maxTexture)) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  initializeRaw(format, width, height, length, available, data);
  m_opaque = opaque ? 1 : 0;
  // Drops the sizes of any earlier image so that entry 0 again describes level 0.
  m_levelSizes.clear();
  m_levelSizes.append(length);
  m_levelCount = levelCountOf(width, height);
  resetTiles();
  m_tilesX = m_tilesY = 1;
  m_tiled = 0;
  m_needsRetile = 0;
}

void CkvCompressedImage2D::addLevel(int32_t length, int32_t available, const uint8_t* data) {
  if (length < 0 || available < length) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  // Levels carry no index and are taken in order of arrival, so one beyond the full chain is
  // refused.
  if (m_levelSizes.count() >= m_levelCount) kvLeave(KV_ERR_ILLEGAL_STATE);
  // The size is recorded only with its bytes, so a failed append leaves both as they were.
  m_levelSizes.setCapacity(kvNewCapacity(m_levelSizes.count() + 1, m_levelSizes.capacity()));
  appendData(length, data);
  m_levelSizes.append(length);
  if (chainComplete()) commit();
}

void CkvCompressedImage2D::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  const int32_t format = static_cast<int32_t>(in->readUInt32());
  const bool opaque = in->readBoolean();
  const uint32_t width = in->readUInt32();
  const uint32_t height = in->readUInt32();
  const uint32_t length = in->readElementCount(1);
  const uint8_t* level0 = in->rawBytes(length);
  if (width == 0 || height == 0) kvLeave(KV_ERR_INVALID_DATA);
  // Sides beyond the int range fail the power-of-two test as negative values.
  initializeCompressed(format, opaque, static_cast<int32_t>(width), static_cast<int32_t>(height),
                       static_cast<int32_t>(length), static_cast<int32_t>(length), level0);
  // Without this flag the stream holds level 0 only, and the remaining levels can still come
  // through addLevel.
  if (!in->readBoolean()) return;
  // Starts at 1 because level 0 is already stored; an 8 by 2 image reads levels 1 to 3.
  for (int32_t level = 1; level < m_levelCount; ++level) {
    const uint32_t n = in->readElementCount(1);
    addLevel(static_cast<int32_t>(n), static_cast<int32_t>(n), in->rawBytes(n));
  }
}

CkvObject3D* CkvCompressedImage2D::duplicate() {
  if (!chainComplete()) kvLeave(KV_ERR_ILLEGAL_STATE);
  return kvDuplicateAs<CkvCompressedImage2D>([this](CkvCompressedImage2D* copy) {
    copy->m_opaque = m_opaque;
    copy->m_levelCount = m_levelCount;
    for (int32_t i = 0; i < m_levelSizes.count(); ++i) copy->m_levelSizes.append(m_levelSizes[i]);
    copy->copyImageFrom(this);
    // The copy starts as a single untiled piece, the same state that initializeCompressed sets up.
    copy->m_tilesX = copy->m_tilesY = 1;
    copy->m_tiled = 0;
    copy->m_needsRetile = 0;
    copy->commit();
  });
}
