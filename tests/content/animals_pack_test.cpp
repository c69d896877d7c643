// The animals of the built pack as the hunt takes them: each species' model
// loaded by the engine wrapper, with the nodes the hunt finds in it by name or
// by number; its clips, every one the species plays; and its binding, each
// channel on a node of the model. The antler sets, each under its own dummy.
#include "engine3d/host/CVelmor.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvObject3D.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/data/HKHelper.h"
#include "support/AppEnvironment.h"
#include "support/DemoPack.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The kill zones (the second the special one) and the vital zones.
const int32_t kZoneIds[] = {0x0D00E3A3, 0x0B5A2BAD, 0x1682D7CC, 0x01D83784};

const std::vector<std::string> kIdleAndFear = {"idle1", "idle2", "idle3", "fear_front", "fear_left", "fear_right"};
const std::vector<std::string> kTricks = {"run_away", "hit_front", "hit_left", "hit_right", "hit_back"};

// Keeps the parts in order and does not drop repeats. The order is of no account to the test,
// which looks each name up by itself.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The 18 clips the deer-like species share: 6 idle and fear clips, 7 for movement and 5 tricks.
// Plain deaths are left out because their number differs: the doe adds 2 and so plays 20, the buck
// adds 4 and plays 22.
std::vector<std::string> DeerSet() {
    return Join({kIdleAndFear,
                 {"run_fast", "run_wounded", "death_on_run", "hit_on_run_down", "jump", "dodge_left", "dodge_right"},
                 kTricks});
}

struct Species {
    const char* name;
    // Resource ids in the pack: model goes to Load, the other two to the call that builds the
    // animated object.
    uint32_t model, clips, binding;
    const char* ground;
    // Clips that must be present by name; a clip in the pack that is not listed here goes
    // unnoticed.
    std::vector<std::string> plays;
};

// GoogleTest finds this overload through the argument's type and prints the species' name in
// failures; without it the struct would be shown as raw bytes.
void PrintTo(const Species& s, std::ostream* os) { *os << s.name; }

std::vector<Species> AllSpecies() {
    const std::vector<std::string> fourDeaths = {"death", "death_2", "death_3", "death_4"};
    const std::vector<std::string> bear = Join({kIdleAndFear, {"run", "death", "death_on_run", "run_away"}});
    return {
        {"doe", 0x03000438, 0x03000363, 0x03000392, "Dummy_deer_groundTransform", Join({DeerSet(), {"death", "death_2"}})},
        {"buck", 0x03000173, 0x0300050C, 0x030001E8, "Dummy_deer_groundTransform", Join({DeerSet(), fourDeaths})},
        {"moose", 0x0300022F, 0x030004EF, 0x0300019B, "Dummy_deer_groundTransform", Join({DeerSet(), fourDeaths})},
        {"bear", 0x030002CB, 0x0300042C, 0x03000248, "Dummy_bear_groundTransform", bear},
        {"black_bear", 0x03000107, 0x03000406, 0x030004DE, "Dummy_bear_groundTransform", bear},
        {"big_horn", 0x030003EA, 0x030002CA, 0x0300028F, "Dummy_deer_groundTransform", Join({DeerSet(), fourDeaths})},
        {"antelope", 0x030002E6, 0x030003F8, 0x0300036C, "Dummy_antelope_groundTransform",
         Join({DeerSet(), fourDeaths})},
        {"turkey", 0x03000228, 0x030002C5, 0x030002A6, "Dummy_deer_groundTransform",
         Join({kIdleAndFear, {"run_fast", "run_wounded", "death", "death_2", "death_on_run"}, kTricks})},
    };
}

int32_t IdOf(const char* name) { return CVelmor::GenerateUserID(name); }

