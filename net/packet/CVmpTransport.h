#pragma once
// The packet protocol over a plain TCP connection: connect, send the whole
// packet, receive the 4-byte prefix that announces the response's length, then
// the rest. Stepped by HandleUpdate like the HTTP transport.
#include "platform/text/CStrChar.h"

#include <cstdint>

class ICSocket;
struct VmpDeviceInfo;

class CVmpTransport {
public:
    enum eState {
        STATE_IDLE = 0,
        STATE_PREPARED = 1,
        STATE_CONNECTING = 2,
        STATE_SENDING = 3,
        STATE_PREFIX = 4,
        STATE_RECEIVING = 5,
        STATE_FINISHED = 6,
        STATE_DONE = 7
    };

    CVmpTransport();
    virtual ~CVmpTransport();

    CVmpTransport(const CVmpTransport&) = delete;
    CVmpTransport& operator=(const CVmpTransport&) = delete;

    // -1 while busy, 1 for a null URL or data; else 0 (state 1). The data is not copied.
    int Send(const VmpDeviceInfo& info, const char* url, const unsigned char* data, uint32_t length,
             unsigned char keepAlive);
    void HandleUpdate(int elapsedMs);
    bool IsBusy() const { return m_state != STATE_IDLE && m_state != STATE_DONE; }
    int GetError() const { return IsBusy() ? -1 : m_error; }
    int GetSocketError() const { return m_socketError; }
    int GetState() const { return m_state; }
    // Progress class (as the HTTP transport's) and percentage.
    int GetStatus(int* percent = nullptr) const;

    const unsigned char* GetResponsePtr() const { return m_pResponse; }
    uint32_t GetResponseLen() const { return m_responseLength; }
    // The caller takes the response over (to free with np_free).
    void DetachResponse();
    void ClearResponse();
    void Cancel();

private:
    void Reset();
    void AbortOnError(int code);
    void ReceiveRest();

    ICSocket* m_pSocket;
    CStrChar m_host;
    uint16_t m_port;
    CStrChar m_path;
    int32_t m_ioTimeout;
    int32_t m_connectTimeout;
    const unsigned char* m_pData;
    uint32_t m_dataLength;
    unsigned char m_keepAlive;
    unsigned char m_prefix[4];
    unsigned char* m_pResponse;
    uint32_t m_responseLength;
    uint32_t m_received;
    int32_t m_state;
    int32_t m_error;
    int32_t m_socketError;
};
