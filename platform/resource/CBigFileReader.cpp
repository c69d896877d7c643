#include "platform/resource/CBigFileReader.h"

#include "platform/io/CGenUtil.h"
#include "platform/io/ICFile.h"
#include "platform/io/ICFileMgr.h"
#include "platform/core/np_memory.h"

const char* const GAME_RES_FILE = "tv7k.big";

namespace {

const int kIdMask = 0x7FFF;
const uint8_t kDirFlagRanges = 0x80;
const unsigned kMinHeaderSize = 4;
const unsigned kRangeRecordSize = 8;
const unsigned kSortedRecordSize = 4;
const unsigned kInfoRecordSize = 8;
// Deflate cannot expand data by more than about 1032:1; a record that claims more
// is damaged, and its size must not become an allocation.
const uint64_t kMaxInflateRatio = 1032;
const uint64_t kInflateSlack = 1024;

uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Reads exactly bytes at offset into a new block; null on any shortfall.
unsigned char* ReadBlock(ICFile* file, uint32_t offset, uint32_t bytes) {
    unsigned char* block = static_cast<unsigned char*>(np_malloc(static_cast<int>(bytes)));
    if (!block) return nullptr;
    if (!file->Seek(static_cast<int>(offset), ICFile::FILE_SEEK_SET) ||
        file->Read(block, static_cast<int>(bytes)) != static_cast<int>(bytes)) {
        np_free(block);
        return nullptr;
    }
    return block;
}

}  // namespace

CBigFileReader::CBigFileReader()
    : CClass(kClassId),
      m_currentLocale(0),
      m_pAggregateIds(nullptr),
      m_aggregateCount(0),
      m_pLocaleIds(nullptr),
      m_localeCount(0),
      m_pFile(nullptr),
      m_D(0),
      m_N(0),
      m_pSortedIds(nullptr),
      m_pRanges(nullptr),
      m_pInfo(nullptr),
      m_currentAggregate(0) {}

CBigFileReader::~CBigFileReader() { Close(); }

void CBigFileReader::Close() {
    m_zipStream.Close();
    m_fileStream.Close();
    ClearAggregate();
    delete m_pFile;
    m_pFile = nullptr;
    np_free(m_pSortedIds);
    np_free(m_pRanges);
    np_free(m_pInfo);
    m_pSortedIds = nullptr;
    m_pRanges = nullptr;
    m_pInfo = nullptr;
    m_D = 0;
    m_N = 0;
}

int CBigFileReader::Open(const char* path) {
    Close();
    // A pack that fails to open is not half used: whatever was read goes again.
    if (OpenTables(path)) return 1;
    Close();
    return 0;
}

