// The game's 20.12 fixed point and its quaternions, against the values the
// game's tuning was made with (including where they differ from exact maths).
#include "platform/math/Fixed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One whole unit in 20.12: the low 12 bits hold the fraction, so 4096 is 1.0, 2048 is 0.5 and 1 is
// 1/4096.
const int32_t kOne = 4096;

// The cast cuts toward zero, but every angle used here is a multiple of 1/4096 and so converts
// exactly: 0.5 becomes 2048, 1.5 becomes 6144.
int32_t Deg(double d) { return static_cast<int32_t>(d * kOne); }

// Copies the characters into a std::string, so that the comparison is by content and the result
// outlives the local buffer.
std::string Text(int32_t x, unsigned char decimals) {
    char buffer[Fixed::TO_STRING_MAX];
    Fixed::toString(buffer, 0, x, decimals);
    return buffer;
}

// Components are compared exactly, with no tolerance, because the truncation of each operation is
// part of what is being pinned. The order w, x, y, z matches the brace initialisers below.
void ExpectQuaternion(const Quaternion& q, int32_t w, int32_t x, int32_t y, int32_t z) {
    EXPECT_EQ(q.w, w);
    EXPECT_EQ(q.x, x);
    EXPECT_EQ(q.y, y);
    EXPECT_EQ(q.z, z);
}

}  // namespace

// The table has one entry per whole degree and holds the sine cut down, not rounded: sin(4) x 4096
// is 285.7 and entry 4 is 285.
TEST(Fixed, TableEndsAndThirtyDegrees) {
    EXPECT_EQ(Fixed::SIN_COS_TABLE[0], 0);
    EXPECT_EQ(Fixed::SIN_COS_TABLE[1], 71);
    EXPECT_EQ(Fixed::SIN_COS_TABLE[4], 285);
    EXPECT_EQ(Fixed::SIN_COS_TABLE[30], 2048);
    EXPECT_EQ(Fixed::SIN_COS_TABLE[88], 4093);
    EXPECT_EQ(Fixed::SIN_COS_TABLE[89], 4095);
    EXPECT_EQ(Fixed::SIN_COS_TABLE[90], 4096);
    for (int i = 1; i <= 90; ++i) EXPECT_GT(Fixed::SIN_COS_TABLE[i], Fixed::SIN_COS_TABLE[i - 1]) << i;
}

// Angles between whole degrees fall between table entries: half a degree is midway from 0 to 71,
// 35.5, cut to 35. Angles outside one turn fold back, so 390 and -330 both give the 2048 of 30
// degrees.
TEST(Fixed, SineAndCosineOfDegrees) {
    struct Case {
        int32_t degrees;
        int32_t sin;
    } const cases[] = {
        {Deg(30), 2048},     {Deg(-30), -2048},   {Deg(0.5), 35},     {Deg(90), 4096},
        {Deg(270), -4096},   {Deg(180), 0},       {Deg(-90), -4096},  {Deg(150), 2048},
        {Deg(390), 2048},    {Deg(-330), 2048},   {Deg(210), -2048},  {Deg(0), 0},
        {Deg(1.5), 106},     {Deg(45), 2896},
    };
    for (const Case& c : cases) EXPECT_EQ(Fixed::sin(c.degrees), c.sin) << c.degrees / 4096.0;
    // The cosines agree with the sine a quarter turn further on: cos(60) equals sin(150), 2048,
    // and cos(180) equals sin(270), -4096.
    EXPECT_EQ(Fixed::cos(0), 4096);
    EXPECT_EQ(Fixed::cos(Deg(60)), 2048);
    // This must be exactly 0 and not merely small, since the tangent's poles depend on it.
    EXPECT_EQ(Fixed::cos(Deg(90)), 0);
    EXPECT_EQ(Fixed::cos(Deg(180)), -4096);
}

TEST(Fixed, TangentAndItsPoles) {
    EXPECT_EQ(Fixed::tan(0), 0);
    EXPECT_EQ(Fixed::tan(Deg(45)), 4096);
    EXPECT_EQ(Fixed::tan(Deg(-45)), -4096);
    // sin(30) << 12 / cos(30): 2048 * 4096 / 3547, truncated.
    EXPECT_EQ(Fixed::tan(Deg(30)), 2364);
    // Where the cosine is exactly 0 the quotient is undefined; no trap.
    EXPECT_EQ(Fixed::tan(Deg(90)), INT32_MAX);
    // At a pole the sign of the sine picks the limit: sin(-90) is negative, so the result is the
    // smallest value instead of the largest.
    EXPECT_EQ(Fixed::tan(Deg(-90)), INT32_MIN);
}

