/*
 * Checks the byte streams by writing or reading known bytes and comparing values, positions and
 * the error flag. Input streams share one contract: a read that cannot be met in full delivers
 * zeros and sets a flag that stays, so callers may read several values and check once. Windows and
 * the inflater draw on another stream that must stay open behind them, and the tests also check
 * how far that source was advanced. Output streams differ in whether a write that is too long is
 * kept in part or refused whole.
 */
#include "platform/io/CArrayInputStream.h"
#include "platform/io/CArrayOutputStream.h"
#include "platform/io/CExpandingArrayOutputStream.h"
#include "platform/io/CZipInputStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Deflate(const std::vector<unsigned char>& raw) {
    // compressBound gives the worst-case size, so compress cannot run out of room. compress then
    // stores the real size in the same variable, and the vector is cut to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(size);
    EXPECT_EQ(compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    packed.resize(size);
    return packed;
}

// Text that compresses, but not to nothing, so the inflater needs several refills.
std::vector<unsigned char> Sample(size_t n) {
    std::vector<unsigned char> v(n);
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps, and the fixed seed gives the same text on every run. The
        // value is taken from bit 16 upwards because the low bits of such a generator repeat after
        // short periods; modulo 7 gives the letters a to g.
        x = x * 1103515245u + 12345u;
        v[i] = static_cast<unsigned char>('a' + ((x >> 16) % 7));
    }
    return v;
}

}  // namespace

TEST(InputStream, ChainedWindowAndStickyError) {
    std::vector<unsigned char> data(100);
    for (int i = 0; i < 100; ++i)
        data[i] = static_cast<unsigned char>(i);
    CArrayInputStream source;
    ASSERT_EQ(source.Open(data.data(), 100), 1);
    // Moves the source to the byte with value 5, so a window of 10 covers the values 5 to 14.
    source.Skip(5);

    CInputStream window;
    ASSERT_EQ(window.Open(&source, 10), 1);
    EXPECT_EQ(window.IsOpen(), 1);
    EXPECT_EQ(window.Available(), 10u);
    unsigned char buf[11];
    // The fill value shows that the zeros checked below were written by Read.
    std::memset(buf, 0xEE, sizeof buf);
    window.Read(buf, 11);
    EXPECT_TRUE(window.HasError());
    EXPECT_EQ(std::vector<unsigned char>(buf, buf + 11), std::vector<unsigned char>(11, 0));
    EXPECT_EQ(source.Available(), 95u);  // nothing was taken from the source

    // After the error every read delivers zeros, even one that would fit.
    EXPECT_EQ(window.Available(), 0u);
    EXPECT_EQ(window.ReadUInt8(), 0);
    EXPECT_TRUE(window.HasError());

    window.Close();
    // Close clears the error, and the window can be opened again. The failed read took nothing, so
    // the new window starts at value 5 again.
    EXPECT_FALSE(window.HasError());
    EXPECT_EQ(window.Open(nullptr, 10), 0);
    EXPECT_EQ(window.Open(&source, 0), 0);
    ASSERT_EQ(window.Open(&source, 10), 1);
    window.Read(buf, 10);
    EXPECT_FALSE(window.HasError());
    EXPECT_EQ(buf[0], 5);
    EXPECT_EQ(buf[9], 14);
    EXPECT_EQ(window.Available(), 0u);
    // Skipping past the end is an error just like reading past it.
    window.Skip(1);
    EXPECT_TRUE(window.HasError());

    // A window longer than the source is bounded by the source.
    CArrayInputStream shortSource;
    shortSource.Open(data.data(), 4);
    CInputStream wide;
    wide.Open(&shortSource, 50);
    // The smaller bound counts: 50 asked for, 4 in the source, so 4.
    EXPECT_EQ(wide.Available(), 4u);
    wide.Skip(3);
    EXPECT_EQ(wide.Available(), 1u);
    EXPECT_EQ(wide.ReadUInt8(), 3);
}

