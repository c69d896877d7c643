/*
 * Runs one game as a stack of screens. OnCreateState builds the screen for a state id, and
 * OnStateInterrupt turns the interrupt a screen ends with into a push, replace or pop. The game
 * screen stays on the stack under the menus and notices, so they can reach it through
 * GetGameScreen. The scene's own interrupt tells its owner that the game is over or that the
 * player quit.
 */
#include "game/CGameScene.h"

#include "game/CGameData.h"
#include "game/CGameScreen.h"
#include "game/data/CRK_GameData.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/CRK_UnlocksMgr.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_HighscoreScreen.h"
#include "game/frontend/CRK_LoadingScreen.h"
#include "game/frontend/CRK_OptionsScreen.h"
#include "game/frontend/CRK_WidgetScreen.h"
#include "game/hunt/CVelmorGame.h"

#include "platform/core/CApplet.h"
#include "platform/media/ICMediaPlayer.h"
#include "ui/CTextScreen.h"
#include "ui/CUtility.h"
#include "ui/UIEvents.h"

#include <cstdio>

// Each table both fills its menu and decodes the selection, so items can be reordered here alone.
// The counts passed in OnCreateState, OnPauseMenu and OnStateInterrupt must follow a change of
// size.
const int CGameScene::kTableMenuPause_GPS[3] = {kResumeText, kOptionsText, kQuitText};
const int CGameScene::kTableMenuPause_Hunt[4] = {kResumeText, kOptionsText, kLeaveHuntText, kQuitText};
const int CGameScene::kTableMenuConfirmation[2] = {kNoText, kYesText};

namespace {

void StopMedia() {
    if (ICMediaPlayer* player = ICMediaPlayer::GetInstance()) {
        player->Stop(0);
        player->StopVibrate(0);
    }
}

CRK_MenuScreen* NewMenu(int titleId, const int* items, int count) {
    CRK_MenuScreen* menu = new CRK_MenuScreen();
    if (!menu) return nullptr;
    menu->setTitle(titleId, true);
    menu->setMenuItems(items, count);
    return menu;
}

CRK_TextScreen* NewNotice(int titleId, int textId, int leftSoftkey) {
    CRK_TextScreen* notice = new CRK_TextScreen();
    if (!notice) return nullptr;
    notice->setTitle(titleId);
    notice->SetSoftkeys(leftSoftkey, CGameScene::kNoticeRightSoftkey, 1, 1);
    notice->setText(textId);
    return notice;
}

// The item the menu's answer chose; 0 when the answer names none.
int ChosenItem(const CNode* node, const int* items, int count) {
    // The cast is unchecked, so the node has to be a menu made by NewMenu.
    const int index = static_cast<const CRK_MenuScreen*>(node)->getSelection();
    return index >= 0 && index < count ? items[index] : 0;
}

}  // namespace

CGameScene::CGameScene() { m_classId = kClassId; }

CGameScene::~CGameScene() {
    // The screens go before the bank their resources came with.
    ClearStates();
    m_resBank.Release();
}

int CGameScene::Start() {
    CStateMachineNode::Start();
    ChangeState(STATE_LOADING, TRANSITION_PUSH);
    return 0;
}

void CGameScene::Stop() {
    CStateMachineNode::Stop();
    m_resBank.Release();
}

int CGameScene::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    const int handled = CStateMachineNode::HandleEvent(id, param1, param2);
    // The state is tested after the base class has handled the event, whose result is then
    // overridden for these three events only.
    if (GetActiveStateId() == STATE_LOADING &&
        (id == EVENT_SYSTEM_5152A73B || id == EVENT_FOCUS_LOST || id == EVENT_SYSTEM_8408F369))
        return 1;
    return handled;
}

// The cast holds because OnCreateState makes nothing but a CGameScreen for STATE_GAME.
CGameScreen* CGameScene::GetGameScreen() const { return static_cast<CGameScreen*>(FindState(STATE_GAME)); }

void CGameScene::MakePointsNeededText(int points, CStrWChar& out) {
    // Sixteen bytes hold the longest 32-bit value, "-2147483648", with its terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", points);
    CUtility::GetString(out, kPointsNeededBefore);
    out.Concatenate(" ");
    out.Concatenate(digits);
    out.Concatenate(" ");
    CStrWChar after;
    CUtility::GetString(after, kPointsNeededAfter);
    // For 250 points the result is the first text, " 250 " and the second text; when the second
    // has no buffer, the trailing space stays.
    if (after.GetBuffer()) out.Concatenate(after.GetBuffer());
}

