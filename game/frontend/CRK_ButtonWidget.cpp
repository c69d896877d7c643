/*
 * Measures, paints and handles input for a button that shows either a picture or a text, the text
 * optionally over two caps and a tiled middle. Setters store their value and ask for a new layout;
 * Layout then works out the sizes that painting and the press test read, so it has to run before
 * them. A picture takes precedence over the text in both Layout and onPaintBlinked. Input counts
 * only while GetInteract is nonzero, and is answered by posting EVENT_WIDGET_ACTIVATED with the
 * widget's address.
 */
#include "game/frontend/CRK_ButtonWidget.h"

#include "game/frontend/CRK_FrontendUtil.h"

#include "graphics/render2d/CGraphicFont.h"
#include "ui/CUtility.h"
#include "ui/UIEvents.h"

namespace {

// The order must match the enum below, because one index picks both the id here and the surface in
// m_backImages.
const uint32_t kBackImageIds[3] = {CRK_ButtonWidget::kLeftCapImage, CRK_ButtonWidget::kRightCapImage,
                                   CRK_ButtonWidget::kMiddleImage};
enum { LEFT_CAP, RIGHT_CAP, MIDDLE };
const uint32_t kDisabledOverlay = 0x80000000u;

}  // namespace

CRK_ButtonWidget::CRK_ButtonWidget() : CUIWidget(kClassId) {}

CRK_ButtonWidget::~CRK_ButtonWidget() { ReleaseImages(); }

void CRK_ButtonWidget::ReleaseImages() {
    for (int i = 0; i < 3; ++i) CRK_FrontendUtil::ReleaseImage(kBackImageIds[i], m_backImages[i]);
    CRK_FrontendUtil::ReleaseImage(static_cast<uint32_t>(m_imageId), m_pImage);
}

void CRK_ButtonWidget::setText(int textId) {
    CUtility::GetString(m_text, textId);
    m_textLength = m_text.GetLength();
    OnSetNewLayout();
}

void CRK_ButtonWidget::setText(const char* text) {
    m_text = text ? text : "";
    m_textLength = m_text.GetLength();
    OnSetNewLayout();
}

void CRK_ButtonWidget::setFont(int index) {
    m_font = index;
    OnSetNewLayout();
}

void CRK_ButtonWidget::setImage(int imageId) {
    // The old picture is released under its old id, so this has to come before m_imageId changes.
    CRK_FrontendUtil::ReleaseImage(static_cast<uint32_t>(m_imageId), m_pImage);
    m_imageId = imageId;
    if (imageId != 0) m_pImage = CRK_FrontendUtil::CreateImage(static_cast<uint32_t>(imageId), true);
    OnSetNewLayout();
}

void CRK_ButtonWidget::setTextMargins(int horizontal, int vertical) {
    m_marginX = horizontal;
    m_marginY = vertical;
    OnSetNewLayout();
}

void CRK_ButtonWidget::setMinHeight(int height) {
    m_minHeight = height;
    OnSetNewLayout();
}

void CRK_ButtonWidget::enableBackImage() {
    // Slots that already hold a surface are skipped, so a second call creates nothing twice.
    for (int i = 0; i < 3; ++i)
        if (!m_backImages[i]) m_backImages[i] = CRK_FrontendUtil::CreateImage(kBackImageIds[i], false);
    setFont(kBackImageFont);
}

// A picture alone sets the size; otherwise it comes from the text, the margins and the width of
// one cap. Without a font the text counts as 0 by 0.
void CRK_ButtonWidget::Layout() {
    if (m_pImage) {
        CRK_FrontendUtil::ImageSize(m_pImage, m_contentWidth, m_contentHeight);
    } else {
        const CGraphicFont* font = CRK_FrontendUtil::GetFont(m_font);
        m_fontHeight = font ? font->GetFontHeight() : 0;
        m_textWidth = font && m_textLength > 0 ? font->MeasureTextWidth(m_text.GetBuffer(), -1, -1, nullptr) : 0;
        // With a font 21 high and margins of 2 the height is 25, under the default minimum of 33,
        // so the margin becomes (33 - 21) / 2 = 6 and the height 33.
        m_layoutMarginY = m_marginY;
        // A small font gets margins that make up the minimum height.
        if (m_fontHeight + 2 * m_marginY < m_minHeight) m_layoutMarginY = (m_minHeight - m_fontHeight) / 2;
        int capW = 0, capH = 0;
        CRK_FrontendUtil::ImageSize(m_backImages[LEFT_CAP], capW, capH);
        m_contentWidth = m_textWidth + 2 * m_marginX + capW;
        m_contentHeight = m_fontHeight + 2 * m_layoutMarginY;
    }
    m_measuredW = m_contentWidth;
    m_measuredH = m_contentHeight;
}

