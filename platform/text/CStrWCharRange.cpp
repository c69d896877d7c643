/*
 * Views, compares and parses text through pairs of pointers, without copying or allocating, so the
 * underlying text must outlive the ranges and stay unchanged. The constructors make sure that
 * begin and end are non-null and in order, and the unsigned lengths used everywhere else depend on
 * that. Searching and parsing advance a local copy with PopFront; the parsers write the caller's
 * range back only when a number was read or went out of range.
 */
#include "platform/text/CStrWCharRange.h"

#include "platform/text/CStrWChar.h"

namespace {

const char kEmpty[] = "";

const char* TextOf(const CStrWChar& s) { return s.GetBuffer() ? s.GetBuffer() : kEmpty; }

unsigned LengthOf(const CStrWChar& s) {
    // A length of 0 or less becomes 0 here, since a negative one would turn into a huge unsigned
    // value.
    return s.GetBuffer() && s.GetLength() > 0 ? static_cast<unsigned>(s.GetLength()) : 0;
}

// The value of c as a digit (10-35 for letters), or 36 for any other character.
unsigned DigitValue(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= '0' && u <= '9')
        return u - '0';
    // 'A' is 65 and gives 10, 'Z' is 90 and gives 35; the lower-case branch does the same from 97.
    if (u >= 'A' && u <= 'Z')
        return u - 55;
    if (u >= 'a' && u <= 'z')
        return u - 87;
    return 36;
}

// Base 0 would divide by zero in ParseUInt, and a base above 36 would accept the 36 that
// DigitValue returns for a non-digit.
bool BaseIsValid(unsigned base) { return base >= 2 && base <= 36; }

}  // namespace

// --- CStrWCharRange ---

CStrWCharRange::CStrWCharRange() : m_pBegin(kEmpty), m_pEnd(kEmpty) {}

CStrWCharRange::CStrWCharRange(const char* begin, const char* end) : m_pBegin(begin), m_pEnd(end) {
    // A null or reversed pair becomes the empty range, so GetLength cannot wrap. Both pointers
    // must belong to the same text.
    if (!m_pBegin || !m_pEnd || m_pEnd < m_pBegin)
        m_pBegin = m_pEnd = kEmpty;
}

// The end starts from m_pBegin, which is already set because it is declared before m_pEnd.
CStrWCharRange::CStrWCharRange(const char* text) : m_pBegin(text ? text : kEmpty), m_pEnd(m_pBegin) {
    while (*m_pEnd != 0)
        ++m_pEnd;
}

CStrWCharRange::CStrWCharRange(const CStrWChar& s, unsigned from) {
    const unsigned length = LengthOf(s);
    if (from > length)
        from = length;
    m_pBegin = TextOf(s) + from;
    m_pEnd = TextOf(s) + length;
}

CStrWCharRange::CStrWCharRange(const CStrWChar& s, unsigned from, unsigned count) {
    const unsigned length = LengthOf(s);
    if (from > length)
        from = length;
    // Comparing with length - from, which cannot wrap after the clamp above, avoids the overflow
    // of from + count when a caller passes a huge count to mean "the rest".
    if (count > length - from)
        count = length - from;
    m_pBegin = TextOf(s) + from;
    m_pEnd = m_pBegin + count;
}

void CStrWCharRange::PopFront(unsigned n) { m_pBegin += n < GetLength() ? n : GetLength(); }

CStrWCharRange Substring(const CStrWCharRange& r, unsigned offset) {
    CStrWCharRange out = r;
    out.PopFront(offset);
    return out;
}

CStrWCharRange Substring(const CStrWCharRange& r, unsigned offset, unsigned count) {
    const CStrWCharRange rest = Substring(r, offset);
    if (count > rest.GetLength())
        count = rest.GetLength();
    return CStrWCharRange(rest.GetBegin(), rest.GetBegin() + count);
}

bool AreSame(const CStrWCharRange& a, const CStrWCharRange& b) {
    // Two equal words at different addresses are not the same here, although Compare gives 0 for
    // them.
    return a.GetBegin() == b.GetBegin() && a.GetEnd() == b.GetEnd();
}

int Compare(const CStrWCharRange& a, const CStrWCharRange& b) {
    const unsigned la = a.GetLength();
    const unsigned lb = b.GetLength();
    const unsigned shorter = la < lb ? la : lb;
    unsigned i = 0;
    while (i < shorter && a.GetBegin()[i] == b.GetBegin()[i])
        ++i;
    // "ab" against "abc" stops at i = 2 with only a used up and gives 1, so the shorter text sorts
    // last, the reverse of strcmp.
    const bool aDone = i == la;
    const bool bDone = i == lb;
    if (aDone && bDone)
        return 0;
    // The end of a range ranks above every character.
    if (aDone)
        return 1;
    if (bDone)
        return -1;
    // The cast makes 0xE9 rank above 'z' even where char is signed.
    const unsigned char ca = static_cast<unsigned char>(a.GetBegin()[i]);
    const unsigned char cb = static_cast<unsigned char>(b.GetBegin()[i]);
    return ca > cb ? 1 : -1;
}

