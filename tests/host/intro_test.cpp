// game-host runs the real module on the game's pack through the intro: the
// maker's logo, the splash once the logo's time is up, the loading screen's bar
// waiting for a tap, and after the tap the shell's main menu; with a damaged
// "savetv7k.dat" the notice about it follows the loading screen. Each screenshot
// is compared with
// tests/host/golden/intro_SHOT_480x320.png; GAME_RECORD_GOLDEN=1 stores them.
#include "support/GoldenImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the host on the script in a fresh folder and compares the named shots.
void RunAndCompare(const std::string& script, int frames, const std::vector<std::string>& shots,
                   const std::string& savedData = "") {
    TempDir dir;
    dir.write("intro.txt", script);
    std::string setup = "mkdir -p data";
    if (!savedData.empty()) setup += " && cp '" + dir.write("saved.dat", savedData) + "' data/savetv7k.dat";
    const std::string command = "cd '" + dir.path() + "' && " + setup + " && '" GAME_HOST_EXE "' --pack '" DEMO_PACK_PATH
                                "' --data data --frames " + std::to_string(frames) +
                                " --size 480x320 --shots shots --script intro.txt > out.txt 2> err.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << TempDir::read(dir.file("err.txt"));
    for (const std::string& shot : shots) {
        golden::Image actual;
        ASSERT_TRUE(golden::ReadPng(dir.file("shots/" + shot + ".png"), actual)) << shot;
        for (size_t i = 3; i < actual.rgba.size(); i += 4) actual.rgba[i] = 255;
        golden::CheckWorld(HOST_GOLDEN_DIR, "intro_" + shot + "_480x320", actual);
    }
}

}  // namespace

TEST(HostIntro, LogoSplashLoadingAndTheShellAfterATap) {
    // The logo ends after 3250 ms, the splash 2000 ms after its second frame;
    // the loading screen then waits for the tap at 6000 ms.
    RunAndCompare("at 1500 shot logo\n"
                  "at 4000 shot splash\n"
                  "at 5800 shot loading\n"
                  "at 6000 tap 240 160\n"
                  "at 6600 shot shell\n",
                  205, {"logo", "splash", "loading", "shell"});
}

TEST(HostIntro, DamagedSavedDataShowsTheNoticeAfterTheLoadingScreen) {
    // A checksum that does not match the record's bytes; taps skip the logo,
    // end the splash and answer the loading screen.
    RunAndCompare("at 100 tap 240 160\n"
                  "at 1000 tap 240 160\n"
                  "at 1500 tap 240 160\n"
                  "at 2000 shot notice\n",
                  62, {"notice"}, std::string("\xFF\xFF\xFF\xFF\0\0\0\0", 8));
}
