// The game context over the engine, made by the engine wrapper as the game makes
// it: names and user parameters, the clock, transforms, projection through a real
// camera, alignment of a node in a scene graph and the angle between two nodes.
#include "game/data/HKHelper.h"

#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/geometry/CkvTriangleStripArray.h"
#include "engine3d/geometry/CkvVertexArray.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/host/CVelmor.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvObject3D.h"
#include "engine3d/scene/CkvTransformable.h"
#include "platform/android/kavjni_globals.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Used to turn degrees into radians where a node is placed at a chosen angle.
const float kPi = 3.14159265f;

// Holds one engine and its game context for the length of a test. The wrappers in m_handles own
// the objects that tests create, while the raw handles passed around borrow from them, so no
// handle may be used after TearDown has cleared the vector.
class GameContext : public AppFixture {
protected:
    // The base fixture comes up first, then the engine wrapper, then the helper, which must be the
    // very context the wrapper holds. A failed ASSERT here skips the test body but not TearDown,
    // so the pointers start as null and deleting a null m_velmor does nothing.
    void SetUp() override {
        AppFixture::SetUp();
        m_velmor = CVelmor::GetInstance();
        ASSERT_NE(m_velmor, nullptr);
        m_helper = HKHelper::GetInstance();
        ASSERT_NE(m_helper, nullptr);
        ASSERT_EQ(m_velmor->GetGameContext(), m_helper);
    }
    // The order matters: the handles are released while the engine still runs, then the engine
    // goes, and the base fixture last. Deleting the wrapper must take the game context with it,
    // which the null check on GetInstance confirms.
    void TearDown() override {
        m_handles.clear();
        delete m_velmor;
        EXPECT_EQ(HKHelper::GetInstance(), nullptr);
        AppFixture::TearDown();
    }

    // A new engine object of a public class, released with the fixture.
    SkvHandle* New(int32_t publicId) {
        SkvHandle* handle = nullptr;
        EXPECT_EQ(velmor_createObject(publicId, &handle), 0u) << publicId;
        // From here the vector's entry is the owner. The raw pointer returned below stays usable
        // until TearDown clears the vector.
        m_handles.emplace_back(handle);
        return handle;
    }
    // One more reference to a handle the fixture keeps.
    static QueryInterface Held(SkvHandle* handle) {
        // Default-constructed and then assigned, because it is the assignment that takes the
        // further reference. The caller's wrapper can then go at the end of the test without using
        // up the fixture's own.
        QueryInterface held;
        held = handle;
        return held;
    }
    // A square of side 2 about its origin in its x-y plane.
    SkvHandle* Square() {
        SkvHandle* positions = New(29);
        // Four corners in strip order, two below and two above, so one strip of four vertices
        // makes both triangles. The first triangle winds counter-clockwise when seen from +z,
        // which is the side the pick ray comes from.
        const int16_t p[12] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
        EXPECT_EQ(vertexarray_initialize(positions, 4, 3, 2), 0u);
        EXPECT_EQ(vertexarray_set16(positions, 0, 4, 12, p), 0u);
        SkvHandle* buffer = New(30);
        const float bias[3] = {0, 0, 0};
        // Scale 1 and bias 0 make the stored integers the coordinates themselves.
        EXPECT_EQ(vertexbuffer_setPositions(buffer, positions, 1.0f, 3, bias), 0u);
        SkvHandle* strip = New(28);
        int32_t length = 4;
        EXPECT_EQ(trianglestriparray_initializeImplicit(strip, 0, 1, &length), 0u);
        SkvHandle* mesh = New(16);
        EXPECT_EQ(mesh_initializeSingleSubmesh(mesh, buffer, strip, New(3)), 0u);
        return mesh;
    }
    // A new engine object of the family, released with the fixture.
    Node NewNode(uint32_t (*create)(SkvHandle**)) {
        SkvHandle* handle = nullptr;
        EXPECT_EQ(create(&handle), 0u);
        m_handles.emplace_back(handle);
        return Node(m_handles.back());
    }
    // Sets the translation rather than adding to it, so a loop can move the same node from case to
    // case without undoing the last move.
    static void Translate(const Node& node, float x, float y, float z) {
        const float t[3] = {x, y, z};
        transformable_setTranslation(node.get(), t);
    }
    // Sixteen floats in row order: the translation is in elements 3, 7 and 11, and the columns of
    // the upper-left 3 x 3 are the node's axes in its parent's frame.
    static std::vector<float> Matrix(const Node& node) {
        Transform t = Transform::Create();
        node.getTransform(t);
        std::vector<float> m(16);
        t.get(m.data());
        return m;
    }
    // The node's local transform applied to a direction.
    static vlmVector3D Axis(const Node& node, float x, float y, float z) {
        // Elements 3, 7 and 11 are left out below, as a direction turns with the node but does not
        // move with it.
        const std::vector<float> m = Matrix(node);
        return vlmVector3D{m[0] * x + m[1] * y + m[2] * z, m[4] * x + m[5] * y + m[6] * z,
                           m[8] * x + m[9] * y + m[10] * z};
    }

