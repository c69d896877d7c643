// Compositing and polygon modes, appearances, materials and textures, through
// the C interface.
#include <cmath>

#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/scene/CkvFamilySupport.h"
#include "engine3d/scene/SceneGraphFixture.h"

namespace {
// The downcast is unchecked, so T has to be the class the handle was created with; a wrong T
// compiles and then reads the fields of an object of another layout.
template <class T> T* As(SkvHandle* h) { return static_cast<T*>(CkvObject3D::fromHandle(h)); }
}  // namespace

class AppearanceTest : public SceneGraphFixture {
protected:
  // The buffer holds four bytes a pixel whatever the format, so 64 x 32 passes 8192 bytes even for
  // an RGB image. The check is an EXPECT because gtest's ASSERT macros return without a value and
  // cannot stand in a function that returns a handle.
  SkvHandle* Image(int32_t format, int32_t w, int32_t h) {
    SkvHandle* image = New(PUB_IMAGE2D);
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), 0x7F);
    EXPECT_EQ(image2d_initialize(image, format, w, h, static_cast<int32_t>(pixels.size()), pixels.data()), 0u);
    return image;
  }
};

TEST_F(AppearanceTest, PolygonModeGroups) {
  SkvHandle* p = New(PUB_POLYGON_MODE);
  CkvPolygonMode* mode = As<CkvPolygonMode>(p);
  // 201 is 1 + 8 + 64 + 128: the bits that stand for the default choices. The flags 0x200 and
  // 0x400 start clear.
  EXPECT_EQ(mode->flags, 201u);
  int32_t v = 0;
  // Starts at 9, neither on nor off, so a getter that wrote nothing would fail the comparison with
  // 0.
  uint8_t b = 9;
  polygonmode_getCulling(p, &v);
  EXPECT_EQ(v, 160);
  polygonmode_getWinding(p, &v);
  EXPECT_EQ(v, 168);
  polygonmode_getShading(p, &v);
  EXPECT_EQ(v, 165);
  for (auto get : {&polygonmode_isLocalCameraLightingEnabled, &polygonmode_isPerspectiveCorrectionEnabled,
                   &polygonmode_isTwoSidedLightingEnabled}) {
    get(p, &b);
    EXPECT_EQ(b, 0);
  }

  ASSERT_EQ(polygonmode_setCulling(p, 161), 0u);
  ASSERT_EQ(polygonmode_setCulling(p, 162), 0u);
  // The second set has to replace the first: a setter that only added its bit would leave the one
  // for 161 beside the 4.
  EXPECT_EQ(mode->flags & CkvPolygonMode::CULLING_BITS, 4u);
  // The calls run while the table is being filled, so all the refused values have already been
  // tried by the time the loop compares results.
  const struct {
    const char* what;
    uint32_t result;
  } refused[] = {
      {"culling 159", polygonmode_setCulling(p, 159)}, {"culling 163", polygonmode_setCulling(p, 163)},
      {"shading 166", polygonmode_setShading(p, 166)}, {"winding 167", polygonmode_setWinding(p, 167)},
  };
  for (const auto& r : refused) EXPECT_EQ(r.result, R_ARGUMENT) << r.what;
  // Still 162 after 159 and 163 were turned down, so a refused value leaves the mode alone.
  polygonmode_getCulling(p, &v);
  EXPECT_EQ(v, 162);

  polygonmode_setWinding(p, 169);
  polygonmode_setShading(p, 164);
  // Any nonzero byte enables: 5 ends up as the single flag 256 below, not as raw bits in the word.
  polygonmode_setTwoSidedLightingEnable(p, 5);
  polygonmode_setLocalCameraLightingEnable(p, 1);
  polygonmode_setPerspectiveCorrectionEnable(p, 1);
  // The whole word is compared, which also proves that the default bits 1, 8, 64 and 128 are gone
  // once their alternatives are set.
  EXPECT_EQ(mode->flags, 4u | 16u | 32u | 256u | 0x200u | 0x400u);
  polygonmode_setTwoSidedLightingEnable(p, 0);
  polygonmode_isTwoSidedLightingEnabled(p, &b);
  EXPECT_EQ(b, 0);
  // Off has a bit of its own: disabling puts 128 back in place of 256 instead of leaving the group
  // empty.
  EXPECT_EQ(mode->flags & CkvPolygonMode::TWO_SIDED_BITS, 128u);
}

