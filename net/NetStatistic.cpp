#include "net/NetStatistic.h"

#include "net/File.h"
#include "net/SharedStore.h"
#include "net/formats/JSON.h"

#include "platform/core/CApplet.h"
#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/core/CHandleFactory.h"
#include "platform/core/ICCore.h"
#include "platform/io/CByteBuffer.h"
#include "platform/io/CFileUtil.h"
#include "platform/io/ICFile.h"
#include "platform/io/ICFileMgr.h"
#include "platform/resource/CAppInfo.h"
#include "platform/text/CStrUtil.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const char kCleanEnd[] = "|ssecs~";
const char kStart[] = "|start~";

// The index of the last occurrence of needle, or -1.
int LastIndexOf(const CStrWChar& text, const char* needle) {
    int last = -1;
    for (int at = CStrUtil::Find(text, needle, 0); at >= 0; at = CStrUtil::Find(text, needle, at + 1)) last = at;
    return last;
}

}  // namespace

// --- files ---

int ReadUTF8File(const char* path, CStrWChar& text) {
    CByteBuffer bytes;
    int size = 0;
    const int result = readFile(CStrWChar(path), bytes, size);
    text = "";
    if (result == 0 && size > 0) DecodeUtf8(bytes.Begin(), size, text);
    if (!text.GetBuffer()) text = "";
    return result;
}

int WriteUTF8File(const char* path, const char* text, int count) {
    CByteBuffer utf8;
    const int n = CStrUtil::WcsToUtf8(text, count, utf8);
    return writeFile(CStrWChar(path), utf8.Begin(), n);
}

// --- timers ---

void NetStatistic::Timer::Start() {
    if (!m_running) m_start = SystemUtility::getTimeSeconds();
    m_running = 1;
}

void NetStatistic::Timer::Stop() {
    if (m_running) m_accumulated += SystemUtility::getTimeSeconds() - m_start;
    m_running = 0;
}

int NetStatistic::Timer::GetTimer() const {
    return m_accumulated + (m_running ? SystemUtility::getTimeSeconds() - m_start : 0);
}

// --- the reporter ---

NetStatistic::NetStatistic()
    : CSingleton(SINGLETON_NET_STATISTIC), m_gameplayCounter(0), m_pFocusListener(nullptr), m_uploadedLength(0),
      m_buffer(1024), m_caching(0), m_trimmedEnd(0), m_keptLength(0) {
    m_url.Concatenate(STATISTICS_SCRIPT);
    m_runTimer.Start();
    m_filePath = getApplicationDataPath() + STATISTICS_FILENAME;
}

NetStatistic::~NetStatistic() {
    delete m_pFocusListener;
    m_pFocusListener = nullptr;
}

NetStatistic* NetStatistic::getInstance() {
    if (CSingleton* entry = CSingleton::GetFromSingletonTable(SINGLETON_NET_STATISTIC))
        return static_cast<NetStatistic*>(entry);
    return new NetStatistic();
}

int NetStatistic::initialize() {
    NetStatistic* self = getInstance();
    return self ? self->doInitialize() : 0;
}

void NetStatistic::destroy() {
    NetStatistic* self = getInstance();
    if (!self) return;
    self->doDestroy();
    delete self;
}

int NetStatistic::doInitialize() {
    const bool exists = fileExists(m_filePath);
    const unsigned char caching = m_caching;
    m_caching = 1;
    if (exists) {
        CStrWChar text;
        if (ReadUTF8File(CStrUtil::GetWcs(m_filePath), text) == 0) {
            const int clean = LastIndexOf(text, kCleanEnd);
            if (clean < 0 || clean < LastIndexOf(text, kStart)) addStatistic("crash", "");
        }
    } else {
        addStatistic("plt", "android");
        addStatistic("pid", SystemUtility::getPID());
        addStatistic("mobid", SystemUtility::getMobileID());
        addStatistic("install", 0);
    }
    addStatistic("start", "");
    setCachingEnable(caching);

    delete m_pFocusListener;
    m_pFocusListener =
        new CEventListener(CHandleFactory::GetNewHandle(), this, &NetStatistic::eventHandler, kListenerPriority);
    if (!m_pFocusListener) return 0;
    const uint32_t events[] = {EVENT_FOCUS_LOST, EVENT_FOCUS_GAINED, 0};
    return m_pFocusListener->Register(events, kListenerPriority);
}

