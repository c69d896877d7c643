/*
 * Lays out child widgets in a grid or inside one frame, and forwards painting, updates and events
 * to them. Setters that change the geometry call OnSetNewLayout; the table's Layout then settles
 * column widths, row heights and final rectangles in that order. Both containers leave a content
 * size behind, which is what a parent table or frame measures, so they can be nested. Children are
 * referenced, not owned: the parent link is cleared when a child is replaced or the container
 * goes, and OnChildDestroyed drops the pointer to a child that goes first.
 */
#include "game/frontend/CRK_TableWidget.h"

#include "game/CRK_MenuTools.h"
#include "game/frontend/CRK_FrontendUtil.h"

#include "graphics/render2d/ICGraphics2d.h"
#include "platform/core/np_memory.h"

namespace {

const uint32_t kDebugGridColor = 0xFFFF00FFu;

// Narrows to the 16-bit values the rectangles are built from. It does not clamp, so a value must
// already lie within -32768 to 32767.
int16_t S16(int v) { return static_cast<int16_t>(v); }
int NonNegative(int v) { return v > 0 ? v : 0; }

// The memory must come zeroed: that is what makes new cells null and new rows not fixed. A count
// of 0 or less gives null.
template <typename T>
T* AllocateArray(int n) {
    return n > 0 ? static_cast<T*>(np_calloc(n, static_cast<int>(sizeof(T)))) : nullptr;
}

}  // namespace

// --- CRK_TableWidget ---

CRK_TableWidget::CRK_TableWidget() : CUIWidget(kClassId) {}

// The shrink list is freed apart from the grid, because FreeArrays also runs on a resize and the
// list has to outlive that.
CRK_TableWidget::~CRK_TableWidget() {
    FreeArrays();
    np_free(m_shrinkable);
}

// Clears a parent link only where it still points here, so a widget since moved to another
// container keeps its new parent. The counts drop to 0 with the arrays, so later loops over the
// cells do nothing.
void CRK_TableWidget::FreeArrays() {
    for (int i = 0; i < m_rows * m_columns; ++i)
        if (m_cells[i] && m_cells[i]->GetParent() == this) m_cells[i]->SetParent(nullptr);
    np_free(m_cells);
    np_free(m_columnWidths);
    np_free(m_rowHeights);
    np_free(m_rowFixed);
    m_cells = nullptr;
    m_columnWidths = nullptr;
    m_rowHeights = nullptr;
    m_rowFixed = nullptr;
    m_rows = m_columns = 0;
}

// The shrink list and the insets stay as they were.
void CRK_TableWidget::reset() {
    FreeArrays();
    OnSetNewLayout();
}

void CRK_TableWidget::setDimensions(int rows, int columns) {
    FreeArrays();
    // Tested by division so that the product cannot overflow; at most 32767 cells are allowed.
    // With 2 columns the limit is 16383 rows.
    if (rows > 0 && columns > 0 && rows <= 0x7FFF / columns) {
        m_cells = AllocateArray<CUIWidget*>(rows * columns);
        m_columnWidths = AllocateArray<int>(columns);
        m_rowHeights = AllocateArray<int>(rows);
        m_rowFixed = AllocateArray<unsigned char>(rows);
        // The counts are set only once all four arrays exist, so a table is either complete or 0 x
        // 0.
        if (m_cells && m_columnWidths && m_rowHeights && m_rowFixed) {
            m_rows = rows;
            m_columns = columns;
        } else {
            // The counts are still 0 here, so this frees what was allocated without reading any
            // cell.
            FreeArrays();
        }
    }
    OnSetNewLayout();
}

void CRK_TableWidget::setWidget(CUIWidget* widget, int row, int column) {
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) return;
    CUIWidget*& cell = Cell(row, column);
    // The outgoing widget loses its link unless it is the one being put back or already belongs to
    // another parent.
    if (cell && cell != widget && cell->GetParent() == this) cell->SetParent(nullptr);
    cell = widget;
    if (widget) widget->SetParent(this);
    OnSetNewLayout();
}

