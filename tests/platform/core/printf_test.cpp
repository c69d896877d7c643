// The module's formatter: conversions, flags, widths and the bound of the buffer.
#include "platform/core/bprintf.h"
#include "platform/core/ICStdUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

std::string Fmt(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = bvsprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // Every call through this helper also checks that the return value is the length of the text.
    EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
    return buffer;
}

// Separate from Fmt because bwsprintf prints a null string without the angle brackets that
// bvsprintf puts around it.
std::string WideFmt(const char* format, ...) {
    char buffer[64];
    va_list args;
    va_start(args, format);
    bwsprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

int FmtInto(char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = bvsprintf(out, size, format, args);
    va_end(args);
    return n;
}

TEST(Printf, IntegerConversionsAndFlags) {
    EXPECT_EQ(Fmt("%5d|", 42), "   42|");
    EXPECT_EQ(Fmt("%-5d|", 42), "42   |");
    // The sign counts towards the width and comes before the padding zeros.
    EXPECT_EQ(Fmt("%05d", -42), "-0042");
    EXPECT_EQ(Fmt("%-05d|", 42), "42   |");
    EXPECT_EQ(Fmt("%+d %+d", 7, -7), "+7 -7");
    EXPECT_EQ(Fmt("% d", 7), " 7");
    EXPECT_EQ(Fmt("%i", -123), "-123");
    // INT_MIN has no positive int counterpart, so its digits cannot come from simply negating the
    // value as an int.
    EXPECT_EQ(Fmt("%d", INT_MIN), "-2147483648");
    EXPECT_EQ(Fmt("%u", -1), "4294967295");
    EXPECT_EQ(Fmt("%#x %#o %X %x", 255, 8, 255, 0xABCDEF), "0xff 010 FF abcdef");
    EXPECT_EQ(Fmt("%#X", 255), "0XFF");
    // The prefix is part of the width: 0x plus four digits make six.
    EXPECT_EQ(Fmt("%#06x", 255), "0x00ff");
    EXPECT_EQ(Fmt("%8.8x", 0x1234), "00001234");
    // Precision fills with zeros first, then the width fills with spaces: -5 becomes -005 and is
    // then padded to six characters.
    EXPECT_EQ(Fmt("%.3d|%6.3d", 5, -5), "005|  -005");
    EXPECT_EQ(Fmt("%d", 0), "0");
    EXPECT_EQ(Fmt("%o", 0), "0");
}

TEST(Printf, StarWidthAndPrecision) {
    EXPECT_EQ(Fmt("%*d|", 4, 7), "   7|");
    EXPECT_EQ(Fmt("%*d|", -4, 7), "7   |") << "a negative width left-justifies";
    EXPECT_EQ(Fmt("%.*s|", 2, "abcdef"), "ab|");
    // A negative precision counts as none given.
    EXPECT_EQ(Fmt("%.*d|", -3, 7), "7|");
    EXPECT_EQ(Fmt("%.s|", "abc"), "|") << "a lone dot is precision 0";
}

TEST(Printf, QualifiersAreThirtyTwoBits) {
    EXPECT_EQ(Fmt("%ld %hd %lx", -5L, 12, 0xFFFFFFFFL), "-5 12 ffffffff");
    // A long wider than 32 bits prints its low 32 bits, as on the 32-bit target.
    EXPECT_EQ(Fmt("%lu", static_cast<unsigned long>(0xFFFFFFFFul)), "4294967295");
}

TEST(Printf, CharactersStringsAndPointers) {
    // Only the low byte of the argument is printed, so 0x100 + 'k' gives k.
    EXPECT_EQ(Fmt("%c%c", 'o', 0x100 + 'k'), "ok");
    EXPECT_EQ(Fmt("%3c|%-3c|", 'x', 'y'), "  x|y  |");
    EXPECT_EQ(Fmt("%.3s", "hello"), "hel");
    EXPECT_EQ(Fmt("%7s|%-7s|", "abc", "abc"), "    abc|abc    |");
    EXPECT_EQ(Fmt("%U", "wide"), "wide");
    EXPECT_EQ(Fmt("%s", static_cast<const char*>(nullptr)), "<NULL>");
    EXPECT_EQ(WideFmt("%s", static_cast<const char*>(nullptr)), "NULL");
    // Without a width a pointer is padded with zeros to eight digits; an explicit width replaces
    // that and pads with spaces.
    EXPECT_EQ(Fmt("%p", reinterpret_cast<void*>(0x1234)), "00001234");
    EXPECT_EQ(Fmt("%6p|", reinterpret_cast<void*>(0x1234)), "  1234|");
    // A pointer is printed whole, also where it is wider than 32 bits.
    void* p = &p;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%08lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
    EXPECT_EQ(Fmt("%p", p), expected);
}

TEST(Printf, PercentCountAndUnknownConversions) {
    int count = -1;
    EXPECT_EQ(Fmt("ab%ncd", &count), "abcd");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Fmt("100%%"), "100%");
    EXPECT_EQ(Fmt("%q"), "%q");
    EXPECT_EQ(Fmt("end%"), "end%");
    // The first l is taken as the qualifier, the second is the unknown conversion and is printed
    // as %l, and the d that follows is plain text.
    EXPECT_EQ(Fmt("%lld", 5), "%ld") << "a second qualifier is an unknown conversion";
}

