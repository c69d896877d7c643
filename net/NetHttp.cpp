#include "net/NetHttp.h"

#include "net/NetStatistic.h"
#include "net/SharedStore.h"
#include "net/VmpDeviceInfo.h"

#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/core/np_memory.h"
#include "platform/io/COutputStream.h"
#include "platform/io/ICFileMgr.h"
#include "platform/resource/CAppProperties.h"
#include "platform/text/CStrChar.h"
#include "platform/text/CStrUtil.h"
#include "platform/text/CUtf.h"
#include "platform/text/CWcsAccumulator.h"

#include <cstdio>
#include <cstring>

namespace {

const char kPartPrefix[] = "\r\n--7d5115d0e18\r\nContent-Disposition: form-data; name=\"";
const char kPartSuffix[] = "\"\r\nContent-Type: text/plain\r\n\r\n";
const char kClosingBoundary[] = "\r\n--7d5115d0e18";
const char kTemporaryPrefix[] = "srvr_rsp_";
const char kTemporaryPostfix[] = ".dat";

bool IsUnreserved(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::strchr("-_.!~*'()", c) != nullptr && c != 0;
}

bool SameText(const CStrWChar& a, const CStrWChar& b) {
    return a.GetLength() == b.GetLength() &&
           std::memcmp(CStrUtil::GetWcs(a), CStrUtil::GetWcs(b), static_cast<size_t>(a.GetLength())) == 0;
}

// Appends n bytes (up to a NUL among them) to s in one step.
void AppendRun(CStrWChar& s, const unsigned char* bytes, int n) {
    if (n <= 0) return;
    char* run = static_cast<char*>(np_malloc(n + 1));
    if (!run) return;
    std::memcpy(run, bytes, static_cast<size_t>(n));
    run[n] = 0;
    s.Concatenate(run);
    np_free(run);
}

}  // namespace

CStrWChar decimalValue(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return CStrWChar(text);
}

CStrWChar escapedValue(const CStrWChar& value) {
    CStrWChar out;
    NetHttp::escapeString(value, out);
    return out;
}

CStrWChar makePostArgument(const CStrWChar& name, const CStrWChar& value) {
    CStrWChar part(kPartPrefix);
    part.Concatenate(CStrUtil::GetWcs(name));
    part.Concatenate(kPartSuffix);
    part.Concatenate(CStrUtil::GetWcs(value));
    return part;
}

void appendPostArgument(CStrWChar& parts, const CStrWChar& name, const CStrWChar& value) {
    parts.Concatenate(CStrUtil::GetWcs(makePostArgument(name, value)));
}

// --- the body writer ---

unsigned char* NetBodyWriter::Room(int n) {
    if (n < 0 || m_length < 0 || n > 0x7FFFFFFF - m_length) return nullptr;
    const int needed = m_length + n;
    const int capacity = m_buffer.Capacity();
    if (needed > capacity || !m_buffer.Begin()) {
        int grown = capacity > 0x3FFFFFFF ? 0x7FFFFFFF : capacity * 2;
        if (grown < needed) grown = needed;
        if (grown < 256) grown = 256;
        m_buffer.Reserve(grown, m_length);
        if (m_buffer.Capacity() < needed) return nullptr;
    }
    return m_buffer.Begin() + m_length;
}

bool NetBodyWriter::Bytes(const void* bytes, int n) {
    if (n <= 0) return true;
    unsigned char* room = Room(n);
    if (!room) return false;
    std::memcpy(room, bytes, static_cast<size_t>(n));
    m_length += n;
    return true;
}

bool NetBodyWriter::Text(const char* text, int n) {
    if (!text || n <= 0) return true;
    // Two bytes at most per character, and room for the encoder's terminator.
    if (n > 0x3FFFFFFE) return false;
    unsigned char* room = Room(2 * n + 1);
    if (!room) return false;
    m_length += static_cast<int32_t>(CUtf::WcsToUtf8(text, static_cast<unsigned>(n), room,
                                                     static_cast<unsigned>(2 * n + 1)));
    return true;
}

bool NetBodyWriter::Text(const CStrWChar& s) { return Text(CStrUtil::GetWcs(s), s.GetLength()); }

bool NetBodyWriter::Part(const char* name, const CStrWChar& value) {
    return Text(kPartPrefix, static_cast<int>(sizeof kPartPrefix) - 1) &&
           Text(name, static_cast<int>(std::strlen(name))) &&
           Text(kPartSuffix, static_cast<int>(sizeof kPartSuffix) - 1) && Text(value);
}

// --- the request base ---

NetHttp::NetHttp()
    : m_partPrefix(kPartPrefix), m_partSuffix(kPartSuffix), m_closingBoundary(kClosingBoundary),
      m_pSharedStore(SharedStore::getInstance()), m_lastError(0), m_processed(0), m_piggyBack(0),
      m_pReporter(nullptr), m_envelopeState(0), m_bodyLength(0) {
    m_urlBase = GetServiceBaseURL();
    m_url = m_urlBase;
}

