/*
 * Checks quaternion conversions, products, interpolation, logarithm and exponential, plus the
 * float and 16.16 fixed-point vector helpers they sit beside. Expected values come from double
 * arithmetic or hand-worked numbers, so an error shared by two of the tested routines cannot hide
 * itself. Many of the operations write into their first argument, and the tests therefore copy or
 * reset operands before reusing them. Rotation angles are halved inside a quaternion, which
 * explains the halved angles in the expectations. Tolerances are part of what is tested: zero
 * means an exact value, and bit comparisons are used where even the sign of zero matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine3d/math/CkvMath.h"
#include "engine3d/math/CkvMatrix.h"
#include "engine3d/math/CkvQuaternion.h"
#include "engine3d/math/CkvVector3D.h"

namespace {

constexpr float kDegrees = 0.017453292f;

// Compares component by component, so q and -q count as different even though they describe the
// same rotation. A tolerance of 0 demands equal values but still lets -0 match 0.
void ExpectQuat(const CkvQuaternion& q, double x, double y, double z, double w, double tol)
{
    EXPECT_NEAR(q.x, x, tol);
    EXPECT_NEAR(q.y, y, tol);
    EXPECT_NEAR(q.z, z, tol);
    EXPECT_NEAR(q.w, w, tol);
}

// A rotation matrix built in double, independently of the quaternion code.
CkvMatrix AxisRotation(double degrees, double ax, double ay, double az)
{
    // The axis may have any length except zero, which would fill the matrix with NaN.
    const double n = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= n, ay /= n, az /= n;
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a), t = 1 - c;
    // Rotation for column vectors: 90 degrees about z gives the rows (0, -1, 0) and (1, 0, 0),
    // taking x to y.
    const double rows[3][3] = {
        {t * ax * ax + c, t * ax * ay - s * az, t * ax * az + s * ay},
        {t * ax * ay + s * az, t * ay * ay + c, t * ay * az - s * ax},
        {t * ax * az - s * ay, t * ay * az + s * ax, t * az * az + c},
    };
    CkvMatrix m;
    // Storage is column-major, so row 1 of column 0 lands in m[1]. Only the 3 x 3 part is written;
    // the other elements keep what the constructor gave them.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) m.m[col * 4 + r] = static_cast<float>(rows[r][col]);
    // The elements were written directly, so the classification has to be computed after the last
    // of them.
    m.classify();
    return m;
}

TEST(KvQuaternionAxisAngle, FromAndTo)
{
    CkvQuaternion q;
    CkvQuaternion::fromAxisAngle(q, 0.0f, {3, -1, 2});
    ExpectQuat(q, 0, 0, 0, 1, 0);
    EXPECT_EQ(kvFloatBits(q.w), kvFloatBits(1.0f));

    // A zero axis has no direction to normalise: the vector part stays zero instead of becoming
    // NaN, while w is still the cosine of half the angle, 1.2 / 2.
    CkvQuaternion::fromAxisAngle(q, 1.2f, {0, 0, 0});
    ExpectQuat(q, 0, 0, 0, std::cos(0.6), 1e-7);

    // The axis is normalised with the fast inverse square root (about 5e-6).
    CkvQuaternion::fromAxisAngle(q, 90 * kDegrees, {0, 0, 2});
    ExpectQuat(q, 0, 0, std::sqrt(0.5), std::sqrt(0.5), 1e-5);

    // For -60 degrees the half angle is -30: w stays positive and the vector part changes sign, so
    // the result reads as +60 degrees about the opposite axis.
    const struct { float degrees; CkvVector3D axis; } cases[] = {
        {30, {1, 0, 0}}, {90, {0, 1, 0}}, {179, {0, 0, 1}}, {45, {1, 1, 1}}, {-60, {0.3f, -0.4f, 0.5f}},
    };
    for (const auto& c : cases) {
        CkvQuaternion::fromAxisAngle(q, c.degrees * kDegrees, c.axis);
        CkvVector3D axis;
        float angle;
        CkvQuaternion::toAxisAngle(q, axis, angle);
        CkvVector3D want = c.axis;
        CkvVector3D::normalize(want);
        const float sign = c.degrees < 0 ? -1.0f : 1.0f;  // the angle comes back positive
        // The angle passes through 16.16: within a few units of 2^-16 radians.
        EXPECT_NEAR(angle, std::fabs(c.degrees) * kDegrees, 2e-4) << c.degrees;
        EXPECT_NEAR(axis.x, sign * want.x, 1e-5) << c.degrees;
        EXPECT_NEAR(axis.y, sign * want.y, 1e-5) << c.degrees;
        EXPECT_NEAR(axis.z, sign * want.z, 1e-5) << c.degrees;
    }

    CkvVector3D axis;
    float angle;
    // The identity has no axis of its own; the test fixes the answer as angle 0 about z.
    CkvQuaternion::toAxisAngle({0, 0, 0, 1}, axis, angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis.z, 1.0f);
    // An unnormalised orientation far beyond 16.16 still gives a sound angle.
    CkvQuaternion::toAxisAngle({0, 0, 0, 1e6f}, axis, angle);
    EXPECT_EQ(angle, 0.0f);
}

TEST(KvQuaternionMatrix, RoundTripsAndHalfTurns)
{
    CkvMatrix m;
    // Starting from a scale of 2 shows that toMatrix replaces both the old elements and the old
    // classification. The quaternion with w = -1 is the identity too.
    m.makeScale(2, 2, 2);
    CkvQuaternion::toMatrix({0, 0, 0, -1}, m);
    // The identity is classified 63, while the general rotations below must give 7.
    EXPECT_EQ(m.classification, 63u);
    EXPECT_EQ(m.m[0], 1.0f);

    const struct { double degrees, ax, ay, az; } rotations[] = {
        {10, 1, 0, 0}, {90, 0, 1, 0}, {135, 0, 0, 1}, {179, 0, 0, 1}, {179.9, 0, 0, 1},
        {180, 1, 0, 0}, {180, 0, 1, 0}, {180, 0, 0, 1}, {200, 1, 2, 3}, {-75, -1, 0.5, 2},
    };
    for (const auto& r : rotations) {
        const CkvMatrix want = AxisRotation(r.degrees, r.ax, r.ay, r.az);
        CkvQuaternion q;
        CkvQuaternion::fromMatrix(q, want);
        // The quaternion of a rotation by d about a is (a sin(d/2), cos(d/2)), up to sign.
        const double n = std::sqrt(r.ax * r.ax + r.ay * r.ay + r.az * r.az);
        const double h = r.degrees * M_PI / 360.0;
        double e[4] = {r.ax / n * std::sin(h), r.ay / n * std::sin(h), r.az / n * std::sin(h), std::cos(h)};
        // Either sign is a correct answer, so the expectation is flipped to the side of the
        // result. At 200 degrees, for example, cos(100 degrees) is negative and fromMatrix may
        // return the negated quaternion.
        const double dot = e[0] * q.x + e[1] * q.y + e[2] * q.z + e[3] * q.w;
        if (dot < 0)
            for (double& v : e) v = -v;
        ExpectQuat(q, e[0], e[1], e[2], e[3], 2e-3);

        CkvMatrix back;
        CkvQuaternion::toMatrix(q, back);
        EXPECT_EQ(back.classification, 7u);
        // All 16 elements are compared, so toMatrix must also set the translation and the last
        // row.
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(back.m[i], want.m[i], 5e-3) << r.degrees << " " << i;
    }

    // About 180 degrees the trace path and the largest-diagonal path agree in sign.
    CkvQuaternion q179, q1799;
    // One plus the trace of the 3 x 3 part is 4w^2: about 3e-4 at 179 degrees but only 3e-6 at
    // 179.9, too little for an accurate root. A sign change between the two would make nearby
    // rotations look far apart.
    CkvQuaternion::fromMatrix(q179, AxisRotation(179, 0, 0, 1));
    CkvQuaternion::fromMatrix(q1799, AxisRotation(179.9, 0, 0, 1));
    EXPECT_GT(q179.w, 0.0f);
    EXPECT_GT(q1799.w, 0.0f);
    EXPECT_GT(q1799.z, 0.0f);

    CkvQuaternion half;
    CkvQuaternion::fromMatrix(half, AxisRotation(180, 1, 0, 0));
    // Here the sign is fixed as well: x must be +1, where the loop above would accept -1.
    ExpectQuat(half, 1, 0, 0, 0, 1e-6);
}

TEST(KvQuaternionProducts, HamiltonNormalizeEquals)
{
    CkvQuaternion i = {1, 0, 0, 0}, j = {0, 1, 0, 0};
    CkvQuaternion q = i;
    CkvQuaternion::postMultiply(q, j);  // i j = k
    ExpectQuat(q, 0, 0, 1, 0, 0);
    q = i;
    CkvQuaternion::preMultiply(q, j);  // j i = -k
    ExpectQuat(q, 0, 0, -1, 0, 0);

    // Composing rotations: 30 then 60 degrees about z is 90.
    CkvQuaternion a, b;
    CkvQuaternion::fromAxisAngle(a, 30 * kDegrees, {0, 0, 1});
    CkvQuaternion::fromAxisAngle(b, 60 * kDegrees, {0, 0, 1});
    CkvQuaternion::postMultiply(a, b);
    ExpectQuat(a, 0, 0, std::sqrt(0.5), std::sqrt(0.5), 1e-6);

    CkvQuaternion zero = {0, 0, 0, 0};
    CkvQuaternion::normalize(zero);
    ExpectQuat(zero, 0, 0, 0, 0, 0);
    // The square, 1e-40, is below the normal float range, so the length cannot be inverted
    // usefully and the value must come back untouched.
    CkvQuaternion tiny = {1e-20f, 0, 0, 0};
    CkvQuaternion::normalize(tiny);
    EXPECT_EQ(tiny.x, 1e-20f);
    CkvQuaternion big = {0, 3, 0, 4};
    CkvQuaternion::normalize(big);
    ExpectQuat(big, 0, 0.6, 0, 0.8, 1e-5);
    CkvQuaternion unit = {0, 0.6f, 0, 0.8f};
    const CkvQuaternion unitBefore = unit;
    CkvQuaternion::normalize(unit);
    EXPECT_TRUE(CkvQuaternion::equals(unit, unitBefore) ||
                std::fabs(unit.y - 0.6f) < 1e-6f);

    // Equality is by value with no tolerance: -0 equals 0, but a difference of 1e-30 counts.
    EXPECT_TRUE(CkvQuaternion::equals({0, -0.0f, 0, 1}, {0, 0, 0, 1}));
    EXPECT_FALSE(CkvQuaternion::equals({0, 0, 0, 1}, {0, 0, 1e-30f, 1}));
    CkvQuaternion s = {1, 2, 3, 4};
    CkvQuaternion::scale(s, 0.5f);
    ExpectQuat(s, 0.5, 1, 1.5, 2, 0);
}

TEST(KvQuaternionSlerp, EndsMiddleAndLinearPath)
{
    const CkvQuaternion q0 = {0, 0, 0, 1}, q1 = {0, 0, 1, 0};
    CkvQuaternion out;
    CkvQuaternion::slerp(out, q0, q1, 0.5f);
    ExpectQuat(out, 0, 0, std::sqrt(0.5), std::sqrt(0.5), 2e-4);
    CkvQuaternion::slerp(out, q0, q1, 0.0f);
    EXPECT_TRUE(CkvQuaternion::equals(out, q0));
    CkvQuaternion::slerp(out, q0, q1, 1.0f);
    EXPECT_TRUE(CkvQuaternion::equals(out, q1));

    // Between equal quaternions the linear path returns the same one.
    CkvQuaternion q;
    CkvQuaternion::fromAxisAngle(q, 40 * kDegrees, {1, 2, 2});
    // The angle between equal inputs is zero, where the sine weights would be 0 / 0.
    CkvQuaternion::slerp(out, q, q, 0.3f);
    ExpectQuat(out, q.x, q.y, q.z, q.w, 1e-6);

    // Constant angular speed: the angle from q0 grows linearly with t.
    CkvQuaternion a, b;
    CkvQuaternion::fromAxisAngle(a, 0, {0, 1, 0});
    CkvQuaternion::fromAxisAngle(b, 120 * kDegrees, {0, 1, 0});
    // A turn of 120 degrees is an arc of 60 between the quaternions, so t = 0.3 gives 18 degrees:
    // y = 0.309, w = 0.951.
    for (float t = 0.1f; t < 1.0f; t += 0.2f) {
        CkvQuaternion::slerp(out, a, b, t);
        ExpectQuat(out, 0, std::sin(t * 60 * M_PI / 180), 0, std::cos(t * 60 * M_PI / 180), 5e-4);
    }

    // Opposite signs are not flipped: the path runs the long way, through zero
    // at the middle.
    CkvQuaternion::slerp(out, q, {-q.x, -q.y, -q.z, -q.w}, 0.5f);
    ExpectQuat(out, 0, 0, 0, 0, 1e-6);

    // squad with equal inner points is slerp with a bent parameter.
    CkvQuaternion::squad(out, a, a, a, b, 0.5f);
    CkvQuaternion direct;
    CkvQuaternion::slerp(direct, a, b, 0.5f);
    // Output and first input are the same object, so slerp must finish reading its inputs before
    // it writes.
    CkvQuaternion::slerp(direct, direct, a, 0.5f);
    ExpectQuat(out, direct.x, direct.y, direct.z, direct.w, 1e-6);
}

// Worked through by hand in single precision (the sines correctly rounded, the
// angle through the 16.16 arctangent); every target must give exactly these bits.
TEST(KvQuaternionSlerp, BitForBit)
{
    // The mixed inputs are not of unit length (their squares sum to 0.99 and 0.90), and the bits
    // hold for these raw values; normalising them first would change the results.
    const struct { CkvQuaternion q0, q1; float t; uint32_t bits[4]; } cases[] = {
        {{0, 0, 0, 1}, {0, 0, 1, 0}, 0.5f, {0u, 0u, 0x3f3504f4u, 0x3f3504f4u}},
        {{0.1f, -0.5f, 0.3f, 0.8f}, {-0.6f, 0.2f, 0.1f, 0.7f}, 0.3f,
         {0xbe1293f4u, 0xbea51d0fu, 0x3e8cd55bu, 0x3f64e90fu}},
        {{0.1f, -0.5f, 0.3f, 0.8f}, {-0.6f, 0.2f, 0.1f, 0.7f}, 0.9f,
         {0xbf137829u, 0x3e0680b9u, 0x3e0c77c3u, 0x3f4a8defu}},
    };
    for (const auto& c : cases) {
        CkvQuaternion out;
        CkvQuaternion::slerp(out, c.q0, c.q1, c.t);
        EXPECT_EQ(kvFloatBits(out.x), c.bits[0]) << c.t;
        EXPECT_EQ(kvFloatBits(out.y), c.bits[1]) << c.t;
        EXPECT_EQ(kvFloatBits(out.z), c.bits[2]) << c.t;
        EXPECT_EQ(kvFloatBits(out.w), c.bits[3]) << c.t;
    }
}

TEST(KvQuaternionLogExp, InversesOfEachOther)
{
    CkvQuaternion q;
    CkvQuaternion::fromAxisAngle(q, 100 * kDegrees, {0.2f, 0.4f, -0.8f});
    const CkvQuaternion original = q;
    CkvQuaternion::log(q);
    EXPECT_EQ(q.w, 0.0f);
    // The logarithm is the unit axis times half the angle, hence a length of 50 degrees in radians
    // for a turn of 100.
    const double len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    EXPECT_NEAR(len, 50 * M_PI / 180, 1e-4);
    CkvQuaternion::exp(q);
    ExpectQuat(q, original.x, original.y, original.z, original.w, 1e-4);

    // Both directions meet a zero-length vector part here and must avoid dividing by it; the
    // results are exact.
    CkvQuaternion identity = {0, 0, 0, 1};
    CkvQuaternion::log(identity);
    ExpectQuat(identity, 0, 0, 0, 0, 0);
    CkvQuaternion::exp(identity);
    ExpectQuat(identity, 0, 0, 0, 1, 0);

    // log(conj(a) b) of two rotations about one axis is half their difference.
    CkvQuaternion a, b, rel;
    CkvQuaternion::fromAxisAngle(a, 20 * kDegrees, {0, 0, 1});
    CkvQuaternion::fromAxisAngle(b, 80 * kDegrees, {0, 0, 1});
    CkvQuaternion::logRelative(rel, a, b);
    ExpectQuat(rel, 0, 0, 30 * M_PI / 180, 0, 1e-4);
}

TEST(KvVector3D, FloatHelpers)
{
    CkvVector3D v = {0, 0, 0};
    CkvVector3D::normalize(v);
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
    // Comparing bits shows that a negative zero comes back as positive zero, which a plain float
    // comparison would miss.
    v = {-0.0f, 0, 0};
    CkvVector3D::normalize(v);
    EXPECT_EQ(kvFloatBits(v.x), 0u);
    v = {3, 0, 4};
    CkvVector3D::normalize(v);
    EXPECT_NEAR(v.x, 0.6, 1e-5);
    EXPECT_NEAR(v.z, 0.8, 1e-5);
    // A vector already of unit length must stay exact, without the small error allowed for (3, 0,
    // 4).
    v = {0, 1, 0};
    CkvVector3D::normalize(v);
    EXPECT_EQ(kvFloatBits(v.y), kvFloatBits(1.0f));

    CkvVector3D c;
    CkvVector3D::cross(c, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(c.z, 1.0f);
    CkvVector3D a = {1, 2, 3};
    // The components must be computed before any is stored: with x already overwritten by -3, y
    // would come out as 3 * 4 + 3 * 6 = 30 instead of 6.
    CkvVector3D::crossInPlace(a, {4, 5, 6});
    EXPECT_EQ(a.x, -3.0f);
    EXPECT_EQ(a.y, 6.0f);
    EXPECT_EQ(a.z, -3.0f);
    CkvVector3D::lerp(c, {0, 10, -2}, {10, 0, 2}, 0.25f);
    EXPECT_EQ(c.x, 2.5f);
    EXPECT_EQ(c.y, 7.5f);
    EXPECT_EQ(c.z, -1.0f);

    // Differences of about 1e-5 are ignored and those of about 1e-4 are seen, so the threshold
    // lies between them.
    EXPECT_FALSE(CkvVector3D::differs({1, 2, 3}, {1.00001f, 2, 3}));
    EXPECT_TRUE(CkvVector3D::differs({1, 2, 3}, {1, 2, 3.0001f}));
    EXPECT_TRUE(CkvVector3D::differs({1, 2, 3}, {1, 1.9999f, 3}));
}

TEST(KvVector3D, FixedPointHelpers)
{
    // In 16.16, 65536 is 1.0. The extremes matter: 100 squared and shifted back by 16 bits is 0,
    // and 0x40000000 is 16384.0, whose square does not fit the format. Both must still give a
    // usable direction.
    const struct { int32_t in[3]; double want[3]; } cases[] = {
        {{65536, 0, 0}, {1, 0, 0}},
        {{3 * 65536, 0, 4 * 65536}, {0.6, 0, 0.8}},
        {{-100, 100, 0}, {-0.70711, 0.70711, 0}},
        {{5, 0, 0}, {1, 0, 0}},
        {{0, -0x40000000, 0x40000000}, {0, -0.70711, 0.70711}},
        {{12345, 67890, -54321}, {0.14057, 0.77306, -0.61856}},
    };
    for (const auto& c : cases) {
        int32_t v[3] = {c.in[0], c.in[1], c.in[2]};
        CkvVector3D::normalizeX(v);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i] / 65536.0, c.want[i], 2e-3) << c.in[0] << " " << i;
    }
    // Unit and zero vectors must come through exactly, with no rounding and no division by zero.
    int32_t unit[3] = {65536, 0, 0};
    CkvVector3D::normalizeX(unit);
    EXPECT_EQ(unit[0], 65536);
    int32_t zero[3] = {0, 0, 0};
    CkvVector3D::normalizeX(zero);
    EXPECT_EQ(zero[0], 0);

    int32_t out[3];
    const int32_t x[3] = {65536, 0, 0}, y[3] = {0, 65536, 0};
    // The product 65536 * 65536 is 2^32, beyond 32 bits, so it needs a wider intermediate before
    // scaling back to 65536.
    CkvVector3D::crossX(out, x, y);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 65536);
    const int32_t p[3] = {65536, 2 * 65536, 3 * 65536}, q[3] = {4 * 65536, 5 * 65536, 6 * 65536};
    CkvVector3D::crossX(out, p, q);
    EXPECT_EQ(out[0], -3 * 65536);
    EXPECT_EQ(out[1], 6 * 65536);
    EXPECT_EQ(out[2], -3 * 65536);
}

}  // namespace
