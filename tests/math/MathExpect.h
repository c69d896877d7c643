/*
 * Comparison helpers for the math tests that return an AssertionResult, so a failed EXPECT_TRUE
 * shows the numbers behind it. Expected components are passed as raw 16.16 integers, which lets a
 * test pin a rounded result to its last bit.
 */
#pragma once
#include <gtest/gtest.h>

#include "math/CVector2d.h"
#include "math/CVector3d.h"

// Exact comparisons of 16.16 vectors, printing the components in hex.
inline ::testing::AssertionResult SameBits(const CVector2d& got, int32_t x, int32_t y)
{
    if (got.x == x && got.y == y)
        return ::testing::AssertionSuccess();
    // std::hex prints a negative int32_t as its two's complement bits, so -kOne reads 0xffff0000.
    return ::testing::AssertionFailure() << std::hex << "(0x" << got.x << ", 0x" << got.y
                                         << ") != (0x" << x << ", 0x" << y << ")";
}

inline ::testing::AssertionResult SameBits(const CVector3d& got, int32_t x, int32_t y, int32_t z)
{
    if (got.x == x && got.y == y && got.z == z)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "(0x" << got.x << ", 0x" << got.y
                                         << ", 0x" << got.z << ") != (0x" << x << ", 0x" << y
                                         << ", 0x" << z << ")";
}

inline ::testing::AssertionResult Near(const CVector3d& got, int32_t x, int32_t y, int32_t z,
                                       int32_t tolerance)
{
    // The tolerance is inclusive and applies to each component by itself. The subtraction is in
    // int32_t, so the two values must lie less than 0x80000000 apart.
    auto off = [&](int32_t a, int32_t b) { return a - b > tolerance || b - a > tolerance; };
    if (!off(got.x, x) && !off(got.y, y) && !off(got.z, z))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "(0x" << got.x << ", 0x" << got.y
                                         << ", 0x" << got.z << ") not near (0x" << x << ", 0x"
                                         << y << ", 0x" << z << ")";
}

// 1.0 in 16.16, so 3 * kOne / 8 is exactly 0x6000.
constexpr int32_t kOne = 0x10000;
constexpr int32_t kDeg = 0x10000;
