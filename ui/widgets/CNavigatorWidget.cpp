/*
 * Shows one page's text between two arrows and steps through the pages by key or pointer. Keys and
 * arrow presses both go through Move, which changes m_selection, refreshes the label and tells the
 * parent; SetSelectionIndex does the same without telling anyone. The label is a member rather
 * than a child, so this widget hands it colours, style, focus, layout and painting itself. Layout
 * also fixes the arrow rectangles that Paint and OnMouseEvent rely on, so it has to run before
 * either.
 */
#include "ui/widgets/CNavigatorWidget.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "ui/UIEvents.h"
#include "ui/widgets/SurfaceDrawing.h"

namespace {

using widgetdraw::SurfaceSize;
using widgetdraw::DrawAt;

inline int16_t S16(int v) { return static_cast<int16_t>(v); }

}  // namespace

CNavigatorWidget::CNavigatorWidget() : CUIWidget(kNavigatorClassId) { m_label.SetParent(this); }

void CNavigatorWidget::SetPageCount(int count) {
    m_pageCount = count;
    OnSetNewLayout();
}

void CNavigatorWidget::SetLeftImage(ICRenderSurface* image) {
    m_pLeftImage = image;
    OnSetNewLayout();
}

void CNavigatorWidget::SetRightImage(ICRenderSurface* image) {
    m_pRightImage = image;
    OnSetNewLayout();
}

void CNavigatorWidget::SetFont(const CFont* font) {
    m_label.SetFont(font);
    OnSetNewLayout();
}

void CNavigatorWidget::SetMaxLines(int lines) {
    m_label.SetMaxLines(lines);
    OnSetNewLayout();
}

void CNavigatorWidget::SetSingleText(const char* text) {
    m_label.SetText(text);
    OnSetNewLayout();
}

// The page count should be set before this call: ShowCurrentText tests the selection against it,
// and with a count of 0 the label keeps its old text until the selection next changes.
void CNavigatorWidget::SetAllText(const char** texts) {
    m_pTexts = texts;
    ShowCurrentText();
}

// Without a text array this does nothing, so a text given to SetSingleText stays in place while
// the pages change.
void CNavigatorWidget::ShowCurrentText() {
    if (!m_pTexts || m_selection < 0 || m_selection >= m_pageCount) return;
    m_label.SetText(m_pTexts[m_selection]);
    OnSetNewLayout();
}

void CNavigatorWidget::SetSelectionIndex(int index) {
    // The upper bound is applied first so that with no pages the resulting -1 is then raised to 0.
    if (index > m_pageCount - 1) index = m_pageCount - 1;
    if (index < 0) index = 0;
    m_selection = index;
    ShowCurrentText();
    OnSetDirty();
}

int CNavigatorWidget::OnSetFocus(unsigned char focus) {
    CUIWidget::OnSetFocus(focus);
    m_label.SetFocus(focus);
    return 1;
}

int CNavigatorWidget::OnSetSelection(unsigned char selection) {
    CUIWidget::OnSetSelection(selection);
    m_label.SetSelection(selection);
    return 1;
}

