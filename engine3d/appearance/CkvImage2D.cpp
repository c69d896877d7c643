/*
 * Keeps an image's pixels in one byte array, m_storage, and gets them ready for upload through
 * CkvGLBufferManager. m_paletteOffset and m_pixelOffset say where palette and pixels begin in it,
 * and -1 means absent. The initialize methods and readFrom check their input, fill the storage,
 * then call resetTiles, retile and commit in that order, because tile buffers are laid out from
 * the final format and palette state. Tile pixels are copied on first request, and mipmap levels
 * are built behind the base pixels on request. A change to the pixels must go through markModified
 * or resetTiles, or stale tiles and levels stay in use.
 */
#include "engine3d/appearance/CkvImage2D.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Guards the AVX2 routines, which are compiled through a per-function target attribute, so the
// build itself need not enable AVX2. Whether they run is decided by a processor check in
// halveRgbRows.
#define KV_MIPMAP_AVX2 1
#include <immintrin.h>
#endif

#include "engine3d/host/kvglruntime.h"
#include "engine3d/loader/CkvSerializeBufferObjectsIn.h"
#include "engine3d/render/CkvGLBufferManager.h"

namespace {
// Index bytes reach from 0 to 255, so a stored palette with this many entries covers every
// possible index without a range check.
constexpr int32_t kPaletteEntries = 256;

// Zero and negative numbers answer false, which reserveMipmapChain relies on to pass over an empty
// image.
bool isPowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

// The tile extent along one side: the count of tiles and the last one's size.
void tileSide(int32_t side, int32_t maxTexture, int32_t* count, int32_t* last) {
  *count = (side + maxTexture - 1) / maxTexture;
  // With maxTexture 1024, a side of 1500 gives two tiles and a rest of 476, padded to 512. A side
  // of 300 gives one tile padded to 512, and a side of 1024 gives one tile with no padding.
  int32_t l = side == maxTexture ? side : side - (*count - 1) * maxTexture;
  if (!isPowerOfTwo(l)) l = static_cast<int32_t>(kvNextPowerOfTwo(static_cast<uint32_t>(l)));
  *last = l;
}
}  // namespace

// Alpha, luminance and any code not listed count as one byte. This is the size of a direct pixel
// and of a source palette entry, not of a stored palette entry, which paletteEntryBytes gives.
int32_t CkvImage2D::bytesPerPixel(int32_t format) {
  switch (format) {
    case KV_IMAGE_LUMINANCE_ALPHA: return 2;
    case KV_IMAGE_RGB: return 3;
    case KV_IMAGE_RGBA: return 4;
    default: return 1;
  }
}

// Stored palettes hold colours as either RGB or RGBA, so formats without alpha take 3 bytes an
// entry and formats with alpha take 4, even where a direct pixel needs only 1 or 2.
int32_t CkvImage2D::paletteEntryBytes(int32_t format) {
  return format == KV_IMAGE_LUMINANCE || format == KV_IMAGE_RGB ? 3 : 4;
}

// The -1 values mean "no palette", "no pixels" and "mipmaps not generated". m_needsRetile starts
// at 1 so that the first tile access works out the tiling even if no initialize method has done
// it.
CkvImage2D::CkvImage2D()
    : m_paletteOffset(-1), m_pixelOffset(-1), m_x(0), m_y(0), m_width(0), m_height(0), m_mipLevels(-1),
      m_texture(0), m_dirty(1), m_paramKey(0), m_tilesX(0), m_tilesY(0), m_tiled(0), m_needsRetile(1),
      m_format(KV_IMAGE_RGB), m_mutable(0) {}

// The GL names of the image and its tiles are recorded by the GL buffer manager,
// which must forget them before the image goes.
CkvImage2D::~CkvImage2D() {
  CkvGLBufferManager::releaseImageTextures(this);
  freeTiles();
}

// The tiles hold their buffers by plain pointer, so clearing the array alone would leak them.
void CkvImage2D::freeTiles() {
  for (int32_t i = 0; i < m_tiles.count(); ++i) delete m_tiles[i].buffer;
  m_tiles.clear();
}

void CkvImage2D::checkSize(int32_t width, int32_t height) const {
  if (width >= kMaxSide || height >= kMaxSide) kvLeave(KV_ERR_NO_MEMORY);
}

// Null means the pixels were never stored or were given up by commit. The pointer goes straight
// into m_storage, so it must not be kept across calls that resize it.
uint8_t* CkvImage2D::getPixelPointer() {
  return m_pixelOffset < 0 ? nullptr : m_storage.data() + m_pixelOffset;
}

uint8_t* CkvImage2D::getPalette() { return m_paletteOffset < 0 ? nullptr : m_storage.data() + m_paletteOffset; }

// m_width, m_height and m_format must be set beforehand, since the byte count comes from them and
// not from the caller. The storage is cleared before the copy, so the source must not point into
// m_storage.
void CkvImage2D::storeDirect(const uint8_t* pixels) {
  const int64_t bytes = static_cast<int64_t>(m_width) * m_height * bytesPerPixel(m_format);
  if (bytes > 0x7FFFFFFF) kvLeave(KV_ERR_NO_MEMORY);
  m_storage.clear();
  m_storage.resizeExactForOverwrite(static_cast<int32_t>(bytes));
  if (bytes) std::memcpy(m_storage.data(), pixels, static_cast<size_t>(bytes));
  m_paletteOffset = -1;
  m_pixelOffset = 0;
}