    CVelmor* m_velmor = nullptr;
    HKHelper* m_helper = nullptr;
    std::vector<QueryInterface> m_handles;
};

// A failure is reported at the lines in here, not at the caller's, so callers that loop over cases
// do well to add a SCOPED_TRACE.
void ExpectNear(const vlmVector3D& v, float x, float y, float z, float tolerance = 1e-3f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

TEST(GameContextNames, VelmorIdsAreThirtyBitHashesOfTheBytes) {
    EXPECT_EQ(HKHelper::getVelmorID(""), 0);
    // One step of the hash by hand: 0 * 1664525 + 65 + 1013904223 = 1013904288, which is below
    // 2^30, so the mask changes nothing.
    EXPECT_EQ(HKHelper::getVelmorID("A"), 1013904288);
    // The last name has bytes above 0x7F. They must count as 233 and not as -23, whatever the sign
    // of char on the platform.
    for (const char* name : {"fear_left", "fear_right", "camera_spot_03", "\xE9t\xE9"}) {
        uint32_t h = 0;
        // Runs from the last byte to the first and relies on unsigned arithmetic wrapping at 32
        // bits. The test and decrement in one expression keep the unsigned index from passing
        // zero.
        for (size_t i = std::strlen(name); i-- > 0;) h = h * 1664525u + static_cast<uint8_t>(name[i]) + 1013904223u;
        // The hash is read as signed and its absolute value taken in 64 bits, since the lowest
        // 32-bit integer has no positive counterpart in 32 bits. The mask then keeps the low 30
        // bits.
        const int32_t expected = static_cast<int32_t>(std::llabs(static_cast<int32_t>(h)) & 0x3FFFFFFF);
        EXPECT_EQ(HKHelper::getVelmorID(name), expected) << name;
        // The same bytes at another address must give the same id.
        EXPECT_EQ(HKHelper::getVelmorID(name), HKHelper::getVelmorID(std::string(name).c_str()));
    }
}

TEST(GameContextNames, SmallHelpers) {
    // The tolerance is relative, 0.2 percent of the expected value, so small and large results are
    // held to the same precision.
    for (const auto& c : {std::make_pair(4.0f, 0.5f), std::make_pair(0.25f, 2.0f), std::make_pair(100.0f, 0.1f)})
        EXPECT_NEAR(HKHelper::InvSqrt(c.first), c.second, c.second * 2e-3f) << c.first;
    EXPECT_NEAR(HKHelper::sqrt(9.0f), 3.0f, 6e-3f);
    EXPECT_EQ(HKHelper::sign(-7), -1);
    EXPECT_EQ(HKHelper::sign(0), 0);
    EXPECT_EQ(HKHelper::sign(3), 1);
    // The shade is 20.12 fixed point, and the largest channel times (shade - 1) is added to every
    // channel alike. For 0x804020 at 2048 that is 0x80 * -0.5 = -0x40, giving 0x40, 0 and 0 after
    // clamping; scaling each channel would have given 0x402010. For 0x102030 at 8192 it is +0x30
    // on each.
    const struct {
        int rgb, shade, expected;
    } shades[] = {
        {0x804020, 4096, 0x804020},    // 1.0 keeps the colour
        {0x804020, 2048, 0x400000},    // half of the largest channel off every channel
        {static_cast<int>(0xFF804020u), 0, static_cast<int>(0xFF000000u)},  // 0 is black; the top byte stays
        {0x102030, 8192, 0x405060},    // above 1.0 brightens, clamped to 255 at most
    };
    for (const auto& c : shades) EXPECT_EQ(HKHelper::getShadedColor(c.rgb, c.shade), c.expected) << std::hex << c.rgb;
}

TEST_F(GameContext, TheClockIsTheStartTimePlusTheModulesUpTime) {
    // The up time is a global that outlives the test, so it is put back at the end. The check
    // between is an EXPECT, which lets the restoring line run even when it fails.
    const int saved = __kavjni_uptimeMS;
    __kavjni_uptimeMS = 1000;
    // The start time is not known here, so the test compares two readings and not one absolute
    // value.
    const int before = HKHelper::GetTimeInMillis();
    __kavjni_uptimeMS = 1250;
    EXPECT_EQ(HKHelper::GetTimeInMillis() - before, 250);
    __kavjni_uptimeMS = saved;
}

TEST_F(GameContext, UserParametersAsTextFloatAndInteger) {
    const Node node = NewNode(&group_create);
    const int idSpeed = HKHelper::getVelmorID("speed");
    const char value[] = "3.75";
    // The length 4 leaves out the terminating zero, so the text getter has to supply one for the
    // string comparison below to hold.
    ASSERT_EQ(object3d_setUserParameter(node.get(), idSpeed, 4, reinterpret_cast<const uint8_t*>(value)), 0u);

    char* text = nullptr;
    HKHelper::getUserParameter(node, idSpeed, &text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "3.75");
    // The text getter hands over a buffer that the caller must free.
    np_free(text);
    float f = 0.0f;
    HKHelper::getUserParameter(node, "speed", &f);
    EXPECT_FLOAT_EQ(f, 3.75f);
    int i = 0;
    HKHelper::getUserParameter(node, "speed", &i);
    // The fraction of 3.75 is dropped, not rounded.
    EXPECT_EQ(i, 3);

    // Absent: the string and the float are left alone, the integer is -1.
    char* untouched = reinterpret_cast<char*>(&f);
    HKHelper::getUserParameter(node, "other", &untouched);
    // The mark is a non-null address that is never read through. Starting from null would not show
    // whether the getter had written null.
    EXPECT_EQ(untouched, reinterpret_cast<char*>(&f));
    f = 9.0f;
    HKHelper::getUserParameter(node, "other", &f);
    EXPECT_EQ(f, 9.0f);
    HKHelper::getUserParameter(node, "other", &i);
    // The variable still held 3 from the earlier read, so -1 was really written.
    EXPECT_EQ(i, -1);
}

TEST_F(GameContext, PointsAndVectorsThroughATransform) {
    Transform t = Transform::Create();
    // Row order: scales 2, 3, 4 on the diagonal and the translation 5, 6, 7 in the last column.
    // The point (1, 1, 1) becomes (2 + 5, 3 + 6, 4 + 7), while the vector takes the scales alone.
    const float m[16] = {2, 0, 0, 5, 0, 3, 0, 6, 0, 0, 4, 7, 0, 0, 0, 1};
    t.setMatrix(m);
    vlmVector3D p{1, 1, 1};
    HKHelper::TransformPoint(t, p);
    ExpectNear(p, 7, 9, 11);
    vlmVector3D v{1, 1, 1};
    HKHelper::TransformVector(t, v);
    ExpectNear(v, 2, 3, 4);
    ExpectNear(HKHelper::GetPosition(t), 5, 6, 7);
    // Allows two steps of 20.12 fixed point.
    EXPECT_NEAR(HKHelper::GetVectorLength(vlmVector3D{3, 4, 0}), 5.0f, 1.0f / 4096 * 2);
}

TEST_F(GameContext, ProjectionKeepsPointsInFrontAndDropsTheRest) {
    const Camera camera(NewNode(&camera_create));
    ASSERT_FALSE(camera.isNull());
    // The camera is const, so the call goes through a temporary copy. Both wrap the same engine
    // object, so the setting is seen through the original too.
    Camera(camera).setPerspective(90.0f, 1.0f, 1.0f, 100.0f);
    // The depth a perspective projection gives a camera-space z.
    const auto depth = [](float z) { return -(101.0f / 99.0f) * z - 200.0f / 99.0f; };

    vlmVector3D out{};
    m_helper->ProjectPoint(vlmVector3D{0, 0, -10}, out, camera);
    // The depth is not divided by w: at z = -10 it is (1010 - 200) / 99, about 8.18.
    ExpectNear(out, 0.5f, 0.5f, depth(-10));
    // Right and up of the axis: x past the middle, y above it (y counts down).
    m_helper->ProjectPoint(vlmVector3D{5, 5, -10}, out, camera);
    // With 90 degrees the view reaches 10 units to each side at a depth of 10, so 5 is half way
    // out: x = (1 + 0.5) / 2 and y = (1 - 0.5) / 2.
    ExpectNear(out, 0.75f, 0.25f, depth(-10));
    const struct {
        const char* what;
        float z;
    } dropped[] = {{"behind the camera", 5.0f}, {"beyond the far plane", -200.0f}};
    for (const auto& c : dropped) {
        m_helper->ProjectPoint(vlmVector3D{2, 3, c.z}, out, camera);
        // A dropped point has x and y zeroed but keeps its depth, about -7.12 behind the camera
        // and 202 past the far plane. The second is larger than its w of 200, and the looser
        // tolerance suits its size.
        ExpectNear(out, 0, 0, depth(c.z), 1e-2f);
        EXPECT_NE(out.z, 0.0f) << c.what;
    }

    // The pick ray through a screen point: slopes of tan(45 degrees) at the edge.
    const vlmVector3D centre = HKHelper::GetPointOnNear(0.5f, 0.5f, camera);
    EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
    const vlmVector3D edge = HKHelper::GetPointOnNear(1.0f, 0.5f, camera);
    // Taking the ratio cancels how far along the ray the returned point lies.
    EXPECT_NEAR(edge.x / -edge.z, 1.0f, 1e-3f);

    // Resizing to 2:1 keeps the field of view; type 2 keeps the view's width.
    HKHelper::SetCameraSize(camera, 200, 100, HKHelper::CAMERA_SIZE_ASPECT);
    float params[4];
    EXPECT_EQ(camera.getProjectionParams(params), Camera::PERSPECTIVE);
    EXPECT_FLOAT_EQ(params[0], 90.0f);
    EXPECT_FLOAT_EQ(params[1], 2.0f);
    HKHelper::SetCameraSize(camera, 400, 100, HKHelper::CAMERA_SIZE_KEEP_WIDTH);
    camera.getProjectionParams(params);
    // This builds on the resize before it, which left 90 degrees and aspect 2. The aspect doubles
    // to 4 and the vertical angle halves to 45.
    EXPECT_FLOAT_EQ(params[0], 45.0f);
    EXPECT_FLOAT_EQ(params[1], 4.0f);
}

// The node's axes after AlignToVector with its parent as the reference: the
// direction is normalised, the frame stays orthonormal and right-handed.
TEST_F(GameContext, AlignmentTurnsTheNodesAxisOntoTheDirection) {
    const Node parent = NewNode(&group_create);
    const Node node = NewNode(&group_create);
    // The reference used below is the node's own parent, so no offset enters and the node's matrix
    // is the rotation alone.
    ASSERT_EQ(group_addChild(parent.get(), node.get()), 0u);
    const struct {
        float x, y, z;
        bool flag;
    } cases[] = {{3, 0, 0, false}, {0, -2, 0, false}, {1, 1, 0.5f, false}, {0, 1, 0, true}, {1, -1, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.y << " " << c.z << " flag " << c.flag);
        HKHelper::AlignToVector(vlmVector3D{c.x, c.y, c.z}, node, parent, c.flag);
        const float length = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
        const vlmVector3D n{c.x / length, c.y / length, c.z / length};
        // The flag chooses which axis is turned onto the direction: the node's -z when set, its +y
        // when not.
        const vlmVector3D along = c.flag ? Axis(node, 0, 0, -1) : Axis(node, 0, 1, 0);
        ExpectNear(along, n.x, n.y, n.z, 2e-3f);
        // x stays level with the world's up axis, and x cross y is z.
        const vlmVector3D x = Axis(node, 1, 0, 0);
        const vlmVector3D y = Axis(node, 0, 1, 0);
        const vlmVector3D z = Axis(node, 0, 0, 1);
        EXPECT_NEAR(x.z, 0.0f, 1e-5f);
        // The cross product of x and y written out; a mirrored or skewed frame would fail to give
        // z.
        ExpectNear(vlmVector3D{x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x}, z.x, z.y, z.z,
                   2e-3f);
    }
    // The direction (0, 1, 0) without the flag is the identity.
    HKHelper::AlignToVector(vlmVector3D{0, 1, 0}, node, parent, false);
    const std::vector<float> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The last case of the loop left the node turned, so an identity here shows that the call
    // replaces the old transform.
    const std::vector<float> m = Matrix(node);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], identity[i], 1e-3f) << i;
}

