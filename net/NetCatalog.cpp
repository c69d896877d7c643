#include "net/NetCatalog.h"

#include "net/NetReplyText.h"
#include "net/SharedStore.h"

#include <new>

namespace {

// The shortest text of one catalogue item, dependent and trailer: an announced
// count is refused before anything is allocated when the reply cannot hold it.
const int kMinItem = static_cast<int>(sizeof("*s^*txt^~^*base^~~~~~~^^") - 1);
const int kMinDependent = static_cast<int>(sizeof("*dep^~^") - 1);
const int kMinTrailer = static_cast<int>(sizeof("*t^*txt^~~^*tmb^~~~^*avd^~~~^*shp^~~^^") - 1);

bool Fits(int count, int minimum, const NetReplyCursor& cursor) {
    return count >= 0 && static_cast<long long>(count) * minimum <= cursor.remaining();
}

// Field names joined by ",": the database script reads them as names only.
bool IsFieldList(const CStrWChar& fields) {
    for (int i = 0; i < fields.GetLength(); ++i) {
        const char c = fields.GetBuffer()[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == ',' || c == ' ' || c == '*';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// --- catalogue ---

NetCatalog::NetCatalog() : NetCatalog(CVelmornet::GetApplicationID()) {}

NetCatalog::NetCatalog(const CStrWChar& applicationId) : m_result(0), m_pItems(nullptr), m_count(0) {
    m_applicationId = applicationId;
    SetScript(NETCATALOG_PHP);
}

NetCatalog::~NetCatalog() { clear(); }

void NetCatalog::clear() {
    delete[] m_pItems;
    m_pItems = nullptr;
    m_count = 0;
    m_result = 0;
}

int NetCatalog::submit(int levelId, int days) {
    clear();
    CStrWChar parts = makePostArgument("lid", decimalValue(levelId));
    appendPostArgument(parts, CDAYS, decimalValue(days <= 0 ? 1 : days));
    post(parts);
    return m_lastError;
}

int NetCatalog::submitForSingleItem(int levelId, int uniqueId) {
    clear();
    CStrWChar parts = makePostArgument("lid", decimalValue(levelId));
    appendPostArgument(parts, CDAYS, "1");
    if (uniqueId >= 0) appendPostArgument(parts, UNIQUEID, decimalValue(uniqueId));
    post(parts);
    return m_lastError;
}

int NetCatalog::processTransactionResult() {
    clear();
    const CStrWChar text = getResultAsString().Trim();
    NetReplyCursor in(text);
    int count = 0;
    if (!in.number('~', count) || !Fits(count, kMinItem, in)) return m_lastError;
    Item* items = count ? new (std::nothrow) Item[count] : nullptr;
    if (count && !items) return setLastError(NET_ERROR_NO_MEMORY);
    int read = 0;
    for (; read < count; ++read) {
        Item& item = items[read];
        if (!in.expect("*s^") || !in.expect("*txt^") || !in.field('~', item.name) ||
            !in.field('^', item.description) || !in.expect("*base^") || !in.field('~', item.previewUrl) ||
            !in.field('~', item.assetUrl) || !in.number('~', item.typeId) || !in.number('~', item.uniqueId) ||
            !in.number('~', item.cost) || !in.number('~', item.available) || !in.number('^', item.dependentCount))
            break;
        if (!Fits(item.dependentCount, kMinDependent, in)) break;
        if (item.dependentCount) {
            item.dependents = new (std::nothrow) Dependent[item.dependentCount];
            if (!item.dependents) break;
        }
        int d = 0;
        while (d < item.dependentCount && in.expect("*dep^") && in.field('~', item.dependents[d].assetUrl) &&
               in.number('^', item.dependents[d].uniqueId))
            ++d;
        if (d < item.dependentCount || !in.expect("^")) break;
    }
    // Only a reply that holds every announced item counts.
    if (read < count) {
        delete[] items;
        return m_lastError;
    }
    m_pItems = items;
    m_count = count;
    m_result = 1;
    return m_lastError;
}

const NetCatalog::Item* NetCatalog::at(int item) {
    if (!m_result) {
        setLastError(NET_ERROR_NO_RESULT);
        return nullptr;
    }
    if (item < 0 || item >= m_count) {
        setLastError(NET_ERROR_BAD_ARGUMENT);
        return nullptr;
    }
    return &m_pItems[item];
}

CStrWChar NetCatalog::getName(int item) {
    const Item* i = at(item);
    return i ? i->name : CStrWChar();
}
CStrWChar NetCatalog::getDescription(int item) {
    const Item* i = at(item);
    return i ? i->description : CStrWChar();
}
CStrWChar NetCatalog::getPreviewURL(int item) {
    const Item* i = at(item);
    return i ? i->previewUrl : CStrWChar();
}
int NetCatalog::getTypeIdentifier(int item) {
    const Item* i = at(item);
    return i ? i->typeId : m_lastError;
}
int NetCatalog::getCost(int item) {
    const Item* i = at(item);
    return i ? i->cost : m_lastError;
}
int NetCatalog::isAvailable(int item) {
    const Item* i = at(item);
    return i ? (i->available == 1 ? 1 : 0) : m_lastError;
}
int NetCatalog::getCountStockItemDependents(int item) {
    const Item* i = at(item);
    return i ? i->dependentCount : m_lastError;
}
CStrWChar NetCatalog::getAssetURL(int item, int dependent) {
    const Item* i = at(item);
    if (!i) return CStrWChar();
    if (dependent == -1) return i->assetUrl;
    if (dependent < -1 || dependent >= i->dependentCount) return strSetLastError(NET_ERROR_BAD_ARGUMENT);
    return i->dependents[dependent].assetUrl;
}
int NetCatalog::getUniqueIdentifier(int item, int dependent) {
    const Item* i = at(item);
    if (!i) return m_lastError;
    if (dependent == -1) return i->uniqueId;
    if (dependent < -1 || dependent >= i->dependentCount) return setLastError(NET_ERROR_BAD_ARGUMENT);
    return i->dependents[dependent].uniqueId;
}

// --- database ---

NetDatabase::NetDatabase() : NetDatabase(CVelmornet::GetApplicationID()) {}

NetDatabase::NetDatabase(const CStrWChar& applicationId) : m_result(0), m_pRows(nullptr), m_count(0) {
    m_applicationId = applicationId;
    SetScript(NETDATABASE_PHP);
}

NetDatabase::~NetDatabase() { delete[] m_pRows; }

int NetDatabase::submit(int levelId, STATEMENT statement, const CStrWChar& fields, const CStrWChar& condition,
                        const CStrWChar& additional) {
    m_result = 0;
    if (!IsFieldList(fields)) return setLastError(NET_ERROR_BAD_ARGUMENT);
    CStrWChar parts = makePostArgument("lid", decimalValue(levelId));
    // The statement is a number the script maps to its own query; the texts are
    // values for that query, percent-escaped, and never a clause built here.
    appendPostArgument(parts, DATABASESTATEMENT, decimalValue(statement));
    if (fields.GetLength() > 0) appendPostArgument(parts, DATABASEFIELDS, escapedValue(fields));
    if (condition.GetLength() > 0) appendPostArgument(parts, DATABASECONDITION, escapedValue(condition));
    if (additional.GetLength() > 0) appendPostArgument(parts, DATABASEADDITIONAL, escapedValue(additional));
    post(parts);
    return 0;
}

int NetDatabase::processTransactionResult() {
    delete[] m_pRows;
    m_pRows = nullptr;
    m_count = 0;
    const CStrWChar text = getResultAsString().Trim();
    const int bar = CStrUtil::Find(text, '|', 0);
    const int announced = CStrUtil::ParseInt(text, 0);
    // Each row stands after a "|" of its own.
    const int segments = bar < 0 ? 0 : CountChar(text, '|');
    const int rows = announced < segments ? (announced < 0 ? 0 : announced) : segments;
    if (rows > 0) {
        m_pRows = new (std::nothrow) Row[rows];
        if (!m_pRows) {
            m_result = 1;
            return setLastError(NET_ERROR_NO_MEMORY);
        }
    }
    int pos = bar + 1;
    for (int r = 0; r < rows; ++r) {
        int end = CStrUtil::Find(text, '|', pos);
        if (end < 0) end = text.GetLength();
        CStrWChar segment;
        CStrUtil::Substring(segment, text, pos, end);
        pos = end + 1;
        Row& row = m_pRows[r];
        ++m_count;
        if (CStrUtil::Find(segment, '~', 0) < 0) {
            row.values[0] = CStrUtil::ParseInt(segment, 0);
            break;
        }
        // 8 integers, then 8 texts, all separated by "~".
        int from = 0;
        for (int f = 0; f < 2 * kColumns && from <= segment.GetLength(); ++f) {
            int to = CStrUtil::Find(segment, '~', from);
            if (to < 0) to = segment.GetLength();
            CStrWChar field;
            CStrUtil::Substring(field, segment, from, to);
            if (f < kColumns)
                row.values[f] = CStrUtil::ParseInt(field, 0);
            else
                row.texts[f - kColumns] = field;
            from = to + 1;
        }
    }
    m_result = 1;
    return m_lastError;
}

int NetDatabase::getIntValue(int row, int column) {
    if (!m_result) return setLastError(NET_ERROR_NO_RESULT);
    if (row < 0 || row >= m_count || column < 0 || column >= kColumns) return setLastError(NET_ERROR_BAD_ARGUMENT);
    return m_pRows[row].values[column];
}

CStrWChar NetDatabase::getStrValue(int row, int column) {
    if (!m_result) return strSetLastError(NET_ERROR_NO_RESULT);
    if (row < 0 || row >= m_count || column < 0 || column >= kColumns)
        return strSetLastError(NET_ERROR_BAD_ARGUMENT);
    return m_pRows[row].texts[column];
}

// --- promotions ---

NetPromote::NetPromote(const CStrWChar& version, bool supports2D, bool supports3D)
    : NetPromote(CVelmornet::GetApplicationID(), version, supports2D, supports3D) {}

NetPromote::NetPromote(const CStrWChar& applicationId, const CStrWChar& version, bool supports2D, bool supports3D)
    : m_version(version), m_supports2D(supports2D), m_supports3D(supports3D), m_result(0), m_pTrailers(nullptr),
      m_count(0) {
    m_applicationId = applicationId;
    SetScript(NETPROMOTE_PHP);
}

NetPromote::~NetPromote() { clear(); }

void NetPromote::clear() {
    delete[] m_pTrailers;
    m_pTrailers = nullptr;
    m_count = 0;
    m_result = 0;
}

int NetPromote::submit(const CStrWChar& handsetId, int screenWidth, int screenHeight, int trailers,
                       int excludedCount, const int* excludedIds, bool test) {
    clear();
    CStrWChar parts = makePostArgument(HANDSETID, escapedValue(handsetId));
    appendPostArgument(parts, SCREENX, decimalValue(screenWidth));
    appendPostArgument(parts, SCREENY, decimalValue(screenHeight));
    if (test) appendPostArgument(parts, "tst", "1");
    appendPostArgument(parts, CTRAILERS, decimalValue(trailers));
    if (excludedIds && excludedCount > 0) {
        CStrWChar ids;
        for (int i = 0; i < excludedCount; ++i) {
            if (i > 0) ids.Concatenate(",");
            ids.Concatenate(CStrUtil::GetWcs(decimalValue(excludedIds[i])));
        }
        appendPostArgument(parts, EXCLUDE, ids);
    }
    appendPostArgument(parts, CARRIER, decimalValue(SystemUtility::getCarrierID()));
    appendPostArgument(parts, SUPPORTS_2D, m_supports2D ? "1" : "0");
    appendPostArgument(parts, SUPPORTS_3D, m_supports3D ? "1" : "0");
    appendPostArgument(parts, PROMOTE_VERSION, escapedValue(m_version));
    post(parts);
    return m_lastError;
}

int NetPromote::processTransactionResult() {
    clear();
    const CStrWChar text = getResultAsString().Trim();
    if (text.GetLength() == 0) return setLastError(NET_ERROR_BAD_REPLY);
    NetReplyCursor in(text);
    int count = 0;
    if (!in.number('~', count) || !Fits(count, kMinTrailer, in)) return setLastError(NET_ERROR_BAD_REPLY);
    Trailer* trailers = count ? new (std::nothrow) Trailer[count] : nullptr;
    if (count && !trailers) return setLastError(NET_ERROR_NO_MEMORY);
    int read = 0;
    for (; read < count; ++read) {
        Trailer& t = trailers[read];
        if (!in.expect("*t^") || !in.expect("*txt^") || !in.field('~', t.name) ||
            !in.field('~', t.shortDescription) || !in.field('^', t.longDescription) || !in.expect("*tmb^") ||
            !in.field('~', t.thumbnailUrl) || !in.field('~', t.screenshots[0]) || !in.field('~', t.screenshots[1]) ||
            !in.field('^', t.screenshots[2]) || !in.expect("*avd^") || !in.field('~', t.visualAssetUrl) ||
            !in.number('~', t.playDuration) || !in.number('~', t.soundCount))
            break;
        if (t.soundCount < 0 || t.soundCount > kMaxSounds) break;
        bool ok = true;
        if (t.soundCount == 0) ok = in.skipPast('^');
        for (int s = 0; ok && s < t.soundCount; ++s) {
            Sound& sound = t.sounds[s];
            ok = in.field('~', sound.url) && in.number('~', sound.startOffset) &&
                 in.number(s + 1 < t.soundCount ? '~' : '^', sound.duration);
        }
        if (!ok || !in.expect("*shp^") || !in.field('~', t.itemId) || !in.number('~', t.classId) ||
            !in.number('^', t.trailerId) || !in.expect("^"))
            break;
    }
    if (read != count) {
        delete[] trailers;
        return setLastError(NET_ERROR_BAD_REPLY);
    }
    m_pTrailers = trailers;
    m_count = count;
    m_result = 1;
    return m_lastError;
}

const NetPromote::Trailer* NetPromote::at(int trailer) {
    if (!m_result) {
        setLastError(NET_ERROR_NO_RESULT);
        return nullptr;
    }
    if (trailer < 0 || trailer >= m_count) {
        setLastError(NET_ERROR_BAD_ARGUMENT);
        return nullptr;
    }
    return &m_pTrailers[trailer];
}

const NetPromote::Sound* NetPromote::sound(int trailer, int index) {
    const Trailer* t = at(trailer);
    if (!t) return nullptr;
    if (index < 0 || index >= t->soundCount) {
        setLastError(NET_ERROR_BAD_ARGUMENT);
        return nullptr;
    }
    return &t->sounds[index];
}

#define NETPROMOTE_TEXT(getter, member)            \
    CStrWChar NetPromote::getter(int trailer) {     \
        const Trailer* t = at(trailer);             \
        return t ? t->member : CStrWChar();         \
    }
#define NETPROMOTE_INT(getter, member)          \
    int NetPromote::getter(int trailer) {       \
        const Trailer* t = at(trailer);         \
        return t ? t->member : m_lastError;     \
    }
NETPROMOTE_TEXT(getName, name)
NETPROMOTE_TEXT(getShortDescription, shortDescription)
NETPROMOTE_TEXT(getLongDescription, longDescription)
NETPROMOTE_TEXT(getThumbnailURL, thumbnailUrl)
NETPROMOTE_TEXT(getVisualAssetURL, visualAssetUrl)
NETPROMOTE_TEXT(getItemID, itemId)
NETPROMOTE_INT(getVisualAssetPlayDuration, playDuration)
NETPROMOTE_INT(getClassID, classId)
NETPROMOTE_INT(getTrailerID, trailerId)
#undef NETPROMOTE_TEXT
#undef NETPROMOTE_INT

CStrWChar NetPromote::getScreenshotURL(int trailer, int index) {
    const Trailer* t = at(trailer);
    if (!t) return CStrWChar();
    if (index < 0 || index > 2) return strSetLastError(NET_ERROR_BAD_ARGUMENT);
    return t->screenshots[index];
}

int NetPromote::getNumberSounds(int trailer) {
    const Trailer* t = at(trailer);
    if (!t) return m_lastError;
    return t->soundCount > 1 ? 1 : t->soundCount;
}

CStrWChar NetPromote::getAudioAssetURL(int trailer, int index) {
    const Sound* s = sound(trailer, index);
    return s ? s->url : CStrWChar();
}
int NetPromote::getAudioAssetStartOffset(int trailer, int index) {
    const Sound* s = sound(trailer, index);
    return s ? s->startOffset : m_lastError;
}
int NetPromote::getAudioAssetDuration(int trailer, int index) {
    const Sound* s = sound(trailer, index);
    return s ? s->duration : m_lastError;
}