// The expected roots keep the error of the approximation. The root of 10000 is 409629, which is 29
// units above the exact 409600, and the root of 0 is 8, so a caller cannot test a result against 0
// to detect a zero input.
TEST(Fixed, SquareRootWithoutConvergenceTest) {
    struct Case {
        int32_t x;
        int32_t root;
    } const cases[] = {
        {0, 8}, {kOne, kOne}, {100 * kOne, 10 * kOne}, {10000 * kOne, 409629}, {kOne / 4, kOne / 2},
    };
    for (const Case& c : cases) EXPECT_EQ(Fixed::sqrt(c.x), c.root) << c.x;
    // Undefined for negative input, but it must not divide by zero.
    (void)Fixed::sqrt(-kOne);
    (void)Fixed::sqrt(INT32_MIN);
}

// Negative inputs mirror about pi, taken as 12867: acos(-1) is 12867 - 11 = 12856. The 11 is what
// acos(1) gives in place of 0.
TEST(Fixed, InverseTrigonometryInRadians) {
    struct Case {
        int32_t x;
        int32_t acos;
    } const acosCases[] = {
        {0, 6416}, {kOne, 11}, {-kOne, 12856}, {kOne / 2, 4288}, {-kOne / 2, 12867 - 4288},
    };
    for (const Case& c : acosCases) EXPECT_EQ(Fixed::acos(c.x), c.acos) << c.x;

    // The function is odd, but it is only close to the true arctangent for small inputs. Beyond
    // that it even falls again: 2.0 gives 3924 and 10.0 gives 1365, where exact maths gives about
    // 6026. Do not rely on larger inputs giving larger angles.
    struct AtanCase {
        int32_t x;
        int32_t atan;
    } const atanCases[] = {
        {0, 0}, {kOne, 3196}, {-kOne, -3196}, {2 * kOne, 3924}, {10 * kOne, 1365}, {-2 * kOne, -3924},
    };
    for (const AtanCase& c : atanCases) EXPECT_EQ(Fixed::atan(c.x), c.atan) << c.x;
}

TEST(Fixed, AngleConversionsAndAbs) {
    EXPECT_EQ(Fixed::rad2grad(kOne), 234683);
    // The factor is the 234683 above: 234683 x 12867 / 4096 = 737223.2, cut. The product needs
    // more than 32 bits before the division.
    EXPECT_EQ(Fixed::rad2grad(12867), 737223);  // 179.986 degrees
    EXPECT_EQ(Fixed::rad2grad(0), 0);
    // One degree counts as 71 units, although the exact figure is 71.49, so 180 x 71 = 12780 and
    // not 12867. Converting to degrees and back therefore does not restore the value.
    EXPECT_EQ(Fixed::grad2rad(180 * kOne), 12780);  // 3.120
    EXPECT_EQ(Fixed::grad2rad(90 * kOne + 2048), 6425);
    EXPECT_EQ(Fixed::abs(-5), 5);
    EXPECT_EQ(Fixed::abs(5), 5);
    // The magnitude 2^31 has no positive int32_t, so the input comes back unchanged and a caller
    // can still receive a negative number.
    EXPECT_EQ(Fixed::abs(INT32_MIN), INT32_MIN);
}

// Digits are cut, never rounded, and trailing zeros are dropped down to one decimal, so 5.5 with
// three decimals stays "5.5". With zero decimals the point goes too, and -1.5 becomes "-1", which
// is toward zero.
TEST(Fixed, DecimalText) {
    struct Case {
        int32_t x;
        unsigned char decimals;
        const char* text;
    } const cases[] = {
        {5 * kOne + 2048, 3, "5.5"},
        {5 * kOne, 2, "5.0"},
        {5 * kOne, 0, "5"},
        {-1024, 2, "-0.25"},
        {-6144, 0, "-1"},
        {-6144, 6, "-1.5"},
        {4097, 6, "1.000244"},
        {1, 6, "0.000244"},
        {1, 3, "0.000"},  // trailing zeros go before the cut
        {-1, 6, "-0.000244"},
        {0, 2, "0.0"},
        {kOne / 3, 2, "0.33"},  // cut, not rounded: 1365/4096 = 0.333251
        {2 * kOne / 3, 1, "0.6"},
        {INT32_MIN, 6, "-524288.0"},
        {INT32_MAX, 6, "524287.999755"},
        {-INT32_MAX, 6, "-524287.999755"},
    };
    // The cast makes the message show the number of decimals; an unsigned char would print as a
    // character.
    for (const Case& c : cases) EXPECT_EQ(Text(c.x, c.decimals), c.text) << c.x << " / " << int(c.decimals);
}

