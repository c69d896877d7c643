/*
 * Drops the previous key set, then reads a 16-bit count and that many 32-bit keys into an owned
 * array.
 */
#include "platform/resource/CKeysetResource.h"

#include "platform/io/CInputStream.h"
#include "platform/core/np_memory.h"

CKeysetResource::CKeysetResource() : m_count(0), m_pKeys(nullptr) {}

CKeysetResource::~CKeysetResource() { Destroy(); }

// Because this is noexcept, a null from np_malloc makes the new expression give null without
// running the constructor, which CPayloadResource::CreateInternal tests for.
void* CKeysetResource::operator new(size_t size) noexcept { return np_malloc(static_cast<int>(size)); }

void CKeysetResource::operator delete(void* block) noexcept { np_free(block); }

void CKeysetResource::Destroy() {
    np_free(m_pKeys);
    m_pKeys = nullptr;
    m_count = 0;
}

int CKeysetResource::Load(CInputStream& in, unsigned /*mimeKey*/) {
    Destroy();
    const uint32_t n = in.ReadUInt16();
    if (in.HasError()) return 0;
    if (n == 0) return 1;
    uint32_t* keys = static_cast<uint32_t*>(np_malloc(static_cast<int>(n * sizeof(uint32_t))));
    if (!keys) return 0;
    for (uint32_t i = 0; i < n; ++i) keys[i] = in.ReadUInt32();
    if (in.HasError()) {
        np_free(keys);
        return 0;
    }
    m_pKeys = keys;
    m_count = n;
    return 1;
}
