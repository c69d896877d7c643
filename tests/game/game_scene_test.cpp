// One game from the root's game state on: the game scene over the game's pack on
// a real GL context, with its loading screen, its game screen and real hunts and
// trip maps. A hunt is ended through its own interrupt, as it ends itself, so the
// tests need not play it; the player's answers are the screens' own events.
#include "GameSceneStage.h"

#include "game/CGameScene.h"
#include "game/CGameScreen.h"
#include "game/CRootNode.h"
#include "game/data/CRK_GameData.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/CRK_UnlocksMgr.h"
#include "game/frontend/CRK_WidgetScreen.h"
#include "game/hunt/CGPSMapScreen.h"
#include "game/hunt/CVelmorGame.h"
#include "game/hunt/HKGPSElement.h"
#include "graphics/device/ICGraphics.h"
#include "graphics/device/ICRenderSurface.h"
#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/resource/CResourceManager.h"
#include "ui/UIEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>
#include <sys/stat.h>

namespace {

using namespace game_scene_test;

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_stage = std::make_unique<GameStage>(DEMO_PACK_PATH);
        ASSERT_TRUE(m_stage->ok()) << m_stage->error;
    }
    void TearDown() override {
        if (m_scene) m_scene->Stop();
        m_scene.reset();
        m_stage.reset();
    }

    GamePlayManager& manager() { return m_stage->manager(); }

    // The game as the set-ups start it, and the shell's answer.
    void StartQuickGame() {
        m_stage->data->m_shellMode = 0;
        manager().ResetGame(GamePlayTypes::GAME_TYPE_QUICK_GAME);
        manager().StartGame(GamePlayTypes::GAME_TYPE_QUICK_GAME, GamePlayTypes::LOCATION_AMERICAN_MIDWEST,
                            GamePlayTypes::DIFF_LEVEL_R);
        manager().SetWeapon(Weapon::WEAPON_BOLT_RIFLE);
    }
    void StartTrip() {
        m_stage->data->m_shellMode = 0;
        manager().ResetGame(GamePlayTypes::GAME_TYPE_HUNTING_TRIP);
        manager().StartGame(GamePlayTypes::GAME_TYPE_HUNTING_TRIP, GamePlayTypes::LOCATION_AMERICAN_MIDWEST,
                            GamePlayTypes::DIFF_LEVEL_R);
        manager().SetWeapon(Weapon::WEAPON_BOLT_RIFLE);
    }

    // Frames until the predicate holds; false when it never did.
    bool RunUntil(CNode& node, const std::function<bool()>& done, int maxFrames = 400) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            m_stage->Frame(node);
        }
        return done();
    }
    void Frames(CNode& node, int n) {
        for (int i = 0; i < n; ++i) m_stage->Frame(node);
    }

    // A started scene past its loading screen, with the game screen up.
    CGameScene& Scene() {
        m_scene = std::make_unique<CGameScene>();
        m_scene->Start();
        EXPECT_TRUE(RunUntil(*m_scene, [&] { return m_scene->GetActiveStateId() == CGameScene::STATE_GAME; }));
        return *m_scene;
    }
    CGameScreen& Screen() { return *m_scene->GetGameScreen(); }
    int ScreenState() { return Screen().GetActiveStateId(); }
    bool RunUntilScreen(int state) {
        return RunUntil(*m_scene, [&] {
            return m_scene->GetActiveStateId() == CGameScene::STATE_GAME && ScreenState() == state;
        });
    }
    bool RunUntilScene(int state) {
        return RunUntil(*m_scene, [&] { return m_scene->GetActiveStateId() == state; });
    }

    // The player picks an item of the menu on top of the scene.
    void Choose(int item, const int* items, int count) {
        CRK_MenuScreen* menu = static_cast<CRK_MenuScreen*>(m_scene->GetActiveNode());
        int index = -1;
        for (int i = 0; i < count; ++i)
            if (items[i] == item) index = i;
        ASSERT_GE(index, 0);
        for (int tries = 0; tries < 2 * count && menu->getSelection() != index; ++tries)
            menu->switchToNextInteractableWidget();
        ASSERT_EQ(menu->getSelection(), index);
        menu->HandleEvent(EVENT_WIDGET_ACTIVATED, 0, 0);
    }

    // The trip map of the game screen; null when it is not up.
    CGPSMapScreen* Map() {
        return ScreenState() == CGameScreen::STATE_MAP ? static_cast<CGPSMapScreen*>(Screen().GetActiveNode())
                                                       : nullptr;
    }

    // Walks the trip from the map into a hunt of its first group, as contact and
    // the yes of the question do.
    void EnterTripHunt() {
        ASSERT_TRUE(RunUntilScreen(CGameScreen::STATE_MAP));
        CGPSMapScreen* map = Map();
        ASSERT_NE(map, nullptr);
        ASSERT_GT(map->GetGroupCount(), 0);
        Vector<int> ids;
        map->GetGroup(0)->GetGroupAnimalIds(ids, true);
        manager().SetAnimalsForHunt(ids);
        map->SetInterrupt(CGPSMapScreen::INTERRUPT_CONTACT);
        ASSERT_TRUE(RunUntilScreen(CGameScreen::STATE_CONTACT));
        Screen().GetActiveNode()->HandleEvent(EVENT_WIDGET_ACTIVATED, 0, 0);
        ASSERT_TRUE(RunUntilScreen(CGameScreen::STATE_TRIP_HUNT));
    }

    std::unique_ptr<GameStage> m_stage;
    std::unique_ptr<CGameScene> m_scene;
};

