// game-host runs the real module on the game's pack: behind the intro, the main
// menu loads the pack's 3D landscape and renders it every frame under its list of
// items. The screenshot shows the landscape left of the list; a landscape the
// engine refuses is explained in the module's debug log and leaves the menu over
// a black screen.
#include "IntroTaps.h"
#include "engine3d/scene/SceneBodies.h"
#include "support/GoldenImage.h"
#include "support/TempDir.h"
#include "tools/mkpack/PackBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace {

struct Count {
    int pixels = 0, lit = 0;
    std::set<uint32_t> colours;
};

// The pixels of x0 <= x < x1, y0 <= y < y1: how many are not black and how many
// colours there are.
Count CountIn(const golden::Image& image, int x0, int y0, int x1, int y1) {
    Count count;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &image.rgba[4 * (static_cast<size_t>(y) * image.width + x)];
            ++count.pixels;
            if (p[0] + p[1] + p[2] > 48) ++count.lit;
            count.colours.insert(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
        }
    return count;
}

// Runs the host in the folder on the pack through the intro into the main menu's
// 30th frame, with the debug log; the log, and the frame in shot.
std::string RunToTheMenu(const TempDir& dir, const std::string& pack, golden::Image& shot) {
    dir.write("intro.txt", intro_taps::Script(480, 320));
    const std::string frame = std::to_string(intro_taps::Frame(30));
    const std::string command = "cd '" + dir.path() + "' && '" GAME_HOST_EXE "' --pack '" + pack +
                                "' --data data --frames " + frame + " --size 480x320 --shots shots --shot-every " +
                                frame + " --script intro.txt --debug > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    const std::string log = TempDir::read(dir.file("err.txt"));
    EXPECT_EQ(status, 0) << log;
    EXPECT_TRUE(golden::ReadPng(dir.file("shots/frame-0000" + frame + ".png"), shot)) << log;
    return log;
}

}  // namespace

TEST(HostWorld, TheMenuLandscapeLoadsAndShowsLeftOfTheItems) {
    TempDir dir;
    golden::Image shot;
    const std::string log = RunToTheMenu(dir, DEMO_PACK_PATH, shot);
    // A start with nothing wrong raises no warning and refuses no scene.
    EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
    EXPECT_EQ(log.find("scene: the Loader answered"), std::string::npos) << log;
    ASSERT_EQ(shot.width, 480);
    ASSERT_EQ(shot.height, 320);
    // Left of the items and above the icon strip: the shore and the water, lit
    // and textured, and the sky above them, where the 2D menu alone leaves the
    // frame's black clear.
    const Count ground = CountIn(shot, 10, 200, 250, 300);
    EXPECT_GT(ground.lit, ground.pixels * 9 / 10);
    EXPECT_GE(ground.colours.size(), 32u);
    const Count sky = CountIn(shot, 120, 10, 260, 60);
    EXPECT_GT(sky.lit, sky.pixels * 9 / 10);
}

// A landscape the engine refuses: the debug log says what the Loader answered and
// which of the scene's objects it refused and why (here a texture over the
// engine's limit); the menu stands over a black screen.
TEST(HostWorld, ALandscapeThatDoesNotLoadSaysWhyInTheLog) {
    TempDir dir;
    mkm3g::SceneFile scene;
    scene.Header();
    scene.BeginSection(mkm3g::Compression::ZLib);
    scene.Add(10, ImageBody(1, 99, 2048, 2048));
    scene.Add(17, TextureBody(2, 2));
    scene.Add(22, WorldBody(NodeFields(), {}, 0, 0));
    ASSERT_TRUE(mkm3g::WriteWholeFile(dir.file("big.m3g"), scene.Build()));

    // The demo pack with that scene in the landscape's place.
    std::string manifest = TempDir::read(CONTENT_DIR "/pack.txt");
    const std::string landscape = "file=menu/menu.m3g";
    const size_t at = manifest.find(landscape);
    ASSERT_NE(at, std::string::npos);
    manifest.replace(at, landscape.size(), "file=" + dir.file("big.m3g"));
    mkpack::BuildResult pack;
    ASSERT_TRUE(mkpack::BuildPack(manifest, CONTENT_DIR, pack)) << pack.error;
    ASSERT_TRUE(mkpack::WriteWholeFile(dir.file("tv7k.big"), pack.pack));

    golden::Image shot;
    const std::string log = RunToTheMenu(dir, dir.file("tv7k.big"), shot);
    const size_t answer = log.find("E/KavGame: scene: the Loader answered -8 (0xFFFFFFF8: a section's payload was refused)");
    const size_t record = log.find(
        "E/KavGame: scene: object 3, a Texture2D record, was refused with -1202 (invalid scene data): "
        "its image is 2048x2048; a texture needs power-of-two sides of at most 1024");
    ASSERT_NE(answer, std::string::npos) << log;
    ASSERT_NE(record, std::string::npos) << log;
    EXPECT_LT(answer, record);
    ASSERT_EQ(shot.width, 480);
    const Count ground = CountIn(shot, 10, 200, 250, 300);
    EXPECT_EQ(ground.lit, 0);
}
