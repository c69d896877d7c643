/*
 * Pins the 16.16 maths layer: products, integer square roots, table-driven trigonometry in
 * degrees, a quadratic solver and the 2x2 matrix. Most results are compared bit for bit,
 * truncation included, while the lookup tables are also held against a floating-point formula
 * within a small tolerance. The matrix tests follow one instance through many products, because
 * its counter and period decide when it is made orthonormal again. The tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/math/CMathFixed.h"
#include "platform/math/CMatrix2d.h"

namespace {

// Angles are degrees with 16 fraction bits, so 90 degrees is 5898240. The cast cuts toward zero.
int32_t Deg(double d) { return static_cast<int32_t>(d * 65536.0); }
double ToDeg(int32_t v) { return v / 65536.0; }

TEST(MathFixedProducts, MultiplyHelpers)
{
    // 2.0 x 3.0: the raw product is 0x600000000, which already exceeds 32 bits, so it has to be
    // formed in 64 bits before the shift by 16.
    EXPECT_EQ(smult16(0x20000, 0x30000), 0x60000);
    EXPECT_EQ(smult16(-0x10000, 0x8000), -0x8000);
    // Arithmetic shift: rounds toward minus infinity.
    EXPECT_EQ(smult16(-1, 1), -1);
    // The positive counterpart of the case above: 1/65536 squared is cut to 0, while a tiny
    // negative product stays at -1.
    EXPECT_EQ(smult16(1, 1), 0);
    // No saturation: 256 * 256 wraps to 0 in 16.16.
    EXPECT_EQ(smult16(256 << 16, 256 << 16), 0);
    // The suffix is the shift. With 1.0 written as 1 << 24, the other operand keeps its own format
    // and passes through unchanged.
    EXPECT_EQ(smult24(1 << 24, 5), 5);
    EXPECT_EQ(smult30(1 << 30, -7), -7);
    // From 32 bits on, the high word is shifted.
    EXPECT_EQ(smultv(0x40000000, 0x10, 34), 1);
    // The shift of 80 is wider than the 64-bit product, which the plain C++ operator leaves
    // undefined. The expected result is pure sign fill, hence -1.
    EXPECT_EQ(smultv(-0x40000000, 0x10, 80), -1);
    // 1 x 2 + 1 x 3 + 1 x (-1) = 4.0. The 99 leaves no trace in the result.
    EXPECT_EQ(smultv333(0x10000, 0x20000, 0x10000, 0x30000, 0x10000, -0x10000, 99, 16), 0x40000);

    int32_t records[2][4] = {{0x10000, 0x20000, 0x30000, 0}, {-0x10000, 0, 0x10000, 0}};
    // Two records, four values apart, with the dot product written to index 3 of each: 1 + 2 + 2 x
    // 3 = 9 for the first and -1 + 0 + 2 x 1 = 1 for the second. The inputs must stay as they
    // were.
    smult333n(&records[0][0], 2, 4, 3, 0x10000, 0x10000, 0x20000, 0);
    EXPECT_EQ(records[0][3], 0x90000);
    EXPECT_EQ(records[1][3], 0x10000);
    EXPECT_EQ(records[0][0], 0x10000);

    auto sum = [](int32_t a, int32_t b, int32_t c) { return a + b + c; };
    EXPECT_EQ(fcall(sum, 1, 2, 3), 6);
    EXPECT_EQ(fcall2(sum, 4, 5, 6), 15);
}

TEST(MathFixedSqrt, GivenValues)
{
    // The root is rounded down, and negative input gives 0. The smallest int32_t is written as a
    // subtraction because 2147483648 does not fit an int literal.
    const struct { int32_t n, root; } cases[] = {
        {0, 0}, {1, 1}, {2, 1}, {255, 15}, {256, 16}, {65535, 255}, {65536, 256},
        {2147483647, 46340}, {-1, 0}, {-2147483647 - 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMath::Sqrt(c.n), c.root) << c.n;
    // The root of a 16.16 value has only 8 fraction bits: the integer root of 131072 is 362, and
    // 362 x 256 = 92672.
    EXPECT_EQ(CMathFixed::Sqrt(2 * CMathFixed::One), 92672);  // 1.4140625
}

TEST(MathFixedSqrt, ExactAroundEverySquareAndOverLowRange)
{
    // A double holds each of these integers exactly, so cutting its root gives the true floor.
    // ASSERT stops at the first mismatch instead of printing up to a million.
    for (int32_t n = 0; n < (1 << 20); ++n)
        ASSERT_EQ(CMath::Sqrt(n), static_cast<int32_t>(std::sqrt(static_cast<double>(n)))) << n;
    // The floor changes only at squares, so both sides of each square and the last value before
    // the next one are the places where an error would show.
    for (int64_t k = 1; k <= 46340; ++k) {
        const int64_t sq = k * k;
        ASSERT_EQ(CMath::Sqrt(static_cast<int32_t>(sq - 1)), k - 1) << sq - 1;
        ASSERT_EQ(CMath::Sqrt(static_cast<int32_t>(sq)), k) << sq;
        // For k = 46340 this is 2147488280, beyond int32_t, so it is held in 64 bits and clamped
        // to the largest int32_t for the call.
        const int64_t next = (k + 1) * (k + 1) - 1;
        ASSERT_EQ(CMath::Sqrt(static_cast<int32_t>(next > 2147483647 ? 2147483647 : next)), k);
    }
}

// The values are table entries without interpolation: 45 degrees is 45 x 1023 / 90 = 511.5, so
// entry 511 gives 46305, where the exact sine is 46341. Exactly 90 degrees gives a full 65536,
// which the last entry, 65535, does not reach.
TEST(MathFixedTrig, SinValues)
{
    const struct { double degrees; int32_t sine; } cases[] = {
        {30, 32767}, {45, 46305}, {90, 65536}, {450, 65536}, {-270, 65536}, {180, 0},
        {360, 0}, {270, -65536}, {-90, -65536}, {89.99, 65535}, {-30, -32767}, {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMathFixed::Sin(Deg(c.degrees)), c.sine) << c.degrees;
}

TEST(MathFixedTrig, SineTableAnchorsAndRule)
{
    const struct { int i; int32_t v; } anchors[] = {
        {1, 100}, {341, 32767}, {511, 46305}, {682, 56755}, {1021, 65535}, {1022, 65535},
    };
    for (const auto& a : anchors)
        EXPECT_EQ(SinLUT[a.i], a.v) << a.i;
    for (int i = 0; i < 1023; ++i) {
        // The 1023 entries split a quarter turn into steps of 90/1023 degrees. One unit of slack
        // is allowed against this formula; the anchors above are exact.
        const double rule = std::floor(65536.0 * std::sin(i * 90.0 / 1023.0 * M_PI / 180.0));
        ASSERT_NEAR(SinLUT[i], rule, 1.0) << i;
    }
}

TEST(MathFixedTrig, ArcSineTableAnchorsAndRule)
{
    // 512 and 1022 are pinned: no single formula gives these together with entry 1.
    EXPECT_EQ(ASinLUT[1], 3670);
    EXPECT_EQ(ASinLUT[512], 1968197);
    EXPECT_EQ(ASinLUT[1022], 5732123);
    for (int i = 0; i < 1023; ++i) {
        const double rule = std::asin(i / 1023.0) * 180.0 / M_PI;
        ASSERT_NEAR(ToDeg(ASinLUT[i]), rule, 0.002) << i;
    }
}

// The expected values follow x / 64 as the table index: 32768 gives 512, 65471 gives 1022, and
// 65472 gives 1023, one past the last entry, where the angle becomes 90 degrees. Negative input
// mirrors the positive.
TEST(MathFixedTrig, ArcSineAndCosine)
{
    const int32_t d90 = CMathFixed::Degrees_90;
    const struct { int32_t x, angle; } cases[] = {
        {32768, 1968197}, {65471, 5732123}, {65472, d90}, {65531, d90}, {65536, d90},
        {-32768, -1968197}, {-65536, -d90}, {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMathFixed::ASin(c.x), c.angle) << c.x;
    // Both results equal 90 degrees minus the arc sine: 90 - 0 and 90 - (-90).
    EXPECT_EQ(CMathFixed::ACos(0), d90);
    EXPECT_EQ(CMathFixed::ACos(-65536), CMathFixed::Degrees_180);
}

TEST(MathFixedTrig, ArcTangent)
{
    const int32_t one = CMathFixed::One;
    const int32_t atan1 = CMathFixed::ATan(one);
    // The angle for 1.0 stays just under 45 degrees, so callers cannot compare it with Degrees_45
    // for equality.
    EXPECT_LT(atan1, CMathFixed::Degrees_45);
    EXPECT_NEAR(ToDeg(atan1), 44.95, 0.01);
    // The arguments are y, then x. The third quadrant comes out as the first-quadrant angle less
    // 180: 44.95 - 180 = -135.05.
    EXPECT_EQ(CMathFixed::ATan2(0, -one), CMathFixed::Degrees_180);
    EXPECT_EQ(CMathFixed::ATan2(-one, 0), -CMathFixed::Degrees_90);
    EXPECT_NEAR(ToDeg(CMathFixed::ATan2(-one, -one)), -135.05, 0.01);
    // The origin has no direction, and 0 is the agreed answer.
    EXPECT_EQ(CMathFixed::ATan2(0, 0), 0);
    EXPECT_NEAR(ToDeg(CMathFixed::ATan2i(3, 4)), 36.81, 0.01);
    // The integer length of (1, 1) is 1, so the angle collapses to 0.
    EXPECT_EQ(CMathFixed::ATan2i(1, 1), 0);
    EXPECT_EQ(CMathFixed::ATan2i(0, 0), 0);
}

TEST(MathFixedQuadratic, RootsAndRefusals)
{
    const int32_t one = CMathFixed::One;
    // The 7s are markers that show whether a refused call has written to its outputs.
    int32_t r1 = 7, r2 = 7;
    // t^2 - 3t + 2 = 0
    ASSERT_EQ(CMathFixed::SolveQuadraticForReals(r1, r2, one, -3 * one, 2 * one), 1);
    EXPECT_EQ(r1, 2 * one);
    EXPECT_EQ(r2, one);
    r1 = r2 = 7;
    EXPECT_EQ(CMathFixed::SolveQuadraticForReals(r1, r2, one, 0, one), 0);  // t^2 + 1
    // With a leading coefficient of 0 the equation is linear. It is refused too, although t = -1
    // would solve it.
    EXPECT_EQ(CMathFixed::SolveQuadraticForReals(r1, r2, 0, one, one), 0);
    EXPECT_EQ(r1, 7);
    EXPECT_EQ(r2, 7);
}

TEST(Matrix2d, IdentityRotationAndProduct)
{
    CMatrix2d m(0, 0, 0, 0, 0);
    m.LoadIdentity();
    m.Rotate(CMathFixed::Degrees_90);
    EXPECT_EQ(m.e0, 0);
    EXPECT_EQ(m.e1, 65536);
    EXPECT_EQ(m.e2, -65536);
    EXPECT_EQ(m.e3, 0);
    // A rotation counts as a product even when the period is 0.
    EXPECT_EQ(m.counter, 1);

    const CMatrix2d a(0x10000, 0x20000, 0x30000, 0x40000, 5);
    const CMatrix2d b(0x20000, 0, 0, 0x8000, 0);
    // Elements are stored by column: e0, e1 is the first and e2, e3 the second. With b = diag(2,
    // 0.5), the columns (1, 2) and (3, 4) become (2, 4) and (1.5, 2). The result takes its period
    // from the left operand and starts counting at 0.
    const CMatrix2d p = a * b;
    EXPECT_EQ(p.e0, 0x20000);
    EXPECT_EQ(p.e1, 0x40000);
    EXPECT_EQ(p.e2, 0x18000);
    EXPECT_EQ(p.e3, 0x20000);
    EXPECT_EQ(p.period, 5);
    EXPECT_EQ(p.enable, 1);
    EXPECT_EQ(p.counter, 0);

    const CVector2d cols[2] = {CVector2d(1, 2), CVector2d(3, 4)};
    const CMatrix2d fromPtr(cols, 0);
    const CMatrix2d fromRefs(cols[0], cols[1], 3);
    EXPECT_EQ(fromPtr.e2, 3);
    EXPECT_EQ(fromRefs.e3, 4);
    // A period other than 0 switches periodic orthonormalisation on, while 0 leaves it off.
    EXPECT_EQ(fromRefs.enable, 1);
    EXPECT_EQ(fromPtr.enable, 0);

    // This constructor reads a matrix as a run of int32_t values, which ties it to the order of
    // the fields in the class.
    const CMatrix2d copy(reinterpret_cast<const int32_t*>(&fromRefs));
    EXPECT_EQ(copy.e1, 2);
    EXPECT_EQ(copy.period, 3);
    EXPECT_EQ(copy.enable, 1);
}

// A matrix scaled by 2 re-orthonormalises back to unit columns.
bool IsUnit(const CMatrix2d& m) { return m.e0 == 0x10000 && m.e3 == 0x10000 && m.e1 == 0 && m.e2 == 0; }

TEST(Matrix2d, PeriodicOrthonormalisation)
{
    const CMatrix2d identity(0x10000, 0, 0, 0x10000, 0);

    // With a period of 10, nine products leave the scale of 2.0 alone. The tenth brings the
    // columns back to unit length and restarts the counter.
    CMatrix2d m(0x20000, 0, 0, 0x20000, 10);
    for (int i = 0; i < 9; ++i)
        m *= identity;
    EXPECT_EQ(m.counter, 9);
    EXPECT_EQ(m.e0, 0x20000);
    m *= identity;  // the tenth
    EXPECT_EQ(m.counter, 0);
    EXPECT_TRUE(IsUnit(m));

    CMatrix2d scaled(0x10000, 0, 0, 0x10000, 10);
    // Scaling clears enable, because the next periodic pass would otherwise wipe out the wanted
    // scale. The counter still runs, past the period, without effect.
    scaled.Scale(0x20000, 0x20000);
    EXPECT_EQ(scaled.enable, 0);
    for (int i = 0; i < 30; ++i)
        scaled *= identity;
    EXPECT_EQ(scaled.e0, 0x20000);
    EXPECT_EQ(scaled.counter, 30);

    // Sine and cosine of 0 are exactly 0 and 1.0, so even 70000 rotations add no drift. The
    // counter holds at the 16-bit maximum and does not wrap to 0.
    CMatrix2d never(0x20000, 0, 0, 0x20000, 0);
    for (int i = 0; i < 70000; ++i)
        never.Rotate(0);
    EXPECT_EQ(never.counter, 65535);  // stops there
    EXPECT_EQ(never.e0, 0x20000);

    // This matrix has both wrong lengths and a wrong angle, and is corrected by a direct call,
    // which works with a period of 0 too.
    CMatrix2d sheared(0x20000, 0x10000, 0, 0x20000, 0);
    sheared.Orthonormalize();
    // Columns of unit length and orthogonal, to the precision of the 8-bit square root.
    const int64_t len0 = int64_t(sheared.e0) * sheared.e0 + int64_t(sheared.e2) * sheared.e2;
    const int64_t dot = int64_t(sheared.e0) * sheared.e1 + int64_t(sheared.e2) * sheared.e3;
    // The product of two 16.16 values has 32 fraction bits, so dividing by 2^32 gives plain units.
    EXPECT_NEAR(len0 / 4294967296.0, 1.0, 0.01);
    EXPECT_NEAR(dot / 4294967296.0, 0.0, 0.01);
}

}  // namespace