void NetStatistic::doDestroy() {
    delete m_pFocusListener;
    m_pFocusListener = nullptr;
    const int gameplay = m_gameplayTimer.GetTimer();
    const unsigned char caching = m_caching;
    m_caching = 1;
    if (gameplay != 0) addStatistic("csecs", gameplay);
    addStatistic("ssecs", m_runTimer.GetTimer());
    setCachingEnable(caching);
}

unsigned char NetStatistic::eventHandler(CEvent* event, CEventListener* listener) {
    if (!event || !listener || !listener->m_pContext) return 0;
    NetStatistic* self = static_cast<NetStatistic*>(listener->m_pContext);
    if (event->m_eventId == EVENT_FOCUS_LOST) {
        self->m_runTimer.Stop();
        if (self->m_gameplayCounter != 0) self->m_gameplayTimer.Stop();
        return 1;
    }
    if (event->m_eventId == EVENT_FOCUS_GAINED) {
        self->m_runTimer.Start();
        if (self->m_gameplayCounter != 0) self->m_gameplayTimer.Start();
        return 1;
    }
    return 0;
}

void NetStatistic::enterGameplay() {
    if (m_gameplayCounter++ == 0) m_gameplayTimer.Start();
}

void NetStatistic::leaveGameplay() {
    if (m_gameplayCounter == 1) m_gameplayTimer.Stop();
    if (m_gameplayCounter > 0) --m_gameplayCounter;
}

int NetStatistic::addStatistic(const CStrWChar& key, const CStrWChar& value) {
    m_buffer << '|' << key << '~' << value << '~' << static_cast<unsigned>(SystemUtility::getTimeSeconds());
    if (m_caching && m_buffer.Length() < kCacheFlushLength) return 0;
    return flushStatistics();
}

int NetStatistic::addStatistic(const CStrWChar& key, int value) { return addStatistic(key, decimalValue(value)); }

int NetStatistic::setCachingEnable(unsigned char enable) {
    const unsigned char was = m_caching;
    m_caching = enable;
    if (was && !enable) return flushStatistics();
    return 0;
}

int NetStatistic::flushStatistics() {
    if (m_buffer.Length() == 0) return 0;
    File file;
    int result = file.open(m_filePath, File::MODE_APPEND);
    if (result == FILE_ERROR_OPEN) result = file.open(m_filePath, File::MODE_CREATE);
    if (result != 0) return setLastError(result);
    CByteBuffer utf8;
    const int n = CStrUtil::WcsToUtf8(m_buffer.Begin(), m_buffer.Length(), utf8);
    result = file.append(utf8.Begin(), n);
    file.close();
    if (result != 0) return setLastError(result);
    m_buffer.Clear();
    return 0;
}

int NetStatistic::submit(bool music, bool sound) { return submit(CVelmornet::GetApplicationID(), music, sound); }

int NetStatistic::submit(const CStrWChar& applicationId, bool music, bool sound) {
    m_applicationId = applicationId;
    const unsigned char caching = m_caching;
    m_caching = 1;
    int result = addStatistic("music", music ? 1 : 0);
    if (result != 0) {
        setCachingEnable(caching);
        return setLastError(result);
    }
    result = addStatistic("sound", sound ? 1 : 0);
    // Records the flush could not write stay in the buffer for the next one.
    setCachingEnable(caching);
    if (result != 0) return setLastError(result);
    CByteBuffer part;
    int32_t partLength = 0;
    NetBodyWriter writer(part, partLength);
    NetStatisticsUpload upload;
    const int appended = appendPOSTElement(writer, upload);
    if (appended < 0) return setLastError(NET_ERROR_NO_MEMORY);
    if (appended == 0) return m_lastError;
    postBody(CStrWChar(""), part.Begin(), partLength);
    // The reporter's own parts are its records: its upload is the one it posted.
    m_statistics.Clear();
    if (m_lastError == 0) {
        m_statistics.end = upload.end;
        m_statistics.length = upload.length;
        m_statistics.unsent.Swap(upload.unsent);
        m_statistics.unsentLength = upload.unsentLength;
    }
    m_uploadedLength = m_statistics.length;
    return 0;
}

