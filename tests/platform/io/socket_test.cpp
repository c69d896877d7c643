// The non-blocking socket against real TCP servers that the test starts on
// 127.0.0.1: answering, answering slowly, closing early, never answering, never
// reading, and one whose accept queue is full, so connecting never completes.
// The program is linked with connect wrapped, so a test can make a connect
// complete before it returns, as it may on other systems.
#include "platform/text/CStrChar.h"
#include "platform/io/ICSocket.h"
#include "platform/android/CSocket_Android.h"
#include "support/Loopback.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
// Read by the wrapped connect below. It is false by default, so an ordinary connect stays in
// progress; one test sets it for the length of a single connect and clears it again.
bool g_connectCompletesAtOnce = false;
}  // namespace

extern "C" int __real_connect(int fd, const struct sockaddr* address, socklen_t length);
// With the linker's wrap option, calls to connect in the program land here, and __real_connect
// reaches the system's function. The test's own raw connect calls pass through as well.
extern "C" int __wrap_connect(int fd, const struct sockaddr* address, socklen_t length) {
    const int result = __real_connect(fd, address, length);
    // Only a handshake still in progress is waited for. A success or a real failure goes back
    // untouched, with errno as the system left it.
    if (!g_connectCompletesAtOnce || result == 0 || errno != EINPROGRESS)
        return result;
    struct pollfd entry = {fd, POLLOUT, 0};
    if (poll(&entry, 1, 2000) != 1)
        return result;
    int pending = 0;
    socklen_t size = sizeof pending;
    // Writable alone does not prove success, because a refused handshake also wakes poll. SO_ERROR
    // tells the two apart, and since reading it clears it on the socket, the value has to be
    // handed on through errno.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &size) != 0 || pending != 0) {
        errno = pending;
        return -1;
    }
    return 0;
}

namespace {

const char kLoopback[] = "127.0.0.1";

// A server on its own thread, one connection at a time, until it is destroyed.
class LoopbackServer {
public:
    enum Behaviour {
        ANSWER,       // sends the reply after the delay, then reads until the peer closes
        CLOSE_EARLY,  // closes each connection at once
        SILENT,       // reads, never answers
        NO_READ       // neither reads nor answers
    };

    explicit LoopbackServer(Behaviour behaviour, std::string reply = "", int delayMs = 0)
        : m_behaviour(behaviour), m_reply(std::move(reply)), m_delayMs(delayMs) {
        // NO_READ passes a nonzero last argument, unlike the other behaviours, which pass 0.
        m_listener = ListenOnLoopback(4, &m_port, behaviour == NO_READ ? 4096 : 0);
        // The thread starts in the body and not in the initializer list: Serve uses m_stop,
        // m_mutex and m_received, which are declared after m_thread and would not exist yet.
        if (m_listener >= 0)
            m_thread = std::thread([this] { Serve(); });
    }

    // The order matters: raise the flag, join, then close the listener. Closing first would leave
    // the thread polling a descriptor that is gone or already reused. The join takes about one 10
    // ms poll slice, or the rest of the reply delay if the thread is asleep in it.
    ~LoopbackServer() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            close(m_listener);
    }

