/*
 * Scrolls a vertical stack of children by keys, dragging or requests. Apart from wrapping, each
 * movement goes through ScrollBy, which keeps m_scrollY within its limits and reports whether it
 * changed. Scroll serves the up and down actions and tries three things in order: moving the
 * focus, stepping by m_scrollPixels, then wrapping. Layout derives m_scrollPixels from the ratio,
 * so the step follows the page height only after a layout.
 */
#include "ui/widgets/CPageWidget.h"

#include "ui/UIEvents.h"

CPageWidget::CPageWidget() : CVerticalContainerWidget(kPageClassId) {}

// Making room first keeps positions distinct: inserting at 1 among 0, 1, 2 leaves 0, 2, 3 and the
// new child at 1. m_addedCount is not lowered by Remove, so an append may leave a gap in the
// numbers but still lands last.
void CPageWidget::Add(CUIWidget* widget, int position) {
    if (!widget) return;
    for (CUIWidget* c = GetFirstChild(); c; c = GetNextChild(c))
        if (c->GetChildPosition() >= position) c->SetChildPosition(c->GetChildPosition() + 1);
    AddChild(widget, position);
    ++m_addedCount;
    OnSetNewLayout();
}

void CPageWidget::Remove(CUIWidget* widget) {
    if (!widget) return;
    // The focus is asked to move while the widget is still in the child list, downwards first and
    // upwards only if that did nothing.
    if (widget == m_pFocused && !Scroll(WIDGET_SCROLL_DOWN)) Scroll(WIDGET_SCROLL_UP);
    RemoveChild(widget);
    int position = 0;
    for (CUIWidget* c = GetFirstChild(); c; c = GetNextChild(c)) c->SetChildPosition(position++);
    OnSetNewLayout();
}

void CPageWidget::SetScrollRatio(int ratio16_16) {
    m_scrollRatio = ratio16_16;
    OnSetNewLayout();
}

void CPageWidget::SetScrollPixels(int pixels) {
    m_scrollPixels = pixels;
    // A positive ratio would overwrite the pixel step at the next layout, so it is cleared.
    m_scrollRatio = 0;
    OnSetNewLayout();
}

void CPageWidget::Layout() {
    CVerticalContainerWidget::Layout();
    // The ratio is 16.16 fixed point: the default 45875 on a page 200 high gives 9175000 >> 16,
    // which is 139. The product is formed in 64 bits so that it cannot overflow before the shift.
    if (m_scrollRatio > 0)
        m_scrollPixels = static_cast<int>((static_cast<int64_t>(m_scrollRatio) * m_rect.height) >> 16);
}

// The result is negative when the content and arrows are shorter than the page; ScrollBy turns
// that into 0.
int CPageWidget::GetMaximumScroll() {
    int maximum = m_contentHeight - m_rect.height;
    if (m_pUpArrow) maximum += m_arrowGap + ArrowHeight(m_pUpArrow);
    if (m_pDownArrow) maximum += m_arrowGap + ArrowHeight(m_pDownArrow);
    return maximum;
}

bool CPageWidget::ScrollBy(eWidgetScrollDir dir, int amount) {
    int y = m_scrollY;
    if (dir == WIDGET_SCROLL_UP) {
        y = m_scrollY - amount;
    } else if (dir == WIDGET_SCROLL_DOWN) {
        const int maximum = GetMaximumScroll();
        // With content 500 high, a page of 200 and no arrows the maximum is 300, so a step of 139
        // from 250 stops at 300 and the next one returns false.
        y = m_scrollY + amount < maximum ? m_scrollY + amount : maximum;
    }
    if (y < 0) y = 0;
    if (y == m_scrollY) return false;
    m_scrollY = y;
    OnSetDirty();
    return true;
}

int CPageWidget::OnScrollRequest(eWidgetScrollDir dir, int amount) {
    if ((dir == WIDGET_SCROLL_UP || dir == WIDGET_SCROLL_DOWN) && ScrollBy(dir, amount)) return 1;
    // What this page cannot scroll, at an end or in another direction, is passed on as a
    // notification, and 0 tells the caller that nothing moved here.
    SendNotification(WIDGET_NOTIFY_SCROLL, static_cast<uintptr_t>(dir), static_cast<uintptr_t>(amount));
    return 0;
}

