// Vectors, planes, boxes and the triangle tests of the game's float maths. Where
// the order of the steps fixes the result, the expected values are bit patterns
// worked out one single-precision operation at a time.
#include "game/math/MathLibGeometry.h"

#include <gtest/gtest.h>

#include "tests/game/math/FloatBits.h"

namespace {

using MathLib::Bounds3;
using MathLib::Plane;
using MathLib::vec3ML;
using mathtest::Bits;

// An oblique triangle: its plane's normal has no zero and no unit component.
const vec3ML kA(1.0f, 2.0f, 3.0f);
// With kA, kB and kC in that order the edges' cross product is (-18, -16, -6), of length about
// 24.82. That gives the normal (-0.725, -0.645, -0.242) and d -2.74 on which the oblique cases
// below rest; swapping two vertices would flip the signs of both.
const vec3ML kB(4.0f, -1.0f, 2.0f);
const vec3ML kC(0.0f, 5.0f, -2.0f);

// The unit right triangle in the plane z = 0.
const vec3ML kO(0.0f, 0.0f, 0.0f);
const vec3ML kX(1.0f, 0.0f, 0.0f);
const vec3ML kY(0.0f, 1.0f, 0.0f);

// Normal +z and d 0, so the signed distance of a point is its z. The expected distances of the
// tests that use this plane are read straight off the z coordinates.
Plane GroundPlane() {
    Plane p;
    p.Init(vec3ML(0.0f, 0.0f, 1.0f), kO);
    return p;
}

// Two things bring on the snap: a component of exactly 1 or -1, or two zero components whatever
// the size of the third, so (0, 0, -0.3) becomes (0, 0, -1). A vector already on its axis reports
// false, and the zero vector gets a fixed direction.
TEST(MathLibGeometryTest, FixDegenerateNormalSnapsOntoAnAxis) {
    const struct {
        vec3ML in;
        vec3ML out;
        bool changed;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, true},
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, false},
        {{0.5f, 1.0f, 0.2f}, {0.0f, 1.0f, 0.0f}, true},
        {{-1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, false},
        {{0.0f, 0.999995649f, 0.0f}, {0.0f, 1.0f, 0.0f}, true},
        {{0.0f, 0.0f, -0.3f}, {0.0f, 0.0f, -1.0f}, true},
        // The first unit component wins.
        {{1.0f, -1.0f, 0.5f}, {1.0f, 0.0f, 0.0f}, true},
        {{0.5f, 0.5f, -1.0f}, {0.0f, 0.0f, -1.0f}, true},
        // One zero and no unit component: left alone.
        {{0.6f, 0.8f, 0.0f}, {0.6f, 0.8f, 0.0f}, false},
        {{0.3f, -0.4f, 0.5f}, {0.3f, -0.4f, 0.5f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
        // The call works in place, so each row is copied and its input stays as written.
        vec3ML v = c.in;
        EXPECT_EQ(v.FixDegenerateNormal(), c.changed);
        // Bits tell -0 from 0, which a float comparison does not: the components cleared by a snap
        // have to be positive zeros.
        EXPECT_VEC_BITS(v, Bits(c.out.x), Bits(c.out.y), Bits(c.out.z));
    }
    // The two zeros are left as they are, signs included.
    vec3ML v(-0.0f, -0.0f, 0.5f);
    // 0.5 grows to 1 (0x3F800000) while both -0.0 (0x80000000) survive, so with two zeros only the
    // third component is rewritten.
    EXPECT_TRUE(v.FixDegenerateNormal());
    EXPECT_VEC_BITS(v, 0x80000000u, 0x80000000u, 0x3F800000u);
}

TEST(MathLibGeometryTest, PlaneThroughThreePoints) {
    // The cross product (0, 0, 1) is scaled by InvSqrt(1), which is not 1; only
    // the snap makes it the unit normal.
    Plane raw(kX, kO, kY, false);
    // 0x3F7FFFB7 is about 0.99999565, the same value as the 0.999995649f row of the snap test
    // above.
    EXPECT_VEC_BITS(raw.normal, 0u, 0u, 0x3F7FFFB7u);
    EXPECT_EQ(Bits(raw.d), 0u);
    Plane snapped(kX, kO, kY, true);
    EXPECT_VEC_BITS(snapped.normal, 0u, 0u, 0x3F800000u);
    EXPECT_EQ(Bits(snapped.d), 0u);

    // This normal has no component the snap could act on, so both settings of the flag must give
    // the same bits.
    for (bool fix : {false, true}) {
        Plane p;
        p.Init(kA, kB, kC, fix);
        EXPECT_VEC_BITS(p.normal, 0xBF39A932u, 0xBF25082Cu, 0xBE778C42u);
        EXPECT_EQ(Bits(p.d), 0xC02F58AFu);
        // Dist is the dot product with the normal less d: about -0.766 + 2.740 = 1.974.
        EXPECT_EQ(Bits(p.Dist(vec3ML(0.5f, -2.0f, 7.0f))), 0x3FFCB484u);
    }

    // Side: a band of 0.001 either way counts as on the plane.
    const Plane g = GroundPlane();
    const struct {
        float z;
        int side;
    } sides[] = {{0.0005f, Plane::SIDE_ON}, {-0.0005f, Plane::SIDE_ON}, {0.0f, Plane::SIDE_ON},
                 {0.002f, Plane::SIDE_FRONT}, {-0.002f, Plane::SIDE_BACK}, {7.0f, Plane::SIDE_FRONT}};
    // The x and y are there to show that they do not count; on this plane only z decides the side.
    for (const auto& s : sides) EXPECT_EQ(g.Side(vec3ML(3.0f, -4.0f, s.z)), s.side) << s.z;
}

TEST(MathLibGeometryTest, DominantAxisAndTolerantEquality) {
    // The largest magnitude wins whatever its sign, and a tie goes to the later axis: (0.6, 0.6,
    // 0.5) gives 1 and (0.1, -0.7, 0.7) gives 2.
    const struct {
        vec3ML n;
        int axis;
    } axes[] = {
        {{0.6f, 0.6f, 0.5f}, 1},  {{0.5f, 0.5f, 0.5f}, 2},  {{0.8f, 0.6f, 0.0f}, 0},
        {{-0.9f, 0.3f, 0.3f}, 0}, {{0.1f, -0.7f, 0.7f}, 2}, {{0.0f, -1.0f, 0.0f}, 1},
    };
    for (const auto& a : axes) {
        Plane p;
        // The point only settles d; the axis depends on the normal.
        p.Init(a.n, kO);
        EXPECT_EQ(p.PlaneAxeNum(), a.axis) << a.n.x << ", " << a.n.y << ", " << a.n.z;
    }

    Plane p;
    p.Init(vec3ML(0.0f, 0.6f, 0.8f), vec3ML(0.0f, 0.0f, 1.25f));  // d = 1
    Plane q;
    q.Init(vec3ML(0.0f, 0.8f, 0.6f), vec3ML(0.0f, 0.0f, 2.5f));  // d = 1.5, dot 0.96
    // The limit is the computed dot product and not the literal 0.96f, since a rounding difference
    // in the last bit would turn an inclusive comparison into a failure.
    EXPECT_TRUE(p.CompareEps(q, 0.5f, Dot(p.normal, q.normal)));  // both limits inclusive
    // Each of the next two calls breaks one limit and keeps the other: first the d's are 0.5 apart
    // against 0.49, then the dot product 0.96 falls short of 0.97.
    EXPECT_FALSE(p.CompareEps(q, 0.49f, 0.9f));
    EXPECT_FALSE(p.CompareEps(q, 0.5f, 0.97f));
    EXPECT_TRUE(p.CompareEps(p, 0.0f, 0.99f));
}

TEST(MathLibGeometryTest, RayMeetsPlaneUnlessParallel) {
    Plane g;
    g.Init(vec3ML(0.0f, 0.0f, 1.0f), vec3ML(0.0f, 0.0f, 2.0f));
    float t = 99.0f;
    // t is (d - start.z) / dir.z = (2 - 5) / -2 = 1.5. It counts multiples of the direction as
    // given, not units of length: the ray has travelled 3.
    EXPECT_TRUE(g.RayIntersection(vec3ML(1.0f, 1.0f, 5.0f), vec3ML(0.0f, 0.0f, -2.0f), t));
    EXPECT_EQ(t, 1.5f);
    // A ray pointing away meets the plane behind its start.
    EXPECT_TRUE(g.RayIntersection(vec3ML(1.0f, 1.0f, 5.0f), vec3ML(0.0f, 0.0f, 2.0f), t));
    EXPECT_EQ(t, -1.5f);
    // Set again so that the parallel ray can be seen to leave t unwritten.
    t = 99.0f;
    EXPECT_FALSE(g.RayIntersection(vec3ML(1.0f, 1.0f, 5.0f), vec3ML(1.0f, -3.0f, 0.0f), t));
    EXPECT_EQ(t, 99.0f);

    const Plane p(kA, kB, kC, false);
    // The start is about 5.319 behind the plane and each step of the direction gains about 1.531,
    // so t is about 3.474.
    EXPECT_TRUE(p.RayIntersection(vec3ML(5.0f, 5.0f, 5.0f), vec3ML(-1.0f, -0.5f, -2.0f), t));
    EXPECT_EQ(Bits(t), 0x405E50D6u);
}

TEST(MathLibGeometryTest, SplitLineRunsFromTheEndInFront) {
    const Plane g(vec3ML(1.0f, 0.0f, 1.0f), vec3ML(0.0f, 0.0f, 1.0f), vec3ML(0.0f, 1.0f, 1.0f), true);  // z = 1
    ASSERT_EQ(Bits(g.normal.z), 0x3F800000u);
    // d has to come from the snapped normal; the unsnapped one would leave it just under 1. The
    // distances 1 and -3 below, and the exact results drawn from them, need both of these checks
    // to hold, so the test stops here if they fail.
    ASSERT_EQ(g.d, 1.0f);
    const vec3ML front(0.0f, 0.0f, 2.0f);  // distance 1
    const vec3ML back(3.0f, 3.0f, -2.0f);  // distance -3
    // The ends are passed both ways round, and neither t nor the point may change.
    for (int order = 0; order < 2; ++order) {
        vec3ML point;
        float t = 0.0f;
        ASSERT_TRUE(order == 0 ? g.SplitLine(front, back, point, t) : g.SplitLine(back, front, point, t));
        // Distance in front over the sum of both distances: 1 / (1 + 3) = 0.25. The point is then
        // front + 0.25 x (3, 3, -4) = (0.75, 0.75, 1).
        EXPECT_EQ(t, 0.25f) << order;
        EXPECT_EQ(point.x, 0.75f);
        EXPECT_EQ(point.y, 0.75f);
        EXPECT_EQ(point.z, 1.0f);  // the plane's d itself on its axis
    }

    // An end exactly on the plane counts as in front.
    vec3ML point(9.0f, 9.0f, 9.0f);
    float t = 9.0f;
    // Distances 0 and -1 count as a crossing, with t = 0 / (0 + 1) and the point equal to the
    // first end.
    ASSERT_TRUE(g.SplitLine(vec3ML(1.0f, 1.0f, 1.0f), vec3ML(1.0f, 1.0f, 0.0f), point, t));
    EXPECT_EQ(t, 0.0f);
    EXPECT_VEC_BITS(point, 0x3F800000u, 0x3F800000u, 0x3F800000u);
    point = vec3ML(9.0f, 9.0f, 9.0f);
    t = 9.0f;
    // With the zero distance counted as in front, both ends are on one side here and there is no
    // crossing.
    EXPECT_FALSE(g.SplitLine(vec3ML(1.0f, 1.0f, 1.0f), vec3ML(1.0f, 1.0f, 2.0f), point, t));
    EXPECT_FALSE(g.SplitLine(vec3ML(1.0f, 1.0f, -1.0f), vec3ML(1.0f, 1.0f, 0.5f), point, t));
    // Neither failed call may write its outputs; they still hold the 9s set before the first of
    // them.
    EXPECT_EQ(t, 9.0f);
    EXPECT_EQ(point.x, 9.0f);

    // Oblique: (5, 5, 5) is behind, so t runs from (-3, -2, -1) in either order.
    const Plane p(kA, kB, kC, false);
    for (int order = 0; order < 2; ++order) {
        const vec3ML p1 = order == 0 ? vec3ML(5.0f, 5.0f, 5.0f) : vec3ML(-3.0f, -2.0f, -1.0f);
        const vec3ML p2 = order == 0 ? vec3ML(-3.0f, -2.0f, -1.0f) : vec3ML(5.0f, 5.0f, 5.0f);
        // The distances are about -5.319 and 6.447, so t is 6.447 / 11.765, about 0.548, and the
        // point about (1.384, 1.836, 2.288).
        ASSERT_TRUE(p.SplitLine(p1, p2, point, t));
        EXPECT_EQ(Bits(t), 0x3F0C4624u) << order;
        EXPECT_VEC_BITS(point, 0x3FB11890u, 0x3FEAF57Eu, 0x40126936u);
    }
}

TEST(MathLibGeometryTest, ReflectionIsNormalised) {
    // The mirrored vector is (1, 1, 0), scaled to unit length. 0x3F3504F1 lies two steps below the
    // float nearest to the root of one half, so a more exact square root would break this check.
    EXPECT_VEC_BITS(Plane::Reflect(vec3ML(1.0f, -1.0f, 0.0f), kY), 0x3F3504F1u, 0x3F3504F1u, 0u);
    const Plane p(kA, kB, kC, false);
    // The input's length is about 3.74; the result has length 1, about (0.364, -0.923, 0.121).
    EXPECT_VEC_BITS(Plane::Reflect(vec3ML(3.0f, -2.0f, 1.0f), p.normal), 0x3EBA994Du, 0xBF6C5B0Fu, 0x3DF8CC68u);
}

TEST(MathLibGeometryTest, BoxAgainstPlane) {
    const Bounds3 unit{vec3ML(0.0f, 0.0f, 0.0f), vec3ML(1.0f, 1.0f, 1.0f)};
    Plane below;
    below.Init(vec3ML(0.0f, 0.0f, 1.0f), vec3ML(0.0f, 0.0f, -0.5f));
    Plane above;
    above.Init(vec3ML(0.0f, 0.0f, 1.0f), vec3ML(0.0f, 0.0f, 2.0f));
    const Plane oblique(kA, kB, kC, false);
    // The side is settled by the corners nearest to and farthest from the plane. The unit box lies
    // 0.5 to 1.5 in front of below and 1 to 2 behind above; the first oblique box runs from about
    // 4.35 in front to 0.97 behind and so crosses.
    const struct {
        Bounds3 box;
        Plane plane;
        float eps;
        int side;
    } cases[] = {
        {unit, GroundPlane(), 0.0f, Plane::SIDE_CROSS},  // touching
        {unit, below, 0.0f, Plane::SIDE_FRONT},
        {unit, above, 0.0f, Plane::SIDE_BACK},
        {unit, below, 0.6f, Plane::SIDE_CROSS},  // 0.5 clear, not 0.6
        {{vec3ML(-1.0f, -1.0f, -1.0f), vec3ML(3.0f, 2.0f, 1.0f)}, oblique, 0.0f, Plane::SIDE_CROSS},
        {{vec3ML(10.0f, 10.0f, 10.0f), vec3ML(11.0f, 12.0f, 13.0f)}, oblique, 0.0f, Plane::SIDE_BACK},
        {{vec3ML(-10.0f, -10.0f, -10.0f), vec3ML(-9.0f, -9.0f, -9.0f)}, oblique, 0.0f, Plane::SIDE_FRONT},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(cases[i].box.PlaneSide(cases[i].plane, cases[i].eps), cases[i].side) << "case " << i;
}

// The segment test straight down through points of the plane z = 0, the triangle
// given in both vertex orders so that each of the two barycentric forms is taken.
TEST(MathLibGeometryTest, TriangleInsideTestKeepsAThinMargin) {
    const Plane g = GroundPlane();
    // The corner at the origin makes the crossing point's x and y its barycentric coordinates. The
    // rows sit on either side of the margin of 0.001: -0.0005 passes and -0.002 fails, a sum of
    // 1.0005 passes and 1.05 fails.
    const struct {
        float beta;  // along x
        float gamma;  // along y
        bool inside;
    } cases[] = {
        {0.0f, 0.5f, true},      // on an edge
        {-0.0005f, 0.5f, true},  // within the margin
        {-0.002f, 0.5f, false},
        {0.3f, 0.75f, false},  // sum 1.05
        {0.5f, 0.5005f, true},  // sum within 1.001
        {0.25f, 0.25f, true},
        {2.0f, 2.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.beta << ", " << c.gamma);
        // Exchanging kX and kY swaps the roles of beta and gamma. The plane is passed separately,
        // so its normal stays the same in both orders.
        for (int order = 0; order < 2; ++order) {
            vec3ML point;
            float t = 0.0f;
            const bool hit = order == 0 ? MathLib::RayTriangleIntersection(vec3ML(c.beta, c.gamma, 1.0f),
                                                                            vec3ML(c.beta, c.gamma, -1.0f), g, kO,
                                                                            kX, kY, point, t)
                                        : MathLib::RayTriangleIntersection(vec3ML(c.beta, c.gamma, 1.0f),
                                                                            vec3ML(c.beta, c.gamma, -1.0f), g, kO,
                                                                            kY, kX, point, t);
            EXPECT_EQ(hit, c.inside) << "order " << order;
            // Written also when the point is outside.
            EXPECT_EQ(t, 0.5f);
            // Both ends share this x and y, so the crossing reproduces them exactly.
            EXPECT_EQ(point.x, c.beta);
            EXPECT_EQ(point.y, c.gamma);
            EXPECT_EQ(point.z, 0.0f);
        }
    }
}

TEST(MathLibGeometryTest, SegmentAgainstObliqueTriangle) {
    const Plane p(kA, kB, kC, false);
    vec3ML point;
    float t = 0.0f;
    // (1, 1, 0) is the end in front, about 1.370 from the plane, and (3, 3, 3) is about 2.095
    // behind. t is 1.370 / 3.465, about 0.395, measured from (1, 1, 0) although that end is passed
    // second.
    ASSERT_TRUE(MathLib::RayTriangleIntersection(vec3ML(3.0f, 3.0f, 3.0f), vec3ML(1.0f, 1.0f, 0.0f), p, kA, kB, kC,
                                                 point, t));
    EXPECT_VEC_BITS(point, 0x3FE53594u, 0x3FE53594u, 0x3F97D05Fu);
    EXPECT_EQ(Bits(t), 0x3ECA6B29u);
    // With the ends exchanged t stays the same, because it still starts from the end in front.
    ASSERT_TRUE(MathLib::RayTriangleIntersection(vec3ML(1.0f, 1.0f, 0.0f), vec3ML(3.0f, 3.0f, 3.0f), p, kA, kB, kC,
                                                 point, t));
    EXPECT_EQ(Bits(t), 0x3ECA6B29u);
    // Both ends on one side.
    EXPECT_FALSE(MathLib::RayTriangleIntersection(vec3ML(9.0f, 9.0f, 9.0f), vec3ML(7.0f, 8.0f, 6.0f), p, kA, kB, kC,
                                                  point, t));
}

TEST(MathLibGeometryTest, RayWithContactBand) {
    const Plane g = GroundPlane();
    const vec3ML down(0.0f, 0.0f, -1.0f);
    const vec3ML along(1.0f, 0.0f, 0.0f);
    const struct {
        const char* what;
        vec3ML start;
        vec3ML dir;
        float length;
        // frontMax and backMax say how far in front of or behind the plane a start still counts as
        // touching it. bandMin and bandMax give a second range of distances; 1 to 0 is empty and
        // so switches it off.
        float frontMax, backMax, bandMin, bandMax;
        bool hit;
        vec3ML point;
        // The directions have length 1, so t is a distance here. The ray moving along the plane
        // has no crossing: its t is its whole length, 0.5, and its point is its end dropped onto
        // the plane.
        float t;
    } cases[] = {
        {"falls onto the plane", {0.25f, 0.25f, 5.0f}, down, 10.0f, 0.01f, 0.01f, 1.0f, 0.0f, true,
         {0.25f, 0.25f, 0.0f}, 5.0f},
        {"a little behind its start", {0.25f, 0.25f, -0.0005f}, down, 10.0f, 0.0f, 0.0f, 1.0f, 0.0f, true,
         {0.25f, 0.25f, 0.0f}, -0.0005f},
        {"starts in front within the band", {0.25f, 0.25f, 0.005f}, down, 10.0f, 0.01f, 0.01f, 1.0f, 0.0f, true,
         {0.25f, 0.25f, 0.0f}, 0.005f},
        {"starts behind within the band", {0.25f, 0.25f, -0.005f}, down, 10.0f, 0.01f, 0.01f, 1.0f, 0.0f, true,
         {0.25f, 0.25f, 0.0f}, -0.005f},
        {"starts within the second band", {0.25f, 0.25f, 1.5f}, down, 10.0f, 0.01f, 0.01f, 1.0f, 2.0f, true,
         {0.25f, 0.25f, 0.0f}, 1.5f},
        {"moves along the plane within the band", {0.1f, 0.25f, 0.005f}, along, 0.5f, 0.01f, 0.01f, 1.0f, 0.0f,
         true, {0.1f + 0.5f, 0.25f, 0.0f}, 0.5f},
        {"meets the plane outside the triangle", {2.0f, 2.0f, 5.0f}, down, 10.0f, 0.01f, 0.01f, 1.0f, 0.0f, false,
         {2.0f, 2.0f, 0.0f}, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vec3ML point(9.0f, 9.0f, 9.0f);
        float t = 9.0f;
        EXPECT_EQ(MathLib::RayTriangleIntersection(c.start, c.dir, c.length, g, kO, kX, kY, point, t, c.frontMax,
                                                   c.backMax, c.bandMin, c.bandMax),
                  c.hit);
        // The outputs are checked on the last row too: a ray that meets the plane outside the
        // triangle returns false and still writes both.
        EXPECT_VEC_BITS(point, Bits(c.point.x), Bits(c.point.y), Bits(c.point.z));
        EXPECT_EQ(Bits(t), Bits(c.t)) << t;
    }

    // Misses that never reach the plane leave the point alone.
    const struct {
        const char* what;
        vec3ML start;
        vec3ML dir;
        float length;
    } misses[] = {
        {"too short", {0.25f, 0.25f, 5.0f}, down, 4.0f},
        {"parallel outside the band", {0.25f, 0.25f, 5.0f}, along, 10.0f},
        {"behind its start", {0.25f, 0.25f, 5.0f}, vec3ML(0.0f, 0.0f, 1.0f), 10.0f},
    };
    for (const auto& m : misses) {
        SCOPED_TRACE(m.what);
        vec3ML point(9.0f, 9.0f, 9.0f);
        float t = 9.0f;
        EXPECT_FALSE(MathLib::RayTriangleIntersection(m.start, m.dir, m.length, g, kO, kX, kY, point, t, 0.01f,
                                                      0.01f, 1.0f, 0.0f));
        EXPECT_EQ(point.x, 9.0f);
    }

    const Plane p(kA, kB, kC, false);
    vec3ML point;
    float t = 0.0f;
    // The start is about 2.095 behind the plane, far outside the band of 0.01, so this is a real
    // crossing and shows that the triangle is also hit from behind. The direction is a quarter of
    // (-2, -2, -3) and not of unit length; t, about 2.419, counts multiples of it.
    ASSERT_TRUE(MathLib::RayTriangleIntersection(vec3ML(3.0f, 3.0f, 3.0f), vec3ML(-0.5f, -0.5f, -0.75f), 10.0f, p, kA,
                                                 kB, kC, point, t, 0.01f, 0.01f, 1.0f, 0.0f));
    // The same crossing as in the segment test; z differs in its last bit because it is reached
    // from the other end.
    EXPECT_VEC_BITS(point, 0x3FE53594u, 0x3FE53594u, 0x3F97D05Eu);
    EXPECT_EQ(Bits(t), 0x401ACA6Cu);
    // Just behind the plane within the band: dropped onto it, t the (negative) distance.
    ASSERT_TRUE(MathLib::RayTriangleIntersection(vec3ML(1.6f, 2.1f, 1.0f), vec3ML(0.6f, 0.8f, 0.0f), 0.5f, p, kA, kB,
                                                 kC, point, t, 1.0f, 1.0f, 1.0f, 0.0f));
    // The start is about 0.016 behind the plane and moves further away from it, so only the band
    // makes this a hit. The point is the start moved along the normal by that distance, not along
    // the ray.
    EXPECT_VEC_BITS(point, 0x3FCB4DCDu, 0x4005BC2Du, 0x3F7F00ABu);
    EXPECT_EQ(Bits(t), 0xBC840680u);
}

TEST(MathLibGeometryTest, SphereSweptAgainstTriangle) {
    const Plane g = GroundPlane();
    const vec3ML unused;
    vec3ML point;
    float t = 9.0f;
    // Already touching at the start.
    ASSERT_TRUE(MathLib::SphereRayTriangleIntersection(vec3ML(0.25f, 0.25f, 0.3f), vec3ML(0.25f, 0.25f, -1.0f), unused,
                                                       0.5f, g, kO, kX, kY, point, t));
    // The point is the sphere's centre and not the place of contact. At 0.3 above the triangle
    // with radius 0.5 it has not moved.
    EXPECT_VEC_BITS(point, Bits(0.25f), Bits(0.25f), Bits(0.3f));
    EXPECT_EQ(t, 0.0f);
    // Reaches the triangle on the way: the centre one radius above it.
    ASSERT_TRUE(MathLib::SphereRayTriangleIntersection(vec3ML(0.25f, 0.25f, 2.0f), vec3ML(0.25f, 0.25f, 0.0f), unused,
                                                       0.5f, g, kO, kX, kY, point, t));
    EXPECT_VEC_BITS(point, Bits(0.25f), Bits(0.25f), Bits(0.5f));
    // The centre falls from 2 to 0 and touches at 0.5, so t = 1.5 / 2, a fraction of the path.
    EXPECT_EQ(t, 0.75f);
    // Stops short, or passes beside the triangle.
    EXPECT_FALSE(MathLib::SphereRayTriangleIntersection(vec3ML(0.25f, 0.25f, 2.0f), vec3ML(0.25f, 0.25f, 1.0f), unused,
                                                        0.5f, g, kO, kX, kY, point, t));
    // The path goes well below the height of one radius, but over (2, 2) it stays more than 2 away
    // from the nearest edge.
    EXPECT_FALSE(MathLib::SphereRayTriangleIntersection(vec3ML(2.0f, 2.0f, 2.0f), vec3ML(2.0f, 2.0f, 0.0f), unused,
                                                        0.5f, g, kO, kX, kY, point, t));

    const Plane p(kA, kB, kC, false);
    // The path runs from about 3.707 behind the plane to 1.370 in front. The centre is reported
    // one radius in front, and t is measured from the end in front, (1, 1, 0): (1.370 - 0.5) /
    // 5.077, about 0.171.
    ASSERT_TRUE(MathLib::SphereRayTriangleIntersection(vec3ML(4.0f, 4.0f, 4.0f), vec3ML(1.0f, 1.0f, 0.0f), unused,
                                                       0.5f, p, kA, kB, kC, point, t));
    EXPECT_VEC_BITS(point, 0x3FC1CC9Au, 0x3FC1CC9Bu, 0x3F2F76F2u);
    EXPECT_EQ(Bits(t), 0x3E2F76F2u);
}

}  // namespace
