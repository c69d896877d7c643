// The render context's state without a GL context: binding, crop and clip,
// viewport limits, depth range, hints, capabilities, orientation, camera and
// lights, and the checks that refuse a request before anything is drawn.
#include "../scene/SceneGraphFixture.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/render/CkvGraphics3D.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvTransform.h"

namespace {
// Drives the render context through its flat graphics3d_ calls on a handle made fresh in SetUp,
// then checks the outcome through the matching getters and, where no getter is used, through
// fields of the engine object behind the handle. Most tests follow one pattern: set a valid state,
// make a request that must be refused with a given code, and read the state again. Because a
// binding resets part of the state, the order of calls inside a test matters.
class Graphics3DTest : public SceneGraphFixture {
protected:
  void SetUp() override {
    SceneGraphFixture::SetUp();
    g = New(PUB_GRAPHICS3D);
    ASSERT_NE(g, nullptr);
  }
  CkvGraphics3D* G() { return static_cast<CkvGraphics3D*>(kvHandleObject(g)); }
  SkvRect Viewport() { return G()->m_viewport; }
  SkvHandle* g = nullptr;
};

// Code that goes through the table finds an operation by slot number alone, as
// ClearBuffersRunsWithoutAnErrorFrame does with slot 16, so moving an entry would call the wrong
// function without a compile error.
TEST_F(Graphics3DTest, TableSlotsAreTheOperationsInOrder) {
  EXPECT_EQ(Slot(g, 13), reinterpret_cast<TkvOperation>(&graphics3d_setCroppedBackBufferData));
  EXPECT_EQ(Slot(g, 14), reinterpret_cast<TkvOperation>(&graphics3d_setBackBufferImage2D));
  EXPECT_EQ(Slot(g, 16), reinterpret_cast<TkvOperation>(&graphics3d_clearBuffers));
  EXPECT_EQ(Slot(g, 17), reinterpret_cast<TkvOperation>(&graphics3d_setHints));
  EXPECT_EQ(Slot(g, 23), reinterpret_cast<TkvOperation>(&graphics3d_renderWorld));
  EXPECT_EQ(Slot(g, 32), reinterpret_cast<TkvOperation>(&graphics3d_setOrientation));
  EXPECT_EQ(G()->getClassID(), 27);
}

// Crop, clip and the viewport the binding derives from the crop.
TEST_F(Graphics3DTest, BindingClipsTheCropAndClampsTheViewport) {
  // The clip size is the crop cut to the target, while the viewport keeps the crop's origin and
  // only has its sizes held to 1..1024. For the second case 480 - 400 = 80 and 320 - 300 = 20, yet
  // the viewport stays 200 x 100.
  struct Case {
    int32_t w, h, cx, cy, cw, ch;
    int32_t clipW, clipH;
    SkvRect viewport;
  } cases[] = {
      {480, 320, 0, 0, 480, 320, 480, 320, {0, 0, 480, 320}},
      {480, 320, 400, 300, 200, 100, 80, 20, {400, 300, 200, 100}},  // partly outside
      {800, 480, 0, 0, 2000, 480, 800, 480, {0, 0, 1024, 480}},      // wider than the maximum
      {800, 480, 10, 10, 0, 0, 0, 0, {10, 10, 1, 1}},                // empty crop
      {480, 320, 500, 0, 100, 100, 0, 0, {500, 0, 100, 100}},        // beyond the right edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " crop " << c.cx << "," << c.cy << "," << c.cw << ","
                                    << c.ch);
    ASSERT_EQ(graphics3d_setCroppedBackBufferData(g, c.w, c.h, nullptr, 0, c.cx, c.cy, c.cw, c.ch), 0u);
    // Zero is a valid answer here, so -1 shows a getter that wrote nothing.
    int32_t w = -1, h = -1;
    graphics3d_getWidth(g, &w);
    graphics3d_getHeight(g, &h);
    EXPECT_EQ(w, c.clipW);
    // An empty width empties the height as well: in the last case x = 500 lies past 480, and the
    // height is 0 although rows 0 to 100 are inside the target.
    EXPECT_EQ(h, c.clipH);
    EXPECT_TRUE(Viewport() == c.viewport);
    EXPECT_EQ(G()->m_scissorNonEmpty, c.clipW > 0 ? 1 : 0);
  }
}

