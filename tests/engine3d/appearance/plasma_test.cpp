// The plasma image: its random numbers and warp maps, pixels generated from a
// seed (stored checksums, the same in the native and the 32-bit ARM lane),
// regeneration only after a change and outside an edit, duplication, and images
// loaded from scene files of object type 23 with the engine's own identifier.
#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "engine3d/appearance/CkvPlasmaImage.h"
#include "engine3d/loader/LoaderFixture.h"

namespace {

using mkm3g::Bytes;
using mkm3g::Compression;
using mkm3g::SceneFile;

// 1.0 in the fixed-point numbers the image works in, with 16 bits after the point; ONE / 2 = 32768
// stands for 0.5.
constexpr int32_t ONE = 0x10000;

// The parameters of a plasma image as a file stores them.
struct Plasma {
    uint32_t seed = CkvPlasmaImage::kDefaultSeed;
    uint8_t log2W = 7, log2H = 7;
    uint32_t roughness = 0;
    float displacement = 0;
    uint8_t pattern = 1;
    uint8_t log2CellW = 4, log2CellH = 4;
    uint32_t colors[4] = {0x000000, 0xFFFFFF, 0xCCCCCC, 0x4CB2FF};
    float weightsA[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    float weightsB[16] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Knots are pairs of position and value. By default maps 0 and 1 have none, and maps 2 and 3
    // run straight from (0, 0) to (1, 1).
    struct Warp {
        bool smooth = false;
        std::vector<std::pair<float, float>> knots;
    } warps[4] = {{}, {}, {false, {{0, 0}, {1, 1}}}, {false, {{0, 0}, {1, 1}}}};

    // Writes the fields in file order without checking them, so a test can also store values that
    // the loader has to refuse.
    Bytes Body(int32_t userId = 0) const {
        mkm3g::BodyWriter w;
        w.Int32(userId).UInt32(0).UInt32(0);
        w.UInt32(seed).Byte(log2W).Byte(log2H).UInt32(roughness).Float32(displacement).Byte(pattern);
        w.Byte(log2CellW).Byte(log2CellH);
        for (uint32_t c : colors) w.UInt32(c);
        // Weights of 0 are not written; a set bit says that one follows, bits 0 to 15 for A and 16
        // to 31 for B. The defaults, A[12] and B[5], give 0x1000 | 0x200000 = 0x201000 and then
        // two floats, A's first.
        uint32_t mask = 0;
        for (int i = 0; i < 16; ++i) {
            if (weightsA[i] != 0) mask |= 1u << i;
            if (weightsB[i] != 0) mask |= 1u << (16 + i);
        }
        w.UInt32(mask);
        for (int i = 0; i < 16; ++i)
            if (weightsA[i] != 0) w.Float32(weightsA[i]);
        for (int i = 0; i < 16; ++i)
            if (weightsB[i] != 0) w.Float32(weightsB[i]);
        for (const Warp& warp : warps) {
            w.Boolean(warp.smooth).UInt32(static_cast<uint32_t>(warp.knots.size()));
            for (const auto& k : warp.knots) w.Float32(k.first).Float32(k.second);
        }
        return w.Take();
    }

    // Applies the parameters to an image directly.
    void ApplyTo(CkvPlasmaImage& image) const {
        // The changes stand between beginEdit() and endEdit(), so that pixels are generated from
        // the whole set of values and not from half of it.
        image.beginEdit();
        image.m_seed = static_cast<int32_t>(seed);
        image.m_log2Width = log2W;
        image.m_log2Height = log2H;
        image.m_roughnessShift = static_cast<int32_t>(roughness);
        image.m_displacement = CkvPlasmaImage::toFixed(displacement);
        image.m_pattern = pattern;
        image.m_log2CellWidth = log2CellW;
        image.m_log2CellHeight = log2CellH;
        for (int i = 0; i < 4; ++i) image.m_colors[i].fromARGB(colors[i]);
        for (int i = 0; i < 16; ++i) {
            image.m_weightsA[i] = CkvPlasmaImage::toFixed(weightsA[i]);
            image.m_weightsB[i] = CkvPlasmaImage::toFixed(weightsB[i]);
        }
        for (int m = 0; m < 4; ++m) {
            // A new image already has knots in maps 2 and 3, and without the clear they would stay
            // in the map behind the new ones. After it, k equals the current number of knots, so
            // each insertion appends.
            image.m_warps[m].clear();
            image.m_warps[m].m_smooth = warps[m].smooth;
            for (size_t k = 0; k < warps[m].knots.size(); ++k)
                image.addWarpKnot(m, static_cast<int32_t>(k), warps[m].knots[k].first, warps[m].knots[k].second);
        }
        image.endEdit();
    }
};

// Every feature channel and pattern, displacement, smooth warps.
Plasma Busy(uint8_t pattern) {
    Plasma p;
    p.seed = 0x1234567u + pattern;
    p.log2W = 6;
    p.log2H = 5;
    p.roughness = 1;
    p.displacement = 0.75f;
    p.pattern = pattern;
    p.log2CellW = 3;
    p.log2CellH = 2;
    p.colors[0] = 0x102030;
    p.colors[3] = 0xFF8000;
    // Channels 0, 1, 2 get 0.5, -0.25, 0 in A and 0.3, 0, 0.3 in B: signs are mixed, and the mask
    // of a file has gaps.
    for (int i = 0; i < 16; ++i) {
        p.weightsA[i] = (i % 3 == 0) ? 0.5f : (i % 3 == 1 ? -0.25f : 0);
        p.weightsB[i] = (i % 2 == 0) ? 0.3f : 0;
    }
    p.warps[0] = {true, {{0, 0.4f}, {0.3f, 0.6f}, {0.7f, 0.3f}, {1, 0.5f}}};
    p.warps[1] = {false, {{0.2f, 0.2f}, {0.8f, 0.9f}}};
    p.warps[2] = {true, {{0, 0}, {0.5f, 0.8f}, {1, 1}}};
    return p;
}

class PlasmaTest : public LoaderFixture {
protected:
    // A fresh image with an owner's reference, released at the end.
    CkvPlasmaImage* NewImage() {
        CkvPlasmaImage* image = nullptr;
        EXPECT_EQ(kvTrapInternal([&] { image = new CkvPlasmaImage(); }), 0);
        if (image) {
            image->addRef();
            m_images.push_back(image);
        }
        return image;
    }
    void TearDown() override {
        for (CkvPlasmaImage* i : m_images) i->release();
        m_images.clear();
        LoaderFixture::TearDown();
    }
    // Width, height and the CRC-32 of the generated pixels.
    static uint32_t Checksum(CkvPlasmaImage* image) {
        // Reading the pixel pointer is what generates pixels that are out of date, so taking a
        // checksum also brings the image up to date, except during an edit. If the call fails, the
        // checksum stays 0.
        uint32_t crc = 0;
        EXPECT_EQ(kvTrapInternal([&] {
                      const int32_t n = image->getWidth() * image->getHeight() * 3;
                      crc = static_cast<uint32_t>(crc32(0, image->getPixelPointer(), static_cast<uInt>(n)));
                  }),
                  0);
        return crc;
    }
    static Bytes Scene(const Bytes& body, mkm3g::Identifier id = mkm3g::Identifier::Engine) {
        SceneFile f(id);
        f.Header();
        f.BeginSection(Compression::ZLib);
        f.Add(23, body);
        return f.Build();
    }
    std::vector<CkvPlasmaImage*> m_images;
};

TEST_F(PlasmaTest, RandomNumbersAndWarpMaps) {
    CkvRandomNumber r;
    // The first number is the low 16 bits of the start value itself; the state steps afterwards.
    // Products wrap at 32 bits, which is why the expected values are worked out in uint32_t.
    EXPECT_EQ(r.next(), static_cast<int32_t>(1013904223u & 0xFFFF));
    uint32_t s = 1013904223u;
    s = s * 1664525u + 1013904223u;
    EXPECT_EQ(r.next(), static_cast<int32_t>(s & 0xFFFF));
    uint32_t h = 7;
    for (int i = 0; i < 3; ++i) h = h * 1664525u + 1013904223u;
    EXPECT_EQ(CkvRandomNumber::hash(7), static_cast<int32_t>(h & 0xFFFF));

    const CkvPlasmaImage& defaults = *NewImage();
    for (int32_t x : {-ONE, 0, ONE / 3, ONE, 2 * ONE}) {
        // A map without knots gives 0.5 everywhere, and the straight maps hold their end values
        // outside 0 to 1.
        EXPECT_EQ(defaults.m_warps[0].evaluate(x), ONE / 2) << x;
        EXPECT_EQ(defaults.m_warps[2].evaluateClamped(x), x < 0 ? 0 : x > ONE ? ONE : x) << x;
        EXPECT_EQ(defaults.m_warps[3].evaluate(x), x < 0 ? 0 : x > ONE ? ONE : x) << x;
    }
    // Linear between knots; a smooth map passes through them and extends the end
    // slopes outside.
    CkvWarpMap linear, smooth;
    ASSERT_EQ(kvTrapInternal([&] {
    linear.insertKnot(0, 0, ONE);
    linear.insertKnot(1, ONE, 0);
    // Inserting at index 1 pushes the last knot to index 2, which leaves (0, 1), (0.5, 1), (1, 0).
    // At 0.25 the line is flat at 1, and at 0.75 it is halfway down.
    linear.insertKnot(1, ONE / 2, ONE);
    smooth.insertKnot(0, 0, 0);
    smooth.insertKnot(1, ONE / 2, ONE);
    smooth.insertKnot(2, ONE, 0);
    }), 0);
    smooth.m_smooth = 1;
    EXPECT_EQ(linear.evaluate(ONE / 4), ONE);
    EXPECT_EQ(linear.evaluate(3 * ONE / 4), ONE / 2);
    EXPECT_EQ(smooth.evaluate(0), 0);
    EXPECT_EQ(smooth.evaluate(ONE / 2), ONE);
    EXPECT_EQ(smooth.evaluate(ONE), 0);
    EXPECT_GT(smooth.evaluate(ONE / 4), ONE / 2);
    // The first piece climbs 1 over a width of 0.5, a slope of 2, so 0.25 to the left of it gives
    // -0.5; the clamped call cuts that to 0.
    EXPECT_EQ(smooth.evaluate(-ONE / 4), -ONE / 2);
    EXPECT_EQ(smooth.evaluateClamped(-ONE / 4), 0);
}

TEST_F(PlasmaTest, PixelsFromASeedMatchTheStoredChecksums) {
    // The same on every target: these were recorded once and hold in both lanes.
    struct Case {
        const char* name;
        Plasma p;
        int32_t w, h;
        uint32_t crc;
    };
    Plasma wide;
    wide.log2W = 8;
    wide.log2H = 6;
    wide.roughness = 2;
    const Case cases[] = {
        {"defaults", Plasma(), 128, 128, 0x5D28AECBu},
        {"wide", wide, 256, 64, 0x38CA944Eu},
        {"cells", Busy(1), 64, 32, 0xB798019Bu},
        {"bricks", Busy(2), 64, 32, 0x0722ADFAu},
        {"alternating", Busy(3), 64, 32, 0x090697A8u},
        {"hexagons", Busy(4), 64, 32, 0xA02AA490u},
        {"rings", Busy(5), 64, 32, 0x71B32C22u},
    };
    // A changed rounding or one more random draw would alter a checksum, so the table pins the
    // generator's arithmetic. A failure prints the new value in hex, in the table's own form.
    for (const Case& c : cases) {
        CkvPlasmaImage* image = NewImage();
        ASSERT_NE(image, nullptr);
        c.p.ApplyTo(*image);
        const uint32_t crc = Checksum(image);
        EXPECT_EQ(image->getWidth(), c.w) << c.name;
        EXPECT_EQ(image->getHeight(), c.h) << c.name;
        EXPECT_EQ(crc, c.crc) << c.name << " 0x" << std::hex << crc;
    }
}

TEST_F(PlasmaTest, CellPositionsBecomeGradientsStoredBottomRowFirst) {
    // One weight on the position within a 16 x 8 cell and a black-to-white first
    // gradient (the second the same, so that it does not matter): the red of
    // pixel (x, y) is 16 (x mod 16), or 32 (y mod 8) for the vertical position.
    for (int channel : {6, 7}) {
        Plasma p;
        p.log2W = 6;
        p.log2H = 5;
        p.log2CellW = 4;
        p.log2CellH = 3;
        // Colours 0 and 1 are the ends of the first gradient, black at position 0 and white at the
        // top; 2 and 3 do the same for the second.
        p.colors[0] = p.colors[2] = 0xFFFFFF;
        p.colors[1] = p.colors[3] = 0x000000;
        // The default weights on channels 12 and 5 would otherwise mix into the picture.
        for (float& w : p.weightsA) w = 0;
        for (float& w : p.weightsB) w = 0;
        p.weightsA[channel] = 1;
        CkvPlasmaImage* image = NewImage();
        p.ApplyTo(*image);
        const uint8_t* pixels = nullptr;
        ASSERT_EQ(kvTrapInternal([&] { pixels = image->getPixelPointer(); }), 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                // Row y = 0 is the last in memory and starts at byte 31 x 64 x 3 = 5952.
                const uint8_t* px = pixels + ((31 - y) * 64 + x) * 3;
                // In a row, x = 5 gives 80 and the cell's last column, 15, gives 240; for the
                // vertical position y = 3 gives 96.
                const int expected = channel == 6 ? 16 * (x % 16) : 32 * (y % 8);
                ASSERT_EQ(px[0], expected) << "channel " << channel << " at " << x << "," << y;
                ASSERT_EQ(px[1], px[0]);
            }
    }
}

TEST_F(PlasmaTest, RegeneratesOncePerChangeAndNotDuringAnEdit) {
    CkvPlasmaImage* image = NewImage();
    const uint32_t first = Checksum(image);
    EXPECT_EQ(image->m_needsRegeneration, 0);
    EXPECT_EQ(Checksum(image), first);
    // The same seed again gives the same pixels; another seed others.
    image->beginEdit();
    image->m_seed = 77;
    EXPECT_EQ(kvTrapInternal([&] { image->addWarpKnot(0, 0, 0.5f, 0.2f); }), 0);
    EXPECT_EQ(image->m_needsRegeneration, 1);
    // Reading inside the edit leaves the flag set: the new seed and knot wait for endEdit(), and
    // the change is not lost.
    Checksum(image);
    EXPECT_EQ(image->m_needsRegeneration, 1);
    image->endEdit();
    const uint32_t other = Checksum(image);
    EXPECT_NE(other, first);
    EXPECT_EQ(image->m_needsRegeneration, 0);
    // Maps run from 0 to 3, so 4 is refused; map 1 is empty, so a knot at index 5 would leave a
    // gap.
    EXPECT_NE(kvTrapInternal([&] { image->addWarpKnot(4, 0, 0, 0); }), 0);
    EXPECT_NE(kvTrapInternal([&] { image->addWarpKnot(1, 5, 0, 0); }), 0);

    CkvPlasmaImage* copy = nullptr;
    ASSERT_EQ(kvTrapInternal([&] { copy = static_cast<CkvPlasmaImage*>(image->duplicate()); }), 0);
    copy->addRef();
    m_images.push_back(copy);
    EXPECT_EQ(copy->getClassID(), 23);
    EXPECT_EQ(copy->m_warps[0].knotCount(), 1);
    EXPECT_EQ(Checksum(copy), other);
}

TEST_F(PlasmaTest, LoadsFromAnEngineSceneFileOfType23) {
    const Plasma p = Busy(4);
    SkvHandle* loader = NewLoader();
    const Bytes scene = Scene(p.Body(9));
    ASSERT_EQ(loader_loadBuffer(loader, static_cast<int32_t>(scene.size()), scene.data(), 0), 0u);
    CkvImage2D* loaded = ImageOf(loader);
    // The image is still used after this release, so it must not depend on the loader to stay
    // alive.
    velmorhandle_Release(loader);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getClassID(), 23);
    EXPECT_EQ(loaded->getFormat(), KV_IMAGE_RGB);
    CkvPlasmaImage* fromFile = static_cast<CkvPlasmaImage*>(loaded);
    EXPECT_EQ(fromFile->m_needsRegeneration, 0);
    CkvPlasmaImage* direct = NewImage();
    p.ApplyTo(*direct);
    // Body() and ApplyTo() carry the same parameters by two routes; a field added to one has to go
    // into the other, or the checksums part.
    EXPECT_EQ(Checksum(fromFile), Checksum(direct));
    EXPECT_EQ(fromFile->m_warps[0].m_smooth, 1);
}

TEST_F(PlasmaTest, BadBodiesAreRefused) {
    // Patterns 1 to 5 load in the other tests, so 0 and 6 lie just outside them; a width exponent
    // or roughness of 16 is refused as well.
    Plasma tooWide;
    tooWide.log2W = 16;
    Plasma noPattern;
    noPattern.pattern = 0;
    Plasma sixPatterns;
    sixPatterns.pattern = 6;
    Plasma rough;
    rough.roughness = 16;
    for (const Plasma* p : {&tooWide, &noPattern, &sixPatterns, &rough}) {
        const Loaded l = LoadBuffer(Scene(p->Body()));
        EXPECT_NE(l.result, 0u);
        EXPECT_TRUE(l.rootClasses.empty());
    }
    // Cut short inside the warp maps.
    Bytes body = Plasma().Body();
    // The last map ends with the knot (1, 1), which takes 8 bytes; 2 of them are left, so the body
    // stops in the middle of a float. The uncut body loads below, so the cut alone causes the
    // refusal.
    body.resize(body.size() - 6);
    EXPECT_NE(LoadBuffer(Scene(body)).result, 0u);
    EXPECT_EQ(LoadBuffer(Scene(Plasma().Body())).result, 0u);
}

}  // namespace
