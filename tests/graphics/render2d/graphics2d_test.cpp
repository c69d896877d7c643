// The OpenGL ES 2D renderer through its facade on a headless context: the state
// after start-up, colours, states and transforms, and pixel probes of every
// drawing operation (colours worked out by hand) on the native 480 x 320 screen
// and on a scaled 800 x 480 one.
#include "support/Renderer2dFixture.h"

#include "graphics/render2d/CGraphics2d_Lite_HAL.h"
#include "graphics/render2d/CTextParser.h"
#include "platform/math/CMatrix2d.h"
#include "platform/math/CRectangle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Colours are packed as alpha, red, green, blue from the top byte down.
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kYellow = 0xFFFFFF00;

struct Screen {
    int width, height;
};

// Makes readable test suffixes such as "800x480".
std::string ScreenName(const ::testing::TestParamInfo<Screen>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// Runs each test once per screen size. Positions are given in logical coordinates and looked up
// through Logical, so the same expectations serve the native and the scaled screen.
class Probes : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override {
        // The environment is built here and not in a constructor because ASSERT_TRUE needs a
        // function it can return from.
        env.reset(new Renderer2dEnvironment(GetParam().width, GetParam().height));
        ASSERT_TRUE(env->ok());
    }
    std::unique_ptr<Renderer2dEnvironment> env;
};

// A 4 x 3 image whose texels all differ.
uint32_t Texel(int x, int y) { return 0xFF000000u | (x * 60 + 40) << 16 | (y * 80 + 20) << 8 | 0x40; }

// The right and bottom edges are exclusive: a fill from 10 to 50 ends with pixel 49. The probes
// sit on both sides of each edge to catch an error of one pixel.
TEST_P(Probes, FilledRectangleCoversExactlyItsPixels) {
    Renderer2dEnvironment& e = *env;
    e.BeginFrame();
    CDrawUtil::Fill(10, 20, 50, 60, kRed, ICGraphics2d::Primitive_Rectangles);
    e.EndFrame();
    EXPECT_RGB(e.Logical(10, 20), kRed);
    EXPECT_RGB(e.Logical(49, 20), kRed);
    EXPECT_RGB(e.Logical(10, 59), kRed);
    EXPECT_RGB(e.Logical(49, 59), kRed);
    EXPECT_RGB(e.Logical(9, 20), kBlack);
    EXPECT_RGB(e.Logical(10, 19), kBlack);
    EXPECT_RGB(e.Logical(50, 59), kBlack);
    EXPECT_RGB(e.Logical(49, 60), kBlack);
}

TEST_P(Probes, BlendedFillMixesWithWhatIsThere) {
    Renderer2dEnvironment& e = *env;
    e.BeginFrame();
    CDrawUtil::Fill(0, 0, 40, 40, kRed, ICGraphics2d::Primitive_Rectangles);
    // No blend argument is set here; the test relies on the source-alpha mixture that the renderer
    // starts with.
    e.g().Enable(ICGraphics2d::Blend);
    // Half white over red: red stays 255, green and blue 255 x 128 / 255 = 128.
    CDrawUtil::Fill(10, 10, 60, 30, 0x80FFFFFF, ICGraphics2d::Primitive_Rectangles);
    e.EndFrame();
    EXPECT_RGB(e.Logical(10, 10), 0xFFFF8080);
    // Over black: 128 in every channel.
    EXPECT_RGB(e.Logical(50, 20), 0xFF808080);
    // Outside the second fill the first stays untouched, although blending was switched on between
    // the two.
    EXPECT_RGB(e.Logical(5, 5), kRed);
}