namespace {

// The percent-escape of every byte as escapeString writes it, four bytes an
// entry so that one store writes it whatever its length; a length of 0 where
// escapeString refuses the byte (0x80 and above), and for NUL, which the text of
// a record cannot hold. Bytes that stay as they are are marked plain.
struct EscapeTable {
    unsigned char text[256][4];
    unsigned char length[256];
    unsigned char plain[256];
    EscapeTable() {
        static const char kHex[] = "0123456789abcdef";
        for (int c = 0; c < 256; ++c) {
            const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                    (c != 0 && std::strchr("-_.!~*'()", c) != nullptr);
            text[c][0] = text[c][1] = text[c][2] = text[c][3] = 0;
            plain[c] = 0;
            if (c == 0 || c >= 0x80) {
                length[c] = 0;
            } else if (unreserved) {
                text[c][0] = static_cast<unsigned char>(c);
                length[c] = 1;
                plain[c] = 1;
            } else {
                text[c][0] = '%';
                text[c][1] = static_cast<unsigned char>(kHex[c >> 4]);
                text[c][2] = static_cast<unsigned char>(kHex[c & 15]);
                length[c] = 3;
            }
        }
    }
};

const EscapeTable kEscape;

// The file is looked at a block at a time: a mask with bit k set where byte k of
// the block stays as it is.
#if defined(__SSE2__)
constexpr int kBlock = 32;

// The bytes of x from lo to hi: moved by 0x80 - lo, those are the lowest signed
// values, the only ones below -128 plus the range's length.
inline __m128i InRange(__m128i x, int lo, int hi) {
    const __m128i moved = _mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(0x80 - lo)));
    return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + hi - lo + 1)));
}

// The unreserved bytes: letters of either case (bit 5 set makes a capital small
// and nothing else a letter), "-" to "9" but "/", "'" to "*", "!", "_" and "~".
inline uint32_t PlainMask16(const unsigned char* p) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i m = InRange(_mm_or_si128(x, _mm_set1_epi8(0x20)), 'a', 'z');
    m = _mm_or_si128(m, _mm_andnot_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('/')), InRange(x, '-', '9')));
    m = _mm_or_si128(m, InRange(x, '\'', '*'));
    m = _mm_or_si128(m, _mm_cmpeq_epi8(x, _mm_set1_epi8('!')));
    m = _mm_or_si128(m, _mm_cmpeq_epi8(x, _mm_set1_epi8('_')));
    m = _mm_or_si128(m, _mm_cmpeq_epi8(x, _mm_set1_epi8('~')));
    return static_cast<uint32_t>(_mm_movemask_epi8(m));
}

inline uint32_t PlainMask(const unsigned char* p) { return PlainMask16(p) | PlainMask16(p + 16) << 16; }
#else
constexpr int kBlock = 8;

inline uint32_t PlainMask(const unsigned char* p) {
    const unsigned char* plain = kEscape.plain;
    return static_cast<uint32_t>(plain[p[0]] | plain[p[1]] << 1 | plain[p[2]] << 2 | plain[p[3]] << 3 |
                                 plain[p[4]] << 4 | plain[p[5]] << 5 | plain[p[6]] << 6 | plain[p[7]] << 7);
}
#endif

constexpr uint32_t kAllPlain = kBlock == 32 ? 0xFFFFFFFFu : (1u << kBlock) - 1;

}  // namespace

