// The packet-protocol client: the packet it builds and authenticates, the
// checks of its arguments and of the response, and its retries, over the HTTP
// transport (a scripted loopback peer) and the raw TCP transport (the local
// game service).
#include "net/packet/CHNet.h"
#include "net/packet/CNetHighscore.h"
#include "net/packet/CNetResource.h"

#include "platform/io/ICSocket.h"
#include "platform/resource/CAppProperties.h"

#include "../LoopbackPeer.h"
#include "../NetFixture.h"
#include "PacketServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Seed and key must be the same on both sides: the client gets them through the properties and the
// device info, PacketServer through its command line. The packet code depends on them, and the
// last test changes the client's seed alone to provoke a refusal.
const unsigned kSeed = 123456789;
const char kKey[] = "secret-key";

// The id fields have different values so that a swapped field or byte order shows in the packet.
// They appear there as 1, 2, 3, 4, 0x56, 0x78, 0x12, 0x34: the four bytes first, then idWord2,
// then idWord, each word with its high byte first.
VmpDeviceInfo Info() {
    VmpDeviceInfo info;
    info.idWord = 0x1234;
    info.idByte1 = 1;
    info.idByte2 = 2;
    info.idByte3 = 3;
    info.idWord2 = 0x5678;
    info.idByte4 = 4;
    info.ioTimeout = 5000;
    info.connectTimeout = 5000;
    info.keyText = kKey;
    info.flagA = 1;
    info.flagBits = 0xFF;
    info.flagB = 1;
    return info;
}

std::vector<unsigned char> Bytes(const unsigned char* p, uint32_t n) { return std::vector<unsigned char>(p, p + n); }

// The length comes from the string's size, so replies that contain zero bytes are sent whole.
std::string HttpReply(const std::string& body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Gives each test a new client whose seed property is set before the client is made. The requests
// in the later tests borrow this client through SetHNet; they are locals of the test body and so
// are gone before TearDown deletes it.
class Packet : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        CProperties& properties = CAppProperties::GetInstance()->GetProperties();
        properties.Destroy();
        properties.Add(HNET_MAC_SEED_KEY, std::to_string(kSeed).c_str());
        m_pNet = new CHNet();
        m_pNet->SetVmpDeviceInfo(Info());
    }
    void TearDown() override {
        delete m_pNet;
        NetFixture::TearDown();
    }

    // Steps the client until it finishes; its error.
    int Run(int stepMs = 5) {
        EXPECT_TRUE(StepUntil([&] { m_pNet->HandleUpdate(stepMs); }, [&] { return !m_pNet->IsBusy(); }));
        return m_pNet->GetError();
    }
    template <class Request>
    int Run(Request& request, int stepMs = 5) {
        // Steps just the request object: the tests never update the client themselves while a
        // request runs on it.
        EXPECT_TRUE(StepUntil([&] { request.HandleUpdate(stepMs); }, [&] { return !request.IsBusy(); }));
        return request.GetError();
    }

    std::string Url(int port) const { return "127.0.0.1:" + std::to_string(port); }

    CHNet* m_pNet = nullptr;
    const unsigned char m_payload[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
};

}  // namespace

