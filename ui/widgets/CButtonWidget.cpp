/*
 * Draws a button as a frame around a centred text label, and a simpler label that paints one line
 * itself. The button's Layout shrinks its width to the text and places the inner label; Paint
 * relies on the width and content height stored there, so Layout has to run first. Setters that
 * change text, font or sizes ask for a new layout, while focus and selection are passed on to the
 * inner label.
 */
#include "ui/widgets/CButtonWidget.h"

#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"

namespace {
inline int16_t S16(int v) { return static_cast<int16_t>(v); }
}  // namespace

// --- CButtonWidget ---

CButtonWidget::CButtonWidget() : CUIWidget(kButtonClassId) { m_label.SetParent(this); }

// The pointer is read again at each Layout, so the string must stay valid until another text is
// set.
void CButtonWidget::SetText(const char* text) {
    m_pText = text;
    m_label.SetText(text);
    OnSetNewLayout();
}

void CButtonWidget::SetFont(const CFont* font) {
    m_pFont = font;
    m_label.SetFont(font);
    OnSetNewLayout();
}

// The limit lives in the label alone, but it can change the label's height, from which the button
// takes its own.
void CButtonWidget::SetMaxLines(int lines) {
    m_label.SetMaxLines(lines);
    OnSetNewLayout();
}

void CButtonWidget::SetContentInset(int inset) {
    m_contentInset = inset;
    OnSetNewLayout();
}

void CButtonWidget::SetFrameWidth(int width) {
    m_frameWidth = width;
    OnSetNewLayout();
}

// The inner label is not in any container's child list, so the button has to hand focus on itself.
int CButtonWidget::OnSetFocus(unsigned char focus) {
    CUIWidget::OnSetFocus(focus);
    m_label.SetFocus(focus);
    return 1;
}

int CButtonWidget::OnSetSelection(unsigned char selection) {
    CUIWidget::OnSetSelection(selection);
    m_label.SetSelection(selection);
    return 1;
}

void CButtonWidget::Layout() {
    const int W = m_rect.width;
    const int H = m_rect.height;
    const int inset = m_contentInset;
    m_buttonWidth = W;
    // The button takes the text width plus an inset on both sides, but no more than its rectangle.
    // A 60 wide text with inset 4 gives 68 in a 200 wide rectangle. Without font or text it keeps
    // the full width.
    if (m_pFont && m_pText) {
        const int fitted = m_pFont->MeasureTextWidth(m_pText, -1, -1, nullptr) + 2 * inset;
        if (fitted < m_buttonWidth) m_buttonWidth = fitted;
    }
    m_label.SetParent(this);
    m_label.m_backgroundColor = m_backgroundColor;
    m_label.m_foregroundColor = m_foregroundColor;
    m_label.m_highlightColor = m_highlightColor;
    m_label.m_alignment = ALIGN_HCENTER | ALIGN_VCENTER;
    const uint32_t copied = STYLE_FOCUSABLE | STYLE_SELECTABLE | STYLE_TRANSPARENT;
    // Just these three style bits follow the button; the label's other bits keep their values.
    m_label.m_style = (m_label.m_style & ~copied) | (m_style & copied);
    // Continuing the example, the label starts at 4 + 100 - 34 = 70 and is 60 wide, inside a
    // button that starts at 66.
    m_label.SetRect(CRectangle(S16(inset + W / 2 - m_buttonWidth / 2), S16(inset), S16(m_buttonWidth - 2 * inset),
                               S16(H - 2 * inset)));
    m_label.HandleLayout();
    m_contentWidth = kFill;
    // The height comes from the label after its own layout, so it can be read only once
    // HandleLayout has run.
    m_contentHeight = m_label.GetContentHeight() + 2 * inset;
}

void CButtonWidget::Paint() {
    const int W = m_rect.width;
    if (!GetTransparent())
        CDrawUtil::Fill(0, 0, W, m_rect.height, m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
    // Must match the centring in Layout, or the frame and highlight would drift away from the
    // label.
    const int left = W / 2 - m_buttonWidth / 2;
    if (GetFocus())
        CDrawUtil::Fill(left, 0, W / 2 + m_buttonWidth / 2, m_contentHeight, m_highlightColor,
                        ICGraphics2d::Primitive_Rectangles);
    // The fills above may just have covered the label, so it is marked dirty and painted again
    // each time, with the frame drawn last on top.
    m_label.SetDirty();
    m_label.HandleRender();
    CDrawUtil::DrawFrame(CRectangle(S16(left), 0, S16(m_buttonWidth), S16(m_contentHeight)), m_foregroundColor,
                         m_frameWidth, CDrawUtil::eDrawFrameFlags(0));
}

// --- CLabelWidget ---

CLabelWidget::CLabelWidget() : CUIWidget(kLabelClassId) {}

void CLabelWidget::SetFont(const CFont* font) {
    m_pFont = font;
    OnSetNewLayout();
}

void CLabelWidget::SetText(const char* text) {
    m_pText = text;
    OnSetNewLayout();
}

void CLabelWidget::Layout() {
    // Without font or text the content size of the last layout stays as it was.
    if (!m_pFont || !m_pText) return;
    m_contentWidth = m_pFont->MeasureTextWidth(m_pText, -1, -1, nullptr);
    m_contentHeight = m_pFont->GetFontHeight();
}

void CLabelWidget::Paint() {
    // Focus wins over transparency: a transparent label still gets its highlight, and transparency
    // only drops the plain background.
    if (GetFocus())
        CDrawUtil::Fill(0, 0, m_rect.width, m_rect.height, m_highlightColor, ICGraphics2d::Primitive_Rectangles);
    else if (!GetTransparent())
        CDrawUtil::Fill(0, 0, m_rect.width, m_rect.height, m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
    if (!m_pFont || !m_pText) return;
    const int w = m_pFont->MeasureTextWidth(m_pText, -1, -1, nullptr);
    const int x = GetHorizontalAlignedPosition(0, m_rect.width, w);
    const int y = GetVerticalAlignedPosition(0, m_rect.height, m_pFont->GetFontHeight());
    m_pFont->PaintText(m_pText, -1, x, y, -1, -1);
}
