// The hunt's animals in the stand-in's world, on the game's pack: each species in
// turn in the demo figure's place, its clips cross-faded by the game's animation
// layer onto its bones, the buck in its largest rack, round to the first again;
// the demo figure back when they go.
#include "engine3d/host/CVelmor.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvObject3D.h"
#include "engine3d/scene/CkvTransform.h"
#include "engine3d/scene/CkvTransformable.h"
#include "game/CStandInAnimals.h"
#include "game/CStandInWorld.h"
#include "game/animation/Animation.h"
#include "game/animation/AnimationTransition.h"
#include "support/AppEnvironment.h"
#include "support/DemoPack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int kStepMs = 33;

int32_t IdOf(const char* name) { return CVelmor::GenerateUserID(name); }

bool Rendered(const QueryInterface& node) {
    uint8_t on = 0;
    node_isRenderingEnabled(node.get(), &on);
    return on != 0;
}

// The generic matrix of a node (where the animation layer writes a turn).
std::vector<float> Matrix(const Object3D& node) {
    std::vector<float> m(16, 0.0f);
    SkvHandle* t = nullptr;
    if (velmor_createObject(26, &t) == 0 && t) {
        transformable_getTransform(node.get(), t);
        transform_get(t, 16, m.data());
        velmorhandle_Release(t);
    }
    return m;
}

class StandInAnimals : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_pack.ok()) << m_pack.error();
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
        ASSERT_EQ(CStandInWorld::Load(), 1);
        m_world = CStandInWorld::GetWorld();
        m_figure = Node(m_world.find(IdOf(CStandInAnimals::kFigure)));
        ASSERT_FALSE(m_figure.isNull());
        ASSERT_EQ(m_animals.Start(m_world), 1);
    }
    void TearDown() override {
        m_animals.Free();
        m_figure = Node();
        m_world = World();
        CStandInWorld::Free();
        delete CVelmor::GetInstance();
    }
    // Runs the animals on by ms in frames of the host's step.
    void Run(int ms) {
        for (; ms > 0; ms -= kStepMs) m_animals.Update(ms < kStepMs ? ms : kStepMs);
    }
    // The clip the transition fades in (its last active one); empty when none.
    std::string Playing() const {
        const AnimationTransition* t = m_animals.GetTransition();
        if (!t) return "";
        std::string name;
        for (int i = 0; i < t->getDescriptors().size(); ++i) {
            const AnimationDescriptor& d = t->getDescriptors().elementAt(i);
            if (d.active && d.instance && d.instance->getAnimation()) name = d.instance->getAnimation()->getName();
        }
        return name;
    }

    AppEnvironment m_env{480, 320};
    DemoPack m_pack;
    World m_world;
    Node m_figure;
    CStandInAnimals m_animals;
};

TEST_F(StandInAnimals, EachSpeciesTakesTheFiguresPlaceInTurnAndTheFirstComesAgain) {
    EXPECT_FALSE(Rendered(m_figure)) << "the demo figure shows beside the animals";
    for (int turn = 0; turn <= CStandInAnimals::kSpeciesCount; ++turn) {
        const int index = turn % CStandInAnimals::kSpeciesCount;
        SCOPED_TRACE(index);
        ASSERT_EQ(m_animals.GetCurrent(), index);
        const CStandInAnimals::Species& s = CStandInAnimals::kSpecies[index];
        // The species' ground dummy is in the world, where the figure stands.
        const Node ground(m_world.find(IdOf(s.ground)));
        ASSERT_FALSE(ground.isNull());
        EXPECT_EQ(CkvObject3D::fromHandle(ground.get()), CkvObject3D::fromHandle(m_animals.GetFigure().get()));
        float at[3] = {}, figure[3] = {};
        ground.getParent().getTranslation(at);
        m_figure.getTranslation(figure);
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(at[k], figure[k]);
        // Only one species at a time.
        int32_t onStage = 0;
        group_getChildCount(ground.getParent().get(), &onStage);
        EXPECT_EQ(onStage, 1);
        if (index == 1) {
            // The buck wears the largest rack in its holder, in place of its own set.
            const Group holder(m_world.find(IdOf(CStandInAnimals::kAntlerHolder)));
            ASSERT_FALSE(holder.isNull());
            int32_t count = 0;
            group_getChildCount(holder.get(), &count);
            ASSERT_EQ(count, 1);
            SkvHandle* rack = nullptr;
            ASSERT_EQ(group_getChild(holder.get(), 0, &rack), 0u);
            int32_t id = 0;
            object3d_getUserID(rack, &id);
            velmorhandle_Release(rack);
            EXPECT_EQ(id, IdOf(CStandInAnimals::kWornAntlers));
        }
        Run(CStandInAnimals::kTurnMs);
    }
}

TEST_F(StandInAnimals, ATurnCrossFadesItsClipsOntoTheBones) {
    const CStandInAnimals::Species& doe = CStandInAnimals::kSpecies[0];
    const Object3D neck = m_world.find(IdOf("doe_neck"));
    ASSERT_FALSE(neck.isNull());
    const struct {
        int at;
        const char* clip;
    } turn[] = {{0, "idle1"},
                {CStandInAnimals::kFearAtMs, "fear_front"},
                {CStandInAnimals::kRunAtMs, doe.run},
                {CStandInAnimals::kDeathAtMs, doe.death}};
    int now = 0;
    std::vector<float> before = Matrix(neck);
    for (const auto& step : turn) {
        SCOPED_TRACE(step.clip);
        // Half-way between this clip's start and the next's.
        Run(step.at + 300 - now);
        now = step.at + 300;
        EXPECT_EQ(Playing(), step.clip);
        const std::vector<float> m = Matrix(neck);
        if (step.at > 0) {
            EXPECT_NE(m, before) << "the neck did not move";
        }
        before = m;
    }
}

TEST_F(StandInAnimals, TheDemoFigureComesBackWhenTheyGo) {
    const Node stage = m_animals.GetFigure().getParent();
    ASSERT_FALSE(stage.isNull());
    m_animals.Free();
    EXPECT_EQ(m_animals.GetCurrent(), -1);
    EXPECT_TRUE(Rendered(m_figure));
    EXPECT_TRUE(stage.getParent().isNull()) << "the stage is still in the world";
    EXPECT_TRUE(m_world.find(IdOf(CStandInAnimals::kSpecies[0].ground)).isNull());
}

}  // namespace
