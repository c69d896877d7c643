// What image decoders refuse before they allocate, and the defined padding of the
// buffers they fill: damaged headers that ask for gigabytes fail without a large
// allocation, and every byte beyond the image is transparent black.
#include "support/LargestAllocation.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/AppFixture.h"
#include "support/PngFixture.h"
#include "support/TempDir.h"
#include "graphics/pixels/CBlitUtil.h"
#include "graphics/pixels/CRenderSurfaceBuffer.h"
#include "graphics/render2d/CTexture.h"
#include "platform/core/np_memory.h"
#include "platform/io/CArrayInputStream.h"

namespace {

typedef CRenderSurfaceBuffer RSB;

class DecodeLimits : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Conversions such as rgba to 4444 go through registered blit operations, so these are
        // added once the base set-up has run.
        CBlitUtil_AddBlitOps_OGLES();
    }
    TempDir m_dir;
};

void PutBe32(std::string& b, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        b += static_cast<char>(v >> (8 * i));
}

// Appends a whole PNG chunk: length, type, data and CRC. The length counts the data alone, while
// the CRC covers type and data; mixing these up would make the file fail for the wrong reason. The
// type must point to at least four characters.
void Chunk(std::string& png, const char* type, const std::string& data)
{
    PutBe32(png, uint32_t(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    PutBe32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// A PNG whose header declares width x height but whose data holds one row.
std::string HeaderOnlyPng(uint32_t width, uint32_t height, int colourType)
{
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    PutBe32(ihdr, width);
    PutBe32(ihdr, height);
    ihdr += static_cast<char>(8);
    ihdr += static_cast<char>(colourType);
    ihdr += std::string(3, '\0');
    Chunk(png, "IHDR", ihdr);
    // One filter byte and 16 bytes of data, room for four RGBA pixels. Both widths used below run
    // out within their first row: 2048 pixels already need 8192 bytes.
    const std::string row(1 + 16, '\0');
    uLongf size = compressBound(uLong(row.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(row.data()),
              uLong(row.size()), 9);
    packed.resize(size);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", "");
    return png;
}

// Decodes a file held in memory into b and returns what Initialize returns, 1 or 0. Width and
// height are passed as 0, so the image sets the size. The bits of placement are 1 for transpose, 2
// for mirror and 4 for reversed rows.
int Decode(RSB& b, const std::string& file, uint32_t mime, RSBFormat format, unsigned char pad, bool keyed = false,
           int placement = 0)
{
    CArrayInputStream stream;
    stream.Open(reinterpret_cast<const unsigned char*>(file.data()), unsigned(file.size()));
    RSB::SourceStreamDesc d;
    std::memset(&d, 0, sizeof d);
    d.stream = &stream;
    d.mimeKey = mime;
    d.colorKey = 0x00FF00FF;
    d.colorKeyEnabled = keyed;
    d.transpose = placement & 1;
    d.mirror = (placement & 2) != 0;
    d.reverseRows = (placement & 4) != 0;
    // A decode that keeps palette indexes hands its palette over through this slot, and it is the
    // caller who frees it with np_free.
    void* palette = nullptr;
    const int ok = b.Initialize(format, 0, 0, pad, &palette, &d, RSB::PitchPositive, 0, nullptr);
    if (palette != nullptr)
        np_free(palette);
    return ok;
}

// The width is the largest whose RGBA row fits a signed 16-bit pitch: 8191 * 4 = 32764. The total
// of 2,147,188,740 bytes is also just below 2^31, so neither a pitch check nor a signed overflow
// stands in for the size check.
TEST_F(DecodeLimits, PngHeadersAskingForGigabytesFailBeforeAllocating)
{
    // 8191 x 65535 RGBA: 2 GB of buffer from about 120 bytes of file.
    const std::string huge = HeaderOnlyPng(8191, 65535, PNG_COLOR_TYPE_RGB_ALPHA);
    ASSERT_LT(huge.size(), 130u);
    // Unpadded, the size has to be refused by itself; padded, the height of 65535 has no power of
    // two within 16 bits to grow to.
    for (unsigned char pad = 0; pad < 2; ++pad) {
        LargestAllocation largest;
        RSB b;
        EXPECT_EQ(Decode(b, huge, RSB::MimePNG, ColorFormat_A8B8G8R8, pad), 0);
        EXPECT_LT(largest.Bytes(), 1 << 20);
    }
    // A large image within the limit still decodes as far as its data goes: it
    // fails only for want of rows, after its buffer was made.
    RSB b;
    LargestAllocation largest;
    EXPECT_EQ(Decode(b, HeaderOnlyPng(2048, 2048, PNG_COLOR_TYPE_RGB_ALPHA), RSB::MimePNG, ColorFormat_A8B8G8R8, 1),
              0);
    // Both sides are powers of two already, so padding adds nothing and the largest block is
    // exactly the 16,777,216 bytes of pixels.
    EXPECT_EQ(largest.Bytes(), int64_t(2048) * 2048 * 4);
}

// An ancillary chunk whose length field claims 1 GB, right after the header of
// a small palette image and followed by nothing: libpng would allocate the
// chunk's buffer before finding the data missing.
TEST_F(DecodeLimits, PngChunksClaimingAGigabyteFailBeforeAllocating)
{
    for (const char* type : {"sPLT", "tEXt", "zTXt", "iTXt", "iCCP"}) {
        SCOPED_TRACE(type);
        std::string png = "\x89PNG\r\n\x1a\n";
        std::string ihdr;
        PutBe32(ihdr, 6);
        PutBe32(ihdr, 2);
        // Depth 8, colour type 3 (palette), then three zero methods. The length is given because
        // the literal holds zero bytes and would otherwise end at the first.
        ihdr += std::string("\x08\x03\x00\x00\x00", 5);
        Chunk(png, "IHDR", ihdr);
        // The claimed length, 1,056,964,608, is below the 2^31 - 1 that PNG allows, so it cannot
        // be turned down as malformed.
        PutBe32(png, 0x3F000000u);
        png += type;
        png += std::string(64, '\0');
        LargestAllocation largest;
        RSB b;
        EXPECT_EQ(Decode(b, png, RSB::MimePNG, ColorFormat_A8B8G8R8, 1), 0);
        EXPECT_LT(largest.Bytes(), 2 << 20);
    }
}

TEST_F(DecodeLimits, TgaHeadersAskingForMoreThanTheStreamHoldsFailBeforeAllocating)
{
    struct Case {
        const char* name;
        uint8_t type, depth;
        uint16_t width, height;
        std::vector<uint8_t> body;
    };
    // In the run-length body 0xFF starts a run of 128 pixels, five bytes in all, and a second run
    // is cut short. Even at that best ratio the 536,862,720 pixels would need 20,971,200 bytes of
    // file.
    const Case cases[] = {
        // 65535 x 8192 x 4 bytes: about 2 GB behind a 25-byte file.
        {"plain", 2, 32, 65535, 8192, std::vector<uint8_t>(7, 1)},
        {"run-length", 10, 32, 65535, 8192, {0xFF, 1, 2, 3, 4, 0xFF, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = {0, 0, c.type, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(c.width), uint8_t(c.width >> 8),
                                     uint8_t(c.height), uint8_t(c.height >> 8), c.depth, 0};
        file.insert(file.end(), c.body.begin(), c.body.end());
        CArrayInputStream in;
        in.Open(file.data(), unsigned(file.size()));
        LargestAllocation largest;
        CTexture t;
        EXPECT_EQ(t.Load(in, CTexture::kMimeTGA), 0);
        EXPECT_LT(largest.Bytes(), 1 << 20);
    }
}

// Every byte of the buffer outside the image, in memory order.
std::vector<uint8_t> Padding(const RSB& b)
{
    std::vector<uint8_t> out;
    const int bpp = RSB::BytesPerPixel(b.m_format);
    for (int y = 0; y < b.m_allocHeight; ++y) {
        const uint8_t* row = b.m_pPixels + intptr_t(y) * b.m_pitch;
        // Rows of the image count from their first byte past the width, rows below it from byte 0.
        // A 5 x 3 RGBA image in an 8 x 4 buffer gives 3 * 12 + 32 = 68 bytes.
        const int from = y < b.m_height ? b.m_width * bpp : 0;
        for (int x = from; x < (b.m_pitch < 0 ? -b.m_pitch : b.m_pitch); ++x)
            out.push_back(row[x]);
    }
    return out;
}

TEST_F(DecodeLimits, PaddingIsTransparentBlackOnEveryDecodePath)
{
    std::mt19937 rng(3);
    // Makes a 5 x 3 picture, which padding turns into 8 x 4. At depth 8 the values are reduced to
    // the palette size so that no index points past it; at depth 2 four entries cover every bit
    // pattern.
    auto image = [&](int type, int depth, int palette, int trans) {
        PngImage s;
        s.width = 5;
        s.height = 3;
        s.bitDepth = depth;
        s.colorType = type;
        s.rows.resize(PngRowBytes(s) * s.height);
        for (auto& v : s.rows)
            v = uint8_t(rng() % (palette ? (depth == 8 ? palette : 256) : 256));
        for (int i = 0; i < palette; ++i)
            s.palette.push_back(png_color{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())});
        // Only 255 and 0 are used, as a partly transparent palette has no operation into a8b8g8r8
        // and would be refused.
        for (int i = 0; i < trans; ++i)
            s.transAlpha.push_back(uint8_t(i % 2 ? 0 : 255));
        return s;
    };
    struct Case {
        const char* name;
        PngImage png;
        RSBFormat format;
        bool keyed;
        int placement;
    };
    const Case cases[] = {
        {"rgba straight into the buffer", image(PNG_COLOR_TYPE_RGB_ALPHA, 8, 0, 0), ColorFormat_A8B8G8R8, false, 4},
        {"rgb straight into the buffer", image(PNG_COLOR_TYPE_RGB, 8, 0, 0), ColorFormat_B8G8R8, false, 0},
        {"rgb keyed through the blitter", image(PNG_COLOR_TYPE_RGB, 8, 0, 0), ColorFormat_B8G8R8, true, 0},
        {"rgba transposed", image(PNG_COLOR_TYPE_RGB_ALPHA, 8, 0, 0), ColorFormat_A8B8G8R8, false, 1},
        {"rgba to 4444", image(PNG_COLOR_TYPE_RGB_ALPHA, 8, 0, 0), ColorFormat_R4G4B4A4, false, 0},
        {"palette through the table", image(PNG_COLOR_TYPE_PALETTE, 8, 16, 0), ColorFormat_B8G8R8, false, 4},
        {"palette with tRNS", image(PNG_COLOR_TYPE_PALETTE, 8, 16, 16), ColorFormat_A8B8G8R8, false, 0},
        {"2-bit palette", image(PNG_COLOR_TYPE_PALETTE, 2, 4, 0), ColorFormat_A8B8G8R8, false, 0},
        {"palette kept", image(PNG_COLOR_TYPE_PALETTE, 8, 16, 0), ColorFormat_P256X8R8G8B8, false, 0},
        {"grey", image(PNG_COLOR_TYPE_GRAY, 8, 0, 0), ColorFormat_B8G8R8, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = WritePng(m_dir, "p.png", c.png);
        ASSERT_FALSE(file.empty());
        RSB b;
        ASSERT_EQ(Decode(b, file, RSB::MimePNG, c.format, 1, c.keyed, c.placement), 1);
        ASSERT_GT(b.m_allocWidth, b.m_width);
        const std::vector<uint8_t> padding = Padding(b);
        ASSERT_FALSE(padding.empty());
        EXPECT_EQ(padding, std::vector<uint8_t>(padding.size(), 0));
    }

    // A BMP the same way: 5 x 3, 24 bits, rows padded to 16 bytes in the file.
    std::string bmp = "BM";
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp += static_cast<char>(v >> (8 * i));
    };
    le32(54 + 48);
    le32(0);
    le32(54);
    le32(40);
    le32(5);
    le32(3);
    bmp += std::string("\x01\x00\x18\x00", 4);
    for (int i = 0; i < 6; ++i)
        le32(0);
    // The values run from 1 to 236, never 0, so a pixel byte or a row's filler byte that strays
    // into the padding shows up.
    for (int i = 0; i < 48; ++i)
        bmp += static_cast<char>(i * 5 + 1);
    for (int keyed = 0; keyed < 2; ++keyed) {
        RSB b;
        ASSERT_EQ(Decode(b, bmp, RSB::MimeBMP, ColorFormat_B8G8R8, 1, keyed != 0), 1);
        const std::vector<uint8_t> padding = Padding(b);
        EXPECT_EQ(padding, std::vector<uint8_t>(padding.size(), 0)) << "keyed " << keyed;
    }
}

}  // namespace