int CBigFileReader::OpenTables(const char* path) {
    ICFileMgr* mgr = ICFileMgr::GetInstance();
    if (!mgr || !path) return 0;
    m_pFile = mgr->Open(path, ICFileMgr::FILE_ACCESS_READ);
    if (!m_pFile) return 0;

    CFileInputStream header;
    if (!header.Open(m_pFile)) return 0;
    const uint64_t fileSize = header.Available();
    header.ReadUInt32();
    header.ReadUInt8();
    header.ReadUInt8();
    const uint8_t dirFlags = header.ReadUInt8();
    header.Skip(1);
    const uint32_t dirOffset = header.ReadUInt32();
    const uint32_t d = header.ReadUInt32();
    const uint32_t infoOffset = header.ReadUInt32();
    const uint32_t n = header.ReadUInt32();
    header.ReadUInt32();
    header.ReadUInt32();
    const bool failed = header.HasError();
    header.Close();
    if (failed) return 0;

    // Tables that would reach past the end of the file mean a truncated or
    // damaged pack: refuse it before allocating anything of that size.
    const bool ranges = (dirFlags & kDirFlagRanges) != 0;
    const uint64_t dirBytes = uint64_t(d) * (ranges ? kRangeRecordSize : kSortedRecordSize);
    const uint64_t infoBytes = n ? (uint64_t(n) + 1) * kInfoRecordSize : 0;
    if (dirBytes > 0x7FFFFFFF || infoBytes > 0x7FFFFFFF) return 0;
    if (d > 0 && dirOffset + dirBytes > fileSize) return 0;
    if (n > 0 && infoOffset + infoBytes > fileSize) return 0;

    m_D = d;
    m_N = n;
    if (d > 0) {
        unsigned char* raw = ReadBlock(m_pFile, dirOffset, uint32_t(dirBytes));
        if (!raw) return 0;
        if (ranges) {
            m_pRanges = reinterpret_cast<RangeRecord*>(raw);
            for (uint32_t i = 0; i < d; ++i) {
                const unsigned char* p = raw + i * kRangeRecordSize;
                RangeRecord r;
                r.first = static_cast<int32_t>(Le32(p));
                r.count = Le16(p + 4);
                r.index = Le16(p + 6);
                m_pRanges[i] = r;
            }
        } else {
            m_pSortedIds = reinterpret_cast<int32_t*>(raw);
            for (uint32_t i = 0; i < d; ++i) {
                m_pSortedIds[i] = static_cast<int32_t>(Le32(raw + i * kSortedRecordSize));
                // A binary search needs strictly ascending ids; duplicates would make
                // one of two resources unreachable by chance.
                if (i > 0 && m_pSortedIds[i] <= m_pSortedIds[i - 1]) return 0;
            }
        }
    }
    if (n == 0) return 1;

    unsigned char* raw = ReadBlock(m_pFile, infoOffset, uint32_t(infoBytes));
    if (!raw) return 0;
    m_pInfo = reinterpret_cast<InfoRecord*>(raw);
    for (uint32_t i = 0; i <= n; ++i) {
        InfoRecord r;
        r.mimeKey = Le32(raw + i * kInfoRecordSize);
        r.offset = Le32(raw + i * kInfoRecordSize + 4);
        m_pInfo[i] = r;
        // Records lie back to back inside the file; offsets that run backwards or
        // leave the file would give records that overlap or read beyond its end.
        if (r.offset > fileSize || (i > 0 && r.offset < m_pInfo[i - 1].offset)) return 0;
    }
    return 1;
}

int CBigFileReader::GetInfoIdx(int handle) const {
    const int32_t id = handle & kIdMask;
    if (m_pRanges) {
        for (uint32_t i = 0; i < m_D; ++i) {
            const int64_t delta = int64_t(id) - m_pRanges[i].first;
            if (delta >= 0 && delta < m_pRanges[i].count) return m_pRanges[i].index + static_cast<int>(delta);
        }
        return -1;
    }
    if (m_pSortedIds) return CGenUtil::BinarySearch(m_pSortedIds, static_cast<int>(m_D), id);
    return -1;
}

int CBigFileReader::UsableInfoIdx(int handle) const {
    const int idx = GetInfoIdx(handle);
    return (idx >= 0 && static_cast<uint32_t>(idx) < m_N && m_pInfo) ? idx : -1;
}

int CBigFileReader::GetResourceSize(int handle) const {
    const int idx = UsableInfoIdx(handle);
    if (idx < 0) return 0;
    return static_cast<int>(m_pInfo[idx + 1].offset - m_pInfo[idx].offset);
}

int CBigFileReader::GetResourceDataOffset(int handle) const {
    const int idx = UsableInfoIdx(handle);
    return idx < 0 ? 0 : static_cast<int>(m_pInfo[idx].offset);
}

int CBigFileReader::ReadResourceHeader(CInputStream& in, unsigned short& headerSize, unsigned char& flags) {
    headerSize = in.ReadUInt16();
    flags = in.ReadUInt8();
    in.Skip(1);
    if (headerSize > kMinHeaderSize) in.Skip(headerSize - kMinHeaderSize);
    return in.HasError() ? 0 : 1;
}

int CBigFileReader::GetStream(int handle, CInputStream& out) { return GetResourceDataStream(handle, out); }

