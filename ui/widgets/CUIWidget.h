#pragma once
// The base of every concrete widget: colours, alignment, focus and selection, a
// node for a container's ordered child list, touch-to-pointer conversion, the
// tap that activates a focused selectable widget, and the answer protocol: an
// activate, back or other answer climbs the parent chain and the widget without
// parent posts it as an event that arrives in the executor's next pass.
#include "platform/io/CLinkList.h"
#include "ui/widgets/CWidget.h"

enum eWidgetScrollDir { WIDGET_SCROLL_UP = 1, WIDGET_SCROLL_DOWN = 2 };

// Alignment bits.
enum : int {
    ALIGN_LEFT = 0x1,
    ALIGN_HCENTER = 0x2,
    ALIGN_RIGHT = 0x4,
    ALIGN_TOP = 0x10,
    ALIGN_VCENTER = 0x20,
    ALIGN_BOTTOM = 0x40
};

class CUIWidget : public CWidget {
public:
    static constexpr uint32_t kUIWidgetClassId = CStringToKey("CUIWidget", 0);  // 0x1C1F21F2
    // Key code carried by an activation from a tap: the select key.
    static constexpr uint32_t kTapKeyCode = 11;
    // Type key of a posted answer's parameters (an unsigned 32-bit value) and the
    // priority of its registry element.
    static constexpr uint32_t kAnswerParamType = 0x013F9702u;
    static constexpr int kAnswerPriority = 0x73333308;

    explicit CUIWidget(uint32_t classId = kUIWidgetClassId);
    // Leaves the container's child list it is in, so no sibling or parent keeps a
    // pointer to it.
    ~CUIWidget() override;

    int OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnTouchEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnNotification(eWidgetNotification n, uintptr_t a, uintptr_t b) override;
    virtual int OnSetFocus(unsigned char focus);
    virtual int OnSetSelection(unsigned char selection);
    virtual int OnScrollRequest(eWidgetScrollDir dir, int amount);

    void SetColor(uint32_t background, uint32_t foreground, uint32_t highlight);
    void SetAlignment(int alignment);
    int GetAlignment() const { return m_alignment; }
    void SetTransparent(unsigned char on);
    int GetTransparent() const { return (m_style & STYLE_TRANSPARENT) != 0; }
    void SetFocusable(unsigned char on);
    int GetFocusable() const { return (m_style & STYLE_FOCUSABLE) != 0; }
    void SetSelectable(unsigned char on);
    int GetSelectable() const { return (m_style & STYLE_SELECTABLE) != 0; }
    void SetFocus(unsigned char on) { OnSetFocus(on); }
    void SetSelection(unsigned char on) { OnSetSelection(on); }
    int GetFocus() const { return GetFocusable() && (m_state & STATE_FOCUS) != 0; }
    int GetSelection() const { return GetSelectable() && (m_state & STATE_SELECTION) != 0; }

    CLinkListNode* GetChildNode() { return &m_childNode; }
    void SetChildPosition(int position) { m_childPosition = position; }
    int GetChildPosition() const { return m_childPosition; }

    // start + f (end - start) - f size for f = 1/2 (centre), 1 (right or bottom)
    // or 0, in 16.16 with each product on 64 bits, so a half rounds down.
    int GetHorizontalAlignedPosition(int start, int end, int size) const;
    int GetVerticalAlignedPosition(int start, int end, int size) const;

    // An answer of this widget itself: up to the parent, or posted when there is
    // none (so a lone widget's tap still reaches the screen).
    void SendAnswer(eWidgetNotification n, uintptr_t a, uintptr_t b) { OnNotification(n, a, b); }

    // Posts the event to the executor's registry as a pooled message from this
    // widget; nothing when the pool or the registry is missing.
    void PostEvent(uint32_t id, uintptr_t p1, uintptr_t p2);

protected:
    // A pointer position packs y << 16 | x, each a signed 16-bit value.
    static int PointerX(uintptr_t pos) { return static_cast<int16_t>(pos & 0xFFFF); }
    static int PointerY(uintptr_t pos) { return static_cast<int16_t>((pos >> 16) & 0xFFFF); }
    // Whether the widget takes a pointer event at pos: active, visible and
    // focusable, with the position inside its clip rectangle.
    bool TakesPointerAt(uintptr_t pos);

public:
    uint32_t m_backgroundColor = 0xFF000000;
    uint32_t m_foregroundColor = 0xFFFFFFFF;
    uint32_t m_highlightColor = 0xFFFFFFFF;
    int m_alignment = ALIGN_LEFT | ALIGN_TOP;
    CLinkListNode m_childNode;
    int m_childPosition = 0;
};
