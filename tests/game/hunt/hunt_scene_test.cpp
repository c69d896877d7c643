// The hunt scene on its small hunting ground (HuntScene.h): a quick-game round
// from the camera's intro flight to the summary, the shot's rules (a trip day's
// last kill, the reloading weapon, the scope's return), learn to play's time-out,
// the bonus round's pets, and the camera spots' configuration.
#include "HuntScene.h"

#include "game/hunt/HKAimCursor.h"
#include "game/hunt/HKCamera.h"
#include "game/hunt/HKScopeCursor.h"
#include "game/hunt/HKWorld.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/frontend/CRK_ProgressionScreens.h"
#include "platform/core/CApplet.h"
#include "ui/CUtility.h"
#include "support/AppEnvironment.h"

#include <set>

namespace {

using namespace hunt_scene;
typedef CVelmorGame S;

const AnimalDescriptor kDoe{AnimalInstance::ANIMAL_DEER, 0};

uintptr_t Pointer(int x, int y) { return (static_cast<uint32_t>(y) << 16) | static_cast<uint32_t>(x); }

class HuntScene : public HuntSceneT<AppEnvironment> {
protected:
    void Press(int x, int y) { m_game->HandleEvent(EVENT_POINTER_PRESSED, 0, Pointer(x, y)); }
    void Drag(int x, int y) { m_game->HandleEvent(EVENT_POINTER_DRAGGED, 0, Pointer(x, y)); }
    void Release(int x, int y) { m_game->HandleEvent(EVENT_POINTER_RELEASED, 0, Pointer(x, y)); }
    // Moves the aim cursor onto (x, y) with one drag from wherever it stands.
    void AimAt(int x, int y) {
        HKCursor* aim = m_game->GetAimCursor();
        const int x0 = aim->GetAimX(), y0 = aim->GetAimY();
        Press(240, 160);
        Drag(x - x0 + 240, y - y0 + 160);
        Frames(30);
        m_game->HandleEvent(EVENT_TOUCH_CANCEL, 0, 0);
    }
    // From the new scene to its hunting state.
    void ToHunting(int cameraIndex = 0) {
        NewHunt(cameraIndex);
        ASSERT_TRUE(RunTo(S::STATE_HUNTING)) << m_game->GetState();
    }
    Weapon& Gun() { return *m_manager->GetCurWeapon(); }
};

// The animals stay where they stand when shot at.
class CalmHuntScene : public HuntScene {
protected:
    CalmHuntScene() { m_alertMs = 60000; }
};

TEST_F(HuntScene, AQuickGameRunsFromTheIntroFlightThroughAKillToTheSummary) {
    Play(GamePlayTypes::GAME_TYPE_QUICK_GAME, {kDoe});
    NewHunt(0);
    ASSERT_TRUE(RunTo(S::STATE_INTRO));
    EXPECT_TRUE(m_game->IsBuilt());
    ASSERT_EQ(m_game->GetAnimals().size(), 1);
    EXPECT_TRUE(m_game->IsGamePaused());

    // The intro flies the spot's camera in from behind and above.
    velmorhandle_AddRef(m_cameras[0]);
    const Node camera{QueryInterface(m_cameras[0])};
    Frames(3);
    float early[3] = {};
    camera.getTranslation(early);
    EXPECT_LT(early[1], -2.0f);
    EXPECT_GT(early[2], 1.0f);
    ASSERT_TRUE(RunTo(S::STATE_GET_READY, 60));
    float rest[3] = {};
    camera.getTranslation(rest);
    EXPECT_NEAR(rest[1], 0.0f, 0.01f);
    EXPECT_NEAR(rest[2], 0.0f, 0.01f);

    // Get ready lasts its second, then the hunt is on with the HUD shown.
    Frames(20);
    EXPECT_EQ(m_game->GetState(), S::STATE_GET_READY);
    ASSERT_TRUE(RunTo(S::STATE_HUNTING, 20));
    EXPECT_FALSE(m_game->IsGamePaused());
    EXPECT_TRUE(m_game->GetHUD().IsShown());
    HKCursor* aim = m_game->GetAimCursor();
    ASSERT_EQ(m_game->GetActiveCursor(), aim);

    // A drag moves the aim by its own distance; a tilt to the right moves it on
    // when tilt aiming is on.
    const int x0 = aim->GetAimX(), y0 = aim->GetAimY();
    Press(240, 160);
    Drag(260, 150);
    Frames(30);
    EXPECT_NEAR(aim->GetAimX(), x0 + 20, 1);
    EXPECT_NEAR(aim->GetAimY(), y0 - 10, 1);
    const int dragged = aim->GetAimX();
    Release(260, 150);
    m_options->SetTiltAiming(1);
    const uint64_t right = static_cast<uint64_t>(1 << 17) << 21;
    for (int i = 0; i < 10; ++i) {
        m_game->HandleEvent(EVENT_ACCELEROMETER, static_cast<uint32_t>(right), static_cast<uint32_t>(right >> 32));
        Frames(1);
    }
    EXPECT_GT(aim->GetAimX(), dragged + 5);
    m_options->SetTiltAiming(0);

    // The doe's vital zone under the aim, and the fire button's shot.
    const int stand = StandOf(0);
    ASSERT_GE(stand, 0);
    AimAt(ZoneX(stand, ZONE_HEART), ZoneY(ZONE_HEART));
    AnimalInstance& record = Record(0);
    aim->Fire();
    Frames(1);
    ASSERT_TRUE(record.isKilled());
    EXPECT_TRUE(record.isVitalKill());
    EXPECT_EQ(Gun().GetBulletsLeft(), m_shots - 1);

    // The score pop-up is queued under the record with the kill's text, and the
    // record keeps the replay of the kill.
    const auto buffer = [](const CStrWChar& t) { return t.GetBuffer() ? t.GetBuffer() : ""; };
    char line[128];
    std::snprintf(line, sizeof line, "%s, %i %s.", buffer(record.getShortDescription()), record.getScores(),
                  buffer(CUtility::GetString(S::kPointsText)));
    CStrWChar text;
    text.Concatenate(line);
    EXPECT_TRUE(m_game->HasHint(&record, CRK_ScoreWidget::CAPTION_KILLED, text)) << line;
    EXPECT_FALSE(m_game->GetHUD().isOver());
    EXPECT_NE(record.GetReplayData(), nullptr);
    EXPECT_GT(record.GetReplayLength(), 0);

    // Once the doe is over and the pop-up has gone, the summary.
    ASSERT_TRUE(RunTo(S::STATE_SUMMARY, 600));
    EXPECT_TRUE(Animal(0).isOver());
    EXPECT_FALSE(m_game->GetHUD().IsShown());
    EXPECT_EQ(m_game->GetInterrupt(), 0);
}

TEST_F(HuntScene, TheReplayHeaderDescribesTheSceneAtTheKill) {
    Play(GamePlayTypes::GAME_TYPE_QUICK_GAME, {kDoe, kDoe});
    ToHunting(1);
    AnimalInstance& record = Record(0);
    m_game->SaveReplay(&record);
    const unsigned char* bytes = record.GetReplayData();
    ASSERT_NE(bytes, nullptr);
    // Six bytes, the camera's position and transform, the count and the ids,
    // then each animal's position block.
    ASSERT_GT(record.GetReplayLength(), 6 + 12 + 64 + 1 + 2);
    const CRK_BasicGameData& day = m_manager->GetGameData();
    const unsigned char head[] = {GamePlayTypes::GAME_TYPE_QUICK_GAME,
                                  static_cast<unsigned char>(day.GetLocation()),
                                  static_cast<unsigned char>(day.GetArea()),
                                  static_cast<unsigned char>(day.GetDifficulty()),
                                  static_cast<unsigned char>(Weapon::WEAPON_BOLT_RIFLE),
                                  1};
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 6), std::vector<unsigned char>(head, head + 6));
    // The spot holder's position at the origin, big-endian.
    EXPECT_EQ(std::vector<unsigned char>(bytes + 6, bytes + 18), std::vector<unsigned char>(12, 0));
    EXPECT_EQ(bytes[6 + 12 + 64], 2);
    EXPECT_EQ(bytes[6 + 12 + 65], Record(0).getId());
    EXPECT_EQ(bytes[6 + 12 + 66], Record(1).getId());
}

