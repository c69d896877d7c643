/*
 * Runs one TCP request at a time as a state machine. Connect, Send and Receive only record the
 * request and its time-out; later HandleUpdate calls carry it out, and each outcome passes through
 * the finishing step before the result can be read. The descriptor outlives a request, so sends
 * and receives share one connection, and a new Connect to the same address and port reuses it. One
 * timer serves two purposes: it bounds a running operation, then closes a connection left idle
 * after a success.
 */
#include "platform/android/CSocket_Android.h"

#include "platform/text/CStrUtil.h"
#include "platform/core/np_memory.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

static_assert(ICSocket::kClassId == 0xD6595D28u, "class id of ICSocket");

namespace {

// EINTR counts as well: an interrupted call moved no bytes, so the state stays and the next update
// tries again.
bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

}  // namespace

ICSocket* ICSocket::CreateInstance() { return new CSocket_Android(); }

// The descriptor starts at -1 because 0 is a valid descriptor; each check for an open socket tests
// for a negative value.
CSocket_Android::CSocket_Android()
    : m_descriptor(-1), m_port(0), m_address(0), m_connectedPort(0), m_pData(nullptr), m_requested(0),
      m_transferred(0), m_state(STATE_IDLE), m_error(0), m_socketError(0), m_timer(0) {}

CSocket_Android::~CSocket_Android() { Disconnect(); }

// Leaves the descriptor, host, address and ports alone, which is what lets the next request use
// the open connection. Clearing the timer also cancels a pending idle close.
void CSocket_Android::ResetForNextRequest() {
    m_pData = nullptr;
    m_requested = 0;
    m_transferred = 0;
    m_state = STATE_IDLE;
    m_error = 0;
    m_socketError = 0;
    m_timer = 0;
}

// No network call happens here: the first update only moves the state on and the second does the
// lookup. The protocol argument is ignored, the socket is a TCP stream in each case. While another
// operation runs the call returns -1 and leaves it untouched.
int CSocket_Android::Connect(eProtocol, const CStrChar& host, uint16_t port, int timeoutMs) {
    if (IsBusy())
        return -1;
    ResetForNextRequest();
    m_host = host;
    m_port = port;
    m_timer = timeoutMs > 0 ? timeoutMs : 0;
    m_state = STATE_CONNECT_REQUESTED;
    return 0;
}

void CSocket_Android::Disconnect() {
    CloseSocket();
    ResetForNextRequest();
}

// The bytes are not copied, so the caller must keep them valid and unchanged until IsBusy turns
// false. Success is reported only after the whole length has been handed to the system, over
// several updates if needed.
int CSocket_Android::Send(const unsigned char* bytes, uint32_t length, int timeoutMs) {
    if (IsBusy())
        return -1;
    ResetForNextRequest();
    if (m_descriptor < 0)
        return ERROR_NOT_CONNECTED;
    if (!bytes || length == 0)
        return 1;
    // Only read while sending; the pointer slot is shared with receiving.
    m_pData = const_cast<unsigned char*>(bytes);
    m_requested = length;
    m_timer = timeoutMs > 0 ? timeoutMs : 0;
    m_state = STATE_SENDING;
    return 0;
}

// The buffer must stay valid while the socket is busy. A length of 0 is accepted here, unlike in
// Send, and completes without reading.
int CSocket_Android::Receive(unsigned char* buffer, uint32_t length, int timeoutMs) {
    if (IsBusy())
        return -1;
    ResetForNextRequest();
    if (m_descriptor < 0)
        return ERROR_NOT_CONNECTED;
    if (!buffer)
        return 1;
    m_pData = buffer;
    m_requested = length;
    m_timer = timeoutMs > 0 ? timeoutMs : 0;
    m_state = STATE_RECEIVING;
    return 0;
}

