// Every software blitter against a plain per-pixel model of its definition: the
// model decodes each format through a table of bit fields and places pixels by
// formula, so a fault in a blitter's walk, conversion, test or blend shows up as
// a byte that differs somewhere in the canvas (guard bands included).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "graphics/pixels/CBlit.h"
#include "graphics/pixels/CColor.h"
#include "platform/io/CArrayInputStream.h"

namespace {

// Checks each tabled blitter by predicting the destination bytes, running the blitter and
// comparing the whole canvas. The tables pair a member function with its formats, test and blend,
// and the runners build random sources and canvases from a seeded generator, so a run can be
// repeated. The prediction has to be made before the blitter is called, because blends read the
// old destination and the call changes it. Decode, Mix and Encode are shared by the buffer, fill
// and line models, while streams need only Decode and Encode. A fatal failure leaves only the
// runner that raised it, so the tests with separate runners ask HasFatalFailure and stop.
enum Fmt {
    F_R5G6B5, F_R5G5B5A1, F_A1R5G5B5, F_R4G4B4A4, F_A4R4G4B4, F_X14R6G6B6, F_R8G8B8, F_B8G8R8,
    F_X8R8G8B8, F_A8R8G8B8, F_A8B8G8R8, F_P256X8, F_P256A8, F_P16X8, F_Z32,
};

// Bit positions and widths of A, R, G, B in the pixel read as a little-endian value.
struct Layout {
    // The braces in LayoutOf fill these fields by position: bytes first, then shift and width for
    // A, R, G and B. An alpha width of 0 means the format has no alpha, and Decode then reports
    // 255.
    int bytes;
    int aS, aW, rS, rW, gS, gW, bS, bW;
};

Layout LayoutOf(Fmt f)
{
    switch (f) {
    case F_R5G6B5: return {2, 0, 0, 11, 5, 5, 6, 0, 5};
    case F_R5G5B5A1: return {2, 0, 1, 11, 5, 6, 5, 1, 5};
    case F_A1R5G5B5: return {2, 15, 1, 10, 5, 5, 5, 0, 5};
    case F_R4G4B4A4: return {2, 0, 4, 12, 4, 8, 4, 4, 4};
    case F_A4R4G4B4: return {2, 12, 4, 8, 4, 4, 4, 0, 4};
    case F_X14R6G6B6: return {4, 0, 0, 12, 6, 6, 6, 0, 6};
    case F_R8G8B8: return {3, 0, 0, 16, 8, 8, 8, 0, 8};
    case F_B8G8R8: return {3, 0, 0, 0, 8, 8, 8, 16, 8};
    case F_X8R8G8B8: return {4, 0, 0, 16, 8, 8, 8, 0, 8};
    case F_A8R8G8B8: return {4, 24, 8, 16, 8, 8, 8, 0, 8};
    case F_A8B8G8R8: return {4, 24, 8, 0, 8, 8, 8, 16, 8};
    // Depth has a pixel size but no fields, so Encode must deal with it before it looks at the
    // layout. The palette formats in the default case likewise supply only their size of one byte.
    case F_Z32: return {4, 0, 0, 0, 0, 0, 0, 0, 0};
    default: return {1, 0, 0, 0, 0, 0, 0, 0, 0};
    }
}

struct Rgba {
    uint32_t a, r, g, b;
};

uint32_t Field(uint32_t v, int shift, int width) { return (v >> shift) & ((1u << width) - 1); }

// Brings a field to 8 bits so that full scale becomes 255. Four bits repeat themselves: 8 gives
// 136. Five bits refill from their own top: 16 gives 128 | 4 = 132. Six bits depend on the format:
// 32 gives 128 | 4 = 132 in r5g6b5 but 128 in x14r6g6b6, which repeats its two low bits instead.
uint32_t Widen(Fmt f, uint32_t c, int width)
{
    switch (width) {
    case 1: return c ? 255 : 0;
    case 4: return c * 17;
    case 5: return (c << 3) | (c >> 2);
    case 6: return f == F_X14R6G6B6 ? (((c << 2) | (c & 3)) & 0xFF) : ((c << 2) | (c >> 3));
    default: return c;
    }
}

// Going byte by byte keeps the result the same on any host byte order and at any alignment, and it
// covers the 3-byte formats, which have no integer type of their size.
uint32_t ReadLE(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t(p[i]) << (8 * i);
    return v;
}

void WriteLE(uint8_t* p, int bytes, uint32_t v)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// The 8-bit colour of a pixel; palette formats look the index up (their alpha is
// the entry's top byte for p256a, 255 for the opaque palettes).
Rgba Decode(Fmt f, uint32_t raw, const uint32_t* pal)
{
    if (f == F_P256X8 || f == F_P16X8)
        return {255, (pal[raw] >> 16) & 255, (pal[raw] >> 8) & 255, pal[raw] & 255};
    if (f == F_P256A8)
        return {pal[raw] >> 24, (pal[raw] >> 16) & 255, (pal[raw] >> 8) & 255, pal[raw] & 255};
    const Layout l = LayoutOf(f);
    return {l.aW ? Widen(f, Field(raw, l.aS, l.aW), l.aW) : 255u, Widen(f, Field(raw, l.rS, l.rW), l.rW),
            Widen(f, Field(raw, l.gS, l.gW), l.gW), Widen(f, Field(raw, l.bS, l.bW), l.bW)};
}

// Narrows by dropping low bits, with no rounding: red 128 in five bits is 128 >> 3 = 16. Palette
// formats cannot be encoded here, since an index does not follow from a colour; the stream runner
// stores the index itself.
uint32_t Encode(Fmt f, Rgba c)
{
    if (f == F_Z32)
        return (c.r << 16 | c.g << 8 | c.b);
    const Layout l = LayoutOf(f);
    uint32_t v = ((c.r >> (8 - l.rW)) << l.rS) | ((c.g >> (8 - l.gW)) << l.gS) | ((c.b >> (8 - l.bW)) << l.bS);
    // A one-bit alpha is set by any alpha but 0. Shifting as for the wider fields would turn alpha
    // 1 to 127 into 0.
    if (l.aW == 1)
        v |= (c.a != 0 ? 1u : 0u) << l.aS;
    else if (l.aW)
        v |= (c.a >> (8 - l.aW)) << l.aS;
    // The unused byte is part of the comparison: converted pixels must have it at 0xFF, whereas
    // the unused 14 bits of x14r6g6b6 stay 0.
    if (f == F_X8R8G8B8)
        v |= 0xFF000000u;
    return v;
}

enum Test { T_None, T_Key, T_Alpha };
// CA stands for the constant alpha of the descriptor and SA for the alpha of the source pixel. The
// second half names the destination factor: one minus that alpha, or one.
enum Blend { B_None, B_CAInvCA, B_CAOne, B_OneOne, B_SAInvSA, B_SAOne };
// What a blitter does when the scale is not 1:1. S_OneOnly writes nothing, S_Ignored draws as if
// it were 1:1, S_RowStep only spreads the rows apart, and S_Replicate turns each pixel into a
// block.
enum Scale { S_OneOnly, S_Ignored, S_RowStep, S_Replicate };

// The key is magenta, compared in the source format before any conversion. Bits that carry no
// colour are masked off, and a palette format compares the entry and not the index, so entries 3
// and 7 both count although their alpha differs.
bool IsKey(Fmt f, uint32_t raw, const uint32_t* pal)
{
    switch (f) {
    case F_R5G6B5: return raw == 0xF81F;
    case F_X14R6G6B6: return (raw & 0x3FFFF) == 0x3F03F;
    case F_X8R8G8B8: return (raw & 0xFFFFFF) == 0xFF00FF;
    case F_P256X8: case F_P256A8: case F_P16X8: return (pal[raw] & 0xFFFFFF) == 0xFF00FF;
    // Reports a table row that pairs a key test with a format that has no key here, where a plain
    // false would let the row pass as if nothing matched.
    default: ADD_FAILURE() << "no key for format"; return false;
    }
}

uint32_t Sat(uint32_t v) { return v > 255 ? 255 : v; }

uint32_t Mix(Blend b, uint32_t s, uint32_t d, uint32_t a)
{
    switch (b) {
    // Dividing by 256 and not 255 loses a little: full white at alpha 255 gives 65025 >> 8 = 254,
    // not 255. In five or six bits that still narrows to full scale, but in an 8-bit channel the
    // 254 shows.
    case B_CAInvCA: case B_SAInvSA: return (a * s + (255 - a) * d) >> 8;
    case B_CAOne: case B_SAOne: return Sat(d + ((a * s) >> 8));
    case B_OneOne: return Sat(d + s);
    default: return s;
    }
}

// For these blends a constant alpha of 0 makes the blitter return without writing. One-plus-one is
// among them although its sum does not use alpha.
bool Gated(Blend b) { return b == B_CAInvCA || b == B_CAOne || b == B_OneOne; }

// Works on 8-bit channels and leaves the result opaque. The alpha is passed in because its origin,
// constant or source pixel, depends on the blend.
Rgba BlendOver(Blend b, Rgba s, Rgba d, uint32_t a)
{
    return {255, Mix(b, s.r, d.r, a), Mix(b, s.g, d.g, a), Mix(b, s.b, d.b, a)};
}

std::vector<uint32_t> MakePalette(std::mt19937& rng)
{
    std::vector<uint32_t> pal(256);
    for (auto& e : pal)
        e = rng();
    // Magenta entries with and without alpha, transparent entries.
    pal[3] = 0x00FF00FF;
    pal[7] = 0x80FF00FF;
    pal[9] = 0x00123456;
    pal[11] = 0x01ABCDEF;
    return pal;
}

// Source bytes with the special values of every format sprinkled in.
void FillSource(std::vector<uint8_t>& bytes, Fmt f, std::mt19937& rng)
{
    const int bpp = LayoutOf(f).bytes;
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(rng());
    for (size_t i = 0; i + bpp <= bytes.size(); i += bpp) {
        // Pure random bytes would hit a 16-bit or wider key very rarely, so about one pixel in six
        // gets a key and one in six gets alpha 0 where the format allows it.
        const int pick = rng() % 6;
        if (pick == 0) {
            uint32_t key = 0;
            switch (f) {
            case F_R5G6B5: key = 0xF81F; break;
            // The bits above the colour are random, so a blitter that compares the whole word with
            // the key fails here.
            case F_X14R6G6B6: key = 0x3F03F | (rng() & 0xFFFC0000u); break;
            case F_X8R8G8B8: key = 0xFF00FF | (rng() & 0xFF000000u); break;
            case F_P256X8: case F_P256A8: key = (rng() & 1) ? 3 : 7; break;
            // Formats with no key get their lowest bit cleared instead, which in r5g5b5a1 is the
            // alpha bit.
            default: key = ReadLE(&bytes[i], bpp) & ~1u; break;
            }
            WriteLE(&bytes[i], bpp, key);
        } else if (pick == 1) {
            // Alpha 0 (or a transparent palette entry).
            uint32_t v = ReadLE(&bytes[i], bpp);
            switch (f) {
            case F_A1R5G5B5: v &= 0x7FFF; break;
            case F_A4R4G4B4: v &= 0x0FFF; break;
            case F_A8R8G8B8: case F_A8B8G8R8: v &= 0x00FFFFFF; break;
            case F_P256A8: v = 9; break;
            default: break;
            }
            WriteLE(&bytes[i], bpp, v);
        } else if (pick == 2 && f == F_P256A8) {
            WriteLE(&bytes[i], bpp, 11);
        }
    }
}

// ---------------------------------------------------------------------------
// Buffer blitters

struct BufferCase {
    const char* name;
    CBlit::BufferOpFn fn;
    Fmt src, dst;
    Test test;
    Blend blend;
    Scale scale;
    // The source bytes arrive unchanged, unused bits included, where Encode would set those to 0
    // or 0xFF. It needs equal pixel sizes on both sides and excludes blending, since the model
    // copies before it looks at the blend.
    bool rawCopy;
};

// Each row states what its member must do, and the model believes the row. The names do not say it
// all: how a member treats scaling, and whether it copies raw, appears only in the last two
// columns.
const BufferCase kBufferCases[] = {
    {"Buffer_R5G6B5_To_R5G6B5", &CBlit::Buffer_R5G6B5_To_R5G6B5, F_R5G6B5, F_R5G6B5, T_None, B_None, S_Replicate, true},
    {"Buffer_R5G6B5_To_R5G6B5_ColorKeyGC", &CBlit::Buffer_R5G6B5_To_R5G6B5_ColorKeyGC, F_R5G6B5, F_R5G6B5, T_Key, B_None, S_Replicate, true},
    {"Buffer_R5G6B5_To_R5G6B5_ColorKeyGC_ConstAlphaInvConstAlphaAdd", &CBlit::Buffer_R5G6B5_To_R5G6B5_ColorKeyGC_ConstAlphaInvConstAlphaAdd, F_R5G6B5, F_R5G6B5, T_Key, B_CAInvCA, S_OneOnly, false},
    {"Buffer_R5G6B5_To_R5G6B5_ColorKeyGC_ConstAlphaOneAdd", &CBlit::Buffer_R5G6B5_To_R5G6B5_ColorKeyGC_ConstAlphaOneAdd, F_R5G6B5, F_R5G6B5, T_Key, B_CAOne, S_OneOnly, false},
    {"Buffer_R5G6B5_To_R5G6B5_ColorKeyGC_OneOneAdd", &CBlit::Buffer_R5G6B5_To_R5G6B5_ColorKeyGC_OneOneAdd, F_R5G6B5, F_R5G6B5, T_Key, B_OneOne, S_OneOnly, false},
    {"Buffer_R5G6B5_To_X8R8G8B8", &CBlit::Buffer_R5G6B5_To_X8R8G8B8, F_R5G6B5, F_X8R8G8B8, T_None, B_None, S_Replicate, false},
    {"Buffer_A1R5G5B5_To_R5G6B5_SrcAlphaTest", &CBlit::Buffer_A1R5G5B5_To_R5G6B5_SrcAlphaTest, F_A1R5G5B5, F_R5G6B5, T_Alpha, B_None, S_Replicate, false},
    {"Buffer_R5G5B5A1_To_R5G5B5A1", &CBlit::Buffer_R5G5B5A1_To_R5G5B5A1, F_R5G5B5A1, F_R5G5B5A1, T_None, B_None, S_Replicate, true},
    {"Buffer_A4R4G4B4_To_R5G6B5_SrcAlphaTest", &CBlit::Buffer_A4R4G4B4_To_R5G6B5_SrcAlphaTest, F_A4R4G4B4, F_R5G6B5, T_Alpha, B_None, S_Replicate, false},
    {"Buffer_A4R4G4B4_To_R5G6B5_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd", &CBlit::Buffer_A4R4G4B4_To_R5G6B5_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd, F_A4R4G4B4, F_R5G6B5, T_Alpha, B_SAInvSA, S_OneOnly, false},
    {"Buffer_A4R4G4B4_To_R5G6B5_SrcAlphaTest_SrcAlphaOneAdd", &CBlit::Buffer_A4R4G4B4_To_R5G6B5_SrcAlphaTest_SrcAlphaOneAdd, F_A4R4G4B4, F_R5G6B5, T_Alpha, B_SAOne, S_OneOnly, false},
    {"Buffer_A4R4G4B4_To_X14R6G6B6_SrcAlphaTest", &CBlit::Buffer_A4R4G4B4_To_X14R6G6B6_SrcAlphaTest, F_A4R4G4B4, F_X14R6G6B6, T_Alpha, B_None, S_Replicate, false},
    {"Buffer_A4R4G4B4_To_X14R6G6B6_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd", &CBlit::Buffer_A4R4G4B4_To_X14R6G6B6_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd, F_A4R4G4B4, F_X14R6G6B6, T_Alpha, B_SAInvSA, S_OneOnly, false},
    {"Buffer_A4R4G4B4_To_X14R6G6B6_SrcAlphaTest_SrcAlphaOneAdd", &CBlit::Buffer_A4R4G4B4_To_X14R6G6B6_SrcAlphaTest_SrcAlphaOneAdd, F_A4R4G4B4, F_X14R6G6B6, T_Alpha, B_SAOne, S_OneOnly, false},
    {"Buffer_R4G4B4A4_To_R4G4B4A4", &CBlit::Buffer_R4G4B4A4_To_R4G4B4A4, F_R4G4B4A4, F_R4G4B4A4, T_None, B_None, S_Replicate, true},
    {"Buffer_R8G8B8_To_X8R8G8B8", &CBlit::Buffer_R8G8B8_To_X8R8G8B8, F_R8G8B8, F_X8R8G8B8, T_None, B_None, S_RowStep, false},
    {"Buffer_B8G8R8_To_B8G8R8", &CBlit::Buffer_B8G8R8_To_B8G8R8, F_B8G8R8, F_B8G8R8, T_None, B_None, S_RowStep, true},
    {"Buffer_X14R6G6B6_To_X14R6G6B6", &CBlit::Buffer_X14R6G6B6_To_X14R6G6B6, F_X14R6G6B6, F_X14R6G6B6, T_None, B_None, S_Replicate, true},
    {"Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC", &CBlit::Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC, F_X14R6G6B6, F_X14R6G6B6, T_Key, B_None, S_Replicate, true},
    {"Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC_ConstAlphaInvConstAlphaAdd", &CBlit::Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC_ConstAlphaInvConstAlphaAdd, F_X14R6G6B6, F_X14R6G6B6, T_Key, B_CAInvCA, S_OneOnly, false},
    {"Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC_ConstAlphaOneAdd", &CBlit::Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC_ConstAlphaOneAdd, F_X14R6G6B6, F_X14R6G6B6, T_Key, B_CAOne, S_OneOnly, false},
    {"Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC_OneOneAdd", &CBlit::Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC_OneOneAdd, F_X14R6G6B6, F_X14R6G6B6, T_Key, B_OneOne, S_OneOnly, false},
    {"Buffer_X8R8G8B8_To_X8R8G8B8", &CBlit::Buffer_X8R8G8B8_To_X8R8G8B8, F_X8R8G8B8, F_X8R8G8B8, T_None, B_None, S_Replicate, true},
    {"Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC", &CBlit::Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC, F_X8R8G8B8, F_X8R8G8B8, T_Key, B_None, S_Replicate, true},
    {"Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaInvConstAlphaAdd", &CBlit::Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaInvConstAlphaAdd, F_X8R8G8B8, F_X8R8G8B8, T_Key, B_CAInvCA, S_OneOnly, false},
    {"Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaOneAdd", &CBlit::Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaOneAdd, F_X8R8G8B8, F_X8R8G8B8, T_Key, B_CAOne, S_OneOnly, false},
    {"Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC_OneOneAdd", &CBlit::Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC_OneOneAdd, F_X8R8G8B8, F_X8R8G8B8, T_Key, B_OneOne, S_OneOnly, false},
    {"Buffer_A8R8G8B8_To_R5G6B5_SrcAlphaTest", &CBlit::Buffer_A8R8G8B8_To_R5G6B5_SrcAlphaTest, F_A8R8G8B8, F_R5G6B5, T_Alpha, B_None, S_RowStep, false},
    {"Buffer_A8R8G8B8_To_X8R8G8B8_SrcAlphaTest", &CBlit::Buffer_A8R8G8B8_To_X8R8G8B8_SrcAlphaTest, F_A8R8G8B8, F_X8R8G8B8, T_Alpha, B_None, S_RowStep, false},
    {"Buffer_A8R8G8B8_To_X8R8G8B8_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd", &CBlit::Buffer_A8R8G8B8_To_X8R8G8B8_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd, F_A8R8G8B8, F_X8R8G8B8, T_Alpha, B_SAInvSA, S_OneOnly, false},
    {"Buffer_A8R8G8B8_To_X8R8G8B8_SrcAlphaTest_SrcAlphaOneAdd", &CBlit::Buffer_A8R8G8B8_To_X8R8G8B8_SrcAlphaTest_SrcAlphaOneAdd, F_A8R8G8B8, F_X8R8G8B8, T_Alpha, B_SAOne, S_OneOnly, false},
    {"Buffer_A8B8G8R8_To_R5G6B5", &CBlit::Buffer_A8B8G8R8_To_R5G6B5, F_A8B8G8R8, F_R5G6B5, T_None, B_None, S_RowStep, false},
    {"Buffer_A8B8G8R8_To_R5G5B5A1", &CBlit::Buffer_A8B8G8R8_To_R5G5B5A1, F_A8B8G8R8, F_R5G5B5A1, T_None, B_None, S_RowStep, false},
    {"Buffer_A8B8G8R8_To_R4G4B4A4", &CBlit::Buffer_A8B8G8R8_To_R4G4B4A4, F_A8B8G8R8, F_R4G4B4A4, T_None, B_None, S_RowStep, false},
    {"Buffer_A8B8G8R8_To_A8B8G8R8", &CBlit::Buffer_A8B8G8R8_To_A8B8G8R8, F_A8B8G8R8, F_A8B8G8R8, T_None, B_None, S_Replicate, true},
    {"Buffer_P256X8R8G8B8_To_R5G6B5", &CBlit::Buffer_P256X8R8G8B8_To_R5G6B5, F_P256X8, F_R5G6B5, T_None, B_None, S_OneOnly, false},
    {"Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC", &CBlit::Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC, F_P256X8, F_R5G6B5, T_Key, B_None, S_OneOnly, false},
    {"Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC_ConstAlphaInvConstAlphaAdd", &CBlit::Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC_ConstAlphaInvConstAlphaAdd, F_P256X8, F_R5G6B5, T_Key, B_CAInvCA, S_OneOnly, false},
    {"Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC_ConstAlphaOneAdd", &CBlit::Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC_ConstAlphaOneAdd, F_P256X8, F_R5G6B5, T_Key, B_CAOne, S_OneOnly, false},
    {"Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC_OneOneAdd", &CBlit::Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC_OneOneAdd, F_P256X8, F_R5G6B5, T_Key, B_OneOne, S_OneOnly, false},
    {"Buffer_P256X8R8G8B8_To_X14R6G6B6", &CBlit::Buffer_P256X8R8G8B8_To_X14R6G6B6, F_P256X8, F_X14R6G6B6, T_None, B_None, S_OneOnly, false},
    {"Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC", &CBlit::Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC, F_P256X8, F_X14R6G6B6, T_Key, B_None, S_OneOnly, false},
    {"Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC_ConstAlphaInvConstAlphaAdd", &CBlit::Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC_ConstAlphaInvConstAlphaAdd, F_P256X8, F_X14R6G6B6, T_Key, B_CAInvCA, S_OneOnly, false},
    {"Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC_ConstAlphaOneAdd", &CBlit::Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC_ConstAlphaOneAdd, F_P256X8, F_X14R6G6B6, T_Key, B_CAOne, S_OneOnly, false},
    {"Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC_OneOneAdd", &CBlit::Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC_OneOneAdd, F_P256X8, F_X14R6G6B6, T_Key, B_OneOne, S_OneOnly, false},
    {"Buffer_P256X8R8G8B8_To_X8R8G8B8", &CBlit::Buffer_P256X8R8G8B8_To_X8R8G8B8, F_P256X8, F_X8R8G8B8, T_None, B_None, S_OneOnly, false},
    {"Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC", &CBlit::Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC, F_P256X8, F_X8R8G8B8, T_Key, B_None, S_OneOnly, false},
    {"Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaInvConstAlphaAdd", &CBlit::Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaInvConstAlphaAdd, F_P256X8, F_X8R8G8B8, T_Key, B_CAInvCA, S_OneOnly, false},
    {"Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaOneAdd", &CBlit::Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaOneAdd, F_P256X8, F_X8R8G8B8, T_Key, B_CAOne, S_OneOnly, false},
    {"Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC_OneOneAdd", &CBlit::Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC_OneOneAdd, F_P256X8, F_X8R8G8B8, T_Key, B_OneOne, S_OneOnly, false},
    {"BufferNoAlphaTest_A1R5G5B5_To_A1R5G5B5", &CBlit::BufferNoAlphaTest_A1R5G5B5_To_A1R5G5B5, F_A1R5G5B5, F_A1R5G5B5, T_None, B_None, S_Ignored, true},
    {"BufferNoAlphaTestNoBlending_P256A8R8G8B8_To_R5G6B5", &CBlit::BufferNoAlphaTestNoBlending_P256A8R8G8B8_To_R5G6B5, F_P256A8, F_R5G6B5, T_None, B_None, S_OneOnly, false},
    {"BufferSrcAlphaTestNoBlending_P256A8R8G8B8_To_R5G6B5", &CBlit::BufferSrcAlphaTestNoBlending_P256A8R8G8B8_To_R5G6B5, F_P256A8, F_R5G6B5, T_Alpha, B_None, S_Ignored, false},
    {"BufferSrcAlphaInvSrcAlphaAdd_P256A8R8G8B8_To_R5G6B5", &CBlit::BufferSrcAlphaInvSrcAlphaAdd_P256A8R8G8B8_To_R5G6B5, F_P256A8, F_R5G6B5, T_Alpha, B_SAInvSA, S_Ignored, false},
    {"BufferConstAlphaInvConstAlphaAdd_P256A8R8G8B8_To_R5G6B5", &CBlit::BufferConstAlphaInvConstAlphaAdd_P256A8R8G8B8_To_R5G6B5, F_P256A8, F_R5G6B5, T_None, B_CAInvCA, S_Ignored, false},
};

struct BufferRun {
    int width, height;
    bool flipX, flipY;
    uint8_t constAlpha;
    // Scales are 16.16 fixed point, so 0x10000 is 1:1 and 0x18000 is one and a half.
    int32_t scaleX, scaleY;
    bool negativeDstPitch;
    int srcShift, dstShift;  // bytes off a 4-byte boundary
};

// The canvas the model predicts after the blit.
std::vector<uint8_t> ModelBuffer(const BufferCase& c, const BufferRun& r, const std::vector<uint8_t>& src,
                                 size_t srcOrigin, int srcPitch, std::vector<uint8_t> canvas, size_t dstOrigin,
                                 int dstPitch, const uint32_t* pal)
{
    const int sb = LayoutOf(c.src).bytes;
    const int db = LayoutOf(c.dst).bytes;
    if (r.width <= 0 || r.height <= 0)
        return canvas;
    // This comes before any look at the scale or a pixel, so a gated blend with alpha 0 leaves the
    // canvas untouched in each combination of the other settings.
    if (Gated(c.blend) && r.constAlpha == 0)
        return canvas;
    const bool unit = c.scale == S_Ignored || (r.scaleX == 0x10000 && r.scaleY == 0x10000);
    int n = 1, m = 1, rowStride = 1;
    if (!unit) {
        switch (c.scale) {
        case S_OneOnly: return canvas;
        // Only the vertical scale counts and pixels are not repeated. At 3.0 the rows land on 0, 3
        // and 6; at 0.5 the step is 0 and they all land on the first row, where the last one
        // written stays.
        case S_RowStep: rowStride = r.scaleY >> 16; break;
        case S_Replicate:
            // Replication takes horizontal factors from 1 to just below 9 and vertical ones from
            // 1. Fractions are cut, so 1.5 by 1 draws like 1 by 1, while a vertical 0.5 cuts to 0
            // and draws nothing.
            if (r.scaleX < 0x10000 || r.scaleX >= 0x90000 || (r.scaleY >> 16) <= 0)
                return canvas;
            n = r.scaleX >> 16;
            m = r.scaleY >> 16;
            rowStride = m;
            break;
        default: break;
        }
    }
    for (int i = 0; i < r.height; ++i)
        for (int j = 0; j < r.width; ++j) {
            // Flipping picks the source pixel and leaves the destination walk as it is. With
            // height 3, destination row 0 reads source row 2. The order matters when the row step
            // is 0, because the last row visited is the one that remains.
            const int si = r.flipY ? r.height - 1 - i : i;
            const int sj = r.flipX ? r.width - 1 - j : j;
            const uint8_t* sp = &src[srcOrigin + ptrdiff_t(si) * srcPitch + sj * sb];
            const uint32_t raw = ReadLE(sp, sb);
            if (c.test == T_Key && IsKey(c.src, raw, pal))
                continue;
            if (c.test == T_Alpha && Decode(c.src, raw, pal).a == 0)
                continue;
            for (int k = 0; k < m; ++k)
                for (int l = 0; l < n; ++l) {
                    // At scale 2 by 3, source column 4 fills columns 8 and 9, and source row 2
                    // fills rows 6 to 8. The signed casts keep the product with a negative pitch
                    // from wrapping as an unsigned number.
                    uint8_t* dp = &canvas[dstOrigin + ptrdiff_t(i * rowStride + k) * dstPitch + (j * n + l) * db];
                    if (c.rawCopy) {
                        std::memcpy(dp, sp, sb);
                        continue;
                    }
                    const Rgba s = Decode(c.src, raw, pal);
                    uint32_t out;
                    if (c.blend == B_None) {
                        out = Encode(c.dst, s);
                    } else {
                        // The source-alpha blends use the pixel's own alpha, and for a palette
                        // source that is the alpha of its entry. The one-plus-one blend is handed
                        // the constant alpha too, but Mix does not read it.
                        const uint32_t a = (c.blend == B_SAInvSA || c.blend == B_SAOne) ? s.a : r.constAlpha;
                        out = Encode(c.dst, BlendOver(c.blend, s, Decode(c.dst, ReadLE(dp, db), pal), a));
                    }
                    WriteLE(dp, db, out);
                }
        }
    return canvas;
}

// Runs one blitter once and compares it with the model. The descriptor gets the raw width and
// height, zero or negative ones included, while the buffers are sized from values of at least 1.
void RunBufferCase(const BufferCase& c, const BufferRun& r, std::mt19937& rng)
{
    const int sb = LayoutOf(c.src).bytes;
    const int db = LayoutOf(c.dst).bytes;
    const std::vector<uint32_t> pal = MakePalette(rng);

    // An empty rectangle still needs a real canvas and valid origins, because the test is that
    // none of the canvas changes.
    const int w = r.width > 0 ? r.width : 1;
    const int h = r.height > 0 ? r.height : 1;
    // Three extra bytes a row make the source pitch differ from the row length, so a blitter that
    // runs on from one row to the next without the pitch reads the wrong pixels. They also change
    // the alignment from row to row.
    const int srcPitch = w * sb + 3;
    std::vector<uint8_t> src(size_t(srcPitch) * h + 8);
    FillSource(src, c.src, rng);
    const size_t srcOrigin = 4 + r.srcShift;

    // Room for 3x3 blocks, with a guard band of 2 pixels and 1 row all around.
    const int dstPitch = (w * 3 + 4) * db + 2;
    const int rows = h * 3 + 2;
    std::vector<uint8_t> canvas(size_t(dstPitch) * rows + 8);
    for (auto& b : canvas)
        b = uint8_t(rng());
    const int signedPitch = r.negativeDstPitch ? -dstPitch : dstPitch;
    // With a negative pitch the first row is the last one inside the guard band. For height 3
    // there are 11 rows, so it starts at row 9 and nine rows fit going up to row 1. The same
    // canvas size thus serves both directions.
    const size_t dstOrigin = size_t(r.negativeDstPitch ? dstPitch * (rows - 2) : dstPitch) + 2 * db + 4 + r.dstShift;

    // Must be taken before the blitter runs, since it starts from the canvas as it is now.
    const std::vector<uint8_t> expected =
        ModelBuffer(c, r, src, srcOrigin, srcPitch, canvas, dstOrigin, signedPitch, pal.data());

    CBlit::BufferOpDesc d;
    d.srcPitch = int16_t(srcPitch);
    d.src = &src[srcOrigin];
    d.palette = pal.data();
    d.dstPitch = int16_t(signedPitch);
    d.dst = &canvas[dstOrigin];
    d.width = r.width;
    d.height = r.height;
    d.flipX = r.flipX;
    d.flipY = r.flipY;
    d.constAlpha = r.constAlpha;
    d.scaleX = r.scaleX;
    d.scaleY = r.scaleY;
    c.fn(d);
    // Comparing the whole canvas also covers the guard pixels, the row padding and pixels that a
    // test should have skipped. The assertion returns from this function only.
    ASSERT_EQ(canvas, expected) << c.name << " w" << r.width << " h" << r.height << " flip" << r.flipX << r.flipY
                                << " a" << int(r.constAlpha) << " scale " << std::hex << r.scaleX << "," << r.scaleY
                                << " neg" << r.negativeDstPitch;
}

TEST(BufferBlit, EveryMemberMatchesTheModel)
{
    std::mt19937 rng(1234);
    const int32_t one = 0x10000;
    // After the exact factors come the edges: 9.0 is the first width factor that replication
    // refuses, 1.5 is cut to 1, a height factor of 0.5 or 0 is below one row, and 0.5 in width is
    // below one pixel. The canvas has room for factors up to 3, so a larger accepted factor would
    // need a larger canvas.
    const struct { int32_t x, y; } scales[] = {
        {one, one}, {2 * one, 3 * one}, {2 * one, 2 * one}, {3 * one, one}, {one, 2 * one},
        {0x90000, one}, {one + one / 2, one}, {one, one / 2}, {one / 2, one}, {2 * one, 0},
    };
    for (const BufferCase& c : kBufferCases)
        for (int flips = 0; flips < 4; ++flips)
            for (uint8_t alpha : {uint8_t(0), uint8_t(1), uint8_t(128), uint8_t(255)})
                for (const auto& s : scales)
                    for (int shift = 0; shift < 2; ++shift) {
                        // The second pass changes three things at once: negative pitch, source
                        // moved by 2 bytes and destination moved by 2 bytes. The first pass has
                        // none of them, which keeps the number of runs at 320 for each blitter.
                        const BufferRun r{5, 3, (flips & 1) != 0, (flips & 2) != 0, alpha, s.x, s.y, shift == 1,
                                          shift * 2, shift * 2};
                        RunBufferCase(c, r, rng);
                        if (HasFatalFailure())
                            return;
                    }
}

TEST(BufferBlit, EmptyRectanglesWriteNothing)
{
    std::mt19937 rng(99);
    for (const BufferCase& c : kBufferCases)
        for (int w : {0, -1, 3})
            for (int h : {0, -2, 2}) {
                // Leaves out the one pair with a real area, 3 by 2, so eight empty shapes remain.
                // Alpha 255 and scale 1:1 make sure that only the size can be what stops the
                // blitter.
                if (w > 0 && h > 0)
                    continue;
                RunBufferCase(c, BufferRun{w, h, false, false, 255, 0x10000, 0x10000, false, 0, 0}, rng);
                if (HasFatalFailure())
                    return;
            }
}

// The registered copy of a row of three 16-bit pixels, mirrored, gives the same
// pixels whether the row starts on a 4-byte boundary or not.
TEST(BufferBlit, MirroredRowIndependentOfAlignment)
{
    for (int offset : {0, 2}) {
        // The arrays are aligned to 4 bytes so that offset 0 is surely on a boundary and offset 2
        // surely is not. Three pixels leave an odd one over for code that moves two at a time.
        alignas(4) uint8_t src[16] = {};
        alignas(4) uint8_t dst[16] = {};
        const uint16_t abc[3] = {0x1111, 0x2222, 0x3333};
        std::memcpy(src + offset, abc, sizeof abc);
        CBlit::BufferOpDesc d{};
        d.srcPitch = 6;
        d.src = src + offset;
        d.dstPitch = 6;
        d.dst = dst + offset;
        d.width = 3;
        d.height = 1;
        d.flipX = 1;
        d.scaleX = d.scaleY = 0x10000;
        CBlit::Buffer_R5G6B5_To_R5G6B5(d);
        uint16_t out[3];
        std::memcpy(out, dst + offset, sizeof out);
        EXPECT_EQ(out[0], 0x3333);
        EXPECT_EQ(out[1], 0x2222);
        EXPECT_EQ(out[2], 0x1111);
    }
}

// Worked values: constant alpha 128 of full red over black narrows to 15; white
// over white stays white; a8b8g8r8 alpha 0 still writes, with alpha bit 0.
TEST(BufferBlit, WorkedValues)
{
    uint16_t src = 0xF800, dst = 0x0000;
    CBlit::BufferOpDesc d{};
    d.src = &src;
    d.dst = &dst;
    d.width = d.height = 1;
    d.constAlpha = 128;
    d.scaleX = d.scaleY = 0x10000;
    CBlit::Buffer_R5G6B5_To_R5G6B5_ColorKeyGC_ConstAlphaInvConstAlphaAdd(d);
    // 128 * 255 = 32640, shifted by 8 gives 127, and 127 >> 3 = 15.
    EXPECT_EQ(dst >> 11, 15);
    src = dst = 0xFFFF;
    // 77 and its complement 178 add up to 255, so white over white gives 65025 >> 8 = 254 in each
    // channel, which narrows back to 31, 63 and 31.
    d.constAlpha = 77;
    CBlit::Buffer_R5G6B5_To_R5G6B5_ColorKeyGC_ConstAlphaInvConstAlphaAdd(d);
    EXPECT_EQ(dst, 0xFFFF);

    const uint8_t rgba[4] = {0xFF, 0xFF, 0xFF, 0x00};
    uint16_t out = 0x1234;
    d.src = rgba;
    d.dst = &out;
    CBlit::Buffer_A8B8G8R8_To_R5G5B5A1(d);
    // The three colour fields are full and only bit 0, the alpha, is clear. The old 0x1234 is
    // gone, which shows that this conversion does not skip transparent pixels.
    EXPECT_EQ(out, 0xFFFE);
}

// ---------------------------------------------------------------------------
// Stream blitters

struct StreamCase {
    const char* name;
    CBlit::StreamOpFn fn;
    Fmt src, dst;
};

// Stream rows have no test or blend column, because the key is switched by the descriptor and
// stream blitters do not blend in this model.
const StreamCase kStreamCases[] = {
    {"Stream_P256X8R8G8B8_To_P256X8R8G8B8_ColorKeyE", &CBlit::Stream_P256X8R8G8B8_To_P256X8R8G8B8_ColorKeyE, F_P256X8, F_P256X8},
    {"Stream_P256X8R8G8B8_To_A8B8G8R8_ColorKeyE", &CBlit::Stream_P256X8R8G8B8_To_A8B8G8R8_ColorKeyE, F_P256X8, F_A8B8G8R8},
    {"Stream_P256X8R8G8B8_To_X8R8G8B8_ColorKeyE", &CBlit::Stream_P256X8R8G8B8_To_X8R8G8B8_ColorKeyE, F_P256X8, F_X8R8G8B8},
    {"Stream_P256X8R8G8B8_To_B8G8R8_ColorKeyE", &CBlit::Stream_P256X8R8G8B8_To_B8G8R8_ColorKeyE, F_P256X8, F_B8G8R8},
    {"Stream_P256X8R8G8B8_To_X14R6G6B6_ColorKeyE", &CBlit::Stream_P256X8R8G8B8_To_X14R6G6B6_ColorKeyE, F_P256X8, F_X14R6G6B6},
    {"Stream_P256X8R8G8B8_To_A4R4G4B4_ColorKeyE", &CBlit::Stream_P256X8R8G8B8_To_A4R4G4B4_ColorKeyE, F_P256X8, F_A4R4G4B4},
    {"Stream_P256X8R8G8B8_To_R5G5B5A1_ColorKeyE", &CBlit::Stream_P256X8R8G8B8_To_R5G5B5A1_ColorKeyE, F_P256X8, F_R5G5B5A1},
    {"Stream_P256X8R8G8B8_To_A1R5G5B5_ColorKeyE", &CBlit::Stream_P256X8R8G8B8_To_A1R5G5B5_ColorKeyE, F_P256X8, F_A1R5G5B5},
    {"Stream_P256X8R8G8B8_To_R5G6B5_ColorKeyE", &CBlit::Stream_P256X8R8G8B8_To_R5G6B5_ColorKeyE, F_P256X8, F_R5G6B5},
    {"Stream_P16X8R8G8B8_To_P256X8R8G8B8_ColorKeyE", &CBlit::Stream_P16X8R8G8B8_To_P256X8R8G8B8_ColorKeyE, F_P16X8, F_P256X8},
    {"Stream_P16X8R8G8B8_To_A8B8G8R8_ColorKeyE", &CBlit::Stream_P16X8R8G8B8_To_A8B8G8R8_ColorKeyE, F_P16X8, F_A8B8G8R8},
    {"Stream_P16X8R8G8B8_To_X8R8G8B8_ColorKeyE", &CBlit::Stream_P16X8R8G8B8_To_X8R8G8B8_ColorKeyE, F_P16X8, F_X8R8G8B8},
    {"Stream_P16X8R8G8B8_To_B8G8R8_ColorKeyE", &CBlit::Stream_P16X8R8G8B8_To_B8G8R8_ColorKeyE, F_P16X8, F_B8G8R8},
    {"Stream_P16X8R8G8B8_To_X14R6G6B6_ColorKeyE", &CBlit::Stream_P16X8R8G8B8_To_X14R6G6B6_ColorKeyE, F_P16X8, F_X14R6G6B6},
    {"Stream_P16X8R8G8B8_To_R5G5B5A1_ColorKeyE", &CBlit::Stream_P16X8R8G8B8_To_R5G5B5A1_ColorKeyE, F_P16X8, F_R5G5B5A1},
    {"Stream_P16X8R8G8B8_To_A1R5G5B5_ColorKeyE", &CBlit::Stream_P16X8R8G8B8_To_A1R5G5B5_ColorKeyE, F_P16X8, F_A1R5G5B5},
    {"Stream_P16X8R8G8B8_To_R5G6B5_ColorKeyE", &CBlit::Stream_P16X8R8G8B8_To_R5G6B5_ColorKeyE, F_P16X8, F_R5G6B5},
    {"Stream_R8G8B8_To_A8B8G8R8_ColorKeyE", &CBlit::Stream_R8G8B8_To_A8B8G8R8_ColorKeyE, F_R8G8B8, F_A8B8G8R8},
    {"Stream_R8G8B8_To_A8R8G8B8_ColorKeyE", &CBlit::Stream_R8G8B8_To_A8R8G8B8_ColorKeyE, F_R8G8B8, F_A8R8G8B8},
    {"Stream_R8G8B8_To_X8R8G8B8_ColorKeyE", &CBlit::Stream_R8G8B8_To_X8R8G8B8_ColorKeyE, F_R8G8B8, F_X8R8G8B8},
    {"Stream_R8G8B8_To_B8G8R8_ColorKeyE", &CBlit::Stream_R8G8B8_To_B8G8R8_ColorKeyE, F_R8G8B8, F_B8G8R8},
    {"Stream_R8G8B8_To_X14R6G6B6_ColorKeyE", &CBlit::Stream_R8G8B8_To_X14R6G6B6_ColorKeyE, F_R8G8B8, F_X14R6G6B6},
    {"Stream_R8G8B8_To_R5G5B5A1_ColorKeyE", &CBlit::Stream_R8G8B8_To_R5G5B5A1_ColorKeyE, F_R8G8B8, F_R5G5B5A1},
    {"Stream_R8G8B8_To_A1R5G5B5_ColorKeyE", &CBlit::Stream_R8G8B8_To_A1R5G5B5_ColorKeyE, F_R8G8B8, F_A1R5G5B5},
    {"Stream_R8G8B8_To_R5G6B5_ColorKeyE", &CBlit::Stream_R8G8B8_To_R5G6B5_ColorKeyE, F_R8G8B8, F_R5G6B5},
    {"Stream_A8R8G8B8_To_A8B8G8R8_ColorKeyE", &CBlit::Stream_A8R8G8B8_To_A8B8G8R8_ColorKeyE, F_A8R8G8B8, F_A8B8G8R8},
    {"Stream_A8R8G8B8_To_A8R8G8B8_ColorKeyE", &CBlit::Stream_A8R8G8B8_To_A8R8G8B8_ColorKeyE, F_A8R8G8B8, F_A8R8G8B8},
    {"Stream_A8R8G8B8_To_R4G4B4A4_ColorKeyE", &CBlit::Stream_A8R8G8B8_To_R4G4B4A4_ColorKeyE, F_A8R8G8B8, F_R4G4B4A4},
    {"Stream_A8R8G8B8_To_A4R4G4B4_ColorKeyE", &CBlit::Stream_A8R8G8B8_To_A4R4G4B4_ColorKeyE, F_A8R8G8B8, F_A4R4G4B4},
    {"Stream_A8R8G8B8_To_R5G6B5_ColorKeyE", &CBlit::Stream_A8R8G8B8_To_R5G6B5_ColorKeyE, F_A8R8G8B8, F_R5G6B5},
};

// Reads the source as the framework's streams do: a pixel is either all there or
// zeros with the error set, and after an error everything is zeros.
class ModelStream {
public:
    // Keeps a reference, so the byte vector must outlive the model. The length is separate from
    // the vector's size, which lets a run pretend that the stream ends early.
    ModelStream(const std::vector<uint8_t>& bytes, size_t length) : m_bytes(bytes), m_length(length) {}
    std::vector<uint8_t> Read(unsigned n)
    {
        std::vector<uint8_t> out(n, 0);
        // A read that does not fit takes nothing and does not move the position. With 10 bytes and
        // 4-byte pixels, two reads succeed and the third gives four zeros, not two bytes and two
        // zeros.
        if (m_error || m_pos + n > m_length) {
            m_error = true;
            return out;
        }
        std::memcpy(out.data(), &m_bytes[m_pos], n);
        m_pos += n;
        return out;
    }
    // A skip past the end sets the same error, so all pixels of the following rows read as zeros.
    void Skip(unsigned n)
    {
        if (m_error || m_pos + n > m_length)
            m_error = true;
        else
            m_pos += n;
    }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_length;
    size_t m_pos = 0;
    bool m_error = false;
};

// The short-stream test fills these fields by position, so a new or moved field changes the
// meaning of its runs.
struct StreamRun {
    int width, height;
    unsigned skip;
    bool keyOn, transpose, mirrorX, mirrorY, swap, negativePitch;
    size_t truncateTo;  // 0: the whole source
};

void RunStreamCase(const StreamCase& c, const StreamRun& r, std::mt19937& rng)
{
    const std::vector<uint32_t> pal = MakePalette(rng);
    const int db = c.dst == F_P256X8 ? 1 : LayoutOf(c.dst).bytes;
    const int w = r.width > 0 ? r.width : 0;
    // Two 4-bit pixels share a byte and each row starts on a new one, so a width of 5 takes 3
    // bytes.
    const unsigned rowBytes = c.src == F_P16X8 ? (w + 1) / 2 : w * (c.src == F_P256X8 ? 1 : LayoutOf(c.src).bytes);

    // One spare byte keeps the vector from being empty when there are no rows, and the normal
    // stream length leaves it out.
    std::vector<uint8_t> bytes((rowBytes + r.skip) * (r.height > 0 ? r.height : 0) + 1);
    for (auto& b : bytes)
        b = uint8_t(rng());
    // Key-coloured pixels: magenta palette indexes and magenta true-colour pixels.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4 + rng() % 7) {
        if (c.src == F_P256X8)
            bytes[i] = 3;
        else if (c.src == F_P16X8)
            bytes[i] = 0x37;
        else {
            bytes[i] = 0xFF;
            bytes[i + 1] = 0x00;
            bytes[i + 2] = 0xFF;
        }
    }
    const size_t length = r.truncateTo ? r.truncateTo : bytes.size() - 1;
    const uint32_t key = 0xFF00FF;

