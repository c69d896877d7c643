// The area mask reader: every depth it reads (the low pixel first within a byte,
// rows bottom up), depths without a palette giving 0, damaged files refused
// without keeping anything, reads outside the image or its pixel bytes giving 0,
// the colour rule of the areas, and the shipped masks against their layouts.
#include "BmpBytes.h"

#include "game/hunt/CBitmapLoader.h"
#include "game/hunt/CGPSMapScreen.h"
#include "platform/io/CArrayInputStream.h"
#include "support/BareApp.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bmp_bytes::Bitmap;

class MaskReader : public ::testing::Test {
protected:
    void SetUp() override {
        m_app = new BareApp();
        ASSERT_EQ(InstallBareApp(m_app), 1);
    }
    // Deletes the application.
    void TearDown() override { RemoveBareApp(m_app); }

    bool Load(CBitmapLoader& loader, const std::string& bytes) {
        CArrayInputStream stream;
        stream.Open(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
        return loader.Load(&stream);
    }

    BareApp* m_app = nullptr;
};

// A 6 x 3 image whose pixel (x, y) has index (x + y) mod 3.
std::vector<int> Stripes() {
    std::vector<int> v;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) v.push_back((x + y) % 3);
    return v;
}

Bitmap Mask(int bits) {
    Bitmap b;
    b.width = 6;
    b.height = 3;
    b.bits = bits;
    b.palette = bmp_bytes::AreaPalette(bits);
    b.pixels = bmp_bytes::Pack(Stripes(), 6, 3, bits);
    return b;
}

const uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

}  // namespace

TEST_F(MaskReader, EveryPalettedDepthReadsItsPixelsAndOtherDepthsGiveZero) {
    const uint32_t colours[] = {kRed, kGreen, kBlue};
    for (int bits : {2, 4, 8}) {
        SCOPED_TRACE(bits);
        CBitmapLoader loader;
        ASSERT_TRUE(Load(loader, bmp_bytes::Bytes(Mask(bits))));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 6; ++x) EXPECT_EQ(loader.GetPixelARGB(x, y), colours[(x + y) % 3]) << x << "," << y;
    }
    // One bit: red and green only.
    Bitmap one = Mask(1);
    std::vector<int> bits;
    for (int i = 0; i < 18; ++i) bits.push_back(i % 5 == 0 ? 1 : 0);
    one.pixels = bmp_bytes::Pack(bits, 6, 3, 1);
    CBitmapLoader loader;
    ASSERT_TRUE(Load(loader, bmp_bytes::Bytes(one)));
    for (int i = 0; i < 18; ++i) EXPECT_EQ(loader.GetPixelARGB(i % 6, i / 6), bits[i] ? kGreen : kRed) << i;
    // Four bits keep the even pixel in the low nibble: byte 0x21 is 1 then 2.
    Bitmap nibbles = Mask(4);
    nibbles.width = 2;
    nibbles.height = 1;
    nibbles.pixels = std::string(1, '\x21');
    ASSERT_TRUE(Load(loader, bmp_bytes::Bytes(nibbles)));
    EXPECT_EQ(loader.GetPixelARGB(0, 0), kGreen);
    EXPECT_EQ(loader.GetPixelARGB(1, 0), kBlue);
    // 24 bits has no palette: the file loads, every pixel gives 0 (area 0).
    Bitmap rgb;
    rgb.width = 2;
    rgb.height = 2;
    rgb.bits = 24;
    rgb.pixels = std::string(12, '\x7F');
    ASSERT_TRUE(Load(loader, bmp_bytes::Bytes(rgb)));
    EXPECT_EQ(loader.GetBitsPerPixel(), 24);
    EXPECT_EQ(loader.GetPixelARGB(1, 1), 0u);
    EXPECT_EQ(CBitmapLoader::GetColorsCount(16), 65536);
    EXPECT_EQ(CBitmapLoader::GetColorsCount(32), 0);
}

