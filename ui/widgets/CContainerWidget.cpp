/*
 * Holds child widgets in a list sorted by position and carries layout, painting, focus and events
 * between them and their parent. A key event goes down to the focused child, and answers such as
 * activate or back climb up to the container without a parent, which posts them as applet events.
 * The vertical container stacks its children and shows a slider or arrows when they do not fit;
 * the layout widget docks them at the top and bottom and gives the rest to a fill child. Focus is
 * kept as one pointer per container and survives while the container itself is unfocused. Both
 * derived layouts place their children before restoring focus, since that choice depends on the
 * rectangles.
 */
#include "ui/widgets/CContainerWidget.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "ui/CGameLink.h"
#include "ui/UIEvents.h"
#include "ui/widgets/CSliderWidget.h"
#include "ui/widgets/CSoftkeyWidget.h"
#include "ui/widgets/SurfaceDrawing.h"

namespace {

using widgetdraw::SurfaceSize;
using widgetdraw::DrawAt;
using widgetdraw::TargetSize;

// Order callback for InsertSorted. It does not return 0: an existing child with an equal position
// is treated like one with a lower position.
int ByPosition(CLinkListNode* node, void* key) {
    const CUIWidget* existing = static_cast<const CUIWidget*>(node->GetData());
    const CUIWidget* added = static_cast<const CUIWidget*>(key);
    return existing->GetChildPosition() > added->GetChildPosition() ? -1 : 1;
}

inline int16_t S16(int v) { return static_cast<int16_t>(v); }

}  // namespace

// --- CContainerWidget ---

CContainerWidget::CContainerWidget(uint32_t classId) : CUIWidget(classId) {}

// The children are not owned, so they are only unlinked and not deleted. A child whose parent is
// another widget by now keeps that parent.
CContainerWidget::~CContainerWidget() {
    for (CLinkListNode* n = m_children.GetHead(); n;) {
        // Read before the node is cleared, because the walk could not continue from a cleared
        // node.
        CLinkListNode* next = n->GetNext();
        if (CUIWidget* w = WidgetOf(n)) {
            if (w->GetParent() == this) w->SetParent(nullptr);
        }
        n->Clear();
        n = next;
    }
    m_children.Clear();
}

CUIWidget* CContainerWidget::WidgetOf(CLinkListNode* node) {
    return node ? static_cast<CUIWidget*>(node->GetData()) : nullptr;
}

// The list node is part of the widget, so a widget can be in one list at a time and is taken out
// of its old list first. The position has to be set before the insertion, since ByPosition reads
// it from the child.
void CContainerWidget::AddChild(CUIWidget* child, int position) {
    if (!child) return;
    if (child->GetChildNode()->GetOwner()) child->GetChildNode()->RemoveFromList();
    child->SetParent(this);
    child->SetChildPosition(position);
    m_children.InsertSorted(&ByPosition, child->GetChildNode(), child);
}

// Only compares the pointer, so that focus does not stay on a widget that is going away.
void CContainerWidget::OnChildDestroyed(CWidget* child) {
    if (m_pFocused == child) m_pFocused = nullptr;
}

// Does nothing for null or for a widget in another list, so it may be called for a child that was
// never added.
void CContainerWidget::RemoveChild(CUIWidget* child) {
    if (!child || child->GetChildNode()->GetOwner() != &m_children) return;
    m_children.Remove(child->GetChildNode());
    child->SetParent(nullptr);
    if (m_pFocused == child) m_pFocused = nullptr;
}

CUIWidget* CContainerWidget::GetFirstChild() const { return WidgetOf(m_children.GetHead()); }
CUIWidget* CContainerWidget::GetLastChild() const { return WidgetOf(m_children.GetTail()); }

CUIWidget* CContainerWidget::GetNextChild(const CUIWidget* child) const {
    if (!child) return nullptr;
    return WidgetOf(const_cast<CUIWidget*>(child)->GetChildNode()->GetNext());
}

CUIWidget* CContainerWidget::GetPrevChild(const CUIWidget* child) const {
    if (!child) return nullptr;
    return WidgetOf(const_cast<CUIWidget*>(child)->GetChildNode()->GetPrev());
}