TEST_F(CalmHuntScene, TheFifthKillOfATripDayDisablesShootingAndTheHuntEndsInItsSummary) {
    Play(GamePlayTypes::GAME_TYPE_HUNTING_TRIP, {kDoe, kDoe, kDoe, kDoe, kDoe});
    ToHunting();
    ASSERT_EQ(m_game->GetAnimals().size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(m_game->IsShootingDisabled());
        const int stand = StandOf(i);
        ASSERT_GE(stand, 0);
        m_game->Shot(ZoneX(stand, ZONE_KILL), ZoneY(ZONE_KILL));
        EXPECT_TRUE(Record(i).isKilled());
        Frames(10);
    }
    EXPECT_TRUE(m_game->IsShootingDisabled());
    // The next shot only sounds the refusal and spends nothing.
    const int bullets = Gun().GetBulletsLeft();
    const int32_t refusal = SoundId(S::kSoundShootingDisabled);
    m_game->Shot(240, 160);
    EXPECT_NE(SoundId(S::kSoundShootingDisabled), refusal);
    EXPECT_EQ(Gun().GetBulletsLeft(), bullets);
    ASSERT_TRUE(RunTo(S::STATE_SUMMARY, 800));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Animal(i).isOver());
}

// A weapon of one round a magazine.
class OneRoundHuntScene : public CalmHuntScene {
protected:
    OneRoundHuntScene() { m_shots = 1; }
};

