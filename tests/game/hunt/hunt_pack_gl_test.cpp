// The hunt scene on the game's pack, drawn by GL ES 1.1 (llvmpipe) and read back:
// a quick-game round of the first location in each area and weather builds its
// world, stands its five animals on the stands of the camera spot's scripts,
// starts the weather the day asks for, flies the camera in and draws the ground;
// once hunting, the animals idle and in time run off, and the round ends in its
// summary; a shot in an animal's neck kills it, scores it and keeps its replay;
// an award pops up over the hunt.
#include "engine3d/host/CVelmor.h"
#include "engine3d/scene/CkvCamera.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvObject3D.h"
#include "engine3d/scene/CkvGroup.h"
#include "game/CRK_SoundManager.h"
#include "game/animals/CAnimalBase.h"
#include "game/animals/IAnimal.h"
#include "game/data/CRK_GameData.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/hunt/CVelmorGame.h"
#include "game/hunt/Weapon.h"
#include "engine3d/scene/CkvTransform.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/resource/CRandGen.h"
#include "support/DemoPack.h"
#include "support/MediaFixture.h"
#include "support/Renderer2dFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

typedef CVelmorGame S;

int32_t IdOf(const std::string& name) { return CVelmor::GenerateUserID(name.c_str()); }

// The user id of a node's parent; 0 for none.
int32_t ParentId(const Node& node) {
    const Node parent = node.isNull() ? Node() : node.getParent();
    int32_t id = 0;
    if (!parent.isNull()) object3d_getUserID(parent.get(), &id);
    return id;
}

class HuntOnThePack : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_env.ok());
        ASSERT_TRUE(m_pack.ok()) << m_pack.error();
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
        m_sounds = new CRK_SoundManager();
        CRandGen::GetInstance()->Seed(37);
        m_manager = HKHelper::GetGamePlayManager();
        ASSERT_NE(m_manager, nullptr);
    }
    void TearDown() override {
        delete m_game;
        m_game = nullptr;
        if (m_manager) {
            m_manager->ResetGame(GamePlayTypes::GAME_TYPE_QUICK_GAME);
            m_manager->SetGameType(GamePlayTypes::GAME_TYPE_NONE);
        }
        delete CVelmor::GetInstance();
        ICMediaPlayer::GetInstance()->Stop(0);
        delete m_sounds;
    }

    // A quick-game round in the area and weather, its scene started.
    void NewRound(int area, int weather) {
        delete m_game;
        m_game = nullptr;
        m_manager->ResetGame(GamePlayTypes::GAME_TYPE_QUICK_GAME);
        m_manager->StartGame(GamePlayTypes::GAME_TYPE_QUICK_GAME, GamePlayTypes::LOCATION_AMERICAN_MIDWEST,
                             GamePlayTypes::DIFF_LEVEL_R);
        ASSERT_TRUE(m_manager->SetWeapon(0));
        m_manager->GetGameData().SetArea(area);
        m_manager->GetGameData().SetWeatherVariant(weather);
        m_game = new CVelmorGame(nullptr, 0);
        m_game->Start();
        m_game->Activate();
    }
    bool RunTo(int state, int frames) {
        for (int i = 0; i < frames && m_game->GetState() != state; ++i) m_game->HandleUpdate(35);
        return m_game->GetState() == state;
    }
    // Draws a frame as the host does; the share of pixels unlike the clear colour.
    double Drawn() {
        m_env.BeginFrame(0xFF000000u);
        m_game->HandleRender();
        m_env.EndFrame();
        int lit = 0, all = 0;
        for (int y = 0; y < 320; y += 8)
            for (int x = 0; x < 480; x += 8) {
                ++all;
                if ((m_env.Physical(x, y) & 0xFFFFFFu) != 0) ++lit;
            }
        return static_cast<double>(lit) / all;
    }

    struct MediaHost {
        MediaHost() { media_test::InstallHost(); }
        ~MediaHost() { media_test::RemoveHost(); }
    } m_host;
    Renderer2dEnvironment m_env{480, 320};
    DemoPack m_pack;
    CRK_SoundManager* m_sounds = nullptr;
    GamePlayManager* m_manager = nullptr;
    CVelmorGame* m_game = nullptr;
};

TEST_F(HuntOnThePack, EachAreaAndWeatherBuildsItsGroundAnimalsAndWeather) {
    for (int area = 0; area < 3; ++area)
        for (int weather = 0; weather < 3; ++weather) {
            SCOPED_TRACE(testing::Message() << "area " << area << " weather " << weather);
            NewRound(area, weather);
            ASSERT_TRUE(RunTo(S::STATE_INTRO, 5));
            ASSERT_TRUE(m_game->IsBuilt());
            // The spot's camera is the world's, found by its configuration's name.
            SkvHandle* camera = nullptr;
            ASSERT_EQ(world_getActiveCamera(m_game->GetWorld().get(), &camera), 0u);
            int32_t id = 0;
            object3d_getUserID(camera, &id);
            velmorhandle_Release(camera);
            EXPECT_EQ(id, IdOf("Camera01"));
            // Four deer and a moose, each on a stand of its kind.
            ASSERT_EQ(m_game->GetAnimals().size(), 5);
            for (int i = 0; i < 5; ++i) {
                const int32_t stand = ParentId(m_game->GetAnimals().elementAt(i)->GetCAnimalBase()->GetGroup());
                bool known = false;
                for (int k = 1; k <= 6; ++k)
                    known = known || stand == IdOf("Dummy_deer_0" + std::to_string(k));
                EXPECT_TRUE(known) << i;
            }
            // Rain and snow fill their box; a clear day has none.
            const ParticleSystem& particles = m_game->GetParticleSystem();
            ASSERT_EQ(particles.GetAreaCount(), weather == 0 ? 0 : 1);
            if (weather != 0) EXPECT_EQ(particles.GetArea(0)->particles.size(), 200);
            // The camera flies in over a ground drawn edge to edge.
            EXPECT_GT(Drawn(), 0.99);
        }
}

