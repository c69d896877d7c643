// game-host runs the real module on the game's pack through the menu shell with
// scripts of taps and keys, after the intro's taps: the options (music switched
// off and back restores it without writing the options file, OK writes it), the
// hunter profile (two skills bought, back gives the points back, OK keeps them
// across a restart), the high scores, and the main menu's touch icons and its
// drawn "N". Each screenshot is compared with tests/host/golden/shell_SHOT_480x320.png
// within the allowance of a frame over the 3D landscape; GAME_RECORD_GOLDEN=1
// stores them instead.
#include "IntroTaps.h"
#include "support/GlContext.h"
#include "support/GoldenImage.h"
#include "support/HostDoubles.h"
#include "support/TempDir.h"

#include "game/CHighscoreMgr.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "platform/android/kavjni.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

namespace {

// Logical points of the 480 x 320 screen (physical here).
const char* const kOptionsIcon = "404 288";
const char* const kHelpIcon = "443 288";
const char* const kProfileItem = "400 142";
const char* const kMusicOff = "377 198";
const char* const kOptionsOk = "422 267";
const char* const kSkillsItem = "240 175";
const char* const kHighScoresItem = "240 245";
const char* const kBuyAccuracy = "387 75";
const char* const kBuyReflexes = "387 128";
const char* const kProfileOk = "392 311";

// Script lines: "at MS ACTION ARGS" for each (ms, action) in order; a "key N"
// is followed 50 ms later by its release.
std::string Lines(const std::vector<std::pair<int, std::string>>& actions) {
    std::string script;
    for (const auto& a : actions) {
        script += "at " + std::to_string(a.first) + " " + a.second + "\n";
        if (a.second.rfind("key ", 0) == 0)
            script += "at " + std::to_string(a.first + 50) + " keyup " + a.second.substr(4) + "\n";
    }
    return script;
}

class HostShell : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(std::system(("mkdir -p '" + m_dir.file("data") + "'").c_str()), 0); }

    // Runs the host through the intro and the script's actions until endMs, its
    // shots into shots/NAME/.
    void Run(const std::string& name, const std::vector<std::pair<int, std::string>>& actions, int endMs) {
        const std::string script = m_dir.write(name + ".txt", intro_taps::Script(480, 320) + Lines(actions));
        const int frames = endMs / intro_taps::kStepMs + 1;
        const std::string command = "cd '" + m_dir.path() + "' && '" GAME_HOST_EXE "' --pack '" DEMO_PACK_PATH
                                    "' --data data --frames " + std::to_string(frames) +
                                    " --size 480x320 --shots shots/" + name + " --script " + name + ".txt > " + name +
                                    ".out 2> " + name + ".err";
        ASSERT_EQ(std::system(command.c_str()), 0) << TempDir::read(m_dir.file(name + ".err"));
    }

    // Each shot of the run against its stored image of the same name.
    void Compare(const std::string& name, const std::vector<std::string>& shots) {
        for (const std::string& shot : shots) {
            SCOPED_TRACE(name + "/" + shot);
            golden::Image actual;
            ASSERT_TRUE(golden::ReadPng(m_dir.file("shots/" + name + "/" + shot + ".png"), actual));
            for (size_t i = 3; i < actual.rgba.size(); i += 4) actual.rgba[i] = 255;
            golden::CheckWorld(HOST_GOLDEN_DIR, "shell_" + shot + "_480x320", actual);
        }
    }
    // Two shots of one screen, taken while the landscape around it moved on: the
    // pixels inside the screen's frame (x0 <= x < x1, y0 <= y < y1) agree within
    // a step of a 5-bit channel.
    void SameScreen(const std::string& a, const std::string& b, int x0, int y0, int x1, int y1) {
        SCOPED_TRACE(a + " and " + b);
        golden::Image first, second;
        ASSERT_TRUE(golden::ReadPng(m_dir.file("shots/" + a + ".png"), first));
        ASSERT_TRUE(golden::ReadPng(m_dir.file("shots/" + b + ".png"), second));
        ASSERT_EQ(first.width, second.width);
        ASSERT_EQ(first.height, second.height);
        int differing = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c) {
                    const size_t i = 4 * (static_cast<size_t>(y) * first.width + x) + c;
                    if (std::abs(first.rgba[i] - second.rgba[i]) > 8) {
                        ++differing;
                        break;
                    }
                }
        EXPECT_EQ(differing, 0);
    }

    std::string Data(const char* name) const { return TempDir::read(m_dir.file(std::string("data/") + name)); }
    long long Mtime(const char* name) const {
        struct stat st;
        return stat(m_dir.file(std::string("data/") + name).c_str(), &st) == 0 ? static_cast<long long>(st.st_mtime)
                                                                                  : -1;
    }
    void MakeOld(const char* name) const {
        const utimbuf old{1000000000, 1000000000};
        ASSERT_EQ(utime(m_dir.file(std::string("data/") + name).c_str(), &old), 0);
    }

    // Points for five skill points and some high scores, in the data folder,
    // written by the module itself (started in this process, then destroyed).
    void SeedProgress() {
        GlContext gl(480, 320);
        ASSERT_TRUE(gl.ok());
        const std::string data = m_dir.file("data");
        const std::string pack = data + "/tv7k.big";
        ASSERT_EQ(symlink(DEMO_PACK_PATH, pack.c_str()), 0);
        InstallHostDoubles();
        JNILink_initStoreDirPath(data.c_str(), static_cast<int>(data.size()));
        ASSERT_EQ(JNILink_init(480, 320, 2048, "en", "English", "device-1", "1", "2", "3", "4"), 0);
        JNILink_tickAndDraw(16);
        GetPlayerData()->AddEarnedPoints(5 * CRK_PlayerData::kPointsPerSkillPoint);
        CHighscoreMgr* scores = CHighscoreMgr::GetInstance();
        scores->SetTotalScore(48250);
        scores->SetTotalKills(17);
        scores->SetTotalHeadShots(4);
        scores->SetBestHunt(6120);
        EXPECT_EQ(scores->Write(), 1);
        EXPECT_EQ(HKHelper::GetGamePlayManager()->Save(), 1);
        JNILink_destroy();
        unlink(pack.c_str());
    }

    TempDir m_dir;
};

}  // namespace

