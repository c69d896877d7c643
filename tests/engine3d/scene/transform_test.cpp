// Transform objects and the transformable part of nodes and textures, through
// the C interface.
#include <cmath>

#include "SceneGraphFixture.h"
#include "engine3d/geometry/CkvVertexArray.h"
#include "engine3d/math/CkvMatrix.h"
#include "engine3d/scene/CkvTransform.h"
#include "engine3d/scene/CkvTransformable.h"

namespace {
// Equal to its own transpose, so it serves for the row-major arrays of the C interface and for the
// column-major m inside CkvMatrix alike.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The classification is worked out by the matrix code and says what kind of matrix it is. The
// tests expect 63 for the identity, 19 for a pure translation and 3 for a translation with a
// scale.
uint32_t ClassOf(SkvHandle* transform) { return CkvTransform::fromHandle(transform)->matrix().classification; }

std::vector<float> Get(SkvHandle* t) {
  // Filled with -7 so that an element the getter failed to write stands out and is not taken for a
  // proper 0 or 1.
  std::vector<float> out(16, -7.0f);
  EXPECT_EQ(transform_get(t, 16, out.data()), 0u);
  return out;
}

// p transformed by the Transform.
std::vector<float> Apply(SkvHandle* t, std::vector<float> p) {
  // The points are changed in place, and p is the function's own copy, so the caller's vector
  // stays as it was. The 4 is the number of floats, which makes one point.
  EXPECT_EQ(transform_transformPoints(t, 4, p.data()), 0u);
  return p;
}
}  // namespace

class TransformTest : public SceneGraphFixture {};

TEST_F(TransformTest, NewTransformIsTheIdentityAndReadsBackRowMajor) {
  SkvHandle* t = New(PUB_TRANSFORM);
  ExpectMatrixNear(Get(t).data(), kIdentity, 0.0f);
  EXPECT_EQ(ClassOf(t), 63u);

  // Written by rows, so the translation sits at elements 3, 7 and 11, at the end of the first
  // three rows.
  const float translation[16] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1};
  ASSERT_EQ(transform_setMatrix(t, 16, translation), 0u);
  EXPECT_EQ(ClassOf(t), 19u);
  ExpectMatrixNear(Get(t).data(), translation, 0.0f);
  // Stored column-major inside.
  EXPECT_EQ(CkvTransform::fromHandle(t)->matrix().m[12], 5.0f);
}

TEST_F(TransformTest, ArgumentChecksLeaveTheMatrixAlone) {
  SkvHandle* t = New(PUB_TRANSFORM);
  float out[16];
  const float nanRow[16] = {1, 0, 0, NAN, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const float noAxis[4] = {10, 0, 0, 0};
  const float zeroQuat[4] = {0, 0, 0, 0};
  const float infScale[3] = {INFINITY, 1, 1};
  float six[6] = {1, 2, 3, 1, 5, 6};
  // The calls run while this table is being filled, one after another on the same t. The results
  // are compared only afterwards, so the final look at the matrix covers all of them together.
  const struct {
    const char* what;
    uint32_t result;
  } cases[] = {
      {"get 15", transform_get(t, 15, out)},
      {"get null", transform_get(t, 16, nullptr)},
      {"set 15", transform_setMatrix(t, 15, kIdentity)},
      {"set NaN", transform_setMatrix(t, 16, nanRow)},
      {"rotate about no axis", transform_postRotate(t, noAxis)},
      {"rotate by zero quaternion", transform_postRotateQuat(t, zeroQuat)},
      {"scale by infinity", transform_postScale(t, infScale)},
      {"points not in fours", transform_transformPoints(t, 6, six)},
      {"points null", transform_transformPoints(t, 4, nullptr)},
      {"copy of null", transform_initializeCopy(t, nullptr)},
      {"multiply by null", transform_postMultiply(t, nullptr)},
  };
  // Matched to the cases by position, so a new case needs its result at the same place here.
  // Values that are not finite give R_FLOAT, apart from R_ARGUMENT for wrong counts and missing
  // directions.
  const uint32_t expected[] = {R_ARGUMENT, R_NULL, R_ARGUMENT, R_FLOAT, R_ARGUMENT, R_ARGUMENT,
                               R_FLOAT,    R_ARGUMENT, R_NULL, R_NULL,  R_NULL};
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) EXPECT_EQ(cases[i].result, expected[i]) << cases[i].what;
  ExpectMatrixNear(Get(t).data(), kIdentity, 0.0f);
  EXPECT_EQ(six[0], 1.0f);
}