    // The destination: the placed image with guard pixels around it.
    const int outW = r.transpose ? r.height : w;
    const int outH = r.transpose ? w : r.height;
    const int pitch = (outW + 2) * db + 1;
    const int rows = outH + 2;
    std::vector<uint8_t> canvas(size_t(pitch) * rows);
    for (auto& b : canvas)
        b = uint8_t(rng());
    const int signedPitch = r.negativePitch ? -pitch : pitch;
    // Starts one row and one pixel inside the canvas, or on the last inner row when the pitch is
    // negative, so the guard surrounds the image in both cases.
    const size_t origin = size_t(r.negativePitch ? pitch * (rows - 2) : pitch) + db;
    std::vector<uint8_t> expected = canvas;

    ModelStream model(bytes, length);
    for (int i = 0; i < r.height; ++i) {
        // Holds the byte whose low half the next odd column will use. It starts afresh with each
        // row, so the unused half at the end of an odd-width row is dropped and not carried over.
        uint8_t packed = 0;
        for (int j = 0; j < w; ++j) {
            uint32_t index = 0;
            Rgba color;
            if (c.src == F_P256X8 || c.src == F_P16X8) {
                if (c.src == F_P256X8)
                    index = model.Read(1)[0];
                else if (j % 2 == 0)
                    index = (packed = model.Read(1)[0]) >> 4;
                else
                    index = packed & 15;
                color = Decode(F_P256X8, index, pal.data());
            } else if (c.src == F_R8G8B8) {
                const std::vector<uint8_t> p = model.Read(3);
                // The bytes are stored blue first, and the missing alpha counts as opaque.
                color = {255, p[2], p[1], p[0]};
            } else {
                const std::vector<uint8_t> p = model.Read(4);
                // With swapping on, the first byte is the top one, alpha. Of the source formats
                // only this 4-byte one is affected, since the others are read as single bytes.
                const uint32_t v = r.swap ? (uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]) : ReadLE(p.data(), 4);
                color = Decode(F_A8R8G8B8, v, pal.data());
            }
            // The pixel has already been taken from the stream, so a keyed one leaves a gap in the
            // image but does not shift those after it. Alpha plays no part in the comparison.
            if (r.keyOn && (color.r << 16 | color.g << 8 | color.b) == key)
                continue;
            int x, y;
            if (!r.transpose) {
                // Mirroring always refers to the destination axes. For a 5 by 3 source, the pixel
                // in row 2, column 4 goes to x 4, y 2; transposed it goes to x 2, y 4, and with
                // mirrorX added to x 0, y 4.
                x = r.mirrorX ? w - 1 - j : j;
                y = r.mirrorY ? r.height - 1 - i : i;
            } else {
                x = r.mirrorX ? r.height - 1 - i : i;
                y = r.mirrorY ? w - 1 - j : j;
            }
            uint8_t* dp = &expected[origin + ptrdiff_t(y) * signedPitch + x * db];
            // An indexed destination gets the index as it was read. The palette is needed only to
            // see whether the entry has the key colour.
            if (c.dst == F_P256X8)
                *dp = uint8_t(index);
            else
                WriteLE(dp, db, Encode(c.dst, color));
        }
        // The skip follows each row, the last and empty ones included, and takes effect even if
        // all pixels of the row were keyed out.
        if (r.skip)
            model.Skip(r.skip);
    }

    CArrayInputStream stream;
    stream.Open(bytes.data(), unsigned(length));
    stream.m_bSwap = r.swap ? 1 : 0;
    CBlit::StreamOpDesc d;
    d.stream = &stream;
    d.skip = r.skip;
    d.palette = pal.data();
    d.dstPitch = int16_t(signedPitch);
    d.dst = &canvas[origin];
    d.width = r.width;
    d.height = r.height;
    d.colorKey = key;
    d.colorKeyOn = r.keyOn;
    d.transpose = r.transpose;
    d.mirrorX = r.mirrorX;
    d.mirrorY = r.mirrorY;
    c.fn(d);
    ASSERT_EQ(canvas, expected) << c.name << " w" << r.width << " h" << r.height << " skip" << r.skip << " key"
                                << r.keyOn << " t" << r.transpose << " mx" << r.mirrorX << " my" << r.mirrorY
                                << " trunc" << r.truncateTo;
}

