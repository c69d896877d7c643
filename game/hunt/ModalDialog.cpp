/*
 * Shows a text box and turns a press into an answer. Init and SetText both end in Place, which
 * fits the widget's rectangle to the text, and drawing and hit testing then read that rectangle. A
 * press is passed to the widget first, then judged by position, then offered to the callback,
 * whose result is kept as the choice.
 */
#include "game/hunt/ModalDialog.h"

#include "game/CRK_MenuTools.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "platform/core/CApplet.h"

namespace {

// A rectangle field keeps 16 bits.
int16_t Clamp16(long long v) { return static_cast<int16_t>(v < -0x8000 ? -0x8000 : (v > 0x7FFF ? 0x7FFF : v)); }

}  // namespace

ModalDialog::ModalDialog() {}

ModalDialog::ModalDialog(int x, int y, int width, int height, const char* text) { Init(x, y, width, height, text); }

void ModalDialog::Init(int x, int y, int width, int height, const char* text) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_widget.SetFont(CRK_FrontendUtil::GetFont(kFont));
    m_active = true;
    SetText(text);
}

void ModalDialog::SetText(const char* text) {
    m_text = text ? text : "";
    m_widget.SetText(m_text.GetBuffer() ? m_text.GetBuffer() : "");
    Place();
}

void ModalDialog::Place() {
    // Widened before negating, since the lowest int has no positive counterpart in 32 bits.
    const long long magnitude = m_height < 0 ? -static_cast<long long>(m_height) : m_height;
    CRectangle r(Clamp16(m_x), Clamp16(m_y), Clamp16(m_width), Clamp16(magnitude));
    // The width must be set before the content height is read, because the wrapping depends on it.
    m_widget.SetRect(r);
    if (m_height < 0) {
        // The lines the text wraps into at the width decide the box's height.
        const int content = m_widget.GetContentHeight();
        // With y 100, height -200 and 60 pixels of lines, the box starts at 100 + (200 - 60) / 2 =
        // 170 and is 60 tall. Lines taller than the magnitude make the difference negative, so the
        // box begins above y.
        r.y = Clamp16(static_cast<long long>(m_y) + (magnitude - content) / 2);
        r.height = Clamp16(content);
        m_widget.SetRect(r);
    }
}

void ModalDialog::SetCallback(ChoiceCallback callback, void* data) {
    m_callback = callback;
    m_callbackData = data;
}

// The last choice stays readable through GetChoise after closing.
void ModalDialog::Close() {
    m_text = "";
    m_widget.SetText("");
    m_callback = nullptr;
    m_callbackData = nullptr;
    m_active = false;
}

void ModalDialog::Draw() {
    const CRectangle& r = m_widget.GetRect();
    CRK_MenuTools::FillColor(r.x - kMargin, r.y - kMargin, r.x + r.width + kMargin, r.y + r.height + kMargin, m_color);
    // The fill has just covered the widget's area, so the text must be drawn again each time.
    m_widget.SetDirty();
    m_widget.HandleRender();
}

int ModalDialog::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    const int handled = m_widget.HandleEvent(id, param1, param2);
    if (id != EVENT_POINTER_PRESSED && id != EVENT_TOUCH_DOWN) return handled;
    const uint32_t pos = static_cast<uint32_t>(param2);
    int x, y;
    // The two events pack the position differently: a pointer press has two signed 16-bit halves,
    // a touch down two unsigned 14-bit fields. For x 50 and y 100 the first is 0x00640032 and the
    // second 100 * 16384 + 50 = 1638450.
    if (id == EVENT_POINTER_PRESSED) {
        x = static_cast<int16_t>(pos & 0xFFFF);
        y = static_cast<int16_t>(pos >> 16);
    } else {
        x = static_cast<int>(pos & 0x3FFF);
        y = static_cast<int>((pos >> 14) & 0x3FFF);
    }
    const CRectangle& r = m_widget.GetRect();
    // Tests the text rectangle without the drawn margin, so a press on the 5-pixel border counts
    // as outside. The right and bottom edges are exclusive: with x 10 and width 100, 109 is inside
    // and 110 is not.
    const bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    m_choice = inside ? 1 : 0;
    // The result is stored in the dialog after the call, so the callback must not delete the
    // dialog.
    if (m_callback) m_choice = m_callback(this, m_choice, m_callbackData);
    return 1;
}