// Lays out the storage for the current size and format. A count of zero or less gives direct
// pixels filled with 0xFF, which is white and, where there is alpha, opaque. Otherwise the palette
// comes first and one index byte per pixel follows, and the caller has to write the indices.
void CkvImage2D::allocateStorage(int32_t paletteCount) {
  const int64_t pixels = static_cast<int64_t>(m_width) * m_height;
  if (paletteCount <= 0) {
    const int64_t bytes = pixels * bytesPerPixel(m_format);
    if (bytes > 0x7FFFFFFF) kvLeave(KV_ERR_NO_MEMORY);
    m_storage.clear();
    m_storage.resizeExact(static_cast<int32_t>(bytes));
    if (bytes) std::memset(m_storage.data(), 0xFF, static_cast<size_t>(bytes));
    m_paletteOffset = -1;
    m_pixelOffset = 0;
    return;
  }
  // A short palette still gets 256 entries, so any index byte stays inside it. For RGB the pixels
  // then begin at 256 * 3 = 768, for RGBA at 1024.
  if (paletteCount < kPaletteEntries) paletteCount = kPaletteEntries;
  const int32_t entry = paletteEntryBytes(m_format);
  const int64_t bytes = static_cast<int64_t>(entry) * paletteCount + pixels;
  if (bytes > 0x7FFFFFFF) kvLeave(KV_ERR_NO_MEMORY);
  m_storage.clear();
  m_storage.resizeExact(static_cast<int32_t>(bytes));
  // Palette entries that the source does not supply keep this 0xFF fill and so show as white.
  std::memset(m_storage.data(), 0xFF, static_cast<size_t>(entry) * paletteCount);
  m_paletteOffset = 0;
  m_pixelOffset = entry * paletteCount;
}

// Widens one source entry to the stored RGB or RGBA form. A luminance-alpha entry of 80, 40
// becomes 80, 80, 80, 40, and an alpha entry of 40 becomes 255, 255, 255, 40. unpalettize depends
// on these positions to get the original bytes back.
void CkvImage2D::expandPaletteEntry(const uint8_t* s, int32_t format, uint8_t* d) {
  switch (format) {
    case KV_IMAGE_ALPHA: d[0] = d[1] = d[2] = 255; d[3] = s[0]; break;
    case KV_IMAGE_LUMINANCE: d[0] = d[1] = d[2] = s[0]; break;
    case KV_IMAGE_LUMINANCE_ALPHA: d[0] = d[1] = d[2] = s[0]; d[3] = s[1]; break;
    case KV_IMAGE_RGB: d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; break;
    default: d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; d[3] = s[3]; break;
  }
}

// The source is stepped by bytesPerPixel and the stored palette by paletteEntryBytes, as the two
// differ for one- and two-byte formats. allocateStorage must have run with a palette, and count
// must not exceed its entries.
void CkvImage2D::fillPalette(int32_t count, const uint8_t* palette) {
  const int32_t bpp = bytesPerPixel(m_format);
  const int32_t entry = paletteEntryBytes(m_format);
  uint8_t* stored = m_storage.data() + m_paletteOffset;
  for (int32_t i = 0; i < count; ++i) expandPaletteEntry(palette + bpp * i, m_format, stored + entry * i);
}

// For RGB the palette costs 768 bytes and saves 2 bytes a pixel, so it pays from 385 pixels on: 16
// x 16 is kept direct, 32 x 32 palettised (1792 against 3072 bytes). One-byte formats never gain,
// since an index is as large as the pixel.
bool CkvImage2D::smallerPalettised() const {
  const int64_t pixels = static_cast<int64_t>(m_width) * m_height;
  return pixels * bytesPerPixel(m_format) > pixels + static_cast<int64_t>(kPaletteEntries) * paletteEntryBytes(m_format);
}

// Rewrites the storage as direct pixels by looking each index up. An image without a palette is
// left alone, so the call may be repeated.
void CkvImage2D::unpalettize() {
  if (m_paletteOffset < 0) return;
  if (m_pixelOffset < 0) kvLeave(KV_ERR_ILLEGAL_STATE);
  const int32_t bpp = bytesPerPixel(m_format);
  const int32_t entry = paletteEntryBytes(m_format);
  // Where the wanted bytes start within a stored entry. Alpha sits in byte 3. Luminance-alpha
  // takes bytes 2 and 3, the last copy of the luminance and the alpha, so both come out with a
  // single copy of bpp bytes.
  const int32_t first = m_format == KV_IMAGE_ALPHA ? 3 : m_format == KV_IMAGE_LUMINANCE_ALPHA ? 2 : 0;
  const int32_t pixels = m_width * m_height;
  // The direct pixels are built in a separate array because palette and indices are read from
  // m_storage until the last pixel is done.
  CkvArray<uint8_t> direct;
  direct.resizeExact(pixels * bpp);
  const uint8_t* palette = m_storage.data() + m_paletteOffset;
  const uint8_t* indices = m_storage.data() + m_pixelOffset;
  for (int32_t i = 0; i < pixels; ++i) std::memcpy(direct.data() + bpp * i, palette + entry * indices[i] + first, bpp);
  m_storage.clear();
  m_storage.resizeExact(pixels * bpp);
  std::memcpy(m_storage.data(), direct.data(), static_cast<size_t>(pixels) * bpp);
  m_paletteOffset = -1;
  m_pixelOffset = 0;
}

void CkvImage2D::initialize(int32_t format, int32_t width, int32_t height, int32_t length, const uint8_t* pixels) {
  checkSize(width, height);
  const int64_t needed = static_cast<int64_t>(width) * height * bytesPerPixel(format);
  // Extra bytes are accepted and ignored, because storeDirect copies just what the size needs. The
  // check comes before any field changes, so an image refused here keeps its former content.
  if (length < needed) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  m_format = format;
  m_x = m_y = 0;
  m_width = width;
  m_height = height;
  m_mutable = 0;
  storeDirect(pixels);
  resetTiles();
  retile();
  commit();
}

