/*
 * Shows a row of widgets one page apart and slides the view from one to its neighbour. Keys, arrow
 * presses and drags all end in startTransition, which picks the target and starts the clock;
 * OnUpdate then turns the clock into a scroll position until the target becomes the selection.
 * Painting and GetDrawOffset both use an element's position minus that scroll, so the offset
 * reported for a child matches where it is drawn. Elements and unlocked flags are parallel lists
 * by index, and an element slot may be null.
 */
#include "game/frontend/CRK_HorizontalContainerWidget.h"

#include "game/frontend/CRK_FrontendUtil.h"

#include "graphics/render2d/ICGraphics2d.h"
#include "ui/UIEvents.h"

namespace {

// The arrow area is the previous arrow and this much room beside it.
const int kArrowAreaExtra = 40;

int16_t S16(int v) { return static_cast<int16_t>(v); }

}  // namespace

CRK_HorizontalContainerWidget::CRK_HorizontalContainerWidget() : CUIWidget(kClassId) {
    m_pPrevious = CRK_FrontendUtil::CreateImage(kPreviousArrowImage, true);
    m_pNext = CRK_FrontendUtil::CreateImage(kNextArrowImage, true);
    m_pLock = CRK_FrontendUtil::CreateImage(kLockImage, true);
    int w = 0;
    // The previous arrow alone sizes both arrow areas: an image 60 wide gives an area of 100 on
    // either side.
    CRK_FrontendUtil::ImageSize(m_pPrevious, w, m_arrowH);
    m_arrowAreaW = w + kArrowAreaExtra;
}

CRK_HorizontalContainerWidget::~CRK_HorizontalContainerWidget() {
    // An element that has since been given another parent keeps it, and a destroyed one is already
    // null here.
    for (int i = 0; i < m_elements.size(); ++i)
        if (m_elements[i] && m_elements[i]->GetParent() == this) m_elements[i]->SetParent(nullptr);
    CRK_FrontendUtil::ReleaseImage(kPreviousArrowImage, m_pPrevious);
    CRK_FrontendUtil::ReleaseImage(kNextArrowImage, m_pNext);
    CRK_FrontendUtil::ReleaseImage(kLockImage, m_pLock);
}

void CRK_HorizontalContainerWidget::addWidget(CWidget* widget, bool unlocked) {
    if (!widget) return;
    const int added = m_elements.size();
    m_elements.addElement(widget);
    // Success is judged by the new size. If the flag cannot be added, the element is taken out
    // again, so both lists keep the same length.
    if (m_elements.size() != added + 1) return;
    m_unlocked.addElement(unlocked ? 1 : 0);
    if (m_unlocked.size() != added + 1) {
        m_elements.removeElementAt(added);
        return;
    }
    widget->SetParent(this);
    m_count = added + 1;
    OnSetNewLayout();
}

void CRK_HorizontalContainerWidget::setElementsCount(int n) {
    const int added = m_elements.size();
    if (n > added) n = added;
    // Zero is kept for an empty list only: with 4 added, 9 becomes 4 and -2 becomes 1.
    if (n < 1) n = added < 1 ? 0 : 1;
    if (n == m_count) return;
    m_count = n;
    // A step under way towards an element that goes ends where it stands.
    if (m_clock != kIdle && m_target >= n) m_clock = kIdle;
    if (m_selected >= n || m_target >= n) setSelected(n > 0 ? n - 1 : 0);
    OnSetDirty();
}

void CRK_HorizontalContainerWidget::OnChildDestroyed(CWidget* child) {
    // The slot is emptied, not removed, so the other elements keep their index, their unlocked
    // flag and their place in the row.
    for (int i = 0; i < m_elements.size(); ++i)
        if (m_elements[i] == child) m_elements[i] = nullptr;
}

void CRK_HorizontalContainerWidget::setUnlocked(int index, bool unlocked) {
    if (index < 0 || index >= m_elements.size()) return;
    m_unlocked[index] = unlocked ? 1 : 0;
    OnSetDirty();
}

bool CRK_HorizontalContainerWidget::isUnlocked(int index) const {
    return index >= 0 && index < m_elements.size() && m_unlocked[index] != 0;
}

