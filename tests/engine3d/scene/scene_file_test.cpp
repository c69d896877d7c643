// Reading the scene-graph and appearance classes from scene files: a whole World
// file through the Loader, and the checks each body's values go through.
#include "SceneBodies.h"
#include "AppSceneGraphFixture.h"
#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/loader/CkvLoader.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvFog.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvLight.h"

namespace {
// Type numbers as they stand in a scene file, given to SceneFile::Add. Tests that read a single
// body name the class by a KV_CLASS_ value instead, because Read asks the factory for the object
// and builds no file.
enum : uint8_t {
  T_APPEARANCE = 3, T_BACKGROUND = 4, T_CAMERA = 5, T_COMPOSITING = 6, T_FOG = 7, T_POLYGON = 8, T_GROUP = 9,
  T_IMAGE = 10, T_LIGHT = 12, T_MATERIAL = 13, T_TEXTURE = 17, T_WORLD = 22,
};

// Leaves everything but the user id at the defaults of NodeFields. The tests count on those
// defaults being valid: a group body made from Node(0) with no children has to read with code 0.
NodeFields Node(int32_t userId) {
  NodeFields n;
  n.userId = userId;
  return n;
}
}  // namespace

// Objects come about in two ways here. The first test builds a whole file and loads it through the
// C interface; the others use Read and Made, which feed one body straight to an object from the
// factory. Each entry of m_objects stands for one reference that TearDown gives back.
class SceneFileTest : public AppSceneGraphFixture {
protected:
  // Reads one body into a new object of the class; the objects given can be
  // referenced from index 2 on. Answers the internal code (1: body not read to its end).
  int32_t Read(int32_t classId, const mkm3g::Bytes& body, const std::vector<IkvSerializable*>& objects = {},
               IkvSerializable** keep = nullptr) {
    IkvSerializable* object = kvFactoryCreate(classId);
    EXPECT_NE(object, nullptr);
    // This reference belongs to the test. It holds the object through the read, and is then either
    // released below or handed over through keep.
    object->addRef();
    const int32_t code = ReadBody(object, body, objects);
    // With keep, the caller gets the object together with its reference whatever code the read
    // gave, so it has to be released even after a failed read.
    if (keep) *keep = object;
    else object->release();
    return code;
  }
  // For bodies that must be valid. A code other than 0 is reported but the object is still
  // returned, since a fatal ASSERT cannot be used in a function that returns a value. The caller
  // must not release the result, because m_objects does.
  IkvSerializable* Made(int32_t classId, const mkm3g::Bytes& body, const std::vector<IkvSerializable*>& objects = {}) {
    IkvSerializable* object = nullptr;
    EXPECT_EQ(Read(classId, body, objects, &object), 0);
    m_objects.push_back(object);
    return object;
  }
  // Runs even when an ASSERT ends a test early, so whatever has reached m_objects by then is
  // released. That happens before the base fixture is taken down.
  void TearDown() override {
    for (IkvSerializable* o : m_objects) o->release();
    m_objects.clear();
    AppSceneGraphFixture::TearDown();
  }
  std::vector<IkvSerializable*> m_objects;
};

