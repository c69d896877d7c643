#pragma once
// A key set: a counted list of 32-bit resource handles (which resources a bank
// holds).
#include <cstddef>
#include <cstdint>

class CInputStream;

class CKeysetResource {
public:
    CKeysetResource();
    virtual ~CKeysetResource();

    // A count of 0 succeeds with no keys; 0 on no memory or a read error.
    int Load(CInputStream& in, unsigned mimeKey);
    void Destroy();

    uint32_t GetCount() const { return m_count; }
    // 0 for an index past the end.
    uint32_t GetKey(unsigned index) const { return index < m_count ? m_pKeys[index] : 0; }
    const uint32_t* GetKeys() const { return m_pKeys; }

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

private:
    CKeysetResource(const CKeysetResource&) = delete;
    CKeysetResource& operator=(const CKeysetResource&) = delete;

    uint32_t m_count;
    uint32_t* m_pKeys;
};