// If several children share an id, the first in position order is returned.
CUIWidget* CContainerWidget::GetChild(int id) const {
    for (CUIWidget* w = GetFirstChild(); w; w = GetNextChild(w))
        if (w->GetID() == id) return w;
    return nullptr;
}

CUIWidget* CContainerWidget::GetChildAtPosition(int position) const {
    for (CUIWidget* w = GetFirstChild(); w; w = GetNextChild(w))
        if (w->GetChildPosition() == position) return w;
    return nullptr;
}

void CContainerWidget::SetContentInset(int horizontal, int top, int bottom) {
    m_horizontalInset = horizontal;
    m_topInset = top;
    m_bottomInset = bottom;
    OnSetNewLayout();
}

void CContainerWidget::SetShrinkToFit(unsigned char horizontal, unsigned char vertical) {
    m_shrinkToFitH = horizontal;
    m_shrinkToFitV = vertical;
    OnSetNewLayout();
}

int CContainerWidget::IsWidgetFocusable(CUIWidget* w) const {
    return w && w->GetActive() && w->GetVisible() && w->GetFocusable();
}

// Being on screen says nothing about focus; callers that want a target for focus test
// IsWidgetFocusable as well.
int CContainerWidget::IsWidgetOnScreen(CUIWidget* w) const {
    if (!w || !w->GetActive() || !w->GetVisible()) return 0;
    CRectangle r;
    w->GetLocalDrawRect(r);
    return r.width > 0 && r.height > 0;
}

// Starts next to the given child, or at the first or last child when it is null. The search does
// not wrap around and gives null past the end.
CUIWidget* CContainerWidget::GetNextFocusableItem(CUIWidget* w, int forward) const {
    CUIWidget* c = w ? (forward ? GetNextChild(w) : GetPrevChild(w)) : (forward ? GetFirstChild() : GetLastChild());
    for (; c; c = forward ? GetNextChild(c) : GetPrevChild(c))
        if (IsWidgetFocusable(c)) return c;
    return nullptr;
}

CUIWidget* CContainerWidget::GetNextOnScreenItem(CUIWidget* w, int forward) const {
    CUIWidget* c = w ? (forward ? GetNextChild(w) : GetPrevChild(w)) : (forward ? GetFirstChild() : GetLastChild());
    for (; c; c = forward ? GetNextChild(c) : GetPrevChild(c))
        if (IsWidgetOnScreen(c)) return c;
    return nullptr;
}

// Moves focus to the given child. Null or a child that cannot take focus leaves the container with
// no focused child.
void CContainerWidget::SetFocusToWidget(CUIWidget* w) {
    if (m_pFocused) {
        CUIWidget* old = m_pFocused;
        // Cleared before the old child is told, so anything its handlers trigger no longer finds
        // it as the focused one.
        m_pFocused = nullptr;
        old->SetFocus(0);
        old->SetSelection(0);
    }
    if (IsWidgetFocusable(w)) {
        m_pFocused = w;
        // While the container is unfocused the child is only remembered; OnSetFocus and
        // OnSetSelection hand the state on later.
        if (GetFocus()) {
            w->SetFocus(1);
            w->SetSelection(1);
        }
    }
    OnSetDirty();
}

int CContainerWidget::SetFocusToNextFocusableWidget(CUIWidget* w, int forward) {
    CUIWidget* next = GetNextFocusableItem(w, forward);
    if (!next) return 0;
    SetFocusToWidget(next);
    return 1;
}

// Steps over children that are off screen or cannot take focus. From A, with a plain label B, an
// off-screen C and a focusable D after it, focus goes to D. When nothing qualifies, the present
// focus stays and 0 is returned.
int CContainerWidget::SetFocusToNextOnScreenFocusableWidget(CUIWidget* w, int forward) {
    for (CUIWidget* c = GetNextOnScreenItem(w, forward); c; c = GetNextOnScreenItem(c, forward)) {
        if (IsWidgetFocusable(c)) {
            SetFocusToWidget(c);
            return 1;
        }
    }
    return 0;
}

