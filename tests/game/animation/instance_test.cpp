// Playing instances: advancing with speed and looping, the events they fire, their
// weight in the object's channel sums, and stopping.
#include "AnimationFixtures.h"

#include <memory>

namespace {

namespace Format = AnimationFormat;

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 1000 units long, events at 250 and 750; tracks on channels 0 and 2, and
        // one on a channel the object does not have.
        LoadClips({ClipOf("walk", 1000,
                          {TrackOf(Format::kTranslation, 0, 1000, {0}, {{0, 0, 0}}),
                           TrackOf(Format::kScale, 2, 1000, {0}, {{1, 1, 1}}),
                           TrackOf(Format::kScale, 7, 1000, {0}, {{1, 1, 1}})},
                          {{250, "a"}, {750, "b"}}),
                   ClipOf("plain", 1000, {TrackOf(Format::kTranslation, 0, 1000, {0}, {{0, 0, 0}})})},
                  m_clips);
    }
    AnimationInstance* Play(int clip, bool looped, AnimationListener* listener = nullptr) {
        AnimationInstance* i = m_object.play(m_clips[clip], 1.0f, looped);
        i->setListener(listener);
        m_owned.push_back(i);
        return i;
    }
    // Instances are their owner's to stop and free.
    void TearDown() override {
        for (AnimationInstance* i : m_owned) {
            i->stop();
            delete i;
        }
    }
    Clips m_clips;
    RecordingObject m_object{3};
    std::vector<AnimationInstance*> m_owned;
};

TEST_F(InstanceTest, SpeedZeroNeverAdvancesNorFires) {
    EventLog log;
    AnimationInstance* i = Play(0, true, &log);
    i->setSpeed(0);
    i->advanceTime(Fx(600));
    EXPECT_EQ(i->getTime(), 0);
    EXPECT_EQ(log.Take(), "");
}

TEST_F(InstanceTest, ALoopingInstanceFiresItsEventsInTheFirstPassAndStartedAndFinishedAtEveryWrap) {
    EventLog log;
    AnimationInstance* i = Play(0, true, &log);
    const struct {
        double dt;          // units
        const char* events;
        double time;        // units after the step
    } steps[] = {
        {100, "S ", 100},
        {200, "a ", 300},
        {800, "b F S ", 100},  // past the end: the rest of the step goes on from 0
        {1000, "F S ", 100},   // the keyframe events do not come again
        {2500, "F S F S ", 600},
    };
    for (const auto& s : steps) {
        i->advanceTime(Fx(s.dt));
        EXPECT_EQ(log.Take(), s.events) << s.dt;
        EXPECT_EQ(i->getTime(), Fx(s.time)) << s.dt;
    }
    // setTime sets the next event again: the first at or after the time.
    i->setTime(260.0f);
    EXPECT_EQ(i->getNextEvent(), 1);
    i->setTime(200.0f);
    EXPECT_EQ(i->getNextEvent(), 0);
    i->advanceTime(Fx(600));
    EXPECT_EQ(log.Take(), "a b ");
    i->setTime(0.0f);
    i->advanceTime(Fx(300));
    EXPECT_EQ(log.Take(), "S a ");
}

TEST_F(InstanceTest, AnInstanceThatDoesNotLoopFinishesOnceAndStaysAtItsEnd) {
    EventLog log;
    AnimationInstance* i = Play(0, false, &log);
    i->advanceTime(Fx(1200));
    EXPECT_EQ(log.Take(), "S a b F ");
    EXPECT_EQ(i->getTime(), Fx(1000));
    i->advanceTime(Fx(10));
    EXPECT_EQ(log.Take(), "");
    EXPECT_EQ(i->getTime(), Fx(1000));
    EXPECT_FALSE(i->isStopped());
    EXPECT_EQ(i->getWeight(), 4096);
}