// Sets the same clip twice, first with the flag off and then with it on. The blue pixel at (95,
// 95) lies outside the clip and proves that the first call cut nothing.
TEST_P(Probes, ClipCutsAtItsEdgesOnlyWhileClippingIsOn) {
    Renderer2dEnvironment& e = *env;
    e.BeginFrame();
    e.g().SetClip(100, 100, 40, 30);
    CDrawUtil::Fill(90, 90, 100, 100, kBlue, ICGraphics2d::Primitive_Rectangles);
    CGraphics2d_Lite_OGLES::actuallySetClip = 1;
    e.g().SetClip(100, 100, 40, 30);
    CDrawUtil::Fill(90, 90, 200, 200, kGreen, ICGraphics2d::Primitive_Rectangles);
    EXPECT_EQ(e.g().GetClip(), CRectangle(100, 100, 40, 30));
    // The frame is still open, so the drawing has to be finished explicitly before pixels are
    // read.
    glFinish();
    EXPECT_RGB(e.Logical(95, 95), kBlue) << "drawn before clipping was switched on";
    EXPECT_RGB(e.Logical(100, 100), kGreen);
    // The clip ends at pixel (139, 129). This probe stays one pixel further in, so it holds on the
    // scaled screen as well.
    EXPECT_RGB(e.Logical(138, 128), kGreen);
    EXPECT_RGB(e.Logical(99, 110), kBlack);
    EXPECT_RGB(e.Logical(140, 110), kBlack);
    EXPECT_RGB(e.Logical(110, 99), kBlack);
    EXPECT_RGB(e.Logical(110, 130), kBlack);
    // On the native screen the last clipped pixel is exact. (Scaled, the GL call
    // layer rounds the scissor's position and size separately.)
    if (GetParam().width == 480) {
        EXPECT_RGB(e.Logical(139, 129), kGreen);
    }

    // The whole target switches the scissor test off instead of setting it.
    e.g().SetClip(0, 0, static_cast<unsigned short>(e.logicalWidth()), static_cast<unsigned short>(e.logicalHeight()));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    e.EndFrame();
}

// The texel in the top-left pixel tells the flips apart, and the opposite corner must then show
// the mirrored texel. With a horizontal flip, (200, 50) shows texel (3, 0) and (203, 52) shows
// texel (0, 2).
TEST_P(Probes, ImageFlipsAndSourceRectangle) {
    Renderer2dEnvironment& e = *env;
    auto image = Renderer2dEnvironment::MakeTexture(4, 3, Texel);
    ASSERT_NE(image, nullptr);
    struct Case {
        ICGraphics2d::Flip flip;
        int firstX, firstY;  // the texel at the image's top-left pixel
    };
    const Case cases[] = {{ICGraphics2d::Flip_None, 0, 0},
                          {ICGraphics2d::Flip_Horizontal, 3, 0},
                          {ICGraphics2d::Flip_Vertical, 0, 2},
                          {ICGraphics2d::Flip_Both, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flip);
        e.BeginFrame();
        // The same move in every pass expects the image at the same place, so BeginFrame has to
        // start from a fresh transform; otherwise the second case would land at (400, 100).
        e.g().Translate(200 << 16, 50 << 16);
        e.g().Draw(*image, c.flip, nullptr);
        e.EndFrame();
        EXPECT_RGB(e.Logical(200, 50), Texel(c.firstX, c.firstY));
        EXPECT_RGB(e.Logical(203, 52), Texel(3 - c.firstX, 2 - c.firstY));
        EXPECT_RGB(e.Logical(204, 50), kBlack);
        EXPECT_RGB(e.Logical(200, 53), kBlack);
        EXPECT_RGB(e.Logical(199, 50), kBlack);
    }
    e.BeginFrame();
    e.g().Translate(200 << 16, 50 << 16);
    // The source's own corner goes to the origin, not to an offset of (1, 1), and only a 2 x 2
    // area is drawn.
    const CRectangle source(1, 1, 2, 2);
    e.g().Draw(*image, ICGraphics2d::Flip_None, &source);
    e.EndFrame();
    EXPECT_RGB(e.Logical(200, 50), Texel(1, 1));
    EXPECT_RGB(e.Logical(201, 51), Texel(2, 2));
    EXPECT_RGB(e.Logical(202, 50), kBlack);
    EXPECT_RGB(e.Logical(200, 52), kBlack);
}

