// The two development screens on the real 2D renderer, over a game context whose
// unlock graph has a threshold on every level: the cheats screen's first switch
// completes all sixteen levels and its second adds 200 skill points each time it
// changes, its OK button, close button and back all answer 2; the accelerometer
// test screen moves its circle and edge markers with the filtered tilt.
#include "FrontendStage.h"

#include "engine3d/host/CVelmor.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/CRK_UnlocksMgr.h"
#include "game/data/ConfigReader.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_ButtonWidget.h"
#include "game/frontend/CRK_ImageWidgets.h"
#include "game/frontend/CRK_SelectorWidget.h"
#include "game/frontend/CRK_TestScreens.h"
#include "game/hunt/CRK_Accelerometer.h"
#include "platform/core/CApplet.h"
#include "ui/widgets/CTextWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace frontend_test;

// The main configuration: level n (1-16, table order) needs 1000 x n points.
std::string MainConfig() {
    static const char* const kLocations[] = {"AMERICAN_MIDWEST", "NORTHERN_EUROPE", "WESTERN_RUSSIA", "MEXICO"};
    static const char kLevels[] = {'R', 'S', 'V', 'M'};
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += std::string("POINTS_TO_UNLOCK_") + kLocations[i / 4] + "_" + kLevels[i % 4] + " = " +
                std::to_string(1000 * (i + 1)) + "\n";
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : text) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return "resource " + Hex32(ConfigReader::kMainConfigResourceId) + " CBinary hex=" + hex + "\n";
}

template <class T>
std::vector<T*> WidgetsOf(const CRK_WidgetScreen& screen, uint32_t classId = T::kClassId) {
    std::vector<T*> out;
    for (int i = 0; i < screen.getWidgetCount(); ++i)
        if (screen.getWidget(i) && screen.getWidget(i)->GetClassId() == classId)
            out.push_back(static_cast<T*>(screen.getWidget(i)));
    return out;
}

int UnlockedLevels() {
    int n = 0;
    for (int i = 0; i < CRK_UnlocksMgr::UNLOCK_COUNT; ++i)
        if (GetUnlockMgr()->GetUnlockAt(i)->IsUnlocked()) ++n;
    return n;
}

// One accelerometer sample as the platform packs it: the vertical axis at bit 0,
// the horizontal one at bit 21, 65536 to full scale.
void Tilt(CRK_AccTestScreen& screen, int horizontal, int vertical) {
    const uint64_t packed = (static_cast<uint64_t>(horizontal & 0x1FFFFF) << 21) | static_cast<uint64_t>(vertical & 0x1FFFFF);
    EXPECT_EQ(screen.HandleEvent(EVENT_ACCELEROMETER, static_cast<uintptr_t>(packed & 0xFFFFFFFFu),
                                 static_cast<uintptr_t>(packed >> 32)),
              1);
}

class TestScreens : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(stage.ok()) << stage.error;
        velmor = CVelmor::GetInstance();
        ASSERT_NE(HKHelper::GetInstance(), nullptr);
        ASSERT_NE(GetPlayerData(), nullptr);
    }
    void TearDown() override { delete velmor; }
    static void Open(CRK_WidgetScreen& screen) {
        ASSERT_EQ(screen.Start(), 0);
        screen.Activate();
    }
    static void Close(CRK_WidgetScreen& screen) {
        screen.Deactivate();
        screen.Stop();
    }
    FrontendStage stage{{20, 14, 16, 18, 12}, 480, 320, MainConfig()};
    CVelmor* velmor = nullptr;
};

}  // namespace

