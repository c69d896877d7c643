// The service URL game-host writes into the data folder's properties.dat: first
// in the file, the other lines kept, and a kill during the rewrite leaves the
// old file or the new one.
#include "host/CHostProperties.h"

#include "support/KillLoop.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

TEST(HostProperties, ServiceUrlComesFirstAndTheRestStays) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteServiceUrl(dir.path(), "http://127.0.0.1:1/netkav/", error)) << error;
    EXPECT_EQ(TempDir::read(dir.file("properties.dat")), "BASEURL=http://127.0.0.1:1/netkav/\n");
    dir.write("properties.dat", "# note\nBASEURL: http://old/\nKav-Test-Localisation=true\nBASEURLX=kept\n");
    ASSERT_TRUE(WriteServiceUrl(dir.path(), "http://new/", error)) << error;
    EXPECT_EQ(TempDir::read(dir.file("properties.dat")),
              "BASEURL=http://new/\n# note\nKav-Test-Localisation=true\nBASEURLX=kept\n");
    EXPECT_TRUE(TempDir::read(dir.file("properties.dat.part")).empty());

    EXPECT_FALSE(WriteServiceUrl(dir.file("missing"), "http://x/", error));
    EXPECT_NE(error.find("properties.dat"), std::string::npos);
}

TEST(HostProperties, KilledRewriteLeavesOneWholeFile) {
    TempDir dir;
    // Many other lines, so that a rewrite takes long enough for kills to land in it.
    std::string rest;
    for (int i = 0; rest.size() < 96 * 1024; ++i) rest += "Kav-Line-" + std::to_string(i) + "=some value\n";
    dir.write("properties.dat", rest);
    const std::string urlA = "http://127.0.0.1:1111/netkav/";
    const std::string urlB = "http://127.0.0.1:2222/netkav/";
    const std::string withA = "BASEURL=" + urlA + "\n" + rest;
    const std::string withB = "BASEURL=" + urlB + "\n" + rest;
    std::string error;
    ASSERT_TRUE(WriteServiceUrl(dir.path(), urlA, error)) << error;

    int sawA = 0, sawB = 0;
    KillDuringRewrites([&](int n) {
        std::string ignored;
        WriteServiceUrl(dir.path(), n % 2 ? urlB : urlA, ignored);
    },
                       [&](int run) {
                           const std::string now = TempDir::read(dir.file("properties.dat"));
                           ASSERT_TRUE(now == withA || now == withB) << "run " << run << ": " << now.size() << " bytes";
                           (now == withA ? sawA : sawB)++;
                       });
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
}
