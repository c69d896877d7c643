/*
 * Builds the two screens on which a game is put together and starts it. Carousels hold the
 * choices, and updateControls compares them with the unlock manager to set the locks and enable
 * the start button. It runs at the end of each Build, after the start button exists, and again
 * when a widget reports EVENT_WIDGET_OTHER. Activating the start button checks the choice once
 * more, passes it to the game-play manager and raises the positive interrupt. The base class holds
 * the region and weapon carousels and the start button, which both screens share.
 */
#include "game/frontend/CRK_GameSetupScreens.h"

#include "game/data/CRK_UnlocksMgr.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_HorizontalContainerWidget.h"
#include "game/frontend/CRK_ScreenParts.h"
#include "game/hunt/Weapon.h"

#include "ui/UIEvents.h"

using namespace screen_parts;

namespace {

const int kRegions = GamePlayTypes::LOCATION_COUNT;
const int kDifficulties = GamePlayTypes::DIFF_LEVEL_COUNT;
const int kWeapons = Weapon::WEAPON_TYPE_COUNT;

// Without an unlock manager everything counts as locked, here and in WeaponOpen, so the start
// button stays off for any choice that needs an unlock.
bool LocationOpen(int region, int difficulty) {
    const CRK_UnlocksMgr* unlocks = GetUnlockMgr();
    return unlocks && unlocks->IsLocationUnlocked(region, difficulty);
}

bool WeaponOpen(int type) {
    const CRK_UnlocksMgr* unlocks = GetUnlockMgr();
    return unlocks && unlocks->IsWeaponUnlocked(type);
}

int Selected(const CRK_HorizontalContainerWidget* carousel) { return carousel ? carousel->getSelected() : 0; }

// The weapon type of the chosen picture, not its place in the carousel.
int SelectedWeapon(const CRK_HorizontalContainerWidget* carousel) {
    // MakeCarousel leaves out a picture it could not make, which shifts the places of those after
    // it; the id still names the weapon type. A missing carousel or a negative id falls back to
    // the bolt rifle.
    const int type = carousel ? carousel->getSelectedId() : -1;
    return type >= 0 ? type : Weapon::WEAPON_BOLT_RIFLE;
}

}  // namespace

// --- CRK_GameSetupScreen ---

const uint32_t CRK_GameSetupScreen::REGION_IMAGES[4] = {1358, 1088, 1210, 569};
const uint32_t CRK_GameSetupScreen::DIFFICULTY_IMAGES[4] = {1075, 1074, 1073, 1072};
const uint32_t CRK_GameSetupScreen::WEAPON_IMAGES[10] = {1219, 337, 790, 1213, 1218, 1266, 640, 595, 1205, 791};
const uint32_t CRK_GameSetupScreen::GAME_KIND_IMAGES[2] = {1085, 756};

CRK_GameSetupScreen::CRK_GameSetupScreen() {
    m_width = 290;
    m_height = 240;
    m_placement = PLACE_CENTRE | PLACE_SHRINK | PLACE_GROW;
}

// Reads count entries from images and gives each picture its index as id. A picture that cannot be
// made is skipped without changing the ids of the rest.
CRK_HorizontalContainerWidget* CRK_GameSetupScreen::MakeCarousel(const uint32_t* images, int count) {
    CRK_HorizontalContainerWidget* carousel = own(new CRK_HorizontalContainerWidget());
    if (!carousel) return nullptr;
    carousel->SetInteractable(1);
    for (int i = 0; i < count; ++i) {
        CRK_ImageSetWidget* picture = Picture(*this, images[i]);
        if (!picture) continue;
        picture->SetID(i);
        carousel->addWidget(picture, true);
    }
    return carousel;
}

CRK_ButtonWidget* CRK_GameSetupScreen::MakeStartButton() {
    m_pStart = OkButton(*this, kStartText, 0);
    return m_pStart;
}

void CRK_GameSetupScreen::SetStartEnabled(bool enabled) {
    if (!m_pStart) return;
    // The focus is noted before the button is switched off, so handing it on does not depend on
    // what SetInteractable does to it.
    const bool hadFocus = m_pStart->GetInteract() != 0;
    m_pStart->SetInteractable(enabled ? 1 : 0);
    // A start button that goes while focused hands the focus on.
    if (!enabled && hadFocus) switchToNextInteractableWidget();
}

bool CRK_GameSetupScreen::isStartEnabled() const { return m_pStart && m_pStart->GetInteractable(); }

void CRK_GameSetupScreen::MarkWeapons() {
    if (!m_pWeapon) return;
    for (int t = 0; t < kWeapons; ++t) m_pWeapon->setUnlocked(t, WeaponOpen(t));
}

