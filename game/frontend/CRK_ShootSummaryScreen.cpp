/*
 * Turns a list of borrowed animal records into a page of score rows above a total line and a
 * button, then turns the player's answer into an interrupt. Build picks the records by the
 * summary's type, sorts them, adds up the scores while making the rows, and hands the page and the
 * bottom table to the base class before calling its Build. The widgets are created through own, so
 * the tables only reference them. HandleEvent looks the activated widget up among the screen's own
 * and picks the interrupt from its ID.
 */
#include "game/frontend/CRK_ShootSummaryScreen.h"

#include "game/CRK_SoundManager.h"
#include "game/animals/AnimalInstance.h"
#include "game/data/CRK_AnimalsData.h"
#include "game/data/HKHelper.h"
#include "game/data/RecordStream.h"
#include "game/frontend/CRK_ButtonWidget.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/frontend/CRK_ImageWidgets.h"
#include "game/frontend/CRK_SelectorWidget.h"
#include "game/frontend/CRK_TableWidget.h"

#include "ui/CUtility.h"
#include "ui/UIEvents.h"
#include "ui/widgets/CPageWidget.h"
#include "ui/widgets/CTextWidget.h"

#include <cstdio>

CRK_ShootSummaryScreen::BonusRoundKilledAnimalsFn CRK_ShootSummaryScreen::sm_bonusRoundKilledAnimals = nullptr;

namespace {

// A text widget of the screen's list, non-interactable.
CTextWidget* MakeText(CRK_WidgetScreen& screen, const char* text, int font, int alignment) {
    // The screen owns the widget. A null from own is passed back, and setWidget takes it as an
    // empty cell.
    CTextWidget* widget = screen.own(new CTextWidget());
    if (!widget) return nullptr;
    widget->SetFont(CRK_FrontendUtil::GetFont(font));
    widget->SetAlignment(alignment);
    widget->SetText(text ? text : "");
    widget->SetInteractable(0);
    return widget;
}

// The name of a location or difficulty from its table; empty outside it.
void NameOf(const int* table, int count, int index, CStrWChar& out) {
    // Cleared first, so an index out of range leaves an empty string and not the previous name.
    out.ReleaseMemory();
    if (index >= 0 && index < count) CUtility::GetString(out, table[index]);
}

// Does nothing when there is no game manager. Both paths in HandleEvent that set the negative
// interrupt call it; the positive one leaves the recent awards in place.
void ClearRecentlyAwarded() {
    if (GamePlayManager* manager = HKHelper::GetGamePlayManager())
        manager->GetPlayerData().GetAchievements().ClearRecentlyAwarded();
}

// The bonus round's score: what its killed pets scored.
int ScoresOf(const Vector<AnimalInstance*>& animals) {
    // No pets give 0, which Build still counts as a bonus, unlike its own -1.
    int sum = 0;
    for (int i = 0; i < animals.size(); ++i) sum = RecordStream::SaturatingAdd(sum, animals[i]->getScores());
    return sum;
}

}  // namespace

void CRK_ShootSummaryScreen::GetBonusRoundKilledAnimals(Vector<AnimalInstance*>& out) {
    out.removeAllElements();
    if (sm_bonusRoundKilledAnimals) sm_bonusRoundKilledAnimals(HKHelper::getCVelmorGame(), out);
}

CRK_ShootSummaryScreen::CRK_ShootSummaryScreen(summary_type_t type) : m_type(type) {
    m_classId = kClassId;
    m_width = kWidth;
    m_height = kHeight;
    m_placement = PLACE_DEFAULT;
    m_keepUpDownKeys = 1;
    if (m_type == SUMMARY_BONUS_ROUND) CRK_SoundManager::Play(kBonusRoundSound, false);
}

CRK_ShootSummaryScreen::~CRK_ShootSummaryScreen() { m_totalText.ReleaseMemory(); }

// Sizes the table before filling it, because setDimensions drops the old cells and setWidget
// ignores a cell outside the grid. With column 1 shrunk, the label gets the width the number
// leaves.
CRK_TableWidget* CRK_ShootSummaryScreen::MakeRow(const char* label, int value) {
    CRK_TableWidget* row = own(new CRK_TableWidget());
    if (!row) return nullptr;
    row->setDimensions(1, 2);
    row->addShrinkedColumn(1);
    row->SetInteractable(0);
    // 16 bytes hold the longest int: -2147483648 is 11 characters plus the terminator.
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    row->setWidget(MakeText(*this, label, kRowFont, ALIGN_LEFT | ALIGN_VCENTER), 0, 0);
    row->setWidget(MakeText(*this, number, kRowFont, ALIGN_RIGHT | ALIGN_VCENTER), 0, 1);
    return row;
}