TEST_F(GameContext, AlignmentComposesWithTheReferencesTransformToTheParent) {
    const Node root = NewNode(&group_create);
    const Node parent = NewNode(&group_create);
    const Node node = NewNode(&group_create);
    const Node reference = NewNode(&group_create);
    ASSERT_EQ(group_addChild(root.get(), parent.get()), 0u);
    ASSERT_EQ(group_addChild(parent.get(), node.get()), 0u);
    ASSERT_EQ(group_addChild(root.get(), reference.get()), 0u);
    Translate(parent, 1, 0, 0);
    Translate(reference, 0, 0, 3);
    // The reference sits at (-1, 0, 3) in the parent's frame: the node's matrix is
    // the rotation times that translation.
    HKHelper::AlignToVector(vlmVector3D{1, 0, 0}, node, reference, false);
    const std::vector<float> m = Matrix(node);
    // The rotation takes y onto +x, and the offset is rotated as well: (-1, 0, 3) becomes (0, 1,
    // 3) in the last column. Multiplied in the other order, the column would stay (-1, 0, 3).
    const std::vector<float> expected = {0, 1, 0, 0, -1, 0, 0, 1, 0, 0, 1, 3, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 2e-3f) << i;
}

TEST_F(GameContext, AlignmentWithoutAFrameLeavesTheNode) {
    const Node parent = NewNode(&group_create);
    const Node node = NewNode(&group_create);
    ASSERT_EQ(group_addChild(parent.get(), node.get()), 0u);
    Translate(node, 4, 5, 6);
    const std::vector<float> before = Matrix(node);
    // Directions that fix no level side axis: zero length, along the up axis either way, within
    // 1e-4 of it, and not a number.
    for (const vlmVector3D& d : {vlmVector3D{0, 0, 0}, vlmVector3D{0, 0, 2}, vlmVector3D{0, 0, -1},
                                 vlmVector3D{1e-4f, 0, 1}, vlmVector3D{NAN, 0, 0}}) {
        for (bool flag : {false, true}) {
            HKHelper::AlignToVector(d, node, parent, flag);
            const std::vector<float> after = Matrix(node);
            // An exact comparison, since the node must not be written at all. The translation set
            // beforehand makes even a reset to identity show.
            EXPECT_EQ(after, before) << d.x << " " << d.y << " " << d.z;
        }
    }
}

