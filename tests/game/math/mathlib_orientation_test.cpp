// Angles, frames, quaternions and matrices of the game's float maths. The
// conversions are checked against bit patterns worked out one single-precision
// operation at a time; the round trips, whose point is getting back where they
// started, against tolerances.
#include "game/math/MathLibOrientation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/math/FloatBits.h"

namespace {

using MathLib::Angles;
using MathLib::Mat4x4;
using MathLib::QuaternionML;
using MathLib::vec3ML;
using MathLib::Vectors;
using mathtest::Bits;

// Bit patterns of three floats: a vector's x, y, z or, for angles, the yaw, pitch and roll in that
// order.
struct V3 {
    uint32_t x, y, z;
};

#define EXPECT_V3(v, e) EXPECT_VEC_BITS(v, (e).x, (e).y, (e).z)

void ExpectAngleBits(const Angles& a, const V3& e) {
    EXPECT_EQ(Bits(a.yaw), e.x) << "yaw " << a.yaw;
    EXPECT_EQ(Bits(a.pitch), e.y) << "pitch " << a.pitch;
    EXPECT_EQ(Bits(a.roll), e.z) << "roll " << a.roll;
}

void ExpectQuaternionBits(const QuaternionML& q, uint32_t x, uint32_t y, uint32_t z, uint32_t w) {
    EXPECT_EQ(Bits(q.x), x) << "x " << q.x;
    EXPECT_EQ(Bits(q.y), y) << "y " << q.y;
    EXPECT_EQ(Bits(q.z), z) << "z " << q.z;
    EXPECT_EQ(Bits(q.w), w) << "w " << q.w;
}

// The shortest turn between two angles in degrees.
float AngleGap(float a, float b) {
    // The remainder lies from 0 up to 360, and anything over 180 is shorter the other way round:
    // 350 and 10 differ by 340, so the gap is 20.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

void ExpectNear(const vec3ML& a, const vec3ML& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Angles, their frame and the frame's angles again (the reverse conversion keeps
// the bias of the arc functions: a pitch of 0 comes back as 0.00426).
const struct {
    // Yaw, pitch and roll in degrees. The single turns show the signs: yaw 90 takes forward from
    // +y to -x, pitch 90 points it down, and roll 90 takes right down to -z.
    Angles in;
    V3 forward, right, up;
    // Yaw, pitch and roll as they come back from the frame, not as they went in.
    V3 back;
} kFrames[] = {
    {{90.0f, 0.0f, 0.0f},
     {0xBF7FFFFEu, 0xB4000000u, 0x80000000u},
     {0xB4000000u, 0x3F7FFFFEu, 0x80000000u},
     {0x80000000u, 0x00000000u, 0x3F800000u},
     {0x42B40000u, 0x3B8BA891u, 0x80000000u}},
    // Straight down: the yaw comes from the right vector.
    {{0.0f, 90.0f, 0.0f},
     {0x00000000u, 0xB4000000u, 0xBF7FFFFEu},
     {0x3F800000u, 0x00000000u, 0x00000000u},
     {0x00000000u, 0x3F7FFFFEu, 0xB4000000u},
     {0x00000000u, 0x42B3F1AEu, 0x00000000u}},
    {{0.0f, 0.0f, 90.0f},
     {0x80000000u, 0x3F800000u, 0x80000000u},
     {0xB4000000u, 0x80000000u, 0xBF7FFFFEu},
     {0x3F7FFFFEu, 0x00000000u, 0xB4000000u},
     {0x00000000u, 0x3B8BA891u, 0x42B40000u}},
    {{30.0f, -20.0f, 45.0f},
     {0xBEF08FB2u, 0x3F50550Bu, 0x3EAF1D43u},
     {0x3EFB9F54u, 0x3F102093u, 0xBF2A1A3Fu},
     {0x3F3BB935u, 0x3E13917Fu, 0x3F2A1A3Fu},
     {0x41F0110Cu, 0xC1A003E0u, 0x4233EFFFu}},
    // Yaw 200 comes back as -160.
    {{200.0f, 10.0f, -60.0f},
     {0x3EAC7434u, 0xBF6CE819u, 0xBE31D0D3u},
     {0xBED63A19u, 0xBE9FE900u, 0x3F5A5598u},
     {0x3F57EF2Du, 0x3E5BC2C6u, 0x3EFC1C5Au},
     {0xC31FFF52u, 0x411FF360u, 0xC26FF780u}},
    {{-45.0f, 60.0f, 170.0f},
     {0x3EB504F2u, 0x3EB504F1u, 0xBF5DB3D8u},
     {0xBF4D7DD9u, 0x3F170C00u, 0xBDB1D0D2u},
     {0xBEF5E770u, 0xBF39D1C1u, 0xBEFC1C5Au},
     {0xC233F000u, 0x426FFEA5u, 0x4329FF09u}},
};

TEST(MathLibOrientationTest, ZeroAnglesGiveTheAxes) {
    // This fixes the convention that the other expected values build on: forward is +y, right is
    // +x and up is +z.
    const Vectors v{Angles()};
    // Compared as values: the zeros may carry a minus sign.
    EXPECT_TRUE(v.forward.x == 0.0f && v.forward.y == 1.0f && v.forward.z == 0.0f);
    EXPECT_TRUE(v.right.x == 1.0f && v.right.y == 0.0f && v.right.z == 0.0f);
    EXPECT_TRUE(v.up.x == 0.0f && v.up.y == 0.0f && v.up.z == 1.0f);
}

TEST(MathLibOrientationTest, AnglesToFrameAndBack) {
    for (const auto& c : kFrames) {
        SCOPED_TRACE(testing::Message() << c.in.yaw << ", " << c.in.pitch << ", " << c.in.roll);
        Vectors v;
        c.in.ToVectors(v);
        EXPECT_V3(v.forward, c.forward);
        EXPECT_V3(v.right, c.right);
        EXPECT_V3(v.up, c.up);
        // The shortcut for forward alone must agree with the full frame to the last bit.
        EXPECT_V3(c.in.Forward(), c.forward);
        Angles back;
        v.ToAngles(back);
        ExpectAngleBits(back, c.back);
        // The matrix holds the frame as its columns.
        Mat4x4 m(c.in, vec3ML(1.0f, 2.0f, 3.0f));
        // The translation given to the matrix must not reach the angles, and the matrix must give
        // the same bits as the frame itself.
        Angles fromMatrix;
        m.ToAngles(fromMatrix);
        ExpectAngleBits(fromMatrix, c.back);
    }
}

TEST(MathLibOrientationTest, FrameLookingStraightUpOrDown) {
    // Beyond +-89 degrees of pitch the yaw is the direction of right, the roll 0.
    Vectors down;
    down.forward = vec3ML(0.0f, 0.0f, -1.0f);
    // The yaw is the direction of right in the xy plane: the arc tangent of -0.6 over 0.8.
    down.right = vec3ML(0.8f, -0.6f, 0.0f);
    down.up = vec3ML(0.6f, 0.8f, 0.0f);
    Angles a;
    down.ToAngles(a);
    ExpectAngleBits(a, {0xC2138300u, 0x42B40000u, 0x00000000u});  // -36.88, 90, 0

    // forward.z beyond 1 is clamped.
    Vectors up;
    // An arc sine is defined only from -1 to 1, so 1.5 has to be cut back to 1 before the pitch of
    // -90 can come out.
    up.forward = vec3ML(0.0f, 0.0f, 1.5f);
    up.right = vec3ML(0.0f, 1.0f, 0.0f);
    up.up = vec3ML(1.0f, 0.0f, 0.0f);
    up.ToAngles(a);
    ExpectAngleBits(a, {0x42B40000u, 0xC2B40000u, 0x00000000u});  // 90, -90, 0

    // Yaw and roll turn about one axis there: their frame comes back as yaw alone.
    for (const Angles& in : {Angles(30.0f, 90.0f, 20.0f), Angles(-120.0f, -90.0f, 40.0f), Angles(0.0f, 90.0f, 0.0f)}) {
        SCOPED_TRACE(testing::Message() << in.yaw << ", " << in.pitch << ", " << in.roll);
        // Looking down the roll counts against the yaw, looking up it adds to it: (30, 90, 20) has
        // the frame of yaw 10, and (-120, -90, 40) that of yaw -80.
        const Vectors v(in);
        Angles back;
        v.ToAngles(back);
        EXPECT_EQ(back.roll, 0.0f);
        // The angles themselves cannot be compared, since yaw and roll have been merged. The frame
        // rebuilt from them has to match the first one instead.
        const Vectors again(back);
        ExpectNear(again.forward, v.forward, 0.001f);
        ExpectNear(again.right, v.right, 0.001f);
        ExpectNear(again.up, v.up, 0.001f);
    }
}

TEST(MathLibOrientationTest, RoundTripsKeepTheAngles) {
    // Through the frame, the matrix and the quaternion; away from straight up and
    // down, where yaw and roll are not apart.
    for (float yaw = -170.0f; yaw <= 180.0f; yaw += 17.0f)
        for (float pitch = -85.0f; pitch <= 85.0f; pitch += 17.0f)
            for (float roll = -170.0f; roll <= 180.0f; roll += 34.0f) {
                // The steps are whole degrees, which floats add without error, and every range
                // ends on its own mirror value: 170, 85 and 170. A pitch of 85 stays short of the
                // 89 degrees where the roll is given up.
                const Angles in(yaw, pitch, roll);
                SCOPED_TRACE(testing::Message() << yaw << ", " << pitch << ", " << roll);
                Angles viaFrame;
                Vectors(in).ToAngles(viaFrame);
                QuaternionML q;
                // The quaternion route is tested in both directions, out of the angles and back
                // into them.
                in.ToQuaternionML(q);
                Angles viaQuaternion;
                q.ToAngles(viaQuaternion);
                for (const Angles& out : {viaFrame, viaQuaternion}) {
                    // Compared round the circle, so that an angle near 180 may come back near
                    // -180. The tolerance leaves room for the bias of the arc functions.
                    EXPECT_LT(AngleGap(out.yaw, yaw), 0.02f);
                    EXPECT_LT(AngleGap(out.pitch, pitch), 0.02f);
                    EXPECT_LT(AngleGap(out.roll, roll), 0.02f);
                    // Yaw and roll come back in the range above -180 up to and including 180, so
                    // that each direction has one value.
                    EXPECT_GT(out.yaw, -180.0f);
                    EXPECT_LE(out.yaw, 180.0f);
                    EXPECT_GT(out.roll, -180.0f);
                    EXPECT_LE(out.roll, 180.0f);
                }
            }
}

TEST(MathLibOrientationTest, FrameFromForwardAndUp) {
    // right is forward x up, and upOut is right x forward, both scaled to unit length. For (1, 1,
    // 0) and (0, 0.2, 1) the first product is (1, -1, 0.2), which scales to about (0.70, -0.70,
    // 0.14): the given up need not be at right angles to forward.
    const struct {
        vec3ML forward, up;
        V3 right, upOut;
        V3 angles;
    } cases[] = {
        // Up parallel to forward: (0, 1, 0) stands in for it.
        {{0.0f, 0.0f, 1.0f},
         {0.0f, 0.0f, 1.0f},
         {0xBF7FFFB7u, 0x00000000u, 0x00000000u},
         {0x00000000u, 0x3F7FFFB7u, 0x80000000u},
         {0x43340000u, 0xC2B40000u, 0x00000000u}},
        // forward is kept as given, not normalised.
        {{0.0f, 2.0f, 0.0f},
         {0.0f, 0.0f, 1.0f},
         {0x3F7FFFB7u, 0x00000000u, 0x00000000u},
         {0x00000000u, 0x00000000u, 0x3F7FFFB7u},
         {0x00000000u, 0xBB8C0000u, 0x80000000u}},
        {{1.0f, 1.0f, 0.0f},
         {0.0f, 0.2f, 1.0f},
         {0x3F333C5Eu, 0xBF333C5Eu, 0x3E0F637Fu},
         {0xBDCAC83Eu, 0x3DCAC83Eu, 0x3F7D7A4Cu},
         {0xC233F000u, 0xBB8C0000u, 0xC100D900u}},
        {{0.3f, -1.0f, 0.2f},
         {0.0f, 0.0f, 1.0f},
         {0xBF753417u, 0xBE931F41u, 0x00000000u},
         {0xBD5D70FCu, 0x3E3888D2u, 0x3F7B6D9Eu},
         {0xC3234C47u, 0xC1388D60u, 0x80000000u}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward.x << ", " << c.forward.y << ", " << c.forward.z);
        const Vectors v(c.forward, c.up);
        // The constructor replaces right and up but must not touch forward, whatever its length.
        EXPECT_VEC_BITS(v.forward, Bits(c.forward.x), Bits(c.forward.y), Bits(c.forward.z));
        EXPECT_V3(v.right, c.right);
        EXPECT_V3(v.up, c.upOut);
        // Angles built from the same two vectors. In the third row right.z is 0.14, which shows as
        // a roll of about -8.05.
        ExpectAngleBits(Angles(c.forward, c.up), c.angles);
    }
}

TEST(MathLibOrientationTest, QuaternionFrameAndMatrixConversion) {
    // A quaternion's frame and the quaternion the frame's matrix gives back, with
    // the trace positive and each of the three largest diagonal elements.
    const struct {
        // ToVectors does not normalise either: for (-0.6, 0.2, 0.3, 0.1) forward.y is 1 - 2 x
        // (0.36 + 0.09) = 0.1.
        QuaternionML q;
        V3 forward, right, up;
        // In the order x, y, z, w. A unit quaternion comes back nearly as it was; the identity's w
        // is 0x3F7FFFB7, a little under 1, from the approximate inverse root. With (-0.6, 0.2,
        // 0.3, 0.1) the trace is 1.04, so w comes back as half the root of 2.04, about 0.714, and
        // not as 0.1.
        uint32_t back[4];
    } cases[] = {
        {{0.0f, 0.0f, 0.0f, 1.0f},
         {0x00000000u, 0x3F800000u, 0x00000000u},
         {0x3F800000u, 0x00000000u, 0x00000000u},
         {0x00000000u, 0x00000000u, 0x3F800000u},
         {0x00000000u, 0x00000000u, 0x00000000u, 0x3F7FFFB7u}},
        {{1.0f, 0.0f, 0.0f, 0.0f},
         {0x00000000u, 0xBF800000u, 0x00000000u},
         {0x3F800000u, 0x00000000u, 0x00000000u},
         {0x00000000u, 0x00000000u, 0xBF800000u},
         {0x3F7FFFB7u, 0x00000000u, 0x00000000u, 0x00000000u}},
        {{0.0f, 1.0f, 0.0f, 0.0f},
         {0x00000000u, 0x3F800000u, 0x00000000u},
         {0xBF800000u, 0x00000000u, 0x00000000u},
         {0x00000000u, 0x00000000u, 0xBF800000u},
         {0x00000000u, 0x3F7FFFB7u, 0x00000000u, 0x00000000u}},
        {{0.0f, 0.0f, 1.0f, 0.0f},
         {0x00000000u, 0xBF800000u, 0x00000000u},
         {0xBF800000u, 0x00000000u, 0x00000000u},
         {0x00000000u, 0x00000000u, 0x3F800000u},
         {0x00000000u, 0x00000000u, 0x3F7FFFB7u, 0x00000000u}},
        {{0.1f, 0.7f, -0.5f, 0.5f},
         {0xBEB851ECu, 0x3EF5C290u, 0xBF4CCCCDu},
         {0xBEF5C290u, 0x3F23D70Au, 0x3F199999u},
         {0xBF4CCCCDu, 0xBF199999u, 0x33800000u},
         {0x3DCCCC96u, 0x3F333300u, 0xBEFFFFB7u, 0x3EFFFFB7u}},
        // Not of unit length: the conversion does not care.
        {{-0.6f, 0.2f, 0.3f, 0.1f},
         {0xBE3851ECu, 0x3DCCCCC8u, 0x3E75C290u},
         {0x3F3D70A4u, 0xBE99999Au, 0xBEA3D70Bu},
         {0xBECCCCCDu, 0x00000000u, 0x3E4CCCCCu},
         {0xBDAC10FFu, 0x3CE56BFAu, 0x3D2C10FFu, 0x3F36D20Eu}},
        {{0.3f, -0.2f, 0.9f, 0.1f},
         {0x3D75C28Cu, 0xBF4CCCCCu, 0xBED70A3Du},
         {0xBF333332u, 0xBE99999Au, 0x3F000000u},
         {0x3F147AE2u, 0xBE999999u, 0x3F3D70A4u},
         {0x3E999999u, 0xBE4CCCCBu, 0x3F666664u, 0x3DCCCCCDu}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.q.x << ", " << c.q.y << ", " << c.q.z << ", " << c.q.w);
        Vectors v;
        c.q.ToVectors(v);
        EXPECT_V3(v.forward, c.forward);
        EXPECT_V3(v.right, c.right);
        EXPECT_V3(v.up, c.up);
        QuaternionML back;
        v.ToQuaternionML(back);
        ExpectQuaternionBits(back, c.back[0], c.back[1], c.back[2], c.back[3]);
        QuaternionML viaMatrix;
        // The translation must have no influence, and the matrix has to give the same bits as the
        // frame.
        Mat4x4(v, vec3ML(5.0f, 6.0f, 7.0f)).ToQuaternionML(viaMatrix);
        ExpectQuaternionBits(viaMatrix, c.back[0], c.back[1], c.back[2], c.back[3]);
    }

    // The angles' quaternion is that of their frame.
    const Angles a(-45.0f, 60.0f, 170.0f);
    QuaternionML q;
    a.ToQuaternionML(q);
    // These are the angles of the last row of kFrames; the quaternion is about (0.290, 0.814,
    // -0.489, 0.121).
    ExpectQuaternionBits(q, 0x3E946C86u, 0x3F5050B5u, 0xBEFA66A6u, 0x3DF78FAEu);
}

TEST(MathLibOrientationTest, QuaternionSlerp) {
    const QuaternionML identity(0.0f, 0.0f, 0.0f, 1.0f);
    // A turn of 90 degrees about z: z and w are the sine and cosine of half the angle, 45 degrees.
    const QuaternionML quarter(0.0f, 0.0f, 0.70710677f, 0.70710677f);
    // Between identity and quarter, t = 0.5 leads to a half angle of 22.5 degrees, so z is about
    // 0.383 and w about 0.924. In the row with the negative dot product the terms are -0.06 + 0.14
    // - 0.15 + 0.05 = -0.02, and the target's signs are turned to take the shorter way.
    const struct {
        QuaternionML from, to;
        float t;
        uint32_t bits[4];
    } cases[] = {
        {identity, quarter, 0.25f, {0x00000000u, 0x00000000u, 0x3E47D749u, 0x3F7B28E1u}},
        {identity, quarter, 0.5f, {0x00000000u, 0x00000000u, 0x3EC3FF97u, 0x3F6C974Cu}},
        // Nearly equal: the linear weights.
        {identity, {0.0f, 0.0f, 0.0005f, 1.0f}, 0.5f, {0x00000000u, 0x00000000u, 0x3983126Fu, 0x3F800000u}},
        // A negative dot product takes the target's negation.
        {{0.1f, 0.7f, -0.5f, 0.5f}, {-0.6f, 0.2f, 0.3f, 0.1f}, 0.3f, {0x3EB72569u, 0x3F0791E8u, 0xBF13B542u, 0x3ECB8482u}},
        // A quaternion and its negation are the same rotation.
        {quarter, {-0.0f, -0.0f, -0.70710677f, -0.70710677f}, 0.5f,
         {0x00000000u, 0x00000000u, Bits(0.70710677f), Bits(0.70710677f)}},
        // The ends are returned as they are.
        {identity, quarter, 0.0f, {0u, 0u, 0u, 0x3F800000u}},
        {identity, quarter, -1.0f, {0u, 0u, 0u, 0x3F800000u}},
        {identity, {1.0f, 2.0f, 3.0f, 4.0f}, 1.0f, {0x3F800000u, 0x40000000u, 0x40400000u, 0x40800000u}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " to " << c.to.x << ", " << c.to.y << ", " << c.to.z << ", "
                                        << c.to.w);
        // The last row's target is far from unit length and still comes back unchanged, so t = 1
        // has to be handled before any blending.
        ExpectQuaternionBits(c.from.SlerpTo(c.to, c.t), c.bits[0], c.bits[1], c.bits[2], c.bits[3]);
    }
}

TEST(MathLibOrientationTest, AnglesInterpolateByTheShortestDifference) {
    Angles diff;
    // The difference runs from the first argument to the second and is brought within half a turn:
    // 10 - 350 = -340 becomes 20, and 170 + 170 = 340 becomes -20.
    diff.SetDiff(Angles(350.0f, -170.0f, 0.0f), Angles(10.0f, 170.0f, 90.0f));
    EXPECT_EQ(diff.yaw, 20.0f);
    EXPECT_EQ(diff.pitch, -20.0f);
    EXPECT_EQ(diff.roll, 90.0f);

    // Not normalised: 350 + 0.5 x 20 is 360.
    const Angles mid = Angles(350.0f, -170.0f, 0.0f).SlerpTo(Angles(10.0f, 170.0f, 90.0f), 0.5f);
    EXPECT_EQ(mid.yaw, 360.0f);
    EXPECT_EQ(mid.pitch, -180.0f);
    EXPECT_EQ(mid.roll, 45.0f);

    // The difference is applied as given, without taking the shorter way: 3 + 0.25 x 400 = 103,
    // where 400 reduced to 40 would lead to 13.
    const Angles by = Angles(1.0f, 2.0f, 3.0f).SlerpByDiff(Angles(10.0f, -20.0f, 400.0f), 0.25f);
    EXPECT_EQ(by.yaw, 3.5f);
    EXPECT_EQ(by.pitch, -3.0f);
    EXPECT_EQ(by.roll, 103.0f);
}

TEST(MathLibOrientationTest, MatrixLayoutAndTransforms) {
    // The single number is a scale on the first three diagonal elements; the last one stays 1.
    const Mat4x4 two(2.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(two.m[r][c], r != c ? 0.0f : (r == 3 ? 1.0f : 2.0f)) << r << ", " << c;

    // Frame vectors as columns, translation in column 3, row 3 set only by the
    // constructors.
    const Vectors v(Angles(30.0f, -20.0f, 45.0f));
    Mat4x4 m(v, vec3ML(1.0f, -2.0f, 3.0f));
    // Column 0 is right, column 1 forward and column 2 up. A local point's x, y and z therefore
    // count along right, forward and up.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Bits(m.m[r][0]), Bits(v.right[r]));
        EXPECT_EQ(Bits(m.m[r][1]), Bits(v.forward[r]));
        EXPECT_EQ(Bits(m.m[r][2]), Bits(v.up[r]));
    }
    EXPECT_TRUE(m.m[3][0] == 0.0f && m.m[3][1] == 0.0f && m.m[3][2] == 0.0f && m.m[3][3] == 1.0f);
    EXPECT_VEC_BITS(m.Translation(), 0x3F800000u, 0xC0000000u, 0x40400000u);
    Vectors columns;
    m.ToVectors(columns);
    EXPECT_VEC_BITS(columns.up, Bits(v.up.x), Bits(v.up.y), Bits(v.up.z));

    const vec3ML p(0.5f, 2.0f, -1.0f);
    // The sum 0.5 x right + 2 x forward - 1 x up, about (-1.427, 1.765, -0.313).
    EXPECT_VEC_BITS(m.RotateFast(p), 0xBFB6B089u, 0x3FE1EB00u, 0xBEA01437u);
    // The rotated point plus the translation (1, -2, 3), about (-0.427, -0.235, 2.687).
    EXPECT_VEC_BITS(m.TransformFast(p), 0xBEDAC224u, 0xBE70A800u, 0x402BFD79u);
    EXPECT_VEC_BITS(Mat4x4(Angles(30.0f, -20.0f, 45.0f), vec3ML(1.0f, -2.0f, 3.0f)).TransformFast(p), 0xBEDAC224u,
                    0xBE70A800u, 0x402BFD79u);

    // Values that no constructor would leave in row 3, to show that SetAngles does not write
    // there. A matrix whose row 3 has been changed keeps it through that call.
    m.m[3][0] = 7.0f;
    m.m[3][3] = 8.0f;
    m.SetAngles(Angles(90.0f, 0.0f, 0.0f), vec3ML(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(m.m[3][0], 7.0f);
    EXPECT_EQ(m.m[3][3], 8.0f);
    EXPECT_EQ(Bits(m.m[0][1]), 0xBF7FFFFEu);  // forward.x of yaw 90
    // Only the three frame columns are replaced. The translation checked next is still the one
    // that SetAngles stored.
    m.SetVectors(v);  // the translation stays
    EXPECT_VEC_BITS(m.Translation(), 0x40800000u, 0x40A00000u, 0x40C00000u);
    m.SetTranslation(vec3ML(-1.0f, -2.0f, -3.0f));
    EXPECT_EQ(m.m[1][3], -2.0f);

    // Scale multiplies the diagonal alone.
    Mat4x4 s(1.0f);
    // An element off the diagonal, to tell this Scale from a product with a scaling matrix, which
    // would turn the 3 into 6 or 9 depending on the side.
    s.m[0][1] = 3.0f;
    s.Scale(vec3ML(2.0f, 3.0f, 4.0f));
    EXPECT_TRUE(s.m[0][0] == 2.0f && s.m[1][1] == 3.0f && s.m[2][2] == 4.0f && s.m[3][3] == 1.0f);
    EXPECT_EQ(s.m[0][1], 3.0f);

    // Starts from a matrix with a stray element and uneven scales, so Ident has to overwrite both.
    s.Ident(3.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(s.m[r][c], r != c ? 0.0f : (r == 3 ? 1.0f : 3.0f)) << r << ", " << c;
}

TEST(MathLibOrientationTest, FrameSnapReportsAnyChange) {
    Vectors v;
    // Two zero components, so 0.99 snaps to 1. right is already on its axis, and up has a unit
    // component that clears its 0.2.
    v.forward = vec3ML(0.0f, 0.99f, 0.0f);
    v.right = vec3ML(1.0f, 0.0f, 0.0f);
    v.up = vec3ML(0.0f, 0.2f, 1.0f);
    // The result is true if at least one of the vectors changed, but the search may not stop at
    // the first change: up would then keep its 0.2.
    EXPECT_TRUE(v.FixDegenerateNormal());
    EXPECT_VEC_BITS(v.forward, 0u, 0x3F800000u, 0u);
    EXPECT_VEC_BITS(v.up, 0u, 0u, 0x3F800000u);  // snapped although forward already changed
    // A second call finds nothing left to do, so the snap is stable once applied.
    EXPECT_FALSE(v.FixDegenerateNormal());
}

}  // namespace