void CkvImage2D::initializePalettized(int32_t format, int32_t width, int32_t height, int32_t indexLength,
                                      const uint8_t* indices, int32_t paletteLength, const uint8_t* palette) {
  checkSize(width, height);
  const int32_t bpp = bytesPerPixel(format);
  const int64_t pixels = static_cast<int64_t>(width) * height;
  if (indexLength < pixels) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  // A palette shorter than 256 entries must end on a whole entry. For RGB, 99 bytes give 33
  // entries and 100 bytes are refused. From 768 bytes on the length is not checked for a
  // remainder, since the count is cut to 256 below.
  if (paletteLength < 0 || (paletteLength < kPaletteEntries * bpp && paletteLength % bpp != 0))
    kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  int32_t count = paletteLength / bpp;
  if (count > kPaletteEntries) count = kPaletteEntries;
  m_format = format;
  m_x = m_y = 0;
  m_width = width;
  m_height = height;
  m_mutable = 0;
  allocateStorage(kPaletteEntries);
  fillPalette(count, palette);
  std::memcpy(m_storage.data() + m_pixelOffset, indices, static_cast<size_t>(pixels));
  // This must come before retile, which sizes the tile buffers and copies the palette into them
  // according to m_paletteOffset. Tiles made earlier would keep the palettised layout for direct
  // pixels.
  if (vlmGLUnpalettizeImage2D() || !smallerPalettised()) unpalettize();
  resetTiles();
  retile();
  commit();
}

// Gives a white image with direct pixels. Unlike initialize it does not commit, so nothing is
// uploaded here and the storage remains available for setPixels when the image is mutable.
void CkvImage2D::initializeBlank(int32_t format, int32_t width, int32_t height, bool immutable) {
  checkSize(width, height);
  m_format = format;
  m_x = m_y = 0;
  m_width = width;
  m_height = height;
  m_mutable = immutable ? 0 : 1;
  allocateStorage(0);
  resetTiles();
  retile();
}

// Stores the bytes as they come, without checking length against size and format. Tiles, textures
// and m_mutable are left as they were and nothing is committed. More data can be put behind these
// bytes with appendData.
void CkvImage2D::initializeRaw(int32_t format, int32_t width, int32_t height, int32_t length, int32_t available,
                               const uint8_t* data) {
  checkSize(width, height);
  // Refuses lengths of 0x10000000 (268435456) bytes or more, and negative ones too, since their
  // top bit is set when read as unsigned.
  if (static_cast<uint32_t>(length) & 0xF0000000u) kvLeave(KV_ERR_NO_MEMORY);
  if (available < length) kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  m_format = format;
  m_x = m_y = 0;
  m_width = width;
  m_height = height;
  m_storage.clear();
  m_storage.resizeExact(length);
  if (length) std::memcpy(m_storage.data(), data, static_cast<size_t>(length));
  m_paletteOffset = -1;
  m_pixelOffset = 0;
}

// Uploads the tiles row by row. An untiled image counts as one column and one row, so it makes a
// single call for tile (0, 0).
void CkvImage2D::commit() {
  // An error here is absorbed: the image stays usable without its upload.
  kvTrapInternal([this] {
    CkvGLBufferManager* manager = CkvGLBufferManager::getBufferManager();
    const int32_t columns = tilesX();
    const int32_t rows = tilesY();
    for (int32_t row = 0; row < rows; ++row)
      for (int32_t col = 0; col < columns; ++col) manager->uploadTexture(this, col, row);
    // A mutable image keeps its bytes because setPixels writes into them. For the others both
    // offsets go back to -1 with the storage, so getPixelPointer and mipmapLevel answer null
    // afterwards and generateMipmaps leaves with an illegal state if the levels were not built
    // yet.
    if (!m_mutable && vlmGLCanDeleteImage2DData()) {
      m_paletteOffset = -1;
      m_pixelOffset = -1;
      m_storage.setCapacity(0);
      for (int32_t i = 0; i < m_tiles.count(); ++i) m_tiles[i].buffer->setCapacity(0);
    }
  });
}

void CkvImage2D::readFrom(CkvSerializeBufferObjectsIn* in) {
  CkvObject3D::readFrom(in);
  const int32_t format = in->readByte();
  if (format < KV_IMAGE_ALPHA || format > KV_IMAGE_RGBA) kvLeave(KV_ERR_RANGE);
  const bool isMutable = in->readBoolean();
  const uint32_t width = in->readUInt32();
  const uint32_t height = in->readUInt32();
  if (width == 0 || height == 0) kvLeave(KV_ERR_INVALID_DATA);
  // The comparison is unsigned, so values too large for int32_t are refused before the casts
  // below.
  if (width >= static_cast<uint32_t>(kMaxSide) || height >= static_cast<uint32_t>(kMaxSide)) kvLeave(KV_ERR_NO_MEMORY);
  m_format = format;
  m_x = m_y = 0;
  m_width = static_cast<int32_t>(width);
  m_height = static_cast<int32_t>(height);
  if (isMutable) {
    // The last argument is "immutable", so false makes the image mutable. Reading ends here: such
    // an image takes no palette or pixels from the stream and starts out white.
    initializeBlank(format, m_width, m_height, false);
    return;
  }
  m_mutable = 0;
  const int32_t bpp = bytesPerPixel(format);
  // Both sides are below 16384 here, so the product is at most 16383 * 16383 = 268402689 and
  // cannot wrap.
  const uint32_t pixels = width * height;
  // A palette length of zero marks direct pixels. Otherwise the palette is followed by the length
  // of the indices and the indices themselves.
  const uint32_t paletteLength = in->readElementCount(1);
  const uint8_t* palette = in->rawBytes(paletteLength);
  if (paletteLength != 0) {
    if (paletteLength < static_cast<uint32_t>(kPaletteEntries * bpp) && paletteLength % bpp != 0)
      kvLeave(KV_ERR_INVALID_DATA);
    uint32_t count = paletteLength / bpp;
    if (count > kPaletteEntries) count = kPaletteEntries;
    const uint32_t indexLength = in->readElementCount(1);
    if (indexLength < pixels) kvLeave(KV_ERR_INVALID_DATA);
    const uint8_t* indices = in->rawBytes(indexLength);
    allocateStorage(kPaletteEntries);
    fillPalette(static_cast<int32_t>(count), palette);
    std::memcpy(m_storage.data() + m_pixelOffset, indices, pixels);
    if (vlmGLUnpalettizeImage2D() || !smallerPalettised()) unpalettize();
  } else {
    const uint32_t length = in->readElementCount(1);
    if (static_cast<uint64_t>(length) < static_cast<uint64_t>(pixels) * bpp) kvLeave(KV_ERR_INVALID_DATA);
    // This has to come before storeDirect, because making room clears the storage and would throw
    // away pixels already in it.
    reserveMipmapChain();
    storeDirect(in->rawBytes(length));
  }
  resetTiles();
  retile();
  commit();
}

