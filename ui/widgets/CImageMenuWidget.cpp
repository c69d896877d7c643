/*
 * Shows images in a grid of equal cells and lets the arrow events move a selection through it.
 * Layout derives the cell size from the largest image and the column count from the width; Paint
 * and OnInputEvent both place cells from those stored values, so they must agree on the same
 * arithmetic. Selecting sends an answer, and moving to a cell outside the visible part sends a
 * scroll notification. The images are held as plain pointers inside a CVector.
 */
#include "ui/widgets/CImageMenuWidget.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "ui/UIEvents.h"
#include "ui/widgets/SurfaceDrawing.h"

namespace {

using widgetdraw::SurfaceSize;

inline int16_t S16(int v) { return static_cast<int16_t>(v); }

}  // namespace

CImageMenuWidget::CImageMenuWidget() : CUIWidget(kImageMenuClassId) {}

ICRenderSurface* CImageMenuWidget::Image(int index) const {
    // Starts at 0 so that a lookup which stores nothing yields a null image.
    CVector::Value v = 0;
    m_images.Get(index, v);
    return reinterpret_cast<ICRenderSurface*>(v);
}

int CImageMenuWidget::Add(ICRenderSurface* image) {
    // A null image is refused and the list stays as it is, which keeps the cell indices free of
    // gaps.
    if (!image) return 1;
    const int result = m_images.Add(m_images.Size(), reinterpret_cast<CVector::Value>(image));
    OnSetNewLayout();
    return result;
}

void CImageMenuWidget::SetCellInset(int inset) {
    m_cellInset = inset;
    OnSetNewLayout();
}

void CImageMenuWidget::SetFrameWidth(int width) {
    m_frameWidth = width;
    OnSetNewLayout();
}

void CImageMenuWidget::SetMaxCellsPerRow(int cells) {
    m_maxCellsPerRow = cells;
    OnSetNewLayout();
}

void CImageMenuWidget::SetHighlightCursor(ICRenderSurface* cursor) {
    m_pHighlightCursor = cursor;
    OnSetDirty();
}

void CImageMenuWidget::SetSelectionIndex(int index) {
    const int last = m_images.Size() - 1;
    // The upper bound is applied first: for an empty list last is -1, and the second test brings
    // the index back to 0.
    if (index > last) index = last;
    if (index < 0) index = 0;
    m_selection = index;
    OnSetDirty();
}

void CImageMenuWidget::Layout() {
    const int count = m_images.Size();
    m_widest = m_highest = 0;
    for (int i = 0; i < count; ++i) {
        int w = 0, h = 0;
        SurfaceSize(Image(i), w, h);
        if (w > m_widest) m_widest = w;
        if (h > m_highest) m_highest = h;
    }
    const int cell = m_widest + 2 * m_cellInset;
    // Images 40 wide with an inset of 5 make cells of 50, so a width of 210 holds (210 - 5) / 50 =
    // 4 columns. Cells without width put everything in one row instead of dividing by 0.
    int columns = cell > 0 ? (m_rect.width - m_cellInset) / cell : count;
    // A maximum of 0 or less means no limit.
    if (m_maxCellsPerRow > 0 && m_maxCellsPerRow < columns) columns = m_maxCellsPerRow;
    if (columns > count) columns = count;
    // A widget narrower than one cell still shows a column rather than dividing
    // by none.
    if (columns < 1 && count > 0) columns = 1;
    m_columns = columns;
    // Rounds up so that a partly filled last row counts: 10 images in 4 columns need 3 rows.
    m_rows = columns > 0 ? (count + columns - 1) / columns : 0;
    m_contentWidth = kFill;
    m_contentHeight = (m_highest + 2 * m_cellInset) * m_rows;
}

