#pragma once
// A non-owning range [begin, end) of one-byte characters, copied by value, with
// substring, comparison, prefix and search; and the ASCII character classes and
// integer parsers that work on it.
class CStrWChar;

class CStrWCharRange {
public:
    // An empty range on a static empty text.
    CStrWCharRange();
    CStrWCharRange(const char* begin, const char* end);
    // Up to the text's NUL.
    explicit CStrWCharRange(const char* text);
    // From s's buffer + from to its end, or count characters from there; both are
    // kept inside the string. A string without buffer counts as the empty text.
    CStrWCharRange(const CStrWChar& s, unsigned from);
    CStrWCharRange(const CStrWChar& s, unsigned from, unsigned count);

    unsigned GetLength() const { return static_cast<unsigned>(m_pEnd - m_pBegin); }
    const char* GetBegin() const { return m_pBegin; }
    const char* GetEnd() const { return m_pEnd; }
    bool IsEmpty() const { return m_pBegin == m_pEnd; }

    // The first character; NUL for an empty range.
    char GetFront() const { return IsEmpty() ? 0 : *m_pBegin; }
    // Advances the begin by n, at most to the end.
    void PopFront(unsigned n);

private:
    const char* m_pBegin;
    const char* m_pEnd;
};

// [begin + offset, end), and count characters from there; both kept inside r.
CStrWCharRange Substring(const CStrWCharRange& r, unsigned offset);
CStrWCharRange Substring(const CStrWCharRange& r, unsigned offset, unsigned count);
// The same begin and the same end (identity, not content).
bool AreSame(const CStrWCharRange& a, const CStrWCharRange& b);
// -1, 0 or 1. Differing characters rank by unsigned byte value, while a proper
// beginning ranks after the longer range.
int Compare(const CStrWCharRange& a, const CStrWCharRange& b);
// a holds at least b's length and begins with b (the comparison stops at a
// common NUL).
bool StartsWith(const CStrWCharRange& a, const CStrWCharRange& b);
// The rest of a from the first occurrence of b; an empty range at a's end when
// there is none. An empty b is found at a's begin.
CStrWCharRange Find(const CStrWCharRange& a, const CStrWCharRange& b);
CStrWCharRange Find(const CStrWCharRange& a, char c);

// ASCII classes; bytes of 0x80 and above are in none.
class CCharTraits {
public:
    // Tab, line feed, carriage return and space.
    static bool IsWhitespace(char c);
    static bool IsAlpha(char c);
    static bool IsDigit(char c);
    static bool IsHexDigit(char c);
    static bool IsAlnum(char c);
};

class CNumberParser {
public:
    enum Result {
        PARSE_OK = 0,
        // No digit, or a digit after a leading 0 when leading zeros are refused.
        PARSE_NO_NUMBER = 1,
        PARSE_OUT_OF_RANGE = 2,
        PARSE_BAD_BASE = 3
    };

    // Digits 0-9, then A-Z or a-z for 10-35. On PARSE_OK the range is advanced
    // past the number; on PARSE_OUT_OF_RANGE it stands at the digit that did not
    // fit, and out holds the value of the digits before it.
    static int ParseUInt(CStrWCharRange& r, unsigned& out, unsigned base, unsigned char noLeadingZeros);
    // An optional leading '-' (no '+').
    static int ParseInt(CStrWCharRange& r, int& out, unsigned base, unsigned char noLeadingZeros);
};