int NetStatistic::appendPOSTElement(NetBodyWriter& body, NetStatisticsUpload& upload) {
    flushStatistics();
    upload.Clear();
    int size = 0;
    // The read buffer stays with the reporter: every request reads the whole file.
    const int result = readFile(m_filePath, m_readBuffer, size);
    if (result != 0) {
        setLastError(result);
        return 0;
    }
    if (size <= 0) return 0;
    const unsigned char* file = m_readBuffer.Begin();

    const int start = body.Length();
    if (!body.Part(DATA, CStrWChar(""))) return -1;
    // Three bytes at most per byte, and one more for the last four-byte store.
    const int64_t worst = static_cast<int64_t>(size) * 3 + 1;
    unsigned char* out = worst <= 0x7FFFFFFF ? body.Room(static_cast<int>(worst)) : nullptr;
    if (!out) {
        body.Truncate(start);
        return -1;
    }
    // The records kept back are at most the whole file.
    auto roomForUnsent = [&]() {
        if (upload.unsent.Capacity() < size) upload.unsent.Reserve(size, upload.unsentLength);
        return upload.unsent.Capacity() >= size;
    };

    // One pass over the file's bytes, record by record: a record that cannot be
    // escaped (a character of 0x80 or above, or bytes that are not text) stays
    // behind in the file instead of taking the others with it.
    //
    // A block is stored whole where it goes, and each byte of it that does not
    // stay as it is is written over it with the block's rest stored after it.
    // These stores reach at most a block past what has been written, never past
    // the room (three bytes a byte) while two blocks of the file are left; so do
    // the block's loads (one block past it at most). The last bytes go one by one.
    unsigned char* w = out;
    unsigned char* recordOut = w;
    int recordBegin = 0;
    int i = 0;
    while (i < size) {
        if (size - i >= 2 * kBlock) {
            const unsigned char* p = file + i;
            uint32_t special = ~PlainMask(p) & kAllPlain;
            std::memcpy(w, p, kBlock);
            if (special == 0) {
                w += kBlock;
                i += kBlock;
                continue;
            }
            int at = 0;
            bool refused = false;
            do {
                const int k = __builtin_ctz(special);
                std::memcpy(w, p + at, kBlock);
                w += k - at;
                const unsigned char c = p[k];
                if (c == '|' && i + k > recordBegin) {
                    recordBegin = i + k;
                    recordOut = w;
                }
                const int n = kEscape.length[c];
                if (n == 0) {
                    i += k;
                    refused = true;
                    break;
                }
                std::memcpy(w, kEscape.text[c], 4);
                w += n;
                at = k + 1;
                special &= special - 1;
            } while (special != 0);
            if (!refused) {
                std::memcpy(w, p + at, kBlock);
                w += kBlock - at;
                i += kBlock;
                continue;
            }
        } else {
            const unsigned char c = file[i];
            if (c == '|' && i > recordBegin) {
                recordBegin = i;
                recordOut = w;
            }
            const int n = kEscape.length[c];
            if (n != 0) {
                std::memcpy(w, kEscape.text[c], 4);
                w += n;
                ++i;
                continue;
            }
        }
        // file[i] cannot be sent: back to the record's start; the record up to
        // the next "|" is kept.
        w = recordOut;
        int end = i + 1;
        while (end < size && file[end] != '|') ++end;
        if (!roomForUnsent()) {
            body.Truncate(start);
            upload.Clear();
            return -1;
        }
        std::memcpy(upload.unsent.Begin() + upload.unsentLength, file + recordBegin,
                    static_cast<size_t>(end - recordBegin));
        upload.unsentLength += end - recordBegin;
        i = end;
    }

    const int written = static_cast<int>(w - out);
    if (written == 0) {
        // Nothing to send: an upload of nothing must trim nothing.
        body.Truncate(start);
        upload.Clear();
        return 0;
    }
    body.Commit(written);
    const int fresh = size > m_keptLength ? size - m_keptLength : 0;
    upload.end = m_trimmedEnd + fresh;
    upload.length = size;
    return body.Length() - start;
}

CStrWChar NetStatistic::getPOSTElement() {
    CByteBuffer part;
    int32_t length = 0;
    NetBodyWriter writer(part, length);
    m_statistics.Clear();
    const int appended = appendPOSTElement(writer, m_statistics);
    m_uploadedLength = m_statistics.length;
    if (appended <= 0 || !writer.Room(1)) return CStrWChar();
    // The escaped part is ASCII: its bytes are its characters.
    part.Begin()[length] = 0;
    return CStrWChar(reinterpret_cast<const char*>(part.Begin()));
}

int NetStatistic::setTransactionComplete() {
    m_uploadedLength = 0;
    return setTransactionComplete(m_statistics);
}