TEST(InputStream, ByteOrderOfTypedReads) {
    const unsigned char bytes[] = {0x12, 0x34, 0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                   0x07, 0x08, 0xFF, 0xFE};
    CArrayInputStream in;
    in.Open(bytes, sizeof bytes);
    // Without swapping the first byte is the lowest: 12 34 reads as 0x3412.
    EXPECT_EQ(in.ReadUInt16(), 0x3412);
    EXPECT_EQ(in.ReadUInt32(), 0xEFCDAB89u);
    EXPECT_EQ(in.ReadUInt64(), 0x0807060504030201ull);
    // FF FE gives 0xFEFF, which is 65279 unsigned and 65279 - 65536 = -257 signed.
    EXPECT_EQ(in.ReadInt16(), -257);
    in.Open(bytes, sizeof bytes);
    // With the flag set the first byte is the highest, so the same bytes give 0x1234.
    in.m_bSwap = 1;
    EXPECT_EQ(in.ReadUInt16(), 0x1234);
    EXPECT_EQ(in.ReadInt32(), static_cast<int32_t>(0x89ABCDEFu));
    EXPECT_EQ(in.ReadInt64(), 0x0102030405060708ll);
    // The reads so far took 2 + 4 + 8 = 14 of 16 bytes, leaving FF and FE for the two single-byte
    // reads.
    EXPECT_EQ(in.ReadInt8(), -1);
    EXPECT_EQ(in.ReadUInt8(), 0xFE);
    EXPECT_EQ(in.ReadUInt32(), 0u);  // past the end
    EXPECT_TRUE(in.HasError());

    unsigned char odd[] = {1, 2, 3};
    // Reverses in place; with an odd length the middle byte stays where it is.
    EXPECT_EQ(CInputStream::Swap(odd, 3), 1u);
    EXPECT_EQ(odd[0], 3);
    EXPECT_EQ(odd[2], 1);
}

TEST(InputStream, BaseAndArrayOpenFailures) {
    CInputStream base;
    unsigned char b[2] = {9, 9};
    EXPECT_EQ(base.IsOpen(), 0);
    // A stream that was never opened behaves like one at its end: the buffer is zeroed and the
    // flag set.
    base.Read(b, 2);
    EXPECT_TRUE(base.HasError());
    EXPECT_EQ(b[0], 0);

    CArrayInputStream in;
    EXPECT_EQ(in.Open(nullptr, 4), 0);
    // The failed Open itself sets the flag, before any read.
    EXPECT_TRUE(in.HasError());
    EXPECT_EQ(in.IsOpen(), 0);
    EXPECT_EQ(in.Available(), 0u);
}

TEST(ArrayInputStream, JavaUtfStrings) {
    const unsigned char abc[] = {0x00, 0x03, 'A', 'B', 'C', 'Z'};
    CArrayInputStream in;
    char out[8];
    in.Open(abc, sizeof abc);
    // The first two bytes are the length, high byte first: 00 03 means three bytes of text, so Z
    // stays unread.
    EXPECT_EQ(in.ReadJMUtf(out, sizeof out), 3u);
    EXPECT_STREQ(out, "ABC");
    EXPECT_EQ(in.Available(), 1u);
    EXPECT_EQ(in.m_bSwap, 0);  // restored

    in.Open(abc, sizeof abc);
    // Room for two means one character and the terminator. The rest of the string is dropped but
    // still consumed, so the next read starts at the right place.
    EXPECT_EQ(in.ReadJMUtf(out, 2), 1u);
    EXPECT_STREQ(out, "A");
    EXPECT_EQ(in.Available(), 1u);  // all 5 bytes consumed

    const unsigned char longer[] = {0x00, 0x09, 'a'};
    in.Open(longer, sizeof longer);
    // The prefix promises 9 bytes and one follows. The result is an empty, terminated string, not
    // the part that was there.
    EXPECT_EQ(in.ReadJMUtf(out, sizeof out), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_TRUE(in.HasError());

    const unsigned char accented[] = {0xC3, 0xA9, 'x'};
    in.Open(accented, sizeof accented);
    EXPECT_EQ(in.ReadUtf8(2, nullptr, 4), 0u);
    EXPECT_EQ(in.Available(), 3u);  // nothing consumed without an output
    // Two bytes in, one character out: C3 gives 3, A9 gives 41, and 3 * 64 + 41 = 233 = 0xE9.
    EXPECT_EQ(in.ReadUtf8(2, out, sizeof out), 1u);
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 0xE9);
}

