#pragma once
// A bare application for tests: hooks that do nothing, made the applet's
// application with a singleton table, so that registries built on singletons can
// be created and are freed with the application. Optionally an application
// registry holding an event system, as the framework's start-up arranges it.
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CHash.h"
#include "platform/core/CRegistry.h"

class BareApp : public CApp {
public:
    int OnInit() override { return 0; }
    void OnFree() override {}
    void OnTimer() override {}
    void OnSystemEvent(uint32_t, uint32_t, uint32_t) override {}
    void OnPause() override {}
};

// Makes app the applet's application and gives it an empty singleton table;
// returns the table's Init result (1 when it is usable).
inline int InstallBareApp(CApp* app) {
    CApplet::m_pApp = app;
    app->m_pSingletonTable = new CHash();
    return app->m_pSingletonTable->Init(20, 20, 1);
}

// Deletes the application, with its registry and the singletons left in its
// table, and leaves the applet without one.
inline void RemoveBareApp(CApp* app) {
    delete app;
    CApplet::m_pApp = nullptr;
}

// Adds eventSystem to the application's registry as the event system; returns the
// element that holds it, for RemoveEventSystem.
inline CRegistryElement* AddEventSystem(CApp* app, CRegistry* eventSystem) {
    CRegistryElement* element =
        app->m_pRegistry->CreateSystemElement(HANDLE_EVENT_SYSTEM, eventSystem, CRegistry::kClassId, 0x3FFFFFFF);
    app->m_pRegistry->Add(element);
    return element;
}

inline void RemoveEventSystem(CApp* app, CRegistryElement* element) {
    app->m_pRegistry->Remove(element);
    delete element;
}
