// The text builder and its converters. The program is linked with np_malloc
// wrapped, so a test can refuse the builder's growth.
#include "platform/text/CStrChar.h"
#include "platform/text/CStrWChar.h"
#include "platform/text/CWcsAccumulator.h"
#include "platform/core/np_memory.h"

#include "support/RefuseAllocations.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

std::string Text(const CWcsAccumulator& a) { return std::string(a.Begin(), static_cast<size_t>(a.Length())); }

// Sends one value through a fresh builder that has no block yet, so the appended value must also
// trigger the first allocation if it has any text.
template <typename T>
std::string Built(const T& x) {
    CWcsAccumulator a;
    a << x;
    return Text(a);
}

std::string Text(const CStrWChar& s) {
    return s.GetBuffer() ? std::string(s.GetBuffer(), static_cast<size_t>(s.GetLength())) : "<none>";
}

}  // namespace

// A positive capacity gets one more byte for the terminator, while zero or less allocates no
// block. INT_MIN needs 11 characters, but room is asked for 15 before any number is converted,
// which is why capacity 10 and not 16 has to grow.
TEST(WcsAccumulator, GrowthForANumber) {
    struct Case {
        int capacity;
        int blockBefore;
        int blockAfter;
    } const cases[] = {
        {10, 11, 257},  // 15 characters wanted: max(0 + 30, 2 x 11, 256) + 1
        {16, 17, 17},   // 0 + 15 < 17: no growth
        {0, 0, 257},
        {-5, 0, 257},
    };
    for (const Case& c : cases) {
        CWcsAccumulator a(c.capacity);
        EXPECT_EQ(a.GetBuffer().Capacity(), c.blockBefore) << c.capacity;
        a << INT_MIN;
        EXPECT_EQ(a.GetBuffer().Capacity(), c.blockAfter) << c.capacity;
        EXPECT_EQ(Text(a), "-2147483648");
        EXPECT_EQ(a.Length(), 11);
        EXPECT_EQ(a.Begin()[11], '\0');
    }
}

TEST(WcsAccumulator, LaterGrowthsAtLeastDouble) {
    CWcsAccumulator a;
    std::string expected;
    std::vector<int> sizes;
    for (int i = 0; i < 3000; ++i) {
        a << "ab" << i << ',';
        expected += "ab" + std::to_string(i) + ",";
        // Notes a capacity only when it differs from the last one, so the list holds one entry per
        // block used.
        if (sizes.empty() || a.GetBuffer().Capacity() != sizes.back()) sizes.push_back(a.GetBuffer().Capacity());
    }
    EXPECT_EQ(Text(a), expected);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes[0], 257);
    // The extra 1 is the terminator. With the smallest growth allowed the sizes run 257, 515,
    // 1031, 2063, 4127, 8255, 16511, 33023, which is where the limit of eight comes from.
    for (size_t k = 1; k < sizes.size(); ++k) EXPECT_GE(sizes[k], 2 * sizes[k - 1] + 1) << k;
    // About 17,000 characters from 257 bytes: the text is copied 7 times.
    EXPECT_LE(sizes.size(), 8u);
}

