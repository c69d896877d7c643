// The game context's loading of clips and animatable objects from a pack written
// by mkpack's builder, with streams from mkanim's library: what each answers for
// data that is there, missing, of another kind or damaged, and what it leaves in
// the caller's vector and pointer.
#include "../hunt/HuntFixture.h"
#include "../hunt/HuntPack.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/AnimationFormat.h"
#include "game/animation/AnimationInstance.h"
#include "game/data/HKHelper.h"
#include "support/AppEnvironment.h"
#include "tools/mkanim/AnimStream.h"

#include <memory>

namespace {

namespace Format = AnimationFormat;

// The ids under which SetUp stores its entries. kMissing is the one it never stores.
enum : int {
    kClips = 0x03000363,
    kBinding = 0x03000392,
    kCutClips = 0x0300050C,
    kOddBinding = 0x030001E8,
    kShortBinding = 0x0300019B,
    kPicture = 0x03000173,
    kMissing = 0x0300022F,
};

// One clip for each name, in the given order. Each has a single translation track on channel 0,
// the channel that BindingStream binds. A failed write is reported but does not stop the test, so
// the caller still gets whatever out holds.
std::vector<uint8_t> ClipsStream(const std::vector<std::string>& names) {
    mkanim::AnimSet set;
    for (const std::string& name : names) {
        mkanim::Clip c;
        c.name = name;
        c.end = 100;
        mkanim::Track t;
        t.kind = Format::kTranslation;
        t.channel = 0;
        t.duration = 100;
        // x runs from 0 to 10 over 100 units of time, so halfway through it stands at 5, the value
        // ObjectAndClipsTogether reads back.
        t.keys = {{0.0, {0, 0, 0, 0}}, {100.0, {10, 0, 0, 0}}};
        c.tracks = {t};
        set.clips.push_back(c);
    }
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(mkanim::WriteAnimStream(set, out, error)) << error;
    return out;
}

std::vector<uint8_t> BindingStream() {
    std::vector<uint8_t> out;
    std::string error;
    // The channel is bound by the user id made from "Mover", the name SetUp gives the child node.
    // The two spellings must match, or the object would not find that node.
    EXPECT_TRUE(mkanim::WriteBindingStream({{Format::kTranslation, {CVelmor::GenerateUserID("Mover")}}}, out, error))
        << error;
    return out;
}

class GameContextLoading : public ::testing::Test {
protected:
    void SetUp() override {
        m_pack.Data(kClips, ClipsStream({"walk", "run"}));
        m_pack.Data(kBinding, BindingStream());
        std::vector<uint8_t> cut = ClipsStream({"walk"});
        // Three bytes short of its only clip, so the header still reads but the stream ends too
        // early.
        cut.resize(cut.size() - 3);
        m_pack.Data(kCutClips, cut);
        // One group of a kind that does not exist.
        m_pack.Data(kOddBinding, {0x00, 0x01, 0x00, 0x01, 0x0C, 0x00, 0x00, 0x00, 0x01});
        // Two channels declared, one bound before the end.
        m_pack.Data(kShortBinding, {0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01});
        m_pack.Image(kPicture, 2, 2, 0xFFFFFFFF);
        ASSERT_TRUE(m_pack.Open());
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
        m_root = m_objects.New(kGroupClass, "Root");
        m_mover = m_objects.Child(m_root, kGroupClass, "Mover");
        // A clip the caller had before, which every load keeps.
        std::vector<uint8_t> earlier = ClipsStream({"earlier"});
        // The stream takes a char pointer, hence the copy. bytes must live until load has
        // returned.
        std::vector<char> bytes(earlier.begin(), earlier.end());
        JDataInputStream in(bytes.data(), static_cast<int>(bytes.size()), JDataInputStream::kCurrentVersion);
        ASSERT_TRUE(AnimationImpl::load(&in, m_anims));
    }
    // Takes things down in the reverse order of SetUp: clips, objects, the CVelmor instance, the
    // pack. GoogleTest runs this even after a failed ASSERT in SetUp, so each step may meet a
    // half-built fixture.
    void TearDown() override {
        SAFE_DELETE_VECTOR(m_anims);
        m_objects.Release();
        delete CVelmor::GetInstance();
        m_pack.Close();
    }
    Group RootGroup() const {
        QueryInterface held;
        held = m_root;
        return Group(held);
    }
    // Back to the clip the caller had before.
    void KeepEarlier() {
        // Stops at index 0, the earlier clip, and does nothing when that is alone. Each clip is
        // deleted before its pointer leaves the vector, as nothing could reach it afterwards.
        while (m_anims.size() > 1) {
            delete m_anims.lastElement();
            m_anims.removeElementAt(m_anims.size() - 1);
        }
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int i = 0; i < m_anims.size(); ++i) names.push_back(m_anims.elementAt(i)->getName());
        return names;
    }

