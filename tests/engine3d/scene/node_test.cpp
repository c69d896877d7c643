// Scene-graph nodes, groups and worlds, and node alignment, through the C
// interface.
#include <cmath>

#include "SceneGraphFixture.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvFog.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvLight.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvFamilySupport.h"
#include "engine3d/scene/CkvTransform.h"

namespace {
// Unwraps a handle to the C++ node behind it, for state the tests read directly, such as the depth
// or the alignment record.
CkvNode* NodeOf(SkvHandle* h) { return CkvNode::fromHandle(h); }

// Replaces the node's translation and does not add to it: DeepChainsPairUpByWalking relies on this
// when a step of 1 becomes 11. ASSERT_EQ returns from this helper alone, so the calling test goes
// on after a failure.
void Translate(SkvHandle* node, float x, float y, float z) {
  const float t[3] = {x, y, z};
  ASSERT_EQ(transformable_setTranslation(node, t), 0u);
}

// Where the transform maps a point.
std::vector<float> Map(SkvHandle* transform, float x, float y, float z) {
  // The w of 1 makes the translation count. The call overwrites the four floats, so p then holds
  // the mapped point.
  std::vector<float> p = {x, y, z, 1};
  EXPECT_EQ(transform_transformPoints(transform, 4, p.data()), 0u);
  return p;
}

// The node's axis (column c of its composite transform).
CkvVector3D Axis(SkvHandle* node, int c) {
  // Columns lie one after another in m, four floats each: c = 2 reads m[8], m[9] and m[10]. The
  // same layout puts the x translation at m[12].
  const CkvMatrix& m = NodeOf(node)->composite();
  return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]};
}

void ExpectVectorNear(const CkvVector3D& v, float x, float y, float z, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-4f) << what;
  EXPECT_NEAR(v.y, y, 1e-4f) << what;
  EXPECT_NEAR(v.z, z, 1e-4f) << what;
}
}  // namespace

class NodeTest : public SceneGraphFixture {
protected:
  // Creates an object and attaches it, so parent has to be a group or a world. The check is EXPECT
  // because ASSERT needs a function returning void.
  SkvHandle* Child(SkvHandle* parent, int32_t publicId) {
    SkvHandle* c = New(publicId);
    EXPECT_EQ(group_addChild(parent, c), 0u);
    return c;
  }
};