int CContainerWidget::PassEventToChildren(uint32_t id, uintptr_t p1, uintptr_t p2) {
    int any = 0;
    for (CUIWidget* c = GetFirstChild(); c;) {
        // Taken before the call, so a child may leave the list while handling the event. The
        // remaining children get the event even if one has handled it.
        CUIWidget* next = GetNextChild(c);
        if (c->HandleEvent(id, p1, p2)) any = 1;
        c = next;
    }
    return any;
}

int CContainerWidget::SoftkeyAllowed(unsigned char left) const {
    for (CUIWidget* c = GetFirstChild(); c; c = GetNextChild(c)) {
        // The class id is what makes the cast below valid. The first softkey bar found decides;
        // without one, neither answer is allowed.
        if (c->GetClassId() == CSoftkeyWidget::kSoftkeyClassId) {
            const CSoftkeyWidget* bar = static_cast<const CSoftkeyWidget*>(c);
            return left ? bar->HasLeft() : bar->HasRight();
        }
    }
    return 0;
}

bool CContainerWidget::ScrollsFor(const CWidget*) const { return true; }

// After the parent's call, ownX and ownY hold the parent's offset, which becomes the base here.
// With the parent at 20, a rectangle y of 10 and a scroll of 15, children are drawn from 15, but
// an asker that does not scroll gets 30. The asker is passed up unchanged so that each ancestor
// can make that decision.
void CContainerWidget::GetDrawOffset(CWidget* asker, CRectangle& root, int& parentX, int& parentY, int& ownX,
                                     int& ownY) {
    if (!m_pParent) {
        CUIWidget::GetDrawOffset(asker, root, parentX, parentY, ownX, ownY);
        return;
    }
    m_pParent->GetDrawOffset(asker, root, parentX, parentY, ownX, ownY);
    parentX = ownX;
    parentY = ownY;
    const bool scrolls = ScrollsFor(asker);
    ownX = parentX + m_rect.x - (scrolls ? m_scrollX : 0);
    ownY = parentY + m_rect.y - (scrolls ? m_scrollY : 0);
}

void CContainerWidget::Layout() {
    if (!m_pFocused) SetFocusToNextFocusableWidget(nullptr, 1);
    m_contentWidth = kFill;
    m_contentHeight = kFill;
}

void CContainerWidget::Paint() {
    // Filled before the translation below, so the background stays in place while the children
    // scroll.
    if (!GetTransparent())
        CDrawUtil::Fill(0, 0, m_rect.width, m_rect.height, m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g) return;
    g->PushTransform();
    g->Translate(-m_scrollX * 0x10000, -m_scrollY * 0x10000);
    for (CUIWidget* c = GetFirstChild(); c; c = GetNextChild(c)) {
        // The background may just have covered the children, so each is marked dirty and rendered
        // again.
        c->SetDirty();
        c->HandleRender();
    }
    g->PopTransform();
}

int CContainerWidget::OnUpdate(int ms) {
    int any = 0;
    // The bitwise or keeps the call from being skipped, so each child is updated even after one
    // has reported a change.
    for (CUIWidget* c = GetFirstChild(); c; c = GetNextChild(c)) any |= c->HandleUpdate(ms);
    return any;
}

int CContainerWidget::OnSetFocus(unsigned char focus) {
    CUIWidget::OnSetFocus(focus);
    // Children other than the focused one get 0, so at most one shows focus. m_pFocused itself is
    // left alone and gets focus back when the container does.
    for (CUIWidget* c = GetFirstChild(); c; c = GetNextChild(c)) c->SetFocus(c == m_pFocused ? focus : 0);
    return 1;
}

int CContainerWidget::OnSetSelection(unsigned char selection) {
    CUIWidget::OnSetSelection(selection);
    for (CUIWidget* c = GetFirstChild(); c; c = GetNextChild(c)) c->SetSelection(c == m_pFocused ? selection : 0);
    return 1;
}

