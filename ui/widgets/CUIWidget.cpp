/*
 * Adds focus, selection, alignment and pointer handling to the plain widget. Touch events are
 * turned into pointer events, and a release on a focused, selectable widget becomes an activation.
 * That answer climbs from parent to parent through OnNotification until a widget without a parent
 * posts it as an event. An inactive ancestor stops the climb, because HandleNotification does not
 * pass answers to it.
 */
#include "ui/widgets/CUIWidget.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CEvent.h"
#include "platform/core/CHandleFactory.h"
#include "platform/core/CRegistry.h"
#include "ui/UIEvents.h"

namespace {

// fraction is 16.16: 0x8000 is a half, 0x10000 the whole. The two products are rounded down
// separately, so centring 51 in 0 to 100 gives 50 - 25 = 25. A size larger than the range gives a
// position before start.
int AlignedPosition(int start, int end, int size, int fraction) {
    const int64_t a = (static_cast<int64_t>(fraction) * (end - start)) >> 16;
    const int64_t b = (static_cast<int64_t>(fraction) * size) >> 16;
    return static_cast<int>(start + a - b);
}

}  // namespace

CUIWidget::CUIWidget(uint32_t classId) : CWidget(classId) { SetTransparent(1); }

CUIWidget::~CUIWidget() {
    // Mended: the node used to stay linked, and the container kept it as its
    // focused child, leaving the tree pointing at freed memory when a widget went
    // before its parent.
    if (m_childNode.GetOwner()) m_childNode.RemoveFromList();
    // Derived destructors have already run, so the parent may use this pointer to find and drop
    // its references, but not as the full widget.
    if (m_pParent) m_pParent->OnChildDestroyed(this);
}

void CUIWidget::SetColor(uint32_t background, uint32_t foreground, uint32_t highlight) {
    m_backgroundColor = background;
    m_foregroundColor = foreground;
    m_highlightColor = highlight;
    OnSetDirty();
}

void CUIWidget::SetAlignment(int alignment) {
    m_alignment = alignment;
    OnSetNewLayout();
}

void CUIWidget::SetTransparent(unsigned char on) {
    if (on)
        m_style |= STYLE_TRANSPARENT;
    else
        m_style &= ~STYLE_TRANSPARENT;
    OnSetDirty();
}

void CUIWidget::SetFocusable(unsigned char on) {
    if (on)
        m_style |= STYLE_FOCUSABLE;
    else
        m_style &= ~STYLE_FOCUSABLE;
    // GetFocus masks the state with the style, so a focus left set here would reappear once the
    // widget became focusable again.
    if (!on) SetFocus(0);
    OnSetDirty();
}

void CUIWidget::SetSelectable(unsigned char on) {
    if (on)
        m_style |= STYLE_SELECTABLE;
    else
        m_style &= ~STYLE_SELECTABLE;
    if (!on) SetSelection(0);
    OnSetDirty();
}

// A request for focus on a widget that is not focusable takes the else branch and clears the
// state; the result is 1 either way.
int CUIWidget::OnSetFocus(unsigned char focus) {
    if (GetFocusable() && focus)
        m_state |= STATE_FOCUS;
    else
        m_state &= ~STATE_FOCUS;
    OnSetDirty();
    return 1;
}

int CUIWidget::OnSetSelection(unsigned char selection) {
    if (GetSelectable() && selection)
        m_state |= STATE_SELECTION;
    else
        m_state &= ~STATE_SELECTION;
    OnSetDirty();
    return 1;
}

// The parent's OnNotification calls its own OnScrollRequest, so the request climbs until an
// override handles it or there is no parent left.
int CUIWidget::OnScrollRequest(eWidgetScrollDir dir, int amount) {
    SendNotification(WIDGET_NOTIFY_SCROLL, static_cast<uintptr_t>(dir), static_cast<uintptr_t>(amount));
    return 1;
}

int CUIWidget::GetHorizontalAlignedPosition(int start, int end, int size) const {
    // Centre is tested before right, so it wins when both bits are set; with neither, the position
    // is start.
    const int f = (m_alignment & ALIGN_HCENTER) ? 0x8000 : (m_alignment & ALIGN_RIGHT) ? 0x10000 : 0;
    return AlignedPosition(start, end, size, f);
}