TEST_F(AppearanceTest, CompositingModeLimits) {
  SkvHandle* c = New(PUB_COMPOSITING_MODE);
  int32_t blending = 0;
  compositingmode_getBlending(c, &blending);
  EXPECT_EQ(blending, 68);
  // The rows run in order on one object, so each expected value after a refusal is what the last
  // accepted row stored: 1.0 survives 1.0001, -0.01 and NAN, until 0.5 replaces it. NAN has its
  // own error code, apart from the out-of-range one.
  const struct {
    float threshold;
    uint32_t result;
    float after;
  } thresholds[] = {
      {1.0f, 0, 1.0f}, {1.0001f, R_ARGUMENT, 1.0f}, {-0.01f, R_ARGUMENT, 1.0f}, {NAN, R_FLOAT, 1.0f}, {0.5f, 0, 0.5f},
  };
  for (const auto& t : thresholds) {
    EXPECT_EQ(compositingmode_setAlphaThreshold(c, t.threshold), t.result) << t.threshold;
    float v = 0;
    compositingmode_getAlphaThreshold(c, &v);
    EXPECT_EQ(v, t.after) << t.threshold;
  }
  // 63 and 69 lie just outside the span from 64, accepted below, to 68, the default.
  EXPECT_EQ(compositingmode_setBlending(c, 63), R_ARGUMENT);
  EXPECT_EQ(compositingmode_setBlending(c, 69), R_ARGUMENT);
  EXPECT_EQ(compositingmode_setBlending(c, 64), 0u);
  EXPECT_EQ(compositingmode_setDepthOffset(c, NAN, 1), R_FLOAT);
  // A negative first argument is accepted; the units are the second one, hence the 7 read back.
  EXPECT_EQ(compositingmode_setDepthOffset(c, -3, 7), 0u);
  float f = 0;
  compositingmode_getDepthOffsetUnits(c, &f);
  EXPECT_EQ(f, 7.0f);
  uint8_t b = 0;
  compositingmode_setDepthWriteEnable(c, 0);
  compositingmode_isDepthWriteEnabled(c, &b);
  EXPECT_EQ(b, 0);
  // A nonzero byte is stored as a plain truth value, so 42 reads back as 1.
  compositingmode_setAlphaWriteEnable(c, 42);
  compositingmode_isAlphaWriteEnabled(c, &b);
  EXPECT_EQ(b, 1);
}

TEST_F(AppearanceTest, AppearanceLayerAndReferences) {
  SkvHandle* a = New(PUB_APPEARANCE);
  int32_t layer = 9;
  appearance_getLayer(a, &layer);
  EXPECT_EQ(layer, 0);
  EXPECT_EQ(appearance_setLayer(a, 63), 0u);
  EXPECT_EQ(appearance_setLayer(a, -63), 0u);
  EXPECT_EQ(appearance_setLayer(a, 64), R_RANGE);
  appearance_getLayer(a, &layer);
  // The refused 64 has not disturbed the last accepted layer.
  EXPECT_EQ(layer, -63);

  SkvHandle* material = New(PUB_MATERIAL);
  SkvHandle* fog = New(PUB_FOG);
  SkvHandle* texture = New(PUB_TEXTURE2D);
  appearance_setMaterial(a, material);
  appearance_setFog(a, fog);
  appearance_setCompositingMode(a, New(PUB_COMPOSITING_MODE));
  appearance_setPolygonMode(a, New(PUB_POLYGON_MODE));
  appearance_setMaterial(a, fog);  // another class sets nothing
  EXPECT_EQ(appearance_setTexture(a, 1, texture), 0u);
  // Only units 0 and 1 exist. A bad index gives R_RANGE, while an object of the wrong class on a
  // good index gives R_ARGUMENT.
  EXPECT_EQ(appearance_setTexture(a, 2, texture), R_RANGE);
  EXPECT_EQ(appearance_setTexture(a, 0, material), R_ARGUMENT);
  SkvHandle* got = nullptr;
  EXPECT_EQ(appearance_getTexture(a, 2, &got), R_RANGE);
  ASSERT_EQ(appearance_getTexture(a, 1, &got), 0u);
  EXPECT_TRUE(Same(Keep(got), texture));
  // An empty unit is a success that yields null. The pointer still holds unit 1's texture before
  // the call, so the getter must overwrite it.
  ASSERT_EQ(appearance_getTexture(a, 0, &got), 0u);
  EXPECT_EQ(got, nullptr);
  ASSERT_EQ(appearance_getMaterial(a, &got), 0u);
  EXPECT_TRUE(Same(Keep(got), material));
  int32_t references = 0;
  // A null array asks for the count alone: material, fog, compositing mode, polygon mode and the
  // one texture make 5.
  ASSERT_EQ(object3d_getReferences(a, 0, nullptr, &references), 0u);
  EXPECT_EQ(references, 5);

  // A copy shares the components: a colour changed through the source's
  // material shows through the copy's.
  SkvHandle* copy = nullptr;
  ASSERT_EQ(object3d_duplicate(a, &copy), 0u);
  Keep(copy);
  EXPECT_GT(As<CkvAppearance>(copy)->creationNumber, As<CkvAppearance>(a)->creationNumber);
  // The colour changes after the duplication; a copy with a material of its own would still show
  // the default emissive 0.
  ASSERT_EQ(material_setColor(material, KV_MATERIAL_EMISSIVE, 0x00ABCDEFu), 0u);
  SkvHandle* copyMaterial = nullptr;
  ASSERT_EQ(appearance_getMaterial(copy, &copyMaterial), 0u);
  Keep(copyMaterial);
  uint32_t color = 0;
  ASSERT_EQ(material_getColor(copyMaterial, KV_MATERIAL_EMISSIVE, &color), 0u);
  EXPECT_EQ(color, 0x00ABCDEFu);
  // Setting null releases the reference.
  appearance_setMaterial(a, nullptr);
  ASSERT_EQ(appearance_getMaterial(a, &got), 0u);
  EXPECT_EQ(got, nullptr);
}