// Music off and back: the switch is on again and the options file untouched; music
// off and OK: the file says off.
TEST_F(HostShell, OptionsBackRestoresWithoutAWriteAndOkWrites) {
    Run("first", {}, 2000);
    const std::string before = Data("prefs_6.dat");
    ASSERT_EQ(before.size(), 32u);
    ASSERT_EQ(before[21], 1) << "music starts on";
    MakeOld("prefs_6.dat");

    Run("back",
        {{2500, "shot menu"},
         {2600, std::string("tap ") + kOptionsIcon},
         {3400, "shot options"},
         {3500, std::string("tap ") + kMusicOff},
         {4000, "shot options_music_off"},
         {4100, "key 4"},
         {4800, "shot options_back"},
         {4900, std::string("tap ") + kOptionsIcon},
         {5700, "shot options_again"}},
        5800);
    Compare("back", {"menu", "options", "options_music_off", "options_back"});
    // Opened again, the options show music on as at first.
    SameScreen("back/options", "back/options_again", 40, 35, 440, 285);
    EXPECT_EQ(Data("prefs_6.dat"), before);
    EXPECT_EQ(Mtime("prefs_6.dat"), 1000000000);

    Run("ok",
        {{2600, std::string("tap ") + kOptionsIcon},
         {3500, std::string("tap ") + kMusicOff},
         {4000, std::string("tap ") + kOptionsOk},
         {4800, "shot options_ok"}},
        4900);
    Compare("ok", {"options_ok"});
    const std::string after = Data("prefs_6.dat");
    ASSERT_EQ(after.size(), 32u);
    EXPECT_EQ(after[21], 0);
    EXPECT_NE(Mtime("prefs_6.dat"), 1000000000);
}