CUIWidget* CRK_TableWidget::getWidget(int row, int column) const {
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) return nullptr;
    return Cell(row, column);
}

// Empties the cell without calling the child, which is being destroyed. No new layout is asked for
// here.
void CRK_TableWidget::OnChildDestroyed(CWidget* child) {
    for (int i = 0; i < m_rows * m_columns; ++i)
        if (m_cells[i] == child) m_cells[i] = nullptr;
}

// Can be called before or after setDimensions: the list holds plain column numbers, and Layout
// asks only about columns of the grid. A column already listed is ignored.
void CRK_TableWidget::addShrinkedColumn(int column) {
    if (IsShrinkable(column)) return;
    // The result goes to a local first: if growing fails, the old list and its count stay valid.
    int* grown = static_cast<int*>(np_realloc(m_shrinkable, static_cast<int>(sizeof(int)) * (m_shrinkableCount + 1)));
    if (!grown) return;
    m_shrinkable = grown;
    m_shrinkable[m_shrinkableCount++] = column;
    OnSetNewLayout();
}

bool CRK_TableWidget::IsShrinkable(int column) const {
    for (int i = 0; i < m_shrinkableCount; ++i)
        if (m_shrinkable[i] == column) return true;
    return false;
}

void CRK_TableWidget::setInset(int x, int y) {
    m_insetX = x;
    m_insetY = y;
    OnSetNewLayout();
}

// Works from the height the last Layout left, so it belongs after one; before that the height is
// 0. A row of 30 less 4 is fixed at 26, and a second call with 4 makes it 22. The result does not
// go below 0.
void CRK_TableWidget::shrinkRowBy(int row, int n) {
    if (row < 0 || row >= m_rows) return;
    m_rowHeights[row] = NonNegative(m_rowHeights[row] - n);
    m_rowFixed[row] = 1;
    OnSetNewLayout();
}

int CRK_TableWidget::getRowHeight(int row) const { return row >= 0 && row < m_rows ? m_rowHeights[row] : 0; }

int CRK_TableWidget::getColumnWidth(int column) const {
    return column >= 0 && column < m_columns ? m_columnWidths[column] : 0;
}

