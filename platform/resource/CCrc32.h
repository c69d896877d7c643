#pragma once
// The application's CRC-32 singleton (CRC-32/BZIP2: polynomial 0x04C11DB7, most
// significant bit first, initial value and final inversion 0xFFFFFFFF). The game's
// stored records carry this checksum, so the variant must never change.
#include "platform/core/CSingleton.h"

#include <cstdint>

class CCrc32 : public CSingleton {
public:
    CCrc32();
    ~CCrc32() override;

    // The table's object, created when absent.
    static CCrc32* GetInstance();

    void Init_Crc32();
    // Builds the table on first use.
    uint32_t Crc32(const unsigned char* data, uint32_t length);

private:
    uint32_t m_table[256];
};
