// game-host plays the real module on the game's pack through the exported entry
// points only, with taps and a focus loss, after the intro's taps: a quick game
// (set-up, three rounds, the bonus round, their summaries, the main menu again)
// and a hunting trip (set-up, the map, a walk into a group, the contact question,
// the hunt and a kill, its summary, the map again, the kill's replay turned by a
// drag, a focus loss, then a new process on the same storage folder that
// continues the trip). The rounds are left to end by
// themselves. The module seeds its random generator from the wall clock, so the
// host runs with fixed_clock.so preloaded: the same script meets the same
// animals and groups. Each screenshot is compared with
// tests/host/golden/play_SHOT_480x320.png within the allowance of a frame over a
// 3D scene; GAME_RECORD_GOLDEN=1 stores them instead.
#include "IntroTaps.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// Points of the 480 x 320 screen (physical here).
const char* const kQuickHuntItem = "tap 400 88";
const char* const kHuntingTripItem = "tap 400 115";
const char* const kLearnToPlayNo = "tap 240 213";
const char* const kQuickStart = "tap 363 264";
const char* const kTripStart = "tap 362 252";
const char* const kSummaryOk = "tap 357 187";
const char* const kGameSummaryOk = "tap 357 202";
const char* const kKillSummaryOk = "tap 358 202";
const char* const kContactYes = "tap 101 184";
const char* const kContinueYes = "tap 240 193";
const char* const kKillShield = "tap 467 75";
const char* const kReplayDone = "tap 451 304";

using Actions = std::vector<std::pair<int, std::string>>;

class HostPlay : public ::testing::Test {
protected:
    // Runs the host through the intro and the script's actions until endMs on the
    // storage folder DATA, its shots into shots/NAME/.
    void Run(const std::string& name, const std::string& data, const Actions& actions, int endMs) {
        std::string script = intro_taps::Script(480, 320);
        for (const auto& a : actions) script += "at " + std::to_string(a.first) + " " + a.second + "\n";
        m_dir.write(name + ".txt", script);
        const int frames = endMs / intro_taps::kStepMs + 1;
        // The sanitizer's runtime is not the first library of a preloaded process.
        const std::string command = "cd '" + m_dir.path() + "' && ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" "
                                    "LD_PRELOAD='" FIXED_CLOCK_LIB "' '" GAME_HOST_EXE "' --pack '" DEMO_PACK_PATH
                                    "' --data " + data + " --frames " + std::to_string(frames) +
                                    " --size 480x320 --shots shots/" + name + " --script " + name + ".txt > " + name +
                                    ".out 2> " + name + ".err";
        ASSERT_EQ(std::system(command.c_str()), 0) << TempDir::read(m_dir.file(name + ".err"));
    }

    void Compare(const std::string& name, const std::vector<std::string>& shots) {
        for (const std::string& shot : shots) {
            SCOPED_TRACE(name + "/" + shot);
            golden::Image actual;
            ASSERT_TRUE(golden::ReadPng(m_dir.file("shots/" + name + "/" + shot + ".png"), actual));
            for (size_t i = 3; i < actual.rgba.size(); i += 4) actual.rgba[i] = 255;
            golden::CheckWorld(HOST_GOLDEN_DIR, "play_" + shot + "_480x320", actual);
        }
    }

    TempDir m_dir;
};

}  // namespace

// The quick hunt: a new player says no to learn to play, starts the set-up's
// default hunt, and each round (left alone) ends in its summary, whose OK starts
// the next; after the third the bonus round, its summary, the game's summary,
// and the main menu.
TEST_F(HostPlay, AQuickGamePlaysThreeRoundsAndTheBonusRoundBackToTheMainMenu) {
    Run("quick", "data",
        {{2500, "shot menu"},
         {2600, kQuickHuntItem},
         {3500, kLearnToPlayNo},
         {4300, "shot quick_setup"},
         {4400, kQuickStart},
         {20000, "shot round_1"},
         {50000, "shot round_1_summary"},
         {52100, kSummaryOk},
         {70000, "shot round_2"},
         {103000, kSummaryOk},
         {120000, "shot round_3"},
         {154000, kSummaryOk},
         {158400, "shot bonus_round"},
         {171000, "shot bonus_summary"},
         {171100, kSummaryOk},
         {173000, "shot game_summary"},
         {173100, kGameSummaryOk},
         {175000, "shot menu_after"}},
        175100);
    Compare("quick", {"menu", "quick_setup", "round_1", "round_1_summary", "round_2", "round_3", "bonus_round",
                      "bonus_summary", "game_summary", "menu_after"});
}

// The hunting trip: the hunter walks on the map into a group's tracks, the
// contact question's yes starts the hunt, a buck is shot, the summary's OK
// shows the map again with the kill's shield, whose replay turns under a drag
// until its Done, and the focus is lost on the map. A new process on the same folder is asked whether
// to continue the trip; yes shows the day's map, where a walk meets the next group.
TEST_F(HostPlay, AHuntingTripIsKeptAcrossAFocusLossAndARestartAndContinued) {
    Run("trip", "data",
        {{2600, kHuntingTripItem},
         {3500, kLearnToPlayNo},
         {4300, "shot trip_setup"},
         {4400, kTripStart},
         {20000, "shot trip_map"},
         {30000, "tap 215 122"},
         {50000, "tap 256 140"},
         {53000, "shot trip_contact"},
         {54000, kContactYes},
         {64900, "shot trip_hunt"},
         // A buck stands right of the cross hair: a stroke moves the aim onto it
         // (no shot, the finger moved), a tap fires.
         {65000, "press 300 250"},
         {65033, "drag 330 250"},
         {65066, "drag 360 252"},
         {65100, "drag 390 253"},
         {65133, "release 390 253"},
         {65700, "shot trip_aimed"},
         {65800, "tap 300 250"},
         {68500, "shot trip_kill"},
         {89000, "shot trip_summary"},
         {90000, kKillSummaryOk},
         {94000, "shot trip_map_after"},
         // The kill's shield opens its replay; a stroke turns the camera about
         // the animal, Done returns to the map.
         {94200, kKillShield},
         {96000, "shot trip_replay"},
         {97100, "press 300 200"},
         {97133, "drag 280 200"},
         {97166, "drag 260 200"},
         {97200, "drag 240 200"},
         {97233, "drag 220 200"},
         {97266, "release 220 200"},
         {98000, "shot trip_replay_turned"},
         {98100, kReplayDone},
         {99500, "shot trip_map_replayed"},
         {99600, "focus-lost"}},
        99700);
    Compare("trip", {"trip_setup", "trip_map", "trip_contact", "trip_hunt", "trip_aimed", "trip_kill", "trip_summary",
                     "trip_map_after", "trip_replay", "trip_replay_turned", "trip_map_replayed"});
    // The game-play file holds the running trip.
    EXPECT_FALSE(TempDir::read(m_dir.file("data/gpm_data_4.bin")).empty());

    Run("continue", "data",
        {{2600, kHuntingTripItem},
         {3400, "shot trip_continue_question"},
         {3500, kContinueYes},
         {6000, "shot trip_continue_map"},
         {6100, "tap 240 40"},
         {14000, "shot trip_continue_contact"}},
        14100);
    Compare("continue", {"trip_continue_question", "trip_continue_map", "trip_continue_contact"});
}