TEST_F(SceneFileTest, WorldFileLoadsAndFindsEveryUserId) {
  mkm3g::SceneFile file;
  file.Header();
  file.BeginSection(mkm3g::Compression::ZLib);
  // The number after each Add is the object's index, which later bodies use to refer to it. The
  // order therefore matters: a new object put in the middle shifts the indices after it, and the
  // references below would point to the wrong objects.
  file.Add(T_IMAGE, ImageBody(10, 99, 8, 8));                        // 2
  file.Add(T_TEXTURE, TextureBody(11, 2));                           // 3
  // The threshold is written as a byte and read back as a fraction of 255, so 128 becomes about
  // 0.502.
  file.Add(T_COMPOSITING, CompositingModeBody(12, 64, 128));         // 4
  file.Add(T_POLYGON, PolygonModeBody(13, 162, 164, 169));           // 5
  file.Add(T_MATERIAL, MaterialBody(14, 20));                        // 6
  // The layer is a signed byte: 0xFE is 254, which reads as 254 - 256 = -2. The references name
  // the compositing mode (4), the polygon mode (5), the material (6) and one texture (3); a 0
  // refers to nothing.
  file.Add(T_APPEARANCE, AppearanceBody(15, 0xFE, 4, 0, 5, 6, {3}));  // 7
  BackgroundFields bg;
  bg.image = 2;
  // Elements 2 and 3 are the width and height of the crop, set here to the full 8 by 8 image.
  bg.crop[2] = bg.crop[3] = 8;
  file.Add(T_BACKGROUND, BackgroundBody(16, bg));                            // 8
  file.Add(T_CAMERA, CameraBody(Node(17), 50, {60, 1.5f, 1, 100}));          // 9
  file.Add(T_LIGHT, LightBody(Node(18), LightFields()));                     // 10
  // The light hangs below this group and not directly below the world, so finding it later shows
  // that the whole tree is searched.
  file.Add(T_GROUP, GroupBody(Node(19), {10}));                              // 11
  // The camera (9) is named twice, as a child and as the active camera, and still counts as one
  // child. The last argument is the background (8).
  file.Add(T_WORLD, WorldBody(Node(20), {9, 11}, 9, 8));                     // 12
  const mkm3g::Bytes data = file.Build();

  SkvHandle* loader = New(14);
  ASSERT_EQ(loader_loadBuffer(loader, static_cast<int32_t>(data.size()), data.data(), 0), 0u);
  // Nothing in these classes refers to an appearance (meshes and sprites do), so
  // it stands beside the world as a root of its own.
  ASSERT_EQ(loader_getRootCount(loader, nullptr), 2);
  SkvHandle* appearance = nullptr;
  SkvHandle* world = nullptr;
  // Roots come in the order of the file, so the appearance (index 7) is root 0 and the world
  // (index 12) is root 1.
  ASSERT_EQ(loader_getRoot(loader, 0, &appearance), 0u);
  ASSERT_EQ(loader_getRoot(loader, 1, &world), 0u);
  Keep(appearance);
  Keep(world);
  EXPECT_EQ(velmor_getVLMCLSID(world), PUB_WORLD);
  EXPECT_EQ(velmor_getVLMCLSID(appearance), PUB_APPEARANCE);

  // Finding by user id follows references as well as children. The image, id 10, is therefore
  // expected from both roots: the world reaches it through the background, the appearance through
  // the texture.
  const struct {
    SkvHandle* root;
    int32_t userId;
    int32_t publicClass;
  } expected[] = {
      {world, 20, PUB_WORLD},       {world, 17, PUB_CAMERA},          {world, 19, PUB_GROUP},
      {world, 18, PUB_LIGHT},       {world, 16, PUB_BACKGROUND},      {world, 10, PUB_IMAGE2D},
      {appearance, 15, PUB_APPEARANCE}, {appearance, 12, PUB_COMPOSITING_MODE}, {appearance, 13, PUB_POLYGON_MODE},
      {appearance, 14, PUB_MATERIAL}, {appearance, 11, PUB_TEXTURE2D}, {appearance, 10, PUB_IMAGE2D},
  };
  for (const auto& e : expected) {
    SkvHandle* found = nullptr;
    // Fatal on purpose: after a failed search there would be no object to ask for its class.
    ASSERT_EQ(object3d_find(e.root, e.userId, &found), 0u) << e.userId;
    Keep(found);
    EXPECT_EQ(velmor_getVLMCLSID(found), e.publicClass) << e.userId;
  }

  // The tree and the values arrived.
  SkvHandle* camera = nullptr;
  ASSERT_EQ(world_getActiveCamera(world, &camera), 0u);
  Keep(camera);
  int32_t id = 0;
  object3d_getUserID(camera, &id);
  EXPECT_EQ(id, 17);
  int32_t count = 0;
  group_getChildCount(world, &count);
  EXPECT_EQ(count, 2);
  // static_cast does not test the type, so this cast and the one to CkvAppearance rest on the
  // class numbers compared above.
  CkvWorld* w = static_cast<CkvWorld*>(CkvNode::fromHandle(world));
  // The one light is a grandchild of the world, so the world's list covers more than its direct
  // children.
  EXPECT_EQ(w->getLights().count(), 1);
  CkvAppearance* a = static_cast<CkvAppearance*>(CkvObject3D::fromHandle(appearance));
  EXPECT_EQ(a->layer, -2);
  ASSERT_NE(a->compositingMode, nullptr);
  EXPECT_EQ(a->compositingMode->blending, KV_BLEND_ALPHA);
  EXPECT_FLOAT_EQ(a->compositingMode->alphaThreshold, 128.0f / 255.0f);
  ASSERT_NE(a->polygonMode, nullptr);
  EXPECT_EQ(a->polygonMode->getCulling(), KV_CULL_NONE);
  EXPECT_EQ(a->polygonMode->getWinding(), KV_WINDING_CW);
  EXPECT_EQ(a->polygonMode->getShading(), KV_SHADE_FLAT);
  ASSERT_NE(a->material, nullptr);
  // MaterialBody is given only the user id and the shininess, and it writes the colours itself.
  // These constants have to change together with it. The same goes for the texture's blend colour
  // and wrapping, which TextureBody supplies.
  EXPECT_EQ(a->material->diffuseColor, 0x80040506u);
  EXPECT_EQ(a->material->ambientColor, 0x00010203u);
  EXPECT_EQ(a->material->shininess, 20.0f);
  ASSERT_NE(a->textures[0], nullptr);
  EXPECT_EQ(a->textures[1], nullptr);
  EXPECT_EQ(a->textures[0]->blendColor, 0x00112233u);
  EXPECT_EQ(a->textures[0]->wrappingS, KV_WRAP_CLAMP);
  EXPECT_GT(a->creationNumber, 0);
}