int CContainerWidget::OnKeyEvent(uint32_t id, uintptr_t p1, uintptr_t p2) {
    CUIWidget* f = m_pFocused;
    if (!f || !f->GetActive() || !f->GetVisible()) return 0;
    const int r = f->HandleEvent(id, p1, p2);
    if (r) OnSetDirty();
    return r;
}

// The qualified call bypasses virtual dispatch, so an override of OnKeyEvent in a derived class is
// not used here.
int CContainerWidget::OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) { return CContainerWidget::OnKeyEvent(id, p1, p2); }

int CContainerWidget::OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t pos) {
    if (!TakesPointerAt(pos)) return 0;
    int result = 0;
    if (id == EVENT_POINTER_PRESSED) {
        for (CUIWidget* c = GetFirstChild(); c; c = GetNextChild(c)) {
            // A press stops at the first child that handles it. That child takes focus if it can;
            // otherwise the press ends there but 0 is returned. Other pointer events go to all
            // children, so one that was pressed also hears of a release elsewhere.
            if (c->HandleEvent(id, p1, pos)) {
                if (c->GetFocusable()) {
                    SetFocusToWidget(c);
                    result = 1;
                }
                break;
            }
        }
    } else {
        result = PassEventToChildren(id, p1, pos);
    }
    OnSetDirty();
    return result;
}

int CContainerWidget::OnNotification(eWidgetNotification n, uintptr_t a, uintptr_t b) {
    switch (n) {
    case WIDGET_NOTIFY_NEW_LAYOUT: return OnSetNewLayout();
    case WIDGET_NOTIFY_DIRTY: return OnSetDirty();
    case WIDGET_NOTIFY_SCROLL: return OnScrollRequest(static_cast<eWidgetScrollDir>(a), static_cast<int>(b));
    case WIDGET_NOTIFY_ACTIVATE:
    case WIDGET_NOTIFY_BACK:
    case WIDGET_NOTIFY_OTHER:
        // A container with a parent passes these on, so only the top of the tree turns them into
        // posted events.
        if (m_pParent) {
            SendNotification(n, a, b);
        } else if (n == WIDGET_NOTIFY_ACTIVATE) {
            // A screen answers activated only when its bar shows a left softkey,
            // and back only when it shows a right one.
            if (SoftkeyAllowed(1)) PostEvent(EVENT_WIDGET_ACTIVATED, a, b);
        } else if (n == WIDGET_NOTIFY_BACK) {
            if (SoftkeyAllowed(0)) PostEvent(EVENT_WIDGET_BACK, a, b);
        } else {
            PostEvent(EVENT_WIDGET_OTHER, a, b);
        }
        return 0;
    default: return 0;
    }
}

// The children hear of the change first. Focus and scroll are then dropped, as they belong to the
// old geometry, and the next layout picks a focus again.
int CContainerWidget::OnRenderSurfaceChanged() {
    PassEventToChildren(EVENT_RENDER_SURFACE_CHANGED, 0, 0);
    m_pFocused = nullptr;
    m_scrollX = 0;
    m_scrollY = 0;
    OnSetNewLayout();
    return 1;
}

// Brings the children's flags back in line with the focus pointer. They are all cleared first,
// because OnRenderSurfaceChanged drops the pointer without telling the child. With no focused
// child, the first one on screen that can take focus is chosen.
void RestoreContainerFocus(CContainerWidget& container) {
    for (CUIWidget* c = container.GetFirstChild(); c; c = container.GetNextChild(c)) {
        c->SetFocus(0);
        c->SetSelection(0);
    }
    if (CUIWidget* f = container.GetFocusWidget()) {
        if (container.GetFocus()) {
            f->SetFocus(1);
            f->SetSelection(1);
        }
    } else {
        container.SetFocusToNextOnScreenFocusableWidget(nullptr, 1);
    }
}

// --- CVerticalContainerWidget ---

CVerticalContainerWidget::CVerticalContainerWidget(uint32_t classId) : CContainerWidget(classId) {}