    bool Ok() const { return m_listener >= 0; }
    uint16_t Port() const { return m_port; }
    int Accepted() const { return m_accepted; }
    bool PeerClosed() const { return m_peerClosed; }
    // Returns a copy made under the lock, since the server thread may be appending at the same
    // moment.
    std::string Received() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_received;
    }

    // Real time for the server thread to catch up, bounded.
    template <typename Condition>
    static bool WaitFor(Condition condition) {
        // At least 2 s of sleeping before it gives up. The condition is evaluated again for the
        // result, so it must be repeatable and free of side effects.
        for (int i = 0; i < 2000 && !condition(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return condition();
    }

private:
    // Polls in slices of 10 ms so that a raised m_stop is noticed even when nothing happens on the
    // descriptor. A hang-up or socket error also makes poll return above 0; the recv that follows
    // then reports it. False means the server is stopping.
    bool Wait(int fd, short events) {
        while (!m_stop) {
            struct pollfd entry = {fd, events, 0};
            if (poll(&entry, 1, 10) > 0)
                return true;
        }
        return false;
    }

    void Serve() {
        while (Wait(m_listener, POLLIN)) {
            const int fd = accept(m_listener, nullptr, nullptr);
            // A failed accept goes back to Wait, which also checks m_stop again.
            if (fd < 0)
                continue;
            // Counted before Handle, so a test can see the connection while it is still being
            // served. For CLOSE_EARLY this means the count rises slightly before the close.
            ++m_accepted;
            Handle(fd);
            close(fd);
        }
    }

    void Handle(int fd) {
        if (m_behaviour == CLOSE_EARLY)
            return;
        if (m_behaviour == NO_READ) {
            // Keeps the connection open with its data unread, so the receive buffer fills and the
            // peer's sends stall. Returning early would close the connection and turn the stall
            // into an error.
            while (!m_stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return;
        }
        // SILENT skips this block and joins the same read loop, which is how it notices the peer
        // closing.
        if (m_behaviour == ANSWER) {
            std::this_thread::sleep_for(std::chrono::milliseconds(m_delayMs));
            // MSG_NOSIGNAL makes a send to a closed peer return -1; without it SIGPIPE would end
            // the whole test process.
            if (!m_reply.empty() && send(fd, m_reply.data(), m_reply.size(), MSG_NOSIGNAL) < 0)
                return;
        }
        char buffer[4096];
        while (Wait(fd, POLLIN)) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            // 0 is an orderly close and a negative value an error such as a reset. Both count as
            // the peer being gone.
            if (n <= 0) {
                m_peerClosed = true;
                return;
            }
            // Locked only after recv has returned, so Received() never waits for the network.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.append(buffer, static_cast<size_t>(n));
        }
    }

    const Behaviour m_behaviour;
    const std::string m_reply;
    const int m_delayMs;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
    // The flags and the counter are atomic because the test thread and the server thread use them
    // without the mutex, which covers only m_received.
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::atomic<bool> m_peerClosed{false};
    std::mutex m_mutex;
    std::string m_received;
};

// Steps the socket until it is no longer busy: the number of updates, or -1
// when it still is after maxUpdates. Each update lets 1 ms of real time pass.
int StepUntilDone(ICSocket& socket, int elapsedMs, int maxUpdates = 3000) {
    for (int n = 1; n <= maxUpdates; ++n) {
        // elapsedMs is the time the socket is told has passed, independent of the 1 ms really
        // slept. At 10 per update a time-out of 5000 is used up after 500 updates, well before
        // maxUpdates.
        socket.HandleUpdate(elapsedMs);
        if (!socket.IsBusy())
            return n;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

class Socket : public ::testing::Test {
protected:
    // Leaves the socket connected and idle, ready for a request. The function returns void because
    // the ASSERT macros need that.
    void Connect(CSocket_Android& socket, uint16_t port) {
        ASSERT_EQ(socket.Connect(ICSocket::PROTOCOL_TCP, kLoopback, port, 5000), 0);
        ASSERT_GT(StepUntilDone(socket, 10), 0);
        ASSERT_EQ(socket.GetError(), 0);
        ASSERT_TRUE(socket.IsOpen());
    }
};

}  // namespace

// With a time-out pending the machine still steps: connect, receive and send
// all complete well inside their time-outs.
TEST_F(Socket, ConnectReceiveSendWithTimeOuts) {
    const std::string reply(300, 'r');
    LoopbackServer server(LoopbackServer::ANSWER, reply);
    ASSERT_TRUE(server.Ok());
    std::unique_ptr<ICSocket> socket(ICSocket::CreateInstance());
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->GetClassId(), 0xD6595D28u);

    ASSERT_EQ(socket->Connect(ICSocket::PROTOCOL_TCP, kLoopback, server.Port(), 5000), 0);
    EXPECT_TRUE(socket->IsBusy());
    // -1 marks a request still under way; it becomes 0 or an error code once the socket is no
    // longer busy.
    EXPECT_EQ(socket->GetError(), -1);
    ASSERT_GT(StepUntilDone(*socket, 10), 0);
    EXPECT_EQ(socket->GetError(), 0);

    unsigned char buffer[1024];
    ASSERT_EQ(socket->Receive(buffer, sizeof buffer, 5000), 0);
    ASSERT_GT(StepUntilDone(*socket, 10), 0);
    EXPECT_EQ(socket->GetError(), 0);
    // A receive ends with what has arrived and does not wait to fill the buffer: 300 bytes of a
    // possible 1024.
    ASSERT_EQ(socket->GetDataLen(), 300u);
    // The result pointer is the caller's own buffer, so the buffer must outlive the request.
    EXPECT_EQ(socket->GetDataPtr(), buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 300), reply);

    const unsigned char request[] = {'p', 'i', 'n', 'g'};
    ASSERT_EQ(socket->Send(request, sizeof request, 5000), 0);
    ASSERT_GT(StepUntilDone(*socket, 10), 0);
    EXPECT_EQ(socket->GetError(), 0);
    EXPECT_EQ(socket->GetDataLen(), 4u);
    EXPECT_TRUE(LoopbackServer::WaitFor([&] { return server.Received() == "ping"; }));

    socket->Disconnect();
    EXPECT_TRUE(LoopbackServer::WaitFor([&] { return server.PeerClosed(); }));
    EXPECT_FALSE(socket->IsBusy());
    // Without a connection the refusal comes back from the call itself, and no updates are needed.
    EXPECT_EQ(socket->Send(request, sizeof request, 0), ICSocket::ERROR_NOT_CONNECTED);
}

