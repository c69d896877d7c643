// game-host runs the real module on the game's pack: behind the intro, the stand-in
// loads the pack's 3D world on start and renders it every frame under the 2D screen, in the lower right
// that the menu and the test screen's texts leave free. The module's debug log
// tells that the scene loaded; the screenshot shows the world.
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
    int pixels = 0, lit = 0, sky = 0;
    std::set<uint32_t> colours;
};

// The pixels of x0 <= x < x1, y0 <= y < y1: how many are not black, how many are
// the world's sky colour (0x7FA8D8 within a few levels) and how many colours there are.
Count CountIn(const golden::Image& image, int x0, int y0, int x1, int y1) {
    Count count;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &image.rgba[4 * (static_cast<size_t>(y) * image.width + x)];
            ++count.pixels;
            if (p[0] + p[1] + p[2] > 48) ++count.lit;
            if (std::abs(p[0] - 0x7F) <= 8 && std::abs(p[1] - 0xA8) <= 8 && std::abs(p[2] - 0xD8) <= 8) ++count.sky;
            count.colours.insert(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
        }
    return count;
}

}  // namespace

TEST(HostWorld, TheDemoWorldLoadsAndShowsUnderTheTestScreen) {
    TempDir dir;
    // The stand-in's 30th frame, behind the intro.
    dir.write("intro.txt", intro_taps::Script(480, 320));
    const std::string frame = std::to_string(intro_taps::Frame(30));
    const std::string command = "cd '" + dir.path() + "' && '" GAME_HOST_EXE "' --pack '" DEMO_PACK_PATH
                                "' --data data --frames " + frame + " --size 480x320 --shots shots --shot-every " +
                                frame + " --script intro.txt --debug > out.txt 2> err.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << TempDir::read(dir.file("err.txt"));
    const std::string log = TempDir::read(dir.file("err.txt"));
    // The scene resolves without any file beside the pack (its texture is inside
    // it), comes out as a World, and keeps the camera the stand-in turns.
    EXPECT_NE(log.find("world: scene 0xC80 loaded, camera found"), std::string::npos) << log;
    EXPECT_EQ(log.find("did not load as a world"), std::string::npos) << log;
    EXPECT_EQ(log.find("sprite was refused"), std::string::npos) << log;
    // A start with nothing wrong raises no warning.
    EXPECT_EQ(log.find("Warning"), std::string::npos) << log;
    // Said once, on the first frame, with the renderer's answer: 0, it took the world.
    const size_t rendered = log.find("world: first frame rendered, answer 0");
    EXPECT_NE(rendered, std::string::npos) << log;
    EXPECT_EQ(log.find("world: first frame rendered", rendered + 1), std::string::npos) << log;

    golden::Image shot;
    ASSERT_TRUE(golden::ReadPng(dir.file("shots/frame-0000" + frame + ".png"), shot));
    ASSERT_EQ(shot.width, 480);
    ASSERT_EQ(shot.height, 320);
    // Below the texts, right of the menu: the ground, lit and textured, and the
    // figure, where the 2D screen alone leaves the frame's black clear.
    const Count ground = CountIn(shot, 365, 210, 475, 285);
    EXPECT_GT(ground.lit, ground.pixels * 9 / 10);
    EXPECT_GE(ground.colours.size(), 8u);
    // Between the test picture and the texts: the background colour the stand-in set.
    const Count sky = CountIn(shot, 380, 96, 470, 110);
    EXPECT_GT(sky.sky, sky.pixels / 2);
}

// A world the engine refuses: the debug log says what the Loader answered and
// which of the scene's objects it refused and why (here a texture over the
// engine's limit), before the stand-in says it runs without a world.
TEST(HostWorld, AWorldThatDoesNotLoadSaysWhyInTheLog) {
    TempDir dir;
    mkm3g::SceneFile scene;
    scene.Header();
    scene.BeginSection(mkm3g::Compression::ZLib);
    scene.Add(10, ImageBody(1, 99, 2048, 2048));
    scene.Add(17, TextureBody(2, 2));
    scene.Add(22, WorldBody(NodeFields(), {}, 0, 0));
    ASSERT_TRUE(mkm3g::WriteWholeFile(dir.file("big.m3g"), scene.Build()));

    // The demo pack with that scene in the world's place.
    std::string manifest = TempDir::read(CONTENT_DIR "/pack.txt");
    const std::string world = "file=world/world.m3g";
    const size_t at = manifest.find(world);
    ASSERT_NE(at, std::string::npos);
    manifest.replace(at, world.size(), "file=" + dir.file("big.m3g"));
    mkpack::BuildResult pack;
    ASSERT_TRUE(mkpack::BuildPack(manifest, CONTENT_DIR, pack)) << pack.error;
    ASSERT_TRUE(mkpack::WriteWholeFile(dir.file("tv7k.big"), pack.pack));

    // The stand-in loads its world on its first frame, behind the intro.
    dir.write("intro.txt", intro_taps::Script(480, 320));
    const std::string command = "cd '" + dir.path() + "' && '" GAME_HOST_EXE "' --pack tv7k.big --data data --frames " +
                                std::to_string(intro_taps::Frame(2)) +
                                " --script intro.txt --debug > out.txt 2> err.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << TempDir::read(dir.file("err.txt"));
    const std::string log = TempDir::read(dir.file("err.txt"));
    const size_t answer = log.find("E/KavGame: scene: the Loader answered -8 (0xFFFFFFF8: a section's payload was refused)");
    const size_t record = log.find(
        "E/KavGame: scene: object 3, a Texture2D record, was refused with -1202 (invalid scene data): "
        "its image is 2048x2048; a texture needs power-of-two sides of at most 1024");
    const size_t standIn = log.find("world: scene resource 0xC80 did not load as a world: no scene");
    ASSERT_NE(answer, std::string::npos) << log;
    ASSERT_NE(record, std::string::npos) << log;
    ASSERT_NE(standIn, std::string::npos) << log;
    EXPECT_LT(answer, record);
    EXPECT_LT(record, standIn);
}