// Each refused case breaks one rule in a body that is otherwise acceptable, so the code can be
// traced to that rule. The codes are the internal KV_ERR_ values, not the results of the C
// interface.
TEST_F(SceneFileTest, FileValuesGoThroughTheSettersChecks) {
  // Objects the bodies refer to, at indices 2, 3, 4, 5.
  IkvSerializable* rgb = Made(KV_CLASS_IMAGE2D, ImageBody(0, 99, 64, 32));
  // A width of 100 is not a power of two. The image itself is accepted; only a texture that refers
  // to it is refused.
  IkvSerializable* odd = Made(KV_CLASS_IMAGE2D, ImageBody(0, 99, 100, 64));
  IkvSerializable* lum = Made(KV_CLASS_IMAGE2D, ImageBody(0, 97, 4, 4));
  IkvSerializable* parent = Made(KV_CLASS_GROUP, GroupBody(Node(0), {}));
  IkvSerializable* owned = Made(KV_CLASS_CAMERA, CameraBody(Node(0), 50, {60, 1, 1, 10}));
  // Gives the camera a parent, which is what makes the group body listing index 6 fail. Without
  // this line that child would be free to take.
  static_cast<CkvGroup*>(static_cast<CkvObject3D*>(parent))->addChild(static_cast<CkvNode*>(static_cast<CkvObject3D*>(owned)));
  IkvSerializable* world = Made(KV_CLASS_WORLD, WorldBody(Node(0), {}, 0, 0));
  IkvSerializable* texture = Made(KV_CLASS_TEXTURE2D, TextureBody(0, 2), {rgb});
  // Position k in this list is index k + 2 in a body. Add new objects at the end, or the numbers
  // in the cases below no longer match.
  const std::vector<IkvSerializable*> refs = {rgb, odd, lum, parent, owned, world, texture};
  // Indices: 2 rgb, 3 odd, 4 lum, 5 parent, 6 owned, 7 world, 8 texture.

  NodeFields zeroAxis;
  // With its z component cleared the axis has no direction left, while the angle of 10 still asks
  // for a turn about it.
  zeroAxis.hasComponents = true;
  zeroAxis.angle = 10;
  zeroAxis.axis[2] = 0;
  NodeFields projective;
  // The matrix is written row by row, so elements 12 to 15 are the bottom row. It becomes 0 0 1 0
  // where a node needs 0 0 0 1.
  projective.hasMatrix = true;
  projective.rows[14] = 1;
  projective.rows[15] = 0;
  NodeFields badTarget;
  badTarget.hasAlignment = true;
  badTarget.zTarget = 150;
  NodeFields notANode;
  // 145 is a target the reader accepts, unlike 150 above, so the error comes from the reference,
  // which names something that is not a node.
  notANode.hasAlignment = true;
  notANode.zTarget = 145;
  notANode.zReference = 2;  // an image
  LightFields noAttenuation;
  noAttenuation.attenuation[0] = 0;
  LightFields wideSpot;
  wideSpot.spotAngle = 91;
  LightFields badMode;
  badMode.mode = 127;
  BackgroundFields negativeCrop;
  negativeCrop.crop[2] = -1;
  BackgroundFields badMode2;
  badMode2.modeY = 34;
  BackgroundFields luminance;
  // Index 4 is the luminance image. Unlike its neighbours this case expects code 0: a background
  // takes such an image.
  luminance.image = 4;
  // Sixteen zeros form a matrix without an inverse, which a generic projection (type 48) may not
  // have.
  std::vector<float> singular(16, 0.0f);
  mkm3g::Bytes shortGroup = GroupBody(Node(0), {});
  // With no children the body ends in the 32-bit child count, lowest byte first, so the byte four
  // from the end turns 0 into 5. The reader then runs out of data at the first child.
  shortGroup[shortGroup.size() - 4] = 5;  // five children announced, none written

  // The expected codes follow a pattern. A number outside an enumeration gives KV_ERR_RANGE; a
  // quantity out of bounds or a reference to the wrong class gives KV_ERR_INVALID_DATA. Null
  // entries differ by list: KV_ERR_NULL_POINTER for a group's child, KV_ERR_INVALID_DATA for an
  // appearance's texture.
  const struct {
    const char* what;
    int32_t classId;
    mkm3g::Bytes body;
    int32_t code;
  } cases[] = {
      {"angle about no axis", KV_CLASS_GROUP, GroupBody(zeroAxis, {}), KV_ERR_ILLEGAL_ARGUMENT},
      {"projective node matrix", KV_CLASS_GROUP, GroupBody(projective, {}), KV_ERR_INVALID_DATA},
      {"alignment target 150", KV_CLASS_GROUP, GroupBody(badTarget, {}), KV_ERR_RANGE},
      {"alignment to an image", KV_CLASS_GROUP, GroupBody(notANode, {}), KV_ERR_INVALID_DATA},
      {"child with another parent", KV_CLASS_GROUP, GroupBody(Node(0), {6}), KV_ERR_ILLEGAL_ARGUMENT},
      {"world as a child", KV_CLASS_GROUP, GroupBody(Node(0), {7}), KV_ERR_INVALID_DATA},
      {"null child", KV_CLASS_GROUP, GroupBody(Node(0), {0}), KV_ERR_NULL_POINTER},
      {"child count past the data", KV_CLASS_GROUP, shortGroup, KV_ERR_DATA_END},
      {"world camera not a camera", KV_CLASS_WORLD, WorldBody(Node(0), {}, 5, 0), KV_ERR_INVALID_DATA},
      {"camera type 51", KV_CLASS_CAMERA, CameraBody(Node(0), 51, {60, 1, 1, 10}), KV_ERR_RANGE},
      {"camera fovy 180", KV_CLASS_CAMERA, CameraBody(Node(0), 50, {180, 1, 1, 10}), KV_ERR_INVALID_DATA},
      {"camera near 0", KV_CLASS_CAMERA, CameraBody(Node(0), 50, {60, 1, 0, 10}), KV_ERR_INVALID_DATA},
      {"camera near = far", KV_CLASS_CAMERA, CameraBody(Node(0), 49, {2, 1, 3, 3}), KV_ERR_INVALID_DATA},
      {"parallel height 0", KV_CLASS_CAMERA, CameraBody(Node(0), 49, {0, 1, 1, 3}), KV_ERR_INVALID_DATA},
      {"singular generic projection", KV_CLASS_CAMERA, CameraBody(Node(0), 48, singular), KV_ERR_INVALID_DATA},
      {"light without attenuation", KV_CLASS_LIGHT, LightBody(Node(0), noAttenuation), KV_ERR_INVALID_DATA},
      {"light spot 91", KV_CLASS_LIGHT, LightBody(Node(0), wideSpot), KV_ERR_INVALID_DATA},
      {"light mode 127", KV_CLASS_LIGHT, LightBody(Node(0), badMode), KV_ERR_RANGE},
      {"negative fog density", KV_CLASS_FOG, FogBody(0, 80, {-1}), KV_ERR_INVALID_DATA},
      {"fog near = far", KV_CLASS_FOG, FogBody(0, 81, {2, 2}), KV_ERR_INVALID_DATA},
      {"fog mode 82", KV_CLASS_FOG, FogBody(0, 82, {}), KV_ERR_RANGE},
      {"negative crop", KV_CLASS_BACKGROUND, BackgroundBody(0, negativeCrop), KV_ERR_INVALID_DATA},
      {"background mode 34", KV_CLASS_BACKGROUND, BackgroundBody(0, badMode2), KV_ERR_RANGE},
      {"luminance background image", KV_CLASS_BACKGROUND, BackgroundBody(0, luminance), 0},
      {"blending 69", KV_CLASS_COMPOSITING_MODE, CompositingModeBody(0, 69, 0), KV_ERR_RANGE},
      {"culling 163", KV_CLASS_POLYGON_MODE, PolygonModeBody(0, 163, 165, 168), KV_ERR_RANGE},
      {"shininess 129", KV_CLASS_MATERIAL, MaterialBody(0, 129), KV_ERR_INVALID_DATA},
      {"texture of 100 x 64", KV_CLASS_TEXTURE2D, TextureBody(0, 3), KV_ERR_INVALID_DATA},
      {"texture without image", KV_CLASS_TEXTURE2D, TextureBody(0, 0), KV_ERR_INVALID_DATA},
      {"texture filter 208", KV_CLASS_TEXTURE2D, TextureBody(0, 2, 227, 208), KV_ERR_RANGE},
      {"layer 64", KV_CLASS_APPEARANCE, AppearanceBody(0, 64, 0, 0, 0, 0, {}), KV_ERR_INVALID_DATA},
      {"null texture", KV_CLASS_APPEARANCE, AppearanceBody(0, 0, 0, 0, 0, 0, {8, 0}), KV_ERR_INVALID_DATA},
      {"texture of the wrong class", KV_CLASS_APPEARANCE, AppearanceBody(0, 0, 0, 0, 0, 0, {2}), KV_ERR_INVALID_DATA},
  };
  // Each case reads into a new object that is released at once, but all share refs. A refused body
  // must therefore leave the objects it refers to as they were, or later cases would start from a
  // changed state.
  for (const auto& c : cases) EXPECT_EQ(Read(c.classId, c.body, refs), c.code) << c.what;

  // Values that pass, read back.
  IkvSerializable* three = nullptr;
  // 63 is the highest layer that passes, as 64 is refused above. One texture may fill several
  // slots.
  ASSERT_EQ(Read(KV_CLASS_APPEARANCE, AppearanceBody(0, 63, 0, 0, 0, 0, {8, 8, 8}), refs, &three), 0);
  // Read handed its reference over through keep, so the object has to join m_objects to be
  // released.
  m_objects.push_back(three);
  CkvAppearance* a = static_cast<CkvAppearance*>(static_cast<CkvObject3D*>(three));
  EXPECT_EQ(a->layer, 63);
  EXPECT_NE(a->textures[0], nullptr);
  EXPECT_NE(a->textures[1], nullptr);
  // The largest byte gives 255 / 255, exactly 1, hence the exact comparison.
  IkvSerializable* mode = Made(KV_CLASS_COMPOSITING_MODE, CompositingModeBody(0, 68, 255));
  EXPECT_EQ(static_cast<CkvCompositingMode*>(static_cast<CkvObject3D*>(mode))->alphaThreshold, 1.0f);
  // A body of mode 80 carries a density and no distances, so near and far keep the values of a new
  // fog, 0 and 1.
  IkvSerializable* fog = Made(KV_CLASS_FOG, FogBody(0, 80, {0.5f}));
  EXPECT_EQ(static_cast<CkvFog*>(static_cast<CkvObject3D*>(fog))->getNearDistance(), 0.0f);
  EXPECT_EQ(static_cast<CkvFog*>(static_cast<CkvObject3D*>(fog))->getFarDistance(), 1.0f);
  NodeFields half;
  half.alpha = 128;
  IkvSerializable* node = Made(KV_CLASS_GROUP, GroupBody(half, {}));
  EXPECT_FLOAT_EQ(static_cast<CkvNode*>(static_cast<CkvObject3D*>(node))->getAlphaFactor(), 128.0f / 255.0f);
}

