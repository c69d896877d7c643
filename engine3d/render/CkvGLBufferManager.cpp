/*
 * Keeps the GL texture names of image tiles and the buffer objects of vertex buffers, fills them
 * with data and deletes them. A texture bind runs through uploadTexture, which sends a dirty tile
 * by the compressed, palettised or direct path, and then sets the sampling parameters if needed.
 * Vertex data comes in through the hooks, is interleaved in a scratch array and copied to a buffer
 * object. The names live in the image tiles and in the callers' holder variables; the two record
 * lists point back at those, so a record must go before its image or holder does.
 */
#include "engine3d/render/CkvGLBufferManager.h"

#include <GLES/gl.h>

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KV_RGB565_AVX2 1
#include <immintrin.h>
#endif

#include "engine3d/appearance/CkvCompressedImage2D.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/runtime/CkvEngineContext.h"
#include "engine3d/runtime/CkvObjectFactory.h"

namespace {

constexpr int32_t kPaletteEntries = 256;

// A GL error left by earlier, unrelated calls would otherwise be taken for a
// failure of the upload that follows; the flags are few, so a short loop clears them.
void clearGLErrors() {
  // The limit ends the loop even if glGetError keeps on reporting an error.
  for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

// An update may be the first use of the manager, so this hook creates it on demand.
void bufferUpdateHook(uint32_t* name, vlmVBOFormat* layout, int32_t alpha, CkvVertexBuffer* buffer) {
  CkvGLBufferManager::getBufferManager()->updateBufferObject(name, layout, alpha, buffer);
}

// Uses existing() and not getBufferManager(), so that dropping a buffer neither creates a manager
// nor leaves when the engine is not running.
void bufferRemoveHook(uint32_t* name) {
  if (CkvGLBufferManager* manager = CkvGLBufferManager::existing()) manager->deleteBufferObject(name);
}

const SkvBufferObjectHooks kHooks = {&bufferUpdateHook, &bufferRemoveHook};

// Next mipmap side, never below 1: an 8 x 2 image goes through 4 x 1 and 2 x 1 to 1 x 1.
int32_t halve(int32_t side) { return side >= 2 ? side / 2 : 1; }

// Keeps the top 5, 6 and 5 bits of the channels: (255, 128, 8) gives 0xF800 | 0x0400 | 0x0001 =
// 0xFC01.
uint16_t rgb565(const uint8_t* p) {
  return static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
}

// RGB bytes into RGB565 texels. On little-endian targets four texels are taken as
// three 32-bit words w0 w1 w2 at a time (r0 g0 b0 r1 | g1 b1 r2 g2 | b2 r3 g3 b3),
// with SSE2 four such groups at once, one in each 32-bit lane.
void toRGB565(const uint8_t* from, uint16_t* to, size_t count) {
  // The loops share i and from, each taking over where the one before stopped. With SSE2 on a
  // little-endian target, 39 texels split into 32, then 4, then 3.
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i red = _mm_set1_epi32(0xF800);
  const __m128i green = _mm_set1_epi32(0x07E0);
  const __m128i blue = _mm_set1_epi32(0x1F);
  // The bound guarantees 48 readable bytes, so the three loads stay inside the source.
  for (; i + 16 <= count; i += 16, from += 48) {
    // Words 0-11 of the 48 bytes; group g holds words 3g, 3g + 1 and 3g + 2.
    const __m128 v0 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    const __m128 v1 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16)));
    const __m128 v2 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 32)));
    const __m128 a69 = _mm_shuffle_ps(v1, v2, _MM_SHUFFLE(0, 1, 0, 2));    // 6 _ 9 _
    const __m128 b14 = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(0, 0, 0, 1));    // 1 _ 4 _
    const __m128 b710 = _mm_shuffle_ps(v1, v2, _MM_SHUFFLE(0, 2, 0, 3));   // 7 _ 10 _
    const __m128 c25 = _mm_shuffle_ps(v0, v1, _MM_SHUFFLE(0, 1, 0, 2));    // 2 _ 5 _
    const __m128 c811 = _mm_shuffle_ps(v2, v2, _MM_SHUFFLE(0, 3, 0, 0));   // 8 _ 11 _
    // Collects words 0 3 6 9, then 1 4 7 10 and 2 5 8 11. Lane g of w0, w1 and w2 then holds the
    // three words of group g, and one set of shifts serves the four lanes.
    const __m128i w0 = _mm_castps_si128(_mm_shuffle_ps(v0, a69, _MM_SHUFFLE(2, 0, 3, 0)));
    const __m128i w1 = _mm_castps_si128(_mm_shuffle_ps(b14, b710, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i w2 = _mm_castps_si128(_mm_shuffle_ps(c25, c811, _MM_SHUFFLE(2, 0, 2, 0)));
    // Each channel is shifted until its top bits lie in its RGB565 field, and the mask drops the
    // rest. For texel 0, g0 is in bits 8-15, moves to bits 3-10 and keeps bits 5-10.
    const __m128i t0 = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_slli_epi32(w0, 8), red),
                                                 _mm_and_si128(_mm_srli_epi32(w0, 5), green)),
                                    _mm_and_si128(_mm_srli_epi32(w0, 19), blue));
    // Texel 1 straddles two words: its red is the top byte of w0, its green and blue are the low
    // bytes of w1.
    const __m128i t1 = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(w0, 16), red),
                                                 _mm_and_si128(_mm_slli_epi32(w1, 3), green)),
                                    _mm_and_si128(_mm_srli_epi32(w1, 11), blue));
    const __m128i t2 = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(w1, 8), red),
                                                 _mm_and_si128(_mm_srli_epi32(w1, 21), green)),
                                    _mm_and_si128(_mm_srli_epi32(w2, 3), blue));
    // r3 already lies in bits 8-15 and needs no shift; shifting b3 down by 27 leaves just its five
    // bits, so it needs no mask.
    const __m128i t3 = _mm_or_si128(_mm_or_si128(_mm_and_si128(w2, red), _mm_and_si128(_mm_srli_epi32(w2, 13), green)),
                                    _mm_srli_epi32(w2, 27));
    // Lane g of pair01 holds texels 4g and 4g + 1, and pair23 the two after them. The unpacks
    // interleave these pairs, which puts the 16 texels back in source order.
    const __m128i pair01 = _mm_or_si128(t0, _mm_slli_epi32(t1, 16));
    const __m128i pair23 = _mm_or_si128(t2, _mm_slli_epi32(t3, 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_unpacklo_epi32(pair01, pair23));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 8), _mm_unpackhi_epi32(pair01, pair23));
  }
