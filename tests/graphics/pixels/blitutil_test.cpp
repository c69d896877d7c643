/*
 * Checks the blit registry, which finds a pixel-copy function for a format pair, and the two
 * routines that trim rectangles and lines to a clip area. The registry tests register records,
 * fill in a request, and look at both the return value and the function pointer written back into
 * the request. The registry lives in the application's singleton table, so those tests run under a
 * fixture, apart from one that has no application. The clipping tests need neither: they run
 * tables of inputs through the routines and compare the rewritten coordinates and the returned
 * flags.
 */
#include <gtest/gtest.h>

#include "support/AppFixture.h"
#include "graphics/pixels/CBlit.h"
#include "graphics/pixels/CBlitUtil.h"
#include "platform/core/CSingleton.h"

namespace {

typedef CBlitUtil U;

// Alpha test and blending are set to their "none" values, so a test that needs either one changes
// that field afterwards.
U::BlitOpDesc Request(uint32_t op, RSBFormat src, RSBFormat dst, uint32_t key)
{
    U::BlitOpDesc d;
    d.srcFormat = src;
    d.dstFormat = dst;
    d.colorKeyTest = key;
    d.alphaTest = U::NoAlphaTest;
    d.blend = U::NoBlending;
    d.opId = op;
    // A non-null start value matters: when a test later sees nullptr here, the failed lookup must
    // have written it.
    d.function = reinterpret_cast<U::BlitFunction>(&CBlit::Rectangle_To_Z32);  // overwritten
    return d;
}

// Blitters have different signatures, so both sides are cast to the registry's generic pointer
// type. The result is meant for comparison, not for calling.
template <class Fn>
U::BlitFunction F(Fn fn) { return reinterpret_cast<U::BlitFunction>(fn); }

class BlitRegistry : public AppFixture {};

TEST_F(BlitRegistry, LookupBeforeRegistrationCreatesAnEmptyRegistry)
{
    // This has to run before the lookup, because the failed lookup below is itself what puts the
    // registry into the table.
    EXPECT_EQ(CSingleton::GetFromSingletonTable(0x4AE1222B), nullptr);
    U::BlitOpDesc d = Request(U::Rectangle, ColorFormat_A8R8G8B8, ColorFormat_R5G6B5, 0);
    EXPECT_EQ(U::GetBlitOp(d), 0);
    EXPECT_EQ(d.function, nullptr);
    EXPECT_NE(CSingleton::GetFromSingletonTable(0x4AE1222B), nullptr);
}

TEST_F(BlitRegistry, DeviceOperations)
{
    // Without this call the table of records is empty and the rows that expect a function would
    // all fail.
    CBlitUtil_AddBlitOps_OGLES();
    // The three rectangle rows with different sources share one blitter, so for them the
    // destination decides. The stream and buffer rows depend on the source as well: P256X8R8G8B8
    // to R5G6B5 is found, A8R8G8B8 to R5G6B5 is not.
    const struct {
        uint32_t op;
        RSBFormat src, dst;
        uint32_t key;
        U::BlitFunction expected;
    } cases[] = {
        {U::Rectangle, ColorFormat_ARGB_Fixed, ColorFormat_R5G6B5, 0, F(&CBlit::Rectangle_To_R5G6B5)},
        {U::Rectangle, ColorFormat_A8R8G8B8, ColorFormat_R5G6B5, 0, F(&CBlit::Rectangle_To_R5G6B5)},
        {U::Rectangle, RSBFormat_Z32, ColorFormat_R5G6B5, 0, F(&CBlit::Rectangle_To_R5G6B5)},
        {U::Rectangle, ColorFormat_A8R8G8B8, RSBFormat_Z16, 0, nullptr},
        {U::Rectangle, ColorFormat_A8R8G8B8, RSBFormat_Z32, 0, nullptr},
        {U::Rectangle, ColorFormat_A8R8G8B8, ColorFormat_X8R8G8B8, 0, nullptr},
        // A keyed blitter also serves unkeyed requests; no record serves key test 2.
        {U::Stream, ColorFormat_P256X8R8G8B8, ColorFormat_R5G6B5, 0, F(&CBlit::Stream_P256X8R8G8B8_To_R5G6B5_ColorKeyE)},
        {U::Stream, ColorFormat_P256X8R8G8B8, ColorFormat_R5G6B5, 1, F(&CBlit::Stream_P256X8R8G8B8_To_R5G6B5_ColorKeyE)},
        {U::Stream, ColorFormat_P256X8R8G8B8, ColorFormat_R5G6B5, 2, nullptr},
        {U::Stream, ColorFormat_R8G8B8, ColorFormat_A8B8G8R8, 0, nullptr},
        {U::Stream, ColorFormat_A8R8G8B8, ColorFormat_R5G6B5, 0, nullptr},
        {U::Stream, ColorFormat_P256A8R8G8B8, ColorFormat_A8B8G8R8, 0, nullptr},
        {U::Stream, ColorFormat_A8R8G8B8, ColorFormat_A8B8G8R8, 1, F(&CBlit::Stream_A8R8G8B8_To_A8B8G8R8_ColorKeyE)},
        {U::Buffer, ColorFormat_A8B8G8R8, ColorFormat_R4G4B4A4, 0, F(&CBlit::Buffer_A8B8G8R8_To_R4G4B4A4)},
        {U::Buffer, ColorFormat_B8G8R8, ColorFormat_B8G8R8, 0, F(&CBlit::Buffer_B8G8R8_To_B8G8R8)},
        // Buffer records test no key, so they never serve a keyed request.
        {U::Buffer, ColorFormat_B8G8R8, ColorFormat_B8G8R8, 1, nullptr},
        {U::Buffer, ColorFormat_R5G6B5, ColorFormat_R5G6B5, 0, F(&CBlit::Buffer_R5G6B5_To_R5G6B5)},
        {U::Line, ColorFormat_A8R8G8B8, ColorFormat_R5G6B5, 0, nullptr},
    };
    // The return value and the pointer are checked separately, since a lookup could report failure
    // and still leave the old pointer in the request.
    for (const auto& c : cases) {
        U::BlitOpDesc d = Request(c.op, c.src, c.dst, c.key);
        EXPECT_EQ(U::GetBlitOp(d), c.expected != nullptr ? 1 : 0) << std::hex << c.src << " " << c.dst;
        EXPECT_EQ(d.function, c.expected) << std::hex << c.src << " " << c.dst;
    }
    // The same request without an alpha test succeeds in the table above, so the failure here
    // comes from the alpha test alone. The blend request below works the same way.
    U::BlitOpDesc alpha = Request(U::Buffer, ColorFormat_R5G6B5, ColorFormat_R5G6B5, 0);
    alpha.alphaTest = U::SrcAlphaTest;
    EXPECT_EQ(U::GetBlitOp(alpha), 0);
    U::BlitOpDesc blend = Request(U::Buffer, ColorFormat_R5G6B5, ColorFormat_R5G6B5, 0);
    blend.blend = U::OneOneAdd;
    EXPECT_EQ(U::GetBlitOp(blend), 0);
}

TEST_F(BlitRegistry, FirstRegisteredWins)
{
    // Source format 0 matches whatever source is asked for. The second record names A8R8G8B8
    // exactly, yet the lookup returns this one, so registration order decides and not the closest
    // match. A general record registered early hides later specific ones.
    U::AddBlitOp(0, ColorFormat_R5G6B5, U::NoColorKey, U::NoAlphaTest, U::NoBlending, U::Rectangle,
                 &CBlit::Rectangle_To_R5G6B5);
    U::AddBlitOp(ColorFormat_A8R8G8B8, ColorFormat_R5G6B5, U::NoColorKey, U::NoAlphaTest, U::NoBlending,
                 U::Rectangle, &CBlit::Rectangle_To_R5G6B5_SrcAlphaTest);
    U::BlitOpDesc d = Request(U::Rectangle, ColorFormat_A8R8G8B8, ColorFormat_R5G6B5, 0);
    ASSERT_EQ(U::GetBlitOp(d), 1);
    EXPECT_EQ(d.function, F(&CBlit::Rectangle_To_R5G6B5));
}

// Without a singleton table the registry cannot exist: requests fail and the
// object made for them is not left behind (the leak check would see it).
TEST(BlitRegistryWithoutApplication, FailsWithoutLeaking)
{
    // A live application left by another test would make the checks below meaningless, so the test
    // stops here in that case.
    ASSERT_EQ(CApplet::m_pApp, nullptr);
    EXPECT_EQ(U::AddBlitOp(0, ColorFormat_R5G6B5, U::NoColorKey, U::NoAlphaTest, U::NoBlending, U::Rectangle,
                           &CBlit::Rectangle_To_R5G6B5), 0);
    U::BlitOpDesc d = Request(U::Rectangle, ColorFormat_A8R8G8B8, ColorFormat_R5G6B5, 0);
    EXPECT_EQ(U::GetBlitOp(d), 0);
    EXPECT_EQ(d.function, nullptr);
}

// Position is 32-bit while source offset and size are 16-bit, matching the variables that the
// clipping routine rewrites in place.
struct SubRect {
    int32_t x, y;
    int16_t srcX, srcY, w, h;
};

TEST(BlitClip, SubRectangle)
{
    // The clip area covers x from 10 up to 110 and y from 20 up to 70, with the far edges
    // excluded.
    const int16_t cx = 10, cy = 20, cw = 100, ch = 50;
    // At x 7 with width 10, three columns fall left of 10, so x becomes 10, the width 7 and srcX
    // 3. With flipX the lost columns come from the far end of the source, so srcX stays 0. On the
    // right it is the reverse: 105 + 10 passes 110 by 5, and only the flipped row moves srcX to 5.
    // In these rows the cuts add 1, 2, 4 and 8 for left, right, top and bottom to 0x20, while 0x40
    // replaces 0x20 when nothing is visible.
    const struct {
        SubRect in;
        uint8_t flipX, flipY;
        uint32_t flags;
        SubRect out;
    } cases[] = {
        {{7, 30, 0, 0, 10, 5}, 0, 0, 0x21, {10, 30, 3, 0, 7, 5}},
        {{7, 30, 0, 0, 10, 5}, 1, 0, 0x21, {10, 30, 0, 0, 7, 5}},
        {{0, 30, 0, 0, 10, 5}, 0, 0, 0x41, {0, 30, 0, 0, 0, 5}},
        // Ending exactly on the right edge is not a cut.
        {{100, 30, 0, 0, 10, 5}, 0, 0, 0x20, {100, 30, 0, 0, 10, 5}},
        {{105, 30, 0, 0, 10, 5}, 0, 0, 0x22, {105, 30, 0, 0, 5, 5}},
        {{105, 30, 0, 0, 10, 5}, 1, 0, 0x22, {105, 30, 5, 0, 5, 5}},
        {{110, 30, 0, 0, 10, 5}, 0, 0, 0x42, {110, 30, 0, 0, 0, 5}},
        {{20, 18, 0, 0, 10, 5}, 0, 0, 0x24, {20, 20, 0, 2, 10, 3}},
        {{20, 18, 0, 0, 10, 5}, 0, 1, 0x24, {20, 20, 0, 0, 10, 3}},
        {{20, 68, 0, 0, 10, 5}, 0, 1, 0x28, {20, 68, 0, 3, 10, 2}},
        {{20, 10, 0, 0, 10, 5}, 0, 0, 0x44, {20, 10, 0, 0, 10, -5}},
        {{0, 0, 1, 1, 200, 200}, 0, 0, 0x2F, {10, 20, 11, 21, 100, 50}},
    };
    for (const auto& c : cases) {
        // The routine rewrites its arguments, so it works on a copy and the table row stays intact
        // for the failure message. On rejection the size can be zero or negative, as in the row
        // with height -5, so the flags must be checked before the size is used.
        SubRect r = c.in;
        EXPECT_EQ(U::ClipSubRectangle(r.x, r.y, cx, cy, cw, ch, r.srcX, r.srcY, r.w, r.h, c.flipX, c.flipY), c.flags)
            << c.in.x << "," << c.in.y;
        EXPECT_EQ(r.x, c.out.x);
        EXPECT_EQ(r.y, c.out.y);
        EXPECT_EQ(r.srcX, c.out.srcX);
        EXPECT_EQ(r.srcY, c.out.srcY);
        EXPECT_EQ(r.w, c.out.w);
        EXPECT_EQ(r.h, c.out.h);
    }
}

TEST(BlitClip, Line)
{
    const int16_t cx = 0, cy = 0, cw = 100, ch = 100;
    // A line is a start point plus a signed extent. The diagonal from 90,90 with extent 20,20
    // would end at 110,110 and is shortened to 9,9, so its end lies on 99,99, the last position
    // inside. The final row reaches x 0 halfway, where y is 10 - 20 = -10, so it is rejected with
    // 0x40 rather than the 0x50 of the early rejections. Rejected lines keep their original
    // values.
    const struct {
        int32_t x, y;
        int16_t dx, dy;
        uint32_t flags;
        int32_t ox, oy;
        int16_t odx, ody;
    } cases[] = {
        // Ends exactly on the right edge: flagged, t is 1.0, the clamp shortens it.
        {10, 50, 90, 0, 0x22, 10, 50, 89, 0},
        {10, 50, 20, 0, 0x20, 10, 50, 20, 0},
        // Rejected before clipping.
        {-20, 50, 10, 0, 0x50, -20, 50, 10, 0},
        {100, 50, 10, 0, 0x50, 100, 50, 10, 0},
        {10, -30, 0, 10, 0x50, 10, -30, 0, 10},
        {10, 120, 0, 5, 0x50, 10, 120, 0, 5},
        // Starts left of the clip: moved onto the edge.
        {-10, 50, 20, 0, 0x01000021, 0, 50, 10, 0},
        // Starts above, runs down inside.
        {50, -10, 0, 30, 0x04000024, 50, 0, 0, 20},
        // A diagonal that leaves through the bottom.
        {90, 90, 20, 20, 0x2A, 90, 90, 9, 9},
        // What is left after the cut at the left edge lies above the clip.
        {-20, 10, 40, -40, 0x40, -20, 10, 40, -40},
    };
    for (const auto& c : cases) {
        // These locals are rewritten by the call, and the row is still needed afterwards for the
        // message and the comparison.
        int32_t x = c.x, y = c.y;
        int16_t dx = c.dx, dy = c.dy;
        EXPECT_EQ(U::ClipLine(x, y, cx, cy, cw, ch, dx, dy), c.flags) << c.x << "," << c.y << " " << c.dx << "," << c.dy;
        EXPECT_EQ(x, c.ox);
        EXPECT_EQ(y, c.oy);
        EXPECT_EQ(dx, c.odx);
        EXPECT_EQ(dy, c.ody);
    }
}

}  // namespace
