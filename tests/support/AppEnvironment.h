#pragma once
// What the graphics device and the surfaces stand on, for one test: the host's
// screen globals for a physical size, an applet with the logical screen, the
// platform core, and an application with a singleton table and an event system.
// Makes no GL call, so tests without a GL context can use it.
#include "graphics/device/CGraphics_HAL.h"
#include "graphics/device/CGraphics_OGLES.h"
#include "graphics/device/ICGraphics.h"
#include "platform/core/CApplet.h"
#include "platform/core/CRegistry.h"
#include "platform/core/ICCore.h"
#include "platform/android/kavjni_globals.h"
#include "support/BareApp.h"

class AppEnvironment {
public:
    AppEnvironment(int physicalWidth, int physicalHeight)
        : m_savedGlobals{__kavjni_real_width, __kavjni_real_height, __kavjni_upscale_factor_x,
                         __kavjni_upscale_factor_y, __kavjni_screen_offset_x, __kavjni_screen_offset_y} {
        const KavScreenScale scale = kavjni_computeScreenScale(physicalWidth, physicalHeight);
        __kavjni_real_width = physicalWidth;
        __kavjni_real_height = physicalHeight;
        __kavjni_upscale_factor_x = scale.upX;
        __kavjni_upscale_factor_y = scale.upY;
        __kavjni_screen_offset_x = 0;
        __kavjni_screen_offset_y = 0;
        m_pApplet = new CApplet(scale.logicalWidth, scale.logicalHeight);
        CApplet::m_pCore = ICCore::CreateInstance();
        m_pApp = new BareApp();
        InstallBareApp(m_pApp);
        m_pApp->m_pRegistry = new CRegistry();
        m_pEventSystem = new CRegistry();
        m_pEventSystemElement = AddEventSystem(m_pApp, m_pEventSystem);
    }

    virtual ~AppEnvironment() {
        StopDevice();
        RemoveEventSystem(m_pApp, m_pEventSystemElement);
        delete m_pEventSystem;
        // Deletes the registry and whatever singletons are left.
        RemoveBareApp(m_pApp);
        delete CApplet::m_pCore;
        CApplet::m_pCore = nullptr;
        delete m_pApplet;
        __kavjni_real_width = m_savedGlobals[0];
        __kavjni_real_height = m_savedGlobals[1];
        __kavjni_upscale_factor_x = m_savedGlobals[2];
        __kavjni_upscale_factor_y = m_savedGlobals[3];
        __kavjni_screen_offset_x = m_savedGlobals[4];
        __kavjni_screen_offset_y = m_savedGlobals[5];
    }

    AppEnvironment(const AppEnvironment&) = delete;
    AppEnvironment& operator=(const AppEnvironment&) = delete;

    BareApp* app() const { return m_pApp; }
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
        if (ICGraphics* device = m_pApp ? m_pApp->m_pGraphics : nullptr) {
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
    CApplet* m_pApplet = nullptr;
    BareApp* m_pApp = nullptr;
    CRegistry* m_pEventSystem = nullptr;
    CRegistryElement* m_pEventSystemElement = nullptr;
    int m_startResult = 0;
};