class PackedModel : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_pack.ok()) << m_pack.error();
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
    }
    // GoogleTest runs this even after a fatal failure in SetUp, so the instance may be null here,
    // which delete accepts. The handles and the animated object are locals of the test body and
    // are gone by now; the environment and the pack, as members, outlive this call.
    void TearDown() override {
        SAFE_DELETE_VECTOR(m_clips);
        delete CVelmor::GetInstance();
    }
    // The model's scene as the hunt loads it: its root.
    static Group Load(uint32_t id) {
        const QueryInterface root(CVelmor::GetInstance()->LoadM3GResource(id));
        return Group(root);
    }

    AppEnvironment m_env{480, 320};
    DemoPack m_pack;
    // Filled by the test through HKHelper. The fixture owns the clips so that they are freed even
    // when an ASSERT leaves the test early.
    Vector<AnimationImpl*> m_clips;
};

// The parameter is mixed in here and not in PackedModel, so the antler test can use the same
// fixture without one.
class PackedAnimal : public PackedModel, public ::testing::WithParamInterface<Species> {};

TEST_P(PackedAnimal, HoldsWhatTheHuntFindsAndPlaysEveryClipOnIt) {
    const Species& s = GetParam();
    const Group root = Load(s.model);
    ASSERT_FALSE(root.isNull());
    // The hunt hangs the ground dummy on the stand and finds the rest under it.
    const Group ground(root.find(IdOf(s.ground)));
    ASSERT_FALSE(ground.isNull()) << s.ground;
    std::vector<int32_t> found = {IdOf("tagging_dummyTransform")};
    found.insert(found.end(), std::begin(kZoneIds), std::end(kZoneIds));
    if (std::string(s.name) == "buck") found.push_back(IdOf("Player01 Dummy_antlersTransform"));
    // The search starts at the ground dummy, so a node elsewhere in the model counts as missing.
    // EXPECT lets one run report every missing id.
    for (int32_t id : found) EXPECT_FALSE(Group(ground.find(id)).isNull()) << std::hex << id;

    AnimatableVelmorObject* made = nullptr;
    ASSERT_TRUE(HKHelper::createAnimObjAndLoadAnims(ground, &made, m_clips, static_cast<int>(s.binding),
                                                    static_cast<int>(s.clips)));
    // Takes over the raw pointer at once, so the later ASSERTs cannot leak the object.
    const std::unique_ptr<AnimatableVelmorObject> object(made);
    ASSERT_GT(object->getChannelsCount(), 0);
    for (int ch = 0; ch < object->getChannelsCount(); ++ch) EXPECT_NE(object->getChannelNode(ch), nullptr) << ch;
    for (const std::string& name : s.plays) {
        const AnimationImpl* clip = AnimationImpl::getAnimationByName(name.c_str(), m_clips);
        // Fatal because the clip is dereferenced next; the species' remaining clips are then not
        // checked.
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->getDuration(), 0.0f) << name;
        // Every track drives a channel of the binding, of its own kind.
        ASSERT_GT(clip->getTracksCount(), 0) << name;
        for (int t = 0; t < clip->getTracksCount(); ++t) {
            const int ch = clip->getTrackTargetChannelIndex(t);
            // Fatal because the index is used on the next line: with 10 channels, 9 is the last
            // one accepted.
            ASSERT_LT(ch, object->getChannelsCount()) << name << " track " << t;
            EXPECT_EQ(clip->getTrackKind(t), object->getChannelKind(ch)) << name << " track " << t;
        }
    }
}

// The species' name becomes the test's suffix, as in black_bear, so it must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Species, PackedAnimal, ::testing::ValuesIn(AllSpecies()),
                         [](const ::testing::TestParamInfo<Species>& info) { return std::string(info.param.name); });

TEST_F(PackedModel, TheAntlerSetsEachHangUnderTheirDummy) {
    const Group root = Load(0x0300046B);
    ASSERT_FALSE(root.isNull());
    for (const char* name : {"Dummy_antlers1Transform", "Dummy_antlers2Transform", "Dummy_antlers3Transform"}) {
        const Group set(root.find(IdOf(name)));
        ASSERT_FALSE(set.isNull()) << name;
        // Starts at zero so that a call that writes no count fails the check below.
        int32_t children = 0;
        group_getChildCount(set.get(), &children);
        EXPECT_GE(children, 1) << name << " holds no rack";
    }
}

}  // namespace
