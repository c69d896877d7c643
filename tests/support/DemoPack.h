#pragma once
// The demo pack (built from content/ by our tools) opened for one test: a pack
// reader in the application registry, a resource manager over it and a resource
// factory singleton that knows the graphics wrappers.
#include "support/GraphicsFactory.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/core/CRegistry.h"
#include "platform/resource/CResourceManager.h"

class DemoPack {
public:
    // Resource ids of the demo pack.
    static constexpr uint32_t kTestPicture = 1200;

    DemoPack() {
        CApp* app = CApplet::m_pApp;
        if (!app || !app->m_pRegistry) return;
        m_pReader = new CBigFileReader();
        if (!m_pReader->Open(DEMO_PACK_PATH)) return;
        m_pElement = app->m_pRegistry->CreateSystemElement(HANDLE_RESOURCE_PACK, m_pReader, 0xAA37812D, 0x3FFFFFFF);
        app->m_pRegistry->Add(m_pElement);
        m_pFactory = new GraphicsFactory();
        app->m_pResourceManager = new CResourceManager_v1();
        m_ok = app->m_pResourceManager->Init(*m_pReader, CResourceManager::DefaultTableSize,
                                             CResourceManager::DefaultNumOfElementsInInitialAlloc, 1) != 0;
    }
    ~DemoPack() {
        CApp* app = CApplet::m_pApp;
        if (app) {
            delete app->m_pResourceManager;
            app->m_pResourceManager = nullptr;
            if (m_pElement) {
                app->m_pRegistry->Remove(m_pElement);
                delete m_pElement;
            }
        }
        delete m_pFactory;
        delete m_pReader;
    }
    DemoPack(const DemoPack&) = delete;
    DemoPack& operator=(const DemoPack&) = delete;

    bool ok() const { return m_ok; }
    static CResourceManager* Manager() { return CApplet::m_pApp->m_pResourceManager; }

private:
    CBigFileReader* m_pReader = nullptr;
    CRegistryElement* m_pElement = nullptr;
    GraphicsFactory* m_pFactory = nullptr;
    bool m_ok = false;
};
