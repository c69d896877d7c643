#pragma once
// A border of up to eight images (four corners, four tiled edges) around one
// content widget; with shrink to fit it takes the content's size plus the border.
#include "ui/widgets/CContainerWidget.h"

class CFrameWidget : public CContainerWidget {
public:
    static constexpr uint32_t kFrameClassId = 0xB0175063u;
    // The content is the child at this position.
    static constexpr int kContentPosition = 0;

    CFrameWidget();

    void Layout() override;
    void Paint() override;

    void SetTLImage(ICRenderSurface* s);
    void SetTRImage(ICRenderSurface* s);
    void SetBLImage(ICRenderSurface* s);
    void SetBRImage(ICRenderSurface* s);
    void SetTImage(ICRenderSurface* s);
    void SetBImage(ICRenderSurface* s);
    void SetLImage(ICRenderSurface* s);
    void SetRImage(ICRenderSurface* s);
    // Replaces the content; null only removes it.
    void SetContent(CUIWidget* content);
    CUIWidget* GetContent() const;

    ICRenderSurface* m_pTL = nullptr;
    ICRenderSurface* m_pTR = nullptr;
    ICRenderSurface* m_pBL = nullptr;
    ICRenderSurface* m_pBR = nullptr;
    ICRenderSurface* m_pT = nullptr;
    ICRenderSurface* m_pB = nullptr;
    ICRenderSurface* m_pL = nullptr;
    ICRenderSurface* m_pR = nullptr;

private:
    void SetImage(ICRenderSurface*& slot, ICRenderSurface* s);
};
