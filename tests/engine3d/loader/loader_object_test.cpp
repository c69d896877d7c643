#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <cstring>

#include "engine3d/loader/CkvArchive.h"
#include "engine3d/loader/LoaderFixture.h"
#include "engine3d/scene/SceneBodies.h"

namespace {

using mkm3g::Bytes;
using mkm3g::Compression;
using mkm3g::SceneFile;

constexpr uint32_t kResultReader7 = static_cast<uint32_t>(-7);
constexpr uint32_t kResultReader8 = static_cast<uint32_t>(-8);
constexpr uint32_t kResultReader10 = static_cast<uint32_t>(-10);

class LoaderTest : public LoaderFixture {
protected:
    // Loads the PNG through loader_loadBuffer; the Image2D it gave, or null.
    CkvImage2D* LoadPng(const PngImage& png, uint32_t* result = nullptr) {
        const Bytes data = ToBytes(WritePng(m_dir, "image.png", png));
        SkvHandle* loader = NewLoader();
        const uint32_t rc = loader_loadBuffer(loader, static_cast<int32_t>(data.size()), data.data(), 0);
        if (result) *result = rc;
        CkvImage2D* image = nullptr;
        if (rc == 0) {
            EXPECT_EQ(loader_getRootCount(loader, nullptr), 1);
            image = ImageOf(loader);
        }
        velmorhandle_Release(loader);
        return image;
    }

    static Bytes Pixels(CkvImage2D* image) {
        const int32_t n = image->getWidth() * image->getHeight() * CkvImage2D::bytesPerPixel(image->getFormat());
        const uint8_t* p = image->getPixelPointer();
        return Bytes(p, p + n);
    }

    // A scene with an Image2D and an external reference, in the engine's own or the
    // standard identifier.
    static Bytes SceneWithReference(const std::string& uri) {
        SceneFile f;
        f.Header(true, "xref");
        f.BeginSection(Compression::None);
        f.AddXref(uri);
        f.BeginSection(Compression::ZLib);
        f.Add(10, Image2DBody(7, KV_IMAGE_LUMINANCE, 2, 1, {10, 20}));
        return f.Build();
    }
};

TEST_F(LoaderTest, PngFormsBecomeTheirImageFormats) {
    // 8-bit RGB, no key.
    CkvImage2D* rgb = LoadPng(SmallRgbPng());
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->getFormat(), KV_IMAGE_RGB);
    EXPECT_EQ(Pixels(rgb), (Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));

    // RGB with a key colour: that colour alone becomes transparent.
    PngImage keyed = SmallRgbPng();
    keyed.rows = {10, 20, 30, 10, 20, 31, 10, 20, 30, 0, 0, 0};
    keyed.hasTransColor = true;
    keyed.transColor.red = 10;
    keyed.transColor.green = 20;
    keyed.transColor.blue = 30;
    CkvImage2D* rgba = LoadPng(keyed);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->getFormat(), KV_IMAGE_RGBA);
    EXPECT_EQ(Pixels(rgba), (Bytes{10, 20, 30, 0, 10, 20, 31, 255, 10, 20, 30, 0, 0, 0, 0, 255}));

    // A 16-bit RGB image with a key keeps no alpha.
    PngImage deep;
    deep.width = 1;
    deep.height = 1;
    deep.bitDepth = 16;
    deep.rows = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    deep.hasTransColor = true;
    CkvImage2D* deepImage = LoadPng(deep);
    ASSERT_NE(deepImage, nullptr);
    EXPECT_EQ(deepImage->getFormat(), KV_IMAGE_RGB);
    EXPECT_EQ(Pixels(deepImage), (Bytes{0x12, 0x56, 0x9A}));

    // 2-bit grey: levels stretched to 0, 85, 170, 255.
    PngImage grey;
    grey.width = 4;
    grey.height = 1;
    grey.bitDepth = 2;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {0x1B};  // 0, 1, 2, 3
    CkvImage2D* greyImage = LoadPng(grey);
    ASSERT_NE(greyImage, nullptr);
    EXPECT_EQ(greyImage->getFormat(), KV_IMAGE_LUMINANCE);
    EXPECT_EQ(Pixels(greyImage), (Bytes{0, 85, 170, 255}));

    // 4-bit grey with a key: the key is compared after stretching.
    grey.bitDepth = 4;
    grey.rows = {0x0F, 0x50};  // 0, 15, 5, 0
    grey.hasTransColor = true;
    grey.transColor.gray = 5;
    CkvImage2D* greyKeyed = LoadPng(grey);
    ASSERT_NE(greyKeyed, nullptr);
    EXPECT_EQ(greyKeyed->getFormat(), KV_IMAGE_LUMINANCE_ALPHA);
    EXPECT_EQ(Pixels(greyKeyed), (Bytes{0, 255, 255, 255, 85, 0, 0, 255}));

    // Grey with alpha and RGBA come through as they are.
    PngImage ga;
    ga.width = 1;
    ga.height = 1;
    ga.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    ga.rows = {77, 88};
    CkvImage2D* gaImage = LoadPng(ga);
    ASSERT_NE(gaImage, nullptr);
    EXPECT_EQ(gaImage->getFormat(), KV_IMAGE_LUMINANCE_ALPHA);
    EXPECT_EQ(Pixels(gaImage), (Bytes{77, 88}));
}

