/*
 * Lays out and paints a grid of framed cells, and fills two columns of it with names and scores.
 * SetAttributes makes zeroed size arrays, Layout fills them through the subclass's measuring
 * methods, and Paint walks the same arrays to place the cells. Measuring is repeated only when the
 * width differs from the last one, so whatever else changes a size must set m_lastLayoutWidth to
 * -1, as SetAttributes and SetContent do. The high-score table keeps pointers to its caller's
 * font, names and scores and reads them while painting.
 */
#include "ui/widgets/CDisplayTableWidget.h"

#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "platform/core/np_memory.h"

#include <cstdio>

namespace {
inline int16_t S16(int v) { return static_cast<int16_t>(v); }
}  // namespace

// --- CDisplayTableWidget ---

CDisplayTableWidget::CDisplayTableWidget(uint32_t classId) : CUIWidget(classId) {}

CDisplayTableWidget::~CDisplayTableWidget() { FreeArrays(); }

// The counts drop to 0 together with the pointers, so the loops in Layout and Paint and the bounds
// checks of the size getters never reach a null array. It also cleans up when only one of the two
// allocations succeeded.
void CDisplayTableWidget::FreeArrays() {
    np_free(m_pRowHeights);
    np_free(m_pColumnWidths);
    m_pRowHeights = m_pColumnWidths = nullptr;
    m_rows = m_columns = 0;
}

int CDisplayTableWidget::SetAttributes(int rows, int cols, int frameWidth, uint32_t flags) {
    FreeArrays();
    m_cellFrameWidth = frameWidth;
    m_tableFlags = flags;
    m_tableContentWidth = m_tableContentHeight = 0;
    m_lastLayoutWidth = -1;
    OnSetNewLayout();
    if (rows < 1 || cols < 1) return 0;
    m_pRowHeights = static_cast<int*>(np_malloc(static_cast<int>(sizeof(int)) * rows));
    m_pColumnWidths = static_cast<int*>(np_malloc(static_cast<int>(sizeof(int)) * cols));
    if (!m_pRowHeights || !m_pColumnWidths) {
        FreeArrays();
        return 0;
    }
    // Zeroed because a getter or Paint may read the sizes before the next Layout has measured
    // them.
    for (int i = 0; i < rows; ++i) m_pRowHeights[i] = 0;
    for (int j = 0; j < cols; ++j) m_pColumnWidths[j] = 0;
    // Set only once both arrays exist; until then the table counts as empty.
    m_rows = rows;
    m_columns = cols;
    return 1;
}

void CDisplayTableWidget::Layout() {
    // The sizes are measured again only for a new width; the content size the
    // last measuring gave stands otherwise.
    if (m_rect.width != m_lastLayoutWidth) {
        m_lastLayoutWidth = m_rect.width;
        const int c = m_cellFrameWidth;
        m_tableContentWidth = m_tableContentHeight = c;
        // One frame line stands before the first column and one after each column. Two columns in
        // a width of 100 with a frame of 1 leave 100 - 3 * 1 = 97 for the cells.
        int remaining = m_rect.width - (m_columns + 1) * c;
        for (int j = 0; j < m_columns; ++j) {
            // Columns are measured from left to right, and each is offered only what the earlier
            // ones left over.
            m_pColumnWidths[j] = MeasureColumnWidth(j, remaining);
            m_tableContentWidth += c + m_pColumnWidths[j];
            remaining -= m_pColumnWidths[j];
        }
        // Rows come after the columns, so a MeasureRowHeight that depends on the width of a cell
        // can already read the new column widths.
        for (int i = 0; i < m_rows; ++i) {
            m_pRowHeights[i] = MeasureRowHeight(i);
            m_tableContentHeight += c + m_pRowHeights[i];
        }
    }
    m_contentWidth = m_tableContentWidth;
    m_contentHeight = m_tableContentHeight;
}

void CDisplayTableWidget::Paint() {
    if (!GetTransparent())
        CDrawUtil::Fill(0, 0, m_rect.width, m_rect.height, m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g) return;
    const int c = m_cellFrameWidth;
    int y = 0;
    for (int i = 0; i < m_rows; ++i) {
        int x = 0;
        const int h = m_pRowHeights[i];
        for (int j = 0; j < m_columns; ++j) {
            const int w = m_pColumnWidths[j];
            g->PushTransform();
            // Offsets are scaled by 0x10000, so pixel 3 is passed as 0x30000.
            g->Translate(x * 0x10000, y * 0x10000);
            // The background gets the whole box, frame included, and is painted first so that the
            // frame lies on top of it.
            RenderCellBackground(i, j, w + 2 * c, h + 2 * c);
            CDrawUtil::DrawFrame(CRectangle(0, 0, S16(w + 2 * c), S16(h + 2 * c)), m_foregroundColor, c,
                                 GetFrameFlags(i, j));
            // Moves the origin inside the frame, so RenderCellContent draws from 0, 0 of the inner
            // area. The one PopTransform undoes both translations.
            g->Translate(c * 0x10000, c * 0x10000);
            RenderCellContent(i, j, w, h);
            g->PopTransform();
            // The step is one frame width less than the box, which makes neighbours overlap on
            // their common line. With a frame of 1 and a width of 10 the first box covers 0 to 12
            // and the second starts at 11.
            x += c + w;
        }
        y += c + h;
    }
}

