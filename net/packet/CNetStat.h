/*
 * CNetStat issues the requests and CNetStatData holds the reply, with the response types that fill
 * a field noted beside it. m_flag and m_value mean different things for different types, so the
 * response type must be checked before they are read.
 */
#pragma once
// Player statistics over the packet protocol: summaries, scores, registration,
// the leaderboard, the profile and buddies.
#include "net/packet/CNetAPI.h"

#include <cstdint>

// 48 appears only as a response, while 116 and 134 are only requests and are answered with 113.
enum {
    VMP_STAT_DATA = 48,
    VMP_STAT_SUMMARY = 112,
    VMP_STAT_SUBMIT = 113,
    VMP_STAT_REGISTER = 114,
    VMP_STAT_LEADERBOARD = 115,
    VMP_STAT_PROFILE = 116,
    VMP_STAT_BUDDIES = 133,
    VMP_STAT_SET_BUDDY = 134
};

struct BuddyInfo {
    uint32_t id = 0;
    unsigned char flag = 0;  // bit 15 of its field
    CNetBlock block1;
    CNetBlock block2;
};

class CNetStatData : public CNetData {
public:
    // The buddies' blocks are members of the records, so deleting the array destroys them too.
    ~CNetStatData() override { delete[] m_pBuddies; }

    int Parse(CInputStream& in);

    CNetBlock m_data;          // 48, 112
    unsigned char m_flag = 0;  // 113: bit 0
    uint32_t m_value = 0;      // 114, 133
    int m_buddyCount = 0;
    BuddyInfo* m_pBuddies = nullptr;
};

class CNetStat : public CNetAPI {
public:
    CNetData* CreateDataInstance() override;
    int ParseResponseData(CInputStream& in) override;

    int GetSummary(uint32_t a);
    int SubmitScore(uint32_t a, uint32_t b, const unsigned char* data, uint32_t length, bool flag);
    int RegisterUser(const char* name, uint32_t number);
    int GetLeaderboard(bool flag);
    int UpdateProfile(uint32_t a, const unsigned char* data, uint32_t length);
    int GetBuddies(uint32_t a, int type, uint16_t b, uint16_t c);
    int SetBuddy(uint32_t a, uint32_t b, uint32_t c, bool flag);
};
