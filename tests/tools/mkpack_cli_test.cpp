// The mkpack program as a build runs it.
#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// streams is pasted after the arguments. By default stderr joins stdout, so error texts can be
// matched in output; " 2>/dev/null" leaves stdout alone.
RunResult Mkpack(const std::string& args, const char* streams = " 2>&1") {
    return Shell(std::string(MKPACK_PATH) + " " + args + streams);
}

TEST(MkpackCliTest, BuildsListsAndWritesDependencies) {
    TempDir dir;
    dir.write("props.txt", "a=b\n");
    const std::string manifest = dir.write("m.txt", "resource 0x03000347 text/plain zlib file=props.txt\n");
    const std::string pack = dir.file("out.big");
    const std::string dep = dir.file("out.d");
    RunResult r = Mkpack(manifest + " " + pack + " --depfile " + dep);
    ASSERT_EQ(r.status, 0) << r.output;
    // Both streams are captured here, so a successful build prints nothing at all.
    EXPECT_EQ(r.output, "");
    const std::string deps = TempDir::read(dep);
    // The dependency file is a make rule: the pack and a colon, then what it was built from, the
    // manifest itself included.
    EXPECT_NE(deps.find(pack + ":"), std::string::npos) << deps;
    EXPECT_NE(deps.find("props.txt"), std::string::npos) << deps;
    EXPECT_NE(deps.find("m.txt"), std::string::npos) << deps;

    r = Mkpack("--list " + pack);
    EXPECT_EQ(r.status, 0) << r.output;
    // The listing shows the low 15 bits of the handle, so 0x03000347 appears as 0x0347. The 4
    // after zlib is the size before compression: "a=b" and its newline.
    EXPECT_NE(r.output.find("0x0347  0xF686AADC  text"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("zlib 4"), std::string::npos) << r.output;
}

TEST(MkpackCliTest, Failures) {
    TempDir dir;
    const std::string bad = dir.write("bad.txt", "resource 1 CBinary str=a\nresource 1 CBinary str=b\n");
    const std::string out = dir.file("out.big");
    RunResult r = Mkpack(bad + " " + out);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("line 2: id 1 already used"), std::string::npos) << r.output;
    // read gives an empty string for an absent file as for an empty one, so this holds if no pack
    // bytes were left behind.
    EXPECT_EQ(TempDir::read(out), "");

    // Has the right tag but ends well short of the 32-byte header.
    const std::string cut = dir.write("cut.big", "RPAK\x01\0\0\0");
    r = Mkpack("--list " + cut);
    EXPECT_EQ(r.status, 1) << r.output;
    // Status 1 means the work failed, 2 that the command line was not understood.
    EXPECT_EQ(Mkpack("--list " + dir.file("absent.big")).status, 1);
    EXPECT_EQ(Mkpack("").status, 2);
    EXPECT_EQ(Mkpack("--bogus x").status, 2);
}

TEST(MkpackCliTest, HelpAndImageChecks) {
    // The usage goes to stdout with status 0 when asked for, to stderr with 2 otherwise.
    RunResult r = Mkpack("--help", " 2>/dev/null");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("usage: mkpack"), std::string::npos) << r.output;
    EXPECT_EQ(Mkpack("", " 2>/dev/null").output, "");

    TempDir dir;
    r = Mkpack("--check " + std::string(DEMO_PICTURE));
    EXPECT_EQ(r.status, 0) << r.output;
    // Compared whole, so one line per file is all that either stream may carry.
    EXPECT_EQ(r.output, std::string(DEMO_PICTURE) + ": ok\n");
    const std::string notPng = dir.write("not.png", "GIF89a");
    r = Mkpack("--check " + std::string(DEMO_PICTURE) + " " + notPng);
    // One refused file is enough for status 1, even with a good one before it.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(notPng + ": the module's PNG decoder refuses it (not a PNG image) on every device\n"),
              std::string::npos)
        << r.output;

    // In a manifest: the file, its line and the reason, and no pack.
    const std::string manifest = dir.write("m.txt", "resource 1 CBinary str=a\nresource 2 image/png file=not.png\n");
    // The first resource is fine, yet the second stops the whole pack. file= is looked up beside
    // the manifest, as the path in the message shows.
    const std::string out = dir.file("out.big");
    r = Mkpack(manifest + " " + out);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("line 2: " + dir.path() + "/not.png: the module's PNG decoder refuses it"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(TempDir::read(out), "");
}

}  // namespace
