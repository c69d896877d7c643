/*
 * Checks 2D images both through the handle functions, with their result codes, and through the
 * CkvImage2D object behind a handle, where tiles, palettes and mipmap levels can be looked at. The
 * fixture starts an engine for each test, owns the handles it creates and checks after shutdown
 * that nothing is left alive. Images are filled with known bytes, so that storage, tiles and
 * levels can be compared with values worked out by hand or by a plain loop. Object pointers are
 * borrowed from the handles and serve until teardown.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine3d/appearance/CkvImage2D.h"
#include "engine3d/runtime/EngineHarness.h"

namespace {

using Bytes = std::vector<uint8_t>;

class Image2DTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(engine.initResult(), 0u); }
    // Handles have to go before shutDown(), and the live count is read after it, so a reference
    // that a test forgot to give back makes that test fail here.
    void TearDown() override {
        for (SkvHandle* h : handles) velmorhandle_Release(h);
        handles.clear();
        engine.shutDown();
        EXPECT_EQ(engine_harness::g_live, 0);
    }
    SkvHandle* NewImage() {
        SkvHandle* h = nullptr;
        EXPECT_EQ(velmor_createObject(10, &h), 0u);
        handles.push_back(h);
        return h;
    }
    // The cast is unchecked, so the handle has to be an image's. No reference is taken; the handle
    // in the fixture's list is what keeps the object.
    static CkvImage2D* Of(SkvHandle* h) { return static_cast<CkvImage2D*>(CkvObject3D::fromHandle(h)); }
    // A direct image of the format whose bytes count up from 0.
    CkvImage2D* Direct(int32_t format, int32_t w, int32_t h) {
        SkvHandle* handle = NewImage();
        Bytes pixels(static_cast<size_t>(w) * h * CkvImage2D::bytesPerPixel(format));
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i);
        EXPECT_EQ(image2d_initialize(handle, format, w, h, static_cast<int32_t>(pixels.size()), pixels.data()), 0u);
        return Of(handle);
    }
    EngineHarness engine;
    std::vector<SkvHandle*> handles;
};

// 1024 is the longest tile side. Sides that are powers of two up to that need no tiles; 100 x 60
// gets one padded tile of 128 x 64, and 1500 splits into 1024 and the remaining 476, rounded up to
// 512.
TEST_F(Image2DTest, TilingForTheMaximumTextureSize) {
    struct Case {
        int32_t w, h;
        bool tiled;
        std::vector<std::vector<int32_t>> rects;  // x, y, width, height per tile
    } cases[] = {
        {256, 256, false, {{0, 0, 256, 256}}},
        {1024, 1024, false, {{0, 0, 1024, 1024}}},
        {100, 60, true, {{0, 0, 128, 64}}},
        {1500, 256, true, {{0, 0, 1024, 256}, {1024, 0, 512, 256}}},
        {1024, 1025, true, {{0, 0, 1024, 1024}, {0, 1024, 1024, 1}}},
    };
    for (const Case& c : cases) {
        CkvImage2D* image = Direct(KV_IMAGE_LUMINANCE, c.w, c.h);
        EXPECT_EQ(image->isTiled(), c.tiled) << c.w << "x" << c.h;
        ASSERT_EQ(static_cast<size_t>(image->tilesX() * image->tilesY()), c.rects.size()) << c.w << "x" << c.h;
        // Tiles are listed row by row: entry 1 is tile (1, 0) for 1500 x 256, two tiles wide, but
        // tile (0, 1) for 1024 x 1025, one tile wide.
        for (size_t k = 0; k < c.rects.size(); ++k) {
            int32_t r[4];
            image->getTileRect(static_cast<int32_t>(k) % image->tilesX(), static_cast<int32_t>(k) / image->tilesX(),
                               &r[0], &r[1], &r[2], &r[3]);
            EXPECT_EQ(std::vector<int32_t>(r, r + 4), c.rects[k]) << c.w << "x" << c.h << " tile " << k;
        }
    }
}

TEST_F(Image2DTest, TilePaddingRepeatsTheEdgeOnce) {
    CkvImage2D* image = Direct(KV_IMAGE_RGB, 100, 60);
    const uint8_t* tile = image->getTilePixels(0, 0);
    const uint8_t* src = image->getPixelPointer();
    auto at = [](const uint8_t* p, int32_t stride, int32_t x, int32_t y) { return p + (y * stride + x) * 3; };
    for (int32_t y : {0, 30, 59}) {
        EXPECT_EQ(0, std::memcmp(at(tile, 128, 0, y), at(src, 100, 0, y), 300)) << "row " << y;
        EXPECT_EQ(0, std::memcmp(at(tile, 128, 100, y), at(src, 100, 99, y), 3)) << "row " << y;
    }
    // Row 60 repeats row 59 with its extra pixel; beyond that nothing is written.
    EXPECT_EQ(0, std::memcmp(at(tile, 128, 0, 60), at(tile, 128, 0, 59), 101 * 3));
    // Pixel 101 of row 61 lies beyond the one repeated column and row. The mark put there survives
    // the refresh after markModified() only if the padding stops after one pixel.
    image->getTileBuffer(0, 0)->data()[(61 * 128 + 101) * 3] = 0xAB;
    image->markModified();
    EXPECT_EQ(image->getTilePixels(0, 0)[(61 * 128 + 101) * 3], 0xAB);
    EXPECT_EQ(image->isTileDirty(0, 0), true);
}

TEST_F(Image2DTest, PalettesAndTheirConversion) {
    // Luminance is always direct; 16 x 16 RGBA converts, 32 x 32 stays palettised.
    struct Case {
        // Whether the palette stays depends on the format as well as the side: at 32 it does for
        // RGB and RGBA, while luminance with alpha converts there and keeps its palette at 64.
        int32_t format, side;
        bool palettised;
    } cases[] = {{KV_IMAGE_LUMINANCE, 64, false}, {KV_IMAGE_RGBA, 16, false}, {KV_IMAGE_RGBA, 32, true},
                 {KV_IMAGE_RGB, 32, true}, {KV_IMAGE_LUMINANCE_ALPHA, 32, false}, {KV_IMAGE_LUMINANCE_ALPHA, 64, true}, {KV_IMAGE_ALPHA, 64, false}};
    for (const Case& c : cases) {
        const int32_t bpp = CkvImage2D::bytesPerPixel(c.format);
        Bytes palette(2 * bpp);
        for (int32_t i = 0; i < 2 * bpp; ++i) palette[i] = static_cast<uint8_t>(10 + i);
        // Index 0 at the first pixel and 1 elsewhere make the first two pixels of a converted
        // image the two palette entries in order.
        Bytes indices(static_cast<size_t>(c.side) * c.side, 1);
        indices[0] = 0;
        SkvHandle* h = NewImage();
        ASSERT_EQ(image2d_initializePalettized(h, c.format, c.side, c.side, static_cast<int32_t>(indices.size()),
                                               indices.data(), static_cast<int32_t>(palette.size()), palette.data()),
                  0u);
        CkvImage2D* image = Of(h);
        EXPECT_EQ(image->isPalettised(), c.palettised) << c.format << " " << c.side;
        if (!c.palettised) {
            // Each pixel is its entry's bytes of the format.
            EXPECT_EQ(0, std::memcmp(image->getPixelPointer(), palette.data(), bpp));
            EXPECT_EQ(0, std::memcmp(image->getPixelPointer() + bpp, palette.data() + bpp, bpp));
        }
    }

    // Ten RGB entries: 256 stored, 10-255 all 0xFF.
    Bytes palette(30, 1);
    Bytes indices(32 * 32, 0);
    SkvHandle* h = NewImage();
    ASSERT_EQ(image2d_initializePalettized(h, KV_IMAGE_RGB, 32, 32, 1024, indices.data(), 30, palette.data()), 0u);
    uint8_t* stored = nullptr;
    image2d_getPalette(h, &stored);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored[29], 1);
    // The 30 bytes given fill entries 0 to 9; the stored table runs on to 768 bytes, so indices up
    // to 255 still meet a defined entry.
    for (int i = 30; i < 256 * 3; ++i) ASSERT_EQ(stored[i], 0xFF) << i;
    // An entry count that is no multiple of the entry size is refused.
    EXPECT_EQ(image2d_initializePalettized(NewImage(), KV_IMAGE_RGB, 32, 32, 1024, indices.data(), 31, palette.data()),
              0x1000Du);
}

TEST_F(Image2DTest, FamilyChecksAndMutableImages) {
    SkvHandle* h = NewImage();
    const uint8_t px[4] = {1, 2, 3, 4};
    EXPECT_EQ(image2d_initialize(h, 95, 1, 1, 4, px), 0x1000Du);
    EXPECT_EQ(image2d_initialize(h, KV_IMAGE_RGB, 0, 1, 4, px), 0x1000Du);
    EXPECT_EQ(image2d_initialize(h, KV_IMAGE_RGB, 1, 1, 4, nullptr), 0x1000Eu);
    EXPECT_EQ(image2d_initialize(h, KV_IMAGE_RGB, 2, 1, 4, px), 0x1000Du);
    // Far too few bytes are given here as well, yet the result is another code than for a short
    // buffer: the limit on the side is tested before the length.
    EXPECT_EQ(image2d_initialize(h, KV_IMAGE_LUMINANCE, 16384, 1, 4, px), 0x10001u);
    ASSERT_EQ(image2d_initialize(h, KV_IMAGE_RGB, 1, 1, 4, px), 0u);
    int32_t alpha = 7;
    image2d_getAlpha(h, &alpha);
    EXPECT_EQ(alpha, 0);
    EXPECT_EQ(image2d_set(h, 0, 0, 1, 1, 3, px), 0x1000Cu);

    SkvHandle* m = NewImage();
    ASSERT_EQ(image2d_initializeMutable(m, KV_IMAGE_RGBA, 3, 2), 0u);
    uint8_t isMutable = 0;
    image2d_isMutable(m, &isMutable);
    EXPECT_EQ(isMutable, 1);
    uint8_t* pixels = nullptr;
    image2d_getPixels(m, &pixels);
    EXPECT_EQ(pixels[23], 0xFF);
    // Pixel (1, 1) starts at (1 x 3 + 1) x 4 = 16 and the next at 20. The pixel pointer was
    // fetched before this call, so the test also shows that the bytes are changed in place.
    EXPECT_EQ(image2d_set(m, 1, 1, 2, 1, 8, (const uint8_t[]){9, 9, 9, 9, 8, 8, 8, 8}), 0u);
    EXPECT_EQ(pixels[16], 9);
    EXPECT_EQ(pixels[20], 8);
    EXPECT_EQ(image2d_set(m, 2, 1, 2, 1, 8, pixels), 0x1000Du);
    EXPECT_EQ(image2d_set(m, 0, 0, 1, 1, 3, pixels), 0x1000Du);
    EXPECT_EQ(image2d_initializeUninitialized(m, KV_IMAGE_RGB, 2, 2, 1), 0u);
    EXPECT_EQ(image2d_set(m, 0, 0, 1, 1, 3, pixels), 0x1000Cu);

    // A duplicate has storage of its own.
    CkvImage2D* source = Direct(KV_IMAGE_RGB, 3, 3);
    CkvObject3D* copy = nullptr;
    kvTrap([&] { copy = source->duplicate(); });
    ASSERT_NE(copy, nullptr);
    // The copy has no handle in the fixture's list, so the test takes a reference and gives it
    // back itself.
    copy->addRef();
    CkvImage2D* image = static_cast<CkvImage2D*>(copy);
    EXPECT_NE(image->getPixelPointer(), source->getPixelPointer());
    EXPECT_EQ(0, std::memcmp(image->getPixelPointer(), source->getPixelPointer(), 27));
    copy->release();
}

TEST_F(Image2DTest, MipmapLevels) {
    // 2 x 1 RGBA with alphas 0 and 255: the second pixel's colour, alpha 127.
    SkvHandle* h = NewImage();
    const uint8_t two[8] = {200, 100, 50, 0, 10, 20, 30, 255};
    ASSERT_EQ(image2d_initialize(h, KV_IMAGE_RGBA, 2, 1, 8, two), 0u);
    CkvImage2D* image = Of(h);
    int32_t levels = -1;
    kvTrap([&] { levels = image->generateMipmaps(); });
    // The count leaves out the base, so 2 x 1 has one level, 1 x 1. Colours are weighted by alpha,
    // for red (200 x 0 + 10 x 255) / 255 = 10, while alpha is a plain mean, 255 / 2 = 127.
    EXPECT_EQ(levels, 1);
    int32_t w = 0, hh = 0;
    const uint8_t* level = image->mipmapLevel(1, &w, &hh);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(Bytes(level, level + 4), (Bytes{10, 20, 30, 127}));

    // All alphas 0: plain means. 4 x 4 gives levels 1 and 2.
    CkvImage2D* four = Direct(KV_IMAGE_LUMINANCE_ALPHA, 4, 4);
    uint8_t* p = four->getPixelPointer();
    // Alpha is the second byte of each pair. Left counting up, the alphas would weight the
    // luminance, and the plain mean of 5 would not come out.
    for (int i = 0; i < 16; ++i) p[2 * i + 1] = 0;
    kvTrap([&] { levels = four->generateMipmaps(); });
    EXPECT_EQ(levels, 2);
    level = four->mipmapLevel(1, &w, &hh);
    // Pixels 0, 1, 4, 5 of the base: luminance 0, 2, 8, 10.
    EXPECT_EQ(level[0], (0 + 2 + 8 + 10) / 4);
    EXPECT_EQ(level[1], 0);
    level = four->mipmapLevel(2, &w, &hh);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(hh, 1);

    // A tiled image has no levels of its own.
    CkvImage2D* tiled = Direct(KV_IMAGE_LUMINANCE, 100, 60);
    kvTrap([&] { levels = tiled->generateMipmaps(); });
    EXPECT_EQ(levels, 0);
}

// Without alpha weighting every byte of a level is the truncated mean of its 2 x 2,
// 2 x 1 or 1 x 2 block, checked against the rule level by level, for each format
// for rows longer than the 256 pixels the level code takes at a time, and for an
// RGB chain whose levels go from eight pixels at a time to one by one.
TEST_F(Image2DTest, UnweightedMipmapsAreTruncatedMeansOfTheirBlocks) {
    const struct {
        int32_t format, w, h;
    } cases[] = {{KV_IMAGE_RGB, 8, 2},       {KV_IMAGE_RGB, 2, 8},     {KV_IMAGE_RGB, 1024, 4},
                 {KV_IMAGE_RGB, 64, 64},      {KV_IMAGE_LUMINANCE, 16, 4}, {KV_IMAGE_ALPHA, 4, 16},
                 {KV_IMAGE_LUMINANCE, 1024, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.w << "x" << c.h);
        const int32_t bpp = CkvImage2D::bytesPerPixel(c.format);
        Bytes pixels(static_cast<size_t>(c.w) * c.h * bpp);
        // The first term repeats after 256 bytes, and the second shifts it every 128, so byte 0 is
        // 0 but byte 256 is 26. Without the shift, rows a multiple of 256 bytes apart would look
        // alike.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 151 + (i >> 7) * 13) & 0xFF);
        SkvHandle* handle = NewImage();
        ASSERT_EQ(image2d_initialize(handle, c.format, c.w, c.h, static_cast<int32_t>(pixels.size()), pixels.data()),
                  0u);
        CkvImage2D* image = Of(handle);
        int32_t levels = -1;
        ASSERT_EQ(kvTrap([&] { levels = image->generateMipmaps(); }), 0u);
        // Expected levels are built from expected ones and not from what the image returned, so an
        // error in one level is not carried into the next comparison.
        Bytes above = pixels;
        int32_t w = c.w, h = c.h;
        for (int32_t level = 1; level <= levels; ++level) {
            // A side of 1 stays 1 while the other still halves: 8 x 2 goes to 4 x 1, 2 x 1 and 1 x
            // 1, with blocks of 2 x 2 and then 2 x 1.
            const int32_t nw = w >= 2 ? w / 2 : w, nh = h >= 2 ? h / 2 : h;
            const int32_t sx = w >= 2 ? 2 : 1, sy = h >= 2 ? 2 : 1;
            Bytes expected(static_cast<size_t>(nw) * nh * bpp);
            for (int32_t y = 0; y < nh; ++y)
                for (int32_t x = 0; x < nw; ++x)
                    for (int32_t b = 0; b < bpp; ++b) {
                        uint32_t sum = 0;
                        for (int32_t dy = 0; dy < sy; ++dy)
                            for (int32_t dx = 0; dx < sx; ++dx)
                                sum += above[(static_cast<size_t>(y * sy + dy) * w + x * sx + dx) * bpp + b];
                        expected[(static_cast<size_t>(y) * nw + x) * bpp + b] = static_cast<uint8_t>(sum / (sx * sy));
                    }
            int32_t gw = 0, gh = 0;
            const uint8_t* got = image->mipmapLevel(level, &gw, &gh);
            ASSERT_NE(got, nullptr);
            ASSERT_EQ(gw, nw);
            ASSERT_EQ(gh, nh);
            EXPECT_EQ(Bytes(got, got + expected.size()), expected) << "level " << level;
            above = expected;
            w = nw;
            h = nh;
        }
        // Had generateMipmaps() given too few levels, or none, the loop would have ended early
        // without a failure; reaching 1 x 1 shows that the chain is whole.
        EXPECT_EQ(w, 1);
        EXPECT_EQ(h, 1);
    }
}

}  // namespace