TEST_F(GameContext, TheAngleToASecondNodeIsSignedBySide) {
    const Node root = NewNode(&group_create);
    const Node a = NewNode(&group_create);
    const Node b = NewNode(&group_create);
    ASSERT_EQ(group_addChild(root.get(), a.get()), 0u);
    ASSERT_EQ(group_addChild(root.get(), b.get()), 0u);
    // Zero degrees points along -y, and the angle grows towards +x: (5, -5) is 45 and (-5, -5) is
    // -45. Straight behind gives 180, not -180.
    const vlmVector3D reference{0, -1, 0};
    const struct {
        float x, y;
        float degrees;
    } cases[] = {{0, -5, 0}, {5, -5, 45}, {-5, -5, -45}, {5, 0, 90}, {-2, 0, -90}, {0, 3, 180}};
    for (const auto& c : cases) {
        // The height of 7 must have no effect, as the angle is measured in the x-y plane.
        Translate(b, c.x, c.y, 7);
        const int angle = m_helper->GetAngle(a, b, reference);
        EXPECT_NEAR(angle / 4096.0, c.degrees, 0.5) << c.x << " " << c.y;
    }
    // 30 degrees is 0x1E000 in 20.12.
    Translate(b, std::tan(30 * kPi / 180) * 4, -4, 0);
    // The tolerance 0x100 is a sixteenth of a degree, finer than the half degree allowed in the
    // loop.
    EXPECT_NEAR(m_helper->GetAngle(a, b, reference), 0x1E000, 0x100);
    // Straight above: no direction in the plane.
    Translate(b, 0, 0, 9);
    // The first node is at the origin, so the two differ in z alone and the result is 0.
    EXPECT_EQ(m_helper->GetAngle(a, b, reference), 0);
}

