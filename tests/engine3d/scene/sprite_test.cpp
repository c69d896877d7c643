// Sprites: the crop and its texture coordinates (mirrored when negative), the
// limit of the maximum texture size, animation of the crop, duplication, the
// sprite3d family and reading sprites from scene files.
#include "SceneBodies.h"
#include "AppSceneGraphFixture.h"
#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/loader/CkvLoader.h"
#include "engine3d/scene/CkvBackground.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvSprite.h"

namespace {
// The class number that the C interface reports, which differs from the type number of a sprite in
// a scene file (T_SPRITE, 18).
enum : int32_t { PUB_SPRITE = 23 };
enum : uint8_t { T_APPEARANCE = 3, T_IMAGE = 10, T_SPRITE = 18, T_WORLD = 22 };

// Writes the fields in the order the reader takes them: the node part, the two references, the
// scaled flag, then the crop as four 32-bit integers. Nothing is checked here, so the tests can
// also build bodies that must be refused.
mkm3g::Bytes SpriteBody(int32_t userId, uint32_t image, uint32_t appearance, bool scaled, int32_t x, int32_t y,
                        int32_t width, int32_t height) {
  mkm3g::BodyWriter w;
  NodeFields n;
  n.userId = userId;
  NodePart(w, n);
  w.Ref(image).Ref(appearance).Boolean(scaled).Int32(x).Int32(y).Int32(width).Int32(height);
  return w.Take();
}
}  // namespace

class SpriteTest : public AppSceneGraphFixture {
protected:
  // Allots four bytes a pixel whatever the format, enough for both RGB and RGBA; an RGB image is
  // thus given more bytes than it needs. The cast comes first so that the product is worked out as
  // size_t.
  SkvHandle* Image(int32_t format, int32_t width, int32_t height) {
    SkvHandle* image = New(PUB_IMAGE2D);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0x80);
    EXPECT_EQ(image2d_initialize(image, format, width, height, static_cast<int32_t>(pixels.size()), pixels.data()), 0u);
    return image;
  }
  // The cast is unchecked, so pass only handles of sprites.
  static CkvSprite* SpriteOf(SkvHandle* h) { return static_cast<CkvSprite*>(CkvNode::fromHandle(h)); }
  // Reads x, y, width and height through the C interface, so callers see whole numbers even where
  // the sprite holds fractions.
  static std::vector<int32_t> Crop(SkvHandle* sprite) {
    std::vector<int32_t> c(4);
    sprite3d_getCropX(sprite, &c[0]);
    sprite3d_getCropY(sprite, &c[1]);
    sprite3d_getCropWidth(sprite, &c[2]);
    sprite3d_getCropHeight(sprite, &c[3]);
    return c;
  }
};

