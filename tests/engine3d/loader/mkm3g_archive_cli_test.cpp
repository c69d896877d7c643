/*
 * Runs the mkm3g program on archives: it packs two small files, compares the result byte for byte
 * with what BuildArchive makes of the same members, then lists the archive intact and with one bit
 * flipped. A member argument without an equals sign has to end with status 2.
 */
#include <gtest/gtest.h>

#include <string>

#include "Mkm3gCli.h"
#include "support/TempDir.h"
#include "tools/mkm3g/ArchiveWriter.h"

namespace {

TEST(Mkm3gArchive, WritesAndListsMembers) {
    TempDir dir;
    dir.write("a.m3g", std::string(3000, 'a'));
    dir.write("b.png", "png");
    int status = -1;
    std::string out = RunMkm3g("--archive " + dir.file("x.vla") + " Scene.m3g=" + dir.file("a.m3g") +
                                   " tex.png=" + dir.file("b.png"),
                               status);
    ASSERT_EQ(status, 0) << out;
    const std::string bytes = TempDir::read(dir.file("x.vla"));
    const mkm3g::Bytes built = mkm3g::BuildArchive(
        {{"Scene.m3g", mkm3g::Bytes(3000, 'a')}, {"tex.png", mkm3g::Bytes{'p', 'n', 'g'}}});
    EXPECT_EQ(bytes, std::string(built.begin(), built.end()));

    out = RunMkm3g("--list " + dir.file("x.vla"), status);
    EXPECT_EQ(status, 0) << out;
    char hash[16];
    // The name is hashed in another letter case than the stored one, so the match holds only while
    // the hash ignores case.
    std::snprintf(hash, sizeof hash, "0x%08X", mkm3g::ArchiveNameHash("scene.M3G"));
    EXPECT_NE(out.find(std::string("member 0: Scene.m3g, size 3000, offset 87, hash ") + hash), std::string::npos)
        << out;
    // Members lie back to back: 87 + 3000 = 3087, with no padding between them.
    EXPECT_NE(out.find("member 1: tex.png, size 3, offset 3087"), std::string::npos) << out;
    EXPECT_NE(out.find("end: 2 members, 3003 data bytes"), std::string::npos) << out;

    // A wrong table checksum is named.
    std::string bad = bytes;
    bad[40] ^= 1;
    out = RunMkm3g("--list " + dir.write("bad.vla", bad), status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("damaged at byte 29: table checksum"), std::string::npos) << out;

    out = RunMkm3g("--archive " + dir.file("y.vla") + " noequals", status);
    EXPECT_EQ(status, 2);
}

}  // namespace