TEST(ArrayOutputStream, BoundsAndUtf) {
    unsigned char buf[4];
    CArrayOutputStream out;
    ASSERT_EQ(out.Open(buf, 4), 1);
    for (int i = 0; i < 4; ++i)
        out.WriteUInt8(static_cast<uint8_t>(i + 1));
    EXPECT_FALSE(out.HasError());
    out.WriteUInt8(5);
    EXPECT_TRUE(out.HasError());
    EXPECT_EQ(out.GetPosition(), 4u);

    CArrayOutputStream text;
    std::memset(buf, 0x55, sizeof buf);
    text.Open(buf, 4);
    // The terminator needs a byte of its own, so only abc fits into 4. The position stays at 3
    // because it does not count the terminator.
    text.WriteUtf8("abcd");
    EXPECT_TRUE(text.HasError());
    EXPECT_EQ(std::memcmp(buf, "abc", 4), 0);
    EXPECT_EQ(text.GetPosition(), 3u);

    // A too-long write keeps the bytes that fit.
    unsigned char six[6] = {0};
    CArrayOutputStream part;
    part.Open(six, 6);
    part.m_bSwap = 1;
    part.WriteUInt32(0x01020304u);
    // 4 of the 6 bytes are taken, so only 05 and 06 of the second value are stored.
    part.WriteUInt32(0x05060708u);
    EXPECT_TRUE(part.HasError());
    EXPECT_EQ(std::vector<unsigned char>(six, six + 6), (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));

    // A later, shorter buffer does not wrap the room around.
    unsigned char two[2] = {7, 7};
    part.Open(two, 2);
    // Room worked out as 2 - 6 in unsigned arithmetic would be a huge number and let the write
    // through.
    part.WriteUInt8(1);
    EXPECT_TRUE(part.HasError());
    EXPECT_EQ(two[0], 7);

    unsigned char j[16];
    CArrayOutputStream jm;
    jm.Open(j, sizeof j);
    jm.WriteJMUtf("A\xE9");
    // The prefix counts encoded bytes, not characters: E9 becomes C3 A9, so two characters give
    // length 3 and, with the prefix, 5 bytes.
    EXPECT_EQ(jm.GetPosition(), 5u);
    EXPECT_EQ(std::vector<unsigned char>(j, j + 5), (std::vector<unsigned char>{0, 3, 'A', 0xC3, 0xA9}));
    CArrayInputStream back;
    back.Open(j, 5);
    char s[8];
    EXPECT_EQ(back.ReadJMUtf(s, sizeof s), 2u);
    EXPECT_STREQ(s, "A\xE9");
}

TEST(ArrayOutputStream, JavaUtfLengthBeyondPrefixIsRefused) {
    // The 16-bit prefix can express at most 65535. The buffer has room for all 70000 bytes, so the
    // refusal comes from the prefix alone, and not even the prefix is written.
    std::string big(70000, 'q');
    std::vector<unsigned char> buf(80000);
    CArrayOutputStream out;
    out.Open(buf.data(), static_cast<unsigned>(buf.size()));
    out.WriteJMUtf(big.c_str());
    EXPECT_TRUE(out.HasError());
    EXPECT_EQ(out.GetPosition(), 0u);
}

