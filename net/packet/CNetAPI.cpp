/*
 * Carries one request at a time through a CHNet client and turns the answer into a data object. A
 * family calls ResetForNextRequest, BeginPayload and EndPayload in that order; EndPayload sends.
 * HandleUpdate must then be called until the client is no longer busy, when HandleResponse takes
 * the bytes over and ParseResponse fills m_pData through the virtual methods. The payload and the
 * data object belong to this class, the client does not.
 */
#include "net/packet/CNetAPI.h"

#include "platform/core/np_memory.h"
#include "platform/resource/CAppProperties.h"

#include <cstring>
#include <new>

CPayloadInputStream::CPayloadInputStream(const unsigned char* data, uint32_t length)
    : m_pData(data), m_length(data ? length : 0) {
    m_bSwap = 1;
    m_window = m_length;
}

void CPayloadInputStream::SkipInternal(unsigned n) {
    // m_taken moves only when Claim accepts the count, because AvailableInternal subtracts it from
    // m_length and the unsigned difference would wrap if it went past the end.
    if (Claim(n, nullptr)) m_taken += n;
}

void CPayloadInputStream::ReadInternal(unsigned char* buf, unsigned n) {
    if (!buf || !Claim(n, buf)) return;
    std::memcpy(buf, m_pData + m_taken, n);
    m_taken += n;
}

CNetData::~CNetData() { CHNetUtil::FreeDataBlockData(m_otherData); }

CNetAPI::CNetAPI()
    : m_pHNet(nullptr), m_url{0}, m_urlIsFormat(0), m_serverId(0), m_protocol(HNET_PROTOCOL_HTTP), m_maxTries(3),
      m_keepAlive(0), m_requestType(0), m_pPayload(nullptr), m_payloadLength(0), m_pOptHeader(nullptr),
      m_optHeaderLength(0), m_expectedType(0), m_responseType(0), m_error(0), m_pData(nullptr),
      m_state(STATE_IDLE) {
    // Looked up, not created: without an application there are no settings.
    CAppProperties* properties =
        static_cast<CAppProperties*>(CSingleton::GetFromSingletonTable(SINGLETON_APP_PROPERTIES));
    const char* url = properties ? properties->GetProperties().GetStr(HNET_SERVER_URL_KEY) : nullptr;
    // A property value containing "%d" switches on the format flag, so that the server id can be
    // filled in; other values are used as plain text.
    if (url && url[0]) SetServerURL(url, std::strstr(url, "%d") ? 1 : 0);
}

CNetAPI::~CNetAPI() {
    // A client still working on this request is stopped before the request buffers are freed.
    Cancel();
    ClearRequestData();
    ClearResponseData();
}

CNetData* CNetAPI::CreateDataInstance() { return new (std::nothrow) CNetData(); }

int CNetAPI::ParseResponseData(CInputStream&) { return 0; }

void CNetAPI::SetServerURL(const char* url, unsigned char urlIsFormat) {
    m_urlIsFormat = urlIsFormat;
    m_url[0] = 0;
    if (url) {
        std::strncpy(m_url, url, sizeof m_url - 1);
        // strncpy writes no terminator when it cuts a long URL, so the last byte is set by hand.
        m_url[sizeof m_url - 1] = 0;
    }
}

void CNetAPI::ClearResponseData() {
    delete m_pData;
    m_pData = nullptr;
    m_responseType = 0;
}

void CNetAPI::ClearRequestData() {
    np_free(m_pPayload);
    m_pPayload = nullptr;
    m_payloadLength = 0;
    np_free(m_pOptHeader);
    m_pOptHeader = nullptr;
    m_optHeaderLength = 0;
    m_requestType = 0;
    m_expectedType = 0;
}

// Passing 0 keeps the payload and types so that Resend can use them again. The state becomes
// STATE_FINISHED, which does not count as busy, so a new request may follow at once.
void CNetAPI::ResetForNextRequest(unsigned char clearRequest) {
    if (clearRequest) ClearRequestData();
    ClearResponseData();
    m_state = STATE_FINISHED;
    m_error = 0;
}

bool CNetAPI::CanSendRequest() const { return !IsBusy() && m_pHNet && !m_pHNet->IsBusy(); }

