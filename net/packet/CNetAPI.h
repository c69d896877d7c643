#pragma once
// The request layer of the packet protocol: CNetAPI is the base of every
// request family (it keeps the server settings, sends the payload a family has
// written and turns the response into the family's data object); CNetData is the
// base of those data objects.
#include "net/packet/CHNet.h"

#include "platform/io/CInputStream.h"
#include "platform/io/CArrayOutputStream.h"

#include <cstdint>
#include <new>

// The application property with the default server URL of the packet requests
// (SetServerURL replaces it); "%d" in it stands for the server id.
#define HNET_SERVER_URL_KEY "Kav-HNet-Server-URL"

// The payload of a response packet: a big-endian stream over memory the caller
// keeps, which may be empty.
class CPayloadInputStream : public CInputStream {
public:
    CPayloadInputStream(const unsigned char* data, uint32_t length);

protected:
    int IsOpenInternal() override { return 1; }
    unsigned AvailableInternal() override { return m_bError ? 0 : m_length - m_taken; }
    void SkipInternal(unsigned n) override;
    void ReadInternal(unsigned char* buf, unsigned n) override;

private:
    const unsigned char* m_pData;
    uint32_t m_length;
};

class CNetData {
public:
    CNetData() : m_requestType(0), m_responseType(0) {}
    virtual ~CNetData();

    CNetData(const CNetData&) = delete;
    CNetData& operator=(const CNetData&) = delete;

    int32_t m_requestType;
    int32_t m_responseType;
    // The payload of a response type the family does not know (also the error
    // message block of a server error).
    sDataBlock m_otherData;
};

class CNetAPI {
public:
    enum eState { STATE_IDLE = 0, STATE_SENT = 1, STATE_FINISHED = 2 };

    CNetAPI();
    virtual ~CNetAPI();

    CNetAPI(const CNetAPI&) = delete;
    CNetAPI& operator=(const CNetAPI&) = delete;

    // The base makes a plain CNetData and reads nothing.
    virtual CNetData* CreateDataInstance();
    virtual int ParseResponseData(CInputStream& in);

    void SetHNet(CHNet* client) { m_pHNet = client; }
    void SetServerID(unsigned char id) { m_serverId = id; }
    void SetProtocol(int protocol) { m_protocol = protocol; }
    void SetMaxTries(int tries) { m_maxTries = tries; }
    void SetKeepAlive(unsigned char keepAlive) { m_keepAlive = keepAlive; }
    void SetServerURL(const char* url, unsigned char urlIsFormat);
    const char* GetServerURL() const { return m_url; }

    bool IsBusy() const { return m_state != STATE_IDLE && m_state != STATE_FINISHED; }
    int GetError() const { return m_error; }
    int GetResponseType() const { return m_responseType; }
    CNetData* GetResponsePtr() const { return m_pData; }
    // The caller takes the data object over.
    void DetachResponse() { m_pData = nullptr; }
    void ClearResponseData();
    void ClearRequestData();
    void ResetForNextRequest(unsigned char clearRequest);
    const unsigned char* GetPayloadPtr() const { return m_pPayload; }
    uint32_t GetPayloadLen() const { return m_payloadLength; }

    bool CanSendRequest() const;
    int SendRequest();
    int Resend() { return SendRequest(); }
    void HandleUpdate(int elapsedMs);
    void HandleResponse();
    // Makes the data object of a response of that type from its payload, as
    // HandleResponse does with what the client received; the error.
    int ParseResponse(int responseType, const unsigned char* payload, uint32_t length);
    void Cancel();

    static int ParseOtherData(sDataBlock& block, CInputStream& in);

protected:
    // Allocates the payload of length bytes and opens out over it, big-endian.
    int BeginPayload(CArrayOutputStream& out, uint32_t length);
    // Checks what was written, sets the types and sends.
    int EndPayload(CArrayOutputStream& out, int requestType, int expectedType);
    // 5 when the stream failed, or (check) when bytes are left over.
    static int Finish(CInputStream& in, bool check);

    CHNet* m_pHNet;
    char m_url[CHNet::kUrlSize];
    unsigned char m_urlIsFormat;
    unsigned char m_serverId;
    int32_t m_protocol;
    int32_t m_maxTries;
    unsigned char m_keepAlive;
    int32_t m_requestType;
    unsigned char* m_pPayload;
    uint32_t m_payloadLength;
    unsigned char* m_pOptHeader;
    uint32_t m_optHeaderLength;
    int32_t m_expectedType;
    int32_t m_responseType;
    int32_t m_error;
    CNetData* m_pData;
    int32_t m_state;
};

// count records of a reply, each at least minBytes on the wire: refused (5)
// before anything is allocated when the reply cannot hold them.
template <class T>
T* NewRecords(CInputStream& in, uint32_t count, uint32_t minBytes, int& result) {
    result = HNET_OK;
    if (count == 0) return nullptr;
    if (static_cast<uint64_t>(count) * minBytes > in.Available()) {
        result = HNET_ERROR_MALFORMED;
        return nullptr;
    }
    T* records = new (std::nothrow) T[count];
    if (!records) result = HNET_ERROR_MEMORY;
    return records;
}

// A data block freed with its owner.
struct CNetBlock : sDataBlock {
    CNetBlock() = default;
    ~CNetBlock() { CHNetUtil::FreeDataBlockData(*this); }
    CNetBlock(const CNetBlock&) = delete;
    CNetBlock& operator=(const CNetBlock&) = delete;
};
