#pragma once
// The application's root state machine. It embeds the application-wide resource
// bank and runs, one after another, the intro, the menu shell and the game scene,
// and asks the platform to exit (states 1-4).
#include "game/CResBank.h"
#include "ui/CStateMachineNode.h"

class CRootNode : public CStateMachineNode {
public:
    enum { STATE_INTRO = 1, STATE_SHELL = 2, STATE_GAME = 3, STATE_EXIT = 4 };
    // The shell's answers.
    enum { SHELL_START_GAME = 1, SHELL_START_LEARN_TO_PLAY = 2, SHELL_EXIT = 3 };

    CRootNode() {}
    ~CRootNode() override;

    // Starts the machine, hands the bank to the game data and pushes state 1.
    int Start() override;
    // Stops the machine and releases the bank.
    void Stop() override;
    int HandleUpdate(int elapsedMs) override;
    int OnCreateState(CNode** out, int stateId) override;
    void OnStateInterrupt(int stateId, CNode* node) override;

    CResBank& GetResBank() { return m_resBank; }
    // The time the last update was given, in ms (for diagnostics).
    int GetLastUpdateMs() const { return m_lastUpdateMs; }

private:
    CResBank m_resBank;
    int m_lastUpdateMs = 0;
};