TEST_F(SpriteTest, InitializeTakesTheImageLimitedToTheMaximumTextureSize) {
  SkvHandle* sprite = New(PUB_SPRITE);
  EXPECT_EQ(velmor_getVLMCLSID(sprite), PUB_SPRITE);
  // Twice as wide as the largest texture, 1024, while the height is well below it. The crop set by
  // initialize must be cut in one direction only.
  SkvHandle* wide = Image(KV_IMAGE_RGB, 2048, 16);
  SkvHandle* appearance = New(PUB_APPEARANCE);
  // A missing image gives R_NULL, while an object of the wrong class gives R_ARGUMENT, in the
  // image's place as well as in the appearance's.
  EXPECT_EQ(sprite3d_initialize(sprite, 1, nullptr, appearance), R_NULL);
  EXPECT_EQ(sprite3d_initialize(sprite, 1, appearance, appearance), R_ARGUMENT);
  EXPECT_EQ(sprite3d_initialize(sprite, 1, wide, wide), R_ARGUMENT);
  ASSERT_EQ(sprite3d_initialize(sprite, 1, wide, appearance), 0u);
  EXPECT_EQ(Crop(sprite), (std::vector<int32_t>{0, 0, 1024, 16}));
  uint8_t scaled = 0;
  sprite3d_isScaled(sprite, &scaled);
  EXPECT_EQ(scaled, 1);
  SkvHandle* got = nullptr;
  ASSERT_EQ(sprite3d_getImage(sprite, &got), 0u);
  EXPECT_TRUE(Same(Keep(got), wide));
  ASSERT_EQ(sprite3d_getAppearance(sprite, &got), 0u);
  EXPECT_TRUE(Same(Keep(got), appearance));
  // The appearance may be removed but the image may not, as the setImage call below shows. got
  // still holds the earlier handle, so reading null proves that the getter wrote it.
  sprite3d_setAppearance(sprite, nullptr);
  ASSERT_EQ(sprite3d_getAppearance(sprite, &got), 0u);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(sprite3d_setImage(sprite, nullptr), R_NULL);

  // Mirrored crops are accepted up to the limit in either direction.
  EXPECT_EQ(sprite3d_setCrop(sprite, 5, 6, -1024, 1024), 0u);
  EXPECT_EQ(Crop(sprite), (std::vector<int32_t>{5, 6, -1024, 1024}));
  EXPECT_EQ(sprite3d_setCrop(sprite, 0, 0, 1025, 4), R_ARGUMENT);
  EXPECT_EQ(sprite3d_setCrop(sprite, 0, 0, 4, -1025), R_ARGUMENT);
  // INT32_MIN has no positive counterpart in 32 bits, so a limit check that simply negates the
  // value would overflow.
  EXPECT_EQ(sprite3d_setCrop(sprite, 0, 0, INT32_MIN, 4), R_ARGUMENT);
  // A refused crop changes nothing, so the values of the last accepted call are still there.
  EXPECT_EQ(Crop(sprite), (std::vector<int32_t>{5, 6, -1024, 1024}));
}

