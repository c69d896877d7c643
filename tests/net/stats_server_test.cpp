// The reporter against the local statistics service in each of its modes: the
// envelope's user id is kept once, the server's folder holds what was sent, and
// every fault leaves the records in the file for the next upload.
#include "net/NetStatistic.h"
#include "net/SharedStore.h"

#include "platform/resource/CAppProperties.h"
#include "platform/text/CStrUtil.h"

#include "LoopbackPeer.h"
#include "NetFixture.h"
#include "StatsServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StatsService : public NetFixture {
protected:
    void SetBaseUrl(const std::string& url) {
        CProperties& properties = CAppProperties::GetInstance()->GetProperties();
        properties.Destroy();
        properties.Add(NET_BASEURL_KEY, url.c_str());
    }

    // Uploads the file's records; the last error. Each step is stepMs of module time.
    int Upload(int stepMs = 1) {
        NetStatistic* reporter = NetStatistic::getInstance();
        EXPECT_EQ(reporter->submit("tv7k_android", true, true), 0);
        EXPECT_TRUE(StepUntil([&] { reporter->update(stepMs); },
                              [&] { return reporter->getTransactionStatus() >= NET_STATUS_COMPLETE; }, 100000));
        return reporter->getLastError();
    }

    static std::string Records(const std::string& file) {
        // The music and sound records that every upload adds.
        return file.substr(0, file.find("|music~"));
    }
};

}  // namespace

TEST_F(StatsService, AssignsTheUserIdOnce) {
    TempDir folder;
    StatsServer server(folder.path(), "ok");
    ASSERT_TRUE(server.ok());
    SetBaseUrl(server.url());
    write(STATISTICS_FILENAME, "|start~~5");
    EXPECT_EQ(Upload(), 0);
    EXPECT_EQ(read(STATISTICS_FILENAME), "");
    EXPECT_EQ(SharedStore::getInstance()->getUserID(), 1000);
    const std::string store = read(SHAREDSTORE_FILENAME);
    EXPECT_EQ(store, std::string("\x06\0\0\0USERID\x04\0\0\0\xe8\x03\0\0", 18));
    std::vector<std::string> dats = server.received("dat");
    ASSERT_EQ(dats.size(), 1u);
    EXPECT_EQ(Records(dats[0]), "|start~~5");

    // The next upload carries the id; the server answers with it and the store
    // is not written again.
    std::remove(path(SHAREDSTORE_FILENAME).c_str());
    EXPECT_EQ(Upload(), 0);
    EXPECT_FALSE(exists(SHAREDSTORE_FILENAME));
    const std::vector<std::string> bodies = server.received("body");
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_NE(bodies[1].find("name=\"uid\"\r\nContent-Type: text/plain\r\n\r\n1000\r\n"), std::string::npos);
}

TEST_F(StatsService, ChunkedReply) {
    TempDir folder;
    StatsServer server(folder.path(), "chunked");
    ASSERT_TRUE(server.ok());
    SetBaseUrl(server.url());
    write(STATISTICS_FILENAME, "|start~~5");
    EXPECT_EQ(Upload(), 0);
    EXPECT_EQ(read(STATISTICS_FILENAME), "");
    EXPECT_EQ(Text(NetStatistic::getInstance()->getResultAsString()), "OK");
    EXPECT_EQ(SharedStore::getInstance()->getUserID(), 1000);
}

TEST_F(StatsService, FaultsKeepTheRecords) {
    struct Row {
        const char* mode;
        int error;
        int stepMs;
    };
    const Row rows[] = {
        {"404", NET_ERROR_HTTP_STATUS, 1},
        {"500", NET_ERROR_HTTP_STATUS, 1},
        {"garbage", NET_ERROR_MALFORMED_HTTP, 1},
        {"close", NET_ERROR_NOT_CONNECTED, 1},
        // The 60 s time-out passes in module time long before the slow answer.
        {"slow", NET_ERROR_TIMEOUT, 5000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        TempDir folder;
        StatsServer server(folder.path(), row.mode, "3");
        ASSERT_TRUE(server.ok());
        SetBaseUrl(server.url());
        write(STATISTICS_FILENAME, "|start~~5");
        EXPECT_EQ(Upload(row.stepMs), row.error);
        EXPECT_EQ(Records(read(STATISTICS_FILENAME)), "|start~~5");
        EXPECT_EQ(SharedStore::getInstance()->getUserID(), 0);
    }
}

TEST_F(StatsService, RestartedOnTheSameFolderGoesOn) {
    TempDir folder;
    write(STATISTICS_FILENAME, "|start~~5");
    {
        StatsServer server(folder.path(), "ok");
        ASSERT_TRUE(server.ok());
        SetBaseUrl(server.url());
        EXPECT_EQ(Upload(), 0);
        EXPECT_EQ(SharedStore::getInstance()->getUserID(), 1000);
    }
    // A second device (no id yet) against the service started again.
    SharedStore::getInstance()->setUserID(0);
    write(STATISTICS_FILENAME, "|start~~6");
    StatsServer server(folder.path(), "ok");
    ASSERT_TRUE(server.ok());
    SetBaseUrl(server.url());
    EXPECT_EQ(Upload(), 0);
    EXPECT_EQ(SharedStore::getInstance()->getUserID(), 1001);
    // The first run's request is still there, the second came after it.
    const std::vector<std::string> dats = server.received("dat");
    ASSERT_EQ(dats.size(), 2u);
    EXPECT_EQ(Records(dats[0]), "|start~~5");
    EXPECT_EQ(Records(dats[1]), "|start~~6");
}
