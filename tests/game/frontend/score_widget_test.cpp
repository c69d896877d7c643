// The score pop-up on the real 2D renderer: its timing (fully in at 250 ms,
// leaving at 2250 ms, hidden at 2500 ms), the bottom edge for every pop-up after
// a plain-text one, what each kind of caption shows, and what it reads of an
// animal's record.
#include "FrontendStage.h"

#include "../data/GameplayBytes.h"
#include "game/animals/AnimalInstance.h"
#include "game/data/CRK_AnimalsData.h"
#include "platform/resource/JDataInputStream.h"

#include "game/frontend/CRK_FrontendUtil.h"
#include "game/frontend/CRK_ScoreWidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace frontend_test;

class ScoreWidget : public ::testing::Test {
protected:
    // A fatal assertion in SetUp makes gtest skip the test body, so no test draws on a stage that
    // failed to build, and the stage's own error text lands in the report.
    void SetUp() override { ASSERT_TRUE(stage.ok()) << stage.error; }
    // Renders the widget as one complete frame. Pixels are read only after this returns, once
    // EndFrame has closed the frame.
    void Draw(CRK_ScoreWidget& widget) {
        stage.env.BeginFrame();
        widget.SetDirty();
        widget.HandleRender();
        stage.env.EndFrame();
    }
    FrontendStage stage;
};

}  // namespace

TEST_F(ScoreWidget, SlidesInForAQuarterSecondShowsTwoSecondsAndSlidesOut) {
    // The argument is the pop-up's width in pixels, as the centring in the next test shows; it
    // only happens to equal the 250 ms slide time.
    CRK_ScoreWidget widget(250);
    widget.show(nullptr, CRK_ScoreWidget::CAPTION_HIT, "Bear");
    EXPECT_STREQ(widget.getTitle(), "Hit: Bear");
    // The height is read after show, when the texts that determine it are set. At -h the pop-up
    // sits wholly above the screen's top edge.
    const int h = widget.GetContentHeight();
    ASSERT_GT(h, 0);
    EXPECT_EQ(widget.getState(), CRK_ScoreWidget::STATE_SLIDING_IN);
    EXPECT_EQ(widget.getScreenY(), -h);
    // Each ms is the time since the previous step, not since show: 125 + 125 = 250, then 2249,
    // 2250, 2499 and 2500. The one-millisecond steps pin each change of state to its exact
    // boundary.
    const struct {
        int ms, state, y;
    } steps[] = {
        {125, CRK_ScoreWidget::STATE_SLIDING_IN, -h / 2},
        {125, CRK_ScoreWidget::STATE_SHOWN, 0},          // 250 ms: fully in
        {1999, CRK_ScoreWidget::STATE_SHOWN, 0},
        {1, CRK_ScoreWidget::STATE_SLIDING_OUT, 0},      // 2250 ms: leaving
        {249, CRK_ScoreWidget::STATE_SLIDING_OUT, -h},  // all but gone
        {1, CRK_ScoreWidget::STATE_HIDDEN, -h},          // 2500 ms
    };
    int t = 0;
    for (const auto& s : steps) {
        t += s.ms;
        SCOPED_TRACE(t);
        widget.HandleUpdate(s.ms);
        EXPECT_EQ(widget.getState(), s.state);
        // One pixel of tolerance absorbs integer rounding: halfway through an odd height, and at
        // 249 of 250 ms, where the slide is still h/250 of a pixel short of -h.
        EXPECT_NEAR(widget.getScreenY(), s.y, 1);
    }
    EXPECT_TRUE(widget.isIdle());
    EXPECT_EQ(widget.HandleUpdate(100), 0);
}

TEST_F(ScoreWidget, AfterAPlainPopUpEveryPopUpEntersFromTheBottom) {
    int W = 0, H = 0;
    CRK_FrontendUtil::GetScreenSize(W, H);
    CRK_ScoreWidget widget(250);
    EXPECT_TRUE(widget.entersFromTop());
    widget.show(nullptr, CRK_ScoreWidget::CAPTION_PLAIN, "Welcome");
    EXPECT_STREQ(widget.getBody(), "Welcome");
    EXPECT_FALSE(widget.entersFromTop());
    widget.HandleUpdate(250);
    const int h = widget.GetContentHeight();
    EXPECT_EQ(widget.getScreenY(), H - h);
    // These two updates use up the showing time and the slide out, so the same widget is idle
    // before it is shown again.
    widget.HandleUpdate(2000);
    widget.HandleUpdate(250);
    ASSERT_TRUE(widget.isIdle());

    // On a new widget this caption enters from the top, so the bottom edge here can only come from
    // the earlier plain pop-up. H is the start position, just below the screen.
    widget.show(nullptr, CRK_ScoreWidget::CAPTION_HIT, "Deer");
    EXPECT_FALSE(widget.entersFromTop());
    EXPECT_EQ(widget.getScreenY(), H);
    widget.HandleUpdate(250);
    const int y = widget.getScreenY();
    EXPECT_EQ(y, H - widget.GetContentHeight());
    // Drawn there: the frame's inside behind the text, its corner outside.
    Draw(widget);
    const int x = (W - 250) / 2;
    EXPECT_COLOUR(stage.Pixel(x + 240, y + 2), kFrameInside);
    EXPECT_COLOUR(stage.Pixel(x - 4, y - 4), kFrameCorner);
    EXPECT_COLOUR(stage.Pixel(x - 4, y - 20), 0xFF000000u);
}

