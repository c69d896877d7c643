// game-host runs the real module on the game's pack with a script that taps
// through the intro, opens the stand-in menu's "Hunt" (a quick-game round) and
// plays it: the camera's intro flight, get ready, the hunting ground with its
// animals, the aim moved by a tilt and by a drag onto a buck's neck, the fire
// button's shot (a kill in the kill zone, which the record counts as vital), the
// score pop-up, the buck falling while its replay is kept, and the summary once
// every animal is over. Each screenshot is compared with
// tests/host/golden/hunt_walk_SHOT_480x320.png within the world tolerance;
// GAME_RECORD_GOLDEN=1 stores them instead.
//
// The options file in the data folder turns tilt aiming and the fire button on.
// The module seeds its random numbers from the wall clock, so game-host runs with
// the clock held still (fixed_clock.cpp, preloaded): the round's area, its
// animals and where they stand are then the same in every run.
#include "IntroTaps.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// CRC-32/BZIP2 of the records' images (their first four bytes hold it).
uint32_t Crc32(const std::vector<uint8_t>& bytes, size_t from) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= static_cast<uint32_t>(bytes[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : (crc << 1);
    }
    return ~crc;
}

// The options' image: effects and music on, volume 3, the default orientation,
// tilt aiming and the fire button on.
std::string Options() {
    std::vector<uint8_t> image(32, 0);
    image[8] = 1;
    image[10] = 1;
    image[11] = 3;
    image[12] = 5;
    image[20] = 1;
    image[21] = 1;
    const uint32_t crc = Crc32(image, 4);
    for (int i = 0; i < 4; ++i) image[static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
    return std::string(image.begin(), image.end());
}

// The clock the run is held at.
const char kClockSeconds[] = "1767225601";

}  // namespace

TEST(HostHuntWalk, AQuickRoundFromTheIntroFlightToTheSummaryMatchesItsStoredImages) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("data").c_str(), 0755), 0);
    dir.write("data/prefs_6.dat", Options());
    // Times of a run that starts in the stand-in menu (see IntroTaps.h).
    std::string script = intro_taps::Script(480, 320);
    const auto at = [&](int ms, const std::string& action) {
        script += "at " + std::to_string(intro_taps::Ms(ms)) + " " + action + "\n";
    };
    at(400, "tap 240 71");           // "Hunt"
    at(1500, "shot intro_flight");   // the camera glides down onto its spot
    at(3500, "shot intro_landed");   // the intro's last message
    at(5000, "shot get_ready");
    at(6000, "shot hunting");        // the HUD, the aim and the animals
    // A tilt to the right and back level: the aim drifts right.
    at(6033, "accel 0 16000 62000");
    at(6300, "accel 0 0 65536");
    at(7000, "shot tilted");
    // A drag carries the aim on onto the buck's neck (with the fire button on, the
    // release does not fire).
    at(7100, "press 240 180");
    at(7133, "drag 256 200");
    at(7166, "drag 272 220");
    at(7199, "drag 287 237");
    at(7232, "release 287 237");
    at(7967, "shot aimed");
    at(8000, "tap 437 277");         // the fire button
    at(8100, "shot killed");         // the score pop-up, the buck falling
    at(8600, "shot pop_up");
    at(32000, "shot summary");
    dir.write("hunt.txt", script);
    const std::string frames = std::to_string(intro_taps::Frame(32100 / intro_taps::kStepMs));
    const std::string command = "cd '" + dir.path() + "' && FIXED_CLOCK_SECONDS=" + kClockSeconds +
                                " LD_PRELOAD='" FIXED_CLOCK_LIB "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
                                "verify_asan_link_order=0\" '" GAME_HOST_EXE "' --pack '" DEMO_PACK_PATH
                                "' --data data --frames " + frames +
                                " --shots shots --script hunt.txt > out.txt 2> err.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << TempDir::read(dir.file("err.txt"));
    for (const char* shot : {"intro_flight", "intro_landed", "get_ready", "hunting", "tilted", "aimed", "killed",
                             "pop_up", "summary"}) {
        golden::Image actual;
        ASSERT_TRUE(golden::ReadPng(dir.file(std::string("shots/") + shot + ".png"), actual)) << shot;
        for (size_t i = 3; i < actual.rgba.size(); i += 4) actual.rgba[i] = 255;
        golden::CheckWorld(HOST_GOLDEN_DIR, std::string("hunt_walk_") + shot + "_480x320", actual);
    }
}
