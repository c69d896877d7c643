#pragma once
// An owned block of bytes with its size and MIME key, loaded whole from a stream.
#include "platform/core/CClass.h"

#include <cstdint>

class CInputStream;

class CBinary : public CClass {
public:
    static constexpr uint32_t kClassId = 0x374F8659u;  // CStringToKey("CBinary")

    CBinary();
    ~CBinary() override;

    // Drops any previous data, then reads every byte the stream has available.
    // 1 on success; 0 (and no data) for an empty stream, no memory or a read error.
    int Load(CInputStream& in, unsigned mimeKey);
    void Destroy();

    const unsigned char* GetData() const { return m_pData; }
    unsigned char* GetData() { return m_pData; }
    uint32_t GetSize() const { return m_size; }
    uint32_t GetMimeKey() const { return m_mimeKey; }

protected:
    unsigned char* m_pData;
    uint32_t m_size;
    uint32_t m_mimeKey;
};
