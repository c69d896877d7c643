// Cameras and their projections; lights, fog and backgrounds: values, limits,
// animation and the renderer's light record.
#include <cmath>

#include "SceneGraphFixture.h"
#include "SceneObjects.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvFog.h"
#include "engine3d/scene/CkvLight.h"
#include "engine3d/scene/CkvTransform.h"

namespace {
// The cast is unchecked, so T must match the kind of object the handle was created as. The tests
// use it to reach calls such as applyAnimatedValue directly on the object.
template <class T> T* As(SkvHandle* h) { return static_cast<T*>(CkvObject3D::fromHandle(h)); }

// The result is a reference into the transform, not a copy: it must not outlive the transform, and
// a later write through the same handle changes what the caller sees. A failed projection is
// recorded by EXPECT_EQ but does not stop the test, so the matrix is still returned and compared.
const CkvMatrix& Projection(SkvHandle* camera, SkvHandle* transform) {
  int32_t type = 0;
  EXPECT_EQ(camera_getProjectionTransform(camera, transform, &type), 0u);
  return CkvTransform::fromHandle(transform)->matrix();
}
}  // namespace

class CameraTest : public SceneGraphFixture {};

TEST_F(CameraTest, NewCameraIsGenericIdentity) {
  SkvHandle* c = New(PUB_CAMERA);
  // The -1 filler shows that a generic camera reports its type but leaves the parameter array
  // alone.
  float params[4] = {-1, -1, -1, -1};
  int32_t type = 0;
  ASSERT_EQ(camera_getProjectionParams(c, 4, params, &type), 0u);
  EXPECT_EQ(type, 48);
  EXPECT_EQ(params[0], -1.0f);
  // An array too short for four parameters is refused, while a count of zero with a null array is
  // a valid way to ask for the type only.
  EXPECT_EQ(camera_getProjectionParams(c, 3, params, &type), R_ARGUMENT);
  EXPECT_EQ(camera_getProjectionParams(c, 0, nullptr, &type), 0u);
  SkvHandle* t = New(PUB_TRANSFORM);
  const float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ExpectMatrixNear(Projection(c, t).m, id, 0.0f);
}

TEST_F(CameraTest, PerspectiveLimitsAndMatrix) {
  SkvHandle* c = New(PUB_CAMERA);
  // The order of the rows matters. The last one is accepted, so it replaces the 179.9 degree
  // setting, and its 60 degrees and 1.5 aspect are what the checks after the loop read back. The
  // field of view must lie strictly between 0 and 180, and NaN or infinity gives R_FLOAT instead
  // of R_ARGUMENT.
  const struct {
    float fovy, aspect, nearDistance, farDistance;
    uint32_t result;
  } cases[] = {
      {0.0f, 1, 1, 100, R_ARGUMENT},   {180.0f, 1, 1, 100, R_ARGUMENT}, {179.9f, 1, 1, 100, 0},
      {60, 0, 1, 100, R_ARGUMENT},     {60, 1, 0, 100, R_ARGUMENT},     {60, 1, 1, -1, R_ARGUMENT},
      {NAN, 1, 1, 100, R_FLOAT},       {60, INFINITY, 1, 100, R_FLOAT}, {60, 1.5f, 1, 100, 0},
  };
  for (const auto& k : cases)
    EXPECT_EQ(camera_setPerspective(c, k.fovy, k.aspect, k.nearDistance, k.farDistance), k.result) << k.fovy;

  float params[4];
  int32_t type = 0;
  camera_getProjectionParams(c, 4, params, &type);
  EXPECT_EQ(type, 50);
  EXPECT_EQ(params[0], 60.0f);
  EXPECT_EQ(params[1], 1.5f);
  SkvHandle* t = New(PUB_TRANSFORM);
  const CkvMatrix& m = Projection(c, t);
  // k is the cotangent of half the 60 degree field of view, about 1.732, so the x scale is k /
  // 1.5, about 1.155. With near 1 and far 100, the depth terms are -(100 + 1) / (100 - 1) and -2 *
  // 100 * 1 / (100 - 1). The -1 at index 11 copies negated z into w for the perspective divide.
  const float k = 1.0f / std::tan(30.0f * 3.14159265f / 180.0f);
  EXPECT_NEAR(m.m[0], k / 1.5f, 1e-5f);
  EXPECT_NEAR(m.m[5], k, 1e-5f);
  EXPECT_NEAR(m.m[10], -101.0f / 99.0f, 1e-5f);
  EXPECT_EQ(m.m[11], -1.0f);
  EXPECT_NEAR(m.m[14], -200.0f / 99.0f, 1e-5f);
  EXPECT_EQ(m.m[15], 0.0f);
  EXPECT_EQ(m.classification, 1u);

  // Animating the field of view past 180 stops just below it.
  float v[4] = {200, 0, 0, 0};
  As<CkvCamera>(c)->applyAnimatedValue(KV_PROPERTY_FIELD_OF_VIEW, 1, v);
  camera_getProjectionParams(c, 4, params, &type);
  // This is the largest float below 180, so an animated value stays inside the open range that the
  // setter enforces by refusing.
  EXPECT_EQ(params[0], 179.99998f);
}

