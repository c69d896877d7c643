#include "net/CHttpTransport.h"

#include "net/VmpDeviceInfo.h"

#include "platform/core/np_memory.h"
#include "platform/io/ICSocket.h"
#include "platform/text/CStrUtil.h"

#include <cstdio>
#include <cstring>

namespace {

const char kDefaultUserAgent[] = "Kav Native";
const char kDefaultContentType[] = "application/octet-stream";
const char kContentLength[] = "Content-Length";
const char kTransferEncoding[] = "Transfer-Encoding";
const char kChunked[] = "chunked";

bool StartsWith(const char* text, uint32_t length, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return length >= n && std::memcmp(text, prefix, n) == 0;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Field names and transfer codings are case-insensitive.
bool SameNoCase(const char* text, uint32_t length, const char* word) {
    if (std::strlen(word) != length) return false;
    for (uint32_t i = 0; i < length; ++i)
        if (Lower(text[i]) != Lower(word[i])) return false;
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The offset of the first CR LF in [0, length), or -1.
int FindLineEnd(const unsigned char* bytes, uint32_t length) {
    for (uint32_t i = 0; i + 1 < length; ++i)
        if (bytes[i] == '\r' && bytes[i + 1] == '\n') return static_cast<int>(i);
    return -1;
}

int HexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Leading decimal digits, saturated just above the limit so that no value wraps.
uint64_t Decimal(const char* text, uint32_t length, uint64_t limit) {
    uint64_t value = 0;
    for (uint32_t i = 0; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
        if (value > limit) return limit + 1;
    }
    return value;
}

void AppendUnsigned(CStrChar& s, unsigned value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", value);
    s.Concatenate(digits);
}

// The codings of a Transfer-Encoding value end with chunked when the body is chunked.
bool EndsWithChunked(const char* value, uint32_t length) {
    uint32_t start = length;
    while (start > 0 && value[start - 1] != ',') --start;
    while (start < length && IsBlank(value[start])) ++start;
    return SameNoCase(value + start, length - start, kChunked);
}

}  // namespace

CHttpTransport::CHttpTransport()
    : m_pSocket(ICSocket::CreateInstance()), m_port(80), m_ioTimeout(0), m_connectTimeout(0), m_pBody(nullptr),
      m_bodyLength(0), m_keepAlive(0), m_pResponse(nullptr), m_responseLength(0), m_responseCapacity(0),
      m_httpStatus(0), m_chunked(0), m_framingSeen(0), m_lengthGiven(0), m_untilClose(0), m_chunkSize(0),
      m_chunkFilled(0), m_chunkCount(0), m_chunkTotal(0), m_elapsedMs(0), m_fill(0), m_state(STATE_IDLE),
      m_error(0), m_socketError(0) {
    m_buffer[0] = 0;
}

CHttpTransport::~CHttpTransport() {
    Cancel();
    delete m_pSocket;
}

void CHttpTransport::Reset() {
    m_host.ReleaseMemory();
    m_path.ReleaseMemory();
    m_requestHeader.ReleaseMemory();
    m_port = 80;
    m_ioTimeout = 0;
    m_connectTimeout = 0;
    m_pBody = nullptr;
    m_bodyLength = 0;
    m_keepAlive = 0;
    np_free(m_pResponse);
    m_pResponse = nullptr;
    m_responseLength = 0;
    m_responseCapacity = 0;
    m_httpStatus = 0;
    m_chunked = 0;
    m_framingSeen = 0;
    m_lengthGiven = 0;
    m_untilClose = 0;
    m_chunkSize = 0;
    m_chunkFilled = 0;
    m_chunkCount = 0;
    m_chunkTotal = 0;
    m_elapsedMs = 0;
    m_fill = 0;
    m_buffer[0] = 0;
    m_state = STATE_IDLE;
    m_error = 0;
    m_socketError = 0;
}

void CHttpTransport::Cancel() {
    if (m_pSocket) m_pSocket->Disconnect();
    Reset();
}

void CHttpTransport::DetachResponse() {
    m_pResponse = nullptr;
    m_responseLength = 0;
    m_responseCapacity = 0;
}

int CHttpTransport::Send(const VmpDeviceInfo& info, const char* url, const unsigned char* body,
                         uint32_t bodyLength, unsigned char keepAlive, const char* userAgent,
                         const char* contentType) {
    if (IsBusy()) return -1;
    if (!url) return 1;
    Reset();
    CHUtil::ParseUrl(url, m_host, m_port, m_path);
    m_pBody = body;
    m_bodyLength = body ? bodyLength : 0;
    m_ioTimeout = info.ioTimeout;
    m_connectTimeout = info.connectTimeout;
    m_keepAlive = keepAlive;

    m_requestHeader = body ? "POST " : "GET ";
    // A request line needs a path: a URL without one asks for the root.
    m_requestHeader.Concatenate(m_path.GetLength() > 0 ? m_path.GetBuffer() : "/");
    m_requestHeader.Concatenate(" HTTP/1.1\r\nHost: ");
    m_requestHeader.Concatenate(CStrUtil::GetStr(m_host));
    m_requestHeader.Concatenate(":");
    AppendUnsigned(m_requestHeader, m_port);
    m_requestHeader.Concatenate("\r\nUser-Agent: ");
    m_requestHeader.Concatenate(userAgent ? userAgent : kDefaultUserAgent);
    m_requestHeader.Concatenate("\r\n");
    if (body) {
        m_requestHeader.Concatenate("Content-Type: ");
        m_requestHeader.Concatenate(contentType ? contentType : kDefaultContentType);
        m_requestHeader.Concatenate("\r\nContent-Length: ");
        AppendUnsigned(m_requestHeader, m_bodyLength);
        m_requestHeader.Concatenate("\r\n");
    }
    m_requestHeader.Concatenate("\r\n");
    m_state = STATE_PREPARED;
    return 0;
}

int CHttpTransport::Post(const VmpDeviceInfo& info, const char* url, const unsigned char* body,
                         uint32_t bodyLength, unsigned char keepAlive, const char* userAgent,
                         const char* contentType) {
    if (!body || bodyLength == 0) return 1;
    return Send(info, url, body, bodyLength, keepAlive, userAgent, contentType);
}

int CHttpTransport::Get(const VmpDeviceInfo& info, const char* url, unsigned char keepAlive, const char* userAgent) {
    return Send(info, url, nullptr, 0, keepAlive, userAgent, nullptr);
}

int CHttpTransport::GetStatus(int* percent) const {
    int p = 0;
    int status = STATUS_IDLE;
    switch (m_state) {
        case STATE_IDLE: status = STATUS_IDLE; break;
        case STATE_PREPARED: status = STATUS_PREPARED; break;
        case STATE_CONNECTING: status = STATUS_CONNECTING; break;
        case STATE_SENDING_HEADER:
        case STATE_SENDING_BODY: status = STATUS_SENDING; break;
        case STATE_BODY:
            status = STATUS_RECEIVING;
            // A body that lasts until the peer closes has no known end.
            if (m_lengthGiven && m_responseLength > 0)
                p = static_cast<int>(static_cast<uint64_t>(m_fill) * 100 / m_responseLength);
            break;
        case STATE_TRAILER:
            status = STATUS_RECEIVING;
            p = 100;
            break;
        case STATE_FINISHED:
            status = STATUS_FINISHING;
            p = 100;
            break;
        case STATE_DONE:
            status = STATUS_DONE;
            p = 100;
            break;
        default: status = STATUS_RECEIVING; break;
    }
    if (percent) *percent = p;
    return status;
}

void CHttpTransport::Check(int result) {
    if (result == 0 || m_state == STATE_FINISHED) return;
    m_error = result;
    if (m_pSocket) {
        m_socketError = m_pSocket->GetSocketError();
        m_pSocket->Disconnect();
    }
    m_state = STATE_FINISHED;
}

void CHttpTransport::Finish() { m_state = STATE_FINISHED; }

void CHttpTransport::Drop(uint32_t n) {
    if (n >= m_fill) {
        m_fill = 0;
    } else {
        std::memmove(m_buffer, m_buffer + n, m_fill - n);
        m_fill -= n;
    }
    m_buffer[m_fill] = 0;
}

void CHttpTransport::ReceiveIntoBuffer() {
    Check(m_pSocket->Receive(m_buffer + m_fill, kHeaderBufferSize - m_fill, m_ioTimeout));
}

bool CHttpTransport::GrowResponse(uint32_t extra, uint32_t limit) {
    if (extra > limit || m_responseLength > limit - extra) {
        Fail(ERROR_NO_MEMORY);
        return false;
    }
    const uint32_t needed = m_responseLength + extra;
    if (needed <= m_responseCapacity) return true;
    // Doubling keeps the copies linear in the body; the limit keeps the block
    // within the bound.
    uint32_t capacity = m_responseCapacity > limit / 2 ? limit : m_responseCapacity * 2;
    if (capacity < kHeaderBufferSize) capacity = kHeaderBufferSize < limit ? kHeaderBufferSize : limit;
    if (capacity < needed) capacity = needed;
    void* block = np_realloc(m_pResponse, static_cast<int>(capacity));
    if (!block) {
        Fail(ERROR_NO_MEMORY);
        return false;
    }
    m_pResponse = static_cast<unsigned char*>(block);
    m_responseCapacity = capacity;
    return true;
}

void CHttpTransport::HandleUpdate(int elapsedMs) {
    if (!m_pSocket) {
        // No socket could be made: a prepared request ends at once.
        if (m_state >= STATE_PREPARED && m_state < STATE_FINISHED) {
            m_error = ICSocket::ERROR_CREATE;
            m_state = STATE_FINISHED;
        }
        if (m_state == STATE_FINISHED) m_state = STATE_DONE;
        return;
    }
    m_pSocket->HandleUpdate(elapsedMs);
    if (m_state == STATE_PREPARED) {
        m_state = STATE_CONNECTING;
        Check(m_pSocket->Connect(ICSocket::PROTOCOL_TCP, m_host, m_port, m_connectTimeout));
        return;
    }
    if (m_state >= STATE_CONNECTING && m_state <= STATE_TRAILER) {
        if (elapsedMs > 0) m_elapsedMs += elapsedMs;
        const int32_t deadline = m_ioTimeout > m_connectTimeout ? m_ioTimeout : m_connectTimeout;
        if (deadline > 0 && m_elapsedMs >= deadline) {
            Check(ICSocket::ERROR_TIMEOUT);
            return;
        }
        if (m_pSocket->IsBusy()) return;
        const int socketResult = m_pSocket->GetError();
        // The peer closing is how a body without a length ends.
        if (m_state == STATE_BODY && m_untilClose && socketResult == ICSocket::ERROR_NOT_CONNECTED) {
            Finish();
            return;
        }
        Check(socketResult);
        if (m_state == STATE_FINISHED) return;
        // The bytes the last receive delivered (a send's count is not used).
        const uint32_t received = m_state >= STATE_FIRST_RECEIVE ? m_pSocket->GetDataLen() : 0;
        switch (m_state) {
            case STATE_CONNECTING:
                m_state = STATE_SENDING_HEADER;
                Check(m_pSocket->Send(reinterpret_cast<const unsigned char*>(m_requestHeader.GetBuffer()),
                                      static_cast<uint32_t>(m_requestHeader.GetLength()), m_ioTimeout));
                break;
            case STATE_SENDING_HEADER:
                if (m_pBody && m_bodyLength > 0) {
                    m_state = STATE_SENDING_BODY;
                    Check(m_pSocket->Send(m_pBody, m_bodyLength, m_ioTimeout));
                    break;
                }
                // Nothing more to send.
                [[fallthrough]];
            case STATE_SENDING_BODY:
                m_state = STATE_FIRST_RECEIVE;
                ReceiveIntoBuffer();
                break;
            case STATE_FIRST_RECEIVE:
                m_state = STATE_HEADER;
                [[fallthrough]];
            case STATE_HEADER:
                m_fill += received;
                ParseHeader();
                break;
            case STATE_BODY:
                if (m_untilClose) {
                    m_responseLength += received;
                    ReceiveUntilClose();
                } else {
                    m_fill += received;
                    ContinueBody();
                }
                break;
            case STATE_CHUNK_SIZE:
            case STATE_CHUNK_DATA:
            case STATE_CHUNK_END:
                m_fill += received;
                ConsumeChunks();
                break;
            case STATE_TRAILER:
                m_fill += received;
                ParseHeader();
                break;
            default: break;
        }
        return;
    }
    if (m_state == STATE_FINISHED) {
        if (m_pSocket && (!m_keepAlive || m_error != 0)) m_pSocket->Disconnect();
        m_state = STATE_DONE;
    }
}

void CHttpTransport::ParseHeader() {
    if (m_fill > kHeaderBufferSize) m_fill = kHeaderBufferSize;
    m_buffer[m_fill] = 0;
    uint32_t pos = 0;
    for (;;) {
        const int end = FindLineEnd(m_buffer + pos, m_fill - pos);
        if (end < 0) {
            if (m_fill < kHeaderBufferSize || pos > 0) {
                Drop(pos);
                ReceiveIntoBuffer();
            } else {
                Fail(ERROR_MALFORMED);  // a line longer than the buffer
            }
            return;
        }
        const uint32_t lineLength = static_cast<uint32_t>(end);
        if (lineLength == 0) {
            pos += 2;
            if (m_chunked) {
                Drop(pos);
                if (m_state == STATE_TRAILER)
                    Finish();
                else
                    StartChunkedBody();
            } else {
                StartLengthBody(pos);
            }
            return;
        }
        if (!ParseLine(reinterpret_cast<const char*>(m_buffer + pos), lineLength)) {
            Fail(ERROR_MALFORMED);
            return;
        }
        pos += lineLength + 2;
    }
}

int CHttpTransport::ParseLine(const char* line, uint32_t length) {
    if (m_httpStatus == 0) {
        if (!StartsWith(line, length, "HTTP/")) return 0;
        uint32_t first = 5;
        while (first < length && line[first] != ' ') ++first;
        if (first >= length) return 0;
        uint32_t second = first + 1;
        while (second < length && line[second] != ' ') ++second;
        // No reason phrase: the status line is not one.
        if (second >= length) return 0;
        const uint64_t status = Decimal(line + first + 1, second - first - 1, 999999);
        if (status == 0) return 0;
        m_httpStatus = static_cast<int32_t>(status);
        return 1;
    }
    if (m_framingSeen) return 1;
    const char* colon = static_cast<const char*>(std::memchr(line, ':', length));
    if (!colon) return 1;
    const uint32_t nameLength = static_cast<uint32_t>(colon - line);
    uint32_t valueStart = nameLength + 1;
    uint32_t valueEnd = length;
    while (valueStart < valueEnd && IsBlank(line[valueStart])) ++valueStart;
    while (valueEnd > valueStart && IsBlank(line[valueEnd - 1])) --valueEnd;
    const char* value = line + valueStart;
    const uint32_t valueLength = valueEnd - valueStart;
    if (SameNoCase(line, nameLength, kContentLength)) {
        const uint64_t n = Decimal(value, valueLength, kMaxResponseLength);
        m_framingSeen = 1;
        m_lengthGiven = 1;
        // Over the bound: kept one above it, refused when the body would start.
        m_responseLength = static_cast<uint32_t>(n);
    } else if (SameNoCase(line, nameLength, kTransferEncoding) && EndsWithChunked(value, valueLength)) {
        m_framingSeen = 1;
        m_chunked = 1;
    }
    return 1;
}

void CHttpTransport::StartLengthBody(uint32_t headerEnd) {
    if (m_httpStatus != 200) {
        Fail(ERROR_STATUS);
        return;
    }
    const uint32_t available = m_fill - headerEnd;
    if (!m_lengthGiven) {
        // HTTP/1.1 without a length or chunks: the body is everything up to the
        // close. One byte over the bound tells a body of exactly the bound from a
        // longer one.
        m_untilClose = 1;
        m_responseLength = 0;
        if (available > 0) {
            if (!GrowResponse(available, kMaxResponseLength + 1)) return;
            std::memcpy(m_pResponse, m_buffer + headerEnd, available);
            m_responseLength = available;
        }
        m_fill = 0;
        m_state = STATE_BODY;
        ReceiveUntilClose();
        return;
    }
    if (m_responseLength > 0) {
        if (m_responseLength > kMaxResponseLength) {
            m_responseLength = 0;
            Fail(ERROR_NO_MEMORY);
            return;
        }
        m_pResponse = static_cast<unsigned char*>(np_malloc(static_cast<int>(m_responseLength)));
        if (!m_pResponse) {
            m_responseLength = 0;
            Fail(ERROR_NO_MEMORY);
            return;
        }
        m_responseCapacity = m_responseLength;
        const uint32_t n = available < m_responseLength ? available : m_responseLength;
        std::memcpy(m_pResponse, m_buffer + headerEnd, n);
        m_fill = n;
    } else {
        m_fill = 0;
    }
    ContinueBody();
}

void CHttpTransport::ContinueBody() {
    if (m_httpStatus != 200) {
        Fail(ERROR_STATUS);
        return;
    }
    if (m_lengthGiven && m_fill < m_responseLength) {
        m_state = STATE_BODY;
        Check(m_pSocket->Receive(m_pResponse + m_fill, m_responseLength - m_fill, m_ioTimeout));
        return;
    }
    Finish();
}

void CHttpTransport::ReceiveUntilClose() {
    const uint32_t limit = kMaxResponseLength + 1;
    if (m_responseLength >= limit) {
        Fail(ERROR_NO_MEMORY);
        return;
    }
    if (m_responseCapacity == m_responseLength) {
        const uint32_t room = limit - m_responseLength;
        if (!GrowResponse(room < kHeaderBufferSize ? room : kHeaderBufferSize, limit)) return;
    }
    Check(m_pSocket->Receive(m_pResponse + m_responseLength, m_responseCapacity - m_responseLength, m_ioTimeout));
}

void CHttpTransport::StartChunkedBody() {
    m_state = STATE_CHUNK_SIZE;
    if (m_httpStatus != 200) {
        Fail(ERROR_STATUS);
        return;
    }
    m_responseLength = 0;
    if (m_fill > 0)
        ConsumeChunks();
    else
        ReceiveIntoBuffer();
}

void CHttpTransport::ConsumeChunks() {
    // A loop, not calls into each other: a buffer of tiny chunks would otherwise
    // nest a call per chunk.
    for (bool more = true; more;) {
        switch (m_state) {
            case STATE_CHUNK_SIZE: more = ParseChunkSize(); break;
            case STATE_CHUNK_DATA: more = TakeChunkData(); break;
            case STATE_CHUNK_END: more = TakeChunkEnd(); break;
            case STATE_TRAILER:
                ParseHeader();
                more = false;
                break;
            default: more = false; break;
        }
    }
}

bool CHttpTransport::ParseChunkSize() {
    m_buffer[m_fill] = 0;
    const int end = FindLineEnd(m_buffer, m_fill);
    if (end < 0) {
        if (m_fill >= kHeaderBufferSize)
            Fail(ERROR_MALFORMED);
        else
            ReceiveIntoBuffer();
        return false;
    }
    if (end == 0) {
        Fail(ERROR_MALFORMED);
        return false;
    }
    uint64_t size = 0;
    for (int i = 0; i < end; ++i) {
        const int digit = HexDigit(m_buffer[i]);
        if (digit < 0) break;
        size = size * 16 + static_cast<uint64_t>(digit);
        // Checked per digit, so neither the size nor the total can wrap.
        if (size > kMaxResponseLength) {
            Fail(ERROR_NO_MEMORY);
            return false;
        }
    }
    Drop(static_cast<uint32_t>(end) + 2);
    if (size > 0) {
        if (size > kMaxResponseLength - m_chunkTotal || m_chunkCount >= kMaxChunkCount) {
            Fail(ERROR_NO_MEMORY);
            return false;
        }
        ++m_chunkCount;
        m_chunkSize = static_cast<uint32_t>(size);
        m_chunkFilled = 0;
        m_chunkTotal += m_chunkSize;
        m_state = STATE_CHUNK_DATA;
    } else {
        // The last chunk: a total of 0 leaves no body.
        if (m_responseLength == 0) {
            np_free(m_pResponse);
            m_pResponse = nullptr;
            m_responseCapacity = 0;
        }
        m_state = STATE_TRAILER;
    }
    if (m_fill > 0) return true;
    ReceiveIntoBuffer();
    return false;
}

bool CHttpTransport::TakeChunkData() {
    const uint32_t missing = m_chunkSize - m_chunkFilled;
    const uint32_t n = missing < m_fill ? missing : m_fill;
    if (n > 0) {
        if (!GrowResponse(n, kMaxResponseLength)) return false;
        std::memcpy(m_pResponse + m_responseLength, m_buffer, n);
        m_responseLength += n;
        m_chunkFilled += n;
        Drop(n);
    }
    if (m_chunkFilled < m_chunkSize) {
        ReceiveIntoBuffer();
        return false;
    }
    m_state = STATE_CHUNK_END;
    if (m_fill > 0) return true;
    ReceiveIntoBuffer();
    return false;
}

bool CHttpTransport::TakeChunkEnd() {
    if (m_fill < 2) {
        ReceiveIntoBuffer();
        return false;
    }
    if (m_buffer[0] != '\r' || m_buffer[1] != '\n') {
        Fail(ERROR_MALFORMED);
        return false;
    }
    Drop(2);
    m_state = STATE_CHUNK_SIZE;
    if (m_fill > 0) return true;
    ReceiveIntoBuffer();
    return false;
}

int CHUtil::ParseUrl(const char* url, CStrChar& host, uint16_t& port, CStrChar& path) {
    host.ReleaseMemory();
    path.ReleaseMemory();
    port = 80;
    if (!url) return 1;
    const char* rest = url;
    if (const char* scheme = std::strstr(url, "://")) rest = scheme + 3;
    const char* slash = std::strchr(rest, '/');
    const char* colon = std::strchr(rest, ':');
    // A ':' inside the path does not start a port.
    if (colon && slash && colon > slash) colon = nullptr;
    const char* hostEnd = colon ? colon : (slash ? slash : rest + std::strlen(rest));
    CStrChar whole(rest);
    CStrChar::DoGetSubstring(host, whole, 0, static_cast<int>(hostEnd - rest));
    if (colon) {
        const char* portEnd = slash ? slash : rest + std::strlen(rest);
        const uint64_t value = Decimal(colon + 1, static_cast<uint32_t>(portEnd - colon - 1), 65535);
        port = static_cast<uint16_t>(value > 65535 ? 65535 : value);
    }
    if (slash) path = slash;
    return 0;
}
