#include "platform/core/CHandleFactory.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"

CHandleFactory::CHandleFactory() : CSingleton(SINGLETON_HANDLE_FACTORY) {}

CHandleFactory::~CHandleFactory() {
    if (CApplet::m_pApp && CApplet::m_pApp->m_pHandleFactory == this) CApplet::m_pApp->m_pHandleFactory = nullptr;
}

CHandleFactory* CHandleFactory::GetInstance() {
    CApp* app = CApplet::m_pApp;
    if (!app) return nullptr;
    if (!app->m_pHandleFactory) {
        CHandleFactory* factory = static_cast<CHandleFactory*>(GetFromSingletonTable(SINGLETON_HANDLE_FACTORY));
        if (!factory) factory = new CHandleFactory();
        app->m_pHandleFactory = factory;
    }
    return app->m_pHandleFactory;
}

uint32_t CHandleFactory::CreateHandle() {
    ++m_counter;
    return (m_counter & 0x3FFFFFFFu) | kCounterHandleBit;
}

uint32_t CHandleFactory::GetNewHandle() {
    CHandleFactory* factory = GetInstance();
    return factory ? factory->CreateHandle() : 0;
}
