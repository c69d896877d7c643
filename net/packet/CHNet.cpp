#include "net/packet/CHNet.h"

#include "platform/core/np_memory.h"
#include "platform/io/ICSocket.h"
#include "platform/resource/CAppProperties.h"
#include "platform/text/CUtf.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const uint32_t kHeaderLength = CHNetUtil::kHeaderLength;
const uint32_t kMacOffset = 14;
// The header length byte counts 16-bit words.
const uint32_t kMaxOptHeader = 2 * 0xFF - kHeaderLength;

void PutU16(unsigned char* at, uint32_t v) {
    at[0] = static_cast<unsigned char>(v >> 8);
    at[1] = static_cast<unsigned char>(v);
}

}  // namespace

CHNet::CHNet()
    : CSingleton(kClassId), m_state(STATE_IDLE), m_error(0), m_socketError(0), m_url{0}, m_responseType(0),
      m_pResponse(nullptr), m_responseLength(0), m_pPacket(nullptr), m_packetLength(0), m_protocol(0),
      m_keepAlive(0), m_triesLeft(0), m_expectedType(0), m_macSeed(0), m_attempts(0) {
    // Looked up, not created: without an application there are no settings.
    CAppProperties* properties =
        static_cast<CAppProperties*>(CSingleton::GetFromSingletonTable(SINGLETON_APP_PROPERTIES));
    const char* seed = properties ? properties->GetProperties().GetStr(HNET_MAC_SEED_KEY) : nullptr;
    if (seed) m_macSeed = static_cast<uint32_t>(std::strtoul(seed, nullptr, 10));
}

CHNet::~CHNet() {
    Cancel();
    ResetForNextRequest();
}

void CHNet::DetachResponse() {
    m_pResponse = nullptr;
    m_responseLength = 0;
}

void CHNet::ClearResponse() {
    np_free(m_pResponse);
    DetachResponse();
}

void CHNet::ResetForNextRequest() {
    np_free(m_pPacket);
    m_pPacket = nullptr;
    m_packetLength = 0;
    ClearResponse();
    m_protocol = 0;
    m_keepAlive = 0;
    m_triesLeft = 0;
    m_expectedType = 0;
    m_responseType = 0;
    m_attempts = 0;
}

void CHNet::Cancel() {
    m_vmp.Cancel();
    m_http.Cancel();
}

bool CHNet::MakeURL(char* out, const char* url, unsigned char urlIsFormat, int serverId) {
    out[0] = 0;
    if (!url) return false;
    if (!urlIsFormat) {
        std::strncpy(out, url, kUrlSize - 1);
        out[kUrlSize - 1] = 0;
        return true;
    }
    // Only the first "%d" is replaced; every other character, "%" included, is
    // copied as it stands, so a setting can never make the formatter read
    // arguments that are not there.
    char id[16];
    std::snprintf(id, sizeof id, "%d", serverId == 0 ? 1 : serverId);
    const char* mark = std::strstr(url, "%d");
    size_t n = 0;
    for (const char* p = url; *p && n < kUrlSize - 1;) {
        if (p == mark) {
            for (const char* q = id; *q && n < kUrlSize - 1; ++q) out[n++] = *q;
            p += 2;
        } else {
            out[n++] = *p++;
        }
    }
    out[n] = 0;
    return true;
}

int CHNet::StartTransport() {
    ++m_attempts;
    if (m_protocol == HNET_PROTOCOL_HTTP)
        return m_http.Post(m_info, m_url, m_pPacket, m_packetLength, m_keepAlive, nullptr, nullptr);
    return m_vmp.Send(m_info, m_url, m_pPacket, m_packetLength, m_keepAlive);
}