TEST_F(OneRoundHuntScene, AShotWhileTheWeaponReloadsClicksAndTestsNoAnimal) {
    Play(GamePlayTypes::GAME_TYPE_QUICK_GAME, {kDoe});
    ToHunting();
    // The only round goes into the air; the weapon reloads for two seconds.
    ASSERT_EQ(Gun().GetBulletsLeft(), 1);
    m_game->Shot(5, 5);
    EXPECT_EQ(Gun().GetBulletsLeft(), 0);
    Frames(1);
    ASSERT_TRUE(Gun().IsReloading());
    const int stand = StandOf(0);
    const int32_t click = SoundId(Weapon::kEmptySound);
    m_game->Shot(ZoneX(stand, ZONE_KILL), ZoneY(ZONE_KILL));
    EXPECT_NE(SoundId(Weapon::kEmptySound), click);
    EXPECT_FALSE(Record(0).isKilled());
    EXPECT_EQ(Record(0).getHealth(), Record(0).getStartHealth());
    // Reloaded, the same shot kills.
    Frames(2000 / 35 + 2);
    ASSERT_TRUE(Gun().IsReadyToMakeShot());
    m_game->Shot(ZoneX(stand, ZONE_KILL), ZoneY(ZONE_KILL));
    EXPECT_TRUE(Record(0).isKilled());
}

TEST_F(CalmHuntScene, AShotFromTheScopeReturnsToTheReticuleOnceTheWeaponIsReady) {
    Play(GamePlayTypes::GAME_TYPE_QUICK_GAME, {kDoe});
    ToHunting();
    // The scope button at the bottom left.
    Press(GamePlayHUD::kScopeX + 10, 320 - GamePlayHUD::kScopeAboveBottom + 10);
    Release(GamePlayHUD::kScopeX + 10, 320 - GamePlayHUD::kScopeAboveBottom + 10);
    ASSERT_TRUE(m_game->GetHUD().IsScopeMode());
    ASSERT_EQ(m_game->GetActiveCursor(), m_game->GetScopeCursor());
    m_game->Shot(5, 5);
    EXPECT_TRUE(m_game->IsWaitingForScopeReturn());
    // While the weapon is not ready the scope stays, and a shot then does nothing.
    Frames(2);
    EXPECT_EQ(m_game->GetActiveCursor(), m_game->GetScopeCursor());
    const int bullets = Gun().GetBulletsLeft();
    Frames(m_rateMs / 35 + 2);
    EXPECT_FALSE(m_game->IsWaitingForScopeReturn());
    EXPECT_FALSE(m_game->GetHUD().IsScopeMode());
    EXPECT_EQ(m_game->GetActiveCursor(), m_game->GetAimCursor());
    EXPECT_EQ(Gun().GetBulletsLeft(), bullets);
}

