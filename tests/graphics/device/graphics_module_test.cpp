// The graphics device and the render surfaces inside the started module: the
// application's start-up and shutdown steps for the device through the entry
// points, and render-surface records that name images of the resource pack.
#include "support/PngFixture.h"

#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "graphics/device/ICGraphics.h"
#include "graphics/device/ICRenderSurface.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/core/CApplet.h"
#include "platform/android/kavjni.h"
#include "support/GlContext.h"
#include "support/ModulePack.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const uint32_t kPngHandle = 0x0010;
// A render-surface record's MIME key (hardware, not targetable).
const uint32_t kRecordMime = 0x59EFBC42;

uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | 0xFF; }

class GraphicsInModule : public ::testing::Test {
protected:
    void SetUp() override {
        m_gl.reset(new GlContext(800, 480));
        ASSERT_TRUE(m_gl->ok());
        // A 4 x 2 RGB image: red, green, blue, white on top, black below.
        PngImage png;
        png.width = 4;
        png.height = 2;
        png.colorType = PNG_COLOR_TYPE_RGB;
        png.rows = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        ASSERT_FALSE(WritePng(m_storage, "image.png", png).empty());
        const std::string packError = WriteModulePack(m_storage, "resource 0x0010 image/png file=image.png\n");
        ASSERT_TRUE(packError.empty()) << packError;
        const std::string path = m_storage.path();
        JNILink_initStoreDirPath(path.c_str(), static_cast<int>(path.size()));
        ASSERT_EQ(JNILink_init(800, 480, 1024, "en_US", "en", "test-device", "1", "0", "0", "test"), 0);

        // The application made and initialised the device on start.
        ASSERT_NE(ICGraphics::GetInstance(), nullptr);
    }

    void TearDown() override {
        JNILink_destroy();
        m_gl.reset();
    }

    // A serialised record of {id, value} pairs.
    static std::vector<uint8_t> Record(const std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
        std::vector<uint8_t> bytes;
        for (const auto& p : pairs)
            for (uint32_t word : {p.first, p.second})
                for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
        return bytes;
    }

    TempDir m_storage;
    std::unique_ptr<GlContext> m_gl;
};

TEST_F(GraphicsInModule, StartsOnTheHostSurfaceRunsFramesAndClears) {
    ICGraphics* device = ICGraphics::GetInstance();
    ICRenderSurface* target = device->GetTargetSurface();
    ASSERT_NE(target, nullptr);
    unsigned int w = 0, h = 0;
    ASSERT_EQ(target->GetWidthAndHeight(w, h), 1);
    EXPECT_EQ(w, 480u);
    EXPECT_EQ(h, 320u);

    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(JNILink_tickAndDraw(16), 0);
    EXPECT_EQ(ICGraphics::GetInstance(), device);
    device->SetClearColor(0xFF00FF00u);
    device->ClearBuffers(ICGraphics::ClearAllBuffers);
    EXPECT_EQ(m_gl->pixel(0, 0), Rgba(0, 0xFF, 0));
    EXPECT_EQ(m_gl->pixel(799, 479), Rgba(0, 0xFF, 0));
}

TEST_F(GraphicsInModule, ARecordNamingAPackImageDecodesItIntoATexture) {
    // {14: pack handle} with "surface chooses the format": the device's r5g6b5 policy.
    const std::vector<uint8_t> record = Record({{14, kPngHandle}, {6, 0xFFFFFFFFu}, {4, 0}});
    CArrayInputStream stream;
    ASSERT_EQ(stream.Open(record.data(), static_cast<unsigned>(record.size())), 1);
    ICRenderSurface* surface =
        ICRenderSurface::CreateInstance(ICGraphics::Hardware, ICRenderSurface::Type_OffScreen, ICRenderSurface::NotTargetable);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->Load(stream, kRecordMime), 1);
    EXPECT_EQ(surface->GetColorFormat(), ColorFormat_R5G6B5);
    unsigned int w = 0, h = 0;
    surface->GetWidthAndHeight(w, h);
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 2u);
    EXPECT_EQ(static_cast<CRenderSurface_OGLES_Texture*>(surface)->GetTextureCount(), 1u);

    // The texture buffer holds the image's bottom row first.
    const CRenderSurfaceBuffer* buffer = static_cast<CRenderSurface*>(surface)->GetColorBuffer();
    ASSERT_NE(buffer, nullptr);
    const uint16_t* bottom = reinterpret_cast<const uint16_t*>(buffer->m_pPixels);
    const uint16_t* top = reinterpret_cast<const uint16_t*>(buffer->m_pPixels + buffer->m_pitch);
    EXPECT_EQ(bottom[0], 0x0000);
    EXPECT_EQ(top[0], 0xF800);
    EXPECT_EQ(top[1], 0x07E0);
    EXPECT_EQ(top[2], 0x001F);
    EXPECT_EQ(top[3], 0xFFFF);
    delete surface;

    // A handle the pack does not hold fails the load.
    const std::vector<uint8_t> missing = Record({{14, 0x0033}, {6, 0xFFFFFFFFu}});
    CArrayInputStream missingStream;
    ASSERT_EQ(missingStream.Open(missing.data(), static_cast<unsigned>(missing.size())), 1);
    ICRenderSurface* other =
        ICRenderSurface::CreateInstance(ICGraphics::Hardware, ICRenderSurface::Type_OffScreen, ICRenderSurface::NotTargetable);
    EXPECT_EQ(other->Load(missingStream, kRecordMime), 0);
    delete other;
}

}  // namespace