// Coordinates are fixed-point, with 65536 for the full extent of the image. In the first case a
// texel is 65536 / 256 = 256, so x = 64 gives 16384 and 64 + 128 = 192 gives 49152.
TEST_F(SpriteTest, CropTextureCoordinates) {
  SkvHandle* square = Image(KV_IMAGE_RGB, 256, 256);
  SkvHandle* hundred = Image(KV_IMAGE_RGB, 100, 10);
  SkvHandle* sprite = New(PUB_SPRITE);
  const struct {
    SkvHandle* image;
    int32_t crop[4];
    // The step per texel is divided first, in whole numbers, and then multiplied. For the 100 by
    // 10 image that gives 655 * 100 = 65500 and 6553 * 10 = 65530, a little short of 65536.
    int32_t coords[4];  // s0, t0, s1, t1
  } cases[] = {
      {square, {64, 0, 128, 256}, {16384, 0, 49152, 65536}},
      {square, {64, 0, -128, 256}, {49152, 0, 16384, 65536}},  // mirrored: s0 and s1 swap
      {square, {0, 64, 256, -128}, {0, 49152, 65536, 16384}},
      {hundred, {0, 0, 100, 10}, {0, 0, 65500, 65530}},        // 65536 / 100 is 655
  };
  for (const auto& c : cases) {
    ASSERT_EQ(sprite3d_setImage(sprite, c.image), 0u);
    ASSERT_EQ(sprite3d_setCrop(sprite, c.crop[0], c.crop[1], c.crop[2], c.crop[3]), 0u);
    int32_t coords[4];
    SpriteOf(sprite)->getCropTexCoords(coords);
    // Copied into vectors because comparing the arrays themselves would compare their addresses.
    EXPECT_EQ(std::vector<int32_t>(coords, coords + 4), std::vector<int32_t>(c.coords, c.coords + 4))
        << c.crop[0] << " " << c.crop[1] << " " << c.crop[2] << " " << c.crop[3];
  }
  // An image that has no pixels yet gives no extent to divide by.
  SkvHandle* blank = New(PUB_IMAGE2D);
  ASSERT_EQ(sprite3d_setImage(sprite, blank), 0u);
  ASSERT_EQ(sprite3d_setCrop(sprite, 3, 3, 8, 8), 0u);
  // Left uninitialised, so the zeros expected below have to be written by getCropTexCoords.
  int32_t coords[4];
  SpriteOf(sprite)->getCropTexCoords(coords);
  EXPECT_EQ(std::vector<int32_t>(coords, coords + 4), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(SpriteTest, AnimatedCropRoundsTheSizeAndKeepsTheOrigin) {
  SkvHandle* sprite = New(PUB_SPRITE);
  CkvSprite* s = SpriteOf(sprite);
  EXPECT_TRUE(s->supportsProperty(KV_PROPERTY_CROP));
  EXPECT_TRUE(s->supportsProperty(KV_PROPERTY_ALPHA));
  EXPECT_FALSE(s->supportsProperty(KV_PROPERTY_COLOR));
  // The values are x, y, width and height. The size is stored rounded, 99.5 as 100 and -40.4 as
  // -40. The origin stays a fraction inside the sprite and is rounded only by the C getters, so
  // 3.5 reads as 4.
  float values[4] = {10.25f, 3.5f, 99.5f, -40.4f};
  s->applyAnimatedValue(KV_PROPERTY_CROP, 4, values);
  EXPECT_EQ(s->getCropX(), 10.25f);
  EXPECT_EQ(Crop(sprite), (std::vector<int32_t>{10, 4, 100, -40}));
  // An animated size beyond the limit is clamped to 1024 with its sign kept, whereas setCrop
  // refuses such a size.
  float huge[4] = {0, 0, 5000.0f, -5000.0f};
  s->applyAnimatedValue(KV_PROPERTY_CROP, 4, huge);
  EXPECT_EQ(Crop(sprite), (std::vector<int32_t>{0, 0, 1024, -1024}));
  // The animation's starting value is the sprite's own crop size, signs kept.
  float w = 0, h = 0;
  kvCropSizeOf(s, &w, &h);
  EXPECT_EQ(w, 1024.0f);
  EXPECT_EQ(h, -1024.0f);
}

TEST_F(SpriteTest, DuplicateSharesImageAndAppearance) {
  SkvHandle* sprite = New(PUB_SPRITE);
  SkvHandle* image = Image(KV_IMAGE_RGBA, 32, 16);
  SkvHandle* appearance = New(PUB_APPEARANCE);
  ASSERT_EQ(sprite3d_initialize(sprite, 0, image, appearance), 0u);
  // The negative width checks that duplication carries the mirroring over along with the numbers.
  ASSERT_EQ(sprite3d_setCrop(sprite, 1, 2, -3, 4), 0u);
  object3d_setUserID(sprite, 77);
  SkvHandle* copy = nullptr;
  ASSERT_EQ(object3d_duplicate(sprite, &copy), 0u);
  Keep(copy);
  EXPECT_FALSE(Same(copy, sprite));
  EXPECT_EQ(Crop(copy), (std::vector<int32_t>{1, 2, -3, 4}));
  CkvSprite* c = SpriteOf(copy);
  // Compares internal pointers: the copy refers to the very same image, not to an equal one.
  EXPECT_EQ(c->getImage(), SpriteOf(sprite)->getImage());
  EXPECT_EQ(c->getAppearance(), SpriteOf(sprite)->getAppearance());
  EXPECT_FALSE(c->isScaled());
  // References: the image, the appearance, then the node's.
  SkvHandle* found = nullptr;
  // The user id is copied too, and a search begins with the object it is called on, so the copy
  // finds itself.
  ASSERT_EQ(object3d_find(copy, 77, &found), 0u);
  EXPECT_TRUE(Same(Keep(found), copy));
  SkvHandle* refs[4] = {};
  int32_t count = 0;
  ASSERT_EQ(object3d_getReferences(copy, 4, refs, &count), 0u);
  // Fatal because the two entries used next exist only if the count is right.
  ASSERT_EQ(count, 2);
  EXPECT_TRUE(Same(Keep(refs[0]), image));
  EXPECT_TRUE(Same(Keep(refs[1]), appearance));
}

TEST_F(SpriteTest, SceneFilesWithSprites) {
  // Only the sprite's body varies, so a load that fails can be put down to it. The sprite refers
  // to the image as 2 and the appearance as 3, and the world takes the sprite as 4.
  auto file = [](const mkm3g::Bytes& sprite) {
    mkm3g::SceneFile f;
    f.Header();
    f.BeginSection(mkm3g::Compression::ZLib);
    f.Add(T_IMAGE, ImageBody(10, 100, 8, 4));                                // 2
    f.Add(T_APPEARANCE, AppearanceBody(11, 0, 0, 0, 0, 0, {}));              // 3
    f.Add(T_SPRITE, sprite);                                                 // 4
    NodeFields n;
    n.userId = 13;
    f.Add(T_WORLD, WorldBody(n, {4}, 0, 0));                                 // 5
    return f.Build();
  };
  // Uses a new loader each time, so one failed load cannot affect the next. A file that loads must
  // have the world as its one root, since everything else hangs below it.
  auto load = [this](const mkm3g::Bytes& data, SkvHandle** root) {
    SkvHandle* loader = New(14);
    const uint32_t r = loader_loadBuffer(loader, static_cast<int32_t>(data.size()), data.data(), 0);
    if (r == 0 && root) {
      EXPECT_EQ(loader_getRootCount(loader, nullptr), 1);
      EXPECT_EQ(loader_getRoot(loader, 0, root), 0u);
      Keep(*root);
    }
    return r;
  };

  SkvHandle* world = nullptr;
  ASSERT_EQ(load(file(SpriteBody(12, 2, 3, true, 1, 2, -8, 4)), &world), 0u);
  SkvHandle* sprite = nullptr;
  ASSERT_EQ(object3d_find(world, 12, &sprite), 0u);
  Keep(sprite);
  ASSERT_EQ(velmor_getVLMCLSID(sprite), PUB_SPRITE);
  EXPECT_EQ(Crop(sprite), (std::vector<int32_t>{1, 2, -8, 4}));
  EXPECT_TRUE(SpriteOf(sprite)->isScaled());
  SkvHandle* image = nullptr;
  // The image is reached from the world through the sprite's own reference.
  ASSERT_EQ(object3d_find(world, 10, &image), 0u);
  Keep(image);
  EXPECT_EQ(velmor_getVLMCLSID(image), PUB_IMAGE2D);

  // Damaged files: each fails with a result code and leaves nothing behind.
  mkm3g::Bytes truncated = SpriteBody(12, 2, 3, true, 0, 0, 8, 4);
  // Takes away half of the last 32-bit integer, the crop height.
  truncated.resize(truncated.size() - 2);
  // A sprite body needs both references, although setAppearance accepts null on a sprite that
  // already exists.
  const struct {
    const char* what;
    mkm3g::Bytes sprite;
  } bad[] = {
      {"no appearance", SpriteBody(12, 2, 0, true, 0, 0, 8, 4)},
      {"no image", SpriteBody(12, 0, 3, true, 0, 0, 8, 4)},
      {"appearance as the image", SpriteBody(12, 3, 3, true, 0, 0, 8, 4)},
      {"image as the appearance", SpriteBody(12, 2, 2, true, 0, 0, 8, 4)},
      {"crop width 1025", SpriteBody(12, 2, 3, true, 0, 0, 1025, 4)},
      {"crop height -1025", SpriteBody(12, 2, 3, true, 0, 0, 4, -1025)},
      {"body cut short", truncated},
  };
  // Any result but 0 will do, as the test does not fix which code each kind of damage gives.
  for (const auto& b : bad) EXPECT_NE(load(file(b.sprite), nullptr), 0u) << b.what;
}
