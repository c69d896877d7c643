#include <gtest/gtest.h>

#include <cstring>

#include "math/CMatrix3d.h"
#include "math/CMatrix4dh.h"
#include "tests/math/MathExpect.h"

namespace {

CVector3d Row(const CMatrix3d& m, int r) { return CVector3d(m.m[r], m.m[3 + r], m.m[6 + r]); }

CMatrix3d Identity(short period)
{
    return CMatrix3d(kOne, 0, 0, 0, kOne, 0, 0, 0, kOne, period);
}

// Rows (2, 0, 0) and (1, 3, 0): re-orthonormalised, the identity exactly.
CMatrix3d Skewed(short period)
{
    return CMatrix3d(2 * kOne, kOne, 7, 0, 3 * kOne, 8, 0, 0, 9, period);
}

void ExpectIdentity(const CMatrix3d& m)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m.m[i], i % 4 == 0 ? kOne : 0) << i;
}

TEST(Matrix3d, ConstructorsAndControlFields)
{
    const CMatrix3d a(1, 2, 3, 4, 5, 6, 7, 8, 9, 5);
    EXPECT_EQ(a.enable, 1);
    EXPECT_EQ(a.period, 5);
    EXPECT_EQ(a.counter, 0);
    EXPECT_EQ(CMatrix3d(1, 2, 3, 4, 5, 6, 7, 8, 9, 0).enable, 0);

    const CVector3d cols[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const CMatrix3d b(cols, 2);
    EXPECT_EQ(std::memcmp(a.m, b.m, sizeof(a.m)), 0);

    const CMatrix3d copy(reinterpret_cast<const int*>(&a));
    EXPECT_EQ(std::memcmp(&copy, &a, sizeof(CMatrix3d)), 0);

    const CMatrix4dh h(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 4);
    const CMatrix3d block(h);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(block.m[i], i + 1);
    EXPECT_EQ(block.period, 4);
    EXPECT_EQ(block.enable, 1);

    CMatrix3d t = a;
    t.Transpose().Transpose();
    EXPECT_EQ(std::memcmp(t.m, a.m, sizeof(a.m)), 0);
    t.Transpose();
    EXPECT_EQ(t.m[1], 4);
    EXPECT_EQ(t.m[3], 2);
    EXPECT_EQ(t.m[6], 3);
    EXPECT_EQ(t.m[7], 6);
}

TEST(Matrix3d, ProductKeepsLeftPeriodAndStartsCounter)
{
    // Columns (1, 2, 0) and (3, 1, 0) in the first two places.
    CMatrix3d a(kOne, 2 * kOne, 0, 0, kOne, 0, 0, 0, kOne, 7);
    const CMatrix3d b(kOne, 0, 0, 3 * kOne, kOne, 0, 0, 0, kOne, 0);
    a.counter = 3;
    const CMatrix3d p = a * b;
    const int32_t expected[9] = {kOne, 2 * kOne, 0, 3 * kOne, 7 * kOne, 0, 0, 0, kOne};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(p.m[i], expected[i]) << i;
    EXPECT_EQ(p.period, 7);
    EXPECT_EQ(p.counter, 0);
    EXPECT_EQ(p.enable, 1);
    EXPECT_EQ((b * a).period, 0);

    a *= b;
    EXPECT_EQ(std::memcmp(a.m, p.m, sizeof(p.m)), 0);
    EXPECT_EQ(a.counter, 4);
}

TEST(Matrix3d, AxisRotations)
{
    CMatrix3d z = Identity(0);
    z.RotateZ(90 * kDeg);
    const int32_t rz[9] = {0, kOne, 0, -kOne, 0, 0, 0, 0, kOne};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(z.m[i], rz[i]) << i;

    // The same quarter turn about the axis (0, 0, 1); Rotate counts two steps.
    CMatrix3d r = Identity(0);
    r.Rotate(90 * kDeg, 0, 0, kOne);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(r.m[i], rz[i]) << i;
    EXPECT_EQ(r.counter, 2);

    CMatrix3d x = Identity(0);
    x.RotateX(90 * kDeg);
    const int32_t rx[9] = {kOne, 0, 0, 0, 0, kOne, 0, -kOne, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(x.m[i], rx[i]) << i;

    CMatrix3d y = Identity(0);
    y.RotateY(90 * kDeg);
    const int32_t ry[9] = {0, 0, -kOne, 0, kOne, 0, kOne, 0, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(y.m[i], ry[i]) << i;
}

TEST(Matrix3d, OrthonormalisesAfterItsPeriod)
{
    CMatrix3d m = Skewed(0);
    m.Orthonormalize();
    ExpectIdentity(m);

    // Period 0: never.
    CMatrix3d never = Skewed(0);
    never.RotateZ(0);
    EXPECT_EQ(never.m[0], 2 * kOne);
    EXPECT_EQ(never.counter, 1);

    // Period 1: after every rotation.
    CMatrix3d every = Skewed(1);
    every.RotateZ(0);
    ExpectIdentity(every);
    EXPECT_EQ(every.counter, 0);

    // Period 3: the third step.
    CMatrix3d third = Skewed(3);
    third.RotateX(0);
    third.RotateY(0);
    EXPECT_EQ(third.m[0], 2 * kOne);
    EXPECT_EQ(third.counter, 2);
    third *= Identity(0);
    ExpectIdentity(third);
    EXPECT_EQ(third.counter, 0);

    // Translate switches it off for good.
    CMatrix3d off = Skewed(1);
    off.Translate(1, 2, 3);
    EXPECT_EQ(off.enable, 0);
    off.RotateZ(0);
    EXPECT_EQ(off.m[0], 2 * kOne);
}

TEST(Matrix3d, CounterSaturates)
{
    CMatrix3d m = Skewed(0);
    m.counter = 0xFFFF;
    m.RotateZ(0);
    EXPECT_EQ(m.counter, 0xFFFF);

    // Saturated with the flag set: every step re-orthonormalises.
    CMatrix3d s = Skewed(0x7FFF);
    s.period = 0xFFFF;
    s.counter = 0xFFFF;
    s.RotateZ(0);
    ExpectIdentity(s);
    EXPECT_EQ(s.counter, 0);

    CMatrix3d id = Skewed(3);
    id.counter = 2;
    id.LoadIdentity();
    ExpectIdentity(id);
    EXPECT_EQ(id.counter, 0);
    EXPECT_EQ(id.period, 3);
}

TEST(Matrix3d, LookAtRows)
{
    CMatrix3d up = Skewed(0);
    up.counter = 5;
    // Along the up axis: above the tolerance, the first construction.
    up.LookAtRHUpK(0, 0, kOne);
    EXPECT_TRUE(SameBits(Row(up, 0), kOne, 0, 0));
    EXPECT_TRUE(SameBits(Row(up, 1), 0, 0, kOne));
    EXPECT_TRUE(SameBits(Row(up, 2), 0, -kOne, 0));
    EXPECT_EQ(up.counter, 0);

    // Looking along y with z up is the identity frame.
    CMatrix3d ahead;
    ahead.LookAtRHUpK(0, 5 * kOne, 0);
    ExpectIdentity(ahead);
    CMatrix3d j;
    j.LookAtRHUpJ(0, 0, 3 * kOne);
    ExpectIdentity(j);

    // Unit directions on either side of the tolerance (z z = 65436 and 65434):
    // the first builds row 0 from the x axis, the second row 2 from the z axis,
    // which leaves row 2 along -y or along -x.
    CMatrix3d above;
    above.LookAtRHUpK(2560, 0, 65486);
    EXPECT_TRUE(Near(Row(above, 1), 2560, 0, 65486, 0));
    EXPECT_TRUE(Near(Row(above, 2), 0, -kOne, 0, 0x100));
    CMatrix3d below;
    below.LookAtRHUpK(2590, 0, 65485);
    EXPECT_TRUE(Near(Row(below, 2), -kOne, 0, 2590, 0x400));
}

}  // namespace
