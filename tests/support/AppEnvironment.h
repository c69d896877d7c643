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
#include "support/BareApp.h"
#include "support/ScreenGlobals.h"

class AppEnvironment {
public:
    AppEnvironment(int physicalWidth, int physicalHeight) : m_screen(physicalWidth, physicalHeight) {
        m_pApplet = new CApplet(m_screen.logicalWidth, m_screen.logicalHeight);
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
        // The screen globals are put back last, by m_screen.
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
    ScreenGlobals m_screen;
    CApplet* m_pApplet = nullptr;
    BareApp* m_pApp = nullptr;
    CRegistry* m_pEventSystem = nullptr;
    CRegistryElement* m_pEventSystemElement = nullptr;
    int m_startResult = 0;
};
