// What the player has collected: the trophy wall, the equipment list and the
// weapon list.
#include "game/animals/AnimalInstance.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/CRK_UnlocksMgr.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_ProgressionScreens.h"
#include "game/frontend/CRK_ScreenParts.h"
#include "game/hunt/Weapon.h"

#include "ui/CUtility.h"
#include "ui/UIEvents.h"

#include <cstdio>

using namespace screen_parts;

// --- CRK_TrophyWallScreen ---

CRK_TrophyWallScreen::CRK_TrophyWallScreen() {
    m_classId = kClassId;
    m_width = 300;
    m_height = 240;
    // Centred and shrunk to a short wall, but never grown past its rectangle: a
    // full wall of nine records scrolls in its page instead of running off the
    // screen.
    m_placement = PLACE_CENTRE | PLACE_SHRINK;
}

// Returns the trophy slot of the n-th filled place, or -1 for a negative n, a missing player or an
// n past the last trophy. With slots 0, 3 and 5 filled and n = 1, slot 0 lowers n to 0, slots 1
// and 2 are skipped and slot 3 is the answer. Build numbers its records by the same ascending walk
// over filled slots, so a record number can be turned back into a slot here as long as the
// trophies have not changed in between.
int CRK_TrophyWallScreen::getAnimalIdxByValidIdx(int n) {
    const CRK_PlayerData* player = GetPlayerData();
    if (!player || n < 0) return -1;
    for (int slot = 0; slot < CRK_PlayerData::TROPHY_SLOT_COUNT; ++slot) {
        if (!player->GetTrophy(slot)) continue;
        if (n == 0) return slot;
        --n;
    }
    return -1;
}

// Makes one table of three rows per filled slot: a name button, the description and a hint. The
// button is the part that takes the focus and is activated; the two texts below it only go with
// it.
void CRK_TrophyWallScreen::Build() {
    setCaptionText(kCaptionText, true);
    m_pPage = Page(*this, false);
    const CRK_PlayerData* player = GetPlayerData();
    m_records = 0;
    for (int slot = 0; player && slot < CRK_PlayerData::TROPHY_SLOT_COUNT; ++slot) {
        const AnimalInstance* trophy = player->GetTrophy(slot);
        if (!trophy) continue;
        // The spacer depends on the records made so far, not on the slot, so empty slots leave no
        // gap and nothing stands above the first record.
        if (m_records > 0) {
            CSpacerWidget* spacer = createSpacerWidget(kSpacerHeight);
            if (m_pPage && spacer) m_pPage->Add(spacer);
        }
        CRK_ButtonWidget* name = own(new CRK_ButtonWidget());
        if (name) {
            name->setText(trophy->getShortDescription().GetBuffer());
            name->setFont(kNameFont);
            name->SetAlignment(ALIGN_LEFT | ALIGN_VCENTER);
            // The id is the record's number on the wall, not its slot. HandleEvent and
            // getRecordButton both find the record by it.
            name->SetID(m_records);
            name->SetInteractable(1);
        }
        CRK_TableWidget* record = Table(*this, 3, 1);
        if (record) {
            record->setWidget(name, 0, 0);
            record->setWidget(Text(*this, trophy->getDescription().GetBuffer(), kTextFont, ALIGN_LEFT), 1, 0);
            record->setWidget(Text(*this, CUtility::GetString(kHintText).GetBuffer(), kTextFont, ALIGN_LEFT), 2, 0);
            if (m_pPage) m_pPage->Add(record);
        }
        // Counted even when a widget could not be made, so that later numbers still match the n-th
        // filled slot.
        ++m_records;
    }
    if (m_records == 0) {
        CTextWidget* empty = Text(*this, CUtility::GetString(kEmptyText).GetBuffer(), kTextFont, ALIGN_HCENTER);
        if (m_pPage && empty) m_pPage->Add(empty);
    }
    setLayoutWidget(m_pPage, LAYOUT_BODY);
    // The OK button's id has to lie outside 0 to m_records - 1, since HandleEvent tells it from a
    // record by that range alone.
    setLayoutWidget(OkButton(*this, kOkText, kOkButtonId), LAYOUT_BOTTOM);
    CRK_WidgetScreen::Build();
}

// Searches all of the screen's widgets rather than the page, and checks the class before the id
// because other kinds of widget carry ids too. A negative or unused n gives null.
CRK_ButtonWidget* CRK_TrophyWallScreen::getRecordButton(int n) const {
    for (int i = 0; i < getWidgetCount(); ++i) {
        CWidget* w = getWidget(i);
        if (w && w->GetClassId() == CRK_ButtonWidget::kClassId && w->GetID() == n && n >= 0)
            return static_cast<CRK_ButtonWidget*>(w);
    }
    return nullptr;
}

// The member hides the namespace's function of the same name, so the call has to be qualified in
// spite of the using directive.
CWidget* CRK_TrophyWallScreen::OwnWidget(uintptr_t pointer) const { return screen_parts::OwnWidget(*this, pointer); }