TEST_F(LoaderTest, PalettePngKeepsItsTransparencyEntries) {
    // 32 x 32 RGBA indices stay palettised (4096 bytes direct against 2048).
    PngImage png;
    png.width = 32;
    png.height = 32;
    png.colorType = PNG_COLOR_TYPE_PALETTE;
    for (int i = 0; i < 8; ++i)
        png.palette.push_back({static_cast<png_byte>(i * 10), static_cast<png_byte>(i * 20), static_cast<png_byte>(i)});
    png.transAlpha = {0, 50, 100};
    for (int i = 0; i < 32 * 32; ++i) png.rows.push_back(static_cast<uint8_t>(i % 8));
    CkvImage2D* image = LoadPng(png);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getFormat(), KV_IMAGE_RGBA);
    ASSERT_TRUE(image->isPalettised());
    const uint8_t* palette = image->getPalette();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(palette[4 * i], i * 10);
        EXPECT_EQ(palette[4 * i + 3], i < 3 ? (Bytes{0, 50, 100})[i] : 255) << "entry " << i;
    }
    EXPECT_EQ(image->getPixelPointer()[9], 1);

    // A small palette image becomes direct pixels; without tRNS it is RGB.
    png.width = 2;
    png.height = 1;
    png.rows = {7, 1};
    png.transAlpha.clear();
    CkvImage2D* small = LoadPng(png);
    ASSERT_NE(small, nullptr);
    EXPECT_FALSE(small->isPalettised());
    EXPECT_EQ(Pixels(small), (Bytes{70, 140, 7, 10, 20, 1}));

}

TEST_F(LoaderTest, GarbageTruncatedPngAndSecondLoad) {
    const Bytes garbage = {'n', 'o', 't', ' ', 'a', ' ', 's', 'c', 'e', 'n', 'e'};
    EXPECT_EQ(LoadBuffer(garbage).result, kResultReader7);

    Bytes png = ToBytes(WritePng(m_dir, "cut.png", SmallRgbPng()));
    png.resize(png.size() - 20);
    EXPECT_EQ(LoadBuffer(png).result, kResultReader7);

    SkvHandle* loader = NewLoader();
    SceneFile f;
    f.Header();
    const Bytes scene = f.Build();
    EXPECT_EQ(loader_loadBuffer(loader, static_cast<int32_t>(scene.size()), scene.data(), 0), 0u);
    EXPECT_EQ(loader_getLoaderState(loader), CkvLoader::STATE_FINISHED);
    EXPECT_EQ(loader_loadBuffer(loader, static_cast<int32_t>(scene.size()), scene.data(), 0), 0x1000Cu);
    EXPECT_EQ(loader_loadNamed(loader, "x.m3g", 0), 0x1000Cu);
    EXPECT_EQ(loader_getLoaderState(loader), CkvLoader::STATE_FINISHED);
    velmorhandle_Release(loader);
}