// The slider is not in the child list, so the base destructor would leave its parent pointer set.
CVerticalContainerWidget::~CVerticalContainerWidget() {
    if (m_pSlider && m_pSlider->GetParent() == this) m_pSlider->SetParent(nullptr);
}

// Slider and arrows exclude each other; setting one kind drops the other.
void CVerticalContainerWidget::SetSlider(CSliderWidget* slider) {
    m_pSlider = slider;
    m_pUpArrow = m_pDownArrow = nullptr;
    OnSetNewLayout();
}

void CVerticalContainerWidget::SetScrollArrows(ICRenderSurface* up, ICRenderSurface* down) {
    m_pUpArrow = up;
    m_pDownArrow = down;
    m_pSlider = nullptr;
    OnSetNewLayout();
}

void CVerticalContainerWidget::OnChildDestroyed(CWidget* child) {
    CContainerWidget::OnChildDestroyed(child);
    if (child == m_pSlider) m_pSlider = nullptr;
}

// The second test matters when no slider is set: a null asker would otherwise equal the null
// slider and count as not scrolling.
bool CVerticalContainerWidget::ScrollsFor(const CWidget* asker) const {
    // The slider shows the scroll; it does not move with it.
    return asker != m_pSlider || !m_pSlider;
}

int CVerticalContainerWidget::ArrowHeight(ICRenderSurface* arrow) const {
    int w = 0, h = 0;
    SurfaceSize(arrow, w, h);
    return h;
}

// Stacks the children downwards from startY and returns the bottom of the last one placed. With
// endOnOverflow it stops at the first child that passes the inner height, provided a slider or
// both arrows are there to show it. With an inner height of 200 and children of 90, the third
// reaches 270, sets m_overflow and ends the pass.
int CVerticalContainerWidget::LayoutChildren(int startY, bool endOnOverflow) {
    int targetW = 0, targetH = 0;
    TargetSize(targetW, targetH);
    const int inner = m_rect.height - m_topInset - m_bottomInset;
    const bool hasIndicator = m_pSlider || (m_pUpArrow && m_pDownArrow);
    int y = startY;
    for (CUIWidget* c = GetFirstChild(); c; c = GetNextChild(c)) {
        int w = m_rect.width - 2 * m_horizontalInset;
        int h = inner;
        if (m_overflow) {
            if (m_pSlider)
                w -= m_pSlider->GetWidth();
            else if (m_pDownArrow)
                h -= m_arrowGap + ArrowHeight(m_pDownArrow);
        }
        // The child gets its width first, because its content height may depend on it; the second
        // SetRect then applies the real height.
        c->SetRect(CRectangle(S16(m_horizontalInset), S16(y), S16(w), S16(h)));
        int ch = c->GetContentHeight();
        // A negative height means the child wants to fill, which has no limit in a scrolling
        // stack, so it gets three quarters of the target, such as 240 of 320.
        if (ch < 0) ch = targetH * 3 / 4;
        c->SetRect(CRectangle(S16(m_horizontalInset), S16(y), S16(w), S16(ch)));
        y += ch;
        if (endOnOverflow && hasIndicator && y > inner) {
            m_overflow = 1;
            break;
        }
    }
    return y;
}

void CVerticalContainerWidget::Layout() {
    int targetW = 0, targetH = 0;
    TargetSize(targetW, targetH);
    m_arrowGap = static_cast<int>(targetH / kArrowGapDivisor);
    m_overflow = 0;

    // The first pass finds out whether the children overflow. The second places them for good, now
    // with room left for the slider or the up arrow.
    int total = LayoutChildren(m_topInset, true) + m_bottomInset;
    int start = m_topInset;
    if (m_overflow && m_pUpArrow) start += m_arrowGap + ArrowHeight(m_pUpArrow);
    // Alignment applies only when everything fits. After an overflow the first total is cut short
    // and must not be used for it.
    if (!m_overflow) start += GetVerticalAlignedPosition(0, m_rect.height, total);
    total = LayoutChildren(start, false) + m_bottomInset;

    if (m_pSlider) {
        // The parent link lets the slider work out its draw offset through this container, where
        // ScrollsFor exempts it from the scroll.
        m_pSlider->SetParent(this);
        m_pSlider->SetFocusable(0);
        m_pSlider->SetSelectable(0);
        if (m_overflow) {
            m_pSlider->SetActive(1);
            m_pSlider->SetVisible(1);
            const int sw = m_pSlider->GetWidth();
            m_pSlider->SetRect(CRectangle(S16(m_rect.width - sw), S16(m_topInset), S16(sw),
                                          S16(m_rect.height - m_topInset - m_bottomInset)));
            m_pSlider->HandleLayout();
        } else {
            m_pSlider->SetActive(0);
            m_pSlider->SetVisible(0);
        }
    }
    RestoreContainerFocus(*this);
    m_contentWidth = kFill;
    // The extra height lengthens the scroll range that Paint gives to the slider.
    m_contentHeight = total + (m_overflow && m_pSlider ? CGameLink::GetMenuToolImageHeight() : 0);
}

