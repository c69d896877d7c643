// The logo screen and the auxiliary screens on a recording renderer: the logo's
// timeline under fixed steps, its skip and its back; the critical error's display
// time; the movie backdrop's answers; the network notice's clock; the progress
// screen's end and layout; the resource-loading screen's delay, skip and progress
// over a real bank and a pack made by mkpack; the text-entry screen.
#include "UiTestSupport.h"
#include "support/OpenPack.h"
#include "support/TempDir.h"

#include "game/CResBank.h"
#include "tools/mkpack/PackBuilder.h"
#include "ui/CAuxScreens.h"
#include "ui/CKavLogoScreen.h"
#include "ui/UIEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

class AuxScreens : public ::testing::Test {
protected:
    UiStage stage;
    std::unique_ptr<CGraphicFont> font{MakeMonoFont()};
};

// --- The logo ---

class Logo : public AuxScreens {
protected:
    void SetUp() override {
        ASSERT_EQ(screen.Start(), 0);
        screen.Activate();
        // No pack here: the logo is a stand-in surface.
        screen.m_pLogo = &logo;
        screen.HandleUpdate(16);  // the starting frame does not count
        ASSERT_EQ(screen.m_timer, 0);
    }
    void TearDown() override {
        screen.Deactivate();
        screen.Stop();
    }
    // Updates in fixed steps up to the timer value.
    void RunTo(int timer) {
        while (screen.m_timer + kStep <= timer) screen.HandleUpdate(kStep);
        ASSERT_EQ(screen.m_timer, timer);
    }
    // The logo's draw of the frame; false when only black was drawn.
    bool Frame(Recording2d::SurfaceDraw& out) {
        stage.g.surfaces.clear();
        stage.g.primitives.clear();
        screen.HandleRender();
        // Every frame starts with the black fill of the whole target.
        EXPECT_FALSE(stage.g.primitives.empty());
        if (!stage.g.primitives.empty()) {
            EXPECT_EQ(stage.g.primitives[0].color, 0xFF000000u);
        }
        for (const auto& d : stage.g.surfaces)
            if (d.surface == &logo) {
                out = d;
                return true;
            }
        return false;
    }
    static constexpr int kStep = 50;
    SizedSurface logo{200, 100};
    CKavLogoScreen screen;
};

TEST_F(Logo, TimelineUnderFixedSteps) {
    // 480 x 320 target and a 200 x 100 logo: centre (140, 110); it slides in by
    // (1500 - t) * 340 / 1500 and bounces as 110 m^2 / 62500.
    struct Point {
        int timer;
        bool drawn;
        int x, y, width;
    };
    const Point points[] = {
        {200, false, 0, 0, 0},    {250, false, 0, 0, 0},  {500, true, 423, 0, 97},  {750, true, 366, 110, 97},
        {1000, true, 310, 0, 97}, {1700, true, 151, 70, 97}, {1750, true, 140, 110, 97}, {2000, true, 140, 110, 97},
        {2050, true, 140, 110, 129}, {2250, true, 140, 110, 129}, {2300, true, 140, 110, 200},
        {3200, true, 140, 110, 200},
    };
    for (const Point& p : points) {
        RunTo(p.timer);
        Recording2d::SurfaceDraw d{};
        ASSERT_EQ(Frame(d), p.drawn) << p.timer;
        if (!p.drawn) continue;
        EXPECT_EQ(d.x, p.x) << p.timer;
        EXPECT_EQ(d.y, p.y) << p.timer;
        EXPECT_EQ(d.source.width, p.width) << p.timer;
        EXPECT_EQ(d.source.height, 100) << p.timer;
        EXPECT_EQ(screen.GetInterrupt(), 0) << p.timer;
    }
    screen.HandleUpdate(kStep);
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
    EXPECT_TRUE(stage.g.Balanced());
}

TEST_F(Logo, FadesDuringTheLastHalfSecond) {
    CKavLogoScreen::Placement p{};
    const struct {
        int timer, alpha;
    } cases[] = {{2000, 0x10000}, {2999, 0x10000}, {3000, 0x10000},
                 {3125, 0xC000},  {3250, 0x8000},  {3249, 0x10000 - (249 << 16) / 500}};
    for (const auto& c : cases) {
        ASSERT_TRUE(CKavLogoScreen::PlaceLogo(c.timer, 480, 320, 200, 100, p));
        EXPECT_EQ(p.alpha, c.alpha) << c.timer;
    }
}