TEST(StreamBlit, EveryMemberMatchesTheModel)
{
    std::mt19937 rng(4321);
    for (const StreamCase& c : kStreamCases)
        for (int placement = 0; placement < 8; ++placement)
            for (int variant = 0; variant < 4; ++variant) {
                StreamRun r{};
                r.width = variant == 3 ? 600 : 5;  // a row longer than one read-ahead block
                r.height = 3;
                r.skip = variant & 1 ? 3 : 0;
                r.keyOn = variant != 0;
                r.transpose = placement & 1;
                r.mirrorX = (placement & 2) != 0;
                r.mirrorY = (placement & 4) != 0;
                r.swap = variant == 2;
                r.negativePitch = variant == 1;
                RunStreamCase(c, r, rng);
                if (HasFatalFailure())
                    return;
            }
}

TEST(StreamBlit, ShortStreamsAndEmptyRows)
{
    std::mt19937 rng(77);
    for (const StreamCase& c : kStreamCases) {
        // The cuts end a stream at different points inside a pixel or a row. From there on
        // true-colour sources yield black and palette sources yield entry 0, and those pixels are
        // still written unless they match the key.
        for (size_t cut : {size_t(1), size_t(7), size_t(10), size_t(16)}) {
            RunStreamCase(c, StreamRun{5, 3, 2, true, false, false, false, false, false, cut}, rng);
            if (HasFatalFailure())
                return;
        }
        // A long row cut in its middle, beyond the first read-ahead block.
        RunStreamCase(c, StreamRun{700, 2, 0, false, false, false, false, false, false, 1700}, rng);
        // No columns but two rows, so only the skips move the stream. The run after it has no rows
        // at all, and the canvas must stay as it was in both.
        RunStreamCase(c, StreamRun{0, 2, 4, true, false, false, false, false, false, 0}, rng);
        RunStreamCase(c, StreamRun{5, 0, 4, true, false, false, false, false, false, 0}, rng);
        if (HasFatalFailure())
            return;
    }
}

