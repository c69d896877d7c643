/*
 * Runs the top-level flow: Start pushes the intro, and the interrupt of each scene picks the next
 * one, from intro to shell, from shell to game and from game back to shell. Each scene replaces
 * the one before it. The shell's choice of mode reaches the game through m_shellMode in the game
 * data, where the bank's address is kept too.
 */
#include "game/CRootNode.h"

#include "game/CGameData.h"
#include "game/CGameScene.h"
#include "game/CIntroScene.h"
#include "game/CShellScene.h"

#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/media/ICMediaPlayer.h"

namespace {

void ExitApp() {
    if (CApplet::m_pCore) CApplet::m_pCore->ExitApp(ICCore::EXIT_STATUS_OK);
}

}  // namespace

CRootNode::~CRootNode() {
    // Done here while m_resBank still exists, since members are destroyed only after this body.
    ClearStates();
    // The pointer is cleared only if it still names this bank; one set by another node stays.
    if (CGameData* data = static_cast<CGameData*>(CSingleton::GetFromSingletonTable(SINGLETON_GAME_DATA)))
        if (data->m_pRootResBank == &m_resBank) data->m_pRootResBank = nullptr;
}

int CRootNode::Start() {
    CStateMachineNode::Start();
    if (CGameData* data = CGameData::GetInstance()) data->m_pRootResBank = &m_resBank;
    ChangeState(STATE_INTRO, TRANSITION_PUSH);
    return 0;
}

void CRootNode::Stop() {
    CStateMachineNode::Stop();
    m_resBank.Release();
}

int CRootNode::HandleUpdate(int elapsedMs) {
    m_lastUpdateMs = elapsedMs;
    return CStateMachineNode::HandleUpdate(elapsedMs);
}

int CRootNode::OnCreateState(CNode** out, int stateId) {
    *out = nullptr;
    switch (stateId) {
    case STATE_INTRO: *out = new CIntroScene(); break;
    case STATE_SHELL: *out = new CShellScene(); break;
    case STATE_GAME:
        // The game scene starts in silence.
        if (ICMediaPlayer* player = ICMediaPlayer::GetInstance()) {
            player->Stop(0);
            player->StopVibrate(0);
        }
        *out = new CGameScene();
        break;
    // Makes no node: the exit is asked for and *out stays null.
    case STATE_EXIT: ExitApp(); break;
    default: break;
    }
    return 0;
}

void CRootNode::OnStateInterrupt(int stateId, CNode* node) {
    const int interrupt = node->GetInterrupt();
    switch (stateId) {
    case STATE_INTRO:
        // An intro answer other than the positive one ends the application.
        ChangeState(interrupt == CNode::INTERRUPT_POSITIVE ? STATE_SHELL : STATE_EXIT, TRANSITION_REPLACE);
        break;
    case STATE_SHELL:
        if (interrupt == SHELL_START_GAME || interrupt == SHELL_START_LEARN_TO_PLAY) {
            // The mode, 0 for a game and 1 for learn to play, is stored before the game scene is
            // requested.
            if (CGameData* data = CGameData::GetInstance())
                data->m_shellMode = interrupt == SHELL_START_GAME ? 0 : 1;
            ChangeState(STATE_GAME, TRANSITION_REPLACE);
        } else if (interrupt == SHELL_EXIT) {
            ExitApp();
        }
        break;
    case STATE_GAME: ChangeState(STATE_SHELL, TRANSITION_REPLACE); break;
    default: break;
    }
}
