/*
 * Queues scores for submission in a single packet, asks for score tables and reads the tables that
 * come back. AddScore only appends to m_pQueue; SubmitScores sends the whole queue and leaves it
 * in place, so entries stay until FreeScores runs. Received tables live in CNetHighscoreData,
 * which owns the score and name arrays and finds a table by its id, not its position.
 */
#include "net/packet/CNetHighscore.h"

#include "platform/core/np_memory.h"
#include "platform/text/CUtf.h"

#include <climits>
#include <cstring>
#include <new>

namespace {

// The smallest entry of a table on the wire: a score and an empty name.
const uint32_t kMinEntryBytes = 4 + 2;
const uint32_t kMinTableBytes = 2;
const char kNoName[] = "xxx";

// Two length bytes plus the encoded text; a null text counts as an empty one and takes 2. The
// result must equal what WriteJMUtf writes, or EndPayload rejects the payload.
uint32_t JMUtfSize(const char* text) {
    return 2 + CUtf::GetUtfLen(text ? text : "", text ? static_cast<unsigned>(std::strlen(text)) : 0);
}

}  // namespace

CNetHighscoreData::~CNetHighscoreData() {
    for (int t = 0; t < m_tableCount; ++t) {
        Table& table = m_pTables[t];
        // Parse can stop halfway, so a table may have no name array or hold null names; the loop
        // is skipped when the array is absent.
        for (int e = 0; table.names && e < table.count; ++e) np_free(table.names[e]);
        np_free(table.names);
        np_free(table.scores);
    }
    np_free(m_pTables);
}

int CNetHighscoreData::GetTableID(int position) const {
    if (position < 0 || position >= GetTableCount()) return -1;
    return m_pTables[position].id;
}

// When two tables carry the same id, the first one is found.
int CNetHighscoreData::FindTable(int id) const {
    for (int t = 0; t < GetTableCount(); ++t)
        if (m_pTables[t].id == id) return t;
    return -1;
}

const int32_t* CNetHighscoreData::GetScores(int id) const {
    const int t = FindTable(id);
    return t < 0 ? nullptr : m_pTables[t].scores;
}

char* const* CNetHighscoreData::GetNames(int id) const {
    const int t = FindTable(id);
    return t < 0 ? nullptr : m_pTables[t].names;
}

int CNetHighscoreData::GetTableSize(int id) const {
    const int t = FindTable(id);
    if (t < 0) return -1;
    const Table& table = m_pTables[t];
    // Unused slots at the end hold the worst possible score for the sort order. A descending table
    // with 90, 70, INT32_MIN, INT32_MIN has a count of 4 but a size of 2.
    const int32_t sentinel = IsDescending(id) ? INT32_MIN : INT32_MAX;
    for (int e = 0; e < table.count; ++e)
        if (table.scores[e] == sentinel) return e;
    return table.count;
}

int CNetHighscoreData::Parse(CInputStream& in) {
    const uint8_t count = in.ReadUInt8();
    // Each table needs at least its id and entry count, so a count of 3 is refused with fewer than
    // 6 bytes left.
    if (in.HasError() || count * kMinTableBytes > in.Available()) return HNET_ERROR_MALFORMED;
    if (count == 0) return HNET_OK;
    m_pTables = static_cast<Table*>(np_malloc(static_cast<int>(count * sizeof(Table))));
    if (!m_pTables) return HNET_ERROR_MEMORY;
    // All tables are constructed before m_tableCount is set, so the destructor finds valid ones
    // even if reading the first table fails.
    for (int t = 0; t < count; ++t) new (&m_pTables[t]) Table();
    m_tableCount = count;
    for (int t = 0; t < count; ++t) {
        Table& table = m_pTables[t];
        table.id = in.ReadUInt8();
        const uint8_t entries = in.ReadUInt8();
        if (in.HasError() || entries * kMinEntryBytes > in.Available()) return HNET_ERROR_MALFORMED;
        if (entries == 0) continue;
        table.scores = static_cast<int32_t*>(np_malloc(static_cast<int>(entries * sizeof(int32_t))));
        table.names = static_cast<char**>(np_malloc(static_cast<int>(entries * sizeof(char*))));
        // When just one allocation succeeds, its pointer is already in the table and the
        // destructor frees it.
        if (!table.scores || !table.names) return HNET_ERROR_MEMORY;
        // The names are cleared before count is set, so that after a failed read the destructor
        // does not meet uninitialised pointers.
        std::memset(table.names, 0, entries * sizeof(char*));
        table.count = entries;
        for (int e = 0; e < entries; ++e) {
            table.scores[e] = in.ReadInt32();
            // A name of length 0 succeeds and leaves a null pointer, so users of GetNames must
            // expect null entries.
            const int result = CHNetUtil::ParseJMUTFBlock(table.names[e], in);
            if (result != HNET_OK) return result;
        }
    }
    return HNET_OK;
}

