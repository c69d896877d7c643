#include "net/NetHighscore.h"

#include "net/NetReplyText.h"
#include "net/SharedStore.h"

#include <new>

namespace {

// The values joined by ","; map adjusts each one.
template <class Map>
CStrWChar List(int count, const int* values, Map map) {
    CStrWChar text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text.Concatenate(",");
        text.Concatenate(CStrUtil::GetWcs(decimalValue(map(values[i]))));
    }
    return text;
}

int Same(int v) { return v; }

// The payload up to its first NUL, without white space at both ends.
CStrWChar Payload(const NetHttpMemory& request) { return request.getResultAsString().Trim(); }

}  // namespace

// --- high scores ---

NetHighscore::NetHighscore() : NetHighscore(CVelmornet::GetApplicationID()) {}

NetHighscore::NetHighscore(const CStrWChar& applicationId)
    : m_result(0), m_pEntries(nullptr), m_entryCount(0), m_pPrizeIds(nullptr), m_groupCount(0) {
    m_applicationId = applicationId;
    SetScript(NETHIGHSCORE_PHP);
}

NetHighscore::~NetHighscore() { clear(); }

void NetHighscore::clear() {
    delete[] m_pEntries;
    delete[] m_pPrizeIds;
    m_pEntries = nullptr;
    m_pPrizeIds = nullptr;
    m_entryCount = 0;
    m_groupCount = 0;
    m_result = 0;
}

int NetHighscore::submit(int count, const int* levelIds, const int* scores, int viewId) {
    clear();
    CStrWChar parts = makePostArgument(VIEWID, decimalValue(viewId));
    if (levelIds && count > 0) appendPostArgument(parts, LEVELID, List(count, levelIds, Same));
    if (scores && count > 0)
        parts.Concatenate(
            CStrUtil::GetWcs(makePostArgument(SCORE, List(count, scores, [](int v) { return v < 0 ? 0 : v; }))));
    post(parts);
    return m_lastError;
}

int NetHighscore::processTransactionResult() {
    clear();
    const CStrWChar text = CStrWChar("|") + CStrUtil::GetWcs(Payload(*this));
    // Every group and entry stands after a "|" of its own, so the counts never
    // exceed what the reply holds.
    const int bars = CountChar(text, '|');
    const int groups = bars / (kEntriesPerGroup + 1);
    const int entries = bars - groups;
    m_pEntries = entries ? new (std::nothrow) Entry[entries] : nullptr;
    m_pPrizeIds = groups ? new CStrWChar[groups] : nullptr;
    if ((entries && !m_pEntries) || (groups && !m_pPrizeIds)) {
        clear();
        return setLastError(NET_ERROR_NO_MEMORY);
    }
    int pos = 1;
    int group = 0;
    int entry = 0;
    for (int token = 0; token < bars; ++token) {
        int end = CStrUtil::Find(text, '|', pos);
        if (end < 0) end = text.GetLength();
        CStrWChar field;
        CStrUtil::Substring(field, text, pos, end);
        pos = end + 1;
        if (token % (kEntriesPerGroup + 1) == 0 && group < groups) {
            m_pPrizeIds[group++] = field;
            continue;
        }
        Entry& e = m_pEntries[entry++];
        // Application name, level, rank, user name, score.
        CStrWChar parts[5];
        int from = 0;
        for (int i = 0; i < 5; ++i) {
            int to = i < 4 ? CStrUtil::Find(field, '~', from) : -1;
            if (to < 0) to = field.GetLength();
            CStrUtil::Substring(parts[i], field, from, to);
            from = to < field.GetLength() ? to + 1 : to;
        }
        e.appName = parts[0];
        e.level = CStrUtil::ParseInt(parts[1], 0);
        e.rank = CStrUtil::ParseInt(parts[2], 0);
        e.userName = parts[3];
        e.score = CStrUtil::ParseInt(parts[4], 0);
    }
    m_entryCount = entries;
    m_groupCount = groups;
    m_result = 1;
    return m_lastError;
}

const NetHighscore::Entry* NetHighscore::at(int entry) {
    if (!m_result) {
        setLastError(NET_ERROR_NO_RESULT);
        return nullptr;
    }
    if (entry < 0 || entry >= m_entryCount) {
        setLastError(NET_ERROR_BAD_ARGUMENT);
        return nullptr;
    }
    return &m_pEntries[entry];
}

