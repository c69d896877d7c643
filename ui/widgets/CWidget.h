#pragma once
// The root of the retained-mode widget toolkit: a rectangle relative to the
// parent, state flags, an optional render callback, and the protocol every widget
// follows: lazy layout (a request sets a flag that is resolved before the
// rectangle or content size is read or the widget is drawn), dirty-driven painting,
// notifications up the parent chain and dispatch of events by event class.
#include "platform/core/CClass.h"
#include "platform/core/CEventListener.h"
#include "platform/math/CRectangle.h"

#include <cstdint>

class CVector2d;

enum eWidgetRenderLayer { WIDGET_RENDER_LAYER_BEFORE = 1, WIDGET_RENDER_LAYER_AFTER = 2 };

enum eWidgetNotification {
    WIDGET_NOTIFY_NEW_LAYOUT = 1,
    WIDGET_NOTIFY_DIRTY = 2,
    WIDGET_NOTIFY_SCROLL = 3,
    WIDGET_NOTIFY_ACTIVATE = 4,
    WIDGET_NOTIFY_BACK = 5,
    WIDGET_NOTIFY_OTHER = 6
};

class CWidget : public CClass {
public:
    static constexpr uint32_t kWidgetClassId = CStringToKey("CWidget", 0);  // 0x361F2124
    static constexpr int kListenerPriority = 0x3FFFFFFF;
    // A content size that fills whatever space the parent gives.
    static constexpr int kFill = -100;

    enum StyleFlags : uint32_t {
        STYLE_TRANSPARENT = 0x1,
        STYLE_FOCUSABLE = 0x2,
        STYLE_SELECTABLE = 0x4,
        STYLE_INTERACTABLE = 0x8
    };
    enum StateFlags : uint32_t {
        STATE_ACTIVE = 0x1,
        STATE_VISIBLE = 0x2,
        STATE_FOCUS = 0x4,
        STATE_SELECTION = 0x8,
        STATE_DIRTY = 0x10,
        STATE_INTERACT = 0x20,
        STATE_LAYOUT_PENDING = 0x100,
        STATE_IN_LAYOUT = 0x200,
        STATE_IN_RENDER = 0x1000
    };

    typedef void (*RenderCB)(CWidget* widget, eWidgetRenderLayer layer, void* data);

    // Registers the embedded listener for the render-surface change.
    explicit CWidget(uint32_t classId = kWidgetClassId);
    // Unregisters the listener from every event id.
    ~CWidget() override;
    CWidget(const CWidget&) = delete;
    CWidget& operator=(const CWidget&) = delete;

    virtual void GetClipRect(CRectangle& r);
    virtual void GetLocalDrawRect(CRectangle& r);
    virtual void GetDrawOffset(CWidget* asker, CRectangle& root, int& parentX, int& parentY, int& ownX, int& ownY);
    virtual void SendNotification(eWidgetNotification n, uintptr_t a, uintptr_t b);
    virtual void Layout();
    virtual void Paint();
    virtual int OnSetNewLayout();
    virtual int OnSetDirty();
    virtual int OnRenderSurfaceChanged();
    virtual int OnUpdate(int ms);
    virtual int OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2);
    virtual int OnKeyEvent(uint32_t id, uintptr_t p1, uintptr_t p2);
    virtual int OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2);
    virtual int OnTouchEvent(uint32_t id, uintptr_t p1, uintptr_t p2);
    virtual int OnMiscEvent(uint32_t id, uintptr_t p1, uintptr_t p2);
    virtual int OnNotification(eWidgetNotification n, uintptr_t a, uintptr_t b);
    // A child of this widget is being destroyed: forget every pointer to it.
    virtual void OnChildDestroyed(CWidget* child);

    void SetID(int id) { m_id = id; }
    int GetID() const { return m_id; }
    void SetParent(CWidget* parent) { m_pParent = parent; }
    CWidget* GetParent() const { return m_pParent; }
    void GetRenderCB(RenderCB* fn, void** data) const;
    void SetRenderCB(RenderCB fn, void* data);

    void SetActive(unsigned char on);
    void SetVisible(unsigned char on);
    void SetInteract(unsigned char on);
    void SetInteractable(unsigned char on);
    int GetActive() const { return (m_state & STATE_ACTIVE) != 0; }
    int GetVisible() const { return (m_state & STATE_VISIBLE) != 0; }
    int GetDirty() const { return (m_state & STATE_DIRTY) != 0; }
    int GetInteractable() const { return (m_style & STYLE_INTERACTABLE) != 0; }
    int GetInteract() const { return GetInteractable() && (m_state & STATE_INTERACT) != 0; }
    int GetLayoutPending() const { return (m_state & STATE_LAYOUT_PENDING) != 0; }

    void SetDirty() { OnSetDirty(); }
    void SetRect(const CRectangle& r);
    // Resolves a pending layout first.
    const CRectangle& GetRect();
    const CRectangle& GetRect() const { return m_rect; }
    int GetContentWidth();
    int GetContentHeight();

    int HandleLayout();
    int HandleUpdate(int ms);
    int HandleRender();
    int HandleEvent(uint32_t id, uintptr_t p1, uintptr_t p2);
    int HandleNotification(eWidgetNotification n, uintptr_t a, uintptr_t b);

    CEventListener m_listener;
    int m_id = 0;
    uint32_t m_style = 0;
    uint32_t m_state = STATE_LAYOUT_PENDING | STATE_DIRTY | STATE_VISIBLE | STATE_ACTIVE;
    RenderCB m_pRenderCB = nullptr;
    void* m_pRenderCBData = nullptr;
    CWidget* m_pParent = nullptr;
    CRectangle m_rect;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    // The renderer's translation as captured during HandleRender.
    CVector2d* m_pTranslation = nullptr;
    // Added to x when translating for painting only; the game sets it directly.
    int m_horizontalDrawShift = 0;

private:
    static unsigned char ListenerCallback(CEvent* event, CEventListener* listener);
};
