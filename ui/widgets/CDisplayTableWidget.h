#pragma once
// A table of framed cells whose sizes and contents a subclass supplies, and the
// two-column high-score table built on it. Neighbouring cells share their frame
// lines; the table flags choose which lines are drawn.
#include "graphics/render2d/CTextParser.h"
#include "ui/widgets/CUIWidget.h"

class CFont;

class CDisplayTableWidget : public CUIWidget {
public:
    static constexpr uint32_t kDisplayTableClassId = CStringToKey("CDisplayTableWidget", 0);
    static_assert(kDisplayTableClassId == 0xE6B8947Eu, "class id of the table");

    enum TableFlags : uint32_t {
        TABLE_OUTER_BORDER = 0x1,
        TABLE_INNER_HORIZONTAL = 0x2,
        TABLE_INNER_VERTICAL = 0x4,
        TABLE_HEADER_ROW = 0x8,
        TABLE_HEADER_COLUMN = 0x10
    };

    explicit CDisplayTableWidget(uint32_t classId = kDisplayTableClassId);
    ~CDisplayTableWidget() override;

    void Layout() override;
    void Paint() override;

    // The edges of the cell to leave out.
    virtual CDrawUtil::eDrawFrameFlags GetFrameFlags(int row, int col);
    virtual int MeasureRowHeight(int row) = 0;
    virtual int MeasureColumnWidth(int col, int remaining) = 0;
    virtual void RenderCellBackground(int row, int col, int w, int h) = 0;
    virtual void RenderCellContent(int row, int col, int w, int h) = 0;

    // 1 when both counts are at least 1 and the size arrays were made; else 0 and
    // an empty table.
    int SetAttributes(int rows, int cols, int frameWidth, uint32_t flags);
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    int GetRowHeight(int row) const { return row >= 0 && row < m_rows ? m_pRowHeights[row] : 0; }
    int GetColumnWidth(int col) const { return col >= 0 && col < m_columns ? m_pColumnWidths[col] : 0; }

    int m_rows = 0;
    int m_columns = 0;
    int m_cellFrameWidth = 0;
    uint32_t m_tableFlags = TABLE_OUTER_BORDER | TABLE_INNER_HORIZONTAL | TABLE_INNER_VERTICAL;
    int m_tableContentWidth = 0;
    int m_tableContentHeight = 0;
    int* m_pRowHeights = nullptr;
    int* m_pColumnWidths = nullptr;
    // -1 forces the next layout to measure again.
    int m_lastLayoutWidth = 0;

private:
    void FreeArrays();
};

class CHighscoreTableWidget : public CDisplayTableWidget {
public:
    static constexpr uint32_t kHighscoreTableClassId = CStringToKey("CHighscoreTableWidget", 0);
    static_assert(kHighscoreTableClassId == 0xF48CCC4Fu, "class id of the high-score table");

    CHighscoreTableWidget();

    int MeasureRowHeight(int row) override;
    int MeasureColumnWidth(int col, int remaining) override;
    void RenderCellBackground(int, int, int, int) override {}
    void RenderCellContent(int row, int col, int w, int h) override;

    // Not copied; the table size comes from SetAttributes.
    void SetContent(const CFont* font, const char** names, const int* scores, int count);

    const CFont* m_pFont = nullptr;
    const char** m_pNames = nullptr;
    const int* m_pScores = nullptr;
    int m_entryCount = 0;
};
