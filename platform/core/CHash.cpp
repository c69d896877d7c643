/*
 * Maps 32-bit keys to pointers through an array of singly linked chains, choosing the chain by the
 * key's remainder by the bucket count. Init sets up the array and the entry pool and stores the
 * count last, and Destroy drops all three, so a count above 0 means that both exist. Single
 * removals and RemoveAll go through Unlink, which gives the entry back to the pool.
 */
#include "platform/core/CHash.h"

#include "platform/core/CPool.h"

namespace {

// The entry blocks must hold an entry on every target, and pointers widen them.
constexpr unsigned kEntrySize =
    sizeof(CHashEntry) > CHash::kEntryBlockSize ? static_cast<unsigned>(sizeof(CHashEntry)) : CHash::kEntryBlockSize;

// n must be odd, as 2 is not tried as a divisor.
bool IsPrimeCandidate(unsigned n) {
    if (n % 3 == 0) return false;
    for (unsigned c = 5; c * c <= n; c += 2) {
        if (n % c == 0) return false;
    }
    return true;
}

}  // namespace

CHash::CHash() : CClass(kClassId) {}

CHash::~CHash() { Destroy(); }

unsigned CHash::BucketCountFor(unsigned requested) {
    unsigned n = requested;
    if (n % 2 == 0) n += 1;
    // Requests up to 7 only become odd: 0 gives 1, 6 gives 7. A request of 8 becomes 9, fails on 3
    // and ends at 11.
    if (n <= 8) return n;
    while (!IsPrimeCandidate(n)) n += 2;
    return n;
}

int CHash::Init(unsigned requestedBuckets, unsigned entriesPerChunk, unsigned char growable) {
    Destroy();
    const unsigned n = BucketCountFor(requestedBuckets);
    if (n > 0x7FFFFFFFu / sizeof(CHashEntry*)) return 0;
    m_pBuckets = static_cast<CHashEntry**>(np_malloc(static_cast<int>(n * sizeof(CHashEntry*))));
    if (!m_pBuckets) return 0;
    for (unsigned i = 0; i < n; ++i) m_pBuckets[i] = nullptr;
    m_pEntryPool = new CPool(entriesPerChunk, kEntrySize, growable);
    if (!m_pEntryPool) {
        np_free(m_pBuckets);
        m_pBuckets = nullptr;
        return 0;
    }
    m_bucketCount = static_cast<int>(n);
    return 1;
}

void CHash::Insert(uint32_t key, void* value) {
    if (m_bucketCount <= 0 || !m_pEntryPool) return;
    void* block = m_pEntryPool->New(sizeof(CHashEntry));
    if (!block) return;
    CHashEntry* entry = static_cast<CHashEntry*>(block);
    CHashEntry** head = &m_pBuckets[key % static_cast<uint32_t>(m_bucketCount)];
    entry->key = key;
    entry->value = value;
    entry->next = *head;
    *head = entry;
}

void CHash::Insert(const char* name, void* value, uint32_t* outKey) {
    const uint32_t key = CStringToKey(name, 0);
    if (outKey) *outKey = key;
    Insert(key, value);
}

int CHash::Find(uint32_t key, void** outValue) const {
    if (m_bucketCount <= 0) return 0;
    for (CHashEntry* e = m_pBuckets[key % static_cast<uint32_t>(m_bucketCount)]; e; e = e->next) {
        if (e->key == key) {
            if (outValue) *outValue = e->value;
            return 1;
        }
    }
    return 0;
}

// link is the address of the pointer that leads to the entry, a bucket head or another entry's
// next, so the first entry needs no case of its own.
void CHash::Unlink(CHashEntry** link) {
    CHashEntry* entry = *link;
    *link = entry->next;
    // The entry is not a CClass; CPool uses the pointer only as an address. It is unlinked
    // beforehand because the last block to return can free its whole overflow pool.
    m_pEntryPool->Delete(reinterpret_cast<CClass*>(entry));
}

void CHash::Remove(uint32_t key) {
    if (m_bucketCount <= 0) return;
    for (CHashEntry** link = &m_pBuckets[key % static_cast<uint32_t>(m_bucketCount)]; *link;
         link = &(*link)->next) {
        if ((*link)->key == key) {
            Unlink(link);
            return;
        }
    }
}

void CHash::Remove(uint32_t key, const void* value) {
    if (m_bucketCount <= 0) return;
    for (CHashEntry** link = &m_pBuckets[key % static_cast<uint32_t>(m_bucketCount)]; *link;
         link = &(*link)->next) {
        if ((*link)->key == key && (*link)->value == value) {
            Unlink(link);
            return;
        }
    }
}

void CHash::RemoveAll() {
    for (int i = 0; i < m_bucketCount; ++i) {
        while (m_pBuckets[i]) Unlink(&m_pBuckets[i]);
    }
}

CHashEntry* CHash::GetTableEntry(unsigned bucketIndex) const {
    if (bucketIndex >= static_cast<unsigned>(m_bucketCount < 0 ? 0 : m_bucketCount)) return nullptr;
    return m_pBuckets[bucketIndex];
}

// Entries are not unlinked one by one, since deleting the pool frees their blocks.
void CHash::Destroy() {
    np_free(m_pBuckets);
    m_pBuckets = nullptr;
    m_bucketCount = 0;
    delete m_pEntryPool;
    m_pEntryPool = nullptr;
}
