// The animation road end to end: one glTF converted into a scene by mkm3g and into
// both streams by mkanim; the scene loaded by the engine wrapper, the clips
// blended onto its nodes by the game's animation layer.
#include "AnimatedGltf.h"
#include "AnimationFixtures.h"
#include "EngineScene.h"

#include <cmath>

#include "support/Shell.h"

namespace {

class ConvertedModelTest : public EngineScene {
protected:
    void TearDown() override {
        for (AnimationInstance* i : m_instances) {
            i->stop();
            delete i;
        }
        m_object.reset();
        m_world = Group();
        EngineScene::TearDown();
    }
    Clips m_clips;
    std::vector<AnimationInstance*> m_instances;
    std::unique_ptr<AnimatableVelmorObject> m_object;
    Group m_world;
};

TEST_F(ConvertedModelTest, TwoClipsOfEqualWeightMeetHalfwayOnTheModelsNodes) {
    const std::string model = m_dir.write("animal.gltf", AnimatedGltf());
    RunResult r = Shell(std::string(MKM3G_PATH) + " convert " + model + " " + m_dir.file("animal.m3g") + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    r = Shell(std::string(MKANIM_PATH) + " " + model + " " + m_dir.file("anims.bin") + " " + m_dir.file("binding.bin") +
              " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;

    QueryInterface root(CVelmor::GetInstance()->LoadM3GFile("animal.m3g"));
    m_world = Group(root);
    ASSERT_FALSE(m_world.isNull());
    const Object3D body = m_world.find(CVelmor::GenerateUserID("Body"));
    const Object3D leg = m_world.find(CVelmor::GenerateUserID("Leg"));
    ASSERT_FALSE(body.isNull());
    ASSERT_FALSE(leg.isNull());

    const std::string bindingText = TempDir::read(m_dir.file("binding.bin"));
    std::vector<char> binding(bindingText.begin(), bindingText.end());
    JDataInputStream in(binding.data(), static_cast<int>(binding.size()), JDataInputStream::kCurrentVersion);
    m_object = std::make_unique<AnimatableVelmorObject>(m_world, &in);
    ASSERT_TRUE(m_object->isBound());
    for (int ch = 0; ch < m_object->getChannelsCount(); ++ch) EXPECT_NE(m_object->getChannelNode(ch), nullptr) << ch;

    const std::string animsText = TempDir::read(m_dir.file("anims.bin"));
    Clips& clips = m_clips;
    ASSERT_TRUE(LoadStream(Bytes(animsText.begin(), animsText.end()), clips.v));
    m_instances.push_back(m_object->play(AnimationImpl::getAnimationByName("walk", clips.v), 1.0f, true));
    m_instances.push_back(m_object->play(AnimationImpl::getAnimationByName("sway", clips.v), 1.0f, true));
    // Walk puts Body at (0, 0, 0) and sway at (4, 2, 0) at the start; half a second
    // on, (1, 0, 0) and (4, 2, 4).
    const struct {
        float dt;
        float at[3];
        float legDegrees;  // walk alone turns Leg about x
    } steps[] = {{0, {2, 1, 0}, 0}, {500, {2.5f, 1, 2}, 45}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.dt);
        m_object->advanceTime(s.dt);
        m_object->animate();
        const std::vector<float> t = Translation(body.get());
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(t[c], s.at[c], 0.001f) << c;
        const std::vector<float> m = Matrix(leg.get());
        const float radians = s.legDegrees * 3.14159265f / 180.0f;
        EXPECT_NEAR(m[5], std::cos(radians), 0.002f);
        EXPECT_NEAR(m[9], std::sin(radians), 0.002f);
    }
}

}  // namespace