#endif
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  for (; i + 4 <= count; i += 4, from += 12) {
    // The words are copied with memcpy because the source is a byte pointer with no promise of
    // 32-bit alignment.
    uint32_t w[3];
    std::memcpy(w, from, sizeof(w));
    const uint32_t t0 = ((w[0] << 8) & 0xF800u) | ((w[0] >> 5) & 0x07E0u) | ((w[0] >> 19) & 0x1Fu);
    const uint32_t t1 = ((w[0] >> 16) & 0xF800u) | ((w[1] << 3) & 0x07E0u) | ((w[1] >> 11) & 0x1Fu);
    const uint32_t t2 = ((w[1] >> 8) & 0xF800u) | ((w[1] >> 21) & 0x07E0u) | ((w[2] >> 3) & 0x1Fu);
    const uint32_t t3 = (w[2] & 0xF800u) | ((w[2] >> 13) & 0x07E0u) | (w[2] >> 27);
    const uint32_t pair[2] = {t0 | (t1 << 16), t2 | (t3 << 16)};
    std::memcpy(to + i, pair, sizeof(pair));
  }
#endif
  for (; i < count; ++i, from += 3) to[i] = rgb565(from);
}

#if defined(KV_RGB565_AVX2)
// Where the processor has AVX2 (checked once, at the first conversion): 32 texels
// a step, each 128-bit half of the registers taking 16 (48 bytes) as the SSE2
// loop does; the rest goes through that loop.
__attribute__((target("avx2"))) inline __m256 loadHalves(const uint8_t* low, const uint8_t* high) {
  // The AVX2 shuffles used below work within each 128-bit half, so the halves are loaded from two
  // places, 48 bytes apart, and not from 32 bytes in a row.
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(low));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(high));
  return _mm256_castsi256_ps(_mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1));
}