TEST_F(GameContext, APickHitInWorldCoordinates) {
    const World world(Held(New(31)));
    const Node group(Held(New(9)));
    const Node square(Held(Square()));
    ASSERT_EQ(group_addChild(world.get(), group.get()), 0u);
    ASSERT_EQ(group_addChild(group.get(), square.get()), 0u);
    Translate(group, 10, 0, 0);
    Translate(square, 0, 0, -5);
    const RayIntersection ray = RayIntersection::Create();
    ASSERT_FALSE(ray.isNull());
    const float origin[3] = {0.5f, 0.25f, 0};
    // Deliberately not of unit length. The hit distance counts in lengths of this vector, so the
    // square at z = -5 is 2.5 away and the point is 2.5 * -2 along z.
    const float direction[3] = {0, 0, -2};
    uint8_t hit = 0;
    // The pick starts at the group, so the ray is in the group's coordinates. That is why the
    // helper is given the group: it has to carry the hit (0.5, 0.25, -5) into the world, adding
    // the group's 10 in x.
    ASSERT_EQ(group_pickNode(group.get(), -1, origin, direction, ray.get(), &hit), 0u);
    ASSERT_EQ(hit, 1);
    vlmVector3D out{};
    m_helper->getIntersectionCoordsInWCS(ray, Group(group), world, out);
    ExpectNear(out, 10.5f, 0.25f, -5.0f);
}

