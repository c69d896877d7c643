/*
 * Provides a check item, an image beside a text label, and a group that stacks such items and
 * decides how they are checked. The item only holds its state and draws it; the checking rules
 * live in the group's OnInputEvent and MoveFocus, so direct calls to SetChecked bypass both the
 * mode and the limit. In menu mode the check follows the focus and selecting sends an answer, in
 * single mode selecting leaves one item checked, and otherwise it toggles the focused item. The
 * group asks its parent to scroll when the focused item lies outside the visible part.
 */
#include "ui/widgets/CSelectItemWidget.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "ui/UIEvents.h"
#include "ui/widgets/SurfaceDrawing.h"

namespace {

using widgetdraw::SurfaceSize;
using widgetdraw::DrawAt;

inline int16_t S16(int v) { return static_cast<int16_t>(v); }

}  // namespace

// --- CSelectItemWidget ---

CSelectItemWidget::CSelectItemWidget() : CUIWidget(kSelectItemClassId) { m_label.SetParent(this); }

void CSelectItemWidget::SetCheckedImage(ICRenderSurface* image) {
    m_pChecked = image;
    OnSetNewLayout();
}

void CSelectItemWidget::SetUncheckedImage(ICRenderSurface* image) {
    m_pUnchecked = image;
    OnSetNewLayout();
}

void CSelectItemWidget::SetImagePosition(eSelectItemWidgetImagePosition position) {
    m_imagePosition = position;
    OnSetNewLayout();
}

// A repaint is enough because Layout reserves room for the larger of the two images. Storing
// exactly 0 or 1 matters to GetNumCheckedItems, which adds the values up.
void CSelectItemWidget::SetChecked(unsigned char checked) {
    m_checked = checked ? 1 : 0;
    OnSetDirty();
}

void CSelectItemWidget::SetText(const char* text) {
    m_label.SetText(text);
    OnSetNewLayout();
}

void CSelectItemWidget::SetFont(const CFont* font) {
    m_label.SetFont(font);
    OnSetNewLayout();
}

void CSelectItemWidget::SetMaxLines(int lines) {
    m_label.SetMaxLines(lines);
    OnSetNewLayout();
}

// The label is a member with its own state, so the focus has to be copied to it by hand, as
// OnSetSelection does for the selection.
int CSelectItemWidget::OnSetFocus(unsigned char focus) {
    CUIWidget::OnSetFocus(focus);
    m_label.SetFocus(focus);
    return 1;
}

int CSelectItemWidget::OnSetSelection(unsigned char selection) {
    CUIWidget::OnSetSelection(selection);
    m_label.SetSelection(selection);
    return 1;
}

void CSelectItemWidget::Layout() {
    m_label.SetParent(this);
    m_label.m_backgroundColor = m_backgroundColor;
    m_label.m_foregroundColor = m_foregroundColor;
    m_label.m_highlightColor = m_highlightColor;
    m_label.m_alignment = m_alignment;
    const uint32_t copied = STYLE_FOCUSABLE | STYLE_SELECTABLE | STYLE_TRANSPARENT;
    // The three copied bits are cleared in the label and then taken from the item; its other style
    // bits stay as they were.
    m_label.m_style = (m_label.m_style & ~copied) | (m_style & copied);
    // The fields above were written directly, without setters, so the label is told explicitly
    // that its layout is out of date.
    m_label.OnSetNewLayout();

    int cw = 0, ch = 0, uw = 0, uh = 0;
    SurfaceSize(m_pChecked, cw, ch);
    SurfaceSize(m_pUnchecked, uw, uh);
    // The image column is as wide as the wider image, so the text does not shift when the state
    // changes. With images 16 and 12 wide the column is 16 and the narrower one starts at x 2.
    const int m = cw > uw ? cw : uw;
    // The label needs its width before its height can be asked for, since the text may break into
    // lines; the rectangle is set again below once the height is known.
    m_label.SetRect(CRectangle(S16(m), 0, S16(m_rect.width - m), m_rect.height));
    const int t = m_label.GetContentHeight();
    int r = ch > uh ? ch : uh;
    if (t > r) r = t;
    m_checkedX = m / 2 - cw / 2;
    m_checkedY = r / 2 - ch / 2;
    m_uncheckedX = m / 2 - uw / 2;
    m_uncheckedY = r / 2 - uh / 2;
    // The label is centred in the row: a row of 20 with text 14 high puts it at y 3.
    m_label.SetRect(CRectangle(S16(m), S16(r / 2 - t / 2), S16(m_rect.width - m), S16(t)));
    m_label.HandleLayout();
    m_contentWidth = kFill;
    m_contentHeight = r;
}

