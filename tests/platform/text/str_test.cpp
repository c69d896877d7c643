/*
 * Runs shared typed cases on both string classes, then loads each class from a byte stream under
 * different keys, and last drives the UTF-8 conversion functions with tables of input, room and
 * expected output. Results pass through Text, which shows a string without a buffer as "<null>",
 * so no text and empty text stay distinct in the expectations. The stream tests open the stream
 * afresh before a load that needs its bytes, because one stream object serves several loads.
 */
#include "platform/io/CArrayInputStream.h"
#include "platform/text/CStrChar.h"
#include "platform/text/CStrWChar.h"
#include "platform/text/CUtf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

template <class S>
std::string Text(const S& s) {
    // The stored length goes into the copy, so a wrong length or an embedded NUL shows up in the
    // comparison instead of being hidden by a stop at the first NUL.
    return s.GetBuffer() ? std::string(s.GetBuffer(), static_cast<size_t>(s.GetLength())) : std::string("<null>");
}

}  // namespace

// Both string classes share one behaviour; every case runs on each.
template <class S>
class StrTest : public ::testing::Test {};
using StrTypes = ::testing::Types<CStrWChar, CStrChar>;
// Each TYPED_TEST below is compiled once with TypeParam as CStrWChar and once as CStrChar, so a
// case may use only members that both have, and one expected value must hold for both.
TYPED_TEST_SUITE(StrTest, StrTypes);

// The result is an index into the whole text, not relative to start: "bc" in "abcabc" from 2 gives
// 4. A negative start counts as 0. An empty needle is found at start itself as long as start is
// not past the length, so 3 works in "abc" but gives -1 in "ab".
TYPED_TEST(StrTest, FindTable) {
    struct Case {
        const char* text;
        const char* needle;
        int start;
        int expected;
    } cases[] = {
        {"abc", "", 3, 3},   {"ab", "", 3, -1},  {"abc", "c", 0, 2},   {"abc", "abcd", 0, -1},
        {"abcabc", "bc", 2, 4}, {"abc", "a", -5, 0}, {"abc", "c", 3, -1}, {"aaa", "aa", 1, 1},
    };
    for (const Case& c : cases) {
        TypeParam s(c.text);
        EXPECT_EQ(s.Find(c.needle, c.start), c.expected) << c.text << " / " << c.needle << " @" << c.start;
    }
    // A string without a buffer searches like a text of length 0: the empty needle matches at 0
    // and anything else fails.
    TypeParam none;
    EXPECT_EQ(none.Find("", 0), 0);
    EXPECT_EQ(none.Find("x", 0), -1);
}

// Both indexes are inclusive, and a first index above the second reads backwards: (2, 4) gives
// "cde" and (4, 2) gives "edc". A negative index is raised to 0, so (-3, 1) gives "ab". A range
// that lies wholly past the end yields no buffer, not an empty text.
TYPED_TEST(StrTest, SubStringAndReverse) {
    struct Case {
        int a, b;
        const char* expected;
    } cases[] = {{2, 4, "cde"}, {4, 2, "edc"}, {-3, 1, "ab"}, {1, 1, "b"}, {0, 5, "abcdef"},
                 // Beyond the end stays inside the text.
                 {4, 40, "ef"}, {40, 50, "<null>"}};
    TypeParam s("abcdef");
    for (const Case& c : cases)
        EXPECT_EQ(Text(s.GetSubString(c.a, c.b)), c.expected) << c.a << "," << c.b;
    EXPECT_EQ(Text(TypeParam().GetSubString(0, 3)), "<null>");
}

// Trim removes only space, tab, carriage return and line feed. In the first case it takes the
// leading tab and stops at the vertical tab, so the space between \v and x is inside the text and
// stays.
TYPED_TEST(StrTest, TrimKeepsVerticalTabAndHighBytes) {
    EXPECT_EQ(Text(TypeParam("\t\v x \r\n").Trim()), "\v x");
    EXPECT_EQ(Text(TypeParam(" \xA0y\f").Trim()), "\xA0y");
    // When nothing is left the result has no buffer, so callers can't tell an all-blank text from
    // a missing one.
    EXPECT_EQ(Text(TypeParam(" \t\r\n ").Trim()), "<null>");
    EXPECT_EQ(Text(TypeParam().Trim()), "<null>");
}

