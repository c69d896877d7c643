#pragma once
// Static helpers on the two string classes: prefix tests, search, bounded copy,
// substrings, decimal parsing and UTF-8 encoding. Positions outside a string
// never make a helper read outside it.
class CByteBuffer;
class CStrChar;
class CStrWChar;

class CStrUtil {
public:
    // The string's buffer, or an empty text (never null).
    static const char* GetWcs(const CStrWChar& s);
    static const char* GetStr(const CStrChar& s);

    // pos is inside s and s[pos] is c.
    static bool StartsWith(const CStrWChar& s, char c, int pos);
    // Whether text occurs in s at pos; an empty text always does.
    static bool StartsWith(const CStrWChar& s, const char* text, int pos);
    static bool StartsWith(const CStrWChar& s, const CStrChar& t, int pos);
    static bool StartsWith(const CStrWChar& s, const CStrWChar& t, int pos);

    // Copies the characters [from, to) of s (at most size - 1 of them) and a NUL
    // into out: the count copied, or -1 (nothing written) for a size of 0 or less.
    static int Copy(char* out, int size, const CStrWChar& s, int from, int to);
    static int Copy(char* out, int size, const CStrWChar& s, int from);

    static int Find(const CStrWChar& s, const char* text, int start);
    static int Find(const CStrWChar& s, char c, int start);
    static int Find(const CStrWChar& s, const CStrChar& t, int start);
    static int Find(const CStrWChar& s, const CStrWChar& t, int start);

    // The UTF-8 byte count of s.
    static int Utf8Len(const CStrWChar& s);
    // The UTF-8 form of n characters of text, NUL-terminated, in out (its old
    // content discarded): the bytes written, 0 when n < 1.
    static int WcsToUtf8(const char* text, int n, CByteBuffer& out);
    static int WcsToUtf8(const CStrWChar& s, CByteBuffer& out);

    // Decimal conversion as atoi does it (leading white space, an optional sign,
    // the digits up to the first other character, 0 without digits), of at most
    // the first min(n, 15) characters, or of the whole text when n < 0. A value
    // beyond the int range gives the nearest limit.
    static int ParseInt(const char* p, int n);
    // 0 when nothing is left from pos; else the text from pos (15 characters at most).
    static int ParseInt(const CStrWChar& s, int pos);
    // 0 when nothing is left from pos; else the whole text from pos.
    static int ParseInt(const CStrChar& s, int pos);

    // out becomes the characters [a, b) of s, or empty (no buffer) when b <= a.
    static void Substring(CStrWChar& out, const CStrWChar& s, int a, int b);
    static void Substring(CStrWChar& out, const CStrWChar& s, int a);
};
