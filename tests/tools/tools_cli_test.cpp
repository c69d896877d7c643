// The command lines of mkfont, mkimage and mksound: help on request, and values
// outside their range refused with the option's name.
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ToolsCliTest, HelpGoesToStdoutWithStatusZero) {
    // The paths are macros set by the build, and mkfont takes part only where its macro is
    // defined.
    const struct {
        const char* tool;
        const char* usage;
    } tools[] = {
        {MKIMAGE_PATH, "usage: mkimage"},
        {MKSOUND_PATH, "usage: mksound"},
#ifdef MKFONT_PATH
        {MKFONT_PATH, "usage: mkfont"},
#endif
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.tool);
        // Stderr is thrown away, so the usage must come on stdout to be seen at all.
        const RunResult help = Shell(std::string(t.tool) + " --help 2>/dev/null");
        EXPECT_EQ(help.status, 0);
        // Position 0 means that the output begins with the usage, with nothing printed ahead of
        // it.
        EXPECT_EQ(help.output.find(t.usage), 0u) << help.output;
        // Wrong arguments: the usage on stderr, status 2.
        const RunResult wrong = Shell(std::string(t.tool) + " 2>&1 >/dev/null");
        // In the command above, 2>&1 stands before >/dev/null, so stderr goes to the captured pipe
        // and only stdout is dropped. The other way round both would be lost.
        EXPECT_EQ(wrong.status, 2);
        EXPECT_NE(wrong.output.find(t.usage), std::string::npos) << wrong.output;
    }
}

TEST(ToolsCliTest, OutOfRangeValuesNameTheirOption) {
    TempDir dir;
    const std::string png = dir.file("p.png");
    RunResult r = Shell(std::string(MKIMAGE_PATH) + " 4 64 " + png + " 2>&1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("8 to 2048"), std::string::npos) << r.output;
    // 96 alone is within range, so only the trailing letter can cause the refusal: a number must
    // be read whole.
    r = Shell(std::string(MKIMAGE_PATH) + " 96x 64 " + png + " 2>&1");
    EXPECT_EQ(r.status, 2) << r.output;
#ifdef MKFONT_PATH
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--size 0", "mkfont: --size must be 1 to 100"},
        {"--first 0", "mkfont: --first must be 1 to 255"},
        {"--first 100 --last 50", "mkfont: --last must be from --first to 255"},
        {"--last 300", "mkfont: --last must be from --first to 255"},
        {"--spacing 200", "mkfont: --spacing must be -128 to 127"},
        {"--line-spacing -129", "mkfont: --line-spacing must be -128 to 127"},
        {"--encoding 1", "mkfont: --encoding must be 0 or 2"},
        {"--width 8", "mkfont: --width must be 16 to 4096"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        r = Shell(std::string(MKFONT_PATH) + " " + c.args + " font.ttf " + dir.file("m.fnt") + " " + png + " 2>&1");
        EXPECT_EQ(r.status, 2);
        // The whole output is compared, so the range message must be the only thing said, with no
        // word about font.ttf, which this test does not create.
        EXPECT_EQ(r.output, std::string(c.message) + "\n");
    }
#endif
}

}  // namespace
