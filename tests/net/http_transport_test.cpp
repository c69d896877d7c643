// The HTTP/1.1 transport against scripted peers on 127.0.0.1: replies with a
// length or chunks, whole or in pieces, refused statuses, malformed framing,
// peers that close early, stay silent or dribble, floods of chunks, and the
// request it sends.
#include "net/CHttpTransport.h"
#include "net/VmpDeviceInfo.h"

#include "platform/io/ICSocket.h"

#include "LoopbackPeer.h"
#include "support/HeapInUse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// The exchange tests below share one path: a LoopbackPeer holds the scripted reply, Get or Post
// starts a request, HandleUpdate is called until IsBusy turns false, and then the error and body
// are compared. This status line ends its own line but not the header, so a script that adds a
// bare "\r\n" to it sends a header without fields.
const std::string kOk = "HTTP/1.1 200 OK\r\n";
// Its 26 letters are 0x1A bytes, so the chunk rows need a hex letter in the size line. A parser
// that read decimal digits alone would stop at 1.
const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";

// Sets both time-outs to the same number of milliseconds, so Info(2000) allows 2 s for connecting
// and 2 s for I/O. The other fields keep their defaults.
VmpDeviceInfo Info(int timeoutMs = 5000) {
    VmpDeviceInfo info;
    info.ioTimeout = timeoutMs;
    info.connectTimeout = timeoutMs;
    return info;
}

// The error starts at -1, which GetError also returns while a request runs, so an outcome that was
// never filled in cannot pass for success, which is 0.
struct Outcome {
    bool finished = false;
    int error = -1;
    std::string body;
};

// Each step tells the transport that stepMs have passed, whatever the real clock says, so a larger
// step brings the time-outs closer. The body is copied out because the response belongs to the
// transport, which Exchange destroys on return. Without a response the body stays empty, and the
// error alone tells a refused reply from an empty one.
Outcome Drive(CHttpTransport& transport, int stepMs = 1) {
    Outcome out;
    out.finished = StepUntil([&] { transport.HandleUpdate(stepMs); }, [&] { return !transport.IsBusy(); });
    out.error = transport.GetError();
    if (transport.GetResponsePtr())
        out.body.assign(reinterpret_cast<const char*>(transport.GetResponsePtr()), transport.GetResponseLen());
    return out;
}

// Uses EXPECT because the ASSERT macros return without a value and do not compile in a function
// that returns one. STATE_DONE is expected after failures as well: it says that the request has
// ended, not that it succeeded.
Outcome Exchange(const std::vector<LoopbackPeer::Piece>& pieces) {
    LoopbackPeer peer(pieces);
    EXPECT_TRUE(peer.ok());
    CHttpTransport transport;
    EXPECT_EQ(transport.Get(Info(), peer.url().c_str(), 0, nullptr), 0);
    Outcome out = Drive(transport);
    EXPECT_EQ(transport.GetState(), CHttpTransport::STATE_DONE);
    return out;
}

}  // namespace

