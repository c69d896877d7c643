// The static string helpers: prefix tests, bounded copy, decimal parsing,
// substrings, search and UTF-8 encoding.
#include "platform/io/CByteBuffer.h"
#include "platform/text/CStrChar.h"
#include "platform/text/CStrUtil.h"
#include "platform/text/CStrWChar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// The placeholder keeps a string without a buffer from passing as an empty text.
std::string Text(const CStrWChar& s) {
    return s.GetBuffer() ? std::string(s.GetBuffer(), static_cast<size_t>(s.GetLength())) : "<none>";
}

}  // namespace

// These accessors turn a missing buffer into "", so their result can go straight to functions that
// need a terminated text.
TEST(StrUtil, NeverNullTexts) {
    EXPECT_STREQ(CStrUtil::GetWcs(CStrWChar()), "");
    EXPECT_STREQ(CStrUtil::GetStr(CStrChar()), "");
    EXPECT_STREQ(CStrUtil::GetWcs(CStrWChar("a")), "a");
}

// An empty prefix matches at any position, even -4 or 99. Otherwise the position must lie inside
// the text and the whole prefix must fit in the rest: "bcd" at 1 fails because only two characters
// remain.
TEST(StrUtil, StartsWith) {
    const CStrWChar abc("abc");
    struct Case {
        const char* text;
        int pos;
        bool expected;
    } const cases[] = {
        {"bc", 1, true},  {"bcd", 1, false}, {"", 1, true},    {"", 99, true},  {"", -4, true},
        {"abc", 0, true}, {"abcd", 0, false}, {"c", 2, true},  {"c", 3, false}, {"a", -1, false},
        {"b", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CStrUtil::StartsWith(abc, c.text, c.pos), c.expected) << c.text << " @" << c.pos;
        EXPECT_EQ(CStrUtil::StartsWith(abc, CStrChar(c.text), c.pos), c.expected) << c.text << " @" << c.pos;
        // The table checks this overload only from 0 to the length of "abc"; outside that span the
        // line after the loop covers just a prefix without a buffer.
        if (c.pos >= 0 && c.pos <= 3) {
            EXPECT_EQ(CStrUtil::StartsWith(abc, CStrWChar(c.text), c.pos), c.expected) << c.text << " @" << c.pos;
        }
    }
    EXPECT_TRUE(CStrUtil::StartsWith(abc, CStrWChar(), 7));
    EXPECT_FALSE(CStrUtil::StartsWith(CStrWChar(), "a", 0));
    EXPECT_TRUE(CStrUtil::StartsWith(abc, 'c', 2));
    // Index 3 is one past the last character, so a single character can't match there.
    EXPECT_FALSE(CStrUtil::StartsWith(abc, 'c', 3));
    EXPECT_FALSE(CStrUtil::StartsWith(abc, 'a', -1));
}

// The end index is exclusive, and the size includes the terminator: size 3 over "abcdef" copies
// "ab" and returns 2. Bounds are clamped to the text, so -2 counts as 0 and 100 as 6, and a
// reversed range gives an empty text.
TEST(StrUtil, BoundedCopy) {
    const CStrWChar s("abcdef");
    struct Case {
        int size;
        int from;
        int to;
        int result;
        const char* text;
    } const cases[] = {
        {10, 0, 3, 3, "abc"},   {3, 0, 6, 2, "ab"},      {1, 0, 6, 0, ""},     {10, 4, 2, 0, ""},
        {10, -2, 2, 2, "ab"},   {10, 1, 100, 5, "bcdef"}, {10, 9, 12, 0, ""},  {7, 0, 6, 6, "abcdef"},
    };
    for (const Case& c : cases) {
        char out[16];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(CStrUtil::Copy(out, c.size, s, c.from, c.to), c.result) << c.from << "-" << c.to;
        EXPECT_STREQ(out, c.text) << c.from << "-" << c.to;
        // This is the first byte after the permitted room. The largest size is 10, so the index
        // stays within the 16-byte array.
        EXPECT_EQ(out[c.size], '#') << "wrote past the size";
    }
    char out[4] = {'#', '#', '#', '#'};
    // With no room even for a terminator the result is -1 and the buffer is untouched, whereas
    // size 1 returns 0 and writes an empty text.
    EXPECT_EQ(CStrUtil::Copy(out, 0, s, 0), -1);
    EXPECT_EQ(out[0], '#');
    EXPECT_EQ(CStrUtil::Copy(out, 4, s, 3), 3);
    EXPECT_STREQ(out, "def");
    EXPECT_EQ(CStrUtil::Copy(out, 4, CStrWChar(), 0), 0);
    EXPECT_STREQ(out, "");
}

