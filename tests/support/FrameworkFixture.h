#pragma once
// A bare application for framework tests: a singleton table, an application
// registry holding an event system, and optionally an executor, installed as the
// applet's application for the length of one test.
#include "platform/core/CRegistry.h"
#include "support/BareApp.h"

#include <gtest/gtest.h>

class FrameworkFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_pApp = new BareApp();
        ASSERT_NE(m_pApp, nullptr);
        ASSERT_EQ(InstallBareApp(m_pApp), 1);
        m_pApp->m_pRegistry = new CRegistry();

        m_pEventSystem = new CRegistry();
        CRegistryAccelerateHandleQuery* accelerator = new CRegistryAccelerateHandleQuery();
        ASSERT_EQ(accelerator->Init(150, 50), 1);
        m_pEventSystem->SetAccelerator(accelerator);
        m_pEventSystemElement = AddEventSystem(m_pApp, m_pEventSystem);
    }

    void TearDown() override {
        if (m_pEventSystemElement)
            RemoveEventSystem(m_pApp, m_pEventSystemElement);
        delete m_pEventSystem;
        RemoveBareApp(m_pApp);
    }

    // Listener registries left in the event system.
    int EventSystemSize() const {
        int n = 0;
        for (CRegistryElement* e = m_pEventSystem->GetLast(); !m_pEventSystem->IsSentinel(e); e = e->m_pPrev) ++n;
        return n;
    }

    BareApp* m_pApp = nullptr;
    CRegistry* m_pEventSystem = nullptr;
    CRegistryElement* m_pEventSystemElement = nullptr;
};
