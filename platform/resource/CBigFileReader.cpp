#include "platform/resource/CBigFileReader.h"

#include "platform/io/CGenUtil.h"
#include "platform/io/ICFile.h"
#include "platform/io/ICFileMgr.h"
#include "platform/core/np_memory.h"
#include "platform/android/KavLog.h"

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
// Readers of a resource allocate its whole inflated size at once, before a byte
// of it has been inflated. Within the ratio a 2 MB record could still ask for
// 2 GB, so a record that claims more than 16 MB is refused as damaged: a phone's
// heap cannot spare more than that for one resource.
const uint32_t kMaxInflatedSize = 16u << 20;
// Records up to this size (and compressed ones that inflate to at most
// kMaxHeldInflated) are read whole into the reader's buffers; larger ones are
// streamed from the file, so that a big resource is never held twice.
const uint32_t kMaxHeldRecord = 64u << 10;
const uint32_t kMaxHeldInflated = 256u << 10;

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
      m_pAggregate(nullptr),
      m_currentAggregate(0),
      m_fileSize(0),
      m_rangesAscend(false),
      m_pAggregates(nullptr),
      m_aggregatesKnown(0),
      m_aggregatesCapacity(0),
      m_pPacked(nullptr),
      m_packedCapacity(0),
      m_pRecord(nullptr),
      m_recordCapacity(0),
      m_pRecordData(nullptr),
      m_recordSize(0),
      m_recordIdx(-1),
      m_inflateReady(false) {
    np_memset(&m_inflate, 0, sizeof m_inflate);
}

CBigFileReader::~CBigFileReader() { Close(); }

void CBigFileReader::Close() {
    m_zipStream.Close();
    m_fileStream.Close();
    m_recordStream.Close();
    ClearAggregate();
    FreeAggregates();
    np_free(m_pPacked);
    np_free(m_pRecord);
    m_pPacked = nullptr;
    m_pRecord = nullptr;
    m_packedCapacity = 0;
    m_recordCapacity = 0;
    m_pRecordData = nullptr;
    m_recordSize = 0;
    m_recordIdx = -1;
    if (m_inflateReady) inflateEnd(&m_inflate);
    m_inflateReady = false;
    m_fileSize = 0;
    m_rangesAscend = false;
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
    if (OpenTables(path)) {
        m_rangesAscend = RangesAscend();
        return 1;
    }
    Close();
    return 0;
}

int CBigFileReader::OpenTables(const char* path) {
    ICFileMgr* mgr = ICFileMgr::GetInstance();
    if (!mgr || !path) return 0;
    m_pFile = mgr->Open(path, ICFileMgr::FILE_ACCESS_READ);
    if (!m_pFile) {
        KavLog_Print(KAVLOG_ERROR, "resource pack %s: cannot be opened (no pack was passed, or no such file)", path);
        return 0;
    }

    CFileInputStream header;
    if (!header.Open(m_pFile)) {
        KavLog_Print(KAVLOG_ERROR, "resource pack %s: its size cannot be read", path);
        return 0;
    }
    const uint64_t fileSize = header.Available();
    // Kept: a record's bounds are checked against it without asking the file again.
    m_fileSize = fileSize;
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
    if (failed) {
        KavLog_Print(KAVLOG_ERROR, "resource pack %s: shorter than its 32-byte header (%llu bytes)", path,
                     static_cast<unsigned long long>(fileSize));
        return 0;
    }

    // Tables that would reach past the end of the file mean a truncated or
    // damaged pack: refuse it before allocating anything of that size.
    const bool ranges = (dirFlags & kDirFlagRanges) != 0;
    const uint64_t dirBytes = uint64_t(d) * (ranges ? kRangeRecordSize : kSortedRecordSize);
    const uint64_t infoBytes = n ? (uint64_t(n) + 1) * kInfoRecordSize : 0;
    if (dirBytes > 0x7FFFFFFF || infoBytes > 0x7FFFFFFF || (d > 0 && dirOffset + dirBytes > fileSize) ||
        (n > 0 && infoOffset + infoBytes > fileSize)) {
        KavLog_Print(KAVLOG_ERROR,
                     "resource pack %s: its id directory (%u entries at %u) or info table (%u resources at %u) "
                     "runs past the end of the file (%llu bytes): truncated or not a pack",
                     path, d, dirOffset, n, infoOffset, static_cast<unsigned long long>(fileSize));
        return 0;
    }

    m_D = d;
    m_N = n;
    if (d > 0) {
        unsigned char* raw = ReadBlock(m_pFile, dirOffset, uint32_t(dirBytes));
        if (!raw) {
            KavLog_Print(KAVLOG_ERROR, "resource pack %s: its id directory cannot be read", path);
            return 0;
        }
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
                if (i > 0 && m_pSortedIds[i] <= m_pSortedIds[i - 1]) {
                    KavLog_Print(KAVLOG_ERROR, "resource pack %s: its id directory is not strictly ascending at entry %u",
                                 path, i);
                    return 0;
                }
            }
        }
    }
    if (n == 0) return 1;

    unsigned char* raw = ReadBlock(m_pFile, infoOffset, uint32_t(infoBytes));
    if (!raw) {
        KavLog_Print(KAVLOG_ERROR, "resource pack %s: its info table cannot be read", path);
        return 0;
    }
    m_pInfo = reinterpret_cast<InfoRecord*>(raw);
    for (uint32_t i = 0; i <= n; ++i) {
        InfoRecord r;
        r.mimeKey = Le32(raw + i * kInfoRecordSize);
        r.offset = Le32(raw + i * kInfoRecordSize + 4);
        m_pInfo[i] = r;
        // Records lie back to back inside the file; offsets that run backwards or
        // leave the file would give records that overlap or read beyond its end.
        if (r.offset > fileSize || (i > 0 && r.offset < m_pInfo[i - 1].offset)) {
            KavLog_Print(KAVLOG_ERROR, "resource pack %s: record %u starts at %u, before the one ahead of it or past "
                         "the end of the file", path, i, r.offset);
            return 0;
        }
    }
    return 1;
}

