#pragma once
// One quick-game round for the stand-in menu's "Hunt" item, until the game scene
// and its game screen host the hunts: the quick game set up as its set-up screen
// would (the first location at the first difficulty with the first weapon), one
// hunt scene run as the only state, and the game finished when the hunt ends,
// which this node then tells by its interrupt 1.
#include "ui/CStateMachineNode.h"

class CStandInHunt : public CStateMachineNode {
public:
    enum { STATE_HUNT = 1 };
    static constexpr int kLocation = 0;
    static constexpr int kDifficulty = 0;
    static constexpr int kWeapon = 0;

    CStandInHunt() {}
    ~CStandInHunt() override;

    // Sets the round up and pushes the hunt.
    int Start() override;
    int OnCreateState(CNode** out, int stateId) override;
    void OnStateInterrupt(int stateId, CNode* node) override;
    // The hunt draws into a frame of its own.
    int HandleRender() override;
};
