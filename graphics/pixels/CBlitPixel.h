#pragma once
// Pixel layouts shared by the blitters (internal to the blitter sources). Colours
// travel between reading and packing as one a8r8g8b8 word: A in bits 24-31, R in
// 16-23, G in 8-15, B in 0-7. Pixels are loaded and stored through the compiler's
// fixed-size memcpy, which becomes a single (unaligned-safe) access: rows of odd
// pitch never fault, and no call is made per pixel.
#include <stdint.h>

#include "platform/core/np_memory.h"

namespace blitpixel {

inline uint32_t Load16(const uint8_t* p)
{
    uint16_t v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

inline uint32_t Load32(const uint8_t* p)
{
    uint32_t v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

inline void Store16(uint8_t* p, uint32_t v)
{
    const uint16_t h = static_cast<uint16_t>(v);
    __builtin_memcpy(p, &h, sizeof h);
}

inline void Store32(uint8_t* p, uint32_t v)
{
    __builtin_memcpy(p, &v, sizeof v);
}

inline uint32_t A(uint32_t c) { return c >> 24; }
inline uint32_t R(uint32_t c) { return (c >> 16) & 0xFF; }
inline uint32_t G(uint32_t c) { return (c >> 8) & 0xFF; }
inline uint32_t B(uint32_t c) { return c & 0xFF; }
inline uint32_t ARGB(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

inline uint32_t Widen5(uint32_t c) { return (c << 3) | (c >> 2); }
inline uint32_t Widen6(uint32_t c) { return (c << 2) | (c >> 3); }
// The 6-bit channels of x14r6g6b6 replicate their low bits instead.
inline uint32_t Widen6Low(uint32_t c) { return ((c << 2) | (c & 3)) & 0xFF; }

const uint32_t kOpaque = 0xFF000000u;
const uint32_t kRGBMask = 0x00FFFFFFu;
// The colour key of every format: magenta.
const uint32_t kMagenta = 0x00FF00FFu;

// Destination layouts: Pack turns a colour word into the stored value, Widen
// (blending destinations only) reads a stored value back into a colour word.
struct D_R5G6B5 {
    static const int kBytes = 2;
    static uint32_t Pack(uint32_t c) { return ((R(c) >> 3) << 11) | ((G(c) >> 2) << 5) | (B(c) >> 3); }
    static uint32_t Widen(uint32_t v)
    {
        return ARGB(255, Widen5(v >> 11), Widen6((v >> 5) & 0x3F), Widen5(v & 0x1F));
    }
    static uint32_t Load(const uint8_t* p) { return Load16(p); }
    static void Store(uint8_t* p, uint32_t v) { Store16(p, v); }
};

struct D_R5G5B5A1 {
    static const int kBytes = 2;
    static uint32_t Pack(uint32_t c)
    {
        return ((R(c) >> 3) << 11) | ((G(c) >> 3) << 6) | ((B(c) >> 3) << 1) | (A(c) != 0 ? 1u : 0u);
    }
    static void Store(uint8_t* p, uint32_t v) { Store16(p, v); }
};

struct D_A1R5G5B5 {
    static const int kBytes = 2;
    static uint32_t Pack(uint32_t c)
    {
        return (A(c) != 0 ? 0x8000u : 0u) | ((R(c) >> 3) << 10) | ((G(c) >> 3) << 5) | (B(c) >> 3);
    }
    static void Store(uint8_t* p, uint32_t v) { Store16(p, v); }
};

struct D_R4G4B4A4 {
    static const int kBytes = 2;
    static uint32_t Pack(uint32_t c)
    {
        return ((R(c) >> 4) << 12) | ((G(c) >> 4) << 8) | ((B(c) >> 4) << 4) | (A(c) >> 4);
    }
    static void Store(uint8_t* p, uint32_t v) { Store16(p, v); }
};

struct D_A4R4G4B4 {
    static const int kBytes = 2;
    static uint32_t Pack(uint32_t c)
    {
        return ((A(c) >> 4) << 12) | ((R(c) >> 4) << 8) | ((G(c) >> 4) << 4) | (B(c) >> 4);
    }
    static void Store(uint8_t* p, uint32_t v) { Store16(p, v); }
};

struct D_X14R6G6B6 {
    static const int kBytes = 4;
    static uint32_t Pack(uint32_t c) { return ((R(c) >> 2) << 12) | ((G(c) >> 2) << 6) | (B(c) >> 2); }
    static uint32_t Widen(uint32_t v)
    {
        return ARGB(255, Widen6Low((v >> 12) & 0x3F), Widen6Low((v >> 6) & 0x3F), Widen6Low(v & 0x3F));
    }
    static uint32_t Load(const uint8_t* p) { return Load32(p); }
    static void Store(uint8_t* p, uint32_t v) { Store32(p, v); }
};

struct D_X8R8G8B8 {
    static const int kBytes = 4;
    static uint32_t Pack(uint32_t c) { return kOpaque | (c & kRGBMask); }
    static uint32_t Widen(uint32_t v) { return v; }
    static uint32_t Load(const uint8_t* p) { return Load32(p); }
    static void Store(uint8_t* p, uint32_t v) { Store32(p, v); }
};

struct D_A8R8G8B8 {
    static const int kBytes = 4;
    static uint32_t Pack(uint32_t c) { return c; }
    static void Store(uint8_t* p, uint32_t v) { Store32(p, v); }
};

struct D_A8B8G8R8 {
    static const int kBytes = 4;
    static uint32_t Pack(uint32_t c) { return (c & 0xFF00FF00u) | (B(c) << 16) | R(c); }
    static void Store(uint8_t* p, uint32_t v) { Store32(p, v); }
};

struct D_B8G8R8 {
    static const int kBytes = 3;
    // The stored bytes R, G, B as one little-endian value.
    static uint32_t Pack(uint32_t c) { return R(c) | (G(c) << 8) | (B(c) << 16); }
    static void Store(uint8_t* p, uint32_t v)
    {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
    }
};

struct D_Z32 {
    static const int kBytes = 4;
    static uint32_t Pack(uint32_t c) { return c & kRGBMask; }
    static void Store(uint8_t* p, uint32_t v) { Store32(p, v); }
};

// Blend formulas on 8-bit channels, a the constant or the source alpha. Gated
// blends do nothing at all when the constant alpha is 0.
struct ConstAlphaInvConstAlphaAdd {
    static const bool kGated = true;
    static const bool kSrcAlpha = false;
    static uint32_t Mix(uint32_t s, uint32_t d, uint32_t a) { return (a * s + (255 - a) * d) >> 8; }
};
struct ConstAlphaOneAdd {
    static const bool kGated = true;
    static const bool kSrcAlpha = false;
    static uint32_t Mix(uint32_t s, uint32_t d, uint32_t a)
    {
        const uint32_t v = d + ((a * s) >> 8);
        return v > 255 ? 255 : v;
    }
};
struct OneOneAdd {
    static const bool kGated = true;
    static const bool kSrcAlpha = false;
    static uint32_t Mix(uint32_t s, uint32_t d, uint32_t)
    {
        const uint32_t v = d + s;
        return v > 255 ? 255 : v;
    }
};
struct SrcAlphaInvSrcAlphaAdd {
    static const bool kGated = false;
    static const bool kSrcAlpha = true;
    static uint32_t Mix(uint32_t s, uint32_t d, uint32_t a) { return ConstAlphaInvConstAlphaAdd::Mix(s, d, a); }
};
struct SrcAlphaOneAdd {
    static const bool kGated = false;
    static const bool kSrcAlpha = true;
    static uint32_t Mix(uint32_t s, uint32_t d, uint32_t a) { return ConstAlphaOneAdd::Mix(s, d, a); }
};

// Blends the colour src over the destination colour dst, channel by channel.
template <class Op>
inline uint32_t BlendColor(uint32_t src, uint32_t dst, uint32_t a)
{
    return ARGB(255, Op::Mix(R(src), R(dst), a), Op::Mix(G(src), G(dst), a), Op::Mix(B(src), B(dst), a));
}

} // namespace blitpixel