TEST_F(CameraTest, ParallelAndGeneric) {
  SkvHandle* c = New(PUB_CAMERA);
  EXPECT_EQ(camera_setParallel(c, 0, 1, 1, 10), R_ARGUMENT);
  EXPECT_EQ(camera_setParallel(c, 2, -1, 1, 10), R_ARGUMENT);
  // Height 4 and aspect 2 give a width of 8, hence scales of 2 / 8 = 0.25 and 2 / 4 = 0.5. Near 1
  // and far 11 give -2 / 10 = -0.2 for depth and -(11 + 1) / 10 = -1.2 for its offset.
  ASSERT_EQ(camera_setParallel(c, 4, 2, 1, 11), 0u);
  SkvHandle* t = New(PUB_TRANSFORM);
  const CkvMatrix& m = Projection(c, t);
  EXPECT_EQ(m.m[0], 0.25f);
  EXPECT_EQ(m.m[5], 0.5f);
  EXPECT_EQ(m.m[10], -0.2f);
  EXPECT_EQ(m.m[14], -1.2f);
  EXPECT_EQ(m.classification, 3u);

  // Near equal to far is accepted by the setter and refused when projecting.
  ASSERT_EQ(camera_setParallel(c, 2, 1, 1, 1), 0u);
  int32_t type = 0;
  EXPECT_EQ(camera_getProjectionTransform(c, t, &type), R_ARITHMETIC);
  // The depth range is checked even when there is no transform to receive the matrix.
  EXPECT_EQ(camera_getProjectionTransform(c, nullptr, &type), R_ARITHMETIC);

  SkvHandle* singular = New(PUB_TRANSFORM);
  // Scaling y by zero leaves a matrix with no inverse, which a generic projection may not have.
  // The doubled matrix below can be inverted and is accepted.
  const float flat[3] = {1, 0, 1};
  transform_postScale(singular, flat);
  EXPECT_EQ(camera_setGeneric(c, singular), R_ARGUMENT);
  EXPECT_EQ(camera_setGeneric(c, nullptr), R_NULL);
  const float twice[3] = {2, 2, 2};
  transform_postScale(t, twice);
  ASSERT_EQ(camera_setGeneric(c, t), 0u);
  // Refilled with -1 to show that the parameters of the earlier parallel projection do not leak
  // out once the camera is generic.
  float params[4] = {-1, -1, -1, -1};
  camera_getProjectionParams(c, 4, params, &type);
  EXPECT_EQ(type, 48);
  EXPECT_EQ(params[0], -1.0f);
}

class LightTest : public SceneGraphFixture {};

