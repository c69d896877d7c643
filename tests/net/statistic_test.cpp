// The statistics reporter on real files in a temporary data folder, with the
// real-time clock set by the test (the program is linked with the platform's
// seconds clock wrapped) and uploads to peers on 127.0.0.1.
#include "net/NetStatistic.h"
#include "net/SharedStore.h"

#include "platform/android/CStdUtil_Android.h"
#include "platform/core/CEvent.h"
#include "platform/io/CByteBuffer.h"
#include "platform/resource/CAppInfo.h"
#include "platform/resource/CAppProperties.h"
#include "platform/text/CStrUtil.h"

#include "LoopbackPeer.h"
#include "NetFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {
// Zero leaves the real clock running. Any other value is the second the wrapped clock reports, and
// so the time written into each new record.
int g_now = 0;
}  // namespace

// CStdUtil_Android::GetTimeSeconds.
extern "C" int __real__ZN16CStdUtil_Android14GetTimeSecondsEv();
// With the linker's wrap option, calls to the mangled name land here and the __real_ name reaches
// the platform's function. Both are extern "C" so that the already mangled names are not mangled
// again. If the function's signature changes, these names must change with it.
extern "C" int __wrap__ZN16CStdUtil_Android14GetTimeSecondsEv() {
    return g_now != 0 ? g_now : __real__ZN16CStdUtil_Android14GetTimeSecondsEv();
}

namespace {

// Content-Length is taken from the body, so a test can change the text freely: "|5~t|" gives 5.
std::string Reply(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class Statistic : public NetFixture {
protected:
    // The clock is pinned after the base set-up. The time 1000 in the expected records below comes
    // from here.
    void SetUp() override {
        NetFixture::SetUp();
        g_now = 1000;
    }
    // The base tear-down still runs on the test's clock. Only then does zero hand the real clock
    // back, so no pinned time leaks into the next test.
    void TearDown() override {
        NetFixture::TearDown();
        g_now = 0;
    }

    // The event is executed on the spot instead of being queued, so the timers have reacted by the
    // time this returns.
    static void Focus(uint32_t id) {
        CEvent event(nullptr, id, 0);
        event.OnExecute();
    }

    // NET_STATUS_ERROR also satisfies the comparison, so true means only that the request has
    // ended. Callers check getLastError() to learn how. Only the request passed in is stepped.
    static bool Finish(NetHttp& request) {
        return StepUntil([&] { request.update(1); },
                         [&] { return request.getTransactionStatus() >= NET_STATUS_COMPLETE; });
    }

    // This adds the key without removing an earlier one. A test that moves to another peer calls
    // Destroy() on the properties first.
    void SetBaseUrl(const std::string& url) {
        CAppProperties::GetInstance()->GetProperties().Add(NET_BASEURL_KEY, url.c_str());
    }
};

}  // namespace

TEST_F(Statistic, FirstRunRecordsInOrder) {
    ASSERT_EQ(NetStatistic::initialize(), 1);
    // A record is "|key~value~time". The start record has an empty value, hence its two tildes in
    // a row.
    EXPECT_EQ(read(STATISTICS_FILENAME),
              "|plt~android~1000|pid~android~1000|mobid~device-7~1000|install~0~1000|start~~1000");
    NetStatistic* reporter = NetStatistic::getInstance();
    EXPECT_EQ(reporter, static_cast<NetStatistic*>(CSingleton::GetFromSingletonTable(SINGLETON_NET_STATISTIC)));
    EXPECT_EQ(Text(reporter->getURL()), "/netkav/statistics_1_0.php");
    EXPECT_FALSE(reporter->isCaching());
    // The run began at 1000, so ending it at 1042 must give an ssecs value of 42. No csecs record
    // appears, because gameplay was never entered.
    g_now = 1042;
    NetStatistic::destroy();
    EXPECT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_NET_STATISTIC), nullptr);
    EXPECT_EQ(read(STATISTICS_FILENAME),
              "|plt~android~1000|pid~android~1000|mobid~device-7~1000|install~0~1000|start~~1000|ssecs~42~1042");
}

