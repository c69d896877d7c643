/*
 * Checks two fixed-point 4x4 matrix types mostly bit for bit, with kOne = 0x10000 standing for 1.
 * Elements lie column by column, so e[4 * c + r] is row r of column c. Rotations and in-place
 * products advance a counter; when it reaches a non-zero period while the enable flag is set, the
 * 3x3 block is re-orthonormalised and the count restarts. The tests observe that step by starting
 * from a skewed block and looking at whether it has become the identity.
 */
#include <gtest/gtest.h>

#include "math/CMatrix4dh.h"
#include "math/CVector2d.h"

namespace {

TEST(Matrix4dh, ColumnsTranslationAndRecordCopy)
{
    const CMatrix4dh m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3);
    // The axis columns, then the translation, with the homogeneous row fixed.
    const int32_t expected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0x10000};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.e[i], expected[i]) << i;
    EXPECT_EQ(m.enable, 1);
    EXPECT_EQ(m.period, 3);
    EXPECT_EQ(m.counter, 0);

    const CMatrix4dh copy(reinterpret_cast<const int*>(&m));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(copy.e[i], expected[i]);
    EXPECT_EQ(copy.period, 3);

    CMatrix4dh id(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // A period of 0 leaves the flag clear, where the period of 3 above set it.
    EXPECT_EQ(id.enable, 0);
    id.LoadIdentity();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(id.e[i], i % 5 == 0 ? 0x10000 : 0) << i;

    const CVector2d v(3, -4);
    EXPECT_EQ(v.x, 3);
    EXPECT_EQ(v.y, -4);
}

}  // namespace

#include <cstring>

#include "math/CMatrix4d.h"
#include "tests/math/MathExpect.h"

namespace {

// Row 1, for example, is e[1], e[5], e[9]; the bottom row and the translation are left out.
CVector3d Row(const CMatrix4dh& m, int r) { return CVector3d(m.e[r], m.e[4 + r], m.e[8 + r]); }

// Rows (2, 0, 0) and (1, 3, 0) in the 3x3 block: re-orthonormalised, the identity.
CMatrix4dh Skewed(short period)
{
    // The third row is 7, 8, 9 in raw units, far below 1. e[0] shows whether the step has run: 2 *
    // kOne before it, kOne after.
    return CMatrix4dh(2 * kOne, kOne, 7, 0, 3 * kOne, 8, 0, 0, 9, 10, 11, 12, period);
}

void ExpectIdentityBlock(const CMatrix4dh& m)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(m.e[4 * c + r], r == c ? kOne : 0) << r << "," << c;
}

CMatrix4d General()
{
    // The bottom row 4, 8, 1, 2 is not that of an affine matrix, so a product that skipped it
    // would show. Period 5 keeps a single product from re-orthonormalising the elements.
    return CMatrix4d(kOne, 2 * kOne, 3 * kOne, 4 * kOne, 5 * kOne, 6 * kOne, 7 * kOne, 8 * kOne,
                     -kOne, kOne / 2, 0, kOne, 3, -3, kOne, 2 * kOne, 5);
}

