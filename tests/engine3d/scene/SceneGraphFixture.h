#pragma once
// An engine started with counting hooks, objects created by public class id
// through the C interface, and every handle a test receives released at the
// end, after which the engine must have freed every block.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine3d/runtime/CkvHeapObject.h"
#include "engine3d/runtime/CkvSystem.h"
#include "engine3d/runtime/EngineHarness.h"

// Public class ids.
enum : int32_t {
  PUB_APPEARANCE = 3,
  PUB_BACKGROUND = 4,
  PUB_CAMERA = 5,
  PUB_COMPOSITING_MODE = 6,
  PUB_FOG = 7,
  PUB_GRAPHICS3D = 8,
  PUB_GROUP = 9,
  PUB_IMAGE2D = 10,
  PUB_LIGHT = 13,
  PUB_MATERIAL = 15,
  PUB_MESH = 16,
  PUB_POLYGON_MODE = 20,
  PUB_TEXTURE2D = 25,
  PUB_TRANSFORM = 26,
  PUB_STRIPS = 28,
  PUB_VERTEX_ARRAY = 29,
  PUB_VERTEX_BUFFER = 30,
  PUB_WORLD = 31,
};

// Light modes.
enum : int32_t {
  LIGHT_AMBIENT = 128,
  LIGHT_DIRECTIONAL = 129,
  LIGHT_OMNI = 130,
  LIGHT_SPOT = 131,
};

// Public result codes.
enum : uint32_t {
  R_NOT_INVERTIBLE = 0x10004,
  R_ARITHMETIC = 0x10005,
  R_FLOAT = 0x10006,
  R_RANGE = 0x10007,
  R_DATA_END = 0x10008,
  R_INVALID = 0x1000A,
  R_STATE = 0x1000C,
  R_ARGUMENT = 0x1000D,
  R_NULL = 0x1000E,
};

class SceneGraphFixture : public ::testing::Test {
protected:
  void SetUp() override {
    m_engine = std::make_unique<EngineHarness>();
    ASSERT_EQ(m_engine->initResult(), 0u);
  }
  void TearDown() override {
    for (SkvHandle* h : m_handles)
      if (h) velmorhandle_Release(h);
    m_handles.clear();
    m_engine.reset();
    EXPECT_EQ(engine_harness::g_live, 0) << "engine blocks left after shutdown";
  }

  SkvHandle* New(int32_t publicId) {
    SkvHandle* h = nullptr;
    EXPECT_EQ(velmor_createObject(publicId, &h), 0u) << "class " << publicId;
    return Keep(h);
  }
  // Takes a handle the test received, to be released at the end.
  SkvHandle* Keep(SkvHandle* h) {
    m_handles.push_back(h);
    return h;
  }
  // Whether two handles hold the same object (either may be null).
  static bool Same(SkvHandle* a, SkvHandle* b) { return velmor_getHashCode(a) == velmor_getHashCode(b); }
  // The operation in a slot of the handle's interface table.
  static TkvOperation Slot(SkvHandle* h, int32_t slot) { return h->table[slot]; }
  // The engine object behind a handle.
  template <class T>
  static T* Obj(SkvHandle* h) {
    return static_cast<T*>(static_cast<IkvSerializable*>(kvHandleObject(h)));
  }

  std::unique_ptr<EngineHarness> m_engine;
  std::vector<SkvHandle*> m_handles;
};

inline void ExpectMatrixNear(const float* actual, const float* expected, float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}
