// Compressed images (levels of the mipmap chain) and stagesets (depths, their
// conversion into window depths, the family), and both read from scene files
// with the engine's own identifier.
#include <cstring>

#include "engine3d/appearance/CkvCompressedImage2D.h"
#include "engine3d/appearance/CkvStageset.h"
#include "engine3d/loader/CkvLoader.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/SceneBodies.h"
#include "engine3d/scene/AppSceneGraphFixture.h"

namespace {
enum : int32_t { PUB_STAGESET = 24 };
// Types given to SceneFile with a record's body; the loaded objects report the same numbers from
// getClassID().
enum : uint8_t { T_STAGESET = 24, T_COMPRESSED = 25 };
constexpr int32_t kFormat = 0x8C92;  // a GPU format code, passed on as it is

// Level i is filled with the byte i, so a stored byte tells which level it came from. Sizes are
// written as given, which lets a test build a record whose levels do not fit its sides.
mkm3g::Bytes CompressedBody(int32_t userId, uint32_t width, uint32_t height, const std::vector<uint32_t>& levels,
                            bool mipmaps) {
  mkm3g::BodyWriter w;
  Object3DPart(w, userId);
  w.UInt32(kFormat).Boolean(true).UInt32(width).UInt32(height);
  for (size_t i = 0; i < levels.size(); ++i) {
    w.UInt32(levels[i]);
    for (uint32_t k = 0; k < levels[i]; ++k) w.Byte(static_cast<uint8_t>(i));
    // The mipmap flag is written once, between the base level's bytes and the second level's
    // count. An empty list of levels would leave it out altogether.
    if (i == 0) w.Boolean(mipmaps);
  }
  return w.Take();
}

// The record is an image body with bias, scale and depths behind it, in that order. No depth count
// is written, so a reader has to work it out from width and height.
mkm3g::Bytes StagesetBody(int32_t userId, uint32_t width, uint32_t height, float bias, float scale,
                          const std::vector<uint16_t>& depths) {
  mkm3g::Bytes image = ImageBody(userId, 99, width, height);
  mkm3g::BodyWriter w;
  w.Raw(image).Float32(bias).Float32(scale);
  for (uint16_t d : depths) w.UInt16(d);
  return w.Take();
}

// Wraps one record in a header and a single zlib section. As the sole object added, it is the root
// that Load() fetches with index 0.
mkm3g::Bytes EngineFile(uint8_t type, const mkm3g::Bytes& body) {
  mkm3g::SceneFile f(mkm3g::Identifier::Engine);
  f.Header();
  f.BeginSection(mkm3g::Compression::ZLib);
  f.Add(type, body);
  return f.Build();
}
}  // namespace

class CompressedStagesetTest : public AppSceneGraphFixture {
protected:
  void TearDown() override {
    for (CkvObject3D* o : m_held) o->release();
    m_held.clear();
    AppSceneGraphFixture::TearDown();
  }
  // Takes a reference that TearDown() gives back. The pointer is not checked for null, so a call
  // that may fail has to be asserted first, as the tests do with duplicate().
  template <class T> T* Hold(T* o) {
    o->addRef();
    m_held.push_back(o);
    return o;
  }
  // The single root of a loaded file (null when the load fails) and the result.
  CkvObject3D* Load(const mkm3g::Bytes& data, uint32_t* result) {
    SkvHandle* loader = New(14);
    *result = loader_loadBuffer(loader, static_cast<int32_t>(data.size()), data.data(), 0);
    // A failed load has no root to ask for. The null return goes with a non-zero result, and the
    // tables of damaged files check both.
    if (*result != 0) return nullptr;
    SkvHandle* root = nullptr;
    EXPECT_EQ(loader_getRoot(loader, 0, &root), 0u);
    return CkvObject3D::fromHandle(Keep(root));
  }
  std::vector<CkvObject3D*> m_held;
};