void CRK_HorizontalContainerWidget::setSelected(int index) {
    // Cancels a step under way and jumps without a slide; unlike startTransition it posts no
    // event. The index is taken as given, so callers keep it in range.
    m_clock = kIdle;
    m_selected = m_target = index;
    m_scroll = getElementPosition(index);
    OnSetDirty();
}

int CRK_HorizontalContainerWidget::getSelected() const { return m_clock != kIdle ? m_target : m_selected; }

int CRK_HorizontalContainerWidget::getSelectedId() const {
    const int i = getSelected();
    return i >= 0 && i < m_count && m_elements[i] ? m_elements[i]->GetID() : -1;
}

int CRK_HorizontalContainerWidget::getElementPosition(int index) const {
    // A page is the whole widget's width, not the element's, plus the gap: at width 800, element 2
    // sits at 1700.
    return index * (m_rect.width + ELEMENTS_DISTANCE);
}

void CRK_HorizontalContainerWidget::Layout() {
    // All elements get the same rectangle between the arrow areas (800 wide with areas of 100
    // leaves 600); their places in the row come in only as a draw offset.
    m_elementW = m_rect.width - 2 * m_arrowAreaW;
    if (m_elementW < 0) m_elementW = 0;
    const int h = m_rect.height > 0 ? m_rect.height : 0;
    int tallest = 0;
    for (int i = 0; i < m_elements.size(); ++i) {
        CWidget* element = m_elements[i];
        if (!element) continue;
        element->SetRect(CRectangle(S16(m_arrowAreaW), 0, S16(m_elementW), S16(h)));
        const int eh = element->GetContentHeight();
        if (eh > tallest) tallest = eh;
    }
    m_contentWidth = kFill;
    m_contentHeight = tallest;
}

void CRK_HorizontalContainerWidget::startTransition(bool next) {
    if (m_clock != kIdle || !GetInteract()) return;
    // An empty row stops here too: 0 >= -1 for next, 0 <= 0 for previous.
    if (next ? m_selected >= m_count - 1 : m_selected <= 0) return;
    m_target = m_selected + (next ? 1 : -1);
    m_clock = 0;
    // Posted once target and clock are set, because getSelected answers with the target only while
    // the clock runs.
    PostEvent(EVENT_WIDGET_OTHER, reinterpret_cast<uintptr_t>(this), 0);
}

int CRK_HorizontalContainerWidget::OnUpdate(int ms) {
    if (m_clock == kIdle) {
        // Recomputed even when idle, since element positions change with the widget's width.
        m_scroll = getElementPosition(m_selected);
    } else {
        m_clock += ms;
        if (m_clock < TRANSITION_TIME) {
            const int from = getElementPosition(m_selected);
            const int to = getElementPosition(m_target);
            const int f = CRK_FrontendUtil::EaseFraction(m_clock, TRANSITION_TIME);
            // f counts in 65536ths and the product is widened to 64 bits before the shift. Half
            // way from 850 to 1700: 850 + (32768 * 850 >> 16) = 1275.
            m_scroll = from + static_cast<int>((static_cast<int64_t>(f) * (to - from)) >> 16);
        } else {
            m_clock = kIdle;
            m_selected = m_target;
            m_scroll = getElementPosition(m_selected);
        }
    }
    OnSetDirty();
    return 1;
}

int CRK_HorizontalContainerWidget::OnInputEvent(uint32_t id, uintptr_t, uintptr_t) {
    if (!GetInteract() || (id != EVENT_UI_RIGHT && id != EVENT_UI_LEFT)) return 0;
    // The key counts as handled even if no step starts, at either end or during a transition.
    startTransition(id == EVENT_UI_RIGHT);
    return 1;
}