TEST_F(TransformTest, InvertingASingularMatrixFailsAndKeepsIt) {
  SkvHandle* t = New(PUB_TRANSFORM);
  // All zeros, so the determinant is 0 and there is no inverse.
  const float zero[16] = {};
  ASSERT_EQ(transform_setMatrix(t, 16, zero), 0u);
  EXPECT_EQ(transform_invert(t), R_NOT_INVERTIBLE);
  ExpectMatrixNear(Get(t).data(), zero, 0.0f);

  SkvHandle* id = New(PUB_TRANSFORM);
  EXPECT_EQ(transform_invert(id), 0u);
  ExpectMatrixNear(Get(id).data(), kIdentity, 0.0f);

  // A translation inverts to the opposite translation, and is reclassified.
  const float move[3] = {1, 2, 3};
  ASSERT_EQ(transform_postTranslate(t = New(PUB_TRANSFORM), move), 0u);
  ASSERT_EQ(transform_invert(t), 0u);
  EXPECT_EQ(ClassOf(t), 19u);
  // The inverse moves by (-1, -2, -3), which takes the point (1, 2, 3) back to the origin.
  const std::vector<float> p = Apply(t, {1, 2, 3, 1});
  EXPECT_NEAR(p[0], 0.0f, 1e-6f);
  EXPECT_NEAR(p[1], 0.0f, 1e-6f);
  EXPECT_NEAR(p[2], 0.0f, 1e-6f);
}

