/*
 * Edits a short text in the fixed buffer m_text and paints it on one line that scrolls to keep the
 * cursor in view. OnKeyEvent turns digit keys into InsertChar for a new character or EditChar for
 * the next choice of the same one; both end in AfterTyping, which opens the pending state in the
 * letter modes. OnUpdate closes that state after kCommitMs, as does ClearEditCursor wherever an
 * edit ends. The buffer stays terminated and m_cursor stays within 0..m_length.
 */
#include "ui/widgets/CTextEditWidget.h"

#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "math/CVector2d.h"
#include "platform/core/CApplet.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace {

// Each digit key's characters; the digit itself comes last.
const char* const kEnglishKeymaps[10] = {"0",    ".,-'@:!?/1", "abc2", "def3",  "ghi4",
                                         "jkl5", "mno6",       "pqrs7", "tuv8", "wxyz9"};
// Must match the lengths of the strings above: the sizes bound the tap index, and size - 1 has to
// be the place of the digit.
const signed char kEnglishKeymapSizes[10] = {1, 10, 4, 4, 4, 4, 4, 5, 4, 4};

const uint32_t kKeyLeft = 6;
const uint32_t kKeyRight = 7;
const uint32_t kKeySelect = 11;
const uint32_t kKeyBack = 12;

}  // namespace

CTextEditWidget::CTextEditWidget() : CUIWidget(kTextEditClassId) { SetEnglishKeymaps(); }

void CTextEditWidget::SetEnglishKeymaps() {
    m_pKeymapSizes = kEnglishKeymapSizes;
    for (int i = 0; i < 10; ++i) m_keymaps[i] = kEnglishKeymaps[i];
}

void CTextEditWidget::SetLanguage(eTextEditWidgetLanguage language) {
    if (language == TEXT_EDIT_LANGUAGE_ENGLISH) SetEnglishKeymaps();
}

void CTextEditWidget::SetShadeColor(uint32_t color) {
    m_shadeColor = color;
    OnSetDirty();
}

// The lock only stops the '*' key from switching case. Text already typed keeps its case.
void CTextEditWidget::SetCaseMode(unsigned char upper, unsigned char lock) {
    m_upperCase = upper;
    m_caseLock = lock;
}

// kMaxChars leaves one byte of m_text for the terminator. A lower maximum does not shorten the
// present text; it only makes InsertChar refuse more.
void CTextEditWidget::SetMaxChars(int maximum) {
    if (maximum > kMaxChars - 1) maximum = kMaxChars;
    m_maxChars = maximum;
}

void CTextEditWidget::SetFont(const CFont* font) {
    m_pFont = font;
    m_fontHeight = font ? font->GetFontHeight() : 0;
    OnSetNewLayout();
}

// Commits the pending character. Forgetting the last digit key is what makes the next press of
// that same key insert a new character instead of changing this one.
void CTextEditWidget::ClearEditCursor() {
    m_pending = 0;
    m_pendingMs = 0;
    m_lastDigitKey = -1;
    OnSetDirty();
}

void CTextEditWidget::AfterTyping() {
    if (m_inputMode == TEXT_EDIT_MODE_ALPHANUMERIC || m_inputMode == TEXT_EDIT_MODE_ALPHA) {
        m_pending = 1;
        m_pendingMs = 0;
        OnSetDirty();
    } else {
        ClearEditCursor();
    }
}

char CTextEditWidget::ApplyCase(char c) const {
    // std::toupper and std::tolower are undefined for negative values other than EOF, which a
    // plain char may hold.
    const unsigned char u = static_cast<unsigned char>(c);
    return static_cast<char>(m_upperCase ? std::toupper(u) : std::tolower(u));
}

void CTextEditWidget::SetText(const char* text) {
    m_length = 0;
    const int limit = m_maxChars < 0 ? 0 : m_maxChars;
    if (text)
        while (m_length < limit && text[m_length]) {
            m_text[m_length] = text[m_length];
            ++m_length;
        }
    m_text[m_length] = 0;
    m_cursor = m_length;
    ClearEditCursor();
}

void CTextEditWidget::GetText(char* dst, unsigned short size) const {
    if (!dst || size == 0) return;
    // A size of 1 gives n = 0, so only the terminator is written.
    int n = m_length < size - 1 ? m_length : size - 1;
    std::memcpy(dst, m_text, static_cast<size_t>(n));
    dst[n] = 0;
}

