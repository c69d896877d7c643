#pragma once
// The screens that show the player's progress: the pop-up that announces an
// achievement, a piece of equipment, a level or a weapon just won; the list of
// the thirteen achievements; the hunter profile where skill points buy skill
// levels; the trophy wall; the equipment list and the weapon list. Each has an OK
// button at the bottom; each answers by its interrupt (1 positive, 2 negative).
#include "game/frontend/CRK_WidgetScreen.h"

class CPageWidget;
class CRK_ButtonWidget;
class CRK_SelectorWidget;
class CTextWidget;

// Puts the numbers, in order, where the text has a %d (or %i, %u); "%%" gives one
// '%'. Nothing else in the text is interpreted: a pack text never acts as a
// printf format, so a stray conversion in it cannot read what was never passed.
CStrWChar CRK_FormatNumbers(const char* text, const int* numbers, int count);

class CRK_AchievementScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_AchievementScreen", 0);
    enum eKind { KIND_NONE = 0, KIND_ACHIEVEMENT = 1, KIND_EQUIPMENT = 2, KIND_LEVEL = 3, KIND_WEAPON = 4 };
    static constexpr int kWidth = 320;
    static constexpr int kWeaponWidth = 360;
    static constexpr int kHeight = 285;
    static constexpr int kAwardSound = 39;
    static constexpr int kLevelText = 0x21FF042B;
    static constexpr int kOkText = 0x21FF03D7;
    static const uint32_t ACHIEVEMENT_IMAGES[13];
    static const uint32_t EQUIPMENT_IMAGES[5];
    static const uint32_t WEAPON_IMAGES[10];

    // Plays the award sound.
    CRK_AchievementScreen();

    // What the pop-up shows; the opener sets one before the screen starts.
    void setAchievement(int id);
    void setEquipment(int type);
    void setLevel(int location, int difficulty);
    void setWeapon(int type);

    eKind getKind() const { return m_kind; }
    int getAchievementId() const { return m_achievement; }
    int getEquipmentType() const { return m_equipment; }
    int getLocation() const { return m_location; }
    int getDifficulty() const { return m_difficulty; }
    int getWeaponType() const { return m_weapon; }

    void Build() override;
    // The OK button, the close key and any activation answer 2.
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;

private:
    eKind m_kind = KIND_NONE;
    int m_achievement = -1;
    int m_equipment = -1;
    int m_location = -1;
    int m_difficulty = -1;
    int m_weapon = -1;
};

class CRK_AchievementsScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_AchievementsScreen", 0);
    static constexpr int kCaptionText = 0x21FF030C;
    static constexpr int kOkText = 0x21FF03D7;
    static constexpr uint32_t kAwardedImage = 936;
    static constexpr uint32_t kNotAwardedImage = 1305;
    static constexpr int kImageInset = 2;
    static constexpr int kSpacerHeight = 10;
    static constexpr int kTextFont = 1;

    CRK_AchievementsScreen();

    void Build() override;
    // OK, close and back answer 2; up and down scroll the list.
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;

    // "n/13" as the caption shows it.
    const char* getCaption() const { return m_caption.GetBuffer() ? m_caption.GetBuffer() : ""; }
    CPageWidget* getPage() const { return m_pPage; }

private:
    CStrWChar m_caption;
    CPageWidget* m_pPage = nullptr;
};

class CRK_HunterProfileScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_HunterProfileScreen", 0);
    enum { SKILL_COUNT = 4, kOkButtonId = -1 };
    static constexpr int kCaptionText = 0x21FF02C3;
    static constexpr int kPointsText = 0x21FF0272;
    static constexpr int kCostText = 0x21FF04CB;
    static constexpr int kBuyText = 0x21FF0387;
    static constexpr int kOkText = 0x21FF03D7;
    static constexpr int kPointsFieldWidth = 48;
    static constexpr int kNameFont = 1;
    static constexpr int kDescriptionFont = 1;

    // Remembers the player's points and skill levels, so that back can undo.
    CRK_HunterProfileScreen();

    void Build() override;
    // A buy button buys a level of its skill and the screen stays; OK keeps the
    // purchases and saves the game-play file (answer 1); back restores what the
    // screen found (answer 2).
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;

    // Every row again from the player's data.
    void refresh();

    CRK_ButtonWidget* getBuyButton(int skill) const;
    CRK_SelectorWidget* getSkillSelector(int skill) const;
    const char* getPointsText() const;
    const char* getCostText(int skill) const;
    // Whether the last OK saved the game-play file whole.
    bool wasSaved() const { return m_saved; }