TEST_F(LoaderTest, FileEndingInsideARecordFails) {
    // The last section holds a record of 2 body bytes of which only 1 came.
    SceneFile f;
    f.Header();
    f.BeginSection(Compression::None);
    f.Add(10, Image2DBody(1, KV_IMAGE_LUMINANCE, 1, 1, {9}));
    f.BeginSection(Compression::None);
    f.AddRawPayload({10, 2, 0, 0, 0, 7});
    const Loaded loaded = LoadBuffer(f.Build());
    EXPECT_EQ(loaded.result, kResultReader10);
    EXPECT_TRUE(loaded.rootClasses.empty());
}

// A buffer load takes the host's file manager for the scene's external references
// before it reads anything; without an application there is no file manager, and
// the load answers out of memory with no roots and leaves nothing behind. With the
// application the same bytes load.
TEST_F(LoaderTest, BufferLoadWithoutAnApplicationIsOutOfMemory) {
    SceneFile f;
    f.Header();
    f.BeginSection(Compression::None);
    f.Add(10, Image2DBody(5, KV_IMAGE_LUMINANCE, 1, 1, {9}));
    const Bytes scene = f.Build();
    CApp* app = CApplet::m_pApp;
    CApplet::m_pApp = nullptr;
    SkvHandle* loader = NewLoader();
    EXPECT_EQ(loader_loadBuffer(loader, static_cast<int32_t>(scene.size()), scene.data(), 0), 0x10001u);
    EXPECT_EQ(loader_getLoaderState(loader), CkvLoader::STATE_FAILED);
    EXPECT_EQ(loader_getRootCount(loader, nullptr), 0);
    velmorhandle_Release(loader);
    CApplet::m_pApp = app;

    const Loaded loaded = LoadBuffer(scene);
    EXPECT_EQ(loaded.result, 0u);
    EXPECT_EQ(loaded.rootUserIds, std::vector<int32_t>{5});
}

TEST_F(LoaderTest, BudgetStepsChunkByChunk) {
    SceneFile f;
    f.Header();
    f.BeginSection(Compression::None);
    Bytes pixels(3000);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i);
    f.Add(10, Image2DBody(42, KV_IMAGE_LUMINANCE, 60, 50, pixels));
    const Bytes file = f.Build();
    const int chunks = static_cast<int>((file.size() + 1023) / 1024);
    ASSERT_GE(chunks, 3);
    SkvHandle* loader = NewLoader();
    // One read per call; the read that finds the end is the last call.
    for (int call = 0; call < chunks; ++call) {
        EXPECT_EQ(loader_loadBuffer(loader, static_cast<int32_t>(file.size()), file.data(), 1), 0u);
        EXPECT_EQ(loader_getLoaderState(loader), CkvLoader::STATE_LOADING) << "call " << call;
        EXPECT_EQ(loader_getRootCount(loader, nullptr), 0);
    }
    EXPECT_EQ(loader_loadBuffer(loader, 0, nullptr, 1), 0u);
    EXPECT_EQ(loader_getLoaderState(loader), CkvLoader::STATE_FINISHED);
    ASSERT_EQ(loader_getRootCount(loader, nullptr), 1);
    CkvImage2D* image = ImageOf(loader);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getUserID(), 42);
    EXPECT_EQ(Pixels(image), pixels);
    velmorhandle_Release(loader);
}