TEST_F(AppearanceTest, MaterialColours) {
  SkvHandle* m = New(PUB_MATERIAL);
  const struct {
    uint32_t target;
    uint32_t color;
  } defaults[] = {{1024, 0x00333333u}, {2048, 0xFFCCCCCCu}, {4096, 0}, {8192, 0}};
  for (const auto& d : defaults) {
    // Starts at 1 so that the targets whose default is 0 prove the getter wrote something.
    uint32_t c = 1;
    ASSERT_EQ(material_getColor(m, static_cast<int32_t>(d.target), &c), 0u);
    EXPECT_EQ(c, d.color) << d.target;
  }
  // Targets are bits and one call may set several. Only 2048 keeps the alpha byte: 0x7F102030
  // comes back from 1024 and 8192 as 0x00102030.
  ASSERT_EQ(material_setColor(m, 1024 | 8192, 0x7F102030u), 0u);
  ASSERT_EQ(material_setColor(m, 2048, 0x7F405060u), 0u);
  uint32_t c = 0;
  material_getColor(m, 1024, &c);
  EXPECT_EQ(c, 0x00102030u);
  material_getColor(m, 8192, &c);
  EXPECT_EQ(c, 0x00102030u);
  material_getColor(m, 2048, &c);
  EXPECT_EQ(c, 0x7F405060u);
  // Reading takes exactly one target, since two could hold different colours. Writing refuses an
  // empty mask, and also a mask with an unknown bit next to a valid one.
  EXPECT_EQ(material_getColor(m, 1024 | 2048, &c), R_ARGUMENT);
  EXPECT_EQ(material_setColor(m, 0, 0), R_ARGUMENT);
  EXPECT_EQ(material_setColor(m, 1024 | 0x4000, 0), R_ARGUMENT);
  EXPECT_EQ(material_setShininess(m, 128.5f), R_ARGUMENT);
  EXPECT_EQ(material_setShininess(m, -1), R_ARGUMENT);
  EXPECT_EQ(material_setShininess(m, 128), 0u);

  CkvMaterial* material = As<CkvMaterial>(m);
  // Animated values are clamped, then scaled to a byte and rounded: 1.5 gives 255, and 0.5 gives
  // 127.5, stored as 128.
  float v[4] = {1.5f, 0, 0, 0};
  material->applyAnimatedValue(KV_PROPERTY_ALPHA, 1, v);
  EXPECT_EQ(material->diffuseColor >> 24, 255u);
  v[0] = 0.5f;
  material->applyAnimatedValue(KV_PROPERTY_ALPHA, 1, v);
  EXPECT_EQ(material->diffuseColor >> 24, 128u);
  float rgb[4] = {0, 1, 0.5f, 0};
  material->applyAnimatedValue(KV_PROPERTY_DIFFUSE_COLOR, 3, rgb);
  // The alpha 0x80 is left from the step before; the three components 0, 1 and 0.5 fill only the
  // lower bytes as 00, FF and 80.
  EXPECT_EQ(material->diffuseColor, 0x8000FF80u);
}

