// Picking through the C interface: rays in a group's coordinates and through a
// camera's viewport against meshes (culling, scope, enables, submeshes, texture
// coordinates and normals), skinned meshes and scaled sprites, and the
// rayintersection family.
#include <cmath>

#include "QuadSceneFixture.h"
#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/geometry/CkvSkinnedMesh.h"
#include "engine3d/geometry/CkvTriangleStripArray.h"
#include "engine3d/geometry/CkvVertexArray.h"
#include "engine3d/geometry/CkvVertexBuffer.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvRayIntersection.h"
#include "engine3d/scene/CkvSprite.h"

namespace {
enum : int32_t {
  PUB_RAY_INTERSECTION = 21,
  PUB_SKINNED_MESH = 22,
  PUB_SPRITE = 23,
};
}  // namespace

class PickingTest : public QuadSceneFixture {
protected:
  // A square of side 2 around the origin in the x-y plane, counter-clockwise
  // seen from +z, stored at twice its size with scale 0.5; texture coordinates
  // run from (0, 0) at the lower left to (1, 1) at the upper right.
  SkvHandle* QuadBuffer() {
    SkvHandle* vb = New(PUB_VERTEX_BUFFER);
    const float bias[3] = {0, 0, 0};
    EXPECT_EQ(vertexbuffer_setPositions(vb, QuadPositions(2), 0.5f, 3, bias), 0u);
    EXPECT_EQ(vertexbuffer_setTexCoords(vb, 0, QuadTexCoords(), 1.0f, 2, bias), 0u);
    return vb;
  }
  SkvHandle* Appearance() { return New(PUB_APPEARANCE); }
  // A quad mesh at depth z, a child of parent.
  SkvHandle* Quad(SkvHandle* parent, float z, SkvHandle* appearance) {
    SkvHandle* mesh = New(PUB_MESH);
    EXPECT_EQ(mesh_initializeSingleSubmesh(mesh, QuadBuffer(), Strip(), appearance), 0u);
    const float t[3] = {0, 0, z};
    EXPECT_EQ(transformable_setTranslation(mesh, t), 0u);
    EXPECT_EQ(group_addChild(parent, mesh), 0u);
    return mesh;
  }
  SkvHandle* Camera(SkvHandle* parent) {
    SkvHandle* camera = New(PUB_CAMERA);
    EXPECT_EQ(camera_setPerspective(camera, 90, 1, 1, 100), 0u);
    EXPECT_EQ(group_addChild(parent, camera), 0u);
    return camera;
  }
  // pickNode: 1 hit, 0 miss, or the failure result plus 10.
  uint32_t PickNode(SkvHandle* group, SkvHandle* ri, std::vector<float> origin, std::vector<float> direction,
                    int32_t scope = -1) {
    uint8_t hit = 7;
    const uint32_t r = group_pickNode(group, scope, origin.data(), direction.data(), ri, &hit);
    return r ? r + 10 : hit;
  }
  uint32_t PickCamera(SkvHandle* group, SkvHandle* ri, float x, float y, SkvHandle* camera, int32_t scope = -1) {
    uint8_t hit = 7;
    const uint32_t r = group_pickCamera(group, scope, x, y, camera, ri, &hit);
    return r ? r + 10 : hit;
  }
  static float Distance(SkvHandle* ri) {
    float d = -1;
    rayintersection_getDistance(ri, &d);
    return d;
  }
  SkvHandle* Hit(SkvHandle* ri) {
    SkvHandle* node = nullptr;
    EXPECT_EQ(rayintersection_getIntersected(ri, &node), 0u);
    return Keep(node);
  }
  static CkvRayIntersection* Result(SkvHandle* ri) {
    return Obj<CkvRayIntersection>(ri);
  }
};

