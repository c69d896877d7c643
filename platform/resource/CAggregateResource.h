#pragma once
// An aggregate: one pack resource that bundles member records behind a table of
// contents. The pack reader keeps only the table of contents; the aggregate
// resource type can hold the whole aggregate in memory.
#include "platform/io/CArrayInputStream.h"
#include "platform/core/CClass.h"

#include <cstdint>

class CAggregateResource : public CClass {
public:
    static constexpr uint32_t kClassId = 0x521B2402u;  // CStringToKey("CAggregateResource")

    // Table-of-contents flags.
    enum {
        kConsecutiveIds = 0x8000,
        kOffsets32 = 0x4000,
        kMimeKeys = 0x2000
    };

    CAggregateResource();
    ~CAggregateResource() override;

    // Reads the table of contents only. 0 for an empty stream, no memory, a read
    // error, or member offsets that leave the aggregate or run backwards.
    int LoadTOC(CInputStream& in, unsigned mimeKey);
    // The table of contents and then every following byte; 0 when none follow.
    int Load(CInputStream& in, unsigned mimeKey);
    void Destroy();

    // The member whose id equals handle & 0x7FFF (first match); -1 when absent.
    int GetIdx(int handle) const;
    // The member's record size, header included; 0 when absent.
    int GetSize(int handle) const;
    // The member's offset from the aggregate's first byte, or, once loaded, its
    // position in the data block; 0 when absent.
    int GetOffset(int handle) const;
    uint32_t GetMimeKey(int handle) const;
    int Exists(int handle) const { return GetIdx(handle) >= 0; }
    // On a loaded aggregate: out chained over the member's whole record.
    int GetStream(int handle, CInputStream& out);

    uint32_t GetCount() const { return m_count; }
    uint32_t GetTOCSize() const { return m_tocSize; }
    uint32_t GetDataSize() const { return m_dataSize; }

private:
    uint32_t m_count;
    uint32_t* m_pMimeKeys;
    int32_t* m_pIds;
    int32_t* m_pOffsets;
    unsigned char* m_pData;
    uint32_t m_tocSize;
    uint32_t m_dataSize;
    CArrayInputStream m_stream;
};
