#pragma once
// A pack opened for one test: a pack reader in the application registry, a
// resource manager over it and a resource factory singleton that knows the
// graphics wrappers. Torn down in the reverse order when the test ends.
#include "support/GraphicsFactory.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/core/CRegistry.h"
#include "platform/resource/CResourceManager.h"

#include <string>

class OpenPack {
public:
    explicit OpenPack(const std::string& path) {
        CApp* app = CApplet::m_pApp;
        if (!app || !app->m_pRegistry) {
            m_error = "no application registry";
            return;
        }
        m_pReader = new CBigFileReader();
        if (!m_pReader->Open(path.c_str())) {
            m_error = "cannot open " + path;
            return;
        }
        m_pElement = app->m_pRegistry->CreateSystemElement(HANDLE_RESOURCE_PACK, m_pReader, 0xAA37812D, 0x3FFFFFFF);
        app->m_pRegistry->Add(m_pElement);
        m_pFactory = new GraphicsFactory();
        app->m_pResourceManager = new CResourceManager_v1();
        if (!app->m_pResourceManager->Init(*m_pReader, CResourceManager::DefaultTableSize,
                                           CResourceManager::DefaultNumOfElementsInInitialAlloc, 1))
            m_error = "resource manager refused the pack";
    }
    ~OpenPack() {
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
    OpenPack(const OpenPack&) = delete;
    OpenPack& operator=(const OpenPack&) = delete;

    bool ok() const { return m_error.empty(); }
    // Why the pack is not usable; empty when it is.
    const std::string& error() const { return m_error; }
    static CResourceManager* Manager() { return CApplet::m_pApp->m_pResourceManager; }

private:
    CBigFileReader* m_pReader = nullptr;
    CRegistryElement* m_pElement = nullptr;
    GraphicsFactory* m_pFactory = nullptr;
    std::string m_error;
};