void CkvImage2D::copyImageFrom(CkvImage2D* source) {
  copyFrom(source);
  m_format = source->m_format;
  m_mutable = source->m_mutable;
  m_x = source->m_x;
  m_y = source->m_y;
  m_width = source->m_width;
  m_height = source->m_height;
  // The count can include mipmap levels behind the base. m_mipLevels is not copied, so a newly
  // made copy still has -1 and generateMipmaps writes the levels again over these bytes.
  m_storage.resizeExact(source->m_storage.count());
  if (source->m_storage.count())
    std::memcpy(m_storage.data(), source->m_storage.data(), static_cast<size_t>(source->m_storage.count()));
  m_paletteOffset = source->m_paletteOffset;
  m_pixelOffset = source->m_pixelOffset;
}

CkvObject3D* CkvImage2D::duplicate() {
  return kvDuplicateAs<CkvImage2D>([this](CkvImage2D* copy) {
    copy->copyImageFrom(this);
    copy->m_tiled = 1;
    copy->m_needsRetile = 1;
    // copyImageFrom does not copy m_tiles, so where tiles are needed retile makes buffers of the
    // copy's own, marked needsCopy. It also sets m_tiled again from the size.
    copy->retile();
    copy->commit();
  });
}

// The image's own flag serves the untiled case and the tile flags the tiled one. Resetting
// m_mipLevels makes generateMipmaps rebuild levels that may still lie in the storage, and
// needsCopy makes getTilePixels refresh its buffer.
void CkvImage2D::markModified() {
  m_dirty = 1;
  m_mipLevels = -1;
  for (int32_t i = 0; i < m_tiles.count(); ++i) {
    m_tiles[i].dirty = 1;
    m_tiles[i].needsCopy = 1;
  }
}

void CkvImage2D::setPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t length,
                           const uint8_t* pixels) {
  const int32_t bpp = bytesPerPixel(m_format);
  // The limits are compared by subtraction because x + width could overflow for large arguments. A
  // width or height of zero passes, copies nothing and still marks the image as modified.
  if (x < 0 || y < 0 || width < 0 || height < 0 || x > m_width - width || y > m_height - height ||
      length < static_cast<int64_t>(width) * height * bpp)
    kvLeave(KV_ERR_ILLEGAL_ARGUMENT);
  // Rows are written bytes per pixel per pixel, which only a direct image holds.
  if (!m_mutable || m_pixelOffset < 0 || m_paletteOffset >= 0) kvLeave(KV_ERR_ILLEGAL_STATE);
  markModified();
  uint8_t* base = m_storage.data() + m_pixelOffset;
  for (int32_t r = 0; r < height; ++r)
    std::memcpy(base + (static_cast<size_t>(y + r) * m_width + x) * bpp, pixels + static_cast<size_t>(r) * width * bpp,
                static_cast<size_t>(width) * bpp);
}

// Adds bytes behind what is stored, without moving the pixel offset or marking anything dirty. A
// length of zero or less does nothing.
void CkvImage2D::appendData(int32_t length, const uint8_t* data) {
  if (length <= 0) return;
  const int32_t old = m_storage.count();
  if (static_cast<int64_t>(old) + length > 0x7FFFFFFF) kvLeave(KV_ERR_NO_MEMORY);
  m_storage.resizeExact(old + length);
  std::memcpy(m_storage.data() + old, data, static_cast<size_t>(length));
}

void CkvImage2D::resetTiles() {
  // New content or tiling: the old textures and mipmap chain would no longer
  // match it (a stale level count would upload levels the storage lacks).
  CkvGLBufferManager::releaseImageTextures(this);
  m_mipLevels = -1;
  m_needsRetile = 1;
  m_tilesX = m_tilesY = 0;
  freeTiles();
}

// The former pixels and palette are dropped and the new area is white and direct. The tiling is
// not worked out here: resetTiles asks for it and ensureTiling does it at the next tile access.
void CkvImage2D::resize(int32_t width, int32_t height) {
  m_x = m_y = 0;
  m_width = width;
  m_height = height;
  resetTiles();
  allocateStorage(0);
}

// Tiling -----------------------------------------------------------------------------

