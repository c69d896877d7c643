// Golden images: a few scenes drawn through the 2D renderer on a headless context
// at 480 x 320 and 800 x 480, landscape and portrait, compared with the stored
// PNGs in golden/ within a few levels per channel. A failing comparison writes the
// actual image and a difference image into golden-out/ beside the test program.
// GAME_RECORD_GOLDEN=1 stores the images drawn now instead (see golden/README.md).
#include "support/DemoPack.h"
#include "support/GoldenImage.h"
#include "support/Renderer2dFixture.h"

#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/CTextParser.h"
#include "platform/math/CRectangle.h"
#include "support/TestFontMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A screen size in real pixels; scenes draw in the renderer's logical coordinates instead.
struct Screen {
    int width, height;
};

using Scene = std::function<void(Renderer2dEnvironment&, TestFontMgr&)>;

// Draws fills, frames, a polygon, lines, a turned square and a clipped fill side by side. Each
// state it switches on is switched off again, because the next shape relies on the plain state.
void Shapes(Renderer2dEnvironment& e, TestFontMgr&) {
    ICGraphics2d& g = e.g();
    // Fill takes two corners, with the right and bottom edges excluded, while CRectangle takes a
    // position and a size.
    CDrawUtil::Fill(10, 10, 110, 60, 0xFFFF0000, ICGraphics2d::Primitive_Rectangles);
    CDrawUtil::DrawFrame(CRectangle(130, 10, 100, 50), 0xFF00FF00, 3, CDrawUtil::eDrawFrameFlags(0));
    CDrawUtil::DrawFrame(CRectangle(250, 10, 60, 50), 0xFFFFFFFF, 2, CDrawUtil::NoTop);
    g.Enable(ICGraphics2d::Blend);
    // Alpha 0x80 lets half of what lies beneath through. The fill overlaps the red one between x
    // 60 and 110 and the background elsewhere, so the image holds both mixtures.
    CDrawUtil::Fill(60, 30, 160, 90, 0x800000FF, ICGraphics2d::Primitive_Rectangles);
    g.Disable(ICGraphics2d::Blend);
    const int16_t fan[] = {20, 110, 120, 110, 70, 190};
    g.SetColor(0xFFFFFF00u);
    // Two 16-bit coordinates per vertex make the stride 4 bytes. The draw call counts vertices,
    // not triangles or lines.
    g.SetVertexPositionCoords(2, DataType_Int16, 4, fan);
    g.Draw(ICGraphics2d::Primitive_Polygon, 0, 3);
    const int16_t lines[] = {150, 110, 300, 190, 150, 190, 300, 110, 150, 150, 300, 150};
    g.SetColor(0xFF00FFFFu);
    g.PushTransform();
    // 0x8000 is half a pixel in 16.16, which puts the lines on pixel centres; on the pixel edges
    // their rasterisation would be ambiguous.
    g.Translate(0x8000, 0x8000);
    g.SetVertexPositionCoords(2, DataType_Int16, 4, lines);
    g.Draw(ICGraphics2d::Primitive_Lines, 0, 6);
    g.PopTransform();
    // A rotated and scaled square about its centre.
    g.PushTransform();
    g.Translate(90 << 16, 260 << 16);
    // The calls act on the vertices in reverse order: the 40 x 40 square is first stretched to 60
    // x 40, then turned by 30 degrees and last moved to (90, 260). Scaling before the turn in code
    // would skew it.
    g.Rotate(30 << 16);
    g.Scale(0x18000, 0x10000);
    CDrawUtil::Fill(-20, -20, 20, 20, 0xFFFF8000, ICGraphics2d::Primitive_Rectangles);
    g.PopTransform();
    // Clipped: only the part inside (200, 220, 80, 60) shows.
    CGraphics2d_Lite_OGLES::actuallySetClip = 1;
    // SetClip cuts only while the static flag is 1. Afterwards the full target is set while the
    // flag is still on, which drops the scissor, and the flag is cleared so that later scenes draw
    // unclipped.
    g.SetClip(200, 220, 80, 60);
    CDrawUtil::Fill(180, 200, 320, 320, 0xFF8080FF, ICGraphics2d::Primitive_Rectangles);
    g.SetClip(0, 0, static_cast<unsigned short>(e.logicalWidth()), static_cast<unsigned short>(e.logicalHeight()));
    CGraphics2d_Lite_OGLES::actuallySetClip = 0;
}

// Needs a live DemoPack, which the test body creates before it runs the scene. The surface belongs
// to the resource, so the release comes after the last draw.
void Pictures(Renderer2dEnvironment& e, TestFontMgr&) {
    CResource* resource = nullptr;
    DemoPack::Manager()->CreateResource(DemoPack::kTestPicture, &resource);
    ASSERT_NE(resource, nullptr);
    ICRenderSurface* picture = static_cast<ICRenderSurface*>(resource->GetData());
    ASSERT_NE(picture, nullptr);
    ICGraphics2d& g = e.g();
    const struct {
        int x, y;
        ICGraphics2d::Flip flip;
    } placed[] = {{10, 10, ICGraphics2d::Flip_None},
                  {120, 10, ICGraphics2d::Flip_Horizontal},
                  {10, 90, ICGraphics2d::Flip_Vertical},
                  {120, 90, ICGraphics2d::Flip_Both}};
    for (const auto& p : placed) {
        // Each placement has its own push and pop; without them the translations would add up and
        // the second picture would land at (130, 20).
        g.PushTransform();
        g.Translate(p.x << 16, p.y << 16);
        g.Draw(*picture, p.flip, nullptr);
        g.PopTransform();
    }
    const CRectangle source(8, 8, 40, 24);
    g.PushTransform();
    g.Translate(230 << 16, 10 << 16);
    g.Draw(*picture, ICGraphics2d::Flip_None, &source);
    // This move adds to the one before it, so the flipped cut-out stands at (230, 40), right below
    // the plain one.
    g.Translate(0, 30 << 16);
    g.Draw(*picture, ICGraphics2d::Flip_Horizontal, &source);
    g.PopTransform();
    CDrawUtil::RenderImageTiled(picture, 10, 170, 250, 300);
    DemoPack::Manager()->ReleaseResource(&resource);
}