// May run only on a processor with AVX2; convertToRGB565 makes that check.
__attribute__((target("avx2"))) void toRGB565Avx2(const uint8_t* from, uint16_t* to, size_t count) {
  size_t i = 0;
  const __m256i red = _mm256_set1_epi32(0xF800);
  const __m256i green = _mm256_set1_epi32(0x07E0);
  const __m256i blue = _mm256_set1_epi32(0x1F);
  for (; i + 32 <= count; i += 32, from += 96) {
    // The low halves take bytes 0-47 and the high halves bytes 48-95, so each half sees the same
    // word pattern as the SSE2 registers.
    const __m256 v0 = loadHalves(from, from + 48);
    const __m256 v1 = loadHalves(from + 16, from + 64);
    const __m256 v2 = loadHalves(from + 32, from + 80);
    const __m256 a69 = _mm256_shuffle_ps(v1, v2, _MM_SHUFFLE(0, 1, 0, 2));
    const __m256 b14 = _mm256_shuffle_ps(v0, v1, _MM_SHUFFLE(0, 0, 0, 1));
    const __m256 b710 = _mm256_shuffle_ps(v1, v2, _MM_SHUFFLE(0, 2, 0, 3));
    const __m256 c25 = _mm256_shuffle_ps(v0, v1, _MM_SHUFFLE(0, 1, 0, 2));
    const __m256 c811 = _mm256_shuffle_ps(v2, v2, _MM_SHUFFLE(0, 3, 0, 0));
    const __m256i w0 = _mm256_castps_si256(_mm256_shuffle_ps(v0, a69, _MM_SHUFFLE(2, 0, 3, 0)));
    const __m256i w1 = _mm256_castps_si256(_mm256_shuffle_ps(b14, b710, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m256i w2 = _mm256_castps_si256(_mm256_shuffle_ps(c25, c811, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m256i t0 = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_slli_epi32(w0, 8), red),
                                                       _mm256_and_si256(_mm256_srli_epi32(w0, 5), green)),
                                       _mm256_and_si256(_mm256_srli_epi32(w0, 19), blue));
    const __m256i t1 = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(w0, 16), red),
                                                       _mm256_and_si256(_mm256_slli_epi32(w1, 3), green)),
                                       _mm256_and_si256(_mm256_srli_epi32(w1, 11), blue));
    const __m256i t2 = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(w1, 8), red),
                                                       _mm256_and_si256(_mm256_srli_epi32(w1, 21), green)),
                                       _mm256_and_si256(_mm256_srli_epi32(w2, 3), blue));
    const __m256i t3 = _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(w2, red), _mm256_and_si256(_mm256_srli_epi32(w2, 13), green)),
        _mm256_srli_epi32(w2, 27));
    const __m256i pair01 = _mm256_or_si256(t0, _mm256_slli_epi32(t1, 16));
    const __m256i pair23 = _mm256_or_si256(t2, _mm256_slli_epi32(t3, 16));
    // The unpacks stay within the halves too: low receives texels 0-7 and 16-23, high 8-15 and
    // 24-31. Hence the four separate stores, which alternate between them; storing low and high
    // whole would mix up the order.
    const __m256i low = _mm256_unpacklo_epi32(pair01, pair23);
    const __m256i high = _mm256_unpackhi_epi32(pair01, pair23);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm256_castsi256_si128(low));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 8), _mm256_castsi256_si128(high));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 16), _mm256_extracti128_si256(low, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 24), _mm256_extracti128_si256(high, 1));
  }
  // The loop has moved from forward but not to, so only the destination needs the offset i.
  toRGB565(from, to + i, count - i);
}
#endif

void convertToRGB565(const uint8_t* from, uint16_t* to, size_t count) {
#if defined(KV_RGB565_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    toRGB565Avx2(from, to, count);
    return;
  }
#endif
  toRGB565(from, to, count);
}

}  // namespace

// Manager lifetime -----------------------------------------------------------------

CkvGLBufferManager::~CkvGLBufferManager() {
  // The GL objects go first; clearing the hooks then stops vertex buffers from calling into a
  // manager that is gone.
  releaseAll();
  kvSetBufferObjectHooks(nullptr);
}

// Null when there is no engine context or no manager in it yet; it never creates one.
CkvGLBufferManager* CkvGLBufferManager::existing() {
  CkvEngineContext* context = kvContextOrNull();
  return context ? static_cast<CkvGLBufferManager*>(context->m_glBufferManager) : nullptr;
}

// Overwrites the context's pointer without deleting a manager that is already there, so a caller
// must make sure that there is none.
void CkvGLBufferManager::install(CkvGLBufferManager* manager) {
  kvContext()->m_glBufferManager = manager;
  // Vertex buffers reach their buffer objects through these hooks.
  kvSetBufferObjectHooks(&kHooks);
}

CkvGLBufferManager* CkvGLBufferManager::getBufferManager() {
  CkvGLBufferManager* manager = existing();
  if (manager) return manager;
  // Has to come before the allocation, as a leave after it would lose the new manager.
  kvContext();  // leaves when the engine is not running
  manager = new CkvGLBufferManager();
  install(manager);
  return manager;
}

CkvGLBufferManager* CkvGLBufferManager::createAndInstall() {
  // Created before the old one is destroyed, so a failure here leaves the old manager in place.
  CkvGLBufferManager* manager = new CkvGLBufferManager();
  // Must precede install(): the old manager's destructor clears the hooks and would otherwise
  // remove those of the new one.
  destroy();
  install(manager);
  return manager;
}

void CkvGLBufferManager::destroy() {
  CkvEngineContext* context = kvContextOrNull();
  if (!context || !context->m_glBufferManager) return;
  CkvHeapObject* manager = context->m_glBufferManager;
  delete manager;
  // Cleared after the delete, so existing() still finds the manager while its destructor runs.
  context->m_glBufferManager = nullptr;
}

// Deletes the GL objects but keeps the manager and its hooks installed, unlike destroy().
void CkvGLBufferManager::releaseEngineObjects() {
  if (CkvGLBufferManager* manager = existing()) manager->releaseAll();
}

// Textures -------------------------------------------------------------------------

