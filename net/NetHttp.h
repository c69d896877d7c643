#pragma once
// The common base of every request to the online service: builds the
// multipart/form-data body from the client's parts and the parts every request
// carries, sends it with the HTTP transport, steps the transfer from the frame
// update, unpacks the reply envelope ("|" user id "~" token "|" payload) and hands
// the payload to its sink. Errors are negative codes kept as the last error.
#include "net/CHttpTransport.h"
#include "net/File.h"

#include "platform/io/CByteBuffer.h"
#include "platform/text/CStrWChar.h"

#include <cstdint>

class COutputStream;
class NetStatistic;
class SharedStore;

// The properties key of the service base URL, and what stands when it is
// missing: the service's path without a server, so nothing is contacted.
#define NET_BASEURL_KEY "BASEURL"
#define NET_DEFAULT_BASEURL "/netkav/"

#define VELMORNET_VERSION "3.1.9"
#define VMLANGID "langid"
#define VELMORNET_VERSION_PART "sver"
#define APPLICATIONID "aid"
#define ARG_LOCALE "loc"
#define DATA "dat"
#define USERID "uid"
#define ARG_END "end"
#define INVALID_ENTRY "invalidentry"

#define NET_USER_AGENT "Profile/MIDP-1.0 Configuration/CLDC-1.0"
#define NET_CONTENT_TYPE "multipart/form-data;boundary=7d5115d0e18"

// Error codes of the online services.
enum {
    NET_ERROR_SEND = -142,
    NET_ERROR_RECEIVE = -143,
    NET_ERROR_CONNECT = -144,
    NET_ERROR_SOCKET = -146,
    NET_ERROR_TIMEOUT = -147,
    NET_ERROR_NOT_CONNECTED = -148,
    NET_ERROR_RESOLVE = -149,
    NET_ERROR_BAD_REPLY = -190,
    NET_ERROR_BAD_ARGUMENT = -197,
    NET_ERROR_NO_RESULT = -198,
    NET_ERROR_INVALID_USER = -199,
    NET_ERROR_MALFORMED_HTTP = -405,
    NET_ERROR_HTTP_STATUS = -406,
    NET_ERROR_NO_MEMORY = -408
};

// Transaction status.
enum {
    NET_STATUS_IDLE = 0,
    NET_STATUS_SENDING = 1,
    NET_STATUS_RECEIVING = 2,
    NET_STATUS_FINISHING = 3,
    NET_STATUS_COMPLETE = 4,
    NET_STATUS_ERROR = 5
};

// Appends bytes to a buffer that at least doubles when it grows, so that a
// request body is built in time linear in its size.
class NetBodyWriter {
public:
    NetBodyWriter(CByteBuffer& buffer, int32_t& length) : m_buffer(buffer), m_length(length) {}

    // Room for n more bytes after the length, or null when the buffer cannot grow.
    unsigned char* Room(int n);
    void Commit(int n) { m_length += n; }
    int Length() const { return m_length; }
    void Truncate(int length) {
        if (length >= 0 && length < m_length) m_length = length;
    }
    bool Bytes(const void* bytes, int n);
    // One-byte characters as UTF-8 (0x80 and above take two bytes).
    bool Text(const char* text, int n);
    bool Text(const CStrWChar& s);
    // The bytes of makePostArgument (name, value).
    bool Part(const char* name, const CStrWChar& value);

private:
    CByteBuffer& m_buffer;
    int32_t& m_length;
};

// The statistics records one request carries, for the trim after it succeeds.
struct NetStatisticsUpload {
    // Where the carried records end in the history of the records file (every
    // byte ever written to it in this run); -1 when the request carries none.
    int64_t end = -1;
    // The bytes of the file the request read.
    int32_t length = 0;
    // The carried records that could not be escaped: they stay in the file.
    CByteBuffer unsent;
    int32_t unsentLength = 0;

    void Clear() {
        end = -1;
        length = 0;
        unsentLength = 0;
    }
};

class NetHttp {
public:
    // Both time-outs of every service request.
    static constexpr int kTimeoutMs = 60000;
    // Characters of the envelope's user id that are kept: enough for the
    // refusal word and for every digit the decimal reading looks at.
    static constexpr int kMaxUserIdText = 32;

    NetHttp();
    virtual ~NetHttp();

    NetHttp(const NetHttp&) = delete;
    NetHttp& operator=(const NetHttp&) = delete;

    virtual int processTransactionResult() = 0;
    virtual int clearData() = 0;
    virtual int appendData(const unsigned char* bytes, int count) = 0;

    // Builds the body from the client's parts and starts the request; a request
    // still running is cancelled first.
    void post(const CStrWChar& parts);
    int update(int ms);
    int getTransactionStatus() const;
    int getPercentComplete() const;
    void abortTransaction();

