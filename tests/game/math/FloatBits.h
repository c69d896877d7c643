#pragma once
// Bit patterns of single-precision values, for results that must come out the
// same on every target.
#include <cstdint>
#include <cstring>

namespace mathtest {

inline uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

inline float FromBits(uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

}  // namespace mathtest

// The three components of v against the patterns bx, by, bz.
#define EXPECT_VEC_BITS(v, bx, by, bz)                                                          \
    do {                                                                                        \
        const auto& v_ = (v);                                                                   \
        EXPECT_EQ(mathtest::Bits(v_.x), (bx)) << #v ".x = " << v_.x;                           \
        EXPECT_EQ(mathtest::Bits(v_.y), (by)) << #v ".y = " << v_.y;                           \
        EXPECT_EQ(mathtest::Bits(v_.z), (bz)) << #v ".z = " << v_.z;                           \
    } while (0)