TEST_F(PickingTest, ARayThroughTheCentreHitsTheMeshInFront) {
  SkvHandle* world = New(PUB_WORLD);
  SkvHandle* far = Quad(world, -5, Appearance());
  SkvHandle* ri = New(PUB_RAY_INTERSECTION);
  EXPECT_EQ(velmor_getVLMCLSID(ri), PUB_RAY_INTERSECTION);
  // A new intersection: nothing hit, normal and direction along +z.
  EXPECT_EQ(Hit(ri), nullptr);
  float ray[6];
  ASSERT_EQ(rayintersection_getRay(ri, 6, ray), 0u);
  EXPECT_EQ(std::vector<float>(ray, ray + 6), (std::vector<float>{0, 0, 0, 0, 0, 1}));

  ASSERT_EQ(PickNode(world, ri, {0, 0, 0}, {0, 0, -1}), 1u);
  EXPECT_TRUE(Same(Hit(ri), far));
  EXPECT_FLOAT_EQ(Distance(ri), 5.0f);
  int32_t submesh = -1;
  rayintersection_getSubmeshIndex(ri, &submesh);
  EXPECT_EQ(submesh, 0);
  float n[3];
  rayintersection_getNormalX(ri, &n[0]);
  rayintersection_getNormalY(ri, &n[1]);
  rayintersection_getNormalZ(ri, &n[2]);
  EXPECT_EQ(n[0], 0.0f);
  EXPECT_EQ(n[1], 0.0f);
  EXPECT_NEAR(n[2], 1.0f, 1e-4f);
  // A direction twice as long halves the distance; the ray is reported as given.
  ASSERT_EQ(PickNode(world, ri, {0.5f, -0.5f, 0}, {0, 0, -2}), 1u);
  EXPECT_FLOAT_EQ(Distance(ri), 2.5f);
  ASSERT_EQ(rayintersection_getRay(ri, 6, ray), 0u);
  EXPECT_EQ(std::vector<float>(ray, ray + 6), (std::vector<float>{0.5f, -0.5f, 0, 0, 0, -2}));
  EXPECT_EQ(rayintersection_getRay(ri, 5, ray), R_ARGUMENT);
  EXPECT_EQ(rayintersection_getRay(ri, 6, nullptr), R_NULL);

  // Texture coordinates come from the mesh where its appearance has a texture with an image.
  float s = -1, t = -1;
  ASSERT_EQ(rayintersection_getTextureS(ri, 0, &s), 0u);
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(rayintersection_getTextureS(ri, 2, &s), R_RANGE);
  EXPECT_EQ(rayintersection_getTextureT(ri, 2, &t), R_RANGE);
  SkvHandle* image = New(PUB_IMAGE2D);
  std::vector<uint8_t> pixels(64 * 32 * 3, 0x40);
  ASSERT_EQ(image2d_initialize(image, KV_IMAGE_RGB, 64, 32, static_cast<int32_t>(pixels.size()), pixels.data()), 0u);
  SkvHandle* texture = New(PUB_TEXTURE2D);
  ASSERT_EQ(texture2d_setImage(texture, image), 0u);
  SkvHandle* textured = Appearance();
  ASSERT_EQ(appearance_setTexture(textured, 0, texture), 0u);
  // A nearer mesh in a group of its own wins over the far one.
  SkvHandle* group = New(PUB_GROUP);
  ASSERT_EQ(group_addChild(world, group), 0u);
  SkvHandle* near = Quad(group, -3, textured);
  ASSERT_EQ(PickNode(world, ri, {0.5f, -0.5f, 0}, {0, 0, -1}), 1u);
  EXPECT_TRUE(Same(Hit(ri), near));
  EXPECT_FLOAT_EQ(Distance(ri), 3.0f);
  rayintersection_getTextureS(ri, 0, &s);
  rayintersection_getTextureT(ri, 0, &t);
  EXPECT_NEAR(s, 0.75f, 1e-5f);
  EXPECT_NEAR(t, 0.25f, 1e-5f);
  rayintersection_getTextureS(ri, 1, &s);
  EXPECT_EQ(s, 0.0f);
}