TEST(OutputStream, ChainedWindow) {
    CExpandingArrayOutputStream sink;
    COutputStream chain;
    ASSERT_EQ(chain.Open(&sink, 6), 1);
    chain.WriteUInt32(0xAABBCCDDu);
    // Only 2 of the 6 bytes are left. Unlike the array stream above, the window does not keep a
    // part of the value.
    chain.WriteUInt32(1);  // beyond the window: refused whole
    EXPECT_TRUE(chain.HasError());
    EXPECT_EQ(sink.getDataLen(), 4u);
    EXPECT_EQ(sink.getData()[0], 0xDD);
    chain.WriteUInt16(2);  // still fits after the refusal; the flag stays
    EXPECT_TRUE(chain.HasError());
    EXPECT_EQ(sink.getDataLen(), 6u);
}

TEST(ExpandingOutputStream, GrowsFrom64ByDoubling) {
    CExpandingArrayOutputStream out;
    EXPECT_EQ(out.getDataLen(), 0u);
    // Even before the first write the data pointer can be read as an empty string.
    EXPECT_STREQ(reinterpret_cast<const char*>(out.getData()), "");
    EXPECT_EQ(out.IsOpen(), 1);
    std::vector<unsigned char> ten(10, 'x');
    out.Write(ten.data(), 10);
    EXPECT_EQ(out.getCapacity(), 64u);
    std::vector<unsigned char> sixty(60, 'y');
    out.Write(sixty.data(), 60);
    // 10 + 60 = 70 no longer fits into 64, so the capacity doubles once; the bytes on both sides
    // of the join show that the content survived the move.
    EXPECT_EQ(out.getCapacity(), 128u);
    EXPECT_EQ(out.getDataLen(), 70u);
    EXPECT_EQ(out.getData()[9], 'x');
    EXPECT_EQ(out.getData()[10], 'y');
    std::vector<unsigned char> many(300, 'z');
    out.Write(many.data(), 300);
    // 370 bytes need two doublings in one write: 128, 256, 512.
    EXPECT_EQ(out.getCapacity(), 512u);
    EXPECT_FALSE(out.HasError());
    out.reset();
    EXPECT_EQ(out.getDataLen(), 0u);
    EXPECT_EQ(out.getCapacity(), 0u);
}

TEST(ZipInputStream, InflatesAcrossRefillsAndSkips) {
    // Seven equally likely letters carry about 2.8 bits each, so the packed form stays at roughly
    // a third of this size or more.
    const unsigned kRaw = 100000;
    const std::vector<unsigned char> raw = Sample(kRaw);
    const std::vector<unsigned char> packed = Deflate(raw);
    // Enough packed bytes for several refills of the input buffer.
    ASSERT_GT(packed.size(), 2u * CZipInputStream::kInBufferSize);
    // The packed data sits inside a larger block, as in the pack.
    std::vector<unsigned char> file(3, 0xAA);
    file.insert(file.end(), packed.begin(), packed.end());
    file.insert(file.end(), 7, 0xBB);
    CArrayInputStream source;
    source.Open(file.data(), static_cast<unsigned>(file.size()));
    source.Skip(3);

    CZipInputStream zip;
    ASSERT_EQ(zip.Open(source, static_cast<unsigned>(packed.size()), kRaw), 1);
    EXPECT_EQ(zip.IsOpen(), 1);
    EXPECT_EQ(zip.Available(), kRaw);
    std::vector<unsigned char> got(kRaw);
    zip.Read(got.data(), 100);
    // Packed data cannot be jumped over, so a skip has to inflate and discard. 100 + 1900 puts the
    // next read at raw[2000].
    zip.Skip(1900);
    EXPECT_EQ(zip.ReadUInt8(), raw[2000]);
    // A small read is served from the output buffer, a large one inflates
    // straight into the caller's buffer.
    zip.Read(got.data() + 2001, 10);
    zip.Read(got.data() + 2011, kRaw - 2011);
    EXPECT_FALSE(zip.HasError());
    EXPECT_EQ(std::memcmp(got.data(), raw.data(), 100), 0);
    // The skipped range of got was never filled, so the comparison is made in two parts around it.
    EXPECT_EQ(std::memcmp(got.data() + 2001, raw.data() + 2001, kRaw - 2001), 0);
    EXPECT_EQ(zip.Available(), 0u);
    // The source was read no further than the packed bytes.
    EXPECT_EQ(source.Available(), 7u);
    zip.Read(got.data(), 1);
    EXPECT_TRUE(zip.HasError());
    zip.Close();
    EXPECT_EQ(zip.IsOpen(), 0);
    EXPECT_FALSE(zip.HasError());
}

