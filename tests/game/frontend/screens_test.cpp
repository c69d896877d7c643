// The game's screens on the real 2D renderer with the executor delivering the
// widgets' answers: the focus goes to the widget the finger covers most, a menu
// answers its item's index with one click, a message box answers 1 and 2, a text
// page scrolls with up and down, a screen grows to its content or shrinks its
// body row (which keeps its height), the loading screen holds its bar for the
// minimum time and ends after a failed bank as after a loaded one, and the
// splash counts its time from its second frame.
#include "FrontendStage.h"

#include "game/CHighscoreMgr.h"
#include "game/CIntroScene.h"
#include "game/CResBank.h"
#include "game/frontend/CRK_ButtonWidget.h"
#include "game/frontend/CRK_HighscoreScreen.h"
#include "game/frontend/CRK_ImageWidgets.h"
#include "game/frontend/CRK_LoadingScreen.h"
#include "game/frontend/CRK_TableWidget.h"
#include "game/frontend/CRK_WidgetScreen.h"
#include "ui/widgets/CPageWidget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace frontend_test;

// The widgets of a screen's list of one class, in list order.
template <class T>
std::vector<T*> WidgetsOf(const CRK_WidgetScreen& screen, uint32_t classId = T::kClassId) {
    std::vector<T*> out;
    for (int i = 0; i < screen.getWidgetCount(); ++i)
        if (screen.getWidget(i) && screen.getWidget(i)->GetClassId() == classId)
            out.push_back(static_cast<T*>(screen.getWidget(i)));
    return out;
}

// A point on a button's text: a few pixels in from the side it is aligned to.
uintptr_t OnText(CRK_ButtonWidget& button) {
    CRectangle r;
    button.GetClipRect(r);
    const int x = (button.GetAlignment() & ALIGN_RIGHT) ? r.x + r.width - 10 : r.x + 10;
    return FrontendStage::At(x, r.y + r.height / 2);
}

// Two text buttons side by side in the body.
class TwoButtons : public CRK_WidgetScreen {
public:
    TwoButtons() {
        m_width = 200;
        m_height = 60;
    }
    void Build() override {
        CRK_TableWidget* row = own(new CRK_TableWidget());
        row->setDimensions(1, 2);
        for (int i = 0; i < 2; ++i) {
            CRK_ButtonWidget* b = own(new CRK_ButtonWidget());
            b->setText("WWWWWWWWWWWW");
            b->SetAlignment(i == 0 ? ALIGN_RIGHT : ALIGN_LEFT);
            b->SetInteractable(1);
            b->SetID(i);
            row->setWidget(b, 0, i);
        }
        setLayoutWidget(row, LAYOUT_BODY);
        CRK_WidgetScreen::Build();
    }
};

class Screens : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(stage.ok()) << stage.error; }
    static void Open(CRK_WidgetScreen& screen) {
        ASSERT_EQ(screen.Start(), 0);
        screen.Activate();
    }
    static void Close(CRK_WidgetScreen& screen) {
        screen.Deactivate();
        screen.Stop();
    }
    // A press, on the widget's middle unless a point is given, then the
    // executor's pass that delivers what it answered.
    void Press(CRK_WidgetScreen& screen, CWidget& widget, uintptr_t at = 0) {
        screen.HandleEvent(EVENT_POINTER_PRESSED, 0, at ? at : FrontendStage::Centre(widget));
        stage.executor.Pass();
    }
    FrontendStage stage;
};

std::string LongText() {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "line of text ";
    return text;
}

}  // namespace

TEST_F(Screens, APressFocusesTheWidgetItCoversMost) {
    TwoButtons screen;
    Open(screen);
    const std::vector<CRK_ButtonWidget*> buttons = WidgetsOf<CRK_ButtonWidget>(screen);
    ASSERT_EQ(buttons.size(), 2u);
    // Built with the first interactable widget focused.
    EXPECT_EQ(screen.getCurrentInteractableWidgetNumber(), 0);
    EXPECT_TRUE(buttons[0]->GetInteract());
    CRectangle left, right;
    buttons[0]->GetClipRect(left);
    buttons[1]->GetClipRect(right);
    ASSERT_EQ(left.x + left.width, right.x);
    const int edge = right.x;
    const int y = right.y + right.height / 2;
    const struct {
        int x, y, focused;
    } presses[] = {
        {edge + 2, y, 1},  // 7 columns on the right button, 3 on the left
        {edge - 1, y, 0},  // 6 on the left
        {edge, y, 0},      // 5 each: the earlier one
        {5, 5, 0},         // outside both: the focus stays
        {edge + 20, y, 1},
        {5, 5, 1},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        screen.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::At(p.x, p.y));
        EXPECT_EQ(screen.getCurrentInteractableWidgetNumber(), p.focused);
        EXPECT_EQ(screen.getCurrentInteractableWidgetID(), p.focused);
        EXPECT_EQ(buttons[0]->GetInteract() != 0, p.focused == 0);
        EXPECT_EQ(buttons[1]->GetInteract() != 0, p.focused == 1);
    }
    // Touch positions pack 14 bits an axis.
    screen.HandleEvent(EVENT_TOUCH_DOWN, 0, static_cast<uintptr_t>(y << 14 | (edge - 20)));
    EXPECT_EQ(screen.getCurrentInteractableWidgetNumber(), 0);
    Close(screen);
}