TEST_F(Logo, ATapSkipsToTheWholeLogoAndEndsHalfASecondLater) {
    RunTo(1000);
    EXPECT_EQ(screen.HandleEvent(EVENT_TOUCH_DOWN, 0, 0), 1);
    EXPECT_EQ(screen.m_timer, CKavLogoScreen::kSkipToMs);
    Recording2d::SurfaceDraw d{};
    ASSERT_TRUE(Frame(d));
    EXPECT_EQ(d.source.width, 200);
    CKavLogoScreen::Placement p{};
    ASSERT_TRUE(CKavLogoScreen::PlaceLogo(screen.m_timer, 480, 320, 200, 100, p));
    EXPECT_EQ(p.alpha, 0x10000);
    RunTo(3200);
    EXPECT_EQ(screen.GetInterrupt(), 0);
    // A later tap does not move the timer back.
    EXPECT_EQ(screen.HandleEvent(EVENT_UI_SELECT, KEYCODE_SELECT, 0), 1);
    EXPECT_EQ(screen.m_timer, 3200);
    screen.HandleUpdate(kStep);
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
}

TEST_F(Logo, BackEndsAtOnce) {
    RunTo(300);
    EXPECT_EQ(screen.HandleEvent(EVENT_WIDGET_BACK, 0, 0), 1);
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
}

// --- The other screens ---

TEST_F(AuxScreens, CriticalErrorEndsWithTheUpdateThatReachesItsTime) {
    CCriticalErrorScreen screen;
    screen.SetInfo(font.get(), "Out of memory", 2000);
    ASSERT_EQ(screen.Start(), 0);
    screen.Activate();
    EXPECT_EQ(screen.m_textWidget.GetRect(), CRectangle(0, 0, 480, 320));
    screen.SetInterrupt(CNode::INTERRUPT_NEGATIVE);
    for (int i = 0; i < 3; ++i) screen.HandleUpdate(500);
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    screen.HandleUpdate(500);
    // Whatever it held, the interrupt is the positive end once the time is up.
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
    screen.Deactivate();
    screen.Stop();
}

TEST_F(AuxScreens, MovieBackdropIsBlackAndEndsOnSelectOrBack) {
    const struct {
        uint32_t event;
        int interrupt;
    } cases[] = {{EVENT_UI_SELECT, 1}, {EVENT_POINTER_PRESSED, 1}, {EVENT_TOUCH_DOWN, 1}, {EVENT_WIDGET_BACK, 2}};
    for (const auto& c : cases) {
        CMovieScreen screen;
        ASSERT_EQ(screen.Start(), 0);
        screen.Activate();
        stage.g.primitives.clear();
        EXPECT_EQ(screen.HandleRender(), 1);
        ASSERT_FALSE(stage.g.primitives.empty());
        EXPECT_EQ(stage.g.primitives[0].color, 0xFF000000u);
        EXPECT_EQ(screen.HandleEvent(c.event, 0, 0), 1);
        EXPECT_EQ(screen.GetInterrupt(), c.interrupt);
        screen.Deactivate();
        screen.Stop();
    }
}

TEST_F(AuxScreens, NetworkNoticeClockWrapsEveryHalfSecond) {
    CNetworkAccessScreen screen;
    screen.SetText("Connecting");
    ASSERT_EQ(screen.Start(), 0);
    screen.HandleUpdate(300);
    EXPECT_EQ(screen.m_cycleMs, 300);
    screen.HandleUpdate(200);
    EXPECT_EQ(screen.m_cycleMs, 0);
    screen.Stop();
}

// A progress screen whose image and text are stand-ins for pack resources.
class StandInProgress : public CProgressScreen {
public:
    void CreateResources() override {
        CProgressScreen::CreateResources();
        m_pImage = &image;
        m_text = "Loading...";
    }
    void ReleaseResources() override {
        CProgressScreen::ReleaseResources();
        m_text = "";
    }
    SizedSurface image{100, 60};
};

TEST_F(AuxScreens, ProgressEndsAtAHundredWithTheTextBelowTheImage) {
    StandInProgress screen;
    ASSERT_EQ(screen.Start(), 0);
    screen.Activate();
    const CRectangle image = screen.m_imageWidget.GetRect();
    const CRectangle text = screen.m_textWidget.GetRect();
    const CRectangle bar = screen.m_progressWidget.GetRect();
    EXPECT_EQ(image, CRectangle(190, 130, 100, 60));
    EXPECT_GE(text.y, image.y + image.height);
    EXPECT_GT(bar.y, text.y);
    // Twice the standard slider thickness plus the frame.
    EXPECT_EQ(screen.m_progressWidget.GetWidth(), 2 * CProgressWidget::GetStandardProgressWidth());
    EXPECT_EQ(screen.m_progressWidget.GetLength(), 360);

    screen.SetPercent(40);
    screen.HandleUpdate(20);
    EXPECT_EQ(screen.m_progressWidget.GetPercent(), 40);
    EXPECT_EQ(screen.GetInterrupt(), 0);
    screen.SetPercent(100);
    screen.HandleUpdate(20);
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
    screen.Deactivate();
    screen.Stop();
}