// --- CRK_QuickGameScreen ---

CRK_QuickGameScreen::CRK_QuickGameScreen() { m_classId = kClassId; }

void CRK_QuickGameScreen::Build() {
    setCaptionText(kCaptionText, true);
    m_pKind = MakeCarousel(GAME_KIND_IMAGES, 2);
    m_pWeapon = MakeCarousel(WEAPON_IMAGES, kWeapons);
    m_pRegion = MakeCarousel(REGION_IMAGES, kRegions);
    MarkWeapons();
    // The quick game has no difficulty choice, so its regions are always looked up under
    // difficulty 0.
    for (int r = 0; m_pRegion && r < kRegions; ++r) m_pRegion->setUnlocked(r, LocationOpen(r, 0));
    CRK_TableWidget* body = Table(*this, 3, 1);
    if (body) {
        body->setWidget(m_pKind, 0, 0);
        body->setWidget(m_pWeapon, 1, 0);
        body->setWidget(m_pRegion, 2, 0);
    }
    setLayoutWidget(body, LAYOUT_BODY);
    setLayoutWidget(MakeStartButton(), LAYOUT_BOTTOM);
    // Has to follow MakeStartButton: SetStartEnabled does nothing while m_pStart is null.
    updateControls();
    CRK_WidgetScreen::Build();
}

// Learn to play cuts both carousels down to one picture and needs no unlock, so start is enabled
// at once. A quick game gives them their full counts back and renews the locks; a choice made
// before the switch to learn to play is not restored.
void CRK_QuickGameScreen::updateControls() {
    if (Selected(m_pKind) == KIND_LEARN_TO_PLAY) {
        if (m_pRegion) {
            // The first picture is selected before the count drops to 1, so the selection is never
            // beyond the end.
            m_pRegion->setSelected(0);
            m_pRegion->setElementsCount(1);
        }
        if (m_pWeapon) {
            m_pWeapon->setSelected(0);
            m_pWeapon->setElementsCount(1);
        }
        SetStartEnabled(true);
        return;
    }
    if (m_pRegion) m_pRegion->setElementsCount(kRegions);
    if (m_pWeapon) m_pWeapon->setElementsCount(kWeapons);
    MarkWeapons();
    for (int r = 0; m_pRegion && r < kRegions; ++r) m_pRegion->setUnlocked(r, LocationOpen(r, 0));
    SetStartEnabled(LocationOpen(Selected(m_pRegion), 0) && WeaponOpen(SelectedWeapon(m_pWeapon)));
}

int CRK_QuickGameScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    switch (id) {
    case EVENT_WIDGET_ACTIVATED: {
        // Only this screen's start button starts, and only an open choice: a
        // locked region or weapon never reaches the game's records.
        CWidget* widget = OwnWidget(*this, param1);
        // Also ends the event for activations from other widgets, such as the carousels, so they
        // never start a game.
        if (!widget || widget != m_pStart || !isStartEnabled()) return 1;
        GamePlayManager* manager = HKHelper::GetGamePlayManager();
        if (Selected(m_pKind) == KIND_LEARN_TO_PLAY) {
            if (manager) {
                manager->StartGame(GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY, GamePlayTypes::LOCATION_AMERICAN_MIDWEST,
                                   GamePlayTypes::DIFF_LEVEL_R);
                manager->SetWeapon(Weapon::WEAPON_BOLT_RIFLE);
            }
        } else {
            const int region = Selected(m_pRegion);
            const int weapon = SelectedWeapon(m_pWeapon);
            // Asks the unlock manager again, because the button's state is only as recent as the
            // last updateControls.
            if (!LocationOpen(region, 0) || !WeaponOpen(weapon)) return 1;
            if (manager) {
                manager->StartGame(GamePlayTypes::GAME_TYPE_QUICK_GAME,
                                   static_cast<GamePlayTypes::location_type_t>(region), GamePlayTypes::DIFF_LEVEL_R);
                manager->SetWeapon(weapon);
            }
        }
        SetInterrupt(INTERRUPT_POSITIVE);
        return 1;
    }
    case EVENT_WIDGET_OTHER: updateControls(); return 1;
    case EVENT_WIDGET_BACK:
        SetInterrupt(INTERRUPT_NEGATIVE);
        updateControls();
        return 1;
    default: break;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}

// --- CRK_HuntingTripScreen ---

CRK_HuntingTripScreen::CRK_HuntingTripScreen() { m_classId = kClassId; }

