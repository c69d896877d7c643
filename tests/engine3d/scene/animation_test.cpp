/*
 * Checks how keyframe sequences, controllers and tracks turn a world time into animated values,
 * partly on the engine objects and partly through the C interface. A controller maps world time to
 * sequence time, the sequence interpolates there and adds the weighted result to a buffer, and it
 * also reports how long that result holds; a track converts this validity back to world time.
 * Calls on engine objects that may leave run inside Internal, which turns the leave into a code to
 * compare, while C calls return public result codes. The engine has to be running before any of
 * these objects is made, and the objects have to be released before it stops.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine3d/scene/SceneObjects.h"

namespace {

// The validity a sequence reports when its value will not change again. A track turns it into
// INT32_MAX.
constexpr float kLargest = FLT_MAX;

// The engine is a member, so it outlives every local of a test body: a Fixture declared in a test
// releases its objects while the engine still runs.
class Animation : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(engine.initResult(), 0u); }
    EngineHarness engine;
};

// A non-zero code means the sampling left early. The validity then keeps its 0 and the values
// prove nothing, so tests check code first.
struct Sample {
    int32_t code = 0;
    std::vector<float> values;
    float validity = 0.0f;
};

// Samples the sequence through a track whose controller maps world time t to
// sequence time t (or as set up by the caller), into a zeroed buffer.
Sample SampleAt(CkvKeyframeSequence* s, CkvAnimationTrack* track, int32_t t, float weight = 1.0f, int32_t count = 4) {
    Sample r;
    // Sampling adds to what the buffer holds, so it must start at zero for the values to be the
    // sequence's own.
    std::vector<float> buffer(static_cast<size_t>(count), 0.0f);
    // This calls the sequence directly. The track only supplies its controller for the time
    // mapping; the weight comes from the caller.
    r.code = Internal([&] { r.validity = s->sample(t, track, count, buffer.data(), weight); });
    r.values = buffer;
    return r;
}

// Holds a sequence and a track with a default controller for the length of a test.
struct Fixture {
    CkvKeyframeSequence* sequence = nullptr;
    CkvAnimationTrack* track = nullptr;
    // Borrowed: the track's reference keeps the controller alive, so this pointer is good until
    // the destructor releases the track.
    CkvAnimationController* controller = nullptr;
    // Takes one reference on the sequence and one on the track. The track is not bound to the
    // sequence here; a test that samples through the track must call initialize on it first.
    explicit Fixture(CkvKeyframeSequence* s) : sequence(s) {
        Internal([&] {
            track = new CkvAnimationTrack();
            track->addRef();
            sequence->addRef();
            controller = new CkvAnimationController();
            track->setController(controller);
        });
    }
    ~Fixture() {
        track->release();
        sequence->release();
    }
    Sample at(int32_t t, float weight = 1.0f, int32_t count = 4) { return SampleAt(sequence, track, t, weight, count); }
};

// Building a sequence can leave, so it happens in a trap frame; a leave fails the test and returns
// null. The caller has to take a reference on the result, which Fixture does.
CkvKeyframeSequence* Sequence(int32_t interpolation, int32_t repeat, int32_t duration, int32_t components,
                              const std::vector<std::pair<int32_t, std::vector<float>>>& keys) {
    CkvKeyframeSequence* s = nullptr;
    EXPECT_EQ(Internal([&] { s = MakeSequence(interpolation, repeat, duration, components, keys); }), 0);
    return s;
}

// ---- Keyframe sequence ----

TEST_F(Animation, ScalarSamplingTable) {
    struct Case {
        const char* what;
        int32_t interpolation, repeat, duration;
        std::vector<std::pair<int32_t, std::vector<float>>> keys;
        int32_t time;
        // The validity is the sequence time for which the value stays the same; 0 means that it
        // may change at once.
        float value, validity;
    };
    // A ramp that rises by 0.01 per unit of time, so the expected value is the effective sequence
    // time divided by 100.
    const std::vector<std::pair<int32_t, std::vector<float>>> ramp = {{0, {0.0f}}, {1000, {10.0f}}};
    // In constant mode the time stops one unit short of the duration: with duration 1000, time
    // 5000 samples 999 and gives 9.99. In loop mode the time wraps, so -250 becomes 750. A looped
    // gap is interpolated from the last key to the first key of the next period: with keys at 100
    // and 600, time 800 lies 200 / 500 into the gap, giving 10 - 4 = 6, and time 50 counts as
    // 1050, 450 / 500 in, giving 1. Step mode holds the last value there instead.
    const Case cases[] = {
        {"constant inside", KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 2000, ramp, 500, 5.0f, 0.0f},
        {"constant before", KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 2000, ramp, -200, 0.0f, 200.0f},
        {"constant after last", KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 2000, ramp, 1500, 10.0f, kLargest},
        {"constant after duration", KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 2000, ramp, 5000, 10.0f, kLargest},
        {"duration cuts the ramp", KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 1000, ramp, 1000, 9.99f, 0.0f},
        {"duration cuts, far", KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 1000, ramp, 5000, 9.99f, 0.0f},
        {"loop second period", KV_INTERPOLATION_LINEAR, KV_REPEAT_LOOP, 1000, ramp, 1500, 5.0f, 0.0f},
        {"loop at the period", KV_INTERPOLATION_LINEAR, KV_REPEAT_LOOP, 1000, ramp, 1000, 0.0f, 0.0f},
        {"loop before zero", KV_INTERPOLATION_LINEAR, KV_REPEAT_LOOP, 1000, ramp, -250, 7.5f, 0.0f},
        {"loop gap after last", KV_INTERPOLATION_LINEAR, KV_REPEAT_LOOP, 1000, {{100, {0.0f}}, {600, {10.0f}}}, 800,
         6.0f, 0.0f},
        {"loop gap before first", KV_INTERPOLATION_LINEAR, KV_REPEAT_LOOP, 1000, {{100, {0.0f}}, {600, {10.0f}}}, 50,
         1.0f, 0.0f},
        {"loop step in the gap", KV_INTERPOLATION_STEP, KV_REPEAT_LOOP, 1000, {{100, {0.0f}}, {600, {10.0f}}}, 800,
         10.0f, 0.0f},
        {"step holds", KV_INTERPOLATION_STEP, KV_REPEAT_CONSTANT, 1000, {{0, {1.0f}}, {500, {2.0f}}}, 499, 1.0f, 0.0f},
        {"step at the last key", KV_INTERPOLATION_STEP, KV_REPEAT_CONSTANT, 1000, {{0, {1.0f}}, {500, {2.0f}}}, 500,
         2.0f, 0.0f},
        {"equal keys give a validity", KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 2000, {{0, {3.0f}}, {1000, {3.0f}}},
         200, 3.0f, 800.0f},
        {"single key", KV_INTERPOLATION_LINEAR, KV_REPEAT_LOOP, 1000, {{300, {4.0f}}}, 77, 4.0f, kLargest},
        {"single key constant", KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 1000, {{300, {4.0f}}}, 900, 4.0f, kLargest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sequence and track for each case keep any state prepared by an earlier sampling
        // out of the next one.
        Fixture f(Sequence(c.interpolation, c.repeat, c.duration, 1, c.keys));
        const Sample s = f.at(c.time);
        ASSERT_EQ(s.code, 0);
        EXPECT_FLOAT_EQ(s.values[0], c.value);
        EXPECT_FLOAT_EQ(s.validity, c.validity);
        EXPECT_EQ(s.values[1], 0.0f);  // one component only
    }
}

TEST_F(Animation, WeightScalesAndAccumulates) {
    Fixture f(Sequence(KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 2000, 2, {{0, {0.0f, 2.0f}}, {1000, {10.0f, 2.0f}}}));
    // The buffer starts at 1 to show that sampling adds. At time 500 the sequence holds 5 and 2;
    // with weight 0.5 the results are 1 + 2.5 = 3.5 and 1 + 1 = 2.
    std::vector<float> buffer = {1.0f, 1.0f, 0.0f, 0.0f};
    ASSERT_EQ(Internal([&] { f.sequence->sample(500, f.track, 4, buffer.data(), 0.5f); }), 0);
    EXPECT_FLOAT_EQ(buffer[0], 3.5f);
    EXPECT_FLOAT_EQ(buffer[1], 2.0f);
    // A narrower buffer takes only what fits.
    const Sample narrow = f.at(500, 1.0f, 1);
    ASSERT_EQ(narrow.values.size(), 1u);
    EXPECT_FLOAT_EQ(narrow.values[0], 5.0f);
}

TEST_F(Animation, WrappingValidRange) {
    // The range runs 2, 3, 0; keyframe 1 lies outside it and may be anything.
    Fixture f(Sequence(KV_INTERPOLATION_LINEAR, KV_REPEAT_LOOP, 400, 1,
                       {{300, {30.0f}}, {999, {-5.0f}}, {100, {10.0f}}, {200, {20.0f}}}));
    // A first index greater than the last is legal and makes the range wrap past the end of the
    // list. In range order the times are then 100, 200 and 300, which is ascending as required.
    ASSERT_EQ(Internal([&] { f.sequence->setValidRange(2, 0); }), 0);
    EXPECT_EQ(f.sequence->nextIndex(3), 0);
    EXPECT_EQ(f.sequence->nextIndex(4), 2);      // virtual index 4 is keyframe 0, the last of the range
    EXPECT_EQ(f.sequence->previousIndex(2), 0);  // before the first comes the last
    EXPECT_EQ(f.sequence->previousIndex(4), 3);
    // With a duration of 400 the gap runs from 300 to 500, the first key's time in the next
    // period. Time 350 is 50 / 200 into it, so the value falls from 30 to 25; time 50 counts as
    // 450 and gives 15; time 750 wraps to 350.
    const struct {
        int32_t time;
        float value;
    } cases[] = {{150, 15.0f}, {250, 25.0f}, {300, 30.0f}, {350, 25.0f}, {50, 15.0f}, {100, 10.0f}, {750, 25.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        const Sample s = f.at(c.time);
        ASSERT_EQ(s.code, 0);
        EXPECT_FLOAT_EQ(s.values[0], c.value);
    }
    // Changing the keyframe outside the range keeps the preparation; inside it
    // the next sampling checks the order again and finds it broken.
    const float v = 7.0f;
    ASSERT_EQ(Internal([&] { f.sequence->setKeyframe(1, 0, 1, &v); }), 0);
    EXPECT_EQ(f.at(150).code, 0);
    // Time 50 puts keyframe 3 before keyframe 2 at time 100. The setter accepts it, and only the
    // next sampling reports the broken order.
    ASSERT_EQ(Internal([&] { f.sequence->setKeyframe(3, 50, 1, &v); }), 0);
    EXPECT_EQ(f.at(150).code, KV_ERR_ILLEGAL_STATE);
}

TEST_F(Animation, KeyframeOrderAndDurationChecks) {
    Fixture f(Sequence(KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 1000, 1, {{0, {0.0f}}, {500, {1.0f}}, {400, {2.0f}}}));
    // Keyframe 2 at time 400 follows one at 500. Building the sequence succeeded because the order
    // is checked when sampling.
    EXPECT_EQ(f.at(100).code, KV_ERR_ILLEGAL_STATE);
    // Narrowing the range to keyframes 0 and 1 leaves the misplaced one out, so the same sequence
    // can be sampled: halfway between 0 and 1 is 0.5.
    ASSERT_EQ(Internal([&] { f.sequence->setValidRange(0, 1); }), 0);
    const Sample s = f.at(250);
    EXPECT_EQ(s.code, 0);
    EXPECT_FLOAT_EQ(s.values[0], 0.5f);
    // The last keyframe of the range lies beyond the duration.
    ASSERT_EQ(Internal([&] { f.sequence->setDuration(499); }), 0);
    ASSERT_EQ(Internal([&] { f.sequence->setValidRange(0, 1); }), 0);
    // Both setters accepted a duration of 499 with a key at 500; the conflict surfaces here.
    EXPECT_EQ(f.at(100).code, KV_ERR_ILLEGAL_STATE);
    // Without a duration nothing can be sampled.
    Fixture none(Sequence(KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 0, 1, {{0, {1.0f}}}));
    EXPECT_EQ(none.at(0).code, KV_ERR_ILLEGAL_STATE);
}

// Rotation in degrees of a quaternion stored as x, y, z, w. It holds only for rotations about z,
// where q[2] is the sine and q[3] the cosine of half the angle: equal values give 45 degrees from
// atan2, doubled to 90.
float Angle(const std::vector<float>& q) { return 2.0f * std::atan2(q[2], q[3]) * 57.29578f; }

TEST_F(Animation, SlerpNormalisesAndInterpolates) {
    const float h = std::sqrt(0.5f);
    // The first keyframe is no rotation with length 2 instead of 1, the second is 90 degrees about
    // z.
    Fixture f(Sequence(KV_INTERPOLATION_SLERP, KV_REPEAT_CONSTANT, 2000, 4,
                       {{0, {0.0f, 0.0f, 0.0f, 2.0f}}, {1000, {0.0f, 0.0f, h, h}}}));
    const Sample start = f.at(0);
    ASSERT_EQ(start.code, 0);
    EXPECT_NEAR(start.values[3], 1.0f, 1e-5f);  // normalised when prepared
    const Sample mid = f.at(500);
    // Halfway in time must be halfway in angle, and the result must keep unit length, which the
    // sum of squares below checks.
    EXPECT_NEAR(Angle(mid.values), 45.0f, 0.05f);
    EXPECT_NEAR(mid.values[0], 0.0f, 1e-6f);
    EXPECT_NEAR(mid.values[2] * mid.values[2] + mid.values[3] * mid.values[3], 1.0f, 1e-4f);
    EXPECT_EQ(mid.validity, 0.0f);
}

TEST_F(Animation, SplineUsesNeighbourTangents) {
    Fixture f(Sequence(KV_INTERPOLATION_SPLINE, KV_REPEAT_CONSTANT, 3000, 1,
                       {{0, {0.0f}}, {1000, {10.0f}}, {2000, {20.0f}}}));
    // The first keyframe is an end point (no tangent); the middle one's tangent
    // is half the difference of its neighbours: at u = 0.5 the value is
    // 0.5 * 10 - 0.125 * 10.
    const Sample s = f.at(500);
    ASSERT_EQ(s.code, 0);
    EXPECT_FLOAT_EQ(s.values[0], 3.75f);
    EXPECT_EQ(s.validity, 0.0f);
    EXPECT_FLOAT_EQ(f.at(1000).values[0], 10.0f);
    // Between the middle and the last keyframe: 0.5 * 10 + 0.5 * 20 gives 15, and the middle
    // tangent of 10 adds 0.125 * 10. The last keyframe is an end point and adds no tangent, hence
    // 16.25.
    EXPECT_FLOAT_EQ(f.at(1500).values[0], 16.25f);
}

TEST_F(Animation, SquadFollowsAUniformRotation) {
    // Keyframes every 45 degrees about z: the spline through them is the rotation itself.
    std::vector<std::pair<int32_t, std::vector<float>>> keys;
    for (int i = 0; i < 4; ++i) {
        // Quaternions hold half the rotation angle, so the step is 22.5 degrees in radians:
        // keyframe 1 is a turn of 45 degrees, keyframe 2 of 90.
        const float half = 0.3926991f * static_cast<float>(i);
        keys.push_back({i * 1000, {0.0f, 0.0f, std::sin(half), std::cos(half)}});
    }
    Fixture f(Sequence(KV_INTERPOLATION_SQUAD, KV_REPEAT_CONSTANT, 4000, 4, keys));
    const Sample at = f.at(1000);
    ASSERT_EQ(at.code, 0);
    EXPECT_NEAR(Angle(at.values), 45.0f, 0.01f);
    const Sample mid = f.at(1500);
    // Keyframes 1 and 2 both have neighbours on either side, so this segment is free of end
    // effects. Its middle lies between 45 and 90 degrees, at 67.5.
    EXPECT_NEAR(Angle(mid.values), 67.5f, 0.5f);
    EXPECT_EQ(mid.validity, 0.0f);
}

TEST_F(Animation, SequenceInterfaceChecks) {
    SkvHandle* h = nullptr;
    ASSERT_EQ(velmor_createObject(12, &h), 0u);
    // Spherical interpolation works on quaternions and so needs four components. The next two
    // calls fail on an empty keyframe list and an unknown interpolation type.
    EXPECT_EQ(keyframesequence_initialize(h, 2, 3, KV_INTERPOLATION_SLERP), 0x1000Du);
    EXPECT_EQ(keyframesequence_initialize(h, 0, 1, KV_INTERPOLATION_LINEAR), 0x1000Du);
    EXPECT_EQ(keyframesequence_initialize(h, 1, 1, 181), 0x1000Du);
    // Sizes past 32 bits are out of memory, whatever the component count.
    EXPECT_EQ(keyframesequence_initialize(h, 1, INT_MAX, KV_INTERPOLATION_LINEAR), 0x10001u);
    // The values alone would take 2 * 715827883 * 4 = 5726623064 bytes, more than 32 bits can
    // count; a wrapped product would pass for a small, valid size.
    EXPECT_EQ(keyframesequence_initialize(h, 2, 0x2AAAAAAB, KV_INTERPOLATION_SPLINE), 0x10001u);
    EXPECT_EQ(keyframesequence_initialize(h, INT_MAX, INT_MAX, KV_INTERPOLATION_SPLINE), 0x10001u);
    // The refused calls leave the handle usable, and the same object is initialised here.
    ASSERT_EQ(keyframesequence_initialize(h, 2, 3, KV_INTERPOLATION_LINEAR), 0u);
    const float v[3] = {1.0f, 2.0f, 3.0f};
    const float nan[3] = {1.0f, NAN, 3.0f};
    // These calls break one rule each: a negative time, no values, an index equal to the count, a
    // component count other than the sequence's 3, and a value that is not a number.
    EXPECT_EQ(keyframesequence_setKeyframe(h, 0, -1, 3, v), 0x1000Du);
    EXPECT_EQ(keyframesequence_setKeyframe(h, 0, 0, 3, nullptr), 0x1000Eu);
    EXPECT_EQ(keyframesequence_setKeyframe(h, 2, 0, 3, v), 0x10007u);
    EXPECT_EQ(keyframesequence_setKeyframe(h, 0, 0, 2, v), 0x1000Du);
    // The time 5 is a marker: had any part of this call been stored, reading keyframe 0 below
    // would return 5 instead of 0.
    EXPECT_EQ(keyframesequence_setKeyframe(h, 0, 5, 3, nan), 0x10006u);
    ASSERT_EQ(keyframesequence_setKeyframe(h, 1, 40, 3, v), 0u);
    float out[3] = {};
    int32_t time = -1;
    ASSERT_EQ(keyframesequence_getKeyframe(h, 1, 3, out, &time), 0u);
    EXPECT_EQ(time, 40);
    EXPECT_EQ(out[2], 3.0f);
    // The component count must match the sequence's when values are wanted. With a count of 0 and
    // no buffer, as in the next call, only the time is read.
    EXPECT_EQ(keyframesequence_getKeyframe(h, 0, 2, out, &time), 0x1000Du);
    EXPECT_EQ(keyframesequence_getKeyframe(h, 0, 0, nullptr, &time), 0u);
    EXPECT_EQ(time, 0);  // the NaN keyframe was refused whole
    EXPECT_EQ(keyframesequence_setDuration(h, 0), 0x1000Du);
    EXPECT_EQ(keyframesequence_setRepeatMode(h, 194), 0x1000Du);
    EXPECT_EQ(keyframesequence_setValidRange(h, 0, 2), 0x10007u);
    // First after last is accepted here and means a wrapping range; only indices outside the list
    // are refused.
    ASSERT_EQ(keyframesequence_setValidRange(h, 1, 0), 0u);
    // Starting at -1, a value no getter should produce here, reveals an output that was not
    // written.
    int32_t first = -1, last = -1, count = -1, components = -1, interpolation = -1;
    keyframesequence_getValidRangeFirst(h, &first);
    keyframesequence_getValidRangeLast(h, &last);
    keyframesequence_getKeyframeCount(h, &count);
    keyframesequence_getComponentCount(h, &components);
    keyframesequence_getInterpolationType(h, &interpolation);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(components, 3);
    EXPECT_EQ(interpolation, KV_INTERPOLATION_LINEAR);
    // Re-initialising with fewer keyframes keeps no first index past the list.
    ASSERT_EQ(keyframesequence_initialize(h, 1, 1, KV_INTERPOLATION_LINEAR), 0u);
    keyframesequence_getValidRangeFirst(h, &first);
    keyframesequence_getValidRangeLast(h, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    velmorhandle_Release(h);
}

// ---- Controller ----

TEST_F(Animation, ControllerActiveInterval) {
    CkvAnimationController c;
    // Until an interval is set, the controller is active even at the smallest time.
    EXPECT_TRUE(c.isActive(INT32_MIN));
    EXPECT_TRUE(c.isActive(123456));
    ASSERT_EQ(Internal([&] { c.setActiveInterval(100, 200); }), 0);
    const struct {
        int32_t t;
        // The interval includes its start and excludes its end, so 199 is inside and 200 is not.
        bool active;
    } cases[] = {{99, false}, {100, true}, {199, true}, {200, false}};
    for (const auto& k : cases) EXPECT_EQ(c.isActive(k.t), k.active) << k.t;
    // An end before the start is refused, and the earlier interval stays in force, as the start of
    // 100 shows.
    EXPECT_EQ(Internal([&] { c.setActiveInterval(10, 5); }), KV_ERR_ILLEGAL_ARGUMENT);
    EXPECT_EQ(c.getActiveIntervalStart(), 100);
}

TEST_F(Animation, ControllerInterface) {
    SkvHandle* h = nullptr;
    ASSERT_EQ(velmor_createObject(1, &h), 0u);
    ASSERT_EQ(animationcontroller_setSpeed(h, 2.0f, 0), 0u);
    // Anchors sequence time 10 at world time 1000. At speed 2, world time 1500 is 500 later and
    // gives 10 + 2 * 500 = 1010.
    ASSERT_EQ(animationcontroller_setPosition(h, 10.0f, 1000), 0u);
    float p = 0.0f;
    animationcontroller_getPosition(h, 1500, &p);
    EXPECT_FLOAT_EQ(p, 1010.0f);
    // A speed change keeps the position at that moment.
    ASSERT_EQ(animationcontroller_setSpeed(h, 1.0f, 1500), 0u);
    animationcontroller_getPosition(h, 1500, &p);
    EXPECT_FLOAT_EQ(p, 1010.0f);
    // From the new anchor, 1010 at world time 1500, speed 1 adds 500.
    animationcontroller_getPosition(h, 2000, &p);
    EXPECT_FLOAT_EQ(p, 1510.0f);
    int32_t ref = 0;
    animationcontroller_getRefWorldTime(h, &ref);
    EXPECT_EQ(ref, 1500);

    EXPECT_EQ(animationcontroller_setWeight(h, -0.5f), 0x1000Du);
    EXPECT_EQ(animationcontroller_setWeight(h, NAN), 0x10006u);
    EXPECT_EQ(animationcontroller_setSpeed(h, INFINITY, 0), 0x10006u);
    // Negative zero does not compare below zero, so it passes the check that refused -0.5, and its
    // sign is stored unchanged.
    ASSERT_EQ(animationcontroller_setWeight(h, -0.0f), 0u);
    float w = 1.0f;
    animationcontroller_getWeight(h, &w);
    EXPECT_TRUE(std::signbit(w));
    EXPECT_EQ(animationcontroller_setActiveInterval(h, 10, 5), 0x1000Du);
    ASSERT_EQ(animationcontroller_setActiveInterval(h, 5, 10), 0u);
    int32_t start = 0, end = 0;
    animationcontroller_getActiveIntervalStart(h, &start);
    animationcontroller_getActiveIntervalEnd(h, &end);
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 10);
    velmorhandle_Release(h);
}

TEST_F(Animation, LargeWorldTimesKeepLoopPrecision) {
    Fixture f(Sequence(KV_INTERPOLATION_LINEAR, KV_REPEAT_LOOP, 1000, 1, {{0, {0.0f}}, {1000, {10.0f}}}));
    // World time 7 now maps to sequence time 0, so 307 maps to 300 and gives a value of 3.
    f.controller->setPosition(0.0f, 7);
    const Sample near = f.at(7 + 300);
    const Sample far = f.at(7 + 25000000 + 300);
    ASSERT_EQ(far.code, 0);
    // The times differ by exactly 25000 loops, so the values must be equal, not just close. A
    // float cannot hold every whole number above 16777216, so the loops have to be removed before
    // the time becomes a float.
    EXPECT_EQ(far.values[0], near.values[0]);
    EXPECT_FLOAT_EQ(near.values[0], 3.0f);
    // At other speeds too: a quarter speed far out is still a quarter period in.
    f.controller->setSpeed(0.25f, 7);
    // At a quarter speed the added 100000000 covers 25000 whole loops, and the last 1000 advances
    // the sequence by 250, a value of 2.5.
    const Sample slow = f.at(7 + 100000000 + 1000);
    EXPECT_NEAR(slow.values[0], 2.5f, 0.01f);
    // Above speed 1 the removed world time must be whole periods of sequence time
    // at fractional speeds too; the phase is the true one to within a world
    // millisecond's worth.
    struct Fast {
        float speed;
        int32_t worldTime;
        float phase;  // (speed x world time) mod 1000
    };
    // Worked phases: 1.5 * 10001400 = 15002100 leaves 100, 2.5 * 10001400 = 25003500 leaves 500,
    // and 3 * 20000100 = 60000300 leaves 300.
    for (const Fast c : {Fast{1.5f, 10001400, 100.0f}, Fast{2.5f, 10001400, 500.0f}, Fast{3.0f, 20000100, 300.0f}}) {
        f.controller->setSpeed(1.0f, 0);
        f.controller->setPosition(0.0f, 0);
        // A speed change keeps the current position, so position 0 must be set at world time 0
        // first. Sequence time is then simply speed times world time, without leftovers from the
        // previous case.
        f.controller->setSpeed(c.speed, 0);
        const float s = f.controller->sequenceTime(c.worldTime, 1000);
        // The returned time may still contain whole periods, so it is reduced before the
        // comparison.
        EXPECT_NEAR(std::fmod(s, 1000.0f), c.phase, 1.0f) << "speed " << c.speed;
        const Sample fast = f.at(c.worldTime);
        ASSERT_EQ(fast.code, 0);
        // The ramp gains 10 over 1000 units, so the value is the phase divided by 100, and a
        // tolerance of 0.01 equals one unit of time.
        EXPECT_NEAR(fast.values[0], c.phase / 100.0f, 0.01f) << "speed " << c.speed;
    }
}

// ---- Track ----

TEST_F(Animation, TrackComponentCountTable) {
    struct Case {
        int32_t property, components;
        uint32_t result;
    };
    // Each property accepts particular component counts: orientation 4, scale 1 or 3, crop 2 or 4,
    // alpha 1. Morph weights pass with 7. The ids 255 and 277 are refused even with one component.
    const Case cases[] = {
        {KV_PROPERTY_ORIENTATION, 3, 0x1000Du}, {KV_PROPERTY_ORIENTATION, 4, 0u}, {KV_PROPERTY_SCALE, 1, 0u},
        {KV_PROPERTY_SCALE, 3, 0u},             {KV_PROPERTY_SCALE, 2, 0x1000Du}, {KV_PROPERTY_CROP, 2, 0u},
        {KV_PROPERTY_CROP, 4, 0u},              {KV_PROPERTY_CROP, 3, 0x1000Du},  {KV_PROPERTY_MORPH_WEIGHTS, 7, 0u},
        {KV_PROPERTY_TRANSLATION, 3, 0u},       {KV_PROPERTY_ALPHA, 1, 0u},       {KV_PROPERTY_ALPHA, 3, 0x1000Du},
        {255, 1, 0x1000Du},                     {277, 1, 0x1000Du},
    };
    for (const Case& c : cases) {
        // Packs both inputs into one number for the failure message: property 277 with 1 component
        // reads 27701.
        SCOPED_TRACE(c.property * 100 + c.components);
        SkvHandle* s = nullptr;
        SkvHandle* t = nullptr;
        ASSERT_EQ(velmor_createObject(12, &s), 0u);
        ASSERT_EQ(velmor_createObject(2, &t), 0u);
        // The sequence must have its component count before the track is initialised, because that
        // count is what the track checks.
        ASSERT_EQ(keyframesequence_initialize(s, 1, c.components, KV_INTERPOLATION_LINEAR), 0u);
        EXPECT_EQ(animationtrack_initialize(t, s, c.property), c.result);
        velmorhandle_Release(t);
        velmorhandle_Release(s);
    }
}

TEST_F(Animation, FactoryAndHandles) {
    for (int32_t id : {KV_CLASS_ANIMATION_CONTROLLER, KV_CLASS_ANIMATION_TRACK, KV_CLASS_KEYFRAME_SEQUENCE}) {
        // The factory returns the engine object itself rather than a handle, so it is given up
        // with addRef and release.
        IkvSerializable* o = kvFactoryCreate(id);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->getClassID(), id);
        o->addRef();
        o->release();
    }
    for (int32_t publicId : {1, 2, 12}) {
        SCOPED_TRACE(publicId);
        SkvHandle* h = nullptr;
        ASSERT_EQ(velmor_createObject(publicId, &h), 0u);
        EXPECT_EQ(velmor_getVLMCLSID(h), publicId);
        SkvHandle* same = nullptr;
        // A successful query answers with the same handle and one more reference, which needs its
        // own release.
        ASSERT_EQ(velmorhandle_QueryInterface(h, 19, &same), 0u);
        EXPECT_EQ(same, h);
        velmorhandle_Release(same);
        // An interface that these classes do not offer is answered with 3.
        EXPECT_EQ(velmorhandle_QueryInterface(h, 27, &same), 3u);
        // Every family's table starts with the object3d operations.
        EXPECT_EQ(h->table[KV_OBJECT3D_FIRST_SLOT], reinterpret_cast<TkvOperation>(&object3d_getUserID));
        // The end slot is exclusive, so the last shared operation sits one before it.
        EXPECT_EQ(h->table[KV_OBJECT3D_SLOT_END - 1], reinterpret_cast<TkvOperation>(&object3d_duplicate));
        velmorhandle_Release(h);
    }
    SkvHandle* c = nullptr;
    ASSERT_EQ(velmor_createObject(1, &c), 0u);
    // The controller's own operations come after the shared ones.
    EXPECT_EQ(c->table[28], reinterpret_cast<TkvOperation>(&animationcontroller_setSpeed));
    velmorhandle_Release(c);
    EXPECT_EQ(animationtrack_create(nullptr), 0x1000Eu);
}

TEST_F(Animation, TrackInterface) {
    SkvHandle* s = nullptr;
    SkvHandle* t = nullptr;
    SkvHandle* c = nullptr;
    ASSERT_EQ(velmor_createObject(12, &s), 0u);
    ASSERT_EQ(velmor_createObject(2, &t), 0u);
    ASSERT_EQ(velmor_createObject(1, &c), 0u);
    EXPECT_EQ(animationtrack_initialize(t, nullptr, KV_PROPERTY_ALPHA), 0x1000Eu);
    // A handle of the wrong class is an argument error, unlike a missing one, which is a null
    // error.
    EXPECT_EQ(animationtrack_initialize(t, c, KV_PROPERTY_ALPHA), 0x1000Du);
    ASSERT_EQ(keyframesequence_initialize(s, 1, 3, KV_INTERPOLATION_LINEAR), 0u);
    // A refused component count still binds the sequence and the property.
    EXPECT_EQ(animationtrack_initialize(t, s, KV_PROPERTY_ALPHA), 0x1000Du);
    int32_t property = 0;
    animationtrack_getTargetProperty(t, &property);
    EXPECT_EQ(property, KV_PROPERTY_ALPHA);
    // Initialising again replaces the earlier binding, so the refusal above does not spoil the
    // track.
    ASSERT_EQ(animationtrack_initialize(t, s, KV_PROPERTY_TRANSLATION), 0u);
    SkvHandle* got = nullptr;
    ASSERT_EQ(animationtrack_getController(t, &got), 0u);
    // A track without a controller is no error: the call succeeds and answers null.
    EXPECT_EQ(got, nullptr);
    animationtrack_setController(t, c);
    ASSERT_EQ(animationtrack_getController(t, &got), 0u);
    // Objects are compared by hash code, as the getter need not return the very handle that was
    // passed in. Each handle received carries a reference to release.
    EXPECT_EQ(velmor_getHashCode(got), velmor_getHashCode(c));
    velmorhandle_Release(got);
    ASSERT_EQ(animationtrack_getKeyframeSequence(t, &got), 0u);
    EXPECT_EQ(velmor_getHashCode(got), velmor_getHashCode(s));
    velmorhandle_Release(got);
    EXPECT_EQ(animationtrack_getKeyframeSequence(t, nullptr), 0x1000Eu);
    // The track keeps sequence and controller alive after their handles go.
    velmorhandle_Release(s);
    velmorhandle_Release(c);
    ASSERT_EQ(animationtrack_getKeyframeSequence(t, &got), 0u);
    int32_t components = 0;
    keyframesequence_getComponentCount(got, &components);
    // Reading the 3 components back shows that the sequence itself survived, not just a pointer to
    // it.
    EXPECT_EQ(components, 3);
    velmorhandle_Release(got);
    // Passing null detaches the controller.
    animationtrack_setController(t, nullptr);
    ASSERT_EQ(animationtrack_getController(t, &got), 0u);
    EXPECT_EQ(got, nullptr);
    velmorhandle_Release(t);
}

TEST_F(Animation, TrackValidityInWorldTime) {
    // Equal keyframes hold their value until the next one.
    Fixture f(Sequence(KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 1000, 1, {{0, {3.0f}}, {300, {3.0f}}}));
    // The track samples its own sequence, so it must be bound first; the fixture does not do this.
    ASSERT_EQ(Internal([&] { f.track->initialize(f.sequence, KV_PROPERTY_ALPHA); }), 0);
    float buffer[4] = {};
    int32_t v = 0;
    // At half speed, world time 400 is sequence time 200. The next key at 300 is 100 away, which
    // takes 200 of world time.
    f.controller->setSpeed(0.5f, 0);
    ASSERT_EQ(Internal([&] { v = f.track->sample(400, 4, buffer, 1.0f); }), 0);
    buffer[0] = 0.0f;
    EXPECT_EQ(v, 200);  // 100 units of sequence time at half speed
    f.controller->setSpeed(1.0f, 0);
    // Position 0.25 at world time 0 leaves 300 - 0.25 = 299.75 until the next key.
    f.controller->setPosition(0.25f, 0);
    ASSERT_EQ(Internal([&] { v = f.track->sample(0, 4, buffer, 1.0f); }), 0);
    EXPECT_EQ(v, 299);  // 299.75 truncated
    buffer[0] = 0.0f;
    Fixture g(Sequence(KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 1000, 1, {{0, {3.0f}}, {1, {3.0f}}}));
    ASSERT_EQ(Internal([&] { g.track->initialize(g.sequence, KV_PROPERTY_ALPHA); }), 0);
    g.controller->setPosition(0.25f, 0);
    // Only 0.75 remains before the key at 1. Rounding down makes the track ask again too early
    // rather than hold a value too long.
    ASSERT_EQ(Internal([&] { v = g.track->sample(0, 4, buffer, 1.0f); }), 0);
    EXPECT_EQ(v, 0);  // 0.75 truncated
    buffer[0] = 0.0f;
    ASSERT_EQ(Internal([&] { v = g.track->sample(5000, 4, buffer, 1.0f); }), 0);
    EXPECT_EQ(v, INT32_MAX);  // past the last keyframe nothing changes any more
    // An inactive controller adds nothing.
    g.controller->setActiveInterval(0, 10);
    buffer[0] = 0.0f;
    // Time 10 is the excluded end of the interval. The buffer was cleared first, so a contribution
    // of 3 would show.
    ASSERT_EQ(Internal([&] { v = g.track->sample(10, 4, buffer, 1.0f); }), 0);
    EXPECT_EQ(v, INT32_MAX);
    EXPECT_EQ(buffer[0], 0.0f);
}

}  // namespace