// Widths are settled before heights, since a cell's content height is asked for at its column's
// final width. An empty table reports a content size of 0.
void CRK_TableWidget::Layout() {
    m_contentWidth = 0;
    m_contentHeight = 0;
    if (m_rows == 0 || m_columns == 0) return;
    const int innerW = NonNegative(m_rect.width - 2 * m_insetX);
    const int innerH = NonNegative(m_rect.height - 2 * m_insetY);
    const int share = innerW / m_columns;
    for (int c = 0; c < m_columns; ++c) m_columnWidths[c] = share;

    int shrinkableColumns = 0;
    for (int c = 0; c < m_columns; ++c) {
        if (!IsShrinkable(c)) continue;
        ++shrinkableColumns;
        int widest = 0;
        for (int r = 0; r < m_rows; ++r) {
            CUIWidget* cell = Cell(r, c);
            if (!cell) continue;
            // A trial rectangle at the equal share, so the content is measured against that and
            // not against a size from an earlier layout. The passes below replace it.
            cell->SetRect(CRectangle(0, 0, S16(share), S16(innerH)));
            const int w = NonNegative(cell->GetContentWidth());
            if (w > widest) widest = w;
        }
        m_columnWidths[c] = widest;
    }
    if (shrinkableColumns > 0) {
        int widestRow = 0;
        for (int r = 0; r < m_rows; ++r) {
            int sum = 0;
            for (int c = 0; c < m_columns; ++c)
                if (IsShrinkable(c) && Cell(r, c)) sum += NonNegative(Cell(r, c)->GetContentWidth());
            if (sum > widestRow) widestRow = sum;
        }
        // The other columns split what is left. An inner width of 260 with two columns gives a
        // share of 130; if column 1 needs 40, column 0 gets 220. When all columns are shrinkable,
        // the test also avoids a division by zero.
        const int others = m_columns - shrinkableColumns;
        if (others > 0) {
            const int rest = NonNegative(innerW - widestRow) / others;
            for (int c = 0; c < m_columns; ++c)
                if (!IsShrinkable(c)) m_columnWidths[c] = rest;
        }
    }

    int y = m_insetY;
    int totalW = 0;
    for (int c = 0; c < m_columns; ++c) totalW += m_columnWidths[c];
    int totalH = 0;
    for (int r = 0; r < m_rows; ++r) {
        const bool fixed = m_rowFixed[r] != 0;
        int rowH = fixed ? m_rowHeights[r] : 0;
        // A row that is not fixed is offered all the height still left and then takes that of its
        // tallest cell. With an inner height of 100 and a first row of 30, the second is offered
        // 70.
        const int remaining = NonNegative(innerH - (y - m_insetY));
        int x = m_insetX;
        for (int c = 0; c < m_columns; ++c) {
            if (CUIWidget* cell = Cell(r, c)) {
                cell->SetRect(CRectangle(S16(x), S16(y), S16(m_columnWidths[c]), S16(fixed ? rowH : remaining)));
                if (!fixed) {
                    const int h = NonNegative(cell->GetContentHeight());
                    if (h > rowH) rowH = h;
                }
            }
            x += m_columnWidths[c];
        }
        m_rowHeights[r] = rowH;
        y += rowH;
        totalH += rowH;
    }
    // Each cell spans its row.
    y = m_insetY;
    // A second placement is needed because a row's height is known only after its last cell: cells
    // of 12 and 20 both end up 20 high.
    for (int r = 0; r < m_rows; ++r) {
        int x = m_insetX;
        for (int c = 0; c < m_columns; ++c) {
            if (CUIWidget* cell = Cell(r, c))
                cell->SetRect(CRectangle(S16(x), S16(y), S16(m_columnWidths[c]), S16(m_rowHeights[r])));
            x += m_columnWidths[c];
        }
        y += m_rowHeights[r];
    }
    m_contentWidth = totalW;
    m_contentHeight = totalH;
}

// Cells are marked dirty first, so that they are drawn again with the table even if they have not
// changed themselves.
void CRK_TableWidget::Paint() {
    for (int i = 0; i < m_rows * m_columns; ++i) {
        if (!m_cells[i]) continue;
        m_cells[i]->SetDirty();
        m_cells[i]->HandleRender();
    }
}

// The or-assignment calls the remaining cells even after one has returned nonzero, so none misses
// its time step.
int CRK_TableWidget::OnUpdate(int ms) {
    int any = 0;
    for (int i = 0; i < m_rows * m_columns; ++i)
        if (m_cells[i]) any |= m_cells[i]->HandleUpdate(ms);
    return any;
}

// An event handled by one cell still reaches the rest; the result only tells that at least one
// returned nonzero.
int CRK_TableWidget::PassEvent(uint32_t id, uintptr_t p1, uintptr_t p2) {
    int any = 0;
    for (int i = 0; i < m_rows * m_columns; ++i)
        if (m_cells[i]) any |= m_cells[i]->HandleEvent(id, p1, p2);
    return any;
}

int CRK_TableWidget::OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) { return PassEvent(id, p1, p2); }

int CRK_TableWidget::OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2) { return PassEvent(id, p1, p2); }

// Draws from the sizes of the last Layout. The lines are one pixel thick and lie inside the cell:
// one at x 0 with width 10 has its right line at 9, and its neighbour starts at 10.
void CRK_TableWidget::DebugPaintTable() {
    int y = m_insetY;
    for (int r = 0; r < m_rows; ++r) {
        int x = m_insetX;
        for (int c = 0; c < m_columns; ++c) {
            const int w = m_columnWidths[c], h = m_rowHeights[r];
            CRK_MenuTools::FillColor(x, y, x + w, y + 1, kDebugGridColor);
            CRK_MenuTools::FillColor(x, y + h - 1, x + w, y + h, kDebugGridColor);
            CRK_MenuTools::FillColor(x, y, x + 1, y + h, kDebugGridColor);
            CRK_MenuTools::FillColor(x + w - 1, y, x + w, y + h, kDebugGridColor);
            x += w;
        }
        y += m_rowHeights[r];
    }
}

