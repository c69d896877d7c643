#pragma once
// One owned heap block of bytes, described by its begin and end.
#include <cstdint>

class CByteBuffer {
public:
    // A block of size bytes when size > 0 and it can be allocated, else empty.
    explicit CByteBuffer(int size = 0);
    ~CByteBuffer();

    // Grows to exactly size bytes when the capacity is below it, keeping the first
    // keep bytes; never shrinks. A failed allocation keeps the old block.
    void Reserve(int size, int keep);
    void Swap(CByteBuffer& other);
    void Clear();

    unsigned char* Begin() const { return m_pBegin; }
    unsigned char* End() const { return m_pEnd; }
    int Capacity() const { return static_cast<int>(m_pEnd - m_pBegin); }

private:
    CByteBuffer(const CByteBuffer&) = delete;
    CByteBuffer& operator=(const CByteBuffer&) = delete;

    unsigned char* m_pBegin;
    unsigned char* m_pEnd;
};