// The flag has no effect on the row. A null record gives a null row, which Build leaves off the
// page.
CRK_TableWidget* CRK_ShootSummaryScreen::setKillRecord(AnimalInstance* record, int flag) {
    (void)flag;
    if (!record) return nullptr;
    return MakeRow(record->getShortDescription().GetBuffer(), record->getScores());
}

// One cell and no shrunk column, so the text has the full inner width of the row.
CRK_TableWidget* CRK_ShootSummaryScreen::getNotesRecord(const char* text) {
    CRK_TableWidget* row = own(new CRK_TableWidget());
    if (!row) return nullptr;
    row->setDimensions(1, 1);
    row->SetInteractable(0);
    row->setWidget(MakeText(*this, text, kNotesFont, ALIGN_LEFT), 0, 0);
    return row;
}

// Works in four steps: gather the records, sort and cut them, fill the page while summing, then
// fill the bottom table. The sum is taken from the records and not from the rows, so a row that
// could not be created still counts.
void CRK_ShootSummaryScreen::Build() {
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    CRK_AnimalsData* animals = manager ? &manager->GetAnimalsData() : nullptr;
    Vector<AnimalInstance*> records;
    // Kept as a positive amount and subtracted when the total is started.
    int penalty = 0;
    // -1 means that no bonus round is counted; 0 is a real bonus of nothing.
    int bonus = -1;

    switch (m_type) {
    case SUMMARY_HUNT:
        setCaptionText(kHuntCaptionText, true);
        if (animals) animals->GetKilledAnimals(records, true);
        break;
    case SUMMARY_BONUS_ROUND:
        setCaptionText(kBonusRoundCaptionText, true);
        GetBonusRoundKilledAnimals(records);
        break;
    case SUMMARY_QUICK_GAME: {
        setCaptionText(kQuickGameCaptionText, true);
        if (animals) animals->GetKilledAnimals(records, false);
        Vector<AnimalInstance*> pets;
        GetBonusRoundKilledAnimals(pets);
        bonus = ScoresOf(pets);
        pets.removeAllElements();
        break;
    }
    case SUMMARY_TRIP_DAY: {
        // Joined as location, difficulty and the day text, with a space between them. Without a
        // manager both names stay empty and the spaces remain.
        CStrWChar caption;
        CStrWChar part;
        if (manager) {
            NameOf(GamePlayManager::LOCATION_NAME_RES_ID, GamePlayTypes::LOCATION_COUNT,
                   manager->GetGameData().GetLocation(), caption);
            NameOf(GamePlayManager::DIFFICULTY_NAME_RES_ID, GamePlayTypes::DIFF_LEVEL_COUNT,
                   manager->GetGameData().GetDifficulty(), part);
        }
        caption.Concatenate(" ");
        caption.Concatenate(part.GetBuffer());
        caption.Concatenate(" ");
        CUtility::AppendString(caption, kTripDayCaptionText);
        setCaptionText(caption.GetBuffer(), true);
        if (animals) {
            animals->GetKilledAnimals(records, false);
            // An animal left wounded and alive scores -1000: the day pays that back.
            const Vector<AnimalInstance*>& all = animals->GetAnimals();
            for (int i = 0; i < all.size(); ++i) {
                const AnimalInstance* a = all[i];
                // Health is compared as a signed byte. With a start of 100, an animal at 40 is
                // wounded, one at 0 is dead and one at 100 is unhurt; only the first adds to the
                // penalty.
                const int health = static_cast<int8_t>(a->getHealth());
                const int startHealth = static_cast<int8_t>(a->getStartHealth());
                // The score is widened to 64 bits before its sign is turned, since the lowest int
                // has no positive counterpart. A score of -1000 adds 1000.
                if (health > 0 && health < startHealth)
                    penalty = RecordStream::SaturatingAdd(penalty, -static_cast<int64_t>(a->getScores()));
            }
        }
        break;
    }
    }

    // Sorting must come before the cut below: it decides which five records a trip day keeps, and
    // the dropped ones add nothing to the total.
    CRK_AnimalsData::SortAnimalsByTimestamp(records);
    if (m_type == SUMMARY_TRIP_DAY && records.size() > kTripDayKills) records.setSize(kTripDayKills);

    // Row 0 is for the total line and row 1 for the button. Without a total line row 0 stays empty
    // and gets no height.
    CRK_TableWidget* bottom = own(new CRK_TableWidget());
    if (bottom) {
        bottom->setDimensions(2, 1);
        bottom->SetInteractable(0);
    }
    CPageWidget* page = own(new CPageWidget());
    if (page) {
        page->SetInteractable(0);
        page->SetFocusable(1);
        page->SetFocus(1);
    }
    CRK_SliderWidget* slider = own(new CRK_SliderWidget());
    if (slider) {
        slider->SetInteractable(0);
        if (page) page->SetSlider(slider);
    }

    // Starts below zero by the penalty: a penalty of 1000 with kills of 300 and 900 ends at 200.
    // Outside a trip day the penalty is 0.
    int total = RecordStream::SaturatingAdd(0, -static_cast<int64_t>(penalty));
    if (records.size() == 0) {
        CStrWChar none;
        CUtility::GetString(none, kNoKillsText);
        CTextWidget* text = MakeText(*this, none.GetBuffer(), kRowFont, ALIGN_HCENTER);
        if (page && text) page->Add(text);
    } else {
        for (int i = 0; i < records.size(); ++i) {
            // Lines go between rows only, so three kills get two lines.
            if (i > 0) {
                CRK_ImageSetWidget* line = createLine(false, 0);
                if (page && line) page->Add(line);
            }
            CRK_TableWidget* row = setKillRecord(records[i], m_type == SUMMARY_BONUS_ROUND ? 0 : 1);
            if (page && row) page->Add(row);
            total = RecordStream::SaturatingAdd(total, records[i]->getScores());
        }
        if (penalty != 0) {
            CRK_ImageSetWidget* line = createLine(true, 0);
            if (page && line) page->Add(line);
            CStrWChar label;
            CUtility::GetString(label, kPenaltyText);
            CRK_TableWidget* row = MakeRow(label.GetBuffer(), penalty);
            if (page && row) page->Add(row);
        }
    }

    // A hunt or bonus round without kills gets no total line, and m_totalText stays empty. A quick
    // game or trip day shows one even with no kills.
    if (records.size() > 0 || m_type == SUMMARY_QUICK_GAME || m_type == SUMMARY_TRIP_DAY) {
        CRK_RedLineWidget* line = own(new CRK_RedLineWidget());
        // Kills of 1200 and a bonus of 300 make 1500; the -1 of the other types is skipped.
        if (bonus >= 0) total = RecordStream::SaturatingAdd(total, bonus);
        CStrWChar label;
        CUtility::GetString(label, kTotalText);
        char text[160];
        std::snprintf(text, sizeof text, "%s: %d", label.GetBuffer(), total);
        // Kept in a member so that getTotalText can return it after Build has ended.
        m_totalText = text;
        if (line) {
            line->SetInteractable(0);
            line->setText(m_totalText.GetBuffer());
            if (bottom) bottom->setWidget(line, 0, 0);
        }
    }

    setLayoutWidget(page, LAYOUT_BODY);
    CRK_ButtonWidget* button = own(new CRK_ButtonWidget());
    if (button) {
        button->SetInteractable(1);
        button->SetAlignment(ALIGN_RIGHT);
        button->setText(kContinueText);
        button->SetID(kContinueButtonId);
        button->enableBackImage();
        if (bottom) bottom->setWidget(button, 1, 0);
    }
    setLayoutWidget(bottom, LAYOUT_BOTTOM);
    // The base Build runs last, when both layout widgets are in place.
    CRK_WidgetScreen::Build();
    // The records are borrowed.
    records.removeAllElements();
}