TEST_F(NodeTest, FreshNodeAndAlphaLimits) {
  SkvHandle* g = New(PUB_GROUP);
  float alpha = 0;
  int32_t scope = 0;
  uint8_t rendering = 0, picking = 0;
  node_getAlphaFactor(g, &alpha);
  node_getScope(g, &scope);
  node_isRenderingEnabled(g, &rendering);
  node_isPickingEnabled(g, &picking);
  EXPECT_EQ(alpha, 1.0f);
  EXPECT_EQ(scope, -1);
  EXPECT_EQ(rendering, 1);
  EXPECT_EQ(picking, 1);
  // Axes 147 (Y) and 148 (Z) can be aligned and start with target 144, NONE. X, 146, is a valid
  // target but not an axis to ask about, as the call after the loop shows.
  for (int32_t axis : {147, 148}) {
    int32_t target = 0;
    EXPECT_EQ(node_getAlignmentTarget(g, axis, &target), 0u);
    EXPECT_EQ(target, 144);
  }
  int32_t target = 0;
  EXPECT_EQ(node_getAlignmentTarget(g, 146, &target), R_ARGUMENT);

  // The rows run in order on one node: the third stores 0.25, and the refused values after it must
  // leave that alone. nextafter gives the smallest float above 1, which pins the upper limit as
  // inclusive. NaN has a result of its own.
  const struct {
    float value;
    uint32_t result;
    float after;
  } cases[] = {
      {0.0f, 0, 0.0f},
      {1.0f, 0, 1.0f},
      {0.25f, 0, 0.25f},
      {std::nextafter(1.0f, 2.0f), R_ARGUMENT, 0.25f},
      {-0.5f, R_ARGUMENT, 0.25f},
      {NAN, R_FLOAT, 0.25f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(node_setAlphaFactor(g, c.value), c.result) << c.value;
    node_getAlphaFactor(g, &alpha);
    EXPECT_EQ(alpha, c.after) << c.value;
  }
}

TEST_F(NodeTest, TransformBetweenNodes) {
  SkvHandle* world = New(PUB_WORLD);
  Translate(world, 100, 0, 0);  // a root's own transform never counts
  SkvHandle* group = Child(world, PUB_GROUP);
  Translate(group, 0, 0, 5);
  SkvHandle* a = Child(group, PUB_GROUP);
  Translate(a, 1, 0, 0);
  SkvHandle* b = Child(world, PUB_CAMERA);
  Translate(b, 0, 2, 0);
  SkvHandle* out = New(PUB_TRANSFORM);
  // 9 is neither false nor true, so a call that left found unwritten would show.
  uint8_t found = 9;

  struct Case {
    const char* what;
    SkvHandle* from;
    SkvHandle* to;
    float expected[3];  // where the origin of from lands
  };
  // Going up adds translations, going down subtracts them. From a to b: a's origin is (1, 0, 5)
  // seen from the world, and taking off b's (0, 2, 0) leaves (1, -2, 5).
  const Case cases[] = {
      {"to itself", a, a, {0, 0, 0}},
      {"to the world", a, world, {1, 0, 5}},
      {"to its parent", a, group, {1, 0, 0}},
      {"parent to child", group, a, {-1, 0, 0}},
      {"across branches", a, b, {1, -2, 5}},
      {"world to a node", world, a, {-1, 0, -5}},
  };
  for (const Case& c : cases) {
    found = 9;
    ASSERT_EQ(node_getTransformTo(c.from, c.to, out, &found), 0u) << c.what;
    EXPECT_EQ(found, 1) << c.what;
    const std::vector<float> p = Map(out, 0, 0, 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], c.expected[i], 1e-5f) << c.what << " component " << i;
  }

  // Another tree: false, and the caller's transform is left as it was.
  SkvHandle* stranger = New(PUB_GROUP);
  // The 7 marks the output transform, so a partial result written before the trees prove different
  // would show. The call still returns 0, so callers must look at found before they use the
  // transform.
  const float move[3] = {7, 7, 7};
  transform_setIdentity(out);
  transform_postTranslate(out, move);
  ASSERT_EQ(node_getTransformTo(a, stranger, out, &found), 0u);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(Map(out, 0, 0, 0)[0], 7.0f);
  ASSERT_EQ(node_getTransformTo(stranger, world, out, &found), 0u);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(Map(out, 0, 0, 0)[0], 7.0f);

  EXPECT_EQ(node_getTransformTo(a, nullptr, out, &found), R_NULL);
  EXPECT_EQ(node_getTransformTo(a, b, nullptr, &found), R_NULL);

  // A chain that cannot be inverted is the singular error.
  const float flat[3] = {1, 1, 0};
  // The setter accepts a flat scale; the error comes when the path down to b needs the inverse of
  // a matrix with determinant 0. b stays flat, so this comes after the other checks that use it.
  ASSERT_EQ(transformable_setScale(b, flat), 0u);
  EXPECT_EQ(node_getTransformTo(a, b, out, &found), R_ARITHMETIC);
}

TEST_F(NodeTest, DeepChainsPairUpByWalking) {
  SkvHandle* root = New(PUB_GROUP);
  SkvHandle* node = root;
  SkvHandle* at100 = nullptr;
  for (int i = 0; i < 300; ++i) {
    node = Child(node, PUB_GROUP);
    Translate(node, 1, 0, 0);
    // Step i = 99 makes the hundredth child, at depth 100. The last node is at depth 300 and each
    // step moves by 1, so 200 is the x expected below.
    if (i == 99) at100 = node;
  }
  EXPECT_EQ(NodeOf(node)->getDepth(), 300);
  SkvHandle* out = New(PUB_TRANSFORM);
  uint8_t found = 0;
  ASSERT_EQ(node_getTransformTo(node, at100, out, &found), 0u);
  EXPECT_EQ(found, 1);
  EXPECT_NEAR(Map(out, 0, 0, 0)[0], 200.0f, 1e-3f);
  ASSERT_EQ(node_getTransformTo(node, root, out, &found), 0u);
  EXPECT_NEAR(Map(out, 0, 0, 0)[0], 300.0f, 1e-3f);
  // The cached world transform follows a change high up the chain.
  EXPECT_NEAR(NodeOf(node)->getWorldTransform().m[12], 300.0f, 1e-3f);
  // The read above has filled the cache, so this change has to reach a node 200 levels further
  // down. One step of 1 becomes 11: 299 + 11 = 310.
  Translate(at100, 11, 0, 0);
  EXPECT_NEAR(NodeOf(node)->getWorldTransform().m[12], 310.0f, 1e-3f);
}

