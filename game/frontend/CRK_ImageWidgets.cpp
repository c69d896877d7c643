/*
 * Loads images by id, measures them for layout and draws them. Each image is given back under the
 * id it was created with, in a destructor or when a set is replaced. CRK_LevelDiffWidget is put
 * together from two CRK_ImageSetWidget members that it places and renders itself, and the close
 * button turns the back key or a press into a back event. Content sizes come from the images,
 * except for the width of the red line, which follows its rectangle.
 */
#include "game/frontend/CRK_ImageWidgets.h"

#include "game/CRK_MenuTools.h"
#include "game/frontend/CRK_FrontendUtil.h"

#include "graphics/render2d/CGraphicFont.h"
#include "platform/core/np_memory.h"
#include "ui/UIEvents.h"

#include <initializer_list>

// --- CRK_ImageSetWidget ---

CRK_ImageSetWidget::CRK_ImageSetWidget() : CUIWidget(kClassId) { m_alignment = ALIGN_HCENTER | ALIGN_VCENTER; }

// No layout request from the destructor: the parent may be gone already.
CRK_ImageSetWidget::~CRK_ImageSetWidget() { ReleaseAll(); }

// Each image is released with its id, which is why the ids are stored beside them. Afterwards the
// count is 0 and the pointers are null, so a second run finds no images to release.
void CRK_ImageSetWidget::ReleaseAll() {
    for (int i = 0; i < m_count; ++i) CRK_FrontendUtil::ReleaseImage(m_ids[i], m_images[i]);
    np_free(m_ids);
    np_free(m_images);
    m_ids = nullptr;
    m_images = nullptr;
    m_count = 0;
    m_state = 0;
}

void CRK_ImageSetWidget::reset() {
    ReleaseAll();
    OnSetNewLayout();
}

void CRK_ImageSetWidget::setImages(const uint32_t* ids, int n) {
    ReleaseAll();
    // Requested before the early returns, so a set that ends up empty is laid out again as well.
    OnSetNewLayout();
    if (!ids || n <= 0) return;
    m_ids = static_cast<uint32_t*>(np_calloc(n, static_cast<int>(sizeof(uint32_t))));
    m_images = static_cast<ICRenderSurface**>(np_calloc(n, static_cast<int>(sizeof(ICRenderSurface*))));
    // One array without the other is of no use, so both go. The count is still 0 here, which keeps
    // the loops away from the missing arrays.
    if (!m_ids || !m_images) {
        np_free(m_ids);
        np_free(m_images);
        m_ids = nullptr;
        m_images = nullptr;
        return;
    }
    m_count = n;
    for (int i = 0; i < n; ++i) {
        m_ids[i] = ids[i];
        // An image that comes back null keeps its slot, so the states after it still match their
        // ids; Paint skips it.
        m_images[i] = CRK_FrontendUtil::CreateImage(ids[i], true);
    }
    OnSetNewLayout();
}

// A repaint is enough, as Layout measures all images and not just the one shown. The index is
// stored unchecked and tested in Paint.
void CRK_ImageSetWidget::setState(int state) {
    m_state = state;
    OnSetDirty();
}

void CRK_ImageSetWidget::setInset(int x, int y) {
    m_insetX = x;
    m_insetY = y;
    OnSetNewLayout();
}

// Takes the largest width and the largest height, which may come from different images: 30x10 and
// 20x40 with an inset of 5 and 0 give 40x40.
void CRK_ImageSetWidget::Layout() {
    int w = 0, h = 0;
    for (int i = 0; i < m_count; ++i) {
        int iw = 0, ih = 0;
        CRK_FrontendUtil::ImageSize(m_images[i], iw, ih);
        if (iw > w) w = iw;
        if (ih > h) h = ih;
    }
    m_contentWidth = w + 2 * m_insetX;
    m_contentHeight = h + 2 * m_insetY;
}