// A group's children arrive in the file's order, each appended after the one
// before; a child listed twice stays where it was first put.
TEST_F(SceneFileTest, GroupChildrenKeepTheFileOrder) {
  std::vector<IkvSerializable*> refs;
  for (int32_t k = 0; k < 5; ++k) refs.push_back(Made(KV_CLASS_GROUP, GroupBody(Node(100 + k), {})));
  // Indices 2..6 are the children with user ids 100..104.
  IkvSerializable* object = nullptr;
  // Six entries give five children. Index i is user id 98 + i, so 4, 2, 6, 2, 3, 5 reads as 102,
  // 100, 104, 100, 101, 103, and the second 100 neither moves the child nor adds another.
  ASSERT_EQ(Read(KV_CLASS_GROUP, GroupBody(Node(1), {4, 2, 6, 2, 3, 5}), refs, &object), 0);
  m_objects.push_back(object);
  CkvGroup* group = static_cast<CkvGroup*>(static_cast<CkvObject3D*>(object));
  ASSERT_EQ(group->getChildCount(), 5);
  const int32_t order[] = {102, 100, 104, 101, 103};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(group->getChild(i)->getUserID(), order[i]) << i;
  // A later addChild still appends at the end.
  IkvSerializable* more = Made(KV_CLASS_GROUP, GroupBody(Node(105), {}));
  // Checks that reading leaves the group's list in a state that addChild can extend: the new child
  // lands at position 5, behind the five from the file.
  group->addChild(static_cast<CkvNode*>(static_cast<CkvObject3D*>(more)));
  EXPECT_EQ(group->getChild(5)->getUserID(), 105);
}