// Leading spaces and one sign are accepted and reading stops at the first other character: "
// -42abc" gives -42. A text with no digits, such as "abc", gives 0 and still returns 0.
int CTextEditWidget::GetIntValue(int& value) const {
    value = 0;
    if (m_length == 0) return 1;
    // Read as a decimal integer the way atoi does, but held to the int range.
    int i = 0;
    while (i < m_length && std::isspace(static_cast<unsigned char>(m_text[i]))) ++i;
    bool negative = false;
    if (i < m_length && (m_text[i] == '-' || m_text[i] == '+')) negative = m_text[i++] == '-';
    long long v = 0;
    for (; i < m_length && m_text[i] >= '0' && m_text[i] <= '9'; ++i) {
        v = v * 10 + (m_text[i] - '0');
        // Holding v at each digit keeps a long number from overflowing. The limit is one above
        // INT_MAX so that "-2147483648" still reaches INT_MIN; a positive value is cut to INT_MAX
        // below.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    value = static_cast<int>(v);
    return 0;
}

// A position out of range leaves the cursor alone but still commits the pending character. So the
// right key at the end of the text lets the same digit key start another letter.
void CTextEditWidget::SetCursorPos(int position) {
    if (position >= 0 && position <= m_length) m_cursor = position;
    ClearEditCursor();
}

int CTextEditWidget::InsertChar(char c) {
    if (m_length >= m_maxChars || m_length >= kMaxChars) {
        // Clearing matters when the text is full: otherwise the next press of the same digit key
        // would go to EditChar and overwrite the character before the cursor.
        ClearEditCursor();
        return 0;
    }
    // The extra 1 moves the terminator too. For "ac" with the cursor at 1, two bytes move up and c
    // fills the gap.
    std::memmove(m_text + m_cursor + 1, m_text + m_cursor, static_cast<size_t>(m_length - m_cursor + 1));
    m_text[m_cursor] = c;
    ++m_cursor;
    ++m_length;
    AfterTyping();
    return 1;
}

// Replaces the character before the cursor, the one the previous tap inserted, and leaves cursor
// and length as they are.
int CTextEditWidget::EditChar(char c) {
    if (m_cursor <= 0) return 0;
    m_text[m_cursor - 1] = c;
    AfterTyping();
    return 1;
}

int CTextEditWidget::DeleteChar() {
    if (m_cursor <= 0) return 0;
    std::memmove(m_text + m_cursor - 1, m_text + m_cursor, static_cast<size_t>(m_length - m_cursor + 1));
    --m_cursor;
    --m_length;
    ClearEditCursor();
    return 1;
}

int CTextEditWidget::OnKeyEvent(uint32_t id, uintptr_t p1, uintptr_t) {
    if (id != EVENT_KEY_PRESSED || m_inputMode == TEXT_EDIT_MODE_NONE) return 0;
    const uint32_t key = static_cast<uint32_t>(p1);
    switch (key) {
    case kKeyLeft: SetCursorPos(m_cursor - 1); return 1;
    case kKeyRight: SetCursorPos(m_cursor + 1); return 1;
    case kKeySelect: SendAnswer(WIDGET_NOTIFY_ACTIVATE, kKeySelect, reinterpret_cast<uintptr_t>(this)); return 1;
    case kKeyBack:
        // With the cursor at 0 there is nothing to delete, even if text follows it, and the key is
        // reported as a back request instead.
        if (!DeleteChar()) SendAnswer(WIDGET_NOTIFY_BACK, kKeyBack, reinterpret_cast<uintptr_t>(this));
        return 1;
    case '#':
        if (m_inputMode == TEXT_EDIT_MODE_ALPHANUMERIC || m_inputMode == TEXT_EDIT_MODE_ALPHA) InsertChar(' ');
        // InsertChar has just opened the space as pending. Without this clear, the keys 2, # and 2
        // would turn the space into a b.
        ClearEditCursor();
        return 1;
    case '*':
        if (!m_caseLock) m_upperCase = !m_upperCase;
        ClearEditCursor();
        return 1;
    default: break;
    }
    if (key < '0' || key > '9') {
        ClearEditCursor();
        return 0;
    }
    const int d = static_cast<int>(key - '0');
    const int size = m_pKeymapSizes ? m_pKeymapSizes[d] : 0;
    const char* list = m_keymaps[d];
    bool newChar = true;
    switch (m_inputMode) {
    // Picks the last entry of the list, the digit itself. newChar stays true, so repeated presses
    // add digits.
    case TEXT_EDIT_MODE_NUMERIC: m_tapIndex = size - 1; break;
    case TEXT_EDIT_MODE_ALPHA:
    case TEXT_EDIT_MODE_ALPHANUMERIC:
        if (d != m_lastDigitKey) {
            // Starting from -1 makes the step below land on the first character. In alphanumeric
            // mode, quick presses of key 2 give a, b, c, 2 and then a again.
            m_tapIndex = -1;
        } else {
            newChar = false;
        }
        m_lastDigitKey = d;
        if (m_inputMode == TEXT_EDIT_MODE_ALPHA) {
            // The letters only: the digit at the end of the list is skipped.
            if (size > 1) m_tapIndex = (m_tapIndex + 1) % (size - 1);
        } else {
            m_tapIndex = m_tapIndex + 1 >= size ? 0 : m_tapIndex + 1;
        }
        break;
    default: break;
    }
    if (!list || m_tapIndex < 0 || m_tapIndex >= size) return 1;
    const char c = ApplyCase(list[m_tapIndex]);
    if (newChar)
        InsertChar(c);
    else
        EditChar(c);
    return 1;
}

int CTextEditWidget::OnUpdate(int ms) {
    if (!m_pending) return 0;
    // AfterTyping resets this count, so the time runs from the latest tap.
    m_pendingMs += ms;
    if (m_pendingMs >= kCommitMs) ClearEditCursor();
    return 1;
}

void CTextEditWidget::Layout() {
    m_contentWidth = kFill;
    // Leaves 4 pixels above and 4 below the text, which Paint draws at y = 4.
    m_contentHeight = m_fontHeight + 8;
}

void CTextEditWidget::Paint() {
    const int W = m_rect.width;
    if (!GetTransparent())
        CDrawUtil::Fill(0, 0, W, m_rect.height, m_backgroundColor, ICGraphics2d::Primitive_Rectangles);
    const bool focused = GetFocus() != 0;
    CDrawUtil::DrawFrame(CRectangle(0, 0, static_cast<int16_t>(W), static_cast<int16_t>(m_contentHeight)),
                         focused ? m_highlightColor : m_shadeColor, 2, CDrawUtil::eDrawFrameFlags(0));
    if (!m_pFont) return;
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    const int area = W - 10;
    const int t = m_pFont->MeasureTextWidth(m_text, m_length, -1, nullptr);
    const int c = m_pFont->MeasureTextWidth(m_text, m_cursor, -1, nullptr);
    int s = 0;
    // t is the width of the whole text and c that of the part before the cursor. With an area of
    // 100 and t 150, c 140 gives s = -50, showing the end of the text with the cursor at 90; c 30
    // gives s = -30, which puts the cursor at the left edge.
    if (t - c > area)
        s = -c;
    else
        s = t - area > 0 ? -(t - area) : 0;
    const bool showPending = focused && m_pending && m_cursor > 0;
    int boxX = 0, boxW = 0;
    if (showPending) {
        boxW = m_pFont->MeasureTextWidth(m_text + m_cursor - 1, 1, -1, nullptr);
        boxX = s + c - boxW + 5;
        CDrawUtil::Fill(boxX, 4, boxX + boxW, 4 + m_fontHeight, m_shadeColor, ICGraphics2d::Primitive_Rectangles);
    }
    // The text is held to its area: the renderer's clip is narrowed to it.
    CRectangle saved;
    bool clipped = false;
    if (g) {
        CVector2d* translation = nullptr;
        g->GetTransform(nullptr, &translation);
        if (translation) {
            saved = g->GetClip();
            // The clip is set in absolute pixels, so the box is moved by the current translation,
            // brought down from 16.16. Intersecting with the saved clip keeps the text inside the
            // limits already in force.
            const CRectangle box(static_cast<int16_t>((translation->x >> 16) + 5),
                                 static_cast<int16_t>((translation->y >> 16) + 4), static_cast<int16_t>(area),
                                 static_cast<int16_t>(m_fontHeight));
            g->SetClip(CRectUtil::Intersect(saved, box));
            clipped = true;
        }
    }
    // As s is 0 or negative, the width area - s makes up for the hidden part and keeps the right
    // end at area + 5.
    m_pFont->PaintText(m_text, m_length, s + 5, 4, area - s, m_fontHeight);
    if (showPending) m_pFont->PaintText(m_text + m_cursor - 1, 1, boxX, 4, boxW, m_fontHeight);
    // Restored before the cursor bar is drawn: with s + c at 0 the bar covers x = 4, just outside
    // the narrowed clip.
    if (clipped) g->SetClip(saved);
    if (focused && !m_pending)
        CDrawUtil::Fill(s + c + 4, 4, s + c + 5, 4 + m_fontHeight, m_shadeColor, ICGraphics2d::Primitive_Rectangles);
}