// Set bits are edges to omit. Since two neighbours draw the same line, it disappears only when
// both omit it, which is why the inner-line rules below clear it from both sides.
CDrawUtil::eDrawFrameFlags CDisplayTableWidget::GetFrameFlags(int row, int col) {
    const int NoTop = CDrawUtil::NoTop, NoBottom = CDrawUtil::NoBottom;
    const int NoLeft = CDrawUtil::NoLeft, NoRight = CDrawUtil::NoRight;
    const int lastRow = m_rows - 1;
    const int lastCol = m_columns - 1;
    const bool headerRow = (m_tableFlags & TABLE_HEADER_ROW) && row == 0;
    const bool headerCol = (m_tableFlags & TABLE_HEADER_COLUMN) && col == 0;
    int f = 0;
    if (m_tableFlags & TABLE_OUTER_BORDER) {
        // Mended: the corner cell of a header row and a header column was given
        // the header row's flags and so drew its bottom line; like any cell that
        // is both, it draws none.
        if (headerRow && headerCol)
            f = NoTop | NoBottom | NoLeft | NoRight;
        else if (headerRow)
            f = NoTop | NoLeft | NoRight;
        else if (headerCol)
            f = NoTop | NoBottom | NoLeft;
    } else {
        // Header cells draw no edges of their own here; a line beside them can still come from the
        // neighbouring body cell.
        if (headerRow || headerCol) f = NoTop | NoBottom | NoLeft | NoRight;
        if (row == 0) f |= NoTop;
        if (row == lastRow) f |= NoBottom;
        if (col == 0) f |= NoLeft;
        if (col == lastCol) f |= NoRight;
    }
    if (!(m_tableFlags & TABLE_INNER_HORIZONTAL)) {
        // Counting starts after the header, so the first body row keeps its top edge and the
        // header stays separated. With four rows and a header, row 1 loses its bottom, row 2 both
        // and row 3 its top.
        const int first = (m_tableFlags & TABLE_HEADER_ROW) ? 1 : 0;
        if (row > first) f |= NoTop;
        if (row >= first && row < lastRow) f |= NoBottom;
    }
    if (!(m_tableFlags & TABLE_INNER_VERTICAL)) {
        // The same rule for columns: the first body column keeps its left edge beside a header
        // column.
        const int first = (m_tableFlags & TABLE_HEADER_COLUMN) ? 1 : 0;
        if (col > first) f |= NoLeft;
        if (col >= first && col < lastCol) f |= NoRight;
    }
    return CDrawUtil::eDrawFrameFlags(f);
}

// --- CHighscoreTableWidget ---

CHighscoreTableWidget::CHighscoreTableWidget() : CDisplayTableWidget(kHighscoreTableClassId) {}

// The arrays must stay valid, with at least count entries, for as long as the table can be
// painted. A new font can change the row height, hence the forced measuring.
void CHighscoreTableWidget::SetContent(const CFont* font, const char** names, const int* scores, int count) {
    m_pFont = font;
    m_pNames = names;
    m_pScores = scores;
    m_entryCount = count;
    m_lastLayoutWidth = -1;
    OnSetNewLayout();
}

int CHighscoreTableWidget::MeasureRowHeight(int) { return m_pFont ? m_pFont->GetFontHeight() : 0; }

// The first column takes half and the next one the rest, including the odd pixel: 97 is split into
// 48 and 49.
int CHighscoreTableWidget::MeasureColumnWidth(int col, int remaining) { return col == 0 ? remaining / 2 : remaining; }

void CHighscoreTableWidget::RenderCellContent(int row, int col, int w, int) {
    // Rows beyond the entries the table was given stay empty.
    if (!m_pFont || row < 0 || row >= m_entryCount) return;
    if (col == 0) {
        const char* name = m_pNames ? m_pNames[row] : nullptr;
        if (name) m_pFont->PaintText(name, -1, 0, 0, w, -1);
    } else if (col == 1 && m_pScores) {
        // The longest int, -2147483648, needs 12 characters with its terminator, so 16 are enough.
        char text[16];
        std::snprintf(text, sizeof text, "%i", m_pScores[row]);
        // Right-aligns the score one pixel from the cell's edge. In a cell 50 wide, a text of 20
        // starts at 29 and is given the remaining 21.
        const int x = w - m_pFont->MeasureTextWidth(text, -1, -1, nullptr) - 1;
        m_pFont->PaintText(text, -1, x, 0, w - x, -1);
    }
}
