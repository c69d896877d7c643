// The hunt's world on an engine scene with its animations in a pack: which groups
// are culled and when, the world's clip looping, the camera intro and its end,
// and the frustum's planes and the bounding spheres they are tested with.
#include "HuntFixture.h"
#include "HuntPack.h"
#include "game/animation/AnimationFormat.h"
#include "game/data/HKHelper.h"
#include "game/hunt/HKCamera.h"
#include "game/hunt/HKWorld.h"
#include "support/AppEnvironment.h"
#include "tools/mkanim/AnimStream.h"

#include <memory>

namespace {

namespace Format = AnimationFormat;

const int kWorldBinding = 0x03005048;

int32_t Id(const char* name) { return CVelmor::GenerateUserID(name); }

std::vector<uint8_t> Binding(const std::vector<mkanim::BindingGroup>& groups) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(mkanim::WriteBindingStream(groups, out, error)) << error;
    return out;
}

// A clip of length units moving channel 0 from the origin to (10, 0, 0).
mkanim::Clip Slide(const std::string& name, int32_t length) {
    mkanim::Clip c;
    c.name = name;
    c.end = length;
    mkanim::Track t;
    t.kind = Format::kTranslation;
    t.channel = 0;
    t.duration = length;
    t.keys = {{0.0, {0, 0, 0, 0}}, {static_cast<double>(length), {10, 0, 0, 0}}};
    c.tracks = {t};
    return c;
}

std::vector<uint8_t> Stream(const std::vector<mkanim::Clip>& clips) {
    mkanim::AnimSet set;
    set.clips = clips;
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(mkanim::WriteAnimStream(set, out, error)) << error;
    return out;
}

bool Rendered(SkvHandle* node) {
    uint8_t on = 0;
    node_isRenderingEnabled(node, &on);
    return on != 0;
}

class HuntWorld : public ::testing::Test {
protected:
    void SetUp() override {
        m_pack.Data(kWorldBinding, Binding({{Format::kTranslation, {Id("Mover")}}}));
        m_pack.Data(HKWorld::kIntroBindingId, Binding({{Format::kTranslation, {Id("Flyer")}}}));
        m_pack.Data(HKWorld::kIntroAnimationsId, Stream({Slide("camera_intro", 100)}));
        ASSERT_TRUE(m_pack.Open());
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
        // The location's set, as the hunt scene holds it.
        {
            const std::vector<uint8_t> bytes = Stream({Slide("world", 100)});
            std::vector<char> block(bytes.begin(), bytes.end());
            JDataInputStream in(block.data(), static_cast<int>(block.size()), JDataInputStream::kCurrentVersion);
            ASSERT_TRUE(AnimationImpl::load(&in, m_location));
            m_links.locationClip = m_location.elementAt(0);
        }
        m_ground = std::make_unique<HuntingGround>(m_objects);
        SkvHandle* w = m_ground->world;
        m_mover = m_objects.Child(w, kGroupClass, "Mover");
        m_objects.Child(w, kGroupClass, "Flyer");
        // Ahead of the camera, behind it, and behind it but not to be culled.
        m_tree = Group("Tree", "1", 0.0f, 10.0f);
        m_stump = Group("Stump", "1", 0.0f, -10.0f);
        m_rock = Group("Rock", "0", 0.0f, -10.0f);
        m_bush = Group("Bush", nullptr, 0.0f, -10.0f);
        SkvHandle* grove = m_objects.Child(w, kGroupClass, "Grove");
        m_deep = m_objects.Child(grove, kGroupClass, "Deep");
        EngineObjects::SetUserParameter(m_deep, "cull", "2");
        m_objects.Square(m_deep, "", 1, 1.0f, 0xFFFFFFFF, 0.0f, -10.0f, 0.0f);
        // A mesh marked for culling is no group: left out.
        SkvHandle* flower = m_objects.Square(w, "Flower", 1, 1.0f, 0xFFFFFFFF, 0.0f, -10.0f, 0.0f);
        EngineObjects::SetUserParameter(flower, "cull", "1");
        m_camera = std::make_unique<HKCamera>(m_ground->CameraNode(), 45.0f, 0.0f);
        m_links.camera = m_camera.get();
    }
    void TearDown() override {
        m_world.reset();
        m_camera.reset();
        SAFE_DELETE_VECTOR(m_location);
        m_ground.reset();
        m_objects.Release();
        delete CVelmor::GetInstance();
        m_pack.Close();
    }
    SkvHandle* Group(const char* name, const char* cull, float x, float y) {
        SkvHandle* g = m_objects.Child(m_ground->world, kGroupClass, name);
        if (cull) EngineObjects::SetUserParameter(g, "cull", cull);
        m_objects.Square(g, "", 1, 1.0f, 0xFFFFFFFF, x, y, 0.0f);
        return g;
    }
    HKWorld& Make(int binding = kWorldBinding) {
        m_world = std::make_unique<HKWorld>(m_ground->WorldNode(), binding);
        return *m_world;
    }
    float MoverX() const {
        float t[3] = {};
        transformable_getTranslation(m_mover, t);
        return t[0];
    }