TEST_F(HuntScene, LearnToPlayAsksOnceAfterFourMinutesOfHunting) {
    Play(GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY, {kDoe});
    NewHunt(0);
    ASSERT_TRUE(RunTo(S::STATE_LEARN_TO_PLAY_HUNTING));
    EXPECT_TRUE(m_game->GetHUD().HasHints());
    // While the hints show, touches do nothing.
    HKCursor* aim = m_game->GetAimCursor();
    const int x0 = aim->GetAimX();
    Press(240, 160);
    Drag(280, 160);
    Frames(2);
    EXPECT_EQ(aim->GetAimX(), x0);
    m_game->HandleEvent(EVENT_TOUCH_CANCEL, 0, 0);

    ASSERT_TRUE(RunTo(S::STATE_HUNTING, 2000, 100));
    // A miss tells so.
    m_game->Shot(5, 5);
    EXPECT_TRUE(m_game->GetHUD().HasMessage(nullptr, CUtility::GetString(S::kMissText).GetBuffer(),
                                            S::kLearnToPlayMissMs, CRK_FrontendUtil::GetFont(S::kMessageFont),
                                            static_cast<CRK_InfoLineMgr::il_type_t>(S::kMessageKind),
                                            CRK_ScoreWidget::CAPTION_PLAIN));
    // The question comes once the hunting clock passes four minutes.
    while (m_game->GetHuntingClock() < S::kLearnToPlayTimeOutMs - 200) Frames(1, 100);
    EXPECT_EQ(m_game->GetState(), S::STATE_HUNTING);
    ASSERT_TRUE(RunTo(S::STATE_TIME_OUT, 10, 100));
    EXPECT_FALSE(m_game->GetHUD().IsShown());
    // "No" takes the hunt back, and it is never asked again.
    m_game->GetActiveNode()->SetInterrupt(CNode::INTERRUPT_NEGATIVE);
    ASSERT_TRUE(RunTo(S::STATE_HUNTING, 5));
    EXPECT_TRUE(m_game->GetHUD().IsShown());
    Frames(3000, 100);
    EXPECT_EQ(m_game->GetState(), S::STATE_HUNTING);
    EXPECT_EQ(m_game->GetInterrupt(), 0);
}

class BonusRound : public HuntScene {
protected:
    // The bonus round of the area, its pets counted once it has started.
    void StartRound(int area, int location = 0) {
        Play(GamePlayTypes::GAME_TYPE_QUICK_GAME, {kDoe}, area, 0, location);
        m_manager->SetGameType(GamePlayTypes::GAME_TYPE_BONUS_ROUND);
        NewHunt(0);
        ASSERT_TRUE(RunTo(S::STATE_BONUS_ROUND, 10));
        EXPECT_TRUE(m_game->IsBonusRound());
        EXPECT_TRUE(m_game->GetHUD().IsBonusMode());
    }
    CRK_BonusRoundPet& Pet(int i) { return static_cast<CRK_BonusRoundPet&>(Animal(i)); }
    // Where the pet's kill zone is seen now (the middle of the pixels whose ray
    // from the active camera meets it, in steps of 2); whether it is seen at all.
    bool SeenAt(CRK_BonusRoundPet& pet, int& x, int& y) {
        const Group zone(pet.GetGroup().find(Id(CRK_BonusRoundPet::kKillZone)));
        SkvHandle* camera = nullptr;
        if (zone.isNull() || world_getActiveCamera(m_bonusWorld, &camera) != 0 || !camera) return false;
        RayIntersection ray = RayIntersection::Create();
        uint8_t on = 0;
        node_isRenderingEnabled(pet.GetGroup().get(), &on);
        long sx = 0, sy = 0, n = 0;
        for (int py = 0; on && py < 320; py += 2)
            for (int px = 0; px < 480; px += 2) {
                uint8_t hit = 0;
                if (group_pickCamera(zone.get(), -1, px / 480.0f, py / 320.0f, camera, ray.get(), &hit) == 0 && hit) {
                    sx += px;
                    sy += py;
                    ++n;
                }
            }
        velmorhandle_Release(camera);
        if (n == 0) return false;
        x = static_cast<int>(sx / n);
        y = static_cast<int>(sy / n);
        return true;
    }
};

