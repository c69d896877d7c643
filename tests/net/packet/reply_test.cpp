// The reply parsers of the packet requests on sample payloads of every response
// type, on damaged ones (an announced count larger than present, a trailing
// byte where none may be), and on every truncated and bit-flipped copy of each
// sample, which must fail or pass without a read outside the reply.
#include "net/packet/CNetGame.h"
#include "net/packet/CNetHighscore.h"
#include "net/packet/CNetResource.h"
#include "net/packet/CNetRoom.h"
#include "net/packet/CNetStat.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A big-endian byte builder.
struct B {
    std::vector<unsigned char> bytes;
    B& u8(unsigned v) { bytes.push_back(static_cast<unsigned char>(v)); return *this; }
    B& u16(unsigned v) { return u8(v >> 8).u8(v); }
    B& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    B& text(const std::string& s) { u16(static_cast<unsigned>(s.size())); bytes.insert(bytes.end(), s.begin(), s.end()); return *this; }
    B& block(const std::string& s) { return text(s); }
};

struct TestResource : CNetResource {
    explicit TestResource(int count) { m_count = count; }
};

using Make = std::function<std::unique_ptr<CNetAPI>()>;
const Make kScores = [] { return std::unique_ptr<CNetAPI>(new CNetHighscore()); };
const Make kGame = [] { return std::unique_ptr<CNetAPI>(new CNetGame()); };
const Make kRoom = [] { return std::unique_ptr<CNetAPI>(new CNetRoom()); };
const Make kStat = [] { return std::unique_ptr<CNetAPI>(new CNetStat()); };
const Make kResources = [] { return std::unique_ptr<CNetAPI>(new TestResource(2)); };

struct Sample {
    const char* name;
    Make make;
    int type;
    std::vector<unsigned char> payload;
    int error;
};

std::vector<unsigned char> Scores(unsigned id, unsigned announced, int32_t third) {
    return B().u8(1).u8(id).u8(announced).u32(1000).text("ann").u32(900).text("bob").u32(static_cast<uint32_t>(third)).text("").bytes;
}

std::vector<Sample> Samples() {
    std::vector<Sample> s;
    s.push_back({"scores 87", kScores, 87, Scores(5, 3, INT32_MIN), 0});
    s.push_back({"scores 87 ascending", kScores, 87, Scores(0x85, 3, INT32_MAX), 0});
    s.push_back({"scores 80", kScores, 80, {}, 0});
    s.push_back({"resources", kResources, 1, B().u8(2).u8(3).u16(2).u8(0).u16(0x6162).u8(2).u8(4).u16(0).u8(0).bytes, 0});
    s.push_back({"game 128", kGame, 128, B().u8(1).u8(2).u32(3).u8('a').u8('b').u8('c').u8(0).bytes, 0});
    s.push_back({"game 131", kGame, 131, B().u8(3).u8(0).bytes, 0});
    s.push_back({"game 135", kGame, 135, B().u16(1).u32(7).u16(0xFFFF).u32(9).block("ab").block("").u8(0).bytes, 0});
    s.push_back({"game 136", kGame, 136, B().u16(0x2000).block("x").block("yz").bytes, 0});
    s.push_back({"room 117", kRoom, 117, B().u32(1).u16(2).u32(5).u16(6).u16(7).u32(8).u16(9).u16(10).u8(0).bytes, 0});
    s.push_back({"room 118", kRoom, 118, B().u32(1).u8(2).u8(3).u8(0).bytes, 0});
    s.push_back({"room 119", kRoom, 119, B().u16(2).u32(1).text("duck").u32(2).text("").u8(0).bytes, 0});
    s.push_back({"room 120", kRoom, 120, B().u8(1).u8(0).bytes, 0});
    s.push_back({"room 121", kRoom, 121, B().u32(1).u16(2).u8(0).bytes, 0});
    s.push_back({"stat 112", kStat, 112, B().u32(0x01020304).bytes, 0});
    s.push_back({"stat 113", kStat, 113, B().u8(1).bytes, 0});
    s.push_back({"stat 114", kStat, 114, B().u32(42).bytes, 0});
    s.push_back({"stat 133", kStat, 133, B().u32(1).u8(0).u8(1).u32(5).u16(0x8000).block("n").block("").bytes, 0});
    s.push_back({"other", kStat, 200, B().u8(9).u8(8).bytes, 0});
    return s;
}

int Parse(const Make& make, int type, const std::vector<unsigned char>& payload, std::unique_ptr<CNetAPI>* keep = nullptr) {
    std::unique_ptr<CNetAPI> api = make();
    const int error = api->ParseResponse(type, payload.data(), static_cast<uint32_t>(payload.size()));
    if (keep) *keep = std::move(api);
    return error;
}

}  // namespace