// Chunks of a stored section reach the records as they are cut: a record header
// cut after each of its bytes (and one starting or ending at the cut) reads as
// the whole header does.
TEST_F(LoaderTest, RecordHeadersCutAtAnyByte) {
    const auto build = [](uint32_t fillerWidth) {
        SceneFile f;
        f.Header();
        f.BeginSection(Compression::None);
        if (fillerWidth > 0) f.Add(10, Image2DBody(1, KV_IMAGE_LUMINANCE, fillerWidth, 1, Bytes(fillerWidth, 9)));
        f.Add(10, Image2DBody(2, KV_IMAGE_ALPHA, 1, 1, {7}));
        f.Add(10, Image2DBody(3, KV_IMAGE_ALPHA, 2, 1, {8, 9}));
        return f.Build();
    };
    // Where the stored section's records begin, and what a filler record of width 0 takes.
    const size_t records = build(0).size() - 4 - (5 + Image2DBody(2, KV_IMAGE_ALPHA, 1, 1, {7}).size()) -
                           (5 + Image2DBody(3, KV_IMAGE_ALPHA, 2, 1, {8, 9}).size());
    const size_t fillerBase = 5 + Image2DBody(1, KV_IMAGE_LUMINANCE, 0, 1, {}).size();
    for (size_t cut = 0; cut <= 5; ++cut) {
        SCOPED_TRACE(testing::Message() << "header cut after " << cut << " bytes");
        // The second record's header starts cut bytes before the first chunk ends.
        const size_t secondStart = 1024 - cut;
        ASSERT_GT(secondStart, records + fillerBase);
        const Bytes file = build(static_cast<uint32_t>(secondStart - records - fillerBase));
        ASSERT_GT(file.size(), 1024u);
        SkvHandle* loader = NewLoader();
        const int32_t n = static_cast<int32_t>(file.size());
        uint32_t result = loader_loadBuffer(loader, n, file.data(), 1);
        while (result == 0 && loader_getLoaderState(loader) == CkvLoader::STATE_LOADING)
            result = loader_loadBuffer(loader, n, file.data(), 1);
        EXPECT_EQ(result, 0u);
        EXPECT_EQ(loader_getLoaderState(loader), CkvLoader::STATE_FINISHED);
        Loaded chunked;
        Roots(loader, chunked);
        velmorhandle_Release(loader);
        EXPECT_EQ(chunked.rootUserIds, (std::vector<int32_t>{1, 2, 3}));
        EXPECT_EQ(LoadBuffer(file).rootUserIds, chunked.rootUserIds);
    }
}

TEST_F(LoaderTest, ExternalReferencesToPngAndScene) {
    // scene.m3g refers to a PNG in its folder; the PNG's Image2D takes the
    // reference's place, so the two images are the roots.
    WritePng(m_dir, "tex.png", SmallRgbPng());
    mkm3g::WriteWholeFile(m_dir.file("scene.m3g"), SceneWithReference("tex.png"));
    Loaded loaded = LoadNamed("scene.m3g");
    EXPECT_EQ(loaded.result, 0u);
    EXPECT_EQ(loaded.rootClasses, (std::vector<int32_t>{10, 10}));
    EXPECT_EQ(loaded.rootUserIds, (std::vector<int32_t>{0, 7}));

    // Two references, the later one loaded first; the second is a scene of its own.
    SceneFile inner;
    inner.Header();
    inner.BeginSection(Compression::None);
    inner.Add(10, Image2DBody(99, KV_IMAGE_LUMINANCE, 1, 1, {1}));
    mkm3g::WriteWholeFile(m_dir.file("inner.m3g"), inner.Build());
    SceneFile outer;
    outer.Header(true);
    outer.BeginSection(Compression::None);
    outer.AddXref("tex.png");
    outer.AddXref("inner.m3g");
    const Loaded both = LoadBuffer(outer.Build());
    EXPECT_EQ(both.result, 0u);
    EXPECT_EQ(both.rootUserIds, (std::vector<int32_t>{0, 99}));

    // A missing file, and a reference that gives no object.
    EXPECT_EQ(LoadBuffer(SceneWithReference("missing.png")).result, 0x10000u);
    SceneFile empty;
    empty.Header();
    mkm3g::WriteWholeFile(m_dir.file("empty.m3g"), empty.Build());
    EXPECT_EQ(LoadBuffer(SceneWithReference("empty.m3g")).result, kResultReader10);

    // A file that refers to itself, and a ring of two, end instead of nesting on.
    mkm3g::WriteWholeFile(m_dir.file("self.m3g"), SceneWithReference("self.m3g"));
    EXPECT_EQ(LoadNamed("self.m3g").result, kResultReader10);
    mkm3g::WriteWholeFile(m_dir.file("ring1.m3g"), SceneWithReference("ring2.m3g"));
    mkm3g::WriteWholeFile(m_dir.file("ring2.m3g"), SceneWithReference("ring1.m3g"));
    EXPECT_EQ(LoadNamed("ring1.m3g").result, kResultReader10);
}

