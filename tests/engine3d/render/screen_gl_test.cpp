// The renderer's screen-space drawing on real GL, read back as pixels: the
// background colour and its scissor, background images in repeat and border
// modes, a disabled colour clear, the same pixels after every GL object was
// deleted, and unscaled sprites of exact size, mirrored and faded.
#include <GLES/gl.h>

#include <cstring>
#include <vector>

#include "../scene/SceneGraphFixture.h"
#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/render/CkvRendererGL.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvFog.h"
#include "engine3d/scene/CkvSprite.h"
#include "engine3d/runtime/CkvRuntime.h"
#include "support/GlContext.h"

namespace {
constexpr uint32_t kRed = 0xFF0000FFu, kBlue = 0x0000FFFFu, kGreen = 0x00FF00FFu;

class ScreenGlTest : public SceneGraphFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok());
    SceneGraphFixture::SetUp();
    g = New(PUB_GRAPHICS3D);
    ASSERT_EQ(kvTrapInternal([&] { r = CkvRendererGL::create(); }), 0);
  }
  void TearDown() override {
    delete r;
    SceneGraphFixture::TearDown();
  }
  CkvGraphics3D* G() { return static_cast<CkvGraphics3D*>(kvHandleObject(g)); }

  // Binds a w x h target with a crop, prepares GL's viewport and scissor and
  // hands them to the renderer as the render context would.
  void Bind(int32_t w, int32_t h, SkvRect crop) {
    ASSERT_EQ(graphics3d_setCroppedBackBufferData(g, w, h, nullptr, 0, crop.x, crop.y, crop.width, crop.height),
              0u);
    ASSERT_EQ(graphics3d_clear(g, nullptr), 0u);
    height = h;
    r->bind(G());
    r->setScissorMode(G()->m_scissorMode);
    r->setViewport(G()->m_glViewport.x, G()->m_glViewport.y, G()->m_glViewport.width, G()->m_glViewport.height);
    r->invalidateCaches();
  }
  // Renderer operations run in a trap frame, as the render context runs them.
  void Clear(CkvBackground* background) {
    EXPECT_EQ(kvTrapInternal([&] { r->clear(background, 0); }), 0);
  }
  void Fill(uint32_t rgba) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(((rgba >> 24) & 255) / 255.0f, ((rgba >> 16) & 255) / 255.0f, ((rgba >> 8) & 255) / 255.0f,
                 (rgba & 255) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // A pixel by top-left target coordinates, 0xRRGGBBAA.
  uint32_t At(int x, int y) { return gl.pixel(x, height - 1 - y); }

  // An image whose left half is one colour and right half another (RGB or RGBA).
  SkvHandle* Halves(int32_t w, int32_t h, uint32_t left, uint32_t right, bool alpha, int32_t split = -1) {
    if (split < 0) split = w / 2;
    SkvHandle* image = New(PUB_IMAGE2D);
    const int bpp = alpha ? 4 : 3;
    std::vector<uint8_t> px(static_cast<size_t>(w * h * bpp));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t c = x < split ? left : right;
        uint8_t* p = &px[static_cast<size_t>((y * w + x) * bpp)];
        p[0] = c >> 24;
        p[1] = (c >> 16) & 255;
        p[2] = (c >> 8) & 255;
        if (alpha) p[3] = c & 255;
      }
    EXPECT_EQ(image2d_initialize(image, alpha ? KV_IMAGE_RGBA : KV_IMAGE_RGB, w, h, static_cast<int32_t>(px.size()),
                                 px.data()),
              0u);
    return image;
  }

  GlContext gl{800, 480};
  SkvHandle* g = nullptr;
  CkvRendererGL* r = nullptr;
  int height = 0;
};