// The first argument is the occurrence counted from 1, and 0 asks for the last one. In "banana"
// the letter a stands at 1, 3 and 5, so 0 gives 5, 2 gives 3, and a fourth occurrence gives -1, as
// does a negative number.
TYPED_TEST(StrTest, CharIndexes) {
    TypeParam s("banana");
    EXPECT_EQ(s.GetCharIndex(0, 'a'), 5);
    EXPECT_EQ(s.GetCharIndex(1, 'a'), 1);
    EXPECT_EQ(s.GetCharIndex(2, 'a'), 3);
    EXPECT_EQ(s.GetCharIndex(4, 'a'), -1);
    EXPECT_EQ(s.GetCharIndex(-1, 'a'), -1);
    EXPECT_EQ(s.GetCharIndex(0, 'z'), -1);
    TypeParam t("aaab");
    // Here the first argument is a start index, not an occurrence. From -2 the scan begins at 0,
    // skips three a's and stops at the b; a start at the length finds nothing.
    EXPECT_EQ(t.GetCharIndexNotOfParamChar(-2, 'a'), 3);
    EXPECT_EQ(t.GetCharIndexNotOfParamChar(3, 'b'), -1);
    EXPECT_EQ(t.GetCharIndexNotOfParamChar(4, 'a'), -1);
}

TYPED_TEST(StrTest, CopiesAreDeepAndSelfAssignmentKeepsText) {
    TypeParam a("hello");
    TypeParam b(a);
    a.Concatenate(" world");
    EXPECT_EQ(Text(a), "hello world");
    EXPECT_EQ(Text(b), "hello");
    EXPECT_NE(a.GetBuffer(), b.GetBuffer());
    // An assignment that released the old buffer before copying would lose the text here.
    b = b;
    EXPECT_EQ(Text(b), "hello");
    // The same hazard through a raw pointer into the string's own buffer, which a check for the
    // same object would not catch.
    b = b.GetBuffer();
    EXPECT_EQ(Text(b), "hello");
    b = TypeParam();
    EXPECT_EQ(b.GetBuffer(), nullptr);
    EXPECT_EQ(b.GetLength(), 0);
    // Appending a string's own text reads it before the old buffer goes.
    a = "ab";
    a.Concatenate(a.GetBuffer());
    EXPECT_EQ(Text(a), "abab");
    a.Concatenate(nullptr);
    EXPECT_EQ(Text(a), "abab");
}

// The sum lacks a buffer only when both sides lack text, where a null pointer and a string without
// a buffer count alike. One side with text, even an empty one, is enough to give a buffer.
TYPED_TEST(StrTest, OperatorPlus) {
    TypeParam none;
    TypeParam x("x");
    TypeParam empty("");
    EXPECT_EQ(Text(none + "x"), "x");
    EXPECT_EQ(Text("x" + none), "x");
    EXPECT_EQ(Text(none + none), "<null>");
    EXPECT_EQ(Text(none + static_cast<const char*>(nullptr)), "<null>");
    EXPECT_EQ(Text(x + static_cast<const char*>(nullptr)), "x");
    EXPECT_EQ(Text(static_cast<const char*>(nullptr) + x), "x");
    // An empty text is text: the result has a buffer.
    EXPECT_EQ(Text(empty + none), "");
    EXPECT_EQ(Text("" + none), "");
    EXPECT_EQ(Text(x + TypeParam("yz")), "xyz");
    EXPECT_EQ(Text("w" + x), "wx");
}