uint32_t CkvGLBufferManager::textureName(CkvImage2D* image, int32_t tileX, int32_t tileY) {
  // The name is stored per tile, with 0 for none, so a tile gets one at its first use and keeps
  // it.
  const uint32_t stored = image->getTileTexture(tileX, tileY);
  if (stored != 0) return stored;
  // The record exists before the name, so a failed append leaves no GL name behind.
  m_textures.append(SkvTexture{image, tileX, tileY});
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) {
    // The record just appended is still the last one, so this undoes exactly that append.
    m_textures.removeLast();
    kvLeave(KV_ERR_NO_MEMORY);
  }
  image->setTileTexture(tileX, tileY, name);
  return name;
}

void CkvGLBufferManager::deleteTexture(CkvImage2D* image, int32_t tileX, int32_t tileY) {
  const uint32_t name = image->getTileTexture(tileX, tileY);
  if (name == 0) return;
  // The GL name is deleted only when a record for this very tile is found; otherwise the tile
  // keeps its name.
  for (int32_t i = m_textures.count() - 1; i >= 0; --i) {
    const SkvTexture& record = m_textures[i];
    if (record.image != image || record.tileX != tileX || record.tileY != tileY) continue;
    const GLuint glName = name;
    glDeleteTextures(1, &glName);
    image->setTileTexture(tileX, tileY, 0);
    // The order of the records carries no meaning, so the last one fills the gap and nothing has
    // to be shifted.
    m_textures[i] = m_textures.last();
    m_textures.removeLast();
    return;
  }
}

// To be called before an image goes away, since its records hold a plain pointer that
// releaseTextures() follows.
void CkvGLBufferManager::releaseImageTextures(CkvImage2D* image) {
  CkvGLBufferManager* manager = existing();
  if (!manager) return;
  // Walking down makes the swap removal work: the record moved into slot i comes from a higher
  // index and has already been looked at.
  for (int32_t i = manager->m_textures.count() - 1; i >= 0; --i) {
    if (i >= manager->m_textures.count()) continue;
    const SkvTexture record = manager->m_textures[i];
    if (record.image != image) continue;
    manager->deleteTexture(image, record.tileX, record.tileY);
    // A record whose tile lost its name otherwise would outlive the image.
    if (i < manager->m_textures.count() && manager->m_textures[i].image == image) {
      manager->m_textures[i] = manager->m_textures.last();
      manager->m_textures.removeLast();
    }
  }
}

// Leaves the tile's texture bound in either case and returns 1 if pixels were sent, 0 if the tile
// was clean. bindTexture needs that answer to decide about the parameters.
int32_t CkvGLBufferManager::uploadTexture(CkvImage2D* image, int32_t tileX, int32_t tileY) {
  const uint32_t name = textureName(image, tileX, tileY);
  glBindTexture(GL_TEXTURE_2D, name);
  if (!image->isTileDirty(tileX, tileY)) return 0;
  int32_t x, y, w, h;
  image->getTileRect(tileX, tileY, &x, &y, &w, &h);
  clearGLErrors();
  // Rows of one- and two-byte texels are packed without padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Compressed images are tested first and take no tile coordinates: their path reads the data of
  // tile (0, 0).
  if (image->getClassID() == KV_CLASS_COMPRESSED_IMAGE2D) uploadCompressed(image, w, h);
  else if (image->isPalettised()) uploadPalettised(image, tileX, tileY, w, h);
  else uploadDirect(image, tileX, tileY, w, h);
  // Cleared only after the upload, so a leave on the way keeps the tile dirty and the next bind
  // tries again.
  image->setTileDirty(tileX, tileY, false);
  return 1;
}

void CkvGLBufferManager::uploadCompressed(CkvImage2D* image, int32_t w, int32_t h) {
  CkvCompressedImage2D* compressed = static_cast<CkvCompressedImage2D*>(image);
  const int32_t levels = compressed->levelsGiven();
  // Either the base level alone or the whole chain is accepted; GL treats a mipmapped texture with
  // levels missing as incomplete.
  if (levels != 1 && levels != compressed->levelCount()) kvLeave(KV_ERR_ILLEGAL_STATE);
  const uint8_t* data = image->getTilePixels(0, 0);
  for (int32_t level = 0; level < levels; ++level) {
    const int32_t size = compressed->levelSize(level);
    glCompressedTexImage2D(GL_TEXTURE_2D, level, static_cast<GLenum>(image->getFormat()), w, h, 0, size, data);
    const GLenum error = glGetError();
    // GL reports dimensions or a data size that do not fit the format as an invalid value, which
    // is told apart here from other failures.
    if (error == GL_INVALID_VALUE) kvLeave(KV_ERR_ILLEGAL_STATE);
    if (error != GL_NO_ERROR) kvLeave(KV_ERR_NO_MEMORY);
    w = halve(w);
    h = halve(h);
    // The levels lie one after the other, so each level's size leads to the next.
    data += size;
  }
}

