/*
 * Checks how CInterpolantFetcher reads one array element, widens its components to 32-bit integers
 * and shifts them into place. raw_fetch_nolookup does this conversion alone; fetch first turns a
 * position into an element number through an optional index array, and for texture coordinates
 * also flips the second value and applies a matrix. Output slots are often filled with a marker
 * beforehand, so that a slot written by mistake shows.
 */
#include "graphics/pixels/CInterpolantFetcher.h"

#include "math/CMatrix4dh.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int kUnset = 0x5A5A5A5A;

struct RawCase {
    const char* name;
    int type;
    int count;
    int shift;
    uint8_t element[16];
    int expected[4];
};

}  // namespace

TEST(InterpolantFetcher, RawFetchConvertsEveryComponentType) {
    // Types are given by number. A negative shift goes right, keeping the sign for signed types:
    // the bytes of 0xFFFFFFF0 shifted by -4 give -1 as type 4 but 0x0FFFFFFF as type 12. Types 17,
    // 18 and 20 treat the last component apart, moving it by 24, 16 and 0 bits in place of the
    // given shift.
    const RawCase kCases[] = {
        // -1, 2, 3 as signed 16-bit, shifted left by 4.
        {"int16 shift 4", 2, 3, 4, {0xFF, 0xFF, 2, 0, 3, 0}, {-16, 32, 48, kUnset}},
        {"uint8 last<<24", 17, 2, 0, {5, 255}, {5, static_cast<int>(0xFF000000u), kUnset, kUnset}},
        {"uint32 logical right", 12, 1, -4, {0xF0, 0xFF, 0xFF, 0xFF}, {0x0FFFFFFF, kUnset, kUnset, kUnset}},
        {"int32 arithmetic right", 4, 1, -4, {0xF0, 0xFF, 0xFF, 0xFF}, {-1, kUnset, kUnset, kUnset}},
        {"uint8", 1, 4, 1, {1, 2, 128, 255}, {2, 4, 256, 510}},
        {"uint8 type 9", 9, 1, 0, {200}, {200, kUnset, kUnset, kUnset}},
        {"uint16", 10, 2, 0, {0xFF, 0xFF, 1, 0}, {0xFFFF, 1, kUnset, kUnset}},
        {"unlisted reads int16", 3, 1, 0, {0xFE, 0xFF}, {-2, kUnset, kUnset, kUnset}},
        {"int16 last<<16", 18, 2, 3, {1, 0, 0xFF, 0xFF}, {8, static_cast<int>(0xFFFF0000u), kUnset, kUnset}},
        {"int32 last raw", 20, 2, 1, {1, 0, 0, 0, 7, 0, 0, 0}, {2, 7, kUnset, kUnset}},
        {"left by 32 gives 0", 4, 1, 32, {1, 0, 0, 0}, {0, kUnset, kUnset, kUnset}},
        {"right by 32 signed", 2, 2, -32, {0xFF, 0xFF, 1, 0}, {-1, 0, kUnset, kUnset}},
        {"right by 40 unsigned", 10, 1, -40, {0xFF, 0xFF}, {0, kUnset, kUnset, kUnset}},
    };
    for (const RawCase& c : kCases) {
        SCOPED_TRACE(c.name);
        int out[6] = {kUnset, kUnset, kUnset, kUnset, kUnset, kUnset};
        uint8_t data[32] = {};
        // Element 1 of a 16-byte stride, written into slot 1 on.
        std::memcpy(data + 16, c.element, sizeof c.element);
        EXPECT_EQ(CInterpolantFetcher::raw_fetch_nolookup(out, 1, 1, 16, data, c.type, c.count, c.shift), c.count - 1);
        EXPECT_EQ(out[0], kUnset);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[1 + i], c.expected[i]) << "component " << i;
    }

    // Five components, or none, write nothing; the result is still count - 1, so 4 and -1.
    int out[4] = {kUnset, kUnset, kUnset, kUnset};
    uint8_t data[16] = {1, 2, 3, 4, 5};
    EXPECT_EQ(CInterpolantFetcher::raw_fetch_nolookup(out, 0, 0, 5, data, 1, 5, 0), 4);
    EXPECT_EQ(CInterpolantFetcher::raw_fetch_nolookup(out, 0, 0, 5, data, 1, 0, 0), -1);
    for (int v : out) EXPECT_EQ(v, kUnset);
}

