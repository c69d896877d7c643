// PNG decoding for the engine through libpng's read interface, with the module's
// allocator. libpng reports errors by longjmp back to the setjmp in decode(), so
// the functions that call into libpng hold no objects with destructors; all state
// lives in the SPngDecode record, freed on every path by its owner.
#include "engine3d/host/kvpng.h"

#include <png.h>
#include <setjmp.h>

#include <cstring>

#include "engine3d/host/kvstdlib.h"
#include "platform/core/ICStdUtil.h"
#include "platform/core/np_memory.h"

namespace {

enum : int32_t {
  kFormatLuminance = 97,
  kFormatLuminanceAlpha = 98,
  kFormatRGB = 99,
  kFormatRGBA = 100,
};

// The engine refuses sides of 16384 and more; the decoded block is also bounded,
// as the 2D graphics bounds its own, so that a few bytes of PNG cannot ask for a
// gigabyte before the first row is read.
constexpr png_uint_32 kMaxSide = 16383;
constexpr uint64_t kMaxDecodedBytes = 64u << 20;
// libpng's own blocks (row buffers, chunk data) are small for any image the
// engine takes; a chunk that claims hundreds of megabytes is refused unread.
constexpr png_alloc_size_t kMaxLibraryBlock = 8u << 20;
constexpr png_alloc_size_t kMaxChunk = 1u << 20;

constexpr int32_t kSlotInitialize = 19;
constexpr int32_t kSlotInitializePalettized = 20;
constexpr int32_t kSystemCreateObject = 4;
constexpr int32_t kPublicImage2D = 10;

struct SPngInput {
  const uint8_t* data;
  size_t length;
  size_t position;
};

struct SPngDecode {
  SPngInput input;
  png_structp png;
  png_infop info;
  uint8_t* pixels;
  png_bytep* rows;
  uint8_t* palette;
  png_uint_32 width;
  png_uint_32 height;
  int bitDepth;
  int colorType;
  int32_t format;
  size_t rowBytes;
  size_t decodedRow;  // what libpng writes of each row
  int32_t paletteBytes;
  bool keyed;
  uint8_t key[3];
  uint32_t scale;
};

png_voidp pngMalloc(png_structp, png_alloc_size_t size) {
  if (size == 0 || size > kMaxLibraryBlock) return nullptr;
  return np_malloc(static_cast<int>(size));
}

void pngFree(png_structp, png_voidp block) { np_free(block); }

void pngError(png_structp png, png_const_charp message) {
  ICDebug::LogMessage("ERROR vlmPNGLoadBuffer: %s", message ? message : "");
  png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp message) {
  ICDebug::LogMessage("WARNING vlmPNGLoadBuffer: %s", message ? message : "");
}

void pngRead(png_structp png, png_bytep out, png_size_t n) {
  SPngInput* in = static_cast<SPngInput*>(png_get_io_ptr(png));
  if (in->length - in->position < n) png_error(png, "Read Error");
  std::memcpy(out, in->data + in->position, n);
  in->position += n;
}

uint32_t scaleOfDepth(int depth) {
  // Depths 3, 5, 6 and 7 do not occur in PNG; they stand in the table for completeness.
  static const uint32_t kScale[9] = {1, 255, 85, 36, 17, 8, 4, 2, 1};
  return depth >= 1 && depth <= 8 ? kScale[depth] : 1;
}

// Header, transformations and the format; false for a form that makes no image.
bool readHeader(SPngDecode& s) {
  png_read_info(s.png, s.info);
  png_get_IHDR(s.png, s.info, &s.width, &s.height, &s.bitDepth, &s.colorType, nullptr, nullptr, nullptr);
  if (s.width == 0 || s.height == 0 || s.width > kMaxSide || s.height > kMaxSide) return false;
  s.scale = scaleOfDepth(s.bitDepth);

  png_bytep transAlpha = nullptr;
  int transCount = 0;
  png_color_16p transColor = nullptr;
  const bool hasTrans = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0 &&
                        png_get_tRNS(s.png, s.info, &transAlpha, &transCount, &transColor) != 0;

  if (s.bitDepth == 16) png_set_strip_16(s.png);
  if (s.bitDepth < 8) png_set_packing(s.png);
  png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  s.decodedRow = png_get_rowbytes(s.png, s.info);

  int32_t bytesPerPixel = 0;
  switch (s.colorType) {
    case PNG_COLOR_TYPE_GRAY:
      s.keyed = hasTrans && transColor && s.bitDepth != 16;
      s.format = s.keyed ? kFormatLuminanceAlpha : kFormatLuminance;
      bytesPerPixel = s.keyed ? 2 : 1;
      if (s.keyed) s.key[0] = static_cast<uint8_t>((s.scale * transColor->gray) & 0xFF);
      break;
    case PNG_COLOR_TYPE_RGB:
      s.keyed = hasTrans && transColor && s.bitDepth != 16;
      s.format = s.keyed ? kFormatRGBA : kFormatRGB;
      bytesPerPixel = s.keyed ? 4 : 3;
      if (s.keyed) {
        s.key[0] = static_cast<uint8_t>((s.scale * transColor->red) & 0xFF);
        s.key[1] = static_cast<uint8_t>((s.scale * transColor->green) & 0xFF);
        s.key[2] = static_cast<uint8_t>((s.scale * transColor->blue) & 0xFF);
      }
      break;
    case PNG_COLOR_TYPE_PALETTE: {
      png_colorp plte = nullptr;
      int count = 0;
      if (!png_get_PLTE(s.png, s.info, &plte, &count) || count < 1 || count > 256) return false;
      const int alphas = hasTrans && transAlpha ? transCount : 0;
      if (alphas > count) return false;
      const int entry = alphas > 0 ? 4 : 3;
      s.format = alphas > 0 ? kFormatRGBA : kFormatRGB;
      s.paletteBytes = entry * count;
      s.palette = static_cast<uint8_t*>(vlmSystemAllocate(static_cast<size_t>(s.paletteBytes)));
      if (!s.palette) return false;
      for (int i = 0; i < count; ++i) {
        uint8_t* e = s.palette + entry * i;
        e[0] = plte[i].red;
        e[1] = plte[i].green;
        e[2] = plte[i].blue;
        if (entry == 4) e[3] = i < alphas ? transAlpha[i] : 255;
      }
      bytesPerPixel = 1;
      break;
    }
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      s.format = kFormatLuminanceAlpha;
      bytesPerPixel = 2;
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      s.format = kFormatRGBA;
      bytesPerPixel = 4;
      break;
    default: return false;
  }
  // Keyed rows leave room for the alpha added after decoding.
  s.rowBytes = static_cast<size_t>(bytesPerPixel) * s.width;
  if (s.decodedRow > s.rowBytes) return false;
  return static_cast<uint64_t>(s.rowBytes) * s.height <= kMaxDecodedBytes;
}

// Everything that calls libpng; answers true with the pixels decoded.
bool decode(SPngDecode& s) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_read_fn(s.png, &s.input, pngRead);
  png_set_chunk_malloc_max(s.png, kMaxChunk);
  png_set_user_limits(s.png, kMaxSide, kMaxSide);
  if (!readHeader(s)) return false;
  s.pixels = static_cast<uint8_t*>(vlmSystemAllocate(s.rowBytes * s.height));
  s.rows = static_cast<png_bytep*>(vlmSystemAllocate(sizeof(png_bytep) * s.height));
  if (!s.pixels || !s.rows) return false;
  for (png_uint_32 r = 0; r < s.height; ++r) s.rows[r] = s.pixels + s.rowBytes * r;
  png_read_image(s.png, s.rows);
  png_read_end(s.png, nullptr);
  return true;
}