TEST_F(Statistic, UncleanEndsAreCrashes) {
    // One earlier statistics file, and whether the next start must record a crash after it.
    struct Row {
        const char* file;
        bool crash;
    };
    // A run counts as ended cleanly when an ssecs record follows the last start, even with other
    // records behind it. A csecs record does not count, and an ssecs before a newer start belongs
    // to an older run. A file that exists but is empty counts as a crash, unlike the missing file
    // of a first run.
    const Row rows[] = {
        {"|start~~1|ssecs~5~6", false},
        {"|start~~1|ssecs~5~6|x~1~7", false},
        {"|ssecs~5~6", false},
        {"|start~~1", true},
        {"", true},
        {"|start~~1|ssecs~5~6|start~~9", true},
        {"|start~~1|csecs~5~6", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        write(STATISTICS_FILENAME, row.file);
        ASSERT_EQ(NetStatistic::initialize(), 1);
        // The old text must stay untouched in front: crash is appended first, then the start of
        // the new run.
        EXPECT_EQ(read(STATISTICS_FILENAME),
                  std::string(row.file) + (row.crash ? "|crash~~1000" : "") + "|start~~1000");
        // The reporter has to go so that the next row's initialize() starts from that row's file.
        delete NetStatistic::getInstance();
    }
}

TEST_F(Statistic, GameplayNestingAndTimers) {
    NetStatistic* reporter = NetStatistic::getInstance();
    // Leaving without having entered must not take the counter below zero, or the next
    // enterGameplay() would not bring it to 1.
    reporter->leaveGameplay();
    EXPECT_EQ(reporter->getGameplayCounter(), 0);
    EXPECT_FALSE(reporter->getGameplayTimer().IsRunning());
    reporter->enterGameplay();
    reporter->enterGameplay();
    // Two enters and one leave give a counter of 1, so the timer keeps running. The leave that
    // brings it to 0 stops it.
    reporter->leaveGameplay();
    EXPECT_EQ(reporter->getGameplayCounter(), 1);
    EXPECT_TRUE(reporter->getGameplayTimer().IsRunning());
    reporter->leaveGameplay();
    EXPECT_FALSE(reporter->getGameplayTimer().IsRunning());
    delete reporter;

    // A 10-second run, a pause and a 5-second run give 15, for play and for the run.
    ASSERT_EQ(NetStatistic::initialize(), 1);
    reporter = NetStatistic::getInstance();
    reporter->enterGameplay();
    g_now = 1010;
    // Ten seconds have passed since 1000. Both timers stop here, so the 490 seconds until focus
    // returns at 1500 are not counted.
    Focus(EVENT_FOCUS_LOST);
    EXPECT_FALSE(reporter->getRunTimer().IsRunning());
    g_now = 1500;
    Focus(EVENT_FOCUS_GAINED);
    g_now = 1505;
    EXPECT_EQ(reporter->getGameplayTimer().GetTimer(), 15);
    EXPECT_EQ(reporter->getRunTimer().GetTimer(), 15);
    NetStatistic::destroy();
    const std::string file = read(STATISTICS_FILENAME);
    // The cut at the start record skips the installation records in front of it, which the
    // first-run test covers. Both totals are written at the end, csecs before ssecs.
    EXPECT_EQ(file.substr(file.find("|start~")), "|start~~1000|csecs~15~1505|ssecs~15~1505");

    // Events after the reporter is gone reach nobody.
    Focus(EVENT_FOCUS_LOST);
}

TEST_F(Statistic, CachingWritesInBatches) {
    NetStatistic* reporter = NetStatistic::getInstance();
    EXPECT_EQ(reporter->addStatistic("kills", 3), 0);
    EXPECT_EQ(read(STATISTICS_FILENAME), "|kills~3~1000");
    // From here records collect in memory and the file stays as it is until the buffer is large
    // enough or caching is turned off.
    EXPECT_EQ(reporter->setCachingEnable(1), 0);
    std::string expected = "|kills~3~1000";
    int added = 0;
    // Each record is 14 characters: the 37th takes the buffer to 518.
    while (read(STATISTICS_FILENAME) == "|kills~3~1000") {
        // Stops the loop if the buffer is never written. It also keeps the values between 10 and
        // 49, two digits each, which the count of 14 characters per record depends on.
        ASSERT_LT(added, 40);
        EXPECT_EQ(reporter->addStatistic("shots", 10 + added), 0);
        expected += "|shots~" + std::to_string(10 + added) + "~1000";
        ++added;
    }
    // 36 records make 504 characters and are still held back; the 37th makes 518 and sends the
    // whole batch to the file, itself included.
    EXPECT_EQ(added, 37);
    EXPECT_EQ(read(STATISTICS_FILENAME), expected);
    // The batch write emptied the buffer but left caching on, so this record is held back again.
    reporter->addStatistic("left", -1);
    EXPECT_EQ(read(STATISTICS_FILENAME), expected);
    // Turning caching off must write what is still buffered, or the last record would be lost.
    EXPECT_EQ(reporter->setCachingEnable(0), 0);
    EXPECT_EQ(read(STATISTICS_FILENAME), expected + "|left~-1~1000");
}

TEST_F(Statistic, UploadTrimsOnlyWhatWasSent) {
    LoopbackPeer peer(std::vector<LoopbackPeer::Piece>{{Reply("|77~tok|saved"), 150}});
    ASSERT_TRUE(peer.ok());
    SetBaseUrl(peer.url("/netkav/"));
    write(STATISTICS_FILENAME, "|start~~900");
    NetStatistic* reporter = NetStatistic::getInstance();
    EXPECT_EQ(reporter->submit("tv7k_android", true, false), 0);
    // The length counts the file's own characters, not the escaped ones: 11 for "|start~~900" and
    // 13 each for the music and sound records that submit() adds make 37.
    EXPECT_EQ(reporter->getUploadedLength(), 37);
    // Recorded while the request is in flight.
    ASSERT_TRUE(StepUntil([&] { reporter->update(1); }, [&] { return peer.requests().size() == 1; }));
    // The later time marks this record as one added after the request was built. It lies behind
    // the first 37 characters, so the trim must leave it.
    g_now = 1001;
    reporter->addStatistic("late", 1);
    ASSERT_TRUE(Finish(*reporter));
    EXPECT_EQ(reporter->getLastError(), 0);
    EXPECT_EQ(read(STATISTICS_FILENAME), "|late~1~1001");
    // The reply's envelope "|77~tok|" supplies the user id, and what follows its second bar is the
    // result text.
    EXPECT_EQ(SharedStore::getInstance()->getUserID(), 77);
    EXPECT_EQ(Text(reporter->getResultAsString()), "saved");

    const std::string request = peer.requests()[0];
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // request line itself.
    EXPECT_EQ(request.rfind("POST /netkav/statistics_1_0.php HTTP/1.1\r\n", 0), 0u);
    // The bar is escaped as %7c while the tilde goes out as it is. The record named late is
    // absent, as it came after the body was built.
    EXPECT_NE(request.find("name=\"dat\"\r\nContent-Type: text/plain\r\n\r\n"
                           "%7cstart~~900%7cmusic~1~1000%7csound~0~1000\r\n"),
              std::string::npos);
    EXPECT_NE(request.find("name=\"aid\"\r\nContent-Type: text/plain\r\n\r\ntv7k_android\r\n"), std::string::npos);
    // The reporter sends its records once.
    EXPECT_EQ(request.find("name=\"dat\""), request.rfind("name=\"dat\""));

    // With nothing added meanwhile the file ends empty.
    reporter->submit(false, false);
    // This upload carries the late record and a new music and sound pair. The peer's single
    // scripted reply serves this second request too.
    ASSERT_TRUE(Finish(*reporter));
    EXPECT_EQ(reporter->getLastError(), 0);
    EXPECT_EQ(read(STATISTICS_FILENAME), "");
    EXPECT_EQ(reporter->getUploadedLength(), 0);
}

TEST_F(Statistic, RecordsThatCannotBeEscapedStay) {
    LoopbackPeer peer(Reply("|5~t|"));
    SetBaseUrl(peer.url("/"));
    // "café" in UTF-8: one character of 0xE9.
    write(STATISTICS_FILENAME, "|a~1~1|name~caf\xC3\xA9~2|b~2~3");
    NetStatistic* reporter = NetStatistic::getInstance();
    EXPECT_EQ(reporter->submit("app", true, true), 0);
    ASSERT_TRUE(Finish(*reporter));
    EXPECT_EQ(reporter->getLastError(), 0);
    // The kept record stood between two that were sent, so a trim cannot simply cut one stretch
    // from the front of the file.
    EXPECT_EQ(read(STATISTICS_FILENAME), "|name~caf\xC3\xA9~2");
    EXPECT_NE(peer.requests()[0].find("\r\n\r\n%7ca~1~1%7cb~2~3%7cmusic~1~1000%7csound~1~1000\r\n"),
              std::string::npos);

    // Only such records left: nothing is posted, and a trim after another
    // request's success loses nothing. Bytes that are not UTF-8 stay with their
    // record; the others go.
    struct Row {
        // The file before the upload, the escaped text expected in the part, and what remains
        // after a success.
        const char* file;
        const char* sent;
        const char* kept;
    };
    // A fresh reporter: the files below are not what the first one left.
    delete reporter;
    reporter = NetStatistic::getInstance();
    // A hex escape in a C++ string takes in every hex digit that follows. Here the tilde ends it;
    // a digit or a letter from a to f right after it would change the byte.
    const Row rows[] = {
        {"|name~caf\xC3\xA9~2", "", "|name~caf\xC3\xA9~2"},
        {"|a~1~1|bad~\xFF~2", "%7ca~1~1", "|bad~\xFF~2"},
        {"|bad~\xFF~2", "", "|bad~\xFF~2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        write(STATISTICS_FILENAME, row.file);
        const std::string part = Text(reporter->getPOSTElement());
        // The part's own headers end with a blank line, so the text after the last one is the
        // value. An empty part has no headers and is compared as it is.
        EXPECT_EQ(part.substr(part.empty() ? 0 : part.rfind("\r\n\r\n") + 4), row.sent);
        // Called without an argument, this trims what the last getPOSTElement() covered.
        EXPECT_EQ(reporter->setTransactionComplete(), 0);
        EXPECT_EQ(read(STATISTICS_FILENAME), row.kept);
    }
}

TEST_F(Statistic, FailedUploadsKeepEveryRecord) {
    uint16_t closedPort = 0;
    {
        // This peer exists only to obtain a port number. It is gone at the end of the block, so
        // connecting to that port is refused. The braces matter: with std::string() the line would
        // declare a function.
        LoopbackPeer gone(std::string{});
        closedPort = gone.port();
    }
    SetBaseUrl("http://127.0.0.1:" + std::to_string(closedPort) + "/netkav/");
    ASSERT_EQ(NetStatistic::initialize(), 1);
    NetStatistic* reporter = NetStatistic::getInstance();
    // submit() returns 0 although nobody listens. The failure shows only while the request is
    // stepped.
    EXPECT_EQ(reporter->submit("app", true, true), 0);
    ASSERT_TRUE(Finish(*reporter));
    EXPECT_EQ(reporter->getLastError(), NET_ERROR_CONNECT);
    EXPECT_EQ(reporter->getTransactionStatus(), NET_STATUS_ERROR);
    const std::string kept = read(STATISTICS_FILENAME);
    EXPECT_EQ(kept.substr(kept.find("|start~")), "|start~~1000|music~1~1000|sound~1~1000");

    // A refusing server: still nothing trimmed.
    LoopbackPeer refusing(Reply("|invalidentry~x|"));
    // Without this the closed port's URL would still be among the properties when the new one is
    // added.
    CAppProperties::GetInstance()->GetProperties().Destroy();
    SetBaseUrl(refusing.url("/"));
    EXPECT_EQ(reporter->submit("app", true, true), 0);
    ASSERT_TRUE(Finish(*reporter));
    EXPECT_EQ(reporter->getLastError(), NET_ERROR_INVALID_USER);
    // The HTTP status is 200, but the envelope reports an error, so nothing is trimmed. The second
    // submit() added its own music and sound pair behind the first.
    EXPECT_EQ(read(STATISTICS_FILENAME), kept + "|music~1~1000|sound~1~1000");
}

TEST_F(Statistic, OtherRequestsCarryTheRecords) {
    // A plain request with a script of its own, whose result handler accepts any reply. It shows
    // that the records travel with requests other than the reporter's.
    class Other : public NetHttpMemory {
    public:
        Other() { SetScript("other.php"); }
        int processTransactionResult() override { return 0; }
    };
    LoopbackPeer peer(std::vector<LoopbackPeer::Piece>{{Reply("|6~t|ok"), 100}});
    SetBaseUrl(peer.url("/"));
    write(STATISTICS_FILENAME, "|start~~1");
    Other request;
    request.post(CStrWChar(""));
    ASSERT_TRUE(StepUntil([&] { request.update(1); }, [&] { return peer.requests().size() == 1; }));
    // The request has already reached the peer, so this record cannot be in its body and must
    // survive the trim.
    NetStatistic::getInstance()->addStatistic("late", 2);
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.getLastError(), 0);
    // No music or sound record here: those are added by submit(), which this request does not go
    // through.
    EXPECT_NE(peer.requests()[0].find("\r\n\r\n%7cstart~~1\r\n"), std::string::npos);
    EXPECT_EQ(read(STATISTICS_FILENAME), "|late~2~1000");
}

TEST_F(Statistic, VersionChanges) {
    std::strncpy(CApplet::sm_versionMajor, "1", sizeof CApplet::sm_versionMajor);
    std::strncpy(CApplet::sm_versionMinor, "2", sizeof CApplet::sm_versionMinor);
    std::strncpy(CApplet::sm_versionMicro, "3", sizeof CApplet::sm_versionMicro);
    std::strncpy(CApplet::sm_platformVersion, "4", sizeof CApplet::sm_platformVersion);
    NetStatistic* reporter = NetStatistic::getInstance();
    // The tag is read from the application so that the expected texts follow it when it changes.
    const std::string tag = Text(CAppInfo::GetInstance()->GetBuildTag());
    // There is no versions file yet, so all three values count as changed. The members are written
    // as buildtag, appversion, platformversion, but the records come as bldtag, pltver, appver.
    reporter->checkChangedParameters();
    EXPECT_EQ(read(STATISTICS_VERSIONS_FILENAME),
              "{\"buildtag\":\"" + tag + "\",\"appversion\":\"1.2.3\",\"platformversion\":\"4\"}");
    EXPECT_EQ(read(STATISTICS_FILENAME), "|bldtag~" + tag + "~1000|pltver~4~1000|appver~1.2.3~1000");

    // Nothing changed: nothing recorded or written.
    write(STATISTICS_FILENAME, "");
    reporter->checkChangedParameters();
    EXPECT_EQ(read(STATISTICS_FILENAME), "");

    // A member of another type, a missing one and a change.
    write(STATISTICS_VERSIONS_FILENAME, "{\"buildtag\":\"" + tag + "\",\"appversion\":7,\"x\":[1]}");
    std::strncpy(CApplet::sm_platformVersion, "5", sizeof CApplet::sm_platformVersion);
    reporter->checkChangedParameters();
    // The number 7 is replaced by the string in its old place, the unknown member x is kept, and
    // the missing platformversion goes to the end. The build tag matches, so it gets no record.
    EXPECT_EQ(read(STATISTICS_VERSIONS_FILENAME),
              "{\"buildtag\":\"" + tag + "\",\"appversion\":\"1.2.3\",\"x\":[1],\"platformversion\":\"5\"}");
    EXPECT_EQ(read(STATISTICS_FILENAME), "|pltver~5~1000|appver~1.2.3~1000");

    // A file that is not JSON is replaced and everything counts as changed.
    write(STATISTICS_VERSIONS_FILENAME, "not json");
    write(STATISTICS_FILENAME, "");
    reporter->checkChangedParameters();
    EXPECT_EQ(read(STATISTICS_FILENAME), "|bldtag~" + tag + "~1000|pltver~5~1000|appver~1.2.3~1000");
}

TEST_F(Statistic, TwoRequestsInFlightKeepEveryRecord) {
    class Other : public NetHttpMemory {
    public:
        Other() { SetScript("other.php"); }
        int processTransactionResult() override { return 0; }
    };
    // The first request carries |a, the second |a|b; |c comes while both are out.
    // Whichever finishes first, each record leaves the file once a request that
    // carried it has succeeded, and only then.
    struct Row {
        const char* what;
        bool secondFirst;
        bool secondFails;
        const char* afterFirstDone;
        const char* afterBoth;
    };
    const Row rows[] = {
        {"in order", false, false, "|b~2~1000|c~3~1000", "|c~3~1000"},
        {"the second first", true, false, "|c~3~1000", "|c~3~1000"},
        {"the second fails", false, true, "|b~2~1000|c~3~1000", "|b~2~1000|c~3~1000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new reporter for each row, so that nothing remembered about the previous row's uploads
        // affects this one.
        delete NetStatistic::getInstance();
        write(STATISTICS_FILENAME, "|a~1~1");
        NetStatistic* reporter = NetStatistic::getInstance();
        // Each request gets its own peer, so their bodies can be checked apart and one can fail
        // while the other succeeds.
        LoopbackPeer peerA(Reply("|6~t|ok"));
        LoopbackPeer peerB(row.secondFails ? "HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n" : Reply("|6~t|ok"));
        CAppProperties::GetInstance()->GetProperties().Destroy();
        SetBaseUrl(peerA.url("/"));
        Other first;
        first.post(CStrWChar(""));
        reporter->addStatistic("b", 2);
        // The base URL is switched between the two posts: a request takes the URL in force when it
        // is posted, so the first still goes to peerA.
        CAppProperties::GetInstance()->GetProperties().Destroy();
        SetBaseUrl(peerB.url("/"));
        Other second;
        second.post(CStrWChar(""));
        reporter->addStatistic("c", 3);

        // Finish() steps only the request it is given, which fixes the order in which the two
        // successes are handled.
        Other& early = row.secondFirst ? second : first;
        Other& late = row.secondFirst ? first : second;
        ASSERT_TRUE(Finish(early));
        EXPECT_EQ(read(STATISTICS_FILENAME), row.afterFirstDone);
        ASSERT_TRUE(Finish(late));
        // In order, the second request carried 15 characters, "|a~1~1" and "|b~2~1000", but the
        // first success has already removed 6. Only 9 may go now; cutting 15 would eat into the
        // record c. With the second first, the later success finds its record gone and must remove
        // nothing.
        EXPECT_EQ(read(STATISTICS_FILENAME), row.afterBoth);
        EXPECT_EQ(second.getLastError(), row.secondFails ? NET_ERROR_HTTP_STATUS : 0);
        // One request each means the failed one was not repeated, and makes the indexing below
        // valid.
        ASSERT_EQ(peerA.requests().size(), 1u);
        ASSERT_EQ(peerB.requests().size(), 1u);
        EXPECT_NE(peerA.requests()[0].find("\r\n\r\n%7ca~1~1\r\n"), std::string::npos);
        EXPECT_NE(peerB.requests()[0].find("\r\n\r\n%7ca~1~1%7cb~2~1000\r\n"), std::string::npos);
    }
}

TEST_F(Statistic, ReplyWithoutTheEnvelopeKeepsTheRecords) {
    // A proxy's page in place of the service's answer, then the service itself.
    LoopbackPeer peer(std::vector<std::vector<LoopbackPeer::Piece>>{
        {{Reply("<html>please log in</html>"), 0}}, {{Reply("|8~t|OK"), 0}}});
    ASSERT_TRUE(peer.ok());
    SetBaseUrl(peer.url("/netkav/"));
    write(STATISTICS_FILENAME, "|start~~900");
    NetStatistic* reporter = NetStatistic::getInstance();
    EXPECT_EQ(reporter->submit("app", true, true), 0);
    ASSERT_TRUE(Finish(*reporter));
    // A status of 200 is not enough: without the envelope the reply is no proof that the service
    // took the records.
    EXPECT_EQ(reporter->getLastError(), NET_ERROR_BAD_REPLY);
    EXPECT_EQ(reporter->getTransactionStatus(), NET_STATUS_ERROR);
    const std::string first = "|start~~900|music~1~1000|sound~1~1000";
    EXPECT_EQ(read(STATISTICS_FILENAME), first);

    // The next upload sends each record once and empties the file; the one after
    // it carries only what came since.
    g_now = 1001;
    EXPECT_EQ(reporter->submit("app", false, false), 0);
    ASSERT_TRUE(Finish(*reporter));
    EXPECT_EQ(reporter->getLastError(), 0);
    EXPECT_EQ(read(STATISTICS_FILENAME), "");
    ASSERT_EQ(peer.requests().size(), 2u);
    // The records of the failed upload go again with their old times, followed by the pair this
    // submit() added at 1001.
    EXPECT_NE(peer.requests()[1].find("\r\n\r\n%7cstart~~900%7cmusic~1~1000%7csound~1~1000%7cmusic~0~1001"
                                      "%7csound~0~1001\r\n"),
              std::string::npos);
    EXPECT_EQ(reporter->submit("app", true, false), 0);
    ASSERT_TRUE(Finish(*reporter));
    ASSERT_EQ(peer.requests().size(), 3u);
    EXPECT_NE(peer.requests()[2].find("\r\n\r\n%7cmusic~1~1001%7csound~0~1001\r\n"), std::string::npos);
}

TEST_F(Statistic, PartFollowsTheFileAsItChanges) {
    // Each upload escapes the file as it is then.
    struct Row {
        const char* file;
        const char* sent;
    };
    // The order of the rows matters, since each file is a change from the one before. The second
    // and third are both 18 characters long, so comparing lengths would not notice the change.
    const Row rows[] = {
        {"|a~1~1|b~2~2", "%7ca~1~1%7cb~2~2"},
        {"|a~1~1|b~2~2|c~3~3", "%7ca~1~1%7cb~2~2%7cc~3~3"},
        // The same length, another first record.
        {"|x~1~1|b~2~2|c~3~3", "%7cx~1~1%7cb~2~2%7cc~3~3"},
        // A last record that cannot be sent, then that record grown and another after it.
        {"|x~1~1|n~caf\xC3\xA9", "%7cx~1~1"},
        {"|x~1~1|n~caf\xC3\xA9~4|y~5~5", "%7cx~1~1%7cy~5~5"},
        {"|x~1~1|n~caf\xC3\xA9~4|y~5~5|z~6~6", "%7cx~1~1%7cy~5~5%7cz~6~6"},
        {"|x~1~1", "%7cx~1~1"},
    };
    // One reporter serves all the rows, so anything it keeps between calls is tested against a
    // file that has changed underneath it.
    NetStatistic* reporter = NetStatistic::getInstance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        write(STATISTICS_FILENAME, row.file);
        const std::string part = Text(reporter->getPOSTElement());
        // An empty part must end the test here: the search below would find nothing and substr()
        // would throw.
        ASSERT_FALSE(part.empty());
        EXPECT_EQ(part.substr(part.rfind("\r\n\r\n") + 4), row.sent);
    }
    // What the last upload could not send stays when it succeeds.
    write(STATISTICS_FILENAME, "|x~1~1|n~caf\xC3\xA9~4|y~5~5");
    EXPECT_NE(Text(reporter->getPOSTElement()).find("%7cy~5~5"), std::string::npos);
    EXPECT_EQ(reporter->setTransactionComplete(), 0);
    EXPECT_EQ(read(STATISTICS_FILENAME), "|n~caf\xC3\xA9~4");
}

TEST_F(Statistic, LongFilesEscapeByteForByte) {
    // Files long enough to be read a block at a time, whose records hold every
    // byte value at every place in a block: the part is what escaping each byte
    // on its own gives, and the records with a byte that cannot be sent stay.
    auto escape = [](unsigned char c) {
        static const char kHex[] = "0123456789abcdef";
        // Letters, digits and these nine marks stand for themselves. Anything else becomes a
        // percent sign and two lower-case hex digits: the bar, 0x7C, splits into 7 and 12 and
        // gives %7c.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            std::string("-_.!~*'()").find(static_cast<char>(c)) != std::string::npos)
            return std::string(1, static_cast<char>(c));
        return std::string{'%', kHex[c >> 4], kHex[c & 15]};
    };
    // The fixed seed makes every run build the same files, so a failing round can be repeated.
    std::mt19937 random(31);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // A fresh reporter each time: every file below replaces the last.
        delete NetStatistic::getInstance();
        NetStatistic* reporter = NetStatistic::getInstance();
        std::string file, sent, kept;
        // A first round with every byte but "|" in one record, then records of
        // mostly plain bytes with escaped and unsendable ones among them; some
        // files start without a "|".
        std::vector<std::string> records;
        if (round == 0) {
            std::string all = "|";
            for (int c = 1; c < 256; ++c)
                if (c != '|' && c < 0x80) all += static_cast<char>(c);
            // The third record takes the bar and the bytes 1 to 69, then adds 0x80. It must stay
            // whole in the file while the records on both sides of it are sent.
            records = {all, "|x~1~2", all.substr(0, 70) + '\x80', "|y~3~4"};
        } else {
            const int count = 1 + static_cast<int>(random() % 40);
            for (int r = 0; r < count; ++r) {
                std::string record = r == 0 && round % 3 == 0 ? "" : "|";
                const int length = static_cast<int>(random() % 90);
                for (int k = 0; k < length; ++k) {
                    // About 8 bytes in 100 are drawn from 1 to 127, and about 1 in 600 is zero or
                    // above 127. With at most 89 bytes to a record, most records remain sendable.
                    const unsigned pick = random() % 100;
                    unsigned char c = static_cast<unsigned char>('a' + random() % 26);
                    if (pick < 8)
                        c = static_cast<unsigned char>(1 + random() % 0x7F);
                    else if (pick == 8 && random() % 6 == 0)
                        c = static_cast<unsigned char>(random() % 2 ? 0 : 0x80 + random() % 0x80);
                    // A bar inside a record would start another one, and the list built here would
                    // no longer match the file's records.
                    if (c == '|') c = '~';
                    record += static_cast<char>(c);
                }
                records.push_back(record);
            }
        }
        for (const std::string& record : records) {
            file += record;
            std::string escaped;
            bool sendable = true;
            for (const char ch : record) {
                const unsigned char c = static_cast<unsigned char>(ch);
                // One zero byte or one byte from 0x80 up keeps the whole record back, not just
                // that byte.
                if (c == 0 || c >= 0x80) sendable = false;
                escaped += escape(c);
            }
            (sendable ? sent : kept) += sendable ? escaped : record;
        }
        write(STATISTICS_FILENAME, file);
        CByteBuffer part;
        int32_t length = 0;
        NetBodyWriter writer(part, length);
        // Notes what this one request carried. Handing it back to setTransactionComplete() ties
        // the trim to that request.
        NetStatisticsUpload upload;
        const int appended = reporter->appendPOSTElement(writer, upload);
        const std::string body(reinterpret_cast<const char*>(part.Begin()), static_cast<size_t>(length));
        if (sent.empty()) {
            EXPECT_EQ(appended, 0);
        } else {
            ASSERT_GT(appended, 0);
            // Carriage returns and line feeds inside records are escaped, so the last blank line
            // is the one that ends the part's headers.
            EXPECT_EQ(body.substr(body.rfind("\r\n\r\n") + 4), sent);
        }
        EXPECT_EQ(reporter->setTransactionComplete(upload), 0);
        // What stays must be the original bytes in their original order, without any escaping.
        EXPECT_EQ(read(STATISTICS_FILENAME), kept);
    }
}