    int setLastError(int error);
    CStrWChar strSetLastError(int error);
    int getLastError() const { return m_lastError; }
    int setLanguageID(const CStrWChar& id);
    void setApplicationID(const CStrWChar& id) { m_applicationId = id; }
    const CStrWChar& getApplicationID() const { return m_applicationId; }

    // The script URL the next request goes to, and what the last one sent.
    const CStrWChar& getURL() const { return m_url; }
    const CByteBuffer& getRequestBody() const { return m_body; }
    int getRequestBodyLength() const { return m_bodyLength; }
    const CStrWChar& getToken() const { return m_token; }
    const CHttpTransport& getTransport() const { return m_transport; }

    // Resumable over calls; 0, or the error that stopped it.
    int disassembleResponse(const unsigned char* bytes, int count);

    // Percent-escapes every byte but A-Z a-z 0-9 - _ . ! ~ * ' ( ); -197 (out
    // unchanged) for a byte of 0x80 or above.
    static int escapeString(const CStrWChar& in, CStrWChar& out);
    static int convertSDKNetworkErrorToVelmornetError(int error);
    static int convertSDKNetworkStatusToVelmornetStatus(const CHttpTransport& transport, unsigned char processed);

    // The properties' service base URL, else the default.
    static CStrWChar GetServiceBaseURL();

protected:
    // Script URLs are the base URL and a script name.
    void SetScript(const char* script);
    // post with bytes of the client's own that follow its parts (the reporter's
    // statistics, already escaped).
    void postBody(const CStrWChar& parts, const unsigned char* own, int ownLength);

    CStrWChar m_url;
    CStrWChar m_partPrefix;
    CStrWChar m_partSuffix;
    CStrWChar m_closingBoundary;
    CStrWChar m_applicationId;
    SharedStore* m_pSharedStore;
    int32_t m_lastError;
    unsigned char m_processed;
    unsigned char m_piggyBack;
    NetStatistic* m_pReporter;
    int32_t m_envelopeState;
    CStrWChar m_envelopeText;
    CStrWChar m_token;
    CHttpTransport m_transport;
    CByteBuffer m_body;
    // What this request carries of the reporter's records.
    NetStatisticsUpload m_statistics;

private:
    // The base the URL was built on: the properties are read after the first
    // requests exist, so the URL follows them when a request starts.
    CStrWChar m_urlBase;
    int32_t m_bodyLength;
};

// prefix + name + suffix + value.
CStrWChar makePostArgument(const CStrWChar& name, const CStrWChar& value);
// parts + makePostArgument(name, value), in place.
void appendPostArgument(CStrWChar& parts, const CStrWChar& name, const CStrWChar& value);
// A number as decimal text, the form of the numeric request parts.
CStrWChar decimalValue(int value);
// The value as escapeString escapes it, or empty when it cannot be.
CStrWChar escapedValue(const CStrWChar& value);

// Keeps the payload in memory.
class NetHttpMemory : public NetHttp {
public:
    NetHttpMemory();
    ~NetHttpMemory() override;

    // The payload up to its first NUL; empty without one.
    CStrWChar getResultAsString() const;
    const unsigned char* getResult() const { return m_pPayload; }
    int getResultLength() const { return m_payloadLength; }

    int clearData() override;
    // On a failed allocation the payload stays as it was and -408 ends the request.
    int appendData(const unsigned char* bytes, int count) override;

protected:
    unsigned char* m_pPayload;
    int32_t m_payloadLength;
};

// Streams the payload into a temporary data file.
class NetHttpFile : public NetHttp {
public:
    // Names tried for the temporary file before giving up.
    static constexpr int kMaxTemporaryNames = 16;

    NetHttpFile();
    // Closes and deletes the temporary file.
    ~NetHttpFile() override;

    File& getResultAsFile() { return m_file; }
    int getResultSize() const { return m_file.getSize(); }
    // Null (and the last error set) when the file cannot be read back.
    CByteBuffer* getResultAsBytes();
    int renameTemporaryFile(const CStrWChar& newName);
    const CStrWChar& getTemporaryFileName() const { return m_tempName; }

    int clearData() override;
    int appendData(const unsigned char* bytes, int count) override;

protected:
    CStrWChar m_tempName;
    File m_file;
    CByteBuffer m_result;
};

// Writes the payload into a caller's stream; posts to any script.
class NetHttpWrapper : public NetHttp {
public:
    explicit NetHttpWrapper(const CStrWChar& applicationId);

    void setOutputStream(COutputStream& stream) { m_pOutput = &stream; }
    void submit(const CStrWChar& script, const CStrWChar& parts);

    int processTransactionResult() override { return m_lastError; }
    int clearData() override { return 0; }
    int appendData(const unsigned char* bytes, int count) override;

private:
    COutputStream* m_pOutput;
};
