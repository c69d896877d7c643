/*
 * Runs the layout, paint, notification and event cycle that derived widgets plug into through the
 * virtual On methods, Layout and Paint. Setters mark the state and notify the parent, so a change
 * deep in the tree also flags its ancestors. HandleRender resolves a pending layout, then paints
 * if the widget is active, visible and dirty. The in-layout and in-render bits block new requests
 * while that work runs, which keeps a widget from asking for another round from within it.
 */
#include "ui/widgets/CWidget.h"

#include "graphics/render2d/ICGraphics2d.h"
#include "math/CVector2d.h"
#include "platform/core/CEvent.h"
#include "platform/core/CHandleFactory.h"
#include "ui/UIEvents.h"

CWidget::CWidget(uint32_t classId) : CClass(classId) {
    m_listener.m_handle = CHandleFactory::GetNewHandle();
    m_listener.m_pContext = this;
    // Handle, context and callback are filled in before Register, so an event finds a complete
    // listener.
    m_listener.m_pCallback = &CWidget::ListenerCallback;
    m_listener.m_priority = kListenerPriority;
    m_listener.Register(EVENT_RENDER_SURFACE_CHANGED, kListenerPriority);
}

CWidget::~CWidget() { m_listener.UnregisterAll(); }

unsigned char CWidget::ListenerCallback(CEvent* event, CEventListener* listener) {
    if (!event || !listener || !listener->m_pContext) return 0;
    // m_pContext was stored from a CWidget pointer, so the cast back has to name CWidget and not a
    // derived class.
    CWidget* self = static_cast<CWidget*>(listener->m_pContext);
    return self->HandleEvent(event->m_eventId, CMessage::GetEventParameter(event, 0),
                             CMessage::GetEventParameter(event, 1)) != 0;
}

void CWidget::GetDrawOffset(CWidget* asker, CRectangle& root, int& parentX, int& parentY, int& ownX, int& ownY) {
    if (!m_pParent) {
        root = m_rect;
        parentX = 0;
        parentY = 0;
        ownX = m_rect.x;
        ownY = m_rect.y;
        return;
    }
    // After this call ownX and ownY hold the parent's origin, which becomes the base for this
    // widget. With a root at (10, 20), a child at (5, 5) and a grandchild at (1, 2), the
    // grandchild gets parent (15, 25) and own (16, 27).
    m_pParent->GetDrawOffset(asker, root, parentX, parentY, ownX, ownY);
    parentX = ownX;
    parentY = ownY;
    ownX = parentX + m_rect.x;
    ownY = parentY + m_rect.y;
}

void CWidget::GetClipRect(CRectangle& r) {
    CRectangle root;
    int px = 0, py = 0, ox = 0, oy = 0;
    GetDrawOffset(this, root, px, py, ox, oy);
    r = CRectangle(static_cast<int16_t>(m_rect.x + px), static_cast<int16_t>(m_rect.y + py), m_rect.width,
                   m_rect.height);
    if (m_pParent) {
        CRectangle parentClip;
        m_pParent->GetClipRect(parentClip);
        // The parent's clip is already cut by its own ancestors. A parent covering x 10 to 60 and
        // a child at x 40 with width 30 give 50 to 80, cut to 50 to 60.
        r = CRectUtil::Intersect(r, parentClip);
    }
}

// Gives the visible part in the widget's own coordinates. In a parent at x 10 with width 50, a
// child at x -20 with width 30 covers -10 to 20 on screen; 10 to 20 remains, which is local x 20
// with width 10.
void CWidget::GetLocalDrawRect(CRectangle& r) {
    CRectangle root;
    int px = 0, py = 0, ox = 0, oy = 0;
    GetDrawOffset(this, root, px, py, ox, oy);
    CRectangle screen(static_cast<int16_t>(m_rect.x + px), static_cast<int16_t>(m_rect.y + py), m_rect.width,
                      m_rect.height);
    if (m_pParent) {
        CRectangle parentClip;
        m_pParent->GetClipRect(parentClip);
        screen = CRectUtil::Intersect(screen, parentClip);
    }
    // An empty intersection keeps its zero size, so "nothing visible" stays
    // non-positive after the move.
    r = CRectangle(static_cast<int16_t>(screen.x - (px + m_rect.x)), static_cast<int16_t>(screen.y - (py + m_rect.y)),
                   screen.width, screen.height);
}