// Width 0 still skips after each row; height 0 touches nothing.
TEST(StreamBlit, SkipCountsRows)
{
    const uint8_t bytes[10] = {};
    CArrayInputStream stream;
    stream.Open(bytes, sizeof bytes);
    CBlit::StreamOpDesc d{};
    d.stream = &stream;
    d.skip = 3;
    d.width = 0;
    d.height = 2;
    CBlit::Stream_R8G8B8_To_R5G6B5_ColorKeyE(d);
    // Two rows of 3 skipped bytes leave 4 of 10. The second call has no rows, so the count stays
    // at 4. No destination is set, as neither call has a pixel to write.
    EXPECT_EQ(stream.Available(), 4u);
    d.height = 0;
    CBlit::Stream_R8G8B8_To_R5G6B5_ColorKeyE(d);
    EXPECT_EQ(stream.Available(), 4u);
}

TEST(StreamBlit, WorkedValues)
{
    // r8g8b8 bytes 64, 128, 255 (blue, green, red) into r5g6b5.
    const uint8_t bgr[3] = {64, 128, 255};
    CArrayInputStream stream;
    stream.Open(bgr, 3);
    uint16_t out = 0;
    CBlit::StreamOpDesc d{};
    d.stream = &stream;
    d.dst = &out;
    d.width = d.height = 1;
    CBlit::Stream_R8G8B8_To_R5G6B5_ColorKeyE(d);
    // Red 255 >> 3 = 31, green 128 >> 2 = 32 and blue 64 >> 3 = 8.
    EXPECT_EQ(out, (31 << 11) | (32 << 5) | 8);

    // a8r8g8b8 alpha 128, red 255, green 128, blue 64.
    const uint8_t argb[4] = {64, 128, 255, 128};
    stream.Open(argb, 4);
    CBlit::Stream_A8R8G8B8_To_R4G4B4A4_ColorKeyE(d);
    // The top four bits of each channel are F, 8 and 4 for the colours and 8 for alpha. Here alpha
    // comes last; in a4r4g4b4 below it comes first and gives 0x8F84.
    EXPECT_EQ(out, 0xF848);
    // The blitter has used up the four bytes, so the stream is opened again before the next
    // conversion.
    stream.Open(argb, 4);
    CBlit::Stream_A8R8G8B8_To_A4R4G4B4_ColorKeyE(d);
    EXPECT_EQ(out, 0x8F84);

    // A magenta a8r8g8b8 pixel is keyed whatever its alpha.
    const uint8_t magenta[4] = {0xFF, 0x00, 0xFF, 0x12};
    stream.Open(magenta, 4);
    // A marker value: if the pixel is keyed out, nothing is written and the marker survives.
    out = 0x5555;
    d.colorKey = 0xFF00FF;
    d.colorKeyOn = 1;
    CBlit::Stream_A8R8G8B8_To_R5G6B5_ColorKeyE(d);
    EXPECT_EQ(out, 0x5555);
}

