/*
 * Paints a framed bar in layers: the frame, the shade over its whole inside, then the completed
 * part in the foreground colour. Layout and Paint share one convention, a margin of two pixels
 * beyond the bar's length and thickness, and the orientation decides which of the two runs along
 * x. Changing the percentage needs only a repaint, while thickness, length and orientation need a
 * new layout.
 */
#include "ui/widgets/CProgressWidget.h"

#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "ui/widgets/CSliderWidget.h"

namespace {
inline int16_t S16(int v) { return static_cast<int16_t>(v); }
}  // namespace

CProgressWidget::CProgressWidget() : CUIWidget(kProgressClassId), m_width(GetStandardProgressWidth()) {}

int CProgressWidget::GetStandardProgressWidth() { return CSliderWidget::GetStandardSliderWidth(); }

void CProgressWidget::SetShadeColor(uint32_t color) {
    m_shadeColor = color;
    OnSetDirty();
}

void CProgressWidget::SetWidth(int width) {
    m_width = width;
    OnSetNewLayout();
}

void CProgressWidget::SetLength(int length) {
    m_length = length;
    OnSetNewLayout();
}

void CProgressWidget::SetOrientation(unsigned char horizontal) {
    m_orientation = horizontal ? 1 : 0;
    OnSetNewLayout();
}

void CProgressWidget::SetPercent(int percent) {
    if (percent == m_percent) return;
    m_percent = percent;
    OnSetDirty();
}

void CProgressWidget::Layout() {
    // A length of 100 asks for 102 pixels. Without a length the widget fills the space it is
    // given, and Paint takes the same two pixels off the actual size.
    const int along = m_length > 0 ? m_length + 2 : kFill;
    const int across = m_width + 2;
    m_contentWidth = m_orientation ? along : across;
    m_contentHeight = m_orientation ? across : along;
}

void CProgressWidget::Paint() {
    const int W = m_rect.width;
    const int H = m_rect.height;
    if (!GetTransparent()) CDrawUtil::Fill(0, 0, W, H, m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
    const int a = m_orientation ? (m_length > 0 ? m_length : W - 2) : m_width;
    const int b = m_orientation ? m_width : (m_length > 0 ? m_length : H - 2);
    // The bar's box; its frame is its outermost pixel and the inside lies one
    // pixel in, so that a bar of the content size stays inside the widget.
    const int x = W / 2 - a / 2 + 1;
    const int y = H / 2 - b / 2 + 1;
    CDrawUtil::DrawFrame(CRectangle(S16(x), S16(y), S16(a), S16(b)), m_highlightColor, 1,
                         CDrawUtil::eDrawFrameFlags(0));
    const int ia = a - 2;
    const int ib = b - 2;
    // A box of two pixels or fewer either way has no inside, so only the frame is drawn.
    if (ia <= 0 || ib <= 0) return;
    // Fill takes two corners rather than a corner and a size, so the inside's extent is added to
    // its origin.
    CDrawUtil::Fill(x + 1, y + 1, x + 1 + ia, y + 1 + ib, m_shadeColor, ICGraphics2d::Primitive_Rectangles);
    const int length = m_orientation ? ia : ib;
    // SetPercent stores any value, so the limits are applied here: above 100 the bar is simply
    // full, and at 0 or below only the shade shows. An inside length of 98 at 33 percent gives
    // 3234 / 100, cut to 32 pixels.
    int done = static_cast<int>(static_cast<int64_t>(length) * m_percent / 100);
    if (done > length) done = length;
    if (done <= 0) return;
    if (m_orientation)
        CDrawUtil::Fill(x + 1, y + 1, x + 1 + done, y + 1 + ib, m_foregroundColor, ICGraphics2d::Primitive_Rectangles);
    else
        CDrawUtil::Fill(x + 1, y + 1, x + 1 + ia, y + 1 + done, m_foregroundColor, ICGraphics2d::Primitive_Rectangles);
}
