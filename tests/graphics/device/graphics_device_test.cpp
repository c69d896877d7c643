// The graphics device on a real GL ES 1.1 context: start-up on the host's surface,
// its parameters and failures, clearing, the viewport and projection it sets, the
// version and limit queries, and the event it handles.
#include "support/DeviceFixture.h"
#include "support/GlReadback.h"

#include "graphics/pixels/CBlitUtil.h"
#include "graphics/device/CRenderSurface.h"
#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "platform/core/CEvent.h"
#include "platform/text/CStrChar.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Starts the graphics device on a headless GL context and compares what it reports with three
// sources: its own fields, the platform core and GL itself. Each test builds its own environment,
// and the table-driven tests build a new one per row, so no device state carries over. In most
// tests StartDevice comes first and startResult is checked before Device() or Hardware() is used,
// since a failed start leaves no hardware device. The clear tests then read pixels back to see
// whether a clear reached the surface, while the projection test reads the viewport and matrix
// from GL.
struct Screen {
    int width, height, logicalWidth, logicalHeight;
};

class DeviceStart : public ::testing::TestWithParam<Screen> {};

// Runs once for each entry of the Screens list. The physical size builds the context and the
// host's globals, but the window surface must report the logical size: an 800x480 screen has to
// answer 480x320.
TEST_P(DeviceStart, BindsTheWindowSurfaceAndReportsTheGlStack) {
    const Screen s = GetParam();
    DeviceEnvironment env(s.width, s.height);
    ASSERT_TRUE(env.glOk());
    ICGraphics* device = env.StartDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(env.startResult(), 1);
    // The environment's StopDevice finds the device through this cached pointer, so a device
    // missing from it would not be destroyed at teardown.
    EXPECT_EQ(env.app()->m_pGraphics, device);
    CGraphics_HAL* hal = env.Device();
    EXPECT_EQ(hal->m_initialized, 1);
    EXPECT_EQ(hal->m_hardwareReady, 1);
    EXPECT_EQ(device->GetDefaultActiveAbstractionLayer(), ICGraphics::Hardware);
    EXPECT_EQ(device->GetDefaultColorFormat(), CApplet::sm_glColorDepth);

    // The window surface is the target, with the logical screen size.
    ICRenderSurface* target = device->GetTargetSurface();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target, hal->m_pWindowSurface);
    // Both start at 0, so a call that returned 1 without writing them would fail the size checks.
    unsigned int w = 0, h = 0;
    ASSERT_EQ(target->GetWidthAndHeight(w, h), 1);
    EXPECT_EQ(w, static_cast<unsigned>(s.logicalWidth));
    EXPECT_EQ(h, static_cast<unsigned>(s.logicalHeight));
    ICRenderSurface::Description d;
    ASSERT_EQ(target->GetDescription(d), 1);
    EXPECT_EQ(d.abstraction, ICGraphics::Hardware);
    EXPECT_EQ(d.type, ICRenderSurface::Type_Window);
    EXPECT_EQ(d.targetability, ICRenderSurface::TargetableByHardwareRenderer);
    EXPECT_EQ(d.swapEffect, ICRenderSurface::SwapEffect_TrueSwapAndDiscard);
    EXPECT_EQ(d.fullScreen, 1);
    EXPECT_EQ(d.colorBufferSupport, 1);
    EXPECT_EQ(d.depthBufferSupport, 1);
    EXPECT_EQ(d.stencilBufferSupport, 0);
    EXPECT_EQ(d.colorBufferFormat, CApplet::sm_glColorDepth);
    EXPECT_EQ(d.depthBufferFormat, CApplet::sm_glDepthFormat);

    // Version and limits of the hardware layer; none for the software layer.
    const ICGraphics::Description* desc = device->GetDescription(ICGraphics::Hardware);
    ASSERT_NE(desc, nullptr);
    const CStrChar* version = device->GetVersion(ICGraphics::Hardware);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(desc->abstraction, ICGraphics::Hardware);
    // Compares pointers, not text: the description and GetVersion must hand out the same string
    // object.
    EXPECT_EQ(desc->pVersion, version);
    EXPECT_STREQ(version->GetBuffer(), reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    GLint maxTexture = 0, units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    // The description keeps several texture size entries; GL has a single limit, and every entry
    // must equal it.
    for (int32_t size : desc->maxTextureSize) EXPECT_EQ(size, maxTexture);
    EXPECT_EQ(desc->textureUnits, units);
    EXPECT_EQ(desc->maxVertexCount, 96);
    EXPECT_EQ(desc->maxIndexCount, 192);
    EXPECT_EQ(device->GetDescription(ICGraphics::Software), nullptr);
    EXPECT_EQ(device->GetVersion(ICGraphics::Software), nullptr);

    // What the platform core learnt, and the blit operations now registered.
    const ICCore* core = CApplet::m_pCore;
    const unsigned char caps[9] = {0, 1, 1, 1, 1, 1, 0, 0, 0};
    // Compared byte for byte, so both the values and their order in the core's array matter.
    EXPECT_EQ(std::memcmp(core->m_glCapabilities, caps, 9), 0);
    // 0x10000 is 1.0 in 16.16 fixed point. It is expected on the 800x480 screen too, where logical
    // and physical sizes differ, because these scales follow the start-up list and not the screen
    // size.
    EXPECT_EQ(core->m_windowToDisplayScaleX, 0x10000);
    EXPECT_EQ(core->m_displayToWindowScaleY, 0x10000);
    CBlitUtil::BlitOpDesc op = {ColorFormat_A8B8G8R8, ColorFormat_R5G6B5, 0, 0, 0, CBlitUtil::Buffer, nullptr};
    EXPECT_EQ(CBlitUtil::GetBlitOp(op), 1);

    // A second start replaces the first state (AddressSanitizer sees any leak).
    EXPECT_EQ(device->Initialize(nullptr), 1);
    // This start was given null, where StartDevice would pass an empty list, so a null list must
    // work as well.
    EXPECT_NE(device->GetTargetSurface(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, DeviceStart,
                         ::testing::Values(Screen{480, 320, 480, 320}, Screen{800, 480, 480, 320},
                                           Screen{480, 800, 320, 480}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, and each name must be unique; "800x480" meets both.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

struct ParamCase {
    const char* name;
    // Pairs of id and value. Only the bare pointer is handed to Initialize, with no length, so
    // each list must end with the {0, 0} entry.
    std::vector<ICGraphics::Param> list;
    int result;
    // Separates a refusal from other failures: the zero scale rows also give result 0, but with
    // this flag at 0.
    int refused;
    int32_t coreWindowToDisplayX;
    // The reciprocal of the scale in 16.16: for 0x20000 (2.0) it is 0x8000 (0.5). Both scale
    // columns are read only when the result is 1, so failing rows just hold 0.
    int32_t coreDisplayToWindowX;
};

TEST(DeviceParams, EachListGivesItsResult) {
    const std::vector<ParamCase> cases = {
        {"empty", {{0, 0}}, 1, 0, 0x10000, 0x10000},
        {"scale x 2.0", {{4, 0x20000}, {0, 0}}, 1, 0, 0x20000, 0x8000},
        {"refusal switched off", {{2, 0}, {0, 0}}, 1, 0, 0x10000, 0x10000},
        {"unknown ids skipped", {{9, 7}, {1, 5}, {3, 0x12345678}, {0, 0}}, 1, 0, 0x10000, 0x10000},
        {"refused", {{2, 1}, {0, 0}}, 0, 1, 0, 0},
        // The reciprocal of a zero scale does not exist.
        {"zero scale x", {{4, 0}, {0, 0}}, 0, 0, 0, 0},
        {"zero scale y", {{5, 0}, {0, 0}}, 0, 0, 0, 0},
    };
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceEnvironment env(64, 64);
        ASSERT_TRUE(env.glOk());
        ICGraphics* device = env.StartDevice(c.list.data());
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(env.startResult(), c.result);
        CGraphics_HAL* hal = env.Device();
        EXPECT_EQ(hal->m_refused, c.refused);
        if (c.result) {
            EXPECT_EQ(CApplet::m_pCore->m_windowToDisplayScaleX, c.coreWindowToDisplayX);
            EXPECT_EQ(CApplet::m_pCore->m_displayToWindowScaleX, c.coreDisplayToWindowX);
            // A size of 4 picks out the row with ids 9, 1 and 3 plus the terminator; its value for
            // id 3 must arrive here, and other successful rows keep the default. Another
            // successful row with four entries would need this condition changed.
            EXPECT_EQ(hal->m_param3, c.list.size() == 4 ? 0x12345678u : 0xFF000000u);
        } else {
            // A failed start leaves nothing behind and does not call itself ready.
            EXPECT_EQ(hal->m_initialized, 0);
            EXPECT_EQ(hal->m_hardwareReady, 0);
            EXPECT_EQ(hal->GetHardwareDevice(), nullptr);
            EXPECT_EQ(hal->m_pWindowSurface, nullptr);
            EXPECT_EQ(hal->m_pEventListener, nullptr);
            EXPECT_EQ(device->GetTargetSurface(), nullptr);
            // The listener must also have left the event system's registry; a cleared pointer
            // alone would not show that.
            EXPECT_TRUE(env.eventSystem()->IsEmpty());
        }
    }
}

TEST(DeviceParams, WithoutAnAppletTheWindowSurfaceFailsAndTheDeviceIsNotReady) {
    DeviceEnvironment env(64, 64);
    ASSERT_TRUE(env.glOk());
    CApplet* applet = CApplet::m_pThis;
    CApplet::m_pThis = nullptr;
    ICGraphics* device = env.StartDevice();
    // Put back before the first assertion, because a failing ASSERT returns from the test at once
    // and would leave the global null during teardown.
    CApplet::m_pThis = applet;
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(env.startResult(), 0);
    EXPECT_EQ(env.Device()->m_hardwareReady, 0);
    EXPECT_EQ(env.Device()->m_initialized, 0);
    // The device can start again once the applet is there.
    EXPECT_EQ(device->Initialize(nullptr), 1);
}

// Packs a colour in the order gl.pixel returns it, with red in the top byte and full alpha in the
// lowest. SetClearColor takes alpha on top instead, so 0xFF336699 is read back as 0x336699FF.
uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 24 | uint32_t(g) << 16 | uint32_t(b) << 8 | 0xFF; }

TEST(DeviceClear, ClearsTheSelectedBuffersOfTheTargetOnly) {
    DeviceEnvironment env(800, 480);
    ASSERT_TRUE(env.glOk());
    ICGraphics* device = env.StartDevice();
    ASSERT_EQ(env.startResult(), 1);
    GlContext& gl = env.gl();

    // A scissor box left by earlier drawing does not limit the clear.
    glEnable(GL_SCISSOR_TEST);
    // GL applies an enabled scissor box to clears as well. Pixel (799, 479) lies far outside this
    // 10x10 box, so it takes the new colour only if the device lifts the limit.
    glScissor(0, 0, 10, 10);
    device->SetClearColor(0xFF336699u);
    device->ClearBuffers(ICGraphics::ClearColorBuffer);
    EXPECT_EQ(gl.pixel(0, 0), Rgba(0x33, 0x66, 0x99));
    EXPECT_EQ(gl.pixel(799, 479), Rgba(0x33, 0x66, 0x99));
    // The clear leaves the scissor test off and does not restore it, so drawing that needs it must
    // enable it again.
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    // Without the colour bit the colour stays.
    device->SetClearColor(0xFFFF0000u);
    device->ClearBuffers(ICGraphics::ClearDepthBuffer | ICGraphics::ClearStencilBuffer);
    EXPECT_EQ(gl.pixel(400, 240), Rgba(0x33, 0x66, 0x99));

    // A discarded target is cleared when a frame begins, unless the settings keep it.
    CRenderSurface* window = static_cast<CRenderSurface*>(device->GetTargetSurface());
    CGraphics_OGLES* hardware = env.Hardware();
    window->DiscardContents();
    // Null settings mean the default: the pending discard is carried out as a clear to red, and
    // the flag is dropped so that it happens once.
    device->RenderBegin(nullptr);
    EXPECT_EQ(gl.pixel(400, 240), Rgba(0xFF, 0, 0));
    EXPECT_EQ(window->m_flags & CRenderSurface::Flag_ContentsDiscarded, 0u);
    EXPECT_EQ(hardware->m_inFrame, 1);
    device->RenderEnd();
    EXPECT_EQ(hardware->m_inFrame, 0);

    // Blue differs from the red now on the surface, so the next pixel check can tell a kept frame
    // from a cleared one.
    device->SetClearColor(0xFF0000FFu);
    window->DiscardContents();
    const ICGraphics::RenderBeginSettings keep = {1};
    device->RenderBegin(&keep);
    EXPECT_EQ(gl.pixel(400, 240), Rgba(0xFF, 0, 0));
    // Keeping the contents still uses up the discard mark; otherwise a later frame would clear
    // them after all.
    EXPECT_EQ(window->m_flags & CRenderSurface::Flag_ContentsDiscarded, 0u);
    device->RenderEnd();

    // Without a target nothing is cleared and no frame begins.
    env.Device()->SetCurrentTarget(nullptr);
    device->ClearBuffers(ICGraphics::ClearAllBuffers);
    device->RenderBegin(nullptr);
    EXPECT_EQ(gl.pixel(400, 240), Rgba(0xFF, 0, 0));
    // The refused RenderBegin left no frame open, so no RenderEnd follows it.
    EXPECT_EQ(hardware->m_inFrame, 0);
}

TEST(DeviceClear, ClearColourFormsConvertBothWays) {
    DeviceEnvironment env(16, 16);
    ASSERT_TRUE(env.glOk());
    ICGraphics* device = env.StartDevice();
    ASSERT_EQ(env.startResult(), 1);
    CGraphics_OGLES* hardware = env.Hardware();
    // The device starts with black, depth 1.0 and stencil 0.
    EXPECT_EQ(hardware->GetClearColorPacked(), 0u);
    EXPECT_EQ(hardware->GetClearDepth(), 0x10000);
    EXPECT_EQ(hardware->GetClearStencil(), 0);

    // Components: below 0 is 0, 1.0 and above is 255, else the top 8 bits.
    device->SetClearColor(0x10000, 0x8000, -5, 0x1FFFF);
    EXPECT_EQ(hardware->GetClearColorPacked(), 0xFF8000FFu);
    // Values at the edges: 0xFFFF is just under 1.0 and still gives FF, 0x100 is the smallest that
    // gives 01, and 0xFF is lost to 00.
    device->SetClearColor(Color_ARGB_fixed{0xFFFF, 0x100, 0xFF, 0x7FFFFFFF});
    EXPECT_EQ(hardware->GetClearColorPacked(), 0xFF0100FFu);

    // A packed word: each 8-bit value times 257.
    device->SetClearColor(0x80FF0000u);
    const Color_ARGB_fixed& c = hardware->GetClearColor();
    // 0x80 times 257 is 0x8080, whose top 8 bits are 0x80 again, so a packed colour survives the
    // trip both ways.
    EXPECT_EQ(c.a, 0x8080);
    EXPECT_EQ(c.r, 0xFFFF);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);

}

struct OrientationCase {
    unsigned char rotation;
    int orientation;
    bool setsProjection;
    // Where bottom is larger than top, y runs downwards from the top edge. The row with 480, 0, 0,
    // 320 reverses both axes, which is a half turn. A row that sets no projection leaves these at
    // 0 and they are not read.
    double left, right, bottom, top;  // logical units, before the upscale
};

TEST(DeviceProjection, FollowsTheDisplayOrientationOnlyForTheWindowWithRotationOn) {
    // The first row has orientation 3 but expects the bounds of orientation 1, which shows that
    // the orientation is ignored while rotation is off.
    const std::vector<OrientationCase> cases = {
        {0, 3, true, 0, 480, 320, 0},  // rotation off: the default row
        {1, 1, true, 0, 480, 320, 0},
        {1, 3, true, 480, 0, 0, 320},
        {1, 5, false, 0, 0, 0, 0},  // no row: viewport and projection untouched
    };
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(c.orientation);
        DeviceEnvironment env(800, 480);
        ASSERT_TRUE(env.glOk());
        ICGraphics* device = env.StartDevice();
        ASSERT_EQ(env.startResult(), 1);
        CApplet::m_pCore->m_bDisplayRotation = c.rotation;
        CApplet::m_pCore->m_displayOrientation = c.orientation;
        // A viewport no screen would use and an identity matrix serve as markers: if the call
        // changes nothing, width 3 and m[0] of 1 are still there afterwards.
        glViewport(1, 2, 3, 4);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();

        env.Hardware()->SetWidthAndHeightMappedViewportAndOrthoProjection(
            *static_cast<CRenderSurface*>(device->GetTargetSurface()));

        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLfloat m[16];
        glGetFloatv(GL_PROJECTION_MATRIX, m);
        if (!c.setsProjection) {
            EXPECT_EQ(viewport[2], 3);
            EXPECT_FLOAT_EQ(m[0], 1.0f);
            continue;
        }
        // The viewport is in physical pixels, while the bounds below are logical units times the
        // upscale.
        EXPECT_EQ(viewport[2], 800);
        EXPECT_EQ(viewport[3], 480);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_PROJECTION);
        const OrthoBounds o = ReadOrtho();
        // The host's factors are 16.16 fixed point. One step of rounding over 480 units is under
        // 0.01, well within the 0.05 tolerance.
        const double ux = __kavjni_upscale_factor_x / 65536.0;
        const double uy = __kavjni_upscale_factor_y / 65536.0;
        EXPECT_NEAR(o.left, c.left * ux, 0.05);
        EXPECT_NEAR(o.right, c.right * ux, 0.05);
        EXPECT_NEAR(o.bottom, c.bottom * uy, 0.05);
        EXPECT_NEAR(o.top, c.top * uy, 0.05);
    }
}

