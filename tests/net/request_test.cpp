// The service request base: the multipart body (byte for byte against a golden
// file), percent-escaping, the reply envelope and its user id, status and error
// conversion, cancelling, and the file and stream sinks, against peers on
// 127.0.0.1.
#include "net/NetHttp.h"
#include "net/NetStatistic.h"
#include "net/SharedStore.h"

#include "platform/io/CExpandingArrayOutputStream.h"
#include "platform/resource/CAppProperties.h"
#include "platform/text/CStrUtil.h"

#include "LoopbackPeer.h"
#include "NetFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kOk = "HTTP/1.1 200 OK\r\n";

std::string Reply(const std::string& body) {
    return kOk + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class TestRequest : public NetHttpMemory {
public:
    TestRequest() { SetScript("test_1_0.php"); }
    int processTransactionResult() override {
        ++m_processed;
        return 0;
    }
    int m_processed = 0;
};

class Request : public NetFixture {
protected:
    void SetBaseUrl(const std::string& url) {
        CAppProperties::GetInstance()->GetProperties().Add(NET_BASEURL_KEY, url.c_str());
    }

    // Steps the request until its status is complete or error.
    static bool Finish(NetHttp& request, int stepMs = 1) {
        return StepUntil([&] { request.update(stepMs); },
                         [&] { return request.getTransactionStatus() >= NET_STATUS_COMPLETE; });
    }

    static std::string Body(const NetHttp& request) {
        return std::string(reinterpret_cast<const char*>(request.getRequestBody().Begin()),
                           static_cast<size_t>(request.getRequestBodyLength()));
    }
};

}  // namespace

TEST_F(Request, EscapeString) {
    struct Row {
        std::string in;
        int result;
        std::string out;
    };
    const Row rows[] = {
        {"a b", 0, "a%20b"},
        // Two digits always, so the server cannot read the next character as one.
        {"\n1", 0, "%0a1"},
        {"|~x-_.!*'()", 0, "%7c~x-_.!*'()"},
        {"", 0, ""},
        {"caf\xE9", NET_ERROR_BAD_ARGUMENT, "unchanged"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        CStrWChar out("unchanged");
        EXPECT_EQ(NetHttp::escapeString(CStrWChar(row.in.c_str()), out), row.result);
        EXPECT_EQ(Text(out), row.out);
    }
}

TEST_F(Request, ErrorAndStatusConversion) {
    const int errors[][2] = {{0, 0},     {-1, 0},    {2, -408},   {4, -406},   {5, -405},   {241, -149},
                             {242, -148}, {243, -147}, {244, -146}, {246, -144}, {247, -143}, {248, -142}};
    for (const auto& e : errors) EXPECT_EQ(NetHttp::convertSDKNetworkErrorToVelmornetError(e[0]), e[1]) << e[0];
    CHttpTransport idle;
    EXPECT_EQ(NetHttp::convertSDKNetworkStatusToVelmornetStatus(idle, 0), NET_STATUS_IDLE);
}

// A request without parts of its own, with one statistics record pending: the
// golden file holds the exact body (CR LF line ends, no final "--").
TEST_F(Request, BodyMatchesTheGoldenFile) {
    write(STATISTICS_FILENAME, "|name~a b|c~1");
    TestRequest request;
    request.setApplicationID("tv7k_android");
    request.post(CStrWChar(""));
    const std::string golden = TempDir::read(std::string(GOLDEN_DIR) + "/request_body.golden");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Body(request), golden);
    const std::string header = request.getTransport().GetRequestHeader().GetBuffer();
    EXPECT_NE(header.find("POST /netkav/test_1_0.php HTTP/1.1\r\n"), std::string::npos);
    EXPECT_NE(header.find("Content-Type: multipart/form-data;boundary=7d5115d0e18\r\n"), std::string::npos);
    EXPECT_NE(header.find("User-Agent: Profile/MIDP-1.0 Configuration/CLDC-1.0\r\n"), std::string::npos);
    EXPECT_NE(header.find("Content-Length: " + std::to_string(golden.size()) + "\r\n"), std::string::npos);
}

