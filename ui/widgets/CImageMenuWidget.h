#pragma once
// A grid menu of images: as many columns as fit (optionally fewer), the selected
// cell marked by a cursor image or a frame, moved by the direction actions.
#include "platform/io/CVector.h"
#include "ui/widgets/CUIWidget.h"

class ICRenderSurface;

class CImageMenuWidget : public CUIWidget {
public:
    static constexpr uint32_t kImageMenuClassId = CStringToKey("CImageMenuWidget", 0);
    static_assert(kImageMenuClassId == 0xEFA83083u, "class id of the image menu");

    CImageMenuWidget();

    void Layout() override;
    void Paint() override;
    int OnInputEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;
    int OnMouseEvent(uint32_t id, uintptr_t p1, uintptr_t p2) override;

    // Not owned; a null image is refused with 1.
    int Add(ICRenderSurface* image);
    int GetCount() const { return m_images.Size(); }
    void SetCellInset(int inset);
    void SetFrameWidth(int width);
    // 0 is no limit.
    void SetMaxCellsPerRow(int cells);
    void SetHighlightCursor(ICRenderSurface* cursor);
    // Clamped to the images.
    void SetSelectionIndex(int index);
    int GetSelectionIndex() const { return m_selection; }
    int GetRows() { HandleLayout(); return m_rows; }
    int GetColumns() { HandleLayout(); return m_columns; }

    CVector m_images;
    int m_cellInset = 4;
    int m_frameWidth = 2;
    int m_maxCellsPerRow = 0;
    int m_widest = 0;
    int m_highest = 0;
    int m_rows = 0;
    int m_columns = 0;
    int m_selection = 0;
    ICRenderSurface* m_pHighlightCursor = nullptr;

private:
    ICRenderSurface* Image(int index) const;
};