// Compares addresses and never follows the value, since an event parameter can hold a key code
// instead of a pointer.
CWidget* CRK_ShootSummaryScreen::OwnWidget(uintptr_t pointer) const {
    if (!pointer) return nullptr;
    for (int i = 0; i < m_widgets.size(); ++i)
        if (reinterpret_cast<uintptr_t>(m_widgets[i]) == pointer) return m_widgets[i];
    return nullptr;
}

int CRK_ShootSummaryScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (id == EVENT_WIDGET_ACTIVATED) {
        // The game's widgets name themselves first, the toolkit's (the page) after
        // the key code; only a widget of this screen is followed.
        CWidget* widget = OwnWidget(param1);
        if (!widget) widget = OwnWidget(param2);
        if (widget) {
            // The continue button's ID is -1, so it takes the negative branch; an ID of 0 or more
            // takes the positive one.
            if (widget->GetID() >= 0) {
                SetInterrupt(INTERRUPT_POSITIVE);
            } else {
                ClearRecentlyAwarded();
                SetInterrupt(INTERRUPT_NEGATIVE);
            }
        }
        // Activation ends here even when no widget matched, so the base class does not see it.
        return 1;
    }
    // Back sets the same interrupt as the continue button, but the event still goes on to the base
    // class.
    if (id == EVENT_WIDGET_BACK) {
        ClearRecentlyAwarded();
        SetInterrupt(INTERRUPT_NEGATIVE);
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}
