#pragma once
// The scene of one game, the root's state after the shell: it loads the game's
// resource bank behind a loading screen, runs the game screen, and puts over it
// the pause menus (the map's, and the hunt's with its "leave the hunt"), the
// options, the quit question, the save notices and, after a trip day, the high
// scores or the points the level still needs. It ends with interrupt 1 (the game
// is over, back to the shell) or 2 (the player quit).
#include "game/CResBank.h"
#include "platform/text/CStrWChar.h"
#include "ui/CStateMachineNode.h"

#include <cstdint>

class CGameScreen;

class CGameScene : public CStateMachineNode {
public:
    static constexpr uint32_t kClassId = CStringToKey("CGameScene", 0);

    enum {
        STATE_LOADING = 7,
        STATE_GAME = 8,
        STATE_MAP_PAUSE = 9,
        STATE_HUNT_PAUSE = 10,
        STATE_OPTIONS = 11,
        STATE_QUIT_QUESTION = 12,
        STATE_SAVE_QUESTION = 13,
        STATE_SAVED = 14,
        STATE_NOT_SAVED = 15,
        STATE_NOT_SAVED_2 = 17,
        STATE_HIGHSCORES = 18,
        STATE_POINTS_NEEDED = 19
    };
    enum { INTERRUPT_GAME_OVER = 1, INTERRUPT_QUIT = 2 };

    static constexpr uint32_t kGameBank = 0x05000100u;
    // Pause menus.
    static constexpr int kPauseTitle = 0x21FF04A2;
    static constexpr int kResumeText = 0x21FF04DB;
    static constexpr int kOptionsText = 0x21FF03CF;
    static constexpr int kLeaveHuntText = 0x21FF044F;
    static constexpr int kQuitText = 0x21FF055B;
    static const int kTableMenuPause_GPS[3];
    static const int kTableMenuPause_Hunt[4];
    // The quit question.
    static constexpr int kQuitTitle = 0x21FF03BF;
    static constexpr int kYesText = 0x21FF017F;
    static constexpr int kNoText = 0x21FF0559;
    static const int kTableMenuConfirmation[2];
    // The save notices.
    static constexpr int kSaveTitle = 0x21FF0475;
    static constexpr int kSaveText = 0x21FF03CC;
    static constexpr int kSavedTitle = 0x21FF02AF;
    static constexpr int kSavedText = 0x21FF02D7;
    static constexpr int kNotSavedTitle = 0x21FF02B4;
    static constexpr int kNotSavedText = 0x21FF04DC;
    static constexpr int kNoticeLeftSoftkey = 691;
    static constexpr int kNoticeRightSoftkey = 1158;
    // The points a trip day still needed.
    static constexpr int kPointsNeededTitle = 0x21FF03E9;
    static constexpr int kPointsNeededBefore = 0x21FF0326;
    static constexpr int kPointsNeededAfter = 0x21FF0328;

    CGameScene();
    ~CGameScene() override;

    // Starts the machine and pushes the loading screen.
    int Start() override;
    // Stops the machine and releases the bank.
    void Stop() override;
    // While loading, the pause and focus events count as handled.
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int OnCreateState(CNode** out, int stateId) override;
    void OnStateInterrupt(int stateId, CNode* node) override;

    CResBank& GetResBank() { return m_resBank; }
    // The game screen on the stack; null before it is made.
    CGameScreen* GetGameScreen() const;
    // The text of the points-needed screen for the points.
    static void MakePointsNeededText(int points, CStrWChar& out);

private:
    void OnPauseMenu(int stateId, CNode* node);
    // After a trip day: the high scores when the day scored its level, else the
    // points the level needs.
    void OnGameOver();

    CResBank m_resBank;
};
