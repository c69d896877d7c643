#pragma once
// Framework input streams. A stream either reads a medium of its own (a memory
// block, a file, an inflating zlib stream) or is chained onto another stream with
// a byte window. Multi-byte values are little-endian unless the swap flag is set.
// Errors are sticky: once set, every further read delivers zeros until Close.
#include <cstdint>

class CInputStream {
public:
    CInputStream();
    virtual ~CInputStream();

    // Chains onto source with a window of length bytes; 0 (and closed) for a null
    // source or a zero length.
    int Open(CInputStream* source, unsigned length);
    // Forgets the source and clears both flags, the window and the count taken.
    virtual void Close();

    int IsOpen();
    unsigned Available();
    void Skip(unsigned n);
    void Read(unsigned char* buf, unsigned n);

    int8_t ReadInt8();
    uint8_t ReadUInt8();
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    uint64_t ReadUInt64();

    // Reverses len bytes in place; returns len / 2.
    static unsigned Swap(unsigned char* buf, unsigned len);
    // Swaps only while the swap flag is set.
    void FixByteOrderToHost(unsigned char* buf, unsigned len);

    int HasError() const { return m_bError != 0; }

    // Clients set this directly to read big-endian data.
    uint8_t m_bSwap;

protected:
    virtual int IsOpenInternal();
    virtual unsigned AvailableInternal();
    virtual void SkipInternal(unsigned n);
    virtual void ReadInternal(unsigned char* buf, unsigned n);

    // Reads width bytes into out (zeros after a failure) in the stream's order.
    void ReadValue(unsigned char* out, unsigned width);
    // The guard of every read and skip: false when n is 0, and false with the error
    // flag set (and zeroFill, when given, cleared over n bytes) when fewer than n
    // bytes are available.
    bool Claim(unsigned n, unsigned char* zeroFill);

    CInputStream* m_pSource;
    uint8_t m_bError;
    uint32_t m_window;
    uint32_t m_taken;

private:
    CInputStream(const CInputStream&) = delete;
    CInputStream& operator=(const CInputStream&) = delete;
};