TEST_F(BonusRound, EachAreaHasItsPets) {
    const struct {
        int area, location, count, type;
    } cases[] = {
        {0, 0, 9, AnimalInstance::ANIMAL_RABBIT},
        {1, 0, 10, AnimalInstance::ANIMAL_PRAIRIE_DOG},
        {2, 0, 8, AnimalInstance::ANIMAL_SQUIRREL},
        {2, GamePlayTypes::LOCATION_MEXICO, 10, AnimalInstance::ANIMAL_PRAIRIE_DOG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " location " << c.location);
        StartRound(c.area, c.location);
        if (HasFatalFailure()) return;
        ASSERT_EQ(m_game->GetAnimals().size(), c.count);
        std::set<int> ids;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(Record(i).getType(), c.type);
            ids.insert(Record(i).getId());
            EXPECT_EQ(Pet(i).GetState(), CRK_BonusRoundPet::STATE_WAITING);
        }
        EXPECT_EQ(static_cast<int>(ids.size()), c.count);
        delete m_game;
        m_game = nullptr;
    }
}

TEST_F(BonusRound, AMissedPetIsGoneAndAHitOneTakesNoSecondShot) {
    StartRound(2);
    ASSERT_EQ(m_game->GetAnimals().size(), 8);
    // Each pet shows once within 13 s; the first one up is shot, the next left.
    int shotPet = -1, leftPet = -1;
    int x = 0, y = 0, leftX = 0, leftY = 0;
    for (int frame = 0; frame < 13100 / 35 && leftPet < 0; ++frame) {
        Frames(1);
        for (int i = 0; i < 8; ++i) {
            if (Pet(i).GetState() != CRK_BonusRoundPet::STATE_UP || i == shotPet || i == leftPet) continue;
            if (shotPet < 0) {
                shotPet = i;
                // Its clip places it at the next frame.
                Frames(1);
                ASSERT_TRUE(SeenAt(Pet(i), x, y)) << i;
                ASSERT_TRUE(Pet(i).shot(x, y)) << i;
                EXPECT_EQ(Pet(i).GetState(), CRK_BonusRoundPet::STATE_HIT);
                EXPECT_TRUE(Record(i).isKilled());
                EXPECT_FALSE(Pet(i).shot(x, y));
            } else if (leftPet < 0) {
                leftPet = i;
                Frames(1);
                ASSERT_TRUE(SeenAt(Pet(i), leftX, leftY)) << i;
            }
        }
    }
    ASSERT_GE(shotPet, 0);
    ASSERT_GE(leftPet, 0);
    for (int i = 0; i < 40 && !Pet(leftPet).isOver(); ++i) Frames(1);
    ASSERT_TRUE(Pet(leftPet).isOver());
    uint8_t on = 1;
    node_isRenderingEnabled(Pet(leftPet).GetGroup().get(), &on);
    EXPECT_EQ(on, 0);
    int lx = 0, ly = 0;
    EXPECT_FALSE(SeenAt(Pet(leftPet), lx, ly));
    EXPECT_FALSE(Pet(leftPet).shot(leftX, leftY));
    EXPECT_FALSE(Record(leftPet).isKilled());
    // Only the hit one counts among the round's kills; the round ends in its
    // summary once every pet is over.
    Vector<AnimalInstance*> killed;
    m_game->GetBonusRoundKilledAnimals(killed);
    ASSERT_EQ(killed.size(), 1);
    EXPECT_EQ(killed.elementAt(0), &Record(shotPet));
    ASSERT_TRUE(RunTo(S::STATE_BONUS_SUMMARY, 600));
}

