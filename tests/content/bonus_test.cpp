// The bonus round of the built pack as the hunt builds it: for Mexico and each
// area, the world with its long-lens camera and the round's pet template, the
// pets copied from it and bound by the round's binding, their clips from the
// round's animations; every pet waits below the field, pops up on a spot of its
// own with its kill zone on its head, and a hit leaves it where it stood. Then
// the replay's bullet.
#include "BonusRound.h"

#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/scene/CkvCamera.h"
#include "support/AppEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using bonus::Entry;

float Distance(const float a[3], const float b[3]) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

bool HoldsAMesh(const Node& node) {
    SkvHandle* buffer = nullptr;
    if (node.isNull() || mesh_getVertexBuffer(node.get(), &buffer) != 0 || !buffer) return false;
    const QueryInterface held(buffer);
    return true;
}

class BonusWorld : public ::testing::TestWithParam<Entry> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_pack.ok()) << m_pack.error();
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
    }
    void TearDown() override {
        m_round.reset();
        delete CVelmor::GetInstance();
    }

    AppEnvironment m_env{480, 320};
    DemoPack m_pack;
    std::unique_ptr<bonus::Round> m_round;
};

TEST_P(BonusWorld, PetsWaitBelowTheFieldAndPopUpOnSpotsOfTheirOwn) {
    const Entry e = GetParam();
    m_round = std::make_unique<bonus::Round>(e);
    bonus::Round& round = *m_round;
    std::string why;
    ASSERT_TRUE(round.Build(why)) << why;

    // The long lens the round's camera looks through.
    SkvHandle* active = nullptr;
    ASSERT_EQ(world_getActiveCamera(round.world().get(), &active), 0u);
    ASSERT_NE(active, nullptr);
    const Camera camera{QueryInterface(active)};
    float projection[4] = {};
    EXPECT_EQ(camera.getProjectionParams(projection), KV_PROJECTION_PERSPECTIVE);
    EXPECT_NEAR(projection[0], 10.0f, 0.01f);

    const std::string kind = e.kind;
    const std::string spot = kind + "_spot";
    std::vector<std::array<float, 3>> heads;
    for (int i = 0; i < e.count; ++i) {
        SCOPED_TRACE(bonus::PopUpOf(e, i));
        // The copy holds the pet's kill zone and tagging dummy, each a pick target.
        const Node zone = round.Find(i, "kill_zoneTransform");
        const Node tag = round.Find(i, "tagging_dummyTransform");
        ASSERT_FALSE(zone.isNull());
        ASSERT_FALSE(tag.isNull());
        EXPECT_TRUE(HoldsAMesh(round.Find(i, "kill_zoneTransform_mesh")));
        EXPECT_TRUE(HoldsAMesh(round.Find(i, "tagging_dummyTransform_mesh")));
        // The binding finds every node of the round's clips in the copy.
        AnimatableVelmorObject& skin = round.skin(i);
        ASSERT_TRUE(skin.isBound());
        for (int ch = 0; ch < skin.getChannelsCount(); ++ch) EXPECT_NE(skin.getChannelNode(ch), nullptr) << ch;

        // Waiting, the pet lies deep below the field.
        float at[3];
        ASSERT_TRUE(bonus::WorldPoint(zone, round.world(), at));
        EXPECT_LT(at[2], -1.0f);

        // Up, its head is just above the field, on a spot no other pet takes, and
        // its kill zone sits in its head.
        ASSERT_TRUE(round.PopUp(i, round.clips()(bonus::PopUpOf(e, i))->getDuration() / 2));
        ASSERT_TRUE(bonus::WorldPoint(zone, round.world(), at));
        EXPECT_GT(at[2], 0.05f);
        EXPECT_LT(at[2], 0.6f);
        EXPECT_LT(std::fabs(at[0]), 3.0f);
        EXPECT_LT(std::fabs(at[1]), 1.0f);
        float head[3];
        ASSERT_TRUE(bonus::WorldPoint(round.Find(i, kind + "_head"), round.world(), head));
        EXPECT_LT(Distance(at, head), 0.02f);
        float body[3], hips[3];
        ASSERT_TRUE(bonus::WorldPoint(tag, round.world(), body));
        ASSERT_TRUE(bonus::WorldPoint(round.Find(i, kind + "_body"), round.world(), hips));
        EXPECT_LT(Distance(body, hips), 0.05f);
        for (const auto& other : heads) EXPECT_GT(Distance(at, other.data()), 0.3f);
        heads.push_back({at[0], at[1], at[2]});
    }

    // Every pop-up moves the pet's spot; no hit does, so a hit pet falls where it stood.
    int spotChannel = -1;
    AnimatableVelmorObject& skin = round.skin(0);
    for (int ch = 0; ch < skin.getChannelsCount(); ++ch)
        if (skin.getChannelKind(ch) == 0 && bonus::IdOf(spot) == [&] {
                int32_t id = 0;
                object3d_getUserID(skin.getChannelNode(ch), &id);
                return id;
            }())
            spotChannel = ch;
    ASSERT_GE(spotChannel, 0);
    const auto moves = [&](const AnimationImpl* clip) {
        for (int t = 0; t < clip->getTracksCount(); ++t)
            if (clip->getTrackTargetChannelIndex(t) == spotChannel) return true;
        return false;
    };
    for (int i = 0; i < e.count; ++i) EXPECT_TRUE(moves(round.clips()(bonus::PopUpOf(e, i)))) << i;
    const std::vector<std::string> hits =
        kind == "prairie_dog" ? std::vector<std::string>{"death_1", "death_2"} : std::vector<std::string>{"death"};
    for (const std::string& hit : hits) {
        const AnimationImpl* clip = round.clips()(hit);
        ASSERT_NE(clip, nullptr) << hit;
        EXPECT_FALSE(moves(clip)) << hit;
    }

    // The template itself is hidden.
    uint8_t shown = 1;
    node_isRenderingEnabled(round.dummy().get(), &shown);
    EXPECT_EQ(shown, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryRound, BonusWorld, ::testing::ValuesIn(bonus::kEntries),
                         [](const ::testing::TestParamInfo<Entry>& info) { return std::string(info.param.name); });

// The bullet a kill's replay follows: a group of its own under the scene's root,
// holding a small mesh.
TEST(BonusBullet, IsAGroupHoldingASmallMesh) {
    AppEnvironment env(480, 320);
    DemoPack pack;
    ASSERT_TRUE(pack.ok()) << pack.error();
    {
        const Object3D root(CVelmor::GetInstance()->LoadM3GResource(0x03000557));
        ASSERT_FALSE(root.isNull());
        const Group bullet(root.find(bonus::IdOf("bulletTransform")));
        ASSERT_FALSE(bullet.isNull());
        EXPECT_FALSE(bullet.getParent().isNull());
        const Node mesh(bullet.find(bonus::IdOf("bullet_mesh")));
        SkvHandle* buffer = nullptr;
        ASSERT_EQ(mesh_getVertexBuffer(mesh.get(), &buffer), 0u);
        const QueryInterface held(buffer);
        int32_t vertices = 0;
        vertexbuffer_getVertexCount(buffer, &vertices);
        EXPECT_GT(vertices, 24);
        EXPECT_LT(vertices, 400);
    }
    delete CVelmor::GetInstance();
}

}  // namespace