TEST_F(Screens, AMenuAnswersTheItemPressedWithOneClick) {
    CRK_MenuScreen menu;
    Forwarder forward(&menu);
    const char* items[] = {"Hunt", "Trophies", "Options"};
    menu.setMenuItems(items, 3);
    Open(menu);
    const std::vector<CRK_ButtonWidget*> buttons = WidgetsOf<CRK_ButtonWidget>(menu);
    ASSERT_EQ(buttons.size(), 3u);
    // Down moves over the lines between the items.
    menu.HandleEvent(EVENT_UI_DOWN, 0, 0);
    EXPECT_EQ(menu.getSelection(), 1);
    EXPECT_EQ(stage.Clicks(), 0);

    // One press focuses and activates the third item.
    Press(menu, *buttons[2]);
    EXPECT_EQ(menu.getSelection(), 2);
    EXPECT_EQ(menu.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
    EXPECT_EQ(stage.Clicks(), 1);
    ASSERT_EQ(forward.answers.size(), 1u);
    EXPECT_EQ(forward.answers[0].second, reinterpret_cast<uintptr_t>(buttons[2]));

    // A press beside an item's text does not activate it.
    menu.ClearInterrupt();
    CRectangle clip;
    buttons[0]->GetClipRect(clip);
    menu.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::At(clip.x + 2, clip.y + clip.height / 2));
    stage.executor.Pass();
    EXPECT_EQ(menu.getSelection(), 0);
    EXPECT_EQ(menu.GetInterrupt(), 0);

    // Back answers 2, with its click.
    menu.HandleEvent(EVENT_UI_BACK, 0, 0);
    EXPECT_EQ(menu.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    EXPECT_EQ(stage.Clicks(), 2);
    Close(menu);
}

TEST_F(Screens, AMessageBoxAnswersOneForTheLeftButtonAndTwoOtherwise) {
    const struct {
        const char* how;
        int answer;
    } cases[] = {{"select", 1}, {"left", 1}, {"right", 2}, {"close", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        CRK_ModalScreen box;
        Forwarder forward(&box);
        box.setTitle(0x21FF015F);
        box.setText(0x21FF0231);
        box.setButtons(0x21FF017F, 0x21FF0559);
        Open(box);
        const std::vector<CRK_ButtonWidget*> buttons = WidgetsOf<CRK_ButtonWidget>(box);
        const std::vector<CRK_CloseButtonWidget*> close = WidgetsOf<CRK_CloseButtonWidget>(box);
        ASSERT_EQ(buttons.size(), 2u);
        ASSERT_EQ(close.size(), 1u);
        EXPECT_STREQ(buttons[0]->getText(), "Yes");
        const std::string how = c.how;
        if (how == "select") {
            box.HandleEvent(EVENT_UI_SELECT, 0, 0);
            stage.executor.Pass();
        } else if (how == "close") {
            Press(box, *close[0]);
        } else {
            CRK_ButtonWidget& button = *buttons[how == "left" ? 0 : 1];
            Press(box, button, OnText(button));
        }
        EXPECT_EQ(box.GetInterrupt(), c.answer);
        EXPECT_EQ(stage.Clicks(), 1);
        // The frame's corner lies outside the screen rectangle.
        stage.Draw(box);
        const CRectangle r = box.getScreenRect();
        EXPECT_COLOUR(stage.Pixel(r.x - 4, r.y - 4), kFrameCorner);
        EXPECT_COLOUR(stage.Pixel(r.x + r.width / 2, r.y + 1), kFrameInside);
        Close(box);
        stage.player->Stop(0);
    }
}

TEST_F(Screens, ATextPageScrollsWithUpAndDownAndAnswersTwo) {
    CRK_TextScreen screen;
    Forwarder forward(&screen);
    screen.setTitle(0x21FF015F);
    screen.setText(CStrWChar(LongText().c_str()));
    screen.m_okButton = 1;
    Open(screen);
    const std::vector<CPageWidget*> pages = WidgetsOf<CPageWidget>(screen, CPageWidget::kPageClassId);
    ASSERT_EQ(pages.size(), 1u);
    CPageWidget& page = *pages[0];
    // The text is taller than the screen: the body row shrank, the page scrolls.
    EXPECT_EQ(screen.getHeight(), 260);
    EXPECT_TRUE(screen.getLayoutTable()->isRowFixed(CRK_WidgetScreen::LAYOUT_BODY));
    EXPECT_TRUE(page.GetOverflow());
    const int focus = screen.getCurrentIndex();
    EXPECT_EQ(screen.HandleEvent(EVENT_UI_DOWN, 0, 0), 1);
    EXPECT_GT(page.m_scrollY, 0);
    EXPECT_EQ(screen.getCurrentIndex(), focus);
    screen.HandleEvent(EVENT_UI_UP, 0, 0);
    EXPECT_EQ(page.m_scrollY, 0);
    EXPECT_EQ(screen.getCurrentIndex(), focus);
    stage.Draw(screen);
    EXPECT_EQ(screen.GetInterrupt(), 0);

    // OK (select on the focused button) answers 2.
    screen.HandleEvent(EVENT_UI_SELECT, 0, 0);
    stage.executor.Pass();
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    screen.ClearInterrupt();
    // So does back, which the page turns into a back answer.
    screen.HandleEvent(EVENT_UI_BACK, 0, 0);
    stage.executor.Pass();
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    Close(screen);
}

TEST_F(Screens, AScreenGrowsToItsContentOrShrinksItsBodyRowForGood) {
    const struct {
        uint32_t placement;
        bool grows;
    } cases[] = {{CRK_WidgetScreen::PLACE_CENTRE | CRK_WidgetScreen::PLACE_SHRINK | CRK_WidgetScreen::PLACE_GROW, true},
                 {CRK_WidgetScreen::PLACE_CENTRE | CRK_WidgetScreen::PLACE_SHRINK, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grows ? "grows" : "shrinks");
        CRK_ModalScreen box;
        box.m_placement = c.placement;
        box.setText(CStrWChar("A text of several lines, longer than the box is high: it wraps at the box's width "
                              "into one line after another, and more lines after those."));
        box.setButtons(0x21FF017F, 0x21FF0559);
        Open(box);
        CRK_TableWidget& table = *box.getLayoutTable();
        const CRectangle area = box.getWidgetDimensions();
        if (c.grows) {
            EXPECT_GT(box.getHeight(), 100);
            EXPECT_FALSE(table.isRowFixed(CRK_WidgetScreen::LAYOUT_BODY));
        } else {
            EXPECT_EQ(box.getHeight(), 100);
            EXPECT_TRUE(table.isRowFixed(CRK_WidgetScreen::LAYOUT_BODY));
        }
        // Either way the table fills the widget area, 4 px past the frame each side.
        EXPECT_EQ(table.GetContentHeight(), area.height);
        EXPECT_EQ(area.height, box.getHeight() + 8);
        // A second layout (the surface changed) keeps what the first decided.
        const int height = box.getHeight();
        const int body = table.getRowHeight(CRK_WidgetScreen::LAYOUT_BODY);
        box.HandleEvent(EVENT_RENDER_SURFACE_CHANGED, 0, 0);
        EXPECT_EQ(box.getHeight(), height);
        EXPECT_EQ(table.getRowHeight(CRK_WidgetScreen::LAYOUT_BODY), body);
        Close(box);
    }
    // Short content shrinks the screen to it.
    CRK_MenuScreen menu;
    const char* item[] = {"Hunt"};
    menu.setMenuItems(item, 1);
    Open(menu);
    EXPECT_EQ(menu.getHeight(), 32 - 8);
    Close(menu);
}

TEST_F(Screens, TheLoadingBarStaysAtZeroForTheMinimumTimeThenAnswersAfterATap) {
    CResBank bank;
    CRK_LoadingScreen screen(true);
    screen.SetResInfo(&bank, kEmptyBank, 2000);
    Open(screen);
    CRK_LoadingBarWidget* bar = screen.getBar();
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < 3; ++i) {
        screen.HandleUpdate(500);
        EXPECT_EQ(bar->getProgress(), 0);
        EXPECT_EQ(screen.getLoadState(), CRK_LoadingScreen::LOAD_WAITING);
    }
    screen.HandleUpdate(499);
    EXPECT_EQ(bar->getProgress(), 0);
    EXPECT_EQ(bank.GetState(), CResBank::RESBANK_STATE_LOADING);
    screen.HandleUpdate(1);
    EXPECT_EQ(bar->getProgress(), 100);
    EXPECT_EQ(screen.getLoadState(), CRK_LoadingScreen::LOAD_WAITING_FOR_TAP);
    EXPECT_EQ(bar->getState(), CRK_LoadingBarWidget::STATE_CONTINUE);
    EXPECT_STREQ(bar->getText(), "Tap to go on");
    EXPECT_EQ(screen.GetInterrupt(), 0);
    // The prompt blinks: hidden 200 ms, shown 200 ms.
    EXPECT_FALSE(bar->isTextShown());
    screen.HandleUpdate(201);
    EXPECT_TRUE(bar->isTextShown());
    screen.HandleUpdate(200);
    EXPECT_FALSE(bar->isTextShown());
    // The bar is drawn over the picture: the filled bar's colour at its row.
    stage.Draw(screen);
    EXPECT_COLOUR(stage.Pixel(240, CRK_LoadingBarWidget::BAR_Y_POS), CRK_LoadingBarWidget::COLOR_2);
    EXPECT_COLOUR(stage.Pixel(240, 200), 0xFF112233u);
    screen.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::At(10, 10));
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
    Close(screen);
}

