/*
 * Turns a block of font metrics into lookup tables, then measures and paints 8-bit text with them.
 * ParseFontMetrics builds a header copy, a glyph table and a control table, and stores them in the
 * font only when the whole parse succeeds. Measuring and painting look a character up among the
 * controls first, which only move the pen, and then among the glyphs. Spacing, heights and counts
 * are read straight from the header copy, so a font without metrics reports zero for them.
 * PaintText places glyphs through the transform stack of the ICGraphics2d singleton.
 */
#include "graphics/render2d/CGraphicFont.h"

#include <string.h>

#include "graphics/render2d/ICGraphics2d.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/math/CRectangle.h"

static_assert(sizeof(CGraphicFont::Glyph) == 12, "glyph entry");
static_assert(sizeof(CGraphicFont::Control) == 4, "control entry");
static_assert(CFont::kClassId == 0x00170994, "CFont class id");
static_assert(CGraphicFont::kClassId == 0x6EFF79D2, "CGraphicFont class id");

namespace {

// Bytes of one record after its code.
constexpr unsigned kGlyphBody = 10;
constexpr unsigned kControlBody = 2;
constexpr unsigned kCodeBytes = 2;

// Low byte first, so 0x2C 0x01 gives 300. The result is signed: a count of 0x8000 or more comes
// out negative, and the table code treats it as an empty table.
int16_t ReadLe16(const unsigned char* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// The cast keeps the switch independent of whether char is signed. A carriage return has no case
// and counts as Token_Normal.
int CFont::GetTokenType(char c) {
    switch (static_cast<unsigned char>(c)) {
    case 0x00: return Token_End;
    case 0x20: return Token_Space;
    case 0x09: return Token_Tab;
    case 0x0A: return Token_Newline;
    case 0x2D:
    case 0x40: return Token_BreakAfter;
    default: return Token_Normal;
    }
}

int CGraphicFont::GetGlyphCount() const { return m_pHeader ? ReadLe16(m_pHeader + 8) : 0; }

int CGraphicFont::GetControlCount() const { return m_pHeader ? ReadLe16(m_pHeader + 10) : 0; }

// Nulling the pointers lets ParseFontMetrics, the destructor and callers run this repeatedly. The
// null header is also what makes the getters fall back to 0.
void CGraphicFont::Destroy() {
    np_free(m_pHeader);
    np_free(m_pGlyphs);
    np_free(m_pControls);
    m_pHeader = nullptr;
    m_pGlyphs = nullptr;
    m_pControls = nullptr;
}

void CGraphicFont::ParseFontMetrics(const unsigned char* bytes, unsigned int length) {
    Destroy();
    // Anything shorter than the header has no counts to trust.
    if (!bytes || length < kHeaderSize) return;

    // Selects where the codes come from: one string ahead of each table, or a 16-bit code at the
    // start of each record.
    const bool codeStrings = static_cast<int8_t>(bytes[0]) == kEncodingCodeString;
    const int glyphCount = ReadLe16(bytes + 8);
    const int controlCount = ReadLe16(bytes + 10);
    // One buffer serves both tables in turn, so it is sized for the larger one plus a terminator:
    // 95 glyphs and 3 controls give 96. With both counts zero or less the cap is at most 1 and no
    // buffer is needed.
    const int codeCap = (glyphCount > controlCount ? glyphCount : controlCount) + 1;

    unsigned char* header = static_cast<unsigned char*>(np_malloc(kHeaderSize));
    Glyph* glyphs = glyphCount > 0 ? static_cast<Glyph*>(np_malloc(glyphCount * static_cast<int>(sizeof(Glyph))))
                                   : nullptr;
    Control* controls = controlCount > 0
                            ? static_cast<Control*>(np_malloc(controlCount * static_cast<int>(sizeof(Control))))
                            : nullptr;
    char* codes = codeCap > 1 ? static_cast<char*>(np_malloc(codeCap)) : nullptr;
    // A null pointer counts as a failure only where a table or buffer was actually wanted.
    bool ok = header && (glyphCount <= 0 || glyphs) && (controlCount <= 0 || controls) && (codeCap <= 1 || codes);

    CArrayInputStream in;
    if (ok && length > kHeaderSize) in.Open(bytes + kHeaderSize, length - kHeaderSize);

    // A table must be read whole from the bytes given and, with code strings, get
    // one code per record: records past the data or codes the string does not
    // supply refuse the metrics rather than invent them.
    if (ok && glyphCount > 0) {
        unsigned fromString = 0;
        if (codeStrings) fromString = in.ReadJMUtf(codes, static_cast<unsigned>(codeCap));
        // Two 16-bit and six 8-bit fields make the 10-byte body, and an inline code makes it 12.
        // The size is checked before the loop, so 95 records with inline codes need 1140 bytes
        // left in the stream.
        const unsigned record = kGlyphBody + (codeStrings ? 0 : kCodeBytes);
        if (in.HasError() || (codeStrings && fromString < static_cast<unsigned>(glyphCount)) ||
            in.Available() < record * static_cast<unsigned>(glyphCount)) {
            ok = false;
        }
        for (int j = 0; ok && j < glyphCount; ++j) {
            Glyph& g = glyphs[j];
            // The reads must keep this order, since the stream has no field markers. The cast
            // stops string codes from 0x80 up from being sign-extended into the 16-bit field.
            g.code = codeStrings ? static_cast<unsigned char>(codes[j]) : in.ReadUInt16();
            g.imageX = in.ReadInt16();
            g.imageY = in.ReadInt16();
            g.width = in.ReadInt8();
            g.height = in.ReadInt8();
            g.xOffset = in.ReadInt8();
            g.yOffset = in.ReadInt8();
            g.advance = in.ReadInt8();
            g.unused = in.ReadUInt8();
        }
    }
    // Controls follow the glyphs in the same stream, so this step depends on the glyph records
    // having been consumed exactly. The code buffer is overwritten here, its glyph codes having
    // already been copied out.
    if (ok && controlCount > 0) {
        unsigned fromString = 0;
        if (codeStrings) fromString = in.ReadJMUtf(codes, static_cast<unsigned>(codeCap));
        const unsigned record = kControlBody + (codeStrings ? 0 : kCodeBytes);
        if (in.HasError() || (codeStrings && fromString < static_cast<unsigned>(controlCount)) ||
            in.Available() < record * static_cast<unsigned>(controlCount)) {
            ok = false;
        }
        for (int i = 0; ok && i < controlCount; ++i) {
            Control& c = controls[i];
            c.code = codeStrings ? static_cast<unsigned char>(codes[i]) : in.ReadUInt16();
            c.unused = in.ReadUInt8();
            c.advance = in.ReadInt8();
        }
    }
    if (ok && in.HasError()) ok = false;
    in.Close();
    np_free(codes);

    // The members are still null from the Destroy above, so dropping the local blocks leaves the
    // font empty and not half filled.
    if (!ok) {
        np_free(header);
        np_free(glyphs);
        np_free(controls);
        return;
    }
    memcpy(header, bytes, kHeaderSize);
    m_pHeader = header;
    m_pGlyphs = glyphs;
    m_pControls = controls;
}

// Binary search over the low byte of the codes. The table must therefore be in ascending order of
// that byte; the parser keeps the order of the data and does not sort.
const CGraphicFont::Glyph* CGraphicFont::GetChar(char c) const {
    const int count = GetGlyphCount();
    if (count <= 0 || !m_pGlyphs) return nullptr;
    const unsigned key = static_cast<unsigned char>(c);
    int lo = 0;
    int hi = count - 1;
    while (hi >= lo) {
        const int mid = (lo + hi) / 2;
        const unsigned code = m_pGlyphs[mid].code & 0xFFu;
        if (code == key) return &m_pGlyphs[mid];
        if (key < code)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return nullptr;
}

// A linear scan, so controls may come in any order, and the first of several equal codes wins.
const CGraphicFont::Control* CGraphicFont::GetControlChar(char c) const {
    const int count = GetControlCount();
    if (count <= 0 || !m_pControls) return nullptr;
    const unsigned key = static_cast<unsigned char>(c);
    for (int i = 0; i < count; ++i) {
        if ((m_pControls[i].code & 0xFFu) == key) return &m_pControls[i];
    }
    return nullptr;
}

// Header byte 5 plus byte 7, both signed: a height of 12 with a line spacing of 2 gives 14.
int CGraphicFont::GetFontHeight() const {
    return m_pHeader ? static_cast<int8_t>(m_pHeader[5]) + static_cast<int8_t>(m_pHeader[7]) : 0;
}

int CGraphicFont::GetMinLineSpacing() const { return m_pHeader ? static_cast<int8_t>(m_pHeader[7]) : 0; }

// Controls take precedence, as in PaintText, so a code present in both tables advances by its
// control entry.
int CGraphicFont::GetWidth(char c) const {
    if (const Control* control = GetControlChar(c)) return control->advance;
    if (const Glyph* glyph = GetChar(c)) return glyph->advance;
    return 0;
}

int CGraphicFont::MeasureTextWidth(const char* text, int length, int maxWidth, int* fitCount) const {
    if (!text) length = 0;
    if (length < 0) length = static_cast<int>(strlen(text));
    const int spacing = GetSpacing();
    int width = 0;
    int i = 0;
    for (; i < length; ++i) {
        const int advance = GetWidth(text[i]);
        const int step = advance + spacing;
        // With a negative spacing the character still needs its whole advance.
        if (maxWidth >= 0 && (step > advance ? step : advance) > maxWidth - width) break;
        width += step;
    }
    // The last character's spacing is not part of the text. With advance 8, spacing -1 and
    // maxWidth 15, two characters fit: width goes 7, then 14, and taking the spacing back gives
    // 15.
    if (i > 0) width -= spacing;
    if (fitCount) *fitCount = i;
    return width;
}

void CGraphicFont::PaintText(const char* text, int length, int x, int y, int clipWidth, int clipHeight) const {
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!g || !text) return;
    if (length < 0) length = static_cast<int>(strlen(text));
    if (length < 1) return;
    const int spacing = GetSpacing();
    int pen = 0;
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        if (const Control* control = GetControlChar(c)) {
            pen += spacing + control->advance;
            continue;
        }
        const Glyph* glyph = GetChar(c);
        if (!glyph) continue;
        int w = glyph->width;
        if (clipWidth >= 0) {
            // Room left from the glyph's left edge to the clip edge. With clipWidth 20, pen 16 and
            // xOffset 1, a glyph 8 wide is cut to 3 columns; past the edge the width is held at 0.
            const int room = clipWidth - pen - glyph->xOffset;
            w = room < w ? room : w;
            if (w < 0) w = 0;
        }
        int h = glyph->height;
        if (clipHeight >= 0) {
            const int room = clipHeight - glyph->yOffset;
            h = room < h ? room : h;
            if (h < 0) h = 0;
        }
        if (m_pImage) {
            const CRectangle source(glyph->imageX, glyph->imageY, static_cast<int16_t>(w), static_cast<int16_t>(h));
            g->PushTransform();
            // Whole pixels become 16.16 fixed point. Push and pop around each glyph keep its
            // offset from adding to the next one's.
            g->Translate((x + glyph->xOffset + pen) * 0x10000, (y + glyph->yOffset) * 0x10000);
            g->Draw(*m_pImage, ICGraphics2d::Flip_None, &source);
            g->PopTransform();
        }
        pen += spacing + glyph->advance;
    }
}
