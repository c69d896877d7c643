#include "net/SharedStore.h"

#include "net/File.h"

#include "platform/android/CStdUtil_Android.h"
#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/io/CByteBuffer.h"
#include "platform/resource/CAppInfo.h"
#include "platform/resource/CAppProperties.h"
#include "platform/text/CStrUtil.h"
#include "platform/text/CWcsAccumulator.h"

#include <cstring>

namespace {

uint32_t ReadLE32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void WriteLE32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// One record of the store, located inside the file's bytes.
struct Record {
    const unsigned char* key;
    uint32_t keyLength;
    const unsigned char* value;
    uint32_t valueLength;
    size_t end;  // offset after the record
};

// The record at offset pos; false when its lengths run past the end.
bool RecordAt(const unsigned char* bytes, size_t size, size_t pos, Record& r) {
    if (size - pos < 4) return false;
    r.keyLength = ReadLE32(bytes + pos);
    pos += 4;
    if (r.keyLength > size - pos) return false;
    r.key = bytes + pos;
    pos += r.keyLength;
    if (size - pos < 4) return false;
    r.valueLength = ReadLE32(bytes + pos);
    pos += 4;
    if (r.valueLength > size - pos) return false;
    r.value = bytes + pos;
    r.end = pos + r.valueLength;
    return true;
}

bool KeyMatches(const Record& r, const CStrWChar& key) {
    CStrWChar text;
    DecodeUtf8(r.key, StringLength(r.key, r.key + r.keyLength), text);
    return text.GetLength() == key.GetLength() &&
           std::memcmp(CStrUtil::GetWcs(text), CStrUtil::GetWcs(key), static_cast<size_t>(key.GetLength())) == 0;
}

CStrWChar Property(const char* key) {
    CAppProperties* properties = CAppProperties::GetInstance();
    const char* value = properties ? properties->GetProperties().GetStr(key) : nullptr;
    return CStrWChar(value);
}

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

// --- the shared store ---

SharedStore::SharedStore() : CSingleton(SINGLETON_SHARED_STORE), m_userId(-1) {
    m_path = getApplicationDataPath() + SHAREDSTORE_FILENAME;
}

SharedStore::~SharedStore() {}

SharedStore* SharedStore::getInstance() {
    if (CSingleton* entry = CSingleton::GetFromSingletonTable(SINGLETON_SHARED_STORE))
        return static_cast<SharedStore*>(entry);
    return new SharedStore();
}

CStrWChar SharedStore::getValue(const CStrWChar& key, bool asInteger) {
    CStrWChar result;
    CByteBuffer bytes;
    int size = 0;
    if (readFile(m_path, bytes, size) != 0 || size <= 0) return result;
    Record r;
    for (size_t pos = 0; pos < static_cast<size_t>(size) && RecordAt(bytes.Begin(), size, pos, r); pos = r.end) {
        if (!KeyMatches(r, key)) continue;
        if (asInteger) {
            if (r.valueLength < 4) return result;
            CWcsAccumulator text(16);
            text << static_cast<int>(ReadLE32(r.value));
            Assign(result, text);
        } else {
            DecodeUtf8(r.value, static_cast<int>(r.valueLength), result);
        }
        return result;
    }
    return result;
}

int SharedStore::setValue(const CStrWChar& key, const unsigned char* value, int length) {
    if (length < 0) length = 0;
    CByteBuffer old;
    int oldSize = 0;
    const int readResult = readFile(m_path, old, oldSize);
    if (readResult != 0 && readResult != FILE_ERROR_OPEN) return readResult;
    if (readResult != 0) oldSize = 0;

    CByteBuffer keyUtf8;
    const int keyLength = CStrUtil::WcsToUtf8(key, keyUtf8);

    // The new file is at most the old one plus one whole record.
    const int64_t capacity = static_cast<int64_t>(oldSize) + 8 + keyLength + length;
    if (capacity > 0x7FFFFFFF) return FILE_ERROR_SPACE;
    CByteBuffer out(static_cast<int>(capacity));
    if (out.Capacity() < capacity) return FILE_ERROR_SPACE;
    unsigned char* w = out.Begin();
    bool matched = false;
    Record r;
    for (size_t pos = 0; pos < static_cast<size_t>(oldSize) && RecordAt(old.Begin(), oldSize, pos, r); pos = r.end) {
        WriteLE32(w, r.keyLength);
        std::memcpy(w + 4, r.key, r.keyLength);
        w += 4 + r.keyLength;
        if (!matched && KeyMatches(r, key)) {
            matched = true;
            WriteLE32(w, static_cast<uint32_t>(length));
            if (length > 0) std::memcpy(w + 4, value, static_cast<size_t>(length));
            w += 4 + length;
        } else {
            WriteLE32(w, r.valueLength);
            std::memcpy(w + 4, r.value, r.valueLength);
            w += 4 + r.valueLength;
        }
    }
    if (!matched && keyLength > 0) {
        WriteLE32(w, static_cast<uint32_t>(keyLength));
        std::memcpy(w + 4, keyUtf8.Begin(), static_cast<size_t>(keyLength));
        w += 4 + keyLength;
        WriteLE32(w, static_cast<uint32_t>(length));
        if (length > 0) std::memcpy(w + 4, value, static_cast<size_t>(length));
        w += 4 + length;
    }
    return writeFile(m_path, out.Begin(), static_cast<int>(w - out.Begin()));
}

int SharedStore::getUserID() {
    if (m_userId < 0) m_userId = CStrUtil::ParseInt(getValue(SHAREDSTORE_USERID, true), 0);
    return m_userId;
}

int SharedStore::setUserID(int id) {
    if (id == m_userId) return 0;
    unsigned char bytes[4];
    WriteLE32(bytes, static_cast<uint32_t>(id));
    const int result = setValue(SHAREDSTORE_USERID, bytes, 4);
    m_userId = id;
    return result;
}

CStrWChar SharedStore::getLangID() {
    if (m_langId.GetLength() == 0) {
        m_langId = getValue(SHAREDSTORE_LANGID, false);
        if (m_langId.GetLength() == 0) m_langId = SHAREDSTORE_DEFAULT_LANGID;
    }
    return m_langId;
}

int SharedStore::setLangID(const CStrWChar& id) {
    if (id.GetLength() == m_langId.GetLength() &&
        std::memcmp(CStrUtil::GetWcs(id), CStrUtil::GetWcs(m_langId), static_cast<size_t>(id.GetLength())) == 0)
        return 0;
    CByteBuffer utf8;
    const int n = CStrUtil::WcsToUtf8(id, utf8);
    const int result = setValue(SHAREDSTORE_LANGID, utf8.Begin(), n);
    m_langId = id;
    return result;
}

int StringLength(const unsigned char* begin, const unsigned char* end) {
    const unsigned char* p = begin;
    while (p < end && *p != 0) ++p;
    return static_cast<int>(p - begin);
}

// --- identifiers ---

CStrWChar SystemUtility::getMobileID() {
    CStrWChar id = Property(JADKEY__VELMORNET_DEVICE_ID);
    if (id.GetLength() == 0 && CApplet::m_pCore) id = CApplet::m_pCore->GetDeviceIdentifier();
    return id;
}

CStrWChar SystemUtility::getPID() {
    CStrWChar id = Property(JADKEY__VELMORNET_PLATFORM_ID);
    if (id.GetLength() == 0 && CApplet::m_pCore) id = CApplet::m_pCore->GetPlatformIdentifier();
    return id;
}

int SystemUtility::getCarrierID() {
    CAppProperties* properties = CAppProperties::GetInstance();
    if (!properties || !properties->GetProperties().Exists(JADKEY__VELMORNET_CARRIER_ID)) return 0;
    const int id = properties->GetProperties().GetInt(JADKEY__VELMORNET_CARRIER_ID);
    return id == 41 || id == 200 ? id : 0;
}

int SystemUtility::getTimeSeconds() { return CStdUtil_Android::GetTimeSeconds(); }

CVelmornet::CVelmornet() : CSingleton(kClassId), m_cached(0) {}

CVelmornet::~CVelmornet() {}

const CStrWChar& CVelmornet::GetApplicationID() {
    CVelmornet* self = static_cast<CVelmornet*>(CSingleton::GetFromSingletonTable(kClassId));
    if (!self) self = new CVelmornet();
    // Without memory or an application there is nothing to keep it in.
    static const CStrWChar kNone("");
    if (!self) return kNone;
    if (!self->m_cached) self->Build();
    if (!CSingleton::GetFromSingletonTable(kClassId)) {
        // Not entered anywhere (no singleton table): built afresh each time.
        static CStrWChar unregistered;
        unregistered = self->m_applicationId;
        delete self;
        return unregistered;
    }
    return self->m_applicationId;
}

void CVelmornet::Build() {
    CStrWChar name, variant, platform;
    if (CAppInfo* info = CAppInfo::GetInstance()) {
        name = info->GetApplicationName();
        variant = info->GetApplicationVariant();
    }
    if (CApplet::m_pCore) platform = CApplet::m_pCore->GetPlatformName();
    m_applicationId = BuildApplicationID(name, variant, platform);
    m_cached = 1;
}

CStrWChar CVelmornet::BuildApplicationID(const CStrWChar& appName, const CStrWChar& appVariant,
                                         const CStrWChar& platformName) {
    CStrWChar name, variant, platform;
    ToLower(appName, name);
    ToLower(appVariant, variant);
    ToLower(platformName, platform);
    const char* v = CStrUtil::GetWcs(variant);
    if (std::strcmp(v, "lite") == 0 || std::strcmp(v, "free") == 0) {
        const char* n = CStrUtil::GetWcs(name);
        int i = name.GetLength() - 1;
        while (i >= 0 && !IsAlnum(n[i])) --i;
        // Where a four-letter suffix ending at the last letter would start.
        const int s = i - 3;
        int p = -1;
        for (int k = s; s > 0 && k >= 0 && p < 0; --k)
            if (CStrUtil::StartsWith(name, "free", k) || CStrUtil::StartsWith(name, "lite", k)) p = k;
        if (p > 1) {
            // The word before the suffix must end before it, with something between.
            int m = p - 1;
            while (m >= 0 && !IsAlnum(n[m])) --m;
            if (m > 0 && m < p - 1) {
                CStrWChar cut;
                CStrUtil::Substring(cut, name, 0, m + 1);
                name = cut;
            }
        }
        name.Concatenate("_free");
    }
    return name + "_" + CStrUtil::GetWcs(platform);
}

void ToLower(const CStrWChar& in, CStrWChar& out) {
    const int n = in.GetLength();
    char* text = new char[static_cast<size_t>(n) + 1];
    const char* s = CStrUtil::GetWcs(in);
    for (int i = 0; i < n; ++i) text[i] = (s[i] >= 'A' && s[i] <= 'Z') ? static_cast<char>(s[i] + 32) : s[i];
    text[n] = 0;
    out = text;
    delete[] text;
}