// Stretches low grey levels to 0-255 and adds the key's alpha, in place.
void convert(SPngDecode& s) {
  if (s.bitDepth < 8 && s.colorType != PNG_COLOR_TYPE_PALETTE)
    for (png_uint_32 r = 0; r < s.height; ++r)
      for (size_t i = 0; i < s.decodedRow; ++i) s.rows[r][i] = static_cast<uint8_t>(s.rows[r][i] * s.scale);
  if (!s.keyed) return;
  const bool grey = s.colorType == PNG_COLOR_TYPE_GRAY;
  const size_t in = grey ? 1 : 3;
  const size_t out = in + 1;
  for (png_uint_32 r = 0; r < s.height; ++r) {
    uint8_t* row = s.rows[r];
    // From the end, so that no pixel is overwritten before it is read.
    for (size_t x = s.width; x-- > 0;) {
      const uint8_t* src = row + x * in;
      uint8_t px[3] = {src[0], grey ? uint8_t(0) : src[1], grey ? uint8_t(0) : src[2]};
      const bool transparent = grey ? px[0] == s.key[0]
                                    : px[0] == s.key[0] && px[1] == s.key[1] && px[2] == s.key[2];
      uint8_t* dst = row + x * out;
      for (size_t c = 0; c < in; ++c) dst[c] = px[c];
      dst[in] = transparent ? 0 : 255;
    }
  }
}