int NetHighscore::getScore(int entry) {
    const Entry* e = at(entry);
    return e ? e->score : m_lastError;
}
int NetHighscore::getRank(int entry) {
    const Entry* e = at(entry);
    return e ? e->rank : m_lastError;
}
int NetHighscore::getLevel(int entry) {
    const Entry* e = at(entry);
    return e ? e->level : m_lastError;
}
CStrWChar NetHighscore::getAppName(int entry) {
    const Entry* e = at(entry);
    return e ? e->appName : CStrWChar();
}
CStrWChar NetHighscore::getUsername(int entry) {
    const Entry* e = at(entry);
    return e ? e->userName : CStrWChar();
}
CStrWChar NetHighscore::getPrizeID(int group) {
    if (!m_result) return strSetLastError(NET_ERROR_NO_RESULT);
    if (group < 0 || group >= m_groupCount) return strSetLastError(NET_ERROR_BAD_ARGUMENT);
    return m_pPrizeIds[group];
}

int NetHighscore::parseTourFormatPrizeID(const CStrWChar& prizeId, int& a, int& b, int& c, int& d) {
    int* out[4] = {&a, &b, &c, &d};
    int from = 0;
    for (int i = 0; i < 4; ++i) {
        if (from > prizeId.GetLength() || (i > 0 && from == prizeId.GetLength())) return NET_ERROR_BAD_ARGUMENT;
        int to = CStrUtil::Find(prizeId, '~', from);
        if (to < 0) to = prizeId.GetLength();
        CStrWChar field;
        CStrUtil::Substring(field, prizeId, from, to);
        *out[i] = CStrUtil::ParseInt(field, 0);
        from = to + 1;
    }
    return 0;
}

// --- ranks ---

NetRank::NetRank() : NetRank(CVelmornet::GetApplicationID()) {}

NetRank::NetRank(const CStrWChar& applicationId) : m_result(0), m_pLevels(nullptr), m_pRanks(nullptr), m_count(0) {
    m_applicationId = applicationId;
    SetScript(NETRANK_PHP);
}

NetRank::~NetRank() {
    delete[] m_pLevels;
    delete[] m_pRanks;
}

int NetRank::submit(bool rankScore, int count, const int* levelIds, const int* scores) {
    m_result = 0;
    CStrWChar parts = makePostArgument(RANKSCORE, rankScore ? "1" : "0");
    const bool given = count > 0 && levelIds && scores;
    appendPostArgument(parts, LEVELID, given ? List(count, levelIds, Same) : CStrWChar());
    parts.Concatenate(CStrUtil::GetWcs(
        makePostArgument(SCORE, given ? List(count, scores, [](int v) { return v <= 0 ? 1 : v; }) : CStrWChar())));
    post(parts);
    return m_lastError;
}

int NetRank::processTransactionResult() {
    delete[] m_pLevels;
    delete[] m_pRanks;
    m_pLevels = m_pRanks = nullptr;
    m_count = 0;
    m_result = 0;
    const CStrWChar text = Payload(*this);
    const int entries = CountChar(text, '|');
    int pos = CStrUtil::Find(text, '|', 0);
    CStrUtil::Substring(m_prizeId, text, 0, pos < 0 ? text.GetLength() : pos);
    if (entries > 0) {
        m_pLevels = new (std::nothrow) int32_t[entries];
        m_pRanks = new (std::nothrow) int32_t[entries];
        if (!m_pLevels || !m_pRanks) return setLastError(NET_ERROR_NO_MEMORY);
    }
    for (int i = 0; i < entries; ++i) {
        int end = CStrUtil::Find(text, '|', pos + 1);
        if (end < 0) end = text.GetLength();
        CStrWChar field;
        CStrUtil::Substring(field, text, pos + 1, end);
        m_pLevels[i] = CStrUtil::ParseInt(field, 0);
        const int tilde = CStrUtil::Find(field, '~', 0);
        m_pRanks[i] = tilde < 0 ? 0 : CStrUtil::ParseInt(field, tilde + 1);
        pos = end;
    }
    m_count = entries;
    m_result = 1;
    return m_lastError;
}

int NetRank::getRank(int entry) {
    if (!m_result) return setLastError(NET_ERROR_NO_RESULT);
    if (entry < 0 || entry >= m_count) return setLastError(NET_ERROR_BAD_ARGUMENT);
    return m_pRanks[entry];
}

int NetRank::getLevel(int entry) {
    if (!m_result) return setLastError(NET_ERROR_NO_RESULT);
    if (entry < 0 || entry >= m_count) return setLastError(NET_ERROR_BAD_ARGUMENT);
    return m_pLevels[entry];
}

CStrWChar NetRank::getPrizeID() {
    if (!m_result) return strSetLastError(NET_ERROR_NO_RESULT);
    return m_prizeId;
}