void CSocket_Android::HandleUpdate(int elapsedMs) {
    if (elapsedMs < 0)
        elapsedMs = 0;
    // Not busy, so the timer is the idle one. The subtraction is capped at what is left: with 20
    // ms remaining and a 50 ms frame it takes 20, reaches exactly 0 and closes the socket.
    if (!IsBusy()) {
        if (m_timer > 0) {
            m_timer -= elapsedMs < m_timer ? elapsedMs : m_timer;
            if (m_timer < 1) {
                m_timer = 0;
                CloseSocket();
            }
        }
        return;
    }
    // A pending time-out only counts down: the operation goes on stepping until
    // it runs out. Finishing waits for nothing, so it is never timed out.
    if (m_timer > 0 && m_state != STATE_FINISHING) {
        // The time-out is counted before the step, so an operation whose time runs out in this
        // update gets no further try. StepFinishing is called directly, so the error can be read
        // after this same update; other failures need one more.
        m_timer -= elapsedMs < m_timer ? elapsedMs : m_timer;
        if (m_timer < 1) {
            m_timer = 0;
            Fail(ERROR_TIMEOUT, ETIMEDOUT);
            StepFinishing();
            return;
        }
    }
    switch (m_state) {
        case STATE_CONNECT_REQUESTED: m_state = STATE_RESOLVE_AND_CONNECT; break;
        case STATE_RESOLVE_AND_CONNECT: StepResolveAndConnect(); break;
        case STATE_CONNECTING: StepConnecting(); break;
        case STATE_SENDING: StepSending(); break;
        case STATE_RECEIVING: StepReceiving(); break;
        case STATE_FINISHING: StepFinishing(); break;
        default: break;
    }
}

void CSocket_Android::StepResolveAndConnect() {
    const char* name = CStrUtil::GetStr(m_host);
    // The lookup is synchronous: this step lasts as long as the resolver takes, and the time-out
    // cannot interrupt it.
    struct hostent* entry = gethostbyname(name);
    if (!entry) {
        const in_addr_t dotted = inet_addr(name);
        if (dotted != INADDR_NONE)
            entry = gethostbyaddr(&dotted, sizeof dotted, AF_INET);
    }
    // The length check guards the copy below, which takes exactly four bytes from the entry.
    if (!entry || entry->h_addrtype != AF_INET || entry->h_length != 4 || !entry->h_addr_list ||
        !entry->h_addr_list[0]) {
        Fail(ERROR_RESOLVE, 0);
        return;
    }
    uint32_t address = 0;
    np_memcpy(&address, entry->h_addr_list[0], sizeof address);

    // An open connection to another address or port cannot be reused. For the same target the
    // descriptor is kept, and connect then answers EISCONN.
    if (m_descriptor >= 0 && (address != m_address || m_port != m_connectedPort))
        CloseSocket();
    m_address = address;
    m_connectedPort = m_port;
    if (m_descriptor < 0) {
        m_descriptor = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (m_descriptor < 0) {
            Fail(ERROR_CREATE, errno);
            return;
        }
    }
    int nonBlocking = 1;
    // Must precede connect, send and recv: with a blocking socket any of them could stall the
    // frame that calls HandleUpdate.
    if (ioctl(m_descriptor, FIONBIO, &nonBlocking) != 0) {
        Fail(ERROR_CONNECT, errno);
        return;
    }
    struct sockaddr_in peer;
    np_memset(&peer, 0, sizeof peer);
    peer.sin_family = AF_INET;
    peer.sin_port = htons(m_port);
    peer.sin_addr.s_addr = address;
    if (connect(m_descriptor, reinterpret_cast<const struct sockaddr*>(&peer), sizeof peer) == 0) {
        // Connected at once: finished.
        m_state = STATE_FINISHING;
        return;
    }
    const int error = errno;
    if (error == EISCONN) {
        // The connection kept open for this address and port.
        m_state = STATE_FINISHING;
    } else if (error == EINPROGRESS || error == EALREADY || error == EINTR) {
        m_state = STATE_CONNECTING;
    } else {
        Fail(ERROR_CONNECT, error);
    }
}

void CSocket_Android::StepConnecting() {
    if (m_descriptor < 0) {
        Fail(ERROR_NOT_CONNECTED, 0);
        return;
    }
    bool writable = false;
    const int ready = Poll(&writable);
    if (ready == 0)
        return;
    if (ready < 0) {
        Fail(ERROR_CONNECT, errno);
        return;
    }
    // A refused connect reports the socket writable too: only the pending error
    // tells a connection from a failure.
    int pending = 0;
    socklen_t size = sizeof pending;
    if (getsockopt(m_descriptor, SOL_SOCKET, SO_ERROR, &pending, &size) != 0) {
        Fail(ERROR_CONNECT, errno);
        return;
    }
    if (!writable || pending != 0) {
        Fail(ERROR_CONNECT, pending);
        return;
    }
    m_state = STATE_FINISHING;
}

