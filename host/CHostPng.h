#pragma once
// A fast PNG encoder for screenshots: 8-bit RGB, no filter, zlib level 1, the
// rows split into bands that are compressed on several threads at once and
// joined into one zlib stream. A shot may be taken every frame; libpng's
// defaults (every filter tried, level 6) cost several milliseconds at 480 x 320.
// An encoder keeps its compressors and buffers from one shot to the next, which
// halves the cost of a shot again.
#include <cstdint>
#include <memory>
#include <vector>

class CHostPngEncoder {
public:
    CHostPngEncoder();
    ~CHostPngEncoder();
    CHostPngEncoder(const CHostPngEncoder&) = delete;
    CHostPngEncoder& operator=(const CHostPngEncoder&) = delete;

    // The PNG file of width x height RGB pixels (rows top first, 3 bytes a
    // pixel); empty for a size of 0, a buffer of another size, or when zlib fails.
    std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgb);

private:
    struct CBand;
    std::vector<std::unique_ptr<CBand>> m_bands;
};

// One image with an encoder of its own.
std::vector<uint8_t> EncodePngRgb(int width, int height, const std::vector<uint8_t>& rgb);
