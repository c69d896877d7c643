#pragma once
// Leaderboards and ranks of the online service: NetHighscore submits scores and
// reads the leaderboard groups, NetRank reads the player's rank per level.
#include "net/NetHttp.h"

#include "platform/text/CStrWChar.h"

#include <cstdint>

#define NETHIGHSCORE_PHP "highscore_1_0.php"
#define NETRANK_PHP "rank_1_0.php"
#define VIEWID "mde"
#define RANKSCORE "mde"
#define LEVELID "lid"
#define SCORE "s"

class NetHighscore : public NetHttpMemory {
public:
    // Entries of each leaderboard group after its prize id.
    static constexpr int kEntriesPerGroup = 6;

    NetHighscore();
    explicit NetHighscore(const CStrWChar& applicationId);
    ~NetHighscore() override;

    // Level ids and scores are sent only when given; a negative score is sent as 0.
    int submit(int count, const int* levelIds, const int* scores, int viewId);
    int processTransactionResult() override;

    int getEntryCount() const { return m_result ? m_entryCount : NET_ERROR_NO_RESULT; }
    int getGroupCount() const { return m_result ? m_groupCount : NET_ERROR_NO_RESULT; }
    int getScore(int entry);
    int getRank(int entry);
    int getLevel(int entry);
    CStrWChar getAppName(int entry);
    CStrWChar getUsername(int entry);
    CStrWChar getPrizeID(int group);
    // Four "~"-separated decimals: 0, or -197 when fewer are there.
    static int parseTourFormatPrizeID(const CStrWChar& prizeId, int& a, int& b, int& c, int& d);

private:
    struct Entry {
        CStrWChar appName;
        CStrWChar userName;
        int32_t level = 0;
        int32_t rank = 0;
        int32_t score = 0;
    };
    void clear();
    // The entry, or null with the last error set.
    const Entry* at(int entry);

    unsigned char m_result;
    Entry* m_pEntries;
    int32_t m_entryCount;
    CStrWChar* m_pPrizeIds;
    int32_t m_groupCount;
};

class NetRank : public NetHttpMemory {
public:
    NetRank();
    explicit NetRank(const CStrWChar& applicationId);
    ~NetRank() override;

    // A score of 0 or less is sent as 1.
    int submit(bool rankScore, int count, const int* levelIds, const int* scores);
    int processTransactionResult() override;

    int getEntryCount() const { return m_result ? m_count : NET_ERROR_NO_RESULT; }
    int getRank(int entry);
    int getLevel(int entry);
    CStrWChar getPrizeID();

private:
    unsigned char m_result;
    CStrWChar m_prizeId;
    int32_t* m_pLevels;
    int32_t* m_pRanks;
    int32_t m_count;
};