// --- CRK_FrameWidget ---

CRK_FrameWidget::CRK_FrameWidget() : CUIWidget(kClassId) {}

CRK_FrameWidget::~CRK_FrameWidget() {
    if (m_pChild && m_pChild->GetParent() == this) m_pChild->SetParent(nullptr);
}

// Setting the same child again keeps its link. A former child is released only if its parent is
// still this frame.
void CRK_FrameWidget::setChild(CUIWidget* child) {
    if (m_pChild && m_pChild != child && m_pChild->GetParent() == this) m_pChild->SetParent(nullptr);
    m_pChild = child;
    if (child) child->SetParent(this);
    OnSetNewLayout();
}

void CRK_FrameWidget::OnChildDestroyed(CWidget* child) {
    if (child == m_pChild) m_pChild = nullptr;
}

// Asks for a repaint only, as Layout does not read the style.
void CRK_FrameWidget::setStyle(int style) {
    m_style = style;
    OnSetDirty();
}

void CRK_FrameWidget::setMargins(int x, int y) {
    m_marginX = x;
    m_marginY = y;
    OnSetNewLayout();
}

void CRK_FrameWidget::setDimmed(bool dimmed) {
    m_dimmed = dimmed ? 1 : 0;
    OnSetDirty();
}

// A hidden frame keeps its space, because Layout still measures the child; painting, updates and
// events skip it.
void CRK_FrameWidget::setShown(bool shown) {
    m_shown = shown ? 1 : 0;
    OnSetDirty();
}

// The child gets the frame's size less the margins, and the reported content adds them back. With
// an x margin of 10, a frame 200 wide gives the child 180, and a child content of 100 is reported
// as 120.
void CRK_FrameWidget::Layout() {
    if (!m_pChild) {
        m_contentWidth = 2 * m_marginX;
        m_contentHeight = 2 * m_marginY;
        return;
    }
    m_pChild->SetRect(CRectangle(S16(m_marginX), S16(m_marginY), S16(NonNegative(m_rect.width - 2 * m_marginX)),
                                 S16(NonNegative(m_rect.height - 2 * m_marginY))));
    m_contentWidth = NonNegative(m_pChild->GetContentWidth()) + 2 * m_marginX;
    m_contentHeight = NonNegative(m_pChild->GetContentHeight()) + 2 * m_marginY;
}

void CRK_FrameWidget::Paint() {
    if (!m_shown) return;
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g) return;
    int W = 0, H = 0;
    CRK_FrontendUtil::GetTargetSize(W, H);
    // The big frame's edges lie outside the rectangle.
    const CRectangle saved = g->GetClip();
    // The clip is widened to the whole target for the frame alone and restored before the child is
    // drawn.
    g->SetClip(CRectangle(0, 0, S16(W), S16(H)));
    if (const CRK_MenuTools* tools = CRK_MenuTools::GetInstance()) {
        // Any style other than STYLE_FRAME draws the thin border.
        if (m_style == STYLE_FRAME)
            tools->renderFrame(0, 0, m_rect.width, m_rect.height);
        else
            tools->renderBorder(0, 0, m_rect.width, m_rect.height);
    }
    g->SetClip(saved);
    if (m_pChild) {
        m_pChild->SetDirty();
        m_pChild->HandleRender();
    }
    // Drawn last, so that the dimming covers the child too.
    if (m_dimmed) CRK_MenuTools::FillColor(0, 0, m_rect.width, m_rect.height, kDimColor);
}

// Passes is false while the frame is dimmed or hidden, so the child's time stands still along with
// its input.
int CRK_FrameWidget::OnUpdate(int ms) { return Passes() ? m_pChild->HandleUpdate(ms) : 0; }

int CRK_FrameWidget::OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) {
    return Passes() ? m_pChild->HandleEvent(id, p1, p2) : 0;
}

int CRK_FrameWidget::OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2) {
    return Passes() ? m_pChild->HandleEvent(id, p1, p2) : 0;
}
