#pragma once
// The scrolling body of the widget screens: a vertical container whose content
// may be longer than the page, scrolled with the up and down actions (moving the
// focus from item to item and stepping), by dragging, and optionally wrapping
// from the last item to the first. Select and back become answers.
#include "ui/widgets/CContainerWidget.h"

class CPageWidget : public CVerticalContainerWidget {
public:
    static constexpr uint32_t kPageClassId = 0x101FD743u;
    // 0.7 of the page height, computed in float and truncated.
    static constexpr int kDefaultScrollRatio = static_cast<int>(0.7f * 65536.0f);
    // The smallest step when a tall item is stepped through.
    static constexpr int kMinStep = 5;

    CPageWidget();

    void Layout() override;
    int OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnScrollRequest(eWidgetScrollDir dir, int amount) override;
    virtual int Scroll(eWidgetScrollDir dir);

    // Children at or after the position move one up.
    void Add(CUIWidget* widget, int position);
    void Add(CUIWidget* widget) { Add(widget, m_addedCount); }
    void Remove(CUIWidget* widget);
    void SetScrollRatio(int ratio16_16);
    void SetScrollPixels(int pixels);
    int GetScrollPixels() const { return m_scrollPixels; }
    int GetMaximumScroll();

    unsigned char m_wrap = 0;
    int m_scrollRatio = kDefaultScrollRatio;
    int m_scrollPixels = 0;
    unsigned char m_dragging = 0;
    int m_lastDragX = 0;
    int m_lastDragY = 0;

private:
    // Moves the scroll by amount within 0 and the maximum; true when it changed.
    bool ScrollBy(eWidgetScrollDir dir, int amount);
};