TEST_F(Request, PartsAroundTheClientsOwn) {
    TestRequest request;
    // A locale from outside is escaped like every other value.
    std::strncpy(CApplet::sm_deviceLocale, "x\r\n--7d", sizeof CApplet::sm_deviceLocale - 1);
    request.post(makePostArgument("score", "12"));
    const std::string body = Body(request);
    EXPECT_EQ(body.rfind("\r\n--7d5115d0e18\r\nContent-Disposition: form-data; name=\"score\"", 0), 0u);
    EXPECT_NE(body.find("name=\"loc\"\r\nContent-Type: text/plain\r\n\r\nx%0d%0a--7d\r\n"), std::string::npos);
    // Nothing pending: no statistics part.
    EXPECT_EQ(body.find("name=\"dat\""), std::string::npos);
    EXPECT_EQ(body.substr(body.size() - 15), "\r\n--7d5115d0e18");

    // Without a locale there is no "loc" part.
    delete CApplet::m_pCore;
    CApplet::m_pCore = nullptr;
    request.post(CStrWChar(""));
    EXPECT_EQ(Body(request).find("name=\"loc\""), std::string::npos);
}

TEST_F(Request, EnvelopeGivesUserIdTokenAndPayload) {
    LoopbackPeer peer(Reply("junk|42~abc|xyz"));
    ASSERT_TRUE(peer.ok());
    SetBaseUrl(peer.url("/netkav/"));
    TestRequest request;
    request.post(CStrWChar(""));
    EXPECT_EQ(Text(request.getURL()), peer.url("/netkav/test_1_0.php"));
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.getTransactionStatus(), NET_STATUS_COMPLETE);
    EXPECT_EQ(request.getLastError(), 0);
    EXPECT_EQ(request.m_processed, 1);
    EXPECT_EQ(Text(request.getToken()), "abc");
    EXPECT_EQ(Text(request.getResultAsString()), "xyz");
    EXPECT_EQ(SharedStore::getInstance()->getUserID(), 42);
    const std::string store = read(SHAREDSTORE_FILENAME);
    EXPECT_EQ(store, std::string("\x06\0\0\0USERID\x04\0\0\0\x2a\0\0\0", 18));
    // Handled once: further steps change nothing.
    request.update(1);
    EXPECT_EQ(request.m_processed, 1);

    // The same id again is not written again.
    std::remove(path(SHAREDSTORE_FILENAME).c_str());
    request.post(CStrWChar(""));
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.m_processed, 2);
    EXPECT_FALSE(exists(SHAREDSTORE_FILENAME));
    // The request carried the id it was given.
    ASSERT_EQ(peer.requests().size(), 2u);
    EXPECT_NE(peer.requests()[1].find("name=\"uid\"\r\nContent-Type: text/plain\r\n\r\n42\r\n"), std::string::npos);
}

TEST_F(Request, EnvelopeParsesAcrossCalls) {
    TestRequest request;
    const std::string reply = "xx|1234~to|payload";
    for (size_t cut = 0; cut <= reply.size(); ++cut) {
        SCOPED_TRACE(cut);
        TestRequest r;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(reply.data());
        EXPECT_EQ(r.disassembleResponse(bytes, static_cast<int>(cut)), 0);
        EXPECT_EQ(r.disassembleResponse(bytes + cut, static_cast<int>(reply.size() - cut)), 0);
        EXPECT_EQ(Text(r.getToken()), "to");
        EXPECT_EQ(Text(r.getResultAsString()), "payload");
        EXPECT_EQ(SharedStore::getInstance()->getUserID(), 1234);
    }
}

