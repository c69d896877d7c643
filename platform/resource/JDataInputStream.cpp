/*
 * Decodes big-endian values from a block of memory through a single read position. The numeric
 * reads and the block read all draw their bytes from NextByte, which holds the bounds check, while
 * readUTF scans the block itself and then moves the position. The stream keeps only a pointer to
 * the data, so the block must outlive it.
 */
#include "platform/resource/JDataInputStream.h"

#include "platform/resource/CBinary.h"
#include "platform/core/np_memory.h"

#include <cstring>

// Null data or a negative length becomes length 0, so NextByte never follows a null pointer.
JDataInputStream::JDataInputStream(char* data, int length, int version)
    : m_pData(reinterpret_cast<const unsigned char*>(data)),
      m_position(0),
      m_length(data && length > 0 ? length : 0),
      m_version(version) {}

JDataInputStream::JDataInputStream(CBinary* binary)
    : m_pData(binary ? binary->GetData() : nullptr),
      m_position(0),
      m_length(binary && binary->GetData() ? int32_t(binary->GetSize()) : 0),
      m_version(kCurrentVersion) {
    if (m_length < 0) m_length = 0;
}

uint8_t JDataInputStream::NextByte() {
    if (m_position >= m_length) return 0;
    return m_pData[m_position++];
}

int8_t JDataInputStream::readByte() { return static_cast<int8_t>(NextByte()); }

int16_t JDataInputStream::readShort() { return static_cast<int16_t>(readUnsignedShort()); }

uint16_t JDataInputStream::readUnsignedShort() {
    // Two statements fix the order of the reads; inside one expression the compiler could fetch
    // the low byte first.
    const unsigned hi = NextByte();
    const unsigned lo = NextByte();
    return static_cast<uint16_t>((hi << 8) | lo);
}

int32_t JDataInputStream::readInt() {
    const uint32_t hi = readUnsignedShort();
    const uint32_t lo = readUnsignedShort();
    return static_cast<int32_t>((hi << 16) | lo);
}

// Works by doubling and halving, so the result is a true power only for base 2, which is what
// readFloat passes. For n = 3 it goes 2, 4, 8; for n = -1 it halves twice, 2, 1, 0.5.
float JDataInputStream::pow(float base, int n) {
    if (n == 0) return 1.0f;
    if (n == -127) {
        // 2^-127: what a stored exponent field of 0 reads as.
        const uint32_t bits = 0x00400000u;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    float r = base;
    if (n > 0) {
        for (int i = 1; i < n; ++i) r += r;
    } else {
        for (int i = 0; i < 1 - n; ++i) r *= 0.5f;
    }
    return r;
}

float JDataInputStream::readFloat() {
    const uint32_t bits = static_cast<uint32_t>(readInt());
    // Puts back the leading 1 bit that the stored mantissa omits. For 3.0 (0x40400000) m is
    // 0xC00000, the loop sums 0.5 + 1 = 1.5, and the exponent 128 - 127 = 1 scales that to 3.
    uint32_t m = (bits & 0x7FFFFFu) + 0x800000u;
    float f = 0.0f;
    uint32_t d = 0x800000u;
    for (int i = 0; i < 24; ++i) {
        f += static_cast<float>(m & 1u) / static_cast<float>(d);
        m >>= 1;
        d >>= 1;
    }
    const int e = static_cast<int>((bits >> 23) & 0xFFu) - 127;
    float result = pow(2.0f, e) * f;
    if (bits & 0x80000000u) result = -result;
    return result;
}

char* JDataInputStream::readUTF() {
    int end = m_position;
    while (end < m_length && m_pData[end] != 0) ++end;
    const bool terminated = end < m_length;
    const int count = end - m_position;  // bytes before the terminator
    char* out = static_cast<char*>(np_malloc(count + 1));
    if (out) {
        if (count > 0) np_memcpy(out, m_pData + m_position, size_t(count));
        out[count] = 0;
    }
    // Steps over the terminator if there was one. The position moves even when the allocation
    // failed, so the next field still starts at the right byte.
    m_position = terminated ? end + 1 : end;
    return out;
}

void JDataInputStream::read(unsigned char* out, unsigned n) {
    for (unsigned i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(readByte());
}
