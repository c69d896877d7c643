/*
 * Carries one request and its response over a socket as a state machine. Send only records the
 * target and the data; HandleUpdate does the network work, starting the next socket operation
 * whenever the previous one has ended. Success and failure both lead to STATE_FINISHED, and one
 * further update closes or keeps the connection and moves to STATE_DONE. The caller's data must
 * stay valid until it has been sent, and the response belongs to the transport until it is
 * detached.
 */
#include "net/packet/CVmpTransport.h"

#include "net/CHttpTransport.h"
#include "net/VmpDeviceInfo.h"
#include "net/packet/CHNetUtil.h"

#include "platform/core/np_memory.h"
#include "platform/io/ICSocket.h"

#include <cstring>

CVmpTransport::CVmpTransport()
    : m_pSocket(ICSocket::CreateInstance()), m_port(80), m_ioTimeout(0), m_connectTimeout(0), m_pData(nullptr),
      m_dataLength(0), m_keepAlive(0), m_prefix{0, 0, 0, 0}, m_pResponse(nullptr), m_responseLength(0),
      m_received(0), m_state(STATE_IDLE), m_error(0), m_socketError(0) {}

CVmpTransport::~CVmpTransport() {
    Cancel();
    delete m_pSocket;
}

void CVmpTransport::Reset() {
    m_host.ReleaseMemory();
    m_path.ReleaseMemory();
    m_port = 80;
    m_ioTimeout = 0;
    m_connectTimeout = 0;
    // The data belongs to the caller, so the pointer is dropped and not freed.
    m_pData = nullptr;
    m_dataLength = 0;
    m_keepAlive = 0;
    std::memset(m_prefix, 0, sizeof m_prefix);
    ClearResponse();
    m_state = STATE_IDLE;
    m_error = 0;
    m_socketError = 0;
}

void CVmpTransport::Cancel() {
    if (m_pSocket) m_pSocket->Disconnect();
    Reset();
}

void CVmpTransport::DetachResponse() {
    m_pResponse = nullptr;
    m_responseLength = 0;
    m_received = 0;
}

void CVmpTransport::ClearResponse() {
    np_free(m_pResponse);
    DetachResponse();
}

int CVmpTransport::Send(const VmpDeviceInfo& info, const char* url, const unsigned char* data, uint32_t length,
                        unsigned char keepAlive) {
    if (IsBusy()) return -1;
    if (!url || !data) return 1;
    // Frees the previous response, so the caller must have read or detached it before sending
    // again.
    Reset();
    const int parsed = CHUtil::ParseUrl(url, m_host, m_port, m_path);
    // The state is still idle here, so a bad URL shows only in the return value and not through
    // GetError.
    if (parsed != 0) return parsed;
    m_pData = data;
    m_dataLength = length;
    m_ioTimeout = info.ioTimeout;
    m_connectTimeout = info.connectTimeout;
    m_keepAlive = keepAlive;
    m_state = STATE_PREPARED;
    return 0;
}

void CVmpTransport::AbortOnError(int code) {
    // A zero code does nothing, which lets callers pass every socket result straight in. Once
    // finished, later codes are ignored and the first error is kept.
    if (code == 0 || m_state == STATE_FINISHED) return;
    m_error = code;
    m_socketError = m_pSocket ? m_pSocket->GetSocketError() : 0;
    if (m_pSocket) m_pSocket->Disconnect();
    m_state = STATE_FINISHED;
}

void CVmpTransport::ReceiveRest() {
    // One receive may bring only part of the rest. With 100 bytes expected and 4 held, it asks for
    // 96; if 40 arrive, the next call asks for 56.
    if (m_received < m_responseLength) {
        m_state = STATE_RECEIVING;
        AbortOnError(m_pSocket->Receive(m_pResponse + m_received, m_responseLength - m_received, m_ioTimeout));
    } else {
        m_state = STATE_FINISHED;
    }
}