TEST_F(CompressedStagesetTest, CompressedLevelsFollowTheChain) {
  EXPECT_EQ(CkvCompressedImage2D::levelCountOf(1, 1), 1);
  // The longer side decides: 64 x 32 halves through 64, 32, 16, 8, 4, 2, 1, hence 7 levels, and
  // 256 x 64 gives 9.
  EXPECT_EQ(CkvCompressedImage2D::levelCountOf(64, 32), 7);
  EXPECT_EQ(CkvCompressedImage2D::levelCountOf(256, 64), 9);
  const uint8_t bytes[64] = {};

  CkvCompressedImage2D* one = Hold(new CkvCompressedImage2D());
  ASSERT_EQ(kvTrapInternal([&] { one->initializeCompressed(kFormat, true, 1, 1, 8, 8, bytes); }), 0);
  // A 1 x 1 image has a chain of one level, so it is complete once initialised and a further level
  // is an illegal state.
  EXPECT_TRUE(one->chainComplete());
  EXPECT_TRUE(one->isOpaque());
  EXPECT_EQ(one->getClassID(), 25);
  EXPECT_EQ(kvTrapInternal([&] { one->addLevel(8, 8, bytes); }), KV_ERR_ILLEGAL_STATE);

  CkvCompressedImage2D* chain = Hold(new CkvCompressedImage2D());
  ASSERT_EQ(kvTrapInternal([&] { chain->initializeCompressed(kFormat, false, 64, 32, 32, 32, bytes); }), 0);
  EXPECT_FALSE(chain->isOpaque());
  EXPECT_FALSE(chain->isTiled());
  EXPECT_EQ(chain->getFormat(), kFormat);
  EXPECT_EQ(chain->levelCount(), 7);
  // The two counts, 16 and 8, disagree, which is refused. The failed call must not count as a
  // level, or the loop below would meet a complete chain one step early.
  EXPECT_EQ(kvTrapInternal([&] { chain->addLevel(16, 8, bytes); }), KV_ERR_ILLEGAL_ARGUMENT);
  for (int32_t level = 1; level < 7; ++level) {
    EXPECT_FALSE(chain->chainComplete());
    ASSERT_EQ(kvTrapInternal([&] { chain->addLevel(8, 8, bytes); }), 0) << level;
  }
  EXPECT_TRUE(chain->chainComplete());
  EXPECT_EQ(chain->storageLength(), 32 + 6 * 8);
  EXPECT_EQ(kvTrapInternal([&] { chain->addLevel(8, 8, bytes); }), KV_ERR_ILLEGAL_STATE);
  CkvCompressedImage2D* copy = nullptr;
  ASSERT_EQ(kvTrapInternal([&] { copy = static_cast<CkvCompressedImage2D*>(chain->duplicate()); }), 0);
  Hold(copy);
  EXPECT_EQ(copy->levelsGiven(), 7);
  EXPECT_EQ(copy->levelSize(6), 8);
  EXPECT_EQ(copy->storageLength(), chain->storageLength());

  // Sides that are no texture sides are refused; an incomplete chain is not copied.
  CkvCompressedImage2D* odd = Hold(new CkvCompressedImage2D());
  for (const int32_t* side : {(const int32_t[]){48, 32}, (const int32_t[]){2048, 4}, (const int32_t[]){0, 4}})
    EXPECT_EQ(kvTrapInternal([&] { odd->initializeCompressed(kFormat, false, side[0], side[1], 8, 8, bytes); }),
              KV_ERR_ILLEGAL_ARGUMENT)
        << side[0];
  // The refused calls leave the image uninitialised, so a valid one still succeeds. A 4 x 4 chain
  // needs 3 levels and has 1 here.
  ASSERT_EQ(kvTrapInternal([&] { odd->initializeCompressed(kFormat, false, 4, 4, 8, 8, bytes); }), 0);
  EXPECT_EQ(kvTrapInternal([&] { odd->duplicate(); }), KV_ERR_ILLEGAL_STATE);
}

TEST_F(CompressedStagesetTest, CompressedImagesFromSceneFiles) {
  uint32_t result = 0;
  // 4 x 2 halves to 2 x 1 and 1 x 1, so three levels complete the chain, with 16 + 4 + 1 = 21
  // bytes.
  CkvObject3D* loaded = Load(EngineFile(T_COMPRESSED, CompressedBody(5, 4, 2, {16, 4, 1}, true)), &result);
  ASSERT_EQ(result, 0u);
  ASSERT_EQ(loaded->getClassID(), 25);
  CkvCompressedImage2D* image = static_cast<CkvCompressedImage2D*>(loaded);
  EXPECT_EQ(image->getUserID(), 5);
  EXPECT_TRUE(image->chainComplete());
  EXPECT_EQ(image->storageLength(), 21);
  // Offset 16 is where level 1 starts, which shows that the levels lie back to back.
  EXPECT_EQ(image->getPixelPointer()[16], 1);

  // With the flag false the record ends after its base level and loads with that alone, although a
  // 4 x 2 chain has three levels.
  loaded = Load(EngineFile(T_COMPRESSED, CompressedBody(6, 4, 2, {16}, false)), &result);
  ASSERT_EQ(result, 0u);
  EXPECT_EQ(static_cast<CkvCompressedImage2D*>(loaded)->levelsGiven(), 1);

  // Damaged or out-of-place records fail with a result code.
  const struct {
    const char* what;
    mkm3g::Bytes file;
  } bad[] = {
      {"zero width", EngineFile(T_COMPRESSED, CompressedBody(5, 0, 2, {16}, false))},
      {"side of 3", EngineFile(T_COMPRESSED, CompressedBody(5, 3, 2, {16}, false))},
      {"levels missing", EngineFile(T_COMPRESSED, CompressedBody(5, 4, 2, {16, 4}, true))},
      {"level longer than the body", EngineFile(T_COMPRESSED, [] {
         mkm3g::Bytes b = CompressedBody(5, 4, 2, {16, 4, 1}, true);
         // The body ends in a four-byte count and one data byte, so this is the count's first
         // byte. The count now claims 64 bytes or more with one left.
         b[b.size() - 5] = 0x40;  // the last level's count
         return b;
       }())},
  };
  for (const auto& b : bad) {
    EXPECT_EQ(Load(b.file, &result), nullptr) << b.what;
    EXPECT_NE(result, 0u) << b.what;
  }
}

