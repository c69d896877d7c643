/*
 * Deals a fresh quick game, runs one hunt state on it and turns any interrupt from that state into
 * its own positive one. Start prepares the game data before the push, because creating the state
 * reads the round counter from it.
 */
#include "game/CStandInHunt.h"

#include "game/data/CRK_GameData.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/hunt/CVelmorGame.h"

CStandInHunt::~CStandInHunt() { ClearStates(); }

int CStandInHunt::Start() {
    CStateMachineNode::Start();
    if (GamePlayManager* manager = HKHelper::GetGamePlayManager()) {
        // A round left running would be continued rather than dealt anew.
        manager->ResetGame(GamePlayTypes::GAME_TYPE_QUICK_GAME);
        manager->StartGame(GamePlayTypes::GAME_TYPE_QUICK_GAME, GamePlayTypes::LOCATION_AMERICAN_MIDWEST,
                           GamePlayTypes::DIFF_LEVEL_R);
        manager->SetWeapon(kWeapon);
    }
    ChangeState(STATE_HUNT, TRANSITION_PUSH);
    return 0;
}

int CStandInHunt::OnCreateState(CNode** out, int stateId) {
    *out = nullptr;
    if (stateId != STATE_HUNT) return 1;
    // The game screen's quick round: no screenshot, the round's camera spot.
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    // Without a manager Start has set nothing up, yet the hunt still opens, on round 0.
    const int round = manager ? manager->GetPlayerData().GetQuickGameData().GetRoundCounter() : 0;
    *out = new CVelmorGame(nullptr, round);
    return *out ? 0 : 1;
}

void CStandInHunt::OnStateInterrupt(int, CNode* node) {
    node->ClearInterrupt();
    FinishGame();
    SetInterrupt(INTERRUPT_POSITIVE);
}

int CStandInHunt::HandleRender() {
    unsigned char& frameOpen = CRK_FrontendUtil::FrameOpenFlag();
    RenderBegin();
    frameOpen = 1;
    const int drawn = CStateMachineNode::HandleRender();
    // Still set unless something drawn below cleared the shared flag; RenderEnd is then skipped,
    // so the frame is not ended twice.
    if (frameOpen) {
        RenderEnd();
        frameOpen = 0;
    }
    return drawn;
}
