// game-host --monkey as a process: against a stand-in module that counts the
// calls it receives (the events reach it as reported, the heap count is exact,
// the focus check sees a lost picture), and a short soak of the real module:
// no crash, no sanitizer finding, no leak at exit, and the module's heap within
// the game's budget all through the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

struct CSoak {
    int status = -1;
    std::string err;
};

// Runs game-host in dir with args and the environment assignments env
// ("NAME=value ..."); stderr is kept.
CSoak RunHost(TempDir& dir, const std::string& env, const std::string& args) {
    const std::string command = "cd '" + dir.path() + "' && " + env + " '" GAME_HOST_EXE "' --data data " + args +
                                " > out.txt 2> err.txt";
    const int raw = std::system(command.c_str());
    CSoak run;
    run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = TempDir::read(dir.file("err.txt"));
    return run;
}

std::vector<std::string> MonkeyTrace(const std::string& err) {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[host] t=", 0) == 0 && line.find(" monkey ") != std::string::npos) lines.push_back(line);
    return lines;
}

// "name N" pairs of the monkey's summary line.
std::map<std::string, long long> Sent(const std::string& err) {
    std::map<std::string, long long> sent;
    std::smatch m;
    if (!std::regex_search(err, m, std::regex(R"(game-host: monkey seed \d+: (\d+) frames, (\d+) events \(([^)]*)\))")))
        return sent;
    sent["frames"] = std::stoll(m[1]);
    sent["events"] = std::stoll(m[2]);
    const std::string list = m[3];
    const std::regex pair(R"(([a-z-]+) (\d+))");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), pair); it != std::sregex_iterator(); ++it)
        sent[(*it)[1]] = std::stoll((*it)[2]);
    return sent;
}

struct CHeap {
    bool found = false;
    long long end = 0, startup = 0, destroyed = 0;
};

// The module's heap of every --heap-every line, in frame order.
std::vector<long long> HeapReadings(const std::string& err) {
    std::vector<long long> readings;
    const std::regex line(R"(game-host: heap at frame \d+: module (-?\d+) bytes)");
    for (std::sregex_iterator it(err.begin(), err.end(), line), end; it != end; ++it)
        readings.push_back(std::stoll((*it)[1]));
    return readings;
}

CHeap Heap(const std::string& err) {
    CHeap heap;
    std::smatch m;
    if (std::regex_search(err, m, std::regex(R"(heap: module (-?\d+) bytes at the end \(frame \d+\), (-?\d+) after start-up \(frame 30\), (-?\d+) after JNILink_destroy)"))) {
        heap.found = true;
        heap.end = std::stoll(m[1]);
        heap.startup = std::stoll(m[2]);
        heap.destroyed = std::stoll(m[3]);
    }
    return heap;
}

const std::string kStandIn = std::string("--lib '") + MONKEY_MODULE_PATH + "' ";

}  // namespace

TEST(HostSoak, TheSeedGivesTheRunAndEveryEventReachesTheModule) {
    TempDir dir;
    const std::string args = kStandIn + "--frames 3000 --trace --monkey ";
    const CSoak first = RunHost(dir, "MONKEY_LOG=calls.txt", args + "5");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string calls = TempDir::read(dir.file("calls.txt"));
    const CSoak again = RunHost(dir, "", args + "5");
    const CSoak other = RunHost(dir, "", args + "6");
    EXPECT_EQ(MonkeyTrace(first.err), MonkeyTrace(again.err));
    EXPECT_NE(MonkeyTrace(first.err), MonkeyTrace(other.err));

    std::map<std::string, long long> sent = Sent(first.err);
    ASSERT_EQ(sent["frames"], 3000) << first.err;
    EXPECT_EQ(static_cast<long long>(MonkeyTrace(first.err).size()), sent["events"]);
    for (const char* kind : {"tap", "press", "drag", "release", "key", "keyup", "focus-lost", "focus-gained", "pause",
                             "accel", "audio"})
        EXPECT_GT(sent[kind], 0) << kind;
    char expected[256];
    std::snprintf(expected, sizeof(expected),
                  "press %lld drag %lld release %lld key %lld keyup %lld accel %lld lost %lld gained %lld pause %lld "
                  "other 0 audio %lld ticks 3000\n",
                  sent["tap"] + sent["press"], sent["drag"], sent["tap"] + sent["release"], sent["key"], sent["keyup"],
                  sent["accel"], sent["focus-lost"], sent["focus-gained"], sent["pause"], sent["audio"]);
    EXPECT_EQ(calls, expected);
}

TEST(HostSoak, CountsTheBlocksTheModuleHolds) {
    TempDir dir;
    const CSoak run = RunHost(dir, "MONKEY_KEEP_BYTES=1000", kStandIn + "--frames 2000 --monkey 9 --heap-every 500");
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<std::string, long long> sent = Sent(run.err);
    const CHeap heap = Heap(run.err);
    ASSERT_TRUE(heap.found) << run.err;
    EXPECT_EQ(heap.end, (sent["tap"] + sent["press"]) * 1000);
    EXPECT_EQ(heap.destroyed, 0);
    EXPECT_NE(run.err.find("game-host: heap at frame 1500: module "), std::string::npos) << run.err;
}