// ---------------------------------------------------------------------------
// Rectangle fills and lines

struct FillCase {
    const char* name;
    CBlit::RectangleOpFn fn;
    Fmt dst;
    // A set flag means that a colour with alpha 0 leaves the whole rectangle alone. Unlike in the
    // buffer blitters there is one colour for all pixels, so the test is made once.
    bool alphaTest;
    Blend blend;
};

// The rows that blend all have the alpha test too, so the model never blends a colour with alpha
// 0.
const FillCase kFillCases[] = {
    {"Rectangle_To_Z32", &CBlit::Rectangle_To_Z32, F_Z32, false, B_None},
    {"Rectangle_To_A8B8G8R8", &CBlit::Rectangle_To_A8B8G8R8, F_A8B8G8R8, false, B_None},
    {"Rectangle_To_X8R8G8B8", &CBlit::Rectangle_To_X8R8G8B8, F_X8R8G8B8, false, B_None},
    {"Rectangle_To_X8R8G8B8_SrcAlphaTest", &CBlit::Rectangle_To_X8R8G8B8_SrcAlphaTest, F_X8R8G8B8, true, B_None},
    {"Rectangle_To_X8R8G8B8_SrcAlphaTest_OneOneAdd", &CBlit::Rectangle_To_X8R8G8B8_SrcAlphaTest_OneOneAdd, F_X8R8G8B8, true, B_OneOne},
    {"Rectangle_To_X8R8G8B8_SrcAlphaTest_SrcAlphaOneAdd", &CBlit::Rectangle_To_X8R8G8B8_SrcAlphaTest_SrcAlphaOneAdd, F_X8R8G8B8, true, B_SAOne},
    {"Rectangle_To_X8R8G8B8_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd", &CBlit::Rectangle_To_X8R8G8B8_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd, F_X8R8G8B8, true, B_SAInvSA},
    {"Rectangle_To_B8G8R8", &CBlit::Rectangle_To_B8G8R8, F_B8G8R8, false, B_None},
    {"Rectangle_To_X14R6G6B6", &CBlit::Rectangle_To_X14R6G6B6, F_X14R6G6B6, false, B_None},
    {"Rectangle_To_X14R6G6B6_SrcAlphaTest", &CBlit::Rectangle_To_X14R6G6B6_SrcAlphaTest, F_X14R6G6B6, true, B_None},
    {"Rectangle_To_X14R6G6B6_SrcAlphaTest_OneOneAdd", &CBlit::Rectangle_To_X14R6G6B6_SrcAlphaTest_OneOneAdd, F_X14R6G6B6, true, B_OneOne},
    {"Rectangle_To_X14R6G6B6_SrcAlphaTest_SrcAlphaOneAdd", &CBlit::Rectangle_To_X14R6G6B6_SrcAlphaTest_SrcAlphaOneAdd, F_X14R6G6B6, true, B_SAOne},
    {"Rectangle_To_X14R6G6B6_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd", &CBlit::Rectangle_To_X14R6G6B6_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd, F_X14R6G6B6, true, B_SAInvSA},
    {"Rectangle_To_R4G4B4A4", &CBlit::Rectangle_To_R4G4B4A4, F_R4G4B4A4, false, B_None},
    {"Rectangle_To_R5G5B5A1", &CBlit::Rectangle_To_R5G5B5A1, F_R5G5B5A1, false, B_None},
    {"Rectangle_To_R5G6B5", &CBlit::Rectangle_To_R5G6B5, F_R5G6B5, false, B_None},
    {"Rectangle_To_R5G6B5_SrcAlphaTest", &CBlit::Rectangle_To_R5G6B5_SrcAlphaTest, F_R5G6B5, true, B_None},
    {"Rectangle_To_R5G6B5_SrcAlphaTest_OneOneAdd", &CBlit::Rectangle_To_R5G6B5_SrcAlphaTest_OneOneAdd, F_R5G6B5, true, B_OneOne},
    {"Rectangle_To_R5G6B5_SrcAlphaTest_SrcAlphaOneAdd", &CBlit::Rectangle_To_R5G6B5_SrcAlphaTest_SrcAlphaOneAdd, F_R5G6B5, true, B_SAOne},
    {"Rectangle_To_R5G6B5_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd", &CBlit::Rectangle_To_R5G6B5_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd, F_R5G6B5, true, B_SAInvSA},
};

