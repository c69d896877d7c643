#pragma once
// A scripted HTTP peer on 127.0.0.1 (a port the system picks) on its own thread:
// for each connection it reads the request (header and Content-Length body),
// sends the reply in the given pieces, each after its delay, then closes or stays
// silent. It stops when the object goes.
#include "support/Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackPeer {
public:
    struct Piece {
        std::string bytes;
        int delayMs = 0;
    };
    enum End { CLOSE, SILENT };

    explicit LoopbackPeer(std::vector<Piece> pieces, End end = CLOSE)
        : LoopbackPeer(std::vector<std::vector<Piece>>{std::move(pieces)}, end) {}
    // Connection i is answered with replies[i], the last one with every later one.
    explicit LoopbackPeer(std::vector<std::vector<Piece>> replies, End end = CLOSE)
        : m_replies(std::move(replies)), m_end(end) {
        m_listener = ListenOnLoopback(4, &m_port);
        if (m_listener < 0) return;
        m_thread = std::thread([this] { Serve(); });
    }
    explicit LoopbackPeer(const std::string& reply) : LoopbackPeer(std::vector<Piece>{{reply, 0}}) {}

    ~LoopbackPeer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_listener >= 0) close(m_listener);
    }

    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    bool ok() const { return m_listener >= 0; }
    uint16_t port() const { return m_port; }
    int accepted() const { return m_accepted; }
    std::string url(const std::string& path = "/netkav/test.php") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    // Every request received, in order.
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }

private:
    bool Wait(int fd, int ms) {
        for (int waited = 0; !m_stop && waited < ms; waited += 10) {
            pollfd entry = {fd, POLLIN, 0};
            if (poll(&entry, 1, 10) > 0) return true;
        }
        return false;
    }

    void Serve() {
        while (!m_stop) {
            if (!Wait(m_listener, 100)) continue;
            const int fd = accept(m_listener, nullptr, nullptr);
            if (fd < 0) continue;
            ++m_accepted;
            const int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            Handle(fd);
            close(fd);
        }
    }

    void Handle(int fd) {
        std::string got;
        char buffer[4096];
        size_t wanted = std::string::npos;
        while (got.size() < wanted) {
            if (!Wait(fd, 5000)) return;
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
            const size_t end = got.find("\r\n\r\n");
            if (end != std::string::npos && wanted == std::string::npos) {
                size_t length = 0;
                const size_t field = got.find("Content-Length: ");
                if (field != std::string::npos && field < end)
                    length = std::strtoul(got.c_str() + field + 16, nullptr, 10);
                wanted = end + 4 + length;
            }
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(got);
        }
        const size_t index = static_cast<size_t>(m_accepted - 1);
        const std::vector<Piece>& pieces = m_replies[index < m_replies.size() ? index : m_replies.size() - 1];
        for (const Piece& piece : pieces) {
            std::this_thread::sleep_for(std::chrono::milliseconds(piece.delayMs));
            if (send(fd, piece.bytes.data(), piece.bytes.size(), MSG_NOSIGNAL) < 0) return;
        }
        if (m_end == SILENT)
            while (!m_stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    const std::vector<std::vector<Piece>> m_replies;
    const End m_end;
    int m_listener = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

// Steps anything with HandleUpdate-like stepping until done() or the step bound:
// true when it finished. Each step lets a little real time pass for the peer.
template <typename Step, typename Done>
bool StepUntil(Step step, Done done, int maxSteps = 20000) {
    for (int i = 0; i < maxSteps; ++i) {
        step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}
