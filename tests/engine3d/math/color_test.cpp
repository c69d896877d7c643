/*
 * Checks colour channels held as integers where 256 is full intensity, so a byte grows by one from
 * 128 up. The cases first convert bytes and packed pixels to this scale and back, then run
 * arithmetic that may leave 0..256 until clamp is called.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine3d/math/CkvColor.h"
#include "engine3d/math/CkvMath.h"

namespace {

// Sets the fields directly, without the byte expansion of the three-argument constructor, so
// out-of-range values reach the code under test.
CkvColor Make(int32_t r, int32_t g, int32_t b)
{
    CkvColor c;
    c.red = r;
    c.green = g;
    c.blue = b;
    return c;
}

void ExpectChannels(const CkvColor& c, int32_t r, int32_t g, int32_t b)
{
    EXPECT_EQ(c.red, r);
    EXPECT_EQ(c.green, g);
    EXPECT_EQ(c.blue, b);
}

TEST(KvColorScale, ExpandAndContractRoundTripEveryByte)
{
    const struct { int32_t byte, scaled; } cases[] = {{0, 0}, {127, 127}, {128, 129}, {255, 256}};
    for (const auto& c : cases) EXPECT_EQ(CkvColor::expand(c.byte), c.scaled) << c.byte;
    for (int32_t b = 0; b < 256; ++b) EXPECT_EQ(CkvColor::contract(CkvColor::expand(b)), b) << b;
}

TEST(KvColorPacking, ArgbAndRgb565)
{
    CkvColor c;
    // The alpha 0x80 is not kept: toARGB below gives 0xFF.
    c.fromARGB(0x80FF8000u);
    ExpectChannels(c, 256, 129, 0);
    EXPECT_EQ(c.toARGB(), 0xFFFF8000u);

    // 300 contracts to 299 and -5 stays -5: both pack as 255; 128 contracts to 127.
    EXPECT_EQ(Make(300, -5, 128).toARGB(), 0xFFFFFF7Fu);
    EXPECT_EQ(Make(0, 0, 0).toARGB(), 0xFF000000u);

    c.fromRGB565(0xFFFF);
    ExpectChannels(c, 256, 256, 256);
    EXPECT_EQ(c.toRGB565(), 0xFFFF);
    c.fromRGB565(0x0000);
    ExpectChannels(c, 0, 0, 0);
    // 16 * 256 / 31 gives 132 and 32 * 256 / 63 gives 130, rounded down.
    c.fromRGB565(0x8410);  // 16, 32, 16
    ExpectChannels(c, 132, 130, 132);
    // A negative channel packs as full intensity, not as zero.
    EXPECT_EQ(Make(-1, 0, 0).toRGB565(), 0xF800);

    CkvColor bytes(255, 128, 0);
    ExpectChannels(bytes, 256, 129, 0);
    EXPECT_TRUE(Make(256, 256, 256).isWhite());
    EXPECT_FALSE(Make(256, 255, 256).isWhite());
    EXPECT_TRUE(CkvColor().isBlack());
}

TEST(KvColorArithmetic, ModulateScaleClamp)
{
    CkvColor c = Make(256, 256, 100);
    c.modulate(Make(128, 256, 0));
    ExpectChannels(c, 128, 256, 0);

    // Factors saturate at 1024 either way, infinities included, so 256 ends at 262144 at most.
    const struct { float f; int32_t expected; } scales[] = {
        {0.5f, 128},     {5000.0f, 256 * 1024}, {-5000.0f, -256 * 1024},
        {1024.0f, 256 * 1024}, {-0.25f, -64}, {1e-30f, 0},
        {kvBitsFloat(0x7F800000u), 256 * 1024}, {kvBitsFloat(0xFF800000u), -256 * 1024},
    };
    for (const auto& s : scales) {
        CkvColor v = Make(256, 256, 256);
        v.scaleF(s.f);
        ExpectChannels(v, s.expected, s.expected, s.expected);
    }

    // Factors are 16.16 fixed point: 0x8000 is one half, and -0x100 is -1/256, which takes 256 to
    // -1.
    const struct { int32_t x, expected; } fixedScales[] = {
        {0x8000, 128}, {0x10000, 256}, {0x7FFFFFFF, 256 * 1024}, {-0x7FFFFFFF, -256 * 1024}, {-0x100, -1},
    };
    for (const auto& s : fixedScales) {
        CkvColor v = Make(256, 256, 256);
        v.scaleX(s.x);
        EXPECT_EQ(v.red, s.expected) << s.x;
    }

    c = Make(-1, 257, 100);
    c.clamp();
    ExpectChannels(c, 0, 256, 100);

    c = Make(10, 20, 30);
    c.add(Make(1, 2, 3));
    ExpectChannels(c, 11, 22, 33);
    // Nothing clamps here: 11 - 20 stays -9.
    c.subtract(Make(20, 2, 3));
    ExpectChannels(c, -9, 20, 30);
}

}  // namespace