void CRK_ImageSetWidget::Paint() {
    // The range is tested before the array is read; this also covers an empty set, where state 0
    // is not below count 0.
    if (m_state < 0 || m_state >= m_count || !m_images[m_state]) return;
    int iw = 0, ih = 0;
    CRK_FrontendUtil::ImageSize(m_images[m_state], iw, ih);
    CRK_MenuTools::DrawImageAt(m_images[m_state], GetHorizontalAlignedPosition(0, m_rect.width, iw),
                               GetVerticalAlignedPosition(0, m_rect.height, ih));
}

// --- CRK_RedLineWidget ---

CRK_RedLineWidget::CRK_RedLineWidget() : CUIWidget(kClassId) {
    m_pLeft = CRK_FrontendUtil::CreateImage(kLeftImage, true);
    m_pRight = CRK_FrontendUtil::CreateImage(kRightImage, true);
    m_pMiddle = CRK_FrontendUtil::CreateImage(kMiddleImage, true);
    // The left end gives the line its height, and its width also places the right end, so both
    // ends are expected to be equally wide.
    CRK_FrontendUtil::ImageSize(m_pLeft, m_leftWidth, m_lineHeight);
}

CRK_RedLineWidget::~CRK_RedLineWidget() {
    CRK_FrontendUtil::ReleaseImage(kLeftImage, m_pLeft);
    CRK_FrontendUtil::ReleaseImage(kRightImage, m_pRight);
    CRK_FrontendUtil::ReleaseImage(kMiddleImage, m_pMiddle);
}

void CRK_RedLineWidget::setText(const char* text) {
    m_text = text ? text : "";
    m_textLength = m_text.GetLength();
    const CGraphicFont* font = CRK_FrontendUtil::GetFont(kFont);
    // Measured once per text and kept for Paint. Without a font or with an empty text the width is
    // 0.
    m_textWidth = font && m_textLength > 0 ? font->MeasureTextWidth(m_text.GetBuffer(), -1, -1, nullptr) : 0;
    m_fontHeight = font ? font->GetFontHeight() : 0;
    OnSetNewLayout();
}

void CRK_RedLineWidget::Layout() {
    m_contentWidth = m_rect.width;
    m_contentHeight = m_lineHeight;
}

void CRK_RedLineWidget::Paint() {
    const int w = m_rect.width;
    CRK_MenuTools::DrawImageAt(m_pLeft, 0, 0);
    CRK_MenuTools::RenderImageTiled(m_pMiddle, m_leftWidth, 0, w - m_leftWidth, m_lineHeight);
    CRK_MenuTools::DrawImageAt(m_pRight, w - m_leftWidth, 0);
    const CGraphicFont* font = CRK_FrontendUtil::GetFont(kFont);
    if (font && m_textLength > 0)
        font->PaintText(m_text.GetBuffer(), m_textLength, (w - m_textWidth) / 2,
                        (m_lineHeight - m_fontHeight) / 2 + SHIFT_Y, -1, -1);
}

// --- CRK_LevelDiffWidget ---

const uint32_t CRK_LevelDiffWidget::kRegionImages[4] = {1358, 1088, 1210, 569};
const uint32_t CRK_LevelDiffWidget::kDifficultyImages[4] = {1075, 1074, 1073, 1072};

CRK_LevelDiffWidget::CRK_LevelDiffWidget() : CUIWidget(kClassId) {
    m_pBadge = CRK_FrontendUtil::CreateImage(kBadgeImage, true);
    CRK_FrontendUtil::ImageSize(m_pBadge, m_badgeW, m_badgeH);
    for (CRK_ImageSetWidget* picture : {&m_regionPicture, &m_difficultyPicture}) {
        picture->SetParent(this);
        picture->SetAlignment(0);
    }
}

CRK_LevelDiffWidget::~CRK_LevelDiffWidget() {
    // The pictures are members: they go after this body, so they forget it first.
    m_regionPicture.SetParent(nullptr);
    m_difficultyPicture.SetParent(nullptr);
    CRK_FrontendUtil::ReleaseImage(kBadgeImage, m_pBadge);
}

// Only notes the numbers; the pictures change in the next Layout.
void CRK_LevelDiffWidget::setLevel(int region, int difficulty) {
    m_region = region;
    m_difficulty = difficulty;
    OnSetNewLayout();
}