TEST_F(Request, RepliesWithoutACompleteEnvelope) {
    SharedStore::getInstance()->setUserID(7);
    struct Row {
        const char* body;
        int error;
        int status;
        bool processed;
    };
    const Row rows[] = {
        // Not the service's answer: a failure, so nothing counts as delivered.
        {"no bars at all", NET_ERROR_BAD_REPLY, NET_STATUS_ERROR, false},
        {"|55", NET_ERROR_BAD_REPLY, NET_STATUS_ERROR, false},
        {"|9~token", NET_ERROR_BAD_REPLY, NET_STATUS_ERROR, false},
        {"|invalidentry~t|payload", NET_ERROR_INVALID_USER, NET_STATUS_ERROR, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        LoopbackPeer peer(Reply(row.body));
        SetBaseUrl(peer.url("/"));
        TestRequest request;
        request.post(CStrWChar(""));
        ASSERT_TRUE(Finish(request));
        EXPECT_EQ(request.getLastError(), row.error);
        EXPECT_EQ(request.getTransactionStatus(), row.status);
        EXPECT_EQ(request.m_processed, row.processed ? 1 : 0);
        EXPECT_EQ(request.getResultLength(), 0);
        CAppProperties::GetInstance()->GetProperties().Destroy();
    }
    // "|9~" stored 9; the refusal left it.
    EXPECT_EQ(SharedStore::getInstance()->getUserID(), 9);
}

TEST_F(Request, TransportFailuresBecomeServiceErrors) {
    struct Row {
        std::string reply;
        int error;
    };
    const Row rows[] = {
        {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n", NET_ERROR_HTTP_STATUS},
        {"HTTP/1.1 200\r\n\r\n", NET_ERROR_MALFORMED_HTTP},
        {kOk + "Content-Length: 50\r\n\r\n|1~t|", NET_ERROR_NOT_CONNECTED},
    };
    for (const Row& row : rows) {
        LoopbackPeer peer(row.reply);
        SetBaseUrl(peer.url("/"));
        TestRequest request;
        request.post(CStrWChar(""));
        ASSERT_TRUE(Finish(request));
        EXPECT_EQ(request.getLastError(), row.error);
        EXPECT_EQ(request.getTransactionStatus(), NET_STATUS_ERROR);
        EXPECT_EQ(request.m_processed, 0);
        CAppProperties::GetInstance()->GetProperties().Destroy();
    }
    // No server at all in the base URL: the host cannot be resolved.
    TestRequest request;
    request.post(CStrWChar(""));
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.getLastError(), NET_ERROR_RESOLVE);
}

TEST_F(Request, PostWhileRunningCancelsTheOldReply) {
    LoopbackPeer peer(std::vector<std::vector<LoopbackPeer::Piece>>{{{Reply("|1~t|first"), 300}},
                                                                     {{Reply("|2~t|second"), 0}}});
    ASSERT_TRUE(peer.ok());
    SetBaseUrl(peer.url("/"));
    TestRequest request;
    request.post(CStrWChar(""));
    // The peer has the request and holds its answer back: the client waits for it.
    ASSERT_TRUE(StepUntil([&] { request.update(1); }, [&] {
        return peer.requests().size() == 1 && request.getTransactionStatus() == NET_STATUS_RECEIVING;
    }));
    request.post(CStrWChar(""));
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.m_processed, 1);
    EXPECT_EQ(Text(request.getResultAsString()), "second");
    EXPECT_EQ(SharedStore::getInstance()->getUserID(), 2);
}

TEST_F(Request, FileSink) {
    LoopbackPeer peer(Reply("|3~t|file payload"));
    SetBaseUrl(peer.url("/"));
    {
        class FileRequest : public NetHttpFile {
        public:
            int processTransactionResult() override { return 0; }
        } request;
        EXPECT_EQ(Text(request.getTemporaryFileName()), path("srvr_rsp_0.dat"));
        request.post(CStrWChar(""));
        ASSERT_TRUE(Finish(request));
        EXPECT_EQ(request.getLastError(), 0);
        EXPECT_EQ(request.getResultSize(), 12);
        CByteBuffer* bytes = request.getResultAsBytes();
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes->Begin()), 12), "file payload");
        write("kept.dat", "old");
        EXPECT_EQ(request.renameTemporaryFile(path("kept.dat").c_str()), 0);
        EXPECT_EQ(read("kept.dat"), "file payload");
        EXPECT_EQ(request.getResultSize(), 0);
    }
    EXPECT_FALSE(exists("srvr_rsp_0.dat"));

    // Where nothing can be created the name search ends.
    std::strncpy(CFileMgr_Android::sm_wcsResPath, path("missing/folder").c_str(), CFileMgr_Android::kPathSize - 1);
    delete m_pApp->m_pFileMgr;
    class FileRequest : public NetHttpFile {
    public:
        int processTransactionResult() override { return 0; }
    } nowhere;
    EXPECT_EQ(nowhere.getTemporaryFileName().GetLength(), 0);
    EXPECT_EQ(nowhere.clearData(), FILE_ERROR_CREATE);
}

TEST_F(Request, StreamSink) {
    LoopbackPeer peer(Reply("|3~t|streamed"));
    SetBaseUrl(peer.url("/netkav/"));
    NetHttpWrapper request("app");
    CExpandingArrayOutputStream out;
    request.setOutputStream(out);
    request.submit("alerts_1_0.php", CStrWChar(""));
    EXPECT_EQ(Text(request.getURL()), peer.url("/netkav/alerts_1_0.php"));
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.getLastError(), 0);
    ASSERT_EQ(out.getDataLen(), 8);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.getData()), 8), "streamed");
}
