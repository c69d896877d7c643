#pragma once
// What the trip map's tests stand on: a 480 x 320 application (with the 2D
// renderer on a real GL context when asked), a pack (one the test writes with
// mkpack's builder, or the game's own), the platform's media player over a
// recording host with the effects switched on, the sound manager, the fonts, a
// data folder of its own and the game context with its game-play manager. The
// random generator is seeded, so a test sees the same groups every run.
#include "support/MediaFixture.h"
#include "support/OpenPack.h"
#include "support/Renderer2dFixture.h"
#include "support/TempDir.h"
#include "tools/mkpack/PackBuilder.h"

#include "engine3d/host/CVelmor.h"
#include "game/COptionsMgr.h"
#include "game/CRK_SoundManager.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/hunt/CGPSMapScreen.h"
#include "platform/android/CFileMgr_Android.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/resource/CRandGen.h"
#include "platform/resource/DataOutputStream.h"
#include "ui/CFontMgr.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace map_test {

// The data folder is the platform's from before anything reads the path.
class DataFolder {
public:
    DataFolder() { std::strncpy(CFileMgr_Android::sm_wcsResPath, dir.path().c_str(), CFileMgr_Android::kPathSize - 1); }
    ~DataFolder() { CFileMgr_Android::sm_wcsResPath[0] = 0; }
    TempDir dir;
};

struct MediaHost {
    MediaHost() { media_test::InstallHost(); }
    ~MediaHost() { media_test::RemoveHost(); }
};

inline std::string Hex32(uint32_t v) {
    char t[16];
    std::snprintf(t, sizeof t, "0x%08X", v);
    return t;
}

class MapStage {
public:
    typedef std::vector<std::pair<std::string, std::string>> Files;

    // With gl, the 2D renderer on a GL context; the pack is the file at packPath,
    // else the manifest's, whose file= names are the files given.
    MapStage(bool gl, const std::string& manifest, const Files& files = {}, const std::string& packPath = "") {
        if (gl) {
            m_renderer = std::make_unique<Renderer2dEnvironment>(480, 320);
            if (!m_renderer->ok()) {
                error = "no 2D renderer";
                return;
            }
        } else {
            m_app = std::make_unique<AppEnvironment>(480, 320);
        }
        std::string path = packPath;
        if (path.empty()) {
            for (const auto& f : files) folder.write(f.first, f.second);
            mkpack::BuildResult result;
            if (!mkpack::BuildPack(manifest, folder.path(), result)) {
                error = result.error;
                return;
            }
            path = folder.write("map.big", std::string(result.pack.begin(), result.pack.end()));
        }
        m_pack = std::make_unique<OpenPack>(path);
        if (!m_pack->ok()) {
            error = m_pack->error();
            return;
        }
        CRandGen::GetInstance()->Seed(38);
        options = COptionsMgr::GetInstance();
        options->Reset();
        options->SetEffects(1);
        player = ICMediaPlayer::GetInstance();
        player->SetSoundEnabled(1);
        sounds = new CRK_SoundManager();
        ForgetSounds();
        fonts = CFontMgr::GetInstance();
        velmor = CVelmor::GetInstance();
        if (!HKHelper::GetInstance()) error = "no game context";
    }

    ~MapStage() {
        delete velmor;
        delete fonts;
        if (player) player->Stop(0);
        delete sounds;
        m_pack.reset();
    }

    bool ok() const { return error.empty(); }
    GamePlayManager& manager() { return *HKHelper::GetGamePlayManager(); }
    CRK_GameDayData& day() { return manager().GetPlayerData().GetGameDayData(); }
    Renderer2dEnvironment& renderer() { return *m_renderer; }

    // A new trip at the location and weather with the animals of each kind
    // (deer, moose, antelopes, turkeys, bears, black bears, big horns).
    void StartTrip(int location, int weather, const std::vector<int>& counts, int groupMin, int groupMax) {
        GamePlayManager& m = manager();
        m.StartGame(GamePlayTypes::GAME_TYPE_HUNTING_TRIP, static_cast<GamePlayTypes::location_type_t>(location),
                    GamePlayTypes::DIFF_LEVEL_R);
        day().SetWeatherVariant(weather);
        day().GetAnimalsData().CleanUp();
        std::vector<int> c = counts;
        c.resize(7, 0);
        m.InitAnimals(c[0], c[1], c[2], c[3], c[4], c[5], c[6], 1);
        day().GetAnimalsData().SetGroupMinimum(groupMin);
        day().GetAnimalsData().SetGroupMaximum(groupMax);
    }

    // Whether the sound was started since the last call (its player instance
    // changed).
    bool Played(int sound) {
        const int32_t id = sounds->GetInstanceId(sound);
        const bool played = id != m_lastIds[sound];
        m_lastIds[sound] = id;
        return played;
    }
    void ForgetSounds() {
        for (int s = 0; s < CRK_SoundManager::SOUND_COUNT; ++s) m_lastIds[s] = sounds->GetInstanceId(s);
    }

    std::string error;
    MediaHost host;
    DataFolder data;
    TempDir folder;
    COptionsMgr* options = nullptr;
    ICMediaPlayer* player = nullptr;
    CRK_SoundManager* sounds = nullptr;
    CFontMgr* fonts = nullptr;
    CVelmor* velmor = nullptr;

private:
    std::unique_ptr<AppEnvironment> m_app;
    std::unique_ptr<Renderer2dEnvironment> m_renderer;
    std::unique_ptr<OpenPack> m_pack;
    int32_t m_lastIds[CRK_SoundManager::SOUND_COUNT] = {};
};

// The map's record, and a stream over it (the bytes must outlive the stream).
inline std::vector<unsigned char> Record(CGPSMapScreen& map) {
    DataOutputStream out;
    map.Serialize(out);
    return std::vector<unsigned char>(out.GetData().data(), out.GetData().data() + out.GetData().size());
}

}  // namespace map_test
