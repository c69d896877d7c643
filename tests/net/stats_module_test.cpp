// End to end: the module started through its entry points, with the service base
// URL in the data folder's properties pointing at the local statistics service,
// posts its statistics when the intro has loaded the first bank; the server's
// folder holds them. With the server down nothing is lost and the next run sends
// everything.
#include "net/NetStatistic.h"

#include "game/CGameApp.h"

#include "platform/android/kavjni.h"
#include "platform/android/kavjni_globals.h"
#include "platform/core/CSingleton.h"

#include "support/GlContext.h"
#include "support/HostDoubles.h"
#include "support/ModulePack.h"
#include "support/TempDir.h"

#include "LoopbackPeer.h"
#include "StatsServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// The keys of a statistics text in order, without values and times.
std::vector<std::string> Keys(const std::string& text) {
    std::vector<std::string> keys;
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 1))
        keys.push_back(text.substr(at + 1, text.find('~', at) - at - 1));
    return keys;
}

// What a run without trophies records when it ends: the game's usage counters,
// then the seconds of the run.
std::vector<std::string> AtExit() {
    std::vector<std::string> keys(CGameApp::kUsageKeys, CGameApp::kUsageKeys + CGameApp::kUsageKeyCount);
    keys.push_back("ssecs");
    return keys;
}

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

NetStatistic* Reporter() {
    return static_cast<NetStatistic*>(CSingleton::GetFromSingletonTable(SINGLETON_NET_STATISTIC));
}

class StatsModule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.ok());
        // The game posts its statistics once its first bank has loaded, after the
        // logo and the splash: an empty bank loads at once.
        const std::string packError = WriteModulePack(m_storage, "keyset 0x05000100 stored\n");
        ASSERT_TRUE(packError.empty()) << packError;
        InstallHostDoubles();
        const std::string path = m_storage.path();
        JNILink_initStoreDirPath(path.c_str(), static_cast<int>(path.size()));
    }

    void TearDown() override {
        if (pApplet) JNILink_destroy();
    }

    void UseService(const std::string& url) { m_storage.write("properties.dat", "BASEURL=" + url + "\n"); }

    // Starts the module and runs frames until done() or about ten seconds.
    template <typename Done>
    bool Run(Done done) {
        if (JNILink_init(480, 320, 2048, "en", "English", "device-1", "1", "2", "3", "4") != 0) return false;
        for (int i = 0; i < 5000; ++i) {
            EXPECT_EQ(JNILink_tickAndDraw(16), 0);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::string Statistics() const { return TempDir::read(m_storage.file(STATISTICS_FILENAME)); }

    GlContext m_gl{480, 320};
    TempDir m_storage;
};

}  // namespace

TEST_F(StatsModule, PostsAtStartAndKeepsWhatCouldNotBeSent) {
    // First run: the records of an installation go out when the start has read
    // the properties.
    TempDir received;
    {
        StatsServer server(received.path(), "ok");
        ASSERT_TRUE(server.ok());
        UseService(server.url());
        ASSERT_TRUE(Run([&] { return Reporter() && Reporter()->getTransactionStatus() == NET_STATUS_COMPLETE; }));
        const std::vector<std::string> dats = server.received("dat");
        ASSERT_EQ(dats.size(), 1u);
        EXPECT_EQ(Keys(dats[0]), (std::vector<std::string>{"plt", "pid", "mobid", "install", "start", "music", "sound"}));
        EXPECT_NE(dats[0].find("|mobid~device-1~"), std::string::npos);
        EXPECT_EQ(Statistics(), "");
        EXPECT_EQ(JNILink_destroy(), 0);
        EXPECT_EQ(Keys(Statistics()), AtExit());
    }

    // Second run, the server down: the upload fails and every record stays.
    uint16_t closedPort = 0;
    {
        LoopbackPeer gone(std::string{});
        closedPort = gone.port();
    }
    UseService("http://127.0.0.1:" + std::to_string(closedPort) + "/netkav/");
    ASSERT_TRUE(Run([&] { return Reporter() && Reporter()->getTransactionStatus() == NET_STATUS_ERROR; }));
    EXPECT_EQ(Reporter()->getLastError(), NET_ERROR_CONNECT);
    EXPECT_EQ(JNILink_destroy(), 0);
    const std::string pending = Statistics();
    EXPECT_EQ(Keys(pending), Joined(Joined(AtExit(), {"start", "music", "sound"}), AtExit()));

    // Third run: everything of the earlier runs goes with the new records.
    TempDir later;
    StatsServer server(later.path(), "ok");
    ASSERT_TRUE(server.ok());
    UseService(server.url());
    ASSERT_TRUE(Run([&] { return Reporter() && Reporter()->getTransactionStatus() == NET_STATUS_COMPLETE; }));
    const std::vector<std::string> dats = server.received("dat");
    ASSERT_EQ(dats.size(), 1u);
    EXPECT_EQ(dats[0].substr(0, pending.size()), pending);
    EXPECT_EQ(Keys(dats[0].substr(pending.size())), (std::vector<std::string>{"start", "music", "sound"}));
    // The user id the first server gave is sent again.
    const std::vector<std::string> bodies = server.received("body");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_NE(bodies[0].find("name=\"uid\"\r\nContent-Type: text/plain\r\n\r\n1000\r\n"), std::string::npos);
    EXPECT_EQ(Statistics(), "");
}