TEST_F(AppearanceTest, TextureImagesAndModes) {
  SkvHandle* t = New(PUB_TEXTURE2D);
  SkvHandle* good = Image(KV_IMAGE_RGB, 64, 32);
  ASSERT_EQ(texture2d_setImage(t, good), 0u);
  // A refused image leaves the texture's image as it was.
  EXPECT_EQ(texture2d_setImage(t, Image(KV_IMAGE_RGB, 100, 64)), R_ARGUMENT);
  // Both sides are powers of two here, unlike the 100 above, so this refusal is about the length
  // of 2048.
  EXPECT_EQ(texture2d_setImage(t, Image(KV_IMAGE_RGBA, 2048, 1)), R_ARGUMENT);
  EXPECT_EQ(texture2d_setImage(t, nullptr), R_NULL);
  EXPECT_EQ(texture2d_setImage(t, New(PUB_MATERIAL)), R_ARGUMENT);
  SkvHandle* image = nullptr;
  ASSERT_EQ(texture2d_getImage(t, &image), 0u);
  EXPECT_TRUE(Same(Keep(image), good));
  EXPECT_EQ(texture2d_initialize(t, nullptr), R_NULL);
  EXPECT_EQ(texture2d_initialize(t, good), 0u);

  int32_t v = 0;
  texture2d_getBlending(t, &v);
  EXPECT_EQ(v, 227);
  EXPECT_EQ(texture2d_setBlending(t, 229), R_ARGUMENT);
  EXPECT_EQ(texture2d_setFiltering(t, 209, 208), R_ARGUMENT);
  // 209 passes as the second argument in the next call, so it is 211 as the level filter that is
  // refused here.
  EXPECT_EQ(texture2d_setFiltering(t, 211, 209), R_ARGUMENT);
  EXPECT_EQ(texture2d_setFiltering(t, 210, 209), 0u);
  texture2d_getLevelFilter(t, &v);
  EXPECT_EQ(v, 210);
  EXPECT_EQ(texture2d_setWrapping(t, 240, 242), R_ARGUMENT);
  texture2d_getWrappingS(t, &v);
  EXPECT_EQ(v, 241);  // nothing stored unless both pass
  EXPECT_EQ(texture2d_setWrapping(t, 240, 241), 0u);
  texture2d_getWrappingS(t, &v);
  EXPECT_EQ(v, 240);

  texture2d_setBlendColor(t, 0xFF123456u);
  uint32_t color = 0;
  texture2d_getBlendColor(t, &color);
  EXPECT_EQ(color, 0x00123456u);
  float rgb[4] = {2.0f, 0.5f, -1.0f, 0};
  // Each component is clamped before scaling: 2.0 becomes FF, 0.5 becomes 80 and -1.0 becomes 00.
  As<CkvTexture2D>(t)->applyAnimatedValue(KV_PROPERTY_COLOR, 3, rgb);
  texture2d_getBlendColor(t, &color);
  EXPECT_EQ(color, 0x00FF8000u);

  SkvHandle* copy = nullptr;
  ASSERT_EQ(object3d_duplicate(t, &copy), 0u);
  Keep(copy);
  ASSERT_EQ(texture2d_getImage(copy, &image), 0u);
  EXPECT_TRUE(Same(Keep(image), good));
  // 240 is not the default, 241, so the copy must have taken the source's wrapping along with its
  // image.
  texture2d_getWrappingS(copy, &v);
  EXPECT_EQ(v, 240);
}

TEST_F(AppearanceTest, InterfaceTablesHoldTheOperationsInSlotOrder) {
  // Callers reach an operation by its slot number, so inserting or reordering one shifts those
  // after it. The rows sample each class near both ends of its own operations, which start at 19;
  // for the texture they start at 32, after the inherited transform operations.
  const struct {
    int32_t publicId;
    int32_t slot;
    TkvOperation operation;
  } slots[] = {
      {PUB_APPEARANCE, 19, kvOp(&appearance_getLayer)},
      {PUB_APPEARANCE, 30, kvOp(&appearance_setTexture)},
      {PUB_MATERIAL, 19, kvOp(&material_getShininess)},
      {PUB_MATERIAL, 24, kvOp(&material_setColor)},
      {PUB_COMPOSITING_MODE, 19, kvOp(&compositingmode_getAlphaThreshold)},
      {PUB_COMPOSITING_MODE, 33, kvOp(&compositingmode_setDepthOffset)},
      {PUB_POLYGON_MODE, 19, kvOp(&polygonmode_getCulling)},
      {PUB_POLYGON_MODE, 30, kvOp(&polygonmode_setTwoSidedLightingEnable)},
      {PUB_TEXTURE2D, 31, kvOp(&transformable_setTransform)},
      {PUB_TEXTURE2D, 32, kvOp(&texture2d_initialize)},
      {PUB_TEXTURE2D, 44, kvOp(&texture2d_setFiltering)},
  };
  for (const auto& s : slots) {
    SkvHandle* h = New(s.publicId);
    EXPECT_EQ(Slot(h, s.slot), s.operation) << "class " << s.publicId << " slot " << s.slot;
  }
}