private:
    static bool ValidSkill(int skill) { return skill >= 0 && skill < SKILL_COUNT; }
    CWidget* OwnWidget(uintptr_t pointer) const;

    CTextWidget* m_pPoints = nullptr;
    CRK_SelectorWidget* m_selectors[SKILL_COUNT] = {};
    CTextWidget* m_costs[SKILL_COUNT] = {};
    CRK_ButtonWidget* m_buy[SKILL_COUNT] = {};
    CRK_ButtonWidget* m_pOk = nullptr;
    bool m_saved = false;
};

class CRK_TrophyWallScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_TrophyWallScreen", 0);
    static constexpr int kCaptionText = 0x21FF04BE;
    static constexpr int kEmptyText = 0x21FF0337;
    static constexpr int kHintText = 0x21FF049A;
    static constexpr int kOkText = 0x21FF03D7;
    static constexpr int kOkButtonId = -1;
    static constexpr int kSpacerHeight = 8;
    static constexpr int kNameFont = 2;
    static constexpr int kTextFont = 1;

    CRK_TrophyWallScreen();

    void Build() override;
    // A record stores its number as the chosen trophy and answers 1; OK, close
    // and back answer 2.
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    // Keeps the focused record in view.
    void OnChangeInteract(int widgetId) override;

    // The slot of the n-th filled trophy slot (from 0), or -1.
    static int getAnimalIdxByValidIdx(int n);
    // The number of the chosen record (-1 until one is chosen).
    int getChosenTrophy() const { return m_chosen; }
    int getRecordCount() const { return m_records; }
    CRK_ButtonWidget* getRecordButton(int n) const;
    CPageWidget* getPage() const { return m_pPage; }

private:
    CWidget* OwnWidget(uintptr_t pointer) const;

    int m_chosen = -1;
    int m_records = 0;
    CPageWidget* m_pPage = nullptr;
};

class CRK_EquipmentScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_EquipmentScreen", 0);
    enum { EQUIPMENT_COUNT = 5 };
    static constexpr int kCaptionText = 0x21FF0480;
    static constexpr int kLockedText = 0x21FF0523;
    static constexpr int kOkText = 0x21FF03D7;
    static constexpr uint32_t kLockedImage = 369;
    static constexpr int kSpacerHeight = 10;
    static constexpr int kTextFont = 1;
    // What each item does, by equipment type.
    static const int EQUIPMENT_DESCRIPTION_RES_ID[EQUIPMENT_COUNT];

    // Variant 0 (the profile's list) shows a locked item as the lock; variant 1
    // (the help's list, which explains every item) shows its picture, marked
    // locked.
    explicit CRK_EquipmentScreen(int variant);

    void Build() override;
    // OK, close and back answer 2; up and down scroll the list.
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;

    int getVariant() const { return m_variant; }
    // The image a record shows for the equipment type now.
    uint32_t getShownImage(int type) const;
    CPageWidget* getPage() const { return m_pPage; }

private:
    int m_variant;
    CPageWidget* m_pPage = nullptr;
};

class CRK_WeaponsScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_WeaponsScreen", 0);
    static constexpr int kCaptionText = 0x21FF0400;
    static constexpr int kOkText = 0x21FF03D7;
    static constexpr int kSpacerHeight = 15;
    static constexpr int kNameFont = 2;
    static constexpr int kTextFont = 1;
    // Labels of the figures: the effective range, the shots of a magazine and
    // the weapon's score bonus.
    static constexpr int kRangeText = 0x21FF0570;
    static constexpr int kShotsText = 0x21FF0571;
    static constexpr int kBonusText = 0x21FF0496;

    CRK_WeaponsScreen();

    void Build() override;
    // OK, close and back answer 2; up and down scroll the list.
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;

    // "Range: r  Shots: n  Weapon bonus: b" of the type's tuning.
    static CStrWChar getFigures(int type);
    CPageWidget* getPage() const { return m_pPage; }

private:
    CPageWidget* m_pPage = nullptr;
};