struct LineCase {
    const char* name;
    CBlit::LineOpFn fn;
    Fmt dst;
    bool alphaTest;
    Blend blend;
};

const LineCase kLineCases[] = {
    {"Line_To_X8R8G8B8", &CBlit::Line_To_X8R8G8B8, F_X8R8G8B8, false, B_None},
    {"Line_To_X8R8G8B8_SrcAlphaTest", &CBlit::Line_To_X8R8G8B8_SrcAlphaTest, F_X8R8G8B8, true, B_None},
    {"Line_To_X8R8G8B8_SrcAlphaTest_OneOneAdd", &CBlit::Line_To_X8R8G8B8_SrcAlphaTest_OneOneAdd, F_X8R8G8B8, true, B_OneOne},
    {"Line_To_X8R8G8B8_SrcAlphaTest_SrcAlphaOneAdd", &CBlit::Line_To_X8R8G8B8_SrcAlphaTest_SrcAlphaOneAdd, F_X8R8G8B8, true, B_SAOne},
    {"Line_To_X8R8G8B8_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd", &CBlit::Line_To_X8R8G8B8_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd, F_X8R8G8B8, true, B_SAInvSA},
    {"Line_To_X14R6G6B6", &CBlit::Line_To_X14R6G6B6, F_X14R6G6B6, false, B_None},
    {"Line_To_X14R6G6B6_SrcAlphaTest", &CBlit::Line_To_X14R6G6B6_SrcAlphaTest, F_X14R6G6B6, true, B_None},
    {"Line_To_X14R6G6B6_SrcAlphaTest_OneOneAdd", &CBlit::Line_To_X14R6G6B6_SrcAlphaTest_OneOneAdd, F_X14R6G6B6, true, B_OneOne},
    {"Line_To_X14R6G6B6_SrcAlphaTest_SrcAlphaOneAdd", &CBlit::Line_To_X14R6G6B6_SrcAlphaTest_SrcAlphaOneAdd, F_X14R6G6B6, true, B_SAOne},
    {"Line_To_X14R6G6B6_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd", &CBlit::Line_To_X14R6G6B6_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd, F_X14R6G6B6, true, B_SAInvSA},
    {"Line_To_R5G6B5", &CBlit::Line_To_R5G6B5, F_R5G6B5, false, B_None},
    {"Line_To_R5G6B5_SrcAlphaTest", &CBlit::Line_To_R5G6B5_SrcAlphaTest, F_R5G6B5, true, B_None},
    {"Line_To_R5G6B5_SrcAlphaTest_OneOneAdd", &CBlit::Line_To_R5G6B5_SrcAlphaTest_OneOneAdd, F_R5G6B5, true, B_OneOne},
    {"Line_To_R5G6B5_SrcAlphaTest_SrcAlphaOneAdd", &CBlit::Line_To_R5G6B5_SrcAlphaTest_SrcAlphaOneAdd, F_R5G6B5, true, B_SAOne},
    {"Line_To_R5G6B5_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd", &CBlit::Line_To_R5G6B5_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd, F_R5G6B5, true, B_SAInvSA},
};

