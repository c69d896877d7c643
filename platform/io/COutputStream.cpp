/*
 * Sends bytes and fixed-width integers either to a chained sink or, through WriteInternal, to a
 * derived class's own medium. The typed writes go through WriteValue, which lays out the bytes,
 * and then Write, which picks the path by m_pSink. When chained, m_window limits the total and
 * m_written counts what was passed on. The sink is not owned and must outlive its use here.
 */
#include "platform/io/COutputStream.h"

#include "platform/io/CInputStream.h"

COutputStream::COutputStream() : m_bSwap(0), m_pSink(nullptr), m_bError(0), m_window(0), m_written(0) {}

COutputStream::~COutputStream() {}

int COutputStream::Open(COutputStream* sink, unsigned length) {
    Close();
    if (!sink || length == 0)
        return 0;
    m_pSink = sink;
    m_window = length;
    return 1;
}

void COutputStream::Close() {
    m_pSink = nullptr;
    m_bError = 0;
    m_window = 0;
    m_written = 0;
}

int COutputStream::IsOpen() { return m_pSink ? m_pSink->IsOpen() : IsOpenInternal(); }

void COutputStream::Write(const unsigned char* src, unsigned n) {
    if (!m_pSink) {
        WriteInternal(src, n);
        return;
    }
    if (n == 0)
        return;
    // A write that does not fit is refused whole: with a window of 10 and 8 written, 3 bytes set
    // the error and none reach the sink. Since m_written never exceeds m_window, the subtraction
    // cannot wrap.
    if (n > m_window - m_written) {
        m_bError = 1;
        return;
    }
    m_pSink->Write(src, n);
    // Or-ed, not copied: the flag is sticky and only Close clears it.
    m_bError |= m_pSink->m_bError;
    m_written += n;
}

// The low byte goes first, so 0x1234 in width 2 becomes 34 12, or 12 34 with the swap flag set.
// Width may be at most 8, the size of the local array.
void COutputStream::WriteValue(uint64_t v, unsigned width) {
    unsigned char b[8];
    for (unsigned i = 0; i < width; ++i)
        b[i] = static_cast<unsigned char>(v >> (8 * i));
    FixByteOrderToHost(b, width);
    Write(b, width);
}

// Signed values are cast to the unsigned type of the same width, which keeps their bit pattern: -1
// is written as FF.
void COutputStream::WriteInt8(int8_t v) { WriteValue(static_cast<uint8_t>(v), 1); }
void COutputStream::WriteUInt8(uint8_t v) { WriteValue(v, 1); }
void COutputStream::WriteInt16(int16_t v) { WriteValue(static_cast<uint16_t>(v), 2); }
void COutputStream::WriteUInt16(uint16_t v) { WriteValue(v, 2); }
void COutputStream::WriteInt32(int32_t v) { WriteValue(static_cast<uint32_t>(v), 4); }
void COutputStream::WriteUInt32(uint32_t v) { WriteValue(v, 4); }
void COutputStream::WriteInt64(int64_t v) { WriteValue(static_cast<uint64_t>(v), 8); }
void COutputStream::WriteUInt64(uint64_t v) { WriteValue(v, 8); }

// Byte order is the same affair in both directions: one reversal serves both.
unsigned COutputStream::Swap(unsigned char* buf, unsigned len) { return CInputStream::Swap(buf, len); }

void COutputStream::FixByteOrderToHost(unsigned char* buf, unsigned len) {
    if (m_bSwap)
        Swap(buf, len);
}

int COutputStream::IsOpenInternal() { return 0; }

// Without a sink or a derived medium the bytes have nowhere to go, so a write of actual data is
// reported as an error.
void COutputStream::WriteInternal(const unsigned char* src, unsigned n) {
    if (src && n > 0)
        m_bError = 1;
}
