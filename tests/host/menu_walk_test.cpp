// game-host runs the real module with a script that taps through the intro and
// walks through the main menu: the menu over its landscape, a tap on its second
// item (the hunting trip: a new player's learn-to-play question) and a tap on the
// question's close button (the main menu again). Each
// screenshot is compared with tests/host/golden/menu_walk_SHOT_SIZE.png within a
// few levels per channel; GAME_RECORD_GOLDEN=1 stores them instead.
#include "IntroTaps.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct Size {
    const char* text;
    int width, height;
};

// Logical points of the 480 x 320 screen, scaled to the physical size the host
// taps in.
std::string At(const Size& s, int x, int y) {
    return std::to_string(x * s.width / 480) + " " + std::to_string(y * s.height / 320);
}

}  // namespace

TEST(HostMenuWalk, EachScreenMatchesItsStoredImage) {
    for (const Size& size : {Size{"480x320", 480, 320}, Size{"800x480", 800, 480}}) {
        SCOPED_TRACE(size.text);
        TempDir dir;
        // The second item ("Hunting Trip") and the question's close button, on the
        // logical screen; the times are those of a run that starts in the shell.
        const auto at = [](int ms) { return "at " + std::to_string(intro_taps::Ms(ms)) + " "; };
        const std::string script =
            dir.write("walk.txt", intro_taps::Script(size.width, size.height) + at(900) + "shot menu\n" + at(1000) +
                                      "tap " + At(size, 400, 115) + "\n" + at(1800) + "shot choice\n" + at(1900) +
                                      "tap " + At(size, 330, 68) + "\n" + at(2700) + "shot back\n");
        const std::string frames = std::to_string(intro_taps::Frame(90));
        const std::string command = "cd '" + dir.path() + "' && '" GAME_HOST_EXE "' --pack '" DEMO_PACK_PATH
                                    "' --data data --frames " + frames + " --size " + std::string(size.text) +
                                    " --shots shots --script walk.txt > out.txt 2> err.txt";
        ASSERT_EQ(std::system(command.c_str()), 0) << TempDir::read(dir.file("err.txt"));
        for (const char* shot : {"menu", "choice", "back"}) {
            golden::Image actual;
            ASSERT_TRUE(golden::ReadPng(dir.file(std::string("shots/") + shot + ".png"), actual)) << shot;
            for (size_t i = 3; i < actual.rgba.size(); i += 4) actual.rgba[i] = 255;
            const std::string name = std::string("menu_walk_") + shot + "_" + size.text;
            golden::CheckWorld(HOST_GOLDEN_DIR, name, actual);
        }
    }
}
