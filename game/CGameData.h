#pragma once
// The application-wide game data singleton: the root node's resource bank, the
// render suppression and volume-key lock switches, the shell's answer to the game
// scene and the score of the last hunt.
#include "platform/core/CSingleton.h"

#include <cstdint>

class CResBank;

class CGameData : public CSingleton {
public:
    CGameData() : CSingleton(SINGLETON_GAME_DATA) {}
    ~CGameData() override {}

    // The singleton, created when absent; null without an application.
    static CGameData* GetInstance();

    // The bank embedded in the root node (not owned), stored when the root starts.
    CResBank* m_pRootResBank = nullptr;
    // While set, the executor's passes update but do not render.
    uint8_t m_renderSuppression = 0;
    // While set, the volume keys are ignored.
    uint8_t m_volumeKeyLock = 0;
    // How the shell ended: 0 after a start, 1 after the learn-to-play start.
    uint8_t m_shellMode = 0;
    int32_t m_lastHuntScore = 0;
};
