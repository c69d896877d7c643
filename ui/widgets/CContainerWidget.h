#pragma once
// Widgets that hold and arrange child widgets. CContainerWidget keeps an ordered
// child list, a focused child and a scroll offset, passes events, focus and
// painting to its children and decides whether an answer reaching the top of a
// screen becomes an event. CVerticalContainerWidget stacks its children from the
// top and shows a slider or two scroll arrows when they do not fit.
// CLayoutWidget places children in sections: a top stack, one second-top widget,
// a bottom stack and one widget that fills the rest.
#include "ui/widgets/CUIWidget.h"

class CSliderWidget;
class ICRenderSurface;

class CContainerWidget : public CUIWidget {
public:
    static constexpr uint32_t kContainerClassId = 0x528606C8u;

    explicit CContainerWidget(uint32_t classId = kContainerClassId);
    // Forgets the child list without touching the children, who keep no link
    // back into it.
    ~CContainerWidget() override;

    void GetDrawOffset(CWidget* asker, CRectangle& root, int& parentX, int& parentY, int& ownX, int& ownY) override;
    void Layout() override;
    void Paint() override;
    int OnRenderSurfaceChanged() override;
    int OnUpdate(int ms) override;
    int OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnKeyEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnNotification(eWidgetNotification n, uintptr_t a, uintptr_t b) override;
    int OnSetFocus(unsigned char focus) override;
    int OnSetSelection(unsigned char selection) override;
    void OnChildDestroyed(CWidget* child) override;

    // Null is ignored; equal positions keep the order of adding. No layout is
    // requested.
    void AddChild(CUIWidget* child, int position);
    void RemoveChild(CUIWidget* child);
    CUIWidget* GetFirstChild() const;
    CUIWidget* GetLastChild() const;
    CUIWidget* GetNextChild(const CUIWidget* child) const;
    CUIWidget* GetPrevChild(const CUIWidget* child) const;
    // The first child with the id.
    CUIWidget* GetChild(int id) const;
    // The first child at the child position.
    CUIWidget* GetChildAtPosition(int position) const;
    CUIWidget* GetFocusWidget() const { return m_pFocused; }
    int GetChildCount() const { return m_children.GetCount(); }

    void SetContentInset(int horizontal, int top, int bottom);
    void SetContentInset(int horizontal, int vertical) { SetContentInset(horizontal, vertical, vertical); }
    void SetShrinkToFit(unsigned char horizontal, unsigned char vertical);

    int IsWidgetFocusable(CUIWidget* w) const;
    int IsWidgetOnScreen(CUIWidget* w) const;
    CUIWidget* GetNextFocusableItem(CUIWidget* w, int forward) const;
    CUIWidget* GetFirstFocusableItem() const { return GetNextFocusableItem(nullptr, 1); }
    CUIWidget* GetLastFocusableItem() const { return GetNextFocusableItem(nullptr, 0); }
    CUIWidget* GetNextOnScreenItem(CUIWidget* w, int forward) const;
    CUIWidget* GetFirstOnScreenItem() const { return GetNextOnScreenItem(nullptr, 1); }
    CUIWidget* GetLastOnScreenItem() const { return GetNextOnScreenItem(nullptr, 0); }
    void SetFocusToWidget(CUIWidget* w);
    int SetFocusToNextFocusableWidget(CUIWidget* w, int forward);
    int SetFocusToNextOnScreenFocusableWidget(CUIWidget* w, int forward);
    int PassEventToChildren(uint32_t id, uintptr_t p1, uintptr_t p2);
    // Whether the first softkey-bar child shows the left (or right) softkey.
    int SoftkeyAllowed(unsigned char left) const;

    void SetScroll(int x, int y) {
        m_scrollX = x;
        m_scrollY = y;
    }

    CLinkList m_children;
    int m_horizontalInset = 0;
    int m_topInset = 0;
    int m_bottomInset = 0;
    unsigned char m_shrinkToFitH = 1;
    unsigned char m_shrinkToFitV = 1;
    int m_scrollX = 0;
    int m_scrollY = 0;
    int m_addedCount = 0;
    CUIWidget* m_pFocused = nullptr;

protected:
    // Whether the scroll offset moves what asker sees.
    virtual bool ScrollsFor(const CWidget* asker) const;
    static CUIWidget* WidgetOf(CLinkListNode* node);
};

class CVerticalContainerWidget : public CContainerWidget {
public:
    static constexpr uint32_t kVerticalContainerClassId = 0xC2A32997u;
    // The arrows keep a gap of this fraction of the target height.
    static constexpr unsigned kArrowGapDivisor = 50;

    explicit CVerticalContainerWidget(uint32_t classId = kVerticalContainerClassId);
    // The slider, which is no child in the list, forgets this container too.
    ~CVerticalContainerWidget() override;

    void Layout() override;
    void Paint() override;

    // Each forgets the other kind of indicator.
    void SetSlider(CSliderWidget* slider);
    void SetScrollArrows(ICRenderSurface* up, ICRenderSurface* down);
    int GetOverflow() const { return m_overflow; }

    unsigned char m_overflow = 0;
    CSliderWidget* m_pSlider = nullptr;
    int m_arrowGap = 0;
    ICRenderSurface* m_pUpArrow = nullptr;
    ICRenderSurface* m_pDownArrow = nullptr;

protected:
    bool ScrollsFor(const CWidget* asker) const override;
    int ArrowHeight(ICRenderSurface* arrow) const;

public:
    void OnChildDestroyed(CWidget* child) override;

private:
    int LayoutChildren(int startY, bool endOnOverflow);
};

enum eLayoutWidgetPosition {
    LAYOUT_POSITION_TOP = 1,
    LAYOUT_POSITION_SECOND_TOP = 2,
    LAYOUT_POSITION_FILL = 3,
    LAYOUT_POSITION_BOTTOM = 4
};

class CLayoutWidget : public CContainerWidget {
public:
    static constexpr uint32_t kLayoutClassId = 0x218887DCu;

    CLayoutWidget();

    void Layout() override;
    int OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;

    // The second-top and fill sections hold one widget each: a new one replaces
    // the old.
    void Add(CUIWidget* widget, eLayoutWidgetPosition position);
    CUIWidget* GetFirstChild(eLayoutWidgetPosition position) const;
    CUIWidget* GetNextChild(const CUIWidget* w, eLayoutWidgetPosition position) const;
    CUIWidget* GetPrevChild(const CUIWidget* w, eLayoutWidgetPosition position) const;
    using CContainerWidget::GetFirstChild;
    using CContainerWidget::GetNextChild;
    using CContainerWidget::GetPrevChild;

    void OnChildDestroyed(CWidget* child) override;

    CUIWidget* m_pSecondTop = nullptr;
    CUIWidget* m_pFill = nullptr;
};

// Restores the focused child's focus and selection after a layout, or chooses
// the first on-screen focusable child when there is none.
void RestoreContainerFocus(CContainerWidget& container);