TEST(Printf, OutputNeverPassesTheBuffer) {
    char buffer[12];
    // The filler shows a write past the size passed in, which is smaller than the real array.
    std::memset(buffer, '#', sizeof buffer);
    // Eight bytes hold seven characters and the terminator. The result is the number of characters
    // written, whereas the C library's snprintf returns the length of the full text.
    EXPECT_EQ(FmtInto(buffer, 8, "%s-%d", "abcdef", 12345), 7);
    EXPECT_STREQ(buffer, "abcdef-");
    EXPECT_EQ(buffer[8], '#');

    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(FmtInto(buffer, 5, "%2000000000d", 1), 4) << "a huge width stops at the end";
    EXPECT_STREQ(buffer, "    ");
    EXPECT_EQ(buffer[5], '#');

    EXPECT_EQ(FmtInto(buffer, 1, "abc"), 0);
    EXPECT_EQ(buffer[0], '\0');
    buffer[0] = '#';
    // Size 0 leaves no room even for the terminator, so nothing is written; size 1 above got the
    // terminator alone.
    EXPECT_EQ(FmtInto(buffer, 0, "abc"), 0);
    EXPECT_EQ(buffer[0], '#');

    int count = -1;
    FmtInto(buffer, 4, "abcdef%n", &count);
    EXPECT_EQ(count, 3) << "the count is of what was written";
}

TEST(Printf, NumberHelper) {
    char out[16];
    // The return value is the end of the text, which bounds the string built below. -0XFF has five
    // characters, so a width of 6 adds one space in front.
    char* end = pf_number(out, out + sizeof out, -255, 16, 6, -1, PF_SIGN | PF_SPECIAL | PF_LARGE);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(std::string(out, end), " -0XFF");
    // Bases 37 and 1 are refused with null; 36 still works, with z as the digit for 35.
    EXPECT_EQ(pf_number(out, out + sizeof out, 1, 37, -1, -1, 0), nullptr);
    EXPECT_EQ(pf_number(out, out + sizeof out, 1, 1, -1, -1, 0), nullptr);
    end = pf_number(out, out + sizeof out, 35, 36, -1, -1, 0);
    EXPECT_EQ(std::string(out, end), "z");
    EXPECT_EQ(pf_strnlen("abcdef", 3), 3u);
    const char* cursor = "123x";
    EXPECT_EQ(pf_skip_atoi(&cursor), 123);
    EXPECT_EQ(*cursor, 'x');
}

// The platform's entry points format with the module's formatter, not the C
// library's, and stay inside the buffer.
TEST(Printf, PlatformEntryPointsUseTheFrameworkFormatter) {
    char out[32];
    // Eight digits, six characters for the null string, two for the unknown conversion and two
    // bars make 18.
    EXPECT_EQ(ICStdUtil::SPrintF(out, sizeof out, "%p|%s|%q", reinterpret_cast<void*>(0x1234), nullptr), 18);
    EXPECT_STREQ(out, "00001234|<NULL>|%q");
    EXPECT_EQ(ICStdUtil::SWPrintF(out, sizeof out, "0x%8.8x", 0x21FF0002u), 10);
    EXPECT_STREQ(out, "0x21ff0002");
    char small[6];
    EXPECT_EQ(ICStdUtil::SPrintF(small, sizeof small, "%d", 1234567), 5);
    EXPECT_STREQ(small, "12345");
    // The debug log of this platform keeps nothing.
    ICDebug::LogMessage("%s %d", "ignored", 1);
}

}  // namespace
