/*
 * Parses lines of key/value text into a table of heap entries, each holding a hash of the name and
 * the value as text. Load empties the table, then passes each line through ReadLine, AddLine and
 * Add. Look-ups hash the requested name and scan the table in order; numbers and booleans are
 * converted on each read. CAppProperties chooses the source that fills its table.
 */
#include "platform/resource/CAppProperties.h"

#include "platform/resource/CBigFileReader.h"
#include "platform/io/CFileInputStream.h"
#include "platform/io/CFileUtil.h"
#include "platform/io/CInputStream.h"
#include "platform/core/CStringToKey.h"
#include "platform/io/ICFileMgr.h"
#include "platform/android/CStdUtil_Android.h"
#include "platform/core/np_memory.h"

#include <cstdlib>
#include <cstring>

struct CProperties::Entry {
    uint32_t key;
    CStrChar value;

    // Being noexcept, this may return null, and the new expression then yields null without
    // running the constructor. The null check in Add depends on that.
    static void* operator new(size_t size) noexcept { return np_malloc(static_cast<int>(size)); }
    static void operator delete(void* block) noexcept { np_free(block); }
};

namespace {
const unsigned char kLineFeed = 0x0A;
const unsigned kLineChunk = 128;
}  // namespace

CProperties::CProperties() : CClass(kClassId) {}

CProperties::~CProperties() { Destroy(); }

// The vector holds entry pointers as plain integers, so the entries must be deleted before its
// size is reset. Pointers obtained from GetStr dangle afterwards, and so also after a new Load.
void CProperties::Destroy() {
    for (int i = 0; i < m_entries.Size(); ++i) delete EntryAt(i);
    m_entries.SetSize(0);
    m_entries.TrimToSize();
}

const CProperties::Entry* CProperties::EntryAt(int index) const {
    CVector::Value v = 0;
    if (m_entries.Get(index, v) != CVector::RESULT_OK) return nullptr;
    return reinterpret_cast<const Entry*>(v);
}

void CProperties::ReadLine(CInputStream& in, CStrChar& line) {
    // The extra byte of chunk is for the terminator: a 300-byte line is appended as pieces of 128,
    // 128 and 44.
    line.ReleaseMemory();
    // Gathered in chunks: appending byte by byte would copy a long line over and over.
    char chunk[kLineChunk + 1];
    unsigned fill = 0;
    while (in.Available() > 0) {
        const unsigned char c = static_cast<unsigned char>(in.ReadInt8());
        if (c == kLineFeed) break;
        chunk[fill++] = static_cast<char>(c);
        if (fill == kLineChunk) {
            chunk[fill] = 0;
            line.Concatenate(chunk);
            fill = 0;
        }
    }
    if (fill > 0) {
        chunk[fill] = 0;
        line.Concatenate(chunk);
    }
}

void CProperties::Load(CInputStream& in) {
    Destroy();
    CStrChar line;
    while (in.Available() > 0) {
        ReadLine(in, line);
        AddLine(line);
    }
}

void CProperties::AddLine(const CStrChar& line) {
    const char* text = line.GetBuffer();
    const int length = line.GetLength();
    if (!text || length == 0 || text[0] == '!' || text[0] == '#') return;
    // An '=' anywhere beats an earlier ':', so "a:b=c" defines "a:b" as "c". Only the first
    // separator splits: "a=b=c" gives "a" the value "b=c".
    const char* sep = std::strchr(text, '=');
    if (!sep) sep = std::strchr(text, ':');
    if (!sep) return;
    const int at = static_cast<int>(sep - text);
    CStrChar rawKey, rawValue;
    CStrChar::DoGetSubstring(rawKey, line, 0, at);
    CStrChar::DoGetSubstring(rawValue, line, at + 1, length);
    const CStrChar key = rawKey.Trim();
    const CStrChar value = rawValue.Trim();
    Add(key.GetBuffer(), value.GetBuffer());
}

int CProperties::Add(const char* name, const char* value) {
    if (!name || !*name || !value || !*value) return 0;
    const uint32_t key = CStringToKey(name, 0);
    // Only the hash is stored, so two names with equal hashes count as duplicates too.
    if (KeyToIndex(key) >= 0) return 0;
    Entry* e = new Entry();
    if (!e) return 0;
    e->key = key;
    e->value = value;
    // Until the vector accepts the pointer, the entry belongs to this method and must be deleted
    // on failure.
    if (!e->value.GetBuffer() || m_entries.Add(reinterpret_cast<CVector::Value>(e)) != CVector::RESULT_OK) {
        delete e;
        return 0;
    }
    return 1;
}

int CProperties::KeyToIndex(unsigned key) const {
    for (int i = 0; i < m_entries.Size(); ++i) {
        const Entry* e = EntryAt(i);
        if (e && e->key == key) return i;
    }
    return -1;
}

const char* CProperties::GetStr(const char* name) const {
    if (!name) return nullptr;
    const int i = KeyToIndex(CStringToKey(name, 0));
    // The text still belongs to the entry; callers must not free it.
    return i < 0 ? nullptr : EntryAt(i)->value.GetBuffer();
}

int CProperties::Exists(const char* name) const { return name && KeyToIndex(CStringToKey(name, 0)) >= 0 ? 1 : 0; }

int CProperties::GetBool(const char* name) const {
    const char* v = GetStr(name);
    return v && CStdUtil_Android::StrICmp(v, "true") == 0 ? 1 : 0;
}

int CProperties::GetInt(const char* name) const {
    const char* v = GetStr(name);
    // A missing name and text without a leading number both give 0; Exists can tell an absent name
    // apart.
    return v ? std::atoi(v) : 0;
}

CAppProperties::CAppProperties() : CSingleton(SINGLETON_APP_PROPERTIES) {}

CAppProperties::~CAppProperties() {}

CAppProperties* CAppProperties::GetInstance() {
    CAppProperties* p = static_cast<CAppProperties*>(CSingleton::GetFromSingletonTable(SINGLETON_APP_PROPERTIES));
    if (!p) p = new CAppProperties();
    return p;
}

int CAppProperties::LoadApplicationProperties(CBigFileReader* reader) {
    ICFileMgr* mgr = ICFileMgr::GetInstance();
    CStrWChar path;
    CFileUtil::GetApplicationDataPathForFile(path, PROPERTIES_FILE);
    // A file that exists but fails to open falls through to the pack. The sources are never
    // merged, and if neither opens, the earlier properties stay.
    if (mgr && path.GetBuffer() && mgr->Exists(path.GetBuffer())) {
        CFileInputStream file;
        if (file.Open(path.GetBuffer())) {
            m_properties.Load(file);
            return 1;
        }
    }
    CInputStream stream;
    if (reader && reader->GetStream(static_cast<int>(PROPERTIES_RESOURCE_ID), stream)) {
        m_properties.Load(stream);
        return 1;
    }
    return 0;
}
