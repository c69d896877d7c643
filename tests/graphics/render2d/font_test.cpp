// Bitmap fonts: parsing the metrics (both encodings, damaged blocks), glyph and
// control lookup, measuring, and painting glyph by glyph through the renderer
// the application caches.
#include "support/Recording2dFixture.h"

#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/ICRenderText2d.h"
#include "graphics/device/ICRenderSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One glyph record for a test metrics block: the character code, the glyph's place and size in the
// font image, its offsets from the pen, and how far it moves the pen. The offsets and the advance
// are signed bytes, so a glyph may start left of or above the pen, as the 'B' records below do.
struct G {
    uint8_t code;
    int16_t x, y;
    int8_t w, h, xo, yo, adv;
};
// A control record carries only an advance: the character moves the pen but has no picture.
struct C {
    uint8_t code;
    int8_t adv;
};

// Writes the low byte first, so 300 becomes 0x2C, 0x01. A negative value is stored in two's
// complement.
void Put16(std::vector<uint8_t>& b, int v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// A metrics block as the font tool writes it; encoding 2 puts the codes of each
// table into one length-prefixed string (ASCII codes only here).
std::vector<uint8_t> Metrics(int encoding, int height, int spacing, int lineSpacing, const std::vector<G>& glyphs,
                             const std::vector<C>& controls) {
    // The fixed header holds the encoding at byte 0, the height at 5, the spacing at 6 and the
    // line spacing at 7. The glyph count at 8 and the control count at 10 bring it to 12 bytes;
    // the damaged blocks further down patch these offsets.
    std::vector<uint8_t> b = {static_cast<uint8_t>(encoding), 0, 0, 0, 0, static_cast<uint8_t>(height),
                              static_cast<uint8_t>(spacing), static_cast<uint8_t>(lineSpacing)};
    Put16(b, static_cast<int>(glyphs.size()));
    Put16(b, static_cast<int>(controls.size()));
    // The length prefix is written high byte first, the opposite of Put16.
    auto codeString = [&](const std::string& codes) {
        b.push_back(static_cast<uint8_t>(codes.size() >> 8));
        b.push_back(static_cast<uint8_t>(codes.size()));
        b.insert(b.end(), codes.begin(), codes.end());
    };
    // An empty table gets no string at all, not even a zero length.
    if (!glyphs.empty() && encoding == 2) {
        std::string codes;
        for (const G& g : glyphs) codes += static_cast<char>(g.code);
        codeString(codes);
    }
    // With the code inside, a record takes 12 bytes; in encoding 2 the code has moved to the
    // string and 10 remain.
    for (const G& g : glyphs) {
        if (encoding != 2) Put16(b, g.code);
        Put16(b, g.x);
        Put16(b, g.y);
        // The added zero is a closing byte that belongs to every glyph record.
        for (int8_t v : {g.w, g.h, g.xo, g.yo, g.adv, int8_t(0)}) b.push_back(static_cast<uint8_t>(v));
    }
    if (!controls.empty() && encoding == 2) {
        std::string codes;
        for (const C& c : controls) codes += static_cast<char>(c.code);
        codeString(codes);
    }
    // A control record is the code if it is stored here, a zero byte and the advance: 4 bytes, or
    // 2 in encoding 2.
    for (const C& c : controls) {
        if (encoding != 2) Put16(b, c.code);
        b.push_back(0);
        b.push_back(static_cast<uint8_t>(c.adv));
    }
    return b;
}

void Parse(CGraphicFont& font, const std::vector<uint8_t>& b) {
    font.ParseFontMetrics(b.data(), static_cast<unsigned>(b.size()));
}

TEST(FontMetrics, BothEncodingsGiveTheSameTables) {
    const std::vector<G> glyphs = {{'A', 1, 2, 3, 4, 5, 6, 7}, {'B', 10, 20, 8, 9, -1, -2, 9}, {'C', 30, 0, 5, 5, 0, 0, 6}};
    const std::vector<C> controls = {{' ', 4}, {'\t', 12}};
    for (int encoding : {0, 2}) {
        SCOPED_TRACE(encoding);
        CGraphicFont font;
        Parse(font, Metrics(encoding, 11, 1, 2, glyphs, controls));
        ASSERT_TRUE(font.HasMetrics());
        // The reported height includes the line spacing: 11 + 2 = 13.
        EXPECT_EQ(font.GetFontHeight(), 13);
        EXPECT_EQ(font.GetMinLineSpacing(), 2);
        EXPECT_EQ(font.GetSpacing(), 1);
        for (const G& g : glyphs) {
            const CGraphicFont::Glyph* e = font.GetChar(static_cast<char>(g.code));
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->code, g.code);
            EXPECT_EQ(e->imageX, g.x);
            EXPECT_EQ(e->imageY, g.y);
            EXPECT_EQ(e->width, g.w);
            EXPECT_EQ(e->height, g.h);
            EXPECT_EQ(e->xOffset, g.xo);
            EXPECT_EQ(e->yOffset, g.yo);
            EXPECT_EQ(e->advance, g.adv);
        }
        // 'D' lies just above the last code and '@' just below the first, so the search is tried
        // past both ends of the table.
        EXPECT_EQ(font.GetChar('D'), nullptr);
        EXPECT_EQ(font.GetChar('@'), nullptr);
        ASSERT_NE(font.GetControlChar('\t'), nullptr);
        EXPECT_EQ(font.GetControlChar('\t')->advance, 12);
        // 'A' exists as a glyph only; the control lookup must not fall through to the glyph table.
        EXPECT_EQ(font.GetControlChar('A'), nullptr);
    }
}

