#pragma once
// The outer state machine of one game: a hunting-trip day on the map with its
// contact question, its hunts, the trip-failed notice, the day's awards and its
// summary; the three rounds of a quick game followed by the bonus round; learn to
// play. The game scene reads its interrupt: 1 the game ended normally, 2 it was
// broken off (or a pause was asked outside a trip hunt), 3 a pause was asked
// during a trip hunt.
#include "ui/CStateMachineNode.h"

#include <cstdint>

class AnimalInstance;
class CGPSMapScreen;
class CRK_AchievementScreen;
class CSaveGameMgr;
class CVelmorGame;
class ICRenderSurface;

class CGameScreen : public CStateMachineNode {
public:
    static constexpr uint32_t kClassId = CStringToKey("CGameScreen", 0);

    enum {
        STATE_ACHIEVEMENT = 1,
        STATE_MAP = 2,
        STATE_TRIP_FAILED = 3,
        STATE_REPLAY = 4,
        STATE_NOTICE = 5,
        STATE_NOTICE_2 = 6,
        STATE_CONTACT = 7,
        STATE_TRIP_HUNT = 8,
        STATE_QUICK_START = 9,
        STATE_NEXT_ROUND = 10,
        STATE_QUICK_ROUND = 11,
        STATE_LEARN_TO_PLAY = 12,
        STATE_BONUS_ROUND = 13,
        STATE_ROUND_COUNTER = 14,
        STATE_TRIP_SUMMARY = 15,
        STATE_AWARD = 16
    };
    // The interrupts the game scene reads.
    enum { INTERRUPT_GAME_OVER = 1, INTERRUPT_BROKEN_OFF = 2, INTERRUPT_TRIP_HUNT_PAUSE = 3 };
    // The end-of-day awards: the two levels the day opened, its equipment, its weapon.
    enum { AWARD_NONE = -1, AWARD_LEVEL_0 = 0, AWARD_LEVEL_1 = 1, AWARD_EQUIPMENT = 2, AWARD_WEAPON = 3, AWARD_COUNT = 4 };
    // A quick game plays this many rounds before its bonus round.
    static constexpr int kQuickRounds = 3;
    // Backing out of the map before the day's end breaks the trip off.
    static constexpr int kDayMs = 720000;
    static constexpr int kMapRightSoftkey = 717;
    static constexpr int kContactSound = 40;
    static constexpr int kContactWidth = 300;
    static constexpr int kContactHeight = 100;
    static constexpr int kContactTitle = 0x21FF01BE;
    static constexpr int kYesText = 0x21FF017F;
    static constexpr int kNoText = 0x21FF0559;
    static constexpr int kTripFailedTitle = 0x21FF0542;
    static constexpr int kTripFailedText = 0x21FF0565;
    static constexpr int kNoticeTitle = 0x21FF01A5;
    static constexpr int kNoticeText = 0x21FF0271;
    static constexpr int kNotice2Text = 0x21FF015E;
    // The map's picture, handed to the trip hunt as its fade-in image.
    static const char kScreenShotName[];
    // The device orientation the map's picture is drawn in.
    static constexpr int kScreenShotOrientation = 1;

    CGameScreen();
    ~CGameScreen() override;

    // Starts the machine and goes to the game type's first state.
    int Start() override;
    // Saves the map first while it is up (or under the contact question).
    void Stop() override;
    void Activate() override;
    void Deactivate() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int HandleUpdate(int elapsedMs) override;
    int HandleRender() override;
    int OnCreateState(CNode** out, int stateId) override;
    void OnStateInterrupt(int stateId, CNode* node) override;

    // The map's record into the trip's day record.
    void SaveGPSMapData();
    // Draws the map into a screen-sized surface named kScreenShotName.
    void CreateGPSMapScreenShot(CGPSMapScreen* map);
    void EndGame() { SetInterrupt(INTERRUPT_GAME_OVER); }
    void BreakGame();
    // Saves the map into the day record and writes the game-play file; 1 only
    // when the file was written whole, so that the notice of a save never
    // stands for one that failed.
    int SaveGame();
    // The save-game manager, made when absent.
    CSaveGameMgr* LoadGame();
    // The pop-up of the current award index; null when the day has no such award.
    CRK_AchievementScreen* GetAwardedAchievementScreen();

    // The screen of a kill's replay. None exists yet: the replay states are left
    // without a node (the map's) or with a plain one (the hunt's).
    static CNode* CreateReplayScreen(AnimalInstance* record);

    int GetAwardIndex() const { return m_awardIndex; }
    void SetAwardIndex(int index) { m_awardIndex = index; }
    // The map while state 2 is on the stack; null otherwise.
    CGPSMapScreen* GetMapScreen() const;
    // The hunt of the active state; null when none runs.
    CVelmorGame* GetHunt() const;
    ICRenderSurface* GetScreenShot() const { return m_screenShot; }

private:
    // The map answered 1 with the trip over: the day's awards one after another,
    // then the day's summary.
    void ShowNextAward();
    CNode* NewHunt(ICRenderSurface* screenShot, int cameraIndex);

    int m_awardIndex = AWARD_NONE;
    // Made for the next trip hunt, which takes it over.
    ICRenderSurface* m_screenShot = nullptr;
};