TEST(DeviceLifetime, DeletingTheDeviceClearsTheCacheAndTheTableEntry) {
    AppEnvironment env(16, 16);
    ICGraphics* first = ICGraphics::GetInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(env.app()->m_pGraphics, first);
    // Without the cache the table's entry is found again.
    env.app()->m_pGraphics = nullptr;
    EXPECT_EQ(ICGraphics::GetInstance(), first);

    // Never initialised: the forwarding operations have no hardware device to use.
    EXPECT_EQ(first->GetTargetSurface(), nullptr);
    EXPECT_EQ(first->GetDescription(ICGraphics::Hardware), nullptr);
    // There is nothing to compare here; the call only has to return without a hardware device.
    first->ClearBuffers(ICGraphics::ClearAllBuffers);
    first->SetDefaultActiveAbstractionLayer(ICGraphics::Software);
    // The request for the software layer is dropped, not stored for a later start.
    EXPECT_EQ(first->GetDefaultActiveAbstractionLayer(), ICGraphics::Abstraction_None);

    delete first;
    EXPECT_EQ(env.app()->m_pGraphics, nullptr);
    // An entry left in the table would make the next GetInstance return the deleted device.
    EXPECT_EQ(CSingleton::GetFromSingletonTable(ICGraphics::kSingletonKey), nullptr);
    ICGraphics* second = ICGraphics::GetInstance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(env.app()->m_pGraphics, second);
}

