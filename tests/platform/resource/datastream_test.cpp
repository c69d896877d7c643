// Big-endian record streams and the counted array and vector encodings.
#include "platform/resource/CBinary.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/resource/DataOutputStream.h"
#include "platform/resource/JDataInputStream.h"
#include "platform/core/np_memory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Checks that big-endian data written by DataOutputStream comes back through JDataInputStream, and
// that short or damaged input gives zeros and empty results. Bytes copies a writer's output into a
// string, and In opens a reader over such a string. The reading tests start from literal bytes,
// the writing test compares exact output, and RoundTrip joins the two by reading fields back in
// the order they were written.
std::string Bytes(const DataOutputStream& out) {
    const Vector<unsigned char>& v = out.GetData();
    return std::string(reinterpret_cast<const char*>(v.data()), static_cast<size_t>(v.size()));
}

// The reader gets a raw pointer into the string. The non-const reference keeps a temporary from
// being passed, whose buffer would be gone once the statement ends.
JDataInputStream In(std::string& bytes, int version = 14) {
    return JDataInputStream(&bytes[0], static_cast<int>(bytes.size()), version);
}

TEST(DataStreamTest, IntegersReadSigned) {
    // Split as 2 + 2 + 4 + 1 bytes. The pair FF FE is read twice: signed it is 65534 - 65536 = -2,
    // unsigned it stays 65534.
    std::string b("\xFF\xFE\xFF\xFE\xFF\xFF\xFF\xFE\x80", 9);
    JDataInputStream in = In(b);
    EXPECT_EQ(in.readShort(), -2);
    EXPECT_EQ(in.readUnsignedShort(), 65534);
    EXPECT_EQ(in.readInt(), -2);
    EXPECT_EQ(in.readByte(), -128);
    EXPECT_EQ(in.available(), 0);
    EXPECT_EQ(in.getVersion(), 14);
}

TEST(DataStreamTest, Floats) {
    const struct {
        const char* bytes;
        float value;
    } cases[] = {
        {"\x3F\x80\x00\x00", 1.0f},
        {"\xC0\x00\x00\x00", -2.0f},
        {"\x40\x49\x0F\xDB", 3.14159274f},
        {"\x3E\x20\x00\x00", 0.15625f},
        {"\x00\x00\x00\x00", std::ldexp(1.0f, -127)},  // a stored zero is read as 2^-127
    };
    for (const auto& c : cases) {
        // The explicit length keeps the zero bytes; without it 3F 80 00 00 would be cut to two
        // bytes. Worked example: 3E 20 00 00 has exponent 124 and fraction 0.25, so 1.25 *
        // 2^(124-127) = 0.15625.
        std::string b(c.bytes, 4);
        JDataInputStream in = In(b);
        EXPECT_EQ(in.readFloat(), c.value) << c.value;
    }
    std::string inf("\x7F\x80\x00\x00", 4);
    EXPECT_TRUE(std::isinf(In(inf).readFloat()));
    EXPECT_EQ(JDataInputStream::pow(2.0f, 0), 1.0f);
    EXPECT_EQ(JDataInputStream::pow(2.0f, 10), 1024.0f);
    EXPECT_EQ(JDataInputStream::pow(2.0f, -3), 0.125f);
}

TEST(DataStreamTest, Utf) {
    std::string b("AB\0C", 4);
    JDataInputStream in = In(b);
    // The read takes A, B and the terminator, three of the four bytes, so one is left. The string
    // belongs to the caller, who frees it with np_free.
    char* s = in.readUTF();
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "AB");
    np_free(s);
    EXPECT_EQ(in.available(), 1);
    // Without a terminator before the end: the rest, terminated.
    s = in.readUTF();
    EXPECT_STREQ(s, "C");
    np_free(s);
    EXPECT_EQ(in.available(), 0);
}

TEST(DataStreamTest, ReadsNeverLeaveTheData) {
    std::string b("\x12\x34\x56", 3);
    JDataInputStream in = In(b);
    // The missing fourth byte counts as zero in the lowest place, and the position stops at the
    // end, so available() gives 0 and not -1.
    EXPECT_EQ(in.readInt(), 0x12345600);
    EXPECT_EQ(in.available(), 0);
    EXPECT_EQ(in.readShort(), 0);
    EXPECT_EQ(in.readByte(), 0);
    // Filled with 9 so that a zero afterwards proves that read() wrote the buffer even with no
    // data left.
    unsigned char out[4] = {9, 9, 9, 9};
    in.read(out, 4);
    EXPECT_EQ(out[3], 0);
    char* s = in.readUTF();
    EXPECT_STREQ(s, "");
    np_free(s);
    EXPECT_EQ(in.available(), 0);
}

