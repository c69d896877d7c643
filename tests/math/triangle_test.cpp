#include <gtest/gtest.h>

#include "math/CPlane.h"
#include "math/CTriangle.h"
#include "tests/math/MathExpect.h"

namespace {

CVector2d P(int32_t x, int32_t y) { return CVector2d(x * kOne, y * kOne); }
CVector3d P(int32_t x, int32_t y, int32_t z) { return CVector3d(x * kOne, y * kOne, z * kOne); }

CPlane Plane(int32_t nx, int32_t ny, int32_t nz, int32_t d)
{
    const int w[4] = {nx, ny, nz, d};
    return CPlane(w);
}

TEST(Triangle2d, PointInTriangle)
{
    const CVector2d a = P(0, 0), b = P(4, 0), c = P(0, 4);
    struct Case {
        const char* what;
        CVector2d p;
        CSpace::Relativity side;
    } const cases[] = {
        {"inside", P(1, 1), CSpace::Front},
        {"on edge a-b", P(2, 0), CSpace::Front},
        {"on edge b-c", P(2, 2), CSpace::Front},
        {"on edge c-a", P(0, 3), CSpace::Front},
        {"a vertex", P(0, 0), CSpace::Front},
        {"outside", P(3, 3), CSpace::Behind},
        {"beyond b along a-b", P(5, 0), CSpace::Behind},
        {"beyond a along c-a", P(0, -1), CSpace::Behind},
        // On the line through b and c but past c: the first cross product is 0,
        // which used to let the point in.
        {"beyond c along b-c", P(-1, 5), CSpace::Behind},
        {"beyond b along b-c", P(5, -1), CSpace::Behind},
    };
    for (const Case& k : cases)
        EXPECT_EQ(CTriangle2d::DetermineSpace(a, b, c, k.p), k.side) << k.what;
    // Winding does not matter.
    EXPECT_EQ(CTriangle2d::DetermineSpace(a, c, b, P(1, 1)), CSpace::Front);
    EXPECT_EQ(CTriangle2d::DetermineSpace(a, c, b, P(-1, 5)), CSpace::Behind);
}

TEST(Triangle2d, SegmentsAndLines)
{
    const CVector2d a = P(0, 0), b = P(4, 0), c = P(0, 4);
    EXPECT_EQ(CTriangle2d::DetermineSpace(a, b, c, P(1, 1), P(5, 5)), CSpace::On);
    EXPECT_EQ(CTriangle2d::DetermineSpace(a, b, c, P(1, 1), P(2, 1)), CSpace::Front);
    EXPECT_EQ(CTriangle2d::DetermineSpace(a, b, c, P(5, 5), P(6, 5)), CSpace::Behind);

    // Edge a-b is parallel to the line y = 1: the first edge that is not, b-c,
    // reports (a quarter along it, at x = 3 on the line).
    int32_t s = -1, t = -1;
    EXPECT_EQ(CTriangle2d::Intersects(a, b, c, P(0, 1), P(1, 1), s, t), 1);
    EXPECT_EQ(s, kOne / 4);
    EXPECT_EQ(t, 3 * kOne);
    const CVector2d flat[3] = {P(0, 0), P(1, 0), P(2, 0)};
    EXPECT_EQ(CTriangle2d::Intersects(flat[0], flat[1], flat[2], P(0, 1), P(1, 1), s, t), 0);
}

TEST(Triangle2d, TriangleAgainstTriangle)
{
    const CVector2d a = P(0, 0), b = P(4, 0), c = P(0, 4);
    // Vertex f inside, d and e outside, edge d-e far away: found only by
    // testing the edges e-f and f-d too.
    EXPECT_EQ(CTriangle2d::Intersects(a, b, c, P(5, 5), P(5, -1), P(1, 1)), 1);
    EXPECT_EQ(CTriangle2d::Intersects(a, b, c, P(5, 5), P(9, 5), P(5, 9)), 0);
    // One inside the other, no edges crossing.
    EXPECT_EQ(CTriangle2d::Intersects(a, b, c, CVector2d(kOne / 2, kOne / 2), P(1, 1),
                                      CVector2d(kOne / 2, kOne)), 1);
    EXPECT_EQ(CTriangle2d::Intersects(CVector2d(kOne / 2, kOne / 2), P(1, 1),
                                      CVector2d(kOne / 2, kOne), a, b, c), 1);
}

TEST(Triangle2d, BarycentricAndShape)
{
    int32_t u = -1, v = -1, w = -1;
    CTriangle2d::Barycentric(P(0, 0), P(1, 0), P(0, 1), CVector2d(kOne / 4, kOne / 4), u, v, w);
    EXPECT_EQ(u, kOne / 2);
    EXPECT_EQ(v, kOne / 4);
    EXPECT_EQ(w, kOne / 4);
    CTriangle2d::Barycentric(P(0, 0), P(2, 0), P(0, 2), P(2, 0), u, v, w);
    EXPECT_EQ(u, 0);
    EXPECT_EQ(v, kOne);
    EXPECT_EQ(w, 0);
    // Degenerate: no division by 0; all the weight on a.
    CTriangle2d::Barycentric(P(0, 0), P(1, 0), P(2, 0), P(1, 1), u, v, w);
    EXPECT_EQ(u, kOne);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(w, 0);
    int32_t u3, v3, w3;
    CTriangle3d::Barycentric(P(0, 0, 5), P(0, 2, 5), P(0, 0, 7), P(0, 1, 6), u3, v3, w3);
    EXPECT_EQ(u3, 0);
    EXPECT_EQ(v3, kOne / 2);
    EXPECT_EQ(w3, kOne / 2);

    EXPECT_EQ(CTriangle2d(P(0, 0), P(3, 0), P(0, 4)).IsIsoceles(), 0);
    EXPECT_EQ(CTriangle2d(P(0, 0), P(3, 0), P(0, 3)).IsIsoceles(), 1);
    EXPECT_EQ(CTriangle2d(P(0, 0), P(3, 0), P(0, 3)).IsEquilateral(), 0);
    const CTriangle3d e(P(1, 0, 0), P(0, 1, 0), P(0, 0, 1));
    EXPECT_EQ(e.IsEquilateral(), 1);
    EXPECT_EQ(e.IsIsoceles(), 1);
    EXPECT_EQ(CTriangle3d(P(0, 0, 0), P(3, 0, 0), P(0, 0, 4)).IsIsoceles(), 0);

    int32_t t = 5;
    EXPECT_EQ(CTriangle2d::Sweep(P(0, 0), P(1, 0), P(0, 1), P(0, 0), kOne, P(1, 1), t), 0);
    CVector2d unchanged(7, 8);
    CTriangle2d(P(0, 0), P(1, 0), P(0, 1)).ComputeCircumcenter(unchanged);
    EXPECT_TRUE(SameBits(unchanged, 7, 8));
}

TEST(Triangle3d, ClosestPointRegions)
{
    const CVector3d a = P(0, 0, 0), b = P(4, 0, 0), c = P(0, 4, 0);
    struct Case {
        const char* what;
        CVector3d p, closest;
    } const cases[] = {
        {"above the face", P(1, 1, 5), P(1, 1, 0)},
        {"vertex a", P(-1, -1, 2), P(0, 0, 0)},
        {"vertex b", P(6, -1, 0), P(4, 0, 0)},
        {"vertex c", P(-1, 6, 0), P(0, 4, 0)},
        {"edge a-b", P(2, -3, 1), P(2, 0, 0)},
        {"edge c-a", P(-2, 3, 0), P(0, 3, 0)},
        {"edge b-c", P(3, 3, -1), P(2, 2, 0)},
    };
    for (const Case& k : cases) {
        CVector3d out;
        CTriangle3d::ClosestPoint(a, b, c, k.p, out);
        EXPECT_TRUE(SameBits(out, k.closest.x, k.closest.y, k.closest.z)) << k.what;
    }
    // A degenerate triangle still answers.
    CVector3d out;
    CTriangle3d::ClosestPoint(a, a, a, P(1, 1, 1), out);
    EXPECT_TRUE(SameBits(out, 0, 0, 0));

    EXPECT_EQ(CTriangle3d::DetermineSpace(a, b, c, P(1, 1, 0)), CSpace::Front);
    EXPECT_EQ(CTriangle3d::DetermineSpace(a, b, c, P(2, 0, 0)), CSpace::Front);
    EXPECT_EQ(CTriangle3d::DetermineSpace(a, b, c, P(3, 3, 0)), CSpace::Behind);
    EXPECT_EQ(CTriangle3d::DetermineSpace(a, b, c, P(-1, 1, 0)), CSpace::Behind);

    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, P(1, 1, 2), 2 * kOne), 1);
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, P(1, 1, 2), 2 * kOne - 1), 0);
}