TEST_F(Graphics3DTest, ViewportLimitsKeepTheOldViewport) {
  ASSERT_EQ(graphics3d_setBackBufferData(g, 480, 320, nullptr, 0), 0u);
  // A negative origin is accepted, and 1024 and 1 are the inclusive ends of the size range.
  ASSERT_EQ(graphics3d_setViewport(g, -5, 7, 1024, 1), 0u);
  // Each rectangle breaks one limit only, by one unit, so each of the four checks is tested by
  // itself.
  for (const SkvRect bad : {SkvRect{0, 0, 0, 10}, SkvRect{0, 0, 1025, 10}, SkvRect{0, 0, 10, 0},
                            SkvRect{0, 0, 10, 1025}}) {
    EXPECT_EQ(graphics3d_setViewport(g, bad.x, bad.y, bad.width, bad.height), R_ARGUMENT);
    // The refused rectangles start at 0, 0, so even a write of the origin alone would show up
    // against -5, 7.
    EXPECT_TRUE(Viewport() == (SkvRect{-5, 7, 1024, 1}));
  }
}

TEST_F(Graphics3DTest, DepthRangeHintsAndBindingResetTheTargetState) {
  float n = -1, f = -1;
  // Near may be greater than far; each value only has to lie in 0..1.
  EXPECT_EQ(graphics3d_setDepthRange(g, 0.8f, 0.2f), 0u);
  graphics3d_getDepthRangeNear(g, &n);
  graphics3d_getDepthRangeFar(g, &f);
  EXPECT_EQ(n, 0.8f);
  EXPECT_EQ(f, 0.2f);
  EXPECT_EQ(graphics3d_setDepthRange(g, -0.1f, 1.0f), R_ARGUMENT);
  EXPECT_EQ(graphics3d_setDepthRange(g, 0.0f, 1.5f), R_ARGUMENT);
  // NaN has its own code. Comparisons with NaN are false, so a test for below 0 or above 1 would
  // not catch it.
  EXPECT_EQ(graphics3d_setDepthRange(g, std::nanf(""), 1.0f), R_FLOAT);
  graphics3d_getDepthRangeNear(g, &n);
  EXPECT_EQ(n, 0.8f);

  // Only the bits 2, 4, 8, 16 are kept; nothing is refused.
  EXPECT_EQ(graphics3d_setHints(g, 0, 0xFF), 0u);
  int32_t hints = 0;
  uint8_t depth = 1;
  graphics3d_getHints(g, &hints);
  graphics3d_isDepthBufferEnabled(g, &depth);
  // 0xFF cut to the kept bits is 2 + 4 + 8 + 16 = 30.
  EXPECT_EQ(hints, 30);
  EXPECT_EQ(depth, 0);
  ASSERT_EQ(graphics3d_setOrientation(g, 180), 0u);
  // A binding resets depth buffer, hints and orientation.
  ASSERT_EQ(graphics3d_setBackBufferData(g, 480, 320, nullptr, 0), 0u);
  int32_t orientation = -1;
  graphics3d_getHints(g, &hints);
  graphics3d_isDepthBufferEnabled(g, &depth);
  graphics3d_getOrientation(g, &orientation);
  EXPECT_EQ(hints, 0);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(orientation, 0);
}

TEST_F(Graphics3DTest, CapabilitiesAndOrientations) {
  // Indexed by capability id. An entry of -1 marks a value that depends on the device and is
  // compared with vlmGetGLMaxTextureSize() instead.
  const int32_t expected[17] = {0, 0, 0, 1, 1, 0, 8, 1024, -1, -1, 2, 2, 1024, 1024, 1, 1, 1};
  for (int32_t id = 0; id <= 16; ++id) {
    int32_t v = -7;
    ASSERT_EQ(graphics3d_getCapability(g, id, &v), 0u) << id;
    if (expected[id] >= 0) EXPECT_EQ(v, expected[id]) << id;
    else EXPECT_EQ(v, vlmGetGLMaxTextureSize()) << id;
  }
  int32_t v = 0;
  EXPECT_EQ(graphics3d_getCapability(g, 17, &v), R_ARGUMENT);
  EXPECT_EQ(graphics3d_getCapability(g, -1, &v), R_ARGUMENT);
  for (int32_t d : {0, 90, 180, 270}) EXPECT_EQ(graphics3d_setOrientation(g, d), 0u) << d;
  // Angles are not normalised: -90 is not taken as 270, nor 360 as 0.
  for (int32_t d : {45, -90, 360}) EXPECT_EQ(graphics3d_setOrientation(g, d), R_ARGUMENT) << d;
  int32_t o = 0;
  graphics3d_getOrientation(g, &o);
  // The last accepted angle is still there after the three refusals.
  EXPECT_EQ(o, 270);
}

