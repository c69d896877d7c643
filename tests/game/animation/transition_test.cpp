// Transitions: fading clips in and out, removing the faded ones, the events passed
// on, and the replay bytes written and read back.
#include "AnimationFixtures.h"

#include <memory>

#include "game/animation/AnimationTransition.h"
#include "platform/resource/DataOutputStream.h"

namespace {

namespace Format = AnimationFormat;

// One name is longer than the 31 bytes a replay entry keeps, the other fills them exactly.
// Different letters keep the cut name from matching the other clip.
const std::string kLongName(40, 'n');
const std::string kLongestName(31, 'm');

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No scene: the channels have no nodes, which the transitions never need.
        const Bytes binding = WrittenBinding({{Format::kTranslation, {1, 2}}});
        std::vector<char> block(binding.begin(), binding.end());
        JDataInputStream in(block.data(), static_cast<int>(block.size()), JDataInputStream::kCurrentVersion);
        m_object = std::make_unique<AnimatableVelmorObject>(Group(), &in);
        ASSERT_TRUE(m_object->isBound());
        // A single key at zero is enough, since the tests look at weights, times and events, not
        // at the pose.
        const auto track = [](int channel) { return TrackOf(Format::kTranslation, channel, 1000, {0}, {{0, 0, 0}}); };
        LoadClips({ClipOf("idle1", 1000, {track(0)}, {{500, "blink"}}), ClipOf("run_fast", 1000, {track(0), track(1)}),
                   ClipOf(kLongName, 1000, {track(1)}), ClipOf(kLongestName, 1000, {track(1)})},
                  m_clips);
    }
    const AnimationDescriptor& Desc(int i) const { return m_transition->getDescriptors().elementAt(i); }
    int Count() const { return m_transition->getDescriptors().size(); }
    // The bytes are copied out because d refers to the buffer of the local stream, which ends with
    // this call. The underscore keeps the method from hiding the type Bytes.
    Bytes Bytes_(AnimationTransition& t) {
        DataOutputStream out;
        t.Serialize(out);
        const Vector<unsigned char>& d = out.GetData();
        return Bytes(d.data(), d.data() + d.size());
    }
    // Clip names in the bytes are looked up in m_clips. Empty input goes in as a null pointer with
    // length 0, which the shortest case of the damage test uses.
    bool Restore(AnimationTransition& t, const Bytes& bytes) {
        std::vector<char> block(bytes.begin(), bytes.end());
        JDataInputStream in(block.empty() ? nullptr : block.data(), static_cast<int>(block.size()),
                            JDataInputStream::kCurrentVersion);
        return t.DeSerialize(in, m_clips.v);
    }

    // The order matters: members are destroyed from the last to the first, so the transition goes
    // before the listener and the object it was given, and the clips go last.
    Clips m_clips;
    std::unique_ptr<AnimatableVelmorObject> m_object;
    EventLog m_log;
    std::unique_ptr<AnimationTransition> m_transition = nullptr;
};

TEST_F(TransitionTest, ClipsFadeInAndOutOverTheirBlendTime) {
    m_transition = std::make_unique<AnimationTransition>(m_object.get(), nullptr);
    AnimationInstance* walk = m_transition->startAnimation("idle1", m_clips.v, 1.0f, true, 400, 1.0f);
    ASSERT_NE(walk, nullptr);
    // The weight follows elapsed / blendTime: 100 of 400 ms gives 0.25, 300 gives 0.75. When the
    // target is reached, blendTime becomes -1 to mark that no fade is running, and a further
    // update changes nothing.
    const struct {
        int dt;
        float weight;
        int blendTime;
    } fadeIn[] = {{0, 0.0f, 400}, {100, 0.25f, 400}, {200, 0.75f, 400}, {100, 1.0f, -1}, {100, 1.0f, -1}};
    for (const auto& s : fadeIn) {
        m_transition->update(s.dt);
        EXPECT_FLOAT_EQ(Desc(0).currentWeight, s.weight) << s.dt;
        EXPECT_EQ(walk->getWeight(), static_cast<int>(s.weight * 4096)) << s.dt;
        EXPECT_EQ(Desc(0).blendTime, s.blendTime);
    }
    // stopAnimation alone fades out and keeps the clip, at 0, while it is active.
    m_transition->stopAnimation("idle1", 200);
    m_transition->update(100);
    EXPECT_FLOAT_EQ(Desc(0).currentWeight, 0.5f);
    m_transition->update(100);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(walk->getWeight(), 0);
    EXPECT_EQ(m_object->getChannelWeight(0), 0);
    // stopAllAnims clears the active flag: gone at the end of the next fade.
    m_transition->stopAllAnims(100);
    // The weight is already 0, yet the entry still waits out the fade: it is there after 50 of 100
    // ms and gone after the second 50.
    m_transition->update(50);
    EXPECT_EQ(Count(), 1);
    m_transition->update(50);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(m_object->getInstances().size(), 0);
}