TEST_F(Socket, SlowAnswerArrivesLater) {
    LoopbackServer server(LoopbackServer::ANSWER, "late", 150);
    ASSERT_TRUE(server.Ok());
    CSocket_Android socket;
    Connect(socket, server.Port());
    unsigned char buffer[64];
    ASSERT_EQ(socket.Receive(buffer, sizeof buffer, 5000), 0);
    // Telling the socket 1 ms per update keeps the time-out out of play: the 3000 updates allowed
    // add up to 3000 ms, less than the 5000 given.
    const int updates = StepUntilDone(socket, 1);
    ASSERT_GT(updates, 0);
    EXPECT_GT(updates, 10);  // it waited for the answer instead of failing
    EXPECT_EQ(socket.GetError(), 0);
    EXPECT_EQ(socket.GetDataLen(), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "late");
}

TEST_F(Socket, PeerClosingEndsAReceive) {
    LoopbackServer server(LoopbackServer::CLOSE_EARLY);
    ASSERT_TRUE(server.Ok());
    CSocket_Android socket;
    Connect(socket, server.Port());
    unsigned char buffer[64];
    ASSERT_EQ(socket.Receive(buffer, sizeof buffer, 5000), 0);
    ASSERT_GT(StepUntilDone(socket, 10), 0);
    // The peer's close arrives as an error with length 0, and the socket closes its own side
    // without a Disconnect.
    EXPECT_EQ(socket.GetError(), ICSocket::ERROR_NOT_CONNECTED);
    EXPECT_EQ(socket.GetDataLen(), 0u);
    EXPECT_FALSE(socket.IsOpen());
}

