/*
 * Computes the checksum one byte at a time from a 256-entry table that the shared instance builds
 * on the first call.
 */
#include "platform/resource/CCrc32.h"

namespace {
const uint32_t kPolynomial = 0x04C11DB7u;
}

// Entry 1 of a built table is the polynomial itself, so 0 there marks "not built".
CCrc32::CCrc32() : CSingleton(SINGLETON_CRC32) {
    for (uint32_t& e : m_table) e = 0;
}

CCrc32::~CCrc32() {}

CCrc32* CCrc32::GetInstance() {
    CCrc32* crc = static_cast<CCrc32*>(CSingleton::GetFromSingletonTable(SINGLETON_CRC32));
    if (!crc) crc = new CCrc32();
    return crc;
}

void CCrc32::Init_Crc32() {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i << 24;
        for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ kPolynomial : (c << 1);
        m_table[i] = c;
    }
}

uint32_t CCrc32::Crc32(const unsigned char* data, uint32_t length) {
    if (m_table[1] == 0) Init_Crc32();
    uint32_t crc = 0xFFFFFFFFu;
    // Null data or a length of 0 leaves the register at its initial value, whose inversion makes
    // the result 0.
    if (data)
        for (uint32_t i = 0; i < length; ++i) crc = m_table[(data[i] ^ (crc >> 24)) & 0xFFu] ^ (crc << 8);
    return ~crc;
}