int CBigFileReader::GetResourceDataStream(int handle, CInputStream& out) {
    out.Close();
    if (!m_pFile) return 0;
    const bool member = (static_cast<uint32_t>(handle) & RESOURCE_HANDLE_AGGREGATE) != 0;
    if (member && !SetupAggregateForResourceId(handle)) return 0;
    const int record = member ? static_cast<int>(m_currentAggregate) : handle;
    if (UsableInfoIdx(record) < 0) return 0;

    m_zipStream.Close();
    m_fileStream.Close();
    if (!m_pFile->Seek(GetResourceDataOffset(record), ICFile::FILE_SEEK_SET)) return 0;
    uint32_t size = static_cast<uint32_t>(GetResourceSize(record));
    if (!m_fileStream.Open(m_pFile)) return 0;

    unsigned short h = 0;
    unsigned char flags = 0;
    if (!ReadResourceHeader(m_fileStream, h, flags) || h < kMinHeaderSize || h > size) return 0;
    size -= h;

    CInputStream* source = &m_fileStream;
    if (flags & kRecordCompressed) {
        const uint32_t inflated = m_fileStream.ReadUInt32();
        const uint32_t packed = m_fileStream.ReadUInt32();
        if (m_fileStream.HasError() || size < 8 || packed != size - 8) return 0;
        if (inflated > uint64_t(packed) * kMaxInflateRatio + kInflateSlack) return 0;
        if (!m_zipStream.Open(m_fileStream, packed, inflated)) return 0;
        source = &m_zipStream;
        size = inflated;
    }

    if (member) {
        const int offset = m_aggregate.GetOffset(handle);
        const int memberSize = m_aggregate.GetSize(handle);
        // The table of contents was checked against the aggregate it came from;
        // this guards against a record that changed size since.
        if (offset < 0 || memberSize < 0 || uint64_t(offset) + uint64_t(memberSize) > size) return 0;
        source->Skip(static_cast<unsigned>(offset));
        if (source->HasError()) return 0;
        size = static_cast<uint32_t>(memberSize);
        unsigned short mh = 0;
        unsigned char mflags = 0;
        if (size < kMinHeaderSize || !ReadResourceHeader(*source, mh, mflags) || mh < kMinHeaderSize || mh > size)
            return 0;
        size -= mh;
    }

    if (size == 0) return 0;
    return out.Open(source, size);
}

int CBigFileReader::GetSize(int handle) {
    if (static_cast<uint32_t>(handle) & RESOURCE_HANDLE_AGGREGATE) {
        if (!SetupAggregateForResourceId(handle)) return 0;
        return m_aggregate.GetSize(handle);
    }
    return GetResourceSize(handle);
}

uint32_t CBigFileReader::GetMimeKey(int handle) {
    if (static_cast<uint32_t>(handle) & RESOURCE_HANDLE_AGGREGATE) {
        if (!SetupAggregateForResourceId(handle)) return 0;
        return m_aggregate.GetMimeKey(handle);
    }
    const int idx = UsableInfoIdx(handle);
    return idx < 0 ? 0 : m_pInfo[idx].mimeKey;
}

uint32_t CBigFileReader::GetAggregateId(int handle) const {
    const uint32_t h = static_cast<uint32_t>(handle);
    if (!(h & RESOURCE_HANDLE_AGGREGATE)) return 0;
    const uint32_t selector = (h >> 16) & 0xFFu;
    if (selector == kSelectorCurrentLocale) {
        if (m_pLocaleIds && m_currentLocale < m_localeCount) return m_pLocaleIds[m_currentLocale];
        return 0;
    }
    for (uint32_t i = 0; i < m_aggregateCount && m_pAggregateIds; ++i)
        if ((m_pAggregateIds[i] & kIdMask) == selector) return m_pAggregateIds[i];
    return 0;
}

void CBigFileReader::SetLocaleIdTable(const unsigned* table, unsigned count) {
    m_pLocaleIds = table;
    m_localeCount = table ? count : 0;
}

void CBigFileReader::SetAggregateIdTable(const unsigned* table, unsigned count) {
    m_pAggregateIds = table;
    m_aggregateCount = table ? count : 0;
}

void CBigFileReader::ClearAggregate() {
    m_aggregate.Destroy();
    m_currentAggregate = 0;
}

int CBigFileReader::SetupAggregateForResourceId(int handle) {
    const uint32_t agg = GetAggregateId(handle);
    if (agg == 0) return 0;
    if (agg == m_currentAggregate) return 1;
    ClearAggregate();
    // An aggregate named by a member handle would send the lookup round in a
    // circle: only plain pack handles can be aggregates.
    if (agg & (RESOURCE_HANDLE_AGGREGATE | 0xC0000000u)) return 0;
    if (UsableInfoIdx(static_cast<int>(agg)) < 0) return 0;
    CInputStream toc;
    if (!GetResourceDataStream(static_cast<int>(agg), toc)) return 0;
    if (!m_aggregate.LoadTOC(toc, GetMimeKey(static_cast<int>(agg)))) return 0;
    m_currentAggregate = agg;
    return 1;
}
