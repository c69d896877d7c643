/*
 * Computes name keys and gives a short word for the keys known here. The lister prints those
 * words, so an unknown key yields "?" and not a failure.
 */
#include "PackFormat.h"

namespace mkpack {

// The length seeds the key, so an empty name gives 0. For "AB" the key starts at 2, becomes 0x20 ^
// 0x41 = 0x61, then 0x610 ^ 0x42 = 0x652.
uint32_t StringToKey(const std::string& name) {
    uint32_t h = uint32_t(name.size());
    // The bytes must be unsigned: a signed char above 0x7F would sign-extend and flip the upper 24
    // bits of the key.
    for (unsigned char c : name) h = uint32_t(c) ^ ((h << 4) | (h >> 28));
    return h;
}

const char* const kMimeNames[] = {
    "application/octet-stream", "CBinary", "text/plain", "CStrWChar", "CAggregateResource",
    "audio/x-wav", "audio/ogg", "audio/ima", "audio/basic", "audio/mpeg", "audio/midi", "CMedia",
    "image/png", "image/bmp", "image/tga", "Color_Palette", "ICShader", nullptr};

const char* KindOfMime(uint32_t mime) {
    switch (mime) {
    case 0x027B32F1: case 0x2FD9AA54: case 0x2FD9B34A: case 0x32FD8642:
    case 0x32FD99E1: case 0x32FD9F47: case 0xFD878582: case 0xFD8A7754: case 0xFD94B3C1:
        return "media";
    case 0x107DD145:
        return "image";
    case 0xB7178678:
        return "image/png";
    case 0xB717945F:
        return "image/bmp";
    case 0xB71782EE:
        return "image/tga";
    case 0x374F8659: case kMimeBinary:
        return "binary";
    case 0x40546F85: case 0x40547DA2: case 0xA6EFB9A2:
        return "palette";
    case 0x43735EB4: case 0xF686AADC:
        return "text";
    case kMimeAggregate: case kMimeAggregate2:
        return "aggregate";
    case 0x59EFBC42: case 0x59F4BC42: case 0x59F4BC59: case 0x9F4BC472:
    case 0xE179EFBE: case 0xE179F4BE:
        return "surface";
    case kMimeKeyset:
        return "keyset";
    case 0xD65E722E:
        return "shader";
    default:
        return "?";
    }
}

}  // namespace mkpack