TEST(InterpolantFetcher, IndexArraysPickTheElement) {
    const int16_t positions[4][2] = {{10, 11}, {20, 21}, {30, 31}, {40, 41}};
    CInterpolantFetcher f;
    // The arguments are data, type, component count, shift, first output slot and stride in bytes.
    f.setup(const_cast<int16_t*>(&positions[0][0]), 2, 2, 0, 0, 4);

    int out[2] = {};
    EXPECT_EQ(f.fetch(out, 2, nullptr), 1);
    EXPECT_EQ(out[0], 30);
    EXPECT_EQ(out[1], 31);

    // Position 0 reads index 3, so element 3 comes out. indexType has to change with the array: 1,
    // 2 and 12 read one, two and four bytes per index.
    const uint8_t idx8[] = {3, 0};
    f.indices = idx8;
    f.indexType = 1;
    f.fetch(out, 0, nullptr);
    EXPECT_EQ(out[0], 40);
    EXPECT_EQ(f.fetch_lookup(1), 0);

    const uint16_t idx16[] = {1, 2};
    f.indices = idx16;
    f.indexType = 2;
    f.fetch(out, 1, nullptr);
    EXPECT_EQ(out[0], 30);

    const int32_t idx32[] = {2, 1};
    f.indices = idx32;
    f.indexType = 12;
    f.fetch(out, 1, nullptr);
    EXPECT_EQ(out[1], 21);

    f.indices = nullptr;
    EXPECT_EQ(f.fetch_lookup(7), 7);
    EXPECT_EQ(f.debug_fetch_lookup(7), 7);
}

TEST(InterpolantFetcher, SetupKeepsOnlyTheLowEightBitsOfTheShift) {
    const int16_t value[1] = {1};
    CInterpolantFetcher f;
    f.setup(const_cast<int16_t*>(value), 2, 1, -4, 0, 2);
    // -4 is kept as 256 - 4 = 252 and so acts as a left shift, which at 32 or more leaves 0.
    EXPECT_EQ(f.shift, 252);
    EXPECT_EQ(f.shift2, 252);
    int out[1] = {kUnset};
    f.fetch(out, 0, nullptr);
    EXPECT_EQ(out[0], 0);
}

TEST(InterpolantFetcher, TextureCoordinatesFlipTheSecondAndTakeTheMatrix) {
    // 8-bit coordinates (u, v) = (64, 32), shifted by 8: 256 is the full range.
    const uint8_t coords[2][2] = {{0, 0}, {64, 32}};
    CInterpolantFetcher f;
    f.setup(const_cast<uint8_t*>(&coords[0][0]), 1, 2, 8, 2, 2);
    f.mode = 0;

    int out[4] = {kUnset, kUnset, kUnset, kUnset};
    f.fetch(out, 1, nullptr);
    EXPECT_EQ(out[2], 64 << 8);
    // v is flipped against the full range after the shift: 256 << 8 is 65536, less 8192 gives
    // 57344.
    EXPECT_EQ(out[3], (1 << 16) - (32 << 8));
    EXPECT_EQ(out[0], kUnset);

    // The flip term vanishes at a second shift of 24 or more.
    f.shift2 = 24;
    f.fetch(out, 1, nullptr);
    EXPECT_EQ(out[3], -(32 << 24));
    f.shift2 = 8;

    // Only positions 0, 1, 4, 5, 12 and 13 of the matrix are read: a scale of u by
    // 2, a swap of v into the second output, and a translation.
    CMatrix4dh m;
    // A filler that would spoil the results if a position outside the six were read.
    for (int32_t& e : m.e) e = 0x7777;
    // Scales are 16.16 fixed point and the translation is added after the product is brought back
    // down: 2 * 16384 + 5 = 32773, and 57344 + 7 = 57351.
    m.e[0] = 2 << 16;
    m.e[1] = 0;
    m.e[4] = 0;
    m.e[5] = 1 << 16;
    m.e[12] = 5;
    m.e[13] = 7;
    f.matrixFlag = 1;
    f.fetch(out, 1, &m);
    EXPECT_EQ(out[2], 2 * (64 << 8) + 5);
    EXPECT_EQ(out[3], (1 << 16) - (32 << 8) + 7);
    // Without a matrix the flag changes nothing.
    f.fetch(out, 1, nullptr);
    EXPECT_EQ(out[2], 64 << 8);

    int dbg[4] = {};
    f.debug_fetch(dbg, 1);
    EXPECT_EQ(dbg[2], 64 << 8);
    EXPECT_EQ(dbg[3], (1 << 16) - (32 << 8));
}
