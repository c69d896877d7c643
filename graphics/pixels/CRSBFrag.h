#pragma once
// Formats of render-surface buffers: every colour format plus the depth and
// stencil codes, and the one-pixel conversions that also understand a 32-bit
// depth value.
#include <stdint.h>

#include "graphics/pixels/CColor.h"

typedef uint32_t RSBFormat;

enum : RSBFormat {
    RSBFormat_Z16 = 0x005A0102,
    RSBFormat_Z24 = 0x005B0103,
    RSBFormat_Z32 = 0x005C0104,
    RSBFormat_S8 = 0x005F0101,
    RSBFormat_S16 = 0x00600102,
    RSBFormat_S32 = 0x00610104,
};

class CRSBFrag {
public:
    // "z16", "z32", else the colour format's name (null for other codes).
    static const char* GetFormatStr(RSBFormat format);

    // A z32 value is taken as a ready 32-bit word (for r5g6b5 its high 16 bits);
    // other formats convert as colours.
    static uint32_t ConvertTo_A8R8G8B8(RSBFormat format, const void* pixel);
    static uint32_t ConvertTo_X8R8G8B8(RSBFormat format, const void* pixel);
    static uint32_t ConvertTo_R5G6B5(RSBFormat format, const void* pixel);

    // Into r5g6b5 (16-bit store), x8r8g8b8, a8r8g8b8 (32-bit stores) or argb_fixed
    // (a z32 value goes into all four components); 1 for these, else 0.
    static int Convert(RSBFormat srcFormat, const void* src, RSBFormat dstFormat, void* dst);
};

struct RSBFrag_Z32_t {
    // The word of a z32 value, else 0.
    static uint32_t Make(RSBFormat format, const void* pixel);
};
