#pragma once
// A bare application (singleton table, storage folder in a temporary folder) for
// the resource tests, and helpers that write packs with mkpack's builder and
// patch their bytes to make damaged ones.
#include "platform/android/CFileMgr_Android.h"
#include "support/BareApp.h"
#include "support/TempDir.h"
#include "tools/mkpack/PackBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

class PackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::strncpy(CFileMgr_Android::sm_wcsResPath, m_dir.path().c_str(), CFileMgr_Android::kPathSize - 1);
        m_pApp = new BareApp();
        ASSERT_NE(m_pApp, nullptr);
        ASSERT_EQ(InstallBareApp(m_pApp), 1);
    }

    void TearDown() override {
        RemoveBareApp(m_pApp);
        CFileMgr_Android::sm_wcsResPath[0] = 0;
    }

    // Builds the manifest into the bytes of a pack; fails the test on a manifest fault.
    std::string Build(const std::string& manifest) {
        mkpack::BuildResult result;
        EXPECT_TRUE(mkpack::BuildPack(manifest, m_dir.path(), result)) << result.error;
        return std::string(result.pack.begin(), result.pack.end());
    }

    // Writes pack bytes into the temporary folder and returns the path.
    std::string Write(const std::string& bytes, const std::string& name = "tv7k.big") {
        return m_dir.write(name, bytes);
    }

    std::string MakePack(const std::string& manifest, const std::string& name = "tv7k.big") {
        return Write(Build(manifest), name);
    }

    static uint32_t U32(const std::string& b, size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
        return v;
    }
    static void PutU32(std::string& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    }
    static void PutU16(std::string& b, size_t at, uint32_t v) {
        b[at] = static_cast<char>(v);
        b[at + 1] = static_cast<char>(v >> 8);
    }
    // Header fields of a pack.
    static uint32_t InfoOffset(const std::string& b) { return U32(b, 16); }
    static uint32_t DirOffset(const std::string& b) { return U32(b, 8); }
    // Where the record of info index i starts.
    static uint32_t RecordAt(const std::string& b, int i) { return U32(b, InfoOffset(b) + 8 * i + 4); }

    TempDir m_dir;
    BareApp* m_pApp = nullptr;
};
