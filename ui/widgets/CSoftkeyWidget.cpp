/*
 * Keeps two slots, m_a and m_b, each holding an image or a text with its font, and turns a tap on
 * one into a softkey key press. Layout computes each slot's touch rectangle, which Paint and
 * OnMouseEvent then both use, so a slot is drawn and hit at the same place. The left and right
 * setters reach the slots through LeftSlot and RightSlot, which swap when m_reversed is set. An
 * image takes precedence over a text.
 */
#include "ui/widgets/CSoftkeyWidget.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "ui/CUtility.h"
#include "ui/UIEvents.h"

namespace {

// Half of v as a 16.16 product, so half of an odd value rounds down.
int Half(int v) { return static_cast<int>((static_cast<int64_t>(v) * 0x8000) >> 16); }

// A null image counts as 0 by 0.
void ImageSize(ICRenderSurface* image, int& w, int& h) {
    unsigned uw = 0, uh = 0;
    if (image) image->GetWidthAndHeight(uw, uh);
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
}

// Padding for one side that brings a small image up to the touch size. A size of 20 gets 15,
// making 50; a size of 21 gets 14, making 49, as the halving rounds down.
int Margin(int size) { return size < CSoftkeyWidget::kMinTouchSize ? (CSoftkeyWidget::kMinTouchSize - size) >> 1 : 0; }

}  // namespace

CSoftkeyWidget::CSoftkeyWidget() : CUIWidget(kSoftkeyClassId) {
    m_a.position = ICCore::SOFTKEY_POSITION_3;
    m_b.position = ICCore::SOFTKEY_POSITION_4;
    m_reversed = CUtility::IsSoftkeyReverse() ? 1 : 0;
}

// Content goes through LeftSlot, so with m_reversed set it lands in m_b and appears at that slot's
// place.
void CSoftkeyWidget::SetLeftImage(ICRenderSurface* image) {
    LeftSlot().image = image;
    OnSetNewLayout();
}
void CSoftkeyWidget::SetLeftFont(const CFont* font) {
    LeftSlot().font = font;
    OnSetNewLayout();
}
void CSoftkeyWidget::SetLeftText(const char* text) {
    // Layout measures this pointer and Paint draws from it later, so the string must outlive its
    // use here.
    LeftSlot().text = text;
    OnSetNewLayout();
}
void CSoftkeyWidget::SetRightImage(ICRenderSurface* image) {
    RightSlot().image = image;
    OnSetNewLayout();
}
void CSoftkeyWidget::SetRightFont(const CFont* font) {
    RightSlot().font = font;
    OnSetNewLayout();
}
void CSoftkeyWidget::SetRightText(const char* text) {
    RightSlot().text = text;
    OnSetNewLayout();
}
// Positions belong to the slot itself: this sets m_a even when m_reversed sends the left content
// to m_b.
void CSoftkeyWidget::SetLeftPosition(eSoftkeyPosition position) {
    m_a.position = position;
    OnSetNewLayout();
}
void CSoftkeyWidget::SetRightPosition(eSoftkeyPosition position) {
    m_b.position = position;
    OnSetNewLayout();
}

// A text counts only together with a font, the same test LayoutSlot and PaintSlot use.
int CSoftkeyWidget::HasLeft() const {
    const Slot& s = LeftSlot();
    return s.image != nullptr || (s.font != nullptr && s.text != nullptr);
}

int CSoftkeyWidget::HasRight() const {
    const Slot& s = RightSlot();
    return s.image != nullptr || (s.font != nullptr && s.text != nullptr);
}

void CSoftkeyWidget::GetSoftkeyRenderPosition(int& x, int& y, int w, int h, int position) const {
    const int W = m_rect.width;
    const int H = m_rect.height;
    // A widget wider than high is split into a left and a right half; any other, a square
    // included, into an upper and a lower one. With W 240, H 40, an item of 60 by 20 and position
    // 2, x is 120 + 60 - 30 = 150 and y is 20 - 10 = 10.
    if (H < W) {
        const int L = W >> 1;
        switch (position) {
        case 1:
        case 3: x = Half(L) - Half(w); break;
        case 2: x = L + Half(W - L) - Half(w); break;
        default: x = 0; break;  // position 4 sits at the left, not in the right half
        }
        y = Half(H) - Half(h);
    } else {
        const int L = H >> 1;
        if (position == 1 || position == 2)
            y = Half(L) - Half(h);
        else
            y = L + Half(H - L) - Half(h);
        x = Half(W) - Half(w);
    }
}

void CSoftkeyWidget::GetSoftkeyRenderPosition(int& x, int& y, ICRenderSurface* image, int marginX, int marginY,
                                              int position) const {
    int w = 0, h = 0;
    ImageSize(image, w, h);
    // The margins are added on both sides, so the result is the corner of the touch area, not of
    // the image. PaintSlot adds the margin back when it draws.
    GetSoftkeyRenderPosition(x, y, w + 2 * marginX, h + 2 * marginY, position);
}