TEST_F(Socket, SilentPeerTimesOut) {
    LoopbackServer server(LoopbackServer::SILENT);
    ASSERT_TRUE(server.Ok());
    CSocket_Android socket;
    Connect(socket, server.Port());
    unsigned char buffer[64];
    ASSERT_EQ(socket.Receive(buffer, sizeof buffer, 3000), 0);
    // No real time has to pass here, as the time-out counts only what HandleUpdate is told. 29
    // updates of 100 make 2900 and the request is still pending; the 30th reaches exactly 3000 and
    // ends it.
    for (int i = 1; i < 30; ++i) {
        socket.HandleUpdate(100);
        ASSERT_TRUE(socket.IsBusy()) << i;
    }
    socket.HandleUpdate(100);
    EXPECT_FALSE(socket.IsBusy());
    EXPECT_EQ(socket.GetError(), ICSocket::ERROR_TIMEOUT);
    EXPECT_EQ(socket.GetSocketError(), ETIMEDOUT);
    EXPECT_FALSE(socket.IsOpen());
    // The server seeing the close proves that the descriptor was really closed and not just marked
    // so.
    EXPECT_TRUE(LoopbackServer::WaitFor([&] { return server.PeerClosed(); }));
}

TEST_F(Socket, ConnectThatNeverCompletesTimesOut) {
    // An accept queue that is full: further handshakes are not answered.
    uint16_t port = 0;
    const int listener = ListenOnLoopback(0, &port);
    ASSERT_GE(listener, 0);
    std::vector<int> fillers;
    for (int i = 0; i < 3; ++i) {
        // Non-blocking, because once the queue is full a blocking connect would hang the test
        // here.
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        struct sockaddr_in address;
        std::memset(&address, 0, sizeof address);
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connect(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    // Real time for the fillers' handshakes to settle, so that the queue is full before the socket
    // under test tries to connect.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    CSocket_Android s;
    ASSERT_EQ(s.Connect(ICSocket::PROTOCOL_TCP, kLoopback, port, 5000), 0);
    // 49 updates make 4900 ms, still connecting; the 50th reaches the 5000 limit.
    for (int i = 1; i < 50; ++i) {
        s.HandleUpdate(100);
        ASSERT_TRUE(s.IsBusy()) << i;
    }
    EXPECT_EQ(s.GetState(), CSocket_Android::STATE_CONNECTING);
    s.HandleUpdate(100);
    EXPECT_FALSE(s.IsBusy());
    EXPECT_EQ(s.GetError(), ICSocket::ERROR_TIMEOUT);
    EXPECT_FALSE(s.IsOpen());

    for (int fd : fillers) close(fd);
    close(listener);
}

TEST_F(Socket, ConnectFailures) {
    CSocket_Android socket;
    // A refused connect also makes the socket writable; it must not count as connected.
    ASSERT_EQ(socket.Connect(ICSocket::PROTOCOL_TCP, kLoopback, ClosedLoopbackPort(), 5000), 0);
    ASSERT_GT(StepUntilDone(socket, 10), 0);
    EXPECT_EQ(socket.GetError(), ICSocket::ERROR_CONNECT);
    EXPECT_EQ(socket.GetSocketError(), ECONNREFUSED);
    EXPECT_FALSE(socket.IsOpen());

    // A dotted address that the resolver cannot look up.
    ASSERT_EQ(socket.Connect(ICSocket::PROTOCOL_TCP, "999.999.999.999", 80, 0), 0);
    // Connect returned 0 for this address too: a failed lookup shows up only through the updates.
    // The same object is reused after the refused connect above.
    ASSERT_GT(StepUntilDone(socket, 10), 0);
    EXPECT_EQ(socket.GetError(), ICSocket::ERROR_RESOLVE);
    EXPECT_FALSE(socket.IsOpen());
}

TEST_F(Socket, ConnectThatCompletesAtOnceIsConnected) {
    LoopbackServer server(LoopbackServer::ANSWER, "hi");
    ASSERT_TRUE(server.Ok());
    CSocket_Android socket;
    g_connectCompletesAtOnce = true;
    // A time-out of 0 does not expire at the first update: three updates of 10 ms pass and the
    // connect still succeeds.
    ASSERT_EQ(socket.Connect(ICSocket::PROTOCOL_TCP, kLoopback, server.Port(), 0), 0);
    const int updates = StepUntilDone(socket, 10, 10);
    g_connectCompletesAtOnce = false;
    EXPECT_EQ(updates, 3);  // requested, connected, finished
    EXPECT_EQ(socket.GetError(), 0);
    unsigned char buffer[8];
    ASSERT_EQ(socket.Receive(buffer, sizeof buffer, 5000), 0);
    ASSERT_GT(StepUntilDone(socket, 10), 0);
    EXPECT_EQ(socket.GetError(), 0);
    EXPECT_EQ(socket.GetDataLen(), 2u);
    EXPECT_EQ(server.Accepted(), 1);
}

TEST_F(Socket, IdleConnectionClosesAfterThirtySeconds) {
    LoopbackServer server(LoopbackServer::SILENT);
    ASSERT_TRUE(server.Ok());
    CSocket_Android socket;
    Connect(socket, server.Port());
    // 299 updates of 100 plus one of 99 make 29999 ms, still open; one more millisecond reaches
    // 30000 and closes it. The steps spent connecting do not count towards this.
    for (int i = 0; i < 299; ++i) socket.HandleUpdate(100);
    socket.HandleUpdate(99);
    EXPECT_TRUE(socket.IsOpen());
    socket.HandleUpdate(1);
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_TRUE(LoopbackServer::WaitFor([&] { return server.PeerClosed(); }));

    // A new request on the open connection starts the idle time again; the
    // connection is kept for the same address and port.
    LoopbackServer kept(LoopbackServer::SILENT);
    ASSERT_TRUE(kept.Ok());
    Connect(socket, kept.Port());
    // Twice 20000 ms is more than the limit of 30000, so the connection can be open at the end
    // only if the second Connect restarted the count.
    for (int i = 0; i < 200; ++i) socket.HandleUpdate(100);
    Connect(socket, kept.Port());
    for (int i = 0; i < 200; ++i) socket.HandleUpdate(100);
    EXPECT_TRUE(socket.IsOpen());
    const unsigned char byte[] = {'k'};
    ASSERT_EQ(socket.Send(byte, 1, 1000), 0);
    ASSERT_GT(StepUntilDone(socket, 10), 0);
    EXPECT_EQ(socket.GetError(), 0);
    EXPECT_TRUE(LoopbackServer::WaitFor([&] { return kept.Received() == "k"; }));
    // One accept for two Connect calls: the second reused the open connection.
    EXPECT_EQ(kept.Accepted(), 1);
}

TEST_F(Socket, RequestResults) {
    CSocket_Android socket;
    unsigned char buffer[16] = {};
    EXPECT_EQ(socket.Send(buffer, 4, 0), ICSocket::ERROR_NOT_CONNECTED);
    EXPECT_EQ(socket.Receive(buffer, 4, 0), ICSocket::ERROR_NOT_CONNECTED);
    socket.Disconnect();
    EXPECT_EQ(socket.GetError(), 0);

    LoopbackServer server(LoopbackServer::ANSWER, "data", 100);
    ASSERT_TRUE(server.Ok());
    Connect(socket, server.Port());
    // A result of 1 means there was nothing to do and no request was started. A send of length 0
    // or a null buffer gives it, but a receive of length 0 is a real request, as the next test
    // shows.
    EXPECT_EQ(socket.Send(buffer, 0, 0), 1);
    EXPECT_FALSE(socket.IsBusy());
    EXPECT_EQ(socket.GetError(), 0);
    EXPECT_EQ(socket.Send(nullptr, 4, 0), 1);
    EXPECT_EQ(socket.Receive(nullptr, 4, 0), 1);
    EXPECT_FALSE(socket.IsBusy());

    // Refused while busy, changing nothing.
    ASSERT_EQ(socket.Receive(buffer, sizeof buffer, 5000), 0);
    EXPECT_EQ(socket.Send(buffer, 4, 0), -1);
    EXPECT_EQ(socket.Receive(buffer, 4, 0), -1);
    EXPECT_EQ(socket.Connect(ICSocket::PROTOCOL_TCP, kLoopback, 1, 0), -1);
    EXPECT_EQ(socket.GetState(), CSocket_Android::STATE_RECEIVING);
    ASSERT_GT(StepUntilDone(socket, 10), 0);
    EXPECT_EQ(socket.GetDataLen(), 4u);
}

// A receive of length 0 completes with nothing received; the connection stays.
TEST_F(Socket, ReceiveOfLengthZero) {
    LoopbackServer server(LoopbackServer::ANSWER, "after");
    ASSERT_TRUE(server.Ok());
    CSocket_Android socket;
    Connect(socket, server.Port());
    unsigned char buffer[16];
    // recv with length 0 returns 0, the same value as for a closed peer. The socket has to keep
    // the two apart, or this request would drop the connection. The reply stays queued for the
    // next receive.
    ASSERT_EQ(socket.Receive(buffer, 0, 1000), 0);
    ASSERT_GT(StepUntilDone(socket, 10), 0);
    EXPECT_EQ(socket.GetError(), 0);
    EXPECT_EQ(socket.GetDataLen(), 0u);
    EXPECT_TRUE(socket.IsOpen());
    ASSERT_EQ(socket.Receive(buffer, sizeof buffer, 1000), 0);
    ASSERT_GT(StepUntilDone(socket, 10), 0);
    EXPECT_EQ(socket.GetError(), 0);
    EXPECT_EQ(socket.GetDataLen(), 5u);
}

// A peer that stops reading fills the send buffer: the send waits for room
// until its time-out, and a gone peer gives an error, not a signal.
TEST_F(Socket, SendToAPeerThatDoesNotRead) {
    // 16 << 20 is 16777216 bytes, meant to be far more than the send and receive buffers take, so
    // the send cannot finish while nobody reads.
    std::vector<unsigned char> block(16 << 20, 'x');
    {
        LoopbackServer server(LoopbackServer::NO_READ);
        ASSERT_TRUE(server.Ok());
        CSocket_Android socket;
        Connect(socket, server.Port());
        ASSERT_EQ(socket.Send(block.data(), static_cast<uint32_t>(block.size()), 2000), 0);
        // 39 updates of 50 make 1950 ms, still waiting; the 40th reaches 2000.
        for (int i = 1; i < 40; ++i) {
            socket.HandleUpdate(50);
            ASSERT_TRUE(socket.IsBusy()) << i << ": error " << socket.GetError();
        }
        socket.HandleUpdate(50);
        EXPECT_EQ(socket.GetError(), ICSocket::ERROR_TIMEOUT);
        // After a time-out the length tells how much the system had accepted, here a part of the
        // block.
        EXPECT_GT(socket.GetDataLen(), 0u);
        EXPECT_LT(socket.GetDataLen(), block.size());
    }
    {
        LoopbackServer server(LoopbackServer::CLOSE_EARLY);
        ASSERT_TRUE(server.Ok());
        CSocket_Android socket;
        Connect(socket, server.Port());
        ASSERT_TRUE(LoopbackServer::WaitFor([&] { return server.Accepted() == 1; }));
        // The server counts the connection before closing it, so the close needs a moment to reach
        // this side.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(socket.Send(block.data(), static_cast<uint32_t>(block.size()), 5000), 0);
        ASSERT_GT(StepUntilDone(socket, 1), 0);
        const int error = socket.GetError();
        // Which of the two errors appears depends on how the close is noticed, so both are
        // accepted.
        EXPECT_TRUE(error == ICSocket::ERROR_SEND || error == ICSocket::ERROR_NOT_CONNECTED) << error;
        EXPECT_FALSE(socket.IsOpen());
    }
}
