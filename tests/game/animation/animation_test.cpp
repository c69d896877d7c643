// Keyframe clips: the animation stream as the game reads it (values of every kind
// and both packings, the key-time step of long clips, damaged streams), sampling
// at and between keys, and the event list.
#include "AnimationFixtures.h"

#include <cmath>

namespace {

namespace Format = AnimationFormat;

// A stream of one clip "c" from start to end with one track of the kind and key
// bytes as given (the caller writes scale and bias where the kind has them).
Bytes OneTrackStream(int packing, int32_t start, int32_t end, uint8_t kind, int keys, const Bytes& keyData,
                     uint8_t looped = 0, int32_t duration = 0) {
    BE s;
    s.I32(0).U8(static_cast<uint8_t>(packing)).I16(1);
    s.Text("c").I32(start).I32(end).I16(0).I16(1);
    s.I16(0).U8(kind).I32(duration ? duration : end - start).U8(looped).I16(keys);
    s.b.insert(s.b.end(), keyData.begin(), keyData.end());
    return s.b;
}

TEST(AnimationStreamTest, ValuesOfEveryKindAndPacking) {
    const struct {
        const char* what;
        int packing;
        uint8_t kind;
        Bytes keyData;  // one key at time 0
        int32_t expected[4];  // x, y, z (w last for orientation)
    } cases[] = {
        // Translation: float values plus the bias; the scale word is not applied.
        {"translation", 2, Format::kTranslation,
         BE().F32(3.0f).F32(0.5f).I16(0).F32(1.25f).F32(-2.0f).F32(0.0f).b, {Fx(1.75), Fx(-1.5), Fx(0.5)}},
        // Scale: bias + scale x p, p a byte over 127 or a short over 32767.
        {"scale, bytes", 1, Format::kScale, BE().F32(2.0f).F32(1.0f).I16(0).U8(127).U8(0xC0).U8(0).b,
         {Fx(3.0), -32, Fx(1.0)}},
        {"scale, shorts", 2, Format::kScale, BE().F32(2.0f).F32(1.0f).I16(0).I16(32767).I16(-32767).I16(0).b,
         {Fx(3.0), Fx(-1.0), Fx(1.0)}},
        // Orientation: packed w, x, y, z with no scale or bias.
        {"orientation, bytes", 1, Format::kOrientation, BE().I16(0).U8(127).U8(0).U8(0).U8(0x81).b,
         {0, 0, -4096, 4096}},
        {"orientation, shorts", 2, Format::kOrientation, BE().I16(0).I16(0).I16(32767).I16(0).I16(0).b,
         {4096, 0, 0, 0}},
        // A scalar kind (camera near distance).
        {"scalar, shorts", 2, Format::kCameraNear, BE().F32(10.0f).F32(20.0f).I16(0).I16(-32767).b, {Fx(10.0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clips clips;
        ASSERT_TRUE(LoadStream(OneTrackStream(c.packing, 0, 100, c.kind, 1, c.keyData), clips.v));
        ASSERT_EQ(clips.size(), 1);
        const AnimationImpl* clip = clips[0];
        EXPECT_EQ(clip->getTrackKind(0), c.kind);
        if (c.kind == Format::kOrientation) {
            Quaternion q = {0, 0, 0, 0};
            clip->getInterpolatedQuaternion(0, 0, &q);
            EXPECT_EQ(q.x, c.expected[0]);
            EXPECT_EQ(q.y, c.expected[1]);
            EXPECT_EQ(q.z, c.expected[2]);
            EXPECT_EQ(q.w, c.expected[3]);
        } else if (Format::IsVectorKind(c.kind)) {
            int v[3] = {};
            clip->getInterpolatedVector(0, 0, v);
            EXPECT_EQ(v[0], c.expected[0]);
            EXPECT_EQ(v[1], c.expected[1]);
            EXPECT_EQ(v[2], c.expected[2]);
        } else {
            EXPECT_EQ(clip->getInterpolatedValue(0, 0), c.expected[0]);
        }
    }
}

// Key times are 16-bit steps: of one unit up to a length of 65535 units, of
// length / 65535 beyond; the steps of translation, orientation and scale are cut
// to whole units, those of the scalar kinds keep their fraction.
TEST(AnimationStreamTest, LongClipsStoreKeyTimesInLongerSteps) {
    const struct {
        int32_t length;
        uint8_t kind;
        uint16_t stored;
        int32_t time20;  // the second key's 20.12 time
    } cases[] = {
        {65535, Format::kTranslation, 1000, 1000 * 4096},
        {65535, Format::kCameraFieldOfView, 1000, 1000 * 4096},
        {131070, Format::kTranslation, 1000, 2000 * 4096},
        {131070, Format::kCameraFieldOfView, 3, 6 * 4096},
        // A step of 1.5000076 units: one whole unit, or 6144 in 20.12.
        {98303, Format::kScale, 1, 4096},
        {98303, Format::kCameraFar, 1, 6144},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << ", kind " << int(c.kind));
        const bool scalar = Format::IsScalarKind(c.kind);
        BE keys;
        if (c.kind == Format::kTranslation) {
            keys.F32(1.0f).F32(0.0f).I16(0).F32(0).F32(0).F32(0).I16(c.stored).F32(10).F32(10).F32(10);
        } else {
            keys.F32(5.0f).F32(5.0f).I16(0);
            for (int i = 0; i < (scalar ? 1 : 3); ++i) keys.I16(-32767);
            keys.I16(c.stored);
            for (int i = 0; i < (scalar ? 1 : 3); ++i) keys.I16(32767);
        }
        Clips clips;
        ASSERT_TRUE(LoadStream(OneTrackStream(2, 0, c.length, c.kind, 2, keys.b), clips.v));
        const int32_t last = Fx(10.0);
        const auto sample = [&](int t) {
            if (scalar) return clips[0]->getInterpolatedValue(0, t);
            int v[3] = {};
            clips[0]->getInterpolatedVector(0, t, v);
            return v[0];
        };
        EXPECT_EQ(sample(c.time20), last);
        EXPECT_LT(sample(c.time20 - 1), last);
    }
}

class SamplingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Translation x: 0 at 0, 10 at 100, 40 at 200; a looped copy; a scalar; and a
        // quaternion track from the identity to a half turn about z stored on the far
        // hemisphere (w -0.7071, z -0.7071), which has a negative dot product.
        const float h = 0.70710678f;
        LoadClips({ClipOf("walk", 200,
                          {TrackOf(Format::kTranslation, 0, 200, {0, 100, 200}, {{0, 1, 2}, {10, 1, 2}, {40, 1, 2}}),
                           TrackOf(Format::kTranslation, 0, 200, {0, 100, 200}, {{0, 1, 2}, {10, 1, 2}, {40, 1, 2}}),
                           TrackOf(Format::kOrientation, 1, 200, {0, 200}, {{1, 0, 0, 0}, {-h, 0, 0, -h}}),
                           TrackOf(Format::kCameraFieldOfView, 2, 200, {0, 100}, {{30}, {60}})})},
                  m_clips);
        // Make the second translation track looped by hand: the tool writes none.
        BE keys;
        keys.F32(1).F32(0).I16(0).F32(0).F32(0).F32(0).I16(100).F32(10).F32(0).F32(0).I16(200).F32(40).F32(0).F32(0);
        ASSERT_TRUE(LoadStream(OneTrackStream(2, 0, 200, Format::kTranslation, 3, keys.b, 1, 200), m_looped.v));
    }
    int X(const AnimationImpl* clip, int track, int time) {
        int v[3] = {-1, -1, -1};
        clip->getInterpolatedVector(track, time, v);
        return v[0];
    }
    Clips m_clips;
    Clips m_looped;
};

TEST_F(SamplingTest, VectorsAndScalarsAtAndBetweenKeys) {
    const AnimationImpl* clip = m_clips[0];
    const struct {
        int time;
        int x;
    } cases[] = {
        {-5000, 0},                // before the first key: the first value
        {0, 0},                    // exactly at keys: their values
        {Fx(100), Fx(10)},
        {Fx(200), Fx(40)},
        {Fx(900), Fx(40)},         // after the last key: the last value
        {Fx(50), Fx(5)},           // between: linear in 20.12
        {Fx(150), Fx(25)},
        {Fx(125), Fx(17.5)},
        // The fraction is 20.12 of the span: 1/4096 of a unit past a key is still the
        // key's value; 100/4096 past it is a fraction of 1/4096, which adds 30/4096.
        {Fx(100) + 1, Fx(10)},
        {Fx(100) + 100, Fx(10) + 30},
    };
    for (const auto& c : cases) EXPECT_EQ(X(clip, 0, c.time), c.x) << c.time;
    EXPECT_EQ(clip->getInterpolatedValue(3, Fx(50)), Fx(45));
    EXPECT_EQ(clip->getInterpolatedValue(3, Fx(150)), Fx(60));
    // Out of range or of the wrong shape: the output stays as it was.
    int v[3] = {7, 7, 7};
    clip->getInterpolatedVector(9, 0, v);
    EXPECT_EQ(v[0], 7);
    clip->getInterpolatedVector(3, 0, v);  // a scalar track has no y and z
    EXPECT_EQ(v[0], 7);
}

TEST_F(SamplingTest, LoopedTracksWrapAndNegativeTimesTakeTheFirstKey) {
    const AnimationImpl* looped = m_looped[0];
    const struct {
        int time;
        int x;
    } cases[] = {
        {Fx(250), Fx(5)},    // 250 wraps to 50
        {Fx(400), 0},        // a whole number of turns: the first key
        {Fx(-50), 0},        // the remainder keeps the sign: before the first key
        {Fx(-350), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(X(looped, 0, c.time), c.x) << c.time;
    // The unlooped track holds its last value instead.
    EXPECT_EQ(X(m_clips[0], 0, Fx(250)), Fx(40));
}

TEST_F(SamplingTest, QuaternionsTakeTheShorterWay) {
    Quaternion q = {0, 0, 0, 0};
    m_clips[0]->getInterpolatedQuaternion(2, 0, &q);
    EXPECT_EQ(q.w, 4096);
    // Halfway the far-hemisphere key is negated first: a quarter of a half turn
    // (cos 22.5 degrees = 0.924, sin 0.383), not the way through the other side.
    m_clips[0]->getInterpolatedQuaternion(2, Fx(100), &q);
    EXPECT_NEAR(q.w / 4096.0, 0.9239, 0.002);
    EXPECT_NEAR(q.z / 4096.0, 0.3827, 0.002);
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
    // At a key exactly: the stored value, not normalised or negated.
    m_clips[0]->getInterpolatedQuaternion(2, Fx(200), &q);
    EXPECT_LT(q.w, 0);
    EXPECT_LT(q.z, 0);
}

TEST(AnimationStreamTest, ClipsEventsAndNamesComeThrough) {
    Clips clips;
    LoadClips({ClipOf("idle1", 1000, {TrackOf(Format::kTranslation, 0, 1000, {0}, {{1, 2, 3}})},
                      {{100, "step_l"}, {600, "step_r"}}),
               ClipOf("run_fast", 70000, {}), ClipOf("", 5, {})},
              clips);
    EXPECT_STREQ(clips[0]->getName(), "idle1");
    EXPECT_FLOAT_EQ(clips[0]->getDuration(), 1000.0f);
    EXPECT_EQ(clips[0]->getDuration(0), Fx(1000));
    EXPECT_EQ(clips[0]->getTrackTargetChannelIndex(0), 0);
    ASSERT_EQ(clips[0]->getEventsCount(), 2);
    EXPECT_FLOAT_EQ(clips[0]->getEventTime(1), 600.0f);
    EXPECT_STREQ(clips[0]->getEventName(0), "step_l");
    EXPECT_EQ(clips[1]->getTracksCount(), 0);
    EXPECT_EQ(clips[2]->getVelmorID(), 0);
    EXPECT_EQ(AnimationImpl::getAnimationByName("run_fast", clips.v), clips[1]);
    EXPECT_EQ(AnimationImpl::getAnimationByVelmorID(CVelmor::GenerateUserID("idle1"), clips.v), clips[0]);
    EXPECT_EQ(AnimationImpl::getAnimationByName("death", clips.v), nullptr);
}

TEST(AnimationStreamTest, AnUnknownKindKeepsItsTrackWithoutValues) {
    Clips clips;
    ASSERT_TRUE(LoadStream(OneTrackStream(2, 0, 10, 40, 3, {}), clips.v));
    EXPECT_EQ(clips[0]->getTracksCount(), 1);
    EXPECT_FALSE(Format::IsKnownKind(clips[0]->getTrackKind(0)));
    EXPECT_EQ(clips[0]->getInterpolatedValue(0, 0), 0);
    // A clip count of 0 or less reads nothing more and appends nothing.
    EXPECT_TRUE(LoadStream(BE().I32(0).U8(2).I16(-3).b, clips.v));
    EXPECT_EQ(clips.size(), 1);
}

// A stream of two clips with events and tracks of several kinds, for the damage
// cases below.
Bytes SoundStream() {
    mkanim::AnimSet set;
    set.clips = {ClipOf("a", 500,
                        {TrackOf(Format::kTranslation, 0, 500, {0, 500}, {{0, 0, 0}, {1, 2, 3}}),
                         TrackOf(Format::kOrientation, 1, 500, {0, 250}, {{1, 0, 0, 0}, {0, 1, 0, 0}})},
                        {{10, "e1"}, {20, "e2"}}),
                 ClipOf("b", 80000, {TrackOf(Format::kVisibility, 2, 80000, {0, 70000}, {{0}, {1}})})};
    return Written(set);
}

TEST(AnimationStreamTest, EveryCutOfAStreamFailsAndLeavesTheClipsAsTheyWere) {
    const Bytes sound = SoundStream();
    Clips clips;
    ASSERT_TRUE(LoadStream(sound, clips.v));
    ASSERT_EQ(clips.size(), 2);
    AnimationImpl* const first = clips[0];
    for (size_t n = 0; n < sound.size(); ++n) {
        const Bytes cut(sound.begin(), sound.begin() + static_cast<long>(n));
        EXPECT_FALSE(LoadStream(cut, clips.v)) << n << " bytes";
        ASSERT_EQ(clips.size(), 2) << n << " bytes";
    }
    EXPECT_EQ(clips[0], first);
}

TEST(AnimationStreamTest, DamagedCountsAndTimesAreRefused) {
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"two clips promised, one present",
         BE().I32(0).U8(2).I16(2).Text("a").I32(0).I32(10).I16(0).I16(0).b},
        {"a name without its NUL", BE().I32(0).U8(2).I16(1).U8('a').U8('b').U8('c').U8('d').U8('e').U8('f').U8('g')
                                       .U8('h').U8('i').U8('j').U8('k').U8('l').U8('m').b},
        {"an end past the 20.12 range", BE().I32(0).U8(2).I16(1).Text("a").I32(0).I32(600000).I16(0).I16(0).b},
        {"a length past the 20.12 range",
         BE().I32(0).U8(2).I16(1).Text("a").I32(-500000).I32(500000).I16(0).I16(0).b},
        {"more events than bytes", BE().I32(0).U8(2).I16(1).Text("a").I32(0).I32(10).I16(9).I32(1).Text("e").I16(0).b},
        {"an event name without its NUL", BE().I32(0).U8(2).I16(1).Text("a").I32(0).I32(10).I16(1).I32(1).U8('e')
                                              .U8('x').U8(0).U8(0).b},
        {"more tracks than bytes", BE().I32(0).U8(2).I16(1).Text("a").I32(0).I32(10).I16(0).I16(300).I16(0).b},
        {"a negative key count", OneTrackStream(2, 0, 10, Format::kScale, -1, BE().F32(1).F32(0).b)},
        {"keys past the end", OneTrackStream(2, 0, 10, Format::kScale, 100, BE().F32(1).F32(0).I16(0).I16(1).I16(1)
                                                                                .I16(1).b)},
        {"a duration past the 20.12 range", OneTrackStream(2, 0, 10, Format::kScale, 0, BE().F32(1).F32(0).b, 0, 999999)},
    };
    for (const auto& c : cases) {
        Clips clips;
        EXPECT_FALSE(LoadStream(c.bytes, clips.v)) << c.what;
        EXPECT_EQ(clips.size(), 0) << c.what;
    }
}

TEST(AnimationEventsTest, AddedEventsKeepTheListAscending) {
    const struct {
        std::vector<std::pair<float, const char*>> adds;
        const char* order;
    } cases[] = {
        {{{5, "a"}, {1, "b"}, {3, "c"}}, "b c a "},
        {{{1, "a"}, {3, "b"}, {5, "c"}}, "a b c "},
        // Equal times keep the order they were added in.
        {{{2, "b"}, {1, "a"}, {2, "c"}, {0.5f, "first"}}, "first a b c "},
    };
    for (const auto& c : cases) {
        AnimationImpl clip(nullptr, nullptr, 0, 4096, 0);
        for (const auto& add : c.adds) clip.addEvent(add.first, add.second);
        std::string order;
        for (int i = 0; i < clip.getEventsCount(); ++i) order += std::string(clip.getEventName(i)) + " ";
        EXPECT_EQ(order, c.order);
    }
    // setEvents replaces the list with copies of the first count.
    AnimationImpl clip(nullptr, nullptr, 0, 4096, 0);
    clip.addEvent(2, "b");
    Vector<float> times;
    Vector<const char*> names;
    times.addElement(7.0f);
    times.addElement(9.0f);
    names.addElement("x");
    names.addElement("y");
    clip.setEvents(times, names, 1);
    ASSERT_EQ(clip.getEventsCount(), 1);
    EXPECT_STREQ(clip.getEventName(0), "x");
    EXPECT_NE(clip.getEventName(0), names.elementAt(0));  // a copy
}

}  // namespace
