#pragma once
// What the game scene's tests stand on: a 480 x 320 application with the 2D
// renderer on a real GL context, the game's own pack, the platform's media player
// over a recording host, the sound manager, fonts, menu art, the 3D engine with
// the game context and its game-play manager, and a data folder of its own. The
// random generator is seeded, so a test sees the same groups every run.
#include "support/MediaFixture.h"
#include "support/OpenPack.h"
#include "support/Renderer2dFixture.h"
#include "support/TempDir.h"

#include "engine3d/host/CVelmor.h"
#include "game/CGameData.h"
#include "game/CHighscoreMgr.h"
#include "game/COptionsMgr.h"
#include "game/CRK_MenuTools.h"
#include "game/CRK_SoundManager.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "platform/android/CFileMgr_Android.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/resource/CRandGen.h"
#include "ui/CFontMgr.h"
#include "ui/CNode.h"

#include <GLES/gl.h>

#include <cstring>
#include <memory>
#include <string>

namespace game_scene_test {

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

class GameStage {
public:
    explicit GameStage(const std::string& packPath) : renderer(480, 320) {
        if (!renderer.ok()) {
            error = "no 2D renderer";
            return;
        }
        m_pack = std::make_unique<OpenPack>(packPath);
        if (!m_pack->ok()) {
            error = m_pack->error();
            return;
        }
        CRandGen::GetInstance()->Seed(39);
        options = COptionsMgr::GetInstance();
        options->Reset();
        options->SetEffects(1);
        player = ICMediaPlayer::GetInstance();
        player->SetSoundEnabled(1);
        sounds = new CRK_SoundManager();
        fonts = CFontMgr::GetInstance();
        tools = new CRK_MenuTools();
        tools->loadResources();
        velmor = CVelmor::GetInstance();
        data = CGameData::GetInstance();
        CHighscoreMgr::GetInstance();
        if (!HKHelper::GetInstance() || !data) error = "no game context";
    }

    ~GameStage() {
        delete velmor;
        delete tools;
        delete fonts;
        if (player) player->Stop(0);
        delete sounds;
        m_pack.reset();
    }

    bool ok() const { return error.empty(); }
    GamePlayManager& manager() { return *HKHelper::GetGamePlayManager(); }
    CRK_PlayerData& playerData() { return manager().GetPlayerData(); }
    CRK_GameDayData& day() { return playerData().GetGameDayData(); }

    // One frame of the node as the application runs it: the update, then the
    // drawing on a cleared screen.
    void Frame(CNode& node, int ms = 35) {
        node.HandleUpdate(ms);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        node.HandleEvent(EVENT_REFRESH, 0, 0);
        node.HandleRender();
    }

    std::string error;
    MediaHost host;
    DataFolder folder;
    Renderer2dEnvironment renderer;
    COptionsMgr* options = nullptr;
    ICMediaPlayer* player = nullptr;
    CRK_SoundManager* sounds = nullptr;
    CFontMgr* fonts = nullptr;
    CRK_MenuTools* tools = nullptr;
    CVelmor* velmor = nullptr;
    CGameData* data = nullptr;

private:
    std::unique_ptr<OpenPack> m_pack;
};

}  // namespace game_scene_test