TEST(DeviceEvents, ASurfaceResetRebindsTheWindowAndOtherEventsAreNotHandled) {
    DeviceEnvironment env(32, 32);
    ASSERT_TRUE(env.glOk());
    ICGraphics* device = env.StartDevice();
    ASSERT_EQ(env.startResult(), 1);
    ICRenderSurface* window = env.Device()->m_pWindowSurface;
    // Unbinds the target so that a rebinding can be seen: it must stay null after the focus event
    // and become the window after the reset.
    env.Device()->SetCurrentTarget(nullptr);

    CEvent focus(nullptr, EVENT_FOCUS_GAINED, 0);
    focus.OnExecute();
    EXPECT_EQ(focus.m_handled, 0);
    EXPECT_EQ(device->GetTargetSurface(), nullptr);

    CEvent reset(nullptr, EVENT_GRAPHICS_SURFACE_RESET, 0);
    reset.OnExecute();
    EXPECT_EQ(reset.m_handled, 1);
    // The same surface object as before the reset is bound again, so pointers to it stay valid
    // across the event.
    EXPECT_EQ(device->GetTargetSurface(), window);
    unsigned int w = 0, h = 0;
    EXPECT_EQ(window->GetWidthAndHeight(w, h), 1);
    EXPECT_EQ(w, 320u);  // a square screen counts as portrait
}

}  // namespace