TEST_F(LightTest, DefaultsLimitsAndDuplicate) {
  SkvHandle* l = New(PUB_LIGHT);
  int32_t mode = 0;
  uint32_t color = 0;
  float f[6];
  light_getMode(l, &mode);
  light_getColor(l, &color);
  light_getIntensity(l, &f[0]);
  light_getSpotAngle(l, &f[1]);
  light_getSpotExponent(l, &f[2]);
  light_getConstantAttenuation(l, &f[3]);
  light_getLinearAttenuation(l, &f[4]);
  light_getQuadraticAttenuation(l, &f[5]);
  EXPECT_EQ(mode, 129);
  EXPECT_EQ(color, 0x00FFFFFFu);
  // Same order as the getters above: intensity, spot angle, spot exponent, then constant, linear
  // and quadratic attenuation.
  const float defaults[6] = {1, 45, 0, 1, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f[i], defaults[i]) << i;

  // The setters run while this array is being built, in the order written, and only their results
  // are stored. The expected codes sit in a separate array matched by index, so a row added here
  // needs one there at the same position.
  const struct {
    const char* what;
    uint32_t result;
  } cases[] = {
      {"attenuation all zero", light_setAttenuation(l, 0, 0, 0)},
      {"attenuation negative", light_setAttenuation(l, 1, -1, 0)},
      {"attenuation NaN", light_setAttenuation(l, NAN, 0, 0)},
      {"spot angle 91", light_setSpotAngle(l, 91)},
      {"spot exponent -1", light_setSpotExponent(l, -1)},
      {"mode 132", light_setMode(l, 132)},
      {"mode 127", light_setMode(l, 127)},
      {"intensity infinite", light_setIntensity(l, INFINITY)},
  };
  const uint32_t expected[] = {R_ARGUMENT, R_ARGUMENT, R_FLOAT, R_ARGUMENT, R_ARGUMENT, R_ARGUMENT, R_ARGUMENT, R_FLOAT};
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) EXPECT_EQ(cases[i].result, expected[i]) << cases[i].what;
  // A refused setter must leave the old value in place, here the default of 45.
  light_getSpotAngle(l, &f[1]);
  EXPECT_EQ(f[1], 45.0f);

  // One non-zero attenuation term is enough; only all three at zero are refused. Negative
  // intensity is legal too, and both values must survive duplication.
  ASSERT_EQ(light_setAttenuation(l, 0, 0, 0.5f), 0u);
  ASSERT_EQ(light_setIntensity(l, -2), 0u);
  light_setColor(l, 0x80123456u);
  light_getColor(l, &color);
  // The top byte of the colour is dropped, so 0x80 does not come back.
  EXPECT_EQ(color, 0x00123456u);
  SkvHandle* copy = nullptr;
  ASSERT_EQ(object3d_duplicate(l, &copy), 0u);
  Keep(copy);
  light_getConstantAttenuation(copy, &f[3]);
  light_getLinearAttenuation(copy, &f[4]);
  light_getQuadraticAttenuation(copy, &f[5]);
  light_getIntensity(copy, &f[0]);
  EXPECT_EQ(f[3], 0.0f);
  EXPECT_EQ(f[4], 0.0f);
  EXPECT_EQ(f[5], 0.5f);
  EXPECT_EQ(f[0], -2.0f);
}

TEST_F(LightTest, AnimationPacksColoursAndClamps) {
  SkvHandle* l = New(PUB_LIGHT);
  CkvLight* light = As<CkvLight>(l);
  // Each component is clamped to 0..1 before packing: 1.2 becomes FF, 0.5 scales to 127.5 and
  // rounds up to 80, and -3 becomes 00.
  float rgb[4] = {1.2f, 0.5f, -3.0f, 0};
  light->applyAnimatedValue(KV_PROPERTY_COLOR, 3, rgb);
  EXPECT_EQ(light->getColor(), 0x00FF8000u);
  // Animation clamps where the setters refuse: an angle of 100 becomes 90, and an exponent of -5
  // becomes 0.
  float v[4] = {100, 0, 0, 0};
  light->applyAnimatedValue(KV_PROPERTY_SPOT_ANGLE, 1, v);
  EXPECT_EQ(light->getSpotAngle(), 90.0f);
  v[0] = -5;
  light->applyAnimatedValue(KV_PROPERTY_SPOT_EXPONENT, 1, v);
  EXPECT_EQ(light->getSpotExponent(), 0.0f);
}

