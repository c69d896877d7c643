/*
 * A string held as an owned buffer and a length, where an empty string may have a null buffer. The
 * text operations are passed to CStrText, which updates both members by reference, so they must be
 * valid before each call. Assignments and Load release the old text first, and substrings are
 * built in a fresh object.
 */
#include "platform/CStrChar.h"

#include "platform/CInputStream.h"
#include "platform/CStrText.h"
#include "platform/np_memory.h"

CStrChar::CStrChar() : CClass(kClassId), m_pBuffer(nullptr), m_length(0) {}

CStrChar::CStrChar(const char* text) : CClass(kClassId), m_pBuffer(nullptr), m_length(0) {
    // This appends to the current buffer, so the members must be null and 0 beforehand.
    CStrText::Concatenate(m_pBuffer, m_length, text);
}

CStrChar::CStrChar(const CStrChar& other) : CClass(kClassId), m_pBuffer(nullptr), m_length(0) {
    CStrText::Concatenate(m_pBuffer, m_length, other.m_pBuffer);
}

CStrChar::~CStrChar() { ReleaseMemory(); }

CStrChar& CStrChar::operator=(const CStrChar& other) {
    // Releasing first would lose the text of a self-assignment.
    if (this != &other) {
        ReleaseMemory();
        CStrText::Concatenate(m_pBuffer, m_length, other.m_pBuffer);
    }
    return *this;
}

CStrChar& CStrChar::operator=(const char* text) {
    // Assigning the string's own buffer would otherwise free the text before it is copied.
    if (text && text == m_pBuffer)
        return *this;
    ReleaseMemory();
    CStrText::Concatenate(m_pBuffer, m_length, text);
    return *this;
}

void CStrChar::Concatenate(const char* text) {
    CStrText::Concatenate(m_pBuffer, m_length, text);
}

void CStrChar::ReleaseMemory() { CStrText::Release(m_pBuffer, m_length); }

int CStrChar::Find(const char* needle, int start) const { return CStrText::Find(m_pBuffer, m_length, needle, start); }

CStrChar CStrChar::GetSubString(int a, int b) const {
    CStrChar out;
    if (m_length == 0)
        return out;
    if (a < 0)
        a = 0;
    if (b < 0)
        b = 0;
    // Both positions are inclusive and may come in either order. On "abcdef", 1 and 3 give "bcd",
    // while 3 and 1 give the same range reversed, "dcb".
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    DoGetSubstring(out, *this, lo, hi + 1);
    if (b < a && out.m_pBuffer)
        CStrText::Reverse(out.m_pBuffer, out.m_length);
    return out;
}

CStrChar CStrChar::Trim() const {
    CStrChar out;
    int first = 0;
    // Starting with last below first means an empty range, for which the result stays empty.
    int last = -1;
    CStrText::TrimBounds(m_pBuffer, m_length, first, last);
    if (first <= last)
        DoGetSubstring(out, *this, first, last + 1);
    return out;
}

int CStrChar::GetCharIndex(int n, char c) const { return CStrText::CharIndex(m_pBuffer, m_length, n, c); }

int CStrChar::GetCharIndexNotOfParamChar(int start, char c) const {
    return CStrText::CharIndexNotOf(m_pBuffer, m_length, start, c);
}

void CStrChar::DoGetSubstring(CStrChar& out, const CStrChar& source, int begin, int end) {
    CStrText::SubString(out.m_pBuffer, out.m_length, source.m_pBuffer, source.m_length, begin, end);
}

bool CStrChar::Load(CInputStream& stream, unsigned mimeKey) {
    // The old text goes first, so a failed load leaves the string empty.
    ReleaseMemory();
    const unsigned n = stream.Available();
    // The upper limit leaves room for the terminator: n + 1 still fits a signed 32-bit int.
    if (mimeKey != kClassId || n == 0 || n > 0x7FFFFFFEu)
        return false;
    char* block = static_cast<char*>(np_malloc(static_cast<int>(n + 1)));
    if (!block)
        return false;
    stream.Read(reinterpret_cast<unsigned char*>(block), n);
    // The members are set only after a complete read, so a partial block is freed here and never
    // becomes the text.
    if (stream.HasError()) {
        np_free(block);
        return false;
    }
    block[n] = 0;
    m_pBuffer = block;
    m_length = static_cast<int32_t>(n);
    return true;
}

CStrChar operator+(const CStrChar& x, const CStrChar& y) {
    // With one side empty, the result is simply a copy of the other.
    if (!x.GetBuffer())
        return CStrChar(y);
    if (!y.GetBuffer())
        return CStrChar(x);
    CStrChar out(x);
    out.Concatenate(y.GetBuffer());
    return out;
}

CStrChar operator+(const CStrChar& x, const char* y) {
    if (!x.GetBuffer())
        return CStrChar(y);
    CStrChar out(x);
    out.Concatenate(y);
    return out;
}

CStrChar operator+(const char* x, const CStrChar& y) {
    if (!x)
        return CStrChar(y);
    // y needs no test of its own here, as its buffer is passed on even when null.
    CStrChar out(x);
    out.Concatenate(y.GetBuffer());
    return out;
}
