/*
 * Delivers bytes and fixed-width integers either from a chained source or, through the virtual
 * Internal methods, from a derived class's own medium. m_pSource selects the path: while it is
 * set, Claim checks each request against the window and the source before it is forwarded, and
 * m_taken records what has been used. The typed reads all go through ReadValue to Read. A chained
 * stream does not own its source, which must outlive its use and moves forward with it.
 */
#include "platform/io/CInputStream.h"

#include "platform/core/np_memory.h"

CInputStream::CInputStream() : m_bSwap(0), m_pSource(nullptr), m_bError(0), m_window(0), m_taken(0) {}

CInputStream::~CInputStream() {}

int CInputStream::Open(CInputStream* source, unsigned length) {
    // Close is virtual, so a derived stream can let go of its own medium before it is chained. The
    // swap flag is kept.
    Close();
    if (!source || length == 0)
        return 0;
    m_pSource = source;
    m_window = length;
    return 1;
}

void CInputStream::Close() {
    m_pSource = nullptr;
    m_bError = 0;
    m_window = 0;
    m_taken = 0;
}

int CInputStream::IsOpen() { return m_pSource ? m_pSource->IsOpen() : IsOpenInternal(); }

unsigned CInputStream::Available() {
    if (!m_pSource)
        return AvailableInternal();
    if (m_bError)
        return 0;
    // The smaller of the two limits counts: a window of 100 with 30 taken leaves 70, but a source
    // holding 50 gives 50. The comparison is signed, so a count above INT_MAX turns negative and
    // is reported as 0.
    const int32_t fromSource = static_cast<int32_t>(m_pSource->Available());
    const int32_t inWindow = static_cast<int32_t>(m_window - m_taken);
    const int32_t n = fromSource < inWindow ? fromSource : inWindow;
    return n > 0 ? static_cast<unsigned>(n) : 0;
}

void CInputStream::Skip(unsigned n) {
    if (!m_pSource) {
        SkipInternal(n);
        return;
    }
    if (!Claim(n, nullptr))
        return;
    m_pSource->Skip(n);
    // Or-ed, not copied: the flag is sticky and only Close clears it.
    m_bError |= m_pSource->m_bError;
    m_taken += n;
}

void CInputStream::Read(unsigned char* buf, unsigned n) {
    if (!m_pSource) {
        ReadInternal(buf, n);
        return;
    }
    if (!Claim(n, buf))
        return;
    m_pSource->Read(buf, n);
    m_bError |= m_pSource->m_bError;
    m_taken += n;
    // A failure inside the source also clears the buffer, so the caller gets zeros and not a
    // mixture.
    if (m_bError && buf)
        np_memset(buf, 0, n);
}

// Once the error flag is set, a chained stream has nothing available, so any later request for one
// or more bytes fails here and is zero-filled.
bool CInputStream::Claim(unsigned n, unsigned char* zeroFill) {
    if (n == 0)
        return false;
    if (n > Available()) {
        m_bError = 1;
        if (zeroFill)
            np_memset(zeroFill, 0, n);
        return false;
    }
    return true;
}

void CInputStream::ReadValue(unsigned char* out, unsigned width) {
    // Cleared beforehand so that a read which fails without filling out still yields zero.
    np_memset(out, 0, width);
    Read(out, width);
    // Values are stored little-endian; assembling them from bytes keeps the
    // format the same on a host of either order.
    FixByteOrderToHost(out, width);
}

namespace {
// Starts at the last byte, the most significant one. Bytes 12 34 in hex give 0x3412; with the swap
// flag set they arrive here reversed and give 0x1234.
uint64_t FromLittleEndian(const unsigned char* b, unsigned width) {
    uint64_t v = 0;
    for (unsigned i = width; i > 0; --i)
        v = (v << 8) | b[i - 1];
    return v;
}
}  // namespace

int8_t CInputStream::ReadInt8() { return static_cast<int8_t>(ReadUInt8()); }

uint8_t CInputStream::ReadUInt8() {
    unsigned char b[1];
    ReadValue(b, 1);
    return b[0];
}

int16_t CInputStream::ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }

uint16_t CInputStream::ReadUInt16() {
    unsigned char b[2];
    ReadValue(b, 2);
    return static_cast<uint16_t>(FromLittleEndian(b, 2));
}

int32_t CInputStream::ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }

uint32_t CInputStream::ReadUInt32() {
    unsigned char b[4];
    ReadValue(b, 4);
    return static_cast<uint32_t>(FromLittleEndian(b, 4));
}

int64_t CInputStream::ReadInt64() { return static_cast<int64_t>(ReadUInt64()); }

uint64_t CInputStream::ReadUInt64() {
    unsigned char b[8];
    ReadValue(b, 8);
    return FromLittleEndian(b, 8);
}

unsigned CInputStream::Swap(unsigned char* buf, unsigned len) {
    if (!buf)
        return 0;
    // Only half the length is walked, since a full pass would undo the reversal. With an odd
    // length the middle byte stays, and a single byte is unchanged.
    for (unsigned i = 0; i < len / 2; ++i) {
        const unsigned char t = buf[i];
        buf[i] = buf[len - 1 - i];
        buf[len - 1 - i] = t;
    }
    return len / 2;
}

void CInputStream::FixByteOrderToHost(unsigned char* buf, unsigned len) {
    if (m_bSwap)
        Swap(buf, len);
}

// These defaults describe a stream with neither source nor medium: it is closed, has nothing
// available, and turns a skip or read of actual bytes into an error.
int CInputStream::IsOpenInternal() { return 0; }

unsigned CInputStream::AvailableInternal() { return 0; }

void CInputStream::SkipInternal(unsigned n) {
    if (n > 0)
        m_bError = 1;
}

void CInputStream::ReadInternal(unsigned char* buf, unsigned n) {
    if (buf && n > 0) {
        np_memset(buf, 0, n);
        m_bError = 1;
    }
}