TEST_F(CompressedStagesetTest, StagesetFamilyAndDepths) {
  SkvHandle* stage = New(PUB_STAGESET);
  EXPECT_EQ(velmor_getVLMCLSID(stage), PUB_STAGESET);
  SkvHandle* asImage = nullptr;
  EXPECT_EQ(velmorhandle_QueryInterface(stage, PUB_IMAGE2D, &asImage), 0u);
  Keep(asImage);

  // 2 x 1: two RGB pixels, then two depths in machine order.
  uint8_t data[10] = {1, 2, 3, 4, 5, 6};
  const uint16_t depths[2] = {0x1234, 0xBEEF};
  std::memcpy(data + 6, depths, sizeof depths);
  EXPECT_EQ(stageset_initialize(stage, 0, 1, 10, data), R_ARGUMENT);
  EXPECT_EQ(stageset_initialize(stage, 2, 1, 10, nullptr), R_NULL);
  // Two RGB pixels take 6 bytes and two 16-bit depths 4, so 9 is one byte short. The refusals up
  // to here leave the stageset blank, and the next call can still initialise it.
  EXPECT_EQ(stageset_initialize(stage, 2, 1, 9, data), R_ARGUMENT);
  ASSERT_EQ(stageset_initialize(stage, 2, 1, 10, data), 0u);
  CkvStageset* s = static_cast<CkvStageset*>(CkvObject3D::fromHandle(stage));
  EXPECT_EQ(s->getFormat(), KV_IMAGE_RGB);
  ASSERT_EQ(s->depthCount(), 2);
  EXPECT_EQ(s->depth()[0], 0x1234);
  EXPECT_EQ(s->depth()[1], 0xBEEF);
  EXPECT_EQ(s->getPixelPointer()[3], 4);

  float v = -1;
  stageset_getScale(stage, &v);
  EXPECT_EQ(v, 1.0f);
  stageset_getBias(stage, &v);
  EXPECT_EQ(v, 0.0f);
  // Scale may be 0 but not negative, while bias may be negative. Values that are not finite get a
  // result code of their own.
  EXPECT_EQ(stageset_setScale(stage, 0.0f), 0u);
  EXPECT_EQ(stageset_setScale(stage, -0.5f), R_ARGUMENT);
  EXPECT_EQ(stageset_setScale(stage, NAN), R_FLOAT);
  EXPECT_EQ(stageset_setBias(stage, INFINITY), R_FLOAT);
  EXPECT_EQ(stageset_setBias(stage, -3.0f), 0u);
  stageset_getScale(stage, &v);
  EXPECT_EQ(v, 0.0f);
  stageset_getBias(stage, &v);
  EXPECT_EQ(v, -3.0f);

  SkvHandle* blank = New(PUB_STAGESET);
  EXPECT_EQ(stageset_initializeMutable(blank, 3, 0), R_ARGUMENT);
  ASSERT_EQ(stageset_initializeMutable(blank, 3, 2), 0u);
  CkvStageset* b = static_cast<CkvStageset*>(CkvObject3D::fromHandle(blank));
  ASSERT_EQ(b->depthCount(), 6);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(b->depth()[i], 0xFFFF);
  // A rectangle of pixels and depths into the mutable one.
  uint8_t rect[5] = {9, 9, 9};
  const uint16_t d = 77;
  // The depth starts at the odd offset 3, after one RGB pixel, so it is copied as bytes and not
  // written through a uint16_t pointer.
  std::memcpy(rect + 3, &d, 2);
  ASSERT_EQ(kvTrapInternal([&] { b->setPixelsAndDepth(1, 1, 1, 1, 5, rect); }), 0);
  // Pixel (1, 1) of an image 3 wide is index 1 x 3 + 1 = 4; its left neighbour keeps its old
  // depth.
  EXPECT_EQ(b->depth()[4], 77);
  EXPECT_EQ(b->depth()[3], 0xFFFF);
  EXPECT_EQ(kvTrapInternal([&] { b->setPixelsAndDepth(0, 0, 1, 1, 4, rect); }), KV_ERR_ILLEGAL_ARGUMENT);
}