TEST_F(PickingTest, BackFacesAreCulledByDefault) {
  SkvHandle* world = New(PUB_WORLD);
  SkvHandle* appearance = Appearance();
  SkvHandle* mesh = Quad(world, -5, appearance);
  SkvHandle* ri = New(PUB_RAY_INTERSECTION);
  const std::vector<float> behind = {0.25f, 0.25f, -10}, forward = {0, 0, 1};
  EXPECT_EQ(PickNode(world, ri, behind, forward), 0u);
  SkvHandle* mode = New(PUB_POLYGON_MODE);
  ASSERT_EQ(appearance_setPolygonMode(appearance, mode), 0u);
  EXPECT_EQ(PickNode(world, ri, behind, forward), 0u);  // the mode's default culls back faces too
  ASSERT_EQ(polygonmode_setCulling(mode, KV_CULL_NONE), 0u);
  ASSERT_EQ(PickNode(world, ri, behind, forward), 1u);
  EXPECT_FLOAT_EQ(Distance(ri), 5.0f);
  EXPECT_TRUE(Same(Hit(ri), mesh));
  // The reported normal is the face's, whichever side was hit.
  float nz = 0;
  rayintersection_getNormalZ(ri, &nz);
  EXPECT_NEAR(nz, 1.0f, 1e-4f);
  ASSERT_EQ(polygonmode_setCulling(mode, KV_CULL_FRONT), 0u);
  EXPECT_EQ(PickNode(world, ri, {0.25f, 0.25f, 0}, {0, 0, -1}), 0u);
  EXPECT_EQ(PickNode(world, ri, behind, forward), 1u);
  // Clockwise winding turns the front to -z.
  ASSERT_EQ(polygonmode_setCulling(mode, KV_CULL_BACK), 0u);
  ASSERT_EQ(polygonmode_setWinding(mode, KV_WINDING_CW), 0u);
  EXPECT_EQ(PickNode(world, ri, behind, forward), 1u);
  EXPECT_EQ(PickNode(world, ri, {0.25f, 0.25f, 0}, {0, 0, -1}), 0u);
}

TEST_F(PickingTest, ScopeEnablesAppearancesAndMisses) {
  SkvHandle* world = New(PUB_WORLD);
  SkvHandle* group = New(PUB_GROUP);
  ASSERT_EQ(group_addChild(world, group), 0u);
  SkvHandle* mesh = Quad(group, -5, Appearance());
  SkvHandle* ri = New(PUB_RAY_INTERSECTION);
  const std::vector<float> o = {0, 0, 0}, d = {0, 0, -1};

  node_setScope(mesh, 2);
  EXPECT_EQ(PickNode(world, ri, o, d, 1), 0u);
  EXPECT_EQ(PickNode(world, ri, o, d, 6), 1u);
  EXPECT_EQ(PickNode(world, ri, o, d, -1), 1u);
  node_setScope(mesh, -1);

  // A miss returns false and leaves the result as the last hit left it.
  EXPECT_EQ(PickNode(world, ri, {10, 0, 0}, d), 0u);
  EXPECT_EQ(PickNode(world, ri, o, {0, 0, 1}), 0u);
  EXPECT_FLOAT_EQ(Distance(ri), 5.0f);
  EXPECT_TRUE(Same(Hit(ri), mesh));
  // Without a result object only the answer is given.
  EXPECT_EQ(PickNode(world, nullptr, o, d), 1u);

  node_setRenderingEnable(group, 0);
  EXPECT_EQ(PickNode(world, ri, o, d), 1u);
  node_setPickingEnable(group, 0);
  EXPECT_EQ(PickNode(world, ri, o, d), 0u);
  node_setPickingEnable(group, 1);

  // A submesh without an appearance is not picked.
  ASSERT_EQ(mesh_setAppearance(mesh, 0, nullptr), 0u);
  EXPECT_EQ(PickNode(world, ri, o, d), 0u);

  EXPECT_EQ(PickNode(world, ri, o, {0, 0, 0}), 10u + R_ARGUMENT);
  EXPECT_EQ(PickNode(world, ri, o, {1e-6f, 0, -1e-6f}), 10u + R_ARGUMENT);
  EXPECT_EQ(PickNode(world, ri, o, {NAN, 0, 1}), 10u + R_FLOAT);
  uint8_t hit = 0;
  EXPECT_EQ(group_pickNode(world, -1, nullptr, d.data(), ri, &hit), R_NULL);
  EXPECT_EQ(group_pickNode(world, -1, o.data(), d.data(), mesh, &hit), R_ARGUMENT);
}