TEST_F(LoaderTest, ReferencesStayInsideTheApplicationFolders) {
    TempDir outside;
    WritePng(outside, "secret.png", SmallRgbPng());
    const std::string climb = "../" + outside.path().substr(outside.path().rfind('/') + 1) + "/secret.png";
    for (const std::string& uri : {climb, outside.file("secret.png"), std::string("\\tex.png"),
                                   std::string("sub\\..\\..\\secret.png"), std::string("c:secret.png")})
        EXPECT_EQ(LoadBuffer(SceneWithReference(uri)).result, 0x10000u) << uri;

    // Either separator divides folders, relative to the referencing file.
    WritePng(m_dir, "tex.png", SmallRgbPng());
    ASSERT_EQ(::mkdir(m_dir.file("data").c_str(), 0700), 0);
    WritePng(m_dir, "data/tex.png", SmallRgbPng());
    mkm3g::WriteWholeFile(m_dir.file("data/scene.m3g"), SceneWithReference("tex.png"));
    EXPECT_EQ(LoadNamed("data/scene.m3g").result, 0u);
    mkm3g::WriteWholeFile(m_dir.file("data/up.m3g"), SceneWithReference("sub\\..\\tex.png"));
    EXPECT_EQ(LoadNamed("data/up.m3g").result, 0x10000u);
}

TEST_F(LoaderTest, ArchiveMembersLoadWithTheirReferences) {
    const Bytes png = ToBytes(WritePng(m_dir, "x.png", SmallRgbPng()));
    mkm3g::WriteWholeFile(m_dir.file("pack.vla"),
                          mkm3g::BuildArchive({{"Scene.M3G", SceneWithReference("tex.png")}, {"tex.png", png}}));
    const Loaded loaded = LoadNamed("vlmarc:pack.vla!scene.m3g");
    EXPECT_EQ(loaded.result, 0u);
    EXPECT_EQ(loaded.rootUserIds, (std::vector<int32_t>{0, 7}));
    EXPECT_EQ(LoadNamed("vlmarc:pack.vla!TEX.PNG").rootClasses, (std::vector<int32_t>{10}));
    EXPECT_EQ(LoadNamed("vlmarc:pack.vla").result, 259u);
    EXPECT_EQ(LoadNamed("vlmarc:pack.vla!absent").result, 0x1000Du);
    EXPECT_EQ(LoadNamed("vlmarc:nothere.vla!tex.png").result, 0x10000u);
}

class ArchiveTest : public LoaderFixture {
protected:
    SkvHandle* Open(const Bytes& archive, uint32_t* result) {
        mkm3g::WriteWholeFile(m_dir.file("a.vla"), archive);
        SkvHandle* handle = nullptr;
        EXPECT_EQ(velmor_createObject(100, &handle), 0u);
        *result = archive_openArchive(handle, "a.vla");
        return handle;
    }
    static Bytes Members() {
        return mkm3g::BuildArchive({{"One.bin", Bytes(3000, 7)}, {"two", Bytes{1, 2, 3}}});
    }
};