TEST_F(GameSceneTest, TheRootsGameStateSilencesTheShellAndRunsTheGameScene) {
    StartQuickGame();
    CRootNode root;
    root.Start();
    // A sound of the shell still plays when the shell answers.
    CRK_SoundManager::Play(42);
    ASSERT_TRUE(CRK_SoundManager::IsPlaying(42));
    root.ChangeState(CRootNode::STATE_GAME, TRANSITION_CLEAR_PUSH);
    m_stage->Frame(root);
    EXPECT_FALSE(CRK_SoundManager::IsPlaying(42));
    ASSERT_EQ(root.GetActiveStateId(), CRootNode::STATE_GAME);
    CNode* scene = root.GetActiveNode();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetClassId(), CGameScene::kClassId);

    // While the game's bank loads, the pause and focus events are the scene's.
    CGameScene* game = static_cast<CGameScene*>(scene);
    ASSERT_EQ(game->GetActiveStateId(), CGameScene::STATE_LOADING);
    for (uint32_t id : {static_cast<uint32_t>(EVENT_SYSTEM_5152A73B), static_cast<uint32_t>(EVENT_FOCUS_LOST),
                        static_cast<uint32_t>(EVENT_SYSTEM_8408F369)})
        EXPECT_EQ(game->HandleEvent(id, 0, 0), 1) << std::hex << id;
    EXPECT_EQ(game->GetActiveStateId(), CGameScene::STATE_LOADING);

    // The bank loads and the game screen starts the quick game's first round.
    ASSERT_TRUE(RunUntil(root, [&] { return game->GetActiveStateId() == CGameScene::STATE_GAME; }));
    EXPECT_GT(game->GetResBank().GetCount(), 0u);
    // The scene's end hands back to the shell.
    game->SetInterrupt(CGameScene::INTERRUPT_GAME_OVER);
    root.HandleUpdate(35);
    EXPECT_EQ(root.GetPendingStateId(), CRootNode::STATE_SHELL);
    EXPECT_EQ(root.GetPendingTransition(), TRANSITION_REPLACE);
    root.ClearStates();
}

