#pragma once
// High-score tables over the packet protocol: queries a table, and submits the
// queued scores in one request.
#include "net/packet/CNetAPI.h"

#include <cstdint>

enum { VMP_REQUEST_HIGHSCORE_QUERY = 88, VMP_REQUEST_HIGHSCORE_SUBMIT = 90 };
enum { VMP_RESPONSE_HIGHSCORE_SUBMITTED = 80, VMP_RESPONSE_HIGHSCORE_TABLES = 87 };

// One queued score; the texts are the caller's and are not copied.
struct CNetHighscoreSubmission {
    uint8_t tableId = 0;
    const char* name = nullptr;
    int32_t score = 0;
    const char* extra = nullptr;
    CNetHighscoreSubmission* next = nullptr;
};

class CNetHighscoreData : public CNetData {
public:
    struct Table {
        uint8_t id = 0;
        uint8_t count = 0;
        int32_t* scores = nullptr;
        char** names = nullptr;
    };

    ~CNetHighscoreData() override;

    int GetTableCount() const { return m_responseType == VMP_RESPONSE_HIGHSCORE_TABLES ? m_tableCount : 0; }
    int GetTableID(int position) const;
    int FindTable(int id) const;
    const int32_t* GetScores(int id) const;
    char* const* GetNames(int id) const;
    // Entries before the first sentinel score; -1 for an unknown table.
    int GetTableSize(int id) const;
    static bool IsDescending(int id) { return (id & 0x80) == 0; }

    int Parse(CInputStream& in);

private:
    int m_tableCount = 0;
    Table* m_pTables = nullptr;
};

class CNetHighscore : public CNetAPI {
public:
    ~CNetHighscore() override;

    CNetData* CreateDataInstance() override;
    int ParseResponseData(CInputStream& in) override;

    int QueryServer(int tableId);
    // A null or empty name is sent as "xxx".
    int AddScore(int tableId, const char* name, int score, const char* extra);
    int SubmitScores();
    void FreeScores();
    int GetQueuedCount() const;

private:
    CNetHighscoreSubmission* m_pQueue = nullptr;
};