TEST_F(NodeTest, AddingAndRemovingChildren) {
  SkvHandle* world = New(PUB_WORLD);
  SkvHandle* group = Child(world, PUB_GROUP);
  SkvHandle* inner = Child(group, PUB_GROUP);
  SkvHandle* light = Child(group, PUB_LIGHT);
  SkvHandle* other = New(PUB_GROUP);
  SkvHandle* owned = Child(other, PUB_CAMERA);
  // A node may not go under itself or a descendant, which would close a cycle, and one with
  // another parent has to be removed there first. Adding a child again succeeds without listing it
  // twice, so the count afterwards is still 2.
  const struct {
    const char* what;
    SkvHandle* parent;
    SkvHandle* child;
    uint32_t result;
  } cases[] = {
      {"itself", group, group, R_ARGUMENT},
      {"its parent", inner, group, R_ARGUMENT},
      {"the root", inner, world, R_ARGUMENT},
      {"a world into a plain group", other, New(PUB_WORLD), R_ARGUMENT},
      {"a child of another group", group, owned, R_ARGUMENT},
      {"null", group, nullptr, R_NULL},
      {"a transform", group, New(PUB_TRANSFORM), R_ARGUMENT},
      {"already its child", group, inner, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(group_addChild(c.parent, c.child), c.result) << c.what;
  int32_t count = 0;
  group_getChildCount(group, &count);
  EXPECT_EQ(count, 2);
  SkvHandle* first = nullptr;
  ASSERT_EQ(group_getChild(group, 0, &first), 0u);
  EXPECT_TRUE(Same(Keep(first), inner));
  SkvHandle* none = nullptr;
  // With two children the valid indexes are 0 and 1, so both neighbours of that range are tried.
  EXPECT_EQ(group_getChild(group, -1, &none), R_RANGE);
  EXPECT_EQ(group_getChild(group, 2, &none), R_RANGE);
  SkvHandle* parent = nullptr;
  ASSERT_EQ(node_getParent(light, &parent), 0u);
  EXPECT_TRUE(Same(Keep(parent), group));

  // Removing a node that is no child changes nothing; a pinned child stays.
  EXPECT_EQ(group_removeChild(group, owned), 0u);
  EXPECT_EQ(group_removeChild(group, nullptr), 0u);
  // While the pin is set the group refuses to let the child go, so it has to be cleared before the
  // removal below can work.
  NodeOf(inner)->setPinned(true);
  EXPECT_EQ(group_removeChild(group, inner), R_ARGUMENT);
  NodeOf(inner)->setPinned(false);
  EXPECT_EQ(group_removeChild(group, inner), 0u);
  group_getChildCount(group, &count);
  EXPECT_EQ(count, 1);
  // Detached, the node is a root again and can join another tree.
  ASSERT_EQ(node_getParent(inner, &parent), 0u);
  // parent still held the handle from the earlier query, so null here proves that the output is
  // written for a root too.
  EXPECT_EQ(parent, nullptr);
  EXPECT_EQ(NodeOf(inner)->getDepth(), 0);
  EXPECT_EQ(group_addChild(other, inner), 0u);
  EXPECT_EQ(NodeOf(inner)->getDepth(), 1);
}

TEST_F(NodeTest, WorldLightListSkipsDisabledSubtrees) {
  SkvHandle* world = New(PUB_WORLD);
  SkvHandle* hidden = Child(world, PUB_GROUP);
  SkvHandle* light = Child(hidden, PUB_LIGHT);
  CkvWorld* w = static_cast<CkvWorld*>(NodeOf(world));
  EXPECT_EQ(w->getLights().count(), 1);
  // The light itself stays enabled; disabling a group above it is enough to take it off the list.
  node_setRenderingEnable(hidden, 0);
  EXPECT_EQ(w->getLights().count(), 0);
  node_setRenderingEnable(hidden, 1);
  ASSERT_EQ(w->getLights().count(), 1);
  EXPECT_EQ(static_cast<CkvNode*>(w->getLights()[0]), NodeOf(light));
  // Moving a light out of the world removes it; a disabled light is not gathered.
  SkvHandle* second = Child(world, PUB_LIGHT);
  EXPECT_EQ(w->getLights().count(), 2);
  node_setRenderingEnable(second, 0);
  EXPECT_EQ(w->getLights().count(), 1);
  EXPECT_EQ(group_removeChild(hidden, light), 0u);
  // light has left the tree, and second is still a child of the world but disabled, so nothing
  // remains.
  EXPECT_EQ(w->getLights().count(), 0);
}

TEST_F(NodeTest, DuplicatingAWorldRemapsItsCamera) {
  SkvHandle* world = New(PUB_WORLD);
  SkvHandle* group = Child(world, PUB_GROUP);
  SkvHandle* camera = Child(group, PUB_CAMERA);
  SkvHandle* background = New(PUB_BACKGROUND);
  ASSERT_EQ(world_setActiveCamera(world, camera), 0u);
  ASSERT_EQ(world_setBackground(world, background), 0u);
  // The user ID goes along into the copy, so a search for 77 finds the copied camera wherever it
  // sits.
  object3d_setUserID(camera, 77);

  SkvHandle* copy = nullptr;
  ASSERT_EQ(object3d_duplicate(world, &copy), 0u);
  Keep(copy);
  SkvHandle* copyCamera = nullptr;
  ASSERT_EQ(world_getActiveCamera(copy, &copyCamera), 0u);
  Keep(copyCamera);
  ASSERT_NE(copyCamera, nullptr);
  // The camera is a descendant and is copied with the world, so the active camera must become that
  // copy. The background is not in the tree and is shared with the original.
  EXPECT_FALSE(Same(copyCamera, camera));
  SkvHandle* found = nullptr;
  ASSERT_EQ(object3d_find(copy, 77, &found), 0u);
  EXPECT_TRUE(Same(Keep(found), copyCamera));
  SkvHandle* copyBackground = nullptr;
  ASSERT_EQ(world_getBackground(copy, &copyBackground), 0u);
  EXPECT_TRUE(Same(Keep(copyBackground), background));

  // A camera outside the world has no copy: the duplicate has no active camera.
  SkvHandle* outside = New(PUB_CAMERA);
  // The setter accepts a camera outside the tree; the difference shows when the world is
  // duplicated.
  ASSERT_EQ(world_setActiveCamera(world, outside), 0u);
  ASSERT_EQ(object3d_duplicate(world, &copy), 0u);
  Keep(copy);
  ASSERT_EQ(world_getActiveCamera(copy, &copyCamera), 0u);
  EXPECT_EQ(copyCamera, nullptr);
  EXPECT_EQ(world_setActiveCamera(world, nullptr), R_NULL);

  // A world without camera or background still names both reference slots.
  SkvHandle* bare = New(PUB_WORLD);
  // An unset slot keeps its place in the numbering, so code that walks the references must stop at
  // KV_REF_END and not at a null object.
  EXPECT_EQ(NodeOf(bare)->getReference(0).kind, KV_REF_OBJECT);
  EXPECT_EQ(NodeOf(bare)->getReference(0).object, nullptr);
  EXPECT_EQ(NodeOf(bare)->getReference(1).object, nullptr);
  EXPECT_EQ(NodeOf(bare)->getReference(2).kind, KV_REF_END);
}

TEST_F(NodeTest, AlignmentRecords) {
  SkvHandle* group = New(PUB_GROUP);
  SkvHandle* a = Child(group, PUB_GROUP);
  SkvHandle* r = Child(group, PUB_CAMERA);
  // A row gives the Z reference and target, then those for Y. One node may serve both axes if the
  // targets differ; with the same target, Z and Y would have to point the same way. The accepted
  // row stands last because the queries below read the record it leaves.
  const struct {
    const char* what;
    SkvHandle* z;
    int32_t zTarget;
    SkvHandle* y;
    int32_t yTarget;
    uint32_t result;
  } cases[] = {
      {"one node, both X_AXIS", r, 146, r, 146, R_ARGUMENT},
      {"itself", a, 145, nullptr, 144, R_ARGUMENT},
      {"target out of range", nullptr, 149, nullptr, 144, R_ARGUMENT},
      {"one node, X and Y", r, 146, r, 147, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(node_setAlignment(a, c.z, c.zTarget, c.y, c.yTarget), c.result) << c.what;
  int32_t target = 0;
  node_getAlignmentTarget(a, 148, &target);
  EXPECT_EQ(target, 146);
  SkvHandle* ref = nullptr;
  ASSERT_EQ(node_getAlignmentReference(a, 147, &ref), 0u);
  EXPECT_TRUE(Same(Keep(ref), r));
  // Null references and NONE targets remove the record.
  ASSERT_EQ(node_setAlignment(a, nullptr, 144, nullptr, 144), 0u);
  EXPECT_EQ(NodeOf(a)->alignment(), nullptr);
}

TEST_F(NodeTest, AligningToTheCamera) {
  SkvHandle* group = New(PUB_GROUP);
  SkvHandle* camera = Child(group, PUB_CAMERA);
  Translate(camera, 10, 0, 0);
  SkvHandle* n = Child(group, PUB_GROUP);
  Translate(n, 0, 0, 0);

  // ORIGIN: the Z axis turns towards the camera, and aligning again keeps it.
  ASSERT_EQ(node_setAlignment(n, nullptr, 145, nullptr, 144), 0u);
  // With a null reference and target 145, the node passed to node_align is the reference. It lies
  // at (10, 0, 0) and n at the origin, so Z becomes (1, 0, 0).
  ASSERT_EQ(node_align(n, camera), 0u);
  ExpectVectorNear(Axis(n, 2), 1, 0, 0, "z towards the camera");
  const CkvQuaternion first = NodeOf(n)->getOrientation();
  // The compare is exact: if a second alignment changed the values, a node aligned again and again
  // would drift.
  ASSERT_EQ(node_align(n, camera), 0u);
  const CkvQuaternion again = NodeOf(n)->getOrientation();
  EXPECT_EQ(first.x, again.x);
  EXPECT_EQ(first.y, again.y);
  EXPECT_EQ(first.z, again.z);
  EXPECT_EQ(first.w, again.w);

  // Z_AXIS: parallel to the camera's Z axis.
  const float tilt[4] = {90, 1, 0, 0};
  // A quarter turn about x sends the camera's z axis to (0, -1, 0) and its y axis to (0, 0, 1),
  // from which the expected vectors below follow.
  ASSERT_EQ(transformable_setOrientation(camera, tilt), 0u);
  ASSERT_EQ(node_setAlignment(n, camera, 148, nullptr, 144), 0u);
  ASSERT_EQ(node_align(n, nullptr), 0u);
  ExpectVectorNear(Axis(n, 2), 0, -1, 0, "z along the camera's z");

  // Both axes from the one camera: Z towards it, Y along its Y, orthonormal.
  ASSERT_EQ(node_setAlignment(n, camera, 145, camera, 147), 0u);
  // Z is (1, 0, 0), and Y, (0, 0, 1), is already at right angles to it, so neither has to give
  // way. X is Y cross Z, which is (0, 1, 0).
  ASSERT_EQ(node_align(n, nullptr), 0u);
  ExpectVectorNear(Axis(n, 2), 1, 0, 0, "z towards the camera");
  ExpectVectorNear(Axis(n, 1), 0, 0, 1, "y along the camera's y");
  ExpectVectorNear(Axis(n, 0), 0, 1, 0, "x completes the frame");

  // A reference from another tree, and a node without a parent.
  SkvHandle* stranger = New(PUB_CAMERA);
  EXPECT_EQ(node_align(n, stranger), R_ARGUMENT);
  // Setting an alignment to a node of another tree is accepted; it is node_align that fails, as
  // stranger has no parent.
  ASSERT_EQ(node_setAlignment(stranger, camera, 145, nullptr, 144), 0u);
  EXPECT_EQ(node_align(stranger, nullptr), R_STATE);
}

TEST_F(NodeTest, DestroyedReferenceIsNeverHandedOut) {
  SkvHandle* group = New(PUB_GROUP);
  SkvHandle* n = Child(group, PUB_GROUP);
  SkvHandle* doomed = nullptr;
  // Created directly and released by hand below, because the test has to decide when the last
  // handle goes.
  ASSERT_EQ(velmor_createObject(PUB_CAMERA, &doomed), 0u);
  ASSERT_EQ(group_addChild(group, doomed), 0u);
  ASSERT_EQ(node_setAlignment(n, doomed, 145, doomed, 147), 0u);
  ASSERT_EQ(node_align(n, nullptr), 0u);

  // The reference node goes: its last references are the group's and the handle.
  ASSERT_EQ(group_removeChild(group, doomed), 0u);
  // The alignment record does not count as an owner, so this release destroys the camera although
  // n still names it for both axes.
  velmorhandle_Release(doomed);
  EXPECT_EQ(node_align(n, nullptr), R_STATE);
  for (int32_t axis : {147, 148}) {
    // The address 1 is just a mark that must be replaced by null, with success as the result.
    SkvHandle* ref = reinterpret_cast<SkvHandle*>(1);
    EXPECT_EQ(node_getAlignmentReference(n, axis, &ref), 0u);
    EXPECT_EQ(ref, nullptr);
  }
  int32_t target = 0;
  node_getAlignmentTarget(n, 148, &target);
  EXPECT_EQ(target, 145);
  // Setting the alignment again clears the marker.
  SkvHandle* camera = Child(group, PUB_CAMERA);
  Translate(camera, 0, 5, 0);
  // n is still at the origin and the new camera at (0, 5, 0), so Z must come out as (0, 1, 0).
  ASSERT_EQ(node_setAlignment(n, camera, 145, nullptr, 144), 0u);
  EXPECT_EQ(node_align(n, nullptr), 0u);
  ExpectVectorNear(Axis(n, 2), 0, 1, 0, "z towards the new camera");
}

TEST_F(NodeTest, DuplicateKeepsAlignmentInsideTheCopy) {
  SkvHandle* group = New(PUB_GROUP);
  SkvHandle* target = Child(group, PUB_CAMERA);
  SkvHandle* n = Child(group, PUB_GROUP);
  SkvHandle* outside = New(PUB_CAMERA);
  // The reference inside the duplicated group must move to the copied camera, the one outside must
  // keep naming the original node. A world's active camera differs: it is dropped when it lies
  // outside.
  ASSERT_EQ(node_setAlignment(n, target, 145, outside, 147), 0u);
  SkvHandle* copy = nullptr;
  ASSERT_EQ(object3d_duplicate(group, &copy), 0u);
  Keep(copy);
  SkvHandle* copyTarget = nullptr;
  SkvHandle* copyN = nullptr;
  ASSERT_EQ(group_getChild(copy, 0, &copyTarget), 0u);
  ASSERT_EQ(group_getChild(copy, 1, &copyN), 0u);
  Keep(copyTarget);
  Keep(copyN);
  SkvHandle* z = nullptr;
  SkvHandle* y = nullptr;
  ASSERT_EQ(node_getAlignmentReference(copyN, 148, &z), 0u);
  ASSERT_EQ(node_getAlignmentReference(copyN, 147, &y), 0u);
  EXPECT_TRUE(Same(Keep(z), copyTarget));
  EXPECT_TRUE(Same(Keep(y), outside));
}

TEST_F(NodeTest, InterfaceTablesHoldTheOperationsInSlotOrder) {
  // A derived class continues after its base: group_addChild keeps slot 48 in a world, whose own
  // operations begin at 52, after the group's 51. Siblings reuse numbers, so group, camera and
  // light differ at 46. An operation added to a base would shift the slots of the classes built on
  // it.
  const struct {
    int32_t publicId;
    int32_t slot;
    TkvOperation operation;
  } slots[] = {
      {PUB_TRANSFORM, 3, kvOp(&transform_initializeCopy)},
      {PUB_TRANSFORM, 16, kvOp(&transform_transpose)},
      {PUB_GROUP, 18, kvOp(&object3d_duplicate)},
      {PUB_GROUP, 19, kvOp(&transformable_getTranslation)},
      {PUB_GROUP, 31, kvOp(&transformable_setTransform)},
      {PUB_GROUP, 32, kvOp(&node_getParent)},
      {PUB_GROUP, 41, kvOp(&node_getTransformTo)},
      {PUB_GROUP, 45, kvOp(&node_align)},
      {PUB_GROUP, 46, kvOp(&group_getChildCount)},
      {PUB_GROUP, 51, kvOp(&group_pickCamera)},
      {PUB_WORLD, 48, kvOp(&group_addChild)},
      {PUB_WORLD, 52, kvOp(&world_getActiveCamera)},
      {PUB_WORLD, 55, kvOp(&world_setBackground)},
      {PUB_CAMERA, 46, kvOp(&camera_getProjectionParams)},
      {PUB_CAMERA, 50, kvOp(&camera_setPerspective)},
      {PUB_LIGHT, 46, kvOp(&light_getMode)},
      {PUB_LIGHT, 59, kvOp(&light_setAttenuation)},
      {PUB_FOG, 19, kvOp(&fog_getColor)},
      {PUB_FOG, 27, kvOp(&fog_setLinear)},
      {PUB_BACKGROUND, 22, kvOp(&background_setImage)},
      {PUB_BACKGROUND, 34, kvOp(&background_setCrop)},
  };
  for (const auto& s : slots) {
    SkvHandle* h = New(s.publicId);
    EXPECT_EQ(Slot(h, s.slot), s.operation) << "class " << s.publicId << " slot " << s.slot;
  }
}

TEST_F(NodeTest, DuplicateUnderAllocationFailureLeavesNothingBehind) {
  SkvHandle* world = New(PUB_WORLD);
  SkvHandle* group = Child(world, PUB_GROUP);
  SkvHandle* camera = Child(group, PUB_CAMERA);
  SkvHandle* light = Child(world, PUB_LIGHT);
  Translate(camera, 1, 2, 3);
  const float quarter[4] = {90, 0, 1, 0};
  ASSERT_EQ(transformable_setOrientation(light, quarter), 0u);
  // The alignment, the active camera and the user parameter give the copy references to remap and
  // more steps that can fail.
  ASSERT_EQ(node_setAlignment(light, camera, 145, nullptr, 144), 0u);
  ASSERT_EQ(world_setActiveCamera(world, camera), 0u);
  object3d_setUserParameter(group, 5, 3, reinterpret_cast<const uint8_t*>("abc"));
  // A first copy, so that the handle and table blocks exist before counting.
  SkvHandle* copy = nullptr;
  ASSERT_EQ(object3d_duplicate(world, &copy), 0u);
  velmorhandle_Release(copy);

  bool succeeded = false;
  int failures = 0;
  for (int64_t k = 0; k < 200 && !succeeded; ++k) {
    const int64_t live = engine_harness::g_live;
    // g_allocations counts on across calls, so adding k aims at allocation k of the coming
    // duplicate, counted from 0. The next round fails one step later, until the copy gets through.
    engine_harness::g_failAt = engine_harness::g_allocations + k;
    copy = nullptr;
    const uint32_t result = object3d_duplicate(world, &copy);
    // Disarmed at once, so that the release and the checks cannot meet the planned failure.
    engine_harness::g_failAt = -1;
    if (result == 0) {
      succeeded = true;
      velmorhandle_Release(copy);
    } else {
      ++failures;
      EXPECT_EQ(result, 0x10001u) << "failing allocation " << k;
      EXPECT_EQ(copy, nullptr);
    }
    // This holds for both branches: a failed copy must have freed its partial tree by itself, a
    // successful one is freed by the release above.
    EXPECT_EQ(engine_harness::g_live, live) << "failing allocation " << k;
  }
  EXPECT_TRUE(succeeded);
  EXPECT_GT(failures, 10);  // every block of the copy was tried
}