TEST_F(MaskReader, DamagedFilesAreRefusedAndReadsStayInsideThePixels) {
    const Bitmap good = Mask(8);
    const std::string goodBytes = bmp_bytes::Bytes(good);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    Bitmap b = good;
    b.magic = 0x4D42 + 1;
    cases.push_back({"not BM", bmp_bytes::Bytes(b)});
    b = good;
    b.reserved = 1;
    cases.push_back({"reserved word set", bmp_bytes::Bytes(b)});
    b = good;
    b.width = 0;
    cases.push_back({"no width", bmp_bytes::Bytes(b)});
    b = good;
    b.height = -3;
    cases.push_back({"negative height", bmp_bytes::Bytes(b)});
    b = good;
    b.imageSize = 1 << 30;
    cases.push_back({"image size beyond the file", bmp_bytes::Bytes(b)});
    b = good;
    b.imageSize = 0xFFFFFFFFll;
    cases.push_back({"image size of 4 GB", bmp_bytes::Bytes(b)});
    cases.push_back({"cut in the headers", goodBytes.substr(0, 30)});
    cases.push_back({"cut in the palette", goodBytes.substr(0, 54 + 500)});
    cases.push_back({"cut in the pixels", goodBytes.substr(0, goodBytes.size() - 1)});
    cases.push_back({"empty", ""});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBitmapLoader loader;
        // A good file first: a refused one keeps nothing of it.
        ASSERT_TRUE(Load(loader, goodBytes));
        EXPECT_FALSE(Load(loader, c.bytes));
        EXPECT_FALSE(loader.IsLoaded());
        EXPECT_EQ(loader.GetPixelARGB(0, 0), 0u);
    }
    // A header that promises fewer pixel bytes than the image needs: the pixels
    // past them, and points outside the image, read as 0.
    b = good;
    b.pixels = good.pixels.substr(0, 6);
    CBitmapLoader loader;
    ASSERT_TRUE(Load(loader, bmp_bytes::Bytes(b)));
    // The stored bytes are the bottom row.
    EXPECT_EQ(loader.GetPixelARGB(0, 2), kBlue);
    EXPECT_EQ(loader.GetPixelARGB(0, 0), 0u);
    for (const auto& p : {std::make_pair(-1, 0), std::make_pair(6, 2), std::make_pair(0, 3), std::make_pair(0, -1)})
        EXPECT_EQ(loader.GetPixelARGB(p.first, p.second), 0u) << p.first << "," << p.second;
}

TEST(MapAreas, RedIsAreaZeroGreenAreaOneAnythingElseAreaTwo) {
    const struct {
        uint32_t argb;
        int area;
    } cases[] = {{0xFF0000, 0}, {0x000000, 0}, {0x808080, 0}, {0xFFFF00, 0}, {0xFF00FF, 0},
                 {0x00FF00, 1}, {0x10FF10, 1}, {0x0000FF, 2}, {0x00FFFF, 2}, {0x7F8080, 2}};
    for (const auto& c : cases) EXPECT_EQ(CGPSMapScreen::AreaOfColour(c.argb), c.area) << std::hex << c.argb;
}

#ifdef CONTENT_DIR
// The masks are made from the layouts: the landmarks of each area lie in it.
TEST_F(MaskReader, TheShippedMasksHoldTheirLayoutsAreas) {
    const struct {
        const char* file;
        int x, y, area;
    } probes[] = {
        {"midwest_mask.bmp", 142, 122, 0}, {"midwest_mask.bmp", 300, 142, 1}, {"midwest_mask.bmp", 392, 262, 2},
        {"midwest_mask.bmp", 432, 60, 1},  {"north_mask.bmp", 150, 170, 0},   {"north_mask.bmp", 300, 140, 1},
        {"north_mask.bmp", 430, 290, 2},   {"russia_mask.bmp", 120, 212, 0},  {"russia_mask.bmp", 150, 130, 1},
        {"russia_mask.bmp", 440, 200, 2},  {"mexico_mask.bmp", 60, 110, 0},   {"mexico_mask.bmp", 330, 146, 1},
        {"mexico_mask.bmp", 260, 230, 2}};
    for (const auto& p : probes) {
        SCOPED_TRACE(p.file);
        const std::string bytes = TempDir::read(std::string(CONTENT_DIR) + "/map/" + p.file);
        CBitmapLoader loader;
        ASSERT_TRUE(Load(loader, bytes));
        EXPECT_EQ(loader.GetWidth(), 480);
        EXPECT_EQ(loader.GetHeight(), 320);
        EXPECT_EQ(loader.GetBitsPerPixel(), 8);
        EXPECT_EQ(CGPSMapScreen::AreaOfColour(loader.GetPixelARGB(p.x, p.y)), p.area) << p.x << "," << p.y;
    }
}
#endif