TEST(HttpTransport, RepliesAndTheirFraming) {
    // Ends with the blank line, so what a row appends is already the first chunk-size line.
    const std::string chunked = kOk + "Transfer-Encoding: chunked\r\n\r\n";
    // One single line of 1110 bytes: 8 for the name and blank, 1100 of filler and 2 for CR LF. The
    // row that uses it expects ERROR_MALFORMED.
    const std::string longField = "X-Long: " + std::string(1100, 'x') + "\r\n";
    std::string manyFields;
    // Ten lines of 23 bytes and fifty of 24 make 1430 bytes, more than the refused long line
    // above. The row with these fields must succeed, so the limit holds for one line and not for
    // the header as a whole.
    for (int i = 0; i < 60; ++i) manyFields += "X-Field-" + std::to_string(i) + ": some value\r\n";
    // A piece is a text and, where given, a pause in milliseconds that splits the reply in time.
    // For rows with an error the body column is not compared.
    struct Row {
        const char* what;
        std::vector<LoopbackPeer::Piece> pieces;
        int error;
        std::string body;
    };
    // Several rows are built so that a plausible short cut gives a wrong result. In "chunks cut
    // everywhere" the size 1A is split after the 1, so a size taken before its CR LF arrives would
    // be 1 and not 26. The size 10000000000000001 is 2^64 + 1 and would wrap to 1 in 64 bits, a
    // chunk that looks harmless. The size 1000001 is 16777217 in decimal and must be refused from
    // the size line, since just two data bytes follow it.
    const Row rows[] = {
        {"length, with the header", {{kOk + "Content-Length: 5\r\n\r\nhello"}}, 0, "hello"},
        {"length, in pieces",
         {{"HTTP/1.1 200 OK\r\nCont"}, {"ent-Length: 5\r\n\r\nhe", 20}, {"llo", 20}},
         0,
         "hello"},
        {"bytes after the length are not read", {{kOk + "Content-Length: 2\r\n\r\nhello"}}, 0, "he"},
        {"a header longer than the buffer, in short lines",
         {{kOk + manyFields + "Content-Length: 3\r\n\r\nabc"}},
         0,
         "abc"},
        {"no length and no chunks: the body runs to the close", {{kOk + "\r\nall of it"}}, 0, "all of it"},
        {"to the close, in pieces", {{kOk + "\r\npart "}, {"one, ", 20}, {"part two", 20}}, 0, "part one, part two"},
        {"to the close, a body longer than the buffer", {{kOk + "X-Other: chunked\r\n\r\n" + std::string(3000, 'z')}},
         0, std::string(3000, 'z')},
        {"field names in lower case", {{"HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\nhelloXX"}}, 0, "hello"},
        {"field names in upper case, no blank", {{"HTTP/1.1 200 OK\r\nCONTENT-LENGTH:5\r\n\r\nhelloXX"}}, 0,
         "hello"},
        {"transfer-encoding in lower case",
         {{"HTTP/1.1 200 OK\r\ntransfer-encoding: Chunked \r\n\r\n3\r\nabc\r\n0\r\n\r\n"}}, 0, "abc"},
        {"chunked as the last of several codings",
         {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n"}}, 0, "abc"},
        {"a length of 0", {{kOk + "Content-Length: 0\r\n\r\n"}}, 0, ""},
        {"a second length is ignored", {{kOk + "Content-Length: 5\r\nContent-Length: 2\r\n\r\nhello"}}, 0, "hello"},
        {"chunks after a length are ignored",
         {{kOk + "Content-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\nbody"}},
         0,
         "body"},
        {"chunks 0x1A and 5", {{chunked + "1A\r\n" + kAlphabet + "\r\n5\r\n01234\r\n0\r\n\r\n"}}, 0,
         kAlphabet + "01234"},
        {"chunk sizes in lower case, with a trailer",
         {{chunked + "1a\r\n" + kAlphabet + "\r\n5;x=y\r\n01234\r\n0\r\nX-Sum: 1\r\n\r\n"}},
         0,
         kAlphabet + "01234"},
        {"chunks cut everywhere",
         {{chunked + "1"}, {"A\r\nabcdefghijklm", 15}, {"nopqrstuvwxyz\r", 15}, {"\n5\r\n012", 15}, {"34\r\n0\r", 15},
          {"\n\r\n", 15}},
         0,
         kAlphabet + "01234"},
        {"404", {{"HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nnot"}}, CHttpTransport::ERROR_STATUS, ""},
        {"404, chunked", {{"HTTP/1.1 404 Not Found\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"}},
         CHttpTransport::ERROR_STATUS, ""},
        {"no reason phrase", {{"HTTP/1.1 200\r\nContent-Length: 5\r\n\r\nhello"}}, CHttpTransport::ERROR_MALFORMED,
         ""},
        {"no status line", {{"hello there\r\n\r\n"}}, CHttpTransport::ERROR_MALFORMED, ""},
        {"a status of 0", {{"HTTP/1.1 0 Zero\r\n\r\n"}}, CHttpTransport::ERROR_MALFORMED, ""},
        {"a header line over the buffer", {{kOk + longField + "Content-Length: 1\r\n\r\nx"}},
         CHttpTransport::ERROR_MALFORMED, ""},
        {"an empty chunk-size line", {{chunked + "\r\n"}}, CHttpTransport::ERROR_MALFORMED, ""},
        {"no CR LF after chunk data", {{chunked + "3\r\nabcXY0\r\n\r\n"}}, CHttpTransport::ERROR_MALFORMED, ""},
        {"a chunk size that would wrap", {{chunked + "10000000000000001\r\nab"}}, CHttpTransport::ERROR_NO_MEMORY,
         ""},
        {"a chunk over the bound", {{chunked + "1000001\r\nab"}}, CHttpTransport::ERROR_NO_MEMORY, ""},
        {"a length over the bound", {{kOk + "Content-Length: 99999999999999999999\r\n\r\nab"}},
         CHttpTransport::ERROR_NO_MEMORY, ""},
        {"the peer closes early", {{kOk + "Content-Length: 10\r\n\r\nabc"}}, ICSocket::ERROR_NOT_CONNECTED, ""},
        {"the peer closes inside the header", {{"HTTP/1.1 200 OK\r\nContent-"}}, ICSocket::ERROR_NOT_CONNECTED, ""},
    };
    // Every row gets a new peer and a new transport through Exchange, so no state carries over
    // from one reply to the next.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Outcome out = Exchange(row.pieces);
        // Leaves the whole test, not just this row: the error and body of an unfinished request
        // mean nothing.
        ASSERT_TRUE(out.finished);
        EXPECT_EQ(out.error, row.error);
        if (row.error == 0) {
            EXPECT_EQ(out.body, row.body);
        }
    }
}

// Follows one POST from its preparation to the release of its response, and compares the request
// byte for byte. The order of the header fields, the port in Host and the length of 7 for
// "a=1&b=2" are therefore all fixed here.
TEST(HttpTransport, PostSendsItsHeaderAndBody) {
    LoopbackPeer peer(kOk + "Content-Length: 2\r\n\r\nok");
    ASSERT_TRUE(peer.ok());
    CHttpTransport transport;
    const std::string body = "a=1&b=2";
    ASSERT_EQ(transport.Post(Info(), peer.url("/netkav/statistics_1_0.php").c_str(),
                             reinterpret_cast<const unsigned char*>(body.data()), body.size(), 0, "Agent/1",
                             "text/plain"),
              0);
    // These three checks must come before the first HandleUpdate: Post has accepted the request
    // but still reports it as prepared, with -1 as the error of a request under way.
    EXPECT_TRUE(transport.IsBusy());
    EXPECT_EQ(transport.GetError(), -1);
    EXPECT_EQ(transport.GetStatus(), CHttpTransport::STATUS_PREPARED);
    const Outcome out = Drive(transport);
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.error, 0);
    EXPECT_EQ(out.body, "ok");
    int percent = 0;
    EXPECT_EQ(transport.GetStatus(&percent), CHttpTransport::STATUS_DONE);
    EXPECT_EQ(percent, 100);
    const std::string expected = "POST /netkav/statistics_1_0.php HTTP/1.1\r\nHost: 127.0.0.1:" +
                                 std::to_string(peer.port()) +
                                 "\r\nUser-Agent: Agent/1\r\nContent-Type: text/plain\r\nContent-Length: 7\r\n\r\n" +
                                 body;
    // The step is empty because the transport has already finished. This only waits for the peer's
    // record of the request, without which the index 0 below would be out of range.
    ASSERT_TRUE(StepUntil([] {}, [&] { return !peer.requests().empty(); }));
    EXPECT_EQ(peer.requests()[0], expected);

    // The response stays until the next request; a detached one is the caller's.
    EXPECT_EQ(transport.GetResponseLen(), 2u);
    // The pointer has to be fetched before DetachResponse, because the transport returns null
    // afterwards and the block could no longer be freed.
    unsigned char* detached = const_cast<unsigned char*>(transport.GetResponsePtr());
    transport.DetachResponse();
    EXPECT_EQ(transport.GetResponsePtr(), nullptr);
    np_free(detached);
}

