#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "VelmorOnDevice.h"
#include "engine3d/host/kvglruntime.h"
#include "graphics/device/ICRenderSurface.h"
#include "platform/core/CApp.h"

namespace {

// Rendering into an engine image through a framework surface, read back with
// glReadPixels: the device, a resource manager to hold the surfaces and the
// wrapper over real GL.
class GlImageTest : public VelmorOnDeviceTest {
protected:
    GlImageTest() : VelmorOnDeviceTest(64, 64) {}
};

TEST_F(GlImageTest, ReadBackFlipsRowsAndRestoresTheTarget) {
    ICGraphics* device = ICGraphics::GetInstance();
    ICRenderSurface* screen = device->GetTargetSurface();
    uint8_t pixels[2 * 2 * 3] = {};
    vlmImage image{2, 2, 99, 0, pixels, nullptr};
    ASSERT_EQ(vlmGLBindImage(&image), 1);
    ASSERT_NE(image.binding, nullptr);
    EXPECT_NE(device->GetTargetSurface(), screen);
    // GL's bottom row red, the row above it blue.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 1, 2, 1);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_EQ(vlmGLRebindImage(&image), 1);
    ASSERT_EQ(vlmGLReleaseImage(&image), 1);
    EXPECT_EQ(image.binding, nullptr);
    EXPECT_EQ(device->GetTargetSurface(), screen);
    // The image's first row is GL's last.
    const uint8_t expected[12] = {0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0};
    EXPECT_EQ(0, std::memcmp(pixels, expected, sizeof expected));
    EXPECT_EQ(vlmGLReleaseImage(&image), 0);

    // A smaller image reuses the cached surface; a larger one gets its own.
    uint8_t small[4] = {};
    vlmImage one{1, 1, 100, 0, small, nullptr};
    ASSERT_EQ(vlmGLBindImage(&one), 1);
    EXPECT_EQ(velmor->GetGraphics3D()->MutableSurfaceCount(), 1);
    glClearColor(0, 1, 0, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_EQ(vlmGLReleaseImage(&one), 1);
    // The cached surface is the RGB one: any surface of the size serves.
    EXPECT_EQ(small[1], 255);
    std::vector<uint8_t> big(4 * 4 * 4);
    vlmImage four{4, 4, 100, 0, big.data(), nullptr};
    ASSERT_EQ(vlmGLBindImage(&four), 1);
    EXPECT_EQ(velmor->GetGraphics3D()->MutableSurfaceCount(), 2);
    ASSERT_EQ(vlmGLReleaseImage(&four), 1);
}

}  // namespace