// The key selects how the stream's bytes are decoded. An unknown key or an exhausted stream makes
// Load return false and leaves the string without a buffer.
TEST(StrWCharLoad, ByKey) {
    // "text/plain" is UTF-8; code points beyond 0xFF keep their low byte.
    const unsigned char utf8[] = {'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC};
    CArrayInputStream in;
    in.Open(utf8, sizeof utf8);
    CStrWChar s;
    ASSERT_TRUE(s.Load(in, 0xF686AADCu));
    // C3 A9 decodes to 0xE9. E2 82 AC decodes to 0x20AC, of which 0xAC is kept, so six bytes
    // become three characters.
    EXPECT_EQ(Text(s), "a\xE9\xAC");

    const unsigned char bad[] = {'a', 0xF0, 0x9F, 0x98, 0x80};
    in.Open(bad, sizeof bad);
    // Malformed UTF-8 still counts as a successful load. The text becomes empty but has a buffer,
    // and the valid 'a' before the bad sequence is dropped too.
    ASSERT_TRUE(s.Load(in, 0xF686AADCu));
    EXPECT_EQ(Text(s), "");

    // Its own key: one 16-bit unit per character; an odd byte is not a character.
    const unsigned char units[] = {'H', 0, 'i', 0, 0xE9, 0, 7};
    in.Open(units, sizeof units);
    // The units are read low byte first: 0xE9, 0 becomes 0xE9. Seven bytes hold three whole units,
    // and the last byte is ignored.
    ASSERT_TRUE(s.Load(in, CStrWChar::kClassId));
    EXPECT_EQ(Text(s), "Hi\xE9");

    // Reopening supplies the same bytes that just loaded well, so the failure can only come from
    // the key. The earlier "Hi" text must be gone afterwards.
    in.Open(units, sizeof units);
    EXPECT_FALSE(s.Load(in, 0x12345678u));
    EXPECT_EQ(s.GetBuffer(), nullptr);

    in.Close();
    EXPECT_FALSE(s.Load(in, 0xF686AADCu));  // nothing available
    EXPECT_EQ(s.GetBuffer(), nullptr);
}

// This class takes the bytes as they are, so 0xFF survives undecoded, and it refuses the key under
// which CStrWChar reads UTF-8.
TEST(StrCharLoad, OnlyItsOwnKey) {
    const unsigned char bytes[] = {'o', 'k', 0xFF};
    CArrayInputStream in;
    in.Open(bytes, sizeof bytes);
    CStrChar s;
    ASSERT_TRUE(s.Load(in, CStrChar::kClassId));
    EXPECT_EQ(Text(s), "ok\xFF");
    in.Open(bytes, sizeof bytes);
    EXPECT_FALSE(s.Load(in, 0xF686AADCu));
    EXPECT_EQ(s.GetBuffer(), nullptr);
}

// outSize includes the terminator, while the returned count does not: six letters into 4 bytes
// give "abc" and 3. An error found before the output is full discards everything decoded so far.
TEST(Utf, DecodeTable) {
    struct Case {
        std::vector<unsigned char> in;
        unsigned outSize;
        std::string expected;
        unsigned count;
    } cases[] = {
        {{0xC3, 0xA9}, 8, "\xE9", 1},
        {{0xE2, 0x82, 0xAC}, 8, "\xAC", 1},
        {{0xF0, 0x9F, 0x98, 0x80}, 8, "", 0},   // four-byte sequences are errors
        {{0xC3}, 8, "", 0},                     // truncated
        {{0xE2, 0x82}, 8, "", 0},               // truncated
        {{'a', 0x80}, 8, "", 0},                // stray continuation
        {{0xC3, 'x'}, 8, "", 0},                // bad continuation
        {{'a', 'b', 'c', 'd', 'e', 'f'}, 4, "abc", 3},
        {{'a', 0, 'b'}, 8, std::string("a\0b", 3), 3},  // a NUL is a character
        // Output that does not fit is cut before a later error is seen.
        {{'a', 'b', 'c', 0xFF}, 3, "ab", 2},
    };
    for (const Case& c : cases) {
        char out[16];
        // The filler is not zero, so the check of out[n] passes only if the terminator was really
        // written, also for the failing rows.
        std::memset(out, 0x55, sizeof out);
        const unsigned n = CUtf::Utf8ToWcs(c.in.data(), static_cast<unsigned>(c.in.size()), out, c.outSize);
        EXPECT_EQ(n, c.count);
        EXPECT_EQ(std::string(out, n), c.expected);
        EXPECT_EQ(out[n], 0);
    }
    char out[4];
    const unsigned char a[] = {'a'};
    EXPECT_EQ(CUtf::Utf8ToWcs(nullptr, 1, out, 4), 0u);
    EXPECT_EQ(CUtf::Utf8ToWcs(a, 1, nullptr, 4), 0u);
    EXPECT_EQ(CUtf::Utf8ToWcs(a, 1, out, 0), 0u);

    const unsigned char mixed[] = {'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC};
    EXPECT_EQ(CUtf::GetWcsLen(mixed, sizeof mixed), 3u);
    const unsigned char bad[] = {'a', 0xF8};
    // One bad lead byte makes the whole count 0, not the 1 character that came before it.
    EXPECT_EQ(CUtf::GetWcsLen(bad, sizeof bad), 0u);
    EXPECT_EQ(CUtf::GetWcsLen(nullptr, 3), 0u);
}

// Characters from 0x80 up take two bytes: 0xE9 becomes C3 A9. A pair is never split, so "a\xE9"
// needs 4 bytes with the terminator, and with 3 only the "a" is written.
TEST(Utf, EncodeTable) {
    struct Case {
        std::string text;
        unsigned count;
        unsigned outSize;
        std::string expected;
    } cases[] = {
        {"\xE9", 1, 8, "\xC3\xA9"},
        {"\xE9", 1, 2, ""},  // the pair does not fit before the terminator
        {"a\xE9", 2, 3, "a"},
        {"a\xE9", 2, 4, "a\xC3\xA9"},
        {"abc", 2, 8, "ab"},
        {std::string("a\0b", 3), 3, 8, "a"},  // a NUL ends the text
        {"abcdef", 6, 4, "abc"},
        {"\xFF\x80", 2, 8, "\xC3\xBF\xC2\x80"},
    };
    for (const Case& c : cases) {
        unsigned char out[16];
        const unsigned n = CUtf::WcsToUtf8(c.text.data(), c.count, out, c.outSize);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), c.expected) << c.text;
        EXPECT_EQ(out[n], 0);
    }
    unsigned char out[4] = {9, 9, 9, 9};
    EXPECT_EQ(CUtf::WcsToUtf8("a", 1, out, 0), 0u);
    EXPECT_EQ(out[0], 9);  // nothing written with no room at all

    // The literal is split because a hex escape takes all hex digits that follow, and the b would
    // become part of it. The length is 1 + 2 + 1 = 4, without a terminator.
    EXPECT_EQ(CUtf::GetUtfLen("a\xE9" "b", 3), 4u);
    EXPECT_EQ(CUtf::GetUtfLen("a\xE9" "b", 2), 3u);
    EXPECT_EQ(CUtf::GetUtfLen("ab", 0), 0u);
    EXPECT_EQ(CUtf::GetUtfLen(nullptr, 3), 0u);

    // Every byte survives the round trip.
    char all[256];
    // The values start at 1 because a NUL would end the encoding early.
    for (int i = 1; i < 256; ++i)
        all[i - 1] = static_cast<char>(i);
    unsigned char utf8[512];
    // 127 characters take one byte and 128 take two, 383 bytes in all, which leaves room for the
    // terminator.
    const unsigned bytes = CUtf::WcsToUtf8(all, 255, utf8, sizeof utf8);
    EXPECT_EQ(bytes, CUtf::GetUtfLen(all, 255));
    char back[256];
    ASSERT_EQ(CUtf::Utf8ToWcs(utf8, bytes, back, sizeof back), 255u);
    EXPECT_EQ(std::memcmp(all, back, 255), 0);
}

// Both functions copy exactly the given number of bytes, go past a NUL, add no terminator and
// return the destination. The fourth byte therefore stays 'x', and a count of 0 writes nothing.
TEST(Utf, ByteCopiesIgnoreNul) {
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(_mbstowcs(out, "a\0b", 3), out);
    EXPECT_EQ(std::memcmp(out, "a\0bx", 4), 0);
    EXPECT_EQ(_wcstombs(out, "zz", 0), out);
    EXPECT_EQ(out[0], 'a');
}
