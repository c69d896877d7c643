#pragma once
// What the online services stand on, for one test: a bare application with a
// singleton table and an event system, the platform core, and the data folder in
// a fresh temporary folder. A reporter left in the table is deleted first, while
// the event system its listener is registered in still exists.
#include "net/NetStatistic.h"

#include "platform/android/CFileMgr_Android.h"
#include "platform/core/CApplet.h"
#include "platform/core/CRegistry.h"
#include "platform/core/ICCore.h"
#include "platform/text/CStrUtil.h"

#include "support/BareApp.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

class NetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::strncpy(CFileMgr_Android::sm_wcsResPath, m_dir.path().c_str(), CFileMgr_Android::kPathSize - 1);
        std::strncpy(CApplet::sm_deviceLocale, "en_GB", sizeof CApplet::sm_deviceLocale - 1);
        std::strncpy(CApplet::sm_deviceID, "device-7", sizeof CApplet::sm_deviceID - 1);
        m_pSavedCore = CApplet::m_pCore;
        CApplet::m_pCore = ICCore::CreateInstance();
        m_pApp = new BareApp();
        ASSERT_EQ(InstallBareApp(m_pApp), 1);
        m_pApp->m_pRegistry = new CRegistry();
        m_pEventSystem = new CRegistry();
        m_pEventSystemElement = AddEventSystem(m_pApp, m_pEventSystem);
    }

    void TearDown() override {
        if (CSingleton* reporter = CSingleton::GetFromSingletonTable(SINGLETON_NET_STATISTIC))
            delete static_cast<NetStatistic*>(reporter);
        RemoveEventSystem(m_pApp, m_pEventSystemElement);
        delete m_pEventSystem;
        RemoveBareApp(m_pApp);
        delete CApplet::m_pCore;
        CApplet::m_pCore = m_pSavedCore;
        CFileMgr_Android::sm_wcsResPath[0] = 0;
    }

    std::string path(const std::string& name) const { return m_dir.file(name); }
    std::string read(const std::string& name) const { return TempDir::read(m_dir.file(name)); }
    void write(const std::string& name, const std::string& bytes) const { m_dir.write(name, bytes); }
    bool exists(const std::string& name) const { return std::ifstream(m_dir.file(name)).good(); }

    TempDir m_dir;
    BareApp* m_pApp = nullptr;
    ICCore* m_pSavedCore = nullptr;
    CRegistry* m_pEventSystem = nullptr;
    CRegistryElement* m_pEventSystemElement = nullptr;
};

// A wide string of the services as the narrow text the tests compare.
inline std::string Text(const CStrWChar& s) { return CStrUtil::GetWcs(s); }