void CkvImage2D::retile() {
  const int32_t T = vlmGetGLMaxTextureSize();
  int32_t tx = 1, ty = 1, lastW = m_width, lastH = m_height;
  if (m_width > 0 && m_height > 0 && T > 0) {
    tileSide(m_width, T, &tx, &lastW);
    tileSide(m_height, T, &ty, &lastH);
  }
  m_needsRetile = 0;
  if (tx == 1 && ty == 1 && lastW == m_width && lastH == m_height) {
    m_tilesX = m_tilesY = 1;
    m_tiled = 0;
    return;
  }
  m_tiled = 1;
  m_tilesX = tx;
  m_tilesY = ty;
  // Only the number of tiles is compared, not their extent or layout. After a change of size,
  // format or palette, resetTiles must therefore have emptied m_tiles first, or buffers of the old
  // shape would be kept.
  if (m_tiles.count() == tx * ty) return;
  freeTiles();
  const bool palettised = m_paletteOffset >= 0;
  const int32_t entry = paletteEntryBytes(m_format);
  const int32_t paletteBytes = palettised ? kPaletteEntries * entry : 0;
  for (int32_t row = 0; row < ty; ++row) {
    for (int32_t col = 0; col < tx; ++col) {
      CkvTile tile;
      tile.x = col * T;
      tile.y = row * T;
      tile.width = col == tx - 1 ? lastW : T;
      tile.height = row == ty - 1 ? lastH : T;
      tile.texture = 0;
      // The buffer holds no pixels yet. needsCopy leaves that to copyTile, which runs when
      // getTilePixels first asks for the tile.
      tile.dirty = 1;
      tile.needsCopy = 1;
      tile.paramKey = 0;
      tile.buffer = new CkvArray<uint8_t>();
      // The buffer stays pushed until m_tiles holds it, because the size check and the allocations
      // in between can leave.
      kvCleanupPush(tile.buffer);
      const int64_t bytes = palettised ? paletteBytes + static_cast<int64_t>(tile.width) * tile.height
                                       : static_cast<int64_t>(tile.width) * tile.height * bytesPerPixel(m_format);
      if (bytes > 0x7FFFFFFF) kvLeave(KV_ERR_NO_MEMORY);
      tile.buffer->resizeExact(static_cast<int32_t>(bytes));
      // The palette is written just once, here. copyTile skips over it and refreshes the indices
      // alone.
      if (palettised) std::memcpy(tile.buffer->data(), m_storage.data() + m_paletteOffset, paletteBytes);
      m_tiles.append(tile);
      kvCleanupPop(tile.buffer);
    }
  }
}

void CkvImage2D::ensureTiling() {
  if (m_needsRetile || m_tilesX == 0 || m_tilesY == 0) retile();
}

int32_t CkvImage2D::tilesX() {
  ensureTiling();
  return m_tilesX;
}

int32_t CkvImage2D::tilesY() {
  ensureTiling();
  return m_tilesY;
}

bool CkvImage2D::isTiled() {
  ensureTiling();
  return m_tiled != 0;
}

// Null stands for an untiled image, and the accessors below then use the image's own fields.
// Column and row are checked only for tiled images. Tiles lie row by row, in the order retile
// appends them.
CkvImage2D::CkvTile* CkvImage2D::tileAt(int32_t col, int32_t row) {
  ensureTiling();
  if (!m_tiled) return nullptr;
  if (col < 0 || row < 0 || col >= m_tilesX || row >= m_tilesY) kvLeave(KV_ERR_RANGE);
  return &m_tiles[row * m_tilesX + col];
}

// Fills a tile buffer from the image. With a width of 1500 and a limit of 1024, the second tile is
// 512 wide but starts at 1024, so 476 columns are copied and column 476 repeats the last one.
// Columns from 477 on are not written.
void CkvImage2D::copyTile(CkvTile& tile) {
  if (m_pixelOffset < 0) kvLeave(KV_ERR_ILLEGAL_STATE);
  const bool palettised = m_paletteOffset >= 0;
  const int32_t px = palettised ? 1 : bytesPerPixel(m_format);
  const int32_t skip = palettised ? kPaletteEntries * paletteEntryBytes(m_format) : 0;
  uint8_t* out = tile.buffer->data() + skip;
  const uint8_t* image = m_storage.data() + m_pixelOffset;
  const int32_t columns = m_width - tile.x < tile.width ? m_width - tile.x : tile.width;
  const bool extraColumn = tile.width > m_width - tile.x;
  const int32_t rows = m_height - tile.y < tile.height ? m_height - tile.y : tile.height;
  // The stride of the tile is its padded width, while rows of the image lie m_width pixels apart.
  const size_t rowBytes = static_cast<size_t>(tile.width) * px;
  const size_t written = static_cast<size_t>(columns + (extraColumn ? 1 : 0)) * px;
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* d = out + rowBytes * r;
    const uint8_t* s = image + (static_cast<size_t>(tile.y + r) * m_width + tile.x) * px;
    std::memcpy(d, s, static_cast<size_t>(columns) * px);
    // One pixel of padding repeats the edge, so that filtering at the border
    // does not reach into undefined texels.
    if (extraColumn) std::memcpy(d + static_cast<size_t>(columns) * px, d + static_cast<size_t>(columns - 1) * px, px);
  }
  // The padding row is copied from the last row after that row got its own padding pixel, so the
  // corner is filled as well.
  if (tile.height > rows && rows > 0) std::memcpy(out + rowBytes * rows, out + rowBytes * (rows - 1), written);
  tile.needsCopy = 0;
  m_mipLevels = -1;
}

// For a palettised image the result begins with the palette, not the indices, in both the tiled
// and the untiled case.
uint8_t* CkvImage2D::getTilePixels(int32_t col, int32_t row) {
  CkvTile* tile = tileAt(col, row);
  if (!tile) return m_storage.data();
  if (tile->needsCopy) copyTile(*tile);
  return tile->buffer->data();
}

void CkvImage2D::getTileRect(int32_t col, int32_t row, int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
  CkvTile* tile = tileAt(col, row);
  *x = tile ? tile->x : m_x;
  *y = tile ? tile->y : m_y;
  *width = tile ? tile->width : m_width;
  *height = tile ? tile->height : m_height;
}

bool CkvImage2D::isTileDirty(int32_t col, int32_t row) {
  CkvTile* tile = tileAt(col, row);
  return (tile ? tile->dirty : m_dirty) != 0;
}