namespace {

// The points that open the trip's level; 0 without a level.
int PointsToClear() {
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    if (!manager) return 0;
    const CRK_GameDayData& day = manager->GetPlayerData().GetGameDayData();
    const CRK_Unlocks* level = manager->GetPlayerData().GetUnlockMgr().GetUnlock(day.GetLocation(), day.GetDifficulty());
    return level ? level->GetPointsNeeded() : 0;
}

}  // namespace

int CGameScene::OnCreateState(CNode** out, int stateId) {
    *out = nullptr;
    CNode* node = nullptr;
    switch (stateId) {
    case STATE_LOADING: {
        CRK_LoadingScreen* loading = new CRK_LoadingScreen(false);
        // The loading screen works on the scene's own bank, which therefore outlives the screen.
        if (loading) loading->SetResInfo(&m_resBank, kGameBank, 0);
        node = loading;
        break;
    }
    case STATE_GAME: node = new CGameScreen(); break;
    case STATE_MAP_PAUSE:
        // Sound and vibration stop as the pause state is created, so they do not run on under the
        // menu.
        StopMedia();
        node = NewMenu(kPauseTitle, kTableMenuPause_GPS, 3);
        break;
    case STATE_HUNT_PAUSE:
        StopMedia();
        node = NewMenu(kPauseTitle, kTableMenuPause_Hunt, 4);
        break;
    case STATE_OPTIONS: node = new CRK_OptionsScreen(false); break;
    case STATE_QUIT_QUESTION: node = NewMenu(kQuitTitle, kTableMenuConfirmation, 2); break;
    case STATE_SAVE_QUESTION: node = NewNotice(kSaveTitle, kSaveText, kNoticeLeftSoftkey); break;
    case STATE_SAVED: node = NewNotice(kSavedTitle, kSavedText, 0); break;
    case STATE_NOT_SAVED: node = NewNotice(kNotSavedTitle, kNotSavedText, 0); break;
    case STATE_NOT_SAVED_2: {
        CTextScreen* notice = new CTextScreen();
        if (!notice) break;
        notice->m_titleId = kNotSavedTitle;
        notice->SetSoftkeys(0, kNoticeRightSoftkey, 1, 1);
        notice->SetText(kNotSavedText);
        node = notice;
        break;
    }
    case STATE_HIGHSCORES: node = new CRK_HighscoreScreen(); break;
    case STATE_POINTS_NEEDED: {
        // The failed trip is counted while the screen is created, so each creation of this state
        // adds one.
        if (GamePlayManager* manager = HKHelper::GetGamePlayManager())
            manager->GetPlayerData().IncUsageCounter(CRK_PlayerData::COUNTER_TRIPS_FAILED);
        CRK_TextScreen* notice = new CRK_TextScreen();
        if (!notice) break;
        notice->setTitle(kPointsNeededTitle);
        CStrWChar text;
        // The limit is looked up again by the function OnGameOver compares with, so the text names
        // the same number.
        MakePointsNeededText(PointsToClear(), text);
        notice->setText(text);
        node = notice;
        break;
    }
    default: break;
    }
    *out = node;
    // An unknown id or a screen that could not be made also returns 0; only the null in *out tells
    // the caller.
    return 0;
}

void CGameScene::OnGameOver() {
    const GamePlayManager* manager = HKHelper::GetGamePlayManager();
    const bool trip = manager && manager->GetGameType() == GamePlayTypes::GAME_TYPE_HUNTING_TRIP;
    // A game that is not a trip, or a trip day already finished, ends the scene at once without a
    // score screen. A missing manager counts as no trip, and the short circuit keeps it from being
    // dereferenced.
    if (!trip || manager->GetPlayerData().GetGameDayData().IsFinished()) {
        SetInterrupt(INTERRUPT_GAME_OVER);
        return;
    }
    const CGameData* data = CGameData::GetInstance();
    const int score = data ? data->m_lastHuntScore : 0;
    // Reaching the limit exactly is enough: with 500 points needed, a score of 500 opens the high
    // scores and 499 the points-needed notice. Without a level the limit is 0, so a score of 0
    // passes too.
    ChangeState(score >= PointsToClear() ? STATE_HIGHSCORES : STATE_POINTS_NEEDED, TRANSITION_PUSH);
}

