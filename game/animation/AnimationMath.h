// The 20.12 arithmetic of the animation layer. Sums and products wrap as the
// 32-bit words they were designed for; quotients are taken on 64 bits.
#pragma once

#include <cstdint>

inline int32_t AnimAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t AnimSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The product of two 20.12 values from their 12-bit halves: with fh = f >> 12,
// fl = f & 0xFFF (and d alike), (fh dh) << 12 + fh dl + fl dh + ((fl dl) >> 12).
inline int32_t AnimMul(int32_t f, int32_t d) {
    const uint32_t fh = static_cast<uint32_t>(f >> 12);
    const uint32_t fl = static_cast<uint32_t>(f) & 0xFFFu;
    const uint32_t dh = static_cast<uint32_t>(d >> 12);
    const uint32_t dl = static_cast<uint32_t>(d) & 0xFFFu;
    return static_cast<int32_t>(((fh * dh) << 12) + fh * dl + fl * dh + ((fl * dl) >> 12));
}

// (a << 12) / b on 64 bits, cut to 32; b must not be 0.
inline int32_t AnimDiv(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<int64_t>(a) * 4096 / b);
}
