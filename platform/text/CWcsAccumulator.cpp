#include "platform/text/CWcsAccumulator.h"

#include "platform/text/CStrChar.h"
#include "platform/text/CStrUtil.h"
#include "platform/text/CStrWChar.h"
#include "platform/text/CUtf.h"
#include "platform/core/ICStdUtil.h"
#include "platform/core/np_memory.h"

#include <cstdint>

namespace {

const char kEmpty[] = "";
// The first growth of a builder gives at least this many characters.
const int kMinimumGrowth = 256;

int TextLength(const char* text) {
    int n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

// A number's text goes straight into the room when the longest text fits, else
// through a local buffer, cut at the room.
template <typename T>
char* WriteNumber(const char* format, T value, char* begin, char* end) {
    const int room = static_cast<int>(end - begin);
    if (room >= CToWcs::Int::kLength)
        return begin + ICStdUtil::SWPrintF(begin, static_cast<size_t>(room), format, value);
    char local[CToWcs::Int::kLength + 1];
    const int n = ICStdUtil::SWPrintF(local, sizeof local, format, value);
    return CToWcs::Wcs(local, local + n)(begin, end);
}

}  // namespace

namespace CToWcs {

char* Int::operator()(char* begin, char* end) const { return WriteNumber("%d", m_value, begin, end); }

char* UInt::operator()(char* begin, char* end) const { return WriteNumber("%u", m_value, begin, end); }

char* Char::operator()(char* begin, char* end) const {
    // The character and the terminator after it must both fit.
    if (end - begin < 2)
        return begin;
    *begin = m_c;
    return begin + 1;
}

Str::Str(const char* begin, const char* end) : m_pBegin(begin ? begin : kEmpty), m_pEnd(end) {
    if (!begin)
        m_pEnd = m_pBegin;
    else if (!end)
        m_pEnd = m_pBegin + TextLength(m_pBegin);
}

char* Str::operator()(char* begin, char* end) const {
    // Copies the characters but not the byte after the range: the terminator
    // goes there anyway, and the range need not be followed by a NUL.
    const int room = static_cast<int>(end - begin);
    if (room < 1)
        return begin;
    int n = Length();
    if (n > room - 1)
        n = room - 1;
    if (n > 0)
        _mbstowcs(begin, m_pBegin, static_cast<unsigned>(n));
    return begin + n;
}

Wcs::Wcs(const char* begin, const char* end) : m_pBegin(begin ? begin : kEmpty), m_pEnd(end) {
    if (!begin)
        m_pEnd = m_pBegin;
    else if (!end)
        m_pEnd = m_pBegin + TextLength(m_pBegin);
}

char* Wcs::operator()(char* begin, char* end) const {
    const int room = static_cast<int>(end - begin);
    const int length = Length();
    const int n = length + 1 < room ? length + 1 : room;
    if (n < 1)
        return begin;
    // n - 1 bytes of the range (stopping at a NUL, the rest zero), then the NUL.
    int i = 0;
    for (; i < n - 1 && m_pBegin[i] != 0; ++i)
        begin[i] = m_pBegin[i];
    for (; i < n - 1; ++i)
        begin[i] = 0;
    begin[n - 1] = 0;
    return begin + n - 1;
}

StrWChar::StrWChar(const CStrWChar& s, int from) : m_s(s), m_from(from), m_to(s.GetLength()) {}

StrWChar::StrWChar(const CStrWChar& s, int from, int to) : m_s(s), m_from(from), m_to(to) {}

char* StrWChar::operator()(char* begin, char* end) const {
    const int n = CStrUtil::Copy(begin, static_cast<int>(end - begin), m_s, m_from, m_to);
    return n > 0 ? begin + n : begin;
}

int Utf8::Length() const {
    if (!m_pBegin || m_pEnd <= m_pBegin)
        return 0;
    return static_cast<int>(CUtf::GetWcsLen(m_pBegin, static_cast<unsigned>(m_pEnd - m_pBegin)));
}

char* Utf8::operator()(char* begin, char* end) const {
    if (end <= begin || !m_pBegin || m_pEnd <= m_pBegin)
        return begin;
    return begin + CUtf::Utf8ToWcs(m_pBegin, static_cast<unsigned>(m_pEnd - m_pBegin), begin,
                                   static_cast<unsigned>(end - begin));
}

}  // namespace CToWcs

// --- CWcsAccumulator ---

CWcsAccumulator::CWcsAccumulator(int capacity) : m_buffer(capacity > 0 && capacity < 0x7FFFFFFF ? capacity + 1 : 0),
                                                 m_length(0) {}

const char* CWcsAccumulator::Begin() const {
    return m_buffer.Begin() ? reinterpret_cast<const char*>(m_buffer.Begin()) : kEmpty;
}

void CWcsAccumulator::Reserve(int n) {
    const int64_t size = m_buffer.Capacity();
    if (n <= 0 || m_length + static_cast<int64_t>(n) < size)
        return;
    int64_t wanted = m_length + 2 * static_cast<int64_t>(n);
    if (wanted < 2 * size)
        wanted = 2 * size;
    if (wanted < kMinimumGrowth)
        wanted = kMinimumGrowth;
    // A size the allocator cannot take leaves the block as it is; the writers
    // then cut their output at the room left.
    if (wanted + 1 > 0x7FFFFFFF)
        return;
    m_buffer.Reserve(static_cast<int>(wanted + 1), m_length);
}

void CWcsAccumulator::Append(int n, const CToWcs::Writer& writer) {
    if (n < 1)
        return;
    Reserve(n);
    if (!m_buffer.Begin())
        return;
    char* const start = reinterpret_cast<char*>(m_buffer.Begin());
    char* const end = reinterpret_cast<char*>(m_buffer.End());
    char* const at = writer(start + m_length, end);
    // Writers stop before end, so the terminator always fits.
    *at = 0;
    m_length = static_cast<int32_t>(at - start);
}

CWcsAccumulator& operator<<(CWcsAccumulator& a, const CToWcs::Converter& x) {
    a.Append(x.Length(), x);
    return a;
}

CWcsAccumulator& operator<<(CWcsAccumulator& a, const CStrWChar& s) { return a << CToWcs::StrWChar(s, 0); }

CWcsAccumulator& operator<<(CWcsAccumulator& a, const CStrChar& s) { return a << CToWcs::Str(CStrUtil::GetStr(s)); }

CWcsAccumulator& operator<<(CWcsAccumulator& a, const char* text) { return a << CToWcs::Str(text); }

CWcsAccumulator& operator<<(CWcsAccumulator& a, char c) { return a << CToWcs::Char(c); }

CWcsAccumulator& operator<<(CWcsAccumulator& a, int value) { return a << CToWcs::Int(value); }

CWcsAccumulator& operator<<(CWcsAccumulator& a, unsigned value) { return a << CToWcs::UInt(value); }

CWcsAccumulator& operator<<(CWcsAccumulator& a, const CWcsAccumulator& other) {
    const int n = other.Length();
    if (n <= 0)
        return a;
    if (&other != &a)
        return a << CToWcs::Wcs(other.Begin(), other.Begin() + n);
    // Growing the block would free the text being copied: copy it aside first.
    char* copy = static_cast<char*>(np_malloc(n + 1));
    if (!copy)
        return a;
    np_memcpy(copy, a.Begin(), static_cast<size_t>(n));
    copy[n] = 0;
    a << CToWcs::Wcs(copy, copy + n);
    np_free(copy);
    return a;
}

void Assign(CStrWChar& s, const CWcsAccumulator& a) {
    if (a.Length() <= 0) {
        s.ReleaseMemory();
        return;
    }
    s = a.Begin();
}

void Append(CStrWChar& s, const CWcsAccumulator& a) {
    if (a.Length() > 0)
        s.Concatenate(a.Begin());
}
