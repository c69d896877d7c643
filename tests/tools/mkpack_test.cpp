// The pack writer's format and its manifest errors.
#include "support/PngFixture.h"
#include "support/TempDir.h"
#include "tools/mkpack/ImageCheck.h"
#include "tools/mkpack/PackBuilder.h"
#include "tools/mkpack/PackLister.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Takes ints so that character literals and numbers can stand in one list; each is cut to its low
// byte.
std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> v;
    for (int b : list) v.push_back(static_cast<uint8_t>(b));
    return v;
}

// The offsets follow from the sizes: the header takes 32 bytes, one 4-byte id ends at 36, two
// 8-byte info records (the resource and the closing one) end at 52, and 4 header bytes with 2 of
// data end at 58. "metadata off" matters, since the metadata would otherwise be a second resource
// and move everything.
TEST(MkpackTest, WritesTheExactLayout) {
    mkpack::BuildResult r;
    ASSERT_TRUE(mkpack::BuildPack("metadata off\nresource 0x03000003 CBinary str=\"ab\"\n", "", r)) << r.error;
    const std::vector<uint8_t> expected = Bytes({
        'R', 'P', 'A', 'K', 1, 0, 0, 0,       // tag, version, directory flags (sorted)
        32, 0, 0, 0, 1, 0, 0, 0,              // id table at 32, one entry
        36, 0, 0, 0, 1, 0, 0, 0,              // info table at 36, one resource
        58, 0, 0, 0, 0, 0, 0, 0,              // file size, reserved
        3, 0, 0, 0,                           // id 3 (the low 15 bits of the handle)
        0x59, 0x86, 0x4F, 0x37, 52, 0, 0, 0,  // CBinary's key, record at 52
        0, 0, 0, 0, 58, 0, 0, 0,              // the closing record: end of the last resource
        4, 0, 0, 0, 'a', 'b',                 // header size 4, flags, then the data
    });
    // The whole vector is compared, so a stray byte at the end fails as well.
    EXPECT_EQ(r.pack, expected);
}

