/*
 * Collects written bytes in one growing memory block that a caller reads back through getData and
 * getDataLen. While no sink is chained, COutputStream::Write hands over to WriteInternal, and
 * m_dataLength serves both as the count so far and as the offset of the next write. A pointer from
 * getData must not be kept across a write that grows the buffer or across reset.
 */
#include "platform/io/CExpandingArrayOutputStream.h"

#include "platform/core/np_memory.h"

#include <climits>

namespace {
const uint32_t kMinCapacity = 64;
const unsigned char kNoData[1] = {0};
}  // namespace

CExpandingArrayOutputStream::CExpandingArrayOutputStream() : m_dataLength(0) {}

CExpandingArrayOutputStream::~CExpandingArrayOutputStream() {}

const unsigned char* CExpandingArrayOutputStream::getData() const {
    return m_buffer.Begin() ? m_buffer.Begin() : kNoData;
}

void CExpandingArrayOutputStream::reset() {
    m_buffer.Clear();
    m_dataLength = 0;
}

int CExpandingArrayOutputStream::IsOpenInternal() { return 1; }

void CExpandingArrayOutputStream::WriteInternal(const unsigned char* src, unsigned n) {
    if (n == 0)
        return;
    if (!src) {
        m_bError = 1;
        return;
    }
    // The allocator takes an int; anything beyond cannot be held.
    if (n > static_cast<uint32_t>(INT_MAX) - m_dataLength) {
        m_bError = 1;
        return;
    }
    const uint32_t need = m_dataLength + n;
    uint32_t capacity = static_cast<uint32_t>(m_buffer.Capacity());
    // With 60 bytes held in a capacity of 64, a write of 100 needs 160, so the capacity goes 64,
    // 128, 256. Past half of INT_MAX it goes straight to INT_MAX, because doubling would leave the
    // range of int.
    if (capacity < need) {
        if (capacity < kMinCapacity)
            capacity = kMinCapacity;
        while (capacity < need)
            capacity = capacity > static_cast<uint32_t>(INT_MAX) / 2 ? static_cast<uint32_t>(INT_MAX) : capacity * 2;
        m_buffer.Reserve(static_cast<int>(capacity), static_cast<int>(m_dataLength));
        // A buffer that cannot grow would otherwise drop the bytes unnoticed.
        if (static_cast<uint32_t>(m_buffer.Capacity()) < need) {
            m_bError = 1;
            return;
        }
    }
    np_memcpy(m_buffer.Begin() + m_dataLength, src, n);
    m_dataLength += n;
}
