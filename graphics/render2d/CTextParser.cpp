/*
 * Breaks a text into lines that fit a width, and draws filled boxes, frames and tiled images
 * through the 2D renderer. The user sets font, text and width, then calls Parse, which measures
 * what fits from the current position, lets ParseLine choose the break and stores start and length
 * with AddLine. The getters read those entries back through GetEntry, so the text must stay alive
 * and unchanged while the lines are in use. The drawing helpers are independent of the parser.
 */
#include "graphics/render2d/CTextParser.h"

#include <string.h>

#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "graphics/device/ICRenderSurface.h"
#include "platform/math/CRectangle.h"

static_assert(CTextParser::kClassId == 0xF166A300, "CTextParser class id");

namespace {
// The largest start or length that fits half of a packed entry: a text of 65535 characters is
// still packed, one of 65536 uses two entries per line.
const int kNarrowLimit = 0xFFFF;
}

// In the packed form a line with start 5 and length 3 becomes 0x00050003. GetEntry has to undo
// exactly this layout.
int CTextParser::AddLine(int start, int length) {
    if (!m_wideLines)
        return m_lines.Add(static_cast<CVector::Value>(static_cast<uint32_t>(start) << 16 |
                                                       (static_cast<uint32_t>(length) & 0xFFFFu)));
    // Room for both halves first, so that a failure adds neither.
    const int room = m_lines.EnsureCapacity(m_lines.Size() + 2);
    if (room != CVector::RESULT_OK) return room;
    m_lines.Add(static_cast<CVector::Value>(start));
    return m_lines.Add(static_cast<CVector::Value>(length));
}

// Old lines are dropped first, so missing input, an empty text or a width of 0 or less gives no
// lines and still returns 0. m_wideLines must be settled before the first AddLine, since one
// vector cannot mix both forms.
int CTextParser::Parse() {
    m_numLines = 0;
    m_lines.Clear();
    m_wideLines = false;
    if (!m_pFont || !m_pText || m_width <= 0) return 0;
    const int n = static_cast<int>(strlen(m_pText));
    if (n <= 0) return 0;
    m_wideLines = n > kNarrowLimit;

    int i = 0;
    // Newlines met at the start of a line are only counted, and become empty lines once more text
    // follows. "a\n\nb" gives (0,1), (3,0) and (3,1) in a wide enough box; newlines at the end of
    // the text add no lines.
    int pending = 0;
    while (i < n) {
        const int token = CFont::GetTokenType(m_pText[i]);
        if (token == CFont::Token_Newline) {
            ++pending;
            ++i;
            continue;
        }
        if (token == CFont::Token_End) break;
        for (; pending > 0; --pending) {
            const int result = AddLine(i, 0);
            if (result != CVector::RESULT_OK) return result;
            ++m_numLines;
        }
        int fit = 0;
        m_pFont->MeasureTextWidth(m_pText + i, n - i, m_width, &fit);
        const int lineLength = ParseLine(i, fit);
        // When not even one character fits, i would never advance; parsing ends here and the rest
        // of the text gets no lines.
        if (lineLength <= 0) break;
        const int result = AddLine(i, lineLength);
        if (result != CVector::RESULT_OK) return result;
        ++m_numLines;
        i += lineLength;
        // The single space or newline at the break belongs to neither line. Further newlines are
        // left for the pending count, further spaces start the next line.
        if (i < n) {
            const int next = CFont::GetTokenType(m_pText[i]);
            if (next == CFont::Token_Space || next == CFont::Token_Newline) ++i;
        }
    }
    return 0;
}

// Scans backwards from the first character that did not fit. A newline or the end overrides
// everything found so far, so the earliest one wins; among spaces and break-after characters the
// last one wins. For "hello world" with fit 8 the space at 5 gives length 5. Without a break the
// word is cut at fit.
int CTextParser::ParseLine(int start, int fit) const {
    if (!m_pText) return 0;
    int result = fit;
    bool chosen = false;
    const int n = static_cast<int>(strlen(m_pText));
    for (int k = start + fit; k > start; --k) {
        // The character just after the fitted text is looked at too; past the
        // text's NUL there is nothing to read.
        const int token = k <= n ? CFont::GetTokenType(m_pText[k]) : CFont::Token_End;
        const int m = k - start;
        switch (token) {
        case CFont::Token_End:
        case CFont::Token_Newline:
            result = m;
            chosen = true;
            break;
        case CFont::Token_Space:
            if (!chosen) {
                result = m;
                chosen = true;
            }
            break;
        case CFont::Token_BreakAfter:
            if (!chosen) {
                // The break-after character stays on this line, hence one more: at offset 2 it
                // gives length 3.
                result = m + 1;
                chosen = true;
            }
            break;
        default: break;
        }
    }
    return result;
}

