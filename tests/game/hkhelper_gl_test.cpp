// The game context's 2D drawing on the real 2D renderer (GL ES 1.1 on llvmpipe),
// read back pixel by pixel: the alpha thresholds, constant-alpha blending, the
// anchor flags, scale and rotation; image surfaces from the pack and new ones.
#include "game/data/HKHelper.h"

#include "engine3d/host/CVelmor.h"
#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "platform/resource/CResourceManager.h"
#include "support/OpenPack.h"
#include "support/Renderer2dFixture.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

namespace {

// Colours are packed as 0xAARRGGBB. The probes compare whole words, so a pixel has to read back
// with alpha FF as well as the right colour.
const uint32_t kBlack = 0xFF000000u;
const uint32_t kWhite = 0xFFFFFFFFu;

class GameContextDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_env.ok());
        m_velmor = CVelmor::GetInstance();
        ASSERT_NE(HKHelper::GetInstance(), nullptr);
    }
    // Runs before the members are destroyed, so the engine instance goes while m_env still exists.
    // It also runs when SetUp stops early; m_velmor is then still null and the delete does
    // nothing.
    void TearDown() override { delete m_velmor; }

    Renderer2dEnvironment m_env{480, 320};
    CVelmor* m_velmor = nullptr;
};

TEST_F(GameContextDrawing, AlphaBelowAHundredthDrawsNothingAndFromNinetyNineHundredthsOpaque) {
    auto white = Renderer2dEnvironment::MakeTexture(8, 8, [](int, int) { return kWhite; });
    ASSERT_NE(white, nullptr);
    m_env.BeginFrame(kBlack);
    // Four 8x8 squares, 20 pixels apart, each probed 3 pixels in from its corner. Blending would
    // turn 0.005 into a grey of about 1 and 0.995 into about 254, so the exact black and white
    // expected below tell the thresholds from ordinary blending.
    HKHelper::DrawImage(white.get(), 10, 10, 0.005f, 0, 0, 0.0f, 0);
    HKHelper::DrawImage(white.get(), 30, 10, 0.995f, 0, 0, 0.0f, 0);
    HKHelper::DrawImage(white.get(), 50, 10, 0.5f, 0, 0, 0.0f, 0);
    // Popping what was never pushed changes nothing.
    HKHelper::PopAlphaBlend();
    HKHelper::DrawImage(white.get(), 70, 10, 1.0f, 0, 0, 0.0f, 0);
    m_env.EndFrame();
    // The unmatched pop must not take the depth to -1.
    EXPECT_EQ(HKHelper::GetAlphaBlendDepth(), 0);
    EXPECT_EQ(m_env.Logical(13, 13), kBlack);
    EXPECT_EQ(m_env.Logical(33, 13), kWhite);
    EXPECT_EQ(m_env.Logical(73, 13), kWhite);
    const uint32_t half = m_env.Logical(53, 13);
    // 0.5 * 255 is 127.5; the tolerance of 3 leaves room for rounding. The other two channels must
    // equal this one exactly, so the result is a neutral grey.
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 3);
    EXPECT_EQ((half >> 8) & 0xFF, half & 0xFF);
    EXPECT_EQ((half >> 16) & 0xFF, half & 0xFF);
}