TEST_P(Probes, LinesAndPolygons) {
    Renderer2dEnvironment& e = *env;
    e.BeginFrame();
    e.g().SetColor(kBlue);
    // Half a pixel in, so the line runs through pixel centres.
    e.g().PushTransform();
    e.g().Translate(0x8000, 0x8000);
    // With the half-pixel shift the line runs along y 10.5, so row 10 is coloured and rows 9 and
    // 11 stay black.
    const int16_t line[] = {300, 10, 340, 10};
    e.g().SetVertexPositionCoords(2, DataType_Int16, 4, line);
    e.g().Draw(ICGraphics2d::Primitive_Lines, 0, 2);
    e.g().PopTransform();
    e.g().SetColor(kYellow);
    // One byte per coordinate makes the stride 2 and keeps every value at or below 127.
    const int8_t fan[] = {100, 100, 120, 100, 120, 110, 100, 110};
    e.g().SetVertexPositionCoords(2, DataType_Int8, 2, fan);
    e.g().Draw(ICGraphics2d::Primitive_Polygon, 0, 4);
    e.EndFrame();
    EXPECT_RGB(e.Logical(320, 10), kBlue);
    EXPECT_RGB(e.Logical(301, 10), kBlue);
    EXPECT_RGB(e.Logical(320, 9), kBlack);
    EXPECT_RGB(e.Logical(320, 11), kBlack);
    EXPECT_RGB(e.Logical(100, 100), kYellow);
    EXPECT_RGB(e.Logical(119, 109), kYellow);
    EXPECT_RGB(e.Logical(99, 105), kBlack);
    EXPECT_RGB(e.Logical(120, 105), kBlack);
    EXPECT_RGB(e.Logical(110, 110), kBlack);
}

// Draws four squares side by side, one per rule, and probes the middle of each. Each has its own
// vertex array and colour, so a skipped square leaves a black gap.
TEST_P(Probes, ColourKeyAndAlphaTestSkipPrimitives) {
    Renderer2dEnvironment& e = *env;
    const int16_t a[] = {0, 0, 10, 10};
    const int16_t b[] = {20, 0, 30, 10};
    const int16_t c[] = {40, 0, 50, 10};
    const int16_t d[] = {60, 0, 70, 10};
    e.BeginFrame();
    e.g().Enable(ICGraphics2d::ColorKeyTest);
    // The key is compared without alpha: this colour has alpha 0x80 and is still skipped, while
    // 0xFFFE00FF, one step off in red, is drawn.
    e.g().SetColor(0x80FF00FFu);
    e.g().SetVertexPositionCoords(2, DataType_Int16, 4, a);
    e.g().Draw(ICGraphics2d::Primitive_Rectangles, 0, 2);
    e.g().SetColor(0xFFFE00FFu);
    e.g().SetVertexPositionCoords(2, DataType_Int16, 4, b);
    e.g().Draw(ICGraphics2d::Primitive_Rectangles, 0, 2);
    e.g().Disable(ICGraphics2d::ColorKeyTest);
    e.g().Enable(ICGraphics2d::AlphaTest);
    // The components come alpha first in 16 bits. A fully transparent primitive is dropped while
    // the alpha test is on.
    e.g().SetColor(0, 0xFFFF, 0xFFFF, 0xFFFF);
    e.g().SetVertexPositionCoords(2, DataType_Int16, 4, c);
    e.g().Draw(ICGraphics2d::Primitive_Rectangles, 0, 2);
    // Below the alpha reference, yet drawn: the test is off around primitives.
    e.g().SetColor(0x1000, 0, 0xFFFF, 0);
    e.g().SetVertexPositionCoords(2, DataType_Int16, 4, d);
    e.g().Draw(ICGraphics2d::Primitive_Rectangles, 0, 2);
    EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST)) << "switched on again after the draw";
    e.EndFrame();
    EXPECT_RGB(e.Logical(5, 5), kBlack);
    EXPECT_RGB(e.Logical(25, 5), 0xFFFE00FF);
    EXPECT_RGB(e.Logical(45, 5), kBlack);
    EXPECT_RGB(e.Logical(65, 5), kGreen);
}