// Counts every open difficulty, even behind a locked one. With 0 and 2 open and 1 locked it gives
// 2, while setHighestUnlockedValues would stop at the gap and select 0.
int CRK_HuntingTripScreen::getDiffOnCurrentLevel(int region) {
    int n = 0;
    for (int d = 0; d < kDifficulties; ++d)
        if (LocationOpen(region, d)) ++n;
    return n;
}

void CRK_HuntingTripScreen::Build() {
    setCaptionText(kCaptionText, true);
    // Made in the order they are shown, so that up and down walk them so.
    m_pRegion = MakeCarousel(REGION_IMAGES, kRegions);
    m_pDifficulty = MakeCarousel(DIFFICULTY_IMAGES, kDifficulties);
    m_pWeapon = MakeCarousel(WEAPON_IMAGES, kWeapons);
    for (int r = 0; m_pRegion && r < kRegions; ++r) m_pRegion->setUnlocked(r, LocationOpen(r, 0));
    // Uses region 0 only as a start; updateControls below sets these locks again for the region
    // that is then selected.
    for (int d = 0; m_pDifficulty && d < kDifficulties; ++d) m_pDifficulty->setUnlocked(d, LocationOpen(0, d));
    MarkWeapons();
    CRK_TableWidget* body = Table(*this, 3, 1);
    if (body) {
        body->setWidget(m_pRegion, 0, 0);
        body->setWidget(m_pDifficulty, 1, 0);
        body->setWidget(m_pWeapon, 2, 0);
    }
    setLayoutWidget(body, LAYOUT_BODY);
    setLayoutWidget(MakeStartButton(), LAYOUT_BOTTOM);
    // Comes before updateControls, which reads the selected region and difficulty to work out the
    // locks and the start button.
    setHighestUnlockedValues();
    updateControls();
    CRK_WidgetScreen::Build();
}

// Both loops stop at the first locked entry. With regions 0 and 1 open and 2 locked, r ends at 2
// and region 1 is selected, even if region 3 is open. If that region has only difficulty 0 open, d
// ends at 1 and difficulty 0 is selected.
void CRK_HuntingTripScreen::setHighestUnlockedValues() {
    int r = 0;
    while (r < kRegions && LocationOpen(r, 0)) ++r;
    // With nothing open r would be 0 and r - 1 an index of -1; raising it to 1 selects the first
    // picture, and the same holds for d.
    if (r < 1) r = 1;
    int d = 0;
    while (d < kDifficulties && LocationOpen(r - 1, d)) ++d;
    if (d < 1) d = 1;
    if (m_pRegion) m_pRegion->setSelected(r - 1);
    if (m_pDifficulty) m_pDifficulty->setSelected(d - 1);
}

// Each carousel's locks depend on the other's selection: with region 2 and difficulty 1 chosen,
// difficulties are marked as they stand for region 2 and regions as they stand for difficulty 1.
// Locked pictures can still be selected, so the start button is judged by the whole combination.
void CRK_HuntingTripScreen::updateControls() {
    const int region = Selected(m_pRegion);
    const int difficulty = Selected(m_pDifficulty);
    for (int d = 0; m_pDifficulty && d < kDifficulties; ++d) m_pDifficulty->setUnlocked(d, LocationOpen(region, d));
    for (int r = 0; m_pRegion && r < kRegions; ++r) m_pRegion->setUnlocked(r, LocationOpen(r, difficulty));
    SetStartEnabled(LocationOpen(region, difficulty) && WeaponOpen(SelectedWeapon(m_pWeapon)));
}

int CRK_HuntingTripScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    switch (id) {
    case EVENT_WIDGET_ACTIVATED: {
        CWidget* widget = OwnWidget(*this, param1);
        if (!widget || widget != m_pStart || !isStartEnabled()) return 1;
        const int region = Selected(m_pRegion);
        const int difficulty = Selected(m_pDifficulty);
        const int weapon = SelectedWeapon(m_pWeapon);
        // The same second check as in the quick game, here with the chosen difficulty.
        if (!LocationOpen(region, difficulty) || !WeaponOpen(weapon)) return 1;
        if (GamePlayManager* manager = HKHelper::GetGamePlayManager()) {
            manager->StartGame(GamePlayTypes::GAME_TYPE_HUNTING_TRIP, static_cast<GamePlayTypes::location_type_t>(region),
                               static_cast<GamePlayTypes::diff_level_type_t>(difficulty));
            manager->SetWeapon(weapon);
        }
        SetInterrupt(INTERRUPT_POSITIVE);
        return 1;
    }
    case EVENT_WIDGET_OTHER: updateControls(); return 1;
    case EVENT_WIDGET_BACK: SetInterrupt(INTERRUPT_NEGATIVE); return 1;
    default: break;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}