void CSoftkeyWidget::GetSoftkeyRenderPosition(int& x, int& y, const CFont* font, const char* text,
                                              int position) const {
    const int w = font && text ? font->MeasureTextWidth(text, -1, -1, nullptr) : 0;
    const int h = font ? font->GetFontHeight() : 0;
    GetSoftkeyRenderPosition(x, y, w, h, position);
}

void CSoftkeyWidget::LayoutSlot(Slot& slot) {
    int x = 0, y = 0;
    if (slot.image) {
        int w = 0, h = 0;
        ImageSize(slot.image, w, h);
        // Mended: the margin is found from this image before it places the image;
        // it used to be the previous layout's, so the first layout put an image
        // elsewhere than every later one.
        slot.marginX = Margin(w);
        slot.marginY = Margin(h);
        m_marginX = slot.marginX;
        m_marginY = slot.marginY;
        GetSoftkeyRenderPosition(x, y, slot.image, slot.marginX, slot.marginY, slot.position);
        slot.touch = CRectangle(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                static_cast<int16_t>(w + 2 * slot.marginX), static_cast<int16_t>(h + 2 * slot.marginY));
    } else if (slot.font && slot.text) {
        GetSoftkeyRenderPosition(x, y, slot.font, slot.text, slot.position);
        slot.touch = CRectangle(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                static_cast<int16_t>(slot.font->MeasureTextWidth(slot.text, -1, -1, nullptr)),
                                static_cast<int16_t>(slot.font->GetFontHeight()));
    } else {
        // Clears the rectangle of an earlier layout, so a slot whose content was removed keeps no
        // old touch area.
        slot.touch = CRectangle();
    }
}

// The slots are placed within m_rect as it stands on entry, and the content size then follows from
// their touch rectangles.
void CSoftkeyWidget::Layout() {
    LayoutSlot(m_a);
    LayoutSlot(m_b);
    // These two position pairs make a strip that fills the width and is as high as the higher
    // slot. Any other pair makes a column that fills the height.
    const bool horizontal = (m_a.position == 3 && m_b.position == 4) || (m_a.position == 2 && m_b.position == 1);
    if (horizontal) {
        m_contentWidth = kFill;
        m_contentHeight = m_a.touch.height > m_b.touch.height ? m_a.touch.height : m_b.touch.height;
    } else {
        m_contentWidth = m_a.touch.width > m_b.touch.width ? m_a.touch.width : m_b.touch.width;
        m_contentHeight = kFill;
    }
}

void CSoftkeyWidget::PaintSlot(const Slot& slot) const {
    if (slot.image) {
        ICGraphics2d* g = ICGraphics2d::GetInstance();
        if (!g) return;
        g->PushTransform();
        // Translate takes 16.16 fixed point, hence the factor 0x10000. A touch area at x 95 with a
        // margin of 15 puts the image at 110.
        g->Translate((slot.touch.x + slot.marginX) * 0x10000, (slot.touch.y + slot.marginY) * 0x10000);
        g->Draw(*slot.image, ICGraphics2d::Flip_None, nullptr);
        g->PopTransform();
    } else if (slot.font && slot.text) {
        slot.font->PaintText(slot.text, -1, slot.touch.x, slot.touch.y, -1, -1);
    }
}

void CSoftkeyWidget::Paint() {
    if (!GetTransparent())
        CDrawUtil::Fill(0, 0, m_rect.width, m_rect.height, m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
    PaintSlot(m_a);
    PaintSlot(m_b);
}

int CSoftkeyWidget::OnMouseEvent(uint32_t id, uintptr_t, uintptr_t pos) {
    if (!GetActive() || !GetVisible()) return 0;
    const int px = PointerX(pos);
    const int py = PointerY(pos);
    CRectangle clip;
    GetClipRect(clip);
    int result = 0;
    if (!CRectUtil::HitTest(clip, px, py)) {
        if (id == EVENT_POINTER_PRESSED || id == EVENT_POINTER_RELEASED) m_pressedA = m_pressedB = 0;
    } else if (id == EVENT_POINTER_PRESSED) {
        CRectangle local;
        GetLocalDrawRect(local);
        // Moves the pointer into the widget's own coordinates, in which the touch rectangles are
        // kept. With clip.x 100, local.x 8 and px 130, x is 38.
        const int x = px - clip.x + local.x;
        const int y = py - clip.y + local.y;
        // The key follows the slot, not the content: m_a posts KEYCODE_SOFTKEY1 whatever
        // m_reversed says. m_b is tried only after m_a misses, so m_a wins where they overlap.
        if (CRectUtil::HitTest(m_a.touch, x, y)) {
            PostEvent(EVENT_KEY_PRESSED, KEYCODE_SOFTKEY1, 0);
            result = 1;
        } else if (CRectUtil::HitTest(m_b.touch, x, y)) {
            PostEvent(EVENT_KEY_PRESSED, KEYCODE_SOFTKEY2, 0);
            result = 1;
        }
    }
    OnSetDirty();
    return result;
}