// Scrolls the page by the smallest step that brings the focused widget's whole record into view,
// so that the texts under a name button are seen along with it.
void CRK_TrophyWallScreen::OnChangeInteract(int) {
    if (!m_pPage || m_currentIndex < 0 || m_currentIndex >= m_widgets.size()) return;
    // The page's child that holds the focused widget: its record.
    CWidget* record = m_widgets[m_currentIndex];
    while (record && record->GetParent() != m_pPage) record = record->GetParent();
    // The climb ends in null when the focus is outside the page, as on the OK button; the page
    // then stays where it is.
    if (!record) return;
    const CRectangle& page = m_pPage->GetRect();
    const CRectangle& r = record->GetRect();
    if (page.height <= 0) return;
    // A record above the view is aligned to the top edge, one below it to the bottom edge. With a
    // page 100 high at scroll 0, a record at y 120 of height 40 ends at 160, so the scroll becomes
    // 160 - 100 = 60.
    int y = m_pPage->m_scrollY;
    if (r.y < y)
        y = r.y;
    else if (r.y + r.height > y + page.height)
        y = r.y + r.height - page.height;
    const int maximum = m_pPage->GetMaximumScroll();
    // The upper limit is applied before the lower one, so even a negative maximum ends at scroll
    // 0.
    if (y > maximum) y = maximum;
    if (y < 0) y = 0;
    if (y == m_pPage->m_scrollY) return;
    m_pPage->SetScroll(m_pPage->m_scrollX, y);
    m_pPage->SetDirty();
}

int CRK_TrophyWallScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (id == EVENT_WIDGET_ACTIVATED) {
        // Only a record's button or the OK button of this wall answer; the page
        // speaks for itself after the key code and is no record.
        CWidget* widget = OwnWidget(param1);
        // Answering 1 ends the event here; it does not go on to the base class.
        if (!widget || widget->GetClassId() != CRK_ButtonWidget::kClassId) return 1;
        if (widget->GetID() >= 0 && widget->GetID() < m_records) {
            // The choice is stored before the interrupt is raised, so it is already there when the
            // positive answer is noticed. It is a record number, which getAnimalIdxByValidIdx
            // turns into a slot.
            m_chosen = widget->GetID();
            SetInterrupt(INTERRUPT_POSITIVE);
        } else {
            SetInterrupt(INTERRUPT_NEGATIVE);
        }
        return 1;
    }
    if (id == EVENT_WIDGET_BACK) {
        SetInterrupt(INTERRUPT_NEGATIVE);
        return 1;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}

// --- CRK_EquipmentScreen ---

const int CRK_EquipmentScreen::EQUIPMENT_DESCRIPTION_RES_ID[EQUIPMENT_COUNT] = {0x21FF0572, 0x21FF0573, 0x21FF0574,
                                                                                0x21FF0575, 0x21FF0576};

CRK_EquipmentScreen::CRK_EquipmentScreen(int variant) : m_variant(variant) {
    m_classId = kClassId;
    m_width = 240;
    m_height = 260;
    m_placement = PLACE_DEFAULT;
    m_keepUpDownKeys = 1;
}

// Gives 0 for a type out of range. The locked picture replaces the real one only in variant 0; any
// other variant shows the real picture whether or not the item is unlocked. Without an unlock
// manager everything counts as locked.
uint32_t CRK_EquipmentScreen::getShownImage(int type) const {
    if (type < 0 || type >= EQUIPMENT_COUNT) return 0;
    const CRK_UnlocksMgr* unlocks = GetUnlockMgr();
    const bool unlocked = unlocks && unlocks->IsEquipmentUnlocked(type);
    if (!unlocked && m_variant == 0) return kLockedImage;
    return CRK_AchievementScreen::EQUIPMENT_IMAGES[type];
}

