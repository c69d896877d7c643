/*
 * Tests how CRenderSurfaceBuffer allocates and addresses its memory and how it decodes PNG and BMP
 * streams into it. The first tests call Initialize without a stream; the decoding tests build an
 * image, turn it into file bytes, and let Decode run Initialize on a stream. Place then tells
 * where an image pixel must land, and BufferRGBA reads it back for comparison with libpng's output
 * or the BMP source. Random pictures come from fixed seeds, so a failure repeats. Conversions
 * depend on the registered blit operations, and some tests add more of them before decoding.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/AppFixture.h"
#include "support/PngFixture.h"
#include "support/TempDir.h"
#include "graphics/pixels/CBlit.h"
#include "graphics/pixels/CBlitUtil.h"
#include "graphics/pixels/CRenderSurfaceBuffer.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/core/np_memory.h"

namespace {

typedef CRenderSurfaceBuffer RSB;

// ---------------------------------------------------------------------------
// Allocation, addressing and fills

class SurfaceBuffer : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        CBlitUtil_AddBlitOps_OGLES();
    }
};

TEST_F(SurfaceBuffer, AllocatesPadsAndReaddresses)
{
    RSB b;
    // Padding rounds 100 up to 128 and leaves 4 as it is; 128 pixels of 4 bytes give the pitch of
    // 512.
    ASSERT_EQ(b.Initialize(ColorFormat_A8B8G8R8, 100, 4, 1, nullptr, nullptr, RSB::PitchPositive, 0, nullptr), 1);
    EXPECT_EQ(b.m_allocWidth, 128);
    EXPECT_EQ(b.m_allocHeight, 4);
    EXPECT_EQ(b.m_width, 100);
    EXPECT_EQ(b.m_pitch, 512);
    EXPECT_EQ(b.m_flags, RSB::FlagOwnsMemory | RSB::FlagPadded);
    for (int i = 0; i < 512 * 4; ++i)
        ASSERT_EQ(b.m_pPixels[i], 0);
    uint8_t* const start = b.m_pPixels;
    // Turning the pitch negative moves the start to the last row in memory, 3 * 512 = 1536 bytes
    // on. A second call must change nothing, or the pointer would leave the buffer.
    b.MakePitchNegative();
    EXPECT_EQ(b.m_pPixels, start + 1536);
    EXPECT_EQ(b.m_pitch, -512);
    b.MakePitchNegative();  // already negative
    EXPECT_EQ(b.m_pitch, -512);
    // Freed from its first byte (the allocator would report anything else).
    EXPECT_EQ(b.DestroyBufferData(), 1);
    EXPECT_EQ(b.m_pPixels, nullptr);

    ASSERT_EQ(b.Initialize(ColorFormat_R5G6B5, 3, 5, 0, nullptr, nullptr, RSB::PitchNegative, 0, nullptr), 1);
    // Three pixels of 2 bytes make a 6-byte row; from the last of five rows back to the first is 4
    // * 6 = 24 bytes.
    EXPECT_EQ(b.m_pitch, -6);
    uint8_t* const last = b.m_pPixels;
    b.MakePitchPositive();
    EXPECT_EQ(b.m_pPixels, last - 24);
    EXPECT_EQ(b.GetLevel(0), b.m_pPixels);
    EXPECT_EQ(b.GetLevel(1), nullptr);
    // Left negative here, so that Destroy has to find the first byte of the block from a pointer
    // to its last row.
    b.MakePitchNegative();
    b.Destroy();
    EXPECT_EQ(b.m_format, 0u);
    EXPECT_EQ(b.m_allocWidth, 0);
}

TEST_F(SurfaceBuffer, PadSizes)
{
    // Sizes go up to the next power of two, and a power stays as it is. Above 32768 the next one
    // is 65536, beyond 16 bits, and 0 reports that.
    const struct { unsigned in, out; } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {100, 128}, {32768, 32768},
                                                  {32769, 0}, {65535, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RSB::PadSize(c.in), c.out) << c.in;
}

TEST_F(SurfaceBuffer, RefusedAllocations)
{
    RSB b;
    // No format, no size, a pitch too small for a row, a row the 16-bit pitch cannot hold.
    EXPECT_EQ(b.Initialize(0, 4, 4, 0, nullptr, nullptr, RSB::PitchPositive, 0, nullptr), 0);
    EXPECT_EQ(b.Initialize(ColorFormat_R5G6B5, 0, 4, 0, nullptr, nullptr, RSB::PitchPositive, 0, nullptr), 0);
    // Eight pixels of 2 bytes need 16, more than the pitch of 10; below, 9000 pixels of 4 bytes
    // need 36000, more than the 32767 of a signed 16-bit pitch.
    EXPECT_EQ(b.Initialize(ColorFormat_R5G6B5, 8, 4, 0, nullptr, nullptr, RSB::PitchGiven, 10, nullptr), 0);
    EXPECT_EQ(b.Initialize(ColorFormat_A8B8G8R8, 9000, 1, 0, nullptr, nullptr, RSB::PitchPositive, 0, nullptr), 0);
    // A refusal leaves the buffer empty, so the same object can be initialised again just below.
    EXPECT_EQ(b.m_format, 0u);
    EXPECT_EQ(b.m_pPixels, nullptr);
    // A wider given pitch is fine; a negative one addresses the rows bottom-up.
    ASSERT_EQ(b.Initialize(ColorFormat_R5G6B5, 8, 4, 0, nullptr, nullptr, RSB::PitchGiven, -20, nullptr), 1);
    EXPECT_EQ(b.m_pitch, -20);
}

TEST_F(SurfaceBuffer, BorrowedMemoryIsNeverFreed)
{
    // Room for exactly 3 x 2 pixels of 4 bytes. The vector keeps ownership, so DestroyBufferData
    // reports 0 and must not pass the memory to the allocator.
    std::vector<uint8_t> memory(4 * 3 * 2, 0xAB);
    RSB b;
    ASSERT_EQ(b.Initialize(ColorFormat_A8B8G8R8, 3, 2, 0, nullptr, nullptr, RSB::PitchNegative, 0, memory.data()),
              1);
    EXPECT_EQ(b.m_flags, RSB::FlagBorrowedMemory);
    EXPECT_EQ(b.m_pitch, -12);
    // Row 1 of a bottom-up buffer is the caller's first row.
    EXPECT_EQ(b.m_pPixels + b.m_pitch, memory.data());
    EXPECT_EQ(b.DestroyBufferData(), 0);
}

TEST_F(SurfaceBuffer, FillAndLevels)
{
    RSB b;
    ASSERT_EQ(b.Initialize(ColorFormat_R5G6B5, 3, 2, 1, nullptr, nullptr, RSB::PitchPositive, 0, nullptr), 1);
    // Opaque red converts to 0xF800 in 5:6:5. The width of 3 is padded to 4, and the fourth column
    // must keep its zeros.
    const uint32_t red = 0xFFFF0000u;
    ASSERT_EQ(b.Fill(ColorFormat_A8R8G8B8, &red), 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            uint16_t v;
            std::memcpy(&v, b.m_pPixels + y * b.m_pitch + x * 2, 2);
            EXPECT_EQ(v, x < 3 ? 0xF800 : 0) << x << "," << y;  // only the image area
        }
    // Fill reports 0 where it has no way to store the colour: in a palette format, in x8r8g8b8 and
    // in a buffer with no memory.
    RSB palettised;
    ASSERT_EQ(palettised.Initialize(ColorFormat_P256X8R8G8B8, 4, 4, 0, nullptr, nullptr, RSB::PitchPositive, 0,
                                    nullptr), 1);
    EXPECT_EQ(palettised.Fill(ColorFormat_A8R8G8B8, &red), 0);
    RSB unfillable;
    ASSERT_EQ(unfillable.Initialize(ColorFormat_X8R8G8B8, 4, 4, 0, nullptr, nullptr, RSB::PitchPositive, 0,
                                    nullptr), 1);
    EXPECT_EQ(unfillable.Fill(ColorFormat_A8R8G8B8, &red), 0);
    RSB empty;
    EXPECT_EQ(empty.Fill(ColorFormat_A8R8G8B8, &red), 0);

    // A new mip-mappable buffer starts with one level; asking for level 9 or 10 gives null rather
    // than an address past the memory.
    CRenderSurfaceBufferMipMappable mip;
    ASSERT_EQ(mip.Initialize(ColorFormat_R5G6B5, 4, 4, 0, nullptr, nullptr, RSB::PitchPositive, 0, nullptr), 1);
    EXPECT_EQ(mip.m_levelCount, 1u);
    EXPECT_EQ(mip.GetLevel(0), mip.m_pPixels);
    EXPECT_EQ(mip.GetLevel(9), nullptr);
    EXPECT_EQ(mip.GetLevel(10), nullptr);
    EXPECT_NE(mip.m_flags & RSB::FlagMipMappable, 0);
}

// ---------------------------------------------------------------------------
// Decoding

// Where image pixel (x, y) lands in a buffer decoded with these placement flags.
void Place(const RSB::SourceStreamDesc& d, int w, int h, int x, int y, int& bx, int& by)
{
    // Mirror and reversed rows act on the buffer's axes, after any transposition. In a 3 x 2
    // image, pixel (2, 0) mirrored lands at (0, 0); transposed and mirrored it lands at (1, 2),
    // since the buffer is then 2 wide and 3 high.
    if (!d.transpose) {
        bx = d.mirror ? w - 1 - x : x;
        by = d.reverseRows ? h - 1 - y : y;
    } else {
        bx = d.mirror ? h - 1 - y : y;
        by = d.reverseRows ? w - 1 - x : x;
    }
}

// The buffer pixel as R, G, B, A (A 255 for formats without alpha).
uint32_t BufferRGBA(const RSB& b, int x, int y)
{
    // The signed cast makes a negative pitch step backwards. In both formats read here the first
    // byte in memory is red, so the bytes can be joined in order.
    const uint8_t* p = b.m_pPixels + intptr_t(y) * b.m_pitch + x * RSB::BytesPerPixel(b.m_format);
    if (b.m_format == ColorFormat_A8B8G8R8)
        return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    if (b.m_format == ColorFormat_B8G8R8)
        return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | 0xFF;
    ADD_FAILURE() << "format not read back";
    return 0;
}

// Describes a decode with the key colour set to magenta but not enabled and with empty conversion
// tables. Placement packs three switches, 1 transpose, 2 mirror, 4 reversed rows, so a loop from 0
// to 7 covers their combinations.
RSB::SourceStreamDesc Source(CInputStream* stream, uint32_t mime, int placement = 0)
{
    RSB::SourceStreamDesc d;
    std::memset(&d, 0, sizeof d);
    d.stream = stream;
    d.mimeKey = mime;
    d.colorKey = 0xFFFF00FF;
    d.transpose = placement & 1;
    d.mirror = (placement & 2) != 0;
    d.reverseRows = (placement & 4) != 0;
    return d;
}

// Decodes file bytes with the size left to the image. The description is copied, so the caller's
// base can be reused and its stream may be null. Given a slot, the caller takes over the palette
// and frees it; otherwise a palette left in the local slot is freed here.
int Decode(RSB& b, const std::string& file, RSBFormat format, const RSB::SourceStreamDesc& base,
           RSB::PitchCondition condition = RSB::PitchPositive, unsigned char pad = 0, void** slot = nullptr)
{
    CArrayInputStream stream;
    stream.Open(reinterpret_cast<const unsigned char*>(file.data()), unsigned(file.size()));
    RSB::SourceStreamDesc d = base;
    d.stream = &stream;
    void* localSlot = nullptr;
    const int ok = b.Initialize(format, 0, 0, pad, slot != nullptr ? slot : &localSlot, &d, condition, 0, nullptr);
    if (localSlot != nullptr)
        np_free(localSlot);
    return ok;
}

// A test image: random colours with every fourth pixel a copy of the first, so
// that key colours and palette entries repeat.
std::vector<uint8_t> RandomRows(const PngImage& s, std::mt19937& rng, int maxValue)
{
    std::vector<uint8_t> rows(PngRowBytes(s) * s.height);
    for (auto& b : rows)
        b = uint8_t(rng() % (maxValue + 1));
    return rows;
}

PngImage PaletteImage(int w, int h, int depth, std::mt19937& rng)
{
    PngImage s;
    s.width = w;
    s.height = h;
    s.bitDepth = depth;
    s.colorType = PNG_COLOR_TYPE_PALETTE;
    // One entry for each index the depth allows, so random bits are valid indexes without masking.
    const int entries = 1 << depth;
    // Braced values are evaluated left to right, so red, green and blue take the same draws
    // whatever the compiler.
    for (int i = 0; i < entries; ++i)
        s.palette.push_back(png_color{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())});
    s.rows = RandomRows(s, rng, 255);
    if (depth == 8)
        for (auto& b : s.rows)
            b %= entries;
    return s;
}

PngImage TrueColourImage(int w, int h, int type, int depth, std::mt19937& rng)
{
    PngImage s;
    s.width = w;
    s.height = h;
    s.bitDepth = depth;
    s.colorType = type;
    s.rows = RandomRows(s, rng, 255);
    return s;
}

enum Expect {
    // Every pixel as libpng gives it (alpha 255 where the buffer has none).
    kExact,
    // Pixels libpng makes fully transparent keep the transparent-magenta pre-fill.
    kKeyed,
};

struct PngCase {
    const char* name;
    PngImage image;
    RSBFormat format;
    Expect expect;
};

std::vector<PngCase> PngCases()
{
    // The cases share one generator, so a case inserted in the middle changes the random pixels of
    // those after it.
    std::mt19937 rng(2024);
    std::vector<PngCase> cases;
    cases.push_back({"palette", PaletteImage(9, 6, 8, rng), ColorFormat_A8B8G8R8, kExact});
    {
        PngImage s = PaletteImage(9, 6, 8, rng);
        // Entries 1 and 3 become transparent; entries past the end of this list are opaque by the
        // PNG rules.
        s.transAlpha = {255, 0, 255, 0};
        cases.push_back({"palette with tRNS", s, ColorFormat_A8B8G8R8, kKeyed});
    }
    cases.push_back({"4-bit palette", PaletteImage(7, 5, 4, rng), ColorFormat_A8B8G8R8, kExact});
    {
        PngImage s = PaletteImage(7, 5, 4, rng);
        s.transAlpha = {0, 255, 0};
        cases.push_back({"4-bit palette with tRNS into b8g8r8", s, ColorFormat_B8G8R8, kKeyed});
    }
    cases.push_back({"2-bit palette", PaletteImage(11, 3, 2, rng), ColorFormat_A8B8G8R8, kExact});
    cases.push_back({"1-bit palette", PaletteImage(13, 3, 1, rng), ColorFormat_A8B8G8R8, kExact});
    cases.push_back({"rgb", TrueColourImage(8, 5, PNG_COLOR_TYPE_RGB, 8, rng), ColorFormat_B8G8R8, kExact});
    {
        PngImage s = TrueColourImage(8, 5, PNG_COLOR_TYPE_RGB, 8, rng);
        // Nine bytes are three pixels, so every third pixel takes the tRNS colour; a random match
        // would be too rare to test the key.
        for (size_t i = 0; i < s.rows.size(); i += 9) {
            s.rows[i] = 0x12;
            s.rows[i + 1] = 0x34;
            s.rows[i + 2] = 0x56;
        }
        s.hasTransColor = true;
        s.transColor.red = 0x12;
        s.transColor.green = 0x34;
        s.transColor.blue = 0x56;
        cases.push_back({"rgb with tRNS colour", s, ColorFormat_B8G8R8, kKeyed});
    }
    {
        PngImage s = TrueColourImage(6, 7, PNG_COLOR_TYPE_RGB_ALPHA, 8, rng);
        // Alpha sits at byte 3 of each pixel and 12 bytes are three pixels: every third pixel gets
        // alpha 0. The case is still exact, because an image with its own alpha channel keeps the
        // colour of such pixels.
        for (size_t i = 3; i < s.rows.size(); i += 12)
            s.rows[i] = 0;
        cases.push_back({"rgba", s, ColorFormat_A8B8G8R8, kExact});
    }
    cases.push_back({"grey", TrueColourImage(9, 4, PNG_COLOR_TYPE_GRAY, 8, rng), ColorFormat_B8G8R8, kExact});
    cases.push_back({"4-bit grey", TrueColourImage(9, 4, PNG_COLOR_TYPE_GRAY, 4, rng), ColorFormat_B8G8R8, kExact});
    cases.push_back({"2-bit grey", TrueColourImage(10, 3, PNG_COLOR_TYPE_GRAY, 2, rng), ColorFormat_B8G8R8, kExact});
    cases.push_back({"1-bit grey", TrueColourImage(17, 2, PNG_COLOR_TYPE_GRAY, 1, rng), ColorFormat_B8G8R8, kExact});
    {
        PngImage s = TrueColourImage(9, 4, PNG_COLOR_TYPE_GRAY, 8, rng);
        for (size_t i = 0; i < s.rows.size(); i += 5)
            s.rows[i] = 0x77;
        s.hasTransColor = true;
        s.transColor.gray = 0x77;
        cases.push_back({"grey with tRNS", s, ColorFormat_B8G8R8, kKeyed});
    }
    cases.push_back(
        {"grey with alpha", TrueColourImage(5, 5, PNG_COLOR_TYPE_GRAY_ALPHA, 8, rng), ColorFormat_A8B8G8R8, kExact});
    return cases;
}

class PngDecoding : public SurfaceBuffer {
protected:
    TempDir m_dir;
};

void ExpectLikeReference(const RSB& b, const std::vector<uint8_t>& ref, int w, int h,
                         const RSB::SourceStreamDesc& d, Expect expect, const std::string& what)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The reference holds four bytes a pixel, top row first, whatever the placement.
            const uint8_t* r = &ref[(size_t(y) * w + x) * 4];
            uint32_t want = uint32_t(r[0]) << 24 | r[1] << 16 | r[2] << 8 | r[3];
            // Where a key applies, a transparent pixel must show the pre-fill, magenta with alpha
            // 0, and any other is opaque. For b8g8r8 the next step sets alpha to 255, matching
            // what BufferRGBA gives.
            if (expect == kKeyed)
                want = r[3] == 0 ? 0xFF00FF00u : (want | 0xFF);
            if (b.m_format == ColorFormat_B8G8R8)
                want |= 0xFF;
            int bx, by;
            Place(d, w, h, x, y, bx, by);
            ASSERT_EQ(BufferRGBA(b, bx, by), want) << what << " pixel " << x << "," << y;
        }
}

TEST_F(PngDecoding, MatchesTheReferenceInEveryPlacement)
{
    for (const PngCase& c : PngCases()) {
        const std::string file = WritePng(m_dir, "image.png", c.image);
        ASSERT_FALSE(file.empty()) << c.name;
        // Read from the same file bytes as the decoder gets, so both sides judge the same picture.
        const std::vector<uint8_t> ref = ReferenceRGBA(file);
        ASSERT_EQ(ref.size(), size_t(c.image.width) * c.image.height * 4) << c.name;
        for (int placement = 0; placement < 8; ++placement)
            for (int variant = 0; variant < 3; ++variant) {
                // Variant 0 is plain, 1 uses a negative pitch and 2 pads to powers of two; with
                // eight placements each case is decoded 24 times.
                const RSB::PitchCondition condition = variant == 1 ? RSB::PitchNegative : RSB::PitchPositive;
                const unsigned char pad = variant == 2;
                const RSB::SourceStreamDesc d = Source(nullptr, RSB::MimePNG, placement);
                RSB b;
                const std::string what = std::string(c.name) + " placement " + std::to_string(placement) +
                                         " variant " + std::to_string(variant);
                ASSERT_EQ(Decode(b, file, c.format, d, condition, pad), 1) << what;
                const int w = c.image.width, h = c.image.height;
                EXPECT_EQ(b.m_width, d.transpose ? h : w) << what;
                EXPECT_EQ(b.m_height, d.transpose ? w : h) << what;
                ExpectLikeReference(b, ref, w, h, d, c.expect, what);
                // An ASSERT inside the helper leaves only the helper, so the test itself has to
                // stop here.
                if (HasFatalFailure())
                    return;
            }
    }
}

TEST_F(PngDecoding, PaddingToPowersOfTwo)
{
    std::mt19937 rng(5);
    const std::string file = WritePng(m_dir, "pad.png", TrueColourImage(100, 60, PNG_COLOR_TYPE_RGB, 8, rng));
    RSB b;
    ASSERT_EQ(Decode(b, file, ColorFormat_B8G8R8, Source(nullptr, RSB::MimePNG), RSB::PitchPositive, 1), 1);
    EXPECT_EQ(b.m_allocWidth, 128);
    EXPECT_EQ(b.m_allocHeight, 64);
    EXPECT_EQ(b.m_width, 100);
    EXPECT_EQ(b.m_height, 60);
    EXPECT_EQ(b.m_pitch, 128 * 3);
    // The buffer is initialised again without Destroy. Transposed, the 100 x 60 image becomes 60 x
    // 100, and each side is padded on its own to 64 and 128.
    ASSERT_EQ(Decode(b, file, ColorFormat_B8G8R8, Source(nullptr, RSB::MimePNG, 1), RSB::PitchPositive, 1), 1);
    EXPECT_EQ(b.m_allocWidth, 64);
    EXPECT_EQ(b.m_allocHeight, 128);
    EXPECT_EQ(b.m_width, 60);
    EXPECT_EQ(b.m_height, 100);
}

// Formats come from the caller's tables when the buffer has none; a 4-bit
// palette is stored a byte per index, and the caller's key picks the keyed table.
TEST_F(PngDecoding, ConversionTables)
{
    std::mt19937 rng(6);
    PngImage s = PaletteImage(5, 3, 4, rng);
    const std::string file = WritePng(m_dir, "p4.png", s);
    RSB::SourceStreamDesc d = Source(nullptr, RSB::MimePNG);
    // Each pair names an image format and the buffer format to use for it. The 4-bit image passes
    // over the first pair and takes the second.
    d.unkeyed[0] = {ColorFormat_R8G8B8, ColorFormat_R5G6B5};
    d.unkeyed[1] = {ColorFormat_P16X8R8G8B8, ColorFormat_P16X8R8G8B8};
    d.keyed[0] = {ColorFormat_P16X8R8G8B8, ColorFormat_A8B8G8R8};
    // No stream operation writes palette indexes by default: the decode fails
    // after choosing p256.
    {
        RSB b;
        EXPECT_EQ(Decode(b, file, 0, d), 0);
    }
    // Once this operation is registered the same decode succeeds, which shows that the missing
    // operation was the only obstacle.
    CBlitUtil::AddBlitOp(ColorFormat_P16X8R8G8B8, ColorFormat_P256X8R8G8B8, CBlitUtil::ColorKey,
                         CBlitUtil::NoAlphaTest, CBlitUtil::NoBlending, CBlitUtil::Stream,
                         &CBlit::Stream_P16X8R8G8B8_To_P256X8R8G8B8_ColorKeyE);
    RSB b;
    void* slot = nullptr;
    ASSERT_EQ(Decode(b, file, 0, d, RSB::PitchPositive, 0, &slot), 1);
    EXPECT_EQ(b.m_format, ColorFormat_P256X8R8G8B8);
    ASSERT_NE(slot, nullptr);
    const uint32_t* pal = static_cast<const uint32_t*>(slot);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            // Five pixels of 4 bits take 20 bits, so a source row has 3 bytes. The even pixel sits
            // in the high half of its byte.
            const uint8_t packed = s.rows[y * 3 + x / 2];
            const int index = (x & 1) ? (packed & 15) : (packed >> 4);
            EXPECT_EQ(b.m_pPixels[y * b.m_pitch + x], index);
            const png_color c = s.palette[index];
            EXPECT_EQ(pal[index], 0xFF000000u | c.red << 16 | c.green << 8 | c.blue);
        }
    np_free(slot);

    // With a key enabled the keyed table is consulted instead, and its pair turns the palette
    // image into a8b8g8r8.
    d.colorKeyEnabled = 1;
    RSB keyed;
    ASSERT_EQ(Decode(keyed, file, 0, d), 1);
    EXPECT_EQ(keyed.m_format, ColorFormat_A8B8G8R8);
}

// A palette that the buffer keeps: alpha 1 stays 1, only alpha 0 becomes
// transparent magenta; a palette already in the slot is used as it is.
TEST_F(PngDecoding, PaletteKeptWithTheBuffer)
{
    CBlitUtil::AddBlitOp(ColorFormat_P256A8R8G8B8, ColorFormat_P256A8R8G8B8, CBlitUtil::ColorKey,
                         CBlitUtil::NoAlphaTest, CBlitUtil::NoBlending, CBlitUtil::Stream,
                         &CBlit::Stream_P256X8R8G8B8_To_P256X8R8G8B8_ColorKeyE);
    std::mt19937 rng(7);
    PngImage s = PaletteImage(4, 2, 8, rng);
    // Only four entries stay, so the rows are rewritten with indexes 0 to 3. Entry 3 has no alpha
    // listed and counts as opaque.
    s.palette.resize(4);
    s.palette[2] = png_color{0xFF, 0x00, 0xFF};
    s.transAlpha = {1, 0, 128};
    for (size_t i = 0; i < s.rows.size(); ++i)
        s.rows[i] = uint8_t(i % 4);
    const std::string file = WritePng(m_dir, "pa.png", s);
    void* slot = nullptr;
    RSB b;
    ASSERT_EQ(Decode(b, file, ColorFormat_P256A8R8G8B8, Source(nullptr, RSB::MimePNG), RSB::PitchPositive, 0, &slot),
              1);
    const uint32_t* pal = static_cast<const uint32_t*>(slot);
    const png_color* p = s.palette.data();
    EXPECT_EQ(pal[0], 0x01000000u | p[0].red << 16 | p[0].green << 8 | p[0].blue);
    EXPECT_EQ(pal[1], 0x00FF00FFu);
    // Magenta with alpha 128: the image's own key colour (tRNS makes the key magenta).
    EXPECT_EQ(pal[2], 0x00FF00FFu);
    EXPECT_EQ(pal[3], 0xFF000000u | p[3].red << 16 | p[3].green << 8 | p[3].blue);
    // Entries past the image's four are zero, so a stray index reads as transparent black.
    EXPECT_EQ(pal[200], 0u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(b.m_pPixels[(i / 4) * b.m_pitch + i % 4], i % 4);

    // A palette already in the slot belongs to this vector: the decoder must neither write nor
    // replace it, and only the first slot is freed at the end.
    std::vector<uint32_t> mine(256, 0x11223344);
    void* given = mine.data();
    RSB again;
    ASSERT_EQ(Decode(again, file, ColorFormat_P256A8R8G8B8, Source(nullptr, RSB::MimePNG), RSB::PitchPositive, 0,
                     &given), 1);
    EXPECT_EQ(given, static_cast<void*>(mine.data()));
    EXPECT_EQ(mine[1], 0x11223344u);
    np_free(slot);
}

TEST_F(PngDecoding, CallersKeyWinsOverTheImagesKey)
{
    PngImage s;
    s.width = 3;
    s.height = 1;
    s.colorType = PNG_COLOR_TYPE_RGB;
    // The first pixel has the image's own tRNS colour and the second the caller's key. With the
    // caller's key enabled the first one must come through opaque.
    s.rows = {0x12, 0x34, 0x56, 0xAA, 0xBB, 0xCC, 0x01, 0x02, 0x03};
    s.hasTransColor = true;
    s.transColor.red = 0x12;
    s.transColor.green = 0x34;
    s.transColor.blue = 0x56;
    const std::string file = WritePng(m_dir, "key.png", s);
    RSB::SourceStreamDesc d = Source(nullptr, RSB::MimePNG);
    d.colorKeyEnabled = 1;
    d.colorKey = 0xAABBCC;
    RSB b;
    ASSERT_EQ(Decode(b, file, ColorFormat_B8G8R8, d), 1);
    EXPECT_EQ(BufferRGBA(b, 0, 0), 0x123456FFu);
    EXPECT_EQ(BufferRGBA(b, 1, 0), 0xFF00FFFFu);  // keyed: the pre-fill stays
    EXPECT_EQ(BufferRGBA(b, 2, 0), 0x010203FFu);
}

TEST_F(PngDecoding, RefusedImages)
{
    std::mt19937 rng(8);
    struct Refused {
        const char* name;
        PngImage image;
        RSBFormat format;
    };
    std::vector<Refused> refused;
    refused.push_back({"16-bit", TrueColourImage(4, 4, PNG_COLOR_TYPE_RGB, 16, rng), ColorFormat_B8G8R8});
    {
        PngImage s = TrueColourImage(9, 9, PNG_COLOR_TYPE_RGB, 8, rng);
        s.interlace = true;
        refused.push_back({"interlaced", s, ColorFormat_B8G8R8});
    }
    // 70000 does not fit 16 bits: cut down it would read as 4464, whose rows do fit the pitch, so
    // the width must be compared before it is narrowed.
    refused.push_back({"65536 wide", PaletteImage(70000, 1, 1, rng), ColorFormat_A8B8G8R8});
    refused.push_back({"row beyond the pitch", TrueColourImage(9000, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, rng),
                       ColorFormat_A8B8G8R8});
    {
        PngImage s = PaletteImage(4, 4, 8, rng);
        // A single entry with alpha 128 makes the palette partly transparent, and no operation
        // takes that into a8b8g8r8.
        s.transAlpha = {255, 128};
        refused.push_back({"partial palette alpha (no operation)", s, ColorFormat_A8B8G8R8});
    }
    refused.push_back({"rgb into a8b8g8r8 (no operation)", TrueColourImage(4, 4, PNG_COLOR_TYPE_RGB, 8, rng),
                       ColorFormat_A8B8G8R8});
    // With format 0 and empty tables there is nothing to choose a format from.
    refused.push_back({"no format", TrueColourImage(4, 4, PNG_COLOR_TYPE_RGB, 8, rng), 0});
    for (const Refused& r : refused) {
        const std::string file = WritePng(m_dir, "refused.png", r.image);
        ASSERT_FALSE(file.empty()) << r.name;
        RSB b;
        EXPECT_EQ(Decode(b, file, r.format, Source(nullptr, RSB::MimePNG)), 0) << r.name;
        EXPECT_EQ(b.m_pPixels, nullptr) << r.name;
        EXPECT_EQ(b.m_format, 0u) << r.name;
    }

    // Preset sizes or pitch that disagree with the image.
    const std::string file = WritePng(m_dir, "small.png", TrueColourImage(4, 4, PNG_COLOR_TYPE_RGB, 8, rng));
    CArrayInputStream stream;
    stream.Open(reinterpret_cast<const unsigned char*>(file.data()), unsigned(file.size()));
    RSB::SourceStreamDesc d = Source(&stream, RSB::MimePNG);
    RSB b;
    EXPECT_EQ(b.Initialize(ColorFormat_B8G8R8, 5, 4, 0, nullptr, &d, RSB::PitchPositive, 0, nullptr), 0);
    // An attempt may have read from the stream, so it is opened again to start at the first byte.
    stream.Open(reinterpret_cast<const unsigned char*>(file.data()), unsigned(file.size()));
    // When a stream is decoded the given pitch has to match the row size, 4 * 3 = 12; a wider 16
    // is refused, although a plain allocation accepts a wider pitch.
    EXPECT_EQ(b.Initialize(ColorFormat_B8G8R8, 4, 4, 0, nullptr, &d, RSB::PitchGiven, 16, nullptr), 0);
    stream.Open(reinterpret_cast<const unsigned char*>(file.data()), unsigned(file.size()));
    EXPECT_EQ(b.Initialize(ColorFormat_B8G8R8, 4, 4, 0, nullptr, &d, RSB::PitchGiven, 12, nullptr), 1);
    d.mimeKey = 0x12345678;
    EXPECT_EQ(b.Initialize(ColorFormat_B8G8R8, 0, 0, 0, nullptr, &d, RSB::PitchPositive, 0, nullptr), 0);
}

// Cut short anywhere or damaged in its image data, a PNG fails cleanly.
TEST_F(PngDecoding, DamagedFilesFail)
{
    std::mt19937 rng(9);
    const std::string file = WritePng(m_dir, "d.png", TrueColourImage(16, 8, PNG_COLOR_TYPE_RGB_ALPHA, 8, rng));
    for (size_t n = 0; n < file.size(); ++n) {
        RSB b;
        // The file without its end chunk still holds every row.
        const int ok = Decode(b, file.substr(0, n), ColorFormat_A8B8G8R8, Source(nullptr, RSB::MimePNG));
        // The last 12 bytes are the end chunk: length, type and CRC with no data. A cut inside it
        // may pass or fail, but any earlier cut has to fail.
        if (n < file.size() - 12) {
            ASSERT_EQ(ok, 0) << "cut at " << n;
        }
        // Pixels exist exactly when the decode succeeded; a half-filled buffer must not survive a
        // failure.
        ASSERT_EQ(ok != 0, b.m_pPixels != nullptr);
    }
    const size_t idat = file.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    for (size_t i = 0; i < file.size(); ++i) {
        std::string damaged = file;
        // The exclusive or with a non-zero value changes the byte each time, whatever it was.
        damaged[i] = char(damaged[i] ^ 0x5A);
        RSB b;
        const int ok = Decode(b, damaged, ColorFormat_A8B8G8R8, Source(nullptr, RSB::MimePNG));
        // Failure is required for the signature and from the first IDAT type up to the end chunk.
        // Elsewhere, as in a header field or the end chunk, either outcome will do as long as the
        // buffer agrees with it.
        if (i < 8 || (i >= idat && i < file.size() - 12)) {
            EXPECT_EQ(ok, 0) << "damaged at " << i;
        }
        EXPECT_EQ(ok != 0, b.m_pPixels != nullptr);
    }
}

// Grey images in every destination format that has a stream operation, byte for
// byte as the blitter converts libpng's reference pixels: the operation run over
// each reference pixel into a one-pixel buffer, or the keyed pre-fill where the
// pixel is keyed.
struct GreyCase {
    const char* name;
    PngImage image;
    bool callerKey;  // the caller keys 0x404040
};

std::vector<GreyCase> GreyCases()
{
    std::mt19937 rng(31);
    std::vector<GreyCase> cases;
    for (int depth : {8, 4, 2, 1})
        cases.push_back({"grey", TrueColourImage(13, 5, PNG_COLOR_TYPE_GRAY, depth, rng), false});
    {
        PngImage s = TrueColourImage(9, 4, PNG_COLOR_TYPE_GRAY, 8, rng);
        for (size_t i = 0; i < s.rows.size(); i += 5)
            s.rows[i] = 0x77;
        s.hasTransColor = true;
        s.transColor.gray = 0x77;
        cases.push_back({"grey with tRNS", s, false});
    }
    {
        PngImage s = TrueColourImage(11, 3, PNG_COLOR_TYPE_GRAY, 2, rng);
        s.hasTransColor = true;
        // The tRNS value is given at the image's own depth: grey 2 of 0 to 3, which expands to
        // 170.
        s.transColor.gray = 2;
        cases.push_back({"grey with tRNS", s, false});
    }
    {
        PngImage s = TrueColourImage(9, 4, PNG_COLOR_TYPE_GRAY, 8, rng);
        for (size_t i = 0; i < s.rows.size(); i += 3)
            s.rows[i] = 0x40;
        cases.push_back({"grey keyed by the caller", s, true});
    }
    cases.push_back({"grey with alpha", TrueColourImage(7, 6, PNG_COLOR_TYPE_GRAY_ALPHA, 8, rng), false});
    {
        PngImage s = TrueColourImage(7, 6, PNG_COLOR_TYPE_GRAY_ALPHA, 8, rng);
        // There are two bytes a pixel, so a step of 6 sets the grey of every third pixel and
        // leaves its alpha random; the key compares colour alone.
        for (size_t i = 0; i < s.rows.size(); i += 6)
            s.rows[i] = 0x40;
        cases.push_back({"grey with alpha keyed by the caller", s, true});
    }
    return cases;
}

// The bytes of each image pixel, top row first; empty when a keyed pixel has no
// defined value (the format has no fill).
std::vector<uint8_t> BlitterPixels(const GreyCase& c, const std::vector<uint8_t>& ref, RSBFormat format)
{
    const bool alpha = c.image.colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
    // Grey is expected to behave as if it had first been expanded to 24-bit colour, or to 32-bit
    // when it has alpha.
    const RSBFormat source = alpha ? ColorFormat_A8R8G8B8 : ColorFormat_R8G8B8;
    CBlit::StreamOpFn op = nullptr;
    // An empty result tells the caller to skip a format that no operation leads to.
    if (!CBlitUtil::GetStreamOp(source, format, false, op))
        return {};
    const int bpp = RSB::BytesPerPixel(format);
    RSB keyedPixel;
    // One pixel filled with transparent magenta gives the bytes the pre-fill has in this format,
    // rounding included.
    keyedPixel.Initialize(format, 1, 1, 0, nullptr, nullptr, RSB::PitchPositive, 0, nullptr);
    const uint32_t clearMagenta = 0x00FF00FF;
    const bool fillable = keyedPixel.Fill(ColorFormat_A8R8G8B8, &clearMagenta) == 1;
    std::vector<uint8_t> out;
    for (size_t i = 0; i < ref.size(); i += 4) {
        const uint8_t* r = &ref[i];
        // A pixel is keyed by the image's tRNS colour, which libpng shows as alpha 0, or by the
        // caller's 0x404040. An alpha of 0 from a real alpha channel does not count.
        const bool keyed = (c.image.hasTransColor && r[3] == 0) ||
                           (c.callerKey && r[0] == 0x40 && r[1] == 0x40 && r[2] == 0x40);
        if (keyed) {
            if (!fillable)
                return {};
            out.insert(out.end(), keyedPixel.m_pPixels, keyedPixel.m_pPixels + bpp);
            continue;
        }
        // The reference is R, G, B, A, while the source formats lie in memory as B, G, R, A; for
        // 24 bits the first three bytes are used.
        uint8_t pixel[4] = {r[2], r[1], r[0], r[3]};
        uint8_t converted[4] = {};
        CArrayInputStream in;
        in.Open(pixel, alpha ? 4 : 3);
        CBlit::StreamOpDesc d;
        std::memset(&d, 0, sizeof d);
        d.stream = &in;
        d.dst = converted;
        d.dstPitch = 4;
        d.width = 1;
        d.height = 1;
        op(d);
        out.insert(out.end(), converted, converted + bpp);
    }
    return out;
}

TEST_F(PngDecoding, GreyInEveryFormatAsTheBlitterMakesIt)
{
    // The stream operations from r8g8b8 and a8r8g8b8 that the device does not
    // register, so that every destination format is reached.
    typedef CBlitUtil U;
    const struct {
        RSBFormat src, dst;
        CBlit::StreamOpFn fn;
    } extra[] = {
        {ColorFormat_R8G8B8, ColorFormat_A8B8G8R8, &CBlit::Stream_R8G8B8_To_A8B8G8R8_ColorKeyE},
        {ColorFormat_R8G8B8, ColorFormat_A8R8G8B8, &CBlit::Stream_R8G8B8_To_A8R8G8B8_ColorKeyE},
        {ColorFormat_R8G8B8, ColorFormat_X8R8G8B8, &CBlit::Stream_R8G8B8_To_X8R8G8B8_ColorKeyE},
        {ColorFormat_R8G8B8, ColorFormat_X14R6G6B6, &CBlit::Stream_R8G8B8_To_X14R6G6B6_ColorKeyE},
        {ColorFormat_R8G8B8, ColorFormat_A1R5G5B5, &CBlit::Stream_R8G8B8_To_A1R5G5B5_ColorKeyE},
        {ColorFormat_A8R8G8B8, ColorFormat_A8R8G8B8, &CBlit::Stream_A8R8G8B8_To_A8R8G8B8_ColorKeyE},
        {ColorFormat_A8R8G8B8, ColorFormat_A4R4G4B4, &CBlit::Stream_A8R8G8B8_To_A4R4G4B4_ColorKeyE},
        {ColorFormat_A8R8G8B8, ColorFormat_R5G6B5, &CBlit::Stream_A8R8G8B8_To_R5G6B5_ColorKeyE},
    };
    for (const auto& e : extra)
        U::AddBlitOp(e.src, e.dst, U::ColorKey, U::NoAlphaTest, U::NoBlending, U::Stream, e.fn);
    const RSBFormat formats[] = {ColorFormat_R5G6B5,   ColorFormat_R5G5B5A1, ColorFormat_A1R5G5B5,
                                 ColorFormat_R4G4B4A4, ColorFormat_A4R4G4B4, ColorFormat_B8G8R8,
                                 ColorFormat_A8B8G8R8, ColorFormat_A8R8G8B8, ColorFormat_X8R8G8B8,
                                 ColorFormat_X14R6G6B6};
    // Counts the decodes so that formats skipped without an expected result cannot go unnoticed.
    // Each image and format pair is decoded 8 * 3 = 24 times; four plain grey images, three keyed
    // ones, one with alpha and one with alpha keyed give 32 + 12 + 5 + 3 = 52 pairs, 1248 decodes
    // in all.
    int compared = 0;
    for (const GreyCase& c : GreyCases()) {
        const std::string file = WritePng(m_dir, "grey.png", c.image);
        const std::vector<uint8_t> ref = ReferenceRGBA(file);
        ASSERT_EQ(ref.size(), size_t(c.image.width) * c.image.height * 4) << c.name;
        const int w = c.image.width, h = c.image.height;
        for (RSBFormat format : formats) {
            const std::vector<uint8_t> want = BlitterPixels(c, ref, format);
            if (want.empty())
                continue;
            const int bpp = RSB::BytesPerPixel(format);
            for (int placement = 0; placement < 8; ++placement)
                for (int variant = 0; variant < 3; ++variant) {
                    RSB::SourceStreamDesc d = Source(nullptr, RSB::MimePNG, placement);
                    d.colorKeyEnabled = c.callerKey;
                    d.colorKey = 0x404040;
                    RSB b;
                    const std::string what = std::string(c.name) + " depth " + std::to_string(c.image.bitDepth) +
                                             " format " + std::to_string(format) + " placement " +
                                             std::to_string(placement) + " variant " + std::to_string(variant);
                    ASSERT_EQ(Decode(b, file, format, d, variant == 1 ? RSB::PitchNegative : RSB::PitchPositive,
                                     variant == 2),
                              1)
                        << what;
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) {
                            int bx, by;
                            Place(d, w, h, x, y, bx, by);
                            const uint8_t* got = b.m_pPixels + intptr_t(by) * b.m_pitch + bx * bpp;
                            const uint8_t* expected = &want[(size_t(y) * w + x) * bpp];
                            ASSERT_EQ(std::memcmp(got, expected, size_t(bpp)), 0)
                                << what << " pixel " << x << "," << y;
                        }
                    ++compared;
                }
        }
    }
    // Unkeyed grey reaches eight formats and grey with alpha five; keyed images
    // only the four and three of them that can be filled.
    EXPECT_EQ(compared, 24 * (4 * 8 + 3 * 4 + 5 + 3));
}

// ---------------------------------------------------------------------------
// BMP

struct Bmp {
    int width, height, bits;
    std::vector<uint32_t> palette;  // B, G, R, reserved as little-endian words
    std::vector<uint32_t> pixels;   // top row first: palette indexes or 0x00RRGGBB
};

void Put16(std::string& s, size_t at, uint32_t v)
{
    s[at] = char(v);
    s[at + 1] = char(v >> 8);
}

void Put32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = char(v >> (8 * i));
}

// A version-3 bitmap: 14-byte file header, 40-byte info header, palette, rows
// bottom-up padded to 4 bytes.
std::string BuildBmp(const Bmp& b)
{
    // Bits are rounded up to bytes and bytes to a multiple of 4: five 4-bit pixels give 20 bits, 3
    // bytes, padded to 4; at 24 bits they give 15, padded to 16.
    const size_t rowBytes = (size_t(b.width) * b.bits + 7) / 8;
    const size_t padded = (rowBytes + 3) & ~size_t(3);
    const size_t offset = 54 + b.palette.size() * 4;
    std::string s(offset + padded * b.height, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, uint32_t(s.size()));
    Put32(s, 10, uint32_t(offset));
    Put32(s, 14, 40);
    Put32(s, 18, uint32_t(b.width));
    Put32(s, 22, uint32_t(b.height));
    Put16(s, 26, 1);
    Put16(s, 28, uint32_t(b.bits));
    Put32(s, 34, uint32_t(padded * b.height));
    Put32(s, 46, uint32_t(b.palette.size()));
    for (size_t i = 0; i < b.palette.size(); ++i)
        Put32(s, 54 + i * 4, b.palette[i]);
    for (int y = 0; y < b.height; ++y) {
        // Row 0 of the picture goes to the end of the file, as the rows are stored bottom-up.
        const size_t row = offset + size_t(b.height - 1 - y) * padded;
        for (int x = 0; x < b.width; ++x) {
            const uint32_t v = b.pixels[size_t(y) * b.width + x];
            if (b.bits == 24) {
                s[row + x * 3] = char(v);
                s[row + x * 3 + 1] = char(v >> 8);
                s[row + x * 3 + 2] = char(v >> 16);
            } else if (b.bits == 8) {
                s[row + x] = char(v);
            } else {
                // Two pixels share a byte, the even one in the high half: indexes 2 and 1 give
                // 0x21. Joining them with OR relies on the string having been zero-filled.
                s[row + x / 2] = char(uint8_t(s[row + x / 2]) | ((x & 1) ? v : v << 4));
            }
        }
    }
    // Padding bytes that must never show up in the image.
    for (int y = 0; y < b.height; ++y)
        for (size_t i = rowBytes; i < padded; ++i)
            s[offset + y * padded + i] = char(0xEE);
    return s;
}

Bmp RandomBmp(int w, int h, int bits, std::mt19937& rng)
{
    Bmp b{w, h, bits, {}, {}};
    if (bits <= 8) {
        const int entries = bits == 4 ? 13 : 200;  // fewer entries than indexes
        for (int i = 0; i < entries; ++i)
            b.palette.push_back(rng() & 0xFFFFFF);
    }
    // Indexes are drawn below the palette size, so none points past the short palette.
    for (int i = 0; i < w * h; ++i)
        b.pixels.push_back(bits == 24 ? (rng() & 0xFFFFFF) : uint32_t(rng() % b.palette.size()));
    return b;
}

uint32_t BmpRGB(const Bmp& b, int x, int y)
{
    const uint32_t v = b.pixels[size_t(y) * b.width + x];
    return b.bits == 24 ? v : (b.palette[v] & 0xFFFFFF);
}

class BmpDecoding : public SurfaceBuffer {};

TEST_F(BmpDecoding, FourEightAndTwentyFourBitsInEveryPlacement)
{
    std::mt19937 rng(11);
    // The widths give different row padding: at 24 bits 1, 5 and 6 pixels take 3, 15 and 18 bytes
    // and need 1, 1 and 2 more. At 4 bits a width of 5 leaves half a byte unused and 6 does not.
    for (int bits : {4, 8, 24})
        for (int w : {1, 5, 6})
            for (int placement = 0; placement < 8; ++placement)
                for (int variant = 0; variant < 3; ++variant) {
                    const Bmp bmp = RandomBmp(w, 3, bits, rng);
                    const std::string file = BuildBmp(bmp);
                    const RSB::SourceStreamDesc d = Source(nullptr, RSB::MimeBMP, placement);
                    const RSBFormat format = variant == 2 ? ColorFormat_A8B8G8R8 : ColorFormat_B8G8R8;
                    const RSB::PitchCondition condition = variant == 1 ? RSB::PitchNegative : RSB::PitchPositive;
                    RSB b;
                    const std::string what = "bits " + std::to_string(bits) + " w " + std::to_string(w) +
                                             " placement " + std::to_string(placement) + " variant " +
                                             std::to_string(variant);
                    // Palette images reach a8b8g8r8 through their table, but 24-bit ones have no
                    // operation into it, so here a refusal is the expected result.
                    if (bits == 24 && format == ColorFormat_A8B8G8R8) {
                        EXPECT_EQ(Decode(b, file, format, d, condition), 0) << what;  // no such operation
                        continue;
                    }
                    ASSERT_EQ(Decode(b, file, format, d, condition), 1) << what;
                    for (int y = 0; y < 3; ++y)
                        for (int x = 0; x < w; ++x) {
                            int bx, by;
                            Place(d, w, 3, x, y, bx, by);
                            // Moves 0x00RRGGBB up to 0xRRGGBBFF, the layout BufferRGBA returns.
                            ASSERT_EQ(BufferRGBA(b, bx, by), BmpRGB(bmp, x, y) << 8 | 0xFF) << what;
                        }
                }
}

// The same picture as a PNG and as a BMP decodes to the same buffer.
TEST_F(BmpDecoding, AgreesWithPng)
{
    TempDir dir;
    std::mt19937 rng(12);
    const Bmp bmp = RandomBmp(7, 4, 24, rng);
    PngImage png;
    png.width = 7;
    png.height = 4;
    png.colorType = PNG_COLOR_TYPE_RGB;
    // The PNG takes the same colours as separate R, G and B bytes in the same top-down order.
    for (uint32_t v : bmp.pixels) {
        png.rows.push_back(uint8_t(v >> 16));
        png.rows.push_back(uint8_t(v >> 8));
        png.rows.push_back(uint8_t(v));
    }
    const std::string pngFile = WritePng(dir, "same.png", png);
    const std::string bmpFile = BuildBmp(bmp);
    for (int placement = 0; placement < 8; ++placement)
        for (RSB::PitchCondition condition : {RSB::PitchPositive, RSB::PitchNegative}) {
            // Both are padded, so 7 x 4 becomes 8 x 4, or 4 x 8 when transposed, and the pitches
            // can be compared as well as the pixels.
            RSB a, b;
            ASSERT_EQ(Decode(a, pngFile, ColorFormat_B8G8R8, Source(nullptr, RSB::MimePNG, placement), condition, 1), 1);
            ASSERT_EQ(Decode(b, bmpFile, ColorFormat_B8G8R8, Source(nullptr, RSB::MimeBMP, placement), condition, 1), 1);
            ASSERT_EQ(a.m_width, b.m_width);
            ASSERT_EQ(a.m_pitch, b.m_pitch);
            for (int y = 0; y < a.m_height; ++y)
                for (int x = 0; x < a.m_width; ++x)
                    ASSERT_EQ(BufferRGBA(a, x, y), BufferRGBA(b, x, y)) << placement << " " << x << "," << y;
        }
}

// A keyed palette entry is left out of the image (the zero-filled buffer shows
// through); other entries become opaque.
TEST_F(BmpDecoding, ColourKeyOnThePalette)
{
    // The pixels use entries 0, 1, 2 and 1 again. Entry 1 is the caller's key and entry 2 is
    // magenta, so only the first pixel is drawn.
    Bmp bmp{4, 1, 8, {0x123456, 0xABCDEF, 0x00FF00FF}, {0, 1, 2, 1}};
    RSB::SourceStreamDesc d = Source(nullptr, RSB::MimeBMP);
    d.colorKeyEnabled = 1;
    d.colorKey = 0xABCDEF;
    d.keyed[0] = {ColorFormat_P256X8R8G8B8, ColorFormat_A8B8G8R8};
    RSB b;
    ASSERT_EQ(Decode(b, BuildBmp(bmp), 0, d), 1);
    EXPECT_EQ(b.m_format, ColorFormat_A8B8G8R8);
    EXPECT_EQ(BufferRGBA(b, 0, 0), 0x123456FFu);
    // Unlike the keyed PNG pixels, which show transparent magenta, these read as plain 0.
    EXPECT_EQ(BufferRGBA(b, 1, 0), 0u);
    EXPECT_EQ(BufferRGBA(b, 2, 0), 0u);  // magenta itself is transparent too
    EXPECT_EQ(BufferRGBA(b, 3, 0), 0u);
}

TEST_F(BmpDecoding, DamagedHeadersAndTruncationFail)
{
    std::mt19937 rng(13);
    // The file has 54 bytes of headers, 13 * 4 of palette and 3 * 4 of rows, 118 in all.
    const std::string good = BuildBmp(RandomBmp(5, 3, 4, rng));
    {
        // The undamaged file is decoded first; otherwise the refusals below could come from a
        // fault in the file itself.
        RSB b;
        ASSERT_EQ(Decode(b, good, ColorFormat_B8G8R8, Source(nullptr, RSB::MimeBMP)), 1);
    }
    for (size_t n = 0; n < good.size(); ++n) {
        RSB b;
        ASSERT_EQ(Decode(b, good.substr(0, n), ColorFormat_B8G8R8, Source(nullptr, RSB::MimeBMP)), 0) << n;
        ASSERT_EQ(b.m_pPixels, nullptr);
    }
    // Each entry changes a single field of the good file. A fourth row needs 16 bytes where 12 are
    // present, 17 colours exceed the 16 of a 4-bit index, and a pixel offset of 60 lies before the
    // palette's end at 106.
    const struct {
        const char* name;
        size_t at;
        int width;  // 2 or 4 bytes
        uint32_t value;
    } damage[] = {
        {"magic", 0, 2, 0x4D42 ^ 0x0101}, {"file size 0", 2, 4, 0},
        {"1 bit", 28, 2, 1},             {"2 bits", 28, 2, 2},
        {"16 bits", 28, 2, 16},          {"32 bits", 28, 2, 32},
        {"3 bits", 28, 2, 3},            {"compressed", 30, 4, 2},
        {"bit fields", 30, 4, 3},        {"info header 108", 14, 4, 108},
        {"width 0", 18, 4, 0},           {"negative width", 18, 4, 0xFFFFFFFF},
        {"width 65536", 18, 4, 65536},   {"height 0", 22, 4, 0},
        {"top-down", 22, 4, 0xFFFFFFFD}, {"height beyond data", 22, 4, 4},
        {"17 colours", 46, 4, 17},       {"negative colours", 46, 4, 0xFFFFFFFF},
        {"pixels inside palette", 10, 4, 60}, {"pixels beyond the end", 10, 4, 0x7FFFFFF0},
    };
    for (const auto& d : damage) {
        std::string bad = good;
        // The size of the write matters: four bytes at offset 0 would also wipe half of the file
        // size, and the refusal would no longer be due to the magic alone.
        if (d.width == 2)
            Put16(bad, d.at, d.value);
        else
            Put32(bad, d.at, d.value);
        RSB b;
        EXPECT_EQ(Decode(b, bad, ColorFormat_B8G8R8, Source(nullptr, RSB::MimeBMP)), 0) << d.name;
        EXPECT_EQ(b.m_pPixels, nullptr) << d.name;
    }
}

}  // namespace