TEST_F(GameContext, TheSceneTreeIsVisitedDepthFirst) {
    const Node outer = NewNode(&group_create);
    const Node inner = NewNode(&group_create);
    const Node leaf = NewNode(&group_create);
    const Node last = NewNode(&group_create);
    // User ids identify the visited objects, so the check does not depend on comparing handles.
    object3d_setUserID(inner.get(), 1);
    object3d_setUserID(leaf.get(), 2);
    object3d_setUserID(last.get(), 3);
    ASSERT_EQ(group_addChild(outer.get(), inner.get()), 0u);
    ASSERT_EQ(group_addChild(inner.get(), leaf.get()), 0u);
    ASSERT_EQ(group_addChild(outer.get(), last.get()), 0u);
    Vector<Object3D> seen;
    HKHelper::enumSceneTree(Group(outer), seen, [](const Object3D& child, Vector<Object3D>& list) { list.addElement(child); });
    std::vector<int32_t> ids;
    for (int i = 0; i < seen.size(); ++i) {
        int32_t id = 0;
        object3d_getUserID(seen.elementAt(i).get(), &id);
        ids.push_back(id);
    }
    // Children come before their parent: the leaf, then the inner group that holds it, then its
    // sibling. The outer group, where the walk starts, is not reported.
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 1, 3}));
}

}  // namespace
