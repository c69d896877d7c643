// The main menu's 3D scene drawn as the menu draws it (GL ES 1.1 on llvmpipe,
// read back), both clips playing from the start at full weight and looping,
// advanced frame by frame: the landscape fills the whole view (no pixel left
// to the clear colour, the sky bright above the horizon, land and water
// darker below it) and the view moves over time. With GAME_MENU_PREVIEW=DIR
// it writes DIR/menu_SS.png every 5 s of the minute the "world" clip lasts.
#include "MenuScene.h"

#include "engine3d/render/CkvGraphics3D.h"
#include "game/animation/AnimationTransition.h"
#include "support/GlContext.h"
#include "support/GoldenImage.h"
#include "support/Recording2d.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <GLES/gl.h>
#include <sys/stat.h>

namespace {

const int kWidth = 480;
const int kHeight = 320;
const int kStepMs = 40;

int Luma(const golden::Image& f, int x, int y) {
    const uint8_t* p = &f.rgba[4 * (static_cast<size_t>(y) * f.width + x)];
    return (p[0] * 3 + p[1] * 6 + p[2]) / 10;
}

double MeanLuma(const golden::Image& f, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += Luma(f, x, y);
    return sum / ((x1 - x0) * (y1 - y0));
}

TEST(MenuSceneDrawn, TheLandscapeFillsTheViewAndMoves) {
    GlContext gl(kWidth, kHeight);
    ASSERT_TRUE(gl.ok());
    MenuScene scene;
    ASSERT_TRUE(scene.ok()) << scene.error();
    AnimationTransition transition(&scene.object(), nullptr);
    for (const char* name : {"world", "go1"})
        ASSERT_NE(transition.startAnimation(name, scene.clips(), 1.0f, true, 0, 1.0f), nullptr) << name;
    CVelmorGraphics3D* graphics3D = CVelmor::GetInstance()->GetGraphics3D();
    ASSERT_NE(graphics3D, nullptr);
    SizedSurface target(kWidth, kHeight);
    const char* preview = std::getenv("GAME_MENU_PREVIEW");
    if (preview) mkdir(preview, 0755);

    golden::Image first, half;
    for (int ms = 0; ms <= 60000; ms += kStepMs) {
        if (ms > 0) {
            scene.object().advanceTime(static_cast<float>(kStepMs));
            transition.update(kStepMs * 4096);
        }
        scene.object().animate();
        if (ms % 5000 != 0) continue;
        // A colour no part of the scene has: whatever the landscape leaves uncovered shows it.
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        graphics3D->BindTarget(&target, nullptr, 1, 0);
        ASSERT_EQ(graphics3d_renderWorld(graphics3D->GetHandle(), scene.world().get()), 0u);
        graphics3D->ReleaseTarget();
        const golden::Image frame = golden::ReadFrame(gl);
        if (preview) {
            char name[64];
            std::snprintf(name, sizeof name, "/menu_%02d.png", ms / 1000);
            golden::WritePng(preview + std::string(name), frame);
        }
        SCOPED_TRACE(ms);
        int uncovered = 0;
        for (size_t i = 0; i < frame.rgba.size(); i += 4)
            if (frame.rgba[i] == 255 && frame.rgba[i + 1] == 0 && frame.rgba[i + 2] == 255) ++uncovered;
        EXPECT_EQ(uncovered, 0);
        // Dawn over the right part of the view (where the menu stands), darker
        // land and water at the bottom.
        EXPECT_GT(MeanLuma(frame, 240, 0, 480, 80), 110.0);
        EXPECT_LT(MeanLuma(frame, 0, 280, 480, 320), MeanLuma(frame, 240, 0, 480, 80) * 0.6);
        if (ms == 0) first = frame;
        if (ms == 30000) half = frame;
    }
    ASSERT_EQ(half.rgba.size(), first.rgba.size());
    int moved = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (std::abs(Luma(first, x, y) - Luma(half, x, y)) > 12) ++moved;
    EXPECT_GT(moved, kWidth * kHeight / 50);
}

}  // namespace
