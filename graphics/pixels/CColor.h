#pragma once
// Pixel formats, single-pixel colour conversions, fixed-point colours and palettes.
//
// A ColorFormat is id << 16 | flags << 8 | bytes per pixel. Flags: the low nibble
// is the channel count, 0x10 packed bit fields, 0x40 alpha, 0x80 palette indices.
// Bytes 0 means a 4-bit index. Names list the channels from the most significant
// bits of the pixel read as a little-endian value ("a8r8g8b8" is the word
// 0xAARRGGBB, stored as B, G, R, A).
#include <stdint.h>

#include "platform/core/CClass.h"

class CInputStream;

typedef uint32_t ColorFormat;

enum : ColorFormat {
    ColorFormat_Unknown = 0x00000000,
    ColorFormat_R5G6B5 = 0x00021302,
    ColorFormat_B5G6R5 = 0x00031302,
    ColorFormat_A1R5G5B5 = 0x00045402,
    ColorFormat_R5G5B5A1 = 0x00055402,
    ColorFormat_A4R4G4B4 = 0x00065402,
    ColorFormat_R4G4B4A4 = 0x00075402,
    ColorFormat_X14R6G6B6 = 0x00081304,
    ColorFormat_R8G8B8 = 0x00090303,
    ColorFormat_B8G8R8 = 0x000A0303,
    ColorFormat_X8R8G8B8 = 0x000B0304,
    ColorFormat_A8R8G8B8 = 0x000C4404,
    ColorFormat_B8G8R8A8 = 0x000D4404,
    ColorFormat_R8G8B8A8 = 0x000E4404,
    ColorFormat_A8B8G8R8 = 0x000F4404,
    ColorFormat_ARGB_Fixed = 0x001E4410,
    ColorFormat_RGBA_Fixed = 0x001F4410,
    ColorFormat_P16X8R8G8B8 = 0x00328300,
    ColorFormat_P16A8R8G8B8 = 0x0033C400,
    ColorFormat_P256X8R8G8B8 = 0x00348301,
    ColorFormat_P256A8R8G8B8 = 0x0035C401,
};

// Flag tests that consumers make on a format code.
enum : uint32_t {
    ColorFormat_BytesMask = 0x1F,
    ColorFormat_AlphaFlag = 0x4000,
    ColorFormat_PaletteFlag = 0x8000,
};

// Eight constant pixels per packed format: every channel that makes the colour all
// ones, the others 0, alpha all ones. 24-bit values sit in 32-bit words.
#define GAME_COLOR_HOLDER(NAME, TYPE, BLACK, BLUE, CYAN, GREEN, MAGENTA, RED, YELLOW, WHITE) \
    struct NAME {                                                                           \
        static constexpr TYPE Black = BLACK;                                                \
        static constexpr TYPE Blue = BLUE;                                                  \
        static constexpr TYPE Cyan = CYAN;                                                  \
        static constexpr TYPE Green = GREEN;                                                \
        static constexpr TYPE Magenta = MAGENTA;                                            \
        static constexpr TYPE Red = RED;                                                    \
        static constexpr TYPE Yellow = YELLOW;                                              \
        static constexpr TYPE White = WHITE;                                                \
    }

GAME_COLOR_HOLDER(Color_R5G6B5_t, uint16_t, 0x0000, 0x001F, 0x07FF, 0x07E0, 0xF81F, 0xF800, 0xFFE0, 0xFFFF);
GAME_COLOR_HOLDER(Color_B5G6R5_t, uint16_t, 0x0000, 0xF800, 0xFFE0, 0x07E0, 0xF81F, 0x001F, 0x07FF, 0xFFFF);
GAME_COLOR_HOLDER(Color_A1R5G5B5_t, uint16_t, 0x8000, 0x801F, 0x83FF, 0x83E0, 0xFC1F, 0xFC00, 0xFFE0, 0xFFFF);
GAME_COLOR_HOLDER(Color_R5G5B5A1_t, uint16_t, 0x0001, 0x003F, 0x07FF, 0x07C1, 0xF83F, 0xF801, 0xFFC1, 0xFFFF);
GAME_COLOR_HOLDER(Color_A4R4G4B4_t, uint16_t, 0xF000, 0xF00F, 0xF0FF, 0xF0F0, 0xFF0F, 0xFF00, 0xFFF0, 0xFFFF);
GAME_COLOR_HOLDER(Color_R4G4B4A4_t, uint16_t, 0x000F, 0x00FF, 0x0FFF, 0x0F0F, 0xF0FF, 0xF00F, 0xFF0F, 0xFFFF);
GAME_COLOR_HOLDER(Color_X14R6G6B6_t, uint32_t, 0x00000000, 0x0000003F, 0x00000FFF, 0x00000FC0, 0x0003F03F, 0x0003F000, 0x0003FFC0, 0x0003FFFF);
GAME_COLOR_HOLDER(Color_R8G8B8_t, uint32_t, 0x00000000, 0x000000FF, 0x0000FFFF, 0x0000FF00, 0x00FF00FF, 0x00FF0000, 0x00FFFF00, 0x00FFFFFF);
GAME_COLOR_HOLDER(Color_B8G8R8_t, uint32_t, 0x00000000, 0x00FF0000, 0x00FFFF00, 0x0000FF00, 0x00FF00FF, 0x000000FF, 0x0000FFFF, 0x00FFFFFF);
GAME_COLOR_HOLDER(Color_X8R8G8B8_t, uint32_t, 0xFF000000, 0xFF0000FF, 0xFF00FFFF, 0xFF00FF00, 0xFFFF00FF, 0xFFFF0000, 0xFFFFFF00, 0xFFFFFFFF);
GAME_COLOR_HOLDER(Color_A8R8G8B8_t, uint32_t, 0xFF000000, 0xFF0000FF, 0xFF00FFFF, 0xFF00FF00, 0xFFFF00FF, 0xFFFF0000, 0xFFFFFF00, 0xFFFFFFFF);
GAME_COLOR_HOLDER(Color_B8G8R8A8_t, uint32_t, 0x000000FF, 0xFF0000FF, 0xFFFF00FF, 0x00FF00FF, 0xFF00FFFF, 0x0000FFFF, 0x00FFFFFF, 0xFFFFFFFF);
GAME_COLOR_HOLDER(Color_R8G8B8A8_t, uint32_t, 0x000000FF, 0x0000FFFF, 0x00FFFFFF, 0x00FF00FF, 0xFF00FFFF, 0xFF0000FF, 0xFFFF00FF, 0xFFFFFFFF);
GAME_COLOR_HOLDER(Color_A8B8G8R8_t, uint32_t, 0xFF000000, 0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFFFF00FF, 0xFF0000FF, 0xFF00FFFF, 0xFFFFFFFF);