// Fill values in several formats, with the a8r8g8b8 colour each stands for.
struct FillValue {
    RSBFormat format;
    uint8_t bytes[16];
    uint32_t argb;
};

std::vector<FillValue> FillValues()
{
    std::vector<FillValue> v;
    auto add = [&](RSBFormat f, const void* p, size_t n, uint32_t argb) {
        FillValue fv{f, {}, argb};
        std::memcpy(fv.bytes, p, n);
        v.push_back(fv);
    };
    // These cover an opaque colour, transparent magenta, the smallest alpha that is not
    // transparent, a middle alpha and white at full scale.
    for (uint32_t word : {0xFFFF0000u, 0x00FF00FFu, 0x01336699u, 0x80C0A080u, 0xFFFFFFFFu}) {
        add(ColorFormat_A8R8G8B8, &word, 4, word);
    }
    const uint16_t rgb565 = 0x07E0;  // green 63 widens to 255
    add(ColorFormat_R5G6B5, &rgb565, 2, 0xFF00FF00u);
    // The word is its own expected value. A depth target keeps its low 24 bits, and a colour
    // target reads it as alpha A1, red B2, green C3, blue D4.
    const uint32_t depth = 0xA1B2C3D4u;
    add(RSBFormat_Z32, &depth, 4, depth);
    // 1.0 becomes 255 and 0.5 becomes 128, while the negative green is held at 0 and the blue of
    // 2.0 at 255.
    const int32_t fixed[4] = {0x10000, 0x8000, -5, 0x20000};  // a, r, g, b
    add(ColorFormat_ARGB_Fixed, fixed, sizeof fixed, 0xFF8000FFu);
    const uint16_t unknown = 0xFFFF;  // a format the conversion does not read
    // The expected colour is transparent black, so fills with an alpha test write nothing and the
    // others write 0 in the colour bits.
    add(ColorFormat_R4G4B4A4, &unknown, 2, 0);
    return v;
}