// White at alpha 0x80 over black gives 128 in each channel. The colour word has zero red, green
// and blue, yet the image does not turn black, so only its alpha reaches the texture.
TEST_P(Probes, ConstantAlphaModulatesImages) {
    Renderer2dEnvironment& e = *env;
    auto image = Renderer2dEnvironment::MakeTexture(4, 3, [](int, int) { return 0xFFFFFFFFu; });
    ASSERT_NE(image, nullptr);
    e.BeginFrame();
    e.g().Enable(ICGraphics2d::Blend);
    e.g().SetBlendArg(ICGraphics2d::ConstAlphaInvConstAlphaAdd);
    e.g().SetColor(0x80000000u);
    e.g().Draw(*image, ICGraphics2d::Flip_None, nullptr);
    EXPECT_EQ(e.renderer().GetTextureEnvironment(), static_cast<uint32_t>(GL_MODULATE));
    // The same image with a source-alpha argument is drawn as it is.
    e.g().SetBlendArg(ICGraphics2d::SrcAlphaInvSrcAlphaAdd);
    // Moves the second copy to x 10, clear of the first, which covers x 0 to 3.
    e.g().Translate(10 << 16, 0);
    e.g().Draw(*image, ICGraphics2d::Flip_None, nullptr);
    EXPECT_EQ(e.renderer().GetTextureEnvironment(), static_cast<uint32_t>(GL_REPLACE));
    e.EndFrame();
    EXPECT_RGB(e.Logical(1, 1), 0xFF808080);
    EXPECT_RGB(e.Logical(11, 1), 0xFFFFFFFF);
}

INSTANTIATE_TEST_SUITE_P(Screens, Probes, ::testing::Values(Screen{480, 320}, Screen{800, 480}), ScreenName);

// An image wider than the maximum texture size is drawn tile by tile.
class TiledImage : public ::testing::Test {
protected:
    void SetUp() override {
        // The limit is set before the environment exists, so that everything in the test runs
        // under it.
        CGraphics_OGLES::SetMaxTextureSizeLimit(256);
        env.reset(new Renderer2dEnvironment(480, 320));
        ASSERT_TRUE(env->ok());
    }
    void TearDown() override {
        // The environment goes first, while the limit it ran under still holds. The limit is
        // static and would carry over into later tests if it were not put back to 0.
        env.reset();
        CGraphics_OGLES::SetMaxTextureSizeLimit(0);
    }
    // Red repeats every 256 columns, so columns from 256 on also get green 0x80. Columns 0 and 256
    // therefore differ, and a tile drawn in the wrong place is noticed.
    static uint32_t Gradient(int x, int y) { return 0xFF000000u | (x & 0xFF) << 16 | (x >> 8) << 15 | (y & 0xFF); }
    std::unique_ptr<Renderer2dEnvironment> env;
};

// At a limit of 256, an image 300 wide splits into tiles of 256 and 44 columns.
TEST_F(TiledImage, TilesMeetWithoutSeamsAndHonourSourceAndFlip) {
    Renderer2dEnvironment& e = *env;
    auto image = Renderer2dEnvironment::MakeTexture(300, 200, Gradient);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetTextureCount(), 2u);

    e.BeginFrame();
    e.g().Draw(*image, ICGraphics2d::Flip_None, nullptr);
    // The counter is read before the frame ends and covers the current frame only, as the lower
    // counts in the later frames show.
    EXPECT_EQ(e.renderer().GetQuadCount(), 2u);
    EXPECT_EQ(e.renderer().GetLastBoundTexture(), image->GetTextureName(1));
    e.EndFrame();
    // Columns 255 and 256 lie on either side of the seam.
    for (int x : {0, 255, 256, 299}) EXPECT_RGB(e.Logical(x, 7), Gradient(x, 7)) << x;
    EXPECT_RGB(e.Logical(299, 199), Gradient(299, 199));
    EXPECT_RGB(e.Logical(300, 7), kBlack);
    EXPECT_RGB(e.Logical(10, 200), kBlack);

    e.BeginFrame();
    // Columns 280 to 299 fall wholly in the second tile, which starts at 256.
    const CRectangle source(280, 0, 20, 200);
    e.g().Draw(*image, ICGraphics2d::Flip_None, &source);
    EXPECT_EQ(e.renderer().GetQuadCount(), 1u) << "only the second tile holds the source";
    e.EndFrame();
    EXPECT_RGB(e.Logical(0, 0), Gradient(280, 0));
    EXPECT_RGB(e.Logical(19, 3), Gradient(299, 3));
    EXPECT_RGB(e.Logical(20, 3), kBlack);

    e.BeginFrame();
    e.g().Draw(*image, ICGraphics2d::Flip_Horizontal, nullptr);
    e.EndFrame();
    EXPECT_RGB(e.Logical(0, 5), Gradient(299, 5));
    // Flipping mirrors the whole image and not each tile: pixel x shows column 299 - x, so the
    // seam moves to between 43 and 44.
    EXPECT_RGB(e.Logical(43, 5), Gradient(256, 5));
    EXPECT_RGB(e.Logical(44, 5), Gradient(255, 5));

    // A source that misses every tile draws nothing.
    e.BeginFrame();
    const CRectangle outside(400, 0, 10, 10);
    e.g().Draw(*image, ICGraphics2d::Flip_None, &outside);
    EXPECT_EQ(e.renderer().GetQuadCount(), 0u);
    e.EndFrame();
}

