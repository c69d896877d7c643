/*
 * Tests the game's wrapper over the engine: the hash that turns names into user ids, loading
 * scenes from pack resources, plain files and archives, the log written when a load fails, and the
 * reference counts of the value classes. The fixture writes a small scene of two images, packs it
 * as resource 300 beside a junk resource 301, and hands the resource manager to the application
 * before the wrapper is first asked for. Loads are recognised by user id, 5 being the first image.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/host/CVelmor.h"
#include "engine3d/loader/LoaderFixture.h"
#include "platform/android/kavjni_globals.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CResourceManager.h"

namespace {

using mkm3g::Bytes;
using mkm3g::Compression;

TEST(VelmorUserId, HashOfNames) {
    EXPECT_EQ(CVelmor::GenerateUserID(""), 0);
    // One step from zero: 0 x 1664525 + 65 + 1013904223 = 1013904288, already below the 30-bit
    // mask.
    EXPECT_EQ(CVelmor::GenerateUserID("A"), 1013904288);
    // The same hash in 64-bit arithmetic, bytes from the last to the first.
    for (const char* name : {"deer", "Moose_01", "bone_head", "\xFF\x80z", "a much longer node name"}) {
        int64_t h = 0;
        // Bytes count as unsigned, so 0xFF adds 255 and not -1, and each step wraps to 32 bits as
        // the arithmetic under test does.
        for (size_t i = std::strlen(name); i-- > 0;)
            h = static_cast<int32_t>(static_cast<uint32_t>(h) * 1664525u + static_cast<uint8_t>(name[i]) + 1013904223u);
        // The absolute value is taken in 64 bits because -2147483648 has no positive counterpart
        // in 32; the mask then keeps the low 30 bits.
        EXPECT_EQ(CVelmor::GenerateUserID(name), static_cast<int32_t>(std::llabs(h) & 0x3FFFFFFF)) << name;
    }
}

// The wrapper over an engine of its own (default hooks), with a pack in the
// resource manager.
class VelmorTest : public PackFixture {
protected:
    void SetUp() override {
        PackFixture::SetUp();
        mkm3g::SceneFile f;
        f.Header();
        f.BeginSection(Compression::ZLib);
        // Two roots with different ids, so a loader that returned the last one would give 6
        // instead of 5.
        f.Add(10, Image2DBody(5, KV_IMAGE_LUMINANCE, 1, 1, {1}));
        f.Add(10, Image2DBody(6, KV_IMAGE_LUMINANCE, 1, 1, {2}));
        m_scene = f.Build();
        // Written before the pack is made, since the pack's description names this file; the tests
        // of LoadM3GFile open it directly as well.
        mkm3g::WriteWholeFile(m_dir.file("scene.m3g"), m_scene);
        ASSERT_EQ(m_reader.Open(MakePack("resource 300 CBinary file=scene.m3g\nresource 301 CBinary str=\"junk\"\n").c_str()), 1);
        ASSERT_EQ(m_manager.Init(m_reader, CResourceManager::DefaultTableSize,
                                 CResourceManager::DefaultNumOfElementsInInitialAlloc, 1),
                  1);
        m_pApp->m_pResourceManager = &m_manager;
    }
    void TearDown() override {
        // The wrapper goes first, while the application still has its resource manager. The
        // pointer is cleared before the manager is destroyed, and the reader closes last because
        // the manager was set up on it.
        delete CVelmor::GetInstance();
        m_pApp->m_pResourceManager = nullptr;
        m_manager.Destroy();
        m_reader.Close();
        PackFixture::TearDown();
    }
    // Answers -1 for a null handle, so a failed load shows up as a wrong id and not as a crash.
    static int32_t UserId(SkvHandle* h) {
        int32_t id = -1;
        if (h) object3d_getUserID(h, &id);
        return id;
    }
    Bytes m_scene;
    CBigFileReader m_reader;
    CResourceManager_v1 m_manager;
};

TEST_F(VelmorTest, LoadsTheFirstRootOfAPackResource) {
    CVelmor* velmor = CVelmor::GetInstance();
    ASSERT_NE(velmor, nullptr);
    EXPECT_EQ(CVelmor::GetInstance(), velmor);
    ASSERT_NE(velmor->GetSystem(), nullptr);
    ASSERT_NE(velmor->GetGameContext(), nullptr);

    SkvHandle* root = velmor->LoadM3GResource(300);
    ASSERT_NE(root, nullptr);
    // 10 is the type number the images were added to the scene with.
    EXPECT_EQ(velmor_getVLMCLSID(root), 10);
    EXPECT_EQ(UserId(root), 5);
    // The load hands its caller a reference, which has to be released here.
    velmorhandle_Release(root);
    // The resource was released again: a second load takes it afresh.
    root = velmor->LoadM3GResource(300);
    EXPECT_EQ(UserId(root), 5);
    velmorhandle_Release(root);
    EXPECT_EQ(velmor->LoadM3GResource(301), nullptr);
    EXPECT_EQ(velmor->LoadM3GResource(999), nullptr);

    QueryInterface first = Utils::createObj3D(300);
    EXPECT_EQ(UserId(first.get()), 5);
    // Here the test gives the resource back itself, a step the LoadM3GResource calls above do not
    // need.
    m_manager.ReleaseResource(300);

    root = velmor->LoadM3GFile("scene.m3g");
    EXPECT_EQ(UserId(root), 5);
    velmorhandle_Release(root);
    // The name gives the archive, then an exclamation mark, then the entry. The entry is stored as
    // s.m3g and asked for as S.m3g, so the lookup must ignore case.
    mkm3g::WriteWholeFile(m_dir.file("p.vla"), mkm3g::BuildArchive({{"s.m3g", m_scene}}));
    root = velmor->LoadM3GFile("vlmarc:p.vla!S.m3g");
    EXPECT_EQ(UserId(root), 5);
    velmorhandle_Release(root);
    EXPECT_EQ(velmor->LoadM3GFile(""), nullptr);
    EXPECT_EQ(velmor->LoadM3GFile("absent.m3g"), nullptr);
}

// With the host's debug flag, a scene that does not load says why in the log:
// the Loader's result and the record that refused, or that the pack lacks it.
TEST_F(VelmorTest, ASceneThatDoesNotLoadSaysWhyInTheLog) {
    // A texture whose image is 3 pixels wide: the Texture2D record refuses it.
    mkm3g::SceneFile f;
    f.Header();
    f.BeginSection(Compression::ZLib);
    f.Add(10, Image2DBody(0, KV_IMAGE_LUMINANCE, 3, 1, {1, 2, 3}));
    // The header is object 1 and the image object 2, which is why the texture refers to 2. M3G
    // wants texture sides that are powers of two, and 3 is not.
    f.Add(17, mkm3g::BodyWriter()
                  .Int32(0).UInt32(0).UInt32(0)    // Object3D
                  .Boolean(false).Boolean(false)  // no transform
                  .Ref(2).Byte(0).Byte(0).Byte(0).Byte(227).Byte(241).Byte(241).Byte(208).Byte(209)
                  .Take());
    mkm3g::WriteWholeFile(m_dir.file("odd.m3g"), f.Build());
    // Takes down the fixture's pack in the order TearDown uses, then opens one where 300 is the
    // odd scene. The same members are filled again, so TearDown still fits.
    m_pApp->m_pResourceManager = nullptr;
    m_manager.Destroy();
    m_reader.Close();
    ASSERT_EQ(m_reader.Open(MakePack("resource 300 CBinary file=odd.m3g\nresource 301 CBinary str=\"junk\"\n").c_str()), 1);
    ASSERT_EQ(m_manager.Init(m_reader, CResourceManager::DefaultTableSize,
                             CResourceManager::DefaultNumOfElementsInInitialAlloc, 1),
              1);
    m_pApp->m_pResourceManager = &m_manager;
    CVelmor* velmor = CVelmor::GetInstance();
    ASSERT_NE(velmor, nullptr);
    const int debug = KAVJNI_DEBUG_ENABLED;
    KAVJNI_DEBUG_ENABLED = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(velmor->LoadM3GResource(300), nullptr);
    EXPECT_EQ(velmor->LoadM3GResource(301), nullptr);
    EXPECT_EQ(velmor->LoadM3GResource(999), nullptr);
    EXPECT_EQ(velmor->LoadM3GFile("absent.m3g"), nullptr);
    // The capture ends and the flag is restored before the checks, so a failing check can print
    // the log.
    const std::string log = testing::internal::GetCapturedStderr();
    KAVJNI_DEBUG_ENABLED = debug;
    EXPECT_NE(log.find("scene: the Loader answered"), std::string::npos) << log;
    EXPECT_NE(log.find("a Texture2D record, was refused"), std::string::npos) << log;
    EXPECT_NE(log.find("neither a scene file nor a PNG image"), std::string::npos) << log;
    // 0x3E7 is 999, the resource the pack does not have.
    EXPECT_NE(log.find("scene: resource 0x3E7 cannot be read from the pack"), std::string::npos) << log;
    EXPECT_NE(log.find("scene: the Loader answered 65536"), std::string::npos) << log;
}

TEST_F(VelmorTest, ValueClassesHoldOneReferenceEach) {
    CVelmor* velmor = CVelmor::GetInstance();
    ASSERT_NE(velmor, nullptr);
    Object3D image(velmor->LoadM3GResource(300));
    ASSERT_FALSE(image.isNull());
    // The value class takes over the reference from the load without adding one, so the test never
    // releases the handle itself.
    EXPECT_EQ(image.get()->count, 1);
    {
        Object3D copy = image;
        EXPECT_EQ(copy.get(), image.get());
        EXPECT_EQ(image.get()->count, 2);
        Object3D other;
        other = copy;
        // Three holders now: image, copy and other. Assigning other to itself must leave the count
        // alone.
        EXPECT_EQ(image.get()->count, 3);
        other = other;
        EXPECT_EQ(image.get()->count, 3);
    }
    // Leaving the block dropped copy and other, from 3 back to 1.
    EXPECT_EQ(image.get()->count, 1);

    Object3D found = image.find(5);
    ASSERT_FALSE(found.isNull());
    // The search includes the object it starts from, and an equal hashCode shows that it is the
    // same object and not a copy.
    EXPECT_EQ(found.hashCode(), image.hashCode());
    EXPECT_TRUE(image.find(77).isNull());
    Object3D copy = image.duplicate();
    ASSERT_FALSE(copy.isNull());
    // A duplicate is a separate object that keeps the user id.
    EXPECT_NE(copy.hashCode(), image.hashCode());
    EXPECT_EQ(UserId(copy.get()), 5);

    // An image is neither a group nor a world.
    EXPECT_TRUE(Group(image).isNull());
    EXPECT_TRUE(World(image).isNull());
    EXPECT_EQ(Object3D().hashCode(), 0u);
}

}  // namespace