TEST(Matrix4d, ProductsAndTranspose)
{
    const CMatrix4d identity(kOne, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne, 0);
    CMatrix4d m = General();
    m *= identity;
    const CMatrix4d g = General();
    EXPECT_EQ(std::memcmp(m.e, g.e, sizeof(g.e)), 0);
    EXPECT_EQ(m.counter, 1);

    // A full product, the bottom row included: B swaps columns 0 and 3.
    const CMatrix4d swap(0, 0, 0, kOne, 0, kOne, 0, 0, 0, 0, kOne, 0, kOne, 0, 0, 0, 0);
    // Column c of a product is g times column c of the right factor. Column 0 of swap is (0, 0, 0,
    // 1), which selects column 3 of g.
    const CMatrix4d p = g * swap;
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(p.e[r], g.e[12 + r]);
        EXPECT_EQ(p.e[12 + r], g.e[r]);
        EXPECT_EQ(p.e[4 + r], g.e[4 + r]);
    }
    EXPECT_EQ(p.period, 5);
    EXPECT_EQ(p.enable, 1);
    EXPECT_EQ(p.counter, 0);
    CMatrix4d q = g;
    q *= swap;
    EXPECT_EQ(std::memcmp(q.e, p.e, sizeof(p.e)), 0);

    // Every term rounds toward minus infinity: 3 x 0.5 gives 1, -3 x 0.5 gives -2.
    const CMatrix4d half(kOne / 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const CMatrix4d a(3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ((a * half).e[0], 1);
    const CMatrix4d b(-3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // In raw units -3 * 32768 / 65536 is -1.5; a truncating division would give -1 here.
    EXPECT_EQ((b * half).e[0], -2);

    CMatrix4d t = General();
    t.Transpose();
    // The bottom row takes part: t.e[3] receives g.e[12], the raw 3.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t.e[4 * c + r], g.e[4 * r + c]);
    t.Transpose();
    EXPECT_EQ(std::memcmp(t.e, g.e, sizeof(g.e)), 0);

    const CVector4d cols[4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    const CMatrix4d fromColumns(cols, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(fromColumns.e[i], i + 1);
    const CMatrix4d copy(reinterpret_cast<const int*>(&g));
    EXPECT_EQ(std::memcmp(&copy, &g, sizeof(CMatrix4d)), 0);
}

TEST(Matrix4dh, AffineProductAndColumnLoaders)
{
    // A quarter turn about z, translated by (1, 2, 3), after a shift by x.
    const CMatrix4dh a(0, kOne, 0, -kOne, 0, 0, 0, 0, kOne, kOne, 2 * kOne, 3 * kOne, 4);
    const CMatrix4dh shift(kOne, 0, 0, 0, kOne, 0, 0, 0, kOne, kOne, 0, 0, 0);
    const CMatrix4dh p = a * shift;
    // The shift (1, 0, 0) is turned by a into (0, 1, 0) before a's own translation (1, 2, 3) is
    // added, giving (1, 3, 3).
    EXPECT_TRUE(SameBits(CVector3d(p.e + 12), kOne, 3 * kOne, 3 * kOne));
    EXPECT_EQ(p.e[15], kOne);
    EXPECT_EQ(p.period, 4);
    CMatrix4dh q = a;
    q *= shift;
    EXPECT_EQ(std::memcmp(q.e, p.e, sizeof(p.e)), 0);
    EXPECT_EQ(q.counter, 1);

    CMatrix4dh m = a;
    m.LoadIdentity3x3();
    ExpectIdentityBlock(m);
    EXPECT_TRUE(SameBits(CVector3d(m.e + 12), kOne, 2 * kOne, 3 * kOne));

    CMatrix4dh s = shift;
    s.SetIgnoreColumn3(a);
    EXPECT_EQ(s.e[1], kOne);
    EXPECT_EQ(s.e[4], -kOne);
    EXPECT_EQ(s.e[12], kOne);
    // Both translations have x = 1, so y decides: 0 is still s's own, a's would be 2. The period,
    // however, comes from a.
    EXPECT_EQ(s.e[13], 0);
    EXPECT_EQ(s.period, 4);

    const CVector4dh cols[4] = {{1, 2, 3, 1}, {4, 5, 6, 1}, {7, 8, 9, 1}, {10, 11, 12, 0}};
    const CMatrix4dh fromColumns(cols, 0);
    // The fourth values 1, 1, 1, 0 contradict the fixed bottom row 0, 0, 0, 1, and the fixed row
    // wins.
    EXPECT_EQ(fromColumns.e[3], 0);
    EXPECT_EQ(fromColumns.e[6], 6);
    EXPECT_EQ(fromColumns.e[15], kOne);
}

TEST(Matrix4dh, RotationsCountTowardsTheirPeriod)
{
    CMatrix4dh z;
    z.LoadIdentity();
    z.RotateZ(90 * kDeg);
    EXPECT_TRUE(SameBits(CVector3d(z.e), 0, kOne, 0));
    EXPECT_TRUE(SameBits(CVector3d(z.e + 4), -kOne, 0, 0));
    EXPECT_TRUE(SameBits(CVector3d(z.e + 8), 0, 0, kOne));

    CMatrix4dh r;
    r.LoadIdentity();
    r.Rotate(90 * kDeg, 0, 0, kOne);
    EXPECT_EQ(std::memcmp(r.e, z.e, sizeof(z.e)), 0);
    EXPECT_EQ(r.counter, 2);

    // Period 3: the third rotation re-orthonormalises and restarts the count.
    CMatrix4dh m = Skewed(3);
    // Turns by 0 leave the elements as they are, so a change in the block can come only from
    // re-orthonormalising.
    m.RotateZ(0);
    m.RotateX(0);
    EXPECT_EQ(m.e[0], 2 * kOne);
    EXPECT_EQ(m.counter, 2);
    m.RotateY(0);
    ExpectIdentityBlock(m);
    EXPECT_EQ(m.counter, 0);
    EXPECT_TRUE(SameBits(CVector3d(m.e + 12), 10, 11, 12));

    // A Rotate counts two: with period 2 one call is enough.
    CMatrix4dh two = Skewed(2);
    two.Rotate(0, kOne, 0, 0);
    ExpectIdentityBlock(two);

    // After Translate nothing re-orthonormalises.
    CMatrix4dh t = Skewed(1);
    t.Translate(kOne, 2 * kOne, 3 * kOne);
    EXPECT_EQ(t.enable, 0);
    // The offset is added to the translation column directly: the 2 in e[0] does not scale it, or
    // x would be 2 * kOne + 10.
    EXPECT_TRUE(SameBits(CVector3d(t.e + 12), kOne + 10, 2 * kOne + 11, 3 * kOne + 12));
    t.RotateZ(0);
    t *= Skewed(0);
    // The period is 1, so either step would have reset the block had the flag still been set;
    // instead e[0] is 2 x 2 = 4.
    EXPECT_NE(t.e[0], kOne);

    // The counter stays at 0xFFFF while the flag is clear.
    CMatrix4dh sat = Skewed(0);
    sat.counter = 0xFFFF;
    sat.RotateZ(0);
    EXPECT_EQ(sat.counter, 0xFFFF);
    EXPECT_EQ(sat.e[0], 2 * kOne);

    // A general matrix re-orthonormalises its 3x3 block the same way.
    CMatrix4d g(2 * kOne, kOne, 7, 5, 0, 3 * kOne, 8, 6, 0, 0, 9, 7, 1, 2, 3, 4, 1);
    g *= CMatrix4d(kOne, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne, 0);
    EXPECT_EQ(g.e[0], kOne);
    EXPECT_EQ(g.e[1], 0);
    EXPECT_EQ(g.e[5], kOne);
    EXPECT_EQ(g.e[10], kOne);
    // Only the 3x3 block is rewritten; the raw 5 in the bottom row survives.
    EXPECT_EQ(g.e[3], 5);
    EXPECT_EQ(g.counter, 0);
}

TEST(Matrix4dh, LookAtRows)
{
    CMatrix4dh m = Skewed(2);
    // Spoils the bottom row and, with the next line, the count, to show that a look-at restores
    // the one and restarts the other while keeping period and translation.
    m.e[3] = 99;
    m.counter = 1;
    m.LookAtRHUpK(0, 0, kOne);
    EXPECT_TRUE(SameBits(Row(m, 0), kOne, 0, 0));
    EXPECT_TRUE(SameBits(Row(m, 1), 0, 0, kOne));
    EXPECT_TRUE(SameBits(Row(m, 2), 0, -kOne, 0));
    EXPECT_EQ(m.e[3], 0);
    EXPECT_EQ(m.e[15], kOne);
    EXPECT_EQ(m.counter, 0);
    EXPECT_EQ(m.period, 2);
    EXPECT_TRUE(SameBits(CVector3d(m.e + 12), 10, 11, 12));

    // A zero direction is not divided by; the rows are built from it.
    CMatrix4dh zero = Skewed(0);
    zero.LookAtRHUpK(0, 0, 0);
    EXPECT_TRUE(SameBits(Row(zero, 0), 0, 0, 0));
    EXPECT_TRUE(SameBits(Row(zero, 1), 0, 0, 0));
    // With z = 0 the second construction applies: row 2 starts from the z axis and row 0, a cross
    // product with a zero row, vanishes. The block is then no rotation.
    EXPECT_TRUE(SameBits(Row(zero, 2), 0, 0, kOne));

    CMatrix4dh j = Skewed(0);
    j.LookAtRHUpJ(0, 0, -4 * kOne);
    // For up J the normalised direction is row 2, not row 1 as for up K. Row 0 is row 1 x row 2:
    // (0, 1, 0) x (0, 0, -1) = (-1, 0, 0).
    EXPECT_TRUE(SameBits(Row(j, 0), -kOne, 0, 0));
    EXPECT_TRUE(SameBits(Row(j, 1), 0, kOne, 0));
    EXPECT_TRUE(SameBits(Row(j, 2), 0, 0, -kOne));

    // Looking straight up with y up: the first construction.
    CMatrix4dh upJ = Skewed(0);
    upJ.LookAtRHUpJ(0, kOne, 0);
    EXPECT_TRUE(SameBits(Row(upJ, 0), kOne, 0, 0));
    EXPECT_TRUE(SameBits(Row(upJ, 1), 0, 0, -kOne));
    EXPECT_TRUE(SameBits(Row(upJ, 2), 0, kOne, 0));
}

}  // namespace