TEST_F(ArchiveTest, LookUpEnumerateAndReadPastTheEnd) {
    uint32_t result = 1;
    SkvHandle* archive = Open(Members(), &result);
    ASSERT_EQ(result, 0u);
    SkvHandle* member = nullptr;
    int32_t size = 0;
    ASSERT_EQ(archive_openArchiveMember(archive, "ONE.BIN", &size, &member), 0u);
    EXPECT_EQ(size, 3000);
    std::vector<uint8_t> buffer(5000);
    EXPECT_EQ(archivemember_read(member, buffer.data(), 5000), 3000u);
    EXPECT_EQ(buffer[2999], 7);
    EXPECT_EQ(archivemember_read(member, buffer.data(), 5000), 0u);
    EXPECT_EQ(archivemember_read(member, nullptr, 1), 0x1000Eu);
    velmorhandle_Release(member);
    ASSERT_EQ(archive_openArchiveMember(archive, "two", nullptr, &member), 0u);
    EXPECT_EQ(archivemember_read(member, buffer.data(), 2), 2u);
    EXPECT_EQ(archivemember_read(member, buffer.data(), 2), 1u);
    EXPECT_EQ(buffer[0], 3);
    velmorhandle_Release(member);
    EXPECT_EQ(archive_openArchiveMember(archive, "three", nullptr, &member), 0x1000Du);
    EXPECT_EQ(archive_openArchive(archive, "a.vla"), 0x1000Cu);

    archive_enumInit(archive);
    char* name = nullptr;
    ASSERT_EQ(archive_enumNext(archive, &size, &name), 1u);
    EXPECT_STREQ(name, "One.bin");
    vlmSystemFree(name);
    ASSERT_EQ(archive_enumNext(archive, &size, &name), 1u);
    EXPECT_EQ(size, 3);
    vlmSystemFree(name);
    EXPECT_EQ(archive_enumNext(archive, &size, &name), 0u);
    velmorhandle_Release(archive);
}

TEST_F(ArchiveTest, DamagedTablesAreRefused) {
    const Bytes good = Members();
    const uint32_t headerLength = good[13] | good[14] << 8;
    struct Case {
        const char* what;
        size_t at;
        int delta;
    } cases[] = {
        {"stored size one byte off", mkm3g::kArchiveFileSizeAt, 1},
        {"table checksum", mkm3g::kArchiveChecksumAt, 1},
        {"byte 12", 12, 1},
        {"identifier", 3, 1},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        b[c.at] = static_cast<uint8_t>(b[c.at] + c.delta);
        uint32_t result = 0;
        SkvHandle* archive = Open(b, &result);
        EXPECT_EQ(result, 0x1000Au) << c.what;
        velmorhandle_Release(archive);
    }
    // Lengths that reach past the table, or data past the file, with a checksum
    // that matches: refused rather than read beyond the block.
    auto patched = [&](size_t at, uint32_t value) {
        Bytes b = good;
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
        Bytes table(b.begin(), b.begin() + headerLength);
        std::memset(table.data() + mkm3g::kArchiveChecksumAt, 0, 4);
        const uint32_t sum = static_cast<uint32_t>(adler32(1, table.data(), static_cast<uInt>(table.size())));
        for (int i = 0; i < 4; ++i) b[mkm3g::kArchiveChecksumAt + i] = static_cast<uint8_t>(sum >> (8 * i));
        return b;
    };
    const std::vector<std::pair<const char*, Bytes>> bounded = {
        {"member count", patched(mkm3g::kArchiveCountAt, 1000)},
        {"entry length", patched(mkm3g::kArchiveEntriesAt, 0x7FFFFFF0u)},
        {"member size", patched(mkm3g::kArchiveEntriesAt + 8, 0x10000000u)},
    };
    for (const auto& c : bounded) {
        uint32_t result = 0;
        SkvHandle* archive = Open(c.second, &result);
        EXPECT_EQ(result, 0x1000Au) << c.first;
        velmorhandle_Release(archive);
    }
    uint32_t result = 0;
    Bytes header(good.begin(), good.begin() + 20);
    SkvHandle* archive = Open(header, &result);
    EXPECT_EQ(result, 0x1000Au);
    velmorhandle_Release(archive);
}

