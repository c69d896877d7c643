#pragma once
// The pieces the graphics device stands on, for one test: a headless GL context of
// the physical size, the host's screen globals for it, an applet with the logical
// screen, the platform core, and an application with a singleton table and an
// event system. StartDevice runs the application's start-up steps for the device.
#include <gtest/gtest.h>

#include "graphics/CGraphics_HAL.h"
#include "graphics/CGraphics_OGLES.h"
#include "graphics/ICGraphics.h"
#include "graphics/ICRenderSurface.h"
#include "platform/CApp.h"
#include "platform/CApplet.h"
#include "platform/CHash.h"
#include "platform/CRegistry.h"
#include "platform/ICCore.h"
#include "platform/android/kavjni_globals.h"
#include "support/GlContext.h"

#include <memory>

class DeviceTestApp : public CApp {
public:
    int OnInit() override { return 0; }
    void OnFree() override {}
    void OnTimer() override {}
    void OnSystemEvent(uint32_t, uint32_t, uint32_t) override {}
    void OnPause() override {}
};

class DeviceEnvironment {
public:
    // withGl false: everything but the GL context (for tests that make no GL call).
    DeviceEnvironment(int physicalWidth, int physicalHeight, bool withGl = true)
        : m_savedGlobals{__kavjni_real_width, __kavjni_real_height, __kavjni_upscale_factor_x,
                         __kavjni_upscale_factor_y, __kavjni_screen_offset_x, __kavjni_screen_offset_y} {
        if (withGl) m_gl.reset(new GlContext(physicalWidth, physicalHeight));
        const KavScreenScale scale = kavjni_computeScreenScale(physicalWidth, physicalHeight);
        __kavjni_real_width = physicalWidth;
        __kavjni_real_height = physicalHeight;
        __kavjni_upscale_factor_x = scale.upX;
        __kavjni_upscale_factor_y = scale.upY;
        __kavjni_screen_offset_x = 0;
        __kavjni_screen_offset_y = 0;
        m_pApplet = new CApplet(scale.logicalWidth, scale.logicalHeight);
        CApplet::m_pCore = ICCore::CreateInstance();
        m_pApp = new DeviceTestApp();
        CApplet::m_pApp = m_pApp;
        m_pApp->m_pSingletonTable = new CHash();
        m_pApp->m_pSingletonTable->Init(20, 20, 1);
        m_pApp->m_pRegistry = new CRegistry();
        m_pEventSystem = new CRegistry();
        m_pEventSystemElement =
            m_pApp->m_pRegistry->CreateSystemElement(HANDLE_EVENT_SYSTEM, m_pEventSystem, CRegistry::kClassId, 0x3FFFFFFF);
        m_pApp->m_pRegistry->Add(m_pEventSystemElement);
    }

    ~DeviceEnvironment() {
        StopDevice();
        m_pApp->m_pRegistry->Remove(m_pEventSystemElement);
        delete m_pEventSystemElement;
        delete m_pEventSystem;
        // Deletes the registry and whatever singletons are left.
        delete m_pApp;
        CApplet::m_pApp = nullptr;
        delete CApplet::m_pCore;
        CApplet::m_pCore = nullptr;
        delete m_pApplet;
        m_gl.reset();
        __kavjni_real_width = m_savedGlobals[0];
        __kavjni_real_height = m_savedGlobals[1];
        __kavjni_upscale_factor_x = m_savedGlobals[2];
        __kavjni_upscale_factor_y = m_savedGlobals[3];
        __kavjni_screen_offset_x = m_savedGlobals[4];
        __kavjni_screen_offset_y = m_savedGlobals[5];
    }

    DeviceEnvironment(const DeviceEnvironment&) = delete;
    DeviceEnvironment& operator=(const DeviceEnvironment&) = delete;

    bool glOk() const { return m_gl && m_gl->ok(); }
    GlContext& gl() { return *m_gl; }
    DeviceTestApp* app() const { return m_pApp; }
    CRegistry* eventSystem() const { return m_pEventSystem; }

    // The application's start-up steps: the cached device, else the singleton
    // table's, else a new one, initialised with an empty list.
    ICGraphics* StartDevice(const ICGraphics::Param* params = nullptr) {
        static const ICGraphics::Param kEmpty[] = {{0, 0}};
        ICGraphics* device = ICGraphics::GetInstance();
        if (device) m_startResult = device->Initialize(params ? params : kEmpty);
        return device;
    }
    int startResult() const { return m_startResult; }

    // The application's shutdown steps for the device: Destroy and delete.
    void StopDevice() {
        if (!m_pApp) return;
        if (ICGraphics* device = m_pApp->m_pGraphics) {
            device->Destroy();
            delete device;
        }
    }

    static CGraphics_HAL* Device() { return CGraphics_HAL::GetDevice(); }
    static CGraphics_OGLES* Hardware() {
        CGraphics_HAL* device = Device();
        return device ? device->GetHardwareDevice() : nullptr;
    }

private:
    int m_savedGlobals[6];
    std::unique_ptr<GlContext> m_gl;
    CApplet* m_pApplet = nullptr;
    DeviceTestApp* m_pApp = nullptr;
    CRegistry* m_pEventSystem = nullptr;
    CRegistryElement* m_pEventSystemElement = nullptr;
    int m_startResult = 0;
};
