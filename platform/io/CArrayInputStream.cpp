/*
 * Reads from a borrowed memory block, which it never frees. The read and skip methods ask Claim
 * for the bytes first and advance m_taken only when it agrees, so a refused read does not move the
 * position here.
 */
#include "platform/io/CArrayInputStream.h"

#include "platform/text/CUtf.h"
#include "platform/core/np_memory.h"

CArrayInputStream::CArrayInputStream() : m_pData(nullptr) {}

CArrayInputStream::~CArrayInputStream() {}

int CArrayInputStream::Open(const unsigned char* data, unsigned len) {
    Close();
    if (!data || len == 0) {
        m_bError = 1;
        return 0;
    }
    m_pData = data;
    m_window = len;
    return 1;
}

void CArrayInputStream::Close() {
    CInputStream::Close();
    m_pData = nullptr;
}

int CArrayInputStream::IsOpenInternal() { return (m_pData && m_window) ? 1 : 0; }

unsigned CArrayInputStream::AvailableInternal() {
    if (!m_pData || m_bError)
        return 0;
    return m_window - m_taken;
}

void CArrayInputStream::SkipInternal(unsigned n) {
    if (Claim(n, nullptr))
        m_taken += n;
}

void CArrayInputStream::ReadInternal(unsigned char* buf, unsigned n) {
    if (!buf || !Claim(n, buf))
        return;
    np_memcpy(buf, m_pData + m_taken, n);
    m_taken += n;
}

unsigned CArrayInputStream::ReadUtf8(unsigned n, char* out, unsigned cap) {
    if (!out || cap == 0)
        return 0;
    // Set before Claim, so a refused read leaves an empty string.
    out[0] = 0;
    if (!Claim(n, nullptr))
        return 0;
    const unsigned stored = CUtf::Utf8ToWcs(m_pData + m_taken, n, out, cap);
    // Advances by n, not by stored: 10 bytes read with cap 4 store at most 3 characters, yet the
    // next read starts after all 10.
    m_taken += n;
    return stored;
}

unsigned CArrayInputStream::ReadJMUtf(char* out, unsigned cap) {
    const uint8_t swap = m_bSwap;
    // Forces big-endian for the count only, then restores the caller's byte order.
    m_bSwap = 1;
    const unsigned length = ReadUInt16();
    m_bSwap = swap;
    return ReadUtf8(length, out, cap);
}
