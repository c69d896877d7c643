/*
 * Checks rectangle geometry on 16-bit coordinates, then general helpers that clip a range, parse
 * hex, search a sorted array and inflate zlib data. Most cases are rows of input and expected
 * output. Methods that change a rectangle in place work on a copy of the row, so a failure message
 * can still show the original input. Edges, empty sizes and refused input get most of the
 * attention, since the functions differ in how they treat them.
 */
#include "platform/io/CGenUtil.h"
#include "platform/math/CRectangle.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <ostream>
#include <vector>

// Lets the failure messages stream a rectangle as (x, y, width, height).
static std::ostream& operator<<(std::ostream& os, const CRectangle& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {
// Keeps the casts out of the tables. The arguments must fit int16_t, or the cast changes them.
CRectangle R(int x, int y, int w, int h) {
    return CRectangle(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w), static_cast<int16_t>(h));
}
}  // namespace

// Rectangles that only touch do intersect, yet their intersection is empty, so a true Intersects
// does not promise any shared area. A gap of one unit makes it false. Equal rectangles contain
// each other.
TEST(CRectangle, OverlapTests) {
    struct Case {
        CRectangle a, b;
        bool intersects;
        bool contains;
        CRectangle intersection;
    } cases[] = {
        {R(0, 0, 10, 10), R(10, 0, 5, 5), true, false, R(0, 0, 0, 0)},  // touching
        {R(0, 0, 10, 10), R(5, 5, 10, 10), true, false, R(5, 5, 5, 5)},
        {R(0, 0, 10, 10), R(2, 2, 3, 3), true, true, R(2, 2, 3, 3)},
        {R(0, 0, 10, 10), R(0, 0, 10, 10), true, true, R(0, 0, 10, 10)},
        {R(0, 0, 10, 10), R(11, 0, 5, 5), false, false, R(0, 0, 0, 0)},
        {R(5, 5, 2, 2), R(0, 0, 4, 4), false, false, R(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Intersects(c.b), c.intersects) << c.a << c.b;
        // Intersects must not depend on the order of its operands; Contains does, so it is checked
        // one way only.
        EXPECT_EQ(c.b.Intersects(c.a), c.intersects) << c.b << c.a;
        EXPECT_EQ(c.a.Contains(c.b), c.contains) << c.a << c.b;
        EXPECT_EQ(CRectUtil::Intersect(c.a, c.b), c.intersection) << c.a << c.b;
    }
    // The hit test leaves out the right edge: with width 10, x = 9 is inside and x = 10 is
    // outside, although Intersects counts that edge as touching.
    EXPECT_EQ(CRectUtil::HitTest(R(0, 0, 10, 10), 10, 5), 0);
    EXPECT_EQ(CRectUtil::HitTest(R(0, 0, 10, 10), 9, 9), 1);
    EXPECT_EQ(CRectUtil::HitTest(R(0, 0, 10, 10), 0, -1), 0);
}

TEST(CRectangle, ClipCombineFitSubtract) {
    // Cutting the left side also shortens the width: x = -5, width 20 becomes x = 0, width 15, and
    // the right side then cuts it to 10. A rectangle wholly to the right keeps its x and height
    // and only loses its width.
    struct ClipCase {
        CRectangle r, to, expected;
    } clips[] = {
        {R(-5, 0, 20, 10), R(0, 0, 10, 10), R(0, 0, 10, 10)},
        {R(20, 0, 5, 5), R(0, 0, 10, 10), R(20, 0, 0, 5)},
        {R(2, -3, 4, 5), R(0, 0, 10, 10), R(2, 0, 4, 2)},
        {R(3, 3, 2, 2), R(0, 0, 10, 10), R(3, 3, 2, 2)},
    };
    for (const ClipCase& c : clips) {
        CRectangle r = c.r;
        r.Clip(c.to);
        EXPECT_EQ(r, c.expected) << c.r;
    }

    // An empty rectangle takes over the other one whole. A union with its origin would have given
    // (0, 0, 4, 6).
    CRectangle empty;
    empty.Combine(R(1, 2, 3, 4));
    EXPECT_EQ(empty, R(1, 2, 3, 4));
    CRectangle a = R(0, 0, 2, 2);
    a.Combine(R(5, 5, 1, 1));
    EXPECT_EQ(a, R(0, 0, 6, 6));
    a.Combine(R(-1, 9, 0, 4));  // empty: no change
    EXPECT_EQ(a, R(0, 0, 6, 6));

    // The margin of 2 puts the right limit at 98, so x becomes 98 - 10 = 88, and y moves up to 2.
    // The size is kept.
    CRectangle f = R(95, 0, 10, 10);
    f.FitToRect(R(0, 0, 100, 100), 2);
    EXPECT_EQ(f, R(88, 2, 10, 10));
    // A rectangle too wide to fit is not shrunk; the left margin wins and the right side sticks
    // out.
    CRectangle wide = R(0, 0, 200, 10);
    wide.FitToRect(R(0, 0, 100, 100), 2);
    EXPECT_EQ(wide, R(2, 2, 200, 10));

    // The x positions decide first, and y counts only when they are equal. If the other starts
    // before, the near edge moves by the distance between the starts: 10 - 4 = 6 gives x = 16,
    // width 14. If it starts after, the size shrinks by the other's size: 20 - 5 = 15. Equal
    // origins change nothing.
    struct SubCase {
        CRectangle r, other, expected;
    } subs[] = {
        {R(10, 10, 20, 20), R(4, 0, 5, 5), R(16, 10, 14, 20)},
        {R(10, 10, 20, 20), R(12, 0, 5, 5), R(10, 10, 15, 20)},
        {R(10, 10, 20, 20), R(10, 4, 5, 5), R(10, 16, 20, 14)},
        {R(10, 10, 20, 20), R(10, 12, 5, 5), R(10, 10, 20, 15)},
        {R(10, 10, 20, 20), R(10, 10, 5, 5), R(10, 10, 20, 20)},
    };
    for (const SubCase& c : subs) {
        CRectangle r = c.r;
        r.Subtract(c.other);
        EXPECT_EQ(r, c.expected) << c.other;
    }

    // Row 2 of 3, counted from 0: each is 30 / 3 = 10 high, so it starts at y = 20. A count of 0
    // gives height 0 with no division.
    EXPECT_EQ(CRectUtil::Line(R(0, 0, 100, 30), 2, 3), R(0, 20, 100, 10));
    EXPECT_EQ(CRectUtil::Line(R(0, 0, 100, 30), 1, 0), R(0, 0, 100, 0));
    // 10 - 2 x 6 would be negative, so the size stops at 0 while the position still moves by 6.
    EXPECT_EQ(CRectUtil::Inset(R(0, 0, 10, 10), 6), R(6, 6, 0, 0));
    EXPECT_EQ(CRectUtil::Inset(R(0, 0, 10, 10), 2), R(2, 2, 6, 6));
}

TEST(CGenUtil, ClipRegionBothEnds) {
    // The span runs from -20 to 5. Cutting the start leaves 0 to 5, and cutting the end leaves 0
    // to 3.
    int16_t pos = -20, size = 25;
    CGenUtil::ClipRegionToRegion(0, 3, pos, size);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(size, 3);
}

TEST(CGenUtil, HexAndBinarySearch) {
    // Parsing stops at the first character that is not a hex digit, so "12g4" gives 0x12 = 18 and
    // "0x10" gives only its leading 0. Beyond eight digits the oldest are shifted out, and eight
    // digits with the top bit set give a negative int.
    struct Case {
        const char* text;
        int value;
    } hex[] = {{"1aF", 431}, {"12g4", 18}, {"", 0}, {nullptr, 0}, {"DEADbeef", static_cast<int>(0xDEADBEEFu)},
               {"123456789", 0x23456789}, {"0x10", 0}, {"-5", 0}};
    for (const Case& c : hex)
        EXPECT_EQ(CGenUtil::HexAToI(c.text), c.value) << (c.text ? c.text : "null");

    const int32_t v[] = {1, 3, 5, 7, 9};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CGenUtil::BinarySearch(v, 5, v[i]), i);
    // The absent values lie inside the range, above it and below it, so the search must end
    // correctly on either side.
    for (int32_t missing : {0, 4, 10, -7})
        EXPECT_EQ(CGenUtil::BinarySearch(v, 5, missing), -1) << missing;
    EXPECT_EQ(CGenUtil::BinarySearch(nullptr, 5, 1), -1);
    EXPECT_EQ(CGenUtil::BinarySearch(v, 0, 1), -1);
    const int32_t one[] = {42};
    EXPECT_EQ(CGenUtil::BinarySearch(one, 1, 42), 0);
    EXPECT_EQ(CGenUtil::BinarySearch(one, 1, 41), -1);
}

