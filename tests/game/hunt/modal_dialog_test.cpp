// The in-game text box on the real 2D renderer: a press or touch inside answers
// 1 and outside 0, through the callback while one is set; a negative height
// wraps the text at the width and centres the box in the height's magnitude; the
// box is drawn 5 px beyond the text on every side with the text over it.
#include "FrontendStage.h"

#include "game/frontend/CRK_FrontendUtil.h"
#include "game/hunt/ModalDialog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace frontend_test;

const uint32_t kBlack = 0xFF000000u;
const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kBox = 0xFF2060A0u;
// The stage's font 1: 14 px lines, 8 px characters.
const int kLine = 14;

uintptr_t Touch(int x, int y) { return static_cast<uintptr_t>(y << 14 | x); }

// Each answer seen; answers the opposite.
struct Flip {
    int calls = 0;
    int last = -1;
    static int Answer(ModalDialog*, int choice, void* data) {
        Flip* self = static_cast<Flip*>(data);
        ++self->calls;
        self->last = choice;
        return 1 - choice;
    }
};

class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(stage.ok()) << stage.error;
        ASSERT_NE(CRK_FrontendUtil::GetFont(ModalDialog::kFont), nullptr);
    }
    FrontendStage stage;
};

}  // namespace

TEST_F(Dialog, APressInsideAnswersOneAndOutsideZeroThroughTheCallback) {
    ModalDialog dialog(100, 100, 200, 50, "Shoot?");
    EXPECT_TRUE(dialog.IsActive());
    EXPECT_EQ(dialog.GetChoise(), 0);
    const struct {
        uint32_t event;
        uintptr_t at;
        int choice;
    } presses[] = {
        {EVENT_POINTER_PRESSED, FrontendStage::At(150, 120), 1}, {EVENT_POINTER_PRESSED, FrontendStage::At(50, 50), 0},
        {EVENT_POINTER_PRESSED, FrontendStage::At(100, 100), 1}, {EVENT_POINTER_PRESSED, FrontendStage::At(299, 149), 1},
        {EVENT_POINTER_PRESSED, FrontendStage::At(300, 120), 0}, {EVENT_POINTER_PRESSED, FrontendStage::At(150, 150), 0},
        {EVENT_POINTER_PRESSED, FrontendStage::At(99, 120), 0},  {EVENT_TOUCH_DOWN, Touch(299, 100), 1},
        {EVENT_TOUCH_DOWN, Touch(310, 100), 0},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(::testing::Message() << std::hex << p.at);
        EXPECT_EQ(dialog.HandleEvent(p.event, 0, p.at), 1);
        EXPECT_EQ(dialog.GetChoise(), p.choice);
    }
    // Releases and drags give no answer.
    EXPECT_EQ(dialog.HandleEvent(EVENT_POINTER_RELEASED, 0, FrontendStage::At(150, 120)), 0);
    EXPECT_EQ(dialog.HandleEvent(EVENT_POINTER_DRAGGED, 0, FrontendStage::At(150, 120)), 0);
    EXPECT_EQ(dialog.GetChoise(), 0);

    Flip flip;
    dialog.SetCallback(&Flip::Answer, &flip);
    dialog.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::At(150, 120));
    EXPECT_EQ(flip.last, 1);
    EXPECT_EQ(dialog.GetChoise(), 0);
    dialog.HandleEvent(EVENT_TOUCH_DOWN, 0, Touch(5, 5));
    EXPECT_EQ(flip.last, 0);
    EXPECT_EQ(dialog.GetChoise(), 1);
    EXPECT_EQ(flip.calls, 2);

    // Closing empties the text and drops the callback.
    dialog.Close();
    EXPECT_FALSE(dialog.IsActive());
    EXPECT_STREQ(dialog.GetText(), "");
    dialog.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::At(150, 120));
    EXPECT_EQ(dialog.GetChoise(), 1);
    EXPECT_EQ(flip.calls, 2);
}

TEST_F(Dialog, ANegativeHeightWrapsTheTextAndCentresTheBox) {
    // 50 characters a line at 400 px: three lines.
    std::string text;
    for (int i = 0; i < 12; ++i) text += "Deer ahead. ";
    ModalDialog dialog;
    EXPECT_FALSE(dialog.IsActive());
    dialog.Init(40, 0, 400, -320, text.c_str());
    CRectangle r = dialog.GetRect();
    EXPECT_EQ(r.x, 40);
    EXPECT_EQ(r.width, 400);
    EXPECT_EQ(r.height, 3 * kLine);
    EXPECT_EQ(r.y, (320 - 3 * kLine) / 2);
    // A new text is centred for its own lines, below the y given.
    dialog.Init(40, 20, 400, -100, "Take the shot?");
    r = dialog.GetRect();
    EXPECT_EQ(r.height, kLine);
    EXPECT_EQ(r.y, 20 + (100 - kLine) / 2);
    dialog.SetText(text.c_str());
    r = dialog.GetRect();
    EXPECT_EQ(r.height, 3 * kLine);
    EXPECT_EQ(r.y, 20 + (100 - 3 * kLine) / 2);
    // A positive height keeps the rectangle as given.
    dialog.Init(40, 20, 400, 100, text.c_str());
    r = dialog.GetRect();
    EXPECT_EQ(r.y, 20);
    EXPECT_EQ(r.height, 100);
}

TEST_F(Dialog, TheBoxIsDrawnCentredWithTheTextOverIt) {
    ModalDialog dialog(40, 0, 400, -320, "Take the shot? Deer ahead, antlers of twelve points");
    dialog.SetColor(kBox);
    const CRectangle r = dialog.GetRect();
    ASSERT_EQ(r.height, 2 * kLine);
    ASSERT_EQ(r.y, 160 - kLine);
    stage.env.BeginFrame(kBlack);
    stage.env.g().LoadIdentity();
    dialog.Draw();
    stage.env.EndFrame();
    const int top = r.y - 5, bottom = r.y + r.height + 5;
    const struct {
        int x, y;
        uint32_t colour;
    } probes[] = {
        // The box's corners and just outside them.
        {35, top, kBox}, {444, top, kBox}, {35, bottom - 1, kBox}, {444, bottom - 1, kBox},
        {34, top, kBlack}, {445, top, kBlack}, {240, top - 1, kBlack}, {240, bottom, kBlack},
        // The margin left of the text, the first character, and the right of the
        // second line past its end.
        {37, r.y + 4, kBox}, {42, r.y + 4, kWhite}, {430, r.y + kLine + 4, kBox},
    };
    for (const auto& p : probes) EXPECT_COLOUR(stage.Pixel(p.x, p.y), p.colour) << " at " << p.x << ", " << p.y;
}