int NetStatistic::setTransactionComplete(NetStatisticsUpload& upload) {
    const int64_t end = upload.end;
    CByteBuffer keep;
    keep.Swap(upload.unsent);
    const int keepLength = upload.unsentLength;
    upload.Clear();
    // Nothing carried, or a later upload that carried more has trimmed already.
    if (end < 0 || end <= m_trimmedEnd) return 0;

    ICFileMgr* mgr = ICFileMgr::GetInstance();
    const char* path = CStrUtil::GetWcs(m_filePath);
    const int size = mgr && fileExists(m_filePath) ? mgr->Size(path) : 0;
    // The file's bytes up to here are the kept records and those this upload sent.
    const int64_t cut = static_cast<int64_t>(m_keptLength) + (end - m_trimmedEnd);
    int result = 0;
    if (size > cut) {
        // The records added while the request was in flight.
        const int rest = size - static_cast<int>(cut);
        CByteBuffer content(keepLength + rest);
        if (content.Capacity() < keepLength + rest) return FILE_ERROR_SPACE;
        if (keepLength > 0) std::memcpy(content.Begin(), keep.Begin(), static_cast<size_t>(keepLength));
        ICFile* file = mgr->Open(path, ICFileMgr::FILE_ACCESS_READ);
        bool complete = false;
        if (file) {
            complete = file->Seek(static_cast<int>(cut), ICFile::FILE_SEEK_SET) &&
                       file->Read(content.Begin() + keepLength, rest) == rest;
            mgr->Close(file);
        }
        // Without them the file is left whole: sending records twice loses none.
        if (!complete) return FILE_ERROR_OPEN;
        result = writeFile(m_filePath, content.Begin(), keepLength + rest);
    } else {
        result = writeFile(m_filePath, keep.Begin(), keepLength);
    }
    if (result == 0) {
        m_trimmedEnd = end;
        m_keptLength = keepLength;
    }
    return result;
}

int NetStatistic::processTransactionResult() {
    const int result = setTransactionComplete();
    if (result != 0) setLastError(result);
    return result;
}

// --- version changes ---

int UpdateValue(JSON::CValue& object, const char* name, const CStrWChar& text) {
    JSON::CObject* members = object.GetObject();
    if (!members) return 0;
    const int index = JSON::Find(*members, name, 0);
    const char* value = CStrUtil::GetWcs(text);
    if (index < 0) {
        JSON::CValue member;
        member.SetString(value);
        JSON::PushBack(*members, member, name);
        return 1;
    }
    JSON::CValue* member = members->GetValue(index);
    if (member->GetType() == JSON::CValue::TYPE_STRING && std::strcmp(member->GetString(), value) == 0) return 0;
    member->SetString(value);
    return 1;
}

void NetStatistic::checkChangedParameters() {
    CStrWChar buildTag, appVersion, platformVersion;
    if (CAppInfo* info = CAppInfo::GetInstance()) buildTag = info->GetBuildTag();
    appVersion = CStrWChar(CApplet::sm_versionMajor) + "." + CApplet::sm_versionMinor + "." + CApplet::sm_versionMicro;
    if (CApplet::m_pCore) platformVersion = CApplet::m_pCore->GetPlatformVersion();

    CStrWChar path;
    CFileUtil::GetApplicationDataPathForFile(path, STATISTICS_VERSIONS_FILENAME);
    bool buildChanged = true, platformChanged = true, appChanged = true;
    bool written = false;
    CStrWChar text;
    JSON::CValue root;
    if (ReadUTF8File(CStrUtil::GetWcs(path), text) == 0 &&
        JSON::Decode(CStrUtil::GetWcs(text), text.GetLength(), root) &&
        root.GetType() == JSON::CValue::TYPE_OBJECT) {
        buildChanged = UpdateValue(root, "buildtag", buildTag) != 0;
        platformChanged = UpdateValue(root, "platformversion", platformVersion) != 0;
        appChanged = UpdateValue(root, "appversion", appVersion) != 0;
        if (!buildChanged && !platformChanged && !appChanged) return;
        CStrWChar encoded;
        if (JSON::Encode(root, encoded)) {
            WriteUTF8File(CStrUtil::GetWcs(path), CStrUtil::GetWcs(encoded), encoded.GetLength());
            written = true;
        }
    }
    if (!written) {
        buildChanged = platformChanged = appChanged = true;
        JSON::CWriter writer;
        writer.EnterObject(nullptr);
        writer.AppendString(CStrUtil::GetWcs(buildTag), "buildtag");
        writer.AppendString(CStrUtil::GetWcs(appVersion), "appversion");
        writer.AppendString(CStrUtil::GetWcs(platformVersion), "platformversion");
        writer.LeaveObject();
        WriteUTF8File(CStrUtil::GetWcs(path), writer.GetResult(), writer.GetResultLength());
    }
    if (buildChanged) addStatistic("bldtag", buildTag);
    if (platformChanged) addStatistic("pltver", platformVersion);
    if (appChanged) addStatistic("appver", appVersion);
}