TEST_F(GameSceneTest, AQuickGamePlaysThreeRoundsThenTheBonusRoundWhoseEndEndsTheGame) {
    StartQuickGame();
    CGameScene& scene = Scene();
    std::vector<std::pair<int, int>> hunts;
    for (int n = 0; n < 4; ++n) {
        // The next hunt, after the round counter's state between two hunts.
        ASSERT_TRUE(RunUntil(scene, [&] { return Screen().GetHunt() == nullptr; })) << "hunt " << n;
        ASSERT_TRUE(RunUntil(scene, [&] { return Screen().GetHunt() != nullptr; })) << "hunt " << n;
        CVelmorGame* hunt = Screen().GetHunt();
        hunts.emplace_back(ScreenState(), hunt->GetCameraIndex());
        // The hunt builds its scene from the pack before it ends itself.
        ASSERT_TRUE(RunUntil(scene, [&] { return hunt->IsBuilt(); }, 10));
        ASSERT_EQ(Screen().GetHunt(), hunt);
        hunt->SetInterrupt(CNode::INTERRUPT_POSITIVE);
        m_stage->Frame(scene);
    }
    const std::vector<std::pair<int, int>> expected = {{CGameScreen::STATE_QUICK_ROUND, 0},
                                                       {CGameScreen::STATE_QUICK_ROUND, 1},
                                                       {CGameScreen::STATE_QUICK_ROUND, 2},
                                                       {CGameScreen::STATE_BONUS_ROUND, hunts.back().second}};
    EXPECT_EQ(hunts, expected);
    EXPECT_EQ(manager().GetGameType(), GamePlayTypes::GAME_TYPE_BONUS_ROUND);
    EXPECT_EQ(manager().GetPlayerData().GetQuickGameData().GetRoundCounter(), 0);
    // The bonus round's end goes straight back to the shell.
    ASSERT_TRUE(RunUntil(scene, [&] { return scene.GetInterrupt() != 0; }, 5));
    EXPECT_EQ(scene.GetInterrupt(), CGameScene::INTERRUPT_GAME_OVER);
    EXPECT_EQ(scene.GetActiveStateId(), CGameScene::STATE_GAME);
}

TEST_F(GameSceneTest, LearnToPlayIsOneHuntWhoseEndEndsTheGame) {
    m_stage->data->m_shellMode = 1;
    manager().StartGame(GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY, GamePlayTypes::LOCATION_AMERICAN_MIDWEST,
                        GamePlayTypes::DIFF_LEVEL_R);
    manager().SetWeapon(Weapon::WEAPON_BOLT_RIFLE);
    CGameScene& scene = Scene();
    ASSERT_TRUE(RunUntilScreen(CGameScreen::STATE_LEARN_TO_PLAY));
    CVelmorGame* hunt = Screen().GetHunt();
    ASSERT_NE(hunt, nullptr);
    ASSERT_TRUE(RunUntil(scene, [&] { return hunt->IsBuilt(); }, 10));
    EXPECT_EQ(scene.GetInterrupt(), 0);
    hunt->SetInterrupt(CNode::INTERRUPT_POSITIVE);
    m_stage->Frame(scene);
    EXPECT_EQ(scene.GetInterrupt(), CGameScene::INTERRUPT_GAME_OVER);
}

TEST_F(GameSceneTest, ATripDayShowsTheHighScoresOrThePointsStillNeeded) {
    struct Case {
        int scoreOverNeeded;
        int state;
    };
    for (const Case c : {Case{-1, CGameScene::STATE_POINTS_NEEDED}, Case{0, CGameScene::STATE_HIGHSCORES},
                         Case{1, CGameScene::STATE_HIGHSCORES}}) {
        SCOPED_TRACE(c.scoreOverNeeded);
        StartTrip();
        const int needed = manager().GetPlayerData().GetUnlockMgr().GetUnlock(0, 0)->GetPointsNeeded();
        ASSERT_GT(needed, 0);
        const int failed = m_stage->playerData().GetUsageCounter(CRK_PlayerData::COUNTER_TRIPS_FAILED);
        CGameScene& scene = Scene();
        ASSERT_TRUE(RunUntilScreen(CGameScreen::STATE_MAP));
        // The day's summary ends the game with the trip's score.
        m_stage->data->m_lastHuntScore = needed + c.scoreOverNeeded;
        Screen().EndGame();
        ASSERT_TRUE(RunUntilScene(c.state));
        EXPECT_EQ(m_stage->playerData().GetUsageCounter(CRK_PlayerData::COUNTER_TRIPS_FAILED),
                  failed + (c.state == CGameScene::STATE_POINTS_NEEDED ? 1 : 0));
        if (c.state == CGameScene::STATE_POINTS_NEEDED) {
            const CRK_TextScreen* notice = static_cast<const CRK_TextScreen*>(scene.GetActiveNode());
            EXPECT_EQ(std::string(notice->m_text.GetBuffer()),
                      "You need " + std::to_string(needed) +
                          " points in a single day to clear this level. Try again!");
        }
        Frames(scene, 2);
        EXPECT_EQ(scene.GetInterrupt(), 0);
        scene.GetActiveNode()->HandleEvent(EVENT_WIDGET_BACK, 0, 0);
        m_stage->Frame(scene);
        EXPECT_EQ(scene.GetInterrupt(), CGameScene::INTERRUPT_GAME_OVER);
        scene.Stop();
        m_scene.reset();
    }
}