NetHttp::~NetHttp() {}

CStrWChar NetHttp::GetServiceBaseURL() {
    CAppProperties* properties = CAppProperties::GetInstance();
    const char* value = properties ? properties->GetProperties().GetStr(NET_BASEURL_KEY) : nullptr;
    return CStrWChar(value && value[0] ? value : NET_DEFAULT_BASEURL);
}

void NetHttp::SetScript(const char* script) {
    m_urlBase = GetServiceBaseURL();
    m_url = m_urlBase + script;
}

int NetHttp::setLastError(int error) {
    m_lastError = error;
    return error;
}

CStrWChar NetHttp::strSetLastError(int error) {
    m_lastError = error;
    return CStrWChar();
}

int NetHttp::setLanguageID(const CStrWChar& id) {
    const int result = m_pSharedStore ? m_pSharedStore->setLangID(id) : 0;
    if (result != 0) m_lastError = result;
    return result;
}

void NetHttp::post(const CStrWChar& parts) { postBody(parts, nullptr, 0); }

void NetHttp::postBody(const CStrWChar& parts, const unsigned char* own, int ownLength) {
    if (!m_pReporter) m_pReporter = NetStatistic::getInstance();
    const bool isReporter = m_pReporter && static_cast<NetHttp*>(m_pReporter) == this;

    // The URL follows the base URL of the properties, which may have been read
    // after this request was made.
    const CStrWChar base = GetServiceBaseURL();
    if (!SameText(base, m_urlBase) && CStrUtil::StartsWith(m_url, m_urlBase, 0)) {
        CStrWChar script;
        CStrUtil::Substring(script, m_url, m_urlBase.GetLength());
        m_url = base + CStrUtil::GetWcs(script);
        m_urlBase = base;
    }

    clearData();
    m_lastError = 0;
    m_processed = 0;
    m_envelopeState = 0;
    m_envelopeText.ReleaseMemory();
    m_token.ReleaseMemory();
    m_piggyBack = isReporter ? 0 : 1;
    // The transport sends from the body: it stops before the body is rebuilt.
    if (m_transport.IsBusy()) m_transport.Cancel();

    // The body is written as bytes in one pass, each value once.
    int32_t length = 0;
    NetBodyWriter body(m_body, length);
    const CStrWChar langId = m_pSharedStore ? m_pSharedStore->getLangID() : CStrWChar(SHAREDSTORE_DEFAULT_LANGID);
    // Every value that comes from outside the program is escaped, so none can
    // close its part early and add parts of its own.
    bool ok = body.Text(parts) && (ownLength <= 0 || body.Bytes(own, ownLength)) &&
              body.Part(VMLANGID, escapedValue(langId)) && body.Part(VELMORNET_VERSION_PART, VELMORNET_VERSION) &&
              body.Part(APPLICATIONID, escapedValue(m_applicationId));
    ICCore* core = CApplet::m_pCore;
    if (ok && core && core->CanDetectLocale()) {
        CStrChar locale;
        core->DetectLocale(locale);
        ok = body.Part(ARG_LOCALE, escapedValue(CStrWChar(CStrUtil::GetStr(locale))));
    }
    // A request that is not the reporter carries its records; what it carried is
    // trimmed from the file only when this request succeeds.
    m_statistics.Clear();
    if (ok && !isReporter && m_pReporter) ok = m_pReporter->appendPOSTElement(body, m_statistics) >= 0;
    const int userId = m_pSharedStore ? m_pSharedStore->getUserID() : 0;
    ok = ok && body.Part(USERID, decimalValue(userId)) && body.Part(ARG_END, "") &&
         body.Text(kClosingBoundary, static_cast<int>(sizeof kClosingBoundary) - 1);
    if (!ok) {
        m_statistics.Clear();
        length = 0;
    }
    m_bodyLength = length;

    VmpDeviceInfo info;
    info.ioTimeout = kTimeoutMs;
    info.connectTimeout = kTimeoutMs;
    CByteBuffer url;
    CStrUtil::WcsToUtf8(m_url, url);
    const int result = m_transport.Post(info, url.Begin() ? reinterpret_cast<const char*>(url.Begin()) : "",
                                        m_body.Begin(), static_cast<uint32_t>(m_bodyLength), 0, NET_USER_AGENT,
                                        NET_CONTENT_TYPE);
    if (!ok)
        m_lastError = NET_ERROR_NO_MEMORY;
    else if (result != 0)
        m_lastError = NET_ERROR_BAD_ARGUMENT;
}