class OneCameraSpot : public HuntScene {
protected:
    OneCameraSpot() {
        m_cameraCount = 1;
        m_enabled = {{0, 1, 2, 3, 4, 5}};
    }
};

TEST_F(OneCameraSpot, ARandomSpotIsDrawnEvenWhenTheOnlyOneWasTheLastOnes) {
    Play(GamePlayTypes::GAME_TYPE_QUICK_GAME, {kDoe});
    m_manager->GetGameData().SetCamera(0);
    NewHunt(-1);
    ASSERT_TRUE(RunTo(S::STATE_INTRO, 5));
    EXPECT_EQ(m_game->GetCameraIndex(), 0);
    EXPECT_EQ(m_manager->GetGameData().GetCamera(), 0);
}

class TenCameraSpots : public HuntScene {
protected:
    TenCameraSpots() { m_cameraCount = 10; }
};

TEST_F(TenCameraSpots, TheTenthSpotIsFoundByItsTwoDigitKeys) {
    Play(GamePlayTypes::GAME_TYPE_QUICK_GAME, {kDoe});
    NewHunt(9);
    ASSERT_TRUE(RunTo(S::STATE_INTRO, 5));
    SkvHandle* active = nullptr;
    ASSERT_EQ(world_getActiveCamera(m_world, &active), 0u);
    int32_t id = 0;
    object3d_getUserID(active, &id);
    velmorhandle_Release(active);
    EXPECT_EQ(id, Id("Camera10"));
    EXPECT_EQ(m_game->GetCurLocationBonusPts(), 1000);
    // A random draw never takes the spot of the hunt before.
    for (int round = 0; round < 20; ++round) {
        const int last = m_manager->GetGameData().GetCamera();
        NewHunt(-1);
        ASSERT_TRUE(RunTo(S::STATE_INTRO, 5));
        EXPECT_NE(m_game->GetCameraIndex(), last);
        EXPECT_GE(m_game->GetCameraIndex(), 0);
        EXPECT_LT(m_game->GetCameraIndex(), 10);
    }
}

}  // namespace

namespace {

TEST_F(CalmHuntScene, AHeadShotKillsAndItsAwardPopsUpOverTheHuntUntilItsOk) {
    Play(GamePlayTypes::GAME_TYPE_QUICK_GAME, {{AnimalInstance::ANIMAL_DEER, 2}});
    ToHunting();
    const int stand = StandOf(0);
    m_game->Shot(ZoneX(stand, ZONE_HEAD), ZoneY(ZONE_HEAD));
    ASSERT_TRUE(Record(0).isKilled());
    EXPECT_TRUE(Record(0).isSpecialZone());
    Frames(1);
    ASSERT_EQ(m_game->GetState(), S::STATE_ACHIEVEMENT);
    EXPECT_EQ(m_game->GetAchievementToShow(), 0);
    CNode* popUp = m_game->GetActiveNode();
    ASSERT_NE(popUp, nullptr);
    EXPECT_NE(dynamic_cast<CRK_AchievementScreen*>(popUp), nullptr);
    EXPECT_FALSE(m_game->GetHUD().IsShown());
    EXPECT_TRUE(m_game->IsGamePaused());
    // Its OK answers 2: the hunt again, the HUD back.
    popUp->SetInterrupt(CNode::INTERRUPT_NEGATIVE);
    ASSERT_TRUE(RunTo(S::STATE_HUNTING, 3));
    EXPECT_EQ(m_game->GetAchievementToShow(), -1);
    EXPECT_TRUE(m_game->GetHUD().IsShown());
    // An award already won does not pop up again.
    EXPECT_FALSE(GetPlayerData()->GetAchievements().OnReach(0));
}

}  // namespace