#undef GAME_COLOR_HOLDER

// A colour as four 16.16 components A, R, G, B. Colours made from packed pixels
// run from 0 to 0xFFFF (the 8-bit value times 257); packing treats 0xFFFF and
// above as full intensity.
struct Color_ARGB_fixed {
    int32_t a;
    int32_t r;
    int32_t g;
    int32_t b;

    // Sets this colour from one pixel; a format it does not read leaves it as it was.
    void Make(ColorFormat format, const void* pixel);
};

// The same four components in the word order R, G, B, A.
struct Color_RGBA_fixed {
    int32_t r;
    int32_t g;
    int32_t b;
    int32_t a;
};

struct Color_ARGB_fixed_t {
    static const Color_ARGB_fixed m_blackf;
    static const Color_ARGB_fixed m_bluef;
    static const Color_ARGB_fixed m_cyanf;
    static const Color_ARGB_fixed m_greenf;
    static const Color_ARGB_fixed m_magentaf;
    static const Color_ARGB_fixed m_redf;
    static const Color_ARGB_fixed m_yellowf;
    static const Color_ARGB_fixed m_whitef;
};

struct Color_RGBA_fixed_t {
    static const Color_RGBA_fixed m_blackf2;
    static const Color_RGBA_fixed m_bluef2;
    static const Color_RGBA_fixed m_cyanf2;
    static const Color_RGBA_fixed m_greenf2;
    static const Color_RGBA_fixed m_magentaf2;
    static const Color_RGBA_fixed m_redf2;
    static const Color_RGBA_fixed m_yellowf2;
    static const Color_RGBA_fixed m_whitef2;
};

// Single-pixel conversions. The ConvertTo_ functions read r5g6b5, x14r6g6b6,
// r8g8b8, x8r8g8b8, a8r8g8b8, a8b8g8r8 and both fixed formats; any other source
// gives 0.
class CColor {
public:
    static uint32_t ConvertTo_R5G6B5(ColorFormat format, const void* pixel);
    static uint32_t ConvertTo_X8R8G8B8(ColorFormat format, const void* pixel);
    static uint32_t ConvertTo_A8R8G8B8(ColorFormat format, const void* pixel);
    static uint32_t ConvertTo_A8B8G8R8(ColorFormat format, const void* pixel);

    // Converts one pixel into an r5g6b5 (16-bit), x8r8g8b8, a8r8g8b8, a8b8g8r8 or
    // argb_fixed destination. 0 with nothing written for any other destination and
    // for a source the conversion cannot read.
    static int Convert(ColorFormat srcFormat, const void* src, ColorFormat dstFormat, void* dst);

    // The format's name; "unknown" for 0, null for codes that are not colour formats.
    static const char* GetFormatStr(ColorFormat format);
};

// A palette of a8r8g8b8 entries, loaded from a palette resource.
class Color_Palette : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("Color_Palette", 0);
    // PNG chunks (PLTE, optionally tRNS) without the file signature.
    static constexpr uint32_t MimePNGChunks = 0x40546F85;
    // Raw little-endian 0x??RRGGBB words.
    static constexpr uint32_t MimeRawWords = 0x40547DA2;

    Color_Palette();
    ~Color_Palette() override;

    Color_Palette(const Color_Palette&) = delete;
    Color_Palette& operator=(const Color_Palette&) = delete;

    // 1 on success; 0 leaves the palette empty.
    int Load(CInputStream& stream, unsigned int mimeKey);
    void Destroy();

    ColorFormat m_format;
    uint32_t m_count;
    uint32_t* m_pEntries;
};

static_assert(Color_Palette::kClassId == 0xA6EFB9A2, "palette class key");
