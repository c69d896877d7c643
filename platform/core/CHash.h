#pragma once
// Chained hash table from 32-bit keys to pointers (not owned). Entries come from a
// block pool; the bucket count is fixed at Init (a prime above 8), and within a
// bucket the newest entry comes first, so a newer entry hides an older one with the
// same key until it is removed.
#include "platform/core/CClass.h"

#include <cstdint>

class CPool;

struct CHashEntry {
    uint32_t key;
    void* value;
    CHashEntry* next;
};

class CHash : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CHash", 0);
    // Block size of the entry pool on the 32-bit target; larger where pointers are.
    static constexpr unsigned kEntryBlockSize = 20;

    CHash();
    ~CHash() override;

    CHash(const CHash&) = delete;
    CHash& operator=(const CHash&) = delete;

    // Buckets: the requested count made odd, then (above 8) the next prime; entries
    // come from a pool of entriesPerChunk blocks. 1 when the pool exists, else 0
    // (the table then stays empty). A second Init replaces the first.
    int Init(unsigned requestedBuckets, unsigned entriesPerChunk, unsigned char growable);

    // Adds an entry at the head of its bucket; nothing when no entry can be had.
    void Insert(uint32_t key, void* value);
    // key = CStringToKey(name, 0), stored through outKey (when not null), then inserted.
    void Insert(const char* name, void* value, uint32_t* outKey);

    // 1 and the newest value under key (stored when outValue is not null); 0 and
    // outValue untouched when there is none.
    int Find(uint32_t key, void** outValue) const;

    // Unlinks the newest entry with the key; nothing when absent.
    void Remove(uint32_t key);
    // Unlinks the newest entry with both the key and the value, so an owner that
    // shares its key with another entry takes out only its own.
    void Remove(uint32_t key, const void* value);
    // Unlinks every entry; the values are not touched.
    void RemoveAll();

    // The first entry of a bucket (null past the last bucket); with the entries'
    // next links a caller walks the whole table.
    CHashEntry* GetTableEntry(unsigned bucketIndex) const;
    int GetBucketCount() const { return m_bucketCount; }

    // Frees the buckets and the entry pool; the bucket count becomes 0.
    void Destroy();

    // The bucket count Init gives for a requested count.
    static unsigned BucketCountFor(unsigned requested);

private:
    void Unlink(CHashEntry** link);

    CPool* m_pEntryPool = nullptr;
    int m_bucketCount = 0;
    CHashEntry** m_pBuckets = nullptr;
};