TEST_F(GameContextDrawing, AnchorFlagsScaleAndRotation) {
    auto white = Renderer2dEnvironment::MakeTexture(8, 8, [](int, int) { return kWhite; });
    // Left half red, right half green.
    auto halves = Renderer2dEnvironment::MakeTexture(8, 8, [](int x, int) { return x < 4 ? 0xFFFF0000u : 0xFF00FF00u; });
    ASSERT_TRUE(white && halves);
    m_env.BeginFrame(kBlack);
    // Centred on (80, 20).
    HKHelper::DrawImage(white.get(), 80, 20, 1.0f, 0, 0, 0.0f,
                        HKHelper::ANCHOR_ADD_HALF_WIDTH | HKHelper::ANCHOR_ADD_HALF_HEIGHT);
    // Twice the size, ending at (200, 60).
    HKHelper::DrawImageScaled(white.get(), 2.0f, 2.0f, 200, 60, 1.0f, 0, 0, 0.0f,
                              HKHelper::ANCHOR_ADD_WIDTH | HKHelper::ANCHOR_ADD_HEIGHT);
    // Half a turn about its centre swaps the halves.
    HKHelper::DrawImage(halves.get(), 300, 100, 1.0f, 0, 0, 180.0f,
                        HKHelper::ANCHOR_ADD_HALF_WIDTH | HKHelper::ANCHOR_ADD_HALF_HEIGHT);
    m_env.EndFrame();
    // Probes sit on the last pixel inside an edge and the first one outside. The centred 8x8 image
    // covers x 76 to 83 and y 16 to 23, so 75 and 84 stay black. The doubled one covers x 184 to
    // 199 and y 44 to 59: its anchor point (200, 60) is exclusive. The turned one spans x 296 to
    // 303, with green now on the left.
    const struct {
        int x, y;
        uint32_t colour;
    } probes[] = {
        {76, 16, kWhite},       {83, 23, kWhite},  {75, 20, kBlack},       {84, 20, kBlack},
        {184, 44, kWhite},      {199, 59, kWhite}, {183, 50, kBlack},      {200, 59, kBlack},
        {297, 100, 0xFF00FF00u}, {302, 100, 0xFFFF0000u},
    };
    for (const auto& p : probes) EXPECT_EQ(m_env.Logical(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

TEST_F(GameContextDrawing, ShapesInLogicalPixels) {
    m_env.BeginFrame(kBlack);
    HKHelper::DrawCircle(100, 100, 10, 0xFFFFFFFF, false);
    HKHelper::DrawCircle(200, 100, 10, 0xFFFFFFFF, true);
    HKHelper::DrawAntialiasedLine(10, 200, 50, 210, 0xFFFF0000, 0xFF0000FF, HKHelper::ANTIALIASING_SIDE_LEFT, false);
    m_env.EndFrame();
    // The ring and the disc.
    EXPECT_EQ(m_env.Logical(110, 100), kWhite);
    EXPECT_EQ(m_env.Logical(100, 90), kWhite);
    // The centre is what separates the outline from the filled circle, which is white at its own
    // centre.
    EXPECT_EQ(m_env.Logical(100, 100), kBlack);
    EXPECT_EQ(m_env.Logical(200, 100), kWhite);
    // One pixel past the radius: 200 + 10 + 1.
    EXPECT_EQ(m_env.Logical(211, 100), kBlack);
    // The line's ends, one pixel each, in one of its two colours.
    for (const auto& end : {std::make_pair(10, 200), std::make_pair(50, 210)}) {
        const uint32_t c = m_env.Logical(end.first, end.second);
        EXPECT_TRUE(c == 0xFFFF0000u || c == 0xFF0000FFu) << std::hex << c;
    }
    // Five rows below the line's start, so the smoothed edge must not spread that far.
    EXPECT_EQ(m_env.Logical(10, 205), kBlack);
}

#ifdef DEMO_PACK_PATH
TEST_F(GameContextDrawing, ImageSurfacesFromThePackAndNewOnes) {
    OpenPack pack(DEMO_PACK_PATH);
    ASSERT_TRUE(pack.ok()) << pack.error();
    CResourceManager* manager = OpenPack::Manager();
    // The class-wide default filter, kept to check that a load with linear magnification puts it
    // back.
    const uint32_t filter = CRenderSurface_OGLES_Texture::magFilter;
    // The test picture with linear magnification, a font image with the default.
    ICRenderSurface* picture = nullptr;
    ASSERT_TRUE(HKHelper::LoadImageSurface(&picture, 1200, true));
    // Loaded after the linear picture on purpose: a filter setting left over from that load would
    // show up here as GL_LINEAR.
    ICRenderSurface* glyphs = nullptr;
    ASSERT_TRUE(HKHelper::LoadImageSurface(&glyphs, 696, false));
    EXPECT_EQ(static_cast<CRenderSurface_OGLES_Texture*>(picture)->GetMagFilter(), static_cast<uint32_t>(GL_LINEAR));
    EXPECT_EQ(static_cast<CRenderSurface_OGLES_Texture*>(glyphs)->GetMagFilter(), static_cast<uint32_t>(GL_NEAREST));
    EXPECT_EQ(CRenderSurface_OGLES_Texture::magFilter, filter);
    EXPECT_FALSE(UseBilinearFiltering());
    // A failed load must return false and leave the caller's pointer null.
    ICRenderSurface* none = nullptr;
    EXPECT_FALSE(HKHelper::LoadImageSurface(&none, 0x7123, false));
    EXPECT_EQ(none, nullptr);
    // One release for each successful load above; neither surface is used after this.
    manager->ReleaseResource(1200);
    manager->ReleaseResource(696);

    ICRenderSurface* scratch = HKHelper::CreateSurface("scratch", 16, 8);
    ASSERT_NE(scratch, nullptr);
    unsigned w = 0, h = 0;
    scratch->GetWidthAndHeight(w, h);
    EXPECT_EQ(w, 16u);
    EXPECT_EQ(h, 8u);
    // The new surface is registered with the resource manager under its name, which is also how it
    // is destroyed.
    CResource* held = nullptr;
    EXPECT_EQ(manager->GetResource("scratch", &held), 1);
    manager->DestroyResource("scratch");
    // A zero width yields no surface.
    EXPECT_EQ(HKHelper::CreateSurface("empty", 0, 8), nullptr);
}
#endif

}  // namespace
