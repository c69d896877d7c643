#pragma once
// Whether the module can decode an image of the pack. The answer comes from the
// module's own PNG decoder (linked from game_core), run the way a texture of the
// pack is decoded on each kind of device, so that the tool and the module cannot
// disagree; the reason is read from the image's header.
#include <cstdint>
#include <string>
#include <vector>

namespace mkpack {

// True when the module decodes the image on every device, and for data of a MIME
// key that is not an image the module decodes (only PNG is checked). Otherwise
// why says which devices refuse it and, where the header shows it, the cause.
bool CheckImage(uint32_t mime, const std::vector<uint8_t>& data, std::string& why);

// Whether the module's decoder takes the PNG as a texture of the pack (a render-
// surface record without a buffer format) on a device of r5g6b5 or a8b8g8r8
// colour, with or without the record's keep-source-depth flag.
bool DecodesAsTexture(const std::vector<uint8_t>& png, bool deviceIs8888, bool keepSourceDepth);

}  // namespace mkpack