TEST_F(Packet, HeaderAndCodeOfATenBytePayload) {
    EXPECT_EQ(m_pNet->GetMacSeed(), kSeed);
    // Six bytes, with the length given because the text contains zeros. The fifth is 0x57 = 87,
    // the response type that the call below expects.
    LoopbackPeer peer(HttpReply(std::string("\x01\x03\x00\x00\x57\x00", 6)));
    ASSERT_TRUE(peer.ok());
    ASSERT_EQ(m_pNet->SendPacketSync(HNET_PROTOCOL_HTTP, 88, 87, peer.url().c_str(), 0, 0, 1, 3, nullptr, 0,
                                     m_payload, sizeof m_payload),
              0);
    // The code is what the local game service's own implementation of the hash
    // computes for this packet, so both sides use the seed alike.
    const std::vector<unsigned char> expected = {1,    9,    0,    10, 1, 2, 3, 4, 0x56, 0x78, 0x12, 0x34, 0, 0,
                                                 0x70, 0x9a, 88,   0x3D, 0, 1, 2, 3, 4,    5,    6,    7,    8, 9};
    // The header takes 18 bytes and the payload 10. The second byte counts the header in 16-bit
    // words, 18 / 2 = 9, the next two hold the payload length 10, and byte 16 is the request type
    // 88.
    EXPECT_EQ(Bytes(m_pNet->GetPacketPtr(), m_pNet->GetPacketLen()), expected);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(m_pNet->GetResponseType(), 87);
    EXPECT_EQ(m_pNet->GetResponseLen(), 6u);
    const std::vector<std::string> requests = peer.requests();
    ASSERT_EQ(requests.size(), 1u);
    // Compares the last 28 bytes of the request, since the HTTP header stands before the packet.
    EXPECT_EQ(requests[0].substr(requests[0].size() - expected.size()),
              std::string(expected.begin(), expected.end()));
}

TEST_F(Packet, Hash) {
    // Without key and data only the final mixing of the seed remains.
    EXPECT_EQ(CHNetUtil::SimpleHash(0, nullptr, 0, nullptr, 0, 4), 0u);
    // For the seed 7: 7 + (7 << 3) is 0x3F, and 0x3F + (0x3F << 15) is 0x1F803F. The last argument
    // is the width of the result in bytes, and the narrower values match a fold by XOR: 0x001F ^
    // 0x803F is 0x8020, and 0x80 ^ 0x20 is 0xA0.
    EXPECT_EQ(CHNetUtil::SimpleHash(7, nullptr, 0, nullptr, 0, 4), 0x1F803Fu);
    EXPECT_EQ(CHNetUtil::SimpleHash(7, nullptr, 0, nullptr, 0, 2), 0x8020u);
    EXPECT_EQ(CHNetUtil::SimpleHash(7, nullptr, 0, nullptr, 0, 1), 0xA0u);
    // Bytes are signed: 0xFF adds -1.
    const unsigned char key[] = {0xFF};
    const unsigned char data[] = {'a'};
    EXPECT_EQ(CHNetUtil::SimpleHash(0, key, 1, data, 1, 4), 0xDA69A11u);
    unsigned char password[8];
    CHNetUtil::CalcMacPassword(Info(), kSeed, password);
    EXPECT_EQ(Bytes(password, 8), (std::vector<unsigned char>{0xd1, 0xe1, 0xea, 0x8e, 0xd1, 0xe1, 0xea, 0x8e}));
}

TEST_F(Packet, RefusedArguments) {
    const unsigned char opt[2] = {1, 2};
    const char* url = "127.0.0.1:9";
    // Pointer and length have to agree: an optional header without a length is refused, and so is
    // a length without a header.
    struct Case {
        const char* url;
        const unsigned char* opt;
        uint32_t optLength;
        const unsigned char* payload;
        uint32_t length;
    } cases[] = {
        {nullptr, nullptr, 0, m_payload, 10}, {url, nullptr, 0, nullptr, 10}, {url, nullptr, 0, m_payload, 0},
        {url, opt, 0, m_payload, 10},         {url, nullptr, 2, m_payload, 10},
        // An odd optional header cannot be counted in 16-bit words.
        {url, opt, 1, m_payload, 10},
    };
    for (const Case& c : cases) {
        // The refusal comes back at once and also stays readable through GetError, while the
        // client remains idle and accepts the valid packet sent after the loop.
        EXPECT_EQ(m_pNet->SendPacketSync(HNET_PROTOCOL_RAW, 1, 0, c.url, 0, 0, 0, 3, c.opt, c.optLength, c.payload,
                                         c.length),
                  HNET_ERROR_ARGUMENT);
        EXPECT_FALSE(m_pNet->IsBusy());
        EXPECT_EQ(m_pNet->GetError(), HNET_ERROR_ARGUMENT);
    }
    // The optional header counts in the header length and in the code.
    ASSERT_EQ(m_pNet->SendPacketSync(HNET_PROTOCOL_RAW, 1, 0, url, 0, 0, 0, 3, opt, 2, m_payload, 10), 0);
    // The 18 bytes of fixed header, 2 of optional header and 10 of payload. The header is now 20
    // bytes, so its count in words rises from 9 to 10.
    EXPECT_EQ(m_pNet->GetPacketLen(), 30u);
    EXPECT_EQ(m_pNet->GetPacketPtr()[1], 10);
    // The packet before it has been accepted but not stepped, so the client is busy and answers -1
    // instead of an argument error.
    EXPECT_EQ(m_pNet->SendPacketSync(HNET_PROTOCOL_RAW, 1, 0, url, 0, 0, 0, 3, nullptr, 0, m_payload, 10), -1);
    m_pNet->Cancel();
}

