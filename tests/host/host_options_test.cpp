/*
 * Feeds command lines to ParseHostOptions and checks the outcome, the fields it fills in and the
 * error text. One test goes from the defaults through a full set of values to a help request,
 * using the same options object throughout. The other gives each bad command line a fresh object
 * and expects an error with a message.
 */
#include "host/CHostOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

EHostParse Parse(std::vector<const char*> args, CHostOptions& options, std::string& error) {
    // The parser gets an argv as main does, so the program name takes the first place.
    args.insert(args.begin(), "game-host");
    return ParseHostOptions(static_cast<int>(args.size()), args.data(), options, error);
}

}  // namespace

TEST(HostOptions, DefaultsAndValues) {
    CHostOptions options;
    std::string error;
    ASSERT_EQ(Parse({}, options, error), EHostParse::Run);
    EXPECT_EQ(options.width, 480);
    EXPECT_EQ(options.height, 320);
    EXPECT_EQ(options.dataDir, "./data");
    EXPECT_EQ(options.stepMs, 33);
    EXPECT_EQ(options.audioPeriod, 2048);
    EXPECT_EQ(options.colorDepth, 565);
    EXPECT_EQ(options.frames, -1);

    // Values come both as the next argument and after an equals sign, and the version is split at
    // its dots into three strings.
    ASSERT_EQ(Parse({"--size", "800x480", "--version=2.10.3", "--pack", "p.big", "--pack-offset",
                     "4096", "--pack-length=100", "--color-depth", "444", "--frames", "0",
                     "--trace", "--shots", "out", "--shot-every", "5"},
                    options, error),
              EHostParse::Run)
        << error;
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 480);
    EXPECT_EQ(options.versionMajor, "2");
    EXPECT_EQ(options.versionMinor, "10");
    EXPECT_EQ(options.versionMicro, "3");
    EXPECT_EQ(options.packOffset, 4096);
    EXPECT_EQ(options.packLength, 100);
    EXPECT_EQ(options.colorDepth, 444);
    // Zero frames is a valid count, distinct from the default -1.
    EXPECT_EQ(options.frames, 0);
    EXPECT_TRUE(options.trace);
    EXPECT_EQ(options.shotEvery, 5);

    EXPECT_EQ(Parse({"--frames", "3", "--help"}, options, error), EHostParse::Help);
}

TEST(HostOptions, BadArgumentsAreErrors) {
    // Some values are bad only on their own: --pack-offset and --shot-every are accepted above,
    // where --pack and --shots go with them.
    const std::vector<std::vector<const char*>> cases = {
        {"--size", "800"},         {"--size", "800x"},          {"--size", "0x480"},
        {"--size", "x480"},        {"--size", "800x480x2"},     {"--frames", "-1"},
        {"--frames", "ten"},       {"--frames", " 5"},          {"--step-ms", "5ms"},
        {"--color-depth", "666"},  {"--version", "1.0"},        {"--version", "1..0"},
        {"--pack-offset", "8"},    {"--shot-every", "5"},       {"--audio-period", "0"},
        {"--depth-bits", "64"},    {"--frames"},                {"--trace=1"},
        {"--bogus"},               {"--data", ""},
    };
    for (const auto& args : cases) {
        // Some cases have a single argument, so the second is read only when it is there.
        SCOPED_TRACE(args[0] + std::string(" ") + (args.size() > 1 ? args[1] : ""));
        CHostOptions options;
        std::string error;
        EXPECT_EQ(Parse(args, options, error), EHostParse::Error);
        EXPECT_FALSE(error.empty());
    }
}
