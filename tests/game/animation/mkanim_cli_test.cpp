// The animation tool through the program: a glTF written here becomes both streams,
// which the game's readers load; the listings of sound and damaged streams; the
// command line's answers.
#include "AnimatedGltf.h"
#include "AnimationFixtures.h"

#include <cinttypes>
#include <cstdio>

#include "support/Shell.h"
#include "support/TempDir.h"

namespace {

namespace Format = AnimationFormat;

// Error messages come back in the same string as normal output, since stderr is folded into
// stdout. The arguments reach the shell unquoted, so a path with a space would split in two.
RunResult Mkanim(const std::string& args) { return Shell(std::string(MKANIM_PATH) + " " + args + " 2>&1"); }

Bytes ReadBytes(const std::string& path) {
    const std::string s = TempDir::read(path);
    return Bytes(s.begin(), s.end());
}

TEST(MkanimCliTest, HelpAndWrongArguments) {
    // Here stderr is thrown away instead of merged: usage that was asked for has to come on
    // stdout, from its first byte.
    const RunResult help = Shell(std::string(MKANIM_PATH) + " --help 2>/dev/null");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.find("usage: mkanim"), 0u) << help.output;
    // Status 2 is the answer to a command line that makes no sense, while the next test expects 1
    // for input that cannot be used. A scale of 0 counts as wrong usage, just like one that is no
    // number.
    for (const char* args : {"", "a.gltf", "a.gltf b", "--packing word a.gltf b c", "--list", "--list anim",
                             "--list clips x", "--frobnicate a b c", "--scale 0 a b c", "--scale x a b c"}) {
        const RunResult r = Mkanim(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find("mkanim"), std::string::npos) << args;
    }
}

TEST(MkanimCliTest, ModelsThatCannotBeReadFailWithTheirReason) {
    TempDir dir;
    const std::string noAnimations = R"({"asset":{"version":"2.0"},"nodes":[{"name":"A"}]})";
    const std::string escaping =
        R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":4,"uri":"../secret.bin"}]})";
    // Both accessors ask for more than the 4 bytes of their view: two float scalars take 8 bytes
    // and one float VEC3 takes 12.
    const std::string shortView = R"({"asset":{"version":"2.0"},"nodes":[{"name":"A"}],
        "buffers":[{"byteLength":4,"uri":"data:application/octet-stream;base64,AAAAAA=="}],
        "bufferViews":[{"buffer":0,"byteLength":4}],
        "accessors":[{"bufferView":0,"componentType":5126,"count":2,"type":"SCALAR"},
                     {"bufferView":0,"componentType":5126,"count":1,"type":"VEC3"}],
        "animations":[{"name":"x","samplers":[{"input":0,"output":1}],
                       "channels":[{"sampler":0,"target":{"node":0,"path":"translation"}}]}]})";
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"not JSON", "{\"asset\":", "line 1"},
        {"no animations", noAnimations, "no animations"},
        {"a buffer outside the folder", escaping, "not a path inside the model's folder"},
        {"an accessor past its view", shortView, "runs past its buffer view"},
    };
    for (const auto& c : cases) {
        const std::string model = dir.write("m.gltf", c.text);
        const RunResult r = Mkanim(model + " " + dir.file("a.bin") + " " + dir.file("b.bin"));
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << c.what << ": " << r.output;
    }
    // Status 1 rather than 2: the command lines are well formed, and it is the file they name that
    // cannot be read.
    EXPECT_EQ(Mkanim(dir.file("missing.gltf") + " a b").status, 1);
    EXPECT_EQ(Mkanim("--list anim " + dir.file("missing.bin")).status, 1);
}