Rgba Channels(uint32_t argb) { return {argb >> 24, (argb >> 16) & 255, (argb >> 8) & 255, argb & 255}; }

// The pixel the model predicts for colour c over the old pixel.
uint32_t ModelPut(Fmt dst, bool alphaTest, Blend blend, uint32_t c, uint32_t old)
{
    (void)alphaTest;
    if (blend == B_None)
        return Encode(dst, Channels(c));
    const Rgba s = Channels(c);
    return Encode(dst, BlendOver(blend, s, Decode(dst, old, nullptr), s.a));
}

TEST(RectangleBlit, EveryMemberMatchesTheModel)
{
    std::mt19937 rng(555);
    for (const FillCase& c : kFillCases)
        for (const FillValue& v : FillValues())
            for (int shape = 0; shape < 5; ++shape) {
                const int db = LayoutOf(c.dst).bytes;
                // The shapes are 1 by 2, 3 by 3, 5 by 4 with a negative pitch, 0 by 5 and 9 by 0.
                // The last two must leave the canvas as it was.
                const int w = shape == 3 ? 0 : 1 + shape * 2;
                const int h = shape == 4 ? 0 : 2 + shape;
                const bool negative = shape == 2;
                const int pitch = (w + 3) * db + 2;
                const int rows = h + 2;
                std::vector<uint8_t> canvas(size_t(pitch) * rows);
                for (auto& b : canvas)
                    b = uint8_t(rng());
                // Shapes with an odd number start 2 bytes later, which changes the alignment for
                // 4-byte pixels. The three spare pixels and two spare bytes in the pitch leave
                // room for that.
                const size_t origin = size_t(negative ? pitch * (rows - 2) : pitch) + db + (shape & 1) * 2;
                const int signedPitch = negative ? -pitch : pitch;
                std::vector<uint8_t> expected = canvas;
                if (!(c.alphaTest && (v.argb >> 24) == 0))
                    for (int i = 0; i < h; ++i)
                        for (int j = 0; j < w; ++j) {
                            uint8_t* p = &expected[origin + ptrdiff_t(i) * signedPitch + j * db];
                            WriteLE(p, db, ModelPut(c.dst, c.alphaTest, c.blend, v.argb, ReadLE(p, db)));
                        }
                CBlit::RectangleOpDesc d;
                d.pitch = int16_t(signedPitch);
                d.dst = &canvas[origin];
                d.colorFormat = v.format;
                d.color = v.bytes;
                d.width = w;
                d.height = h;
                c.fn(d);
                ASSERT_EQ(canvas, expected) << c.name << " value " << std::hex << v.argb << " shape " << shape;
            }
}

// The pixels a line plots, as offsets from its start.
struct LineShape {
    int dx, dy;
    std::vector<std::pair<int, int>> plotted;
};

const std::vector<LineShape>& LineShapes()
{
    static const std::vector<LineShape> shapes = {
        {3, 3, {{0, 0}, {1, 1}, {2, 2}}},
        {4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 1}}},
        {4, -2, {{0, 0}, {1, -1}, {2, -1}, {3, -2}}},
        {5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        {2, 4, {{0, 0}, {1, 1}, {1, 2}, {1, 3}}},
        {-3, 0, {{0, 0}, {-1, 0}, {-2, 0}}},
        {0, 0, {{0, 0}}},
        {0, -3, {{0, 0}, {0, -1}, {0, -2}}},
        {1, 1, {{0, 0}}},
        // A negative minor offset is never held back on the last step.
        {-2, -4, {{0, 0}, {-1, -1}, {-1, -2}, {-2, -3}}},
    };
    return shapes;
}

TEST(LineBlit, EveryMemberPlotsTheShapes)
{
    std::mt19937 rng(808);
    for (const LineCase& c : kLineCases)
        for (uint32_t argb : {0xFF102030u, 0x00FFFFFFu, 0x01808080u, 0x80FF00C0u})
            for (const LineShape& s : LineShapes()) {
                const int db = LayoutOf(c.dst).bytes;
                const int size = 11;
                const int pitch = size * db + 2;
                std::vector<uint8_t> canvas(size_t(pitch) * size);
                for (auto& b : canvas)
                    b = uint8_t(rng());
                // The start is the middle pixel of an 11 by 11 canvas, so offsets up to 5 fit in
                // any direction. A longer shape in the list would need a larger canvas.
                const size_t origin = size_t(pitch) * 5 + 5 * db;
                std::vector<uint8_t> expected = canvas;
                if (!(c.alphaTest && (argb >> 24) == 0))
                    for (const auto& xy : s.plotted) {
                        uint8_t* p = &expected[origin + ptrdiff_t(xy.second) * pitch + xy.first * db];
                        // Each listed pixel occurs once in its shape, so a blitter that visits a
                        // pixel twice differs from this in the adding blends.
                        WriteLE(p, db, ModelPut(c.dst, c.alphaTest, c.blend, argb, ReadLE(p, db)));
                    }
                CBlit::LineOpDesc d;
                d.pitch = int16_t(pitch);
                d.dst = &canvas[origin];
                d.colorFormat = ColorFormat_A8R8G8B8;
                d.color = &argb;
                d.dx = s.dx;
                d.dy = s.dy;
                c.fn(d);
                ASSERT_EQ(canvas, expected) << c.name << " dx " << s.dx << " dy " << s.dy << std::hex << " c " << argb;
            }
}

TEST(LineBlit, BresenhamSetUp)
{
    int endX, endY, twoDx, twoDy, stepX, stepY;
    int dx = -5, dy = 3;
    // The two offsets go in by reference and come back as absolute values, which is why dx is 5
    // afterwards. The end values keep the sign and stop one step short: -5 gives -4 and 3 gives 2.
    CBlit_SetUpForBresenham(endX, endY, twoDx, twoDy, stepX, stepY, dx, dy);
    EXPECT_EQ(endX, -4);
    EXPECT_EQ(stepX, -1);
    EXPECT_EQ(dx, 5);
    EXPECT_EQ(endY, 2);
    EXPECT_EQ(stepY, 1);
    EXPECT_EQ(twoDx, 10);
    EXPECT_EQ(twoDy, 6);
    dx = 0;
    dy = 0;
    CBlit_SetUpForBresenham(endX, endY, twoDx, twoDy, stepX, stepY, dx, dy);
    // Joining the six values with OR gives 0 only if each of them is 0, so a line of no length has
    // no step and no end offset.
    EXPECT_EQ(endX | endY | stepX | stepY | twoDx | twoDy, 0);
}

// Worked values of the fills: opaque red into r5g6b5, transparent magenta into
// r5g5b5a1 (the decoder's pre-fill), white at alpha 255 over black.
TEST(RectangleBlit, WorkedValues)
{
    uint16_t px = 0;
    CBlit::RectangleOpDesc d{};
    d.pitch = 2;
    d.dst = &px;
    d.width = d.height = 1;
    d.colorFormat = ColorFormat_A8R8G8B8;
    const uint32_t red = 0xFFFF0000u, clearMagenta = 0x00FF00FFu, white = 0xFFFFFFFFu;
    d.color = &red;
    CBlit::Rectangle_To_R5G6B5(d);
    EXPECT_EQ(px, 0xF800);
    d.color = &clearMagenta;
    CBlit::Rectangle_To_R5G5B5A1(d);
    // Red 31 << 11 is 0xF800 and blue 31 << 1 is 0x3E. The alpha bit stays 0, and the pixel is
    // written because this fill has no alpha test.
    EXPECT_EQ(px, 0xF83E);
    // The blend reads the old pixel, so black must be put back first. White at alpha 255 then
    // gives 254 in each channel, which narrows to full scale.
    px = 0;
    d.color = &white;
    CBlit::Rectangle_To_R5G6B5_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(d);
    EXPECT_EQ(px, 0xFFFF);
}

}  // namespace