// The parameter key is cleared whichever way the flag is set, so a key to be kept has to be set
// after this call.
void CkvImage2D::setTileDirty(int32_t col, int32_t row, bool dirty) {
  CkvTile* tile = tileAt(col, row);
  (tile ? tile->dirty : m_dirty) = dirty ? 1 : 0;
  (tile ? tile->paramKey : m_paramKey) = 0;
}

uint16_t CkvImage2D::getTileParamKey(int32_t col, int32_t row) {
  CkvTile* tile = tileAt(col, row);
  return tile ? tile->paramKey : m_paramKey;
}

void CkvImage2D::setTileParamKey(int32_t col, int32_t row, uint16_t key) {
  CkvTile* tile = tileAt(col, row);
  (tile ? tile->paramKey : m_paramKey) = key;
}

uint32_t CkvImage2D::getTileTexture(int32_t col, int32_t row) {
  CkvTile* tile = tileAt(col, row);
  return tile ? tile->texture : m_texture;
}

// The new texture is marked dirty, as it has not yet been given this tile's pixels.
void CkvImage2D::setTileTexture(int32_t col, int32_t row, uint32_t texture) {
  CkvTile* tile = tileAt(col, row);
  (tile ? tile->texture : m_texture) = texture;
  (tile ? tile->dirty : m_dirty) = 1;
}

// Hands out the buffer without running copyTile, so a tile's pixels may be out of date unless
// getTilePixels was called before.
CkvArray<uint8_t>* CkvImage2D::getTileBuffer(int32_t col, int32_t row) {
  CkvTile* tile = tileAt(col, row);
  return tile ? tile->buffer : &m_storage;
}

// Mipmaps ---------------------------------------------------------------------------

namespace {
#if defined(__SSE2__)
// Eight RGB pixels of a level from 16 of the level above (48 bytes of each of its
// two rows): the rows added as 16-bit lanes, each lane then added to the one three
// further on (the same byte of the next pixel), so that lane 6k + c holds the
// block sum of pixel k's byte c. Each pixel's three bytes are stored with a wider
// store at 3k, in order, so that each store covers the bytes past the one before;
// the last two are narrower so that nothing past the 24 bytes is written.
// The eight pixels packed as bytes: pixel k's at 6k of p0, p1 and p2 (6k - 16 in
// p1, 6k - 32 in p2).
inline void storeRgb8(__m128i p0, __m128i p1, __m128i p2, uint8_t* out) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), p0);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 3), _mm_srli_si128(p0, 6));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 6), _mm_srli_si128(p0, 12));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 9), _mm_srli_si128(p1, 2));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 12), _mm_srli_si128(p1, 8));
  // Pixel 5 straddles two registers: its first two bytes are bytes 14 and 15 of p1 and its third
  // is byte 0 of p2, which the left shift moves to position 2.
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 15), _mm_or_si128(_mm_srli_si128(p1, 14), _mm_slli_si128(p2, 2)));
  const uint32_t six = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(p2, 4)));
  std::memcpy(out + 18, &six, 4);
  const uint32_t seven = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(p2, 10)));
  std::memcpy(out + 21, &seven, 3);
}

inline void halveRgb8(const uint8_t* r0, const uint8_t* r1, uint8_t* out) {
  const __m128i zero = _mm_setzero_si128();
  __m128i s[6];
  for (int j = 0; j < 3; ++j) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + 16 * j));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + 16 * j));
    // Widening to 16 bits leaves room for the sums: four bytes add up to at most 1020.
    s[2 * j] = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
    s[2 * j + 1] = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
  }
  __m128i means[6];
  for (int j = 0; j < 6; ++j) {
    // Lanes 45-47 have no pixel after them in these 16; nothing reads their sums.
    __m128i next = _mm_srli_si128(s[j], 6);
    // Lanes 0 to 4 of next are this register's lanes 3 to 7, and lanes 5 to 7 are the first three
    // of the following register, so pairs that cross a register boundary are still added.
    if (j < 5) next = _mm_or_si128(next, _mm_slli_si128(s[j + 1], 10));
    means[j] = _mm_srli_epi16(_mm_add_epi16(s[j], next), 2);
  }
  storeRgb8(_mm_packus_epi16(means[0], means[1]), _mm_packus_epi16(means[2], means[3]),
            _mm_packus_epi16(means[4], means[5]), out);
}

#if defined(KV_MIPMAP_AVX2)
// Where the processor has AVX2 (checked once): sixteen pixels a step, each
// 128-bit half of the registers taking eight as halveRgb8 does. The first eight
// are stored before the second, so their wide stores past the 24th byte are
// covered.
__attribute__((target("avx2"))) inline __m256i loadHalves(const uint8_t* low, const uint8_t* high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

__attribute__((target("avx2"))) void halveRgb16(const uint8_t* r0, const uint8_t* r1, uint8_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i s[6];
  for (int j = 0; j < 3; ++j) {
    // The upper half starts 48 bytes on, which is 16 source pixels or 8 destination pixels later.
    const __m256i a = loadHalves(r0 + 16 * j, r0 + 48 + 16 * j);
    const __m256i b = loadHalves(r1 + 16 * j, r1 + 48 + 16 * j);
    s[2 * j] = _mm256_add_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero));
    s[2 * j + 1] = _mm256_add_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero));
  }
  __m256i means[6];
  for (int j = 0; j < 6; ++j) {
    // The AVX2 byte shifts, unpacks and packs work within each 128-bit half. The two groups of
    // eight pixels therefore never mix, and each half goes through the same steps as in halveRgb8.
    __m256i next = _mm256_srli_si256(s[j], 6);
    if (j < 5) next = _mm256_or_si256(next, _mm256_slli_si256(s[j + 1], 10));
    means[j] = _mm256_srli_epi16(_mm256_add_epi16(s[j], next), 2);
  }
  const __m256i p0 = _mm256_packus_epi16(means[0], means[1]);
  const __m256i p1 = _mm256_packus_epi16(means[2], means[3]);
  const __m256i p2 = _mm256_packus_epi16(means[4], means[5]);
  storeRgb8(_mm256_castsi256_si128(p0), _mm256_castsi256_si128(p1), _mm256_castsi256_si128(p2), out);
  storeRgb8(_mm256_extracti128_si256(p0, 1), _mm256_extracti128_si256(p1, 1), _mm256_extracti128_si256(p2, 1),
            out + 24);
}