// Codes from 128 up turn negative where char is signed, so the lookup has to compare them as
// unsigned bytes. Each glyph's x equals its code, which exposes a search that ends on a
// neighbouring record.
TEST(FontMetrics, BinarySearchFindsEveryCodeOfAFullTable) {
    std::vector<G> glyphs;
    for (int c = 1; c < 256; ++c) glyphs.push_back({static_cast<uint8_t>(c), static_cast<int16_t>(c), 0, 1, 1, 0, 0, 1});
    CGraphicFont font;
    Parse(font, Metrics(0, 8, 0, 0, glyphs, {}));
    for (int c = 1; c < 256; ++c) {
        const CGraphicFont::Glyph* g = font.GetChar(static_cast<char>(c));
        ASSERT_NE(g, nullptr) << c;
        EXPECT_EQ(g->imageX, c);
    }
    EXPECT_EQ(font.GetChar('\0'), nullptr);
}

TEST(FontMetrics, DamagedBlocksLeaveTheFontWithoutMetrics) {
    // This block is 41 bytes long: the header to byte 11, the code string's length at 12 and 13,
    // 'A' and 'B' at 14 and 15, two glyph records at 16 to 35, and the control string and record
    // at 36 to 40.
    const std::vector<uint8_t> good = Metrics(2, 10, 0, 0, {{'A', 0, 0, 4, 4, 0, 0, 5}, {'B', 4, 0, 4, 4, 0, 0, 5}}, {{' ', 3}});
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // Eleven bytes are one short of the header.
    cases.push_back({"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 11)});
    // Twenty bytes end four bytes into the first glyph record.
    cases.push_back({"glyph records cut", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
    cases.push_back({"control record cut", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    std::vector<uint8_t> shortString = good;
    // The glyph code string claims one code for two records.
    shortString.erase(shortString.begin() + 15);
    // The shortened string is consistent in itself, one code with length 1, but the header still
    // counts two glyphs.
    shortString[13] = 1;
    cases.push_back({"code string shorter than its table", shortString});
    std::vector<uint8_t> longString = good;
    // This is the high byte of the length, which becomes 0x7F02, or 32514 codes.
    longString[12] = 0x7F;
    cases.push_back({"code string past the data", longString});
    std::vector<uint8_t> manyGlyphs = good;
    // The count is stored low byte first, so these two bytes make 0x7FFF, or 32767 glyphs.
    manyGlyphs[8] = 0xFF;
    manyGlyphs[9] = 0x7F;
    cases.push_back({"glyph count beyond the data", manyGlyphs});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGraphicFont font;
        // A good block goes in first, so a failed parse must also drop the tables that were
        // already there instead of merely not adding new ones.
        Parse(font, good);
        ASSERT_TRUE(font.HasMetrics());
        Parse(font, c.bytes);
        EXPECT_FALSE(font.HasMetrics());
        EXPECT_EQ(font.GetChar('A'), nullptr);
        EXPECT_EQ(font.GetControlChar(' '), nullptr);
        EXPECT_EQ(font.MeasureTextWidth("AB", -1, -1, nullptr), 0);
    }
}

TEST(FontMeasure, WidthsAndFitCounts) {
    CGraphicFont plus1;
    // 'b' stands in both tables with different advances, 6 as a glyph and 9 as a control, to show
    // which one counts.
    Parse(plus1, Metrics(0, 10, 1, 0, {{'a', 0, 0, 5, 5, 0, 0, 5}, {'b', 0, 0, 6, 5, 0, 0, 6}, {'c', 0, 0, 4, 4, 0, 0, 4}},
                         {{'b', 9}, {' ', 3}}));
    CGraphicFont minus1;
    Parse(minus1, Metrics(0, 10, -1, 0, {{'c', 0, 0, 4, 4, 0, 0, 4}}, {}));
    CGraphicFont ab;
    Parse(ab, Metrics(0, 10, 1, 0, {{'a', 0, 0, 5, 5, 0, 0, 5}, {'b', 0, 0, 6, 5, 0, 0, 6}}, {}));
    struct Case {
        const CGraphicFont* font;
        const char* text;
        int length, max, width, count;
    };
    // A length of -1 measures up to the terminator and a maximum of -1 sets no limit. Each
    // character adds its advance and the spacing, and the last spacing is taken off: "ab" gives 5
    // + 1 + 6 + 1 - 1 = 12.
    const Case cases[] = {
        {&ab, "ab", -1, -1, 12, 2},
        // The second character needs 7 > 6 - 6.
        {&ab, "ab", -1, 6, 5, 1},
        {&ab, "ab", -1, 0, 0, 0},
        {&ab, "ab", 1, -1, 5, 1},
        // A character in neither table still counts its spacing.
        {&ab, "a?b", -1, -1, 13, 3},
        // With spacing -1 the larger of advance and advance + spacing must fit.
        // (the trailing spacing is taken back: 3 + 1).
        {&minus1, "cc", -1, 6, 4, 1},
        {&minus1, "cc", -1, 7, 7, 2},
        // The control entry's advance wins over the glyph's.
        {&plus1, "b", -1, -1, 9, 1},
        {&plus1, "a b", -1, -1, 5 + 1 + 3 + 1 + 9, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " max " + std::to_string(c.max));
        // Starting from -1 shows whether the count is written even when nothing fits and 0 is
        // expected.
        int count = -1;
        EXPECT_EQ(c.font->MeasureTextWidth(c.text, c.length, c.max, &count), c.width);
        EXPECT_EQ(count, c.count);
    }
    // The width of a single character leaves out the font's spacing, and a character in neither
    // table has width 0.
    EXPECT_EQ(plus1.GetWidth('b'), 9);
    EXPECT_EQ(plus1.GetWidth('a'), 5);
    EXPECT_EQ(plus1.GetWidth('z'), 0);
}

TEST(FontTokens, ClassesOfCharacters) {
    // Space, tab, newline and the terminator each have a class of their own, while '-' and '@'
    // share class 5. Carriage return and the byte 0xAD count as ordinary characters.
    const std::pair<char, int> cases[] = {{'\0', 1}, {' ', 2}, {'\t', 3}, {'\n', 4}, {'-', 5}, {'@', 5},
                                          {'a', 0}, {'\r', 0}, {static_cast<char>(0xAD), 0}};
    for (const auto& c : cases) EXPECT_EQ(CFont::GetTokenType(c.first), c.second) << int(c.first);
}


// Paints through the fixture's recording renderer, so the tests check the requested positions and
// source rectangles, not pixels. The image is declared before the font that points to it and
// therefore outlives it.
class FontPaint : public Recording2dFixture {
protected:
    void SetUp() override {
        Recording2dFixture::SetUp();
        // With spacing 1, 'A' moves the pen by 6, 'B' by 8 and a space by 4.
        Parse(font, Metrics(0, 10, 1, 0, {{'A', 0, 0, 4, 6, 1, 2, 5}, {'B', 8, 3, 6, 6, 0, -1, 7}}, {{' ', 3}}));
        font.SetFontImage(&image);
    }
    TenByTenSurface image;
    CGraphicFont font;
};

// Painting skips '?' without moving the pen, whereas MeasureTextWidth counts its spacing, so the
// two differ for text with unknown characters.
TEST_F(FontPaint, GlyphsArePlacedByOffsetsAndPen) {
    // 'A' at pen 0, space moves 1 + 3, '?' neither draws nor moves, 'B' at pen 4 + 6.
    font.PaintText("A ?B", -1, 100, 50, -1, -1);
    ASSERT_EQ(renderer.surfaces.size(), 2u);
    EXPECT_EQ(renderer.surfaces[0].surface, &image);
    EXPECT_EQ(renderer.surfaces[0].x, 101);
    EXPECT_EQ(renderer.surfaces[0].y, 52);
    EXPECT_EQ(renderer.surfaces[0].source, CRectangle(0, 0, 4, 6));
    // The pen is at 6 + 4 = 10 and 'B' has no x offset. Its y offset of -1 lifts it to 49.
    EXPECT_EQ(renderer.surfaces[1].x, 100 + 10);
    EXPECT_EQ(renderer.surfaces[1].y, 49);
    EXPECT_EQ(renderer.surfaces[1].source, CRectangle(8, 3, 6, 6));
    EXPECT_TRUE(renderer.Balanced());
}

TEST_F(FontPaint, ClipsCutGlyphsAtTheRightAndBottom) {
    struct Case {
        int clipW, clipH;
        CRectangle first, second;
    };
    // The clip sizes count from the text's origin, and -1 means no limit. With height 5, 'A'
    // starts 2 rows down and keeps 5 - 2 = 3, while 'B' starts 1 row up and keeps all 6. With
    // width 0 the remainders are negative and are held at 0.
    const Case cases[] = {
        // 'B' starts at pen 6: 8 - 6 - 0 = 2 columns are left.
        {8, -1, CRectangle(0, 0, 4, 6), CRectangle(8, 3, 2, 6)},
        {-1, 5, CRectangle(0, 0, 4, 3), CRectangle(8, 3, 6, 6)},
        // Glyphs are still drawn with empty rectangles.
        {0, -1, CRectangle(0, 0, 0, 6), CRectangle(8, 3, 0, 6)},
    };
    for (const Case& c : cases) {
        // The recorder keeps adding to its list, so each case has to start from an empty one.
        renderer.surfaces.clear();
        font.PaintText("AB", 2, 0, 0, c.clipW, c.clipH);
        ASSERT_EQ(renderer.surfaces.size(), 2u);
        EXPECT_EQ(renderer.surfaces[0].source, c.first);
        EXPECT_EQ(renderer.surfaces[1].source, c.second);
    }
}

// Spaces only move the pen, and a length of 0 stops before the first character although the text
// is not empty.
TEST_F(FontPaint, OnlyControlsOrNothingDrawsNothing) {
    font.PaintText("   ", -1, 0, 0, -1, -1);
    font.PaintText("AB", 0, 0, 0, -1, -1);
    EXPECT_TRUE(renderer.surfaces.empty());
}

// Fills in the abstract interface with stubs, so a test can set the text, length, font and flags
// by hand.
class TextModel : public ICRenderText2d {
public:
    ICGraphics::Abstraction GetAbstraction() override { return ICGraphics::Hardware; }
    int Load(CInputStream&, unsigned int) override { return 0; }
    int Initialize(const Param*) override { return 0; }
    void Destroy() override {}
};

// The font pointer alone is not enough: without Flag_FontSet the renderer skips the text. Once it
// is set, the translation takes the place of PaintText's x and y, so 'A' lands at 20 + 1 and 30 +
// 2.
TEST_F(FontPaint, TextModelsDrawGlyphByGlyphAtTheTransform) {
    TextModel text;
    text.m_pModel = "A?B";
    text.m_length = 3;
    text.m_pFont = &font;
    renderer.Draw(text);
    EXPECT_TRUE(renderer.surfaces.empty()) << "font flag clear";

    text.m_flags |= ICRenderText2d::Flag_FontSet;
    // Translations are 16.16 fixed point, so a shift by 16 turns whole pixels into units.
    renderer.Translate(20 << 16, 30 << 16);
    renderer.Draw(text);
    ASSERT_EQ(renderer.surfaces.size(), 2u);
    EXPECT_EQ(renderer.surfaces[0].x, 21);
    EXPECT_EQ(renderer.surfaces[0].y, 32);
    // '?' has no record: the pen stays at 6 for 'B'.
    EXPECT_EQ(renderer.surfaces[1].x, 26);
    EXPECT_EQ(renderer.surfaces[1].y, 29);
    EXPECT_EQ(renderer.surfaces[1].source, CRectangle(8, 3, 6, 6));
}

}  // namespace