TEST_F(Packet, UrlIsNeverAFormat) {
    char out[CHNet::kUrlSize];
    const struct {
        const char* url;
        int id;
        const char* expected;
    } cases[] = {
        {"http://s%d.example:80/p", 0, "http://s1.example:80/p"},
        {"http://s%d.example/p", 7, "http://s7.example/p"},
        // Only the first "%d" is replaced; every other "%" stays as written.
        {"h%s%n%x/%d/%d", 3, "h%s%n%x/3/%d"},
        {"plain", 5, "plain"},
    };
    for (const auto& c : cases) {
        // The third argument switches the replacement on; with 0, as below the loop, "%d" is
        // copied as it stands. An id of 0 is written as 1, while 7 and 3 are written unchanged.
        ASSERT_TRUE(CHNet::MakeURL(out, c.url, 1, c.id));
        EXPECT_STREQ(out, c.expected);
    }
    ASSERT_TRUE(CHNet::MakeURL(out, "h%s%d", 0, 4));
    EXPECT_STREQ(out, "h%s%d");
    const std::string longUrl(300, 'a');
    ASSERT_TRUE(CHNet::MakeURL(out, (longUrl + "%d").c_str(), 1, 4));
    // An overlong URL is cut to fit with its final zero and still counts as success. The expected
    // text holds while kUrlSize is at most 301, because the "%d" then lies behind the cut.
    EXPECT_EQ(std::string(out), longUrl.substr(0, CHNet::kUrlSize - 1));
}

TEST_F(Packet, ResponseChecks) {
    // A reply needs its sixth byte, so the first one is malformed although its type 87 is right.
    // The type 0xf1 is reported as a server error even though 87 was expected. The type 0x50 = 80
    // is refused against 87 but accepted when the expected type is 0, which stands for no
    // particular type.
    const struct {
        std::string reply;
        int expectedType;
        int error;
    } cases[] = {
        {std::string("\x01\x03\x00\x00\x57", 5), 87, HNET_ERROR_MALFORMED},
        {std::string("\x01\x03\x00\x00\xf1\x00", 6), 87, HNET_ERROR_SERVER},
        {std::string("\x01\x03\x00\x00\x50\x00", 6), 87, HNET_ERROR_MALFORMED},
        {std::string("\x01\x03\x00\x00\x50\x00", 6), 0, HNET_OK},
    };
    for (const auto& c : cases) {
        LoopbackPeer peer(HttpReply(c.reply));
        ASSERT_TRUE(peer.ok());
        ASSERT_EQ(m_pNet->SendPacketSync(HNET_PROTOCOL_HTTP, 88, c.expectedType, peer.url().c_str(), 0, 0, 0, 3,
                                         nullptr, 0, m_payload, 10),
                  0);
        EXPECT_EQ(Run(), c.error);
        // Three attempts were allowed, but one connection is enough: a response that arrived and
        // was refused is not requested again.
        EXPECT_EQ(peer.accepted(), 1);
    }
}

