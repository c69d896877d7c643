/*
 * Owns one heap block; both pointers are null when there is none, which makes the capacity 0.
 */
#include "platform/io/CByteBuffer.h"

#include "platform/core/np_memory.h"

CByteBuffer::CByteBuffer(int size) : m_pBegin(nullptr), m_pEnd(nullptr) {
    if (size > 0) {
        m_pBegin = static_cast<unsigned char*>(np_malloc(size));
        if (m_pBegin)
            m_pEnd = m_pBegin + size;
    }
}

CByteBuffer::~CByteBuffer() { Clear(); }

// Returns nothing, so a caller must check Capacity() to learn whether the growth succeeded. Growth
// moves the block, and pointers taken from Begin() or End() before it become invalid.
void CByteBuffer::Reserve(int size, int keep) {
    if (size <= Capacity())
        return;
    unsigned char* block = static_cast<unsigned char*>(np_malloc(size));
    if (!block)
        return;
    if (m_pBegin && keep > 0) {
        // The caller keeps keep within both blocks; clamp anyway so a slip cannot
        // read past the old block.
        const int n = keep < Capacity() ? keep : Capacity();
        np_memcpy(block, m_pBegin, static_cast<size_t>(n));
    }
    // Freed only after the copy, which still reads from it.
    np_free(m_pBegin);
    m_pBegin = block;
    m_pEnd = block + size;
}

// Exchanges ownership without copying bytes or allocating, so it cannot fail.
void CByteBuffer::Swap(CByteBuffer& other) {
    unsigned char* b = m_pBegin;
    unsigned char* e = m_pEnd;
    m_pBegin = other.m_pBegin;
    m_pEnd = other.m_pEnd;
    other.m_pBegin = b;
    other.m_pEnd = e;
}

void CByteBuffer::Clear() {
    np_free(m_pBegin);
    m_pBegin = nullptr;
    m_pEnd = nullptr;
}
