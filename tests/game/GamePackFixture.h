#pragma once
// A bare application over a pack the test writes with mkpack's builder (tuning
// files, sounds, texts), read by the application's resource manager, and the
// data folder in a temporary folder. StartGameContext starts the engine wrapper,
// which makes the game context and with it the game-play manager, as the module
// does; the manager then loads the game-play file from the data folder.
#include "engine3d/host/CVelmor.h"
#include "game/data/ConfigReader.h"
#include "game/data/HKHelper.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CResourceManager.h"
#include "support/PackFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace game_pack {

inline std::string Hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

inline std::string Id(unsigned id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", id);
    return text;
}

// A data record of the bytes (a tuning file, a script); no bytes make a file of
// one pair no reader asks for.
inline std::string Data(unsigned id, const std::string& bytes) {
    return "resource " + Id(id) + " CBinary hex=" + Hex(bytes.empty() ? "NOTHING = 0" : bytes) + "\n";
}

// A raw sound that never finishes, as nothing mixes in these tests.
inline std::string Sound(unsigned id) { return "resource " + Id(id) + " audio/basic hex=" + std::string(512, '1') + "\n"; }

// The English texts of the ids, in the locale the manager starts with.
inline std::string Texts(const std::vector<std::pair<unsigned, std::string>>& texts) {
    std::string manifest = "aggregate 0x0001 CAggregateResource\n";
    for (const auto& t : texts) manifest += "member " + Id(t.first) + " text/plain str=\"" + t.second + "\"\n";
    return manifest + "end\nlocale en English 0x0001\n";
}

// The main configuration with every unlock threshold (table order, 16 values)
// and whatever else the test adds.
inline std::string MainConfig(const std::vector<int>& thresholds, const std::string& more = "") {
    static const char* const kLocations[] = {"AMERICAN_MIDWEST", "NORTHERN_EUROPE", "WESTERN_RUSSIA", "MEXICO"};
    static const char kLevels[] = {'R', 'S', 'V', 'M'};
    std::string text;
    for (size_t i = 0; i < thresholds.size() && i < 16; ++i)
        text += std::string("POINTS_TO_UNLOCK_") + kLocations[i / 4] + "_" + kLevels[i % 4] + " = " +
                std::to_string(thresholds[i]) + "\n";
    return Data(ConfigReader::kMainConfigResourceId, text + more);
}

}  // namespace game_pack

class GamePackFixture : public PackFixture {
protected:
    void TearDown() override {
        StopGameContext();
        ClosePack();
        PackFixture::TearDown();
    }

    void OpenPack(const std::string& manifest) {
        ClosePack();
        ASSERT_EQ(m_reader.Open(MakePack(manifest).c_str()), 1);
        ASSERT_EQ(m_manager.Init(m_reader, 500, 33, 1), 1);
        m_pApp->m_pResourceManager = &m_manager;
        m_open = true;
    }

    void ClosePack() {
        if (!m_open) return;
        m_pApp->m_pResourceManager = nullptr;
        m_manager.Destroy();
        m_reader.Close();
        m_open = false;
    }

    // The game context, which has loaded the game-play file of the data folder.
    HKHelper* StartGameContext() {
        StopGameContext();
        m_velmor = CVelmor::GetInstance();
        return HKHelper::GetInstance();
    }

    // Deletes the game context (without saving, as the application saves first).
    void StopGameContext() {
        delete m_velmor;
        m_velmor = nullptr;
    }

    std::string DataFile(const std::string& name) const { return m_dir.file(name); }

    CBigFileReader m_reader;
    CResourceManager_v1 m_manager;
    CVelmor* m_velmor = nullptr;
    bool m_open = false;
};
