#pragma once
// The TCP client socket over the C library's BSD sockets: a small state machine
// that HandleUpdate advances by one step per call, polling with a zero time-out.
#include "platform/text/CStrChar.h"
#include "platform/io/ICSocket.h"

#include <cstdint>

class CSocket_Android : public ICSocket {
public:
    enum eState {
        STATE_IDLE = 0,
        STATE_CONNECT_REQUESTED = 1,
        STATE_RESOLVE_AND_CONNECT = 2,
        STATE_CONNECTING = 3,
        STATE_SENDING = 4,
        STATE_RECEIVING = 5,
        STATE_FINISHING = 6,
        STATE_DONE = 7
    };

    // An open connection left unused this long after a success is closed.
    static constexpr int kIdleCloseMs = 30000;

    CSocket_Android();
    // Disconnects.
    ~CSocket_Android() override;

    CSocket_Android(const CSocket_Android&) = delete;
    CSocket_Android& operator=(const CSocket_Android&) = delete;

    bool IsBusy() const override { return m_state >= STATE_CONNECT_REQUESTED && m_state <= STATE_FINISHING; }
    int GetError() const override { return IsBusy() ? -1 : m_error; }
    int GetSocketError() const override { return m_socketError; }
    unsigned char* GetDataPtr() const override { return m_pData; }
    uint32_t GetDataLen() const override { return m_transferred; }

    int Connect(eProtocol protocol, const CStrChar& host, uint16_t port, int timeoutMs) override;
    void Disconnect() override;
    int Send(const unsigned char* bytes, uint32_t length, int timeoutMs) override;
    int Receive(unsigned char* buffer, uint32_t length, int timeoutMs) override;
    void HandleUpdate(int elapsedMs) override;

    // The data pointer, both lengths, the state, the error, the socket error and
    // the timer back to 0.
    void ResetForNextRequest();

    int GetState() const { return m_state; }
    bool IsOpen() const { return m_descriptor >= 0; }

private:
    void StepResolveAndConnect();
    void StepConnecting();
    void StepSending();
    void StepReceiving();
    void StepFinishing();
    // Ends the operation with error, keeping the system's error number.
    void Fail(int error, int socketError);
    void CloseSocket();
    // poll with a zero time-out: -1 on failure, 0 when nothing is ready, else 1.
    int Poll(bool* writable) const;

    int m_descriptor;
    CStrChar m_host;
    uint16_t m_port;
    // Of the open connection; the address in network byte order.
    uint32_t m_address;
    uint16_t m_connectedPort;
    unsigned char* m_pData;
    uint32_t m_requested;
    uint32_t m_transferred;
    int m_state;
    int m_error;
    int m_socketError;
    // While busy the time-out of the operation (0 none); while idle after a
    // success the time until the open connection is closed.
    int m_timer;
};
