#pragma once
// The resource pack reader. It opens the pack once, keeps its id directory and
// info table in memory and hands out, per resource handle, an input stream limited
// to that resource's data, inflating it on the fly when it is stored compressed.
// Members of aggregates are reached through the aggregate's table of contents,
// also the aggregate of the current locale.
//
// The file stream, the inflating stream and the record buffer are members shared
// by every stream handed out: a stream stays valid only until the next GetStream,
// or a GetSize, GetMimeKey or SetupAggregateForResourceId that loads another
// aggregate's table.
//
// A small record is read with one positioned read and, when compressed, inflated
// at once into a buffer the reader keeps (with one inflate state kept from the
// open), so that it costs about what zlib alone costs; the buffer still holding
// an aggregate's bytes serves its next member without reading. Larger records are
// streamed from the file as before. Each aggregate's table of contents is read
// once and kept (its failure too) until Close.
#include "platform/resource/CAggregateResource.h"
#include "platform/core/CClass.h"
#include "platform/io/CFileInputStream.h"
#include "platform/io/CZipInputStream.h"

#include <cstdint>
#include <zlib.h>

class ICFile;

// The pack's file name in the application folder.
extern const char* const GAME_RES_FILE;

// Handle bit: the handle names a member of an aggregate.
#define RESOURCE_HANDLE_AGGREGATE 0x20000000u

class CBigFileReader : public CClass {
public:
    static constexpr uint32_t kClassId = 0xAA37812Du;  // CStringToKey("CBigFileReader")

    // Aggregate selector of the current locale's aggregate.
    enum { kSelectorCurrentLocale = 0xFF };

    CBigFileReader();
    ~CBigFileReader() override;

    // 1 when the pack's header, id directory and info table were read and fit the
    // file; on failure the reader is left closed.
    int Open(const char* path);
    void Close();
    int IsOpen() const { return m_pFile != nullptr; }

    // Opens out over the resource's data (plain or inflated); 0 when the handle is
    // not in the pack, its record is damaged or it holds no data.
    int GetStream(int handle, CInputStream& out);
    // The record size (header included; compressed records their stored size); for
    // a member its record size in the aggregate. 0 when absent.
    int GetSize(int handle);
    // 0 when absent, or for a member of an aggregate without a MIME key list.
    uint32_t GetMimeKey(int handle);
    // The aggregate a member handle names; 0 for other handles or no match.
    uint32_t GetAggregateId(int handle) const;

    // The manager's tables, kept by pointer (they live as long as its metadata).
    void SetLocaleIdTable(const unsigned* table, unsigned count);
    void SetAggregateIdTable(const unsigned* table, unsigned count);
    void SetCurrentLocale(unsigned index) { m_currentLocale = index; }
    unsigned GetCurrentLocale() const { return m_currentLocale; }

    int SetupAggregateForResourceId(int handle);
    void ClearAggregate();
    // The handle of the aggregate whose table of contents is held; 0 when none.
    uint32_t GetCurrentAggregate() const { return m_currentAggregate; }

    // u16 header size, flags byte, one byte, and the header's further bytes.
    static int ReadResourceHeader(CInputStream& in, unsigned short& headerSize, unsigned char& flags);

    // Record flag: the data is zlib-compressed.
    enum { kRecordCompressed = 0x80 };

protected:
    // The info index of the handle's id, or -1; usable only when below N.
    int GetInfoIdx(int handle) const;
    int GetResourceSize(int handle) const;
    int GetResourceDataOffset(int handle) const;
    int GetResourceDataStream(int handle, CInputStream& out);

private:
    struct RangeRecord {
        int32_t first;
        uint16_t count;
        uint16_t index;
    };
    struct InfoRecord {
        uint32_t mimeKey;
        uint32_t offset;
    };
    // The tables are decoded in place, record for record, in the blocks read from
    // the file, so each in-memory record is exactly as long as the stored one.
    static_assert(sizeof(RangeRecord) == 8, "range record layout");
    static_assert(sizeof(InfoRecord) == 8, "info record layout");

    // A parsed table of contents, or a failed parse (toc null), of one aggregate.
    struct AggregateEntry {
        uint32_t handle;
        CAggregateResource* toc;
    };

    int OpenTables(const char* path);
    int UsableInfoIdx(int handle) const;
    // The ranges in file order ascend without overlap, so the first match is the
    // only one and a binary search finds it.
    bool RangesAscend() const;
    // The table of contents of aggregate agg, parsed on first use; null when it
    // cannot be read.
    CAggregateResource* FindAggregate(uint32_t agg);
    void FreeAggregates();
    // Opens out over the data of the record of info index idx; for a member, over
    // the member of the current aggregate that handle names.
    int OpenRecord(int idx, int handle, bool member, CInputStream& out);
    // The record of idx in m_pRecord (its data inflated), when it is small enough;
    // 1 loaded, 0 damaged, -1 too large to be held (streamed instead).
    int LoadRecord(int idx);
    int StreamRecord(int idx, int handle, bool member, CInputStream& out);
    bool Reserve(unsigned char*& block, uint32_t& capacity, uint32_t bytes);

    uint32_t m_currentLocale;
    const unsigned* m_pAggregateIds;
    uint32_t m_aggregateCount;
    const unsigned* m_pLocaleIds;
    uint32_t m_localeCount;
    ICFile* m_pFile;
    uint32_t m_D;
    uint32_t m_N;
    int32_t* m_pSortedIds;
    RangeRecord* m_pRanges;
    InfoRecord* m_pInfo;
    CFileInputStream m_fileStream;
    CZipInputStream m_zipStream;
    // The current aggregate's table of contents (one of m_pAggregates).
    CAggregateResource* m_pAggregate;
    uint32_t m_currentAggregate;

    uint64_t m_fileSize;
    bool m_rangesAscend;
    AggregateEntry* m_pAggregates;
    uint32_t m_aggregatesKnown;
    uint32_t m_aggregatesCapacity;
    // The last small record: its packed bytes as read, its data (inflated when it
    // is compressed) and the info index it holds (-1 when none).
    unsigned char* m_pPacked;
    uint32_t m_packedCapacity;
    unsigned char* m_pRecord;
    uint32_t m_recordCapacity;
    const unsigned char* m_pRecordData;
    uint32_t m_recordSize;
    int m_recordIdx;
    CArrayInputStream m_recordStream;
    z_stream m_inflate;
    bool m_inflateReady;
};