TEST_F(GameSceneTest, PauseMenusResumeAndQuitAfterTheQuestion) {
    // Where the pause comes, what the game screen answers and which menu shows.
    struct Case {
        bool tripHunt;
        int interrupt;
        int menu;
    };
    for (const Case c : {Case{false, CGameScreen::INTERRUPT_BROKEN_OFF, CGameScene::STATE_MAP_PAUSE},
                         Case{true, CGameScreen::INTERRUPT_TRIP_HUNT_PAUSE, CGameScene::STATE_HUNT_PAUSE}}) {
        SCOPED_TRACE(c.tripHunt);
        StartTrip();
        CGameScene& scene = Scene();
        if (c.tripHunt)
            EnterTripHunt();
        else
            ASSERT_TRUE(RunUntilScreen(CGameScreen::STATE_MAP));
        if (HasFatalFailure()) return;
        const int screenState = ScreenState();
        scene.HandleEvent(EVENT_IN_GAME_PAUSE, 0, 0);
        EXPECT_EQ(Screen().GetInterrupt(), c.interrupt);
        ASSERT_TRUE(RunUntilScene(c.menu));
        const int* items = c.tripHunt ? CGameScene::kTableMenuPause_Hunt : CGameScene::kTableMenuPause_GPS;
        const int count = c.tripHunt ? 4 : 3;
        EXPECT_EQ(static_cast<CRK_MenuScreen*>(scene.GetActiveNode())->getItemCount(), count);

        // Resume: back to the same running screen, which stays.
        Choose(CGameScene::kResumeText, items, count);
        ASSERT_TRUE(RunUntilScene(CGameScene::STATE_GAME));
        Frames(scene, 5);
        EXPECT_EQ(scene.GetActiveStateId(), CGameScene::STATE_GAME);
        EXPECT_EQ(ScreenState(), screenState);
        EXPECT_EQ(scene.GetInterrupt(), 0);

        // Quit, no, quit, yes.
        scene.HandleEvent(EVENT_FOCUS_LOST, 0, 0);
        ASSERT_TRUE(RunUntilScene(c.menu));
        Choose(CGameScene::kQuitText, items, count);
        ASSERT_TRUE(RunUntilScene(CGameScene::STATE_QUIT_QUESTION));
        Choose(CGameScene::kNoText, CGameScene::kTableMenuConfirmation, 2);
        ASSERT_TRUE(RunUntilScene(c.menu));
        Choose(CGameScene::kQuitText, items, count);
        ASSERT_TRUE(RunUntilScene(CGameScene::STATE_QUIT_QUESTION));
        EXPECT_EQ(scene.GetInterrupt(), 0);
        Choose(CGameScene::kYesText, CGameScene::kTableMenuConfirmation, 2);
        m_stage->Frame(scene);
        EXPECT_EQ(scene.GetInterrupt(), CGameScene::INTERRUPT_QUIT);
        scene.Stop();
        m_scene.reset();
    }
}

TEST_F(GameSceneTest, LeavingATripHuntFromThePauseMenuGoesBackToTheMap) {
    StartTrip();
    CGameScene& scene = Scene();
    EnterTripHunt();
    if (HasFatalFailure()) return;
    // The hunt took the map's picture for its fade-in.
    EXPECT_EQ(Screen().GetScreenShot(), nullptr);
    CResource* shot = nullptr;
    EXPECT_EQ(CApplet::m_pApp->m_pResourceManager->GetResource(CGameScreen::kScreenShotName, &shot), 1);
    Frames(scene, 3);
    scene.HandleEvent(EVENT_SYSTEM_5152A73B, 0, 0);
    ASSERT_TRUE(RunUntilScene(CGameScene::STATE_HUNT_PAUSE));
    Choose(CGameScene::kLeaveHuntText, CGameScene::kTableMenuPause_Hunt, 4);
    ASSERT_TRUE(RunUntilScreen(CGameScreen::STATE_MAP));
    EXPECT_EQ(scene.GetInterrupt(), 0);
    EXPECT_TRUE(m_stage->day().IsRunning());
}