__attribute__((target("avx2"))) int32_t halveRgbRun16(const uint8_t* r0, const uint8_t* r1, uint8_t* out,
                                                     int32_t nw) {
  int32_t x = 0;
  for (; x + 16 <= nw; x += 16, r0 += 96, r1 += 96, out += 48) halveRgb16(r0, r1, out);
  // Returns the number of pixels done. The pointers were advanced as local copies only, so the
  // caller has to move its own.
  return x;
}
#endif

// An RGB level of 2 x 2 blocks, sixteen or eight pixels at a time and the rest
// of each row one by one.
void halveRgbRows(const uint8_t* src, uint8_t* dst, int32_t w, int32_t nw, int32_t nh) {
#if defined(KV_MIPMAP_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
#endif
  const size_t row = static_cast<size_t>(w) * 3;
  for (int32_t y = 0; y < nh; ++y) {
    const uint8_t* r0 = src + 2 * static_cast<size_t>(y) * row;
    const uint8_t* r1 = r0 + row;
    uint8_t* out = dst + static_cast<size_t>(y) * nw * 3;
    int32_t x = 0;
#if defined(KV_MIPMAP_AVX2)
    if (avx2) {
      x = halveRgbRun16(r0, r1, out, nw);
      // Each destination pixel uses two source pixels of 3 bytes in each row, hence 6 bytes of
      // source for every 3 written.
      r0 += 6 * static_cast<size_t>(x);
      r1 += 6 * static_cast<size_t>(x);
      out += 3 * static_cast<size_t>(x);
    }
#endif
    // Runs of eight and then single pixels finish the row, so the vector code never reads past its
    // end. A level 4 pixels wide is done entirely by the loop below.
    for (; x + 8 <= nw; x += 8, r0 += 48, r1 += 48, out += 24) halveRgb8(r0, r1, out);
    for (; x < nw; ++x, r0 += 6, r1 += 6, out += 3)
      for (int32_t c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((r0[c] + r0[c + 3] + r1[c] + r1[c + 3]) >> 2);
  }
}
#endif

// One level of 2 x 2 blocks without alpha weighting: every byte the truncated mean
// of the four bytes above it. The two source rows are first added byte by byte (a
// loop the compiler can vectorise), a run of pixels at a time.
template <int32_t kBpp>
void halveRows(const uint8_t* src, uint8_t* dst, int32_t w, int32_t nw, int32_t nh) {
#if defined(__SSE2__)
  if (kBpp == 3) {
    halveRgbRows(src, dst, w, nw, nh);
    return;
  }
#endif
  constexpr int32_t kRun = 256;  // destination pixels per run
  // Holds the two-row sums of one run, two source pixels for each destination pixel, so the stack
  // use stays fixed whatever the width.
  uint16_t sums[2 * kRun * kBpp];
  const size_t row = static_cast<size_t>(w) * kBpp;
  for (int32_t y = 0; y < nh; ++y) {
    const uint8_t* r0 = src + 2 * static_cast<size_t>(y) * row;
    const uint8_t* r1 = r0 + row;
    uint8_t* out = dst + static_cast<size_t>(y) * nw * kBpp;
    for (int32_t x = 0; x < nw; x += kRun) {
      const int32_t run = nw - x < kRun ? nw - x : kRun;
      const int32_t bytes = 2 * run * kBpp;
      // A sum of two bytes is at most 510. The next loop adds neighbouring pixels and drops the
      // remainder: 10, 11, 12 and 14 add up to 47 and give 11.
      for (int32_t i = 0; i < bytes; ++i) sums[i] = static_cast<uint16_t>(r0[i] + r1[i]);
      for (int32_t k = 0; k < run; ++k)
        for (int32_t c = 0; c < kBpp; ++c)
          out[k * kBpp + c] = static_cast<uint8_t>((sums[2 * k * kBpp + c] + sums[2 * k * kBpp + kBpp + c]) >> 2);
      r0 += bytes;
      r1 += bytes;
      out += run * kBpp;
    }
  }
}
}  // namespace

// A side that has reached 1 stays there while the other is still halved. An 8 x 2 image has levels
// of 4 x 1, 2 x 1 and 1 x 1, which makes 7 pixels or 21 bytes in RGB.
int64_t CkvImage2D::mipmapChainBytes() const {
  const int32_t bpp = bytesPerPixel(m_format);
  int64_t total = 0;
  for (int32_t w = m_width, h = m_height; w > 1 || h > 1;) {
    w = w >= 2 ? w / 2 : w;
    h = h >= 2 ? h / 2 : h;
    total += static_cast<int64_t>(w) * h * bpp;
  }
  return total;
}

void CkvImage2D::reserveMipmapChain() {
  // Only an image that will stand as one texture gets a chain; a tiled one would
  // only carry the room.
  const int32_t T = vlmGetGLMaxTextureSize();
  if (!isPowerOfTwo(m_width) || !isPowerOfTwo(m_height) || (T > 0 && (m_width > T || m_height > T))) return;
  // For 256 x 256 RGB this is 196608 bytes of base and 65535 of levels. A total beyond the int32_t
  // range is not an error here, the room is merely not reserved.
  const int64_t bytes = static_cast<int64_t>(m_width) * m_height * bytesPerPixel(m_format) + mipmapChainBytes();
  if (bytes > 0x7FFFFFFF) return;
  if (m_storage.capacity() < bytes) {
    m_storage.clear();
    m_storage.setCapacity(static_cast<int32_t>(bytes));
  }
}