TEST_F(Graphics3DTest, CameraAndLights) {
  SkvHandle* camera = New(PUB_CAMERA);
  SkvHandle* light = New(PUB_LIGHT);
  SkvHandle* t = New(PUB_TRANSFORM);
  CkvMatrix& m = CkvTransform::fromHandle(t)->matrix();
  // Element 3 is 0 in an identity matrix, so the 5 tells this transform from a default one when it
  // is read back.
  m.m[3] = 5.0f;
  m.classify();
  ASSERT_EQ(graphics3d_setCamera(g, camera, t), 0u);
  SkvHandle* out = New(PUB_TRANSFORM);
  SkvHandle* got = nullptr;
  ASSERT_EQ(graphics3d_getCamera(g, out, &got), 0u);
  Keep(got);
  EXPECT_TRUE(Same(got, camera));
  EXPECT_EQ(CkvTransform::fromHandle(out)->matrix().m[3], 5.0f);
  // A singular transform is refused and the camera stays.
  SkvHandle* singular = New(PUB_TRANSFORM);
  // A zero scale on one axis makes the determinant 0 * 1 * 1 = 0, so the matrix has no inverse.
  CkvTransform::fromHandle(singular)->matrix().makeScale(0, 1, 1);
  EXPECT_EQ(graphics3d_setCamera(g, nullptr, singular), R_ARITHMETIC);
  EXPECT_EQ(graphics3d_setCamera(g, light, nullptr), R_ARGUMENT);

  int32_t index = -1;
  // Adding needs a light, whereas setLight further down accepts null to empty a slot.
  EXPECT_EQ(graphics3d_addLight(g, nullptr, nullptr, &index), R_NULL);
  ASSERT_EQ(graphics3d_addLight(g, light, nullptr, &index), 0u);
  EXPECT_EQ(index, 0);
  // The same light may fill several slots, each with its own transform.
  ASSERT_EQ(graphics3d_addLight(g, light, t, &index), 0u);
  EXPECT_EQ(index, 1);
  SkvHandle* lt = New(PUB_TRANSFORM);
  ASSERT_EQ(graphics3d_getLight(g, 1, lt, &got), 0u);
  Keep(got);
  EXPECT_TRUE(Same(got, light));
  EXPECT_EQ(CkvTransform::fromHandle(lt)->matrix().m[3], 5.0f);
  // A null light gives an identity slot even with a transform.
  ASSERT_EQ(graphics3d_setLight(g, 1, nullptr, t), 0u);
  ASSERT_EQ(graphics3d_getLight(g, 1, lt, &got), 0u);
  EXPECT_EQ(got, nullptr);
  // The transform still held 5 from the previous read, so the getter must write the identity out
  // and not skip an empty slot.
  EXPECT_EQ(CkvTransform::fromHandle(lt)->matrix().m[3], 0.0f);
  // Slots 0 and 1 exist, so 2 is one past the end: setLight replaces a slot and never appends.
  EXPECT_EQ(graphics3d_setLight(g, 2, light, nullptr), R_RANGE);
  EXPECT_EQ(graphics3d_getLight(g, -1, nullptr, &got), R_RANGE);
  int32_t count = 0;
  graphics3d_getLightCount(g, &count);
  // An emptied slot still counts.
  EXPECT_EQ(count, 2);
  ASSERT_EQ(graphics3d_resetLights(g), 0u);
  graphics3d_getLightCount(g, &count);
  EXPECT_EQ(count, 0);
}