TEST_F(Packet, ErrorMessageText) {
    // Two bytes of length, high byte first, and then the text, which has no final zero of its own.
    // The block is valid when its length is 2 + 3 = 5.
    unsigned char bytes[] = {0, 3, 'b', 'a', 'd'};
    sDataBlock block;
    block.data = bytes;
    block.length = 5;
    char text[16];
    EXPECT_EQ(CHNet::GetErrorMessageText(block, text, sizeof text), 0);
    EXPECT_STREQ(text, "bad");
    block.length = 4;  // the length does not match: no text
    EXPECT_EQ(CHNet::GetErrorMessageText(block, text, sizeof text), 0);
    // A mismatch is no error but must still empty the buffer, which holds "bad" from the call
    // before.
    EXPECT_STREQ(text, "");
    // One byte cannot hold the two-byte length, and this is reported as malformed, unlike the
    // mismatch above.
    block.length = 1;
    EXPECT_EQ(CHNet::GetErrorMessageText(block, text, sizeof text), HNET_ERROR_MALFORMED);
    EXPECT_EQ(CHNet::GetErrorMessageText(block, nullptr, 4), HNET_ERROR_ARGUMENT);
}

TEST_F(Packet, RawTransportRetriesARefusedConnection) {
    const int port = ClosedLoopbackPort();
    ASSERT_EQ(m_pNet->SendPacketSync(HNET_PROTOCOL_RAW, 88, 87, Url(port).c_str(), 0, 0, 0, 3, nullptr, 0,
                                     m_payload, 10),
              0);
    EXPECT_EQ(Run(), ICSocket::ERROR_CONNECT);
    // The count includes the first try, so it equals the number of attempts passed to
    // SendPacketSync. It starts again with the next packet, which is why the HTTP case ends at 2
    // and not 5.
    EXPECT_EQ(m_pNet->GetAttempts(), 3);
    // The same over HTTP.
    ASSERT_EQ(m_pNet->SendPacketSync(HNET_PROTOCOL_HTTP, 88, 87, ("http://" + Url(port) + "/").c_str(), 0, 0, 0, 2,
                                     nullptr, 0, m_payload, 10),
              0);
    EXPECT_EQ(Run(), ICSocket::ERROR_CONNECT);
    EXPECT_EQ(m_pNet->GetAttempts(), 2);
}

TEST_F(Packet, RawTransportDoesNotRetryATimeOut) {
    PacketServer server("raw", "silent", kSeed, kKey, path("count"));
    ASSERT_TRUE(server.ok());
    VmpDeviceInfo info = Info();
    // Only the I/O time-out is shortened; connecting keeps its 5 s. At 10 ms a step the 200 ms
    // pass in about 20 steps.
    info.ioTimeout = 200;
    m_pNet->SetVmpDeviceInfo(info);
    ASSERT_EQ(m_pNet->SendPacketSync(HNET_PROTOCOL_RAW, 88, 87, Url(server.port()).c_str(), 0, 0, 0, 3, nullptr, 0,
                                     m_payload, 10),
              0);
    EXPECT_EQ(Run(10), ICSocket::ERROR_TIMEOUT);
    EXPECT_EQ(m_pNet->GetAttempts(), 1);
    // The server's own count confirms that the client did not connect a second time, although
    // three attempts were allowed.
    EXPECT_EQ(server.connectionsOnceAt(1), 1);
}

