// game-host runs the real module on the game's pack with a script that taps
// through the intro and the main menu into a quick game (no to learn to play, the
// set-up's Start) and plays its first round with the options' tilt aiming and
// fire button on: the camera's intro flight, get ready, the hunting ground with
// its animals, the aim moved by a tilt and by a drag onto a deer, the fire
// button's shot (a round spent, the weapon reloading), and the round's summary
// once its time is over. Each screenshot is compared with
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

TEST(HostHuntWalk, AQuickRoundWithTiltAndTheFireButtonFromTheMainMenuToItsSummary) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("data").c_str(), 0755), 0);
    dir.write("data/prefs_6.dat", Options());
    std::string script = intro_taps::Script(480, 320);
    const auto at = [&](int ms, const std::string& action) {
        script += "at " + std::to_string(ms) + " " + action + "\n";
    };
    at(2600, "tap 400 88");          // the main menu's quick hunt
    at(3500, "tap 240 213");         // no to learn to play
    at(4400, "tap 363 264");         // the set-up's Start
    at(6000, "shot intro_flight");   // the camera glides down onto its spot
    at(9000, "shot get_ready");
    at(10500, "shot hunting");       // the HUD, the aim and the animals
    // A tilt to the right and back level: the aim drifts right.
    at(10533, "accel 0 16000 62000");
    at(10800, "accel 0 0 65536");
    at(11500, "shot tilted");
    // A drag carries the aim left onto the deer (with the fire button on, the
    // release does not fire).
    at(11600, "press 240 180");
    at(11633, "drag 212 183");
    at(11666, "drag 184 186");
    at(11699, "drag 155 188");
    at(11732, "release 155 188");
    at(12467, "shot aimed");
    at(12500, "tap 437 277");        // the fire button
    at(12600, "shot fired");         // a round spent, the weapon reloading
    at(50000, "shot summary");
    dir.write("hunt.txt", script);
    const std::string frames = std::to_string(50100 / intro_taps::kStepMs + 1);
    const std::string command = "cd '" + dir.path() + "' && FIXED_CLOCK_SECONDS=" + kClockSeconds +
                                " LD_PRELOAD='" FIXED_CLOCK_LIB "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}"
                                "verify_asan_link_order=0\" '" GAME_HOST_EXE "' --pack '" DEMO_PACK_PATH
                                "' --data data --frames " + frames +
                                " --shots shots --script hunt.txt > out.txt 2> err.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << TempDir::read(dir.file("err.txt"));
    for (const char* shot : {"intro_flight", "get_ready", "hunting", "tilted", "aimed", "fired", "summary"}) {
        golden::Image actual;
        ASSERT_TRUE(golden::ReadPng(dir.file(std::string("shots/") + shot + ".png"), actual)) << shot;
        for (size_t i = 3; i < actual.rgba.size(); i += 4) actual.rgba[i] = 255;
        golden::CheckWorld(HOST_GOLDEN_DIR, std::string("hunt_walk_") + shot + "_480x320", actual);
    }
}
