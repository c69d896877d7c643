#pragma once
// Framework output streams: a medium of their own (a memory block, a file, a
// growing buffer) or a window chained onto another stream. Multi-byte values are
// little-endian unless the swap flag is set; a failed write sets a sticky error
// flag that only Close clears.
#include <cstdint>

class COutputStream {
public:
    COutputStream();
    virtual ~COutputStream();

    // Chains onto sink with a window of length bytes; 0 (and closed) for a null
    // sink or a zero length.
    int Open(COutputStream* sink, unsigned length);
    virtual void Close();
    int IsOpen();

    void Write(const unsigned char* src, unsigned n);

    void WriteInt8(int8_t v);
    void WriteUInt8(uint8_t v);
    void WriteInt16(int16_t v);
    void WriteUInt16(uint16_t v);
    void WriteInt32(int32_t v);
    void WriteUInt32(uint32_t v);
    void WriteInt64(int64_t v);
    void WriteUInt64(uint64_t v);

    static unsigned Swap(unsigned char* buf, unsigned len);
    void FixByteOrderToHost(unsigned char* buf, unsigned len);

    int HasError() const { return m_bError != 0; }

    // Clients set this directly to write big-endian data.
    uint8_t m_bSwap;

protected:
    virtual int IsOpenInternal();
    virtual void WriteInternal(const unsigned char* src, unsigned n);

    // Writes the width low-order bytes of v in the stream's order.
    void WriteValue(uint64_t v, unsigned width);

    COutputStream* m_pSink;
    uint8_t m_bError;
    uint32_t m_window;
    uint32_t m_written;

private:
    COutputStream(const COutputStream&) = delete;
    COutputStream& operator=(const COutputStream&) = delete;
};
