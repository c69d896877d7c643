/*
 * Reads strings through their buffer and length and answers questions about them or copies parts
 * of them out. A string without a buffer is turned into a static empty text before its pointer
 * goes to a search or an encoder. The overloads funnel into a few workers: number parsing ends in
 * Decimal, copying in BoundedCopy, and encoding in CUtf, which first measures the output and then
 * writes it. No state is kept between calls, so their order does not matter.
 */
#include "platform/text/CStrUtil.h"

#include "platform/io/CByteBuffer.h"
#include "platform/text/CStrChar.h"
#include "platform/text/CStrWChar.h"
#include "platform/text/CUtf.h"

#include <cstdint>

namespace {

const char kEmpty[] = "";
// atoi's share of a wide string: the digits of any int and a sign fit.
const int kMaxParsedCharacters = 15;

bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// atoi over at most limit characters (limit < 0: up to the NUL). The C library
// leaves an overflowing value undefined; the limits of the 32-bit int it is
// clamped to are what the 32-bit target's library gives.
int Decimal(const char* p, int limit) {
    if (!p)
        return 0;
    // The one index runs through blanks, sign and digits, so blanks and sign use up the limit too.
    // The limit is tested before p[i] is read, which lets the caller pass a slice that has no NUL
    // at its end.
    int i = 0;
    auto more = [&]() { return (limit < 0 || i < limit) && p[i] != 0; };
    while (more() && IsCSpace(p[i]))
        ++i;
    bool negative = false;
    if (more() && (p[i] == '+' || p[i] == '-')) {
        negative = p[i] == '-';
        ++i;
    }
    // The cap is 2147483648, the magnitude of the lowest int. Clamping after every digit keeps the
    // next value * 10 + 9 far inside 64 bits, however many digits follow: 99999999999 stays at the
    // cap and ends as 2147483647, while -2147483648 comes out exactly.
    const int64_t cap = 0x80000000LL;
    int64_t value = 0;
    while (more() && p[i] >= '0' && p[i] <= '9') {
        value = value * 10 + (p[i] - '0');
        if (value > cap)
            value = cap;
        ++i;
    }
    if (negative)
        value = -value;
    if (value > 0x7FFFFFFFLL)
        value = 0x7FFFFFFFLL;
    return static_cast<int>(value);
}

// Copies n bytes, stopping at a NUL of the source and zero-filling the rest.
void BoundedCopy(char* out, const char* in, int n) {
    // The source needs n readable bytes or an earlier NUL. The zero fill means that Copy's
    // returned count can exceed the text length when the source holds a NUL inside.
    int i = 0;
    for (; i < n && in[i] != 0; ++i)
        out[i] = in[i];
    for (; i < n; ++i)
        out[i] = 0;
}

}  // namespace

const char* CStrUtil::GetWcs(const CStrWChar& s) { return s.GetBuffer() ? s.GetBuffer() : kEmpty; }

const char* CStrUtil::GetStr(const CStrChar& s) { return s.GetBuffer() ? s.GetBuffer() : kEmpty; }

bool CStrUtil::StartsWith(const CStrWChar& s, char c, int pos) {
    return pos >= 0 && pos < s.GetLength() && s.GetBuffer()[pos] == c;
}

bool CStrUtil::StartsWith(const CStrWChar& s, const char* text, int pos) {
    // The empty prefix is accepted before pos is looked at, so it matches even at a negative
    // position or past the end.
    if (!text || text[0] == 0)
        return true;
    if (pos < 0 || pos >= s.GetLength())
        return false;
    const char* at = s.GetBuffer() + pos;
    const int room = s.GetLength() - pos;
    int i = 0;
    // room keeps the loop inside s. With s "abc", text "cd" and pos 2, room is 1, the loop stops
    // at i = 1 on 'd', and the result is false.
    while (i < room && text[i] != 0 && at[i] == text[i])
        ++i;
    return text[i] == 0;
}

bool CStrUtil::StartsWith(const CStrWChar& s, const CStrChar& t, int pos) { return StartsWith(s, GetStr(t), pos); }

bool CStrUtil::StartsWith(const CStrWChar& s, const CStrWChar& t, int pos) {
    const int n = t.GetLength();
    if (n == 0)
        return true;
    // Subtracting pos avoids the overflow that pos + n could give; a pos past the end makes the
    // difference negative and fails as well.
    if (pos < 0 || s.GetLength() - pos < n)
        return false;
    const char* a = s.GetBuffer() + pos;
    const char* b = t.GetBuffer();
    for (int i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
        if (a[i] == 0)
            return true;
    }
    return true;
}

