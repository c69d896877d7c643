#include <gtest/gtest.h>

#include <vector>

#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/appearance/CkvTexture2D.h"
#include "engine3d/render/CkvGLBufferManager.h"
#include "engine3d/runtime/EngineHarness.h"

namespace {

// No GL context is current here (as in the ARM lane): an image's commit cannot get
// a texture name, and the failure must stay inside the commit.
TEST(GLBufferManagerWithoutGL, CommitWithoutAContextLeavesTheImageUsable) {
    EngineHarness engine;
    ASSERT_EQ(engine.initResult(), 0u);
    SkvHandle* h = nullptr;
    ASSERT_EQ(velmor_createObject(10, &h), 0u);
    std::vector<uint8_t> pixels(4 * 4 * 3, 0x40);
    ASSERT_EQ(image2d_initialize(h, KV_IMAGE_RGB, 4, 4, static_cast<int32_t>(pixels.size()), pixels.data()), 0u);
    CkvImage2D* image = static_cast<CkvImage2D*>(CkvObject3D::fromHandle(h));
    EXPECT_EQ(image->getTileTexture(0, 0), 0u);
    EXPECT_TRUE(image->isTileDirty(0, 0));
    CkvGLBufferManager* manager = CkvGLBufferManager::existing();
    ASSERT_NE(manager, nullptr) << "commit asks for the manager";
    EXPECT_EQ(manager->textureCount(), 0) << "the record of a name GL never gave was kept";
    // Releasing with nothing recorded, and the release entry without a manager.
    CkvGLBufferManager::releaseEngineObjects();
    velmorhandle_Release(h);
    CkvGLBufferManager::destroy();
    EXPECT_EQ(CkvGLBufferManager::existing(), nullptr);
    CkvGLBufferManager::releaseEngineObjects();
    engine.shutDown();
    EXPECT_EQ(engine_harness::g_live, 0);
}

TEST(GLBufferManagerWithoutGL, ParameterKeys) {
    struct Case {
        int32_t s, t, level, image;
        uint16_t key;
    } cases[] = {
        // (s - 239) | (t - 239) * 16 | (level + 49) * 256 | (image + 1) * 4096, each mod 65536.
        {KV_WRAP_CLAMP, KV_WRAP_CLAMP, KV_FILTER_BASE_LEVEL, KV_FILTER_NEAREST, 0x3111},
        {KV_WRAP_REPEAT, KV_WRAP_CLAMP, KV_FILTER_LINEAR, KV_FILTER_LINEAR, 0x2212},
        {KV_WRAP_CLAMP, KV_WRAP_REPEAT, KV_FILTER_NEAREST, KV_FILTER_NEAREST, 0x3321},
        {KV_WRAP_REPEAT, KV_WRAP_REPEAT, KV_FILTER_BASE_LEVEL, KV_FILTER_LINEAR, 0x2122},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CkvGLBufferManager::parameterKey(c.s, c.t, c.level, c.image), c.key)
            << c.s << " " << c.t << " " << c.level << " " << c.image;
}

}  // namespace