void CWidget::SendNotification(eWidgetNotification n, uintptr_t a, uintptr_t b) {
    if (m_pParent) m_pParent->HandleNotification(n, a, b);
}

void CWidget::Layout() {
    m_contentWidth = 0;
    m_contentHeight = 0;
}

void CWidget::Paint() {}

int CWidget::OnSetNewLayout() {
    // HandleLayout clears the pending bit when Layout returns, so a request made during it is
    // refused. A child's request also stops here while this widget is laying out.
    if (m_state & STATE_IN_LAYOUT) return 0;
    m_state |= STATE_LAYOUT_PENDING;
    SendNotification(WIDGET_NOTIFY_NEW_LAYOUT, 0, 0);
    return 1;
}

int CWidget::OnSetDirty() {
    // A widget that changes a child while painting would otherwise mark itself and its ancestors
    // dirty again on every frame.
    if (m_state & STATE_IN_RENDER) return 0;
    m_state |= STATE_DIRTY;
    SendNotification(WIDGET_NOTIFY_DIRTY, 0, 0);
    return 1;
}

int CWidget::OnRenderSurfaceChanged() { return 0; }
int CWidget::OnUpdate(int) { return 0; }
int CWidget::OnInputEvent(uint32_t, uintptr_t, uintptr_t) { return 0; }
int CWidget::OnKeyEvent(uint32_t, uintptr_t, uintptr_t) { return 0; }
int CWidget::OnMouseEvent(uint32_t, uintptr_t, uintptr_t) { return 0; }
int CWidget::OnTouchEvent(uint32_t, uintptr_t, uintptr_t) { return 0; }
int CWidget::OnMiscEvent(uint32_t, uintptr_t, uintptr_t) { return 0; }
int CWidget::OnNotification(eWidgetNotification, uintptr_t, uintptr_t) { return 0; }
void CWidget::OnChildDestroyed(CWidget*) {}

void CWidget::GetRenderCB(RenderCB* fn, void** data) const {
    if (fn) *fn = m_pRenderCB;
    if (data) *data = m_pRenderCBData;
}

void CWidget::SetRenderCB(RenderCB fn, void* data) {
    m_pRenderCB = fn;
    m_pRenderCBData = data;
    OnSetDirty();
}

namespace {
void SetBit(uint32_t& flags, uint32_t bit, unsigned char on) {
    if (on)
        flags |= bit;
    else
        flags &= ~bit;
}
}  // namespace

void CWidget::SetActive(unsigned char on) {
    SetBit(m_state, STATE_ACTIVE, on);
    OnSetDirty();
}

void CWidget::SetVisible(unsigned char on) {
    SetBit(m_state, STATE_VISIBLE, on);
    OnSetDirty();
}

// The bit is stored even when the widget is not interactable; GetInteract masks it until the style
// allows it.
void CWidget::SetInteract(unsigned char on) {
    SetBit(m_state, STATE_INTERACT, on);
    OnSetDirty();
}

void CWidget::SetInteractable(unsigned char on) {
    SetBit(m_style, STYLE_INTERACTABLE, on);
    if (!on) m_state &= ~STATE_INTERACT;
    OnSetDirty();
}

void CWidget::SetRect(const CRectangle& r) {
    m_rect = r;
    OnSetNewLayout();
}

const CRectangle& CWidget::GetRect() {
    HandleLayout();
    return m_rect;
}

// The result can be kFill, which is negative, so compare with it before calculating with the
// width.
int CWidget::GetContentWidth() {
    HandleLayout();
    return m_contentWidth;
}

int CWidget::GetContentHeight() {
    HandleLayout();
    return m_contentHeight;
}

int CWidget::HandleLayout() {
    if (!(m_state & STATE_LAYOUT_PENDING)) return 0;
    // The pending bit stays set until Layout returns. Layout therefore has to read m_rect and the
    // content members directly: the non-const GetRect or GetContentWidth on the same widget would
    // enter Layout again.
    m_state |= STATE_IN_LAYOUT;
    // A Layout that returns early, as the ticker's does without a font, leaves a size of zero and
    // not the previous one.
    m_contentWidth = 0;
    m_contentHeight = 0;
    Layout();
    m_state &= ~(STATE_LAYOUT_PENDING | STATE_IN_LAYOUT);
    OnSetDirty();
    return 1;
}

