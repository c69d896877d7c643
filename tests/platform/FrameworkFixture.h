#pragma once
// A bare application for framework tests: a singleton table, an application
// registry holding an event system, and optionally an executor, installed as the
// applet's application for the length of one test.
#include "platform/CApp.h"
#include "platform/CApplet.h"
#include "platform/CHash.h"
#include "platform/CRegistry.h"

#include <gtest/gtest.h>

class TestApp : public CApp {
public:
    int OnInit() override { return 0; }
    void OnFree() override {}
    void OnTimer() override {}
    void OnSystemEvent(uint32_t, uint32_t, uint32_t) override {}
    void OnPause() override {}
};

class FrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_pApp = new TestApp();
        ASSERT_NE(m_pApp, nullptr);
        CApplet::m_pApp = m_pApp;
        m_pApp->m_pSingletonTable = new CHash();
        ASSERT_EQ(m_pApp->m_pSingletonTable->Init(20, 20, 1), 1);
        m_pApp->m_pRegistry = new CRegistry();

        m_pEventSystem = new CRegistry();
        CRegistryAccelerateHandleQuery* accelerator = new CRegistryAccelerateHandleQuery();
        ASSERT_EQ(accelerator->Init(150, 50), 1);
        m_pEventSystem->SetAccelerator(accelerator);
        m_pEventSystemElement = m_pApp->m_pRegistry->CreateSystemElement(HANDLE_EVENT_SYSTEM, m_pEventSystem,
                                                                          CRegistry::kClassId, 0x3FFFFFFF);
        m_pApp->m_pRegistry->Add(m_pEventSystemElement);
    }

    void TearDown() override {
        if (m_pEventSystemElement) {
            m_pApp->m_pRegistry->Remove(m_pEventSystemElement);
            delete m_pEventSystemElement;
        }
        delete m_pEventSystem;
        delete m_pApp;
        CApplet::m_pApp = nullptr;
    }

    // Listener registries left in the event system.
    int EventSystemSize() const {
        int n = 0;
        for (CRegistryElement* e = m_pEventSystem->GetLast(); !m_pEventSystem->IsSentinel(e); e = e->m_pPrev) ++n;
        return n;
    }

    TestApp* m_pApp = nullptr;
    CRegistry* m_pEventSystem = nullptr;
    CRegistryElement* m_pEventSystemElement = nullptr;
};
