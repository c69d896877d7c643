/*
 * Checks the segment functions against small cases that can be worked out by hand. Coordinates are
 * 16.16, and a result parameter s or t is the fraction of the way from a segment's first point to
 * its second, with kOne at the second. Where a test runs a table, the loop below it feeds each row
 * to the function and compares exactly, without a tolerance. Out parameters often start at -1, a
 * value none of the cases expects, so a result that was not written shows up.
 */
#include <gtest/gtest.h>

#include "math/CLineSegment.h"
#include "tests/math/MathExpect.h"

namespace {

// Takes whole units; the product must fit an int32_t, so x and y stay within -32768 to 32767.
CVector2d P(int32_t x, int32_t y) { return CVector2d(x * kOne, y * kOne); }

TEST(LineSegment2d, SideOfTheLine)
{
    // Front is clockwise of a to b: below a line running along +x.
    EXPECT_EQ(CLineSegment2d::DetermineSpace(P(0, 0), P(1, 0), P(0, -1)), CSpace::Front);
    EXPECT_EQ(CLineSegment2d::DetermineSpace(P(0, 0), P(1, 0), P(0, 1)), CSpace::Behind);
    // The point lies beyond b, at five times the segment's length, and is still On: the side is
    // taken from the endless line.
    EXPECT_EQ(CLineSegment2d::DetermineSpace(P(0, 0), P(1, 0), P(5, 0)), CSpace::On);
}

TEST(LineSegment2d, ClosestPointParameters)
{
    // The parameter is the projection of p on a to b, clamped to [0, One]: for p = (1, 5) it is 1
    // * 4 / 16 = 1/4, while (-1, 3) falls before a and gives 0. A segment of no length answers 0
    // and a itself.
    struct Case {
        CVector2d a, b, p;
        int32_t t;
        CVector2d out;
    } const cases[] = {
        {P(0, 0), P(4, 0), P(-1, 3), 0, P(0, 0)},
        {P(0, 0), P(4, 0), P(9, -2), kOne, P(4, 0)},
        {P(0, 0), P(4, 0), P(1, 5), kOne / 4, P(1, 0)},
        {P(2, 2), P(2, 2), P(7, 7), 0, P(2, 2)},
        {P(0, 0), P(4, 0), P(4, 1), kOne, P(4, 0)},
    };
    for (const Case& c : cases) {
        CVector2d out;
        EXPECT_EQ(CLineSegment2d::ClosestPoint(c.a, c.b, c.p, out), c.t);
        EXPECT_TRUE(SameBits(out, c.out.x, c.out.y));
        CVector2d v;
        int32_t t = -1;
        CLineSegment2d::ShortestVectorToPoint(c.a, c.b, c.p, v, t);
        EXPECT_EQ(t, c.t);
        // The vector runs from the closest point to p, so p = (1, 5) with the closest point (1, 0)
        // gives (0, 5).
        EXPECT_TRUE(SameBits(v, c.p.x - c.out.x, c.p.y - c.out.y));
    }
    CVector3d out3;
    EXPECT_EQ(CLineSegment3d::ClosestPoint(CVector3d(0, 0, 0), CVector3d(0, 0, 4 * kOne),
                                           CVector3d(kOne, kOne, 3 * kOne), out3),
              3 * kOne / 4);
    EXPECT_TRUE(SameBits(out3, 0, 0, 3 * kOne));
}

TEST(LineSegment2d, ClosestPointsOfTwoSegments)
{
    // c1 lies at s on p1 to q1 and c2 at t on p2 to q2. Parallel segments have many closest pairs,
    // and the row fixes the one at s = 0: its partner (0, 1) is a quarter of the way from (-1, 1)
    // to (3, 1). In the row beyond the second's end, the line would reach y = 0 at t = 1.5, so t
    // is held at One.
    struct Case {
        const char* what;
        CVector2d p1, q1, p2, q2;
        CVector2d c1, c2;
        int32_t s, t;
    } const cases[] = {
        {"both degenerate", P(1, 1), P(1, 1), P(5, 5), P(5, 5), P(1, 1), P(5, 5), 0, 0},
        {"first degenerate", P(1, 1), P(1, 1), P(0, 0), P(4, 0), P(1, 1), P(1, 0), 0, kOne / 4},
        {"second degenerate", P(0, 0), P(4, 0), P(3, 2), P(3, 2), P(3, 0), P(3, 2), 3 * kOne / 4, 0},
        {"parallel", P(0, 0), P(4, 0), P(-1, 1), P(3, 1), P(0, 0), P(0, 1), 0, kOne / 4},
        {"beyond the second's end", P(0, 0), P(4, 0), P(2, 3), P(2, 1), P(2, 0), P(2, 1), kOne / 2, kOne},
        {"crossing", P(0, 0), P(4, 0), P(1, -1), P(1, 3), P(1, 0), P(1, 0), kOne / 4, kOne / 4},
        {"before the second's start", P(0, 0), P(4, 0), P(3, -1), P(3, -3), P(3, 0), P(3, -1), 3 * kOne / 4, 0},
    };
    for (const Case& c : cases) {
        CVector2d c1, c2;
        int32_t s = -1, t = -1;
        CLineSegment2d::ShortestVectorToSegment(c.p1, c.q1, c.p2, c.q2, c1, c2, &s, &t);
        EXPECT_TRUE(SameBits(c1, c.c1.x, c.c1.y)) << c.what;
        EXPECT_TRUE(SameBits(c2, c.c2.x, c.c2.y)) << c.what;
        EXPECT_EQ(s, c.s) << c.what;
        EXPECT_EQ(t, c.t) << c.what;
    }
    CVector3d c1, c2;
    // The second segment runs along z through (1, 1), so its nearest point is its middle, z = 0.
    // Both parameters may be left out with null.
    CLineSegment3d::ShortestVectorToSegment(CVector3d(0, 0, 0), CVector3d(4 * kOne, 0, 0),
                                            CVector3d(kOne, kOne, kOne), CVector3d(kOne, kOne, -kOne),
                                            c1, c2, nullptr, nullptr);
    EXPECT_TRUE(SameBits(c1, kOne, 0, 0));
    EXPECT_TRUE(SameBits(c2, kOne, kOne, 0));
}

TEST(LineSegment2d, LineIntersection)
{
    int32_t s = -1, t = -1;
    EXPECT_EQ(CLineSegment2d::Intersects(P(0, 0), P(2, 0), P(1, -1), P(1, 1), &s, &t), 1);
    EXPECT_EQ(s, kOne / 2);
    EXPECT_EQ(t, kOne / 2);
    // Lines, not segments: the parameters run past [0, One].
    EXPECT_EQ(CLineSegment2d::Intersects(P(0, 0), P(1, 0), P(3, -1), P(3, 1), &s, nullptr), 1);
    // The first segment is one unit long and the crossing is at x = 3, hence s = 3.
    EXPECT_EQ(s, 3 * kOne);
    EXPECT_EQ(CLineSegment2d::Intersects(P(0, 0), P(1, 0), P(3, -1), P(3, 1), nullptr, &t), 1);
    EXPECT_EQ(t, kOne / 2);
    // Collinear and parallel lines do not intersect; nothing is written.
    s = t = -1;
    // Collinear first, then parallel one unit above; both answer 0.
    EXPECT_EQ(CLineSegment2d::Intersects(P(0, 0), P(1, 0), P(2, 0), P(3, 0), &s, &t), 0);
    EXPECT_EQ(CLineSegment2d::Intersects(P(0, 0), P(1, 0), P(2, 1), P(3, 1), &s, &t), 0);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(t, -1);
}

TEST(LineSegment2d, SegmentAgainstBox)
{
    // In the row past a corner, the segment follows x + y = -1 and misses (0, 0), though its own
    // bounding box overlaps this one. Comparing ranges alone would call it a hit.
    const CVector2d lo = P(0, 0), hi = P(4, 4);
    struct Case {
        const char* what;
        CVector2d a, b;
        int hit;
    } const cases[] = {
        {"wholly inside", P(1, 1), P(2, 3), 1},
        {"one end inside", P(2, 2), P(9, 9), 1},
        {"horizontally through (the diagonal)", P(-1, 2), P(5, 2), 1},
        {"vertically through (bottom and top)", P(1, -1), P(1, 5), 1},
        {"outside", P(5, 0), P(5, 4), 0},
        {"past a corner", P(-2, 1), P(1, -2), 0},
        // The box is half-open: its maximum edges lie outside.
        {"along the right edge", P(4, 1), P(4, 3), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLineSegment2d::Intersects(c.a, c.b, lo, hi), c.hit) << c.what;
}

TEST(LineSegment3d, CoplanarIntersection)
{
    // q1 is two units from p1 and the crossing is at x = 1, so both parameters are one half.
    const CVector3d p1(0, 0, 0), q1(2 * kOne, 0, 0), p2(kOne, -kOne, 0);
    int32_t s = -1, t = -1;
    EXPECT_EQ(CLineSegment3d::Intersects(p1, q1, p2, CVector3d(kOne, kOne, 0), &s, &t), 1);
    EXPECT_EQ(s, kOne / 2);
    EXPECT_EQ(t, kOne / 2);
    // Up to 64 off the plane still counts as coplanar, on either side.
    EXPECT_EQ(CLineSegment3d::Intersects(p1, q1, p2, CVector3d(kOne, kOne, 64), &s, &t), 1);
    // The last component is raw 16.16: 64 is 1/1024 of a unit, and 65 is the first value refused
    // in either direction.
    EXPECT_EQ(CLineSegment3d::Intersects(p1, q1, p2, CVector3d(kOne, kOne, -64), &s, &t), 1);
    EXPECT_EQ(CLineSegment3d::Intersects(p1, q1, p2, CVector3d(kOne, kOne, 65), &s, &t), 0);
    EXPECT_EQ(CLineSegment3d::Intersects(p1, q1, p2, CVector3d(kOne, kOne, -65), &s, &t), 0);
    // In the yz plane: projected on (y, z).
    EXPECT_EQ(CLineSegment3d::Intersects(CVector3d(0, 0, 0), CVector3d(0, 2 * kOne, 0),
                                         CVector3d(0, kOne, -kOne), CVector3d(0, kOne, 3 * kOne), &s, &t), 1);
    // The crossing is at y = 1, z = 0: half of 0 to 2, and a quarter of the way from z = -1 to 3.
    // On (x, y) the second segment would shrink to a point.
    EXPECT_EQ(s, kOne / 2);
    EXPECT_EQ(t, kOne / 4);
}

TEST(LineSegment2d, PolygonWalkAndVertexNormals)
{
    // The indices wrap at the end of the polygon: from i = 2 the walk gives 2, 0, 1.
    const CVector2d v[3] = {P(0, 0), P(1, 0), P(0, 1)};
    struct Case {
        int i, cur, next, next2;
    } const cases[] = {{0, 0, 1, 2}, {1, 1, 2, 0}, {2, 2, 0, 1}};
    for (const Case& c : cases) {
        const CVector2d *cur, *next, *next2;
        CLineSegment2d::ExtractSuccessiveVertices(v, 3, c.i, &cur, &next, &next2);
        // Addresses are compared, so the results must point into v itself and not at copies.
        EXPECT_EQ(cur, &v[c.cur]);
        EXPECT_EQ(next, &v[c.next]);
        EXPECT_EQ(next2, &v[c.next2]);
        // The third vertex is optional; with null in its place the next one is still delivered.
        CLineSegment2d::ExtractSuccessiveVertices(v, 3, c.i, &cur, &next, nullptr);
        EXPECT_EQ(next, &v[c.next]);
    }

    CVector2d n;
    // Towards the midpoint (1, 1) of the neighbours, normalised: 1 / sqrt 2 with
    // the square root's 8 fraction bits.
    EXPECT_NE(CLineSegment2d::ComputeVertexNormal(P(0, 2), P(0, 0), P(2, 0), n, CSpace::Front), 0);
    // The root of 2 cut to 8 fraction bits is 362/256, and 65536 * 256 / 362 cuts to 46345, where
    // the exact quotient would round to 46341.
    EXPECT_TRUE(SameBits(n, 46345, 46345));
    EXPECT_NE(CLineSegment2d::ComputeVertexNormal(P(0, 2), P(0, 0), P(2, 0), n, CSpace::Behind), 0);
    // Behind gives the same normal with both signs turned.
    EXPECT_TRUE(SameBits(n, -46345, -46345));
    // Straight through: no normal, left as the zero vector.
    EXPECT_EQ(CLineSegment2d::ComputeVertexNormal(P(-1, 0), P(0, 0), P(1, 0), n, CSpace::Front), 0);
    // The neighbours' midpoint is the vertex itself, which leaves no direction. n still held the
    // previous normal, so the zeros were written by this call.
    EXPECT_TRUE(SameBits(n, 0, 0));
}

}  // namespace