bool StartsWith(const CStrWCharRange& a, const CStrWCharRange& b) {
    const unsigned n = b.GetLength();
    if (a.GetLength() < n)
        return false;
    for (unsigned i = 0; i < n; ++i) {
        if (a.GetBegin()[i] != b.GetBegin()[i])
            return false;
        if (a.GetBegin()[i] == 0)
            return true;
    }
    return true;
}

CStrWCharRange Find(const CStrWCharRange& a, const CStrWCharRange& b) {
    CStrWCharRange rest = a;
    // The window slides one character at a time until less than b's length is left. Finding "nan"
    // in "banana" drops two characters and returns "nana", up to a's end and not just the match.
    // For a non-empty b, an empty result therefore means a miss.
    while (rest.GetLength() >= b.GetLength()) {
        if (StartsWith(rest, b))
            return rest;
        if (rest.IsEmpty())
            break;
        rest.PopFront(1);
    }
    return CStrWCharRange(a.GetEnd(), a.GetEnd());
}

CStrWCharRange Find(const CStrWCharRange& a, char c) {
    // The range has an explicit end and needs no terminator, so a NUL can be searched for too. The
    // result points into a, never into this local array.
    const char text[1] = {c};
    return Find(a, CStrWCharRange(text, text + 1));
}

// --- CCharTraits ---

bool CCharTraits::IsWhitespace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Fixed ranges make the answer independent of the locale.
bool CCharTraits::IsAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool CCharTraits::IsDigit(char c) { return c >= '0' && c <= '9'; }

bool CCharTraits::IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

bool CCharTraits::IsAlnum(char c) { return IsAlpha(c) || IsDigit(c); }

// --- CNumberParser ---

int CNumberParser::ParseUInt(CStrWCharRange& r, unsigned& out, unsigned base, unsigned char noLeadingZeros) {
    out = 0;
    if (!BaseIsValid(base))
        return PARSE_BAD_BASE;
    // q and m split the largest unsigned value so that overflow is seen before it happens. In base
    // 10 they are 429496729 and 5: 4294967295 passes, while 4294967296 stops at its last digit
    // with out at 429496729.
    const unsigned q = 0xFFFFFFFFu / base;
    const unsigned m = 0xFFFFFFFFu % base;
    // Working on a copy leaves the caller's range untouched when no number is found.
    CStrWCharRange copy = r;
    bool taken = false;
    while (!copy.IsEmpty()) {
        const unsigned digit = DigitValue(copy.GetFront());
        if (digit >= base)
            break;
        // A digit was taken and the value is still 0, so the number began with 0 and goes on: "0"
        // alone is accepted, "07" and "00" are refused.
        if (noLeadingZeros && taken && out == 0)
            return PARSE_NO_NUMBER;
        if (out > q || (out == q && digit > m)) {
            r = copy;
            return PARSE_OUT_OF_RANGE;
        }
        out = out * base + digit;
        taken = true;
        copy.PopFront(1);
    }
    if (!taken)
        return PARSE_NO_NUMBER;
    r = copy;
    return PARSE_OK;
}

int CNumberParser::ParseInt(CStrWCharRange& r, int& out, unsigned base, unsigned char noLeadingZeros) {
    out = 0;
    if (!BaseIsValid(base))
        return PARSE_BAD_BASE;
    if (r.IsEmpty())
        return PARSE_NO_NUMBER;
    CStrWCharRange copy = r;
    // Only one '-' is taken. For "-" alone or "-x" the caller's range still stands at the sign,
    // because just the copy has moved.
    const bool negative = copy.GetFront() == '-';
    if (negative)
        copy.PopFront(1);
    const char* const afterSign = copy.GetBegin();
    unsigned v = 0;
    const int result = ParseUInt(copy, v, base, noLeadingZeros);
    out = static_cast<int>(v);
    if (result != PARSE_OK && result != PARSE_OUT_OF_RANGE)
        return result;
    // The negative side reaches one further: 2147483648 fits after a '-' but not without it. A
    // value that ParseUInt already cut short can still fit; its out-of-range result is then passed
    // on unchanged.
    const bool fits = negative ? v <= 0x80000000u : v < 0x80000000u;
    if (fits) {
        // Negating as unsigned handles 0x80000000, whose negation as an int would overflow.
        out = negative ? static_cast<int>(0u - v) : static_cast<int>(v);
        r = copy;
        return result;
    }
    // The range stands at the last digit taken, which did not fit the sign's range.
    const unsigned taken = static_cast<unsigned>(copy.GetBegin() - afterSign);
    // For "2147483648" ten digits were taken, so the range goes back to the final 8 and out
    // becomes 214748364, the value before that digit.
    r = CStrWCharRange(afterSign + taken - 1, r.GetEnd());
    out = static_cast<int>(v / base);
    return PARSE_OUT_OF_RANGE;
}