void CImageMenuWidget::Paint() {
    if (!GetTransparent())
        CDrawUtil::Fill(0, 0, m_rect.width, m_rect.height, m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    // Besides skipping an empty grid, this protects the division and remainder by m_columns below.
    if (!g || m_columns < 1) return;
    const int cellW = m_widest + 2 * m_cellInset;
    const int cellH = m_highest + 2 * m_cellInset;
    const int x0 = GetHorizontalAlignedPosition(0, m_rect.width, cellW * m_columns);
    const int count = m_images.Size();
    // Centres a surface in the cell at x, y. With an inset of 5 and a widest image of 40, an image
    // 20 wide starts 5 + 20 - 10 = 15 from the cell's left side.
    auto drawCentred = [&](ICRenderSurface* s, int x, int y) {
        int w = 0, h = 0;
        SurfaceSize(s, w, h);
        g->PushTransform();
        g->Translate((m_cellInset + m_widest / 2 + x - w / 2) * 0x10000,
                     (m_cellInset + m_highest / 2 + y - h / 2) * 0x10000);
        g->Draw(*s, ICGraphics2d::Flip_None, nullptr);
        g->PopTransform();
    };
    for (int i = 0; i < count; ++i) {
        ICRenderSurface* image = Image(i);
        if (!image) continue;
        const int x = x0 + (i % m_columns) * cellW;
        const int y = (i / m_columns) * cellH;
        drawCentred(image, x, y);
        // The highlight appears only while the widget has focus, and is drawn after the image so
        // that it lies on top.
        if (i != m_selection || !GetFocus()) continue;
        if (m_pHighlightCursor)
            drawCentred(m_pHighlightCursor, x, y);
        else
            CDrawUtil::DrawFrame(
                CRectangle(S16(x), S16(y), S16(m_widest + 2 * m_frameWidth), S16(m_highest + 2 * m_frameWidth)),
                m_highlightColor, m_frameWidth, CDrawUtil::eDrawFrameFlags(0));
    }
}

int CImageMenuWidget::OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t) {
    if (id == EVENT_UI_SELECT || id == EVENT_UI_SOFTKEY_LEFT) {
        SendAnswer(WIDGET_NOTIFY_ACTIVATE, p1, reinterpret_cast<uintptr_t>(this));
        return 1;
    }
    // Images or limits may have changed since the last layout, and the moves below need the
    // current column count and cell height.
    HandleLayout();
    // At least 1, because the row of the new index is found by dividing by it.
    const int columns = m_columns > 0 ? m_columns : 1;
    int index = m_selection;
    switch (id) {
    case EVENT_UI_UP: index -= columns; break;
    case EVENT_UI_DOWN: index += columns; break;
    case EVENT_UI_LEFT: index -= 1; break;
    case EVENT_UI_RIGHT: index += 1; break;
    default: return 0;
    }
    // A move past either end stops at the last or first image: with 10 images in 4 columns, down
    // from 7 gives 11 and lands on 9.
    const int last = m_images.Size() - 1;
    if (index > last) index = last;
    if (index < 0) index = 0;
    // Nothing moved, so the event is reported as unhandled and the caller may use it otherwise.
    if (index == m_selection) return 0;
    m_selection = index;
    const int cellH = m_highest + 2 * m_cellInset;
    const int top = (index / columns) * cellH;
    const int bottom = top + cellH;
    CRectangle L;
    GetLocalDrawRect(L);
    // Asks for just enough scrolling to show the whole cell. With cells 50 high, a cell in row 2
    // spans 100 to 150; if 0 to 120 is visible, the request is 30 down.
    if (top < L.y)
        SendNotification(WIDGET_NOTIFY_SCROLL, WIDGET_SCROLL_UP, static_cast<uintptr_t>(L.y - top));
    else if (bottom > L.y + L.height)
        SendNotification(WIDGET_NOTIFY_SCROLL, WIDGET_SCROLL_DOWN, static_cast<uintptr_t>(bottom - (L.y + L.height)));
    OnSetDirty();
    return 1;
}

int CImageMenuWidget::OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2) {
    // The base class still sees the event, but its result is dropped and the event always counts
    // as unhandled.
    CUIWidget::OnMouseEvent(id, p1, p2);
    return 0;
}
