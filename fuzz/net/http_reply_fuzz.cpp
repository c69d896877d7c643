// The HTTP transport reading a reply as a peer sends it: a server on 127.0.0.1
// (a port the system picks) takes each request and answers with the input, cut
// into pieces sent one by one, then closes. The last input byte picks the cuts.
#include "net/CHttpTransport.h"
#include "net/VmpDeviceInfo.h"

#include "support/FuzzApp.h"
#include "support/Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace {

class Peer {
public:
    Peer() {
        m_listener = ListenOnLoopback(4, &m_port);
        if (m_listener < 0) std::abort();
        std::thread([this] { Serve(); }).detach();
    }

    uint16_t port() const { return m_port; }

    void SetReply(const uint8_t* data, size_t size, uint8_t cuts) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reply.assign(reinterpret_cast<const char*>(data), size);
        m_cuts = cuts;
    }

private:
    void Serve() {
        for (;;) {
            const int fd = accept(m_listener, nullptr, nullptr);
            if (fd < 0) continue;
            const int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            ReadRequest(fd);
            std::string reply;
            uint8_t cuts;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                reply = m_reply;
                cuts = m_cuts;
            }
            // Piece sizes 1..16 times a unit the cut byte gives.
            const size_t unit = 1u + (cuts & 0x3F);
            size_t at = 0;
            for (int i = 0; at < reply.size(); ++i) {
                size_t n = unit * (1 + ((cuts >> 6) + i) % 4);
                if (n > reply.size() - at) n = reply.size() - at;
                if (send(fd, reply.data() + at, n, MSG_NOSIGNAL) < 0) break;
                at += n;
            }
            close(fd);
        }
    }

    // The request header (the fuzzed request is a GET).
    static void ReadRequest(int fd) {
        std::string got;
        char buffer[512];
        while (got.find("\r\n\r\n") == std::string::npos) {
            pollfd entry = {fd, POLLIN, 0};
            if (poll(&entry, 1, 2000) <= 0) return;
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            got.append(buffer, static_cast<size_t>(n));
        }
    }

    int m_listener = -1;
    uint16_t m_port = 0;
    std::mutex m_mutex;
    std::string m_reply;
    uint8_t m_cuts = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Peer* peer = new Peer();
    FuzzTail tail(data, size);
    const uint8_t cuts = tail.Take();
    peer->SetReply(tail.data(), tail.size(), cuts);

    FuzzApp app;
    CHttpTransport transport;
    VmpDeviceInfo info;
    info.ioTimeout = 5000;
    info.connectTimeout = 5000;
    const std::string url = "http://127.0.0.1:" + std::to_string(peer->port()) + "/netkav/x.php";
    if (transport.Get(info, url.c_str(), 0, nullptr) != 0) std::abort();
    for (int i = 0; i < 200000 && transport.IsBusy(); ++i) {
        transport.HandleUpdate(1);
        if (transport.IsBusy()) sched_yield();
    }
    if (transport.IsBusy()) std::abort();
    transport.HandleUpdate(0);
    // What a finished reply hands out is all readable.
    const unsigned char* body = transport.GetResponsePtr();
    volatile unsigned sum = 0;
    for (uint32_t i = 0; body && i < transport.GetResponseLen(); ++i) sum = sum + body[i];
    if (transport.GetError() == 0 && transport.GetResponseLen() > size) std::abort();
    return 0;
}