int CPageWidget::Scroll(eWidgetScrollDir dir) {
    if (dir != WIDGET_SCROLL_UP && dir != WIDGET_SCROLL_DOWN) return 0;
    const int forward = dir == WIDGET_SCROLL_DOWN;
    const int r = SetFocusToNextOnScreenFocusableWidget(m_pFocused, forward);
    int step = m_scrollPixels;
    if (r) {
        CRectangle clip;
        m_pFocused->GetClipRect(clip);
        const int c = m_pFocused->GetContentHeight();
        // Moving the focus is enough when the newly focused item is wholly visible or at least as
        // tall as the page. Otherwise the page also scrolls, by the step less the part already
        // showing: 139 with 40 visible gives 99.
        if (c <= clip.height || c >= m_rect.height) return r;
        step = m_scrollPixels - clip.height;
        if (step < 0) return r;
    }
    if (step > 0) {
        if (CUIWidget* edge = forward ? GetFirstOnScreenItem() : GetLastOnScreenItem()) {
            const int c = edge->GetContentHeight();
            const int h = edge->GetRect().height;
            // When the edge item's content is taller than its rectangle but shorter than the page,
            // the step is shortened by the rectangle's height, though not below kMinStep: 139 less
            // 100 is 39, while 139 less 137 is raised to 5.
            if (c > h && c < m_rect.height) step = m_scrollPixels - h > kMinStep ? m_scrollPixels - h : kMinStep;
        }
        if (ScrollBy(dir, step)) return 1;
    }
    // Wrapping is the last resort, reached only when neither the focus nor the scroll position
    // could move.
    if (r || !m_wrap) return r;
    const int before = m_scrollY;
    if (dir == WIDGET_SCROLL_UP) {
        SetFocusToNextFocusableWidget(nullptr, 0);
        if (m_contentHeight >= m_rect.height) m_scrollY = m_contentHeight - m_rect.height;
    } else {
        SetFocusToNextFocusableWidget(nullptr, 1);
        m_scrollY = 0;
    }
    if (m_scrollY != before) OnSetDirty();
    return 1;
}

int CPageWidget::OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) {
    // The container handles the event first; only what it leaves at 0 scrolls the page or becomes
    // an answer.
    int result = CContainerWidget::OnInputEvent(id, p1, p2);
    if (result) return result;
    switch (id) {
    case EVENT_UI_SELECT:
    case EVENT_UI_SOFTKEY_LEFT: {
        CUIWidget* f = m_pFocused;
        // The answer names the focused child only while it is active, visible and selected;
        // otherwise it names the page itself.
        CUIWidget* answer = f && f->GetActive() && f->GetVisible() && f->GetSelection() ? f : this;
        SendAnswer(WIDGET_NOTIFY_ACTIVATE, p1, reinterpret_cast<uintptr_t>(answer));
        result = 1;
        break;
    }
    case EVENT_UI_UP: result = Scroll(WIDGET_SCROLL_UP); break;
    case EVENT_UI_DOWN: result = Scroll(WIDGET_SCROLL_DOWN); break;
    case EVENT_UI_BACK:
    case EVENT_UI_SOFTKEY_RIGHT:
        SendAnswer(WIDGET_NOTIFY_BACK, p1, reinterpret_cast<uintptr_t>(this));
        result = 1;
        break;
    default: break;
    }
    if (result) OnSetDirty();
    return result;
}

int CPageWidget::OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t pos) {
    if (!TakesPointerAt(pos)) return 0;
    const int x = PointerX(pos);
    const int y = PointerY(pos);
    int result = 0;
    switch (id) {
    case EVENT_POINTER_PRESSED: {
        CUIWidget* taker = nullptr;
        for (CUIWidget* c = GetFirstChild(); c; c = GetNextChild(c)) {
            if (c->HandleEvent(id, p1, pos)) {
                taker = c;
                break;
            }
        }
        // A drag starts whenever no focusable child took the press, so it can also begin on a
        // child that handled the press but cannot hold the focus.
        if (taker && taker->GetFocusable()) {
            SetFocusToWidget(taker);
        } else {
            m_dragging = 1;
            m_lastDragX = x;
            m_lastDragY = y;
        }
        result = 1;
        break;
    }
    case EVENT_POINTER_DRAGGED:
        if (m_dragging) {
            // The distance is taken from the previous drag event, not from the press, so each
            // event scrolls only by what is new. Going from y 120 to 100 gives -20 and scrolls
            // down by 20.
            const int d = y - m_lastDragY;
            // Moving the finger up scrolls the content up.
            OnScrollRequest(d < 0 ? WIDGET_SCROLL_DOWN : WIDGET_SCROLL_UP, d < 0 ? -d : d);
            m_lastDragX = x;
            m_lastDragY = y;
        } else {
            PassEventToChildren(id, p1, pos);
        }
        result = 1;
        break;
    case EVENT_POINTER_RELEASED:
        if (m_dragging) {
            // A drag never activates: the children do not see its release.
            m_dragging = 0;
            m_lastDragX = m_lastDragY = 0;
        } else {
            PassEventToChildren(id, p1, pos);
        }
        result = 1;
        break;
    case EVENT_POINTER_MOVED:
        PassEventToChildren(id, p1, pos);
        result = 1;
        break;
    default: return 0;
    }
    OnSetDirty();
    return result;
}