TEST_F(PickingTest, EqualDistancesKeepTheFirstSubmesh) {
  SkvHandle* world = New(PUB_WORLD);
  SkvHandle* mesh = New(PUB_MESH);
  SkvHandle* strips[2] = {Strip(), Strip()};
  SkvHandle* appearances[2] = {Appearance(), Appearance()};
  ASSERT_EQ(mesh_initializeMultiSubmesh(mesh, QuadBuffer(), 2, strips, 2, appearances), 0u);
  ASSERT_EQ(group_addChild(world, mesh), 0u);
  SkvHandle* ri = New(PUB_RAY_INTERSECTION);
  ASSERT_EQ(PickNode(world, ri, {0.3f, 0.2f, 4}, {0, 0, -1}), 1u);
  int32_t submesh = -1;
  rayintersection_getSubmeshIndex(ri, &submesh);
  EXPECT_EQ(submesh, 0);
  ASSERT_EQ(mesh_setAppearance(mesh, 0, nullptr), 0u);
  ASSERT_EQ(PickNode(world, ri, {0.3f, 0.2f, 4}, {0, 0, -1}), 1u);
  rayintersection_getSubmeshIndex(ri, &submesh);
  EXPECT_EQ(submesh, 1);

  // Strips that run past the vertex data are a state error, not a read beyond it.
  SkvHandle* bad = New(PUB_MESH);
  ASSERT_EQ(mesh_initializeSingleSubmesh(bad, QuadBuffer(), Strip(5), Appearance()), 0u);
  ASSERT_EQ(group_addChild(world, bad), 0u);
  EXPECT_EQ(PickNode(world, ri, {0.3f, 0.2f, 4}, {0, 0, -1}), 10u + R_STATE);
}

TEST_F(PickingTest, PickCameraThroughTheViewport) {
  SkvHandle* world = New(PUB_WORLD);
  SkvHandle* camera = Camera(world);
  SkvHandle* mesh = Quad(world, -5, Appearance());
  SkvHandle* ri = New(PUB_RAY_INTERSECTION);
  ASSERT_EQ(PickCamera(world, ri, 0.5f, 0.5f, camera), 1u);
  EXPECT_TRUE(Same(Hit(ri), mesh));
  // 0 is the near plane (1 in front of the camera), 1 the far plane (100).
  EXPECT_NEAR(Distance(ri), 4.0f / 99.0f, 1e-5f);
  float ray[6];
  ASSERT_EQ(rayintersection_getRay(ri, 6, ray), 0u);
  EXPECT_NEAR(ray[2], -1.0f, 1e-5f);
  EXPECT_NEAR(ray[5], -99.0f, 1e-3f);
  // The camera's own transform moves the ray: looking from x = 3 misses the square.
  const float aside[3] = {3, 0, 0};
  ASSERT_EQ(transformable_setTranslation(camera, aside), 0u);
  EXPECT_EQ(PickCamera(world, ri, 0.5f, 0.5f, camera), 0u);
  EXPECT_EQ(PickCamera(world, ri, 0.2f, 0.5f, camera), 1u);  // 3 - 0.6 x 5 = 0 at the square

  SkvHandle* other = New(PUB_WORLD);
  SkvHandle* stranger = Camera(other);
  EXPECT_EQ(PickCamera(world, ri, 0.5f, 0.5f, stranger), 10u + R_STATE);
  EXPECT_EQ(PickCamera(world, ri, 0.5f, 0.5f, nullptr), 10u + R_NULL);
  EXPECT_EQ(PickCamera(world, ri, 0.5f, 0.5f, mesh), 10u + R_ARGUMENT);
  SkvHandle* flat = Camera(world);
  ASSERT_EQ(camera_setParallel(flat, 2, 1, 3, 3), 0u);
  EXPECT_EQ(PickCamera(world, ri, 0.5f, 0.5f, flat), 10u + R_ARITHMETIC);
}