TEST_F(CompressedStagesetTest, DepthConversionForBothProjections) {
  CkvCamera* parallel = Hold(new CkvCamera());
  parallel->setParallel(2, 1, 1, 101);
  CkvCamera* perspective = Hold(new CkvCamera());
  perspective->setPerspective(60, 1, 1, 100);
  CkvCamera* generic = Hold(new CkvCamera());
  // Results run from 0 at the near plane to 65520 = 4095 x 16 at the far plane. Parallel depths
  // are linear: 51 between 1 and 101 is halfway, 32760. For a distance e the perspective camera
  // gives 100/99 x (1 - 1/e) x 4095 x 16, cut to a whole number. The camera without a projection
  // set leaves the depths as they are.
  const struct {
    CkvCamera* camera;
    std::vector<uint16_t> in;
    std::vector<uint16_t> out;
  } cases[] = {
      {parallel, {0, 51, 1, 500}, {65520, 32760, 0, 65520}},  // 0 is the far plane; beyond far clamps
      {perspective, {0, 1, 100, 2}, {65520, 0, 65520, 33090}},  // e = 2: 2068.18 x 16
      {generic, {0, 51}, {0, 51}},
  };
  for (const auto& c : cases) {
    CkvStageset* s = Hold(new CkvStageset());
    const int32_t n = static_cast<int32_t>(c.in.size());
    std::vector<uint8_t> data(static_cast<size_t>(n) * 5, 0);
    std::memcpy(data.data() + n * 3, c.in.data(), c.in.size() * 2);
    ASSERT_EQ(kvTrapInternal([&] { s->initializeWithDepth(n, 1, n * 5, data.data()); }), 0);
    s->convertDepth(c.camera);
    EXPECT_FALSE(s->depthNeedsConversion());
    EXPECT_EQ(std::vector<uint16_t>(s->depth(), s->depth() + n), c.out) << c.camera->projectionType();
    // Converting 32760 again with the parallel camera would find it beyond the far plane and give
    // 65520, so the list would no longer match.
    s->convertDepth(c.camera);  // once only
    EXPECT_EQ(std::vector<uint16_t>(s->depth(), s->depth() + n), c.out);
  }
}

TEST_F(CompressedStagesetTest, StagesetsFromSceneFiles) {
  uint32_t result = 0;
  // Bias and scale differ, so that swapping them would show. Depths come back as written, so
  // loading does not convert them.
  CkvObject3D* loaded = Load(EngineFile(T_STAGESET, StagesetBody(8, 2, 2, 0.5f, 2.0f, {1, 2, 3, 0xFFFF})), &result);
  ASSERT_EQ(result, 0u);
  ASSERT_EQ(loaded->getClassID(), 24);
  CkvStageset* s = static_cast<CkvStageset*>(loaded);
  EXPECT_EQ(s->getBias(), 0.5f);
  EXPECT_EQ(s->getScale(), 2.0f);
  ASSERT_EQ(s->depthCount(), 4);
  EXPECT_EQ(s->depth()[2], 3);
  EXPECT_EQ(s->depth()[3], 0xFFFF);
  CkvStageset* copy = nullptr;
  ASSERT_EQ(kvTrapInternal([&] { copy = static_cast<CkvStageset*>(s->duplicate()); }), 0);
  Hold(copy);
  EXPECT_EQ(copy->depth()[2], 3);
  EXPECT_EQ(copy->getScale(), 2.0f);

  // A 2 x 2 stageset needs four depths, so the first record is two bytes short; the second has its
  // full length but a scale that is not a number.
  const struct {
    const char* what;
    mkm3g::Bytes file;
  } bad[] = {
      {"depths cut short", EngineFile(T_STAGESET, StagesetBody(8, 2, 2, 0, 1, {1, 2, 3}))},
      {"NaN scale", EngineFile(T_STAGESET, StagesetBody(8, 2, 2, 0, NAN, {1, 2, 3, 4}))},
  };
  for (const auto& b : bad) {
    EXPECT_EQ(Load(b.file, &result), nullptr) << b.what;
    EXPECT_NE(result, 0u) << b.what;
  }
}