TEST_F(TransitionTest, ABlendTimeOfZeroJumpsAndGoesAtTheNextUpdate) {
    m_transition = std::make_unique<AnimationTransition>(m_object.get(), nullptr);
    AnimationInstance* run = m_transition->startAnimation("run_fast", m_clips.v, 0.8f, false, 0, 2.0f);
    ASSERT_NE(run, nullptr);
    // The weight is in place before any update has run. The cast cuts 3276.8 down to 3276.
    EXPECT_EQ(run->getWeight(), static_cast<int>(0.8f * 4096));
    EXPECT_EQ(run->getSpeed(), 8192);
    EXPECT_FALSE(run->getLooped());
    // A name no clip has starts nothing.
    EXPECT_EQ(m_transition->startAnimation("death_2", m_clips.v, 1.0f, false, 0, 1.0f), nullptr);
    EXPECT_EQ(m_transition->GetAnimationByName("run_fast"), run);
    m_transition->stopAllAnims(0);
    // stopAllAnims removes nothing itself, even with a time of 0. The entry goes in update, for
    // which a step of 0 ms is enough.
    EXPECT_EQ(Count(), 1);
    m_transition->update(0);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(m_transition->GetAnimationByName("run_fast"), nullptr);
}

TEST_F(TransitionTest, EventsOfActiveClipsReachTheListenerButNotTheLoopsStartsAndEnds) {
    m_transition = std::make_unique<AnimationTransition>(m_object.get(), &m_log);
    m_transition->startAnimation("idle1", m_clips.v, 1.0f, true, 0, 1.0f);
    // 1200 units take the looping clip past its event at 500 and over its end at 1000. The
    // instance reports a start, the event, a finish and another start, of which the transition
    // lets just the event through.
    m_object->advanceTime(1200.0f);
    EXPECT_EQ(m_log.Take(), "blink ");
    m_transition->stopAllAnims(0);
    m_transition->update(0);
    // A clip that does not loop passes its start and end on.
    m_transition->startAnimation("idle1", m_clips.v, 1.0f, false, 0, 1.0f);
    m_object->advanceTime(1200.0f);
    EXPECT_EQ(m_log.Take(), "S blink F ");
    // One that stopAllAnims is fading out is no longer active: its events stay.
    AnimationInstance* fading = m_transition->startAnimation("idle1", m_clips.v, 1.0f, true, 0, 1.0f);
    m_transition->stopAllAnims(5000);
    // Rewinding makes "blink" at 500 due again within the 600 units that follow, so an empty log
    // shows that the event was held back and not merely out of reach. No update runs in between,
    // so the fade has not ended either.
    fading->setTime(0.0f);
    m_object->advanceTime(600.0f);
    EXPECT_EQ(m_log.Take(), "");
}