// Builds each level from the one before it, directly behind it in m_storage, and returns the
// number of levels. The result is kept in m_mipLevels, so later calls cost nothing until that is
// reset to -1.
int32_t CkvImage2D::generateMipmaps() {
  if (m_mipLevels != -1) return m_mipLevels;
  if (isTiled()) return 0;
  if (m_pixelOffset < 0) kvLeave(KV_ERR_ILLEGAL_STATE);
  // Levels of palette indices would mix unrelated entries: a palettised image
  // keeps its base level only.
  if (m_paletteOffset >= 0) {
    m_mipLevels = 0;
    return 0;
  }
  const int32_t bpp = bytesPerPixel(m_format);
  // Formats with alpha weight their colour by it, so that the colour of transparent pixels does
  // not bleed into visible ones.
  const bool weighted = m_format == KV_IMAGE_LUMINANCE_ALPHA || m_format == KV_IMAGE_RGBA;
  const int64_t total = mipmapChainBytes();
  int32_t levels = 0;
  for (int32_t w = m_width, h = m_height; w > 1 || h > 1; ++levels) {
    w = w >= 2 ? w / 2 : w;
    h = h >= 2 ? h / 2 : h;
  }
  const int64_t base = static_cast<int64_t>(m_width) * m_height * bpp;
  if (m_pixelOffset + base + total > 0x7FFFFFFF) kvLeave(KV_ERR_NO_MEMORY);
  // Every byte of every new level is written below.
  m_storage.resizeExactForOverwrite(static_cast<int32_t>(m_pixelOffset + base + total));
  // Positions are kept as offsets and the pointers are taken after the resize above, which may
  // have moved the storage.
  size_t from = static_cast<size_t>(m_pixelOffset);
  int32_t w = m_width, h = m_height;
  for (int32_t level = 1; level <= levels; ++level) {
    const int32_t nw = w >= 2 ? w / 2 : w;
    const int32_t nh = h >= 2 ? h / 2 : h;
    // A side already at 1 is not halved, so a block is then two pixels in a line instead of four.
    const int32_t sx = w >= 2 ? 2 : 1;
    const int32_t sy = h >= 2 ? 2 : 1;
    const size_t to = from + static_cast<size_t>(w) * h * bpp;
    const uint8_t* src = m_storage.data() + from;
    uint8_t* dst = m_storage.data() + to;
    // Covers the unweighted formats while both sides can be halved. Once a side is down to 1, the
    // general loop below takes over.
    if (!weighted && sx == 2 && sy == 2 && (bpp == 1 || bpp == 3)) {
      if (bpp == 1) halveRows<1>(src, dst, w, nw, nh);
      else halveRows<3>(src, dst, w, nw, nh);
      from = to;
      w = nw;
      h = nh;
      continue;
    }
    for (int32_t y = 0; y < nh; ++y) {
      for (int32_t x = 0; x < nw; ++x) {
        const uint8_t* block[4];
        int32_t n = 0;
        for (int32_t dy = 0; dy < sy; ++dy)
          for (int32_t dx = 0; dx < sx; ++dx)
            block[n++] = src + (static_cast<size_t>(y * sy + dy) * w + (x * sx + dx)) * bpp;
        uint8_t* out = dst + (static_cast<size_t>(y) * nw + x) * bpp;
        const int32_t shift = n == 4 ? 2 : n == 2 ? 1 : 0;
        uint32_t alphaSum = 0;
        if (weighted)
          for (int32_t k = 0; k < n; ++k) alphaSum += block[k][bpp - 1];
        for (int32_t c = 0; c < bpp; ++c) {
          uint32_t sum = 0;
          if (!weighted || c == bpp - 1) {
            for (int32_t k = 0; k < n; ++k) sum += block[k][c];
            out[c] = static_cast<uint8_t>(sum >> shift);
          } else if (alphaSum == 0) {
            for (int32_t k = 0; k < n; ++k) sum += block[k][c];
            out[c] = static_cast<uint8_t>(sum / static_cast<uint32_t>(n));
          } else {
            // One pixel with colour 200 and alpha 255 beside three with colour 0 and alpha 0 gives
            // 200 * 255 / 255 = 200, where a plain mean would give 50. The alpha itself becomes
            // 255 >> 2 = 63.
            for (int32_t k = 0; k < n; ++k) sum += static_cast<uint32_t>(block[k][c]) * block[k][bpp - 1];
            out[c] = static_cast<uint8_t>(sum / alphaSum);
          }
        }
      }
    }
    from = to;
    w = nw;
    h = nh;
  }
  m_mipLevels = levels;
  return levels;
}

// Walks over the preceding levels to find level k. For 8 x 8 RGB with pixels at offset 0, level 2
// lies at 192 + 48 = 240 and is 2 x 2.
const uint8_t* CkvImage2D::mipmapLevel(int32_t k, int32_t* width, int32_t* height) {
  // Before the levels are generated only the base is offered. When null is returned, width and
  // height are left unset.
  if (m_pixelOffset < 0 || k < 0 || k > (m_mipLevels < 0 ? 0 : m_mipLevels)) return nullptr;
  const int32_t bpp = bytesPerPixel(m_format);
  size_t at = static_cast<size_t>(m_pixelOffset);
  int32_t w = m_width, h = m_height;
  for (int32_t level = 0; level < k; ++level) {
    at += static_cast<size_t>(w) * h * bpp;
    w = w >= 2 ? w / 2 : w;
    h = h >= 2 ? h / 2 : h;
  }
  *width = w;
  *height = h;
  return m_storage.data() + at;
}