void CSelectItemWidget::Paint() {
    if (GetFocus())
        CDrawUtil::Fill(0, 0, m_rect.width, m_rect.height, m_highlightColor, ICGraphics2d::Primitive_Rectangles);
    else if (!GetTransparent())
        CDrawUtil::Fill(0, 0, m_rect.width, m_rect.height, m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
    if (m_checked)
        DrawAt(m_pChecked, m_checkedX, m_checkedY);
    else
        DrawAt(m_pUnchecked, m_uncheckedX, m_uncheckedY);
    m_label.SetDirty();
    m_label.HandleRender();
}

// Right checks and left unchecks instead of toggling, and both count as handled even when the
// state was already so.
int CSelectItemWidget::OnInputEvent(uint32_t id, uintptr_t, uintptr_t) {
    if (id == EVENT_UI_RIGHT || id == EVENT_UI_LEFT) {
        SetChecked(id == EVENT_UI_RIGHT);
        return 1;
    }
    return 0;
}

// --- CSelectItemGroupWidget ---

CSelectItemGroupWidget::CSelectItemGroupWidget() : CVerticalContainerWidget(kSelectItemGroupClassId) {}

// The class id is compared before the cast, so a null pointer or a child of another class gives
// null.
CSelectItemWidget* CSelectItemGroupWidget::Item(CUIWidget* w) const {
    return w && w->GetClassId() == CSelectItemWidget::kSelectItemClassId ? static_cast<CSelectItemWidget*>(w)
                                                                         : nullptr;
}

void CSelectItemGroupWidget::SetMode(eSIGWidgetMode mode) {
    m_mode = mode;
    OnSetNewLayout();
}

// Zero or less means no limit. Lowering it unchecks nothing; it is tested only when a selection is
// about to check another item.
void CSelectItemGroupWidget::SetMaxMultiSelectItems(int maximum) {
    m_maxChecked = maximum;
    OnSetNewLayout();
}

void CSelectItemGroupWidget::Add(CSelectItemWidget* item) {
    if (!item) return;
    // MoveFocus reaches only focusable children, so both abilities are switched on whatever the
    // caller had set.
    item->SetFocusable(1);
    item->SetSelectable(1);
    AddChild(item, m_addedCount);
    ++m_addedCount;
    OnSetNewLayout();
}

// The index counts children of every class. It gives null when it is out of range or when the
// child found there is not a select item.
CSelectItemWidget* CSelectItemGroupWidget::Find(int index) const {
    int i = 0;
    for (CUIWidget* c = GetFirstChild(); c; c = GetNextChild(c), ++i)
        if (i == index) return Item(c);
    return nullptr;
}

int CSelectItemGroupWidget::GetChecked(int index) const {
    const CSelectItemWidget* item = Find(index);
    return item ? item->GetChecked() : 0;
}

void CSelectItemGroupWidget::SetChecked(int index, unsigned char checked) {
    if (CSelectItemWidget* item = Find(index)) item->SetChecked(checked);
}

void CSelectItemGroupWidget::SetAllChecked(unsigned char checked) {
    for (CUIWidget* c = GetFirstChild(); c; c = GetNextChild(c))
        if (CSelectItemWidget* item = Item(c)) item->SetChecked(checked);
}

int CSelectItemGroupWidget::GetNumCheckedItems() const {
    int n = 0;
    for (CUIWidget* c = GetFirstChild(); c; c = GetNextChild(c))
        if (CSelectItemWidget* item = Item(c)) n += item->GetChecked();
    return n;
}

// Start with null and pass each result back in to walk the checked items in child order; null
// marks the end.
CSelectItemWidget* CSelectItemGroupWidget::GetNextCheckedItem(CSelectItemWidget* after) const {
    for (CUIWidget* c = after ? GetNextChild(after) : GetFirstChild(); c; c = GetNextChild(c))
        if (CSelectItemWidget* item = Item(c))
            if (item->GetChecked()) return item;
    return nullptr;
}

int CSelectItemGroupWidget::OnSetFocus(unsigned char focus) {
    CContainerWidget::OnSetFocus(focus);
    // In menu mode the focused item is also the checked one, so the check is set again here.
    if (m_mode == SIG_MODE_MENU)
        if (CSelectItemWidget* item = FocusedItem()) item->SetChecked(1);
    return 1;
}

// Needs a focused child, which OnInputEvent makes sure of. In menu mode the old item is unchecked
// before the focus moves and the new one checked at the end, which also restores the check if the
// focus stayed put.
int CSelectItemGroupWidget::MoveFocus(int forward) {
    if (m_mode == SIG_MODE_MENU)
        if (CSelectItemWidget* f = FocusedItem()) f->SetChecked(0);
    CRectangle L;
    GetLocalDrawRect(L);
    const int moved = SetFocusToNextFocusableWidget(m_pFocused, forward);
    int result = moved;
    // This is the item focused after the attempt, which is the old one if nothing further could
    // take the focus. Scrolling then still counts as handled, so a partly hidden last item can be
    // brought into view.
    const CRectangle& item = m_pFocused->GetRect();
    if (!forward && item.y < L.y) {
        // The amount is just the hidden overhang: with the visible part starting at 40 and the
        // item at 25, the parent is asked for 15.
        SendNotification(WIDGET_NOTIFY_SCROLL, WIDGET_SCROLL_UP, static_cast<uintptr_t>(L.y - item.y));
        result = 1;
    } else if (forward && item.y + item.height > L.y + L.height) {
        SendNotification(WIDGET_NOTIFY_SCROLL, WIDGET_SCROLL_DOWN,
                         static_cast<uintptr_t>(item.y + item.height - (L.y + L.height)));
        result = 1;
    } else if (!moved && m_wrap) {
        // Wrapping happens only when the focus could not move and the item is fully visible in
        // that direction. The search restarts without a starting widget, and the visible part is
        // read again before the distance is worked out. Going forward, the part hidden above is
        // scrolled back; going backward, a group 300 high with 100 visible asks for 200.
        SetFocusToNextFocusableWidget(nullptr, forward);
        GetLocalDrawRect(L);
        if (forward)
            SendNotification(WIDGET_NOTIFY_SCROLL, WIDGET_SCROLL_UP, static_cast<uintptr_t>(L.y));
        else
            SendNotification(WIDGET_NOTIFY_SCROLL, WIDGET_SCROLL_DOWN,
                             static_cast<uintptr_t>(m_rect.height - L.height));
        result = 1;
    }
    if (m_mode == SIG_MODE_MENU)
        if (CSelectItemWidget* f = FocusedItem()) f->SetChecked(1);
    return result;
}

int CSelectItemGroupWidget::OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) {
    // The container handles the event first, and the group acts only on what it leaves at 0.
    const int handled = CContainerWidget::OnInputEvent(id, p1, p2);
    if (handled) return handled;
    CSelectItemWidget* f = FocusedItem();
    if (!f) return 0;
    int result = 0;
    switch (id) {
    case EVENT_UI_SELECT:
    case EVENT_UI_SOFTKEY_LEFT:
        if (m_mode == SIG_MODE_MENU) {
            SendAnswer(WIDGET_NOTIFY_ACTIVATE, p1, reinterpret_cast<uintptr_t>(f));
        } else if (m_mode == SIG_MODE_SINGLE) {
            // All items are cleared before the focused one is set, so selecting an item that is
            // already checked leaves it checked.
            SetAllChecked(0);
            f->SetChecked(1);
        } else if (f->GetChecked()) {
            // Unchecking is tried before the limit is tested, so it works even when the group is
            // full. With a limit of 2 and two items checked, selecting a third changes nothing but
            // still counts as handled.
            f->SetChecked(0);
        } else if (m_maxChecked < 1 || GetNumCheckedItems() < m_maxChecked) {
            f->SetChecked(1);
        }
        result = 1;
        break;
    case EVENT_UI_UP: result = MoveFocus(0); break;
    case EVENT_UI_DOWN: result = MoveFocus(1); break;
    default: break;
    }
    if (result) OnSetDirty();
    return result;
}
