#pragma once
// The game data singleton, reduced to what the screens read of it: the score of
// the last hunt.
#include "platform/core/CSingleton.h"

class CGameData : public CSingleton {
public:
    CGameData() : CSingleton(SINGLETON_GAME_DATA) {}
    ~CGameData() override {}

    // The singleton, created when absent; null without an application.
    static CGameData* GetInstance();

    int m_lastHuntScore = 0;
};
