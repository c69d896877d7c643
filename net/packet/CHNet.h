#pragma once
// The packet-protocol client: builds one authenticated packet (an 18-byte
// header, an optional header block, the payload), sends it as the body of an
// HTTP POST or over a plain TCP connection, retries when the connection fails,
// and checks the type of the response packet.
#include "net/CHttpTransport.h"
#include "net/VmpDeviceInfo.h"
#include "net/packet/CHNetUtil.h"
#include "net/packet/CVmpTransport.h"

#include "platform/core/CSingleton.h"
#include "platform/core/CStringToKey.h"

#include <cstdint>

// The application property that holds the seed of the message authentication
// (decimal). Client and service must share it, so it is a setting of the
// installation and not a constant of the module; without it the seed is 0.
#define HNET_MAC_SEED_KEY "Kav-HNet-MAC-Seed"

enum eHNetProtocol { HNET_PROTOCOL_HTTP = 1, HNET_PROTOCOL_RAW = 2 };

class CHNet : public CSingleton {
public:
    static constexpr uint32_t kClassId = CStringToKey("CHNet", 0);
    static constexpr int kUrlSize = 100;
    // Response types from here on are server errors.
    static constexpr int kFirstServerError = 240;

    enum eState { STATE_IDLE = 0, STATE_BUSY = 1, STATE_FINISHED = 2 };

    // Reads the seed from the application properties.
    CHNet();
    ~CHNet() override;

    static const char* GetVersionStringPtr() { return "HNet Library Version: 1.2.0.0"; }
    static uint32_t GetVersionNumber() { return 0x01010000u; }

    void SetVmpDeviceInfo(const VmpDeviceInfo& info) { m_info = info; }
    const VmpDeviceInfo& GetVmpDeviceInfo() const { return m_info; }
    void SetMacSeed(uint32_t seed) { m_macSeed = seed; }
    uint32_t GetMacSeed() const { return m_macSeed; }

    bool IsBusy() const { return m_state != STATE_IDLE && m_state != STATE_FINISHED; }
    int GetError() const { return IsBusy() ? -1 : m_error; }
    int GetSocketError() const { return m_socketError; }
    int GetResponseType() const { return m_responseType; }
    const unsigned char* GetResponsePtr() const { return m_pResponse; }
    uint32_t GetResponseLen() const { return m_responseLength; }
    void DetachResponse();
    void ClearResponse();
    // The packet of the current request and where it went.
    const unsigned char* GetPacketPtr() const { return m_pPacket; }
    uint32_t GetPacketLen() const { return m_packetLength; }
    const char* GetURL() const { return m_url; }
    // Attempts made for the current request.
    int GetAttempts() const { return m_attempts; }

    // The URL is used as it stands or, with urlIsFormat, with its first "%d"
    // replaced by the server id (0 taken as 1); it is never a printf format.
    int SendPacketSync(int protocol, int requestType, int expectedType, const char* url, unsigned char urlIsFormat,
                       int serverId, unsigned char keepAlive, int maxTries, const unsigned char* optHeader,
                       uint32_t optLength, const unsigned char* payload, uint32_t payloadLength);
    void HandleUpdate(int elapsedMs);
    void HandleResponse();
    int GetStatus(int* percent = nullptr) const;
    void Cancel();
    void ResetForNextRequest();

    // The text of a server error block: 1 bad argument, 5 too short, else 0.
    static int GetErrorMessageText(const sDataBlock& block, char* text, int size);
    // The URL a request goes to (below kUrlSize characters), or false.
    static bool MakeURL(char* out, const char* url, unsigned char urlIsFormat, int serverId);

private:
    int StartTransport();

    VmpDeviceInfo m_info;
    CVmpTransport m_vmp;
    CHttpTransport m_http;
    int32_t m_state;
    int32_t m_error;
    int32_t m_socketError;
    char m_url[kUrlSize];
    int32_t m_responseType;
    unsigned char* m_pResponse;
    uint32_t m_responseLength;
    unsigned char* m_pPacket;
    uint32_t m_packetLength;
    int32_t m_protocol;
    unsigned char m_keepAlive;
    int32_t m_triesLeft;
    int32_t m_expectedType;
    uint32_t m_macSeed;
    int32_t m_attempts;
};