TEST_F(LightTest, ActiveLightRecord) {
  SkvHandle* l = New(PUB_LIGHT);
  CkvLight* light = As<CkvLight>(l);
  // preTranslate applies the move after the rotation, so the light's origin lands at exactly (1,
  // 2, 3) instead of at a rotated offset.
  CkvMatrix toEye;  // a quarter turn about y, then a move
  toEye.makeRotation(3.14159265f / 2, {0, 1, 0});
  toEye.preTranslate(1, 2, 3);
  CkvMatrix toWorld;
  toWorld.preTranslate(5, 0, 0);
  // A directional light stores its local +z axis with w = 0, so translation has no effect; the
  // quarter turn takes +z to +x in eye space. Omni and spot lights store their origin with w = 1.
  // The spot direction is local -z, which the same turn takes to -x. An ambient light has no
  // place, so it gets the origin under both matrices.
  const struct {
    int32_t mode;
    float eye[4];
    float world[4];
    float eyeSpot[3];
  } cases[] = {
      {KV_LIGHT_DIRECTIONAL, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0}},
      {KV_LIGHT_OMNI, {1, 2, 3, 1}, {5, 0, 0, 1}, {0, 0, 0}},
      {KV_LIGHT_SPOT, {1, 2, 3, 1}, {5, 0, 0, 1}, {-1, 0, 0}},
      {KV_LIGHT_AMBIENT, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    light->setMode(c.mode);
    // A fresh record for each mode keeps values built for the previous light from reaching the
    // next comparison.
    CkvActiveLightGL record;
    record.build(light, toEye, toWorld);
    EXPECT_EQ(record.light, light);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(record.eyePosition[i], c.eye[i], 1e-5f) << c.mode << " eye " << i;
      EXPECT_NEAR(record.worldPosition[i], c.world[i], 1e-5f) << c.mode << " world " << i;
    }
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(record.eyeSpotDirection[i], c.eyeSpot[i], 1e-5f) << c.mode << " spot " << i;
  }
}

TEST_F(LightTest, FogValuesAndLimits) {
  SkvHandle* f = New(PUB_FOG);
  int32_t mode = 0;
  float v[3];
  fog_getMode(f, &mode);
  fog_getDensity(f, &v[0]);
  fog_getNearDistance(f, &v[1]);
  fog_getFarDistance(f, &v[2]);
  EXPECT_EQ(mode, 81);
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], 0.0f);
  EXPECT_EQ(v[2], 1.0f);
  EXPECT_EQ(fog_setDensity(f, -0.1f), R_ARGUMENT);
  EXPECT_EQ(fog_setMode(f, 82), R_ARGUMENT);
  EXPECT_EQ(fog_setLinear(f, NAN, 1), R_FLOAT);
  EXPECT_EQ(fog_setLinear(f, 3, 3), 0u);  // not compared
  // As with lights, the top byte of a fog colour is discarded.
  fog_setColor(f, 0xFF102030u);
  uint32_t color = 0;
  fog_getColor(f, &color);
  EXPECT_EQ(color, 0x00102030u);
  // The setter refuses a negative density, but an animated one is clamped to zero.
  float d[4] = {-1, 0, 0, 0};
  As<CkvFog>(f)->applyAnimatedValue(KV_PROPERTY_DENSITY, 1, d);
  EXPECT_EQ(As<CkvFog>(f)->getDensity(), 0.0f);
}

class BackgroundTest : public SceneGraphFixture {
protected:
  SkvHandle* Image(int32_t format, int32_t w, int32_t h) {
    SkvHandle* image = New(PUB_IMAGE2D);
    // Four bytes per pixel are supplied whatever the format, so an RGB image is given more data
    // than it needs and must still initialise.
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), 0x40);
    EXPECT_EQ(image2d_initialize(image, format, w, h, static_cast<int32_t>(pixels.size()), pixels.data()), 0u);
    return image;
  }
  // Returns x, y, width and height in that order, as the integers the public getters report.
  static std::vector<int32_t> Crop(SkvHandle* b) {
    std::vector<int32_t> c(4);
    background_getCropX(b, &c[0]);
    background_getCropY(b, &c[1]);
    background_getCropWidth(b, &c[2]);
    background_getCropHeight(b, &c[3]);
    return c;
  }
};

