// The render context on real GL: the viewport, scissor and depth range the
// target preparation gives GL, read back with glGet, for the orientations; image
// targets through the host hooks and the wrapper's bind and release, read back.
#include <GLES/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "../host/VelmorOnDevice.h"
#include "../scene/SceneGraphFixture.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/host/CVelmor.h"
#include "engine3d/render/CkvGLBufferManager.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvGroup.h"
#include "graphics/device/ICGraphics.h"
#include "graphics/device/ICRenderSurface.h"
#include "support/GlContext.h"

namespace {
struct GlRect {
  GLint x, y, w, h;
  bool operator==(const GlRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};
std::ostream& operator<<(std::ostream& s, const GlRect& r) {
  return s << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
GlRect ReadViewport() {
  GLint v[4] = {};
  glGetIntegerv(GL_VIEWPORT, v);
  return GlRect{v[0], v[1], v[2], v[3]};
}
GlRect ReadScissor() {
  GLint v[4] = {};
  glGetIntegerv(GL_SCISSOR_BOX, v);
  return GlRect{v[0], v[1], v[2], v[3]};
}

// A GL context of the largest target with the engine started on it.
class Graphics3DGlTest : public SceneGraphFixture {
protected:
  void SetUp() override {
    ASSERT_TRUE(gl.ok());
    SceneGraphFixture::SetUp();
    g = New(PUB_GRAPHICS3D);
  }
  CkvGraphics3D* G() { return static_cast<CkvGraphics3D*>(kvHandleObject(g)); }
  GlContext gl{800, 800};
  SkvHandle* g = nullptr;
};

TEST_F(Graphics3DGlTest, ViewportScissorAndModeReadBack) {
  struct Case {
    const char* what;
    int32_t w, h;
    SkvRect crop;
    bool setViewport;
    SkvRect viewport;
    int32_t orientation;
    GlRect glViewport;
    bool scissorOn;
    GlRect glScissor;
    int32_t mode;
  } cases[] = {
      {"full target", 480, 320, {0, 0, 480, 320}, false, {}, 0, {0, 0, 480, 320}, false, {}, KV_SCISSOR_OFF},
      {"full 800x480", 800, 480, {0, 0, 800, 480}, false, {}, 0, {0, 0, 800, 480}, false, {}, KV_SCISSOR_OFF},
      {"crop inside, viewport = crop", 480, 320, {40, 20, 200, 100}, false, {}, 0, {40, 200, 200, 100}, true,
       {40, 200, 200, 100}, KV_SCISSOR_CLEARS},
      {"viewport inside the crop", 800, 480, {0, 0, 800, 480}, true, {100, 50, 300, 200}, 0, {100, 230, 300, 200},
       true, {100, 230, 300, 200}, KV_SCISSOR_ALL},
      {"viewport beyond the crop", 480, 320, {0, 0, 480, 320}, true, {400, 300, 200, 100}, 0, {400, -80, 200, 100},
       true, {400, 0, 80, 20}, KV_SCISSOR_ALL},
      {"crop 2000 clamps", 800, 480, {0, 0, 2000, 480}, false, {}, 0, {0, 0, 1024, 480}, false, {}, KV_SCISSOR_OFF},
      {"orientation 90 on 320x480", 320, 480, {0, 0, 320, 480}, true, {0, 0, 320, 480}, 90, {0, 0, 480, 320}, false,
       {}, KV_SCISSOR_OFF},
      {"orientation 90, inner viewport", 320, 480, {0, 0, 320, 480}, true, {10, 20, 100, 50}, 90, {410, 210, 50, 100},
       true, {410, 210, 50, 100}, KV_SCISSOR_ALL},
      {"orientation 180", 480, 320, {0, 0, 480, 320}, true, {10, 20, 100, 50}, 180, {370, 20, 100, 50}, true,
       {370, 20, 100, 50}, KV_SCISSOR_ALL},
      {"orientation 270", 480, 320, {0, 0, 480, 320}, true, {10, 20, 100, 50}, 270, {20, 10, 50, 100}, true,
       {20, 10, 50, 100}, KV_SCISSOR_ALL},
  };
  // A colour-only clear: the renderer's depth clear ignores the scissor and would
  // leave the scissor test off whatever the preparation set.
  SkvHandle* colourOnly = New(PUB_BACKGROUND);
  ASSERT_EQ(background_setDepthClearEnable(colourOnly, 0), 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(graphics3d_setCroppedBackBufferData(g, c.w, c.h, nullptr, 0, c.crop.x, c.crop.y, c.crop.width,
                                                  c.crop.height),
              0u);
    if (c.orientation) { ASSERT_EQ(graphics3d_setOrientation(g, c.orientation), 0u); }
    if (c.setViewport) {
      ASSERT_EQ(graphics3d_setViewport(g, c.viewport.x, c.viewport.y, c.viewport.width, c.viewport.height), 0u);
    }
    glEnable(GL_SCISSOR_TEST);
    ASSERT_EQ(graphics3d_clear(g, colourOnly), 0u);
    EXPECT_EQ(ReadViewport(), c.glViewport);
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE, c.scissorOn);
    if (c.scissorOn) { EXPECT_EQ(ReadScissor(), c.glScissor); }
    EXPECT_EQ(G()->m_scissorMode, c.mode);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

// Viewport and depth range reach GL only when they changed, and an orientation
// set after the viewport waits for the next viewport change.
TEST_F(Graphics3DGlTest, GlStateIsSetOnlyAfterAChange) {
  ASSERT_EQ(graphics3d_setBackBufferData(g, 320, 480, nullptr, 0), 0u);
  ASSERT_EQ(graphics3d_setDepthRange(g, 0.8f, 0.2f), 0u);
  ASSERT_EQ(graphics3d_clear(g, nullptr), 0u);
  EXPECT_EQ(ReadViewport(), (GlRect{0, 0, 320, 480}));
  GLfloat range[2] = {};
  glGetFloatv(GL_DEPTH_RANGE, range);
  EXPECT_NEAR(range[0], 0.8f, 1e-4f);
  EXPECT_NEAR(range[1], 0.2f, 1e-4f);
  glViewport(1, 2, 3, 4);
  glDepthRangef(0, 1);
  ASSERT_EQ(graphics3d_setOrientation(g, 90), 0u);
  ASSERT_EQ(graphics3d_clear(g, nullptr), 0u);
  EXPECT_EQ(ReadViewport(), (GlRect{1, 2, 3, 4}));
  glGetFloatv(GL_DEPTH_RANGE, range);
  EXPECT_EQ(range[0], 0.0f);
  ASSERT_EQ(graphics3d_setViewport(g, 0, 0, 320, 480), 0u);
  ASSERT_EQ(graphics3d_clear(g, nullptr), 0u);
  EXPECT_EQ(ReadViewport(), (GlRect{0, 0, 480, 320}));
}

// A world render takes the world's camera and lights and prepares the target;
// a background of the wrong format fails with the world pass's code (state),
// a clear with the same background with the clear's own (argument).
TEST_F(Graphics3DGlTest, RenderWorldTakesCameraAndLightsAndChecksTheBackground) {
  ASSERT_EQ(graphics3d_setBackBufferData(g, 480, 320, nullptr, 0), 0u);
  SkvHandle* world = New(PUB_WORLD);
  SkvHandle* camera = New(PUB_CAMERA);
  SkvHandle* light = New(PUB_LIGHT);
  ASSERT_EQ(group_addChild(world, camera), 0u);
  ASSERT_EQ(group_addChild(world, light), 0u);
  ASSERT_EQ(world_setActiveCamera(world, camera), 0u);
  glViewport(0, 0, 1, 1);
  ASSERT_EQ(graphics3d_renderWorld(g, world), 0u);
  int32_t count = 0;
  graphics3d_getLightCount(g, &count);
  EXPECT_EQ(count, 1);
  SkvHandle* got = nullptr;
  ASSERT_EQ(graphics3d_getCamera(g, nullptr, &got), 0u);
  Keep(got);
  EXPECT_TRUE(Same(got, camera));
  EXPECT_EQ(ReadViewport(), (GlRect{0, 0, 480, 320}));
  EXPECT_EQ(G()->m_handOvers, 1);

  SkvHandle* background = New(PUB_BACKGROUND);
  SkvHandle* image = New(PUB_IMAGE2D);
  ASSERT_EQ(image2d_initializeMutable(image, KV_IMAGE_RGBA, 4, 4), 0u);
  ASSERT_EQ(background_setImage(background, image), 0u);
  ASSERT_EQ(world_setBackground(world, background), 0u);
  EXPECT_EQ(graphics3d_renderWorld(g, world), R_STATE);
  EXPECT_EQ(graphics3d_clear(g, background), R_ARGUMENT);
  EXPECT_EQ(G()->m_handOvers, 1);
}

// Focus loss: the clear-buffers slot deletes the engine's GL textures.
TEST_F(Graphics3DGlTest, ClearBuffersDeletesTheEngineTextures) {
  SkvHandle* image = New(PUB_IMAGE2D);
  const uint8_t px[4 * 4 * 3] = {};
  ASSERT_EQ(image2d_initialize(image, KV_IMAGE_RGB, 4, 4, sizeof px, px), 0u);
  CkvImage2D* engineImage = static_cast<CkvImage2D*>(CkvObject3D::fromHandle(image));
  const GLuint name = CkvGLBufferManager::getBufferManager()->textureName(engineImage, 0, 0);
  glBindTexture(GL_TEXTURE_2D, name);
  ASSERT_TRUE(glIsTexture(name));
  typedef uint32_t (*TClear)(SkvHandle*, int32_t, int32_t);
  EXPECT_EQ(reinterpret_cast<TClear>(Slot(g, 16))(g, 0, 0), 0u);
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_EQ(CkvGLBufferManager::existing()->textureCount(), 0);
}

// The wrapper and image targets on the device's GL, as the game uses them.
class Graphics3DTargetTest : public VelmorOnDeviceTest {
protected:
  Graphics3DTargetTest() : VelmorOnDeviceTest(480, 320) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(VelmorOnDeviceTest::SetUp());
    wrapper = velmor->GetGraphics3D();
    ASSERT_NE(wrapper, nullptr);
    g = wrapper->GetHandle();
    ASSERT_NE(g, nullptr) << "the wrapper creates the Graphics3D";
  }
  void TearDown() override {
    for (SkvHandle* h : handles) velmorhandle_Release(h);
    VelmorOnDeviceTest::TearDown();
  }
  SkvHandle* New(int32_t id) {
    SkvHandle* h = nullptr;
    EXPECT_EQ(velmor_createObject(id, &h), 0u);
    handles.push_back(h);
    return h;
  }
  SkvHandle* MutableImage(int32_t format, int32_t w, int32_t h) {
    SkvHandle* image = New(PUB_IMAGE2D);
    EXPECT_EQ(image2d_initializeMutable(image, format, w, h), 0u);
    return image;
  }
  static uint8_t* Pixels(SkvHandle* image) { return static_cast<CkvImage2D*>(CkvObject3D::fromHandle(image))->getPixelPointer(); }

  CVelmorGraphics3D* wrapper = nullptr;
  SkvHandle* g = nullptr;
  std::vector<SkvHandle*> handles;
};

TEST_F(Graphics3DTargetTest, ImageTargetIsRenderedAndReadBack) {
  ICGraphics* device = ICGraphics::GetInstance();
  ICRenderSurface* screen = device->GetTargetSurface();
  SkvHandle* image = MutableImage(KV_IMAGE_RGB, 4, 2);
  ASSERT_EQ(graphics3d_setBackBufferImage2D(g, image), 0u);
  EXPECT_NE(device->GetTargetSurface(), screen);
  EXPECT_EQ(graphics3d_setOrientation(g, 90), R_ARGUMENT);
  int32_t w = 0;
  graphics3d_getWidth(g, &w);
  EXPECT_EQ(w, 4);
  // A background whose colour clear is on: the target preparation runs, then
  // the clear is GL's own here.
  SkvHandle* background = New(PUB_BACKGROUND);
  ASSERT_EQ(graphics3d_clear(g, background), 0u);
  EXPECT_EQ(ReadViewport(), (GlRect{0, 0, 4, 2}));
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_EQ(graphics3d_setBackBufferImage2D(g, nullptr), 0u);
  EXPECT_EQ(device->GetTargetSurface(), screen);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Pixels(image)[3 * i + 0], 0) << i;
    EXPECT_EQ(Pixels(image)[3 * i + 1], 255) << i;
  }
  EXPECT_EQ(graphics3d_setBackBufferImage2D(g, nullptr), R_STATE);
}

// A second image over the first: the first's binding is given up and the
// release restores the screen, not the first image's surface.
TEST_F(Graphics3DTargetTest, SecondImageReplacesTheFirstAndReleaseRestoresTheScreen) {
  ICGraphics* device = ICGraphics::GetInstance();
  ICRenderSurface* screen = device->GetTargetSurface();
  SkvHandle* first = MutableImage(KV_IMAGE_RGBA, 2, 2);
  SkvHandle* second = MutableImage(KV_IMAGE_RGBA, 2, 2);
  ASSERT_EQ(graphics3d_setBackBufferImage2D(g, first), 0u);
  ASSERT_EQ(graphics3d_setBackBufferImage2D(g, second), 0u);
  ASSERT_EQ(graphics3d_clear(g, nullptr), 0u);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_EQ(graphics3d_setBackBufferImage2D(g, nullptr), 0u);
  EXPECT_EQ(device->GetTargetSurface(), screen);
  EXPECT_EQ(Pixels(second)[0], 255);
  EXPECT_EQ(Pixels(second)[3], 255);
}

// The game's frame: bind the screen, render (which fails here), release; the
// previous target comes back also when rendering failed and binds were nested.
TEST_F(Graphics3DTargetTest, WrapperReleasesEveryTargetAlsoWhenRenderingFails) {
  ICGraphics* device = ICGraphics::GetInstance();
  ICRenderSurface* screen = device->GetTargetSurface();
  SkvHandle* world = New(PUB_WORLD);
  SkvHandle* image = MutableImage(KV_IMAGE_RGB, 8, 8);
  ASSERT_EQ(graphics3d_setBackBufferImage2D(g, image), 0u);
  ICRenderSurface* imageSurface = device->GetTargetSurface();
  ASSERT_EQ(graphics3d_setBackBufferImage2D(g, nullptr), 0u);
  ASSERT_EQ(device->GetTargetSurface(), screen);

  CRectangle crop(0, 0, 200, 100);
  wrapper->BindTarget(imageSurface, &crop, 0, 4);
  EXPECT_EQ(device->GetTargetSurface(), imageSurface);
  int32_t hints = 0;
  uint8_t depth = 1;
  graphics3d_getHints(g, &hints);
  graphics3d_isDepthBufferEnabled(g, &depth);
  EXPECT_EQ(hints, 4);
  EXPECT_EQ(depth, 0);
  int32_t width = 0;
  graphics3d_getWidth(g, &width);
  EXPECT_EQ(width, 200);
  wrapper->BindTarget(imageSurface, nullptr, 1, 0);  // a second bind without release
  wrapper->BindTarget(image, 1, 0);                  // and an image over it
  EXPECT_EQ(graphics3d_renderWorld(g, world), R_STATE);
  wrapper->ReleaseTarget();
  EXPECT_EQ(device->GetTargetSurface(), screen);
  EXPECT_EQ(graphics3d_setBackBufferImage2D(g, nullptr), R_STATE) << "the image was released too";

  // A refused image is not held by the wrapper.
  SkvHandle* fixed = New(PUB_IMAGE2D);
  const uint8_t px[3] = {};
  ASSERT_EQ(image2d_initialize(fixed, KV_IMAGE_RGB, 1, 1, 3, px), 0u);
  wrapper->BindTarget(fixed, 1, 0);
  wrapper->ReleaseTarget();
  EXPECT_EQ(device->GetTargetSurface(), screen);
}
}  // namespace

