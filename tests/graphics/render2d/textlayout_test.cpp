// Word wrapping for a font and a width, and the drawing helpers' calls on the
// renderer the application caches.
#include "support/Recording2dFixture.h"

#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/device/ICRenderSurface.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Every character one pixel wide, no spacing: the width is the number of
// characters that fit.
class CellFont : public CFont {
public:
    int GetFontHeight() const override { return 10; }
    int GetMinLineSpacing() const override { return 0; }
    int GetWidth(char) const override { return 1; }
    void PaintText(const char*, int, int, int, int, int) const override {}
    // A negative length measures up to the terminating zero, and a negative maxWidth sets no
    // limit. With one pixel a character, the count that fits is also the width returned: 11
    // characters against 8 pixels give 8 for both.
    int MeasureTextWidth(const char* text, int length, int maxWidth, int* fit) const override {
        if (length < 0) length = static_cast<int>(std::string(text).size());
        const int n = maxWidth >= 0 && maxWidth < length ? maxWidth : length;
        if (fit) *fit = n;
        return n;
    }
};

using Lines = std::vector<std::pair<int, int>>;

// Parses with a fresh parser and returns each line as its start index and character count. The
// parser is handed bare pointers, so the font is static and the text has to stay alive until the
// lines are read out.
Lines Wrap(const std::string& text, int width, int* result = nullptr) {
    static CellFont font;
    CTextParser parser;
    parser.m_pFont = &font;
    parser.m_pText = text.c_str();
    parser.m_width = width;
    const int r = parser.Parse();
    if (result) *result = r;
    Lines lines;
    for (int i = 0; i < parser.GetNumLines(); ++i)
        lines.push_back({parser.GetIndexForLine(i), parser.GetNumCharsForLine(i)});
    return lines;
}