void CRK_LevelDiffWidget::Layout() {
    const uint32_t region = m_region >= 0 && m_region < 4 ? kRegionImages[m_region] : 0;
    const uint32_t difficulty = m_difficulty >= 0 && m_difficulty < 4 ? kDifficultyImages[m_difficulty] : 0;
    // Compared first because setImages releases, loads and asks for a new layout, which would
    // otherwise happen in every layout pass. Id 0, from a number outside 0-3, empties the picture.
    if (region != m_regionImage) {
        m_regionImage = region;
        m_regionPicture.setImages(&m_regionImage, region ? 1 : 0);
    }
    if (difficulty != m_difficultyImage) {
        m_difficultyImage = difficulty;
        m_difficultyPicture.setImages(&m_difficultyImage, difficulty ? 1 : 0);
    }
    m_contentWidth = m_badgeW;
    m_contentHeight = m_badgeH;
    // In a rectangle of 300x240 a badge of 200x200 is drawn at x 55, y 20; the pictures go to x
    // 96, at y 55 and 127.
    const int x = (m_rect.width - m_badgeW) / 2 + SHIFT_X + kBadgeShiftX;
    const int y = (m_rect.height - m_badgeH) / 2;
    const int16_t w = static_cast<int16_t>(m_badgeW), h = static_cast<int16_t>(m_badgeH);
    m_regionPicture.SetRect(CRectangle(static_cast<int16_t>(x), static_cast<int16_t>(y + POS_Y1), w, h));
    m_difficultyPicture.SetRect(CRectangle(static_cast<int16_t>(x), static_cast<int16_t>(y + POS_Y2), w, h));
}

void CRK_LevelDiffWidget::Paint() {
    // The badge goes first so that the pictures lie on top of it.
    CRK_MenuTools::DrawImageAt(m_pBadge, (m_rect.width - m_badgeW) / 2 + kBadgeShiftX, (m_rect.height - m_badgeH) / 2);
    for (CRK_ImageSetWidget* picture : {&m_regionPicture, &m_difficultyPicture}) {
        picture->SetDirty();
        picture->HandleRender();
    }
}

// --- CRK_CloseButtonWidget ---

CRK_CloseButtonWidget::CRK_CloseButtonWidget() : CUIWidget(kClassId) {
    m_pImage = CRK_FrontendUtil::CreateImage(kImage, true);
}

CRK_CloseButtonWidget::~CRK_CloseButtonWidget() { CRK_FrontendUtil::ReleaseImage(kImage, m_pImage); }

void CRK_CloseButtonWidget::Layout() {
    int w = 0, h = 0;
    CRK_FrontendUtil::ImageSize(m_pImage, w, h);
    // The gap is counted on both sides, so an image 40 wide makes the button 44 wide; Paint leaves
    // the same gap at the left and top.
    m_contentWidth = w + 2 * BUTTON_GAP;
    m_contentHeight = h + 2 * BUTTON_GAP;
}

void CRK_CloseButtonWidget::Paint() { CRK_MenuTools::DrawImageAt(m_pImage, BUTTON_GAP, BUTTON_GAP); }

int CRK_CloseButtonWidget::OnInputEvent(uint32_t id, uintptr_t, uintptr_t) {
    if (id != EVENT_UI_BACK) return 0;
    PostEvent(EVENT_WIDGET_BACK, reinterpret_cast<uintptr_t>(this), 0);
    return 1;
}

int CRK_CloseButtonWidget::OnMouseEvent(uint32_t id, uintptr_t, uintptr_t pos) {
    if (id != EVENT_POINTER_PRESSED) return 0;
    CRectangle clip;
    GetClipRect(clip);
    // Tested against the clip rectangle. A miss returns 0 and posts nothing, and a hit answers on
    // the press without waiting for the release.
    if (!CRK_MenuTools::FingerOnRect(clip, PointerX(pos), PointerY(pos))) return 0;
    PostEvent(EVENT_WIDGET_BACK, reinterpret_cast<uintptr_t>(this), 0);
    return 1;
}
