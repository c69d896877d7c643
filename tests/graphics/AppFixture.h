#pragma once
// A bare application with a singleton table, installed for the length of one
// test, so that registries built on singletons can be created and are freed with
// the application.
#include <gtest/gtest.h>

#include "platform/CApp.h"
#include "platform/CApplet.h"
#include "platform/CHash.h"

class GraphicsTestApp : public CApp {
public:
    int OnInit() override { return 0; }
    void OnFree() override {}
    void OnTimer() override {}
    void OnSystemEvent(uint32_t, uint32_t, uint32_t) override {}
    void OnPause() override {}
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pApp = new GraphicsTestApp();
        ASSERT_NE(m_pApp, nullptr);
        CApplet::m_pApp = m_pApp;
        m_pApp->m_pSingletonTable = new CHash();
        ASSERT_EQ(m_pApp->m_pSingletonTable->Init(20, 20, 1), 1);
    }

    void TearDown() override
    {
        delete m_pApp;
        CApplet::m_pApp = nullptr;
    }

    GraphicsTestApp* m_pApp = nullptr;
};