// Two skills bought and back: the points and the skills are as before; bought
// again and OK: a new run shows them.
TEST_F(HostShell, HunterProfileBackRestoresAndOkKeepsTheSkillsAcrossARestart) {
    SeedProgress();
    const std::vector<std::pair<int, std::string>> toSkills = {{2500, std::string("tap ") + kProfileItem},
                                                               {3300, std::string("tap ") + kSkillsItem}};
    auto buyTwo = [](int at) {
        return std::vector<std::pair<int, std::string>>{{at, std::string("tap ") + kBuyAccuracy},
                                                        {at + 300, std::string("tap ") + kBuyReflexes}};
    };
    std::vector<std::pair<int, std::string>> back = toSkills;
    back.push_back({4100, "shot profile_skills"});
    for (const auto& a : buyTwo(4200)) back.push_back(a);
    back.push_back({5000, "shot profile_bought"});
    back.push_back({5100, "key 4"});
    back.push_back({5900, "shot profile_menu"});
    // The skills item kept the focus.
    back.push_back({6000, "key 23"});
    back.push_back({6800, "shot profile_skills_again"});
    Run("back", back, 6900);
    Compare("back", {"profile_skills", "profile_bought", "profile_menu"});
    SameScreen("back/profile_skills", "back/profile_skills_again", 72, 0, 408, 320);

    std::vector<std::pair<int, std::string>> ok = toSkills;
    for (const auto& a : buyTwo(4200)) ok.push_back(a);
    ok.push_back({5000, std::string("tap ") + kProfileOk});
    ok.push_back({5800, "shot profile_ok"});
    Run("ok", ok, 5900);
    Compare("ok", {"profile_ok"});

    std::vector<std::pair<int, std::string>> restart = toSkills;
    restart.push_back({4100, "shot profile_bought"});
    Run("restart", restart, 4200);
    SameScreen("back/profile_bought", "restart/profile_bought", 72, 0, 408, 320);
}

// The hunter profile's high-scores item shows the stored scores; its OK returns.
TEST_F(HostShell, HighScoresShowTheStoredScores) {
    SeedProgress();
    Run("scores",
        {{2500, std::string("tap ") + kProfileItem},
         {3300, std::string("tap ") + kHighScoresItem},
         {4100, "shot high_scores"},
         {4200, "key 4"},
         {5000, "shot high_scores_back"}},
        5100);
    Compare("scores", {"high_scores", "high_scores_back"});
}

// The two touch icons open the options and the help; the drawn "N" answers with
// the focused item (the quick hunt: a new player's learn-to-play question), and a
// stroke too small for it answers nothing.
TEST_F(HostShell, MainMenuIconsAndTheDrawnN) {
    std::vector<std::pair<int, std::string>> actions = {{2600, std::string("tap ") + kOptionsIcon},
                                                        {3400, "shot icon_options"},
                                                        {3500, "key 4"},
                                                        {4300, std::string("tap ") + kHelpIcon},
                                                        {5100, "shot icon_help"},
                                                        {5200, "key 4"}};
    // A small "N" (40 px), then one of 160 px: down the left side, up to the
    // top right, down the right side and back to the top left.
    const auto stroke = [&](int at, int x0, int y0, int size) {
        const int s = size / 4;
        std::vector<std::pair<int, int>> points;
        for (int i = 1; i <= 4; ++i) points.push_back({x0, y0 + i * s});
        for (int i = 1; i <= 4; ++i) points.push_back({x0 + i * s, y0 + size - i * s});
        for (int i = 1; i <= 4; ++i) points.push_back({x0 + size, y0 + i * s});
        for (int i = 1; i <= 4; ++i) points.push_back({x0 + size - i * s, y0 + size - i * s});
        actions.push_back({at, "press " + std::to_string(x0) + " " + std::to_string(y0)});
        for (size_t i = 0; i < points.size(); ++i)
            actions.push_back({at + 33 * static_cast<int>(i + 1),
                               "drag " + std::to_string(points[i].first) + " " + std::to_string(points[i].second)});
        actions.push_back({at + 33 * static_cast<int>(points.size() + 1),
                           "release " + std::to_string(x0) + " " + std::to_string(y0)});
    };
    stroke(6000, 60, 60, 40);
    actions.push_back({7200, "shot gesture_small"});
    stroke(7300, 40, 40, 160);
    actions.push_back({8600, "shot gesture_n"});
    Run("icons", actions, 8700);
    Compare("icons", {"icon_options", "icon_help", "gesture_small", "gesture_n"});
}
