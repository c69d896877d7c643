/*
 * Scrolls a text leftwards as update time comes in. OnUpdate turns elapsed milliseconds into pixel
 * steps on m_offset, and Paint draws the text at the widget's width plus that offset.
 * RestartTicker does nothing without a font, so set the font before the text or restart
 * afterwards.
 */
#include "ui/widgets/CTickerWidget.h"

#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"

CTickerWidget::CTickerWidget() : CUIWidget(kTickerClassId) {}

void CTickerWidget::SetFont(const CFont* font) {
    m_pFont = font;
    OnSetNewLayout();
}

void CTickerWidget::SetText(const char* text) {
    m_pText = text;
    RestartTicker();
    OnSetNewLayout();
}

void CTickerWidget::RestartTicker() {
    if (!m_pFont || !m_pText || !m_pText[0]) return;
    m_completedCycles = 0;
    m_accumulatedMs = 0;
    m_offset = 0;
    m_active = 1;
    OnSetDirty();
}

void CTickerWidget::Layout() {
    if (!m_pFont || !m_pText) return;
    m_textWidth = m_pFont->MeasureTextWidth(m_pText, -1, -1, nullptr);
    m_contentWidth = kFill;
    m_contentHeight = m_pFont->GetFontHeight();
}

int CTickerWidget::OnUpdate(int ms) {
    if (!m_active) return 1;
    HandleLayout();
    m_accumulatedMs += ms;
    // A delay of 0 or less would never let the time run out: one pixel a frame.
    const int delay = m_scrollDelay > 0 ? m_scrollDelay : 1;
    // With a delay of 20, 50 ms give 2 steps and leave 10 ms for the next call.
    const int steps = m_accumulatedMs / delay;
    if (steps > 0) {
        m_accumulatedMs -= steps * delay;
        m_offset -= steps;
        // With width 100 and text width 50 the pass ends at offset -151, when the text's right
        // edge has gone beyond the left border.
        if (m_offset + m_rect.width + m_textWidth < 0) {
            ++m_completedCycles;
            m_offset = 0;
        }
        OnSetDirty();
    }
    if (m_cycles >= 0 && m_completedCycles >= m_cycles) m_active = 0;
    return 1;
}

void CTickerWidget::Paint() {
    if (!GetTransparent())
        CDrawUtil::Fill(0, 0, m_rect.width, m_rect.height, m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
    if (m_pFont && m_pText) m_pFont->PaintText(m_pText, -1, m_rect.width + m_offset, 0, -1, -1);
}