CNetHighscore::~CNetHighscore() { FreeScores(); }

CNetData* CNetHighscore::CreateDataInstance() { return new (std::nothrow) CNetHighscoreData(); }

int CNetHighscore::ParseResponseData(CInputStream& in) {
    CNetHighscoreData* data = static_cast<CNetHighscoreData*>(m_pData);
    switch (m_responseType) {
        // The answer to a submission has to be empty, and a table reply must end right after its
        // last entry; extra bytes make either one malformed.
        case VMP_RESPONSE_HIGHSCORE_SUBMITTED: return Finish(in, true);
        case VMP_RESPONSE_HIGHSCORE_TABLES: {
            const int result = data->Parse(in);
            return result != HNET_OK ? result : Finish(in, true);
        }
        default: return ParseOtherData(data->m_otherData, in);
    }
}

int CNetHighscore::QueryServer(int tableId) {
    if (!CanSendRequest()) return HNET_BUSY;
    ResetForNextRequest(1);
    CArrayOutputStream out;
    if (BeginPayload(out, 1) != HNET_OK) return m_error;
    out.WriteUInt8(static_cast<uint8_t>(tableId));
    return EndPayload(out, VMP_REQUEST_HIGHSCORE_QUERY, VMP_RESPONSE_HIGHSCORE_TABLES);
}

int CNetHighscore::AddScore(int tableId, const char* name, int score, const char* extra) {
    // Refusing while a request runs keeps the queue from growing under a submission already on its
    // way.
    if (!CanSendRequest()) return HNET_BUSY;
    if (tableId == 0) return HNET_ERROR_ARGUMENT;
    CNetHighscoreSubmission* entry = new (std::nothrow) CNetHighscoreSubmission();
    if (!entry) return HNET_ERROR_MEMORY;
    entry->tableId = static_cast<uint8_t>(tableId);
    entry->name = (name && name[0]) ? name : kNoName;
    entry->score = score;
    entry->extra = extra;
    // Walking the links themselves needs no special case for an empty queue, and appending at the
    // end keeps the order in which scores were added.
    CNetHighscoreSubmission** tail = &m_pQueue;
    while (*tail) tail = &(*tail)->next;
    *tail = entry;
    return HNET_OK;
}

void CNetHighscore::FreeScores() {
    while (m_pQueue) {
        // The link is read before the entry that holds it is deleted.
        CNetHighscoreSubmission* next = m_pQueue->next;
        delete m_pQueue;
        m_pQueue = next;
    }
}

int CNetHighscore::GetQueuedCount() const {
    int n = 0;
    for (const CNetHighscoreSubmission* e = m_pQueue; e; e = e->next) ++n;
    return n;
}

int CNetHighscore::SubmitScores() {
    if (!CanSendRequest()) return HNET_BUSY;
    const int count = GetQueuedCount();
    if (count == 0) return HNET_ERROR_NOTHING_TO_SUBMIT;
    // The count travels in one byte.
    if (count > 0xFF) return HNET_ERROR_ARGUMENT;
    // The checks come first, so a refused call leaves the previous response and error untouched.
    ResetForNextRequest(1);
    // One byte for the count, then the entries. A single entry with the name "Al" and no extra
    // text adds 1 + 4 + 4 + 2 = 11, which makes 12 in total.
    uint32_t length = 1;
    for (const CNetHighscoreSubmission* e = m_pQueue; e; e = e->next)
        length += 1 + 4 + JMUtfSize(e->name) + JMUtfSize(e->extra);
    CArrayOutputStream out;
    if (BeginPayload(out, length) != HNET_OK) return m_error;
    out.WriteUInt8(static_cast<uint8_t>(count));
    // The fields follow the order and sizes summed above; a field added here must be added there
    // as well.
    for (const CNetHighscoreSubmission* e = m_pQueue; e; e = e->next) {
        out.WriteUInt8(e->tableId);
        out.WriteInt32(e->score);
        out.WriteJMUtf(e->name);
        out.WriteJMUtf(e->extra ? e->extra : "");
    }
    return EndPayload(out, VMP_REQUEST_HIGHSCORE_SUBMIT, VMP_RESPONSE_HIGHSCORE_SUBMITTED);
}