// Looks at the renderer's own records and at GL directly, on the native screen only. Each test
// gets a new environment, so no state passes from one to the next.
class RendererState : public ::testing::Test {
protected:
    void SetUp() override {
        env.reset(new Renderer2dEnvironment(480, 320));
        ASSERT_TRUE(env->ok());
    }
    std::unique_ptr<Renderer2dEnvironment> env;
};

TEST_F(RendererState, AfterStartUp) {
    CGraphics2d_Lite_OGLES& r = env->renderer();
    const auto& s = r.GetState();
    EXPECT_EQ(s.m_alphaTest.Top(), 0);
    EXPECT_EQ(s.m_blend.Top(), 0);
    EXPECT_EQ(s.m_colorKeyTest.Top(), 0);
    EXPECT_EQ(s.m_configStateBasedOnSrcFormat.Top(), 0);
    EXPECT_EQ(s.m_blendArg.Top(), static_cast<uint32_t>(ICGraphics2d::SrcAlphaInvSrcAlphaAdd));
    EXPECT_EQ(s.m_color.Top().packed, 0xFFFFFFFFu) << "the base colour is opaque white";
    EXPECT_EQ(r.GetOrigin(), ICGraphics2d::Origin_TopLeft);
    EXPECT_EQ(env->g().GetClip(), CRectangle(0, 0, 480, 320));
    EXPECT_EQ(env->g().GetActiveAbstractionLayer(), ICGraphics::Hardware);
    // The request for the software layer is ignored; the hardware layer stays active.
    env->g().SetActiveAbstractionLayer(ICGraphics::Software);
    EXPECT_EQ(env->g().GetActiveAbstractionLayer(), ICGraphics::Hardware);

    // A second Initialize replaces the renderer.
    CGraphics2d_Lite_HAL& facade = static_cast<CGraphics2d_Lite_HAL&>(env->g());
    // From here on r and s refer to the replaced renderer, so the checks below go through the
    // facade instead. The facade itself stays the registered instance.
    ASSERT_EQ(facade.Initialize(), 1);
    ASSERT_NE(facade.GetRenderer(), nullptr);
    EXPECT_EQ(facade.GetRenderer()->GetState().m_blendArg.Top(), 2u);
    EXPECT_EQ(ICGraphics2d::GetInstance(), &env->g());
}

