/*
 * Builds a small scene file in memory and checks what the mkm3g program's --list prints and
 * returns for it. An intact file must be listed section by section with status 0. Files with a
 * changed checksum, a cut end, an overstated size or plain text must give status 1 and a message
 * saying where reading stopped or why, and a call without arguments gives status 2.
 */
#include <gtest/gtest.h>

#include <string>

#include "Mkm3gCli.h"
#include "support/TempDir.h"
#include "tools/mkm3g/M3GWriter.h"

namespace {

mkm3g::Bytes Scene() {
    mkm3g::SceneFile f;
    f.Header(false, "cli");
    f.BeginSection(mkm3g::Compression::ZLib);
    f.Add(20, mkm3g::BodyWriter().Int32(4242).UInt32(0).Take());
    f.Add(14, mkm3g::BodyWriter().Int32(-5).Take());
    return f.Build();
}

TEST(Mkm3gList, SectionsAndRecords) {
    TempDir dir;
    const mkm3g::Bytes bytes = Scene();
    const std::string path = dir.write("scene.m3g", std::string(bytes.begin(), bytes.end()));
    int status = -1;
    const std::string out = RunMkm3g("--list " + path, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("identifier: standard"), std::string::npos) << out;
    EXPECT_NE(out.find("section 1 at"), std::string::npos) << out;
    EXPECT_NE(out.find("zlib"), std::string::npos) << out;
    EXPECT_NE(out.find("type 0 Header"), std::string::npos) << out;
    EXPECT_NE(out.find("total file size " + std::to_string(bytes.size())), std::string::npos) << out;
    // The Header takes object index 1, so the first added record is object 2. Its length 8 is the
    // user id and one more 32-bit value.
    EXPECT_NE(out.find("type 20 VertexArray, length 8, object 2, user id 4242"), std::string::npos) << out;
    EXPECT_NE(out.find("type 14 Mesh, length 4, object 3, user id -5"), std::string::npos) << out;
    // The Header counts as a record but not as an object: 3 records, 2 objects.
    EXPECT_NE(out.find("end: 2 sections, 3 records, 2 objects"), std::string::npos) << out;
}

TEST(Mkm3gList, SaysWhereAndWhyADamagedFileStops) {
    TempDir dir;
    mkm3g::Bytes bytes = Scene();
    // The section's checksum is its last four bytes, so this breaks the stored sum and not the
    // data; the damage is reported at size - 4.
    bytes.back() ^= 1;
    int status = -1;
    std::string out = RunMkm3g("--list " + dir.write("bad.m3g", std::string(bytes.begin(), bytes.end())), status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("damaged at byte " + std::to_string(bytes.size() - 4) + " (section 1): checksum"),
              std::string::npos)
        << out;

    bytes = Scene();
    bytes.resize(bytes.size() - 2);
    out = RunMkm3g("--list " + dir.write("short.m3g", std::string(bytes.begin(), bytes.end())), status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("runs past the end of the data"), std::string::npos) << out;

    // A header that promises more than the file holds: the Loader refuses it too.
    mkm3g::SceneFile promising;
    const mkm3g::Bytes whole = Scene();
    // Same records as Scene(), so the file comes out as long as `whole` while its header claims
    // ten bytes more. Both sections read well and the shortfall shows where section 2 would begin.
    promising.Header(false, "cli", mkm3g::Compression::None, static_cast<int64_t>(whole.size()) + 10);
    promising.BeginSection(mkm3g::Compression::ZLib);
    promising.Add(20, mkm3g::BodyWriter().Int32(4242).UInt32(0).Take());
    promising.Add(14, mkm3g::BodyWriter().Int32(-5).Take());
    bytes = promising.Build();
    out = RunMkm3g("--list " + dir.write("promise.m3g", std::string(bytes.begin(), bytes.end())), status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("damaged at byte " + std::to_string(bytes.size()) +
                       " (section 2): the file ends before the header's total file size " +
                       std::to_string(bytes.size() + 10)),
              std::string::npos)
        << out;

    out = RunMkm3g("--list " + dir.write("text.m3g", "hello, world"), status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("damaged at byte 0: not a scene-file identifier"), std::string::npos) << out;

    out = RunMkm3g("", status);
    EXPECT_EQ(status, 2);
}

}  // namespace