TEST_F(PickingTest, SkinnedMeshesArePickedWhereTheirBonesPutThem) {
  SkvHandle* world = New(PUB_WORLD);
  SkvHandle* skinned = New(PUB_SKINNED_MESH);
  SkvHandle* skeleton = New(PUB_GROUP);
  SkvHandle* bone = New(PUB_GROUP);
  ASSERT_EQ(group_addChild(skeleton, bone), 0u);
  ASSERT_EQ(skinnedmesh_initializeSingleSubmesh(skinned, QuadBuffer(), Strip(), Appearance(), skeleton), 0u);
  ASSERT_EQ(skinnedmesh_addTransform(skinned, bone, 1, 0, 4), 0u);
  const float at[3] = {0, 0, -5};
  ASSERT_EQ(transformable_setTranslation(skinned, at), 0u);
  ASSERT_EQ(group_addChild(world, skinned), 0u);
  SkvHandle* ri = New(PUB_RAY_INTERSECTION);
  ASSERT_EQ(PickNode(world, ri, {0.5f, 0, 0}, {0, 0, -1}), 1u);
  EXPECT_TRUE(Same(Hit(ri), skinned));
  EXPECT_NEAR(Distance(ri), 5.0f, 1e-3f);
  // Moving the bone moves the skin: the square now spans x 2..4.
  const float moved[3] = {3, 0, 0};
  ASSERT_EQ(transformable_setTranslation(bone, moved), 0u);
  static_cast<CkvSkinnedMesh*>(CkvNode::fromHandle(skinned))->updateSkinningFlags();
  EXPECT_EQ(PickNode(world, ri, {0.5f, 0, 0}, {0, 0, -1}), 0u);
  EXPECT_EQ(PickNode(world, ri, {3.5f, 0.5f, 0}, {0, 0, -1}), 1u);
  EXPECT_NEAR(Distance(ri), 5.0f, 1e-3f);
}

TEST_F(PickingTest, ScaledSpritesOnlyThroughACameraAndAboveTheAlphaThreshold) {
  SkvHandle* world = New(PUB_WORLD);
  SkvHandle* camera = Camera(world);
  // Two pixels: the left one transparent, the right one opaque.
  SkvHandle* image = New(PUB_IMAGE2D);
  const uint8_t rgba[8] = {255, 0, 0, 0, 0, 255, 0, 255};
  ASSERT_EQ(image2d_initialize(image, KV_IMAGE_RGBA, 2, 1, 8, rgba), 0u);
  SkvHandle* appearance = Appearance();
  SkvHandle* compositing = New(PUB_COMPOSITING_MODE);
  ASSERT_EQ(compositingmode_setAlphaThreshold(compositing, 0.5f), 0u);
  ASSERT_EQ(appearance_setCompositingMode(appearance, compositing), 0u);
  SkvHandle* sprite = New(23);
  ASSERT_EQ(sprite3d_initialize(sprite, 1, image, appearance), 0u);
  const float at[3] = {0, 0, -5};
  ASSERT_EQ(transformable_setTranslation(sprite, at), 0u);
  ASSERT_EQ(group_addChild(world, sprite), 0u);
  SkvHandle* ri = New(PUB_RAY_INTERSECTION);

  // The unit square at depth 5 spans -0.1..0.1 in device x: x 0.525 is its right half.
  ASSERT_EQ(PickCamera(world, ri, 0.525f, 0.5f, camera), 1u);
  EXPECT_TRUE(Same(Hit(ri), sprite));
  EXPECT_NEAR(Distance(ri), 4.0f / 99.0f, 1e-5f);
  float s = 0, t = 0;
  rayintersection_getTextureS(ri, 0, &s);
  rayintersection_getTextureT(ri, 0, &t);
  EXPECT_FLOAT_EQ(s, 0.75f);
  EXPECT_FLOAT_EQ(t, 0.5f);
  EXPECT_EQ(PickCamera(world, ri, 0.475f, 0.5f, camera), 0u);  // the transparent pixel
  EXPECT_EQ(PickCamera(world, ri, 0.6f, 0.5f, camera), 0u);    // beside the sprite
  ASSERT_EQ(compositingmode_setAlphaThreshold(compositing, 0.0f), 0u);
  EXPECT_EQ(PickCamera(world, ri, 0.475f, 0.5f, camera), 1u);
  // Never by a ray without a camera, never when unscaled.
  EXPECT_EQ(PickNode(world, ri, {0, 0, 0}, {0, 0, -1}), 0u);
  static_cast<CkvSprite*>(CkvNode::fromHandle(sprite))->setScaled(false);
  EXPECT_EQ(PickCamera(world, ri, 0.525f, 0.5f, camera), 0u);
}
