#pragma once
// An output stream into memory that grows as needed (64 bytes, then doubling).
#include "platform/io/COutputStream.h"
#include "platform/io/CByteBuffer.h"

class CExpandingArrayOutputStream : public COutputStream {
public:
    CExpandingArrayOutputStream();
    ~CExpandingArrayOutputStream() override;

    // The bytes written so far; an empty text when nothing was ever written.
    const unsigned char* getData() const;
    uint32_t getDataLen() const { return m_dataLength; }
    uint32_t getCapacity() const { return m_buffer.Capacity(); }
    // Frees the buffer and forgets the bytes.
    void reset();

protected:
    int IsOpenInternal() override;
    void WriteInternal(const unsigned char* src, unsigned n) override;

private:
    CByteBuffer m_buffer;
    uint32_t m_dataLength;
};
