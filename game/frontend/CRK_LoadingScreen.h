#pragma once
// The loading screen: it steps a resource bank frame by frame behind a full-screen
// picture with a progress bar, holds the bar at 0 for a minimum time first, and
// ends when the bar is full, at once or after a tap. A bank that fails still
// fills the bar and ends the screen as if it had loaded.
#include "game/frontend/CRK_WidgetScreen.h"
#include "platform/text/CStrWChar.h"
#include "ui/widgets/CUIWidget.h"

class CResBank;
class ICRenderSurface;

class CRK_LoadingBarWidget : public CUIWidget {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_LoadingBarWidget", 0);
    static constexpr uint32_t COLOR_1 = 0xFF241008u;
    static constexpr uint32_t COLOR_2 = 0xFFAC0300u;
    static constexpr int BAR_X_POS = 7;
    static constexpr int BAR_Y_POS = 315;
    static constexpr int BAR_WIDTH = 465;
    static constexpr int BAR_HEIGHT = 2;
    static constexpr int TEXT_X_POS = 7;
    static constexpr int TEXT_Y_POS = 294;
    static constexpr int BLINK_PERIOD = 200;
    static constexpr int kFont = 0;
    // "Loading" and "tap to continue".
    static constexpr int kLoadingText = 0x21FF0421;
    static constexpr int kContinueText = 0x21FF047F;
    enum { STATE_LOADING = 0, STATE_CONTINUE = 1 };

    CRK_LoadingBarWidget();

    void setState(int state);
    int getState() const { return m_state; }
    // 0-100.
    void setProgress(int percent);
    int getProgress() const { return m_progress; }
    const char* getText() const { return m_text.GetBuffer(); }
    // Whether the text shows in this frame.
    bool isTextShown() const { return !m_blink || m_blinkClock < 0; }

    void Layout() override;
    void Paint() override;
    int OnUpdate(int ms) override;

private:
    int m_progress = 0;
    int m_state = STATE_LOADING;
    CStrWChar m_text;
    int m_textLength = 0;
    unsigned char m_blink = 0;
    int m_blinkClock = 0;
};

class CRK_LoadingScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_LoadingScreen", 0);
    static constexpr uint32_t kBackgroundImage = 884;
    static constexpr int kTickRate = 35;
    enum eLoadState { LOAD_WAITING = 0, LOAD_LOADING = 1, LOAD_WAITING_FOR_TAP = 2 };

    explicit CRK_LoadingScreen(bool tapToContinue);
    ~CRK_LoadingScreen() override;

    // The bank (not owned), which starts loading the bank id when both are
    // given, and the time the bar stays at 0 first.
    void SetResInfo(CResBank* bank, uint32_t bankId, int minimumMs);

    void Build() override;
    void paintBackground(int x, int y, int w, int h) override;
    int HandleUpdate(int elapsedMs) override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;

    eLoadState getLoadState() const { return m_loadState; }
    CRK_LoadingBarWidget* getBar() const { return m_pBar; }
    bool hasFailed() const { return m_failed != 0; }

private:
    bool m_tapToContinue;
    ICRenderSurface* m_pBackground = nullptr;
    eLoadState m_loadState = LOAD_WAITING;
    int m_clock = 0;
    int m_minimumMs = 0;
    CResBank* m_pBank = nullptr;
    uint32_t m_bankId = 0;
    unsigned char m_failed = 0;
    CRK_LoadingBarWidget* m_pBar = nullptr;
};