bool CBigFileReader::RangesAscend() const {
    if (!m_pRanges) return false;
    for (uint32_t i = 1; i < m_D; ++i)
        if (int64_t(m_pRanges[i - 1].first) + m_pRanges[i - 1].count > m_pRanges[i].first) return false;
    return true;
}

int CBigFileReader::GetInfoIdx(int handle) const {
    const int32_t id = handle & kIdMask;
    if (m_pRanges) {
        if (m_rangesAscend) {
            // The last range starting at or before id is the only one that can hold it.
            uint32_t lo = 0, hi = m_D;
            while (lo < hi) {
                const uint32_t mid = lo + (hi - lo) / 2;
                if (m_pRanges[mid].first <= id)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            if (lo == 0) return -1;
            const RangeRecord& r = m_pRanges[lo - 1];
            const int64_t delta = int64_t(id) - r.first;
            return delta < r.count ? r.index + static_cast<int>(delta) : -1;
        }
        // Overlapping or unordered ranges: the first match in file order wins.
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
    const int idx = UsableInfoIdx(member ? static_cast<int>(m_currentAggregate) : handle);
    if (idx < 0) return 0;
    return OpenRecord(idx, handle, member, out);
}

bool CBigFileReader::Reserve(unsigned char*& block, uint32_t& capacity, uint32_t bytes) {
    if (bytes <= capacity && block) return true;
    const uint32_t size = bytes < 1024 ? 1024 : bytes;
    unsigned char* bigger = static_cast<unsigned char*>(np_malloc(static_cast<int>(size)));
    if (!bigger) return false;
    np_free(block);
    block = bigger;
    capacity = size;
    return true;
}

int CBigFileReader::LoadRecord(int idx) {
    const uint32_t start = m_pInfo[idx].offset;
    const uint32_t size = m_pInfo[idx + 1].offset - start;
    if (size > kMaxHeldRecord) return -1;
    if (idx == m_recordIdx) return 1;
    m_recordIdx = -1;
    if (size < kMinHeaderSize || uint64_t(start) + size > m_fileSize) return 0;
    if (!Reserve(m_pPacked, m_packedCapacity, size)) return 0;
    if (!m_pFile->Seek(static_cast<int>(start), ICFile::FILE_SEEK_SET) ||
        m_pFile->Read(m_pPacked, static_cast<int>(size)) != static_cast<int>(size))
        return 0;
    const uint32_t h = Le16(m_pPacked);
    const uint8_t flags = m_pPacked[2];
    if (h < kMinHeaderSize || h > size) return 0;
    const uint32_t dataSize = size - h;
    if (!(flags & kRecordCompressed)) {
        // Plain data is used where it was read.
        m_pRecordData = m_pPacked + h;
        m_recordSize = dataSize;
        m_recordIdx = idx;
        return 1;
    }

    if (dataSize < 8) return 0;
    const uint32_t inflated = Le32(m_pPacked + h);
    const uint32_t packed = Le32(m_pPacked + h + 4);
    if (packed != dataSize - 8) return 0;
    if (inflated > uint64_t(packed) * kMaxInflateRatio + kInflateSlack) return 0;
    if (inflated > kMaxHeldInflated) return -1;
    if (!Reserve(m_pRecord, m_recordCapacity, inflated)) return 0;
    if (!m_inflateReady) {
        np_memset(&m_inflate, 0, sizeof m_inflate);
        if (inflateInit(&m_inflate) != Z_OK) return 0;
        m_inflateReady = true;
    } else if (inflateReset(&m_inflate) != Z_OK) {
        return 0;
    }
    m_inflate.next_in = m_pPacked + h + 8;
    m_inflate.avail_in = packed;
    m_inflate.next_out = m_pRecord;
    m_inflate.avail_out = inflated;
    const int rc = inflate(&m_inflate, Z_FINISH);
    // A stream that stops short of the size the record gives is damaged; one with
    // more to give delivers the size given, as the streaming path does.
    if (m_inflate.avail_out != 0 || (rc != Z_STREAM_END && rc != Z_OK && rc != Z_BUF_ERROR)) return 0;
    m_pRecordData = m_pRecord;
    m_recordSize = inflated;
    m_recordIdx = idx;
    return 1;
}

int CBigFileReader::OpenRecord(int idx, int handle, bool member, CInputStream& out) {
    m_zipStream.Close();
    m_fileStream.Close();
    m_recordStream.Close();
    const int held = LoadRecord(idx);
    if (held < 0) return StreamRecord(idx, handle, member, out);
    if (held == 0) return 0;

    uint32_t at = 0;
    uint32_t size = m_recordSize;
    if (member) {
        const int offset = m_pAggregate->GetOffset(handle);
        const int memberSize = m_pAggregate->GetSize(handle);
        if (offset < 0 || memberSize < static_cast<int>(kMinHeaderSize) ||
            uint64_t(offset) + uint64_t(memberSize) > size)
            return 0;
        const uint32_t mh = Le16(m_pRecordData + offset);
        if (mh < kMinHeaderSize || mh > static_cast<uint32_t>(memberSize)) return 0;
        at = static_cast<uint32_t>(offset) + mh;
        size = static_cast<uint32_t>(memberSize) - mh;
    }
    if (size == 0) return 0;
    if (!m_recordStream.Open(m_pRecordData + at, size)) return 0;
    return out.Open(&m_recordStream, size);
}

int CBigFileReader::StreamRecord(int idx, int handle, bool member, CInputStream& out) {
    if (!m_pFile->Seek(static_cast<int>(m_pInfo[idx].offset), ICFile::FILE_SEEK_SET)) return 0;
    uint32_t size = m_pInfo[idx + 1].offset - m_pInfo[idx].offset;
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
        if (inflated > uint64_t(packed) * kMaxInflateRatio + kInflateSlack || inflated > kMaxInflatedSize) return 0;
        if (!m_zipStream.Open(m_fileStream, packed, inflated)) return 0;
        source = &m_zipStream;
        size = inflated;
    }

    if (member) {
        const int offset = m_pAggregate->GetOffset(handle);
        const int memberSize = m_pAggregate->GetSize(handle);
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
        return m_pAggregate->GetSize(handle);
    }
    return GetResourceSize(handle);
}

uint32_t CBigFileReader::GetMimeKey(int handle) {
    if (static_cast<uint32_t>(handle) & RESOURCE_HANDLE_AGGREGATE) {
        if (!SetupAggregateForResourceId(handle)) return 0;
        return m_pAggregate->GetMimeKey(handle);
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
    // The parsed tables stay with the pack: the same aggregate needs no new parse.
    m_pAggregate = nullptr;
    m_currentAggregate = 0;
}

void CBigFileReader::FreeAggregates() {
    for (uint32_t i = 0; i < m_aggregatesKnown; ++i) delete m_pAggregates[i].toc;
    np_free(m_pAggregates);
    m_pAggregates = nullptr;
    m_aggregatesKnown = 0;
    m_aggregatesCapacity = 0;
}

CAggregateResource* CBigFileReader::FindAggregate(uint32_t agg) {
    for (uint32_t i = 0; i < m_aggregatesKnown; ++i)
        if (m_pAggregates[i].handle == agg) return m_pAggregates[i].toc;
    // First use: parse the table once and keep the result, a failure included, so
    // that a damaged aggregate costs one parse, not one per look-up. Aggregates
    // reached here are named by the metadata's tables, so the list stays short.
    if (m_aggregatesKnown == m_aggregatesCapacity) {
        const uint32_t capacity = m_aggregatesCapacity ? m_aggregatesCapacity * 2 : 8;
        AggregateEntry* bigger =
            static_cast<AggregateEntry*>(np_malloc(static_cast<int>(capacity * sizeof(AggregateEntry))));
        if (!bigger) return nullptr;
        if (m_pAggregates) np_memcpy(bigger, m_pAggregates, m_aggregatesKnown * sizeof(AggregateEntry));
        np_free(m_pAggregates);
        m_pAggregates = bigger;
        m_aggregatesCapacity = capacity;
    }
    CAggregateResource* toc = new CAggregateResource();
    if (!toc) return nullptr;
    const int idx = UsableInfoIdx(static_cast<int>(agg));
    CInputStream in;
    if (idx < 0 || !OpenRecord(idx, 0, false, in) || !toc->LoadTOC(in, m_pInfo[idx].mimeKey)) {
        delete toc;
        toc = nullptr;
    }
    in.Close();
    m_pAggregates[m_aggregatesKnown].handle = agg;
    m_pAggregates[m_aggregatesKnown].toc = toc;
    ++m_aggregatesKnown;
    return toc;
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
    CAggregateResource* toc = FindAggregate(agg);
    if (!toc) return 0;
    m_pAggregate = toc;
    m_currentAggregate = agg;
    return 1;
}