// A pack of eight small texts and a key set naming them, opened with a resource
// manager for one test.
class BankPack {
public:
    static constexpr int kKeySet = 600;
    static constexpr int kMissingKeySet = 601;

    BankPack() {
        std::string manifest;
        std::string keys;
        for (int i = 0; i < 8; ++i) {
            manifest += "resource " + std::to_string(700 + i) + " text/plain stored str=\"text " + std::to_string(i) +
                        "\"\n";
            keys += " " + std::to_string(700 + i);
        }
        manifest += "keyset " + std::to_string(kKeySet) + " stored" + keys + "\n";
        mkpack::BuildResult result;
        if (!mkpack::BuildPack(manifest, m_dir.path(), result)) {
            error = result.error;
            return;
        }
        m_pack.emplace(m_dir.write("bank.big", std::string(result.pack.begin(), result.pack.end())));
        error = m_pack->error();
    }

    std::string error;

private:
    TempDir m_dir;
    // Opened once the bank's pack is written; closed before the folder goes.
    std::optional<OpenPack> m_pack;
};

class ResLoad : public AuxScreens {
protected:
    BankPack pack;
};

TEST_F(ResLoad, ShowsNoBarDuringTheDelayThenLoadsTheBank) {
    ASSERT_TRUE(pack.error.empty()) << pack.error;
    // The bank goes after the screen that steps it.
    CResBank bank;
    {
        CResLoadScreen screen;
        screen.SetResInfo(&bank, BankPack::kKeySet, 1000);
        ASSERT_EQ(screen.Start(), 0);
        screen.Activate();
        EXPECT_FALSE(screen.m_progressWidget.GetVisible());
        screen.HandleUpdate(500);
        screen.HandleUpdate(499);
        EXPECT_FALSE(screen.m_progressWidget.GetVisible());
        screen.HandleUpdate(1);
        EXPECT_TRUE(screen.m_progressWidget.GetVisible());
        // The bank loads five of its eight resources in the first update.
        screen.HandleUpdate(20);
        EXPECT_EQ(screen.m_percent, 62);
        screen.HandleUpdate(20);
        EXPECT_EQ(screen.m_progressWidget.GetPercent(), 62);
        EXPECT_EQ(screen.m_percent, 100);
        EXPECT_EQ(screen.GetInterrupt(), 0);
        screen.HandleUpdate(20);
        EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
        EXPECT_FALSE(screen.m_done);
        EXPECT_EQ(bank.GetState(), CResBank::RESBANK_STATE_DONE);
        screen.Deactivate();
        screen.Stop();
    }
}

TEST_F(ResLoad, SelectSkipsTheDelayAndAFailedBankEndsTheScreen) {
    ASSERT_TRUE(pack.error.empty()) << pack.error;
    CResBank bank;
    {
        CResLoadScreen screen;
        screen.SetResInfo(&bank, BankPack::kMissingKeySet, 1000);
        ASSERT_EQ(screen.Start(), 0);
        screen.Activate();
        EXPECT_EQ(screen.HandleEvent(EVENT_UI_SELECT, KEYCODE_SELECT, 0), 1);
        EXPECT_TRUE(screen.m_progressWidget.GetVisible());
        screen.HandleUpdate(20);
        EXPECT_EQ(screen.m_percent, 100);
        EXPECT_TRUE(screen.m_done);
        screen.HandleUpdate(20);
        EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_POSITIVE);
        screen.Deactivate();
        screen.Stop();
    }
}

TEST_F(AuxScreens, TextEditScreenShowsItsInitialValueAndTakesRawKeys) {
    CTextEditScreen screen;
    screen.SetEdit(TEXT_EDIT_MODE_NUMERIC, 5);
    screen.SetInitialValue(123);
    screen.SetText("Your age?");
    ASSERT_EQ(screen.Start(), 0);
    screen.Activate();
    EXPECT_STREQ(screen.GetTextPtr(), "123");
    EXPECT_EQ(screen.m_promptWidget.GetParent(), &screen.m_page);
    // The first frame lays the screen out and focuses the entry, to which the
    // page hands the key presses.
    screen.HandleRender();
    EXPECT_TRUE(screen.m_editWidget.GetFocus());
    screen.HandleEvent(EVENT_KEY_PRESSED, '4', 0);
    int value = 0;
    EXPECT_EQ(screen.GetIntValue(value), 0);
    EXPECT_EQ(value, 1234);
    screen.SetInitialValue("a string longer than forty-nine characters, cut at that");
    EXPECT_EQ(std::string(screen.m_initialValue).size(), 49u);
    screen.Deactivate();
    screen.Stop();
}

}  // namespace
