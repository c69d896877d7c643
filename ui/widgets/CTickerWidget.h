#pragma once
// A one-line text that enters at the right edge and moves left one pixel per
// scroll delay, for a number of passes or endlessly.
#include "ui/widgets/CUIWidget.h"

class CFont;

class CTickerWidget : public CUIWidget {
public:
    static constexpr uint32_t kTickerClassId = CStringToKey("CTickerWidget", 0);
    static_assert(kTickerClassId == 0x27890E79u, "class id of the ticker");

    CTickerWidget();

    void Layout() override;
    void Paint() override;
    int OnUpdate(int ms) override;

    void SetFont(const CFont* font);
    // Not copied; restarts the ticker.
    void SetText(const char* text);
    void SetScrollDelay(int ms) { m_scrollDelay = ms; }
    // -1 is endless.
    void SetNumCycles(int cycles) { m_cycles = cycles; }
    int IsTickerActive() const { return m_active; }
    // With a font and a text: from the right edge again, active.
    void RestartTicker();
    int GetOffset() const { return m_offset; }
    int GetCompletedCycles() const { return m_completedCycles; }

    const CFont* m_pFont = nullptr;
    const char* m_pText = nullptr;
    unsigned char m_active = 0;
    int m_textWidth = 0;
    int m_scrollDelay = 20;
    int m_accumulatedMs = 0;
    int m_cycles = -1;
    int m_completedCycles = 0;
    int m_offset = 0;
};