TEST(Triangle3d, OneSidedSegmentTest)
{
    const CVector3d a = P(0, 0, 0), b = P(4, 0, 0), c = P(0, 4, 0);
    int32_t t = -1, d = -1;
    // Entering from the front (+z, where (b - a) x (c - a) points) halfway along.
    // With the old denominator (the segment dotted with edge a-b, here 0) this
    // hit was rejected.
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, P(1, 1, 1), P(1, 1, -1), t, &d), 1);
    EXPECT_EQ(d, 32 * kOne);
    EXPECT_EQ(t, 16 * kOne);
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, P(1, 1, 3), P(2, 1, -1), t, &d), 1);
    EXPECT_EQ(t, 48 * kOne);
    EXPECT_EQ(d, 64 * kOne);
    // From behind, short of the plane, and beside the triangle.
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, P(1, 1, -1), P(1, 1, 1), t), 0);
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, P(1, 1, 3), P(1, 1, 1), t), 0);
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, P(5, 5, 1), P(5, 5, -1), t), 0);
    // Along an edge counts.
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, P(2, 0, 1), P(2, 0, -1), t), 1);
}

TEST(Triangle3d, SegmentClosestAndCapsule)
{
    const CVector3d a = P(0, 0, 0), b = P(4, 0, 0), c = P(0, 4, 0);
    CVector3d onTriangle, onSegment;
    // Piercing.
    EXPECT_EQ(CTriangle3d::ClosestPoint(a, b, c, P(1, 1, 1), P(1, 1, -1), onTriangle, onSegment), 0);
    EXPECT_TRUE(SameBits(onTriangle, kOne, kOne, 0));
    // Parallel above the face: an end is closest.
    EXPECT_EQ(CTriangle3d::ClosestPoint(a, b, c, P(1, 1, 2), P(2, 1, 2), onTriangle, onSegment), 4 * kOne);
    EXPECT_EQ(onTriangle.z, 0);
    EXPECT_EQ(onSegment.z, 2 * kOne);
    // Passing beside edge c-a: the edges are closest.
    EXPECT_EQ(CTriangle3d::ClosestPoint(a, b, c, P(-1, 2, 3), P(-1, 2, -3), onTriangle, onSegment), kOne);
    EXPECT_TRUE(SameBits(onTriangle, 0, 2 * kOne, 0));
    EXPECT_TRUE(SameBits(onSegment, -kOne, 2 * kOne, 0));

    CVector3d contact;
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, P(-1, 2, 3), P(-1, 2, -3), kOne, contact), 1);
    EXPECT_TRUE(SameBits(contact, 0, 2 * kOne, 0));
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, P(-1, 2, 3), P(-1, 2, -3), kOne - 1, contact), 0);
}

