#pragma once
// A bare application with a singleton table, installed for the length of one
// test, so that registries built on singletons can be created and are freed with
// the application.
#include <gtest/gtest.h>

#include "support/BareApp.h"

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pApp = new BareApp();
        ASSERT_NE(m_pApp, nullptr);
        ASSERT_EQ(InstallBareApp(m_pApp), 1);
    }

    void TearDown() override
    {
        RemoveBareApp(m_pApp);
    }

    BareApp* m_pApp = nullptr;
};
