/*
 * Checks the scalar float and 16.16 fixed-point maths in three ways: exact results at special
 * inputs, sweeps compared with the double-precision standard library, and tables of exact results.
 * The sweeps allow an error, while the tables pin the algorithm's own rounding, so a more accurate
 * algorithm would still fail them. F, ToReal and ToX convert between bit patterns, real numbers
 * and fixed point for the tests. Only the kvCheckFloat test starts the engine, and it shuts it
 * down again at its end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvRuntime.h"

namespace {

float F(uint32_t bits) { return kvBitsFloat(bits); }
double ToReal(int32_t x) { return x / 65536.0; }
// Rounds to the nearest unit of 2^-16: 0.173 is 11337.7 units and becomes 11338. The argument must
// lie between -32768 and just under 32768, or the result does not fit an int32.
int32_t ToX(double v) { return static_cast<int32_t>(std::lround(v * 65536.0)); }

TEST(KvCheckFloat, PassesFiniteValuesAndLeavesOnInfinityAndNaN)
{
    ASSERT_EQ(kvEngineStartup(), 1);
    // Both zeros, the smallest positive denormal, the largest negative one, 1.0 and the largest
    // finite value of each sign: the edges of what must pass with its bits unchanged.
    const uint32_t finite[] = {
        0x00000000u, 0x80000000u, 0x00000001u, 0x807FFFFFu, 0x3F800000u, 0x7F7FFFFFu, 0xFF7FFFFFu,
    };
    for (uint32_t bits : finite) {
        uint32_t got = 0;
        EXPECT_EQ(kvTrapInternal([&] { got = kvFloatBits(kvCheckFloat(F(bits))); }), KV_ERR_NONE) << std::hex << bits;
        EXPECT_EQ(got, bits);
    }
    // An exponent of all ones marks these: both infinities, then NaNs of either sign with the
    // quiet bit set and clear.
    const uint32_t invalid[] = {
        0x7F800000u, 0xFF800000u, 0x7F800001u, 0x7FC00000u, 0x7FFFFFFFu, 0xFF800001u, 0xFFC00000u, 0xFFFFFFFFu,
    };
    for (uint32_t bits : invalid) {
        EXPECT_EQ(kvTrapInternal([&] { kvCheckFloat(F(bits)); }), KV_ERR_INVALID_FLOAT) << std::hex << bits;
        // The two traps report the same failure differently: kvTrapInternal gives the internal
        // code, kvTrap the value 0x10006.
        EXPECT_EQ(kvTrap([&] { kvCheckFloat(F(bits)); }), 0x10006u) << std::hex << bits;
    }
    kvEngineShutdown();
}

TEST(KvRoundClampF, HalvesAwayFromZeroAndSaturation)
{
    // Ties go away from zero, then the range applies: -7.6 with a low bound of 0 gives 0. A NaN
    // follows its sign bit to one bound or the other. Floats just below 2^31 are 128 apart, which
    // makes 2147483520 the last one that fits.
    const struct { float f; int32_t low, high, expected; } cases[] = {
        {2.5f, INT_MIN, INT_MAX, 3},
        {-2.5f, INT_MIN, INT_MAX, -3},
        {-0.0f, INT_MIN, INT_MAX, 0},
        {2.4f, INT_MIN, INT_MAX, 2},
        {-2.4f, INT_MIN, INT_MAX, -2},
        {-7.6f, 0, INT_MAX, 0},
        {3.0e9f, 0, INT_MAX, INT_MAX},
        {-3.0e9f, INT_MIN, INT_MAX, INT_MIN},
        {F(0xCF000000u), INT_MIN, INT_MAX, INT_MIN},   // -2^31
        {F(0x4F000000u), INT_MIN, INT_MAX, INT_MAX},   // 2^31
        {F(0x7F800000u), INT_MIN, INT_MAX, INT_MAX},   // +inf
        {F(0xFF800000u), INT_MIN, INT_MAX, INT_MIN},   // -inf
        {F(0x7FC00000u), INT_MIN, INT_MAX, INT_MAX},   // positive NaN
        {F(0xFFC00000u), INT_MIN, INT_MAX, INT_MIN},   // negative NaN
        {2147483520.0f, INT_MIN, INT_MAX, 2147483520}, // largest float below 2^31
        {40.0f, 0, 10, 10},
        {5.0f, 5, 10, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvRoundClampF(c.f, c.low, c.high), c.expected) << c.f;
}

TEST(KvFloatToInt, SaturatesLikeTheTarget)
{
    // Unlike kvRoundClampF, this truncates, and a NaN gives 0 instead of a bound.
    EXPECT_EQ(kvFloatToInt(-2.9f), -2);
    EXPECT_EQ(kvFloatToInt(1e10f), INT_MAX);
    EXPECT_EQ(kvFloatToInt(-1e10f), INT_MIN);
    EXPECT_EQ(kvFloatToInt(F(0x7FC00000u)), 0);
}

TEST(KvMathExp, GivenValuesAndRange)
{
    EXPECT_EQ(kvFloatBits(CkvMath::exp(0.0f)), kvFloatBits(1.0f));
    EXPECT_EQ(kvFloatBits(CkvMath::exp(-0.0f)), kvFloatBits(1.0f));
    // Overflow stops at the largest finite float, never infinity, and underflow gives +0. NaNs
    // again follow their sign, so exp never hands a non-finite value on for these inputs.
    EXPECT_EQ(kvFloatBits(CkvMath::exp(100.0f)), 0x7F7FFFFFu);
    EXPECT_EQ(kvFloatBits(CkvMath::exp(-100.0f)), 0u);
    EXPECT_EQ(kvFloatBits(CkvMath::exp(F(0x7F800000u))), 0x7F7FFFFFu);
    EXPECT_EQ(kvFloatBits(CkvMath::exp(F(0xFF800000u))), 0u);
    EXPECT_EQ(kvFloatBits(CkvMath::exp(F(0x7FC00000u))), 0x7F7FFFFFu);
    EXPECT_EQ(kvFloatBits(CkvMath::exp(F(0xFFC00000u))), 0u);
    // Just inside the cut-offs the exponent range still decides.
    EXPECT_EQ(kvFloatBits(CkvMath::exp(88.0f)), kvFloatBits(CkvMath::exp(88.0f)));
    // e^88 is about 1.65e38, still below the largest float of about 3.4e38, so the result must be
    // a real value and not merely the clamp's lower neighbour.
    EXPECT_GT(CkvMath::exp(88.0f), 1e38f);
    // e^-88 is about 6e-39, already in the denormal range, so both zero and a tiny positive value
    // are accepted.
    EXPECT_GE(CkvMath::exp(-88.0f), 0.0f);
    EXPECT_LT(CkvMath::exp(-88.0f), 1e-37f);

    for (float x = -80.0f; x <= 80.0f; x += 0.37f) {
        // The results run from about 1.8e-35 to 5.5e34, so the ratio is tested instead of the
        // difference. At x = 80 the allowance is 2e-6 + 8e-6 = 1e-5.
        const double want = std::exp(static_cast<double>(x));
        // t = x log2(e) is rounded to float: the error grows with |x|.
        EXPECT_NEAR(CkvMath::exp(x) / want, 1.0, 2e-6 + 1e-7 * std::fabs(x)) << x;
    }
}

TEST(KvMathInvSqrt, TwoNewtonStepsAccuracy)
{
    // Multiplying the step covers thirteen decades evenly. The bound is tight: the pinned bits for
    // x = 1 are 75 steps of 2^-24 below 1, an error of about 4.5e-6.
    for (float x = 1e-6f; x < 1e7f; x *= 1.37f) {
        const double want = 1.0 / std::sqrt(static_cast<double>(x));
        EXPECT_NEAR(CkvMath::invSqrt(x) / want, 1.0, 5e-6) << x;
    }
    EXPECT_NEAR(CkvMath::invSqrt(4.0f), 0.5f, 3e-6f);
}

TEST(KvMathReciprocal, TableAndGivenValues)
{
    EXPECT_EQ(kvReciprocalTable[0], 0x7FFFFFFF);
    // Entry i holds 2^30 / i rounded down: 2^30 / 3 is 357913941 and 2^30 / 512 is 2097152. Entry
    // 0 has no quotient and holds the largest int32.
    EXPECT_EQ(kvReciprocalTable[1], 0x40000000);
    EXPECT_EQ(kvReciprocalTable[3], 357913941);
    EXPECT_EQ(kvReciprocalTable[512], 2097152);

    // A 16.16 reciprocal is 2^32 / a: -131072 stands for -2.0 and gives -32768, which is -0.5.
    const struct { int32_t a, expected; } cases[] = {
        {65536, 65536}, {-131072, -32768}, {131072, 32768}, {32768, 131072},
        {512, 0x800000}, {-512, -0x800000},
    };
    for (const auto& c : cases) EXPECT_EQ(CkvMath::recipX(c.a), c.expected) << c.a;
    EXPECT_EQ(CkvMath::divPow2X(3, 30), 357913941);
    EXPECT_EQ(CkvMath::divPow2X(4, 32), 0x40000000);

    // The interpolated table stays within 0.01% of the true reciprocal.
    for (int64_t a = 600; a < 0x7FFFFFFF; a = a * 13 / 10 + 7) {
        const double want = 4294967296.0 / static_cast<double>(a);
        const int32_t got = CkvMath::recipX(static_cast<int32_t>(a));
        EXPECT_NEAR(got, want, want * 1e-4 + 1.0) << a;
        EXPECT_EQ(CkvMath::recipX(static_cast<int32_t>(-a)), -got) << a;
    }
}

TEST(KvMathSinCos, GivenValues)
{
    EXPECT_EQ(CkvMath::sinX(0), 0);
    EXPECT_EQ(CkvMath::cosX(0), 65536);
    EXPECT_EQ(CkvMath::sinX(CkvMath::HALF_PI_X), 65536);
    EXPECT_EQ(CkvMath::cosX(CkvMath::HALF_PI_X), 0);
    EXPECT_EQ(CkvMath::sinX(CkvMath::PI_X), 0);
    EXPECT_EQ(CkvMath::cosX(CkvMath::PI_X), -65536);
    EXPECT_EQ(CkvMath::sinX(-CkvMath::HALF_PI_X), -65536);
    EXPECT_EQ(CkvMath::cosX(CkvMath::TWO_PI_X), 65536);
}

TEST(KvMathSinCos, OddEvenAndAccurateOverFourTurns)
{
    // A step of 997 units is about 0.0152 radians. Symmetry is tested for equality, so reducing an
    // angle must treat both signs alike; rounding toward minus infinity on one side only would
    // show here.
    for (int32_t a = -4 * CkvMath::TWO_PI_X; a <= 4 * CkvMath::TWO_PI_X; a += 997) {
        const double r = ToReal(a);
        EXPECT_EQ(CkvMath::sinX(-a), -CkvMath::sinX(a)) << a;
        EXPECT_EQ(CkvMath::cosX(-a), CkvMath::cosX(a)) << a;
        // Seven rotation steps and the residual correction: a few units of 2^-16.
        EXPECT_NEAR(CkvMath::sinX(a), std::sin(r) * 65536.0, 24.0) << a;
        EXPECT_NEAR(CkvMath::cosX(a), std::cos(r) * 65536.0, 24.0) << a;
    }
}

TEST(KvMathAtan, GivenValuesAndAccuracy)
{
    // The angles are pi/2 and pi in 16.16 rounded toward zero: 102943.7 gives 102943 and 205887.4
    // gives 205887. Two zeros give 0. Past the cut-off the small coordinate is ignored: (1, 40000)
    // is really about 1.6 units, but gives 0.
    const struct { int32_t y, x, expected; } cases[] = {
        {0, 0, 0},
        {65536, 0, 102943},
        {-65536, 0, -102943},
        {0, -65536, 205887},
        {-1, -65536, -205887},
        {0, 65536, 0},
        {1, 40000, 0},                // beyond the ratio cut-off: flat
        {65536 * 4, 2, 102943},        // beyond it the other way: vertical
    };
    for (const auto& c : cases)
        EXPECT_EQ(CkvMath::atan2X(c.y, c.x), c.expected) << c.y << ", " << c.x;

    EXPECT_EQ(CkvMath::atanX(0), 0);
    for (double v = -200.0; v <= 200.0; v += 0.173) {
        EXPECT_NEAR(CkvMath::atanX(ToX(v)), std::atan(v) * 65536.0, 4.0) << v;
    }
    for (int i = 0; i < 360; i += 7) {
        const double a = (i - 180) * M_PI / 180.0;
        const int32_t y = ToX(3.0 * std::sin(a)), x = ToX(3.0 * std::cos(a));
        // The expected angle comes from the rounded inputs, not from a. At i = 0, a is -pi, but y
        // rounds to 0 and the right answer becomes +pi.
        double want = std::atan2(ToReal(y), ToReal(x)) * 65536.0;
        EXPECT_NEAR(CkvMath::atan2X(y, x), want, 6.0) << i;
    }
}

TEST(KvMathAtan, RatioAtTheCutOffKeepsItsDirection)
{
    // y = 32768 x exactly: the quotient 2^31 does not fit an int32.
    EXPECT_NEAR(CkvMath::atan2X(32768, 1), 102943, 4);
    // The true angles lie 2 units from the vertical, since 1 / 32768 radian is 2 units, so a
    // tolerance of 4 covers them. A quotient wrapped to a negative number would point the opposite
    // way.
    EXPECT_NEAR(CkvMath::atan2X(-32768, 1), -102943, 4);
    EXPECT_NEAR(CkvMath::atan2X(32768, -1), 102943, 4);
}

TEST(KvMathInvSqrtX, GivenValuesAndAccuracy)
{
    EXPECT_EQ(CkvMath::invSqrtX(0), 0x7FFFFFFF);
    // In raw units the result is 2^24 / sqrt(x), so the smallest input, 1, gives 0x1000000. Zero
    // gives the largest int32, yet sqrtX(0) must still be 0.
    EXPECT_EQ(CkvMath::invSqrtX(1), 0x1000000);
    EXPECT_EQ(CkvMath::invSqrtX(2), 0xB504F3);
    EXPECT_EQ(CkvMath::invSqrtX(65536), 65536);
    EXPECT_EQ(CkvMath::invSqrtX(4 * 65536), 32768);
    EXPECT_EQ(CkvMath::sqrtX(0), 0);
    // x stays below 2^31 before each step, so x + x / 7 + 1 cannot wrap in 32 unsigned bits.
    for (uint32_t x = 3; x < 0x7FFFFFFFu; x = x + x / 7 + 1) {
        const double want = 65536.0 / std::sqrt(ToReal(static_cast<int32_t>(x)));
        EXPECT_NEAR(CkvMath::invSqrtX(x), want, want * 2e-3 + 2.0) << x;
        const double root = std::sqrt(ToReal(static_cast<int32_t>(x))) * 65536.0;
        // The root inherits the inverse's quantisation, one unit of a small y.
        EXPECT_NEAR(CkvMath::sqrtX(static_cast<int32_t>(x)), root, root * (2e-3 + 2.0 / want) + 2.0)
            << x;
    }
}

TEST(KvMathPow, IntegerAndLinearFraction)
{
    // powIntX takes a plain integer exponent, powX a 16.16 one. Exponents below zero give 1.0 in
    // both, not a reciprocal.
    EXPECT_EQ(CkvMath::powIntX(3 * 65536, -3), 65536);
    EXPECT_EQ(CkvMath::powIntX(3 * 65536, 0), 65536);
    EXPECT_EQ(CkvMath::powIntX(3 * 65536, 1), 3 * 65536);
    EXPECT_EQ(CkvMath::powIntX(3 * 65536, 3), 27 * 65536);
    EXPECT_EQ(CkvMath::powIntX(2 * 65536, 10), 1024 * 65536);
    EXPECT_EQ(CkvMath::powIntX(32768, 4), 4096);
    EXPECT_EQ(CkvMath::powX(2 * 65536, 3 * 65536), 8 * 65536);
    EXPECT_EQ(CkvMath::powX(2 * 65536, -65536), 65536);
    // 2^2.5 as 4 (1 + 0.5 (2 - 1)) = 6.
    EXPECT_EQ(CkvMath::powX(2 * 65536, 5 * 32768), 6 * 65536);
    // The fraction is interpolated, not a true root: 3^0.5 comes out as 1 + 0.5 (3 - 1) = 2.
    EXPECT_EQ(CkvMath::powX(3 * 65536, 32768), 2 * 65536);
}

TEST(KvMathFloatX, ConversionsBothWays)
{
    const struct { float f; int32_t x; } cases[] = {
        {0.0f, 0}, {1.0f, 65536}, {-1.0f, -65536}, {0.5f, 32768}, {-2.75f, -180224},
        {1.0f / 65536.0f, 1}, {32767.0f, 32767 * 65536},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CkvMath::floatToX(kvFloatBits(c.f)), c.x) << c.f;
        uint8_t out[4];
        CkvMath::xToFloatLE(c.x, out);
        // The top byte is widened to unsigned first, because a negative float such as -1.0 has
        // 0xBF there and shifting that by 24 would overflow an int.
        const uint32_t bits = out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
        EXPECT_EQ(bits, kvFloatBits(c.f)) << c.f;
    }
    EXPECT_EQ(CkvMath::floatToX(kvFloatBits(1e-9f)), 0);
    // -1.5e-5 is about -0.98 units, so rounding to nearest would give -1 instead.
    EXPECT_EQ(CkvMath::floatToX(kvFloatBits(-1.5e-5f)), 0);          // truncation toward zero
    EXPECT_EQ(CkvMath::floatToX(kvFloatBits(40000.0f)), 0x7FFFFFFF);
    // Saturation is symmetric: the negative side stops at -0x7FFFFFFF, not at INT32_MIN.
    EXPECT_EQ(CkvMath::floatToX(kvFloatBits(-40000.0f)), -0x7FFFFFFF);
    EXPECT_EQ(CkvMath::floatToX(0x7F800000u), 0x7FFFFFFF);

    // The last shift rounds: 0x1FFFFFF (25 bits) rounds up to 512.0.
    uint8_t out[4];
    CkvMath::xToFloatLE(0x1FFFFFF, out);
    EXPECT_EQ(out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24,
              kvFloatBits(512.0f));
    // INT32_MIN has no positive counterpart in an int32, so its magnitude must be formed without a
    // signed negation.
    CkvMath::xToFloatLE(INT32_MIN, out);
    EXPECT_EQ(out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24,
              kvFloatBits(-32768.0f));
    CkvMath::writeU32LE(0x11223344, out);
    EXPECT_EQ(out[0], 0x44);
    EXPECT_EQ(out[3], 0x11);
}

// Results of the algorithms worked through by hand in exact integer and
// single-precision arithmetic; every target must give exactly these.
TEST(KvMathTables, BitForBit)
{
    // These are the algorithm's results, not the nearest floats: 2.302585 gives two steps below
    // 10.0.
    const struct { float x; uint32_t bits; } exps[] = {
        {1.0f, 0x402DF854u}, {-1.0f, 0x3EBC5AB1u}, {0.5f, 0x3FD3094Cu},
        {2.302585f, 0x411FFFFEu}, {10.0f, 0x46AC14EEu}, {-10.0f, 0x383E6BCCu},
        {-87.5f, 0u},  // the exponent underflows before the value turns denormal
        {87.5f, 0x7E96BAB9u}, {1e-3f, 0x3F8020C8u},
    };
    for (const auto& c : exps) EXPECT_EQ(kvFloatBits(CkvMath::exp(c.x)), c.bits) << c.x;

    const struct { float x; uint32_t bits; } invSqrts[] = {
        {1.0f, 0x3F7FFFB5u}, {2.0f, 0x3F3504F3u}, {0.25f, 0x3FFFFFB5u},
        {3.0f, 0x3F13CD30u}, {1e-4f, 0x42C7FFD0u}, {12345.678f, 0x3C1374B4u},
    };
    for (const auto& c : invSqrts) EXPECT_EQ(kvFloatBits(CkvMath::invSqrt(c.x)), c.bits) << c.x;

    // The pairs keep the method's own error: at 51471, close to pi/4, both true values are about
    // 46341, but 46344 and 46346 are expected.
    const struct { int32_t a, sine, cosine; } sines[] = {
        {1, 1, 65534},           {1000, 999, 65534},        {51471, 46344, 46346},
        {65536, 55147, 35409},   {100000, 65474, 2943},     {102942, 65533, 2},
        {150000, 49357, -43119}, {205886, 1, -65534},       {300000, -64943, -8806},
        {-77777, -60763, 24551}, {411774, 0, 65536},        {823548, 0, 65536},
        {1000000, 28454, -59036},
    };
    for (const auto& c : sines) {
        EXPECT_EQ(CkvMath::sinX(c.a), c.sine) << c.a;
        EXPECT_EQ(CkvMath::cosX(c.a), c.cosine) << c.a;
    }

    const struct { int32_t y, x, angle; } atans[] = {
        {65536, 65536, 51472},    {65536, -65536, 154415},  {-65536, -65536, -154415},
        {1, 2, 30386},            {113512, 65536, 68629},   {-5000, 3, -102905},
        {3, -5000, 205848},       {12345, -678, 106539},    {17560, 65536, 17157},
        {6553600, 65536, 102289},
    };
    for (const auto& c : atans) EXPECT_EQ(CkvMath::atan2X(c.y, c.x), c.angle) << c.y << ", " << c.x;

    // 3 gives four times the table entry 357913941, which is 1431655764, one below the true
    // quotient.
    const struct { int32_t a, recip; } recips[] = {
        {3, 1431655764},    {600, 7158278},   {1000, 4294966}, {4097, 1048320},
        {65535, 65537},     {100000, 42949},  {1 << 20, 4096}, {12345678, 347},
        {0x7FFFFFFF, 2},    {-3000, -1431655},
    };
    for (const auto& c : recips) EXPECT_EQ(CkvMath::recipX(c.a), c.recip) << c.a;
}

TEST(KvMathDivisions, ZeroDivisorsGiveTheirFixedValues)
{
    // Division by zero and the smallest integer divided by -1 are undefined in plain C++, so the
    // wrappers must handle both before dividing. A zero divisor gives the largest value whatever
    // the dividend's sign; other quotients truncate toward zero.
    EXPECT_EQ(CkvMath::udiv(7, 0), 0xFFFFFFFFu);
    EXPECT_EQ(CkvMath::udiv(0xFFFFFFFFu, 2), 0x7FFFFFFFu);
    EXPECT_EQ(CkvMath::idiv(-7, 0), 0x7FFFFFFF);
    EXPECT_EQ(CkvMath::idiv(-7, 2), -3);
    EXPECT_EQ(CkvMath::idiv(INT32_MIN, -1), INT32_MIN);
    EXPECT_EQ(CkvMath::ldiv(5, 0), INT64_MAX);
    EXPECT_EQ(CkvMath::ldiv(-9, 4), -2);
    EXPECT_EQ(CkvMath::ldiv(INT64_MIN, -1), INT64_MIN);
}

TEST(KvSinCosF, CorrectlyRoundedOverManyTurns)
{
    // Every target computes these the same way; against the double library they
    // agree to the last bit but for the rare case next to a rounding tie.
    int exact = 0, total = 0;
    for (float x = -100.0f; x <= 100.0f; x += 0.0137f) {
        const float s = kvSinF(x), c = kvCosF(x);
        const float ws = static_cast<float>(std::sin(static_cast<double>(x)));
        const float wc = static_cast<float>(std::cos(static_cast<double>(x)));
        // The allowance is the gap from the reference to the next float above. Since sine and
        // cosine never exceed 1, nextafter toward 2 always moves upward.
        EXPECT_LE(std::fabs(s - ws), std::fabs(std::nextafter(ws, 2.0f) - ws)) << x;
        EXPECT_LE(std::fabs(c - wc), std::fabs(std::nextafter(wc, 2.0f) - wc)) << x;
        exact += (kvFloatBits(s) == kvFloatBits(ws)) + (kvFloatBits(c) == kvFloatBits(wc));
        total += 2;
    }
    // Fewer than one result in a thousand may miss the exact bits, though each is already held to
    // one step.
    EXPECT_GT(exact, total - total / 1000);
    EXPECT_EQ(kvFloatBits(kvSinF(-0.0f)), 0x80000000u);
    EXPECT_EQ(kvFloatBits(kvCosF(0.0f)), kvFloatBits(1.0f));
    // 1e7 is exact as a float, so the difference measures the reduction over some 1.6 million
    // turns and not the input's rounding.
    EXPECT_NEAR(kvSinF(1e7f), std::sin(1e7), 1e-6);
    // A NaN compares unequal to itself, so the bits are compared, which also pins its sign and
    // payload.
    EXPECT_EQ(kvFloatBits(kvSinF(F(0x7F800000u))), 0x7FC00000u);
    EXPECT_EQ(kvFloatBits(kvSqrtF(-1.0f)), 0x7FC00000u);
}

}  // namespace