// The URL ends after the port, yet the request line must name "/". The null agent argument is
// replaced by the default User-Agent. As the reply has neither length nor chunks, its empty body
// ends when the peer closes.
TEST(HttpTransport, GetWithoutPathAsksForTheRoot) {
    LoopbackPeer peer(kOk + "\r\n");
    ASSERT_TRUE(peer.ok());
    CHttpTransport transport;
    const std::string url = "http://127.0.0.1:" + std::to_string(peer.port());
    ASSERT_EQ(transport.Get(Info(), url.c_str(), 0, nullptr), 0);
    ASSERT_TRUE(Drive(transport).finished);
    EXPECT_EQ(transport.GetError(), 0);
    ASSERT_EQ(peer.requests().size(), 1u);
    EXPECT_EQ(peer.requests()[0],
              "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(peer.port()) + "\r\nUser-Agent: Kav Native\r\n\r\n");
}

// The status line arrives, but the blank line that ends the header never does, so the transport is
// left waiting in the middle of a reply.
TEST(HttpTransport, SilentPeerTimesOut) {
    LoopbackPeer peer(std::vector<LoopbackPeer::Piece>{{"HTTP/1.1 200 OK\r\n"}}, LoopbackPeer::SILENT);
    ASSERT_TRUE(peer.ok());
    CHttpTransport transport;
    ASSERT_EQ(transport.Get(Info(2000), peer.url().c_str(), 0, nullptr), 0);
    // Module time runs fast: the I/O time-out of 2 s passes in a few steps.
    const Outcome out = Drive(transport, 100);
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.error, ICSocket::ERROR_TIMEOUT);
    EXPECT_EQ(transport.GetState(), CHttpTransport::STATE_DONE);
}