int NetHttp::update(int ms) {
    m_transport.HandleUpdate(ms);
    if (getTransactionStatus() == NET_STATUS_ERROR) {
        if (m_lastError != 0) return NET_STATUS_ERROR;
        m_lastError = convertSDKNetworkErrorToVelmornetError(m_transport.GetError());
        return m_lastError;
    }
    const int status = m_transport.GetStatus();
    if (status != CHttpTransport::STATUS_DONE || m_processed) return status;
    m_processed = 1;
    int result = disassembleResponse(m_transport.GetResponsePtr(), static_cast<int>(m_transport.GetResponseLen()));
    if (result == 0 && m_envelopeState == 4) {
        result = processTransactionResult();
        if (m_piggyBack && m_pReporter) m_pReporter->setTransactionComplete(m_statistics);
    } else if (result == 0) {
        // Not the service's answer (a proxy's page, a cut reply): nothing of it
        // says the records arrived, so they stay for the next upload.
        result = NET_ERROR_BAD_REPLY;
    }
    m_lastError = result;
    return result;
}

int NetHttp::getTransactionStatus() const {
    if (m_lastError != 0) return NET_STATUS_ERROR;
    return convertSDKNetworkStatusToVelmornetStatus(m_transport, m_processed);
}

int NetHttp::getPercentComplete() const {
    int percent = 0;
    m_transport.GetStatus(&percent);
    return percent;
}

void NetHttp::abortTransaction() { m_transport.Cancel(); }

int NetHttp::disassembleResponse(const unsigned char* bytes, int count) {
    if (m_envelopeState == 0) m_envelopeState = 1;
    if (!bytes || count < 0) count = 0;
    int i = 0;
    while (i < count && m_envelopeState < 4) {
        const unsigned char* rest = bytes + i;
        const int left = count - i;
        if (m_envelopeState == 1) {
            const void* bar = std::memchr(rest, '|', static_cast<size_t>(left));
            if (!bar) return 0;
            i += static_cast<int>(static_cast<const unsigned char*>(bar) - rest) + 1;
            m_envelopeState = 2;
        } else if (m_envelopeState == 2) {
            const void* tilde = std::memchr(rest, '~', static_cast<size_t>(left));
            const int n = tilde ? static_cast<int>(static_cast<const unsigned char*>(tilde) - rest) : left;
            // Only the start of the id is read; the rest of a long one is skipped.
            const int room = kMaxUserIdText - m_envelopeText.GetLength();
            AppendRun(m_envelopeText, rest, n < room ? n : (room > 0 ? room : 0));
            i += n;
            if (!tilde) return 0;
            ++i;
            if (CStrUtil::StartsWith(m_envelopeText, INVALID_ENTRY, 0)) return setLastError(NET_ERROR_INVALID_USER);
            if (m_pSharedStore) m_pSharedStore->setUserID(CStrUtil::ParseInt(m_envelopeText, 0));
            m_envelopeText.ReleaseMemory();
            m_envelopeState = 3;
        } else {
            const void* bar = std::memchr(rest, '|', static_cast<size_t>(left));
            const int n = bar ? static_cast<int>(static_cast<const unsigned char*>(bar) - rest) : left;
            AppendRun(m_token, rest, n);
            i += n;
            if (!bar) return 0;
            ++i;
            m_envelopeState = 4;
        }
    }
    if (m_envelopeState == 4 && i < count) return appendData(bytes + i, count - i);
    return 0;
}

int NetHttp::escapeString(const CStrWChar& in, CStrWChar& out) {
    static const char kHex[] = "0123456789abcdef";
    const unsigned char* s = reinterpret_cast<const unsigned char*>(CStrUtil::GetWcs(in));
    const int n = in.GetLength();
    for (int i = 0; i < n; ++i)
        if (s[i] >= 0x80) return NET_ERROR_BAD_ARGUMENT;
    CWcsAccumulator escaped(n * 3 + 1);
    for (int i = 0; i < n; ++i) {
        if (IsUnreserved(s[i])) {
            escaped << static_cast<char>(s[i]);
        } else {
            // Always two digits: "%a" would swallow the next character as a digit
            // on the server.
            escaped << '%' << kHex[s[i] >> 4] << kHex[s[i] & 15];
        }
    }
    Assign(out, escaped);
    if (!out.GetBuffer()) out = "";
    return 0;
}

int NetHttp::convertSDKNetworkErrorToVelmornetError(int error) {
    if (error == 0 || error == -1) return 0;
    if (error >= 1 && error <= 239) return error - 410;
    return error - 390;
}

