/*
 * Shows the player's totals from the high-score manager as label and number pairs, and a second
 * screen with just a caption and a button. Build reads the scores once, so the numbers stay as
 * they were when the screen was built. Both screens take their button from MakeOkButton but treat
 * it differently: on the score table activating it closes the screen, on the other one activation
 * is swallowed and only the back event leaves.
 */
#include "game/frontend/CRK_HighscoreScreen.h"

#include "game/CHighscoreMgr.h"
#include "game/frontend/CRK_ButtonWidget.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/frontend/CRK_ImageWidgets.h"
#include "game/frontend/CRK_TableWidget.h"

#include "ui/CUtility.h"
#include "ui/UIEvents.h"
#include "ui/widgets/CSpacerWidget.h"
#include "ui/widgets/CTextWidget.h"

#include <cstdio>

namespace {

const int kLabelFont = 0;
// One spacer row plus a label row and a number row for each of four scores: 1 + 4 x 2 = 9. Another
// score needs two more.
const int kRows = 9;

// A right-aligned button with the back images.
CRK_ButtonWidget* MakeOkButton(CRK_WidgetScreen& screen, int textId) {
    CRK_ButtonWidget* button = screen.own(new CRK_ButtonWidget());
    if (!button) return nullptr;
    button->enableBackImage();
    button->setText(textId);
    button->SetAlignment(ALIGN_RIGHT);
    button->SetInteractable(1);
    return button;
}

}  // namespace

// --- CRK_HighscoreScreen ---

CRK_HighscoreScreen::CRK_HighscoreScreen() {
    m_classId = kClassId;
    m_width = 240;
    m_height = 310;
    m_placement = PLACE_DEFAULT;
}

CTextWidget* CRK_HighscoreScreen::createTextWidget(int labelId) {
    CTextWidget* text = own(new CTextWidget());
    if (!text) return nullptr;
    CStrWChar label("    ");
    CUtility::AppendString(label, labelId);
    label.Concatenate(":");
    text->SetFont(CRK_FrontendUtil::GetFont(kLabelFont));
    text->SetAlignment(ALIGN_LEFT);
    text->SetText(label.GetBuffer());
    text->SetInteractable(0);
    return text;
}

CRK_RedLineWidget* CRK_HighscoreScreen::createScoreWidget(int value) {
    CRK_RedLineWidget* line = own(new CRK_RedLineWidget());
    if (!line) return nullptr;
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, which fits in
    // 16.
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    line->setText(number);
    line->SetInteractable(0);
    return line;
}

// Without a high-score manager the table is still built and shows four zeros.
void CRK_HighscoreScreen::Build() {
    setCaptionText(kCaptionText, true);
    const CHighscoreMgr* scores = CHighscoreMgr::GetInstance();
    const struct {
        int label;
        int value;
    } rows[] = {{kTotalScoreText, scores ? scores->GetTotalScore() : 0},
                {kKillsText, scores ? scores->GetTotalKills() : 0},
                {kHeadShotsText, scores ? scores->GetTotalHeadShots() : 0},
                {kBestHuntText, scores ? scores->GetBestHunt() : 0}};
    CRK_TableWidget* table = own(new CRK_TableWidget());
    if (table) {
        table->setDimensions(kRows, 1);
        table->SetInteractable(0);
        table->setWidget(createSpacerWidget(kTopSpacer), 0, 0);
        // Row 0 is the spacer. Each pass takes two rows, so the total score fills rows 1 and 2 and
        // the best hunt rows 7 and 8, the last of the table.
        int row = 1;
        for (const auto& r : rows) {
            table->setWidget(createTextWidget(r.label), row++, 0);
            table->setWidget(createScoreWidget(r.value), row++, 0);
        }
        setLayoutWidget(table, LAYOUT_BODY);
    }
    setLayoutWidget(MakeOkButton(*this, kOkText), LAYOUT_BOTTOM);
    CRK_WidgetScreen::Build();
}

int CRK_HighscoreScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (id == EVENT_WIDGET_ACTIVATED || id == EVENT_WIDGET_BACK) {
        SetInterrupt(INTERRUPT_NEGATIVE);
        return 1;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}

// --- CRK_GlobalNavScreen ---

CRK_GlobalNavScreen::CRK_GlobalNavScreen() {
    m_classId = kClassId;
    m_width = 390;
    m_height = 240;
    m_placement = PLACE_CENTRE | PLACE_SHRINK | PLACE_GROW;
}

void CRK_GlobalNavScreen::Build() {
    setCaptionText(kCaptionText, true);
    if (CRK_ButtonWidget* ok = MakeOkButton(*this, kOkText)) {
        ok->SetID(kOkButtonId);
        setLayoutWidget(ok, LAYOUT_BOTTOM);
    }
    CRK_WidgetScreen::Build();
}

int CRK_GlobalNavScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    // Answered without an interrupt, so pressing a button here does not close the screen.
    if (id == EVENT_WIDGET_ACTIVATED) return 1;
    if (id == EVENT_WIDGET_BACK) {
        // Back raises the interrupt and is then still passed to the base class, unlike on the
        // score table, where the event ends at once.
        SetInterrupt(INTERRUPT_NEGATIVE);
        return CRK_WidgetScreen::HandleEvent(id, param1, param2);
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}