TEST(Triangle3d, AgainstPlanesAndTriangles)
{
    const CVector3d a = P(0, 0, 0), b = P(4, 0, 0), c = P(0, 4, 0);
    // The line x = 1 crosses the triangle, x = 10 only the lines of its edges:
    // that used to count as a hit.
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, Plane(kOne, 0, 0, kOne)), 1);
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, Plane(kOne, 0, 0, 10 * kOne)), 0);
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, Plane(46341, 46341, 0, 2 * kOne)), 1);
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, Plane(46341, 46341, 0, -kOne)), 0);
    // Parallel planes: in it within 65.
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, Plane(0, 0, kOne, 0)), 1);
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, Plane(0, 0, kOne, -65)), 1);
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, Plane(0, 0, kOne, 66)), 0);

    // A vertical triangle in x = 1 reaching over the horizontal one.
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, P(1, 1, -1), P(1, 1, 1), P(1, -3, 0)), 1);
    // The same one moved to y < 0: it cuts the line x = 1, z = 0 beside it.
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, P(1, -1, -1), P(1, -1, 1), P(1, -3, 0)), 0);
    // Wholly above.
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, P(1, 1, 1), P(1, 1, 3), P(1, -3, 2)), 0);
    // Coplanar and overlapping, or apart.
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, P(1, 1, 0), P(5, 1, 0), P(1, 5, 0)), 1);
    EXPECT_EQ(CTriangle3d::Intersects(a, b, c, P(5, 5, 0), P(9, 5, 0), P(5, 9, 0)), 0);
}