// Requests that are refused before the target is touched or the renderer is reached.
TEST_F(Graphics3DTest, RefusedRequestsNeverReachTheRenderer) {
  ASSERT_EQ(graphics3d_setBackBufferData(g, 480, 320, nullptr, 0), 0u);
  SkvHandle* world = New(PUB_WORLD);
  SkvHandle* camera = New(PUB_CAMERA);
  EXPECT_EQ(graphics3d_renderWorld(g, nullptr), R_NULL);
  EXPECT_EQ(graphics3d_renderWorld(g, world), R_STATE);  // no active camera
  // An active camera outside the world.
  ASSERT_EQ(world_setActiveCamera(world, camera), 0u);
  EXPECT_EQ(graphics3d_renderWorld(g, world), R_STATE);
  EXPECT_EQ(graphics3d_renderNode(g, nullptr, nullptr), R_NULL);
  EXPECT_EQ(graphics3d_renderNode(g, camera, nullptr), R_STATE);  // no camera set
  // With a camera set, the same renderNode call passes the state check and fails on the node's
  // class, which shows the order of the two checks.
  ASSERT_EQ(graphics3d_setCamera(g, camera, nullptr), 0u);
  EXPECT_EQ(graphics3d_renderNode(g, camera, nullptr), R_ARGUMENT);  // a camera is not drawable
  EXPECT_EQ(graphics3d_renderPrimitive(g, nullptr, nullptr, nullptr, nullptr, -1), R_NULL);
  // An RGB target with a background holding an RGBA image.
  SkvHandle* background = New(PUB_BACKGROUND);
  SkvHandle* image = New(PUB_IMAGE2D);
  ASSERT_EQ(image2d_initializeMutable(image, KV_IMAGE_RGBA, 4, 4), 0u);
  ASSERT_EQ(background_setImage(background, image), 0u);
  EXPECT_EQ(graphics3d_clear(g, background), R_ARGUMENT);
  EXPECT_EQ(graphics3d_clear(g, camera), R_ARGUMENT);
  // The GL test sees this counter reach 1 after a successful world render, so 0 means that none of
  // the requests above was handed over.
  EXPECT_EQ(G()->m_handOvers, 0);
}

TEST_F(Graphics3DTest, ImageTargetsAreCheckedAndReleaseNeedsABinding) {
  // Null asks for a release, which is a state error while no image is bound.
  EXPECT_EQ(graphics3d_setBackBufferImage2D(g, nullptr), R_STATE);
  SkvHandle* fixed = New(PUB_IMAGE2D);
  const uint8_t px[12] = {};
  ASSERT_EQ(image2d_initialize(fixed, KV_IMAGE_RGB, 2, 2, 12, px), 0u);
  EXPECT_EQ(graphics3d_setBackBufferImage2D(g, fixed), R_ARGUMENT);  // immutable
  SkvHandle* alpha = New(PUB_IMAGE2D);
  ASSERT_EQ(image2d_initializeMutable(alpha, KV_IMAGE_ALPHA, 2, 2), 0u);
  EXPECT_EQ(graphics3d_setBackBufferImage2D(g, alpha), R_ARGUMENT);  // neither RGB nor RGBA
  SkvHandle* wide = New(PUB_IMAGE2D);
  // Mutable and RGB, so only the width, one above 1024, can be the reason for the refusal.
  ASSERT_EQ(image2d_initializeMutable(wide, KV_IMAGE_RGB, 1025, 1), 0u);
  EXPECT_EQ(graphics3d_setBackBufferImage2D(g, wide), R_ARGUMENT);
  EXPECT_EQ(graphics3d_setBackBufferImage2D(g, New(PUB_CAMERA)), R_ARGUMENT);
}

// Focus loss reaches the engine's GL object release through the table.
TEST_F(Graphics3DTest, ClearBuffersRunsWithoutAnErrorFrame) {
  // The counter is read without a handle and may already have been raised by other tests, so only
  // the difference is checked.
  const int32_t before = kvGraphics3DClearBuffersCount();
  typedef uint32_t (*TClear)(SkvHandle*);
  EXPECT_EQ(reinterpret_cast<TClear>(Slot(g, 16))(g), 0u);
  EXPECT_EQ(kvGraphics3DClearBuffersCount(), before + 1);
}
}  // namespace