TEST_F(GameSceneTest, TheTripHuntFadesInFromAPictureOfTheMap) {
    StartTrip();
    CGameScene& scene = Scene();
    ASSERT_TRUE(RunUntilScreen(CGameScreen::STATE_MAP));
    m_stage->Frame(scene);
    const std::vector<std::pair<int, int>> points = {{233, 160}, {60, 260}, {200, 120}, {330, 230}, {470, 60}};
    std::vector<uint32_t> onScreen;
    for (const auto& p : points) onScreen.push_back(m_stage->renderer.Logical(p.first, p.second));
    // The hunter's marker stands out of the landscape.
    ASSERT_FALSE(NearRgb(onScreen[0], onScreen[1], 24));

    ICGraphics* device = ICGraphics::GetInstance();
    ICRenderSurface* screen = device->GetTargetSurface();
    const ICCore::eDeviceOrientation orientation = CApplet::m_pCore->GetDeviceOrientation();
    Screen().CreateGPSMapScreenShot(Map());
    ICRenderSurface* shot = Screen().GetScreenShot();
    ASSERT_NE(shot, nullptr);
    // The screen is the target again, in its own orientation.
    EXPECT_EQ(device->GetTargetSurface(), screen);
    EXPECT_EQ(CApplet::m_pCore->GetDeviceOrientation(), orientation);
    unsigned w = 0, h = 0;
    shot->GetWidthAndHeight(w, h);
    EXPECT_EQ(w, 480u);
    EXPECT_EQ(h, 320u);
    // The picture holds what the map shows.
    shot->Bind();
    for (size_t i = 0; i < points.size(); ++i) {
        const uint32_t got = m_stage->renderer.Physical(points[i].first, points[i].second);
        EXPECT_TRUE(NearRgb(got, onScreen[i], 8)) << points[i].first << "," << points[i].second << " " << std::hex
                                                   << got << " " << onScreen[i];
    }
    screen->Bind();
}

TEST_F(GameSceneTest, BackingOutOfTheMapBreaksTheTripBeforeTheDaysEndAndFailsItAfter) {
    struct Case {
        int clock;
        bool broken;
        // The day's fifth kill finished the trip already.
        bool finished;
    };
    for (const Case c : {Case{CGameScreen::kDayMs - 1, true, false}, Case{CGameScreen::kDayMs, false, false},
                         Case{CGameScreen::kDayMs, false, true}}) {
        SCOPED_TRACE(c.clock);
        SCOPED_TRACE(c.finished);
        StartTrip();
        const int failed = m_stage->playerData().GetUsageCounter(CRK_PlayerData::COUNTER_TRIPS_FAILED);
        CGameScene& scene = Scene();
        ASSERT_TRUE(RunUntilScreen(CGameScreen::STATE_MAP));
        if (c.finished) manager().FinishGame(false);
        Map()->SetClock(c.clock);
        Map()->HandleEvent(EVENT_WIDGET_BACK, 0, 0);
        if (c.finished) {
            // Neither broken off nor failed (and scored) again: the day's summary.
            ASSERT_TRUE(RunUntilScreen(CGameScreen::STATE_TRIP_SUMMARY));
            EXPECT_FALSE(m_stage->day().IsFinished());
            EXPECT_EQ(m_stage->playerData().GetUsageCounter(CRK_PlayerData::COUNTER_TRIPS_FAILED), failed);
            scene.Stop();
            m_scene.reset();
        } else if (c.broken) {
            // Broken off: the map's pause menu, the trip left as it was.
            ASSERT_TRUE(RunUntilScene(CGameScene::STATE_MAP_PAUSE));
            EXPECT_TRUE(m_stage->day().IsRunning());
            EXPECT_FALSE(m_stage->day().IsFinished());
            // Resumed, the map goes on and is not broken off again.
            Choose(CGameScene::kResumeText, CGameScene::kTableMenuPause_GPS, 3);
            ASSERT_TRUE(RunUntilScene(CGameScene::STATE_GAME));
            Frames(scene, 5);
            EXPECT_EQ(scene.GetActiveStateId(), CGameScene::STATE_GAME);
            EXPECT_EQ(ScreenState(), CGameScreen::STATE_MAP);
            // Quitting keeps the trip running with the map's state, to go on later.
            scene.Stop();
            m_scene.reset();
            EXPECT_TRUE(m_stage->day().IsRunning());
            EXPECT_GT(m_stage->day().GetGPSMapDataLength(), 0);
            EXPECT_EQ(m_stage->playerData().GetUsageCounter(CRK_PlayerData::COUNTER_TRIPS_FAILED), failed);
        } else {
            // The day is over: the trip-failed notice, then the trip finished and
            // the game over without a result screen.
            ASSERT_TRUE(RunUntilScreen(CGameScreen::STATE_TRIP_FAILED));
            EXPECT_EQ(m_stage->playerData().GetUsageCounter(CRK_PlayerData::COUNTER_TRIPS_FAILED), failed + 1);
            Screen().GetActiveNode()->HandleEvent(EVENT_WIDGET_ACTIVATED, 0, 0);
            ASSERT_TRUE(RunUntil(scene, [&] { return scene.GetInterrupt() != 0; }, 5));
            EXPECT_EQ(scene.GetInterrupt(), CGameScene::INTERRUPT_GAME_OVER);
            EXPECT_EQ(scene.GetActiveStateId(), CGameScene::STATE_GAME);
            EXPECT_FALSE(m_stage->day().IsRunning());
            EXPECT_TRUE(m_stage->day().IsFinished());
            scene.Stop();
            m_scene.reset();
        }
    }
}

