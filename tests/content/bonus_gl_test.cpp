// The bonus round as the renderer draws it at 480 x 320 through the round's long
// lens: every pet of each round, up in its pop-up clip, shows on the field clear
// of the screen's edges and of the controls along its bottom, large enough to aim
// at, its head not hidden in the grass.
//
// With GAME_BONUS_PREVIEW=DIR the test also writes what a reviewer looks at:
// DIR/NAME.png, the round's pets up (NAME Mexico, Area0, Area1, Area2), and
// DIR/NAME_turned.png, the same with the view turned as far left and right as the
// round's cursor turns it (the two halves side by side).
#include "BonusRound.h"

#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/scene/CkvTransform.h"
#include "game/data/HKHelper.h"
#include "support/AppEnvironment.h"
#include "support/GlContext.h"
#include "support/GoldenImage.h"
#include "support/Recording2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using bonus::Entry;

const int kWidth = 480, kHeight = 320;
// The hunt's controls take the bottom of the screen.
const int kControlsTop = 250;
// How far the round's cursor turns the view either way (degrees): half the hunt
// camera's window of 10 degrees.
const float kTurn = 5.0f;

class BonusView : public ::testing::TestWithParam<Entry> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_pack.ok()) << m_pack.error();
        ASSERT_TRUE(m_gl.ok());
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
    }
    void TearDown() override {
        m_round.reset();
        delete CVelmor::GetInstance();
    }

    std::vector<uint8_t> Render() {
        CVelmorGraphics3D* g3d = CVelmor::GetInstance()->GetGraphics3D();
        g3d->BindTarget(&m_target, nullptr, 1, 0);
        EXPECT_EQ(graphics3d_renderWorld(g3d->GetHandle(), m_round->world().get()), 0u);
        g3d->ReleaseTarget();
        return m_gl.readPixels();
    }

    // Where a node's origin falls on the screen (pixels from the top left).
    bool ScreenPoint(const Node& node, const Camera& camera, float& x, float& y) {
        Transform toCamera = Transform::Create();
        Transform projection = Transform::Create();
        if (!node.getTransformTo(camera, toCamera)) return false;
        camera.getProjectionTransform(projection);
        float p[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        toCamera.transformPoints(4, p);
        projection.transformPoints(4, p);
        if (!(p[3] > 0.0f)) return false;
        x = (p[0] / p[3] + 1.0f) * 0.5f * kWidth;
        y = (1.0f - p[1] / p[3]) * 0.5f * kHeight;
        return true;
    }

    AppEnvironment m_env{kWidth, kHeight};
    DemoPack m_pack;
    GlContext m_gl{kWidth, kHeight};
    SizedSurface m_target{kWidth, kHeight};
    std::unique_ptr<bonus::Round> m_round;
};

// Pixels of the box about (x, y) in which two frames (GL's bottom-up rows) differ.
int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x, int y, int rx, int ry) {
    int n = 0;
    for (int py = y - ry; py <= y + ry; ++py)
        for (int px = x - rx; px <= x + rx; ++px) {
            if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
            const size_t k = 4 * (static_cast<size_t>(kHeight - 1 - py) * kWidth + px);
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[k + c] - b[k + c]));
            n += d > 24;
        }
    return n;
}

TEST_P(BonusView, EveryPetShowsOnTheFieldLargeEnoughToAimAt) {
    const Entry e = GetParam();
    m_round = std::make_unique<bonus::Round>(e);
    std::string why;
    ASSERT_TRUE(m_round->Build(why)) << why;
    SkvHandle* active = nullptr;
    ASSERT_EQ(world_getActiveCamera(m_round->world().get(), &active), 0u);
    Camera camera{QueryInterface(active)};
    ASSERT_FALSE(camera.isNull());
    HKHelper::SetCameraSize(camera, kWidth, kHeight, HKHelper::CAMERA_SIZE_ASPECT);

    m_round->ShowPets(false);
    const std::vector<uint8_t> empty = Render();
    m_round->ShowPets(true);
    for (int i = 0; i < e.count; ++i)
        ASSERT_TRUE(m_round->PopUp(i, m_round->clips()(bonus::PopUpOf(e, i))->getDuration() / 2)) << i;
    const std::vector<uint8_t> up = Render();

    for (int i = 0; i < e.count; ++i) {
        SCOPED_TRACE(bonus::PopUpOf(e, i));
        float x = 0, y = 0;
        ASSERT_TRUE(ScreenPoint(m_round->Find(i, "kill_zoneTransform"), camera, x, y));
        EXPECT_GT(x, 24.0f);
        EXPECT_LT(x, kWidth - 24.0f);
        EXPECT_GT(y, kHeight / 3.0f);
        EXPECT_LT(y, kControlsTop - 30.0f);
        const int hx = static_cast<int>(x), hy = static_cast<int>(y);
        // The head shows, and the whole pet covers a patch a finger can find.
        EXPECT_GE(Differing(empty, up, hx, hy, 3, 3), 8);
        EXPECT_GE(Differing(empty, up, hx, hy + 10, 10, 16), 120);
    }

    const char* preview = std::getenv("GAME_BONUS_PREVIEW");
    if (!preview) return;
    const std::string stem = std::string(preview) + "/" + e.name;
    EXPECT_TRUE(golden::WritePng(stem + ".png", golden::FromBottomUp(kWidth, kHeight, up)));
    // As far as the round's cursor turns the view, each way, side by side.
    golden::Image turned;
    turned.width = kWidth * 2;
    turned.height = kHeight;
    turned.rgba.resize(static_cast<size_t>(turned.width) * kHeight * 4);
    Transform rest = Transform::Create();
    camera.getTransform(rest);
    for (int side = 0; side < 2; ++side) {
        Transform view = Transform::Create();
        const float axis[4] = {side == 0 ? kTurn : -kTurn, 0.0f, 0.0f, 1.0f};
        // The yaw turns about the world's up axis, which lies in the camera's
        // parent frame as the frame's own up.
        transform_postRotate(view.get(), axis);
        view.postMultiply(rest);
        camera.setTransform(view);
        const golden::Image half = golden::FromBottomUp(kWidth, kHeight, Render());
        for (int py = 0; py < kHeight; ++py)
            std::copy_n(&half.rgba[static_cast<size_t>(py) * kWidth * 4], kWidth * 4,
                        &turned.rgba[(static_cast<size_t>(py) * turned.width + side * kWidth) * 4]);
    }
    camera.setTransform(rest);
    EXPECT_TRUE(golden::WritePng(stem + "_turned.png", turned));
}

INSTANTIATE_TEST_SUITE_P(EveryRound, BonusView, ::testing::ValuesIn(bonus::kEntries),
                         [](const ::testing::TestParamInfo<Entry>& info) { return std::string(info.param.name); });

}  // namespace