// The product does not commute, so ij = k and ji = -k together catch swapped operands or a wrong
// sign in the cross terms.
TEST(Quaternion, HamiltonProductAndDot) {
    Quaternion q;
    const Quaternion i = {0, kOne, 0, 0};
    const Quaternion j = {0, 0, kOne, 0};
    ExpectQuaternion(Quaternion::mul(Quaternion::set(q, 0, kOne, 0, 0), j), 0, 0, 0, kOne);   // ij = k
    ExpectQuaternion(Quaternion::mul(Quaternion::set(q, 0, 0, kOne, 0), i), 0, 0, 0, -kOne);  // ji = -k
    ExpectQuaternion(Quaternion::mul(Quaternion::set(q, 0, kOne, 0, 0), i), -kOne, 0, 0, 0);  // ii = -1
    // The second argument may be the first.
    Quaternion::set(q, 0, 0, kOne, 0);
    // Here j is squared in place. If the new w were stored before the old one had been used, y
    // would no longer come out as 0.
    ExpectQuaternion(Quaternion::mul(q, q), -kOne, 0, 0, 0);

    const Quaternion a = {kOne, 2 * kOne, -kOne, kOne / 2};
    const Quaternion b = {kOne / 2, kOne, 3 * kOne, -2 * kOne};
    // In units this is 0.5 + 2 - 3 - 1 = -1.5, or -6144.
    EXPECT_EQ(Quaternion::dot(a, b), kOne / 2 + 2 * kOne - 3 * kOne - kOne);
    // Products wrap as 32-bit values: 1000 x 1000 does not fit 20.12.
    const Quaternion big = {1000 * kOne, 0, 0, 0};
    // 4096000000 fits uint32_t but not int32_t, so the expected value is 4096000000 - 2^32 =
    // -198967296.
    EXPECT_EQ(Quaternion::dot(big, big), static_cast<int32_t>(static_cast<uint32_t>(1000000u * 4096u)));
}

TEST(Quaternion, NormaliseInterpolateInverse) {
    Quaternion q = {kOne, 0, 0, 0};
    const Quaternion i = {0, kOne, 0, 0};
    // Halfway between 1 and i both components are 0.7071 x 4096 = 2896.3, cut to 2896. The plain
    // average, 2048 each, would be too short.
    ExpectQuaternion(Quaternion::interpolate(q, i, 2048), 2896, 2896, 0, 0);

    Quaternion zero = {0, 0, 0, 0};
    // A zero quaternion has no direction to scale, so it must come back as zero.
    ExpectQuaternion(Quaternion::normalize(zero), 0, 0, 0, 0);

    Quaternion h = {2048, 2048, 0, 0};
    // The result is scaled to unit length with w negated as well as x, unlike the usual conjugate,
    // which keeps w.
    ExpectQuaternion(Quaternion::inverse(h), -2896, -2896, 0, 0);

    // Dividing by itself: the negated first quaternion times the second.
    Quaternion one = {kOne, 0, 0, 0};
    const Quaternion same = one;
    ExpectQuaternion(Quaternion::div(one, same), -kOne, 0, 0, 0);

    // interpolate at t = 0 and t = 1.0 gives the ends (normalised).
    Quaternion a = {kOne, 0, 0, 0};
    ExpectQuaternion(Quaternion::interpolate(a, i, 0), kOne, 0, 0, 0);
    ExpectQuaternion(Quaternion::interpolate(a, i, kOne), 0, kOne, 0, 0);
}

TEST(Quaternion, RotationMatrix) {
    float m[16];
    const Quaternion identity = {kOne, 0, 0, 0};
    Quaternion::toMatrix(identity, m);
    // Exact float comparison works here because multiples of 1/4096 of this size have an exact
    // float form.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(m[r * 4 + c], r == c ? 1.0f : 0.0f) << r << "," << c;

    // 90 degrees about z: zz = wz = floor(2896 x 5792 / 4096) = 4095.
    const Quaternion z90 = {2896, 0, 0, 2896};
    Quaternion::toMatrix(z90, m);
    // The diagonal is 1 - 4095/4096 = 1/4096 where exact maths would give 0. The negative sine is
    // at index 1 and the positive one at index 4, which fixes the direction of rotation and the
    // element order.
    const float expected[16] = {1 / 4096.0f, -4095 / 4096.0f, 0, 0, 4095 / 4096.0f, 1 / 4096.0f, 0, 0,
                                0,           0,               1, 0, 0,              0,           0, 1};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(m[k], expected[k]) << k;
}