void CkvGLBufferManager::uploadPalettised(CkvImage2D* image, int32_t tileX, int32_t tileY, int32_t w, int32_t h) {
  const int32_t format = image->getFormat();
  // Luminance palettes go up as RGB, with 3 bytes per entry; the remaining formats use 4-byte
  // entries.
  const bool rgb = format == KV_IMAGE_RGB || format == KV_IMAGE_LUMINANCE;
  const GLenum glFormat = rgb ? GL_PALETTE8_RGB8_OES : GL_PALETTE8_RGBA8_OES;
  // One block holds the 256 palette entries and then one index byte per texel: a 64 x 64 RGB tile
  // takes 4096 + 768 = 4864 bytes.
  const int32_t size = w * h + kPaletteEntries * (rgb ? 3 : 4);
  const uint8_t* data = image->getTilePixels(tileX, tileY);
  glCompressedTexImage2D(GL_TEXTURE_2D, 0, glFormat, w, h, 0, size, data);
  if (glGetError() != GL_NO_ERROR) kvLeave(KV_ERR_NO_MEMORY);
}

void CkvGLBufferManager::uploadDirect(CkvImage2D* image, int32_t tileX, int32_t tileY, int32_t w, int32_t h) {
  const int32_t format = image->getFormat();
  GLenum glFormat;
  switch (format) {
    case KV_IMAGE_ALPHA: glFormat = GL_ALPHA; break;
    case KV_IMAGE_LUMINANCE: glFormat = GL_LUMINANCE; break;
    case KV_IMAGE_LUMINANCE_ALPHA: glFormat = GL_LUMINANCE_ALPHA; break;
    case KV_IMAGE_RGB: glFormat = GL_RGB; break;
    default: glFormat = GL_RGBA; break;
  }
  const int32_t bpp = CkvImage2D::bytesPerPixel(format);
  // The mipmap chain may grow the storage, so the pixels are taken after it.
  const int32_t levels = image->generateMipmaps();
  const uint8_t* data = image->getTilePixels(tileX, tileY);
  GLenum type = GL_UNSIGNED_BYTE;
  int32_t texelBytes = bpp;
  CkvArray<uint16_t>* converted = nullptr;
  if (format == KV_IMAGE_RGB) {
    // Counts the texels of the whole chain, as it is converted in one go: 4 x 2 with levels = 2
    // gives 8 + 2 + 1 = 11.
    int64_t texels = 0;
    for (int32_t level = 0, lw = w, lh = h; level <= levels; ++level, lw = halve(lw), lh = halve(lh))
      texels += static_cast<int64_t>(lw) * lh;
    // Keeps the count within int32_t, and its size in bytes as well: 0x3FFFFFFF texels of 2 bytes
    // make 0x7FFFFFFE.
    if (texels > 0x3FFFFFFF) kvLeave(KV_ERR_NO_MEMORY);
    converted = new CkvArray<uint16_t>();
    // On the cleanup stack because a failed glTexImage2D below leaves, and the array must be freed
    // then too.
    kvCleanupPush(converted);
    converted->resizeExactForOverwrite(static_cast<int32_t>(texels));
    convertToRGB565(data, converted->data(), static_cast<size_t>(texels));
    data = reinterpret_cast<const uint8_t*>(converted->data());
    type = GL_UNSIGNED_SHORT_5_6_5;
    texelBytes = 2;
  }
  for (int32_t level = 0; level <= levels; ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(glFormat), w, h, 0, glFormat, type, data);
    if (glGetError() != GL_NO_ERROR) kvLeave(KV_ERR_NO_MEMORY);
    // Has to use the size of the level just sent, so it stands before the halving; the product is
    // taken in size_t to avoid 32-bit signed overflow.
    data += static_cast<size_t>(w) * h * texelBytes;
    w = halve(w);
    h = halve(h);
  }
  if (converted) {
    // Popped before the delete, so that a later leave does not free the array a second time.
    kvCleanupPop(converted);
    delete converted;
  }
}

// Packs the four settings into 16 bits, from wrapS in the lowest four up to imageFilter in the
// highest, so that one comparison detects a change. The masks drop what passes bit 15: 241, 240,
// 209 and 210 give 0x0002 | 0x0010 | 0x0200 | 0x3000 = 0x3212.
uint16_t CkvGLBufferManager::parameterKey(int32_t wrapS, int32_t wrapT, int32_t levelFilter, int32_t imageFilter) {
  const uint32_t key = static_cast<uint32_t>(wrapS - 239) | (static_cast<uint32_t>(wrapT - 239) << 4) |
                       ((static_cast<uint32_t>(levelFilter + 49) * 256u) & 0xFFFFu) |
                       ((static_cast<uint32_t>(imageFilter + 1) * 4096u) & 0xFFFFu);
  return static_cast<uint16_t>(key);
}