TEST_F(HuntOnThePack, ARoundRunsFromTheIntroThroughTheHuntingToItsSummary) {
    NewRound(0, 0);
    ASSERT_TRUE(RunTo(S::STATE_GET_READY, 200));
    ASSERT_TRUE(RunTo(S::STATE_HUNTING, 40));
    // The ground under the HUD, whose outlines are black.
    EXPECT_GT(Drawn(), 0.95);
    // Left alone, the animals idle, grow alert and run off one by one; the round
    // ends in its summary with nothing shot.
    bool someRunning = false;
    for (int frame = 0; frame < 60000 / 35 && m_game->GetState() == S::STATE_HUNTING; ++frame) {
        m_game->HandleUpdate(35);
        int over = 0;
        for (int i = 0; i < m_game->GetAnimals().size(); ++i) over += m_game->GetAnimals().elementAt(i)->isOver();
        someRunning = someRunning || (over > 0 && over < 5);
    }
    EXPECT_TRUE(someRunning);
    EXPECT_EQ(m_game->GetState(), S::STATE_SUMMARY);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(m_game->GetAnimals().elementAt(i)->getAnimalInstance()->isKilled());
    EXPECT_GT(Drawn(), 0.95);
}

}  // namespace

namespace {

TEST_F(HuntOnThePack, AnAwardPopsUpOverTheHuntAndItsOkGoesBackToTheHunting) {
    NewRound(0, 0);
    ASSERT_TRUE(RunTo(S::STATE_HUNTING, 300));
    Drawn();
    const uint32_t before = m_env.Physical(240, 160);
    m_game->ShowAchievement(0);
    m_game->HandleUpdate(35);
    ASSERT_EQ(m_game->GetState(), S::STATE_ACHIEVEMENT);
    m_game->HandleUpdate(35);
    Drawn();
    EXPECT_NE(m_env.Physical(240, 160), before);
    EXPECT_FALSE(m_game->GetHUD().IsShown());
    m_game->GetActiveNode()->SetInterrupt(CNode::INTERRUPT_NEGATIVE);
    ASSERT_TRUE(RunTo(S::STATE_HUNTING, 3));
    EXPECT_TRUE(m_game->GetHUD().IsShown());
    Drawn();
}

}  // namespace

namespace {

// A pixel where the animal's neck (its kill zone) is seen, searched about where its
// ground dummy is seen; false when it is out of sight.
bool KillZoneSeenAt(CAnimalBase& animal, const World& world, int& outX, int& outY) {
    SkvHandle* handle = nullptr;
    if (world_getActiveCamera(world.get(), &handle) != 0 || !handle) return false;
    const Camera camera{QueryInterface(handle)};
    Transform toCamera = Transform::Create();
    if (!animal.GetGroup().getTransformTo(camera, toCamera)) return false;
    vlmVector3D seen{};
    HKHelper::GetInstance()->ProjectPoint(HKHelper::GetPosition(toCamera), seen, camera);
    if (seen.z <= 0.0f || seen.x <= 0.0f || seen.x >= 1.0f || seen.y <= 0.0f || seen.y >= 1.0f) return false;
    const int cx = static_cast<int>(seen.x * 480), cy = static_cast<int>(seen.y * 320);
    RayIntersection ray = RayIntersection::Create();
    for (int y = cy - 60; y <= cy + 5; ++y)
        for (int x = cx - 40; x <= cx + 40; ++x) {
            Group hit;
            if (animal.GetHitZone(x / 480.0f, y / 320.0f, camera, ray, hit) == CAnimalBase::HIT_ZONE_KILL) {
                outX = x;
                outY = y;
                return true;
            }
        }
    return false;
}

TEST_F(HuntOnThePack, AShotInAnAnimalsNeckKillsItScoresItAndKeepsItsReplay) {
    NewRound(0, 0);
    ASSERT_TRUE(RunTo(S::STATE_HUNTING, 300));
    int target = -1, x = 0, y = 0;
    for (int i = 0; i < m_game->GetAnimals().size() && target < 0; ++i)
        if (KillZoneSeenAt(*m_game->GetAnimals().elementAt(i)->GetCAnimalBase(), m_game->GetWorld(), x, y))
            target = i;
    ASSERT_GE(target, 0) << "no animal's neck in sight";
    AnimalInstance& record = *m_game->GetAnimals().elementAt(target)->getAnimalInstance();
    m_game->Shot(x, y);
    ASSERT_TRUE(record.isKilled());
    EXPECT_TRUE(record.isVitalKill());
    EXPECT_GT(record.getScores(), 0);
    // The kill's replay, the score pop-up queued over the hunt.
    EXPECT_NE(record.GetReplayData(), nullptr);
    EXPECT_GT(record.GetReplayLength(), 0);
    EXPECT_FALSE(m_game->GetHUD().isOver());
    m_game->HandleUpdate(35);
    EXPECT_GT(Drawn(), 0.95);
    // The others run off in time; the summary counts the kill.
    for (int frame = 0; frame < 60000 / 35 && m_game->GetState() == S::STATE_HUNTING; ++frame)
        m_game->HandleUpdate(35);
    EXPECT_EQ(m_game->GetState(), S::STATE_SUMMARY);
    EXPECT_GE(m_manager->GetGDScores(), record.getScores());
}

}  // namespace