void CVmpTransport::HandleUpdate(int elapsedMs) {
    if (!m_pSocket) {
        // Without a socket a request cannot start, so it ends at once with an error instead of
        // staying busy forever.
        if (IsBusy()) {
            m_error = ICSocket::ERROR_CREATE;
            m_state = STATE_DONE;
        }
        return;
    }
    m_pSocket->HandleUpdate(elapsedMs);
    switch (m_state) {
        case STATE_PREPARED:
            // The state changes before the socket call because AbortOnError may move it to
            // STATE_FINISHED; setting it afterwards would overwrite the failure. The steps below
            // keep the same order.
            m_state = STATE_CONNECTING;
            AbortOnError(m_pSocket->Connect(ICSocket::PROTOCOL_TCP, m_host, m_port, m_connectTimeout));
            return;
        case STATE_CONNECTING:
        case STATE_SENDING:
        case STATE_PREFIX:
        case STATE_RECEIVING: {
            if (m_pSocket->IsBusy()) return;
            AbortOnError(m_pSocket->GetError());
            // The error check may have just ended the request. Going on would reach the last
            // branch and count bytes for a failed operation.
            if (m_state == STATE_FINISHED) return;
            if (m_state == STATE_CONNECTING) {
                m_state = STATE_SENDING;
                AbortOnError(m_pSocket->Send(m_pData, m_dataLength, m_ioTimeout));
            } else if (m_state == STATE_SENDING) {
                m_state = STATE_PREFIX;
                AbortOnError(m_pSocket->Receive(m_prefix, sizeof m_prefix, m_ioTimeout));
            } else if (m_state == STATE_PREFIX) {
                // The socket completes a receive with the first bytes that arrive;
                // a prefix that came in pieces is a peer this protocol does not know.
                if (m_pSocket->GetDataLen() != sizeof m_prefix) {
                    AbortOnError(HNET_ERROR_MALFORMED);
                    return;
                }
                // The length covers the whole response, prefix included. Prefix bytes 1 to 3 of 2,
                // 1 and 4 give 2 * 2 + 260 = 264; the largest possible result is 66045.
                m_responseLength = 2u * m_prefix[1] + ((static_cast<uint32_t>(m_prefix[2]) << 8) | m_prefix[3]);
                // A response shorter than its own prefix cannot hold it.
                if (m_responseLength < sizeof m_prefix) m_responseLength = sizeof m_prefix;
                m_pResponse = static_cast<unsigned char*>(np_malloc(static_cast<int>(m_responseLength)));
                if (!m_pResponse) {
                    m_responseLength = 0;
                    AbortOnError(HNET_ERROR_MEMORY);
                    return;
                }
                std::memcpy(m_pResponse, m_prefix, sizeof m_prefix);
                // The prefix is already in the buffer, so receiving continues at offset 4.
                m_received = sizeof m_prefix;
                ReceiveRest();
            } else {
                m_received += m_pSocket->GetDataLen();
                ReceiveRest();
            }
            return;
        }
        case STATE_FINISHED:
            // The connection stays open only if the caller asked for it, the socket is idle and no
            // error occurred.
            if (!(m_keepAlive && !m_pSocket->IsBusy() && m_error == 0)) m_pSocket->Disconnect();
            m_state = STATE_DONE;
            return;
        default:
            return;
    }
}

int CVmpTransport::GetStatus(int* percent) const {
    int status = 0;
    int value = 0;
    // Waiting for the prefix and receiving the rest share class 4, so the classes end at 6 while
    // the states end at 7.
    switch (m_state) {
        case STATE_PREPARED: status = 1; break;
        case STATE_CONNECTING: status = 2; break;
        case STATE_SENDING:
            status = 3;
            value = m_dataLength ? static_cast<int>(static_cast<uint64_t>(m_received) * 100 / m_dataLength) : 0;
            break;
        case STATE_PREFIX: status = 4; break;
        case STATE_RECEIVING:
            status = 4;
            // The product is formed in 64 bits so that it cannot overflow: 132 of 264 bytes gives
            // 50.
            value = m_responseLength ? static_cast<int>(static_cast<uint64_t>(m_received) * 100 / m_responseLength)
                                     : 0;
            break;
        // Failed requests also end here, so 100 percent means ended, not successful; GetError
        // tells which.
        case STATE_FINISHED: status = 5; value = 100; break;
        case STATE_DONE: status = 6; value = 100; break;
        default: break;
    }
    if (percent) *percent = value;
    return status;
}
