#pragma once
// Uncompressed bitmap files built byte by byte for the mask reader's tests and
// its fuzz seeds: the 14-byte file header, the 40-byte information header, a
// palette of 4-byte entries (blue, green, red, 0) and the pixel bytes as given.
#include <cstdint>
#include <string>
#include <vector>

namespace bmp_bytes {

inline void U16(std::string& b, uint32_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
}

inline void U32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct Bitmap {
    int32_t width = 0;
    int32_t height = 0;
    int bits = 8;
    // 0xRRGGBB entries.
    std::vector<uint32_t> palette;
    std::string pixels;
    // The image-size field; -1 writes the pixels' length.
    int64_t imageSize = -1;
    uint16_t magic = 19778;
    uint16_t reserved = 0;
};

inline std::string Bytes(const Bitmap& bmp) {
    std::string b;
    const uint32_t paletteBytes = static_cast<uint32_t>(bmp.palette.size() * 4);
    const uint32_t offset = 14 + 40 + paletteBytes;
    const uint32_t imageSize =
        bmp.imageSize < 0 ? static_cast<uint32_t>(bmp.pixels.size()) : static_cast<uint32_t>(bmp.imageSize);
    U16(b, bmp.magic);
    U32(b, offset + static_cast<uint32_t>(bmp.pixels.size()));
    U16(b, bmp.reserved);
    U16(b, 0);
    U32(b, offset);
    U32(b, 40);
    U32(b, static_cast<uint32_t>(bmp.width));
    U32(b, static_cast<uint32_t>(bmp.height));
    U16(b, 1);
    U16(b, static_cast<uint32_t>(bmp.bits));
    U32(b, 0);
    U32(b, imageSize);
    U32(b, 2835);
    U32(b, 2835);
    U32(b, static_cast<uint32_t>(bmp.palette.size()));
    U32(b, 0);
    for (uint32_t c : bmp.palette) U32(b, c & 0xFFFFFF);
    return b + bmp.pixels;
}

// Pixel indices (row by row from the top, width x height) packed at the depth,
// rows bottom up without padding, the low bits first within a byte.
inline std::string Pack(const std::vector<int>& indices, int width, int height, int bits) {
    std::string out;
    uint32_t acc = 0;
    int filled = 0;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t v = static_cast<uint32_t>(indices[static_cast<size_t>(y * width + x)]);
            if (bits >= 8) {
                for (int k = 0; k < bits / 8; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
                continue;
            }
            acc |= (v & ((1u << bits) - 1)) << filled;
            filled += bits;
            if (filled == 8) {
                out += static_cast<char>(acc);
                acc = 0;
                filled = 0;
            }
        }
    }
    if (filled) out += static_cast<char>(acc);
    return out;
}

// The palette a depth's reader expects: 2, 4, 16 or 256 entries; the first
// three red, green and blue, then greys.
inline std::vector<uint32_t> AreaPalette(int bits) {
    const int n = bits == 1 ? 2 : bits == 2 ? 4 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    std::vector<uint32_t> p;
    const uint32_t first[] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int i = 0; i < n; ++i) p.push_back(i < 3 ? first[i] : 0x010101u * static_cast<uint32_t>(i & 0xFF));
    return p;
}

}  // namespace bmp_bytes
