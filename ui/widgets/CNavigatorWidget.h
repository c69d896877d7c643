#pragma once
// A left/right page navigator: a text label between two arrow images, the left
// one shown except on the first page and the right one except on the last.
#include "ui/widgets/CTextWidget.h"

class CFont;
class ICRenderSurface;

class CNavigatorWidget : public CUIWidget {
public:
    static constexpr uint32_t kNavigatorClassId = CStringToKey("CNavigatorWidget", 0);
    static_assert(kNavigatorClassId == 0xFF7FD052u, "class id of the navigator");

    CNavigatorWidget();

    void Layout() override;
    void Paint() override;
    int OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnSetFocus(unsigned char focus) override;
    int OnSetSelection(unsigned char selection) override;

    void SetPageCount(int count);
    void SetLeftImage(ICRenderSurface* image);
    void SetRightImage(ICRenderSurface* image);
    void SetFont(const CFont* font);
    void SetMaxLines(int lines);
    // The label's text (copied by the label).
    void SetSingleText(const char* text);
    // One text per page, not copied; the current page's is shown.
    void SetAllText(const char** texts);
    // Clamped to the pages.
    void SetSelectionIndex(int index);
    int GetSelectionIndex() const { return m_selection; }
    CTextWidget& GetLabel() { return m_label; }

    int m_pageCount = 0;
    const char** m_pTexts = nullptr;
    int m_selection = 0;
    ICRenderSurface* m_pLeftImage = nullptr;
    ICRenderSurface* m_pRightImage = nullptr;
    CRectangle m_leftArrow;
    CRectangle m_rightArrow;
    CTextWidget m_label;

private:
    void ShowCurrentText();
    // Moves the page by step and tells the parent; false at either end.
    bool Move(int step);
};