// Saving from the game screen writes the game-play file with the map's state and
// reports what happened: a file that cannot be written is no save.
TEST_F(GameSceneTest, SavingTheGameReportsWhetherTheFileWasWritten) {
    StartTrip();
    Scene();
    ASSERT_TRUE(RunUntilScreen(CGameScreen::STATE_MAP));
    const std::string file = m_stage->folder.dir.file("gpm_data_4.bin");
    unlink(file.c_str());
    EXPECT_EQ(Screen().SaveGame(), 1);
    EXPECT_FALSE(TempDir::read(file).empty());
    EXPECT_GT(m_stage->day().GetGPSMapDataLength(), 0);

    // The file goes through "temp.dat": a folder in its place takes nothing.
    unlink(file.c_str());
    ASSERT_EQ(mkdir(m_stage->folder.dir.file("temp.dat").c_str(), 0700), 0);
    EXPECT_EQ(Screen().SaveGame(), 0);
    EXPECT_TRUE(TempDir::read(file).empty());
    rmdir(m_stage->folder.dir.file("temp.dat").c_str());
}

TEST_F(GameSceneTest, ADaysEndShowsItsAwardsOneAfterAnotherThenItsSummary) {
    StartTrip();
    CGameScene& scene = Scene();
    ASSERT_TRUE(RunUntilScreen(CGameScreen::STATE_MAP));
    // Two achievements of the day; the trip is over.
    m_stage->day().OnAchievementReach(1);
    m_stage->day().OnAchievementReach(3);
    manager().FinishGame(false);
    Map()->SetInterrupt(CGPSMapScreen::INTERRUPT_CONTACT);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(RunUntilScreen(CGameScreen::STATE_ACHIEVEMENT)) << i;
        Screen().GetActiveNode()->HandleEvent(EVENT_WIDGET_ACTIVATED, 0, 0);
        m_stage->Frame(scene);
    }
    ASSERT_TRUE(RunUntilScreen(CGameScreen::STATE_TRIP_SUMMARY));
    EXPECT_EQ(m_stage->day().GetDayAchievementCount(), 0);
    Screen().GetActiveNode()->HandleEvent(EVENT_WIDGET_BACK, 0, 0);
    m_stage->data->m_lastHuntScore = 0;
    ASSERT_TRUE(RunUntilScene(CGameScene::STATE_POINTS_NEEDED));
}

}  // namespace
