/*
 * Loads a palette bitmap from a stream into two heap blocks and answers single pixels as colours.
 * Load() empties the object, parses into locals and stores them only once everything has been
 * read, so a failed load leaves an empty loader whose pixels all read as 0. GetPixelARGB() can
 * therefore rely on size, depth, palette and pixel block coming from the same image.
 */
#include "game/hunt/CBitmapLoader.h"

#include "platform/core/np_memory.h"
#include "platform/io/CArrayInputStream.h"

#include <cstring>

namespace {

// The file header: magic, size, two reserved words and the pixel offset.
const unsigned kFileHeaderBytes = 14;

}  // namespace

CBitmapLoader::CBitmapLoader()
    : m_width(0), m_height(0), m_bitsPerPixel(0), m_colors(0), m_palette(nullptr), m_pixels(nullptr),
      m_pixelBytes(0) {}

CBitmapLoader::~CBitmapLoader() { Clear(); }

void CBitmapLoader::Clear() {
    np_free(m_palette);
    np_free(m_pixels);
    m_palette = nullptr;
    m_pixels = nullptr;
    m_pixelBytes = 0;
    m_width = m_height = 0;
    m_bitsPerPixel = 0;
    m_colors = 0;
}

// A result of 0 means that the depth brings no palette, as with 24 bits.
int CBitmapLoader::GetColorsCount(int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1: return 2;
    case 2: return 4;
    case 4: return 16;
    case 8: return 256;
    case 16: return 65536;
    default: return 0;
    }
}

bool CBitmapLoader::Load(CArrayInputStream* stream) {
    Clear();
    if (!stream || stream->Available() < kFileHeaderBytes + kInfoHeaderSize) return false;
    const uint16_t magic = stream->ReadUInt16();
    stream->ReadUInt32();  // the file size, which nothing needs
    const uint16_t reserved1 = stream->ReadUInt16();
    const uint16_t reserved2 = stream->ReadUInt16();
    stream->ReadUInt32();  // the pixel offset: the pixels follow the palette
    if (magic != kMagic || reserved1 != 0 || reserved2 != 0) return false;

    stream->ReadUInt32();  // the information header's size
    const int32_t width = stream->ReadInt32();
    const int32_t height = stream->ReadInt32();
    stream->ReadUInt16();  // planes
    const int bits = stream->ReadUInt16();
    stream->ReadUInt32();  // compression
    const uint32_t imageSize = stream->ReadUInt32();
    stream->ReadInt32();
    stream->ReadInt32();
    stream->ReadUInt32();
    stream->ReadUInt32();
    // A negative height, which marks top-down rows in this format, is refused, since
    // GetPixelARGB() assumes bottom-up rows.
    if (stream->HasError() || width <= 0 || height <= 0) return false;

    const int colors = GetColorsCount(bits);
    const uint64_t paletteBytes = static_cast<uint64_t>(colors) * 4u;
    // The sum is 64-bit so that it cannot wrap, and it is checked against what is left after the
    // headers. An 8-bit image needs 256 * 4 = 1024 palette bytes before its pixels. The upper
    // limit keeps the size positive when it is cast to int for np_malloc().
    if (paletteBytes + imageSize > stream->Available() || imageSize > 0x7FFFFFFFu) return false;

    // Only the depths a pixel is read at keep their palette.
    uint32_t* palette = nullptr;
    if (colors > 0 && colors <= 256) {
        palette = static_cast<uint32_t*>(np_malloc(colors * 4));
        if (!palette) return false;
        for (int i = 0; i < colors; ++i) palette[i] = stream->ReadUInt32();
    } else if (colors > 0) {
        stream->Skip(static_cast<unsigned>(paletteBytes));
    }
    // An empty block still marks the mask as loaded.
    uint8_t* pixels = static_cast<uint8_t*>(np_malloc(imageSize > 0 ? static_cast<int>(imageSize) : 1));
    if (!pixels) {
        np_free(pixels);
        np_free(palette);
        return false;
    }
    if (imageSize > 0) stream->Read(pixels, imageSize);
    if (stream->HasError()) {
        np_free(pixels);
        np_free(palette);
        return false;
    }
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bits;
    m_colors = palette ? colors : 0;
    m_palette = palette;
    m_pixels = pixels;
    m_pixelBytes = imageSize;
    return true;
}

uint32_t CBitmapLoader::GetPixelARGB(int x, int y) const {
    if (!m_pixels || !m_palette || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    // Rows bottom up, without padding.
    const uint64_t k = static_cast<uint64_t>(x) + static_cast<uint64_t>(m_width) * static_cast<uint64_t>(m_height - 1 - y);
    uint64_t byte = 0;
    int index = 0;
    switch (m_bitsPerPixel) {
    case 1: byte = k / 8; break;
    case 2: byte = k / 4; break;
    case 4: byte = k / 2; break;
    case 8: byte = k; break;
    default: return 0;
    }
    // The byte count comes from the file's header and Load() does not compare it with the
    // dimensions, so pixels beyond the stored data end here as 0.
    if (byte >= m_pixelBytes) return 0;
    const uint8_t b = m_pixels[byte];
    switch (m_bitsPerPixel) {
    case 1: index = (b >> (k % 8)) & 1; break;
    case 2: index = (b >> (2 * (k % 4))) & 3; break;
    // The low nibble holds the even pixel.
    case 4: index = (k % 2 == 0) ? (b & 0x0F) : (b >> 4); break;
    default: index = b; break;
    }
    return index < m_colors ? m_palette[index] : 0;
}