TEST_F(Packet, HighScoresOverRawTransport) {
    for (const char* mode : {"ok", "trailing"}) {
        PacketServer server("raw", mode, kSeed, kKey, path("count"));
        ASSERT_TRUE(server.ok());
        CNetHighscore scores;
        scores.SetHNet(m_pNet);
        scores.SetProtocol(HNET_PROTOCOL_RAW);
        scores.SetServerURL(("127.0.0.1:" + std::to_string(server.port())).c_str(), 0);
        ASSERT_EQ(scores.QueryServer(0x05), 0);
        if (std::string(mode) == "trailing") {
            // The answer in this mode must be refused as a whole, so there is no table to look at
            // and the rest of the loop is skipped.
            EXPECT_EQ(Run(scores), HNET_ERROR_MALFORMED);
            continue;
        }
        ASSERT_EQ(Run(scores), 0);
        const CNetHighscoreData* data = static_cast<const CNetHighscoreData*>(scores.GetResponsePtr());
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(data->GetTableCount(), 1);
        EXPECT_EQ(data->GetTableID(0), 5);
        // Tables are listed by position but read by id: GetTableID(0) gives 5, and 5 is then the
        // argument for sizes, scores and names.
        EXPECT_EQ(data->GetTableSize(5), 2);
        EXPECT_EQ(data->GetScores(5)[1], 900);
        EXPECT_STREQ(data->GetNames(5)[0], "ann");

        // Submitting: nothing queued sends nothing; an empty name goes as "xxx".
        EXPECT_EQ(scores.SubmitScores(), HNET_ERROR_NOTHING_TO_SUBMIT);
        ASSERT_EQ(scores.AddScore(5, "", 77, "x"), 0);
        EXPECT_EQ(scores.AddScore(0, "a", 1, nullptr), HNET_ERROR_ARGUMENT);
        ASSERT_EQ(scores.SubmitScores(), 0);
        // One score, table 5, the value 77 in four bytes with the high byte first, then the name
        // and the extra text, each behind a two-byte length. The score refused just before left
        // nothing in the payload.
        const std::vector<unsigned char> payload = {1, 5, 0, 0, 0, 77, 0, 3, 'x', 'x', 'x', 0, 1, 'x'};
        EXPECT_EQ(Bytes(scores.GetPayloadPtr(), scores.GetPayloadLen()), payload);
        EXPECT_EQ(Run(scores), 0);
        EXPECT_EQ(scores.GetResponseType(), VMP_RESPONSE_HIGHSCORE_SUBMITTED);
        // One connection for the query and one for the submission; the two calls refused on the
        // client's side opened none.
        EXPECT_EQ(server.connectionsOnceAt(2), 2);
    }
}

TEST_F(Packet, ResourcesAndServerErrorsOverHttp) {
    PacketServer server("http", "ok", kSeed, kKey, path("count"));
    ASSERT_TRUE(server.ok());
    CNetResource resources;
    resources.SetHNet(m_pNet);
    resources.SetServerURL(("http://127.0.0.1:" + std::to_string(server.port()) + "/hnet").c_str(), 0);
    const uint8_t ids[] = {3, 9, 4};
    EXPECT_EQ(resources.GetResources(2, ids, 0), HNET_ERROR_ARGUMENT);
    ASSERT_EQ(resources.GetResources(2, ids, 3), 0);
    // Each id takes four bytes: the resource type 2 in two bytes and then the id twice, in the
    // order in which the ids were asked for.
    EXPECT_EQ(Bytes(resources.GetPayloadPtr(), resources.GetPayloadLen()),
              (std::vector<unsigned char>{0, 2, 3, 3, 0, 2, 9, 9, 0, 2, 4, 4}));
    ASSERT_EQ(Run(resources), 0);
    CNetResourceData* data = static_cast<CNetResourceData*>(resources.GetResponsePtr());
    ASSERT_EQ(data->GetCount(), 3);
    sDataBlock block;
    // With true as the last argument the data passes to the caller, who has to free it. The entry
    // itself stays, so the next call still returns 1 but with an empty block, whereas an id that
    // was never requested gives -1.
    EXPECT_EQ(data->GetSingleResourceInfo(2, 9, &block, true), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block.data), block.length), "res-2-9");
    CHNetUtil::FreeDataBlockData(block);
    EXPECT_EQ(data->GetSingleResourceInfo(2, 9, &block, false), 1);
    EXPECT_EQ(block.length, 0u);  // taken
    EXPECT_EQ(data->GetSingleResourceInfo(2, 5, &block, false), -1);

    // A packet authenticated with another seed is refused by the server, whose
    // message comes back as the other data.
    m_pNet->SetMacSeed(kSeed + 1);
    ASSERT_EQ(resources.GetResources(2, ids, 1), 0);
    EXPECT_EQ(Run(resources), HNET_ERROR_SERVER);
    // The response object has to survive the error, as the server's message can be read only from
    // its other data.
    ASSERT_NE(resources.GetResponsePtr(), nullptr);
    char text[32];
    EXPECT_EQ(CHNet::GetErrorMessageText(resources.GetResponsePtr()->m_otherData, text, sizeof text), 0);
    EXPECT_STREQ(text, "bad mac");
}