int CStrUtil::Copy(char* out, int size, const CStrWChar& s, int from, int to) {
    if (size <= 0 || !out)
        return -1;
    const int length = s.GetLength();
    if (from < 0)
        from = 0;
    // The order of the clamps matters: from is first brought into the string, then to is cut to
    // the length and raised to from, so n is never negative. For length 5, from 3, to 9 and size
    // 2, n goes from 2 to 1 and one character plus the NUL is written.
    if (from > length)
        from = length;
    if (to > length)
        to = length;
    if (to < from)
        to = from;
    int n = to - from;
    if (n > size - 1)
        n = size - 1;
    // An empty string may have a null buffer, so no pointer is formed from it when there is
    // nothing to copy.
    if (n > 0)
        BoundedCopy(out, s.GetBuffer() + from, n);
    out[n] = 0;
    return n;
}

int CStrUtil::Copy(char* out, int size, const CStrWChar& s, int from) {
    return Copy(out, size, s, from, s.GetLength());
}

int CStrUtil::Find(const CStrWChar& s, const char* text, int start) { return s.Find(text, start); }

int CStrUtil::Find(const CStrWChar& s, char c, int start) {
    // A c of NUL makes this an empty search text, not a search for the terminator.
    const char text[2] = {c, 0};
    return s.Find(text, start);
}

int CStrUtil::Find(const CStrWChar& s, const CStrChar& t, int start) { return s.Find(GetStr(t), start); }

int CStrUtil::Find(const CStrWChar& s, const CStrWChar& t, int start) { return s.Find(GetWcs(t), start); }

int CStrUtil::Utf8Len(const CStrWChar& s) {
    return static_cast<int>(CUtf::GetUtfLen(GetWcs(s), static_cast<unsigned>(s.GetLength())));
}

int CStrUtil::WcsToUtf8(const char* text, int n, CByteBuffer& out) {
    if (n < 1 || !text)
        return 0;
    // One byte is added for the NUL: 'a' followed by 0xE9 needs 1 + 2 + 1 = 4. At two bytes per
    // character even the largest n cannot wrap the unsigned sum, but it can exceed the int that
    // Reserve is given, hence the next test.
    const unsigned needed = CUtf::GetUtfLen(text, static_cast<unsigned>(n)) + 1;
    if (needed > 0x7FFFFFFFu)
        return 0;
    out.Reserve(static_cast<int>(needed), 0);
    if (!out.Begin())
        return 0;
    return static_cast<int>(
        CUtf::WcsToUtf8(text, static_cast<unsigned>(n), out.Begin(), static_cast<unsigned>(out.Capacity())));
}

int CStrUtil::WcsToUtf8(const CStrWChar& s, CByteBuffer& out) { return WcsToUtf8(GetWcs(s), s.GetLength(), out); }

int CStrUtil::ParseInt(const char* p, int n) {
    if (n < 0)
        return Decimal(p, -1);
    return Decimal(p, n < kMaxParsedCharacters ? n : kMaxParsedCharacters);
}

int CStrUtil::ParseInt(const CStrWChar& s, int pos) {
    if (pos < 0 || s.GetLength() - pos <= 0)
        return 0;
    return ParseInt(s.GetBuffer() + pos, s.GetLength() - pos);
}

int CStrUtil::ParseInt(const CStrChar& s, int pos) {
    if (pos < 0 || s.GetLength() - pos <= 0)
        return 0;
    // No 15-character cut here, unlike the wide overload: a 7 behind 20 blanks gives 7 here and 0
    // there. The scan relies on the terminating NUL.
    return Decimal(s.GetBuffer() + pos, -1);
}

void CStrUtil::Substring(CStrWChar& out, const CStrWChar& s, int a, int b) {
    // GetSubString takes inclusive bounds and reverses the text when they are swapped, so an empty
    // range must not reach it: a = b = 2 would become (2, 1) and return two characters backwards.
    if (b <= a) {
        out.ReleaseMemory();
        return;
    }
    // The result is built before out is assigned, so out and s may be the same string.
    out = s.GetSubString(a, b - 1);
}

void CStrUtil::Substring(CStrWChar& out, const CStrWChar& s, int a) { Substring(out, s, a, s.GetLength()); }