void CGameScene::OnPauseMenu(int stateId, CNode* node) {
    // Any answer but a positive one closes the menu, just as the resume item does.
    if (node->GetInterrupt() != INTERRUPT_POSITIVE) {
        ChangeState(stateId, TRANSITION_POP);
        return;
    }
    // The state picks the table because the same index means different items: index 2 is
    // kLeaveHuntText in the hunt's menu but kQuitText in the map's.
    const int item = stateId == STATE_HUNT_PAUSE ? ChosenItem(node, kTableMenuPause_Hunt, 4)
                                                 : ChosenItem(node, kTableMenuPause_GPS, 3);
    switch (item) {
    case kResumeText: ChangeState(stateId, TRANSITION_POP); break;
    // Options and the quit question are pushed over the pause menu, so closing them comes back to
    // it.
    case kOptionsText: ChangeState(STATE_OPTIONS, TRANSITION_PUSH); break;
    case kQuitText: ChangeState(STATE_QUIT_QUESTION, TRANSITION_PUSH); break;
    case kLeaveHuntText: {
        ChangeState(stateId, TRANSITION_POP);
        // The hunt ends itself: the game screen reads its interrupt at its next update.
        const CGameScreen* screen = GetGameScreen();
        // Either pointer can be null, for instance when this menu was opened over the loading
        // screen; leaving then only closes the menu.
        if (CVelmorGame* hunt = screen ? screen->GetHunt() : nullptr) hunt->SetInterrupt(INTERRUPT_POSITIVE);
        break;
    }
    default: break;
    }
    // The menu's answer is taken once; the menu stays until the transition.
    node->ClearInterrupt();
}

void CGameScene::OnStateInterrupt(int stateId, CNode* node) {
    const int interrupt = node->GetInterrupt();
    switch (stateId) {
    case STATE_LOADING:
        // A positive end replaces the loading screen with the game, so nothing returns to it. Any
        // other interrupt keeps it on the stack under the hunt's pause menu.
        ChangeState(interrupt == INTERRUPT_POSITIVE ? STATE_GAME : STATE_HUNT_PAUSE,
                    interrupt == INTERRUPT_POSITIVE ? TRANSITION_REPLACE : TRANSITION_PUSH);
        break;
    case STATE_GAME:
        if (interrupt == CGameScreen::INTERRUPT_BROKEN_OFF)
            ChangeState(STATE_MAP_PAUSE, TRANSITION_PUSH);
        else if (interrupt == CGameScreen::INTERRUPT_TRIP_HUNT_PAUSE)
            ChangeState(STATE_HUNT_PAUSE, TRANSITION_PUSH);
        else if (interrupt == CGameScreen::INTERRUPT_GAME_OVER)
            OnGameOver();
        break;
    case STATE_MAP_PAUSE:
    case STATE_HUNT_PAUSE: OnPauseMenu(stateId, node); break;
    case STATE_OPTIONS:
        if (interrupt == INTERRUPT_NEGATIVE) ChangeState(stateId, TRANSITION_POP);
        break;
    case STATE_QUIT_QUESTION:
        // A positive answer alone does not quit. Index 0 gives kNoText and just closes the
        // question, while index 1 gives kYesText and ends the scene.
        if (interrupt == INTERRUPT_POSITIVE && ChosenItem(node, kTableMenuConfirmation, 2) == kYesText) {
            SetInterrupt(INTERRUPT_QUIT);
        } else {
            ChangeState(stateId, TRANSITION_POP);
        }
        break;
    case STATE_SAVE_QUESTION:
        if (interrupt == INTERRUPT_POSITIVE) {
            CGameScreen* screen = GetGameScreen();
            // The game is saved while the question is still up, and a missing game screen counts
            // as not saved. Replacing the question means that closing the notice returns to
            // whatever lay under it.
            ChangeState(screen && screen->SaveGame() ? STATE_SAVED : STATE_NOT_SAVED, TRANSITION_REPLACE);
        } else {
            ChangeState(stateId, TRANSITION_POP);
        }
        break;
    case STATE_SAVED:
    case STATE_NOT_SAVED: ChangeState(stateId, TRANSITION_POP); break;
    // This notice leads on to the high scores, whereas STATE_NOT_SAVED returns to the state below.
    case STATE_NOT_SAVED_2: ChangeState(STATE_HIGHSCORES, TRANSITION_REPLACE); break;
    case STATE_HIGHSCORES:
    // Whatever interrupt these two screens end with, the game is over; their answer is not looked
    // at.
    case STATE_POINTS_NEEDED: SetInterrupt(INTERRUPT_GAME_OVER); break;
    default: break;
    }
}