void CSocket_Android::StepSending() {
    if (m_descriptor < 0) {
        Fail(ERROR_NOT_CONNECTED, 0);
        return;
    }
    bool writable = false;
    const int ready = Poll(&writable);
    if (ready < 0) {
        Fail(ERROR_NOT_CONNECTED, errno);
        return;
    }
    // A full send buffer is a slow peer, not a lost one: wait (the time-out bounds it).
    if (ready == 0)
        return;
    // MSG_NOSIGNAL: a peer that has gone must give an error, not a SIGPIPE that
    // ends the process.
    const ssize_t sent = send(m_descriptor, m_pData + m_transferred, m_requested - m_transferred, MSG_NOSIGNAL);
    // A partial send is normal: of 1000 bytes, 600 may go now, and the next update continues at
    // offset 600 with 400 left.
    if (sent > 0) {
        m_transferred += static_cast<uint32_t>(sent);
        if (m_transferred >= m_requested)
            m_state = STATE_FINISHING;
        return;
    }
    if (sent == 0) {
        Fail(ERROR_NOT_CONNECTED, 0);
        return;
    }
    const int error = errno;
    if (!WouldBlock(error))
        Fail(ERROR_SEND, error);
}

void CSocket_Android::StepReceiving() {
    if (m_descriptor < 0) {
        Fail(ERROR_NOT_CONNECTED, 0);
        return;
    }
    // Nothing asked for: complete, without a recv whose 0 would read as the
    // peer having closed.
    if (m_transferred >= m_requested) {
        m_state = STATE_FINISHING;
        return;
    }
    bool writable = false;
    const int ready = Poll(&writable);
    if (ready < 0) {
        Fail(ERROR_NOT_CONNECTED, errno);
        return;
    }
    if (ready == 0)
        return;
    const ssize_t got = recv(m_descriptor, m_pData + m_transferred, m_requested - m_transferred, 0);
    // The first bytes to arrive complete the request. If 1000 were asked for and 300 came,
    // GetDataLen gives 300 and the caller must call Receive again for the rest.
    if (got > 0) {
        m_transferred += static_cast<uint32_t>(got);
        m_state = STATE_FINISHING;
        return;
    }
    if (got == 0) {
        Fail(ERROR_NOT_CONNECTED, 0);  // the peer closed
        return;
    }
    const int error = errno;
    if (!WouldBlock(error))
        Fail(ERROR_RECEIVE, error);
}

void CSocket_Android::StepFinishing() {
    // A failed connection is not kept for reuse, whereas a good one starts its idle countdown
    // here.
    if (m_error != 0) {
        CloseSocket();
    } else {
        m_timer = kIdleCloseMs;
    }
    m_state = STATE_DONE;
}

// Does not close the socket itself; StepFinishing does that, and until it has run GetError still
// answers -1 for busy.
void CSocket_Android::Fail(int error, int socketError) {
    m_error = error;
    m_socketError = socketError;
    m_state = STATE_FINISHING;
}

void CSocket_Android::CloseSocket() {
    if (m_descriptor < 0)
        return;
    shutdown(m_descriptor, SHUT_RDWR);
    close(m_descriptor);
    m_descriptor = -1;
}

int CSocket_Android::Poll(bool* writable) const {
    // poll rather than select: select's descriptor sets cannot hold a descriptor
    // of FD_SETSIZE or more, and writing one there corrupts memory.
    struct pollfd entry;
    entry.fd = m_descriptor;
    // Both directions are watched for every caller, so a result of 1 does not promise data to
    // read. A receive on an idle but writable connection gets EAGAIN from recv and simply waits.
    entry.events = POLLIN | POLLOUT;
    entry.revents = 0;
    const int result = poll(&entry, 1, 0);
    if (result < 0)
        return errno == EINTR ? 0 : -1;
    *writable = (entry.revents & POLLOUT) != 0;
    return result == 0 ? 0 : 1;
}