TEST(WordWrap, LinesOfEachCase) {
    // The text is 280 + 2 + 18 = 300 characters and is wrapped at 300, so it fits as a whole and
    // only the newlines can end a line. The second one gives an empty line at 282, where the y's
    // start.
    const std::string longText = std::string(280, 'x') + "\n\n" + std::string(18, 'y');
    // Texts past 65,535 characters: starts and lengths beyond 16 bits.
    const std::string x66000(66000, 'x');
    struct Case {
        const char* name;
        std::string text;
        int width;
        Lines lines;
    };
    // A break at a space drops it: of "Hello world" eight characters fit, the last space among
    // them is at 5, and the next line starts at 6. A dash or an at sign stays on the line it ends.
    // An empty line carries the index of the text after the newlines, not of its own newline. Cut
    // to 16 bits, a start of 66,002 would read 466.
    const std::vector<Case> cases = {
        {"break at the space", "Hello world", 8, {{0, 5}, {6, 5}}},
        {"a break-after character is taken though it did not fit", "a-b", 1, {{0, 2}, {2, 1}}},
        {"commercial at breaks after", "ab@cd", 3, {{0, 3}, {3, 2}}},
        {"leading newlines give empty lines", "\n\nabc", 10, {{2, 0}, {2, 0}, {2, 3}}},
        {"trailing newlines give none", "abc\n\n", 10, {{0, 3}}},
        {"the first newline in the fitted range ends the line", "ab\ncd", 10, {{0, 2}, {3, 2}}},
        {"a word longer than the width is split", "abcdefgh", 3, {{0, 3}, {3, 3}, {6, 2}}},
        {"a tab does not break", "ab\tcd ef", 6, {{0, 5}, {6, 2}}},
        {"the leftmost newline wins over a later space", "a\nb c", 10, {{0, 1}, {2, 3}}},
        {"starts past 255 stay exact", longText, 300, {{0, 280}, {282, 0}, {282, 18}}},
        {"starts past 65535 stay exact", std::string(100000, 'x'), 30000,
         {{0, 30000}, {30000, 30000}, {60000, 30000}, {90000, 10000}}},
        {"a line longer than 65535", x66000 + " yy", 66001, {{0, 66000}, {66001, 2}}},
        {"an empty line past 65535", x66000 + "\n\nab", 70000, {{0, 66000}, {66002, 0}, {66002, 2}}},
        {"nothing fits", "abc", 0, {}},
        {"empty text", "", 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1 so that the zero expected below must come from Parse. Zero is also the
        // result when no line comes out, so callers have to look at the line count.
        int result = -1;
        EXPECT_EQ(Wrap(c.text, c.width, &result), c.lines);
        EXPECT_EQ(result, 0);
    }
}

TEST(WordWrap, NoFontOrTextGivesNoLinesAndOutOfRangeIndicesGiveZero) {
    CTextParser parser;
    EXPECT_EQ(parser.Parse(), 0);
    EXPECT_EQ(parser.GetNumLines(), 0);
    EXPECT_EQ(parser.GetTextPtrForLine(0), nullptr);

    CellFont font;
    parser.m_pFont = &font;
    parser.m_pText = "one two";
    parser.m_width = 4;
    // "one " fills the four pixels, the break falls on the space at 3 and the second line starts
    // at 4.
    ASSERT_EQ(parser.Parse(), 0);
    ASSERT_EQ(parser.GetNumLines(), 2);
    // The pointer leads into the whole text and the line has no terminator of its own. The
    // comparison holds because this is the last line; others need GetNumCharsForLine as well.
    EXPECT_STREQ(parser.GetTextPtrForLine(1), "two");
    EXPECT_EQ(parser.GetNumCharsForLine(2), 0);
    EXPECT_EQ(parser.GetIndexForLine(2), 0);
    EXPECT_EQ(parser.GetIndexForLine(-1), 0);
    parser.ReleaseMemory();
    EXPECT_EQ(parser.GetNumLines(), 0);
}

TEST(WordWrap, AWidthBelowTheFirstCharacterOfARealFont) {
    // A bitmap font whose 'W' is 9 pixels wide.
    const unsigned char metrics[] = {0, 0, 0, 0, 0, 10, 0, 0, 1, 0, 0, 0, 'W', 0, 0, 0, 0, 0, 9, 10, 0, 0, 9, 0};
    CGraphicFont font;
    font.ParseFontMetrics(metrics, sizeof metrics);
    ASSERT_TRUE(font.HasMetrics());
    CTextParser parser;
    parser.m_pFont = &font;
    parser.m_pText = "WW";
    // One pixel short of a single 'W'. A parser that insisted on progress would loop here or emit
    // empty lines; the expected outcome is no line at all.
    parser.m_width = 8;
    EXPECT_EQ(parser.Parse(), 0);
    EXPECT_EQ(parser.GetNumLines(), 0);
    // Now one 'W' fits but not two, so the word is split. The same parser is used again and its
    // count must describe the latest call.
    parser.m_width = 9;
    parser.Parse();
    EXPECT_EQ(parser.GetNumLines(), 2);
}

class DrawHelpers : public Recording2dFixture {};

TEST_F(DrawHelpers, FillSwitchesAlphaTestOffOnlyForOpaqueColours) {
    // The third and fourth arguments are the right and bottom edges, not a size: they arrive
    // unchanged as the second corner. Alpha 0xF0 still counts as translucent, while 0xF1 below
    // counts as opaque.
    CDrawUtil::Fill(1, 2, 30, 40, 0xF0FFFFFF, ICGraphics2d::Primitive_Rectangles);
    const std::vector<std::string> translucent = {"push ColorKeyTest", "disable ColorKeyTest", "pop ColorKeyTest"};
    EXPECT_EQ(renderer.stateCalls, translucent);
    ASSERT_EQ(renderer.primitives.size(), 1u);
    EXPECT_EQ(renderer.primitives[0].primitive, ICGraphics2d::Primitive_Rectangles);
    EXPECT_EQ(renderer.primitives[0].color, 0xF0FFFFFFu);
    EXPECT_EQ(renderer.primitives[0].corners, (std::vector<int16_t>{1, 2, 30, 40}));

    // Only the state calls are compared next, so the primitive recorded by the first fill may
    // stay.
    renderer.stateCalls.clear();
    CDrawUtil::Fill(0, 0, 1, 1, 0xF1000000, ICGraphics2d::Primitive_Polygon);
    // The states are popped in the reverse order of the pushes, so the alpha test pair nests
    // inside the colour key pair.
    const std::vector<std::string> opaque = {"push ColorKeyTest", "disable ColorKeyTest", "push AlphaTest",
                                             "disable AlphaTest", "pop AlphaTest", "pop ColorKeyTest"};
    EXPECT_EQ(renderer.stateCalls, opaque);
}

TEST_F(DrawHelpers, FrameBarsFollowTheFlags) {
    // Position and size, so the right edge is 10 + 100 = 110 and the bottom edge 20 + 6 = 26.
    const CRectangle r(10, 20, 100, 6);
    // The flags suppress bars instead of asking for them: 15 leaves nothing to draw and 0 draws
    // the four bars.
    CDrawUtil::DrawFrame(r, 0xFFFF0000, 4, CDrawUtil::eDrawFrameFlags(15));
    EXPECT_TRUE(renderer.primitives.empty());

    CDrawUtil::DrawFrame(r, 0xFFFF0000, 4, CDrawUtil::eDrawFrameFlags(0));
    ASSERT_EQ(renderer.primitives.size(), 4u);
    // Thicker than half the height: top and bottom overlap in rows 22 and 23.
    EXPECT_EQ(renderer.primitives[0].corners, (std::vector<int16_t>{10, 20, 110, 24}));
    EXPECT_EQ(renderer.primitives[1].corners, (std::vector<int16_t>{10, 22, 110, 26}));
    // The side bars run the full height and cover the corners a second time. The order is top,
    // bottom, left, right, and the indices here depend on it.
    EXPECT_EQ(renderer.primitives[2].corners, (std::vector<int16_t>{10, 20, 14, 26}));
    EXPECT_EQ(renderer.primitives[3].corners, (std::vector<int16_t>{106, 20, 110, 26}));

    renderer.primitives.clear();
    // Without top and right the remaining bars keep their order: the bottom one in row 25, then
    // the left one in column 10.
    CDrawUtil::DrawFrame(r, 0xFFFF0000, 1, CDrawUtil::eDrawFrameFlags(CDrawUtil::NoTop | CDrawUtil::NoRight));
    ASSERT_EQ(renderer.primitives.size(), 2u);
    EXPECT_EQ(renderer.primitives[0].corners, (std::vector<int16_t>{10, 25, 110, 26}));
    EXPECT_EQ(renderer.primitives[1].corners, (std::vector<int16_t>{10, 20, 11, 26}));
}


TEST_F(DrawHelpers, TiledImageCutsTheLastColumnAndRow) {
    TenByTenSurface image;
    CDrawUtil::RenderImageTiled(&image, 0, 0, 25, 15);
    struct Piece {
        int x, y, w, h;
    };
    // Row by row, left to right. The third column has 25 - 20 = 5 pixels left and the second row
    // 15 - 10 = 5; the source rectangle shrinks to that size, so edge tiles are cut and not
    // scaled.
    const Piece expected[] = {{0, 0, 10, 10}, {10, 0, 10, 10}, {20, 0, 5, 10},
                              {0, 10, 10, 5}, {10, 10, 10, 5}, {20, 10, 5, 5}};
    // Stops the test on a wrong count, because the loop indexes six entries.
    ASSERT_EQ(renderer.surfaces.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(renderer.surfaces[i].x, expected[i].x) << i;
        EXPECT_EQ(renderer.surfaces[i].y, expected[i].y) << i;
        EXPECT_EQ(renderer.surfaces[i].source, CRectangle(0, 0, expected[i].w, expected[i].h)) << i;
    }
    EXPECT_TRUE(renderer.Balanced());
    renderer.surfaces.clear();
    CDrawUtil::RenderImageTiled(nullptr, 0, 0, 25, 15);
    EXPECT_TRUE(renderer.surfaces.empty());
}

}  // namespace