// Each operation multiplies from the right, so on a point the one added last acts first. The cases
// pair the same translation and scale in both orders to pin this down.
TEST_F(TransformTest, Products) {
  const float by10[3] = {10, 0, 0};
  const float by123[3] = {1, 2, 3};
  const float twice[3] = {2, 2, 2};
  // The angle in degrees, then the axis.
  const float quarterZ[4] = {90, 0, 0, 1};
  const float halfTurnQuat[4] = {0, 0, 0, 2};  // normalises to the identity
  struct Case {
    const char* what;
    // A plain function pointer, which the lambdas fit because they capture nothing. Whatever a
    // case needs therefore comes in through a and b.
    void (*build)(SkvHandle* t, const float* a, const float* b);
    const float* a;
    const float* b;
    std::vector<float> point;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {"translate", [](SkvHandle* t, const float* a, const float*) { transform_postTranslate(t, a); }, by10, nullptr,
       {1, 2, 3, 1}, {11, 2, 3, 1}},
      {"translate then scale: the scale acts first",
       [](SkvHandle* t, const float* a, const float* b) {
         // The point (1, 1, 1) is doubled to (2, 2, 2) and then moved by (1, 2, 3) to (3, 4, 5).
         transform_postTranslate(t, a);
         transform_postScale(t, b);
       },
       by123, twice, {1, 1, 1, 1}, {3, 4, 5, 1}},
      {"scale then translate",
       [](SkvHandle* t, const float* a, const float* b) {
         // Here the move comes first, to (2, 3, 4), and is doubled along with the point to (4, 6,
         // 8).
         transform_postScale(t, b);
         transform_postTranslate(t, a);
       },
       by123, twice, {1, 1, 1, 1}, {4, 6, 8, 1}},
      {"quarter turn about z", [](SkvHandle* t, const float* a, const float*) { transform_postRotate(t, a); },
       quarterZ, nullptr, {1, 0, 0, 1}, {0, 1, 0, 1}},
      {"w = 0 ignores the translation", [](SkvHandle* t, const float* a, const float*) { transform_postTranslate(t, a); },
       by10, nullptr, {1, 2, 3, 0}, {1, 2, 3, 0}},
      {"quaternion (0, 0, 0, 2)", [](SkvHandle* t, const float* a, const float*) { transform_postRotateQuat(t, a); },
       halfTurnQuat, nullptr, {1, 2, 3, 1}, {1, 2, 3, 1}},
  };
  for (const Case& c : cases) {
    // A new Transform for each case, since the operations multiply onto whatever is already there.
    SkvHandle* t = New(PUB_TRANSFORM);
    c.build(t, c.a, c.b);
    const std::vector<float> p = Apply(t, c.point);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(p[i], c.expected[i], 1e-5f) << c.what << " component " << i;
  }

  // The quarter turn's rows, and a Transform multiplied by itself.
  SkvHandle* r = New(PUB_TRANSFORM);
  ASSERT_EQ(transform_postRotate(r, quarterZ), 0u);
  // The first column is (0, 1, 0): the x axis turns into the y axis. Compared with a tolerance, as
  // the sine and cosine of a float angle are not exact.
  const float rows[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ExpectMatrixNear(Get(r).data(), rows);
  // Source and target are the same object, so the product must not overwrite elements it has yet
  // to read. Two quarter turns make a half turn, which sends (1, 0, 0) to (-1, 0, 0).
  ASSERT_EQ(transform_postMultiply(r, r), 0u);
  const std::vector<float> p = Apply(r, {1, 0, 0, 1});
  EXPECT_NEAR(p[0], -1.0f, 1e-5f);
  EXPECT_NEAR(p[1], 0.0f, 1e-5f);

  // Copy, transpose, identity.
  SkvHandle* c = New(PUB_TRANSFORM);
  ASSERT_EQ(transform_initializeCopy(c, r), 0u);
  ExpectMatrixNear(Get(c).data(), Get(r).data(), 0.0f);
  transform_transpose(c);
  // Row 0, column 1 of the transpose is row 1, column 0 of the original, element 4 by rows. Values
  // are only moved, so they match exactly.
  EXPECT_EQ(Get(c)[1], Get(r)[4]);
  transform_setIdentity(c);
  EXPECT_EQ(ClassOf(c), 63u);
}

// ---- Transformable ----

class TransformableTest : public SceneGraphFixture {
protected:
  // An unchecked cast, for handles of transformable objects such as groups and textures.
  static CkvTransformable* Of(SkvHandle* h) {
    return static_cast<CkvTransformable*>(CkvObject3D::fromHandle(h));
  }
};

// Setters compare a new value with the current one and ignore a difference as small as 1e-5. The
// flags still read 12 after five such calls, so none of them has made the group give up the shared
// defaults.
TEST_F(TransformableTest, UnchangedValuesKeepTheSharedDefaults) {
  SkvHandle* g = New(PUB_GROUP);
  const float same[3] = {0, 0, 0};
  const float nearlySame[3] = {1e-5f, 0, 0};
  const float unitScale[3] = {1, 1, 1};
  const float tiny[3] = {1e-6f, 0, 0};
  EXPECT_EQ(transformable_setTranslation(g, same), 0u);
  EXPECT_EQ(transformable_setTranslation(g, nearlySame), 0u);
  EXPECT_EQ(transformable_setScale(g, unitScale), 0u);
  EXPECT_EQ(transformable_translate(g, tiny), 0u);
  EXPECT_EQ(transformable_scale(g, unitScale), 0u);
  EXPECT_EQ(Of(g)->transformFlags(), 12);

  const float one[3] = {1, 0, 0};
  EXPECT_EQ(transformable_translate(g, one), 0u);
  EXPECT_EQ(transformable_translate(g, one), 0u);
  float t[3];
  transformable_getTranslation(g, t);
  EXPECT_EQ(t[0], 2.0f);
  // A real change gives the group components of its own, while the generic matrix, which was not
  // touched, stays shared.
  EXPECT_EQ(Of(g)->transformFlags() & CkvTransformable::SHARED_COMPONENTS, 0);
  EXPECT_NE(Of(g)->transformFlags() & CkvTransformable::SHARED_MATRIX, 0);
}

TEST_F(TransformableTest, OrientationRoundTrips) {
  SkvHandle* g = New(PUB_GROUP);
  // Each case holds the angle and axis put in, the quaternion expected inside, and the angle and
  // axis read back. The axis comes back at unit length, so (0, 3, 0) returns as (0, 1, 0), and a
  // turn of 45 degrees gives sin 22.5 = 0.3827 and cos 22.5 = 0.9239. A zero angle needs no axis
  // and reads back with z.
  const struct {
    float in[4];
    float quaternion[4];
    float out[4];
  } cases[] = {
      {{90, 0, 0, 2}, {0, 0, 0.70710678f, 0.70710678f}, {90, 0, 0, 1}},
      {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 1}},
      {{180, 1, 0, 0}, {1, 0, 0, 0}, {180, 1, 0, 0}},
      {{45, 0, 3, 0}, {0, 0.38268343f, 0, 0.92387953f}, {45, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(transformable_setOrientation(g, c.in), 0u);
    const CkvQuaternion q = Of(g)->getOrientation();
    EXPECT_NEAR(q.x, c.quaternion[0], 1e-5f);
    EXPECT_NEAR(q.y, c.quaternion[1], 1e-5f);
    EXPECT_NEAR(q.z, c.quaternion[2], 1e-5f);
    EXPECT_NEAR(q.w, c.quaternion[3], 1e-5f);
    float out[4];
    transformable_getOrientation(g, out);
    EXPECT_NEAR(out[0], c.out[0], 0.01f) << "angle for " << c.in[0];
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(out[i], c.out[i], 1e-4f) << "axis for " << c.in[0];
  }

  // A non-zero angle about no axis is refused and changes nothing.
  const float noAxis[4] = {10, 0, 0, 0};
  // The last case left y at about 0.38. Being neither 0 nor 1, it would show if a refused call had
  // reset the orientation.
  const float before = Of(g)->getOrientation().y;
  EXPECT_EQ(transformable_setOrientation(g, noAxis), R_ARGUMENT);
  EXPECT_EQ(transformable_preRotate(g, noAxis), R_ARGUMENT);
  EXPECT_EQ(transformable_postRotate(g, noAxis), R_ARGUMENT);
  EXPECT_EQ(Of(g)->getOrientation().y, before);
  const float nan[4] = {NAN, 0, 0, 1};
  EXPECT_EQ(transformable_setOrientation(g, nan), R_FLOAT);

  // Pre- and post-rotation compose (two quarter turns about z are a half turn).
  SkvHandle* h = New(PUB_GROUP);
  // Both turns share one axis, so this checks that the angles add up to 180 and not the order of
  // the two.
  const float quarter[4] = {90, 0, 0, 1};
  ASSERT_EQ(transformable_preRotate(h, quarter), 0u);
  ASSERT_EQ(transformable_postRotate(h, quarter), 0u);
  float out[4];
  transformable_getOrientation(h, out);
  EXPECT_NEAR(out[0], 180.0f, 0.01f);
}

TEST_F(TransformableTest, CompositeAndGenericMatrix) {
  SkvHandle* g = New(PUB_GROUP);
  // Different numbers on each axis, so that mixed-up elements would show. The scale acts before
  // the translation, which is why 1, 2, 3 arrive in the composite without being doubled.
  const float t[3] = {1, 2, 3};
  const float s[3] = {2, 2, 2};
  ASSERT_EQ(transformable_setTranslation(g, t), 0u);
  ASSERT_EQ(transformable_setScale(g, s), 0u);
  SkvHandle* out = New(PUB_TRANSFORM);
  ASSERT_EQ(transformable_getCompositeTransform(g, out), 0u);
  // Refers into the Transform behind out, so out has to stay unchanged for as long as m is used.
  const CkvMatrix& m = CkvTransform::fromHandle(out)->matrix();
  EXPECT_EQ(m.m[0], 2.0f);
  EXPECT_EQ(m.m[5], 2.0f);
  EXPECT_EQ(m.m[10], 2.0f);
  EXPECT_EQ(m.m[12], 1.0f);
  EXPECT_EQ(m.m[13], 2.0f);
  EXPECT_EQ(m.m[14], 3.0f);
  EXPECT_EQ(m.classification, 3u);
  // The cached composite agrees with the one built on request.
  const CkvMatrix& cached = Of(g)->composite();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(cached.m[i], m.m[i]) << i;

  // A projective matrix is refused for a node and taken by a texture.
  SkvHandle* projective = New(PUB_TRANSFORM);
  // The bottom row 0 0 1 0 makes w take the value of z, which no affine matrix does.
  const float rows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0};
  ASSERT_EQ(transform_setMatrix(projective, 16, rows), 0u);
  EXPECT_EQ(transformable_setTransform(g, projective), R_ARGUMENT);
  SkvHandle* texture = New(PUB_TEXTURE2D);
  EXPECT_EQ(transformable_setTransform(texture, projective), 0u);
  SkvHandle* read = New(PUB_TRANSFORM);
  ASSERT_EQ(transformable_getTransform(texture, read), 0u);
  // Row 3, column 2 is element 14 by rows and 2 * 4 + 3 = 11 by columns.
  EXPECT_EQ(CkvTransform::fromHandle(read)->matrix().m[11], 1.0f);
  // Null returns the generic matrix to the identity.
  EXPECT_EQ(transformable_setTransform(texture, nullptr), 0u);
  ASSERT_EQ(transformable_getTransform(texture, read), 0u);
  ExpectMatrixNear(CkvTransform::fromHandle(read)->matrix().m, kIdentity, 0.0f);
  EXPECT_EQ(transformable_getTransform(texture, nullptr), R_NULL);
  EXPECT_EQ(transformable_getCompositeTransform(texture, nullptr), R_NULL);
}

TEST_F(TransformableTest, DuplicateCopiesTheComponents) {
  SkvHandle* g = New(PUB_GROUP);
  const float t[3] = {4, 5, 6};
  ASSERT_EQ(transformable_setTranslation(g, t), 0u);
  SkvHandle* affine = New(PUB_TRANSFORM);
  // A shear cannot be made from a single translation, rotation and scale, so it has to travel in
  // the generic matrix. Together with the translation, both parts of the group's state are
  // covered.
  const float shear[16] = {1, 0.5f, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ASSERT_EQ(transform_setMatrix(affine, 16, shear), 0u);
  ASSERT_EQ(transformable_setTransform(g, affine), 0u);
  SkvHandle* copy = nullptr;
  ASSERT_EQ(object3d_duplicate(g, &copy), 0u);
  Keep(copy);
  SkvHandle* a = New(PUB_TRANSFORM);
  SkvHandle* b = New(PUB_TRANSFORM);
  transformable_getCompositeTransform(g, a);
  transformable_getCompositeTransform(copy, b);
  ExpectMatrixNear(CkvTransform::fromHandle(b)->matrix().m, CkvTransform::fromHandle(a)->matrix().m, 0.0f);
  // The copy's matrix is its own.
  transformable_setTransform(g, nullptr);
  transformable_getTransform(copy, b);
  EXPECT_EQ(CkvTransform::fromHandle(b)->matrix().m[4], 0.5f);
}

TEST_F(TransformTest, TransformsTheRawComponentsOfAVertexArray) {
  SkvHandle* t = New(PUB_TRANSFORM);
  const float by10[3] = {10, 0, 0};
  ASSERT_EQ(transform_postTranslate(t, by10), 0u);
  SkvHandle* flat = New(29);
  // Two vertices of two components, each two bytes wide, to match the 16-bit values set below.
  ASSERT_EQ(vertexarray_initialize(flat, 2, 2, 2), 0u);
  const int16_t xy[4] = {1, 2, -3, 4};
  ASSERT_EQ(vertexarray_set16(flat, 0, 2, 4, xy), 0u);
  float out[8];
  // The output takes four floats a vertex, so 2 * 4 = 8. The last argument becomes w: with 0 the
  // translation drops out, and the missing z is filled with 0.
  ASSERT_EQ(transform_transform(t, flat, 8, out, 0), 0u);
  const float noTranslation[8] = {1, 2, 0, 0, -3, 4, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], noTranslation[i]) << i;
  // With w = 1 the translation counts, so x becomes 1 + 10 = 11.
  ASSERT_EQ(transform_transform(t, flat, 8, out, 1), 0u);
  EXPECT_EQ(out[0], 11.0f);
  EXPECT_EQ(out[3], 1.0f);

  // One float fewer than the two vertices need.
  EXPECT_EQ(transform_transform(t, flat, 7, out, 1), R_ARGUMENT);
  EXPECT_EQ(transform_transform(t, nullptr, 8, out, 1), R_NULL);
  EXPECT_EQ(transform_transform(t, flat, 8, nullptr, 1), R_NULL);
  // A valid handle of the wrong class gives R_ARGUMENT, where a null one gives R_NULL.
  EXPECT_EQ(transform_transform(t, t, 8, out, 1), R_ARGUMENT);
  SkvHandle* quad = New(29);
  // An array with four components is refused, as it already fills the place where the w argument
  // would go.
  ASSERT_EQ(vertexarray_initialize(quad, 1, 4, 1), 0u);
  EXPECT_EQ(transform_transform(t, quad, 8, out, 1), R_ARGUMENT);
}