TEST(DataStreamTest, Writes) {
    DataOutputStream out;
    out.writeChar("ab");
    // writeChar adds a newline and a terminating zero to the text.
    EXPECT_EQ(Bytes(out), std::string("ab\n\0", 4));
    out.clear();
    out.writeWStr("ab", WCHAR_FORMAT_COUNTED, 0);
    EXPECT_EQ(Bytes(out), std::string("\x02\x00\x61\x00\x62", 5));
    out.clear();
    out.writeWStr("ab", WCHAR_FORMAT_TERMINATED, 0);
    EXPECT_EQ(Bytes(out), std::string("\x00\x61\x00\x62\x00\x00", 6));
    out.clear();
    // The character must widen as unsigned: sign extension would give FF E9 in place of 00 E9.
    out.writeWStr("\xE9", WCHAR_FORMAT_PLAIN, 0);
    EXPECT_EQ(Bytes(out), std::string("\x00\xE9", 2));
    out.clear();
    // A format outside the known ones writes nothing, not even a count.
    out.writeWStr("ab", static_cast<wchar_format_t>(3), 0);
    EXPECT_EQ(Bytes(out), "");
    // A one-byte count cannot say more than 255 characters.
    out.writeWStr(std::string(300, 'x').c_str(), WCHAR_FORMAT_COUNTED, 0);
    EXPECT_EQ(out.GetData().size(), 1 + 255 * 2);
    EXPECT_EQ(out.GetData().elementAt(0), 255);
}

TEST(DataStreamTest, RoundTrip) {
    DataOutputStream out;
    out.writeInt(-123456789);
    out.writeShort(-2);
    out.writeByte(0xAB);
    const unsigned char raw[] = {1, 2, 3};
    out.write(raw, 3);
    unsigned char arr[] = {7, 8};
    SERIALIZE_ARRAY(arr, 2, out);
    Vector<int> v;
    v.addElement(5);
    v.addElement(-6);
    SERIALIZE_VECTOR(v, out);
    Vector<int> none;
    SERIALIZE_VECTOR(none, out);

    std::string b = Bytes(out);
    EXPECT_EQ(b.substr(0, 4), "\xF8\xA4\x32\xEB");
    JDataInputStream in = In(b);
    EXPECT_EQ(in.readInt(), -123456789);
    EXPECT_EQ(in.readShort(), -2);
    // readByte is signed, so 0xAB comes back as -85 and needs the cast before the comparison.
    EXPECT_EQ(static_cast<unsigned char>(in.readByte()), 0xAB);
    unsigned char back[3];
    in.read(back, 3);
    EXPECT_EQ(std::memcmp(back, raw, 3), 0);
    unsigned char* block = nullptr;
    // The return value is the element count; the block is allocated for the caller, hence the
    // np_free below.
    ASSERT_EQ(DESERIALIZE_ARRAY(&block, in), 2);
    EXPECT_EQ(block[1], 8);
    np_free(block);
    Vector<int> w;
    w.addElement(1);
    DESERIALIZE_VECTOR(w, in);  // appends
    ASSERT_EQ(w.size(), 3);
    EXPECT_EQ(w.elementAt(2), -6);
    // The empty vector still occupies its count in the stream: reading it adds nothing to w but
    // uses up the last bytes.
    DESERIALIZE_VECTOR(w, in);
    EXPECT_EQ(w.size(), 3);
    EXPECT_EQ(in.available(), 0);
}

TEST(DataStreamTest, DamagedCountsGiveEmptyResults) {
    // A zero count, a count beyond the data, a negative count.
    std::string b("\0\0\0\0" "\x00\x00\x10\x00" "\xFF\xFF\xFF\xFF", 12);
    JDataInputStream in = In(b);
    // A non-null start value, never dereferenced, shows that a zero count sets the pointer to null
    // instead of leaving it alone.
    unsigned char* block = reinterpret_cast<unsigned char*>(1);
    EXPECT_EQ(DESERIALIZE_ARRAY(&block, in), 0);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(DESERIALIZE_ARRAY(&block, in), 0);
    EXPECT_EQ(block, nullptr);
    Vector<int> v;
    DESERIALIZE_VECTOR(v, in);
    EXPECT_EQ(v.size(), 0);
}

TEST(DataStreamTest, StreamOverABinary) {
    const unsigned char bytes[] = {0x00, 0x2A};
    CArrayInputStream src;
    src.Open(bytes, sizeof bytes);
    CBinary binary;
    ASSERT_EQ(binary.Load(src, 0x374F8659u), 1);
    EXPECT_EQ(binary.GetMimeKey(), 0x374F8659u);
    JDataInputStream in(&binary);
    EXPECT_EQ(in.readShort(), 42);
    EXPECT_EQ(in.available(), 0);

    // A binary that was never loaded acts as a stream of no bytes, so reads give zero.
    CBinary empty;
    JDataInputStream none(&empty);
    EXPECT_EQ(none.available(), 0);
    EXPECT_EQ(none.readInt(), 0);
}

}  // namespace
