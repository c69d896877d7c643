/*
 * Surrounds one content widget with border images and works out the size of the whole. Layout
 * turns the images and insets into border widths, gives the content what is left, lays it out and
 * then derives the frame's own content size from the result. Paint goes from back to front:
 * background, content, edges, corners. Changing an image or the content requests a new layout,
 * because either can change these sizes.
 */
#include "ui/widgets/CFrameWidget.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "ui/widgets/SurfaceDrawing.h"

namespace {

using widgetdraw::DrawAt;

// A missing image measures 0, so Layout and Paint can use the sizes without checking which images
// are set.
int Width(ICRenderSurface* s) {
    unsigned w = 0, h = 0;
    if (s) s->GetWidthAndHeight(w, h);
    return static_cast<int>(w);
}

int Height(ICRenderSurface* s) {
    unsigned w = 0, h = 0;
    if (s) s->GetWidthAndHeight(w, h);
    return static_cast<int>(h);
}

inline int Max0(int v) { return v > 0 ? v : 0; }

}  // namespace

CFrameWidget::CFrameWidget() : CContainerWidget(kFrameClassId) {}

// Shared by all eight setters, with slot naming the member to change. Only the pointer is stored;
// no reference is taken or released here, so the surface has to stay alive while it is set.
void CFrameWidget::SetImage(ICRenderSurface*& slot, ICRenderSurface* s) {
    slot = s;
    OnSetNewLayout();
}

void CFrameWidget::SetTLImage(ICRenderSurface* s) { SetImage(m_pTL, s); }
void CFrameWidget::SetTRImage(ICRenderSurface* s) { SetImage(m_pTR, s); }
void CFrameWidget::SetBLImage(ICRenderSurface* s) { SetImage(m_pBL, s); }
void CFrameWidget::SetBRImage(ICRenderSurface* s) { SetImage(m_pBR, s); }
void CFrameWidget::SetTImage(ICRenderSurface* s) { SetImage(m_pT, s); }
void CFrameWidget::SetBImage(ICRenderSurface* s) { SetImage(m_pB, s); }
void CFrameWidget::SetLImage(ICRenderSurface* s) { SetImage(m_pL, s); }
void CFrameWidget::SetRImage(ICRenderSurface* s) { SetImage(m_pR, s); }

// Mended: the content used to be looked up as the child with id 0, so content
// given an id of its own was lost to the frame; it is the child at position 0.
CUIWidget* CFrameWidget::GetContent() const { return GetChildAtPosition(kContentPosition); }

void CFrameWidget::SetContent(CUIWidget* content) {
    // The old content has to go first: GetContent returns the first child at the position, and
    // equal positions keep the order of adding, so it would otherwise still find the old one.
    if (CUIWidget* old = GetContent()) RemoveChild(old);
    if (content) AddChild(content, kContentPosition);
    OnSetNewLayout();
}

void CFrameWidget::Layout() {
    // The edge image decides whether its side takes any space, while the thickness is read from a
    // corner image. With an inset of 2 and a top-left corner 10 high, the top border is 12, or 0
    // without a top edge image.
    const int top = m_pT ? m_topInset + Height(m_pTL) : 0;
    const int bottom = m_pB ? m_bottomInset + Height(m_pTR) : 0;
    const int left = m_pL ? m_horizontalInset + Width(m_pBL) : 0;
    const int right = m_pR ? m_horizontalInset + Width(m_pBR) : 0;
    m_contentWidth = left + right;
    m_contentHeight = top + bottom;
    CUIWidget* content = GetContent();
    if (!content) {
        // Without content the size is the border alone.
        return;
    }
    // A frame smaller than its borders gives the content a size of 0 rather than a negative one: a
    // width of 10 with borders of 8 and 8 would leave -6.
    content->SetRect(CRectangle(static_cast<int16_t>(left), static_cast<int16_t>(top),
                                static_cast<int16_t>(Max0(m_rect.width - left - right)),
                                static_cast<int16_t>(Max0(m_rect.height - top - bottom))));
    // Must come before the content sizes are read, since laying out is what brings them up to date
    // for the new rectangle.
    content->HandleLayout();
    const int cw = content->GetContentWidth();
    const int ch = content->GetContentHeight();
    // Borders of 8 and 8 around content 100 wide report 116. Content that reports no positive
    // width, or a frame that does not shrink, asks for all the available width instead; the height
    // follows the same rule.
    if (cw > 0 && m_shrinkToFitH)
        m_contentWidth += cw;
    else
        m_contentWidth = kFill;
    if (ch > 0 && m_shrinkToFitV)
        m_contentHeight += ch;
    else
        m_contentHeight = kFill;
    // Starting from null going forward picks the first suitable child. It runs last, when the
    // content has its rectangle.
    SetFocusToNextOnScreenFocusableWidget(nullptr, 1);
}

void CFrameWidget::Paint() {
    const int w = m_rect.width;
    const int h = m_rect.height;
    if (!GetTransparent())
        CDrawUtil::Fill(0, 0, Max0(w - 2 * m_horizontalInset), Max0(h - m_bottomInset - m_topInset),
                        m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
    if (CUIWidget* content = GetContent()) {
        // The background may just have been painted over the content, so it is marked dirty to be
        // drawn again.
        content->SetDirty();
        content->HandleRender();
    }
    const int tlW = Width(m_pTL), tlH = Height(m_pTL);
    const int trW = Width(m_pTR), trH = Height(m_pTR);
    const int blW = Width(m_pBL), blH = Height(m_pBL);
    const int brW = Width(m_pBR), brH = Height(m_pBR);
    // The last two arguments are end coordinates, not sizes. In a frame 200 wide with corners of
    // 10, the top edge is tiled from 10 to 190; without corners it runs the full width.
    if (m_pT) CDrawUtil::RenderImageTiled(m_pT, tlW, 0, w - trW, Height(m_pT));
    if (m_pB) CDrawUtil::RenderImageTiled(m_pB, blW, h - Height(m_pB), w - brW, h);
    if (m_pL) CDrawUtil::RenderImageTiled(m_pL, 0, tlH, Width(m_pL), h - blH);
    if (m_pR) CDrawUtil::RenderImageTiled(m_pR, w - Width(m_pR), trH, w, h - brH);
    DrawAt(m_pTL, 0, 0);
    DrawAt(m_pTR, w - trW, 0);
    DrawAt(m_pBL, 0, h - blH);
    DrawAt(m_pBR, w - brW, h - brH);
}