TEST_F(TestScreens, TheFirstSwitchUnlocksEveryLevelAndTheSecondAddsTwoHundredSkillPoints) {
    CRK_CheatsScreen screen;
    Forwarder forward(&screen);
    Open(screen);
    EXPECT_EQ(screen.getWidth(), 280);
    const std::vector<CRK_SelectorWidget*> switches = WidgetsOf<CRK_SelectorWidget>(screen);
    ASSERT_EQ(switches.size(), 2u);
    const std::vector<CTextWidget*> texts = WidgetsOf<CTextWidget>(screen, CTextWidget::kTextClassId);
    std::vector<std::string> shown;
    for (CTextWidget* t : texts) shown.push_back(t->GetText() ? t->GetText() : "");
    EXPECT_EQ(shown, (std::vector<std::string>{"Cheats", "Unlock All", "Add 200 skill pts"}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(switches[i]->GetID(), i);
        EXPECT_EQ(switches[i]->getCount(), 2);
        EXPECT_EQ(switches[i]->getPosition(), 1);
    }
    // The first switch has the focus.
    EXPECT_TRUE(switches[0]->GetInteract());

    CRK_PlayerData& player = *GetPlayerData();
    ASSERT_EQ(UnlockedLevels(), 0);
    const int pointsBefore = player.GetPoints();
    screen.HandleEvent(EVENT_UI_RIGHT, 0, 0);
    stage.executor.Pass();
    EXPECT_EQ(UnlockedLevels(), CRK_UnlocksMgr::UNLOCK_COUNT);
    EXPECT_EQ(player.GetPoints(), pointsBefore);

    screen.HandleEvent(EVENT_UI_DOWN, 0, 0);
    EXPECT_TRUE(switches[1]->GetInteract());
    screen.HandleEvent(EVENT_UI_RIGHT, 0, 0);
    stage.executor.Pass();
    EXPECT_EQ(player.GetPoints(), pointsBefore + 2000000);
    EXPECT_EQ(player.GetSkillPointsAvailable(), 200);
    // Every change of the switch counts, back to one circle as well.
    screen.HandleEvent(EVENT_UI_LEFT, 0, 0);
    stage.executor.Pass();
    EXPECT_EQ(player.GetSkillPointsAvailable(), 400);
    // Down to no circle counts once more; at its end the switch does not change,
    // so the second left adds nothing.
    screen.HandleEvent(EVENT_UI_LEFT, 0, 0);
    screen.HandleEvent(EVENT_UI_LEFT, 0, 0);
    stage.executor.Pass();
    EXPECT_EQ(player.GetSkillPointsAvailable(), 600);
    // An answer of a widget the screen does not own is no cheat.
    CRK_SelectorWidget stranger;
    stranger.SetID(1);
    EXPECT_EQ(screen.HandleEvent(EVENT_WIDGET_OTHER, reinterpret_cast<uintptr_t>(&stranger), 0), 1);
    EXPECT_EQ(player.GetSkillPointsAvailable(), 600);
    EXPECT_EQ(screen.GetInterrupt(), 0);
    Close(screen);
}

TEST_F(TestScreens, TheCheatsScreenAnswersTwoForOkCloseAndBack) {
    for (const char* how : {"ok", "close", "back"}) {
        SCOPED_TRACE(how);
        CRK_CheatsScreen screen;
        Forwarder forward(&screen);
        Open(screen);
        const std::vector<CRK_ButtonWidget*> buttons = WidgetsOf<CRK_ButtonWidget>(screen);
        const std::vector<CRK_CloseButtonWidget*> close = WidgetsOf<CRK_CloseButtonWidget>(screen);
        ASSERT_EQ(buttons.size(), 1u);
        ASSERT_EQ(close.size(), 1u);
        EXPECT_STREQ(buttons[0]->getText(), "OK");
        const std::string h = how;
        if (h == "back") {
            screen.HandleEvent(EVENT_UI_BACK, 0, 0);
        } else {
            CRectangle r;
            if (h == "ok") {
                // A few pixels in from the right, where the aligned text ends.
                buttons[0]->GetClipRect(r);
                screen.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::At(r.x + r.width - 10, r.y + r.height / 2));
            } else {
                screen.HandleEvent(EVENT_POINTER_PRESSED, 0, FrontendStage::Centre(*close[0]));
            }
        }
        stage.executor.Pass();
        EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
        Close(screen);
        stage.player->Stop(0);
    }
}

TEST_F(TestScreens, TheAccelerometerScreenShowsTheFilteredTilt) {
    CRK_AccTestScreen screen;
    EXPECT_EQ(screen.getScreenWidth(), 480);
    EXPECT_EQ(screen.getScreenHeight(), 320);
    ASSERT_EQ(screen.Start(), 0);
    const uint32_t kGrey = CRK_AccTestScreen::kCircleColor;
    const uint32_t kGreen = CRK_AccTestScreen::kMarkerColor;
    const uint32_t kBlack = 0xFF000000u;
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    // The circle of radius 20 about (cx, cy), the bottom marker 8 wide under it
    // and the left marker 8 high beside it.
    const auto probes = [&](int cx, int cy) {
        return std::vector<Probe>{
            {cx, cy, kGrey},          {cx + 20, cy, kGrey},       {cx - 20, cy, kGrey},   {cx, cy - 20, kGrey},
            {cx + 22, cy, kBlack},    {cx, cy + 22, kBlack},      {cx + 15, cy + 15, kBlack},
            {cx - 4, 319, kGreen},    {cx + 3, 296, kGreen},      {cx - 5, 310, kBlack},  {cx + 4, 310, kBlack},
            {cx, 295, kBlack},        {0, cy - 4, kGreen},        {23, cy + 3, kGreen},   {10, cy - 5, kBlack},
            {10, cy + 4, kBlack},     {24, cy, kBlack},
        };
    };
    // The filter starts at the centre.
    stage.Draw(screen);
    for (const Probe& p : probes(240, 160)) EXPECT_COLOUR(stage.Pixel(p.x, p.y), p.colour) << " at " << p.x << ", " << p.y;

    // A quarter tilt right and an eighth up for twenty samples: the averages
    // are the samples, and 200 ms move the circle by 2 x 300 px/s x tilt.
    for (int i = 0; i < CRK_Accelerometer::kSampleCount; ++i) Tilt(screen, 16384, -8192);
    screen.HandleUpdate(200);
    EXPECT_FLOAT_EQ(screen.getFilter()->getX(), 270.0f);
    EXPECT_FLOAT_EQ(screen.getFilter()->getY(), 145.0f);
    stage.Draw(screen);
    for (const Probe& p : probes(270, 145)) EXPECT_COLOUR(stage.Pixel(p.x, p.y), p.colour) << " at " << p.x << ", " << p.y;
    EXPECT_COLOUR(stage.Pixel(240, 160 + 18), kBlack);

    // Back answers 2; other keys go to the softkey screen.
    EXPECT_EQ(screen.HandleEvent(EVENT_UI_BACK, 0, 0), 1);
    EXPECT_EQ(screen.GetInterrupt(), CNode::INTERRUPT_NEGATIVE);
    screen.Stop();
}
