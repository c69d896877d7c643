#pragma once
// The carousel: pictures side by side of which one shows between a previous and
// a next arrow, stepped with the left and right keys, the arrows or a drag, in a
// one-second eased transition; a locked element shows the lock over it. The
// elements belong to the screen; the carousel only lays them out and draws them
// where they appear, and hit tests follow them there.
#include "game/CRK_MenuTools.h"
#include "platform/io/Vector.h"
#include "ui/widgets/CUIWidget.h"

class ICRenderSurface;

class CRK_HorizontalContainerWidget : public CUIWidget, public CRK_AlphaBlinker {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_HorizontalContainerWidget", 0);
    static constexpr int TRANSITION_TIME = 1000;
    static constexpr int ELEMENTS_DISTANCE = 50;
    static constexpr int ARROW_INSET = 20;
    static constexpr uint32_t kPreviousArrowImage = 1224;
    static constexpr uint32_t kNextArrowImage = 521;
    static constexpr uint32_t kLockImage = 369;
    static constexpr int kIdle = -1;

    CRK_HorizontalContainerWidget();
    // The elements forget the carousel (they belong to the screen).
    ~CRK_HorizontalContainerWidget() override;

    // Appends the element; every element added takes part again.
    void addWidget(CWidget* widget, bool unlocked);
    // Only the first n elements (at least one, at most all added) are shown and
    // stepped through; the selection moves back inside them.
    void setElementsCount(int n);
    void setUnlocked(int index, bool unlocked);
    bool isUnlocked(int index) const;
    void setSelected(int index);
    // The target during a transition, else the selected element.
    int getSelected() const;
    // The widget id of that element; -1 without elements.
    int getSelectedId() const;
    int getCount() const { return m_count; }
    int getAddedCount() const { return m_elements.size(); }
    int getElementPosition(int index) const;
    int getScrollPosition() const { return m_scroll; }
    bool isTransitioning() const { return m_clock != kIdle; }

    void Layout() override;
    void Paint() override { paintBlinked(GetInteract() != 0); }
    void onPaintBlinked() override;
    int OnUpdate(int ms) override;
    int OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    void GetDrawOffset(CWidget* asker, CRectangle& root, int& parentX, int& parentY, int& ownX, int& ownY) override;
    void OnChildDestroyed(CWidget* child) override;

private:
    // Starts the step to the next (or the previous) element: only while idle and
    // focused, and not past either end. Posts the new choice at once.
    void startTransition(bool next);
    // Which element the widget is, or is inside; -1 for none.
    int ElementOf(const CWidget* widget) const;

    Vector<CWidget*> m_elements;
    Vector<unsigned char> m_unlocked;
    int m_count = 0;
    ICRenderSurface* m_pPrevious = nullptr;
    ICRenderSurface* m_pNext = nullptr;
    ICRenderSurface* m_pLock = nullptr;
    int m_arrowAreaW = 0;
    int m_arrowH = 0;
    int m_elementW = 0;
    int m_dragX = -1;
    int m_dragY = -1;
    int m_selected = 0;
    int m_target = 0;
    int m_clock = kIdle;
    int m_scroll = 0;
    int m_drawOffset = 0;
};
