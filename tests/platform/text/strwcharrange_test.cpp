// Character ranges, the ASCII classes and the integer parsers with their result
// codes and the position they leave the range at.
#include "platform/text/CStrWChar.h"
#include "platform/text/CStrWCharRange.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// A range is two pointers and need not end at a NUL, so the copy goes by length.
std::string Text(const CStrWCharRange& r) { return std::string(r.GetBegin(), r.GetLength()); }

// The end is the position of the terminator, which is left out. The range points into the caller's
// text, so that text must outlive it, and tests can compare addresses.
CStrWCharRange Range(const char* text) { return CStrWCharRange(text, text + std::strlen(text)); }

}  // namespace

// Result 0 means a number was read, 1 that none starts here or a leading zero is forbidden, 2 that
// the value overflows, and 3 that the base is outside 2 to 36. Codes 1 and 3 give value 0 and
// leave the range in place. Code 2 keeps the value of the digits that fitted and stops on the one
// that did not: 4294967296 leaves 429496729 with the range on its final 6. Letters count as digits
// in either case, so "zZ" in base 36 is 1295.
TEST(NumberParser, UnsignedTable) {
    struct Case {
        const char* text;
        unsigned base;
        unsigned char noLeadingZeros;
        int result;
        unsigned value;
        unsigned consumed;  // where the range stands afterwards
    } const cases[] = {
        {"4294967295", 10, 0, 0, 4294967295u, 10},
        {"4294967296", 10, 0, 2, 429496729u, 9},  // at the final 6
        {"42949672950", 10, 0, 2, 4294967295u, 10},
        {"0", 10, 1, 0, 0, 1},
        {"012", 10, 1, 1, 0, 0},
        {"00", 10, 1, 1, 0, 0},
        {"012", 10, 0, 0, 12, 3},
        {"ff", 16, 0, 0, 255, 2},
        {"FF", 16, 0, 0, 255, 2},
        {"fg", 16, 0, 0, 15, 1},  // at the g
        {"g", 16, 0, 1, 0, 0},
        {"ffffffff", 16, 0, 0, 0xFFFFFFFFu, 8},
        {"100000000", 16, 0, 2, 0x10000000u, 8},
        {"101x", 2, 0, 0, 5, 3},
        {"102", 2, 0, 0, 2, 2},
        {"zZ", 36, 0, 0, 35 * 36 + 35, 2},
        {"12", 1, 0, 3, 0, 0},
        {"12", 37, 0, 3, 0, 0},
        {"", 10, 0, 1, 0, 0},
        {"-1", 10, 0, 1, 0, 0},
        {" 1", 10, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        CStrWCharRange r = Range(c.text);
        // A start value that no row expects proves that the parser writes its output on failures
        // too.
        unsigned out = 12345;
        EXPECT_EQ(CNumberParser::ParseUInt(r, out, c.base, c.noLeadingZeros), c.result) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
        // The distance the start has moved is the number of characters consumed; the end must not
        // move.
        EXPECT_EQ(r.GetBegin() - c.text, static_cast<long>(c.consumed)) << c.text;
        EXPECT_EQ(r.GetEnd(), c.text + std::strlen(c.text)) << c.text;
    }
}

// A minus is accepted but a plus is not, and a lone minus consumes nothing. On overflow the value
// is the magnitude without its sign: -2147483649 gives 214748364 after ten characters, the sign
// and nine digits. The magnitude 2147483648 is valid only with a minus, so 80000000 in base 16
// overflows while -80000000 is INT_MIN.
TEST(NumberParser, SignedTable) {
    struct Case {
        const char* text;
        unsigned base;
        unsigned char noLeadingZeros;
        int result;
        int value;
        unsigned consumed;
    } const cases[] = {
        {"-2147483648", 10, 0, 0, INT_MIN, 11},
        {"2147483647", 10, 0, 0, INT_MAX, 10},
        {"2147483648", 10, 0, 2, 214748364, 9},   // at the final 8
        {"-2147483649", 10, 0, 2, 214748364, 10},  // at the final 9, without sign
        {"3000000000", 10, 0, 2, 300000000, 9},
        {"5000000000", 10, 0, 2, 500000000, 9},  // out of the unsigned range at the last 0
        {"-", 10, 0, 1, 0, 0},
        {"+5", 10, 0, 1, 0, 0},
        {"-12x", 10, 0, 0, -12, 3},
        {"-0", 10, 0, 0, 0, 2},
        {"-012", 10, 1, 1, 0, 0},
        {"-7f", 16, 0, 0, -127, 3},
        {"80000000", 16, 0, 2, 0x8000000, 7},
        {"-80000000", 16, 0, 0, INT_MIN, 9},
        {"", 10, 0, 1, 0, 0},
        {"5", 37, 0, 3, 0, 0},
        {"5", 0, 0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        CStrWCharRange r = Range(c.text);
        int out = 12345;
        EXPECT_EQ(CNumberParser::ParseInt(r, out, c.base, c.noLeadingZeros), c.result) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
        EXPECT_EQ(r.GetBegin() - c.text, static_cast<long>(c.consumed)) << c.text;
    }
}

// Rows such as '/' and ':', '@' and '[', '`' and '{' are the direct neighbours of the digit and
// letter ranges, so a bound that is off by one fails. Bytes from 0x80 up belong to no class, and
// whitespace leaves out vertical tab and form feed.
TEST(CharTraits, Classes) {
    struct Case {
        char c;
        bool space, alpha, digit, hex;
    } const cases[] = {
        {'\t', 1, 0, 0, 0}, {'\n', 1, 0, 0, 0}, {'\r', 1, 0, 0, 0}, {' ', 1, 0, 0, 0},
        {'\f', 0, 0, 0, 0}, {'\v', 0, 0, 0, 0}, {'0', 0, 0, 1, 1}, {'9', 0, 0, 1, 1},
        {'/', 0, 0, 0, 0},  {':', 0, 0, 0, 0},  {'a', 0, 1, 0, 1}, {'f', 0, 1, 0, 1},
        {'g', 0, 1, 0, 0},  {'A', 0, 1, 0, 1},  {'F', 0, 1, 0, 1}, {'G', 0, 1, 0, 0},
        {'Z', 0, 1, 0, 0},  {'z', 0, 1, 0, 0},  {'@', 0, 0, 0, 0}, {'[', 0, 0, 0, 0},
        {'`', 0, 0, 0, 0},  {'{', 0, 0, 0, 0},  {'\0', 0, 0, 0, 0},
        {static_cast<char>(0xA0), 0, 0, 0, 0},  {static_cast<char>(0xC0), 0, 0, 0, 0},
        {static_cast<char>(0xE9), 0, 0, 0, 0},  {static_cast<char>(0xFF), 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Going through unsigned char prints 0xE9 as 233 in a failure message, where a signed char
        // would give a negative number.
        const int code = static_cast<unsigned char>(c.c);
        EXPECT_EQ(CCharTraits::IsWhitespace(c.c), c.space) << code;
        EXPECT_EQ(CCharTraits::IsAlpha(c.c), c.alpha) << code;
        EXPECT_EQ(CCharTraits::IsDigit(c.c), c.digit) << code;
        EXPECT_EQ(CCharTraits::IsHexDigit(c.c), c.hex) << code;
        EXPECT_EQ(CCharTraits::IsAlnum(c.c), c.alpha || c.digit) << code;
    }
}

// When one text is a prefix of the other, the longer one sorts first: "abc" against "ab" is -1,
// the opposite of strcmp. Bytes compare as unsigned, so 0xE9 comes after 'a'.
TEST(StrWCharRange, Compare) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } const cases[] = {
        {"abc", "abd", -1}, {"abc", "ab", -1}, {"ab", "abc", 1}, {"", "", 0},    {"abd", "abc", 1},
        {"abc", "abc", 0},  {"", "a", 1},      {"a", "", -1},    {"\xE9", "a", 1}, {"a", "\xE9", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Compare(Range(c.a), Range(c.b)), c.expected) << c.a << " / " << c.b;
}

TEST(StrWCharRange, PrefixAndSearch) {
    // The pointer is kept so that results can be checked by address inside this very text.
    const char* const hello = "hello";
    const CStrWCharRange h = Range(hello);
    EXPECT_TRUE(StartsWith(h, Range("he")));
    EXPECT_TRUE(StartsWith(h, CStrWCharRange()));
    EXPECT_FALSE(StartsWith(Range("he"), h));
    EXPECT_FALSE(StartsWith(h, Range("hex")));

    // Searching for a range returns just the matched part, here the two characters from 3 to 5.
    const CStrWCharRange lo = Find(h, Range("lo"));
    EXPECT_EQ(lo.GetBegin(), hello + 3);
    EXPECT_EQ(lo.GetEnd(), hello + 5);
    const CStrWCharRange none = Find(h, Range("xyz"));
    EXPECT_TRUE(none.IsEmpty());
    // A miss returns an empty range at the end of the text, not a null one, so its position is
    // still usable.
    EXPECT_EQ(none.GetBegin(), hello + 5);
    EXPECT_TRUE(Find(h, Range("hellos")).IsEmpty());
    // An empty needle returns the whole searched range, not an empty match at its start.
    EXPECT_TRUE(AreSame(Find(h, CStrWCharRange()), h));
    // Searching for a single character returns everything from the match to the end, unlike the
    // search for a range.
    EXPECT_EQ(Text(Find(h, 'l')), "llo");
    EXPECT_TRUE(Find(h, 'q').IsEmpty());
    // Identity, not content.
    const char other[] = "hello";
    // The array has storage of its own, so its address differs from that of the literal even
    // though the content is equal.
    EXPECT_FALSE(AreSame(h, Range(other)));
    EXPECT_EQ(Compare(h, Range(other)), 0);
}

TEST(StrWCharRange, StaysInsideItsText) {
    const CStrWChar s("abcdef");
    EXPECT_EQ(Text(CStrWCharRange(s, 2u)), "cdef");
    // The last argument is a length, not an end index: three characters from index 1 are "bcd".
    // Starts and lengths that go too far are cut to the text.
    EXPECT_EQ(Text(CStrWCharRange(s, 1u, 3u)), "bcd");
    EXPECT_TRUE(CStrWCharRange(s, 9u).IsEmpty());
    EXPECT_EQ(Text(CStrWCharRange(s, 4u, 10u)), "ef");
    EXPECT_TRUE(CStrWCharRange(CStrWChar(), 0u).IsEmpty());
    // Reading the front of an empty range yields NUL and touches no memory of the text, so a
    // parser can look at the next character without testing for the end first.
    EXPECT_EQ(CStrWCharRange(CStrWChar(), 3u, 3u).GetFront(), '\0');
    EXPECT_EQ(Text(CStrWCharRange("text")), "text");

    CStrWCharRange r = Range("abc");
    EXPECT_EQ(r.GetFront(), 'a');
    r.PopFront(2);
    EXPECT_EQ(Text(r), "c");
    // Popping more than is left stops at the end instead of moving the start beyond it.
    r.PopFront(5);
    EXPECT_TRUE(r.IsEmpty());
    EXPECT_EQ(r.GetFront(), '\0');

    const CStrWCharRange abc = Range("abcdef");
    EXPECT_EQ(Text(Substring(abc, 2)), "cdef");
    EXPECT_EQ(Text(Substring(abc, 1, 2)), "bc");
    EXPECT_EQ(Text(Substring(abc, 4, 9)), "ef");
    EXPECT_TRUE(Substring(abc, 9).IsEmpty());
    // Even a start far past the text gives an empty range that stands at the end.
    EXPECT_EQ(Substring(abc, 9).GetBegin(), abc.GetEnd());
}
