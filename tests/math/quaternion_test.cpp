#include <gtest/gtest.h>

#include "math/CMatrix3d.h"
#include "math/CQuaternion.h"
#include "tests/math/MathExpect.h"

namespace {

::testing::AssertionResult SameBits(const CQuaternion& q, int32_t x, int32_t y, int32_t z, int32_t w)
{
    if (q.x == x && q.y == y && q.z == z && q.w == w)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << q.x << ", " << q.y << ", " << q.z << ", "
                                         << q.w << ") != (" << x << ", " << y << ", " << z
                                         << ", " << w << ")";
}

TEST(Quaternion, HamiltonProducts)
{
    const CQuaternion i(kOne, 0, 0, 0), j(0, kOne, 0, 0), k(0, 0, kOne, 0), one(0, 0, 0, kOne);
    struct Case {
        CQuaternion a, b, product;
    } const cases[] = {
        {i, j, k},
        {j, i, CQuaternion(0, 0, -kOne, 0)},
        {j, k, i},
        {k, i, j},
        {i, i, CQuaternion(0, 0, 0, -kOne)},
        {one, CQuaternion(3, -5, 7, 11), CQuaternion(3, -5, 7, 11)},
        {CQuaternion(3, -5, 7, 11), one, CQuaternion(3, -5, 7, 11)},
    };
    for (const Case& c : cases) {
        CQuaternion p = c.a;
        p *= c.b;
        EXPECT_TRUE(SameBits(p, c.product.x, c.product.y, c.product.z, c.product.w));
    }
}

TEST(Quaternion, ExpAndLog)
{
    EXPECT_TRUE(SameBits(CQuaternion(0, 0, 0, 0).exp(), 0, 0, 0, kOne));
    EXPECT_TRUE(SameBits(CQuaternion(0, 0, 0, kOne).log(), 0, 0, 0, 0));
    // The vector's length, 90, is read as degrees: sin 90 / 90 = 728 / 65536.
    EXPECT_TRUE(SameBits(CQuaternion(0, 0, 90 * kOne, 0).exp(), 0, 0, 728 * 90, 0));
    // log of a half turn about z: acos 0 = 90 over sin 90.
    EXPECT_TRUE(SameBits(CQuaternion(0, 0, kOne, 0).log(), 0, 0, 90 * kOne, 0));
}

TEST(Quaternion, AxisAngleAndNormalisationOfDegenerateInputs)
{
    CVector3d axis(9, 9, 9);
    int32_t angle = 1;
    CQuaternion(0, 0, kOne, 0).to_axis_angle(axis, angle);
    EXPECT_TRUE(SameBits(axis, 0, 0, kOne));
    EXPECT_EQ(angle, 180 * kDeg);
    // No rotation: the sine of the half angle is 0, which used to be divided by.
    CQuaternion(0, 0, 0, kOne).to_axis_angle(axis, angle);
    EXPECT_TRUE(SameBits(axis, 0, 0, 0));
    EXPECT_EQ(angle, 0);

    EXPECT_TRUE(SameBits(CQuaternion(0, 0, 3 * kOne, 4 * kOne).Normalized(), 0, 0, 39321, 52428));
    // The zero quaternion normalises to the identity instead of dividing by 0.
    CQuaternion zero(0, 0, 0, 0);
    zero.Normalize();
    EXPECT_TRUE(SameBits(zero, 0, 0, 0, kOne));
    EXPECT_TRUE(SameBits(CQuaternion(1, 0, 0, 0).Normalized(), 0, 0, 0, kOne));
}

TEST(Quaternion, EulerAngles)
{
    const CVector3d none = CQuaternion(0, 0, 0, kOne).to_euler_angles();
    EXPECT_TRUE(SameBits(none, 0, 0, 0));
    // A zero denominator in the first quotient gives the arc tangent's limit.
    const CVector3d quarter = CQuaternion(0, 0, kOne / 2, kOne / 2).to_euler_angles();
    EXPECT_TRUE(SameBits(quarter, 90 * kDeg, 0, 0));
    const CVector3d down = CQuaternion(0, 0, -kOne / 2, kOne / 2).to_euler_angles();
    EXPECT_TRUE(SameBits(down, -90 * kDeg, 0, 0));
    // The second angle is the arc sine of 2 (w y - z x).
    EXPECT_EQ(CQuaternion(0, kOne / 2, 0, kOne).to_euler_angles().y, 90 * kDeg);
}

TEST(Quaternion, RotationMatrix)
{
    const CMatrix3d id = CQuaternion(0, 0, 0, kOne);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(id.m[i], i % 4 == 0 ? kOne : 0) << i;
    EXPECT_EQ(id.enable, 0);
    EXPECT_EQ(id.period, 0);

    // A quarter turn about z (x x = 32768 exactly after rounding).
    const CMatrix3d q = CQuaternion(0, 0, 46341, 46341);
    const int32_t expected[9] = {0, -kOne, 0, kOne, 0, 0, 0, 0, kOne};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(q.m[i], expected[i]) << i;
}

TEST(Quaternion, SlerpEndsAndTheShorterArc)
{
    const CQuaternion q1(0, 0, 0, kOne);
    // cos 60 = 0.5: the spherical branch.
    const CQuaternion q2(0, 0, 56756, 32768);
    EXPECT_TRUE(SameBits(slerp(q1, q2, 0), 0, 0, 0, kOne));
    const CQuaternion end = slerp(q1, q2, kOne);
    EXPECT_NEAR(end.z, q2.z, 2);
    EXPECT_NEAR(end.w, q2.w, 2);
    EXPECT_EQ(end.x, 0);
    const CQuaternion mid = slerp(q1, q2, kOne / 2);
    // Half of the 60 degrees between them: (0, 0, sin 30, cos 30), within the
    // sine table's steps of 0.09 degrees (taken three times).
    EXPECT_NEAR(mid.z, 32768, 0x100);
    EXPECT_NEAR(mid.w, 56756, 0x100);

    // q and -q: both take the linear branch and return q normalised (the square
    // root's 8 fraction bits make that (0.6023, 0.8031) here).
    const CQuaternion q(0, 0, 39321, 52428), minus(0, 0, -39321, -52428);
    EXPECT_TRUE(SameBits(slerp(q, minus, kOne / 4), 0, 0, 39474, 52633));
    EXPECT_TRUE(SameBits(slerpNoInvert(q, minus, kOne / 4), 0, 0, 39474, 52633));

    // Without the inversion, an obtuse pair interpolates the long way round.
    const CQuaternion far(0, 0, 56756, -32768);
    const CQuaternion shortWay = slerp(q1, far, kOne / 2);
    const CQuaternion longWay = slerpNoInvert(q1, far, kOne / 2);
    EXPECT_LT(shortWay.z, 0);
    EXPECT_GT(longWay.z, 0);
}

}  // namespace
