#pragma once
// The high-score table (total score, kills, head shots and the best hunt of the
// high-score record) and a plain caption-and-back screen that stands in for a
// screen reached from the navigation.
#include "game/frontend/CRK_WidgetScreen.h"

class CRK_RedLineWidget;
class CTextWidget;

class CRK_HighscoreScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_HighscoreScreen", 0);
    static constexpr int kCaptionText = 0x21FF01A4;
    static constexpr int kTotalScoreText = 0x21FF02EC;
    static constexpr int kKillsText = 0x21FF052B;
    static constexpr int kHeadShotsText = 0x21FF0445;
    static constexpr int kBestHuntText = 0x21FF0489;
    static constexpr int kOkText = 0x21FF03D7;
    static constexpr int kTopSpacer = 10;

    CRK_HighscoreScreen();

    void Build() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;

    // "    label:" in font 0, aligned left.
    CTextWidget* createTextWidget(int labelId);
    // The number on a highlighted line.
    CRK_RedLineWidget* createScoreWidget(int value);
};

class CRK_GlobalNavScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_GlobalNavScreen", 0);
    static constexpr int kCaptionText = 0x21FF02BE;
    static constexpr int kOkText = 0x21FF03D7;
    static constexpr int kOkButtonId = 255;

    CRK_GlobalNavScreen();

    void Build() override;
    // Only back (the close button or back) leaves it.
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
};