TEST_F(Screens, AFailedBankFillsTheBarAndEndsTheScreen) {
    for (uint32_t id : {kBrokenBank, kNotABank}) {
        SCOPED_TRACE(Hex32(id));
        CResBank bank;
        CRK_LoadingScreen screen(false);
        screen.SetResInfo(&bank, id, 0);
        Open(screen);
        screen.HandleUpdate(20);
        EXPECT_EQ(bank.GetState(), CResBank::RESBANK_STATE_FAILED);
        EXPECT_TRUE(screen.hasFailed());
        EXPECT_EQ(screen.getBar()->getProgress(), 100);
        EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
        Close(screen);
    }
}

TEST_F(Screens, TheSplashCountsFromItsSecondFrameAndATapEndsIt) {
    CImageScreen splash;
    splash.SetInfo(0xFFCA0D07u, 469, 2000);
    Open(splash);
    ASSERT_NE(splash.getImage(), nullptr);
    splash.HandleUpdate(300);  // the first frame is not counted
    splash.HandleUpdate(1999);
    EXPECT_EQ(splash.GetInterrupt(), 0);
    splash.HandleUpdate(1);
    EXPECT_EQ(splash.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
    stage.Draw(splash);
    EXPECT_COLOUR(stage.Pixel(240, 160), 0xFF2255AAu);
    Close(splash);

    const struct {
        uint32_t id;
        int answer;
    } events[] = {{EVENT_TOUCH_DOWN, 1}, {EVENT_UI_SELECT, 1}, {EVENT_POINTER_PRESSED, 1}, {EVENT_WIDGET_BACK, 2}};
    for (const auto& e : events) {
        CImageScreen screen;
        screen.SetInfo(0xFFCA0D07u, 469, 2000);
        Open(screen);
        EXPECT_EQ(screen.HandleEvent(e.id, 0, 0), 1);
        EXPECT_EQ(screen.GetInterrupt(), e.answer);
        Close(screen);
    }
    // Without the image the colour fills the screen.
    CImageScreen plain;
    plain.SetInfo(0xFFCA0D07u, 0, 2000);
    Open(plain);
    stage.Draw(plain);
    EXPECT_COLOUR(stage.Pixel(240, 160), 0xFFCA0D07u);
    Close(plain);
}

TEST_F(Screens, HighScoresShowTheRecordAndOnlyBackLeavesTheNavigationScreen) {
    // The record saves itself on every change, into the stage's data folder.
    CHighscoreMgr* scores = CHighscoreMgr::GetInstance();
    ASSERT_NE(scores, nullptr);
    scores->SetTotalScore(1234);
    scores->SetBestHunt(-5);
    CRK_HighscoreScreen table;
    Open(table);
    std::vector<std::string> shown;
    for (CRK_RedLineWidget* line : WidgetsOf<CRK_RedLineWidget>(table)) shown.push_back(line->getText());
    EXPECT_EQ(shown, (std::vector<std::string>{"1234", "0", "0", "-5"}));
    table.HandleEvent(EVENT_WIDGET_ACTIVATED, 0, 0);
    EXPECT_EQ(table.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    Close(table);
    EXPECT_EQ(stage.data.read("hs.dat").size(), 20u);

    CRK_GlobalNavScreen nav;
    Forwarder forward(&nav);
    Open(nav);
    const std::vector<CRK_ButtonWidget*> ok = WidgetsOf<CRK_ButtonWidget>(nav);
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0]->GetID(), CRK_GlobalNavScreen::kOkButtonId);
    Press(nav, *ok[0], OnText(*ok[0]));
    EXPECT_EQ(forward.answers.size(), 1u);
    EXPECT_EQ(nav.GetInterrupt(), 0);
    Press(nav, *WidgetsOf<CRK_CloseButtonWidget>(nav)[0]);
    EXPECT_EQ(nav.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    Close(nav);
}