void CRK_EquipmentScreen::Build() {
    setCaptionText(kCaptionText, true);
    m_pPage = Page(*this, true);
    const CRK_UnlocksMgr* unlocks = GetUnlockMgr();
    for (int type = 0; type < EQUIPMENT_COUNT; ++type) {
        if (type > 0) {
            CSpacerWidget* spacer = createSpacerWidget(kSpacerHeight);
            if (m_pPage && spacer) m_pPage->Add(spacer);
        }
        const bool unlocked = unlocks && unlocks->IsEquipmentUnlocked(type);
        CStrWChar name;
        GamePlayManager::GetEquipmentName(type, name);
        // The third row exists only for the locked text, so the row count must follow the same
        // flag as the setWidget call for row 2. The text does not depend on the variant: a locked
        // item in variant 1 has its real picture and still says it is locked.
        CRK_TableWidget* texts = Table(*this, unlocked ? 2 : 3, 1);
        if (texts) {
            texts->setWidget(Text(*this, name.GetBuffer(), kTextFont, ALIGN_LEFT), 0, 0);
            texts->setWidget(
                Text(*this, CUtility::GetString(EQUIPMENT_DESCRIPTION_RES_ID[type]).GetBuffer(), kTextFont, ALIGN_LEFT),
                1, 0);
            if (!unlocked)
                texts->setWidget(Text(*this, CUtility::GetString(kLockedText).GetBuffer(), kTextFont, ALIGN_LEFT), 2,
                                 0);
        }
        CRK_TableWidget* record = Table(*this, 1, 2);
        if (record) {
            record->setWidget(Picture(*this, getShownImage(type)), 0, 0);
            record->setWidget(texts, 0, 1);
            record->addShrinkedColumn(0);
            record->SetID(type);
            if (m_pPage) m_pPage->Add(record);
        }
    }
    setLayoutWidget(m_pPage, LAYOUT_BODY);
    setLayoutWidget(OkButton(*this, kOkText, -1), LAYOUT_BOTTOM);
    CRK_WidgetScreen::Build();
}

// Nothing can be chosen on this screen, so activating any widget closes it just as back does, and
// the OK button needs no id of its own.
int CRK_EquipmentScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (id == EVENT_WIDGET_ACTIVATED || id == EVENT_WIDGET_BACK) {
        SetInterrupt(INTERRUPT_NEGATIVE);
        return 1;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}

// --- CRK_WeaponsScreen ---

CRK_WeaponsScreen::CRK_WeaponsScreen() {
    m_classId = kClassId;
    m_width = 240;
    m_height = 260;
    m_placement = PLACE_DEFAULT;
    m_keepUpDownKeys = 1;
}

// Joins three "label: number" parts with two spaces between them. Values 150, 5 and 2 give ":
// 150", ": 5" and ": 2", each behind its label. A type out of range gives an empty string, checked
// before the cast to the enum.
CStrWChar CRK_WeaponsScreen::getFigures(int type) {
    CStrWChar out;
    if (type < 0 || type >= Weapon::WEAPON_TYPE_COUNT) return out;
    // The figures are the type's tuning, read as a weapon of the type reads it.
    const Weapon weapon(static_cast<Weapon::weapon_type_t>(type));
    const struct {
        int label;
        int value;
    } figures[] = {{kRangeText, static_cast<int>(weapon.GetEffectiveRange())},
                   {kShotsText, weapon.GetNumOfShots()},
                   {kBonusText, weapon.GetDifficultyBonus()}};
    // The count is taken from the table itself, so a further figure needs only a new row there.
    for (size_t i = 0; i < sizeof figures / sizeof figures[0]; ++i) {
        if (i > 0) out.Concatenate("  ");
        CUtility::AppendString(out, figures[i].label);
        // A 32-bit value needs at most 11 characters, so with the colon, the space and the
        // terminator 14 of the 24 are used.
        char number[24];
        std::snprintf(number, sizeof number, ": %d", figures[i].value);
        out.Concatenate(number);
    }
    return out;
}

// Lists each weapon type without asking the unlock manager, unlike the equipment list: locked
// weapons appear with their picture and figures too.
void CRK_WeaponsScreen::Build() {
    setCaptionText(kCaptionText, true);
    m_pPage = Page(*this, true);
    for (int type = 0; type < Weapon::WEAPON_TYPE_COUNT; ++type) {
        if (type > 0) {
            CSpacerWidget* spacer = createSpacerWidget(kSpacerHeight);
            if (m_pPage && spacer) m_pPage->Add(spacer);
        }
        CStrWChar name;
        const int nameId = Weapon::GetWeaponNameResId(type);
        // A negative id means the type has no name text; the name stays empty and the record is
        // still made.
        if (nameId >= 0) CUtility::GetString(name, nameId);
        CRK_TableWidget* record = Table(*this, 3, 1);
        if (record) {
            record->setWidget(Picture(*this, static_cast<uint32_t>(Weapon::GetWeaponImageResId_withoutScope(type))), 0,
                              0);
            record->setWidget(Text(*this, name.GetBuffer(), kNameFont, ALIGN_HCENTER), 1, 0);
            record->setWidget(Text(*this, getFigures(type).GetBuffer(), kTextFont, ALIGN_HCENTER), 2, 0);
            record->SetID(type);
            if (m_pPage) m_pPage->Add(record);
        }
    }
    setLayoutWidget(m_pPage, LAYOUT_BODY);
    setLayoutWidget(OkButton(*this, kOkText, -1), LAYOUT_BOTTOM);
    CRK_WidgetScreen::Build();
}

// As on the equipment list, activation and back both answer negative, because the records are only
// there to be read.
int CRK_WeaponsScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (id == EVENT_WIDGET_ACTIVATED || id == EVENT_WIDGET_BACK) {
        SetInterrupt(INTERRUPT_NEGATIVE);
        return 1;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}