TEST(CGenUtil, Uncompress) {
    std::vector<unsigned char> raw(300);
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<unsigned char>(i * 7);
    // compressBound gives the worst case for the buffer; compress then replaces size with the real
    // packed length.
    uLongf size = compressBound(300);
    std::vector<unsigned char> packed(size);
    ASSERT_EQ(compress(packed.data(), &size, raw.data(), 300), Z_OK);
    const unsigned n = static_cast<unsigned>(size);

    std::vector<unsigned char> out(300);
    EXPECT_EQ(CGenUtil::Uncompress(packed.data(), n, out.data(), 300), 1);
    EXPECT_EQ(out, raw);
    std::vector<unsigned char> big(301);
    // Success needs exactly the expected number of bytes, so a buffer with one byte to spare is
    // refused as well as one that is too small.
    EXPECT_EQ(CGenUtil::Uncompress(packed.data(), n, big.data(), 301), 0);  // not exactly the size
    EXPECT_EQ(CGenUtil::Uncompress(packed.data(), n, out.data(), 299), 0);  // does not fit
    EXPECT_EQ(CGenUtil::Uncompress(packed.data(), n / 2, out.data(), 300), 0);
    // Damages the stream in place, so the calls that need good data have to come before it.
    packed[n / 2] ^= 0xFF;
    EXPECT_EQ(CGenUtil::Uncompress(packed.data(), n, out.data(), 300), 0);
    // Nothing to inflate is no success when bytes were expected.
    EXPECT_EQ(CGenUtil::Uncompress(nullptr, n, out.data(), 300), 0);
    EXPECT_EQ(CGenUtil::Uncompress(nullptr, 0, out.data(), 300), 0);
    EXPECT_EQ(CGenUtil::Uncompress(packed.data(), 0, out.data(), 300), 0);
    // No input and no expected output is the one empty case that succeeds.
    EXPECT_EQ(CGenUtil::Uncompress(packed.data(), 0, out.data(), 0), 1);
}