void CkvGLBufferManager::bindTexture(CkvImage2D* image, int32_t tileX, int32_t tileY, int32_t wrapS, int32_t wrapT,
                                     int32_t levelFilter, int32_t imageFilter) {
  const int32_t uploaded = uploadTexture(image, tileX, tileY);
  const bool palettised = image->isPalettised();
  // Palettised tiles are sent with one level only. Overriding the filter before the key is built
  // also means that a different levelFilter does not set the parameters again.
  if (palettised) levelFilter = KV_FILTER_BASE_LEVEL;
  const uint16_t key = parameterKey(wrapS, wrapT, levelFilter, imageFilter);
  // The parameters belong to the texture object, so an unchanged key makes setting them again
  // needless. After an upload they are set regardless, since the name may be new and still have
  // GL's defaults.
  if (!uploaded && key == image->getTileParamKey(tileX, tileY)) return;
  const bool nearest = imageFilter == KV_FILTER_NEAREST;
  glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS == KV_WRAP_REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT == KV_WRAP_REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  // levelFilter decides how mipmap levels are chosen or blended, imageFilter how texels within a
  // level are: linear levels with a nearest image filter give GL_NEAREST_MIPMAP_LINEAR. Palettised
  // images minify with GL_NEAREST whatever imageFilter says, though magnification follows it.
  GLenum minFilter;
  if (palettised) minFilter = GL_NEAREST;
  else if (levelFilter == KV_FILTER_LINEAR) minFilter = nearest ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
  else if (levelFilter == KV_FILTER_NEAREST) minFilter = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
  else minFilter = nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLfixed>(minFilter));
  image->setTileParamKey(tileX, tileY, key);
}

// Shorthand for an image used as a single tile; a texture without an image leaves.
void CkvGLBufferManager::bindTexture(const CkvTexture2D* texture) {
  CkvImage2D* image = texture->getImage();
  if (!image) kvLeave(KV_ERR_ILLEGAL_STATE);
  bindTexture(image, 0, 0, texture->wrappingS, texture->wrappingT, texture->levelFilter, texture->imageFilter);
}

// Buffer objects -------------------------------------------------------------------

int32_t CkvGLBufferManager::findBuffer(const uint32_t* holder) const {
  // Compares the holder's address, not the name in it, so a holder has to stay at the same address
  // while it has a record.
  for (int32_t i = m_bufferObjects.count() - 1; i >= 0; --i)
    if (m_bufferObjects[i].name == holder) return i;
  return -1;
}

// Moves the last record into the gap, so an index found earlier may no longer be valid afterwards.
void CkvGLBufferManager::removeBufferRecord(int32_t index) {
  m_bufferObjects[index] = m_bufferObjects.last();
  m_bufferObjects.removeLast();
}

// Safe to repeat, as a holder that is already 0 returns at once. A name without a record is
// deleted all the same.
void CkvGLBufferManager::deleteBufferObject(uint32_t* holder) {
  if (*holder == 0) return;
  const int32_t index = findBuffer(holder);
  const GLuint name = *holder;
  glDeleteBuffersKORVANTE(1, &name);
  *holder = 0;
  if (index >= 0) removeBufferRecord(index);
}

uint32_t CkvGLBufferManager::generateBufferName(uint32_t* holder) {
  // Appended before the name is made, so a failed append leaves no buffer object behind. The size
  // stays 0 until an upload has succeeded.
  m_bufferObjects.append(SkvVBO{holder, 0});
  *holder = 0;
  // The holder was set to 0 just before, so a call that yields no name shows up in the test below.
  glGenBuffersKORVANTE(1, holder);
  if (*holder == 0) {
    m_bufferObjects.removeLast();
    kvLeave(KV_ERR_NO_MEMORY);
  }
  return *holder;
}

// Finds the record through the name stored in the holder, unlike findBuffer, which goes by
// address.
void CkvGLBufferManager::setBufferSize(uint32_t name, int32_t size) {
  for (int32_t i = m_bufferObjects.count() - 1; i >= 0; --i)
    if (m_bufferObjects[i].name && *m_bufferObjects[i].name == name) m_bufferObjects[i].size = size;
}

// Returns -1 for a name that no record holds, which keeps it apart from a recorded size of 0.
int32_t CkvGLBufferManager::getBufferSize(uint32_t name) const {
  for (int32_t i = m_bufferObjects.count() - 1; i >= 0; --i)
    if (m_bufferObjects[i].name && *m_bufferObjects[i].name == name) return m_bufferObjects[i].size;
  return -1;
}

