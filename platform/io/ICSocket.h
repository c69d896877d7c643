#pragma once
// The framework's TCP client socket. It never blocks: a caller starts an
// operation (connect, send, receive) and then calls HandleUpdate with the elapsed
// milliseconds on every frame; each call advances the operation by at most one
// step. The result is read once the socket is no longer busy.
#include "platform/core/CClass.h"

#include <cstdint>

class CStrChar;

class ICSocket : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("ICSocket", 0);  // 0xD6595D28

    // Ignored: TCP over IPv4 is always used.
    enum eProtocol { PROTOCOL_TCP = 0 };

    // Results of GetError (besides 0, success, and -1, busy).
    enum eError {
        ERROR_RESOLVE = 241,        // the host name could not be resolved
        ERROR_NOT_CONNECTED = 242,  // no socket, or the peer closed the connection
        ERROR_TIMEOUT = 243,        // the operation's time-out ran out
        ERROR_CREATE = 244,         // the socket could not be created
        ERROR_CONNECT = 246,        // switching to non-blocking mode or connecting failed
        ERROR_RECEIVE = 247,
        ERROR_SEND = 248
    };

    ICSocket() : CClass(kClassId) {}
    ~ICSocket() override {}

    // True while an operation runs.
    virtual bool IsBusy() const = 0;
    // -1 while busy, else the code of the last operation (0 success).
    virtual int GetError() const = 0;
    // The system error number captured when the last operation failed.
    virtual int GetSocketError() const = 0;
    virtual unsigned char* GetDataPtr() const = 0;
    // The bytes the last send or receive transferred.
    virtual uint32_t GetDataLen() const = 0;

    // Each start returns 0, or -1 (changing nothing) while busy. A time-out of 0
    // means none.
    virtual int Connect(eProtocol protocol, const CStrChar& host, uint16_t port, int timeoutMs) = 0;
    // Closes the connection (when open); safe when not connected.
    virtual void Disconnect() = 0;
    // Complete when every byte is sent. 242 without a connection, 1 for no bytes.
    virtual int Send(const unsigned char* bytes, uint32_t length, int timeoutMs) = 0;
    // Complete after the first bytes arrive (GetDataLen tells how many). 242
    // without a connection, 1 without a buffer; a length of 0 completes at once
    // with nothing received.
    virtual int Receive(unsigned char* buffer, uint32_t length, int timeoutMs) = 0;
    virtual void HandleUpdate(int elapsedMs) = 0;

    // A new socket owned by the caller; null when it cannot be allocated.
    static ICSocket* CreateInstance();
};