// Paints single lines, wrapped text and two kinds of clipping, with three fonts from the test font
// manager.
void Text(Renderer2dEnvironment& e, TestFontMgr& fonts) {
    CGraphicFont* body = fonts.GetFont(1);
    CGraphicFont* small = fonts.GetFont(0);
    CGraphicFont* big = fonts.GetFont(4);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(big, nullptr);
    ICGraphics2d& g = e.g();
    // The glyph images carry alpha: let the renderer set blending from them.
    g.Enable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
    body->PaintText("The quick brown fox", -1, 10, 8, -1, -1);
    // Cut by the font's own clip: 120 pixels wide, 10 high.
    CDrawUtil::Fill(10, 32, 130, 42, 0xFF303060, ICGraphics2d::Primitive_Rectangles);
    // The limits of 120 and 10 match the bar filled behind the text, so a glyph that runs past the
    // clip shows up outside the bar.
    body->PaintText("jumps over the lazy dog", -1, 10, 32, 120, 10);
    // The accented letters are single bytes. The literal is split after \xE9 because the following
    // 'e' is a hex digit and would be read as part of the escape.
    small->PaintText("Caf\xE9 cr\xE8me br\xFBl\xE9" "e \xA9 2026", -1, 10, 52, -1, -1);

    // Font, text and width must be set before Parse, which returns 0 on success. A width of 300
    // from x 10 ends at 310 and so fits a 320 pixel line.
    CTextParser parser;
    parser.m_pFont = body;
    parser.m_pText =
        "Long lines of text are wrapped at spaces, after hyphens and at e-mail addresses such as "
        "hunter@example.com, and a word longer than the line is split.";
    parser.m_width = 300;
    ASSERT_EQ(parser.Parse(), 0);
    for (int i = 0; i < parser.GetNumLines(); ++i)
        body->PaintText(parser.GetTextPtrForLine(i), parser.GetNumCharsForLine(i), 10,
                        72 + i * body->GetFontHeight(), -1, -1);
    // Cut by the scissor.
    CGraphics2d_Lite_OGLES::actuallySetClip = 1;
    g.SetClip(10, 250, 150, 20);
    // The text starts at y 245 and the clip at 250, so the top five rows are cut along with
    // whatever lies beyond x 160.
    big->PaintText("Hunting season", -1, 10, 245, -1, -1);
    g.SetClip(0, 0, static_cast<unsigned short>(e.logicalWidth()), static_cast<unsigned short>(e.logicalHeight()));
    CGraphics2d_Lite_OGLES::actuallySetClip = 0;
    g.Disable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
}

struct Case {
    const char* scene;
    Scene draw;
    Screen screen;
};

class Golden : public ::testing::TestWithParam<Case> {};

// Draws one scene into a fresh environment and compares the finished frame. The pack and the fonts
// are created after the environment and so are destroyed before it.
TEST_P(Golden, MatchesTheStoredImage) {
    const Case& c = GetParam();
    Renderer2dEnvironment env(c.screen.width, c.screen.height);
    ASSERT_TRUE(env.ok());
    DemoPack pack;
    ASSERT_TRUE(pack.ok()) << DEMO_PACK_PATH;
    TestFontMgr fonts;
    env.BeginFrame(0xFF101010);
    c.draw(env, fonts);
    env.EndFrame();
    // An ASSERT inside a scene only returns from the scene. Without this check a half-drawn frame
    // would be compared, or stored as the new golden image when recording.
    ASSERT_FALSE(HasFatalFailure());
    // The name picks the stored picture, for example "shapes_480x320"; changing the pattern means
    // renaming the files in golden/.
    const std::string name = std::string(c.scene) + "_" + std::to_string(c.screen.width) + "x" +
                             std::to_string(c.screen.height);
    golden::Check(GOLDEN_DIR, name, golden::ReadFrame(env.device().gl()));
}

// Crosses three scenes with four screens, giving twelve cases.
std::vector<Case> Cases() {
    const Screen screens[] = {{480, 320}, {800, 480}, {320, 480}, {480, 800}};
    const std::pair<const char*, Scene> scenes[] = {{"shapes", Shapes}, {"pictures", Pictures}, {"text", Text}};
    std::vector<Case> cases;
    for (const auto& s : scenes)
        for (const Screen& screen : screens) cases.push_back({s.first, s.second, screen});
    return cases;
}

// Names each case after its scene and size, such as "text_800x480", where gtest would otherwise
// use a bare index.
INSTANTIATE_TEST_SUITE_P(Scenes, Golden, ::testing::ValuesIn(Cases()), [](const ::testing::TestParamInfo<Case>& i) {
    return std::string(i.param.scene) + "_" + std::to_string(i.param.screen.width) + "x" +
           std::to_string(i.param.screen.height);
});

}  // namespace