TEST_F(InstanceTest, SpeedScalesTheStepAndBackwardPlayWrapsWhenLooping) {
    AnimationInstance* fast = Play(1, false);
    fast->setSpeed(Fx(2.5));
    fast->advanceTime(Fx(100));
    EXPECT_EQ(fast->getTime(), Fx(250));

    AnimationInstance* back = Play(1, true);
    back->setSpeed(-4096);
    back->advanceTime(Fx(100));
    // Wrapped to one 20.12 step before the end, then on by the rest.
    EXPECT_EQ(back->getTime(), Fx(900) - 1);

    AnimationInstance* backOnce = Play(1, false);
    backOnce->setSpeed(-4096);
    backOnce->advanceTime(Fx(100));
    EXPECT_EQ(backOnce->getTime(), Fx(-100));
}

TEST_F(InstanceTest, ALongStepWrapsAsOftenAsItMust) {
    EventLog log;
    AnimationInstance* i = Play(1, true, &log);
    // A hundred turns in one step, as a loop rather than a hundred nested calls.
    i->advanceTime(Fx(100500));
    std::string expected = "S ";
    for (int k = 0; k < 100; ++k) expected += "F S ";
    EXPECT_EQ(log.Take(), expected);
    EXPECT_EQ(i->getTime(), Fx(500));

    // A clip one 20.12 step long played backward would wrap to where it started
    // for ever: the advance ends instead.
    AnimationImpl tiny(nullptr, nullptr, 0, 1, 0);
    AnimationInstance* t = m_object.play(&tiny, 1.0f, true);
    m_owned.push_back(t);
    t->setSpeed(-4096);
    t->advanceTime(Fx(1));
    EXPECT_LT(t->getTime(), 1);
    t->stop();  // before the clip goes
}

TEST_F(InstanceTest, WeightsGoIntoTheChannelSumsAndStopTakesThemOut) {
    AnimationInstance* a = Play(0, true);  // weight 1.0 on channels 0 and 2
    a->setWeight(0.5f);
    EXPECT_EQ(m_object.getChannelWeight(0), 2048);
    EXPECT_EQ(m_object.getChannelWeight(1), 0);
    EXPECT_EQ(m_object.getChannelWeight(2), 2048);
    AnimationInstance* b = Play(1, true);  // channel 0 only
    b->setWeight(0.25f);
    EXPECT_EQ(m_object.getChannelWeight(0), 3072);
    ASSERT_EQ(m_object.getInstances().size(), 2);

    a->stop();
    EXPECT_TRUE(a->isStopped());
    EXPECT_EQ(a->getAnimation(), nullptr);
    EXPECT_EQ(m_object.getChannelWeight(0), 1024);
    EXPECT_EQ(m_object.getChannelWeight(2), 0);
    EXPECT_EQ(m_object.getInstances().size(), 1);
    // Once stopped, nothing changes any more.
    a->setWeight(1.0f);
    a->setTime(50.0f);
    a->advanceTime(Fx(10));
    a->stop();
    EXPECT_EQ(m_object.getChannelWeight(0), 1024);
    EXPECT_EQ(a->getTime(), 0);
}

// A listener that stops the instance it hears from.
class Stopper : public AnimationListener {
public:
    void eventListener(const AnimationEvent&, AnimationInstance* i) override { i->stop(); }
};

TEST_F(InstanceTest, AnInstanceStoppedWhileTheObjectAdvancesLeavesTheOthersToAdvance) {
    Stopper stopper;
    AnimationInstance* first = Play(1, true, &stopper);
    AnimationInstance* second = Play(1, true);
    m_object.advanceTime(100.0f);
    EXPECT_TRUE(first->isStopped());
    EXPECT_EQ(second->getTime(), Fx(100));
    EXPECT_EQ(m_object.getInstances().size(), 1);
}

TEST_F(InstanceTest, InstancesOutliveTheirObjectSafely) {
    auto object = std::make_unique<RecordingObject>(3);
    std::unique_ptr<AnimationInstance> i(object->play(m_clips[0], 1.0f, false));
    object.reset();
    EXPECT_EQ(i->getObject(), nullptr);
    i->setWeight(0.5f);
    i->stop();
    EXPECT_TRUE(i->isStopped());
}

}  // namespace