TEST_F(TransitionTest, ReplayBytesRoundTrip) {
    m_transition = std::make_unique<AnimationTransition>(m_object.get(), nullptr);
    // Nothing active: the single byte 0.
    EXPECT_EQ(Bytes_(*m_transition), Bytes{0});
    m_transition->startAnimation("idle1", m_clips.v, 1.0f, true, 400, 1.5f);
    m_transition->startAnimation("run_fast", m_clips.v, 0.5f, false, 0, 1.0f);
    m_transition->update(100);
    // Blending and clip time advance separately: update(100) brings the weight to 100 / 400, or
    // 1024 in 20.12, while advanceTime moves the clip by 120 * 1.5 = 180.
    m_object->advanceTime(120.0f);
    const Bytes bytes = Bytes_(*m_transition);
    // Per entry: looped, blend, target, current, start, elapsed, name, time, speed.
    const Bytes expectedFirst = BE().U8(2).U8(1).I32(400).I32(4096).I32(1024).I32(0).I32(100).Text("idle1")
                                    .I32(Fx(180)).I32(Fx(1.5)).b;
    // Without this check the range below could run past the end of bytes.
    ASSERT_GE(bytes.size(), expectedFirst.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(expectedFirst.size())), expectedFirst);

    AnimationTransition restored(m_object.get(), nullptr);
    ASSERT_TRUE(Restore(restored, bytes));
    ASSERT_EQ(restored.getDescriptors().size(), 2);
    const AnimationDescriptor& d = restored.getDescriptors().elementAt(0);
    EXPECT_EQ(d.blendTime, 400);
    EXPECT_EQ(d.elapsed, 100);
    EXPECT_FLOAT_EQ(d.targetWeight, 1.0f);
    EXPECT_FLOAT_EQ(d.currentWeight, 0.25f);
    EXPECT_EQ(d.instance->getTime(), Fx(180));
    EXPECT_TRUE(d.instance->getLooped());
    // Writing the restored state again covers the second entry too, which the checks above do not
    // look at field by field.
    EXPECT_EQ(Bytes_(restored), bytes);
}

TEST_F(TransitionTest, LongNamesAreCutWithoutShiftingTheFieldsAfterThem) {
    m_transition = std::make_unique<AnimationTransition>(m_object.get(), nullptr);
    m_transition->startAnimation(kLongName.c_str(), m_clips.v, 1.0f, false, 0, 1.0f);
    m_transition->startAnimation(kLongestName.c_str(), m_clips.v, 1.0f, false, 0, 1.0f);
    // This entry comes last and has its own speed and loop flag, so fields shifted by a badly cut
    // name before it would show up as wrong values here.
    m_transition->startAnimation("run_fast", m_clips.v, 0.5f, true, 0, 3.0f);
    const Bytes bytes = Bytes_(*m_transition);
    AnimationTransition restored(m_object.get(), nullptr);
    ASSERT_TRUE(Restore(restored, bytes));
    // The 40-byte name, cut to 31, names no clip and is skipped; the 31-byte name
    // and the entry after them come back whole.
    ASSERT_EQ(restored.getDescriptors().size(), 2);
    EXPECT_STREQ(restored.getDescriptors().elementAt(0).instance->getAnimation()->getName(), kLongestName.c_str());
    const AnimationDescriptor& run = restored.getDescriptors().elementAt(1);
    EXPECT_STREQ(run.instance->getAnimation()->getName(), "run_fast");
    EXPECT_EQ(run.instance->getSpeed(), Fx(3));
    EXPECT_TRUE(run.looped);
}

TEST_F(TransitionTest, DamagedReplayBytesStartNothing) {
    m_transition = std::make_unique<AnimationTransition>(m_object.get(), nullptr);
    m_transition->startAnimation("idle1", m_clips.v, 1.0f, true, 400, 1.5f);
    m_transition->startAnimation("run_fast", m_clips.v, 0.5f, false, 0, 1.0f);
    const Bytes bytes = Bytes_(*m_transition);
    // Every proper prefix is tried, from no bytes to all but the last one. A cut inside the second
    // entry must also discard the first, although that one was complete.
    for (size_t n = 0; n < bytes.size(); ++n) {
        AnimationTransition restored(m_object.get(), nullptr);
        EXPECT_FALSE(Restore(restored, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)))) << n;
        EXPECT_EQ(restored.getDescriptors().size(), 0) << n;
    }
    // The two instances are those of m_transition. One left on the object by a failed restore
    // would raise the count.
    EXPECT_EQ(m_object->getInstances().size(), 2);
}

}  // namespace
