/*
 * Wraps a text to the widget's width and paints the resulting lines. A new text or font drops the
 * wrap and requests a layout; Layout parses again when the width differs from the one last
 * wrapped. From the line count and the two limits it derives m_shownLines and the content size,
 * and RenderText paints that many lines. The parsed lines point into m_pText, so text and wrap
 * have to be replaced together.
 */
#include "ui/widgets/CTextWidget.h"

#include "graphics/render2d/CGraphicFont.h"

#include <cstring>

const char* const CTextWidget::kEllipsis = "...";

CTextWidget::CTextWidget() : CUIWidget(kTextClassId) {}

CTextWidget::~CTextWidget() {
    m_parser.ReleaseMemory();
    np_free(m_pText);
}

void CTextWidget::ForgetWrap() {
    // The wrapped lines point into the old text: they go with it.
    m_parser.ReleaseMemory();
    m_parser.m_pText = m_pText;
    m_parser.m_pFont = m_pFont;
    // Zero differs from every positive width, so the next Layout of a widget with a width parses
    // again.
    m_wrapWidth = 0;
    OnSetNewLayout();
}

void CTextWidget::SetText(const char* text) {
    np_free(m_pText);
    m_pText = nullptr;
    if (text) {
        const size_t n = std::strlen(text);
        // The extra byte takes the terminator along. When the allocation fails, the widget is left
        // without a text.
        m_pText = static_cast<char*>(np_malloc(static_cast<int>(n + 1)));
        if (m_pText) std::memcpy(m_pText, text, n + 1);
    }
    ForgetWrap();
}

void CTextWidget::SetFont(const CFont* font) {
    m_pFont = font;
    ForgetWrap();
}

// The wrap is kept here: it depends on text, font and width, while Layout applies the line limits
// to its result.
void CTextWidget::SetMinLines(int lines) {
    m_minLines = lines;
    OnSetNewLayout();
}

void CTextWidget::SetMaxLines(int lines) {
    m_maxLines = lines;
    OnSetNewLayout();
}

void CTextWidget::Layout() {
    if (m_rect.width != m_wrapWidth) {
        m_parser.m_pFont = m_pFont;
        m_parser.m_pText = m_pText;
        m_parser.m_width = m_rect.width;
        m_parser.Parse();
        m_wrapWidth = m_rect.width;
    }
    int n = m_parser.GetNumLines();
    if (m_minLines > 0 && n < m_minLines) n = m_minLines;
    // The maximum is applied last and wins over the minimum: 2 wrapped lines with minimum 5 and
    // maximum 3 give 5, then 3.
    if (m_maxLines > 0 && m_maxLines < n) n = m_maxLines;
    m_shownLines = n;
    if (n < 1) {
        m_contentWidth = m_pFont ? 1 + (m_pText ? m_pFont->MeasureTextWidth(m_pText, m_parser.GetNumCharsForLine(0),
                                                                            -1, nullptr)
                                                : 0)
                                 : kFill;
    } else {
        int widest = 0;
        for (int i = 0; i < n; ++i) {
            const int count = m_parser.GetNumCharsForLine(i);
            if (count <= 0 || !m_pFont) continue;
            const int w = m_pFont->MeasureTextWidth(m_parser.GetTextPtrForLine(i), count, -1, nullptr);
            if (w > widest) widest = w;
        }
        m_contentWidth = 1 + widest;
    }
    // 3 lines of height 20 with a trim of 2 give 60 - 4 = 56.
    m_contentHeight = n * (m_pFont ? m_pFont->GetFontHeight() : 0) - 2 * m_verticalTrim;
}

void CTextWidget::RenderText() {
    if (!m_pFont || !m_pText) return;
    const int h = m_pFont->GetFontHeight();
    const int n = m_shownLines;
    int y = GetVerticalAlignedPosition(0, m_rect.height, h * n);
    const int wrapped = m_parser.GetNumLines();
    // y advances in the loop header, so a line skipped by continue still takes up its row.
    for (int i = 0; i < n; ++i, y += h) {
        const int count = m_parser.GetNumCharsForLine(i);
        if (count <= 0) continue;
        const char* line = m_parser.GetTextPtrForLine(i);
        if (!line) continue;
        int fit = 0;
        if (m_maxLines > 0 && i == n - 1 && wrapped > m_maxLines) {
            const int dots = m_pFont->MeasureTextWidth(kEllipsis, -1, -1, nullptr);
            // Room for the dots is set aside before the text is measured. With width 100 and dots
            // of 12, the text gets 88; if 80 of that is used, the aligned block is 92 wide and a
            // right-aligned line starts at 8.
            const int room = m_rect.width - dots;
            const int measured = room > 0 ? m_pFont->MeasureTextWidth(line, count, room, &fit) : 0;
            if (room <= 0) fit = 0;
            const int x = GetHorizontalAlignedPosition(0, m_rect.width, measured + dots);
            if (fit > 0) m_pFont->PaintText(line, fit, x, y, -1, -1);
            m_pFont->PaintText(kEllipsis, -1, x + measured, y, -1, -1);
        } else {
            const int measured = m_pFont->MeasureTextWidth(line, count, m_rect.width, &fit);
            const int x = GetHorizontalAlignedPosition(0, m_rect.width, measured);
            m_pFont->PaintText(line, fit, x, y, -1, -1);
        }
    }
}
