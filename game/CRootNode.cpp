#include "game/CRootNode.h"

#include "game/CGameData.h"
#include "game/CStandInScene.h"

#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/media/ICMediaPlayer.h"

CRootNode::~CRootNode() {
    ClearStates();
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
    case STATE_INTRO: *out = new CStandInScene(); break;
    case STATE_GAME:
        // The game scene starts in silence.
        if (ICMediaPlayer* player = ICMediaPlayer::GetInstance()) {
            player->Stop(0);
            player->StopVibrate(0);
        }
        break;
    case STATE_EXIT:
        if (CApplet::m_pCore) CApplet::m_pCore->ExitApp(ICCore::EXIT_STATUS_OK);
        break;
    default: break;
    }
    return 0;
}

void CRootNode::OnStateInterrupt(int, CNode* node) {
    // The stand-in scene raises no interrupt.
    node->ClearInterrupt();
}
