#pragma once
// One HTTP/1.1 request at a time over the platform's non-blocking socket, without
// threads: Send prepares it and every HandleUpdate moves a state machine one step
// (connect, send the header and the body, receive the status line and the header
// fields, then a body of known length, a chunked body, or a body that lasts until
// the peer closes). The header and the chunk framing are parsed in one fixed
// buffer; a body of known length is allocated once, and a chunked or open-ended
// one grows as its bytes arrive, so what a reply holds is bounded by the bytes it
// actually sent, never by the number of its chunks or the sizes it announced.
#include "platform/text/CStrChar.h"

#include <cstdint>

class ICSocket;
struct VmpDeviceInfo;

class CHttpTransport {
public:
    enum eState {
        STATE_IDLE = 0,
        STATE_PREPARED = 1,
        STATE_CONNECTING = 2,
        STATE_SENDING_HEADER = 3,
        STATE_SENDING_BODY = 4,
        STATE_FIRST_RECEIVE = 5,
        STATE_HEADER = 6,
        STATE_BODY = 7,
        STATE_CHUNK_SIZE = 8,
        STATE_CHUNK_DATA = 9,
        STATE_CHUNK_END = 10,
        STATE_TRAILER = 11,
        STATE_FINISHED = 12,
        STATE_DONE = 13
    };

    // Errors besides the socket's codes.
    enum eError { ERROR_NO_MEMORY = 2, ERROR_STATUS = 4, ERROR_MALFORMED = 5 };

    // Progress classes of GetStatus.
    enum eStatus {
        STATUS_IDLE = 0,
        STATUS_PREPARED = 1,
        STATUS_CONNECTING = 2,
        STATUS_SENDING = 3,
        STATUS_RECEIVING = 4,
        STATUS_FINISHING = 5,
        STATUS_DONE = 6
    };

    static constexpr uint32_t kHeaderBufferSize = 1024;
    // No reply of the service comes near this; a larger announced body or chunk
    // total is refused before anything is allocated, so no length can wrap.
    static constexpr uint32_t kMaxResponseLength = 16u * 1024u * 1024u;
    // Chunks of one reply: a flood of tiny chunks costs a step each and would keep
    // the client parsing framing for a long time.
    static constexpr uint32_t kMaxChunkCount = 65536;

    CHttpTransport();
    virtual ~CHttpTransport();

    CHttpTransport(const CHttpTransport&) = delete;
    CHttpTransport& operator=(const CHttpTransport&) = delete;

    // -1 while a request is in progress, 1 for a null URL, else 0 (state 1). A
    // body makes it a POST, none a GET. The body is not copied.
    int Send(const VmpDeviceInfo& info, const char* url, const unsigned char* body, uint32_t bodyLength,
             unsigned char keepAlive, const char* userAgent, const char* contentType);
    int Post(const VmpDeviceInfo& info, const char* url, const unsigned char* body, uint32_t bodyLength,
             unsigned char keepAlive, const char* userAgent, const char* contentType);
    int Get(const VmpDeviceInfo& info, const char* url, unsigned char keepAlive, const char* userAgent);

    // The I/O time-out (or the connect time-out when that is longer) also bounds
    // the whole request, counted from the start of connecting: a peer that sends a
    // byte now and then cannot keep a request alive for ever.
    void HandleUpdate(int elapsedMs);
    bool IsBusy() const { return m_state >= STATE_PREPARED && m_state <= STATE_FINISHED; }
    int GetStatus(int* percent = nullptr) const;
    int GetError() const { return IsBusy() ? -1 : m_error; }
    int GetSocketError() const { return m_socketError; }
    int GetState() const { return m_state; }
    int GetHttpStatus() const { return m_httpStatus; }

    // While a chunked or open-ended body arrives, the bytes so far.
    const unsigned char* GetResponsePtr() const { return m_pResponse; }
    uint32_t GetResponseLen() const { return m_responseLength; }
    // The caller takes the body over (to free with np_free).
    void DetachResponse();
    const CStrChar& GetRequestHeader() const { return m_requestHeader; }

    void Cancel();

private:
    void Reset();
    // A result of 0 changes nothing; anything else ends the request with it.
    void Check(int result);
    void Fail(int error) { Check(error); }
    void Finish();
    void ReceiveIntoBuffer();
    void Drop(uint32_t n);
    // Room for extra more body bytes, up to limit in all; false (and the request
    // ended) when over the limit or out of memory.
    bool GrowResponse(uint32_t extra, uint32_t limit);

    void ParseHeader();
    // 0 refuses the line.
    int ParseLine(const char* line, uint32_t length);
    void StartLengthBody(uint32_t headerEnd);
    void ContinueBody();
    void ReceiveUntilClose();
    void StartChunkedBody();
    // Runs the chunk steps over what the buffer holds.
    void ConsumeChunks();
    // Each: true when it is done with its part and bytes remain for the next step;
    // false when it asked for more bytes or ended the request.
    bool ParseChunkSize();
    bool TakeChunkData();
    bool TakeChunkEnd();

    ICSocket* m_pSocket;
    CStrChar m_host;
    uint16_t m_port;
    CStrChar m_path;
    CStrChar m_requestHeader;
    int32_t m_ioTimeout;
    int32_t m_connectTimeout;
    const unsigned char* m_pBody;
    uint32_t m_bodyLength;
    unsigned char m_keepAlive;
    unsigned char* m_pResponse;
    uint32_t m_responseLength;
    uint32_t m_responseCapacity;
    int32_t m_httpStatus;
    unsigned char m_chunked;
    // A Content-Length or chunked field was seen: later fields are not examined.
    unsigned char m_framingSeen;
    unsigned char m_lengthGiven;
    // Neither a length nor chunks: the body ends when the peer closes.
    unsigned char m_untilClose;
    // The chunk being received: its announced size and the bytes taken of it.
    uint32_t m_chunkSize;
    uint32_t m_chunkFilled;
    uint32_t m_chunkCount;
    uint32_t m_chunkTotal;
    // Milliseconds since connecting started.
    int64_t m_elapsedMs;
    unsigned char m_buffer[kHeaderBufferSize + 1];
    uint32_t m_fill;
    int32_t m_state;
    int32_t m_error;
    int32_t m_socketError;
};

class CHUtil {
public:
    // Host, port (80 without one) and path ("" without one) of a URL, with or
    // without a scheme. 1 for a null URL, else 0.
    static int ParseUrl(const char* url, CStrChar& host, uint16_t& port, CStrChar& path);
};