// The indicators are drawn after the base has restored its transform, so they do not scroll with
// the children.
void CVerticalContainerWidget::Paint() {
    CContainerWidget::Paint();
    if (!m_overflow) return;
    if (m_pSlider) {
        m_pSlider->SetSlider(m_scrollY, m_contentHeight - m_rect.height, m_rect.height);
        m_pSlider->HandleLayout();
        m_pSlider->SetDirty();
        m_pSlider->HandleRender();
        return;
    }
    int upW = 0, upH = 0, downW = 0, downH = 0;
    SurfaceSize(m_pUpArrow, upW, upH);
    SurfaceSize(m_pDownArrow, downW, downH);
    if (m_pUpArrow && m_scrollY > 0) DrawAt(m_pUpArrow, (m_rect.width - upW) >> 1, 0);
    if (m_pDownArrow) {
        // What is still hidden below. With content 400, gap 5, both arrows 10 high and a view of
        // 300, this is 130 at scroll 0, and the down arrow disappears once the scroll reaches 130.
        const int below = m_contentHeight + m_arrowGap + downH + (m_pUpArrow ? m_arrowGap + upH : 0) - m_scrollY -
                          m_rect.height;
        if (below > 0) DrawAt(m_pDownArrow, (m_rect.width - downW) >> 1, m_rect.height - downH - m_arrowGap);
    }
}

// --- CLayoutWidget ---

CLayoutWidget::CLayoutWidget() : CContainerWidget(kLayoutClassId) {}

// The second top and fill positions hold one widget each, so a new one replaces the old, and null
// just empties the slot. Top and bottom can take several.
void CLayoutWidget::Add(CUIWidget* widget, eLayoutWidgetPosition position) {
    if (position == LAYOUT_POSITION_SECOND_TOP || position == LAYOUT_POSITION_FILL) {
        CUIWidget*& slot = position == LAYOUT_POSITION_SECOND_TOP ? m_pSecondTop : m_pFill;
        if (slot) RemoveChild(slot);
        slot = widget;
    }
    AddChild(widget, position);
    OnSetNewLayout();
}

void CLayoutWidget::OnChildDestroyed(CWidget* child) {
    CContainerWidget::OnChildDestroyed(child);
    if (child == m_pSecondTop) m_pSecondTop = nullptr;
    if (child == m_pFill) m_pFill = nullptr;
}

CUIWidget* CLayoutWidget::GetFirstChild(eLayoutWidgetPosition position) const {
    for (CUIWidget* c = GetFirstChild(); c; c = GetNextChild(c))
        if (c->GetChildPosition() == position) return c;
    return nullptr;
}

CUIWidget* CLayoutWidget::GetNextChild(const CUIWidget* w, eLayoutWidgetPosition position) const {
    for (CUIWidget* c = GetNextChild(w); c; c = GetNextChild(c))
        if (c->GetChildPosition() == position) return c;
    return nullptr;
}

CUIWidget* CLayoutWidget::GetPrevChild(const CUIWidget* w, eLayoutWidgetPosition position) const {
    for (CUIWidget* c = GetPrevChild(w); c; c = GetPrevChild(c))
        if (c->GetChildPosition() == position) return c;
    return nullptr;
}

