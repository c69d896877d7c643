// The info-line queue on the real 2D renderer: a moving line or text block queued
// twice is kept once while score pop-ups always queue, a text block rises for
// 500 ms and moves on up by two thirds of its height in its last 300 ms, a moving
// line crosses from the right edge until it has left on the left, and the queue is
// over only once it is empty.
#include "FrontendStage.h"

#include "game/frontend/CRK_FrontendUtil.h"
#include "game/hunt/CRK_InfoLineMgr.h"

#include <gtest/gtest.h>

namespace {

using namespace frontend_test;

const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kBlack = 0xFF000000u;
const CRK_ScoreWidget::caption_t kPlain = CRK_ScoreWidget::CAPTION_PLAIN;

class InfoLine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(stage.ok()) << stage.error;
        font = CRK_FrontendUtil::GetFont(0);
        ASSERT_NE(font, nullptr);
    }
    void Draw(CRK_InfoLineMgr& lines) {
        stage.env.BeginFrame();
        stage.env.g().LoadIdentity();
        lines.draw();
        stage.env.EndFrame();
    }
    FrontendStage stage;
    const CFont* font = nullptr;
};

}  // namespace

TEST_F(InfoLine, TheSameLineQueuesOnceAndScorePopUpsAlways) {
    CRK_InfoLineMgr lines(250);
    EXPECT_TRUE(lines.isOver());
    lines.Append(nullptr, "Deer ahead", 3000, font, CRK_InfoLineMgr::IL_MOVING_LINE, kPlain);
    lines.Append(nullptr, "Deer ahead", 1000, nullptr, CRK_InfoLineMgr::IL_MOVING_LINE, kPlain);
    EXPECT_EQ(lines.GetCount(), 1);
    lines.Append(nullptr, "Deer ahead", 3000, font, CRK_InfoLineMgr::IL_TEXT_BLOCK, kPlain);
    lines.Append(nullptr, "Deer ahead", 3000, font, CRK_InfoLineMgr::IL_TEXT_BLOCK, kPlain);
    EXPECT_EQ(lines.GetCount(), 2);
    lines.Append(nullptr, "Hit", 0, font, CRK_InfoLineMgr::IL_SCORE, CRK_ScoreWidget::CAPTION_HIT);
    lines.Append(nullptr, "Hit", 0, font, CRK_InfoLineMgr::IL_SCORE, CRK_ScoreWidget::CAPTION_HIT);
    EXPECT_EQ(lines.GetCount(), 4);
    EXPECT_TRUE(lines.HasMessage(nullptr, "Deer ahead", 1, nullptr, CRK_InfoLineMgr::IL_TEXT_BLOCK, kPlain));
    EXPECT_FALSE(lines.HasMessage(nullptr, "Bear ahead", 1, nullptr, CRK_InfoLineMgr::IL_TEXT_BLOCK, kPlain));
    // The queue keeps its own copy of the text.
    char text[] = "Wind turns";
    lines.Append(nullptr, text, 1000, font, CRK_InfoLineMgr::IL_MOVING_LINE, kPlain);
    text[0] = 'X';
    EXPECT_TRUE(lines.HasMessage(nullptr, "Wind turns", 0, nullptr, CRK_InfoLineMgr::IL_MOVING_LINE, kPlain));
}

TEST_F(InfoLine, ABlockRisesStandsAndMovesOnUpAndALineCrossesTheScreen) {
    const struct {
        int elapsed, shown;
    } block[] = {{0, 0}, {250, 50}, {500, 100}, {1000, 100}, {1700, 100}, {1850, 133}, {2000, 166}};
    for (const auto& b : block) {
        SCOPED_TRACE(b.elapsed);
        EXPECT_EQ(CRK_InfoLineMgr::BlockShownHeight(100, b.elapsed, 2000), b.shown);
    }
    const struct {
        int elapsed, x;
    } line[] = {{0, 480}, {1500, 200}, {3000, -80}};
    for (const auto& l : line) {
        SCOPED_TRACE(l.elapsed);
        EXPECT_EQ(CRK_InfoLineMgr::MovingLineX(80, 480, l.elapsed, 3000), l.x);
    }
    EXPECT_EQ(CRK_InfoLineMgr::MovingLineX(80, 480, 0, 0), -80);

    // On the screen: one line of 10 characters, 20 px high, block 70 px high.
    CRK_InfoLineMgr lines(250);
    lines.Append(nullptr, "Deer ahead", 2000, font, CRK_InfoLineMgr::IL_TEXT_BLOCK, kPlain);
    lines.update(1000);
    Draw(lines);
    EXPECT_COLOUR(stage.Pixel(240, 255), kWhite);
    EXPECT_COLOUR(stage.Pixel(240, 245), kBlack);
    EXPECT_COLOUR(stage.Pixel(195, 255), kBlack);
    // Done at its duration; then the moving line behind it.
    lines.Append(nullptr, "Deer ahead", 3000, font, CRK_InfoLineMgr::IL_MOVING_LINE, kPlain);
    lines.update(1000);
    EXPECT_EQ(lines.GetCount(), 1);
    lines.update(1500);
    Draw(lines);
    // x = 200, y = 320 - 80 - 10.
    EXPECT_COLOUR(stage.Pixel(205, 235), kWhite);
    EXPECT_COLOUR(stage.Pixel(195, 235), kBlack);
}

TEST_F(InfoLine, TheQueueIsOverOnlyWhenEmpty) {
    CRK_InfoLineMgr lines(250);
    lines.Append(nullptr, "Hit", 0, font, CRK_InfoLineMgr::IL_SCORE, CRK_ScoreWidget::CAPTION_HIT);
    lines.Append(nullptr, "Deer ahead", 500, font, CRK_InfoLineMgr::IL_MOVING_LINE, kPlain);
    // The first update shows the pop-up, which then runs its 2500 ms.
    for (int i = 0; i < 50; ++i) lines.update(50);
    EXPECT_FALSE(lines.GetScoreWidget().isIdle());
    EXPECT_EQ(lines.GetCount(), 2);
    lines.update(50);
    EXPECT_TRUE(lines.GetScoreWidget().isIdle());
    EXPECT_EQ(lines.GetCount(), 1);
    EXPECT_FALSE(lines.isOver());
    lines.update(400);
    EXPECT_FALSE(lines.isOver());
    lines.update(100);
    EXPECT_TRUE(lines.isOver());
    // A drawn pop-up shows through the embedded widget.
    lines.Append(nullptr, "Hit", 0, font, CRK_InfoLineMgr::IL_SCORE, CRK_ScoreWidget::CAPTION_HIT);
    lines.update(1);
    lines.update(250);
    Draw(lines);
    int W = 0, H = 0;
    CRK_FrontendUtil::GetScreenSize(W, H);
    EXPECT_COLOUR(stage.Pixel((W - 250) / 2 + 240, 2), kFrameInside);
}
