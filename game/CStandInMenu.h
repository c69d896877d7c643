#pragma once
// The stand-in scene's menu: a small menu screen in a state machine, with a
// softkey bar, over the test screen's picture. Choosing "Hunt" asks the scene for
// a quick-game round; any other item pushes a text screen that names it, and back
// returns. The game's own scenes replace it later.
#include "ui/CStateMachineNode.h"

class ICGraphics2d;

class CStandInMenu : public CStateMachineNode {
public:
    enum { STATE_MENU = 1, STATE_CHOICE = 2 };
    static constexpr int kItemCount = 3;
    // The item that starts a hunt.
    static constexpr int kHuntItem = 0;
    // The demo pack's texts of the menu (in the current locale).
    static const int kItemStrings[kItemCount];
    static constexpr int kOkString = 0x21FF0001;
    static constexpr int kBackString = 0x21FF0002;
    static constexpr int kTitleString = 0x21FF0007;
    static constexpr int kChosenString = 0x21FF000B;

    CStandInMenu() {}
    ~CStandInMenu() override;

    int OnCreateState(CNode** out, int stateId) override;
    void OnStateInterrupt(int stateId, CNode* node) override;

    // Started with the menu screen on top and active.
    void Open();
    // Drawn over the frame, inside the 2D renderer's frame.
    void Render(ICGraphics2d& g);

    int GetLastChoice() const { return m_lastChoice; }
    // True once after the hunt item was chosen.
    bool TakeHuntRequest();

private:
    int m_lastChoice = -1;
    bool m_huntRequested = false;
};
