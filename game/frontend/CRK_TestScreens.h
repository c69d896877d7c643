#pragma once
// Two development screens that no state machine of the game creates; they are
// built like the other screens and can be wired to a state for testing. The
// cheats screen has two switches: one completes every level of the unlock graph,
// the other gives the player 200 skill points. The accelerometer test screen
// shows the filtered tilt as a circle moving over a black screen, with a marker
// for each axis at the bottom and left edges.
#include "game/frontend/CRK_WidgetScreen.h"
#include "ui/CSoftkeyScreen.h"

class CRK_Accelerometer;

class CRK_CheatsScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_CheatsScreen", 0);
    enum { CHEAT_UNLOCK_ALL = 0, CHEAT_ADD_SKILL_POINTS = 1, CHEAT_COUNT = 2 };
    static const char* const CHEATS_LABELS[CHEAT_COUNT];
    static constexpr int kLabelFont = 1;
    static constexpr int kOkText = 0x21FF03D7;
    static constexpr int kTableInsetX = 10;
    static constexpr int kSpacerHeight = 10;
    // 200 skill points of 10000 points each.
    static constexpr int kAddedPoints = 2000000;

    CRK_CheatsScreen();

    void Build() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    void processCheat(int id);
};

class CRK_AccTestScreen : public CSoftkeyScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_AccTestScreen", 0);
    static constexpr int kCircleRadius = 20;
    static constexpr uint32_t kCircleColor = 0xFF808080u;
    static constexpr uint32_t kMarkerColor = 0xFF00FF00u;
    // Each marker is this long along its edge's axis and this deep into the screen.
    static constexpr int kMarkerLength = 8;
    static constexpr int kMarkerDepth = 24;

    // Takes the screen size and starts the filter's position at its centre.
    CRK_AccTestScreen();
    ~CRK_AccTestScreen() override;

    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int HandleUpdate(int elapsedMs) override;
    int HandleRender() override;

    const CRK_Accelerometer* getFilter() const { return m_pFilter; }
    int getScreenWidth() const { return m_screenWidth; }
    int getScreenHeight() const { return m_screenHeight; }

private:
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    CRK_Accelerometer* m_pFilter = nullptr;
};