int CWidget::HandleUpdate(int ms) { return GetActive() ? OnUpdate(ms) : 0; }

int CWidget::HandleRender() {
    HandleLayout();
    // A hidden or inactive widget keeps its dirty bit, so it is painted once it is shown and
    // active again.
    if (!GetActive() || !GetVisible() || !GetDirty()) return 0;
    m_state |= STATE_IN_RENDER;
    // This callback runs before the clip and translation are set, and the later one after they are
    // restored, so both draw in the caller's coordinates.
    if (m_pRenderCB) m_pRenderCB(this, WIDGET_RENDER_LAYER_BEFORE, m_pRenderCBData);
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (g) {
        CRectangle clip;
        GetClipRect(clip);
        const CRectangle saved = g->GetClip();
        g->SetClip(clip);
        g->PushTransform();
        // Translations are 16.16: x 12 with a shift of 3 becomes 15 * 0x10000. The shift is absent
        // from GetClipRect, so it moves the drawing but not the clip.
        g->Translate((m_rect.x + m_horizontalDrawShift) * 0x10000, m_rect.y * 0x10000);
        m_pTranslation = nullptr;
        g->GetTransform(nullptr, &m_pTranslation);
        // A widget whose origin lies below the visible region is not painted.
        if (!m_pTranslation || m_pTranslation->y < (clip.y + clip.height) * 0x10000) Paint();
        g->PopTransform();
        g->SetClip(saved);
    }
    if (m_pRenderCB) m_pRenderCB(this, WIDGET_RENDER_LAYER_AFTER, m_pRenderCBData);
    // Cleared after the second callback, so a SetDirty from either callback on this widget is
    // refused as well.
    m_state &= ~(STATE_IN_RENDER | STATE_DIRTY);
    return 1;
}

int CWidget::HandleNotification(eWidgetNotification n, uintptr_t a, uintptr_t b) {
    switch (n) {
    case WIDGET_NOTIFY_NEW_LAYOUT: return OnSetNewLayout();
    case WIDGET_NOTIFY_DIRTY: return OnSetDirty();
    // Layout and dirty requests pass through inactive widgets too; scrolls and answers stop at
    // them.
    default: return GetActive() ? OnNotification(n, a, b) : 0;
    }
}

// The active state is checked here for miscellaneous events alone. Input, key, pointer and touch
// handlers are called regardless and have to check it themselves, as CUIWidget does in
// TakesPointerAt.
int CWidget::HandleEvent(uint32_t id, uintptr_t p1, uintptr_t p2) {
    switch (id) {
    case EVENT_UI_SELECT:
    case EVENT_UI_UP:
    case EVENT_UI_DOWN:
    case EVENT_UI_LEFT:
    case EVENT_UI_RIGHT:
    case EVENT_UI_BACK:
    case EVENT_UI_SOFTKEY_LEFT:
    case EVENT_UI_SOFTKEY_RIGHT: return OnInputEvent(id, p1, p2);
    case EVENT_REFRESH:
    case EVENT_FOCUS_GAINED:
    case EVENT_SYSTEM_5152A73B:
    case EVENT_SYSTEM_518E1A3B: OnSetDirty(); return 1;
    case EVENT_RENDER_SURFACE_CHANGED: OnRenderSurfaceChanged(); return 1;
    case EVENT_TOUCH_UP:
    case EVENT_TOUCH_DOWN:
    case EVENT_TOUCH_MOVE:
    case EVENT_TOUCH_CANCEL: return OnTouchEvent(id, p1, p2);
    case EVENT_KEY_RELEASED:
    case EVENT_KEY_PRESSED: return OnKeyEvent(id, p1, p2);
    case EVENT_POINTER_RELEASED:
    case EVENT_POINTER_MOVED:
    case EVENT_POINTER_DRAGGED:
    case EVENT_POINTER_PRESSED: return OnMouseEvent(id, p1, p2);
    default: return GetActive() ? OnMiscEvent(id, p1, p2) : 0;
    }
}
