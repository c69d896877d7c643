// loader_seeds TARGET OUTDIR: the seed corpora of the Loader and archive targets,
// written with mkm3g and libpng: scene files with direct, palettised and mutable
// images and external references, PNG files of every colour type, and archives.
#include <string>
#include <vector>

#include "support/PngFixture.h"
#include "support/TempDir.h"
#include "tools/mkm3g/ArchiveWriter.h"
#include "tools/mkm3g/M3GWriter.h"

namespace {

using mkm3g::Bytes;
using mkm3g::Compression;

// Image formats of the scene file.
enum : uint8_t { kAlpha = 96, kLuminance = 97, kLuminanceAlpha = 98, kRGB = 99, kRGBA = 100 };

// Builds the body of one image object. Palette and pixel lengths are written in bytes ahead of
// their data; a mutable image ends after its height and carries neither.
Bytes Image2D(int32_t id, uint8_t format, uint32_t w, uint32_t h, const Bytes& pixels, const Bytes& palette = {},
              bool isMutable = false) {
    mkm3g::BodyWriter b;
    b.Int32(id).UInt32(0).UInt32(0).Byte(format).Boolean(isMutable).UInt32(w).UInt32(h);
    if (!isMutable) b.UInt32(static_cast<uint32_t>(palette.size())).Raw(palette).UInt32(static_cast<uint32_t>(pixels.size())).Raw(pixels);
    return b.Take();
}

// A non-negative option becomes the trailing byte that the loader target takes off as its step
// budget; a negative one leaves the file as it is. The file is passed by value, so the caller's
// bytes don't grow.
void Write(const std::string& dir, const std::string& name, Bytes file, int option) {
    if (option >= 0) file.push_back(static_cast<uint8_t>(option));
    mkm3g::WriteWholeFile(dir + "/" + name, file);
}

Bytes Png(const TempDir& tmp, int colorType, int depth, bool key, bool interlace) {
    PngImage p;
    p.width = 5;
    p.height = 3;
    p.bitDepth = depth;
    p.colorType = colorType;
    p.interlace = interlace;
    const int channels = colorType == PNG_COLOR_TYPE_RGB ? 3 : colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
    // Rows are padded to whole bytes: 5 grey pixels of 1 bit take 1 byte, of 4 bits 20 bits and so
    // 3 bytes, and 16-bit RGB takes 30.
    const size_t rowBytes = (static_cast<size_t>(p.width) * channels * depth + 7) / 8;
    for (size_t i = 0; i < rowBytes * p.height; ++i) p.rows.push_back(static_cast<uint8_t>(i * 37));
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // One entry for every value the depth can hold, so any index in the patterned rows has a
        // colour.
        for (int i = 0; i < (1 << depth); ++i)
            p.palette.push_back({static_cast<png_byte>(i), static_cast<png_byte>(i * 3), static_cast<png_byte>(i * 7)});
        // Only entries 0 and 1 get an alpha, clear and half; PNG treats entries past the list as
        // opaque.
        if (key) p.transAlpha = {0, 128};
    } else if (key) {
        // Callers must not ask for a key with an alpha colour type, where PNG forbids transparency
        // data.
        p.hasTransColor = true;
    }
    const std::string s = WritePng(tmp, "seed.png", p);
    return Bytes(s.begin(), s.end());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string target = argv[1];
    const std::string dir = argv[2];
    TempDir tmp;
    // Order matters, as entries are picked by index below: 0 is 1-bit grey, 5 is keyed 8-bit RGB,
    // 7 is the keyed 4-bit palette. Add new ones at the end.
    std::vector<Bytes> pngs;
    for (int depth : {1, 2, 4, 8}) pngs.push_back(Png(tmp, PNG_COLOR_TYPE_GRAY, depth, depth == 4, false));
    pngs.push_back(Png(tmp, PNG_COLOR_TYPE_GRAY, 16, true, false));
    pngs.push_back(Png(tmp, PNG_COLOR_TYPE_RGB, 8, true, false));
    pngs.push_back(Png(tmp, PNG_COLOR_TYPE_RGB, 16, false, true));
    pngs.push_back(Png(tmp, PNG_COLOR_TYPE_PALETTE, 4, true, false));
    pngs.push_back(Png(tmp, PNG_COLOR_TYPE_PALETTE, 8, false, false));
    pngs.push_back(Png(tmp, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false));
    pngs.push_back(Png(tmp, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true));

    mkm3g::SceneFile images;
    images.Header(false, "images", Compression::ZLib);
    images.BeginSection(Compression::ZLib);
    images.Add(10, Image2D(1, kRGB, 3, 2, Bytes(18, 9)));
    // With a palette, each pixel is a one-byte index: four indices for 2 x 2, and 16 palette bytes
    // make four RGBA colours.
    images.Add(10, Image2D(2, kRGBA, 2, 2, {0, 1, 1, 0}, Bytes(16, 200)));
    images.BeginSection(Compression::None);
    images.Add(10, Image2D(3, kAlpha, 4, 4, {}, {}, true));
    images.Add(10, Image2D(4, kLuminance, 130, 3, Bytes(390, 1)));
    mkm3g::SceneFile refs(mkm3g::Identifier::Engine);
    // The flag is true for the scenes that add external references and false for the one that has
    // none.
    refs.Header(true, "refs");
    refs.BeginSection(Compression::None);
    refs.AddXref("tex.png");
    refs.AddXref("sub/scene.m3g");
    refs.BeginSection(Compression::None);
    refs.Add(10, Image2D(5, kLuminanceAlpha, 1, 1, {7, 8}));

    if (target == "fuzz_loader_png") {
        // Budgets cycle through 0, 1 and 2, so png7 gets 1.
        for (size_t i = 0; i < pngs.size(); ++i) Write(dir, "png" + std::to_string(i), pngs[i], static_cast<int>(i % 3));
    } else if (target == "fuzz_loader_scene") {
        Write(dir, "images", images.Build(), 0);
        Write(dir, "images-budget", images.Build(), 1);
        Write(dir, "refs", refs.Build(), 0);
        Write(dir, "png", pngs[5], 2);
    } else if (target == "fuzz_archive") {
        // The archive target reads its whole input as the archive, so no option byte is added.
        Write(dir, "archive", mkm3g::BuildArchive({{"scene.m3g", images.Build()}, {"Tex.PNG", pngs[7]}}), -1);
        // The scene comes first because the target loads only the first named member. Its tex.png
        // reference has a member of that name here; sub/scene.m3g has none.
        Write(dir, "refs", mkm3g::BuildArchive({{"refs.m3g", refs.Build()}, {"tex.png", pngs[0]}, {"empty", {}}}), -1);
        // A member that refers to itself.
        mkm3g::SceneFile self;
        self.Header(true, "self");
        self.BeginSection(Compression::None);
        self.AddXref("self.m3g");
        Write(dir, "self", mkm3g::BuildArchive({{"self.m3g", self.Build()}}), -1);
    } else {
        return 2;
    }
    return 0;
}
