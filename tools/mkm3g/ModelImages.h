// mkm3g convert's images: finding the file a model names the way artists' tools
// write the names, decoding the common formats, and fitting an image to the
// sides the engine's textures take.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkm3g/M3GWriter.h"

namespace mkm3g {

// The largest side of a texture the engine takes on every device.
constexpr uint32_t kMaxTextureSide = 1024;

// 8-bit RGBA pixels, rows top to bottom; `alpha` says whether the source had
// transparency (an alpha channel or a transparent colour).
struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    bool alpha = false;
    std::vector<uint8_t> rgba;
};

// The file in the model's folder that a model's image reference means, or ""
// when there is none. `\` counts as a separator; a reference that is absolute
// or climbs out with `..` is looked up by its base name in the model's folder
// (nothing outside that folder is read); a part that does not match exactly
// is matched without regard to case, and a last part without an extension
// matches an image file of that name. A relative path that is not found is
// also looked up by its base name.
std::string FindModelFile(const std::string& modelDir, const std::string& reference);

// Decodes PNG, JPEG, TGA, BMP, GIF (its first frame) and the other formats of
// stb_image; false with the reason when the data is none of them or damaged.
bool DecodePicture(const uint8_t* data, size_t size, Picture& out, std::string& why);

// The side a texture gets for an image side: the nearest power of two, no
// larger than kMaxTextureSide.
uint32_t TextureSide(uint32_t side);

// Resizes the picture to texture sides; false when it had them already (or
// the resize failed, which leaves it as it was and sets `failed`).
bool FitTextureSides(Picture& picture, bool& failed);

// The picture as an 8-bit, non-interlaced PNG: RGBA where it has transparency,
// else RGB. Empty when it cannot be encoded.
Bytes EncodePng(const Picture& picture);

// The picture's pixels as RGB (3 bytes a pixel) or, with transparency, RGBA.
Bytes PackedPixels(const Picture& picture);

}  // namespace mkm3g