TEST(ZipInputStream, DamagedDataSetsStickyErrorWithZeros) {
    const std::vector<unsigned char> raw = Sample(4000);
    const std::vector<unsigned char> packed = Deflate(raw);

    struct Case {
        const char* what;
        std::vector<unsigned char> data;
        unsigned packedLength;
        unsigned inflatedSize;
    };
    std::vector<unsigned char> corrupt = packed;
    // XOR with a nonzero value is sure to change each of the 40 bytes.
    for (size_t i = packed.size() / 3; i < packed.size() / 3 + 40; ++i)
        corrupt[i] ^= 0x5A;
    std::vector<unsigned char> badHeader = packed;
    // The low four bits of the first byte of a zlib stream name the method, 8 for deflate. Here
    // they are 2, which inflate rejects.
    badHeader[0] = 0x12;
    // The first two cases differ in who runs short: the source holds half of the promised bytes,
    // or the source is whole and the stated length allows only half.
    const Case cases[] = {
        {"truncated source", std::vector<unsigned char>(packed.begin(), packed.begin() + packed.size() / 2),
         static_cast<unsigned>(packed.size()), 4000},
        {"packed length cut short", packed, static_cast<unsigned>(packed.size() / 2), 4000},
        {"stream ends before the inflated size", packed, static_cast<unsigned>(packed.size()), 4100},
        {"corrupt body", corrupt, static_cast<unsigned>(corrupt.size()), 4000},
        {"bad header", badHeader, static_cast<unsigned>(badHeader.size()), 4000},
    };
    for (const Case& c : cases) {
        CArrayInputStream source;
        source.Open(c.data.data(), static_cast<unsigned>(c.data.size()));
        CZipInputStream zip;
        // Open succeeds for damaged data as well; the damage is reported by the read.
        ASSERT_EQ(zip.Open(source, c.packedLength, c.inflatedSize), 1) << c.what;
        std::vector<unsigned char> got(c.inflatedSize, 0xEE);
        zip.Read(got.data(), c.inflatedSize);
        EXPECT_TRUE(zip.HasError()) << c.what;
        // One read is all or nothing: bytes inflated before the damage are zeroed too, so no
        // partial data passes for good.
        EXPECT_EQ(got, std::vector<unsigned char>(c.inflatedSize, 0)) << c.what;
        EXPECT_EQ(zip.Available(), 0u) << c.what;
        unsigned char one = 0xEE;
        zip.Read(&one, 1);
        EXPECT_EQ(one, 0) << c.what;
    }

    // Bytes inflated before the damage are still delivered by earlier reads.
    CArrayInputStream source;
    source.Open(packed.data(), static_cast<unsigned>(packed.size()));
    CZipInputStream zip;
    zip.Open(source, static_cast<unsigned>(packed.size()), 4100);
    std::vector<unsigned char> first(4000);
    zip.Read(first.data(), 4000);
    EXPECT_FALSE(zip.HasError());
    EXPECT_EQ(first, raw);
    // 4100 was promised and 4000 exist, so the error comes only now, when the missing 100 bytes
    // are touched.
    zip.Skip(50);
    EXPECT_TRUE(zip.HasError());
}