int CUIWidget::GetVerticalAlignedPosition(int start, int end, int size) const {
    const int f = (m_alignment & ALIGN_VCENTER) ? 0x8000 : (m_alignment & ALIGN_BOTTOM) ? 0x10000 : 0;
    return AlignedPosition(start, end, size, f);
}

int CUIWidget::OnTouchEvent(uint32_t id, uintptr_t, uintptr_t p2) {
    uint32_t pointerId = 0;
    switch (id) {
    case EVENT_TOUCH_UP: pointerId = EVENT_POINTER_RELEASED; break;
    case EVENT_TOUCH_DOWN: pointerId = EVENT_POINTER_PRESSED; break;
    case EVENT_TOUCH_MOVE: pointerId = EVENT_POINTER_DRAGGED; break;
    default: return 0;
    }
    // Touch positions pack 14 bits per axis, pointer positions 16.
    const uint32_t x = p2 & 0x3FFF;
    // x 100 and y 200 arrive as 200 << 14 | 100 and leave as 200 << 16 | 100. 14-bit values stay
    // positive when read as signed 16-bit ones.
    const uint32_t y = (p2 >> 14) & 0x3FFF;
    return OnMouseEvent(pointerId, 0, y << 16 | x);
}

bool CUIWidget::TakesPointerAt(uintptr_t pos) {
    if (!GetActive() || !GetVisible() || !GetFocusable()) return false;
    CRectangle clip;
    GetClipRect(clip);
    return CRectUtil::HitTest(clip, PointerX(pos), PointerY(pos)) != 0;
}

int CUIWidget::OnMouseEvent(uint32_t id, uintptr_t, uintptr_t pos) {
    if (!TakesPointerAt(pos)) return 0;
    if (id == EVENT_POINTER_PRESSED) {
        OnSetDirty();
        return 1;
    }
    // The parents' handlers run inside this call and the widget is used again below, so they must
    // not delete it. The third argument keeps naming the tapped widget while the answer climbs.
    if (id == EVENT_POINTER_RELEASED && GetSelectable() && GetFocus())
        SendAnswer(WIDGET_NOTIFY_ACTIVATE, kTapKeyCode, reinterpret_cast<uintptr_t>(this));
    OnSetDirty();
    return 0;
}

int CUIWidget::OnNotification(eWidgetNotification n, uintptr_t a, uintptr_t b) {
    switch (n) {
    case WIDGET_NOTIFY_SCROLL: return OnScrollRequest(static_cast<eWidgetScrollDir>(a), static_cast<int>(b));
    case WIDGET_NOTIFY_ACTIVATE:
    case WIDGET_NOTIFY_BACK:
    case WIDGET_NOTIFY_OTHER:
        if (m_pParent)
            SendNotification(n, a, b);
        else
            PostEvent(n == WIDGET_NOTIFY_ACTIVATE ? EVENT_WIDGET_ACTIVATED
                                                  : n == WIDGET_NOTIFY_BACK ? EVENT_WIDGET_BACK : EVENT_WIDGET_OTHER,
                      a, b);
        return 0;
    default: return 0;
    }
}

void CUIWidget::PostEvent(uint32_t id, uintptr_t p1, uintptr_t p2) {
    CApp* app = CApplet::m_pApp;
    if (!app || !app->m_pExecutor || !app->m_pExecutor->GetRegistry()) return;
    if (!CMessagePool::GetInstance()) return;
    CMessage* message = new CMessage(this, id, 0, 2, kAnswerParamType, 0, p1, kAnswerParamType, 0, p2);
    if (!message) return;
    CExecutableRegistry* registry = app->m_pExecutor->GetRegistry();
    CRegistryElement* element =
        registry->CreateSystemElement(CHandleFactory::GetNewHandle(), message, CMessage::kClassId, kAnswerPriority);
    // Without an element nothing else holds the message, so it is deleted here; otherwise it goes
    // to the registry with its element.
    if (!element) {
        delete message;
        return;
    }
    registry->Add(element);
}