int NetHttp::convertSDKNetworkStatusToVelmornetStatus(const CHttpTransport& transport, unsigned char processed) {
    const int error = transport.GetError();
    if (error != 0 && error != -1) return NET_STATUS_ERROR;
    switch (transport.GetStatus()) {
        case CHttpTransport::STATUS_PREPARED:
        case CHttpTransport::STATUS_CONNECTING:
        case CHttpTransport::STATUS_SENDING: return NET_STATUS_SENDING;
        case CHttpTransport::STATUS_RECEIVING: return NET_STATUS_RECEIVING;
        case CHttpTransport::STATUS_FINISHING: return NET_STATUS_FINISHING;
        case CHttpTransport::STATUS_DONE: return processed ? NET_STATUS_COMPLETE : NET_STATUS_FINISHING;
        default: return NET_STATUS_IDLE;
    }
}

// --- the memory sink ---

NetHttpMemory::NetHttpMemory() : m_pPayload(nullptr), m_payloadLength(0) {}

NetHttpMemory::~NetHttpMemory() { clearData(); }

CStrWChar NetHttpMemory::getResultAsString() const {
    CStrWChar text;
    if (!m_pPayload || m_payloadLength <= 0) return text;
    char* copy = static_cast<char*>(np_malloc(m_payloadLength + 1));
    if (!copy) return text;
    std::memcpy(copy, m_pPayload, static_cast<size_t>(m_payloadLength));
    copy[m_payloadLength] = 0;
    text = copy;
    np_free(copy);
    return text;
}

int NetHttpMemory::clearData() {
    np_free(m_pPayload);
    m_pPayload = nullptr;
    m_payloadLength = 0;
    return 0;
}

int NetHttpMemory::appendData(const unsigned char* bytes, int count) {
    if (count <= 0) return 0;
    if (count > 0x7FFFFFFF - m_payloadLength) return setLastError(NET_ERROR_NO_MEMORY);
    unsigned char* block = static_cast<unsigned char*>(np_malloc(m_payloadLength + count));
    if (!block) return setLastError(NET_ERROR_NO_MEMORY);
    if (m_payloadLength > 0) std::memcpy(block, m_pPayload, static_cast<size_t>(m_payloadLength));
    std::memcpy(block + m_payloadLength, bytes, static_cast<size_t>(count));
    np_free(m_pPayload);
    m_pPayload = block;
    m_payloadLength += count;
    return 0;
}

// --- the file sink ---

NetHttpFile::NetHttpFile() {
    const CStrWChar folder = getApplicationDataPath();
    // Bounded: in a folder where nothing can be created every name fails.
    for (int n = 0; n < kMaxTemporaryNames; ++n) {
        CWcsAccumulator name(64);
        name << folder << kTemporaryPrefix << n << kTemporaryPostfix;
        Assign(m_tempName, name);
        if (m_file.open(m_tempName, File::MODE_CREATE) == 0) return;
    }
    m_tempName.ReleaseMemory();
}

NetHttpFile::~NetHttpFile() {
    m_file.close();
    if (m_tempName.GetLength() > 0)
        if (ICFileMgr* mgr = ICFileMgr::GetInstance()) mgr->Delete(CStrUtil::GetWcs(m_tempName));
}

int NetHttpFile::clearData() {
    if (m_tempName.GetLength() == 0) return FILE_ERROR_CREATE;
    return m_file.open(m_tempName, File::MODE_CREATE);
}

int NetHttpFile::appendData(const unsigned char* bytes, int count) {
    if (count <= 0) return 0;
    return m_file.append(bytes, count);
}

CByteBuffer* NetHttpFile::getResultAsBytes() {
    m_result.Clear();
    const int size = m_file.getSize();
    if (size <= 0) return &m_result;
    m_result.Reserve(size, 0);
    int result = m_result.Capacity() < size ? NET_ERROR_NO_MEMORY : 0;
    if (result == 0) result = m_file.open(m_tempName, File::MODE_READ);
    if (result == 0) result = m_file.read(m_result.Begin(), size);
    const int reopen = m_file.open(m_tempName, File::MODE_APPEND);
    if (result == 0) result = reopen;
    if (result != 0) {
        setLastError(result);
        m_result.Clear();
        return nullptr;
    }
    return &m_result;
}

int NetHttpFile::renameTemporaryFile(const CStrWChar& newName) {
    m_file.close();
    const int renamed = renameFile(m_tempName, newName);
    const int created = m_file.open(m_tempName, File::MODE_CREATE);
    return renamed != 0 ? renamed : created;
}

// --- the stream sink ---

NetHttpWrapper::NetHttpWrapper(const CStrWChar& applicationId) : m_pOutput(nullptr) {
    m_applicationId = applicationId;
}

void NetHttpWrapper::submit(const CStrWChar& script, const CStrWChar& parts) {
    SetScript(CStrUtil::GetWcs(script));
    post(parts);
}

int NetHttpWrapper::appendData(const unsigned char* bytes, int count) {
    if (m_pOutput && count > 0) m_pOutput->Write(bytes, static_cast<unsigned>(count));
    return 0;
}
