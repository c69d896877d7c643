#include <gtest/gtest.h>

#include "math/CCapsule.h"
#include "tests/math/MathExpect.h"

namespace {

CVector2d P(int32_t x, int32_t y) { return CVector2d(x * kOne, y * kOne); }
CVector3d P(int32_t x, int32_t y, int32_t z) { return CVector3d(x * kOne, y * kOne, z * kOne); }

const CLineSegment2d kFloor(P(0, 0), P(4, 0));

TEST(Circle, StaticAndMovingAgainstASegment)
{
    CVector2d closest;
    CSpace::Relativity side = CSpace::Front;
    EXPECT_EQ(CCircle::Intersects(P(2, 1), kOne, kFloor, closest, &side), 1);
    EXPECT_TRUE(SameBits(closest, 2 * kOne, 0));
    EXPECT_EQ(side, CSpace::On);
    EXPECT_EQ(CCircle::Intersects(P(2, 2), kOne, kFloor, closest, &side), 0);
    EXPECT_EQ(side, CSpace::Behind);
    EXPECT_EQ(CCircle::Intersects(P(2, -2), kOne, kFloor, closest, &side), 0);
    EXPECT_EQ(side, CSpace::Front);
    EXPECT_EQ(CCircle::Intersects(P(6, 0), 4 * kOne, kFloor, closest, nullptr), 1);
    EXPECT_TRUE(SameBits(closest, 4 * kOne, 0));

    int32_t t = -1;
    // Touching at the start.
    EXPECT_EQ(CCircle::Intersects(P(2, 1), kOne, kOne, P(2, 5), kFloor, t), 1);
    EXPECT_EQ(t, 0);
    // Crossing: (q0 - r^2) / (q0 + q1) = 3 / 8.
    EXPECT_EQ(CCircle::Intersects(P(2, 2), kOne, kOne, P(2, -2), kFloor, t), 1);
    EXPECT_EQ(t, 3 * kOne / 8);
    // Ending within reach.
    EXPECT_EQ(CCircle::Intersects(P(2, 3), kOne, kOne, P(2, 1), kFloor, t), 1);
    EXPECT_EQ(t, 8 * kOne / 10);
    // On one side all the way, and passing beyond the end.
    EXPECT_EQ(CCircle::Intersects(P(2, 3), kOne, kOne, P(3, 3), kFloor, t), 0);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(CCircle::Intersects(P(7, 2), kOne, kOne, P(7, -2), kFloor, t), 0);
}

TEST(Circle, ResolveByStoppingOrSliding)
{
    int32_t t = -1;
    // Touching at the start: it stays there.
    CVector2d position = P(2, 5);
    EXPECT_EQ(CCircle::DetectAndResolveCollision(P(2, 1), kOne, kOne, kFloor, position, t,
                                                 CCircle::StopAtContact, nullptr), 1);
    EXPECT_EQ(t, 0);
    EXPECT_TRUE(SameBits(position, 2 * kOne, kOne));

    // No hit: the target stands.
    position = P(3, 3);
    EXPECT_EQ(CCircle::DetectAndResolveCollision(P(2, 3), kOne, kOne, kFloor, position, t,
                                                 CCircle::SlideAlongEdge, nullptr), 0);
    EXPECT_TRUE(SameBits(position, 3 * kOne, 3 * kOne));

    position = P(2, -2);
    EXPECT_EQ(CCircle::DetectAndResolveCollision(P(2, 2), kOne, kOne, kFloor, position, t,
                                                 CCircle::StopAtContact, nullptr), 1);
    EXPECT_TRUE(SameBits(position, 2 * kOne, kOne / 2));

    // Sliding: contact (2.75, 0.5), then the rest of the way along the edge.
    position = P(4, -2);
    EXPECT_EQ(CCircle::DetectAndResolveCollision(P(2, 2), kOne, kOne, kFloor, position, t,
                                                 CCircle::SlideAlongEdge, nullptr), 1);
    EXPECT_EQ(t, 3 * kOne / 8);
    EXPECT_TRUE(SameBits(position, 4 * kOne, kOne / 2));
    // Along a given direction instead.
    const CVector2d diagonal(46341, 46341);
    position = P(4, -2);
    EXPECT_EQ(CCircle::DetectAndResolveCollision(P(2, 2), kOne, kOne, kFloor, position, t,
                                                 CCircle::SlideAlongEdge, &diagonal), 1);
    // Contact (2.75, 0.5) plus the rest (1.25, -2.5) projected on the diagonal.
    EXPECT_NEAR(position.x, 2 * kOne + kOne / 8, 2);
    EXPECT_NEAR(position.y, -kOne / 8, 2);

    // With t >= One there is nothing left to slide: the target stands. (Only a
    // squared radius below zero gets the estimate that far.)
    position = P(2, -2);
    EXPECT_EQ(CCircle::DetectAndResolveCollision(P(2, 2), kOne, -4 * kOne, kFloor, position, t,
                                                 CCircle::SlideAlongEdge, nullptr), 1);
    EXPECT_EQ(t, kOne);
    EXPECT_TRUE(SameBits(position, 2 * kOne, -2 * kOne));
}

// Clockwise with y up, so that inside is the Front side of every edge.
const CVector2d kSquare[4] = {P(0, 0), P(0, 10), P(10, 10), P(10, 0)};

TEST(Circle, ConvexAreas)
{
    CVector2d position = P(5, 5);
    EXPECT_EQ(CCircle::DetectAndResolveCollisionConvextArea(P(5, 5), kOne, kSquare, 0, position,
                                                            CCircle::StopAtContact, nullptr), 0);
    // Moving out through the right edge stops at the estimated contact.
    position = P(13, 5);
    EXPECT_EQ(CCircle::DetectAndResolveCollisionConvextArea(P(7, 5), kOne, kSquare, 4, position,
                                                            CCircle::StopAtContact, nullptr), 1);
    EXPECT_EQ(position.y, 5 * kOne);
    EXPECT_LT(position.x, 10 * kOne);
    EXPECT_GT(position.x, 7 * kOne);
    position = P(6, 6);
    EXPECT_EQ(CCircle::DetectAndResolveCollisionConvextArea(P(5, 5), kOne, kSquare, 4, position,
                                                            CCircle::StopAtContact, nullptr), 0);
    EXPECT_TRUE(SameBits(position, 6 * kOne, 6 * kOne));

    // Well inside: contained at once, at the centre.
    position = P(0, 0);
    EXPECT_EQ(CCircle::ContainInsideConvexArea(P(5, 5), kOne, kSquare, 4, position), 1);
    EXPECT_TRUE(SameBits(position, 5 * kOne, 5 * kOne));
    // Crossing the right edge from inside, and standing outside it: pushed back
    // along the edge's normal to touch it.
    EXPECT_EQ(CCircle::ContainInsideConvexArea(CVector2d(9 * kOne + kOne / 2, 5 * kOne), kOne,
                                               kSquare, 4, position), 1);
    EXPECT_TRUE(SameBits(position, 9 * kOne, 5 * kOne));
    EXPECT_EQ(CCircle::ContainInsideConvexArea(P(12, 5), kOne, kSquare, 4, position), 1);
    EXPECT_TRUE(SameBits(position, 9 * kOne, 5 * kOne));
    // In a corner: each edge in turn. Kept from the first pass, the nearer edge
    // pushed the circle along its normal again and again and out of the area.
    EXPECT_EQ(CCircle::ContainInsideConvexArea(CVector2d(9 * kOne + kOne / 2, 9 * kOne + kOne / 4),
                                               kOne, kSquare, 4, position), 1);
    // Within the rounding of the closest point and the square root's 1/256.
    EXPECT_NEAR(position.x, 9 * kOne, 0x100);
    EXPECT_NEAR(position.y, 9 * kOne, 0x100);
    EXPECT_EQ(CCircle::ContainInsideConvexArea(P(5, 5), kOne, kSquare, 0, position), 1);
    EXPECT_TRUE(SameBits(position, 5 * kOne, 5 * kOne));
}

TEST(Capsule, StubsAnswerZero)
{
    EXPECT_EQ(CCapsule2d::Intersects(P(0, 0), P(1, 0), kOne, P(0, 0), kOne), 0);
    EXPECT_EQ(CCapsule3d::Intersects(P(0, 0, 0), P(1, 0, 0), kOne, P(0, 0, 0), kOne), 0);
    int32_t t = 0;
    CVector2d contact;
    EXPECT_EQ(CCapsule2d::Sweep(P(0, 0), P(1, 0), kOne, P(0, 0), P(0, 0), P(1, 0), kOne, P(0, 0), t, contact), 0);
}

TEST(Capsule, CircleAndSphereSweeps)
{
    int32_t t = -1;
    // A unit circle moving 8 to the left against the unit capsule x = 0,
    // y in [0, 4]: the gap of 3 closes at t = 3/8.
    EXPECT_EQ(CCapsule2d::Sweep(P(0, 0), P(0, 4), kOne, P(5, 2), kOne, P(0, 0), P(-8, 0), t), 1);
    EXPECT_EQ(t, 3 * kOne / 8);
    // Past the capsule's end: it meets the rounded cap right above the end, at
    // 5/8 less 31: a gap x below 1/256 squares to 0.
    EXPECT_EQ(CCapsule2d::Sweep(P(0, 0), P(0, 4), kOne, P(5, 6), kOne, P(0, 0), P(-8, 0), t), 1);
    EXPECT_EQ(t, 5 * kOne / 8 - 31);
    EXPECT_EQ(CCapsule2d::Sweep(P(0, 0), P(0, 4), kOne, P(5, 7), kOne, P(0, 0), P(-8, 0), t), 0);
    EXPECT_EQ(CCapsule2d::Sweep(P(0, 0), P(0, 4), kOne, P(5, 2), kOne, P(0, 0), P(8, 0), t), 0);
    EXPECT_EQ(CCapsule2d::Sweep(P(0, 0), P(0, 4), kOne, P(1, 2), kOne, P(0, 0), P(8, 0), t), 1);
    EXPECT_EQ(t, 0);

    EXPECT_EQ(CCapsule3d::Sweep(P(0, 0, 0), P(0, 4, 0), kOne, P(5, 2, 0), kOne, P(1, 1, 1), P(-7, 1, 1), t), 1);
    EXPECT_EQ(t, 3 * kOne / 8);
    EXPECT_EQ(CCapsule3d::Sweep(P(0, 0, 0), P(0, 4, 0), kOne, P(5, 2, 3), kOne, P(0, 0, 0), P(-8, 0, 0), t), 0);
}

TEST(Capsule, TwoMovingCapsules)
{
    int32_t t = -1;
    CVector3d contact;
    // Capsule b-c along z at x = 5 moves 8 towards capsule a along y at x = 0.
    EXPECT_EQ(CCapsule3d::Sweep(P(0, 0, 0), P(0, 4, 0), kOne, P(0, 0, 0), P(5, 2, -2), P(5, 2, 2),
                                kOne, P(-8, 0, 0), t, contact), 1);
    EXPECT_EQ(t, 3 * kOne / 8);
    EXPECT_TRUE(SameBits(contact, kOne, 2 * kOne, 0));
    // The same with both moving halfway.
    EXPECT_EQ(CCapsule3d::Sweep(P(0, 0, 0), P(0, 4, 0), kOne, P(4, 0, 0), P(5, 2, -2), P(5, 2, 2),
                                kOne, P(-4, 0, 0), t, contact), 1);
    EXPECT_EQ(t, 3 * kOne / 8);
    EXPECT_TRUE(SameBits(contact, 2 * kOne + kOne / 2, 2 * kOne, 0));
    // Moving apart, or past each other.
    EXPECT_EQ(CCapsule3d::Sweep(P(0, 0, 0), P(0, 4, 0), kOne, P(0, 0, 0), P(5, 2, -2), P(5, 2, 2),
                                kOne, P(8, 0, 0), t, contact), 0);
    EXPECT_EQ(CCapsule3d::Sweep(P(0, 0, 0), P(0, 4, 0), kOne, P(0, 0, 0), P(5, 9, -2), P(5, 9, 2),
                                kOne, P(-8, 0, 0), t, contact), 0);
    // Already touching.
    EXPECT_EQ(CCapsule3d::Sweep(P(0, 0, 0), P(0, 4, 0), kOne, P(0, 0, 0), P(2, 2, -2), P(2, 2, 2),
                                kOne, P(0, 0, 0), t, contact), 1);
    EXPECT_EQ(t, 0);
    EXPECT_TRUE(SameBits(contact, kOne, 2 * kOne, 0));
}

}  // namespace
