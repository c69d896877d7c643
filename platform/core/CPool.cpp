#include "platform/core/CPool.h"

namespace {

// Blocks are handed out at area + i * size; rounding the size to the pointer size
// keeps every block aligned for the objects built in it (a no-op for the 32-bit
// shapes 20, 44 and 144).
unsigned AlignedBlockSize(unsigned size) {
    const unsigned a = sizeof(void*);
    if (size > 0xFFFFFFFFu - a) return 0;
    return (size + a - 1) / a * a;
}

}  // namespace

CPool::CPool() : CClass(kClassId) {}

CPool::CPool(unsigned count, unsigned size, unsigned char growable) : CClass(kClassId) {
    Init(count, size, growable);
}

CPool::CPool(CPool* parent) : CClass(kClassId) {
    Init(parent->m_count, parent->m_size, 1);
    m_pParent = parent;
}

CPool::~CPool() {
    // The overflow chain goes with its first pool; an overflow being deleted by its
    // own last Delete has already detached itself from its parent.
    CPool* overflow = m_pOverflow;
    m_pOverflow = nullptr;
    if (overflow) {
        overflow->m_pParent = nullptr;
        delete overflow;
    }
    np_free(m_pArea);
    np_free(m_pFreeStack);
}

void CPool::Init(unsigned count, unsigned size, unsigned char growable) {
    m_pParent = nullptr;
    m_pOverflow = nullptr;
    m_pArea = nullptr;
    m_pFreeStack = nullptr;
    m_freeDepth = 0;
    m_count = count;
    m_size = AlignedBlockSize(size);
    m_pNextUnused = nullptr;
    m_pEnd = nullptr;
    m_growable = growable;
    Allocate();
}

void CPool::Allocate() {
    const uint64_t areaBytes = static_cast<uint64_t>(m_count) * m_size;
    const uint64_t stackBytes = static_cast<uint64_t>(m_count) * sizeof(void*);
    if (m_count != 0 && m_size != 0 && areaBytes <= 0x7FFFFFFF && stackBytes <= 0x7FFFFFFF) {
        m_pArea = static_cast<uint8_t*>(np_malloc(static_cast<int>(areaBytes)));
        m_pFreeStack = static_cast<void**>(np_malloc(static_cast<int>(stackBytes)));
    }
    if (!m_pArea || !m_pFreeStack) {
        np_free(m_pArea);
        np_free(m_pFreeStack);
        m_pArea = nullptr;
        m_pFreeStack = nullptr;
        m_pNextUnused = nullptr;
        m_pEnd = nullptr;
        return;
    }
    m_pNextUnused = m_pArea;
    m_pEnd = m_pArea + areaBytes;
}

bool CPool::Owns(const void* block) const {
    const uint8_t* p = static_cast<const uint8_t*>(block);
    return m_pArea && p >= m_pArea && p < m_pEnd;
}

void* CPool::New(unsigned size) {
    // A pool without an area of its own neither hands out nor grows, so a failed
    // allocation cannot chain empty overflow pools without end.
    if (!m_pArea || size > m_size) return nullptr;
    if (m_freeDepth > 0) return m_pFreeStack[--m_freeDepth];
    if (m_pNextUnused < m_pEnd) {
        void* block = m_pNextUnused;
        m_pNextUnused += m_size;
        return block;
    }
    if (m_pOverflow) return m_pOverflow->New(size);
    if (!m_growable) return nullptr;
    CPool* overflow = new CPool(this);
    if (!overflow) return nullptr;
    if (!overflow->m_pArea) {
        delete overflow;
        return nullptr;
    }
    m_pOverflow = overflow;
    return overflow->New(size);
}

void CPool::Delete(CClass* block) {
    if (!block) return;
    if (!Owns(block)) {
        if (m_pOverflow) m_pOverflow->Delete(block);
        return;
    }
    // A block returned twice would push the stack past its end.
    if (m_freeDepth >= HandedOut()) return;
    m_pFreeStack[m_freeDepth++] = block;
    // An overflow pool lives until the last of its blocks comes back. One that
    // emptied while it still had an overflow of its own goes when that overflow
    // goes, so the walk continues up the chain.
    CPool* pool = this;
    while (pool->m_pParent && !pool->m_pOverflow && pool->m_freeDepth == pool->HandedOut()) {
        CPool* parent = pool->m_pParent;
        parent->m_pOverflow = nullptr;
        delete pool;
        pool = parent;
    }
}

// --- CManagedPool ---

namespace {

// The live-block table is keyed by the block's address; on 64-bit targets the key
// keeps its low 32 bits and the value tells blocks apart.
uint32_t AddressKey(const void* block) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block)); }

}  // namespace

CManagedPool::CManagedPool(unsigned tableSize, unsigned count, unsigned size, unsigned char growable)
    : CPool(count, size, growable) {
    m_liveBlocks.Init(tableSize, count, growable);
}

CManagedPool::~CManagedPool() {
    DeleteAll();
    m_liveBlocks.Destroy();
}

void* CManagedPool::New(unsigned size) {
    void* block = CPool::New(size);
    if (block) m_liveBlocks.Insert(AddressKey(block), block);
    return block;
}

void CManagedPool::Delete(CClass* block) {
    if (!block) return;
    m_liveBlocks.Remove(AddressKey(block), block);
    CPool::Delete(block);
}

void CManagedPool::DeleteAll() {
    for (int i = 0; i < m_liveBlocks.GetBucketCount(); ++i) {
        while (CHashEntry* e = m_liveBlocks.GetTableEntry(static_cast<unsigned>(i))) {
            CClass* object = static_cast<CClass*>(e->value);
            m_liveBlocks.Remove(e->key, object);
            object->~CClass();
            CPool::Delete(object);
        }
    }
}