// The count limits all characters read, including blanks and sign, so " 12" with 2 yields 1; -1
// reads to the end. Parsing stops at the first non-digit and values out of range settle at INT_MIN
// or INT_MAX. The 15-character cap applies to a given count: thirteen zeros and "12" make 12,
// while -1 reads the full 12345.
TEST(StrUtil, DecimalParsing) {
    struct Case {
        const char* text;
        int n;
        int expected;
    } const cases[] = {
        {"  +42x", -1, 42},      {"-17", 2, -1},         {"abc", -1, 0},           {"\t\n 7", -1, 7},
        {" 12", 2, 1},           {"2147483647", -1, INT_MAX}, {"2147483648", -1, INT_MAX},
        {"-2147483648", -1, INT_MIN}, {"-99999999999", -1, INT_MIN}, {"", 5, 0},
        {"000000000000012345", -1, 12345}, {"000000000000012345", 100, 12},  // 15 characters at most
        {"- 5", -1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CStrUtil::ParseInt(c.text, c.n), c.expected) << c.text << " n=" << c.n;

    const CStrWChar padded("x000000000000012345");
    EXPECT_EQ(CStrUtil::ParseInt(padded, 1), 12);
    // Fifteen of the twenty digits are read, which is still far above INT_MAX.
    EXPECT_EQ(CStrUtil::ParseInt(CStrWChar("12345678901234567890"), 0), INT_MAX);
    EXPECT_EQ(CStrUtil::ParseInt(CStrWChar("x12"), 1), 12);
    EXPECT_EQ(CStrUtil::ParseInt(CStrWChar("12"), 2), 0);
    EXPECT_EQ(CStrUtil::ParseInt(CStrWChar("12"), -1), 0);
    EXPECT_EQ(CStrUtil::ParseInt(CStrWChar(), 0), 0);
    // The byte string has no 15-character limit.
    EXPECT_EQ(CStrUtil::ParseInt(CStrChar("x000000000000012345"), 1), 12345);
    EXPECT_EQ(CStrUtil::ParseInt(CStrChar("5"), 1), 0);
}

TEST(StrUtil, SubstringAndFind) {
    const CStrWChar s("abcdef");
    // The old content shows that Substring replaces its target instead of adding to it.
    CStrWChar out("previous");
    CStrUtil::Substring(out, s, 1, 4);
    EXPECT_EQ(Text(out), "bcd");
    CStrUtil::Substring(out, s, 2, 100);
    EXPECT_EQ(Text(out), "cdef");
    CStrUtil::Substring(out, s, 3);
    EXPECT_EQ(Text(out), "def");
    // An empty range leaves the target without a buffer, not with an empty text.
    CStrUtil::Substring(out, s, 4, 4);
    EXPECT_EQ(out.GetBuffer(), nullptr);

    EXPECT_EQ(CStrUtil::Find(s, 'd', 0), 3);
    EXPECT_EQ(CStrUtil::Find(s, 'a', 1), -1);
    EXPECT_EQ(CStrUtil::Find(s, "cd", 0), 2);
    EXPECT_EQ(CStrUtil::Find(s, CStrChar("ef"), 2), 4);
    EXPECT_EQ(CStrUtil::Find(s, CStrWChar("fg"), 0), -1);
    // A needle without a buffer acts as an empty one and is found at the start position.
    EXPECT_EQ(CStrUtil::Find(s, CStrWChar(), 2), 2);
}

TEST(StrUtil, Utf8Encoding) {
    const CStrWChar s("a\xE9z");
    EXPECT_EQ(CStrUtil::Utf8Len(s), 4);
    // Two bytes can't hold the result, so the conversion has to enlarge the buffer to at least 1 +
    // 2 + 1 bytes plus the terminator. The capacity check is fatal because the comparison after it
    // reads five bytes.
    CByteBuffer out(2);
    EXPECT_EQ(CStrUtil::WcsToUtf8(s, out), 4);
    ASSERT_GE(out.Capacity(), 5);
    const unsigned char expected[] = {'a', 0xC3, 0xA9, 'z', 0};
    EXPECT_EQ(std::memcmp(out.Begin(), expected, sizeof expected), 0);
    EXPECT_EQ(CStrUtil::WcsToUtf8("abc", 0, out), 0);
    EXPECT_EQ(CStrUtil::WcsToUtf8("abc", 2, out), 2);
    // The buffer held a longer text before, so a missing terminator could let old bytes show after
    // "ab".
    EXPECT_STREQ(reinterpret_cast<const char*>(out.Begin()), "ab");
    CByteBuffer none;
    EXPECT_EQ(CStrUtil::WcsToUtf8(CStrWChar(), none), 0);
}