void CRK_ButtonWidget::TextPosition(int& x, int& y) const {
    x = GetHorizontalAlignedPosition(m_marginX, m_rect.width - 2 * m_marginX, m_textWidth);
    y = GetVerticalAlignedPosition(m_layoutMarginY, m_rect.height - 2 * m_layoutMarginY, m_fontHeight);
}

void CRK_ButtonWidget::onPaintBlinked() {
    if (m_pImage) {
        int iw = 0, ih = 0;
        CRK_FrontendUtil::ImageSize(m_pImage, iw, ih);
        CRK_MenuTools::DrawImageAt(m_pImage, GetHorizontalAlignedPosition(0, m_rect.width, iw),
                                   GetVerticalAlignedPosition(0, m_rect.height, ih));
        return;
    }
    int x = 0, y = 0;
    TextPosition(x, y);
    if (hasBackImage()) {
        int capW = 0, capH = 0;
        CRK_FrontendUtil::ImageSize(m_backImages[LEFT_CAP], capW, capH);
        // The back image follows the text, not the widget's edges. With x = 10, a margin of 2, a
        // text 60 wide and caps 8 wide, the left cap starts at 7, the middle runs from 15 to 62
        // and the right cap starts at 62.
        const int left = x - m_marginX - 1;
        const int top = y + 2;
        const int right = x + m_textWidth - capW;
        CRK_MenuTools::DrawImageAt(m_backImages[LEFT_CAP], left, top);
        CRK_MenuTools::RenderImageTiled(m_backImages[MIDDLE], left + capW, top, right, top + capH);
        CRK_MenuTools::DrawImageAt(m_backImages[RIGHT_CAP], right, top);
        // The overlay goes over the caps and the middle but before the text is painted, so the
        // text itself isn't covered.
        if (!GetInteractable()) {
            int rightW = 0, rightH = 0;
            CRK_FrontendUtil::ImageSize(m_backImages[RIGHT_CAP], rightW, rightH);
            CRK_MenuTools::FillColor(left, top, right + rightW, top + capH, kDisabledOverlay);
        }
    }
    if (const CGraphicFont* font = CRK_FrontendUtil::GetFont(m_font))
        if (m_textLength > 0) font->PaintText(m_text.GetBuffer(), m_textLength, x, y, -1, -1);
}

// Asks for a repaint on each update while the button is interacted with, since the blinking
// changes its look without any input.
int CRK_ButtonWidget::OnUpdate(int) {
    if (!GetInteract()) return 0;
    OnSetDirty();
    return 1;
}

int CRK_ButtonWidget::OnInputEvent(uint32_t id, uintptr_t, uintptr_t) {
    if (!GetInteract() || (id != EVENT_UI_SELECT && id != EVENT_UI_SOFTKEY_LEFT)) return 0;
    PostEvent(EVENT_WIDGET_ACTIVATED, reinterpret_cast<uintptr_t>(this), 0);
    return 1;
}

int CRK_ButtonWidget::OnMouseEvent(uint32_t id, uintptr_t, uintptr_t pos) {
    if (id != EVENT_POINTER_PRESSED || !GetInteract()) return 0;
    CRectangle clip;
    GetClipRect(clip);
    // Only the text (or picture) takes the press, not the rest of the cell.
    const int x = GetHorizontalAlignedPosition(clip.x, clip.x + clip.width, m_measuredW);
    // The width is that of the content at the last Layout, while the height is the whole clip, so
    // a press above or below the text still counts.
    const CRectangle area(static_cast<int16_t>(x), clip.y, static_cast<int16_t>(m_measuredW), clip.height);
    if (!CRK_MenuTools::FingerOnRect(area, PointerX(pos), PointerY(pos))) return 0;
    PostEvent(EVENT_WIDGET_ACTIVATED, reinterpret_cast<uintptr_t>(this), 0);
    return 1;
}