void CNavigatorWidget::Layout() {
    int lw = 0, lh = 0, rw = 0, rh = 0;
    SurfaceSize(m_pLeftImage, lw, lh);
    SurfaceSize(m_pRightImage, rw, rh);
    const int W = m_rect.width;
    m_label.SetParent(this);
    m_label.m_backgroundColor = m_backgroundColor;
    m_label.m_foregroundColor = m_foregroundColor;
    m_label.m_highlightColor = m_highlightColor;
    m_label.m_alignment = m_alignment;
    const uint32_t copied = STYLE_FOCUSABLE | STYLE_TRANSPARENT;
    // The focusable and transparent bits follow the navigator, the selectable bit is always
    // cleared, and the label's other style bits are kept.
    m_label.m_style = (m_label.m_style & ~(copied | STYLE_SELECTABLE)) | (m_style & copied);
    // A width of 100 with two arrows 16 wide leaves 68 for the text; when the arrows need more
    // than there is, the label gets 0 instead of a negative width.
    const int labelWidth = W - lw - rw > 0 ? W - lw - rw : 0;
    // First of two passes: the label gets its final width and the full height, so that the height
    // its text needs at that width can be read.
    m_label.SetRect(CRectangle(S16(lw), 0, S16(labelWidth), m_rect.height));
    m_label.HandleLayout();
    const int labelHeight = m_label.GetContentHeight();
    // The tallest of the three sets the row height and the others are centred in it. With arrows
    // 10 high and a label 24 high, d is 24, the arrows start at y 7 and the label at 0.
    int d = lh > rh ? lh : rh;
    if (labelHeight > d) d = labelHeight;
    m_leftArrow = CRectangle(0, S16((d - lh) >> 1), S16(lw), S16(lh));
    m_rightArrow = CRectangle(S16(W - rw), S16((d - rh) >> 1), S16(rw), S16(rh));
    // The second pass gives the label its measured height and centred position, and must lay it
    // out again because its rectangle has changed.
    m_label.SetRect(CRectangle(S16(lw), S16((d - labelHeight) >> 1), S16(labelWidth), S16(labelHeight)));
    m_label.HandleLayout();
    m_contentWidth = kFill;
    m_contentHeight = d;
}

void CNavigatorWidget::Paint() {
    if (GetFocus())
        CDrawUtil::Fill(0, 0, m_rect.width, m_rect.height, m_highlightColor, ICGraphics2d::Primitive_Rectangles);
    else if (!GetTransparent())
        CDrawUtil::Fill(0, 0, m_rect.width, m_rect.height, m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
    if (m_selection > 0) DrawAt(m_pLeftImage, m_leftArrow.x, m_leftArrow.y);
    if (m_selection < m_pageCount - 1) DrawAt(m_pRightImage, m_rightArrow.x, m_rightArrow.y);
    // The fill above has covered the label's area, so the label is marked dirty to be drawn again
    // over it.
    m_label.SetDirty();
    m_label.HandleRender();
}

// A step past either end is refused, not clamped or wrapped. The selection is stored before the
// answer is sent, so a receiver asking for the index gets the new page.
bool CNavigatorWidget::Move(int step) {
    const int index = m_selection + step;
    if (index < 0 || index > m_pageCount - 1) return false;
    m_selection = index;
    ShowCurrentText();
    SendAnswer(WIDGET_NOTIFY_OTHER, 0, reinterpret_cast<uintptr_t>(this));
    OnSetDirty();
    return true;
}

int CNavigatorWidget::OnInputEvent(uint32_t id, uintptr_t, uintptr_t) {
    if (id == EVENT_UI_RIGHT) return Move(1) ? 1 : 0;
    if (id == EVENT_UI_LEFT) return Move(-1) ? 1 : 0;
    return 0;
}

int CNavigatorWidget::OnMouseEvent(uint32_t id, uintptr_t, uintptr_t pos) {
    if (!TakesPointerAt(pos)) return 0;
    int result = 0;
    if (id == EVENT_POINTER_PRESSED) {
        SetFocus(1);
        SetSelection(1);
        // The arrows are placed in the widget's own coordinates.
        CRectangle root;
        int parentX = 0, parentY = 0, ownX = 0, ownY = 0;
        // The pointer position and the widget's origin are in the same outer coordinates; a press
        // at x 130 on a widget drawn from 100 is tested at 30. At an end page a press on the arrow
        // that is not painted changes no page, because Move refuses it.
        GetDrawOffset(this, root, parentX, parentY, ownX, ownY);
        const int lx = PointerX(pos) - ownX;
        const int ly = PointerY(pos) - ownY;
        if (CRectUtil::HitTest(m_leftArrow, lx, ly))
            Move(-1);
        else if (CRectUtil::HitTest(m_rightArrow, lx, ly))
            Move(1);
        result = 1;
    }
    OnSetDirty();
    return result;
}