// 0 when the engine refuses the image; 1 otherwise (with or without a handle).
int makeImage(SkvSystem* system, SPngDecode& s, SkvHandle** out) {
  typedef uint32_t (*TCreate)(int32_t, SkvHandle**);
  typedef uint32_t (*TInit)(SkvHandle*, int32_t, int32_t, int32_t, int32_t, const uint8_t*);
  typedef uint32_t (*TInitPal)(SkvHandle*, int32_t, int32_t, int32_t, int32_t, const uint8_t*, int32_t,
                               const uint8_t*);
  TkvOperation* operations = system ? system->operations : nullptr;
  TCreate create = operations ? reinterpret_cast<TCreate>(operations[kSystemCreateObject]) : &velmor_createObject;
  SkvHandle* image = nullptr;
  if (create(kPublicImage2D, &image) != 0 || !image) return 0;
  const int32_t w = static_cast<int32_t>(s.width);
  const int32_t h = static_cast<int32_t>(s.height);
  uint32_t result;
  if (s.palette) {
    TInitPal init = reinterpret_cast<TInitPal>(image->table[kSlotInitializePalettized]);
    result = init(image, s.format, w, h, w * h, s.pixels, s.paletteBytes, s.palette);
  } else {
    TInit init = reinterpret_cast<TInit>(image->table[kSlotInitialize]);
    result = init(image, s.format, w, h, static_cast<int32_t>(s.rowBytes * s.height), s.pixels);
  }
  if (result != 0) {
    velmorhandle_Release(image);
    return 0;
  }
  *out = image;
  return 1;
}

}  // namespace

extern "C" int vlmPNGLoadBuffer(SkvSystem* system, int32_t length, const uint8_t* data, SkvHandle** outImage) {
  if (!outImage) return 1;
  *outImage = nullptr;
  if (!data || length < 8 || png_sig_cmp(data, 0, 8) != 0) return 1;

  SPngDecode s;
  std::memset(&s, 0, sizeof(s));
  s.input.data = data;
  s.input.length = static_cast<size_t>(length);
  s.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning, nullptr, pngMalloc, pngFree);
  if (!s.png) return 1;
  s.info = png_create_info_struct(s.png);
  int answer = 1;
  if (s.info && decode(s)) {
    convert(s);
    answer = makeImage(system, s, outImage);
  }
  vlmSystemFree(s.pixels);
  vlmSystemFree(s.rows);
  vlmSystemFree(s.palette);
  png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
  return answer;
}