TEST(Triangle3d, Sweeps)
{
    const CVector3d a = P(0, 0, 0), b = P(4, 0, 0), c = P(0, 4, 0);
    int32_t t = -1;
    // A unit sphere falling 8 from z = 3 touches at z = 1: t = 1/4.
    EXPECT_EQ(CTriangle3d::Sweep(a, b, c, P(1, 1, 3), kOne, P(0, 0, -8), t), 1);
    EXPECT_EQ(t, kOne / 4);
    EXPECT_EQ(CTriangle3d::Sweep(a, b, c, P(1, 1, 1), kOne, P(0, 0, -8), t), 1);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(CTriangle3d::Sweep(a, b, c, P(1, 1, 3), kOne, P(0, 0, 8), t), 0);
    EXPECT_EQ(CTriangle3d::Sweep(a, b, c, P(1, 1, 3), kOne, P(0, 0, -1), t), 0);

    // A capsule lying along x above edge a-b, falling onto its end near b.
    EXPECT_EQ(CTriangle3d::Sweep(a, b, c, P(3, 0, 3), P(8, 0, 3), kOne, P(0, 0, -4), t), 1);
    EXPECT_NEAR(t, kOne / 2, 2);
    EXPECT_EQ(CTriangle3d::Sweep(a, b, c, P(5, 1, 3), P(8, 1, 3), kOne, P(0, 0, -4), t), 0);
}

TEST(TriangleMesh, FirstHitInIndexOrder)
{
    const CVector3d v[6] = {P(0, 0, 0), P(4, 0, 0), P(0, 4, 0),
                            P(0, 0, -2), P(4, 0, -2), P(0, 4, -2)};
    // Triangle 0 is far off; 1 and 2 both reach the query.
    const CVector3d far[3] = {P(50, 50, 50), P(54, 50, 50), P(50, 54, 50)};
    const CVector3d all[9] = {far[0], far[1], far[2], v[0], v[1], v[2], v[3], v[4], v[5]};
    const int32_t idx[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const CTriangleMesh mesh(3, all, idx);
    int index = -1;
    EXPECT_EQ(mesh.Intersects(P(1, 1, -1), 2 * kOne, index), 1);
    EXPECT_EQ(index, 1);
    index = -1;
    EXPECT_EQ(mesh.Intersects(P(1, 1, 1), P(1, 1, -3), 0, index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(mesh.Intersects(P(1, 1, -3), P(1, 1, 1), kOne, index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(mesh.Intersects(Plane(0, 0, kOne, -2 * kOne), index), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(mesh.Intersects(P(1, 1, -1), P(1, 1, 1), P(1, -3, 0), index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(mesh.Intersects(P(9, 9, 9), kOne, index), 0);
    EXPECT_EQ(mesh.IsMeshConvex(), 0);

    const CTriangleMesh empty;
    index = -1;
    EXPECT_EQ(empty.Intersects(P(0, 0, 0), 100 * kOne, index), 0);
    EXPECT_EQ(empty.Intersects(Plane(0, 0, kOne, 0), index), 0);
    EXPECT_EQ(index, -1);

    // The earliest hit wins even when a later one comes first in index order.
    const int32_t reversed[6] = {6, 7, 8, 3, 4, 5};
    const CTriangleMesh layers(2, all, reversed);
    int32_t t = -1;
    EXPECT_EQ(layers.Sweep(P(1, 1, 3), kOne, P(0, 0, -8), t, index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(t, kOne / 4);
    EXPECT_EQ(layers.Sweep(P(1, 1, 3), kOne, P(0, 0, 0), t, index), 0);
    EXPECT_EQ(layers.Sweep(P(1, 1, -1), kOne, P(0, 0, 0), t, index), 1);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(layers.Sweep(P(1, 1, 3), P(2, 1, 3), kOne, P(0, 0, -8), t, index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(t, kOne / 4);
}

}  // namespace