// Checks two kinds of refusal: 1 for unusable arguments (no URL, no body, a body of length 0) and
// -1 for a request while another is running. The first kind leaves the transport free, as the Get
// that follows them returns 0.
TEST(HttpTransport, SendWhileBusyChangesNothing) {
    LoopbackPeer peer(kOk + "Content-Length: 1\r\n\r\nx");
    ASSERT_TRUE(peer.ok());
    CHttpTransport transport;
    EXPECT_EQ(transport.Get(Info(), nullptr, 0, nullptr), 1);
    const unsigned char byte = 'b';
    EXPECT_EQ(transport.Post(Info(), peer.url().c_str(), nullptr, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(transport.Post(Info(), peer.url().c_str(), &byte, 0, 0, nullptr, nullptr), 1);
    ASSERT_EQ(transport.Get(Info(), peer.url().c_str(), 0, nullptr), 0);
    transport.HandleUpdate(1);
    // A copy, not the pointer, so that the comparison below would notice if the refused Post
    // rewrote the buffer.
    const std::string header = transport.GetRequestHeader().GetBuffer();
    EXPECT_EQ(transport.Post(Info(), "http://elsewhere/", &byte, 1, 0, nullptr, nullptr), -1);
    EXPECT_EQ(transport.GetRequestHeader().GetBuffer(), header);
    EXPECT_EQ(transport.GetState(), CHttpTransport::STATE_CONNECTING);
    // The first request still has to finish with its own reply, which shows that the refused one
    // disturbed neither its connection nor its state.
    const Outcome out = Drive(transport);
    EXPECT_EQ(out.error, 0);
    EXPECT_EQ(out.body, "x");
    // Cancel forgets the finished request.
    transport.Cancel();
    EXPECT_EQ(transport.GetState(), CHttpTransport::STATE_IDLE);
    EXPECT_EQ(transport.GetResponsePtr(), nullptr);
}

TEST(HttpTransport, NobodyListening) {
    uint16_t port = 0;
    {
        // The peer lives just long enough to be given a port by the system. Its destruction at the
        // closing brace leaves that port without a listener. The braces in std::string{} matter:
        // with parentheses the line would declare a function.
        LoopbackPeer closed(std::string{});
        port = closed.port();
    }
    CHttpTransport transport;
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    ASSERT_EQ(transport.Get(Info(), url.c_str(), 0, nullptr), 0);
    const Outcome out = Drive(transport);
    ASSERT_TRUE(out.finished);
    EXPECT_EQ(out.error, ICSocket::ERROR_CONNECT);
}

TEST(HttpTransport, ParseUrl) {
    struct Row {
        const char* url;
        const char* host;
        int port;
        const char* path;
    };
    const Row rows[] = {
        {"http://stats.example:8080/netkav/statistics_1_0.php", "stats.example", 8080, "/netkav/statistics_1_0.php"},
        {"http://stats.example/netkav/", "stats.example", 80, "/netkav/"},
        {"stats.example:81", "stats.example", 81, ""},
        {"http://stats.example", "stats.example", 80, ""},
        {"/netkav/", "", 80, "/netkav/"},
        {"http://host/a:b", "host", 80, "/a:b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        CStrChar host, path;
        uint16_t port = 0;
        EXPECT_EQ(CHUtil::ParseUrl(row.url, host, port, path), 0);
        // An empty CStrChar may have a null buffer, and EXPECT_STREQ treats null and "" as
        // different, hence the substitution.
        EXPECT_STREQ(host.GetBuffer() ? host.GetBuffer() : "", row.host);
        EXPECT_EQ(port, row.port);
        EXPECT_STREQ(path.GetBuffer() ? path.GetBuffer() : "", row.path);
    }
    // Filled with other values first, so that the checks below show that a null URL clears the
    // host and sets the default port even though the call returns 1.
    CStrChar host("x"), path("y");
    uint16_t port = 1;
    EXPECT_EQ(CHUtil::ParseUrl(nullptr, host, port, path), 1);
    EXPECT_EQ(host.GetLength(), 0);
    EXPECT_EQ(port, 80);
}

TEST(HttpTransport, ChunkFloodStaysBoundedInMemory) {
    // One-byte chunks: what the reply holds follows its body, not its chunk
    // count, and past the bound on chunks the reply is refused.
    struct Row {
        uint32_t chunks;
        int error;
    };
    // The first row sits exactly on the bound and must still be accepted; the second lies 40000
    // chunks past it.
    const Row rows[] = {
        {CHttpTransport::kMaxChunkCount, 0},
        {CHttpTransport::kMaxChunkCount + 40000, CHttpTransport::ERROR_NO_MEMORY},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chunks);
        std::string reply = kOk + "Transfer-Encoding: chunked\r\n\r\n";
        // A chunk takes six bytes, "1\r\n", one letter and "\r\n", and the closing "0\r\n\r\n"
        // takes five.
        reply.reserve(reply.size() + 6 * row.chunks + 5);
        for (uint32_t i = 0; i < row.chunks; ++i) {
            reply += "1\r\n";
            reply += static_cast<char>('a' + i % 26);
            reply += "\r\n";
        }
        reply += "0\r\n\r\n";
        LoopbackPeer peer(reply);
        ASSERT_TRUE(peer.ok());
        CHttpTransport transport;
        // Measured once the reply and the peer exist, so the script's own size does not count as
        // growth.
        const size_t before = HeapInUse();
        size_t peak = before;
        ASSERT_EQ(transport.Get(Info(), peer.url().c_str(), 0, nullptr), 0);
        // Steps by hand instead of through Drive because the heap must be sampled after each
        // update; a peak between two samples is not seen. The limit on steps turns a request that
        // never ends into a failure at the check below.
        for (int i = 0; i < 2000000 && transport.IsBusy(); ++i) {
            transport.HandleUpdate(1);
            const size_t now = HeapInUse();
            if (now > peak) peak = now;
        }
        ASSERT_FALSE(transport.IsBusy());
        EXPECT_EQ(transport.GetError(), row.error);
        if (row.error == 0) {
            ASSERT_EQ(transport.GetResponseLen(), row.chunks);
            // The body repeats the alphabet, so index 27 is 27 % 26 = 1, the letter b. It lies in
            // the second round and shows that the bytes were joined in order.
            EXPECT_EQ(transport.GetResponsePtr()[27], 'b');
        }
        // A chunk list would hold a node and a block per chunk: megabytes here.
        EXPECT_LT(peak - before, 512u * 1024u);
    }
}

TEST(HttpTransport, DribblingPeerIsCutOffAtTheDeadline) {
    // A header line every half second keeps every single receive within its
    // time-out; the request as a whole still ends when its time-out has passed
    // since it started.
    std::vector<LoopbackPeer::Piece> drip{{kOk, 0}};
    // Forty lines at 500 ms would last 20 s, ten times the time-out, and no blank line ever ends
    // the header.
    for (int i = 0; i < 40; ++i) drip.push_back({"X-Drip: " + std::to_string(i) + "\r\n", 500});
    LoopbackPeer peer(drip, LoopbackPeer::SILENT);
    ASSERT_TRUE(peer.ok());
    CHttpTransport transport;
    ASSERT_EQ(transport.Get(Info(2000), peer.url().c_str(), 0, nullptr), 0);
    // Module time follows the real clock, as on a phone.
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    // The limit of 15 s keeps the test finite if the deadline is not enforced, and is still
    // shorter than the whole drip.
    while (transport.IsBusy() && std::chrono::steady_clock::now() - start < std::chrono::seconds(15)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = std::chrono::steady_clock::now();
        // The cast drops fractions of a millisecond, so module time can lag a little behind the
        // clock and the time-out may come somewhat after 2 s.
        transport.HandleUpdate(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count()));
        last = now;
    }
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(last - start).count();
    ASSERT_FALSE(transport.IsBusy());
    EXPECT_EQ(transport.GetError(), ICSocket::ERROR_TIMEOUT);
    // The lower bound shows that the request was not given up early, the upper one that the
    // arriving lines did not keep renewing the time-out.
    EXPECT_GE(took, 1900);
    EXPECT_LT(took, 6000);
}