// A load that stops at an object record keeps what the record's reading said: its
// own code, its type and table index, its class's note, and the file it was in,
// also when that file was an external reference. The load's result alone only
// says that a section's payload was refused.
TEST_F(LoaderTest, AFailedLoadKeepsTheRecordItRefused) {
    // An image of the given width under a texture, then a record of the given type.
    const auto scene = [](uint32_t width, uint8_t lastType) {
        SceneFile f;
        f.Header();
        f.BeginSection(Compression::ZLib);
        f.Add(10, Image2DBody(1, KV_IMAGE_LUMINANCE, width, 1, Bytes(width, 7)));
        f.Add(17, TextureBody(2, 2));
        if (lastType) f.Add(lastType, {});
        return f.Build();
    };
    mkm3g::WriteWholeFile(m_dir.file("wide.m3g"), scene(2048, 0));
    SceneFile outer;
    outer.Header(true);
    outer.BeginSection(Compression::None);
    outer.AddXref("wide.m3g");
    mkm3g::WriteWholeFile(m_dir.file("outer.m3g"), outer.Build());
    const std::string tooWide = "its image is 2048x1; a texture needs power-of-two sides of at most 1024";

    const struct {
        const char* name;
        Bytes buffer;  // empty: outer.m3g by name
        uint32_t result;
        SkvLoadFailure failure;
    } cases[] = {
        {"texture over the limit", scene(2048, 0), kResultReader8, {-1202, 17, 3, tooWide.c_str(), ""}},
        {"unlisted record type", scene(1024, 200), kResultReader8, {-1202, 200, 4, "", ""}},
        {"inside a reference", {}, kResultReader8, {-1202, 17, 3, tooWide.c_str(), "wide.m3g"}},
        {"a scene that loads", scene(1024, 0), 0u, {0, 0, 0, "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SkvHandle* loader = NewLoader();
        const uint32_t result =
            c.buffer.empty() ? loader_loadNamed(loader, "outer.m3g", 0)
                             : loader_loadBuffer(loader, static_cast<int32_t>(c.buffer.size()), c.buffer.data(), 0);
        EXPECT_EQ(result, c.result);
        SkvLoadFailure failure = {1, 1, 1, nullptr, nullptr};
        ASSERT_EQ(loader_getFailure(loader, &failure), 0u);
        EXPECT_EQ(failure.code, c.failure.code);
        EXPECT_EQ(failure.recordType, c.failure.recordType);
        EXPECT_EQ(failure.objectIndex, c.failure.objectIndex);
        ASSERT_NE(failure.note, nullptr);
        EXPECT_STREQ(failure.note, c.failure.note);
        ASSERT_NE(failure.file, nullptr);
        EXPECT_STREQ(failure.file, c.failure.file);
        velmorhandle_Release(loader);
    }
}

// Every cut and every flipped byte of a file with all the loader's parts ends in a
// result code: no crash, no leak (the counting hooks and the sanitizers watch).
TEST_F(LoaderTest, DamagedFixturesFailCleanly) {
    WritePng(m_dir, "tex.png", SmallRgbPng());
    SceneFile f;
    f.Header(true, "damage");
    f.BeginSection(Compression::None);
    f.AddXref("tex.png");
    f.BeginSection(Compression::ZLib);
    f.Add(10, Image2DBody(3, KV_IMAGE_RGB, 3, 2, Bytes(18, 5)));
    f.Add(10, Image2DBody(4, KV_IMAGE_RGBA, 2, 2, {0, 1, 1, 0}, Bytes(16, 9)));
    f.BeginSection(Compression::None);
    f.Add(10, Image2DBody(5, KV_IMAGE_ALPHA, 1, 1, {}, {}, true));
    const Bytes file = f.Build();
    ASSERT_EQ(LoadBuffer(file).result, 0u);
    const Bytes png = ToBytes(WritePng(m_dir, "p.png", SmallRgbPng()));
    for (const Bytes& fixture : {file, png}) {
        for (size_t n = 0; n < fixture.size(); ++n) {
            const Bytes cut(fixture.begin(), fixture.begin() + static_cast<long>(n));
            EXPECT_NE(LoadBuffer(cut).result, 0u) << "cut at " << n;
        }
        for (size_t i = 0; i < fixture.size(); ++i) {
            for (uint8_t flip : {0x01, 0x80, 0xFF}) {
                Bytes b = fixture;
                b[i] ^= flip;
                LoadBuffer(b);
            }
        }
    }
}

// A buffer loaded in one call reaches the reader whole, one loaded with a budget
// a chunk at a time: cut at any byte, a file ends the same way in both, with the
// same result, state and roots.
TEST_F(LoaderTest, CutsAnswerAlikeWholeAndChunked) {
    WritePng(m_dir, "tex.png", SmallRgbPng());
    Bytes noise(32 * 32);
    uint32_t x = 12345;
    for (uint8_t& b : noise) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 24);
    }
    SceneFile f;
    f.Header(true, "cuts");
    f.BeginSection(Compression::None);
    f.AddXref("tex.png");
    f.BeginSection(Compression::ZLib);
    f.Add(10, Image2DBody(3, KV_IMAGE_LUMINANCE, 32, 32, noise));
    f.Add(10, Image2DBody(4, KV_IMAGE_RGB, 3, 2, Bytes(18, 5)));
    f.BeginSection(Compression::None);
    f.Add(10, Image2DBody(5, KV_IMAGE_ALPHA, 1, 1, {7}));
    const Bytes file = f.Build();
    ASSERT_GT(file.size(), 1024u + 100u);  // the zlib section spans two chunks

    struct Outcome {
        uint32_t result;
        int32_t state;
        std::vector<int32_t> rootUserIds;
        bool operator==(const Outcome& o) const {
            return result == o.result && state == o.state && rootUserIds == o.rootUserIds;
        }
    };
    const auto load = [&](const Bytes& data, int32_t budget) {
        SkvHandle* loader = NewLoader();
        const int32_t n = static_cast<int32_t>(data.size());
        uint32_t result = loader_loadBuffer(loader, n, data.data(), budget);
        while (result == 0 && loader_getLoaderState(loader) == CkvLoader::STATE_LOADING)
            result = loader_loadBuffer(loader, n, data.data(), budget);
        Outcome o{result, loader_getLoaderState(loader), {}};
        Loaded roots;
        Roots(loader, roots);
        o.rootUserIds = roots.rootUserIds;
        velmorhandle_Release(loader);
        return o;
    };
    const Outcome whole = load(file, 0);
    EXPECT_EQ(whole.result, 0u);
    EXPECT_EQ(whole.rootUserIds, (std::vector<int32_t>{0, 3, 4, 5}));
    EXPECT_EQ(load(file, 1), whole);
    // Every cut in the framing at either end (identifier, header, reference, the
    // zlib section's lengths and checksum, the stored section) and around the end
    // of the first chunk, and every seventh byte of the payload between: each cut
    // is two whole loads, and the 32-bit lane under emulation runs out of address
    // space for its sanitizer's quarantine long before every byte is done.
    for (size_t n = 0; n < file.size(); ++n) {
        const bool framing = n < 160 || n + 160 > file.size() || (n + 48 > 1024 && n < 1024 + 48);
        if (!framing && n % 7 != 0) continue;
        const Bytes cut(file.begin(), file.begin() + static_cast<long>(n));
        const Outcome w = load(cut, 0);
        EXPECT_NE(w.result, 0u) << "cut at " << n;
        ASSERT_EQ(load(cut, 1), w) << "cut at " << n << ": result " << w.result;
    }
}

}  // namespace