// Part 0 of a line is its start, part 1 its length.
int CTextParser::GetEntry(int line, int part) const {
    // Lines outside the range read as 0, for the start as well as the length.
    if (line < 0 || line >= m_numLines) return 0;
    CVector::Value value = 0;
    if (!m_wideLines) {
        if (m_lines.Get(line, value) != CVector::RESULT_OK) return 0;
        const uint32_t entry = static_cast<uint32_t>(value);
        return static_cast<int>(part == 0 ? entry >> 16 : entry & 0xFFFFu);
    }
    if (m_lines.Get(line * 2 + part, value) != CVector::RESULT_OK) return 0;
    return static_cast<int>(value);
}

int CTextParser::GetNumCharsForLine(int line) const { return GetEntry(line, 1); }

int CTextParser::GetIndexForLine(int line) const { return GetEntry(line, 0); }

// Points into the caller's text, so the line is not NUL-terminated; use GetNumCharsForLine for its
// end. A bad line index gives the start of the text.
const char* CTextParser::GetTextPtrForLine(int line) const {
    return m_pText ? m_pText + GetIndexForLine(line) : nullptr;
}

void CTextParser::ReleaseMemory() {
    m_numLines = 0;
    m_lines.Clear();
}

// Drawing helpers.

void CDrawUtil::Fill(int x0, int y0, int x1, int y1, unsigned int argb, unsigned int primitive) {
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g) return;
    g->PushState(ICGraphics2d::ColorKeyTest);
    g->Disable(ICGraphics2d::ColorKeyTest);
    // Alpha from 0xF1 up counts as opaque and turns the alpha test off as well; 0xF0 and below
    // leave that test as the caller set it.
    const bool opaque = (argb >> 24) > 0xF0;
    if (opaque) {
        g->PushState(ICGraphics2d::AlphaTest);
        g->Disable(ICGraphics2d::AlphaTest);
    }
    g->SetColor(argb);
    const int16_t corners[4] = {static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                                static_cast<int16_t>(y1)};
    g->SetVertexPositionCoords(2, DataType_Int16, 4, corners);
    g->Draw(static_cast<ICGraphics2d::Primitive>(primitive), 0, 2);
    // States are popped in the reverse order of the pushes, under the same condition. The colour
    // set above is not restored.
    if (opaque) g->PopState(ICGraphics2d::AlphaTest);
    g->PopState(ICGraphics2d::ColorKeyTest);
}

// The far bars start one thickness inside the edge: x 10, width 100 and thickness 2 put the right
// bar at 108 to 110. With all sides drawn, each corner square is covered by two bars.
void CDrawUtil::DrawFrame(const CRectangle& rect, unsigned int argb, int thickness, eDrawFrameFlags flags) {
    const int16_t t = static_cast<int16_t>(thickness);
    const int x = rect.x;
    const int y = rect.y;
    const int w = rect.width;
    const int h = rect.height;
    const int16_t bottom = static_cast<int16_t>(y + h - t);
    const int16_t right = static_cast<int16_t>(x + w - t);
    if (!(flags & NoTop)) Fill(x, y, x + w, y + t, argb, ICGraphics2d::Primitive_Rectangles);
    if (!(flags & NoBottom)) Fill(x, bottom, x + w, y + h, argb, ICGraphics2d::Primitive_Rectangles);
    if (!(flags & NoLeft)) Fill(x, y, x + t, y + h, argb, ICGraphics2d::Primitive_Rectangles);
    if (!(flags & NoRight)) Fill(right, y, x + w, y + h, argb, ICGraphics2d::Primitive_Rectangles);
}

void CDrawUtil::RenderImageTiled(ICRenderSurface* surface, int x0, int y0, int x1, int y1) {
    if (!surface) return;
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g) return;
    unsigned tw = 0;
    unsigned th = 0;
    surface->GetWidthAndHeight(tw, th);
    g->PushTransform();
    // Translations are 16.16 fixed point, so 5 pixels are 5 * 0x10000.
    g->Translate(x0 * 0x10000, y0 * 0x10000);
    // A surface without size would never reach the far edge.
    if (tw > 0 && th > 0) {
        for (int r = y0; r < y1; r += static_cast<int>(th)) {
            g->PushTransform();
            // The last row and column take only what is left: a span of 100 with 64-pixel tiles
            // gives widths 64 and 36.
            const int16_t height = static_cast<int16_t>(y1 - r < static_cast<int>(th) ? y1 - r : static_cast<int>(th));
            for (int c = x0; c < x1; c += static_cast<int>(tw)) {
                const int16_t width =
                    static_cast<int16_t>(x1 - c < static_cast<int>(tw) ? x1 - c : static_cast<int>(tw));
                const CRectangle source(0, 0, width, height);
                g->Draw(*surface, ICGraphics2d::Flip_None, &source);
                g->Translate(width * 0x10000, 0);
            }
            // Undoes the column steps, so that the move down starts from the left edge again.
            g->PopTransform();
            g->Translate(0, static_cast<int>(th) * 0x10000);
        }
    }
    g->PopTransform();
}