TEST(PacketReplies, Samples) {
    for (const Sample& sample : Samples()) EXPECT_EQ(Parse(sample.make, sample.type, sample.payload), sample.error) << sample.name;

    std::unique_ptr<CNetAPI> api;
    ASSERT_EQ(Parse(kScores, 87, Scores(5, 3, INT32_MIN), &api), 0);
    const CNetHighscoreData* scores = static_cast<const CNetHighscoreData*>(api->GetResponsePtr());
    EXPECT_EQ(scores->GetTableSize(5), 2);
    EXPECT_TRUE(CNetHighscoreData::IsDescending(5));
    EXPECT_STREQ(scores->GetNames(5)[1], "bob");
    EXPECT_EQ(scores->GetTableSize(6), -1);
    ASSERT_EQ(Parse(kScores, 87, Scores(0x85, 3, INT32_MAX), &api), 0);
    scores = static_cast<const CNetHighscoreData*>(api->GetResponsePtr());
    EXPECT_FALSE(CNetHighscoreData::IsDescending(0x85));
    EXPECT_EQ(scores->GetTableSize(0x85), 2);

    ASSERT_EQ(Parse(kGame, 135, Samples()[6].payload, &api), 0);
    const CNetGameData* game = static_cast<const CNetGameData*>(api->GetResponsePtr());
    ASSERT_EQ(game->m_roomCount, 1);
    EXPECT_EQ(game->m_pRooms[0].flags, 0x8003);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(game->m_pRooms[0].block1.data), 2), "ab");
    ASSERT_EQ(Parse(kGame, 128, Samples()[4].payload, &api), 0);
    game = static_cast<const CNetGameData*>(api->GetResponsePtr());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(game->m_joinData.data), game->m_joinData.length), "abc");
    ASSERT_EQ(Parse(kGame, 136, Samples()[7].payload, &api), 0);
    EXPECT_EQ(static_cast<const CNetGameData*>(api->GetResponsePtr())->m_roomStatus, 2);
    ASSERT_EQ(Parse(kRoom, 119, Samples()[10].payload, &api), 0);
    const CNetRoomData* room = static_cast<const CNetRoomData*>(api->GetResponsePtr());
    ASSERT_EQ(room->m_typeCount, 2);
    EXPECT_STREQ(room->m_pTypes[0].name, "duck");
    EXPECT_EQ(room->m_pTypes[1].name, nullptr);
    ASSERT_EQ(Parse(kStat, 133, Samples()[16].payload, &api), 0);
    const CNetStatData* stat = static_cast<const CNetStatData*>(api->GetResponsePtr());
    ASSERT_EQ(stat->m_buddyCount, 1);
    EXPECT_EQ(stat->m_pBuddies[0].flag, 1);
    ASSERT_EQ(Parse(kStat, 200, Samples()[17].payload, &api), 0);
    EXPECT_EQ(api->GetResponsePtr()->m_otherData.length, 2u);
}

TEST(PacketReplies, DamagedReplies) {
    std::vector<unsigned char> trailing = Scores(5, 3, INT32_MIN);
    trailing.push_back(0);
    const Sample cases[] = {
        // Counts larger than the reply holds are refused before anything is allocated.
        {"scores entries", kScores, 87, Scores(5, 200, INT32_MIN), HNET_ERROR_MALFORMED},
        {"scores tables", kScores, 87, B().u8(255).u8(1).u8(0).bytes, HNET_ERROR_MALFORMED},
        {"game rooms", kGame, 135, B().u16(0xFFFF).u32(7).u16(0).u32(9).block("").block("").u8(0).bytes, HNET_ERROR_MALFORMED},
        {"room summaries", kRoom, 117, B().u32(1).u16(1000).u32(5).u16(6).u16(7).u8(0).bytes, HNET_ERROR_MALFORMED},
        {"room types", kRoom, 119, B().u16(60000).u32(1).text("duck").u8(0).bytes, HNET_ERROR_MALFORMED},
        {"buddies", kStat, 133, B().u32(1).u8(0).u8(255).u32(5).u16(0).block("").block("").bytes, HNET_ERROR_MALFORMED},
        {"block length", kGame, 136, B().u16(0).u16(60000).u8(1).bytes, HNET_ERROR_MALFORMED},
        {"resources missing", kResources, 1, B().u8(2).u8(3).u16(1).u8(0).u8('a').bytes, HNET_ERROR_MALFORMED},
        {"resource length", kResources, 1, B().u8(2).u8(3).u16(900).u8(0).u8('a').bytes, HNET_ERROR_MALFORMED},
        // A trailing byte where the families check for one.
        {"scores trailing", kScores, 87, trailing, HNET_ERROR_MALFORMED},
        {"submitted trailing", kScores, 80, {0}, HNET_ERROR_MALFORMED},
        {"resources trailing", kResources, 1, B().u8(2).u8(3).u16(0).u8(0).u8(2).u8(4).u16(0).u8(0).u8(0).bytes, HNET_ERROR_MALFORMED},
        // A short reply does not pass as zeros.
        {"short 114", kStat, 114, B().u8(1).bytes, HNET_ERROR_MALFORMED},
        {"empty join", kGame, 128, B().u8(1).u8(2).u32(3).bytes, HNET_ERROR_MALFORMED},
    };
    for (const Sample& c : cases) EXPECT_EQ(Parse(c.make, c.type, c.payload), c.error) << c.name;
}

TEST(PacketReplies, TruncatedAndBitFlippedCopies) {
    for (const Sample& sample : Samples()) {
        const std::vector<unsigned char>& bytes = sample.payload;
        for (size_t n = 0; n < bytes.size(); ++n) {
            const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
            const int error = Parse(sample.make, sample.type, cut);
            EXPECT_TRUE(error == HNET_OK || error == HNET_ERROR_MALFORMED) << sample.name << " cut " << n;
        }
        for (size_t i = 0; i < bytes.size() * 8; ++i) {
            std::vector<unsigned char> flipped = bytes;
            flipped[i / 8] ^= static_cast<unsigned char>(1u << (i % 8));
            const int error = Parse(sample.make, sample.type, flipped);
            EXPECT_TRUE(error == HNET_OK || error == HNET_ERROR_MALFORMED) << sample.name << " bit " << i;
        }
    }
}