int CHNet::SendPacketSync(int protocol, int requestType, int expectedType, const char* url,
                          unsigned char urlIsFormat, int serverId, unsigned char keepAlive, int maxTries,
                          const unsigned char* optHeader, uint32_t optLength, const unsigned char* payload,
                          uint32_t payloadLength) {
    if (IsBusy()) return HNET_BUSY;
    ResetForNextRequest();
    m_error = 0;
    m_socketError = 0;
    m_state = STATE_FINISHED;
    if (!url || !payload || payloadLength == 0 || (optHeader == nullptr) != (optLength == 0))
        return m_error = HNET_ERROR_ARGUMENT;
    // The header counts its length in 16-bit words and the payload length is a
    // 16-bit field: what they cannot describe is refused rather than cut.
    if (optLength > kMaxOptHeader || (optLength & 1u) || payloadLength > 0xFFFFu)
        return m_error = HNET_ERROR_ARGUMENT;
    MakeURL(m_url, url, urlIsFormat, serverId);

    const uint32_t length = kHeaderLength + optLength + payloadLength;
    m_pPacket = static_cast<unsigned char*>(np_malloc(static_cast<int>(length)));
    if (!m_pPacket) return m_error = HNET_ERROR_MEMORY;
    m_packetLength = length;
    unsigned char* header = m_pPacket;
    header[0] = 1;
    header[1] = static_cast<unsigned char>((kHeaderLength + optLength) / 2);
    PutU16(header + 2, payloadLength);
    header[4] = static_cast<unsigned char>(m_info.idByte1);
    header[5] = static_cast<unsigned char>(m_info.idByte2);
    header[6] = static_cast<unsigned char>(m_info.idByte3);
    header[7] = static_cast<unsigned char>(m_info.idByte4);
    PutU16(header + 8, static_cast<uint32_t>(m_info.idWord2));
    PutU16(header + 10, static_cast<uint32_t>(m_info.idWord));
    PutU16(header + 12, 0);
    PutU16(header + kMacOffset, 0);
    header[16] = static_cast<unsigned char>(requestType);
    unsigned char flags = keepAlive ? 0x01 : 0x00;
    if (m_info.flagA) flags |= 0x04;
    flags |= static_cast<unsigned char>(m_info.flagBits & 0x18);
    if (m_info.flagB) flags |= 0x20;
    header[17] = flags;
    if (optLength) std::memcpy(m_pPacket + kHeaderLength, optHeader, optLength);
    std::memcpy(m_pPacket + kHeaderLength + optLength, payload, payloadLength);

    unsigned char key[CHNetUtil::kMacKeyLength];
    CHNetUtil::CalcMacPassword(m_info, m_macSeed, key);
    const uint16_t mac =
        CHNetUtil::CalculateMAC(m_macSeed, key, sizeof key, header, kHeaderLength, optLength ? optHeader : nullptr,
                                optLength, payload, payloadLength);
    PutU16(header + kMacOffset, mac);

    m_protocol = protocol;
    m_keepAlive = keepAlive;
    m_triesLeft = maxTries;
    m_expectedType = expectedType;
    const int sent = StartTransport();
    if (sent != 0) return m_error = sent;
    m_state = STATE_BUSY;
    return HNET_OK;
}

void CHNet::HandleUpdate(int elapsedMs) {
    if (m_state != STATE_BUSY) return;
    if (m_protocol == HNET_PROTOCOL_HTTP) {
        m_http.HandleUpdate(elapsedMs);
        if (m_http.IsBusy()) return;
    } else {
        m_vmp.HandleUpdate(elapsedMs);
        if (m_vmp.IsBusy()) return;
    }
    HandleResponse();
}

void CHNet::HandleResponse() {
    const bool http = m_protocol == HNET_PROTOCOL_HTTP;
    m_error = http ? m_http.GetError() : m_vmp.GetError();
    m_socketError = http ? m_http.GetSocketError() : m_vmp.GetSocketError();
    if (m_error == 0) {
        ClearResponse();
        m_pResponse = const_cast<unsigned char*>(http ? m_http.GetResponsePtr() : m_vmp.GetResponsePtr());
        m_responseLength = http ? m_http.GetResponseLen() : m_vmp.GetResponseLen();
        if (http)
            m_http.DetachResponse();
        else
            m_vmp.DetachResponse();
        if (m_responseLength < 6) {
            m_error = HNET_ERROR_MALFORMED;
        } else {
            m_responseType = m_pResponse[4];
            if (m_responseType >= kFirstServerError)
                m_error = HNET_ERROR_SERVER;
            else if (m_expectedType != 0 && m_responseType != m_expectedType)
                m_error = HNET_ERROR_MALFORMED;
        }
    }
    // A failed connection is tried again; a time-out is not, since the server
    // may have acted on the packet already.
    if (m_error >= kFirstServerError && m_error != ICSocket::ERROR_TIMEOUT) {
        const int tries = m_triesLeft--;
        if (tries >= 2) {
            ClearResponse();
            m_error = 0;
            m_socketError = 0;
            if (http)
                m_http.Cancel();
            else
                m_vmp.Cancel();
            const int sent = StartTransport();
            if (sent == 0) return;
            m_error = sent;
        }
    }
    m_state = STATE_FINISHED;
}

int CHNet::GetStatus(int* percent) const {
    if (m_protocol == HNET_PROTOCOL_HTTP) return m_http.GetStatus(percent);
    return m_vmp.GetStatus(percent);
}

int CHNet::GetErrorMessageText(const sDataBlock& block, char* text, int size) {
    if (!block.data || !text || size <= 0) return HNET_ERROR_ARGUMENT;
    text[0] = 0;
    if (block.length < 2) return HNET_ERROR_MALFORMED;
    const uint32_t n = (static_cast<uint32_t>(block.data[0]) << 8) | block.data[1];
    if (block.length == 2 + n) CUtf::Utf8ToWcs(block.data + 2, n, text, static_cast<unsigned>(size));
    return HNET_OK;
}
