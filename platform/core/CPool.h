#pragma once
// Fixed-size blocks handed out from one preallocated area and recycled through a
// stack. A growable pool chains overflow pools of the same shape when it runs out;
// an overflow pool deletes itself once all its blocks are back. Objects are built in
// the blocks with placement new and destroyed before their block is returned.
#include "platform/core/CClass.h"
#include "platform/core/CHash.h"

#include <cstdint>

class CPool : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CPool", 0);  // 0x0016699C

    // An empty pool: New gives null until Init.
    CPool();
    CPool(unsigned count, unsigned size, unsigned char growable);
    // An overflow pool: the parent's shape, growable, the parent recorded.
    explicit CPool(CPool* parent);
    // Deletes the overflow chain and frees the area; objects still living in blocks
    // are not destroyed.
    ~CPool() override;

    CPool(const CPool&) = delete;
    CPool& operator=(const CPool&) = delete;

    // Forgets any previous state (without freeing it: its blocks may still be in
    // use), stores the shape and allocates. Blocks are at least pointer-aligned.
    void Init(unsigned count, unsigned size, unsigned char growable);
    // Allocates the area and the free stack; on failure the pool has no blocks of
    // its own (and does not grow).
    void Allocate();

    // A block, or null. A request larger than the block size gets null.
    virtual void* New(unsigned size);
    // Returns a block to the pool of the chain that owns it; null does nothing.
    virtual void Delete(CClass* block);

    unsigned GetBlockCount() const { return m_count; }
    unsigned GetBlockSize() const { return m_size; }
    CPool* GetOverflowPool() const { return m_pOverflow; }
    CPool* GetParentPool() const { return m_pParent; }
    bool Owns(const void* block) const;

protected:
    // Blocks of this pool's own area handed out so far (returned ones included).
    uint32_t HandedOut() const { return static_cast<uint32_t>((m_pNextUnused - m_pArea) / m_size); }

    CPool* m_pParent = nullptr;
    CPool* m_pOverflow = nullptr;
    uint8_t* m_pArea = nullptr;
    void** m_pFreeStack = nullptr;
    uint32_t m_freeDepth = 0;
    uint32_t m_count = 0;
    uint32_t m_size = 0;
    uint8_t* m_pNextUnused = nullptr;
    uint8_t* m_pEnd = nullptr;
    unsigned char m_growable = 0;
};

// A pool that also keeps every block it handed out, so all of them can be
// destroyed at once.
class CManagedPool : public CPool {
public:
    CManagedPool(unsigned tableSize, unsigned count, unsigned size, unsigned char growable);
    // DeleteAll, then the table and the pool go.
    ~CManagedPool() override;

    void* New(unsigned size) override;
    void Delete(CClass* block) override;
    // Destroys the object in every live block and returns the block.
    virtual void DeleteAll();

private:
    CHash m_liveBlocks;
};