// Rebuilds the whole interleaved block at each call, describes it in layout and puts it into the
// holder's buffer object. alpha runs from 0 to 255 and is merged into the vertex colours.
void CkvGLBufferManager::updateBufferObject(uint32_t* holder, vlmVBOFormat* layout, int32_t alpha,
                                            CkvVertexBuffer* buffer) {
  vlmVBOAttribute* attributes[5] = {&layout->position, &layout->normal, &layout->color, &layout->texCoord0,
                                    &layout->texCoord1};
  // An offset of -1 marks an attribute as absent; without this reset, an array removed since the
  // last call would keep its old offset.
  for (vlmVBOAttribute* a : attributes) a->offset = -1;
  CkvVertexArray* positions = buffer->positions();
  CkvVertexArray* normals = buffer->normals();
  CkvVertexArray* colors = buffer->colors();
  const int32_t n = positions ? positions->getVertexCount() : buffer->getVertexCount();
  const float* texCoords[2] = {nullptr, nullptr};
  // Texture coordinates are packed as floats with scale and bias already applied; a null pointer
  // stands for a unit without coordinates.
  for (int32_t u = 0; u < 2; ++u)
    if (CkvVertexArray* t = buffer->texCoords(u))
      texCoords[u] = t->getScaledFloats(buffer->texCoordScale(u), buffer->texCoordBias(u))->m_values.data();

  int32_t size = 0;
  if (vlmPopulateVBOFn populate = vlmGetGLPopulateVBO()) {
    vlmVertexData request;
    // Kinds and pointers that are not filled in below for lack of an array stay zero.
    std::memset(&request, 0, sizeof request);
    request.vertexCount = n;
    if (positions) {
      request.positionKind = positions->getComponentSize() == 2 ? VLM_KIND_SHORT3 : VLM_KIND_BYTE3;
      request.positions = positions->data();
    }
    if (normals) {
      request.normalKind = normals->getComponentSize() == 2 ? VLM_KIND_SHORT3 : VLM_KIND_BYTE3;
      request.normals = normals->data();
    }
    if (colors) {
      request.colorKind = colors->getComponentCount() == 4 ? VLM_KIND_RGBA : VLM_KIND_RGB;
      request.colors = colors->data();
    }
    // Turns 0-255 into 16.16 fixed point: 255 gives exactly 65536 and 128 gives 32896.
    request.alpha = (alpha * 65536) / 255;
    for (int32_t u = 0; u < 2; ++u) {
      CkvVertexArray* t = buffer->texCoords(u);
      const int32_t kind = !t ? VLM_KIND_ABSENT : t->getComponentCount() == 3 ? VLM_KIND_FLOAT3 : VLM_KIND_FLOAT2;
      (u == 0 ? request.texCoord0Kind : request.texCoord1Kind) = kind;
      (u == 0 ? request.texCoords0 : request.texCoords1) = texCoords[u];
    }
    // Called twice: without a destination to learn the size, then again to write into the scratch
    // array once that is large enough.
    size = populate(&request, nullptr, layout);
    if (m_byteScratch.count() < size) m_byteScratch.resizeExact(size);
    populate(&request, m_byteScratch.data(), layout);
  } else {
    // Interleaved in place: positions, colours, normals, texture sets, no padding.
    const int32_t posBytes = positions ? 3 * positions->getComponentSize() : 0;
    const int32_t normalBytes = normals ? 3 * normals->getComponentSize() : 0;
    int32_t stride = 0;
    // Gives an attribute the current end of the vertex as its offset and extends the vertex. The
    // calls must keep the order in which the loop below copies the data.
    auto place = [&stride](vlmVBOAttribute& a, int32_t bytes, int32_t type) {
      a.offset = stride;
      a.type = type;
      stride += bytes;
    };
    // For byte positions, colours, short normals and one two-component texture set, the offsets
    // are 0, 3, 7 and 13 and the stride is 21.
    if (positions) place(layout->position, posBytes, posBytes == 3 ? GL_BYTE : GL_SHORT);
    if (colors) place(layout->color, 4, GL_UNSIGNED_BYTE);
    if (normals) place(layout->normal, normalBytes, normalBytes == 3 ? GL_BYTE : GL_SHORT);
    int32_t texComponents[2] = {0, 0};
    for (int32_t u = 0; u < 2; ++u) {
      if (!texCoords[u]) continue;
      texComponents[u] = buffer->texCoords(u)->getComponentCount();
      place(u == 0 ? layout->texCoord0 : layout->texCoord1, 4 * texComponents[u], GL_FLOAT);
    }
    // The stride is known only after the last attribute has been placed, so it is filled in here
    // for all five.
    for (vlmVBOAttribute* a : attributes) a->stride = stride;
    // Multiplied in 64 bits, so that the test sees the true size before it is narrowed.
    const int64_t total = static_cast<int64_t>(n) * stride;
    if (total > 0x7FFFFFFF) kvLeave(KV_ERR_NO_MEMORY);
    size = static_cast<int32_t>(total);
    // The scratch array only grows here and is kept for later calls, so it may be longer than
    // size.
    if (m_byteScratch.count() < size) m_byteScratch.resizeExact(size);
    uint8_t* out = m_byteScratch.data();
    const int32_t colorComponents = colors ? colors->getComponentCount() : 0;
    for (int32_t v = 0; v < n; ++v, out += stride) {
      uint8_t* p = out;
      if (positions) {
        std::memcpy(p, positions->data() + posBytes * v, static_cast<size_t>(posBytes));
        p += posBytes;
      }
      if (colors) {
        const uint8_t* c = colors->data() + colorComponents * v;
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
        // Multiplies by alpha + 1 and divides by 256, so 255 leaves the colour's own alpha
        // unchanged, 0 gives 0, and 128 turns 200 into 25800 >> 8 = 100. RGB colours take alpha as
        // it is.
        p[3] = colorComponents == 4 ? static_cast<uint8_t>((alpha * c[3] + c[3]) >> 8) : static_cast<uint8_t>(alpha);
        p += 4;
      }
      if (normals) {
        std::memcpy(p, normals->data() + normalBytes * v, static_cast<size_t>(normalBytes));
        p += normalBytes;
      }
      for (int32_t u = 0; u < 2; ++u) {
        if (!texCoords[u]) continue;
        std::memcpy(p, texCoords[u] + texComponents[u] * v, static_cast<size_t>(4 * texComponents[u]));
        p += 4 * texComponents[u];
      }
    }
  }

  clearGLErrors();
  bool existed = false;
  if (*holder != 0) {
    const int32_t index = findBuffer(holder);
    // A buffer of the same size is kept and overwritten; with another size, or without a record,
    // it is deleted and a new name made.
    if (index >= 0 && m_bufferObjects[index].size == size) existed = true;
    else deleteBufferObject(holder);
  }
  if (*holder == 0) generateBufferName(holder);
  glBindBufferKORVANTE(GL_ARRAY_BUFFER, *holder);
  if (existed) glBufferSubDataKORVANTE(GL_ARRAY_BUFFER, 0, size, m_byteScratch.data());
  else glBufferDataKORVANTE(GL_ARRAY_BUFFER, size, m_byteScratch.data(), GL_STATIC_DRAW);
  if (glGetError() != GL_NO_ERROR) {
    // On failure nothing stays bound and the holder returns to 0; after a success the buffer is
    // still bound on return.
    glBindBufferKORVANTE(GL_ARRAY_BUFFER, 0);
    deleteBufferObject(holder);
    kvLeave(KV_ERR_NO_MEMORY);
  }
  // Looked up again because the deletion and creation above may have changed the record's place.
  const int32_t index = findBuffer(holder);
  if (index >= 0) m_bufferObjects[index].size = size;
}