// The rectangle of the 480x320 screen that a camera's projection fills without
// distortion, for each way of fitting it.
TEST_F(Graphics3DTargetTest, BackBufferRectangleKeepsTheCameraAspect) {
  struct Case {
    int kind;  // 0 generic, 1 perspective, 2 parallel
    float aspect;
    bool fill;
    CRectangle expected;
  };
  const Case cases[] = {
      {0, 0.0f, false, CRectangle(0, 0, 480, 320)},   {0, 0.0f, true, CRectangle(0, 0, 480, 320)},
      {1, 2.0f, false, CRectangle(0, 40, 480, 240)},  {1, 2.0f, true, CRectangle(-80, 0, 640, 320)},
      {1, 1.0f, false, CRectangle(80, 0, 320, 320)},  {1, 1.0f, true, CRectangle(0, -80, 480, 480)},
      {2, 1.0f, false, CRectangle(80, 0, 320, 320)},  {1, 1.5f, false, CRectangle(0, 0, 480, 320)},
  };
  for (const Case& c : cases) {
    SkvHandle* camera = New(PUB_CAMERA);
    if (c.kind == 1) { ASSERT_EQ(camera_setPerspective(camera, 60.0f, c.aspect, 1.0f, 10.0f), 0u); }
    if (c.kind == 2) { ASSERT_EQ(camera_setParallel(camera, 2.0f, c.aspect, 1.0f, 10.0f), 0u); }
    const CRectangle r = CVelmor::InitBackBufferWithCamera(camera, c.fill);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}),
              (std::vector<int>{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
        << "kind " << c.kind << " aspect " << c.aspect << " fill " << c.fill;
  }
  const CRectangle none = CVelmor::InitBackBufferWithCamera(nullptr, false);
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.height, 0);
}
