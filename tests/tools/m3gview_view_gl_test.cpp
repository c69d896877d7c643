// The viewer's camera moves (what the window's mouse and keys do), rendered on
// llvmpipe and read back: a large box with a small one beside it, converted
// here, seen from the other side, nearer and moved across the view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/GlContext.h"
#include "support/Shell.h"
#include "support/TempDir.h"
#include "tools/m3gview/SceneView.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;

// An OBJ box of side `side` centred at (x, 0, 0), its vertices numbered from `first`.
std::string Box(float side, float x, int first) {
    std::string obj;
    for (int k = 0; k < 8; ++k) {
        const float h = side / 2;
        obj += "v " + std::to_string(x + (k & 1 ? h : -h)) + " " + std::to_string(k & 2 ? h : -h) + " " +
               std::to_string(k & 4 ? h : -h) + "\n";
    }
    const int f[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
    for (const auto& face : f) {
        obj += "f";
        for (int v : face) obj += " " + std::to_string(v + first);
        obj += "\n";
    }
    return obj;
}

// Where the model is on the screen: the share of pixels other than the
// background and their mean column (0 left, 1 right).
struct Coverage {
    double share = 0, column = 0;
};
Coverage Measure(const GlContext& gl) {
    const std::vector<uint8_t> rgba = gl.readPixels();
    const uint8_t bg[3] = {SceneView::kBackground >> 16 & 0xFF, SceneView::kBackground >> 8 & 0xFF,
                           SceneView::kBackground & 0xFF};
    size_t n = 0;
    double columns = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = &rgba[4 * (static_cast<size_t>(y) * kWidth + x)];
            if (std::abs(p[0] - bg[0]) > 2 || std::abs(p[1] - bg[1]) > 2 || std::abs(p[2] - bg[2]) > 2) {
                ++n;
                columns += (x + 0.5) / kWidth;
            }
        }
    Coverage c;
    c.share = static_cast<double>(n) / (kWidth * kHeight);
    c.column = n ? columns / static_cast<double>(n) : 0.5;
    return c;
}

TEST(M3gViewCamera, OrbitZoomPanAndReset) {
    GlContext gl(kWidth, kHeight);
    ASSERT_TRUE(gl.ok());
    TempDir dir;
    dir.write("boxes.obj", Box(2, 0, 0) + Box(0.6f, 3, 8));
    const RunResult converted =
        Shell(std::string(MKM3G_PATH) + " convert " + dir.file("boxes.obj") + " " + dir.file("boxes.m3g") + " 2>&1");
    ASSERT_EQ(converted.status, 0) << converted.output;

    SceneView view;
    view.Resize(kWidth, kHeight);
    std::string error;
    ASSERT_TRUE(view.Load(dir.file("boxes.m3g"), error)) << error;
    EXPECT_FALSE(view.HasSceneCamera());
    auto frame = [&]() {
        std::string why;
        EXPECT_TRUE(view.Render(why)) << why;
        return Measure(gl);
    };
    const Coverage framed = frame();
    // The large box sits left of the middle of the bounds, the small one right.
    EXPECT_GT(framed.share, 0.1);
    EXPECT_LT(framed.column, 0.48);

    view.Orbit(180, 0);  // from the other side the large box is on the right
    const Coverage behind = frame();
    EXPECT_GT(behind.column, 0.52);
    EXPECT_NEAR(behind.share, framed.share, 0.05);

    view.ResetView();
    const Coverage reset = frame();
    EXPECT_NEAR(reset.column, framed.column, 0.01);
    EXPECT_NEAR(reset.share, framed.share, 0.01);

    view.Zoom(0.6f);  // nearer: larger
    const Coverage nearer = frame();
    EXPECT_GT(nearer.share, framed.share * 1.5);

    view.ResetView();
    view.Pan(0.2f, 0);  // the camera moves right: the model goes left
    const Coverage panned = frame();
    EXPECT_LT(panned.column, framed.column - 0.1);
}

}  // namespace