// The parameter is the word handed to --packing. Both packings must meet the same expectations,
// apart from the tolerance chosen by it.
class MkanimRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(MkanimRoundTrip, TheToolsStreamsLoadIntoTheGame) {
    TempDir dir;
    const std::string model = dir.write("animal.gltf", AnimatedGltf());
    const RunResult r = Mkanim(std::string("--packing ") + GetParam() + " " + model + " " + dir.file("anims.bin") + " " +
                               dir.file("binding.bin"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("animation 2 has no name: left out"), std::string::npos) << r.output;

    // The binding: translation and scale of Body, orientation of Leg, by user id.
    const Bytes binding = ReadBytes(dir.file("binding.bin"));
    // The layout is a group count, then per group a channel count, a kind byte and one user id per
    // channel. Channel numbers run on through the groups: translation is 0, orientation 1 and
    // scale 2, which is why the orientation track of "walk" must target channel 1 below.
    const Bytes expected = BE().I16(3)
                               .I16(1).U8(Format::kTranslation).I32(CVelmor::GenerateUserID("Body"))
                               .I16(1).U8(Format::kOrientation).I32(CVelmor::GenerateUserID("Leg"))
                               .I16(1).U8(Format::kScale).I32(CVelmor::GenerateUserID("Body")).b;
    EXPECT_EQ(binding, expected);
    std::vector<char> block(binding.begin(), binding.end());
    JDataInputStream in(block.data(), static_cast<int>(block.size()), JDataInputStream::kCurrentVersion);
    AnimatableVelmorObject object(Group(), &in);
    EXPECT_TRUE(object.isBound());
    EXPECT_EQ(object.getChannelsCount(), 3);

    Clips clips;
    ASSERT_TRUE(LoadStream(ReadBytes(dir.file("anims.bin")), clips.v));
    // The nameless animation is dropped with a message and does not fail the run, so three clips
    // remain.
    ASSERT_EQ(clips.size(), 3);
    const AnimationImpl* walk = clips[0];
    EXPECT_STREQ(walk->getName(), "walk");
    EXPECT_FLOAT_EQ(walk->getDuration(), 1000.0f);
    ASSERT_EQ(walk->getEventsCount(), 1);
    EXPECT_STREQ(walk->getEventName(0), "step");
    EXPECT_FLOAT_EQ(walk->getEventTime(0), 500.0f);
    ASSERT_EQ(walk->getTracksCount(), 2);
    EXPECT_EQ(walk->getTrackTargetChannelIndex(0), 0);
    EXPECT_EQ(walk->getTrackKind(1), Format::kOrientation);
    EXPECT_EQ(walk->getTrackTargetChannelIndex(1), 1);
    int v[3] = {};
    walk->getInterpolatedVector(0, Fx(500), v);  // translations are stored as floats
    EXPECT_EQ(v[0], Fx(1));
    EXPECT_EQ(v[1], 0);
    Quaternion q = {0, 0, 0, 0};
    walk->getInterpolatedQuaternion(1, Fx(1000), &q);
    // The expected 2896 is 0.7071 * 4096, a quarter turn about x. Eight bits spread over -1 to 1
    // give steps of about 32 in these units, hence 40 for "byte"; with 16 bits a step is below one
    // unit.
    const double tolerance = std::string(GetParam()) == "byte" ? 40 : 2;
    EXPECT_NEAR(q.w, 2896, tolerance);
    EXPECT_NEAR(q.x, 2896, tolerance);
    EXPECT_EQ(q.y, 0);

    const AnimationImpl* sway = clips[1];
    sway->getInterpolatedVector(0, Fx(500), v);
    EXPECT_EQ(v[0], Fx(4));
    EXPECT_EQ(v[2], Fx(4));

    // 70 s: key times in steps of 70000 / 65535 ms.
    const AnimationImpl* longer = clips[2];
    EXPECT_FLOAT_EQ(longer->getDuration(), 70000.0f);
    EXPECT_EQ(longer->getTrackKind(0), Format::kScale);
    longer->getInterpolatedVector(0, Fx(70000), v);
    EXPECT_NEAR(v[0], Fx(2), tolerance);
    // A key at 35000 ms falls on 32767.5 time steps, so it is stored about half a millisecond off.
    // With the scale rising by 2 * 4096 units over that half of the clip, this shifts a value by
    // less than one unit, well inside the extra 10.
    longer->getInterpolatedVector(0, Fx(35000), v);
    EXPECT_NEAR(v[0], Fx(3), tolerance + 10);
    longer->getInterpolatedVector(0, Fx(17500), v);
    EXPECT_NEAR(v[0], Fx(2), tolerance + 10);
}

INSTANTIATE_TEST_SUITE_P(BothPackings, MkanimRoundTrip, ::testing::Values("short", "byte"));

TEST(MkanimCliTest, ListsSoundStreamsAndSaysWhereADamagedOneStops) {
    TempDir dir;
    const std::string model = dir.write("animal.gltf", AnimatedGltf());
    // No --packing here: the tool then writes 16-bit values, which the listing has to report.
    ASSERT_EQ(Mkanim(model + " " + dir.file("anims.bin") + " " + dir.file("binding.bin")).status, 0);
    RunResult r = Mkanim("--list anim " + dir.file("anims.bin"));
    EXPECT_EQ(r.status, 0) << r.output;
    for (const char* part : {"packing 2 (16-bit values), 3 clips", "clip 0 \"walk\": start 0, end 1000",
                             "event 0 at 500: \"step\"", "track 1: channel 1, kind 1 orientation",
                             "key 1 at 1000: w", "clip 2 \"long\": start 0, end 70000 (length 70000, key-time step 1.06",
                             "end: 3 clips"})
        EXPECT_NE(r.output.find(part), std::string::npos) << part << "\n" << r.output;
    r = Mkanim("--list binding " + dir.file("binding.bin"));
    EXPECT_EQ(r.status, 0) << r.output;
    char id[64];
    // The cast gives the argument the exact type that PRIX32 expects, whatever integer type the id
    // has.
    std::snprintf(id, sizeof id, "channel 1: user id 0x%08" PRIX32, uint32_t(CVelmor::GenerateUserID("Leg")));
    EXPECT_NE(r.output.find("group 1: kind 1 orientation, 1 channels from 1"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(id), std::string::npos) << r.output;

    // Cut short, each stream says where and why it stops.
    Bytes anims = ReadBytes(dir.file("anims.bin"));
    // Three bytes off the end fall into the keys of the last clip, so the message must name clip 2
    // and its track.
    anims.resize(anims.size() - 3);
    dir.write("cut.bin", std::string(anims.begin(), anims.end()));
    r = Mkanim("--list anim " + dir.file("cut.bin"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("damaged at byte"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("clip 2 \"long\": track 0: 3 keys of 8 bytes need 32"), std::string::npos) << r.output;
    // The length is given because the text holds zero bytes, at the first of which a plain C
    // string would end. Offset 12 follows from the binding layout: 2 bytes of group count, 7 for a
    // first group with one channel, and 3 for the count and kind of the second.
    dir.write("twice.bin", std::string("\x00\x02\x00\x01\x00\x00\x00\x00\x01\x00\x01\x00\x00\x00\x00\x02", 16));
    r = Mkanim("--list binding " + dir.file("twice.bin"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("damaged at byte 12: group 1: a second group of kind 0"), std::string::npos) << r.output;
}

}  // namespace
