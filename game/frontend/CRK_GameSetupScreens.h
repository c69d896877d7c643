#pragma once
// What the player picks before a game: the quick game's kind, weapon and region,
// and the hunting trip's region, difficulty and weapon. Each choice is a carousel
// of pictures, the locked ones marked from the player's unlock graph; the start
// button takes only an unlocked combination, starts the game through the game-play
// manager and answers 1; back answers 2.
#include "game/frontend/CRK_WidgetScreen.h"

class CRK_ButtonWidget;
class CRK_HorizontalContainerWidget;

class CRK_GameSetupScreen : public CRK_WidgetScreen {
public:
    static constexpr int kStartText = 0x21FF0476;
    static const uint32_t REGION_IMAGES[4];
    static const uint32_t DIFFICULTY_IMAGES[4];
    static const uint32_t WEAPON_IMAGES[10];
    static const uint32_t GAME_KIND_IMAGES[2];

    CRK_GameSetupScreen();

    CRK_HorizontalContainerWidget* getRegionCarousel() const { return m_pRegion; }
    CRK_HorizontalContainerWidget* getWeaponCarousel() const { return m_pWeapon; }
    CRK_ButtonWidget* getStartButton() const { return m_pStart; }
    // Whether the start button takes the choice now.
    bool isStartEnabled() const;

protected:
    // A carousel of one-image pictures, each carrying its value as widget id.
    CRK_HorizontalContainerWidget* MakeCarousel(const uint32_t* images, int count);
    CRK_ButtonWidget* MakeStartButton();
    void SetStartEnabled(bool enabled);
    // Every weapon picture's lock from the unlock graph.
    void MarkWeapons();

    CRK_HorizontalContainerWidget* m_pRegion = nullptr;
    CRK_HorizontalContainerWidget* m_pWeapon = nullptr;
    CRK_ButtonWidget* m_pStart = nullptr;
};

class CRK_QuickGameScreen : public CRK_GameSetupScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_QuickGameScreen", 0);
    enum { KIND_QUICK_GAME = 0, KIND_LEARN_TO_PLAY = 1 };
    static constexpr int kCaptionText = 0x21FF042A;

    CRK_QuickGameScreen();

    void Build() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    // Learn to play holds region and weapon at their first pictures; a quick game
    // offers them all and takes only an unlocked region and weapon.
    void updateControls();

    CRK_HorizontalContainerWidget* getKindCarousel() const { return m_pKind; }

private:
    CRK_HorizontalContainerWidget* m_pKind = nullptr;
};

class CRK_HuntingTripScreen : public CRK_GameSetupScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_HuntingTripScreen", 0);
    static constexpr int kCaptionText = 0x21FF03D4;

    CRK_HuntingTripScreen();

    void Build() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    // The locks of regions and difficulties for the other choice, and the start
    // button for the three together.
    void updateControls();
    // Preselects the furthest region open from the first on, and its furthest
    // difficulty open from the first on.
    void setHighestUnlockedValues();
    // How many of the region's difficulties are open (0-4).
    static int getDiffOnCurrentLevel(int region);

    CRK_HorizontalContainerWidget* getDifficultyCarousel() const { return m_pDifficulty; }

private:
    CRK_HorizontalContainerWidget* m_pDifficulty = nullptr;
};