    // Declared first, so it is built before the pack and the objects and destroyed after them.
    AppEnvironment m_env{480, 320};
    HuntPack m_pack;
    EngineObjects m_objects;
    Vector<AnimationImpl*> m_anims;
    SkvHandle* m_root = nullptr;
    SkvHandle* m_mover = nullptr;
};

TEST_F(GameContextLoading, ClipsAreAppendedOnlyFromAWholeStream) {
    const struct {
        int id;
        bool loaded;
        std::vector<std::string> names;
    } cases[] = {
        {kClips, true, {"earlier", "walk", "run"}},
        {kCutClips, false, {"earlier"}},
        {kPicture, false, {"earlier"}},
        {kMissing, false, {"earlier"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(HKHelper::LoadAnims(m_anims, c.id), c.loaded);
        // The whole list is compared in order, so a failed load that left even one clip behind
        // would show up here.
        EXPECT_EQ(Names(), c.names);
        // Each row has to start from the earlier clip alone, or the names of one row would run
        // into the next.
        KeepEarlier();
    }
}

TEST_F(GameContextLoading, AnObjectIsMadeOnlyOverAGroupWithAWholeBinding) {
    // A marker that is neither null nor an object. A failed call must leave it in place, which
    // also tells "not written" from "set to null". It must never be dereferenced or deleted.
    AnimatableVelmorObject* const untouched = reinterpret_cast<AnimatableVelmorObject*>(&m_anims);
    const struct {
        bool group;
        int binding;
        bool made;
    } cases[] = {
        {true, kBinding, true}, {false, kBinding, false}, {true, kMissing, false},
        {true, kOddBinding, false}, {true, kShortBinding, false}, {true, kPicture, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " " << c.binding);
        AnimatableVelmorObject* object = untouched;
        EXPECT_EQ(HKHelper::CreateAnimatableObject(c.group ? RootGroup() : Group(), &object, c.binding), c.made);
        // Leaves the pass before the unique_ptr below takes the pointer, which would otherwise
        // delete the marker.
        if (!c.made) {
            EXPECT_EQ(object, untouched);
            continue;
        }
        std::unique_ptr<AnimatableVelmorObject> made(object);
        ASSERT_EQ(made->getChannelsCount(), 1);
        // Both handles are turned into objects first, so the check is that they name the same
        // node, whatever the handles themselves are.
        EXPECT_EQ(CkvObject3D::fromHandle(made->getChannelNode(0)), CkvObject3D::fromHandle(m_mover));
    }
}

// Both are done whichever fails; true only when both succeed.
TEST_F(GameContextLoading, ObjectAndClipsTogether) {
    const struct {
        int binding, clips;
        bool answer, made;
        int count;
    } cases[] = {
        {kBinding, kClips, true, true, 3},
        {kMissing, kClips, false, false, 3},
        {kBinding, kCutClips, false, true, 1},
        {kOddBinding, kMissing, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.binding << " " << c.clips);
        // Trimmed at the start of a pass and not at its end, because the continue below would skip
        // a later call.
        KeepEarlier();
        AnimatableVelmorObject* object = nullptr;
        EXPECT_EQ(HKHelper::createAnimObjAndLoadAnims(RootGroup(), &object, m_anims, c.binding, c.clips), c.answer);
        // The caller owns the object even when the answer is false: with kBinding and kCutClips
        // the clips fail but the object is made. With no object this holds null.
        std::unique_ptr<AnimatableVelmorObject> made(object);
        EXPECT_EQ(made != nullptr, c.made);
        // 3 is the earlier clip with walk and run; 1 is the earlier clip alone.
        EXPECT_EQ(m_anims.size(), c.count);
        if (!made || c.count == 1) continue;
        // The object plays what was loaded onto the group's node.
        AnimationInstance* walk = made->play(AnimationImpl::getAnimationByName("walk", m_anims), 1.0f, false);
        ASSERT_NE(walk, nullptr);
        // The time has to move before animate puts the pose on the node: 50 of 100 at speed 1
        // gives x = 10 * 50 / 100 = 5.
        made->advanceTime(50.0f);
        made->animate();
        float t[3] = {};
        transformable_getTranslation(m_mover, t);
        EXPECT_NEAR(t[0], 5.0f, 1e-3f);
        // The instance is the test's to delete. It goes while the object that played it still
        // lives, as made is destroyed at the end of the pass.
        walk->stop();
        delete walk;
    }
}

}  // namespace
