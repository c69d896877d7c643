/*
 * Exercises the host script parser through two entry points: ParseHostScript on text in memory and
 * LoadHostScript on a path. Both fill a vector of actions and an error string and return false on
 * failure. Accepted scripts go through ParseOk and are compared action by action, while rejected
 * ones are judged by their error text, which gives the line number and, for a file, its path.
 */
#include "host/CHostScript.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace {

std::vector<CHostAction> ParseOk(const std::string& text) {
    std::vector<CHostAction> actions;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. After a failure the caller still gets the vector, so callers check its size
    // before indexing.
    EXPECT_TRUE(ParseHostScript(text, actions, error)) << error;
    return actions;
}

}  // namespace

TEST(HostScript, EveryActionWithItsArguments) {
    const auto actions = ParseOk(
        "# replay of a short session\n"
        "\n"
        "at 1200 tap 240 160\n"
        "at 1300 press 1 2   # trailing comment\n"
        "  at 1300\tdrag -3 4\r\n"
        "at 1400 release 5 6\n"
        "at 1500 key 29\n"
        "at 1500 keyup 29\n"
        "at 1600 focus-lost\n"
        "at 1600 focus-gained\n"
        "at 1600 pause\n"
        "at 1700 accel 0 65536 -65536\n"
        "at 1800 shot menu-1.b_2\n");
    // Fatal on purpose: the loop below indexes expected[] by actions.size(), so a longer result
    // would read past the table.
    ASSERT_EQ(actions.size(), 11u);
    const struct {
        int64_t at;
        EHostAction kind;
        int a, b, c;
        int line;
    } expected[] = {
        {1200, EHostAction::Tap, 240, 160, 0, 3},   {1300, EHostAction::Press, 1, 2, 0, 4},
        {1300, EHostAction::Drag, -3, 4, 0, 5},     {1400, EHostAction::Release, 5, 6, 0, 6},
        {1500, EHostAction::Key, 29, 0, 0, 7},      {1500, EHostAction::KeyUp, 29, 0, 0, 8},
        {1600, EHostAction::FocusLost, 0, 0, 0, 9}, {1600, EHostAction::FocusGained, 0, 0, 0, 10},
        {1600, EHostAction::Pause, 0, 0, 0, 11},    {1700, EHostAction::Accel, 0, 65536, -65536, 12},
        {1800, EHostAction::Shot, 0, 0, 0, 13},
    };
    for (size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actions[i].atMs, expected[i].at);
        EXPECT_EQ(actions[i].kind, expected[i].kind);
        EXPECT_EQ(actions[i].args[0], expected[i].a);
        EXPECT_EQ(actions[i].args[1], expected[i].b);
        EXPECT_EQ(actions[i].args[2], expected[i].c);
        EXPECT_EQ(actions[i].line, expected[i].line);
    }
    // A shot's argument is text and lands in name, which is why its three args are expected to be
    // 0.
    EXPECT_EQ(actions[10].name, "menu-1.b_2");
}

TEST(HostScript, ActionsAreOrderedByTimeKeepingScriptOrderWithinATime) {
    // Keys number the script lines, so sorting by time gives 4, 2, 1, 3; the two actions at 500
    // would swap if ties lost their script order.
    const auto actions = ParseOk("at 500 key 1\nat 100 key 2\nat 500 key 3\nat 0 key 4\n");
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].args[0], 4);
    EXPECT_EQ(actions[1].args[0], 2);
    EXPECT_EQ(actions[2].args[0], 1);
    EXPECT_EQ(actions[3].args[0], 3);
}

TEST(HostScript, BadLinesAreRejectedWithTheirLineNumber) {
    const struct {
        const char* line;
        // A fragment to find anywhere in the message, not the whole text.
        const char* why;
    } cases[] = {
        {"tap 1 2", "expected 'at"},
        {"at 100", "expected 'at"},
        {"at -5 tap 1 2", "bad time"},
        {"at 1e3 tap 1 2", "bad time"},
        {"at 100 jump", "unknown action 'jump'"},
        {"at 100 tap 1", "takes 2 arguments"},
        {"at 100 tap 1 2 3", "takes 2 arguments"},
        {"at 100 key", "takes 1 argument"},
        {"at 100 pause now", "takes 0 arguments"},
        {"at 100 accel 1 2", "takes 3 arguments"},
        {"at 100 tap 1 x", "bad number 'x'"},
        {"at 100 tap 1 2.5", "bad number"},
        {"at 100 key 4294967296", "bad number"},
        {"at 100 shot", "takes 1 argument"},
        {"at 100 shot ../escape", "bad shot name"},
        {"at 100 shot a/b", "bad shot name"},
        {"at 100 shot .hidden", "bad shot name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<CHostAction> actions;
        std::string error;
        // The bad line is third, after a valid action, so the empty vector expected below shows
        // that actions parsed before the error are not handed back.
        const std::string text = std::string("# first\nat 0 tap 1 1\n") + c.line + "\nat 9 key 4\n";
        EXPECT_FALSE(ParseHostScript(text, actions, error));
        // rfind with position 0 can match only at the start, making this a prefix test.
        EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_TRUE(actions.empty());
    }
}

TEST(HostScript, FileErrorsNameThePathAndLine) {
    TempDir dir;
    const std::string path = dir.write("s.txt", "at 0 tap 1 1\nat 5 wave\n");
    std::vector<CHostAction> actions;
    std::string error;
    EXPECT_FALSE(LoadHostScript(path, actions, error));
    EXPECT_EQ(error, path + ":2: unknown action 'wave'");
    EXPECT_FALSE(LoadHostScript(dir.file("missing.txt"), actions, error));
    // The exact match also shows that the earlier error was replaced, not appended to.
    EXPECT_EQ(error, dir.file("missing.txt") + ": cannot be read: No such file or directory");
    // A folder opens, and a file whose read fails ends early: neither is an empty script.
    EXPECT_FALSE(LoadHostScript(dir.path(), actions, error));
    EXPECT_EQ(error, dir.path() + ": is a folder, not a script");
    // On Linux this opens, but reading at offset 0 fails because that address is not mapped; only
    // the prefix is compared, leaving the system's reason open.
    EXPECT_FALSE(LoadHostScript("/proc/self/mem", actions, error));
    EXPECT_EQ(error.rfind("/proc/self/mem: cannot be read: ", 0), 0u) << error;
}
