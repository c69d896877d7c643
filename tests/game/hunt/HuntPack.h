#pragma once
// A pack a hunt test writes with mkpack's builder and opens for the length of the
// test: data resources from bytes, images of one colour, short raw sounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/OpenPack.h"
#include "support/PngFixture.h"
#include "support/TempDir.h"
#include "tools/mkpack/PackBuilder.h"

class HuntPack {
public:
    void Data(uint32_t id, const std::vector<uint8_t>& bytes) {
        const std::string name = Name("data", id);
        m_dir.write(name, std::string(bytes.begin(), bytes.end()));
        m_manifest += "resource " + Hex(id) + " CBinary stored file=" + name + "\n";
    }
    // A w x h image of one colour (0xAARRGGBB), decoded into a texture.
    void Image(uint32_t id, int w, int h, uint32_t argb) {
        PngImage png;
        png.width = w;
        png.height = h;
        png.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        for (int i = 0; i < w * h; ++i) {
            png.rows.push_back(static_cast<uint8_t>(argb >> 16));
            png.rows.push_back(static_cast<uint8_t>(argb >> 8));
            png.rows.push_back(static_cast<uint8_t>(argb));
            png.rows.push_back(static_cast<uint8_t>(argb >> 24));
        }
        const std::string name = Name("image", id) + ".png";
        WritePng(m_dir, name, png);
        const uint32_t pngId = 0x6000 + m_images++;
        char record[32];
        std::snprintf(record, sizeof record, "0E000000%02X%02X0000", pngId & 0xFF, (pngId >> 8) & 0xFF);
        m_manifest += "resource " + Hex(id) + " 0xE179F4BE stored hex=" + record + "\n";
        m_manifest += "resource " + Hex(pngId) + " 0xB7178678 stored file=" + name + "\n";
    }
    // 64 stereo frames of raw PCM: never finished, as nothing mixes in a test.
    void Sound(uint32_t id) {
        m_manifest += "resource " + Hex(id) + " audio/basic hex=" + std::string(512, '1') + "\n";
    }

    bool Open() {
        mkpack::BuildResult result;
        if (!mkpack::BuildPack(m_manifest, m_dir.path(), result)) {
            ADD_FAILURE() << result.error;
            return false;
        }
        const std::string path = m_dir.write("hunt.big", std::string(result.pack.begin(), result.pack.end()));
        m_pack = std::make_unique<OpenPack>(path);
        EXPECT_TRUE(m_pack->ok()) << m_pack->error();
        return m_pack->ok();
    }
    void Close() { m_pack.reset(); }

private:
    static std::string Hex(uint32_t v) {
        char b[16];
        std::snprintf(b, sizeof b, "0x%08X", v);
        return b;
    }
    static std::string Name(const char* kind, uint32_t id) { return std::string(kind) + Hex(id); }

    TempDir m_dir;
    std::string m_manifest;
    int m_images = 0;
    std::unique_ptr<OpenPack> m_pack;
};