TEST_F(RendererState, ColourWordsAndComponents) {
    CGraphics2d_Lite_OGLES& r = env->renderer();
    r.SetColor(0x80FF0000u);
    const auto& c = r.GetState().m_color.Top();
    EXPECT_EQ(c.a, 0x8080);
    EXPECT_EQ(c.r, 0xFFFF);
    EXPECT_EQ(c.g, 0);
    GLfixed current[4];
    glGetFixedv(GL_CURRENT_COLOR, current);
    // GL returns red first and alpha last. The margin of 2 allows for rounding in GL's own colour
    // format.
    EXPECT_NEAR(current[3], 0x8080, 2);
    EXPECT_NEAR(current[0], 0xFFFF, 2);
    // Out-of-range components are clamped before packing: 0x10000 becomes 0xFF and -1 becomes 0,
    // while 0x8000 keeps its high byte 0x80.
    r.SetColor(0x10000, 0xFFFF, 0x8000, -1);
    EXPECT_EQ(r.GetState().m_color.Top().packed, 0xFFFF8000u);
    r.SetColor(-1, 0x10000, 0, 0);
    EXPECT_EQ(r.GetState().m_color.Top().packed, 0x00FF0000u);

    r.PushState(ICGraphics2d::Color);
    r.SetColor(0xFF00FF00u);
    r.PopState(ICGraphics2d::Color);
    EXPECT_EQ(r.GetState().m_color.Top().packed, 0x00FF0000u);
}

// Formats without alpha switch both states off, a single alpha bit needs only the alpha test, and
// four or eight bits need blending as well.
TEST_F(RendererState, StatesFollowTheSourceFormat) {
    CGraphics2d_Lite_OGLES& r = env->renderer();
    const auto& s = r.GetState();
    struct Case {
        RSBFormat format;
        uint8_t alphaTest, blend;
    };
    const Case cases[] = {{ColorFormat_R5G6B5, 0, 0},   {ColorFormat_R5G5B5A1, 1, 0}, {ColorFormat_R4G4B4A4, 1, 1},
                          {ColorFormat_A8B8G8R8, 1, 1}, {ColorFormat_R8G8B8, 0, 0},   {ColorFormat_A1R5G5B5, 1, 0}};
    // Starts with blending on and an unusual argument, so the first format has to switch blending
    // off and a later one has to bring the argument back to source alpha.
    r.Enable(ICGraphics2d::Blend);
    r.SetBlendArg(ICGraphics2d::OneOneAdd);
    for (const Case& c : cases) {
        r.HandleConfigStateBasedOnSrcFormat(c.format);
        EXPECT_EQ(s.m_alphaTest.Top(), c.alphaTest) << std::hex << c.format;
        EXPECT_EQ(s.m_blend.Top(), c.blend) << std::hex << c.format;
        EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), c.alphaTest);
        EXPECT_EQ(glIsEnabled(GL_BLEND), c.blend);
        if (c.blend) {
            EXPECT_EQ(s.m_blendArg.Top(), 2u);
        }
    }
}

// Follows the stack and GL together. The disable changes only the third entry, so the pop returns
// to the enabled second one with OneOneAdd.
TEST_F(RendererState, StatePushesAreBoundedAndPopsRestoreGl) {
    CGraphics2d_Lite_OGLES& r = env->renderer();
    r.PushState(ICGraphics2d::Blend);
    r.Enable(ICGraphics2d::Blend);
    r.SetBlendArg(ICGraphics2d::OneOneAdd);
    r.PushState(ICGraphics2d::Blend);
    // Beyond the room of three: refused, the top stays.
    r.PushState(ICGraphics2d::Blend);
    r.Disable(ICGraphics2d::Blend);
    r.PopState(ICGraphics2d::Blend);
    EXPECT_EQ(r.GetState().m_blend.Top(), 1);
    EXPECT_EQ(r.GetState().m_blendArg.Top(), 4u);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0;
    glGetIntegerv(GL_BLEND_SRC, &src);
    EXPECT_EQ(src, GL_ONE);
    // Had the refused push been accepted, this pop would land on another enabled entry instead of
    // the base.
    r.PopState(ICGraphics2d::Blend);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(r.GetState().m_blendArg.Top(), 2u);
    glGetIntegerv(GL_BLEND_SRC, &src);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    // The base entry stays.
    r.PopState(ICGraphics2d::Blend);
    r.PopState(ICGraphics2d::Blend);
    EXPECT_EQ(r.GetState().m_blend.count, 1u);
    EXPECT_EQ(r.GetState().m_blend.Top(), 0);
}

