// The game's float maths against bit patterns worked out step by step in single
// precision (each operation rounded to single on its own). The same patterns must come out on every target, so both the native and
// the 32-bit ARM lane check them.
#include "game/math/MathLib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Copying the bytes reads the pattern without breaking the aliasing rules. Comparing patterns
// tells -0 from +0 and shows a difference of one last bit, which a float comparison or a tolerance
// would let through.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float FromBits(uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

const float kInf = HUGE_VALF;

struct Unary {
    float x;
    uint32_t bits;
};

// a and b go to the call in that order, so in kArcTan2 a is y and b is x, and in kLdexp b is a
// whole exponent that the test casts to int.
struct Binary {
    float a;
    float b;
    uint32_t bits;
};

// 1, 4 and 0.25 expect the same fraction bits, 0x7FFFB7, and differ only in the exponent, so the
// relative error repeats at powers of four.
const Unary kInvSqrt[] = {
    {1.0f, 0x3F7FFFB7u},
    {4.0f, 0x3EFFFFB7u},
    {2.0f, 0x3F3504F1u},
    {0.25f, 0x3FFFFFB7u},
    {100.0f, 0x3DCCCC9Cu},
    {9.999999974752427e-07f, 0x4479FFF1u},
    {330000.0f, 0x3AE42AC4u},
};
// The sign bit of the input passes to the result even at zero: -0 gives 0xBB8BA891, the negative
// of the value for +0. Input beyond -1 is clamped, so -1.5 gives the same -90 degrees as -1.
const Unary kArcSin[] = {
    {0.0f, 0x3B8BA891u},
    {-0.0f, 0xBB8BA891u},
    {0.5f, 0x41F00572u},
    {-0.5f, 0xC1F00572u},
    {0.9990000128746033f, 0x42AEE00Bu},
    {1.0f, 0x42B40000u},
    {-1.0f, 0xC2B40000u},
    {-1.5f, 0xC2B40000u},
    {0.25f, 0x4167A04Bu},
};
// The values match 90 minus the arcsine, bias included: at 0 the result is about 89.9957, not 90.
// The ends are exact, 0 at 1 and 180 at -1, and 2 clamps to 0.
const Unary kArcCos[] = {
    {0.0f, 0x42B3FDD2u},
    {0.5f, 0x426FFD48u},
    {-0.5f, 0x42F0015Cu},
    {1.0f, 0x00000000u},
    {-1.0f, 0x43340000u},
    {0.8999999761581421f, 0x41CEBDFEu},
    {2.0f, 0x00000000u},
};
// Above 1 the result fits 90 minus the arctangent of the reciprocal: 0.5 gives about 26.571 and 2
// about 63.429, which add up to 90.
const Unary kArcTan[] = {
    {0.0f, 0x00000000u},
    {0.5f, 0x41D490FFu},
    {-0.5f, 0xC1D490FFu},
    {1.0f, 0x42341002u},
    {-1.0f, 0xC2341002u},
    {2.0f, 0x427DB782u},
    {-3.0f, 0xC28F1FF7u},
    {100.0f, 0x42B2DAA1u},
};
// A y very close to zero counts as zero, so -5e-07 with x = -2 gives +180 and not -180. Equal
// arguments take the reciprocal way: (1, 1) gives about 44.984, while ArcTan(1) gives about
// 45.016.
const Binary kArcTan2[] = {
    {0.0f, 0.0f, 0x00000000u},
    {0.0f, -5.0f, 0x43340000u},
    {-3.0f, 0.0f, 0xC2B40000u},
    {-4.999999987376214e-07f, -2.0f, 0x43340000u},
    {1.0f, 1.0f, 0x4233EFFFu},
    {1.0f, -1.0f, 0x43070400u},
    {-1.0f, -1.0f, 0xC3070400u},
    {2.0f, 1.0f, 0x427DB782u},
    {1.0f, 2.0f, 0x41D490FFu},
    {-1.0f, 2.0f, 0xC1D490FFu},
    {1.0f, -2.0f, 0x43196DE0u},
    {0.5f, 0.0f, 0x42B40000u},
};
// These are the approximation's own results. For 1 the row holds 0x402DF853, one step below the
// single nearest to e, so a correctly rounded exponential would fail here.
const Unary kExp[] = {
    {0.0f, 0x3F800000u},
    {1.0f, 0x402DF853u},
    {-1.0f, 0x3EBC5AB1u},
    {0.5f, 0x3FD3094Cu},
    {2.5f, 0x4142EB7Eu},
    {-3.700000047683716f, 0x3CCA88FEu},
    {10.0f, 0x46AC14EEu},
    {0.10000000149011612f, 0x3F8D763Du},
};
// The logarithm of 1 is not zero but 0xB3000000, which is -2^-25. Callers that compare the result
// with zero must allow for it.
const Unary kLog[] = {
    {1.0f, 0xB3000000u},
    {2.0f, 0x3F317218u},
    {0.5f, 0xBF317218u},
    {10.0f, 0x40135D8Eu},
    {1000.0f, 0x40DD0C54u},
    {0.0010000000474974513f, 0xC0DD0C54u},
    {3.0f, 0x3F8C9F53u},
};
const Binary kPow[] = {
    {2.0f, 10.0f, 0x44800000u},
    {10.0f, 0.5f, 0x404A62C0u},
    {3.0f, -2.0f, 0x3DE38E3Cu},
};
// 1e10 does not fit a 32-bit integer and must come back unchanged. Negative zero turns into +0,
// unlike with std::floor.
const Unary kFloor[] = {
    {-0.5f, 0xBF800000u},
    {2.0f, 0x40000000u},
    {2.5f, 0x40000000u},
    {-2.5f, 0xC0400000u},
    {10000000000.0f, 0x501502F9u},
    {-0.0f, 0x00000000u},
    {0.75f, 0x00000000u},
    {-3.0f, 0xC0400000u},
};
// -0.5 must give +0, where std::ceil would give -0.
const Unary kCeil[] = {
    {-0.5f, 0x00000000u},
    {2.0f, 0x40000000u},
    {2.5f, 0x40400000u},
    {-2.5f, 0xC0000000u},
    {10000000000.0f, 0x501502F9u},
    {0.25f, 0x3F800000u},
    {-3.0f, 0xC0400000u},
};
// b is the step: 7 with step 2 is 3.5 steps, which rounds up to 4 steps and gives 8. -1.26 with
// step 0.5 is -2.52 steps and gives -1.5.
const Binary kEpsRound[] = {
    {1.2339999675750732f, 0.10000000149011612f, 0x3F99999Au},
    {-1.2599999904632568f, 0.5f, 0xBFC00000u},
    {7.0f, 2.0f, 0x41000000u},
};
// The result has the sign of a, and a zero divisor gives 0. This is not an exact remainder: for
// 0.3 and 0.1 std::fmod would leave about 7.5e-09, while this row expects 0.
const Binary kMod[] = {
    {7.5f, 2.0f, 0x3FC00000u},
    {-7.5f, 2.0f, 0xBFC00000u},
    {1.0f, 0.0f, 0x00000000u},
    {5.0f, -3.0f, 0x3FFFFFFFu},
    {0.30000001192092896f, 0.10000000149011612f, 0x00000000u},
};
// Large angles must be reduced to one turn first: 1000000 becomes 280 degrees and -100000 becomes
// 80, so their sines differ only in sign. The peaks at 90 and 270 stop two steps short of 1.
const Unary kSin[] = {
    {0.0f, 0x00000000u},
    {30.0f, 0x3F000000u},
    {90.0f, 0x3F7FFFFEu},
    {135.0f, 0x3F3504F3u},
    {180.0f, 0x00000000u},
    {200.0f, 0xBEAF1D43u},
    {270.0f, 0xBF7FFFFEu},
    {300.0f, 0xBF5DB3D8u},
    {359.0f, 0xBC8EF859u},
    {-360.0f, 0x00000000u},
    {-30.0f, 0xBF000000u},
    {720.5f, 0x3C0EF9BEu},
    {1000000.0f, 0xBF7C1C5Du},
    {-100000.0f, 0x3F7C1C5Du},
};
const Unary kCos[] = {
    {0.0f, 0x3F800000u},
    {30.0f, 0x3F5DB3D7u},
    {90.0f, 0xB4000000u},
    {135.0f, 0xBF3504F2u},
    {180.0f, 0xBF800000u},
    {200.0f, 0xBF708FB2u},
    {270.0f, 0x34000000u},
    {300.0f, 0x3EFFFFFEu},
    {359.0f, 0x3F7FF605u},
    {-360.0f, 0x3F800000u},
    {-30.0f, 0x3F5DB3D7u},
    {720.5f, 0x3F7FFD81u},
    {1000000.0f, 0x3E31D0D8u},
    {-100000.0f, 0x3E31D0D8u},
};
// The two ways do not meet at 45 degrees: the direct one gives about 0.9966 and the reciprocal one
// about 1.0034, so the result jumps there.
const Unary kTan[] = {
    {45.0f, 0x3F7F209Fu},
    {45.000099182128906f, 0x3F807030u},
    {135.0f, 0xBF807012u},
    {135.00010681152344f, 0xBF7F2060u},
    {30.0f, 0x3F13C82Cu},
    {100.0f, 0xC0B57B24u},
    {-30.0f, 0xBF13C82Cu},
    {170.0f, 0xBE348F0Fu},
    {0.0f, 0x00000000u},
    {200.0f, 0x3EBA5A0Eu},
    {-180.0f, 0x00000000u},
};
// The result is the turn from a to b, so 350 to 10 gives 20. A half turn keeps the sign of the
// difference between the reduced angles: -90 counts as 270, and 90 - 270 gives -180.
const Binary kAnglesDiff[] = {
    {350.0f, 10.0f, 0x41A00000u},
    {10.0f, 350.0f, 0xC1A00000u},
    {0.0f, 180.0f, 0x43340000u},
    {180.0f, 0.0f, 0xC3340000u},
    {-90.0f, 90.0f, 0xC3340000u},
    {725.0f, -10.0f, 0xC1700000u},
    {0.5f, 359.0f, 0xBFC00000u},
};
// Overflow gives a signed infinity and deep underflow gives zero, but denormals must survive:
// 2^-140 is 2^9 times the smallest single, 2^-149, hence 0x200.
const Binary kLdexp[] = {
    {1.0f, 10.0f, 0x44800000u},
    {0.75f, -3.0f, 0x3DC00000u},
    {-3.0f, 2.0f, 0xC1400000u},
    {1.0f, 200.0f, 0x7F800000u},
    {-1.0f, 200.0f, 0xFF800000u},
    {1.0f, -200.0f, 0x00000000u},
    {0.0f, 5.0f, 0x00000000u},
    {1.0f, -140.0f, 0x00000200u},
    {5.0f, 0.0f, 0x40A00000u},
    {kInf, 3.0f, 0x7F800000u},
};