int CRK_HorizontalContainerWidget::OnMouseEvent(uint32_t id, uintptr_t, uintptr_t pos) {
    if (id == EVENT_POINTER_RELEASED) {
        // Comes before the interact test, so a drag start is forgotten even if the focus went away
        // meanwhile; -1 means no drag.
        m_dragX = m_dragY = -1;
        return 0;
    }
    if (!GetInteract()) return 0;
    const int x = PointerX(pos), y = PointerY(pos);
    CRectangle clip;
    GetClipRect(clip);
    if (id == EVENT_POINTER_PRESSED) {
        // The arrow rectangles are rebuilt from the clip rectangle, which the pointer is compared
        // with. They are only as tall as the arrow, so a press above or below it is not taken.
        const int arrowY = clip.y + (clip.height - m_arrowH) / 2;
        const CRectangle between(S16(clip.x + m_arrowAreaW), clip.y, S16(clip.width - 2 * m_arrowAreaW), clip.height);
        const CRectangle previous(clip.x, S16(arrowY), S16(m_arrowAreaW), S16(m_arrowH));
        const CRectangle next(S16(clip.x + clip.width - m_arrowAreaW), S16(arrowY), S16(m_arrowAreaW), S16(m_arrowH));
        if (CRectUtil::HitTest(between, x, y)) {
            m_dragX = x;
            m_dragY = y;
            return 1;
        }
        if (CRectUtil::HitTest(previous, x, y)) {
            startTransition(false);
            return 1;
        }
        if (CRectUtil::HitTest(next, x, y)) {
            startTransition(true);
            return 1;
        }
        return 0;
    }
    if (id == EVENT_POINTER_DRAGGED && m_dragX >= 0) {
        // A drag to the right goes to the previous element, one to the left to the next. The start
        // point stays where the press was, so a pointer still held to one side when a step ends
        // starts another with its next drag event.
        if (x > m_dragX) {
            startTransition(false);
        } else if (x < m_dragX) {
            startTransition(true);
        } else {
            m_dragX = x;
            m_dragY = y;
        }
        return 1;
    }
    return 0;
}

int CRK_HorizontalContainerWidget::ElementOf(const CWidget* widget) const {
    while (widget && widget->GetParent() != this) widget = widget->GetParent();
    if (!widget) return -1;
    for (int i = 0; i < m_elements.size(); ++i)
        if (m_elements[i] == widget) return i;
    return -1;
}

void CRK_HorizontalContainerWidget::GetDrawOffset(CWidget* asker, CRectangle& root, int& parentX, int& parentY,
                                                  int& ownX, int& ownY) {
    CUIWidget::GetDrawOffset(asker, root, parentX, parentY, ownX, ownY);
    // The carousel itself does not shift, only its elements and whatever is inside them.
    if (asker == this) return;
    const int i = ElementOf(asker);
    if (i >= 0) ownX += getElementPosition(i) - m_scroll;
}

void CRK_HorizontalContainerWidget::onPaintBlinked() {
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g) return;
    int nextW = 0, nextH = 0;
    CRK_FrontendUtil::ImageSize(m_pNext, nextW, nextH);
    int lockW = 0, lockH = 0;
    CRK_FrontendUtil::ImageSize(m_pLock, lockW, lockH);
    const int arrowY = (m_rect.height - m_arrowH) / 2;
    for (int i = 0; i < m_count; ++i) {
        m_drawOffset = getElementPosition(i) - m_scroll;
        g->PushTransform();
        // The offset goes in as 16.16 fixed point; multiplying also works for the negative offsets
        // of elements left of the view. The arrows are drawn inside this transform, so they slide
        // along with their element.
        g->Translate(m_drawOffset * 0x10000, 0);
        // The arrows are left out at the same ends where startTransition refuses to step.
        if (i > 0) CRK_MenuTools::DrawImageAt(m_pPrevious, ARROW_INSET, arrowY);
        if (i < m_count - 1) CRK_MenuTools::DrawImageAt(m_pNext, m_rect.width - m_arrowAreaW + ARROW_INSET, arrowY);
        if (CWidget* element = m_elements[i]) {
            element->SetDirty();
            element->HandleRender();
            if (!m_unlocked[i]) {
                // Drawn after the element to lie on top of it, and centred in its rectangle, which
                // the transform moves along.
                const CRectangle& r = element->GetRect();
                CRK_MenuTools::DrawImageAt(m_pLock, r.x + (r.width - lockW) / 2, r.y + (r.height - lockH) / 2);
            }
        }
        g->PopTransform();
    }
    m_drawOffset = 0;
}
