// A picture of the pack, drawn by the started module, survives a focus loss that
// takes every GL name with it: the focus-gained event rebuilds the textures from
// the pixel buffers the surfaces keep, and the same drawing gives the same pixels.
#include "graphics/render2d/ICGraphics2d.h"
#include "graphics/device/ICRenderSurface.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"
#include "platform/android/kavjni.h"
#include "platform/android/kavjni_globals.h"
#include "support/GlContext.h"
#include "support/TempDir.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The game pack's test picture (a render-surface record over a PNG).
const uint32_t kTestPicture = 1200;

std::vector<uint8_t> DrawPicture(const GlContext& gl, ICRenderSurface& picture) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    g->RenderBegin();
    g->Translate(7 << 16, 5 << 16);
    g->Draw(picture, ICGraphics2d::Flip_Horizontal, nullptr);
    g->RenderEnd();
    glFinish();
    return gl.readPixels();
}

TEST(FocusRebuild, PackPictureDrawsTheSameAfterFocusLostAndGained) {
    GlContext gl(800, 480);
    ASSERT_TRUE(gl.ok());
    TempDir storage;
    std::filesystem::copy_file(DEMO_PACK_PATH, storage.file("tv7k.big"));
    JNILink_initStoreDirPath(storage.path().c_str(), static_cast<int>(storage.path().size()));
    ASSERT_EQ(JNILink_init(800, 480, 2048, "en", "English", "test-device", "1", "0", "0", "4"), 0);
    ASSERT_EQ(JNILink_tickAndDraw(16), 0);

    CResourceManager* manager = CApplet::m_pApp->m_pResourceManager;
    ASSERT_NE(manager, nullptr);
    CResource* resource = nullptr;
    // The stand-in application's test screen may hold the picture already.
    const int created = manager->CreateResource(kTestPicture, &resource);
    ASSERT_TRUE(created == CResource::RESULT_LOADED || created == CResource::RESULT_PRESENT) << created;
    ICRenderSurface* picture = static_cast<ICRenderSurface*>(resource->GetData());
    ASSERT_NE(picture, nullptr);
    const std::vector<uint8_t> before = DrawPicture(gl, *picture);

    // The host loses its context with the focus: every GL name goes.
    JNILink_systemEvent(1);
    EXPECT_EQ(__kavjni_gl_textures_need_reloading, 1);
    for (GLuint name = 1; name < 4096; ++name)
        if (glIsTexture(name)) glDeleteTextures(1, &name);
    EXPECT_NE(DrawPicture(gl, *picture), before);

    // Focus comes back; the next frame delivers the event that rebuilds the textures.
    JNILink_systemEvent(2);
    ASSERT_EQ(JNILink_tickAndDraw(16), 0);
    EXPECT_EQ(DrawPicture(gl, *picture), before);

    manager->ReleaseResource(&resource);
    EXPECT_EQ(JNILink_destroy(), 0);
    JNILink_initStoreDirPath("", 0);
}

}  // namespace
