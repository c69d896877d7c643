// The scene viewer headless, on llvmpipe: the demo world with its own camera
// and animation, and models without a camera or light (converted here), which
// the viewer frames and lights itself; its refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/PngFixture.h"
#include "support/Shell.h"
#include "support/TempDir.h"

namespace {

// The background the viewer gives a scene without one.
constexpr uint8_t kBackground[3] = {0x4C, 0x55, 0x64};

struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    const uint8_t* at(int x, int y) const { return &rgba[4 * (static_cast<size_t>(y) * width + x)]; }
    bool background(int x, int y) const {
        const uint8_t* p = at(x, y);
        for (int k = 0; k < 3; ++k)
            if (std::abs(p[k] - kBackground[k]) > 2) return false;
        return true;
    }
    // The share of pixels other than the background, and their mean brightness.
    void cover(double& share, double& brightness) const {
        size_t n = 0;
        double sum = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (!background(x, y)) {
                    ++n;
                    sum += (at(x, y)[0] + at(x, y)[1] + at(x, y)[2]) / 3.0;
                }
        share = static_cast<double>(n) / (static_cast<double>(width) * height);
        brightness = n ? sum / static_cast<double>(n) : 0;
    }
};

Frame Read(const std::string& path) {
    Frame f;
    const std::string bytes = TempDir::read(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return f;
    f.width = static_cast<int>(image.width);
    f.height = static_cast<int>(image.height);
    f.rgba = ReferenceRGBA(bytes);
    png_image_free(&image);
    return f;
}

RunResult View(const std::string& args) { return Shell(std::string(M3GVIEW_PATH) + " " + args + " 2>&1"); }

// An OBJ box of side `side` centred at (x, y, z).
std::string Box(float side, float x, float y, float z) {
    std::string obj;
    for (int k = 0; k < 8; ++k) {
        const float h = side / 2;
        obj += "v " + std::to_string(x + (k & 1 ? h : -h)) + " " + std::to_string(y + (k & 2 ? h : -h)) + " " +
               std::to_string(z + (k & 4 ? h : -h)) + "\n";
    }
    obj += "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
    return obj;
}

TEST(M3gView, DemoWorldWithItsCameraAndAnimation) {
    TempDir dir;
    const RunResult r = View("--frames 6 --step 50 --size 320x240 --out " + dir.file("shots") + " " DEMO_WORLD);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("frame-000005.png"), std::string::npos) << r.output;
    const Frame first = Read(dir.file("shots/frame-000000.png"));
    const Frame last = Read(dir.file("shots/frame-000005.png"));
    ASSERT_EQ(first.width, 320);
    ASSERT_EQ(first.height, 240);
    ASSERT_EQ(last.rgba.size(), first.rgba.size());
    double share = 0, brightness = 0;
    first.cover(share, brightness);
    // The ground fills most of the view below the horizon.
    EXPECT_GT(share, 0.4) << "of the frame shows the world";
    EXPECT_GT(brightness, 40.0);
    // The figure walks: a quarter stride later its legs are elsewhere.
    int changed = 0;
    for (size_t i = 0; i < first.rgba.size(); i += 4)
        if (std::abs(first.rgba[i] - last.rgba[i]) + std::abs(first.rgba[i + 1] - last.rgba[i + 1]) > 24) ++changed;
    EXPECT_GT(changed, 50) << "pixels changed as the animation played";
}

// A model with no camera or light: the viewer's camera frames it wherever it
// stands and however large it is, and its light shows it.
TEST(M3gView, SceneWithoutCameraOrLightIsFramedAndLit) {
    TempDir dir;
    struct Case {
        const char* name;
        float side, x, y, z;
    } cases[] = {{"unit", 2, 0, 0, 0}, {"far", 40, 300, -120, 75}, {"tiny", 0.01f, 0.5f, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stem = dir.file(c.name);
        dir.write(std::string(c.name) + ".obj", Box(c.side, c.x, c.y, c.z));
        const RunResult converted = Shell(std::string(MKM3G_PATH) + " convert " + stem + ".obj " + stem + ".m3g 2>&1");
        ASSERT_EQ(converted.status, 0) << converted.output;
        const RunResult r = View("--frames 1 --size 200x150 --out " + stem + " " + stem + ".m3g");
        ASSERT_EQ(r.status, 0) << r.output;
        const Frame f = Read(stem + "/frame-000000.png");
        ASSERT_EQ(f.width, 200);
        double share = 0, brightness = 0;
        f.cover(share, brightness);
        EXPECT_GT(share, 0.2) << "of the frame shows the box";
        EXPECT_GT(brightness, 40.0) << "the box is lit";
        // The whole box is in view: the edges of the frame show the background.
        for (int x = 0; x < f.width; x += 7) {
            EXPECT_TRUE(f.background(x, 0)) << x;
            EXPECT_TRUE(f.background(x, f.height - 1)) << x;
        }
        for (int y = 0; y < f.height; y += 7) {
            EXPECT_TRUE(f.background(0, y)) << y;
            EXPECT_TRUE(f.background(f.width - 1, y)) << y;
        }
    }
}

TEST(M3gView, RefusalsAndHelp) {
    TempDir dir;
    dir.write("text.m3g", "not a scene file at all");
    struct Case {
        std::string args;
        int status;
        const char* said;
    } cases[] = {
        {dir.file("absent.m3g") + " --frames 1 --out " + dir.path(), 1, "does not load: the Loader answered 65536 (0x10000"},
        {"--frames 1 --out " + dir.path() + " " + dir.file("text.m3g"), 1, "does not load"},
        {"--frames 0 " + dir.file("text.m3g"), 2, "--frames takes"},
        {"--size 10x10 --frames 1 " + dir.file("text.m3g"), 2, "--size takes"},
        {"--frames 1", 2, "usage: m3gview"},
        {"--bogus " + dir.file("text.m3g"), 2, "usage: m3gview"},
        // A window needs a display.
        {"env -u DISPLAY " M3GVIEW_PATH " " DEMO_WORLD, 2, "DISPLAY is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const bool whole = c.args.rfind("env ", 0) == 0;
        const RunResult r = whole ? Shell(c.args + " 2>&1") : View(c.args);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
    const RunResult help = Shell(std::string(M3GVIEW_PATH) + " --help 2>/dev/null");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("usage: m3gview", 0), 0u) << help.output;
}

}  // namespace
