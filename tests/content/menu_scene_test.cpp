// The main menu's 3D scene in the game's pack, as the menu takes it: a World
// whose active camera is made for the 480 x 320 screen, the animation set with
// "world" and "go1", every track of both bound to a node of the scene, the two
// on channels of their own (the menu plays both at full weight, so a shared
// channel would blend them into each other), and every track ending where it
// starts, since the menu loops both from the moment it is built.
#include "MenuScene.h"

#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvGroup.h"
#include "game/animation/AnimationMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

namespace {

class MenuSceneData : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scene.ok()) << m_scene.error(); }
    MenuScene m_scene;
};

TEST_F(MenuSceneData, IsAWorldWithACameraForTheScreen) {
    SkvHandle* camera = nullptr;
    ASSERT_EQ(world_getActiveCamera(m_scene.world().get(), &camera), 0u);
    ASSERT_NE(camera, nullptr);
    float params[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t type = 0;
    EXPECT_EQ(camera_getProjectionParams(camera, 4, params, &type), 0u);
    velmorhandle_Release(camera);
    // The menu renders it as it is, without fitting it to the view.
    EXPECT_EQ(type, KV_PROJECTION_PERSPECTIVE);
    EXPECT_NEAR(params[1], 480.0f / 320.0f, 0.01f);
    EXPECT_GT(params[0], 20.0f);
    EXPECT_LT(params[0], 60.0f);
}

TEST_F(MenuSceneData, BothClipsPlayOnNodesOfTheSceneOnChannelsOfTheirOwn) {
    AnimatableVelmorObject& object = m_scene.object();
    ASSERT_TRUE(object.isBound());
    std::set<int> channels[2];
    const char* const names[2] = {"world", "go1"};
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(names[c]);
        const AnimationImpl* clip = m_scene.clip(names[c]);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->getTracksCount(), 0);
        for (int t = 0; t < clip->getTracksCount(); ++t) {
            const int ch = clip->getTrackTargetChannelIndex(t);
            ASSERT_GE(ch, 0);
            ASSERT_LT(ch, object.getChannelsCount());
            EXPECT_NE(object.getChannelNode(ch), nullptr) << "track " << t << " channel " << ch;
            EXPECT_EQ(object.getChannelKind(ch), clip->getTrackKind(t)) << "track " << t;
            channels[c].insert(ch);
        }
    }
    for (int ch : channels[1]) EXPECT_EQ(channels[0].count(ch), 0u) << "channel " << ch << " in both clips";
}

TEST_F(MenuSceneData, EveryTrackEndsWhereItStarts) {
    for (const char* name : {"world", "go1"}) {
        SCOPED_TRACE(name);
        const AnimationImpl* clip = m_scene.clip(name);
        ASSERT_NE(clip, nullptr);
        for (int t = 0; t < clip->getTracksCount(); ++t) {
            const int end = clip->getDuration(t);
            ASSERT_GT(end, 0);
            if (clip->getTrackKind(t) == 1) {
                Quaternion a, b;
                clip->getInterpolatedQuaternion(t, 0, &a);
                clip->getInterpolatedQuaternion(t, end, &b);
                // q and -q are one turn.
                const int sign = (int64_t{a.w} * b.w + int64_t{a.x} * b.x + int64_t{a.y} * b.y +
                                  int64_t{a.z} * b.z) < 0 ? -1 : 1;
                const int32_t d[4] = {a.w - sign * b.w, a.x - sign * b.x, a.y - sign * b.y, a.z - sign * b.z};
                for (int32_t v : d) EXPECT_LE(std::abs(v), 8) << "track " << t;
            } else {
                int a[3], b[3];
                clip->getInterpolatedVector(t, 0, a);
                clip->getInterpolatedVector(t, end, b);
                // Within a millimetre (20.12).
                for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(a[k] - b[k]), 4) << "track " << t;
            }
        }
    }
}

}  // namespace
