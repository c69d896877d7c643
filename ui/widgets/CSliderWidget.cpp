/*
 * Paints a scroll indicator from the position, range and page that SetSlider stores unchecked;
 * Paint does the checking. Layout asks for m_width across the slider and kFill along it, so a
 * change of width or orientation needs a new layout, while SetSlider and SetShadeColor only mark
 * the widget dirty. An m_orientation of 0 means vertical.
 */
#include "ui/widgets/CSliderWidget.h"

#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "ui/widgets/SurfaceDrawing.h"

namespace {

// The thinnest thumb is an eighth of the target's length.
const int kMinThumbShift = 3;
const int kFallbackSliderWidth = 6;

}  // namespace

CSliderWidget::CSliderWidget() : CUIWidget(kSliderClassId), m_width(GetStandardSliderWidth()) {}

int CSliderWidget::GetStandardSliderWidth() {
    // The constructor calls this, so a slider made while the core is still null gets the fallback
    // thickness.
    return CApplet::m_pCore ? CApplet::m_pCore->m_standardControlWidth : kFallbackSliderWidth;
}

void CSliderWidget::SetShadeColor(uint32_t color) {
    m_shadeColor = color;
    OnSetDirty();
}

void CSliderWidget::SetWidth(int width) {
    m_width = width;
    OnSetNewLayout();
}

void CSliderWidget::SetOrientation(unsigned char horizontal) {
    m_orientation = horizontal;
    OnSetNewLayout();
}

void CSliderWidget::SetSlider(int position, int range, int page) {
    m_position = position;
    m_range = range;
    m_page = page;
    OnSetDirty();
}

void CSliderWidget::Layout() {
    if (m_orientation == 0) {
        m_contentWidth = m_width;
        m_contentHeight = kFill;
    } else {
        m_contentWidth = kFill;
        m_contentHeight = m_width;
    }
}

void CSliderWidget::Paint() {
    if (!GetTransparent())
        CDrawUtil::Fill(0, 0, m_rect.width, m_rect.height, m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
    // A zero range would divide by zero below. For this and for a position outside 0..m_range,
    // neither track nor thumb is drawn.
    if (m_page <= 0 || m_range <= 0 || m_position < 0 || m_position > m_range) return;
    int targetW = 0, targetH = 0;
    widgetdraw::TargetSize(targetW, targetH);
    const bool vertical = m_orientation == 0;
    const int e = vertical ? m_width - 2 : m_rect.width - 2;
    const int d = vertical ? m_rect.height - 2 : m_width - 2;
    CDrawUtil::Fill(1, 1, e + 1, d + 1, m_shadeColor, ICGraphics2d::Primitive_Rectangles);
    const int64_t sum = static_cast<int64_t>(m_page) + m_range;
    if (vertical) {
        // The thumb takes page / (page + range) of the track. With d 98, page 100, range 300 and
        // position 150 it is 9800 / 400 = 24 long, if the least length is no larger, and starts at
        // 74 * 150 / 300 + 1 = 38. At position 300 it starts at 75 and ends at 99, the track's
        // end.
        int length = static_cast<int>(static_cast<int64_t>(d) * m_page / sum);
        const int least = targetH >> kMinThumbShift;
        if (length < least) length = least;
        const int offset = static_cast<int>(static_cast<int64_t>(d - length) * m_position / m_range) + 1;
        CDrawUtil::Fill(1, offset, 1 + e, offset + length, m_foregroundColor, ICGraphics2d::Primitive_Rectangles);
    } else {
        int length = static_cast<int>(static_cast<int64_t>(e) * m_page / sum);
        const int least = targetW >> kMinThumbShift;
        if (length < least) length = least;
        const int offset = static_cast<int>(static_cast<int64_t>(e - length) * m_position / m_range) + 1;
        CDrawUtil::Fill(offset, 1, offset + length, 1 + d, m_foregroundColor, ICGraphics2d::Primitive_Rectangles);
    }
}
