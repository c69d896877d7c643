/*
 * Checks fixed-point planes and spheres, first the plane's own arithmetic and intersections, then
 * static sphere tests and moving ones. A plane holds the points p with normal . p = distance, and
 * kOne stands for 1. The queries return 1 or 0 and hand further results back through reference
 * arguments. Several tests preload those arguments with values such as 7 or -1, so that they show
 * which results are written on a miss and which stay untouched.
 */
#include <gtest/gtest.h>

#include "math/CPlane.h"
#include "math/CSphere.h"
#include "tests/math/MathExpect.h"

namespace {

CPlane Plane(int32_t nx, int32_t ny, int32_t nz, int32_t d)
{
    // The values are taken as they are, without normalising, which lets the tests below use
    // normals as short as 64 raw units.
    const int w[4] = {nx, ny, nz, d};
    return CPlane(w);
}

TEST(Plane, ThroughThreePoints)
{
    const CPlane p(CVector3d(0, 0, 2 * kOne), CVector3d(3 * kOne, 0, 2 * kOne),
                   CVector3d(0, 5 * kOne, 2 * kOne));
    // The edges (3, 0, 0) and (0, 5, 0) have the cross product (0, 0, 15), normalised to +z; the
    // distance is then the normal dotted with a corner, 2.
    EXPECT_TRUE(SameBits(p.normal, 0, 0, kOne));
    EXPECT_EQ(p.distance, 2 * kOne);
    // Collinear points: a zero normal, left unnormalised.
    const CPlane flat(CVector3d(0, 0, 0), CVector3d(kOne, 0, 0), CVector3d(2 * kOne, 0, 0));
    EXPECT_TRUE(SameBits(flat.normal, 0, 0, 0));
    EXPECT_EQ(flat.distance, 0);

    CPlane q = Plane(0, 0, 2 * kOne, 4 * kOne);
    q.Normalize();
    EXPECT_TRUE(SameBits(q.normal, 0, 0, kOne));
    // The distance is divided by the normal's length 2 as well, so the plane stays z = 2.
    EXPECT_EQ(q.distance, 2 * kOne);
    q *= 3 * kOne;
    EXPECT_EQ(q.normal.z, 3 * kOne);
    EXPECT_EQ(q.distance, 6 * kOne);
    q /= 2 * kOne;
    EXPECT_EQ(q.normal.z, 3 * kOne / 2);
    // Adds one raw unit to all four values, not 1.0: normal.x goes from 0 to 1.
    q += 1;
    EXPECT_EQ(q.normal.x, 1);
    EXPECT_EQ(q.distance, 3 * kOne + 1);
    q -= 1;
    EXPECT_EQ(q.normal.x, 0);
    q /= 0;
    // Dividing by 0 yields 0 in each value. The OR is 0 only if both operands are.
    EXPECT_EQ(q.normal.z | q.distance, 0);
}

TEST(Plane, ClassifiesAndPicksTheAxisPlane)
{
    EXPECT_EQ(CPlane::DetermineSpace(0), CSpace::On);
    // Only the sign counts, with no tolerance: one raw unit off the plane is already behind or in
    // front.
    EXPECT_EQ(CPlane::DetermineSpace(-1), CSpace::Behind);
    EXPECT_EQ(CPlane::DetermineSpace(1), CSpace::Front);

    // Components compare by magnitude: 1 means x is largest, 2 means y, 0 means z. A tie with z
    // gives 0, as for (1, -2, 2), and a tie of x and y alone gives 1, as for (2, 2, 1).
    struct Case {
        CVector3d n;
        int axes;
    } const cases[] = {
        {{1, 1, 1}, 0}, {{2, 1, 1}, 1}, {{1, 2, 1}, 2}, {{-3, 1, 2}, 1},
        {{1, -2, 2}, 0}, {{0, 0, 0}, 0}, {{2, 2, 1}, 1}, {{0, -kOne, 0}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPlane::GetClosestAxisAlignedPlane(c.n), c.axes) << c.n.x << "," << c.n.y << "," << c.n.z;
}

TEST(Plane, SegmentIntersection)
{
    const CPlane ground = Plane(0, 0, kOne, 0);
    CVector3d point(7, 7, 7);
    int32_t t = -1;
    EXPECT_EQ(ground.Intersects(CVector3d(kOne, 0, kOne), CVector3d(kOne, 2 * kOne, -kOne), point, t), 1);
    // The distance along the normal runs from 1 to -1, so t = (0 - 1) / (-1 - 1) = 0.5.
    EXPECT_EQ(t, kOne / 2);
    EXPECT_TRUE(SameBits(point, kOne, kOne, 0));

    // An end exactly on the plane: t = One and that end.
    EXPECT_EQ(ground.Intersects(CVector3d(0, 0, kOne), CVector3d(3, 4, 0), point, t), 1);
    EXPECT_EQ(t, kOne);
    EXPECT_TRUE(SameBits(point, 3, 4, 0));

    // |n . e| = 65 is parallel, 66 is not.
    t = -1;
    EXPECT_EQ(ground.Intersects(CVector3d(0, 0, -33), CVector3d(kOne, 0, 32), point, t), 0);
    // A parallel segment is rejected before t is written.
    EXPECT_EQ(t, -1);
    EXPECT_EQ(ground.Intersects(CVector3d(0, 0, -33), CVector3d(0, 0, 33), point, t), 1);
    EXPECT_EQ(t, kOne / 2);
    EXPECT_TRUE(SameBits(point, 0, 0, 0));

    // Beyond the end: t is written, the point is not.
    point = CVector3d(7, 7, 7);
    EXPECT_EQ(ground.Intersects(CVector3d(0, 0, 2 * kOne), CVector3d(0, 0, kOne), point, t), 0);
    // t = -2 / -1 = 2 lies past the end at 1, so t means nothing to a caller until the return
    // value has been checked.
    EXPECT_EQ(t, 2 * kOne);
    EXPECT_TRUE(SameBits(point, 7, 7, 7));
}

TEST(Plane, LinesAndPointsOfSeveralPlanes)
{
    CVector3d point, direction;
    // z = 2 and x = 3 meet in the line (3, y, 2).
    EXPECT_EQ(Plane(0, 0, kOne, 2 * kOne).Intersects(Plane(kOne, 0, 0, 3 * kOne), point, direction), 1);
    // The direction is the first normal x the second: (0, 0, 1) x (1, 0, 0) = (0, 1, 0). Swapping
    // the planes would reverse it.
    EXPECT_TRUE(SameBits(direction, 0, kOne, 0));
    EXPECT_TRUE(SameBits(point, 3 * kOne, 0, 2 * kOne));
    // At 45 degrees the direction is shorter than 1; divided by its squared
    // length the point still lies on both planes: z = 1 and x + z = 0.
    EXPECT_EQ(Plane(0, 0, kOne, kOne).Intersects(Plane(46341, 0, 46341, 0), point, direction), 1);
    // 46341 / 65536 is 0.7071, so the squared length is 0.5; without that division the point would
    // come out as (-0.5, 0, 0.5).
    EXPECT_TRUE(SameBits(direction, 0, 46341, 0));
    EXPECT_TRUE(SameBits(point, -kOne, 0, kOne));
    // Parallel planes.
    EXPECT_EQ(Plane(0, 0, kOne, 0).Intersects(Plane(0, 0, kOne, kOne), point, direction), 0);
    EXPECT_EQ(Plane(0, 0, kOne, 0).Intersects(Plane(0, 0, -kOne, kOne), direction), 1);

    // x = 1, y = 2, z = 3.
    EXPECT_EQ(Plane(kOne, 0, 0, kOne).Intersects(Plane(0, kOne, 0, 2 * kOne), Plane(0, 0, kOne, 3 * kOne), point), 1);
    EXPECT_TRUE(SameBits(point, kOne, 2 * kOne, 3 * kOne));
    // |det| = 65 still intersects, 64 does not.
    EXPECT_EQ(Plane(65, 0, 0, 65).Intersects(Plane(0, kOne, 0, 2 * kOne), Plane(0, 0, kOne, 3 * kOne), point), 1);
    // Normal and distance are both 65 raw units, so the plane is still x = 65 / 65 = 1; the short
    // normal only shrinks the determinant.
    EXPECT_TRUE(SameBits(point, kOne, 2 * kOne, 3 * kOne));
    point = CVector3d(7, 7, 7);
    EXPECT_EQ(Plane(64, 0, 0, 64).Intersects(Plane(0, kOne, 0, 2 * kOne), Plane(0, 0, kOne, 3 * kOne), point), 0);
    EXPECT_TRUE(SameBits(point, 7, 7, 7));
}

TEST(Sphere, StaticTests)
{
    const CVector3d o(0, 0, 0), x3(3 * kOne, 0, 0);
    // Centres exactly r1 + r2 apart touch.
    EXPECT_EQ(CSphere::Intersects(o, kOne, x3, 2 * kOne), 1);
    EXPECT_EQ(CSphere::Intersects(o, kOne, x3, 2 * kOne - 1), 0);

    const CPlane ground = Plane(0, 0, kOne, 0);
    struct Case {
        int32_t z;
        int hit;
        CSpace::Relativity side;
    } const cases[] = {
        {kOne, 1, CSpace::On},  {kOne + 1, 0, CSpace::Front}, {-kOne, 1, CSpace::On},
        {-kOne - 1, 0, CSpace::Behind}, {0, 1, CSpace::On},
    };
    for (const Case& c : cases) {
        // Reset for each case, so Front and Behind must have been written by the call, even though
        // it reports no hit.
        CSpace::Relativity side = CSpace::On;
        EXPECT_EQ(CSphere::Intersects(CVector3d(5, 5, c.z), kOne, ground, side), c.hit) << c.z;
        EXPECT_EQ(side, c.side) << c.z;
    }

    // Against a segment: touching counts.
    EXPECT_EQ(CSphere::Intersects(CVector3d(kOne, 2 * kOne, 0), 2 * kOne, o, CVector3d(4 * kOne, 0, 0)), 1);
    EXPECT_EQ(CSphere::Intersects(CVector3d(kOne, 2 * kOne, 0), 2 * kOne - 1, o, CVector3d(4 * kOne, 0, 0)), 0);
    // The centre lies beyond the segment, whose nearest point is its end (4, 0, 0), 2 away.
    EXPECT_EQ(CSphere::Intersects(CVector3d(6 * kOne, 0, 0), 2 * kOne, o, CVector3d(4 * kOne, 0, 0)), 1);
}

TEST(Sphere, SweepAgainstPlane)
{
    const CPlane ground = Plane(0, 0, kOne, 0);
    int32_t t = -1;
    CVector3d contact;
    // Already touching: t = 0 and the centre.
    EXPECT_EQ(CSphere::Sweep(CVector3d(1, 2, kOne), kOne, ground, CVector3d(0, 0, -kOne), t, contact), 1);
    EXPECT_EQ(t, 0);
    EXPECT_TRUE(SameBits(contact, 1, 2, kOne));

    EXPECT_EQ(CSphere::Sweep(CVector3d(0, 0, 3 * kOne), kOne, ground, CVector3d(2 * kOne, 0, -4 * kOne), t, contact), 1);
    // The centre starts 3 up and touches at height 1, so it covers 2 at a speed of 4: t = 0.5. The
    // centre is then at (1, 0, 1), and the contact lies one radius below it, on the plane.
    EXPECT_EQ(t, kOne / 2);
    EXPECT_TRUE(SameBits(contact, kOne, 0, 0));
    // From below, against the back.
    EXPECT_EQ(CSphere::Sweep(CVector3d(0, 0, -3 * kOne), kOne, ground, CVector3d(0, 0, kOne), t, contact), 1);
    // t is not limited to 1. A caller that wants only hits within the given movement has to
    // compare t with kOne itself.
    EXPECT_EQ(t, 2 * kOne);
    EXPECT_TRUE(SameBits(contact, 0, 0, 0));

    // Moving away or parallel.
    EXPECT_EQ(CSphere::Sweep(CVector3d(0, 0, 3 * kOne), kOne, ground, CVector3d(0, 0, kOne), t, contact), 0);
    EXPECT_EQ(CSphere::Sweep(CVector3d(0, 0, 3 * kOne), kOne, ground, CVector3d(kOne, 0, 0), t, contact), 0);
}

TEST(Sphere, SweepOfTwoSpheresUsesTheExactRoot)
{
    int32_t t = -1;
    CVector3d contact(7, 7, 7);
    // Sphere 2 approaches at 16 per unit time from 10 away: the 2 of their
    // radii are reached at t = 0.5.
    EXPECT_EQ(CSphere::Sweep(CVector3d(0, 0, 0), kOne, CVector3d(10 * kOne, 0, 0), kOne,
                             CVector3d(0, 0, 0), CVector3d(-16 * kOne, 0, 0), t, contact), 1);
    EXPECT_EQ(t, kOne / 2);
    EXPECT_TRUE(SameBits(contact, kOne, 0, 0));

    // Both moving, towards each other along y.
    EXPECT_EQ(CSphere::Sweep(CVector3d(0, 0, 0), kOne, CVector3d(0, 6 * kOne, 0), kOne,
                             CVector3d(0, 2 * kOne, 0), CVector3d(0, -6 * kOne, 0), t, contact), 1);
    // The gap of 6 - 2 = 4 closes at 2 + 6 = 8. At t = 0.5 the centres are at y = 1 and y = 3, and
    // the contact is measured from these moved positions.
    EXPECT_EQ(t, kOne / 2);
    EXPECT_TRUE(SameBits(contact, 0, 2 * kOne, 0));

    // Overlapping: t = 0, the contact not written.
    contact = CVector3d(7, 7, 7);
    EXPECT_EQ(CSphere::Sweep(CVector3d(0, 0, 0), kOne, CVector3d(kOne, 0, 0), kOne,
                             CVector3d(0, 0, 0), CVector3d(0, 0, 0), t, contact), 1);
    // Overlap is reported although nothing moves. Unlike the plane sweep, which returns the
    // centre, this leaves the contact as it was.
    EXPECT_EQ(t, 0);
    EXPECT_TRUE(SameBits(contact, 7, 7, 7));

    // No relative movement, separating, or passing by.
    EXPECT_EQ(CSphere::Sweep(CVector3d(0, 0, 0), kOne, CVector3d(10 * kOne, 0, 0), kOne,
                             CVector3d(kOne, 0, 0), CVector3d(kOne, 0, 0), t, contact), 0);
    // The distance 10 + t equals 2 only at a negative time, t = -8, so there is no hit.
    EXPECT_EQ(CSphere::Sweep(CVector3d(0, 0, 0), kOne, CVector3d(10 * kOne, 0, 0), kOne,
                             CVector3d(0, 0, 0), CVector3d(kOne, 0, 0), t, contact), 0);
    // The centres pass 5 apart, more than the radii's sum of 2, so no time of contact exists.
    EXPECT_EQ(CSphere::Sweep(CVector3d(0, 0, 0), kOne, CVector3d(10 * kOne, 5 * kOne, 0), kOne,
                             CVector3d(0, 0, 0), CVector3d(-16 * kOne, 0, 0), t, contact), 0);
}

}  // namespace