TEST_F(RendererState, TransformsKeepGlAndSoftwareInStep) {
    CGraphics2d_Lite_OGLES& r = env->renderer();
    r.LoadIdentity();
    r.Scale(2 << 16, 2 << 16);
    r.Translate(10 << 16, 0);
    // The move comes after the scale and is doubled by it: 2 x 10 = 20.
    EXPECT_EQ(r.GetSoftwareMatrix().tx, 20 << 16);
    EXPECT_EQ(r.GetTransformFlags(), 3u);
    r.LoadIdentity();
    r.Rotate(90 << 16);
    CMatrix2d* m = nullptr;
    CVector2d* v = nullptr;
    r.GetTransform(&m, &v);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(v, nullptr);
    // [[0, -1], [1, 0]] stored by columns, up to the sine table's rounding.
    EXPECT_NEAR(m->e0, 0, 64);
    EXPECT_NEAR(m->e1, 0x10000, 64);
    EXPECT_NEAR(m->e2, -0x10000, 64);
    EXPECT_NEAR(m->e3, 0, 64);
    // LoadIdentity clears the flags: scaling and moving gave 3 before, and the rotation alone
    // gives 4.
    EXPECT_EQ(r.GetTransformFlags(), 4u);

    const CMatrix2d scale(0x20000, 0, 0, 0x30000, 0);
    const CVector2d move(5 << 16, 7 << 16);
    r.LoadTransform(&scale, &move);
    // Combines the transform with itself: x is 2 x 5 + 5 = 15, y is 3 x 7 + 7 = 28, and the
    // vertical scale is 3 x 3 = 9.
    r.MultiplyTransform(&scale, &move);
    EXPECT_EQ(r.GetSoftwareMatrix().tx, 15 << 16);
    EXPECT_EQ(r.GetSoftwareMatrix().ty, 28 << 16);
    EXPECT_EQ(r.GetSoftwareMatrix().a22, 0x90000);
    GLfixed gl[16];
    glGetFixedv(GL_MODELVIEW_MATRIX, gl);
    // GL stores matrices by columns, so the translation sits at 12 and 13 and the second diagonal
    // element at 5.
    EXPECT_EQ(gl[12], 15 << 16);
    EXPECT_EQ(gl[13], 28 << 16);
    EXPECT_EQ(gl[5], 0x90000);
}

TEST_F(RendererState, TransformStackIsBounded) {
    CGraphics2d_Lite_OGLES& r = env->renderer();
    r.LoadIdentity();
    r.PopTransform();
    EXPECT_EQ(r.GetTransformLevels(), 1u) << "the base level is never popped";
    // Forty pushes exceed the room. The surplus must be refused before it reaches GL, or the two
    // stacks would differ in depth and GL would report an overflow.
    for (int i = 0; i < 40; ++i) r.PushTransform();
    EXPECT_EQ(r.GetTransformLevels(), CGraphics2d_Lite_OGLES::kTransformDepth);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, static_cast<GLint>(CGraphics2d_Lite_OGLES::kTransformDepth));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Changes the top level only, so after the pops the base must still have no translation. The
    // surplus pops must not reach GL either.
    r.Translate(3 << 16, 0);
    for (int i = 0; i < 40; ++i) r.PopTransform();
    EXPECT_EQ(r.GetTransformLevels(), 1u);
    EXPECT_EQ(r.GetSoftwareMatrix().tx, 0);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RendererState, ScissorOfAClipInTopLeftOrigin) {
    CGraphics2d_Lite_OGLES::actuallySetClip = 1;
    env->BeginFrame();
    env->g().SetClip(10, 20, 100, 50);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 10);
    // GL counts the scissor from the bottom edge: 320 - 20 - 50 = 250. The renderer's own record
    // keeps the top-left form.
    EXPECT_EQ(box[1], 250);
    EXPECT_EQ(box[2], 100);
    EXPECT_EQ(box[3], 50);
    EXPECT_EQ(env->renderer().GetActiveScissor(), CRectangle(10, 20, 100, 50));
    env->EndFrame();
}

}  // namespace