// Ids 1, 2 and 9 leave one gap and so give two runs. Each run record holds its first id, its
// length and the index of its first info record, which is why the run at 9 starts at index 2.
TEST(MkpackTest, RangeDirectoryAndCompressedRecord) {
    mkpack::BuildResult r;
    ASSERT_TRUE(mkpack::BuildPack(R"(
        directory ranges
        metadata off
        resource 1 CBinary zlib header=6 str="aaaaaaaaaaaaaaaaaaaaaaaa"
        resource 2 CBinary str="b"
        resource 9 CBinary str="c"
    )", "", r)) << r.error;
    const std::vector<uint8_t>& p = r.pack;
    // The directory flag, which is zero in the sorted layout above.
    EXPECT_EQ(p[6], 0x80);
    EXPECT_EQ(p[12], 2);  // two runs: 1-2 and 9
    // {first 1, 2 ids, index 0}, {first 9, 1 id, index 2}
    EXPECT_EQ(std::vector<uint8_t>(p.begin() + 32, p.begin() + 48),
              Bytes({1, 0, 0, 0, 2, 0, 0, 0, 9, 0, 0, 0, 1, 0, 2, 0}));
    // The two 8-byte run records end at 48, where the info table starts. A record's offset comes
    // after its 4-byte key, and its low 16 bits are enough for a pack this small.
    const uint32_t rec = p[48 + 4] | (p[48 + 5] << 8);
    // The record starts with its header size, 6 as asked for by header=6, and its flags at byte 2
    // mark it as compressed. The data therefore starts at byte 6, with the size of the 24 letters.
    EXPECT_EQ(p[rec], 6);
    EXPECT_EQ(p[rec + 2], 0x80);
    EXPECT_EQ(p[rec + 6], 24);  // the inflated size, after the two extra header bytes
}

// Four resources come from three statements and the metadata, which is not switched off here. The
// members count inside their aggregate, and the locale and the alias add no directory entry.
TEST(MkpackTest, ListingShowsEveryPart) {
    mkpack::BuildResult r;
    ASSERT_TRUE(mkpack::BuildPack(R"(
        resource 0x03000347 text/plain zlib str="a=b"
        keyset 0x05000001 0x21FF0001
        aggregate 2 CAggregateResource consecutive
        member 7 text/plain str="x"
        member 8 text/plain str="y"
        end
        locale en English 2
        alias 0x03000347
    )", "", r)) << r.error;
    std::ostringstream out;
    std::string err;
    ASSERT_TRUE(mkpack::ListPack(r.pack, out, err)) << err;
    const std::string text = out.str();
    // The two sizes are counted differently: "zlib 3" is the plain length of "a=b", while the 5 of
    // member 8 is its 4-byte header and the one letter "y".
    for (const char* needle : {"directory: sorted, 4 entries; 4 resources", "0x0347  0xF686AADC  text",
                               "zlib 3", "keyset", "aggregate: 2 members, consecutive ids",
                               "member 0x0008  0xF686AADC  text  5", "en \"English\" -> 0x00000002",
                               "0: 0x03000347"})
        EXPECT_NE(text.find(needle), std::string::npos) << needle << "\n" << text;

    // A damaged copy is reported, not read beyond its end.
    std::vector<uint8_t> cut(r.pack.begin(), r.pack.end() - 5);
    // Five bytes short, the header and tables are whole but the data ends early. At 40 bytes the
    // cut falls inside the id table, which starts at 32 and needs 16 bytes for four ids.
    std::ostringstream out2;
    EXPECT_FALSE(mkpack::ListPack(cut, out2, err));
    cut.resize(40);
    EXPECT_FALSE(mkpack::ListPack(cut, out2, err));
}

TEST(MkpackTest, ManifestErrorsNameTheirLine) {
    TempDir dir;
    // More than 65535 bytes, so the member packed after it starts at an offset that 16 bits cannot
    // hold.
    dir.write("big.bin", std::string(70000, 'z'));
    const struct {
        const char* manifest;
        const char* error;
    } cases[] = {
        {"resource 1 CBinary str=a\nfrobnicate\n", "line 2: unknown statement"},
        {"resource 1 CBinary str=a\nresource 0x03000001 CBinary str=b\n", "line 2: id 1 already used on line 1"},
        {"resource 257 CBinary str=a\n", "line 1: id 257 holds the metadata"},
        {"resource 1 CBinary\n", "line 1: give exactly one of"},
        {"resource 1 CBinary str=a hex=00\n", "line 1: give exactly one of"},
        {"resource 1 CBinary hex=0\n", "line 1: odd number of hex digits"},
        {"resource 1 CBinary file=missing.bin\n", "line 1: cannot read"},
        {"resource 0x20000001 CBinary str=a\n", "line 1: handle 0x20000001 has bits 29-31 set"},
        {"resource 1 text/plian str=a\n", "line 1: unknown MIME name 'text/plian'"},
        {"aggregate 2 CAggregateResource\nmember 1 CBinry str=a\nend\n", "line 2: unknown MIME name 'CBinry'"},
        {"resource 1 CBinary header=3 str=a\n", "line 1: header size"},
        {"resource 1 CBinary shiny str=a\n", "line 1: unknown option shiny"},
        {"member 1 CBinary str=a\n", "line 1: member outside an aggregate"},
        {"aggregate 2 CBinary\nmember 1 CBinary zlib str=a\nend\n", "line 2: members are never compressed"},
        {"aggregate 2 CBinary consecutive\nmember 1 CBinary str=a\nmember 3 CBinary str=b\nend\n",
         "line 3: consecutive aggregate"},
        {"aggregate 2 CBinary off16\nmember 1 CBinary file=big.bin\nmember 2 CBinary str=b\nend\n",
         "does not fit 16 bits"},
        {"aggregate 2 CBinary\nmember 1 CBinary str=a\n", "aggregate without end"},
        {"aggregate 2 CBinary\nresource 1 CBinary str=a\n", "line 2: only member and end"},
        {"locale en English 7\n", "line 1: locale names no aggregate"},
        {"directory sorted\nrange 1 1 0\n", "range records need the ranges directory"},
        {"resource 1 CBinary str=\"open\n", "line 1: unterminated quote"},
        {"locale-sizes 2 8\naggregate 1 CBinary\nend\nlocale eng English 1\n", "locale code does not fit"},
    };
    for (const auto& c : cases) {
        // A new result for each case, so no text or bytes from the case before can satisfy the
        // checks.
        mkpack::BuildResult r;
        EXPECT_FALSE(mkpack::BuildPack(c.manifest, dir.path(), r)) << c.manifest;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.manifest << " gave: " << r.error;
        // A failed build hands back no partial pack.
        EXPECT_TRUE(r.pack.empty());
    }
    // Without off16 the wide aggregate switches to 32-bit offsets by itself.
    mkpack::BuildResult r;
    EXPECT_TRUE(mkpack::BuildPack("aggregate 2 CBinary\nmember 1 CBinary file=big.bin\nmember 2 CBinary str=b\nend\n",
                                  dir.path(), r))
        << r.error;
}

// An included file's statements stand in place of its include line (also inside an
// aggregate), and the build depends on it; nocomments packs a file without its
// comment lines.
TEST(MkpackTest, IncludesAndCommentFreeFiles) {
    TempDir dir;
    // The comment and the blank line must not count as members: one member in the manifest and two
    // from here make the three expected below.
    dir.write("texts.txt", "# the texts\nmember 0x21FF0105 text/plain str=\"five\"\n\nmember 0x21FF0107 text/plain str=\"seven\"\n");
    // A line is dropped when its first character after any blanks is #, so the indented one and
    // the bare # go. The # inside the quotes stays, and the last line still ends without a
    // newline.
    dir.write("tuning.cfg", "# what it tunes\nA = 1\n  # indented\nB = \"#2\"\n#\nC = 3");
    mkpack::BuildResult r;
    ASSERT_TRUE(mkpack::BuildPack("metadata off\naggregate 2 CAggregateResource\nmember 1 text/plain str=\"one\"\n"
                                  "include texts.txt\nend\n",
                                  dir.path(), r))
        << r.error;
    std::ostringstream listing;
    std::string err;
    ASSERT_TRUE(mkpack::ListPack(r.pack, listing, err)) << err;
    // Member 0x0105 is listed with 8 bytes: 4 of header and the 4 letters of "five".
    for (const char* needle : {"aggregate: 3 members", "member 0x0105  0xF686AADC  text  8", "member 0x0107"})
        EXPECT_NE(listing.str().find(needle), std::string::npos) << needle << "\n" << listing.str();
    // The manifest was passed as text, not as a file, so the included file is the only input.
    EXPECT_EQ(r.inputs, std::vector<std::string>{dir.file("texts.txt")});

    ASSERT_TRUE(mkpack::BuildPack("metadata off\nresource 3 CBinary nocomments file=tuning.cfg\n", dir.path(), r))
        << r.error;
    const std::string kept = "A = 1\nB = \"#2\"\nC = 3";
    // Keeps the step back from the end within the vector, for the comparison that follows.
    ASSERT_GT(r.pack.size(), kept.size());
    // With the metadata off, the single resource's data is the last thing in the pack, so it can
    // be read from the end.
    EXPECT_EQ(std::string(r.pack.end() - static_cast<long>(kept.size()), r.pack.end()), kept);

    dir.write("bad.txt", "member 1 text/plain str=a\n\nmember 2 text/plian str=b\n");
    // Includes itself without end; the limit on depth is what stops it.
    dir.write("self.txt", "include self.txt\n");
    const struct {
        const char* manifest;
        std::string error;
    } cases[] = {
        {"resource 1 CBinary str=a\naggregate 2 CBinary\ninclude bad.txt\nend\n",
         "line 3: " + dir.file("bad.txt") + ": line 3: unknown MIME name 'text/plian'"},
        {"include missing.txt\n", "line 1: cannot read " + dir.file("missing.txt")},
        {"include self.txt\n", "more than 8 deep"},
        {"include\n", "line 1: usage: include FILE"},
        {"resource 1 CBinary nocomments str=a\n", "line 1: nocomments needs file="},
    };
    // r is used again from case to case, so only the error is looked at here, not the pack.
    for (const auto& c : cases) {
        EXPECT_FALSE(mkpack::BuildPack(c.manifest, dir.path(), r)) << c.manifest;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.manifest << " gave: " << r.error;
    }
}

// The images of a manifest go through the module's own PNG decoder as the pack is
// written: what it refuses stops the pack with the line, the file and the reason.
TEST(MkpackTest, RefusesImagesTheModuleCannotDecode) {
    TempDir dir;
    const auto image = [](int depth, int colorType) { return UniformPng(4, 3, depth, colorType); };
    // Each of these differs from an accepted image in one property, so the refusal can come only
    // from that property.
    PngImage interlaced = image(8, PNG_COLOR_TYPE_RGB);
    interlaced.interlace = true;
    PngImage partlyTransparent = image(8, PNG_COLOR_TYPE_PALETTE);
    partlyTransparent.transAlpha = {255, 128, 0};
    PngImage keyed = image(8, PNG_COLOR_TYPE_RGB);
    keyed.hasTransColor = true;
    keyed.transColor.red = 0x40;
    const struct {
        const char* name;
        PngImage png;
        // The first two refusals must cover every device. The last two stop at "on ", which leaves
        // open which devices the message goes on to name.
        const char* why;  // null: decoded on every device
    } cases[] = {
        {"rgb.png", image(8, PNG_COLOR_TYPE_RGB), nullptr},
        {"rgba.png", image(8, PNG_COLOR_TYPE_RGB_ALPHA), nullptr},
        {"palette.png", image(8, PNG_COLOR_TYPE_PALETTE), nullptr},
        {"grey2.png", image(2, PNG_COLOR_TYPE_GRAY), nullptr},
        {"deep.png", image(16, PNG_COLOR_TYPE_RGB), "(16-bit samples) on every device"},
        {"interlaced.png", interlaced, "(interlaced) on every device"},
        {"translucent.png", partlyTransparent, "(a palette with partly transparent entries) on "},
        {"keyed.png", keyed, "(an RGB image with a transparent colour) on "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(WritePng(dir, c.name, c.png).empty());
        const std::string manifest = std::string("resource 1 CBinary str=a\nresource 2 image/png file=") + c.name + "\n";
        mkpack::BuildResult r;
        // The checker is an argument of its own: with CheckImage each image is tried as the pack
        // is written, and the call at the end of the loop leaves it out.
        const bool built = mkpack::BuildPack(manifest, dir.path(), r, &mkpack::CheckImage);
        if (!c.why) {
            EXPECT_TRUE(built) << r.error;
            std::ostringstream listing;
            std::string err;
            EXPECT_TRUE(mkpack::ListPack(r.pack, listing, err)) << err;
            // An accepted image must also be listed under the image/png key, not just let the
            // build succeed.
            EXPECT_NE(listing.str().find("0xB7178678  image/png"), std::string::npos) << listing.str();
            continue;
        }
        EXPECT_FALSE(built);
        // Position 0: the message must begin with the line and the file, with nothing before them.
        EXPECT_EQ(r.error.find("line 2: " + dir.file(c.name) + ": the module's PNG decoder refuses it "), 0u) << r.error;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
        // The same bytes under another key, or without the checker, are packed as they are.
        EXPECT_TRUE(mkpack::BuildPack(manifest, dir.path(), r)) << r.error;
    }
    // The game pack's images pass.
    mkpack::BuildResult demo;
    // Goes in by the manifest's path instead of its text, with the same checker as the cases
    // above.
    EXPECT_TRUE(mkpack::BuildPackFromFile(DEMO_MANIFEST, demo, &mkpack::CheckImage)) << demo.error;
}

}  // namespace