int CNetAPI::SendRequest() {
    if (!CanSendRequest()) return HNET_BUSY;
    const int result = m_pHNet->SendPacketSync(m_protocol, m_requestType, m_expectedType, m_url, m_urlIsFormat,
                                               m_serverId, m_keepAlive, m_maxTries, m_pOptHeader,
                                               m_optHeaderLength, m_pPayload, m_payloadLength);
    m_error = result;
    // A send that fails at once ends the request here: HandleUpdate then does nothing and no
    // response is parsed.
    m_state = result != 0 ? STATE_FINISHED : STATE_SENT;
    return result;
}

void CNetAPI::HandleUpdate(int elapsedMs) {
    if (m_state != STATE_SENT || !m_pHNet) return;
    m_pHNet->HandleUpdate(elapsedMs);
    if (!m_pHNet->IsBusy()) HandleResponse();
}

void CNetAPI::HandleResponse() {
    m_error = m_pHNet->GetError();
    ClearResponseData();
    m_responseType = m_pHNet->GetResponseType();
    unsigned char* response = const_cast<unsigned char*>(m_pHNet->GetResponsePtr());
    const uint32_t length = m_pHNet->GetResponseLen();
    // The pointer and length are fetched before the client gives the buffer up. From here on this
    // method owns it and frees it at the end on every path.
    m_pHNet->DetachResponse();
    if (m_error == HNET_OK || m_error == HNET_ERROR_SERVER) {
        // The second byte gives the header size in 16-bit units: a value of 9 skips 18 bytes,
        // leaving 12 of a 30-byte response. An offset equal to the length is accepted as an empty
        // payload.
        const uint32_t offset = response && length > 2 ? 2u * response[1] : 0;
        if (!response || length <= 2 || offset > length) {
            m_error = HNET_ERROR_MALFORMED;
        } else {
            // ParseResponse overwrites m_error, so the client's result has to be kept first.
            const int clientError = m_error;
            const int error = ParseResponse(m_responseType, response + offset, length - offset);
            // A server error keeps its code; its message block is the other data.
            m_error = (clientError == HNET_OK || error == HNET_ERROR_MEMORY) ? error : clientError;
        }
    }
    np_free(response);
    m_state = STATE_FINISHED;
}

int CNetAPI::ParseResponse(int responseType, const unsigned char* payload, uint32_t length) {
    ClearResponseData();
    m_responseType = responseType;
    CPayloadInputStream in(payload, length);
    // The object is stored before parsing because the family parsers write through m_pData. It
    // stays there when parsing fails, so it may be only partly filled; check the error first.
    m_pData = CreateDataInstance();
    if (!m_pData) return m_error = HNET_ERROR_MEMORY;
    m_pData->m_requestType = m_requestType;
    m_pData->m_responseType = responseType;
    // Types from kFirstServerError up never reach the family parser; their payload is kept as one
    // raw block.
    if (responseType >= CHNet::kFirstServerError) return m_error = ParseOtherData(m_pData->m_otherData, in);
    return m_error = ParseResponseData(in);
}

void CNetAPI::Cancel() {
    // The state is tested too because the client may be busy with another object's request, which
    // must not be cut off.
    if (m_pHNet && m_pHNet->IsBusy() && m_state == STATE_SENT) m_pHNet->Cancel();
    m_state = STATE_IDLE;
}

int CNetAPI::ParseOtherData(sDataBlock& block, CInputStream& in) {
    return CHNetUtil::ReadSerializedBlock(block, in, in.Available());
}

int CNetAPI::BeginPayload(CArrayOutputStream& out, uint32_t length) {
    // A length of 0 still allocates one byte, so null can only mean a failed allocation. An
    // earlier payload is not freed here, which is why ResetForNextRequest(1) has to come first.
    m_pPayload = static_cast<unsigned char*>(np_malloc(static_cast<int>(length ? length : 1)));
    if (!m_pPayload) return m_error = HNET_ERROR_MEMORY;
    m_payloadLength = length;
    out.Open(m_pPayload, length);
    out.m_bSwap = 1;
    return HNET_OK;
}

int CNetAPI::EndPayload(CArrayOutputStream& out, int requestType, int expectedType) {
    // The bytes written must match the announced length exactly: after BeginPayload with 8, a
    // single WriteUInt32 leaves the position at 4 and nothing is sent.
    if (out.HasError() || out.GetPosition() != m_payloadLength) return m_error = HNET_ERROR_MALFORMED;
    m_requestType = requestType;
    m_expectedType = expectedType;
    return SendRequest();
}

int CNetAPI::Finish(CInputStream& in, bool check) {
    if (in.HasError()) return HNET_ERROR_MALFORMED;
    if (check && in.Available() != 0) return HNET_ERROR_MALFORMED;
    return HNET_OK;
}