// The converters' ranges exclude their end, so characters 1 to 3 of "abcdef" are "bc". An end past
// the text is cut and a reversed range adds nothing. Broken UTF-8 also adds nothing, not even the
// valid 'A' before the error.
TEST(WcsAccumulator, Converters) {
    const CStrWChar wide("abcdef");
    const CStrChar narrow("xyz");
    const unsigned char utf8[] = {'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC};  // A, e-acute, euro sign
    const unsigned char broken[] = {'A', 0xC3};
    // Held as a pointer, so Built deduces const char* instead of an array type.
    const char* const text = "hello";
    // The small capacity makes the chain grow its block between two appends, and the "n=" already
    // written has to move along.
    CWcsAccumulator mixed(4);
    mixed << "n=" << 7 << ' ' << 8u << CToWcs::Int(-1);
    const struct {
        const char* name;
        std::string got;
        std::string expected;
    } cases[] = {
        {"int", Built(-42), "-42"},
        {"int limit", Built(INT_MAX), "2147483647"},
        {"uint", Built(4294967295u), "4294967295"},
        {"char", Built('q'), "q"},
        {"text", Built(text), "hello"},
        {"null text", Built(static_cast<const char*>(nullptr)), ""},
        {"text range", Built(CToWcs::Str(text + 1, text + 3)), "el"},
        {"wcs range", Built(CToWcs::Wcs(text, text + 4)), "hell"},
        {"string", Built(wide), "abcdef"},
        {"string from", Built(CToWcs::StrWChar(wide, 2)), "cdef"},
        {"string from-to", Built(CToWcs::StrWChar(wide, 1, 3)), "bc"},
        {"string past end", Built(CToWcs::StrWChar(wide, 4, 40)), "ef"},
        {"string reversed", Built(CToWcs::StrWChar(wide, 4, 2)), ""},
        {"byte string", Built(narrow), "xyz"},
        {"utf8", Built(CToWcs::Utf8(utf8, utf8 + sizeof utf8)), "A\xE9\xAC"},
        {"broken utf8", Built(CToWcs::Utf8(broken, broken + sizeof broken)), ""},
        {"mixed", Text(mixed), "n=7 8-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
}

TEST(WcsAccumulator, EmptyAppendsChangeNothing) {
    CWcsAccumulator a(10);
    const char* const block = a.Begin();
    const CWcsAccumulator empty;
    a << "" << CStrWChar() << CStrChar() << empty << CToWcs::Utf8(nullptr, nullptr);
    EXPECT_EQ(a.Length(), 0);
    // The same address and capacity show that an append of no characters neither grows nor
    // replaces the block.
    EXPECT_EQ(a.Begin(), block);
    EXPECT_EQ(a.GetBuffer().Capacity(), 11);
}

TEST(WcsAccumulator, AppendsItself) {
    // The copy needs a growth that frees the block being read.
    CWcsAccumulator a(3);
    // Three characters and the terminator fill the 4-byte block exactly, so the next append can't
    // avoid growing.
    a << "abc";
    EXPECT_EQ(a.GetBuffer().Capacity(), 4);
    a << a;
    EXPECT_EQ(Text(a), "abcabc");
    // The chain runs from left to right, and the second append reads the text as the first one
    // left it: 6 characters become 12, then 24.
    a << a << a;
    EXPECT_EQ(Text(a), "abcabcabcabcabcabcabcabc");
}

TEST(WcsAccumulator, AssignAndAppendToStrings) {
    CStrWChar s("old");
    CWcsAccumulator empty;
    // Assigning from an empty builder drops the old text together with its buffer, while appending
    // an empty builder below changes nothing.
    Assign(s, empty);
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetLength(), 0);

    CWcsAccumulator a;
    a << "v" << 1 << '.' << 2;
    Assign(s, a);
    EXPECT_EQ(Text(s), "v1.2");
    Append(s, a);
    EXPECT_EQ(Text(s), "v1.2v1.2");
    Append(s, empty);
    EXPECT_EQ(Text(s), "v1.2v1.2");
}

TEST(WcsAccumulator, ABlockThatCannotGrowCutsTheText) {
    CWcsAccumulator a(4);  // 5 bytes: 4 characters and the terminator
    {
        // Allocations are refused only during the life of this object, so the braces mark where
        // growth fails.
        RefuseAllocations refuse;
        // A number that does not fit is cut like any text: the leading digits that have room are
        // kept. Once the block is full, later appends add nothing and the terminator stays in
        // place.
        a << 123456;
        EXPECT_EQ(Text(a), "1234");
        a << 'x' << "more" << CStrWChar("abc") << a;
        EXPECT_EQ(Text(a), "1234");
        EXPECT_EQ(a.Begin()[4], '\0');
        EXPECT_EQ(a.GetBuffer().Capacity(), 5);

        CWcsAccumulator none;
        none << "abc" << 5;
        EXPECT_EQ(none.Length(), 0);
        // Without a block, Begin still returns a readable empty text.
        EXPECT_STREQ(none.Begin(), "");
    }
    // Clear keeps the 5-byte block. Had it been released, "ab" would have allocated a much larger
    // one outside the refusal, and the 'e' below would fit instead of being dropped.
    a.Clear();
    a << "ab";
    {
        RefuseAllocations refuse;
        a << 'c' << 'd' << 'e';
        EXPECT_EQ(Text(a), "abcd");
    }
}