TEST_F(BackgroundTest, ImagesCropAndModes) {
  SkvHandle* b = New(PUB_BACKGROUND);
  uint8_t clear = 0;
  background_isColorClearEnabled(b, &clear);
  EXPECT_EQ(clear, 1);
  int32_t modeX = 0;
  background_getImageModeX(b, &modeX);
  EXPECT_EQ(modeX, 32);

  // Luminance and alpha images are refused as backgrounds, and an object that is not an image gets
  // the same error code. After the three refusals the background must still have no image.
  EXPECT_EQ(background_setImage(b, Image(KV_IMAGE_LUMINANCE, 8, 8)), R_ARGUMENT);
  EXPECT_EQ(background_setImage(b, Image(KV_IMAGE_ALPHA, 8, 8)), R_ARGUMENT);
  EXPECT_EQ(background_setImage(b, New(PUB_TRANSFORM)), R_ARGUMENT);
  SkvHandle* none = nullptr;
  ASSERT_EQ(background_getImage(b, &none), 0u);
  EXPECT_EQ(none, nullptr);
  SkvHandle* rgb = Image(KV_IMAGE_RGB, 64, 32);
  ASSERT_EQ(background_setImage(b, rgb), 0u);
  // Attaching an image sets the crop to the whole of it.
  EXPECT_EQ(Crop(b), (std::vector<int32_t>{0, 0, 64, 32}));
  SkvHandle* got = nullptr;
  ASSERT_EQ(background_getImage(b, &got), 0u);
  EXPECT_TRUE(Same(Keep(got), rgb));

  // Only the size must not be negative; the corner may lie outside the image.
  EXPECT_EQ(background_setCrop(b, 1, 2, -1, 5), R_ARGUMENT);
  EXPECT_EQ(background_setCrop(b, -3, -4, 5, 6), 0u);
  EXPECT_EQ(Crop(b), (std::vector<int32_t>{-3, -4, 5, 6}));
  // The two modes are checked as a pair, so a valid x mode does not make up for an invalid y mode.
  EXPECT_EQ(background_setImageMode(b, 33, 34), R_ARGUMENT);
  EXPECT_EQ(background_setImageMode(b, 33, 32), 0u);
  background_getImageModeX(b, &modeX);
  EXPECT_EQ(modeX, 33);

  // Crops animated in keep their fractions and read back rounded half away from zero.
  float crop[4] = {10.5f, -10.5f, 2.49f, 3.5f};
  As<CkvBackground>(b)->applyAnimatedValue(KV_PROPERTY_CROP, 4, crop);
  // The -10.5 entry tells the rounding rules apart: adding a half and taking the floor would give
  // -10, not -11.
  EXPECT_EQ(Crop(b), (std::vector<int32_t>{11, -11, 2, 4}));
  // Animated alpha replaces only the top byte: 0.5 becomes 80 in place of 11, and 223344 is kept.
  float alpha[4] = {0.5f, 0, 0, 0};
  background_setColor(b, 0x11223344u);
  As<CkvBackground>(b)->applyAnimatedValue(KV_PROPERTY_ALPHA, 1, alpha);
  uint32_t color = 0;
  background_getColor(b, &color);
  EXPECT_EQ(color, 0x80223344u);
  // A null image is accepted here, unlike the null transform that a generic camera refuses.
  ASSERT_EQ(background_setImage(b, nullptr), 0u);
}

TEST_F(BackgroundTest, CropAnimationStartsFromTheCurrentSize) {
  SkvHandle* b = New(PUB_BACKGROUND);
  // The image has to be attached first, because it supplies the 64 by 32 size that the
  // two-component track leaves untouched.
  ASSERT_EQ(background_setImage(b, Image(KV_IMAGE_RGBA, 64, 32)), 0u);
  // A two-component crop track moves the corner and keeps the size.
  CkvKeyframeSequence* s =
      MakeSequence(KV_INTERPOLATION_LINEAR, KV_REPEAT_CONSTANT, 100, 2, {{0, {5, 6}}, {100, {5, 6}}});
  CkvAnimationTrack* track = MakeTrack(s, KV_PROPERTY_CROP);
  ASSERT_EQ(Internal([&] { As<CkvBackground>(b)->addAnimationTrack(track); }), 0);
  int32_t validity = 0;
  ASSERT_EQ(object3d_animate(b, 0, &validity), 0u);
  EXPECT_EQ(Crop(b), (std::vector<int32_t>{5, 6, 64, 32}));
}