// Releasing everything ---------------------------------------------------------------

void CkvGLBufferManager::releaseAll() {
  releaseTextures();
  releaseBufferObjects();
}

namespace {
// Room for n names in the scratch array without leaving; false when memory or
// an error frame is not to be had (the names are then deleted one by one).
bool reserveNames(CkvArray<uint32_t>& names, int32_t n) {
  // Reached from the manager's destructor through releaseAll(), hence the trap: a failed
  // allocation becomes false and does not leave.
  names.clear();
  if (names.capacity() >= n) return true;
  return kvTrapInternal([&] { names.setCapacity(n); }) == KV_ERR_NONE;
}
}  // namespace

void CkvGLBufferManager::releaseTextures() {
  const int32_t n = m_textures.count();
  if (n == 0) return;
  const bool batched = reserveNames(m_nameScratch, n);
  for (int32_t i = n - 1; i >= 0; --i) {
    const SkvTexture record = m_textures[i];
    // Follows the image pointer, so each recorded image must still exist at this point.
    const GLuint name = record.image->getTileTexture(record.tileX, record.tileY);
    record.image->setTileTexture(record.tileX, record.tileY, 0);
    if (name == 0) continue;
    // Cannot need more room, as capacity for all n records was reserved beforehand.
    if (batched) m_nameScratch.append(name);
    else glDeleteTextures(1, &name);
  }
  m_textures.clear();
  // One GL call deletes the collected names; the tiles were reset to 0 above and no longer refer
  // to them.
  if (batched && m_nameScratch.count()) glDeleteTextures(m_nameScratch.count(), m_nameScratch.data());
  m_nameScratch.clear();
}

void CkvGLBufferManager::releaseBufferObjects() {
  const int32_t n = m_bufferObjects.count();
  if (n == 0) return;
  const bool batched = reserveNames(m_nameScratch, n);
  for (int32_t i = n - 1; i >= 0; --i) {
    SkvVBO& record = m_bufferObjects[i];
    // The holders belong to the callers and must still exist; they are reset to 0, so a later
    // update makes a new buffer object.
    const GLuint name = *record.name;
    *record.name = 0;
    record.name = nullptr;
    if (name == 0) continue;
    if (batched) m_nameScratch.append(name);
    else glDeleteBuffersKORVANTE(1, &name);
  }
  m_bufferObjects.clear();
  // Clearing the records first does no harm, since the names have already been copied to the
  // scratch array.
  if (batched && m_nameScratch.count()) glDeleteBuffersKORVANTE(m_nameScratch.count(), m_nameScratch.data());
  m_nameScratch.clear();
}
