#pragma once
// An image placed by the widget's alignment, optionally only a part of it; a
// focused image widget frames the image in the highlight colour.
#include "ui/widgets/CUIWidget.h"

class ICRenderSurface;

class CImageWidget : public CUIWidget {
public:
    static constexpr uint32_t kImageClassId = 0x10175E93u;

    CImageWidget();

    void Layout() override;
    void Paint() override;

    void SetImage(ICRenderSurface* image);
    ICRenderSurface* GetImage() const { return m_pImage; }
    // Draws only that part; takes effect at the next layout.
    void SetBlitParam(int x, int y, int w, int h);

    ICRenderSurface* m_pImage = nullptr;
    unsigned char m_hasSource = 0;
    int m_sourceX = 0;
    int m_sourceY = 0;
    int m_sourceW = 0;
    int m_sourceH = 0;

private:
    void DrawnSize(int& w, int& h) const;
};
