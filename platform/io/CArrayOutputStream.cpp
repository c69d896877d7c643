#include "platform/io/CArrayOutputStream.h"

#include "platform/text/CUtf.h"
#include "platform/core/np_memory.h"

#include <cstring>

CArrayOutputStream::CArrayOutputStream() : m_pBuffer(nullptr) {}

CArrayOutputStream::~CArrayOutputStream() {}

int CArrayOutputStream::Open(unsigned char* buf, unsigned len) {
    m_pSink = nullptr;
    if (!buf || len == 0) {
        m_bError = 1;
        return 0;
    }
    m_pBuffer = buf;
    m_window = len;
    m_bError = 0;
    return 1;
}

void CArrayOutputStream::Close() {
    COutputStream::Close();
    m_pBuffer = nullptr;
}

int CArrayOutputStream::IsOpenInternal() { return (m_pBuffer && m_window) ? 1 : 0; }

// The position can exceed a buffer given by a later, shorter Open; there is no
// room then rather than an unsigned wrap-around.
unsigned CArrayOutputStream::Room() const { return m_written < m_window ? m_window - m_written : 0; }

void CArrayOutputStream::WriteInternal(const unsigned char* src, unsigned n) {
    if (!m_pBuffer || !src) {
        m_bError = 1;
        return;
    }
    const unsigned room = Room();
    if (n > room)
        m_bError = 1;
    const unsigned copied = n < room ? n : room;
    if (copied > 0)
        np_memcpy(m_pBuffer + m_written, src, copied);
    m_written += copied;
}

void CArrayOutputStream::WriteUtf8(const char* str) {
    if (!str || !m_pBuffer)
        return;
    const unsigned k = static_cast<unsigned>(strlen(str));
    const unsigned room = Room();
    const unsigned m = (k + 1 < room) ? k + 1 : room;
    if (m == 0)
        return;
    if (m < k + 1)
        m_bError = 1;
    m_written += CUtf::WcsToUtf8(str, k, m_pBuffer + m_written, m);
}

void CArrayOutputStream::WriteJMUtf(const char* str) {
    if (!str)
        return;
    const unsigned u = CUtf::GetUtfLen(str, static_cast<unsigned>(strlen(str)));
    // The length prefix has 16 bits; a longer text would be stored with a wrong
    // count and garble everything read after it.
    if (u > 0xFFFF) {
        m_bError = 1;
        return;
    }
    unsigned char* encoded = static_cast<unsigned char*>(np_malloc(static_cast<int>(u + 1)));
    if (!encoded) {
        m_bError = 1;
        return;
    }
    CUtf::WcsToUtf8(str, static_cast<unsigned>(strlen(str)), encoded, u + 1);
    const uint8_t swap = m_bSwap;
    m_bSwap = 1;
    WriteUInt16(static_cast<uint16_t>(u));
    m_bSwap = swap;
    Write(encoded, u);
    np_free(encoded);
}