    AppEnvironment m_env{480, 320};
    TestLinks m_links;
    HuntPack m_pack;
    EngineObjects m_objects;
    Vector<AnimationImpl*> m_location;
    std::unique_ptr<HuntingGround> m_ground;
    std::unique_ptr<HKCamera> m_camera;
    std::unique_ptr<HKWorld> m_world;
    SkvHandle* m_mover = nullptr;
    SkvHandle* m_tree = nullptr;
    SkvHandle* m_stump = nullptr;
    SkvHandle* m_rock = nullptr;
    SkvHandle* m_bush = nullptr;
    SkvHandle* m_deep = nullptr;
};

TEST_F(HuntWorld, OnlyGroupsMarkedForCullingAreSwitchedByTheView) {
    HKWorld& world = Make();
    ASSERT_EQ(world.GetCullSphereCount(), 3);
    world.update(10.0f);
    EXPECT_TRUE(Rendered(m_tree));
    EXPECT_FALSE(Rendered(m_stump));
    EXPECT_FALSE(Rendered(m_deep));
    EXPECT_TRUE(Rendered(m_rock));
    EXPECT_TRUE(Rendered(m_bush));
    // Turned about, the view sees the other side.
    m_camera->rotateLeft(180.0f, true);
    world.update(10.0f);
    EXPECT_FALSE(Rendered(m_tree));
    EXPECT_TRUE(Rendered(m_stump));
    EXPECT_TRUE(Rendered(m_deep));
}

TEST_F(HuntWorld, TheWorldsClipLoopsInEitherDirection) {
    HKWorld& world = Make();
    ASSERT_NE(world.GetWorldAnimation(), nullptr);
    world.update(60.0f);
    EXPECT_NEAR(MoverX(), 6.0f, 0.01f);
    world.update(60.0f);
    // The end sets it back to its start.
    EXPECT_EQ(world.GetWorldAnimation()->getTime(), 0);
    world.update(30.0f);
    EXPECT_NEAR(MoverX(), 3.0f, 0.01f);
    // Backwards, the start sets it to its end.
    world.GetWorldAnimation()->setSpeed(-4096);
    world.update(40.0f);
    world.update(10.0f);
    EXPECT_EQ(world.GetWorldAnimation()->getTime(), 100 * 4096 - 10 * 4096);
}

TEST_F(HuntWorld, TheIntroEndsOnceAndTheCameraStartsAgainFromItsSpot) {
    HKWorld& world = Make();
    EXPECT_FLOAT_EQ(world.GetIntroProgress(), -1.0f);
    world.StartCameraIntro();
    EXPECT_FLOAT_EQ(world.GetIntroProgress(), 0.0f);
    world.update(50.0f);
    EXPECT_FLOAT_EQ(world.GetIntroProgress(), 0.5f);
    // Starting it again while it runs changes nothing.
    AnimationInstance* intro = world.GetIntroAnimation();
    world.StartCameraIntro();
    EXPECT_EQ(world.GetIntroAnimation(), intro);
    m_camera->rotateLeft(20.0f);
    m_camera->SetFOV(30.0f);
    world.update(60.0f);
    EXPECT_FLOAT_EQ(world.GetIntroProgress(), -1.0f);
    EXPECT_EQ(world.GetIntroAnimation(), nullptr);
    EXPECT_FLOAT_EQ(m_camera->GetYaw(), 0.0f);
    // Re-initialised once: a later turn stays.
    m_camera->rotateLeft(20.0f);
    world.update(60.0f);
    EXPECT_FLOAT_EQ(m_camera->GetYaw(), 20.0f);
}

TEST_F(HuntWorld, MissingAnimationsLeaveAStillWorld) {
    m_pack.Close();
    HKWorld& world = Make(0x03005049);
    EXPECT_EQ(world.GetWorldAnimation(), nullptr);
    world.StartCameraIntro();
    EXPECT_FLOAT_EQ(world.GetIntroProgress(), -1.0f);
    world.update(50.0f);
    EXPECT_FLOAT_EQ(MoverX(), 0.0f);
    EXPECT_FALSE(Rendered(m_stump));
    // Without a hunt camera nothing is switched.
    m_links.camera = nullptr;
    m_camera->rotateLeft(180.0f, true);
    world.update(10.0f);
    EXPECT_FALSE(Rendered(m_stump));
}

