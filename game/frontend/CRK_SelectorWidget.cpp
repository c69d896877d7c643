/*
 * Draws a scroll bar from a page size, range and position, and runs a row of circles that works as
 * a level or an on/off choice. The selector owns its circles: init() builds them, and
 * setPosition() fills as many from the left as the position says. Keys and presses go through
 * Changed(), which also posts an event, while a direct setPosition() stays silent, so a screen can
 * set a selector without hearing from it.
 */
#include "game/frontend/CRK_SelectorWidget.h"

#include "platform/core/np_memory.h"
#include "ui/UIEvents.h"

namespace {

int16_t S16(int v) { return static_cast<int16_t>(v); }

}  // namespace

// --- CRK_SliderWidget ---

CRK_SliderWidget::CRK_SliderWidget() {
    m_classId = kClassId;
    m_width = WIDGET_WIDTH;
}

void CRK_SliderWidget::Layout() {
    m_contentWidth = WIDGET_WIDTH;
    m_contentHeight = kFill;
}

void CRK_SliderWidget::Paint() {
    const int h = m_rect.height;
    const int trackX = (WIDGET_WIDTH - LINE_WIDTH) / 2;
    CRK_MenuTools::FillColor(trackX, 0, trackX + LINE_WIDTH, h, LINE_COLOR);
    // No bar without something to scroll.
    if (m_page <= 0 || m_range <= 0) return;
    // The bar is to the track as the page is to the whole content: with h 200, page 100 and range
    // 300 it is 50 long, and position 150 puts its top at 75. The position is clamped so that the
    // bar stays on the track.
    const int len = static_cast<int>(static_cast<int64_t>(h) * m_page / (static_cast<int64_t>(m_page) + m_range));
    int position = m_position < 0 ? 0 : (m_position > m_range ? m_range : m_position);
    const int top = static_cast<int>(static_cast<int64_t>(h - len) * position / m_range);
    const int barX = (WIDGET_WIDTH - BAR_WIDTH) / 2;
    CRK_MenuTools::FillColor(barX, top, barX + BAR_WIDTH, top + len, BAR_COLOR);
}

// --- CRK_SelectorWidget ---

CRK_SelectorWidget::CRK_SelectorWidget() : CUIWidget(kClassId) {}

CRK_SelectorWidget::~CRK_SelectorWidget() { FreeCircles(); }

void CRK_SelectorWidget::FreeCircles() {
    for (int i = 0; i < m_count; ++i) {
        if (!m_circles[i]) continue;
        // Forgotten first, so that the circle's going reports to nobody.
        m_circles[i]->SetParent(nullptr);
        delete m_circles[i];
    }
    np_free(m_circles);
    m_circles = nullptr;
    m_count = 0;
}

void CRK_SelectorWidget::OnChildDestroyed(CWidget* child) {
    // The slot is emptied but keeps its place in the row; FreeCircles then does not delete the
    // circle a second time.
    for (int i = 0; i < m_count; ++i)
        if (m_circles[i] == child) m_circles[i] = nullptr;
}

void CRK_SelectorWidget::init(int n) {
    FreeCircles();
    m_position = 0;
    if (n > 0) m_circles = static_cast<CRK_ImageSetWidget**>(np_calloc(n, static_cast<int>(sizeof(void*))));
    if (m_circles) {
        m_count = n;
        // The images are chosen by the style in force at this call, empty first and filled second,
        // to match the states 0 and 1 that setPosition gives.
        const uint32_t ids[2] = {m_style == 1 ? kEmptyImage : kOtherEmptyImage,
                                 m_style == 1 ? kFilledImage : kOtherFilledImage};
        for (int i = 0; i < n; ++i) {
            CRK_ImageSetWidget* circle = new CRK_ImageSetWidget();
            if (!circle) continue;
            circle->setImages(ids, 2);
            circle->SetParent(this);
            m_circles[i] = circle;
        }
    }
    setPosition(0);
    OnSetNewLayout();
}

// Position 3 of 5 fills circles 0 to 2. The value is stored as given; the key and press handlers
// keep to 0 up to m_count.
void CRK_SelectorWidget::setPosition(int position) {
    m_position = position;
    for (int i = 0; i < m_count; ++i)
        if (m_circles[i]) m_circles[i]->setState(i < position ? 1 : 0);
    OnSetDirty();
}

void CRK_SelectorWidget::setGap(int gap) {
    m_gap = gap;
    OnSetNewLayout();
}

void CRK_SelectorWidget::Layout() {
    int circleW = 0, circleH = 0;
    for (int i = 0; i < m_count; ++i) {
        if (!m_circles[i]) continue;
        circleW = m_circles[i]->GetContentWidth();
        circleH = m_circles[i]->GetContentHeight();
        break;
    }
    // Four circles 20 wide with a gap of 5 take 95, so right alignment in a width of 120 starts at
    // 25. The first circle present sets the size for all.
    const int rowW = m_count > 0 ? (m_count - 1) * m_gap + m_count * circleW : 0;
    int x = (m_alignment & ALIGN_RIGHT) ? m_rect.width - rowW : 0;
    const int y = (m_rect.height - circleH) / 2;
    for (int i = 0; i < m_count; ++i) {
        if (m_circles[i]) {
            m_circles[i]->SetAlignment(ALIGN_LEFT);
            m_circles[i]->SetRect(CRectangle(S16(x), S16(y), S16(circleW), S16(circleH)));
        }
        x += circleW + m_gap;
    }
    m_contentWidth = rowW;
    m_contentHeight = circleH;
}

void CRK_SelectorWidget::onPaintBlinked() {
    for (int i = 0; i < m_count; ++i) {
        if (!m_circles[i]) continue;
        m_circles[i]->SetDirty();
        m_circles[i]->HandleRender();
    }
}

int CRK_SelectorWidget::OnUpdate(int) {
    if (!GetInteract()) return 0;
    OnSetDirty();
    return 1;
}

void CRK_SelectorWidget::Changed(int position) {
    // The position is set before the event goes out, as the event carries only the widget and not
    // the new value.
    setPosition(position);
    PostEvent(EVENT_WIDGET_OTHER, reinterpret_cast<uintptr_t>(this), 0);
}

int CRK_SelectorWidget::OnInputEvent(uint32_t id, uintptr_t, uintptr_t) {
    if (!GetInteract()) return 0;
    if (id == EVENT_UI_RIGHT) {
        if (m_position < m_count) Changed(m_position + 1);
        // At either end the key is still taken, but nothing changes and no event is posted.
        return 1;
    }
    if (id == EVENT_UI_LEFT) {
        if (m_position > 0) Changed(m_position - 1);
        return 1;
    }
    return 0;
}

int CRK_SelectorWidget::OnMouseEvent(uint32_t id, uintptr_t, uintptr_t pos) {
    if (id != EVENT_POINTER_PRESSED || !GetInteract()) return 0;
    for (int i = 0; i < m_count; ++i) {
        if (!m_circles[i]) continue;
        CRectangle clip;
        m_circles[i]->GetClipRect(clip);
        if (!CRectUtil::HitTest(clip, PointerX(pos), PointerY(pos))) continue;
        // A press on circle i fills up to and including it, so the lowest result is 1; only the
        // left key gets back to 0. Pressing the current last filled circle posts the event again.
        Changed(i + 1);
        return 1;
    }
    return 0;
}
