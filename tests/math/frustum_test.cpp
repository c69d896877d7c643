#include <gtest/gtest.h>

#include <cstring>

#include "math/CFrustum.h"
#include "tests/math/MathExpect.h"

namespace {

CVector3d P(int32_t x, int32_t y, int32_t z) { return CVector3d(x * kOne, y * kOne, z * kOne); }

// Apex at the origin looking along +y, the near corners at y = 1, the far plane
// ten times as far (about y = 10).
const CVector3d kPoints[5] = {P(0, 0, 0), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), P(-1, 1, -1)};

CFrustum View() { return CFrustum(kPoints, 10 * kOne); }

TEST(Frustum, PlanesFaceInwards)
{
    const CFrustum f = View();
    ASSERT_NE(f.planes, nullptr);
    // The array block's header: element size and count.
    const int32_t* header = reinterpret_cast<const int32_t*>(f.planes) - 2;
    EXPECT_EQ(header[0], 16);
    EXPECT_EQ(header[1], 6);

    EXPECT_TRUE(SameBits(f.planes[4].normal, 0, kOne, 0));
    EXPECT_EQ(f.planes[4].distance, kOne);
    EXPECT_TRUE(SameBits(f.planes[5].normal, 0, -kOne, 0));
    EXPECT_NEAR(f.planes[5].distance, -10 * kOne, 64);
    // The top side: (0, 1, -1) normalised, through the apex.
    EXPECT_TRUE(SameBits(f.planes[1].normal, 0, 46345, -46345));
    EXPECT_EQ(f.planes[1].distance, 0);
}

TEST(Frustum, SphereClasses)
{
    const CFrustum f = View();
    struct Case {
        const char* what;
        CVector3d centre;
        int32_t radius;
        CSpace::Relativity side;
    } const cases[] = {
        {"inside", P(0, 5, 0), kOne / 2, CSpace::Front},
        {"straddling the near plane", P(0, 1, 0), kOne / 2, CSpace::On},
        {"straddling the top", P(0, 5, 5), kOne, CSpace::On},
        {"left of it", P(-20, 5, 0), kOne, CSpace::Behind},
        {"before the apex", P(0, -3, 0), kOne, CSpace::Behind},
        // Within every side plane, but beyond the far one.
        {"beyond the far plane", P(0, 20, 0), kOne, CSpace::Behind},
        {"straddling the far plane", P(0, 10, 0), kOne, CSpace::On},
        // 4 along the axis, the sides are 4 / sqrt 2 = 185380 away (with the
        // normal's rounding): touching all four from inside is On, one less
        // radius is inside.
        {"touching the sides", P(0, 4, 0), 185380, CSpace::On},
        {"just inside the sides", P(0, 4, 0), 185379, CSpace::Front},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.DetermineSpace(CSphere(c.centre, c.radius)), c.side) << c.what;
}

TEST(Frustum, CopiesOwnTheirPlanes)
{
    const CFrustum f = View();
    CFrustum copy(f);
    EXPECT_NE(copy.planes, f.planes);
    EXPECT_EQ(std::memcmp(copy.planes, f.planes, 6 * sizeof(CPlane)), 0);

    CFrustum other(P(0, 0, 0), P(-1, 2, 1), P(1, 2, 1), P(1, 2, -1), P(-1, 2, -1), 2 * kOne);
    EXPECT_EQ(other.DetermineSpace(CSphere(P(0, 3, 0), kOne / 4)), CSpace::Front);
    EXPECT_EQ(other.DetermineSpace(CSphere(P(0, 5, 0), kOne / 4)), CSpace::Behind);
    other = f;
    EXPECT_EQ(std::memcmp(other.planes, f.planes, 6 * sizeof(CPlane)), 0);
    EXPECT_EQ(other.DetermineSpace(CSphere(P(0, 5, 0), kOne / 4)), CSpace::Front);
    other = other;
    EXPECT_EQ(std::memcmp(other.planes, f.planes, 6 * sizeof(CPlane)), 0);

    // Every frustum frees its array (the leak check of the test run fails
    // otherwise, as it did when nothing freed it).
    for (int i = 0; i < 100; ++i) {
        CFrustum scratch;
        scratch.Set(kPoints[0], kPoints[1], kPoints[2], kPoints[3], kPoints[4], kOne * 3);
    }
}

}  // namespace
