#pragma once
// The game's layout widgets: a grid table whose cells reference widgets (not
// owned) and lay them out in rows and columns, optionally shrinking columns to
// their content and rows to a fixed height; and a framed container around one
// child, drawn as the big frame or the thin border, optionally dimmed.
#include "ui/widgets/CUIWidget.h"

class CRK_TableWidget : public CUIWidget {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_TableWidget", 0);

    CRK_TableWidget();
    // The cells' widgets forget the table (they belong to the screen).
    ~CRK_TableWidget() override;

    // Empty cells of the new size; 0 or negative counts make an empty table.
    void setDimensions(int rows, int columns);
    // Replaces the cell (null empties it) and makes the table the widget's
    // parent; a cell outside the table is ignored.
    void setWidget(CUIWidget* widget, int row, int column);
    CUIWidget* getWidget(int row, int column) const;
    // The column takes its widest content's width instead of an equal share.
    void addShrinkedColumn(int column);
    void setInset(int x, int y);
    // The row's height becomes fixed at its current height less n.
    void shrinkRowBy(int row, int n);
    void reset();

    int getRows() const { return m_rows; }
    int getColumns() const { return m_columns; }
    int getRowHeight(int row) const;
    int getColumnWidth(int column) const;
    bool isRowFixed(int row) const { return row >= 0 && row < m_rows && m_rowFixed[row]; }

    void Layout() override;
    void Paint() override;
    int OnUpdate(int ms) override;
    int OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    void OnChildDestroyed(CWidget* child) override;
    // Outlines the grid (diagnostic).
    void DebugPaintTable();

private:
    void FreeArrays();
    CUIWidget*& Cell(int row, int column) { return m_cells[row * m_columns + column]; }
    CUIWidget* Cell(int row, int column) const { return m_cells[row * m_columns + column]; }
    bool IsShrinkable(int column) const;
    // Every non-empty cell, in row order, with the results or-ed.
    int PassEvent(uint32_t id, uintptr_t p1, uintptr_t p2);

    int m_rows = 0;
    int m_columns = 0;
    CUIWidget** m_cells = nullptr;
    int* m_columnWidths = nullptr;
    int* m_rowHeights = nullptr;
    unsigned char* m_rowFixed = nullptr;
    int m_insetX = 0;
    int m_insetY = 0;
    int* m_shrinkable = nullptr;
    int m_shrinkableCount = 0;
};

class CRK_FrameWidget : public CUIWidget {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_FrameWidget", 0);
    enum { STYLE_BORDER = 0, STYLE_FRAME = 1 };
    static constexpr uint32_t kDimColor = 0x80000000u;

    CRK_FrameWidget();
    ~CRK_FrameWidget() override;

    void setChild(CUIWidget* child);
    CUIWidget* getChild() const { return m_pChild; }
    void setStyle(int style);
    void setMargins(int x, int y);
    void setDimmed(bool dimmed);
    void setShown(bool shown);
    bool isDimmed() const { return m_dimmed != 0; }
    bool isShown() const { return m_shown != 0; }

    void Layout() override;
    void Paint() override;
    int OnUpdate(int ms) override;
    int OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    void OnChildDestroyed(CWidget* child) override;

private:
    bool Passes() const { return m_pChild && m_shown && !m_dimmed; }

    CUIWidget* m_pChild = nullptr;
    int m_style = STYLE_FRAME;
    int m_marginX = 0;
    int m_marginY = 0;
    unsigned char m_dimmed = 0;
    unsigned char m_shown = 1;
};
