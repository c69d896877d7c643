/*
 * A string class that owns one heap buffer and its length, with the text work done by the CStrText
 * functions. Those take both members by reference where they replace the buffer, so pointer and
 * length change together. A null buffer with length 0 is the empty string.
 */
#include "platform/text/CStrChar.h"

#include "platform/io/CInputStream.h"
#include "platform/text/CStrText.h"
#include "platform/core/np_memory.h"

CStrChar::CStrChar() : CClass(kClassId), m_pBuffer(nullptr), m_length(0) {}

// The members must be null and 0 before the call, because Concatenate appends to whatever they
// describe. Null text leaves the string empty.
CStrChar::CStrChar(const char* text) : CClass(kClassId), m_pBuffer(nullptr), m_length(0) {
    CStrText::Concatenate(m_pBuffer, m_length, text);
}

// Copies up to the first 0 byte, not by m_length: loaded data of 5 bytes "ab", 0, "cd" is copied
// as "ab" with length 2.
CStrChar::CStrChar(const CStrChar& other) : CClass(kClassId), m_pBuffer(nullptr), m_length(0) {
    CStrText::Concatenate(m_pBuffer, m_length, other.m_pBuffer);
}

CStrChar::~CStrChar() { ReleaseMemory(); }

CStrChar& CStrChar::operator=(const CStrChar& other) {
    CStrText::Members<CStrChar>::Assign(*this, other);
    return *this;
}

CStrChar& CStrChar::operator=(const char* text) {
    CStrText::Members<CStrChar>::Assign(*this, text);
    return *this;
}

void CStrChar::Concatenate(const char* text) {
    CStrText::Concatenate(m_pBuffer, m_length, text);
}

void CStrChar::ReleaseMemory() { CStrText::Release(m_pBuffer, m_length); }

int CStrChar::Find(const char* needle, int start) const { return CStrText::Find(m_pBuffer, m_length, needle, start); }

CStrChar CStrChar::GetSubString(int a, int b) const { return CStrText::Members<CStrChar>::GetSubString(*this, a, b); }

CStrChar CStrChar::Trim() const { return CStrText::Members<CStrChar>::Trim(*this); }

int CStrChar::GetCharIndex(int n, char c) const { return CStrText::CharIndex(m_pBuffer, m_length, n, c); }

int CStrChar::GetCharIndexNotOfParamChar(int start, char c) const {
    return CStrText::CharIndexNotOf(m_pBuffer, m_length, start, c);
}

void CStrChar::DoGetSubstring(CStrChar& out, const CStrChar& source, int begin, int end) {
    CStrText::Members<CStrChar>::DoGetSubstring(out, source, begin, end);
}

// Replaces the text with all the bytes the stream has available. The old text is released first,
// so every failure leaves an empty string.
bool CStrChar::Load(CInputStream& stream, unsigned mimeKey) {
    ReleaseMemory();
    const unsigned n = stream.Available();
    // The upper limit keeps n + 1, the size with the terminator, within a positive int.
    if (mimeKey != kClassId || n == 0 || n > 0x7FFFFFFEu)
        return false;
    char* block = static_cast<char*>(np_malloc(static_cast<int>(n + 1)));
    if (!block)
        return false;
    stream.Read(reinterpret_cast<unsigned char*>(block), n);
    // The block joins the object only after a clean read; until then it is local and has to be
    // freed here.
    if (stream.HasError()) {
        np_free(block);
        return false;
    }
    block[n] = 0;
    m_pBuffer = block;
    m_length = static_cast<int32_t>(n);
    return true;
}

CStrChar operator+(const CStrChar& x, const CStrChar& y) { return CStrText::Members<CStrChar>::Join(x, y); }

CStrChar operator+(const CStrChar& x, const char* y) { return CStrText::Members<CStrChar>::Join(x, y); }

CStrChar operator+(const char* x, const CStrChar& y) { return CStrText::Members<CStrChar>::Join(x, y); }