// A module that asks to exit is started again, as a player starts a quit game
// again, and the run goes on to its last frame; a block it leaves behind after
// JNILink_destroy fails the run.
TEST(HostSoak, AModuleThatQuitsIsStartedAgain) {
    const struct {
        const char* env;
        int status;
        const char* said;
    } cases[] = {
        {"MONKEY_EXIT_AT_TICK=400 MONKEY_LOG=calls.txt",
         0, "game-host: the module asked to exit before frame 401: started again (0 bytes left after JNILink_destroy)"},
        {"MONKEY_EXIT_AT_TICK=400 MONKEY_LEAK_AT_EXIT=1", 4,
         "game-host: the module asked to exit before frame 401: started again (64 bytes left after JNILink_destroy)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        TempDir dir;
        const CSoak run = RunHost(dir, c.env, kStandIn + "--frames 1000 --monkey 9");
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // Each life ends at its 400th tick: two restarts in 1,000 frames.
        EXPECT_NE(run.err.find("before frame 801: started again"), std::string::npos) << run.err;
        EXPECT_EQ(Sent(run.err)["frames"], 1000) << run.err;
    }
    TempDir dir;
    ASSERT_EQ(RunHost(dir, "MONKEY_EXIT_AT_TICK=400 MONKEY_LOG=calls.txt", kStandIn + "--frames 1000 --monkey 9").status,
              0);
    EXPECT_NE(TempDir::read(dir.file("calls.txt")).find(" ticks 1000 inits 3\n"), std::string::npos)
        << TempDir::read(dir.file("calls.txt"));
    // Without the monkey a quit ends the run, as before.
    const CSoak plain = RunHost(dir, "MONKEY_EXIT_AT_TICK=400", kStandIn + "--frames 1000");
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.err.find("started again"), std::string::npos) << plain.err;
}

TEST(HostSoak, FocusCheckFindsAPictureLostOverAFocusLoss) {
    // Seed 4 loses focus in its sixth frame and gains it back in its 22nd,
    // after the 30 quiet frames of the start.
    TempDir dir;
    const std::string args = kStandIn + "--frames 100 --monkey 4 --focus-check --shots shots";
    const CSoak kept = RunHost(dir, "", args);
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.err.find("focus check"), std::string::npos) << kept.err;

    const CSoak lost = RunHost(dir, "MONKEY_FORGET_ON_FOCUS=1", args);
    EXPECT_EQ(lost.status, 4) << lost.err;
    EXPECT_NE(lost.err.find("game-host: focus check: frame 52, the first after a focus gain, differs from frame 35, "
                            "the last before the loss, in 153600 pixels"),
              std::string::npos)
        << lost.err;
    for (const char* shot : {"shots/focus-000052-before.png", "shots/focus-000052-after.png"})
        EXPECT_FALSE(TempDir::read(dir.file(shot)).empty()) << shot;

    const CSoak alone = RunHost(dir, "", kStandIn + "--focus-check");
    EXPECT_EQ(alone.status, 2);
    EXPECT_NE(alone.err.find("--focus-check needs --monkey SEED"), std::string::npos) << alone.err;
    EXPECT_EQ(RunHost(dir, "", kStandIn + "--monkey -1").status, 2);
}

#ifdef DEMO_PACK_PATH
// The real module. A later screen that keeps more after start-up than the
// margin allows, or ends the program on some input, shows here first.
class HostSoakRealModule : public ::testing::TestWithParam<int> {};

TEST_P(HostSoakRealModule, RunsTheShortSoakCleanly) {
    constexpr int kFrames = 2000;
    constexpr int kEvery = 250;
    // Random input leaves the game anywhere (a menu, the map, a hunt): what the
    // module holds then is that screen's, not the start-up's. What must hold is
    // the game's budget - a hunt with its world, animals and weather in 16 MB -
    // at every reading, and nothing left after JNILink_destroy (the host counts
    // the module's blocks exactly), which is the leak check.
    constexpr long long kBudgetBytes = 16ll * 1024 * 1024;
    TempDir dir;
    const CSoak run = RunHost(dir, "", "--pack '" DEMO_PACK_PATH "' --frames " + std::to_string(kFrames) +
                                           " --heap-every " + std::to_string(kEvery) +
                                           " --focus-check --shots shots --monkey " + std::to_string(GetParam()));
    // LeakSanitizer stops every thread of the process to scan it at exit. On
    // some machines that stop fails for this run: the sanitizer says so and
    // ends the process with status 1, without a verdict. The host's exact
    // count of the module's blocks after JNILink_destroy (below) is the leak
    // check then; a leak report, where the scan runs, fails the test.
    const bool leakScanFailed = run.err.find("LeakSanitizer has encountered a fatal error") != std::string::npos;
    if (leakScanFailed)
        std::printf("note: LeakSanitizer could not stop the process at exit; the module's block count stands\n");
    EXPECT_EQ(run.status, leakScanFailed ? 1 : 0) << run.err;
    for (const char* finding : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error", "focus check"})
        EXPECT_EQ(run.err.find(finding), std::string::npos) << run.err;
    std::map<std::string, long long> sent = Sent(run.err);
    EXPECT_EQ(sent["frames"], kFrames) << "the run ended early\n" << run.err;
    EXPECT_GT(sent["events"], kFrames / 4);
    const CHeap heap = Heap(run.err);
    ASSERT_TRUE(heap.found) << run.err;
    EXPECT_GT(heap.startup, 0);
    const std::vector<long long> readings = HeapReadings(run.err);
    EXPECT_EQ(readings.size(), static_cast<size_t>(kFrames / kEvery)) << run.err;
    for (long long bytes : readings) EXPECT_LE(bytes, kBudgetBytes) << run.err;
    EXPECT_LE(heap.end, kBudgetBytes) << run.err;
    EXPECT_EQ(heap.destroyed, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Seeds, HostSoakRealModule, ::testing::Values(1, 2, 3));
#endif
