/*
 * Reserves a gap in a layout and can draw a rule across its top.
 */
#include "ui/widgets/CSpacerWidget.h"

#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"

CSpacerWidget::CSpacerWidget() : CUIWidget(kSpacerClassId) {}

void CSpacerWidget::SetWidth(int width) {
    m_width = width;
    OnSetNewLayout();
}

void CSpacerWidget::SetHeight(int height) {
    m_height = height;
    OnSetNewLayout();
}

void CSpacerWidget::SetStyle(eSpacerWidgetStyle style) {
    m_style = style;
    OnSetNewLayout();
}

void CSpacerWidget::Layout() {
    // A width of 0 or less means fill the space offered; the height has no such rule and is passed
    // on as it is.
    m_contentWidth = m_width > 0 ? m_width : kFill;
    m_contentHeight = m_height;
}

void CSpacerWidget::Paint() {
    if (!GetTransparent())
        CDrawUtil::Fill(0, 0, m_rect.width, m_rect.height, m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
    // The rule is m_height thick, so a rectangle higher than that keeps its background below.
    if (m_style == SPACER_STYLE_RULE)
        CDrawUtil::Fill(0, 0, m_rect.width, m_height, m_foregroundColor, ICGraphics2d::Primitive_Rectangles);
}
