/*
 * Draws one image, or a rectangle cut from it, at the place the widget's alignment gives.
 * DrawnSize supplies the size to both Layout, which reports it as the content size, and Paint,
 * which aligns by it, so the two agree. The setters only store values and mark layout or painting
 * as due.
 */
#include "ui/widgets/CImageWidget.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "ui/CGameLink.h"
#include "ui/widgets/SurfaceDrawing.h"

namespace {

void ScreenSize(int& w, int& h) {
    if (CGameLink::GetScreenSize(w, h)) return;
    // Before the game context exists the render target stands in for the screen.
    widgetdraw::TargetSize(w, h);
}

}  // namespace

CImageWidget::CImageWidget() : CUIWidget(kImageClassId) {}

void CImageWidget::SetImage(ICRenderSurface* image) {
    m_pImage = image;
    OnSetNewLayout();
}

void CImageWidget::SetBlitParam(int x, int y, int w, int h) {
    m_hasSource = 1;
    m_sourceX = x;
    m_sourceY = y;
    m_sourceW = w;
    m_sourceH = h;
    OnSetDirty();
}

// The source part's size wins over the image's, even while no image is set; with neither, the
// result is 0 by 0.
void CImageWidget::DrawnSize(int& w, int& h) const {
    if (m_hasSource) {
        w = m_sourceW;
        h = m_sourceH;
        return;
    }
    unsigned uw = 0, uh = 0;
    if (m_pImage) m_pImage->GetWidthAndHeight(uw, uh);
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
}

void CImageWidget::Layout() {
    if (!m_pImage) return;
    DrawnSize(m_contentWidth, m_contentHeight);
}

void CImageWidget::Paint() {
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g) return;
    if (!GetTransparent()) {
        // The renderer's clip is the widget's visible area, so a screen-sized
        // fill from the untransformed origin colours just that area.
        int sw = 0, sh = 0;
        ScreenSize(sw, sh);
        // The fill needs the identity transform but the image below needs the widget's own, hence
        // the push and pop around it.
        g->PushTransform();
        g->LoadIdentity();
        CDrawUtil::Fill(0, 0, sw, sh, m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
        g->PopTransform();
    }
    if (!m_pImage) return;
    int w = 0, h = 0;
    DrawnSize(w, h);
    const int x = GetHorizontalAlignedPosition(0, m_rect.width, w);
    const int y = GetVerticalAlignedPosition(0, m_rect.height, h);
    const CRectangle source(static_cast<int16_t>(m_sourceX), static_cast<int16_t>(m_sourceY),
                            static_cast<int16_t>(m_sourceW), static_cast<int16_t>(m_sourceH));
    g->PushTransform();
    // The renderer takes 16.16 fixed point, so an x of 3 pixels is passed as 0x30000. A null
    // source means the whole image is drawn.
    g->Translate(x * 0x10000, y * 0x10000);
    g->Draw(*m_pImage, ICGraphics2d::Flip_None, m_hasSource ? &source : nullptr);
    g->PopTransform();
    if (GetFocus()) {
        unsigned iw = 0, ih = 0;
        m_pImage->GetWidthAndHeight(iw, ih);
        CDrawUtil::DrawFrame(CRectangle(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(iw),
                                        static_cast<int16_t>(ih)),
                             m_highlightColor, 1, CDrawUtil::eDrawFrameFlags(0));
    }
}