// Hands out the free rectangle R section by section, with fill last because it takes what the
// others leave. Without insets, a height of 320, a top child of 20 and a bottom child of 30 put
// the bottom one at 290 and leave the fill child 20 to 290.
void CLayoutWidget::Layout() {
    CRectangle R(S16(m_horizontalInset), S16(m_topInset), S16(m_rect.width - 2 * m_horizontalInset),
                 S16(m_rect.height - 2 * m_bottomInset));
    const eLayoutWidgetPosition order[] = {LAYOUT_POSITION_TOP, LAYOUT_POSITION_SECOND_TOP, LAYOUT_POSITION_BOTTOM,
                                           LAYOUT_POSITION_FILL};
    for (eLayoutWidgetPosition section : order) {
        for (CUIWidget* c = GetFirstChild(section); c; c = GetNextChild(c, section)) {
            const int x = R.x + m_horizontalInset;
            const int w = R.width - 2 * m_horizontalInset;
            const int avail = R.height > 0 ? R.height : 0;
            int h = R.height;
            if (section != LAYOUT_POSITION_FILL) {
                // Offers the child all the space left before asking for its height; a negative
                // answer takes all of it.
                c->SetRect(CRectangle(S16(x), R.y, S16(w), S16(avail)));
                h = c->GetContentHeight();
                if (h < 0) h = avail;
            }
            const int y = section == LAYOUT_POSITION_BOTTOM ? R.y + R.height - h : R.y;
            const CRectangle placed =
                CRectUtil::Intersect(CRectangle(S16(x), S16(y), S16(w), S16(h)), R);
            if (placed.width > 0 && placed.height > 0) {
                c->SetActive(1);
                c->SetRect(placed);
            } else {
                // A child without any room is made inactive, which also keeps it from getting
                // focus or key events. A later layout with enough room activates it again.
                c->SetActive(0);
            }
            // A bottom child only shortens the free area, while the others also move its start
            // down.
            if (section != LAYOUT_POSITION_BOTTOM) R.y = S16(R.y + h);
            R.height = S16(R.height - h);
        }
    }
    // Runs after all rectangles are final, and before focus is restored, which looks at what is on
    // screen.
    for (CUIWidget* c = GetFirstChild(); c; c = GetNextChild(c)) c->HandleLayout();
    RestoreContainerFocus(*this);
    m_contentWidth = kFill;
    m_contentHeight = kFill;
}

// Offers the event to the second top child, then to the focused child, and acts on it itself only
// if both decline. A second top child that can take focus is left out of the first step, as it
// gets events by being focused.
int CLayoutWidget::OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) {
    CUIWidget* second = m_pSecondTop;
    if (second && second->GetActive() && second->GetVisible() && !second->GetFocusable()) {
        if (const int r = second->HandleEvent(id, p1, p2)) {
            OnSetDirty();
            return r;
        }
    }
    // Read after the second top child has had its turn, since its handler may have changed the
    // focus.
    CUIWidget* f = m_pFocused;
    if (f && f->GetActive() && f->GetVisible()) {
        if (const int r = f->HandleEvent(id, p1, p2)) {
            OnSetDirty();
            return r;
        }
    }
    int result = 0;
    switch (id) {
    case EVENT_UI_SELECT:
    case EVENT_UI_SOFTKEY_LEFT: {
        // The answer names the focused child only if it is also selected, and otherwise the layout
        // itself.
        CUIWidget* answer = f && f->GetActive() && f->GetVisible() && f->GetSelection() ? f : this;
        SendAnswer(WIDGET_NOTIFY_ACTIVATE, p1, reinterpret_cast<uintptr_t>(answer));
        result = 1;
        break;
    }
    // At either end of the list the result is 0 and focus stays, so the caller sees the key as
    // unhandled.
    case EVENT_UI_UP: result = SetFocusToNextOnScreenFocusableWidget(f, 0); break;
    case EVENT_UI_DOWN: result = SetFocusToNextOnScreenFocusableWidget(f, 1); break;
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