TEST_F(ScreenGlTest, NoBackgroundClearsToZeroEvenUnderAnOldScissor) {
  Bind(480, 320, {0, 0, 480, 320});
  Fill(0x102030FFu);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 10, 10);
  Clear(nullptr);
  EXPECT_EQ(At(240, 160), 0u);
  EXPECT_EQ(At(479, 0), 0u);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ScreenGlTest, BackgroundColourOnBothTargetsAndUnderACrop) {
  struct Case {
    int32_t w, h;
    SkvRect crop;
  } cases[] = {{480, 320, {0, 0, 480, 320}}, {800, 480, {0, 0, 800, 480}}, {480, 320, {40, 20, 200, 100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    Bind(c.w, c.h, c.crop);
    Fill(0x000000FFu);
    SkvHandle* bg = New(PUB_BACKGROUND);
    background_setColor(bg, 0x80336699u);
    Clear(Obj<CkvBackground>(bg));
    EXPECT_EQ(At(c.crop.x, c.crop.y), 0x33669980u);
    EXPECT_EQ(At(c.crop.x + c.crop.width - 1, c.crop.y + c.crop.height - 1), 0x33669980u);
    if (c.crop.x > 0) {
      EXPECT_EQ(At(c.crop.x - 1, c.crop.y), 0x000000FFu);
      EXPECT_EQ(At(c.crop.x + c.crop.width, c.crop.y + c.crop.height), 0x000000FFu);
    }
  }
}

// A 64 x 32 image, red then blue, with a crop twice its width: repeat shows two
// copies over the viewport, border one copy over its left half and the colour
// elsewhere; a disabled colour clear leaves the target alone.
TEST_F(ScreenGlTest, BackgroundImageModes) {
  Bind(480, 320, {0, 0, 480, 320});
  SkvHandle* image = Halves(64, 32, kRed, kBlue, false);
  SkvHandle* bg = New(PUB_BACKGROUND);
  ASSERT_EQ(background_setImage(bg, image), 0u);
  background_setColor(bg, 0xFF00FF00u);
  ASSERT_EQ(background_setCrop(bg, 0, 0, 128, 32), 0u);
  struct Case {
    int32_t modeX;
    uint32_t at[4];  // x = 60, 180, 300, 420
  } cases[] = {{33, {kRed, kBlue, kRed, kBlue}}, {32, {kRed, kBlue, kGreen, kGreen}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modeX);
    Fill(0xFFFFFFFFu);
    ASSERT_EQ(background_setImageMode(bg, c.modeX, 32), 0u);
    Clear(Obj<CkvBackground>(bg));
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(At(60 + 120 * i, 10), c.at[i]) << i;
      EXPECT_EQ(At(60 + 120 * i, 310), c.at[i]) << i;
    }
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  // The 2D drawing restores the projection and depth test.
  GLint depth = 0;
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

  Fill(0xFFFFFFFFu);
  background_setColorClearEnable(bg, 0);
  Clear(Obj<CkvBackground>(bg));
  EXPECT_EQ(At(60, 10), 0xFFFFFFFFu);
  EXPECT_EQ(At(420, 300), 0xFFFFFFFFu);
}

// A border crop starting left of the image: the image lands in the middle,
// the colour on both sides; deleting every GL object and clearing again, this
// time through the render context, gives the same pixels (the texture is
// uploaded again).
TEST_F(ScreenGlTest, SamePixelsAfterClearBuffers) {
  Bind(800, 480, {0, 0, 800, 480});
  SkvHandle* image = Halves(64, 64, kRed, kBlue, false);
  SkvHandle* bg = New(PUB_BACKGROUND);
  ASSERT_EQ(background_setImage(bg, image), 0u);
  background_setColor(bg, 0xFF00FF00u);
  ASSERT_EQ(background_setCrop(bg, -32, 0, 128, 64), 0u);
  Clear(Obj<CkvBackground>(bg));
  EXPECT_EQ(At(100, 240), kGreen);
  EXPECT_EQ(At(250, 240), kRed);
  EXPECT_EQ(At(550, 240), kBlue);
  EXPECT_EQ(At(700, 240), kGreen);
  const std::vector<uint8_t> before = gl.readPixels();
  EXPECT_EQ(graphics3d_clearBuffers(g, 0, 0), 0u);
  EXPECT_EQ(Obj<CkvImage2D>(image)->getTileTexture(0, 0), 0u);
  // Drawn again through the render context's own clear.
  Fill(0);
  ASSERT_EQ(graphics3d_clear(g, bg), 0u);
  EXPECT_NE(Obj<CkvImage2D>(image)->getTileTexture(0, 0), 0u);
  EXPECT_TRUE(gl.readPixels() == before);
}

// An image wider than the largest texture is drawn from its tiles: the colour
// change inside the first tile lands at its place in the viewport, and the
// second tile fills the rest. A target without depth buffer keeps the depth
// test off through the 2D drawing.
TEST_F(ScreenGlTest, TiledBackgroundImageWithoutDepthBuffer) {
  Bind(480, 320, {0, 0, 480, 320});
  ASSERT_EQ(graphics3d_setHints(g, 0, 0), 0u);
  r->bind(G());
  glDisable(GL_DEPTH_TEST);
  SkvHandle* image = Halves(2048, 2, kRed, kBlue, false, 1000);
  ASSERT_TRUE(Obj<CkvImage2D>(image)->isTiled());
  SkvHandle* bg = New(PUB_BACKGROUND);
  ASSERT_EQ(background_setImage(bg, image), 0u);
  Fill(0);
  Clear(Obj<CkvBackground>(bg));
  EXPECT_EQ(At(5, 160), kRed);
  EXPECT_EQ(At(228, 160), kRed);   // the change lies at 1000 / 2048 * 480 = 234.4
  EXPECT_EQ(At(241, 160), kBlue);
  EXPECT_EQ(At(475, 160), kBlue);
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// With the target turned by 90 degrees the logical left half of a 320 x 480
// target is the top half of GL's 480 x 320 window.
TEST_F(ScreenGlTest, BackgroundImageFollowsTheOrientation) {
  ASSERT_EQ(graphics3d_setBackBufferData(g, 320, 480, nullptr, 0), 0u);
  ASSERT_EQ(graphics3d_setOrientation(g, 90), 0u);
  ASSERT_EQ(graphics3d_setViewport(g, 0, 0, 320, 480), 0u);
  ASSERT_EQ(graphics3d_clear(g, nullptr), 0u);
  r->bind(G());
  r->setScissorMode(G()->m_scissorMode);
  r->setViewport(G()->m_glViewport.x, G()->m_glViewport.y, G()->m_glViewport.width, G()->m_glViewport.height);
  SkvHandle* image = Halves(64, 64, kRed, kBlue, false);
  SkvHandle* bg = New(PUB_BACKGROUND);
  ASSERT_EQ(background_setImage(bg, image), 0u);
  Clear(Obj<CkvBackground>(bg));
  EXPECT_EQ(gl.pixel(240, 300), kRed);
  EXPECT_EQ(gl.pixel(10, 170), kRed);
  EXPECT_EQ(gl.pixel(240, 20), kBlue);
  EXPECT_EQ(gl.pixel(470, 150), kBlue);
}

class SpriteGlTest : public ScreenGlTest {
protected:
  void SetUp() override {
    ScreenGlTest::SetUp();
    camera = New(PUB_CAMERA);
    ASSERT_EQ(camera_setPerspective(camera, 60.0f, 1.5f, 1.0f, 100.0f), 0u);
    appearance = New(PUB_APPEARANCE);
  }
  SkvHandle* Sprite(SkvHandle* image, bool scaled) {
    SkvHandle* s = nullptr;
    EXPECT_EQ(sprite3d_create(&s), 0u);
    Keep(s);
    EXPECT_EQ(sprite3d_initialize(s, scaled ? 1 : 0, image, appearance), 0u);
    return s;
  }
  void Draw(SkvHandle* s, float z, float alpha = 1.0f, float scale = 1.0f) {
    CkvMatrix m;
    m.makeScale(scale, scale, scale);
    CkvMatrix t;
    t.makeTranslation(CkvVector3D{0, 0, z});
    m.preMultiply(t);
    Obj<CkvSprite>(s)->setWorldTransform(m);
    CkvMatrix identity;
    EXPECT_EQ(kvTrapInternal([&] {
                r->setCamera(Obj<CkvCamera>(camera), &identity);
                r->m_alphaFactor = alpha;
                r->renderSprite(Obj<CkvSprite>(s), true);
              }),
              0);
  }
  // The bounding box of the pixels that differ from the fill.
  SkvRect Box(uint32_t fill) {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < 480; ++x)
        if (At(x, y) != fill) {
          x0 = x < x0 ? x : x0;
          y0 = y < y0 ? y : y0;
          x1 = x > x1 ? x : x1;
          y1 = y > y1 ? y : y1;
        }
    return x1 < 0 ? SkvRect{0, 0, 0, 0} : SkvRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
  void ExpectNear(uint32_t p, int r, int gr, int b) {
    EXPECT_NEAR(static_cast<int>(p >> 24), r, 3);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 255), gr, 3);
    EXPECT_NEAR(static_cast<int>((p >> 8) & 255), b, 3);
  }
  SkvHandle* camera = nullptr;
  SkvHandle* appearance = nullptr;
};

// An unscaled 32 x 16 sprite covers exactly 32 x 16 pixels around the centre
// of a 480 x 320 viewport whatever its distance; a negative crop width mirrors
// it and a crop width of 0 draws nothing.
TEST_F(SpriteGlTest, UnscaledSpriteOfExactSizeAndMirrored) {
  Bind(480, 320, {0, 0, 480, 320});
  SkvHandle* s = Sprite(Halves(32, 16, kRed, kBlue, true), false);
  for (float z : {-2.0f, -60.0f}) {
    SCOPED_TRACE(z);
    Clear(nullptr);
    Draw(s, z);
    const SkvRect box = Box(0);
    EXPECT_EQ(box, (SkvRect{224, 152, 32, 16}));
    EXPECT_EQ(At(226, 160), kRed);
    EXPECT_EQ(At(253, 160), kBlue);
  }
  ASSERT_EQ(sprite3d_setCrop(s, 0, 0, -32, 16), 0u);
  Clear(nullptr);
  Draw(s, -5);
  EXPECT_EQ(Box(0), (SkvRect{224, 152, 32, 16}));
  EXPECT_EQ(At(226, 160), kBlue);
  EXPECT_EQ(At(253, 160), kRed);

  ASSERT_EQ(sprite3d_setCrop(s, 0, 0, 0, 16), 0u);
  Clear(nullptr);
  Draw(s, -5);
  EXPECT_EQ(Box(0).width, 0);
  // Behind the camera nothing is drawn either.
  ASSERT_EQ(sprite3d_setCrop(s, 0, 0, 32, 16), 0u);
  Draw(s, 5);
  EXPECT_EQ(Box(0).width, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  GLint depth = 0;
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
}

// A scaled sprite follows its transform: scale 2 at distance 5 under a 60
// degree camera is 2 / 5 / tan(30) of the half height, about 111 pixels of
// 320, and as wide; the crop does not change its size.
TEST_F(SpriteGlTest, ScaledSpriteFollowsItsTransform) {
  Bind(480, 320, {0, 0, 480, 320});
  SkvHandle* s = Sprite(Halves(32, 16, kRed, kBlue, true), true);
  Clear(nullptr);
  Draw(s, -5, 1.0f, 2.0f);
  const SkvRect box = Box(0);
  EXPECT_NEAR(box.width, 111, 1);
  EXPECT_NEAR(box.height, 111, 1);
  EXPECT_NEAR(box.x + box.width / 2.0, 240, 1);
  EXPECT_NEAR(box.y + box.height / 2.0, 160, 1);
  EXPECT_EQ(At(box.x + 5, 160), kRed);
  EXPECT_EQ(At(box.x + box.width - 5, 160), kBlue);
}

// A fogged sprite takes one fog amount for its whole quad: linear fog from 0
// to 10 at eye depth 5 mixes white and the fog's green half and half over
// the whole quad.
TEST_F(SpriteGlTest, FoggedSpriteTakesTheAmountAtItsCentre) {
  Bind(480, 320, {0, 0, 480, 320});
  SkvHandle* fog = New(PUB_FOG);
  ASSERT_EQ(fog_setMode(fog, 81), 0u);
  ASSERT_EQ(fog_setLinear(fog, 0.0f, 10.0f), 0u);
  fog_setColor(fog, 0x0000FF00u);
  ASSERT_EQ(appearance_setFog(appearance, fog), 0u);
  SkvHandle* s = Sprite(Halves(32, 16, 0xFFFFFFFFu, 0xFFFFFFFFu, false), false);
  Clear(nullptr);
  Draw(s, -5);
  ExpectNear(At(230, 160), 128, 255, 128);
  ExpectNear(At(250, 165), 128, 255, 128);
  // Without the fog the sprite is white again.
  ASSERT_EQ(appearance_setFog(appearance, nullptr), 0u);
  Draw(s, -5);
  EXPECT_EQ(At(240, 160), 0xFFFFFFFFu);
}

// A sprite faded to half with alpha blending over black, on the larger target;
// the crop picks the image's right half only.
TEST_F(SpriteGlTest, FadedAndCroppedSprite) {
  Bind(800, 480, {0, 0, 800, 480});
  SkvHandle* mode = New(PUB_COMPOSITING_MODE);
  ASSERT_EQ(compositingmode_setBlending(mode, 64), 0u);
  ASSERT_EQ(appearance_setCompositingMode(appearance, mode), 0u);
  SkvHandle* s = Sprite(Halves(32, 16, kRed, 0xFFFFFFFFu, true), false);
  ASSERT_EQ(sprite3d_setCrop(s, 16, 0, 16, 16), 0u);
  Clear(nullptr);
  Draw(s, -5, 0.5f);
  const uint32_t p = At(400, 240);
  EXPECT_NEAR(static_cast<int>(p >> 24), 128, 2);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 255), 128, 2);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 255), 128, 2);
  // 16 x 16 pixels around the centre of the 800 x 480 viewport.
  EXPECT_NE(At(392, 232), 0u);
  EXPECT_NE(At(407, 247), 0u);
  EXPECT_EQ(At(391, 240), 0u);
  EXPECT_EQ(At(408, 240), 0u);
  EXPECT_EQ(At(400, 231), 0u);
  EXPECT_EQ(At(400, 248), 0u);
}

}  // namespace
