/*
 * Checks fixed-point vector and matrix arithmetic on raw integers, so a change in rounding, in the
 * sign of an angle or in a boundary rule makes a test fail. Operands are written as multiples of
 * kOne, which is 1.0, and kDeg, which is one degree; bare small numbers are the lowest bits and
 * probe the rounding. The tests share no state and can run in any order. The matrix tests run the
 * product and the in-place operator on the same kind of input, since both must follow one
 * convention.
 */
#include <gtest/gtest.h>

#include "math/CLineSegment.h"
#include "math/CMatrix3d.h"
#include "math/CMatrix4dh.h"
#include "math/CVector2d.h"
#include "math/CVector3d.h"
#include "math/CVector4d.h"
#include "platform/math/CMatrix2d.h"
#include "tests/math/MathExpect.h"

namespace {

// Angles run counterclockwise from +x and stay non-negative, so straight down is 270 and not -90.
// The zero vector has no direction but still gives a fixed answer, 90, the same as straight up.
TEST(Vector2d, AngleOfDirections)
{
    struct Case {
        int32_t x, y, angle;
    } const cases[] = {
        {0, kOne, 90 * kDeg},      {0, -kOne, 270 * kDeg}, {0, 0, 90 * kDeg},
        {kOne, 0, 0},              {-kOne, 0, 180 * kDeg}, {0, 5 * kOne, 90 * kDeg},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVector2d(c.x, c.y).Angle(), c.angle) << c.x << "," << c.y;
}

TEST(Vector2d, AngleToFoldsIntoHalfTurns)
{
    const CVector2d east(kOne, 0), west(-kOne, 0), south(0, -kOne), north(0, kOne);
    // A raw difference of exactly -180 becomes +180, of +180 becomes -180.
    EXPECT_EQ(west.AngleTo(east), 180 * kDeg);
    EXPECT_EQ(east.AngleTo(west), -180 * kDeg);
    // The result is the target's angle minus the vector's own. From south (270) to east (0) that
    // is -270, folded by a full turn to 90; the reverse, 270, folds to -90.
    EXPECT_EQ(south.AngleTo(east), 90 * kDeg);
    EXPECT_EQ(east.AngleTo(south), -90 * kDeg);
    EXPECT_EQ(east.AngleTo(north), 90 * kDeg);
}

TEST(Vector2d, AngleBetweenVectors)
{
    const CVector2d unit(kOne, 0), zero(0, 0), up(0, 3 * kOne);
    // A zero vector on either side gives angle 0 rather than a division by its length.
    EXPECT_EQ(unit.Angle(zero), 0);
    EXPECT_EQ(zero.Angle(unit), 0);
    EXPECT_EQ(unit.Angle(unit), 0);
    // The length of 3 drops out: only directions count, and the result carries no sign.
    EXPECT_EQ(unit.Angle(up), 90 * kDeg);
    EXPECT_EQ(CVector3d(0, 0, kOne).Angle(CVector3d(0, 0, -2 * kOne)), 180 * kDeg);
    EXPECT_EQ(CVector3d(0, 0, kOne).Angle(CVector3d(0, 0, 0)), 0);
}

TEST(Vector2d, ShortestDistanceToLineSegment)
{
    struct Case {
        CVector2d a, b, p;
        int32_t distance;
        CVector2d closest;
    } const cases[] = {
        // a = b: the distance to a.
        {{0, 0}, {0, 0}, {3 * kOne, 4 * kOne}, 5 * kOne, {0, 0}},
        // Beyond b: b exactly; sqrt(20) with the square root's 8 fraction bits.
        {{0, 0}, {kOne, 0}, {3 * kOne, 4 * kOne}, 1144 << 8, {kOne, 0}},
        // Before a.
        {{0, 0}, {kOne, 0}, {-kOne, 0}, kOne, {0, 0}},
        // Between: a quarter of the way along.
        {{0, 0}, {4 * kOne, 0}, {kOne, 3 * kOne}, 3 * kOne, {kOne, 0}},
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, so a branch that forgets to write the closest
        // point fails.
        CVector2d closest(-1, -1);
        EXPECT_EQ(c.p.ShortestDistanceToLineSegment(c.a, c.b, closest), c.distance);
        EXPECT_TRUE(SameBits(closest, c.closest.x, c.closest.y));
    }
    // The 3D overload takes the segment as one object and must agree with the last 2D case.
    CVector3d closest3;
    EXPECT_EQ(CVector3d(kOne, 3 * kOne, 0)
                  .ShortestDistanceToLineSegment(CLineSegment3d(CVector3d(0, 0, 0), CVector3d(4 * kOne, 0, 0)),
                                                 closest3),
              3 * kOne);
    EXPECT_TRUE(SameBits(closest3, kOne, 0, 0));
}

TEST(Vector2d, IsInPolyFollowsTheHalfOpenCrossingRule)
{
    // The order of the vertices sets the sign of the result: this square gives 1 for an inner
    // point, the same square listed the other way gives -1. Callers that only want inside or
    // outside must test for non-zero.
    const CVector2d ccw[4] = {{0, 0}, {kOne, 0}, {kOne, kOne}, {0, kOne}};
    const CVector2d cw[4] = {{0, 0}, {0, kOne}, {kOne, kOne}, {kOne, 0}};
    const int32_t h = kOne / 2;
    struct Case {
        CVector2d p;
        int32_t winding;
    } const cases[] = {
        {{h, h}, 1},
        {{2 * kOne, h}, 0},
        {{-1, h}, 0},
        // Boundary points: the edge crossed upward (right) and the bottom edge count,
        // the edge crossed downward (left) and the top edge do not.
        {{kOne, h}, 1},
        {{0, h}, 0},
        {{h, 0}, 1},
        {{h, kOne}, 0},
        // Vertices: only the lower right one counts.
        {{0, 0}, 0},
        {{kOne, 0}, 1},
        {{kOne, kOne}, 0},
        {{0, kOne}, 0},
    };
    // The lower right corner starts the upward edge and belongs to it, while the upper right
    // corner ends it and does not. Squares that share an edge therefore do not both claim a point
    // on it.
    for (const Case& c : cases)
        EXPECT_EQ(c.p.IsInPoly(ccw, 4), c.winding) << c.p.x << "," << c.p.y;
    EXPECT_EQ(CVector2d(h, h).IsInPoly(cw, 4), -1);
    EXPECT_EQ(CVector2d(h, h).IsInPoly(ccw, 0), 0);
}

TEST(Vector2d, SideOfLineAndLerpRounding)
{
    const CVector2d a(0, 0), b(2 * kOne, 0);
    // The result is a signed cross product, not a yes or no: (2, 0) x (1, 1) = 2, positive to the
    // left of a to b and negative to the right. The point (5, 0) lies beyond b and still gives 0,
    // so 0 means on the endless line.
    EXPECT_EQ(CVector2d(kOne, kOne).IsOnLineSegment(a, b), 2 * kOne);
    EXPECT_EQ(CVector2d(kOne, -kOne).IsOnLineSegment(CLineSegment2d(a, b)), -2 * kOne);
    EXPECT_EQ(CVector2d(5 * kOne, 0).IsOnLineSegment(a, b), 0);

    // Products round toward minus infinity: half of 1 is 0, half of -1 is -1.
    CVector2d v(0, 0);
    v.LerpTo(CVector2d(1, -1), kOne / 2);
    EXPECT_TRUE(SameBits(v, 0, -1));
    CVector2d w(kOne, 2 * kOne);
    // A quarter of the way: x = 1 + (3 - 1) / 4 = 1.5 and y = 2 + (0 - 2) / 4 = 1.5.
    w.LerpTo(CVector2d(3 * kOne, 0), kOne / 4);
    EXPECT_TRUE(SameBits(w, kOne + kOne / 2, kOne + kOne / 2));
    CVector2d same(7, 9);
    EXPECT_TRUE(SameBits(same.ProjOnto(CVector2d(kOne, 0)), 7, 9));
}

TEST(Vector2d, RotateAndMatrixProduct)
{
    CVector2d v(kOne, 0);
    v.Rotate(90 * kDeg);
    EXPECT_TRUE(SameBits(v, 0, kOne));
    v.Rotate(0);
    EXPECT_TRUE(SameBits(v, 0, kOne));

    // Columns (0, 2) and (3, 0): x' = 3 y, y' = 2 x.
    const CMatrix2d m(0, 2 * kOne, 3 * kOne, 0, 0);
    CVector2d p(kOne, kOne / 2);
    EXPECT_TRUE(SameBits(m * p, 3 * kOne / 2, 2 * kOne));
    // Both old components are needed for both results. If x were overwritten with 1.5 first, y
    // would become 2 * 1.5 = 3 instead of 2.
    p *= m;
    EXPECT_TRUE(SameBits(p, 3 * kOne / 2, 2 * kOne));
}

TEST(Vector3d, CrossRotateAndMax)
{
    CVector3d x(kOne, 0, 0);
    EXPECT_TRUE(SameBits(CVector3d(x).Cross(CVector3d(0, kOne, 0)), 0, 0, kOne));
    EXPECT_TRUE(SameBits(CVector3d(2 * kOne, 3 * kOne, 4 * kOne).Cross(CVector3d(5 * kOne, 6 * kOne, 7 * kOne)),
                         -3 * kOne, 6 * kOne, -3 * kOne));

    // By minus the angle about the axis.
    EXPECT_TRUE(SameBits(CVector3d(kOne, 0, 0).RotateZ(90 * kDeg), 0, -kOne, 0));
    // The opposite sense to CVector2d::Rotate, which takes +x to +y; here RotateZ takes +x to -y.
    EXPECT_TRUE(SameBits(CVector3d(0, kOne, 0).RotateX(90 * kDeg), 0, 0, -kOne));
    EXPECT_TRUE(SameBits(CVector3d(kOne, 0, 0).RotateY(90 * kDeg), 0, 0, kOne));

    // The largest signed component, not the largest magnitude: -5 loses to 3.
    EXPECT_EQ(CVector3d(-5, 3, 2).Max(), 3);
    EXPECT_EQ(CVector3d(-5, -3, -7).Max(), -3);
    const int words[3] = {1, 2, 3};
    EXPECT_TRUE(SameBits(CVector3d(words), 1, 2, 3));

    CVector3d l(0, 0, 0);
    l.LerpTo(CVector3d(4 * kOne, -4 * kOne, 1), kOne / 2);
    EXPECT_TRUE(SameBits(l, 2 * kOne, -2 * kOne, 0));
    // Kept as they always were.
    EXPECT_EQ(x.AngleTo(CVector3d(0, kOne, 0)), 0);
    EXPECT_EQ(x.IsOnLineSegment(CVector3d(0, 0, 0), CVector3d(kOne, 0, 0)), 0);
}

TEST(Vector3d, MatrixTransforms)
{
    // Columns (0, 1, 0), (-1, 0, 0), (0, 0, 2).
    const CMatrix3d m(0, kOne, 0, -kOne, 0, 0, 0, 0, 2 * kOne, 0);
    // Row by row: x' = -y = -2, y' = x = 1, z' = 2 * 3 = 6.
    EXPECT_TRUE(SameBits(m * CVector3d(kOne, 2 * kOne, 3 * kOne), -2 * kOne, kOne, 6 * kOne));
    CVector3d v(kOne, 2 * kOne, 3 * kOne);
    v *= m;
    EXPECT_TRUE(SameBits(v, -2 * kOne, kOne, 6 * kOne));

    // The point transform adds the translation.
    const CMatrix4dh t(0, kOne, 0, -kOne, 0, 0, 0, 0, kOne, 10 * kOne, 20 * kOne, 30 * kOne, 0);
    EXPECT_TRUE(SameBits(t * CVector3d(kOne, 0, 0), 10 * kOne, 21 * kOne, 30 * kOne));
    // The linear part gives (-1, 0, 0.5), and adding (10, 20, 30) gives (9, 20, 30.5).
    CVector3d p(0, kOne, kOne / 2);
    p *= t;
    EXPECT_TRUE(SameBits(p, 9 * kOne, 20 * kOne, 30 * kOne + kOne / 2));
}

TEST(Vector4d, ArithmeticAndHomogeneousFlags)
{
    // The large w makes the raw product with kOne overflow 32 bits, so the multiplication needs a
    // wider intermediate. Its magnitude is still small enough for the negated value to fit.
    CVector4d v(3, -5, 0x12345, -0x7FFF0000);
    v *= kOne;
    EXPECT_EQ(v.x, 3);
    EXPECT_EQ(v.w, -0x7FFF0000);
    v *= -kOne;
    EXPECT_EQ(v.x, -3);
    EXPECT_EQ(v.y, 5);
    EXPECT_EQ(v.z, -0x12345);
    EXPECT_EQ(v.w, 0x7FFF0000);

    // Quotients truncate toward zero.
    CVector4d q(kOne, 3, -3, 0);
    q /= 2 * kOne;
    // The divisor is 2.0, so 3 gives 1 and -3 gives -1. LerpTo rounds down instead, where -1.5
    // would become -2.
    EXPECT_EQ(q.x, kOne / 2);
    EXPECT_EQ(q.y, 1);
    EXPECT_EQ(q.z, -1);
    // A zero divisor gives the zero vector instead of a trap.
    CVector4d z(kOne, -kOne, 5, 6);
    z /= 0;
    EXPECT_EQ(z.x | z.y | z.z | z.w, 0);

    CVector4d s(1, 2, 3, 4);
    s += 10;
    s -= CVector4d(1, 1, 1, 1);
    EXPECT_EQ(s.x, 10);
    EXPECT_EQ(s.w, 13);
    // Assigning a 3D vector leaves w alone, hence the 13 from before.
    s = CVector3d(7, 8, 9);
    EXPECT_EQ(s.z, 9);
    EXPECT_EQ(s.w, 13);
    const int words[4] = {4, 3, 2, 1};
    s = words;
    EXPECT_EQ(s.x, 4);
    EXPECT_EQ(s.w, 1);

    // The last argument is a flag, not the value of w: non-zero gives w = 0, zero gives w = kOne.
    // That is why 7 below ends up as 0 too.
    EXPECT_EQ(CVector4dh(CVector3d(1, 2, 3), 1).w, 0);
    EXPECT_EQ(CVector4dh(CVector3d(1, 2, 3), 0).w, kOne);
    EXPECT_EQ(CVector4dh(1, 2, 3, 7).w, 0);
    CVector4dh h(words, 0);
    EXPECT_EQ(h.x, 4);
    EXPECT_EQ(h.w, kOne);
    h = CVector3d(9, 9, 9);
    EXPECT_EQ(h.x, 9);
    EXPECT_EQ(h.w, kOne);
}

}  // namespace