TEST_F(ScoreWidget, EachCaptionShowsItsTexts) {
    // A null title or body means that text is not checked for the caption.
    const struct {
        CRK_ScoreWidget::caption_t caption;
        const char* title;
        const char* body;
    } cases[] = {
        {CRK_ScoreWidget::CAPTION_UNDER_CAPTION, "Note", "Spotted"},
        {CRK_ScoreWidget::CAPTION_KILLED, "Killed: ", nullptr},
        {CRK_ScoreWidget::CAPTION_TAGGED, "Tagged: ", "Weight 0.0kg"},
        {CRK_ScoreWidget::CAPTION_ALREADY_TAGGED, nullptr, "Weight 0.0kg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        CRK_ScoreWidget widget(250);
        // There is no animal record here, so the name stays empty and the weight reads 0.0kg. The
        // text passed in shows up only under the first caption and does not stand in for a missing
        // name.
        widget.show(nullptr, c.caption, "Spotted");
        if (c.title) EXPECT_STREQ(widget.getTitle(), c.title);
        if (c.body) EXPECT_STREQ(widget.getBody(), c.body);
        EXPECT_EQ(widget.getState(), CRK_ScoreWidget::STATE_SLIDING_IN);
        EXPECT_TRUE(widget.entersFromTop());
    }
    // A buck's score line adds its antler points; the weight keeps one decimal.
    CRK_ScoreWidget::RecordInfo buck;
    // Weights are fixed point with 4096 to the kilogram: 250 * 4096 + 2048 is 250 and a half,
    // printed as 250.5.
    buck.weight = 250 * 4096 + 2048;
    buck.antlerPoints = 10;
    buck.buck = true;
    CStrWChar line;
    CRK_ScoreWidget::GetScoreText(line, buck);
    EXPECT_STREQ(line.GetBuffer(), "Weight 250.5kg Antlers 10pts");
    // The antler points stay at 10, so it is the flag and not a zero count that drops them from
    // the line.
    buck.buck = false;
    CRK_ScoreWidget::GetScoreText(line, buck);
    EXPECT_STREQ(line.GetBuffer(), "Weight 250.5kg");
}

TEST_F(ScoreWidget, ReadsTheAnimalsNameWeightAndABucksAntlers) {
    const struct {
        int type, category;
        const char* killed;
        const char* score;
    } cases[] = {
        {0, 2, "Killed: Buck", "Weight 250.5kg Antlers 11pts"},
        {0, 0, "Killed: Doe", "Weight 250.5kg"},
        {1, 3, "Killed: Moose", "Weight 250.5kg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.killed);
        gameplay_bytes::Animal a;
        a.type = c.type;
        a.category = c.category;
        a.weight = 250 * 4096 + 2048;
        // Every case carries 11 antler points, including the doe and the moose, so the score line
        // must choose by type and category.
        a.antlers = 11;
        // The test owns the record and lends the widget a raw pointer. The widget is declared
        // later and so destroyed first, which keeps the pointer valid for its whole life.
        std::unique_ptr<AnimalInstance> record(CRK_AnimalsData::CreateAnimal(AnimalDescriptor{a.type, a.category}, 1));
        ASSERT_NE(record, nullptr);
        const std::string bytes = gameplay_bytes::Record(a);
        JDataInputStream in(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()), 14);
        ASSERT_TRUE(record->Read(in));
        CRK_ScoreWidget widget(250);
        widget.show(record.get(), CRK_ScoreWidget::CAPTION_KILLED, nullptr);
        EXPECT_STREQ(widget.getTitle(), c.killed);
        // Shown again with no update in between: the new caption replaces the texts at once, even
        // while the first pop-up is still sliding in.
        widget.show(record.get(), CRK_ScoreWidget::CAPTION_ALREADY_TAGGED, nullptr);
        EXPECT_STREQ(widget.getBody(), c.score);
    }
}