TEST_F(HuntWorld, SpheresAgainstTheFrustumsPlanes) {
    FrustumCulling& culling = *m_camera->GetFrustumCulling();
    EXPECT_EQ(culling.GetPlaneCount(), 4);
    // The view's half-width at depth y is y x tan(22.5) x 1.5; a centre off the
    // side by p across the edge's plane is p x k off sideways.
    const float edge = static_cast<float>(std::tan(22.5 * 3.14159265 / 180.0) * 1.5);
    const float k = std::sqrt(1.0f + edge * edge);
    const float side = 20.0f * edge;
    // The spheres' reach: radius sqrt 2, times the largest scale factor 2.
    const float reach = 2.0f * std::sqrt(2.0f);
    const struct {
        const char* what;
        float x, y, z;
        bool visible;
    } cases[] = {
        {"ahead", 0.0f, 20.0f, 0.0f, true},
        {"far beyond the far plane", 0.0f, 205.0f, 0.0f, false},
        {"reaching back over the far plane", 0.0f, 201.0f, 0.0f, true},
        {"behind", 0.0f, -5.0f, 0.0f, false},
        {"around the eye", 0.0f, 0.5f, 0.0f, true},
        {"far left", -40.0f, 20.0f, 0.0f, false},
        {"far right", 40.0f, 20.0f, 0.0f, false},
        // Their centres out of view by less than their reach: a side shows.
        {"left edge, partly in view", -(side + 0.92f * reach * k), 20.0f, 0.0f, true},
        {"right edge, partly in view", side + 0.92f * reach * k, 20.0f, 0.0f, true},
        {"just off the left edge", -(side + 1.05f * reach * k), 20.0f, 0.0f, false},
        // Above and below are not culled.
        {"high above", 0.0f, 20.0f, 100.0f, true},
    };
    for (const auto& c : cases) {
        SkvHandle* g = m_objects.Child(m_ground->world, kGroupClass);
        m_objects.Square(g, "", 1, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f, 0.0f);
        EngineObjects::Translate(g, c.x, c.y, c.z);
        const float scale[3] = {1.0f, 2.0f, 1.0f};
        transformable_setScale(g, scale);
        const CullSphere sphere(EngineObjects::As<::Group>(g), 1.0f);
        EXPECT_NEAR(sphere.radius, std::sqrt(2.0f), 1e-3f);
        EXPECT_EQ(culling.CheckVisibility(sphere), c.visible) << c.what;
    }
}

TEST_F(HuntWorld, BoundingSpheres) {
    float centre[3] = {1, 1, 1};
    float radius = 0.0f;
    FrustumCulling::GetBoundingSphere(::Group(), centre, radius);
    EXPECT_FLOAT_EQ(radius, -1.0f);
    // A group of groups has no mesh of its own.
    SkvHandle* outer = m_objects.Child(m_ground->world, kGroupClass);
    SkvHandle* inner = m_objects.Child(outer, kGroupClass);
    m_objects.Square(inner, "", 1, 1.0f, 0xFFFFFFFF, 0.0f, 0.0f, 0.0f);
    FrustumCulling::GetBoundingSphere(EngineObjects::As<::Group>(outer), centre, radius);
    EXPECT_FLOAT_EQ(centre[0], 0.0f);
    EXPECT_FLOAT_EQ(radius, -1.0f);
    EXPECT_FLOAT_EQ(CullSphere(EngineObjects::As<::Group>(outer), 2.0f).radius, -2.0f);

    // One mesh, stored as integers of 1 scaled by 3, placed at (2, 5, 0) in the
    // group: corners (2 +- 3, 5, +-3).
    SkvHandle* g = m_objects.Child(m_ground->world, kGroupClass);
    m_objects.Square(g, "", 1, 3.0f, 0xFFFFFFFF, 2.0f, 5.0f, 0.0f);
    FrustumCulling::GetBoundingSphere(EngineObjects::As<::Group>(g), centre, radius);
    EXPECT_NEAR(centre[0], 2.0f, 1e-5f);
    EXPECT_NEAR(centre[1], 5.0f, 1e-5f);
    EXPECT_NEAR(centre[2], 0.0f, 1e-5f);
    EXPECT_NEAR(radius, 3.0f * std::sqrt(2.0f), 0.01f);
    // A second mesh, x 11 to 13, widens the box to -1 .. 13; its own vertices
    // are measured from the centre the wider box gives.
    m_objects.Square(g, "", 1, 1.0f, 0xFFFFFFFF, 12.0f, 5.0f, 0.0f);
    FrustumCulling::GetBoundingSphere(EngineObjects::As<::Group>(g), centre, radius);
    EXPECT_NEAR(centre[0], 6.0f, 1e-5f);
    EXPECT_NEAR(centre[2], 0.0f, 1e-5f);
    EXPECT_NEAR(radius, std::sqrt(50.0f), 0.01f);
}

}  // namespace