// The call is pasted in as text and evaluated once per row, so it must name the row as c. Storing
// it in a float first makes sure that a single is compared.
#define EXPECT_BITS(table, call)                                                                       \
    for (const auto& c : table) {                                                                      \
        SCOPED_TRACE(testing::Message() << #call << " at " << c.x);                                   \
        const float r = call;                                                                          \
        EXPECT_EQ(Bits(r), c.bits) << r << " instead of " << FromBits(c.bits);                        \
    }
#define EXPECT_BITS2(table, call)                                                                      \
    for (const auto& c : table) {                                                                      \
        SCOPED_TRACE(testing::Message() << #call << " at " << c.a << ", " << c.b);                    \
        const float r = call;                                                                          \
        EXPECT_EQ(Bits(r), c.bits) << r << " instead of " << FromBits(c.bits);                        \
    }

TEST(MathLibTest, InverseSquareRootTakesTwoNewtonSteps) {
    EXPECT_BITS(kInvSqrt, MathLib::InvSqrt(c.x));
    // Two Newton steps are not exact.
    EXPECT_FLOAT_EQ(MathLib::InvSqrt(1.0f), 0.999995649f);
    EXPECT_FLOAT_EQ(MathLib::InvSqrt(4.0f), 0.499997824f);
}

TEST(MathLibTest, InverseTrigonometryClampsAndKeepsItsBias) {
    EXPECT_BITS(kArcSin, MathLib::ArcSin(c.x));
    EXPECT_BITS(kArcCos, MathLib::ArcCos(c.x));
    EXPECT_BITS(kArcTan, MathLib::ArcTan(c.x));
    // ArcTan(y, x): the origin, the axes and the y test that comes before the sign.
    EXPECT_BITS2(kArcTan2, MathLib::ArcTan(c.a, c.b));
    EXPECT_NEAR(MathLib::ArcSin(0.0f), 0.00426f, 0.00001f);
}

TEST(MathLibTest, ExponentAndLogarithmFromTheBits) {
    EXPECT_BITS(kExp, MathLib::Exp(c.x));
    EXPECT_BITS(kLog, MathLib::Log(c.x));
    EXPECT_BITS2(kPow, MathLib::Pow(c.a, c.b));
}

TEST(MathLibTest, RoundingHelpers) {
    EXPECT_BITS(kFloor, MathLib::Floor(c.x));
    EXPECT_BITS(kCeil, MathLib::Ceil(c.x));
    EXPECT_BITS2(kEpsRound, MathLib::EpsRound(c.a, c.b));
    EXPECT_BITS2(kMod, MathLib::Mod(c.a, c.b));
}

TEST(MathLibTest, MantissaAndExponent) {
    // The mantissa lies in [0.5, 1) with the sign of x: 8 is 0.5 x 2^4 and -5 is -0.625 x 2^3. The
    // denormal 1e-40 is normalised too, and infinity comes back unchanged with exponent 0.
    const struct {
        float x;
        uint32_t mantissa;
        int exponent;
    } split[] = {
        {8.0f, 0x3F000000u, 4}, {0.3f, 0x3F19999Au, -1}, {-5.0f, 0xBF200000u, 3},
        {0.0f, 0x00000000u, 0}, {1e-40f, 0x3F0B6100u, -132}, {kInf, 0x7F800000u, 0},
    };
    for (const auto& c : split) {
        SCOPED_TRACE(c.x);
        // 99 is not an expected exponent, so a call that leaves e untouched fails, also in the
        // rows that expect 0.
        int e = 99;
        EXPECT_EQ(Bits(MathLib::Frexp(c.x, &e)), c.mantissa);
        EXPECT_EQ(e, c.exponent);
    }
    EXPECT_BITS2(kLdexp, MathLib::Ldexp(c.a, static_cast<int>(c.b)));
    EXPECT_EQ(Bits(MathLib::Ldexp(1.0f, 2147483647)), 0x7F800000u);
    // The smallest int is written as a difference because 2147483648 does not fit an int literal.
    EXPECT_EQ(Bits(MathLib::Ldexp(1.0f, -2147483647 - 1)), 0u);
    EXPECT_TRUE(MathLib::IsNan(std::nanf("")));
    // Infinities count as NaN here, so a false result means that the number is finite.
    EXPECT_TRUE(MathLib::IsNan(kInf));
    EXPECT_TRUE(MathLib::IsNan(-kInf));
    EXPECT_FALSE(MathLib::IsNan(3.0e38f));
}

TEST(MathLibTest, TrigonometryInDegrees) {
    EXPECT_BITS(kSin, MathLib::Sin(c.x));
    EXPECT_BITS(kCos, MathLib::Cos(c.x));
    // Tan: 45 direct, 45.0001 reciprocal, 135 reciprocal, 135.0001 direct.
    EXPECT_BITS(kTan, MathLib::Tan(c.x));
    // The combined call must match the separate ones bit for bit, so callers can swap one for the
    // other.
    for (const auto& c : kSin) {
        float s = 0.0f, co = 0.0f;
        MathLib::SinCos(c.x, s, co);
        EXPECT_EQ(Bits(s), Bits(MathLib::Sin(c.x))) << c.x;
        EXPECT_EQ(Bits(co), Bits(MathLib::Cos(c.x))) << c.x;
    }
    EXPECT_BITS2(kAnglesDiff, MathLib::AnglesDiff(c.a, c.b));
}

TEST(MathLibTest, ConstantsAreTheTunedSingles) {
    EXPECT_EQ(Bits(MathLib::PI), 0x40490FDBu);
    EXPECT_EQ(Bits(MathLib::TWO_PI), 0x40C90FDBu);
    EXPECT_EQ(Bits(MathLib::HALF_PI), 0x3FC90FDBu);
    EXPECT_EQ(Bits(MathLib::DEG2RAD), 0x3C8EFA35u);
    EXPECT_EQ(Bits(MathLib::RAD2DEG), 0x42652EE1u);
}

TEST(MathLibTest, RandomIsTheLinearCongruentialSequence) {
    MathLib::Random r;
    // A limit of 0 returns 0 without a draw: the state stays 0, which the next check relies on.
    EXPECT_EQ(r.Int(0), 0);
    EXPECT_EQ(r.state, 0u);
    EXPECT_EQ(r.Int(), 29535);
    EXPECT_EQ(r.state, 1013904223u);
    // Each draw advances the state once: state x 1664525 + 1013904223.
    uint32_t s = r.state;
    const struct {
        int kind;  // 0 Int(), 1 Int(n), 2 Float(), 3 CFloat()
        int n;
    } draws[] = {{0, 0}, {1, 10}, {1, -10}, {2, 0}, {3, 0}, {1, 1}, {2, 0}};
    for (const auto& d : draws) {
        // The product wraps modulo 2^32, as unsigned arithmetic guarantees.
        s = s * 1664525u + 1013904223u;
        // The low 23 bits become the fraction of a float in [1, 2). Subtracting 1 gives Float()
        // its range [0, 1), and doubling and subtracting 3 gives CFloat() the range [-1, 1).
        const float unit = FromBits((s & 0x007FFFFFu) | 0x3F800000u);
        switch (d.kind) {
        case 0: EXPECT_EQ(r.Int(), static_cast<int>(s & 0x7FFFu)); break;
        case 1: {
            const int v = r.Int(d.n);
            // The remainder takes the sign of the drawn value, which is not negative, so a limit
            // of -10 gives 0 to 9 just as 10 does.
            EXPECT_EQ(v, static_cast<int>(s & 0x7FFFu) % d.n);
            EXPECT_GE(v, 0);
            EXPECT_LT(v, d.n < 0 ? -d.n : d.n);
            break;
        }
        case 2: EXPECT_EQ(Bits(r.Float()), Bits(unit - 1.0f)); break;
        default: EXPECT_EQ(Bits(r.CFloat()), Bits(unit + unit - 3.0f)); break;
        }
        // Int(1) can only return 0 but still uses up a draw.
        EXPECT_EQ(r.state, s);
    }
}

}  // namespace
