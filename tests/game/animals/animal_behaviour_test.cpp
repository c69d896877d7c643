// The animals on a small hunting ground: a deer's life from idling through the
// alert a shot raises to the end of its escape path; shots at the zones and the
// damage they do; the range chance counted over many shots; the special zone a
// lost head shot must not mark; a kill with its replay bytes, sounds and death;
// wounds that send a standing animal along the hit path but leave a running one
// on its own; the tricks each species takes; the death clip by path time; fear by
// where the hunter stands; growth with distance and culling by the view; hints
// of the aim resting on an animal; the buck's antlers; the saved position both
// ways and cut.
#include "AnimalScene.h"

#include "game/data/CRK_UnlocksMgr.h"
#include "support/AppEnvironment.h"

#include <algorithm>

namespace {

using namespace animal_scene;

class Animals : public AnimalSceneT<AppEnvironment> {
protected:
    // Alerted now and run until the alert time has passed.
    void StartRunning(CSpeciesAnimal& animal) {
        animal.Alert();
        for (int i = 0; i < 40 && animal.GetState() != CSpeciesAnimal::STATE_RUN; ++i) animal.Update(35.0f);
        ASSERT_EQ(animal.GetState(), CSpeciesAnimal::STATE_RUN);
    }
    float DummyX(SkvHandle* dummy) const {
        float t[3] = {};
        transformable_getTranslation(dummy, t);
        return t[0];
    }
    // A shot at a point of the animal's front plane, its dummy wherever it is.
    bool ShootAt(IAnimal& animal, SkvHandle* dummy, float x, float z) {
        return animal.shot(ScreenX(DummyX(dummy) + x), ScreenY(z));
    }
    bool OneOf(const std::string& name, const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(Animals, ADeerIdlesGrowsAlertAfterAShotNearbyAndEscapesAlongItsPath) {
    Deer& deer = Make<Deer>(AnimalInstance::ANIMAL_DEER, 0, kJumpScript);
    EXPECT_EQ(deer.GetState(), CSpeciesAnimal::STATE_IDLE);
    EXPECT_EQ(ParentId(deer.GetGroup()), Id(kDummy));
    EXPECT_EQ(deer.GetIdleTime(), 60000u);
    EXPECT_EQ(deer.GetAlertTime(), 500u);
    EXPECT_TRUE(OneOf(Playing1(deer), {"idle1", "idle2", "idle3"})) << Playing1(deer);
    EXPECT_EQ(Playing1(deer), deer.GetIdleAnimationName());
    Frames(deer, 20);
    EXPECT_EQ(deer.GetState(), CSpeciesAnimal::STATE_IDLE);

    // A shot past it is heard: alert within a second and a half.
    EXPECT_FALSE(deer.shot(ScreenX(6.0f), ScreenY(0.0f)));
    EXPECT_GE(deer.GetAlertCountdown(), 0);
    EXPECT_LE(deer.GetAlertCountdown(), CAnimalBase::kMaxAlertDelayMs);
    int frames = 0;
    while (deer.GetState() == CSpeciesAnimal::STATE_IDLE && frames < 60) {
        deer.Update(35.0f);
        ++frames;
    }
    ASSERT_EQ(deer.GetState(), CSpeciesAnimal::STATE_ALERT);
    EXPECT_LE(frames * 35, CAnimalBase::kMaxAlertDelayMs + 35);
    EXPECT_EQ(Playing1(deer), "fear_front");

    // While the hunt is paused the alert does not run out.
    m_links.paused = true;
    Frames(deer, 30);
    EXPECT_EQ(deer.GetState(), CSpeciesAnimal::STATE_ALERT);
    m_links.paused = false;
    Frames(deer, 15);
    ASSERT_EQ(deer.GetState(), CSpeciesAnimal::STATE_RUN);
    ASSERT_NE(deer.GetPathInstance(), nullptr);
    EXPECT_STREQ(deer.GetPathInstance()->getAnimation()->getName(), "path_jump_01");
    EXPECT_EQ(deer.GetPathInstance()->getSpeed(), static_cast<int>(0.9f * 4096.0f));
    EXPECT_EQ(Playing1(deer), "run_fast");

    // The path's event makes it jump; at the end of the jump it runs on.
    for (frames = 0; deer.GetState() == CSpeciesAnimal::STATE_RUN && frames < 20; ++frames) deer.Update(35.0f);
    ASSERT_EQ(deer.GetState(), CSpeciesAnimal::STATE_JUMP);
    EXPECT_EQ(Playing1(deer), "jump");
    EXPECT_NEAR(deer.GetPathInstance()->getTime() / 4096.0, 300.0, 35.0);
    for (frames = 0; deer.GetState() == CSpeciesAnimal::STATE_JUMP && frames < 20; ++frames) deer.Update(35.0f);
    EXPECT_EQ(deer.GetState(), CSpeciesAnimal::STATE_RUN);
    EXPECT_EQ(Playing1(deer), "run_fast");
    EXPECT_GT(DummyX(m_dummy), 3.0f);

    // At the end of its path it has got away.
    for (frames = 0; !deer.isOver() && frames < 60; ++frames) deer.Update(35.0f);
    EXPECT_TRUE(deer.isOver());
    EXPECT_FALSE(deer.IsVisible());
    EXPECT_FALSE(Rendered(m_dummy));
    EXPECT_NEAR(DummyX(m_dummy), 10.0f, 0.01f);
    EXPECT_FALSE(deer.getAnimalInstance()->isKilled());
}

TEST_F(Animals, OnlyAShotThatIsHeardAlertsAndADisabledShotHitsNothing) {
    const struct {
        const char* what;
        bool silent;
        GamePlayTypes::game_type_t type;
        bool disabled;
        bool alerts;
        bool hits;
    } cases[] = {
        {"a loud weapon", false, GamePlayTypes::GAME_TYPE_QUICK_GAME, false, true, true},
        {"a silent weapon", true, GamePlayTypes::GAME_TYPE_QUICK_GAME, false, false, true},
        {"learn to play", false, GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY, false, false, true},
        {"shooting disabled", false, GamePlayTypes::GAME_TYPE_QUICK_GAME, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_manager->SetGameType(c.type);
        m_links.silent = c.silent;
        m_links.shootingDisabled = c.disabled;
        Moose& moose = Make<Moose>(AnimalInstance::ANIMAL_MOOSE, 2, kCalmScript);
        EXPECT_EQ(moose.shot(ScreenX(0.0f), ScreenY(0.0f)), c.hits);
        EXPECT_EQ(moose.GetAlertCountdown() >= 0, c.alerts);
        const bool hurt = c.hits && c.type != GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY;
        EXPECT_EQ(moose.getAnimalInstance()->getHealth(), hurt ? 3 : 4);
        m_animals.clear();
    }
}

TEST_F(Animals, ShotsAtTheZonesGiveTheDamageTable) {
    const struct {
        const char* zone;
        float x, z;
        bool hit;
        int health;
        bool vitalKill;
        bool special;
    } cases[] = {
        {"kill zone", -1.2f, 1.2f, true, 0, true, false},
        {"special kill zone", 1.2f, 1.2f, true, 0, true, true},
        {"first vital zone", -1.2f, -1.2f, true, 2, false, false},
        {"second vital zone", 1.2f, -1.2f, true, 2, false, false},
        {"body", 0.0f, 0.0f, true, 3, false, false},
        {"body's edge", -1.9f, 0.4f, true, 3, false, false},
        {"beside it", 3.0f, 0.0f, false, 4, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        m_links.achievements.clear();
        Moose& moose = Make<Moose>(AnimalInstance::ANIMAL_MOOSE, 2, kCalmScript);
        AnimalInstance* record = moose.getAnimalInstance();
        ASSERT_EQ(record->getHealth(), 4);
        EXPECT_EQ(moose.shot(ScreenX(c.x), ScreenY(c.z)), c.hit);
        EXPECT_EQ(record->getHealth(), c.health);
        EXPECT_EQ(record->isKilled(), c.health == 0);
        EXPECT_EQ(record->isVitalKill(), c.vitalKill);
        EXPECT_EQ(record->isSpecialZone(), c.special);
        EXPECT_EQ(m_links.achievements, c.special ? std::vector<int>{0} : std::vector<int>{});
        // A dead animal takes no more shots.
        if (c.health == 0) EXPECT_FALSE(moose.shot(ScreenX(0.0f), ScreenY(0.0f)));
        m_animals.clear();
    }
}

TEST_F(Animals, AHeadShotLostToTheRangeChanceLeavesNoMarkForALaterKill) {
    Deer& doe = Make<Deer>(AnimalInstance::ANIMAL_DEER, 0, kCalmScript);
    AnimalInstance* record = doe.getAnimalInstance();
    // 95 units past the range: the chance is 0, so a hit needs a draw of 0.
    m_links.range = kAhead - 95.0f;
    ASSERT_FALSE(doe.shot(ScreenX(1.2f), ScreenY(1.2f)));
    ASSERT_EQ(record->getHealth(), 1);
    EXPECT_FALSE(record->isSpecialZone());
    // In range, a body shot kills: no head shot, no achievement.
    m_links.range = 1000.0f;
    EXPECT_TRUE(doe.shot(ScreenX(0.0f), ScreenY(-1.5f)));
    EXPECT_TRUE(record->isKilled());
    EXPECT_FALSE(record->isVitalKill());
    EXPECT_FALSE(record->isSpecialZone());
    EXPECT_TRUE(m_links.achievements.empty());
}

TEST_F(Animals, TheRangeChanceFallsWithTheDistanceBeyondTheRange) {
    // Learn to play counts hits without hurting the animal.
    m_manager->SetGameType(GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY);
    Deer& doe = Make<Deer>(AnimalInstance::ANIMAL_DEER, 0, kCalmScript);
    const int n = 2020;
    // Draws of 0..100 against the chance: 51 of 101 count at 45 units beyond, 1 of
    // 101 from 90 units on; bounds of six standard deviations.
    const struct {
        float beyond;
        int least, most;
    } cases[] = {{-0.5f, n, n}, {45.0f, 885, 1155}, {90.0f, 1, 60}, {150.0f, 1, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.beyond);
        m_links.range = kAhead - c.beyond;
        int hits = 0;
        for (int i = 0; i < n; ++i) hits += doe.shot(ScreenX(0.0f), ScreenY(0.0f)) ? 1 : 0;
        EXPECT_GE(hits, c.least);
        EXPECT_LE(hits, c.most);
    }
    // Each counted shot named the zone it hit.
    ASSERT_FALSE(m_links.messages.empty());
    EXPECT_EQ(m_links.messages[0].text, CAnimalBase::kLearnBodyText);
    EXPECT_EQ(m_links.messages[0].ms, 2500);
    EXPECT_EQ(m_links.messages[0].kind, 1);
    EXPECT_EQ(doe.getAnimalInstance()->getHealth(), 1);
}

TEST_F(Animals, AKillStoresItsReplayAndTheDeathPlaysWhereItStands) {
    Deer& doe = Make<Deer>(AnimalInstance::ANIMAL_DEER, 0, kCalmScript);
    AnimalInstance* record = doe.getAnimalInstance();
    const std::string idle = doe.GetIdleAnimationName();
    const int32_t deathSound = SoundId(24);
    ASSERT_TRUE(doe.shot(ScreenX(0.0f), ScreenY(0.0f)));
    ASSERT_TRUE(record->isKilled());
    EXPECT_EQ(doe.GetState(), CSpeciesAnimal::STATE_DEATH);
    EXPECT_TRUE(OneOf(Playing1(doe), {"death", "death_2"})) << Playing1(doe);

    // The scene's header was asked for and then replaced by the transition's
    // state at the shot: one clip, the idle, looped.
    ASSERT_EQ(m_links.replays, std::vector<AnimalInstance*>{record});
    const unsigned char* replay = record->GetReplayData();
    const int length = record->GetReplayLength();
    ASSERT_GT(length, 1 + 1 + 20 + 1 + 8);
    EXPECT_EQ(replay[0], 1);
    EXPECT_EQ(replay[1], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(replay) + 22), idle);
    EXPECT_EQ(length, 1 + 1 + 20 + static_cast<int>(idle.size()) + 1 + 8);

    // The hit point and the camera in the animal's coordinates, the wound in the
    // world's.
    EXPECT_NEAR(record->GetHitPoint()[0], 0.0f, 0.05f);
    EXPECT_NEAR(record->GetHitPoint()[1], 0.0f, 0.05f);
    EXPECT_NEAR(record->GetHitPoint()[2], 0.0f, 0.05f);
    EXPECT_NEAR(record->GetCameraVector()[1], kAhead, 0.01f);
    EXPECT_NEAR(record->GetCameraVector()[0], 0.0f, 0.01f);
    vlmVector3D wound{};
    doe.GetWoundPoint(wound);
    EXPECT_NEAR(wound.y, kAhead, 0.05f);

    // A body kill's death sound comes with the next frame; the death ends the
    // animal where it fell.
    EXPECT_EQ(SoundId(24), deathSound);
    doe.Update(35.0f);
    EXPECT_NE(SoundId(24), deathSound);
    for (int i = 0; i < 40 && !doe.isOver(); ++i) doe.Update(35.0f);
    EXPECT_TRUE(doe.isOver());
    EXPECT_TRUE(doe.IsVisible());
    EXPECT_TRUE(Rendered(m_dummy));
    EXPECT_EQ(ParentId(doe.GetGroup()), Id(kDummy));
}

TEST_F(Animals, AVitalKillSoundsSevenHundredMillisecondsLater) {
    Moose& moose = Make<Moose>(AnimalInstance::ANIMAL_MOOSE, 2, kCalmScript);
    const int32_t vital = SoundId(CAnimalBase::kSoundVitalKill);
    const int32_t death = SoundId(26);
    ASSERT_TRUE(moose.shot(ScreenX(-1.2f), ScreenY(1.2f)));
    ASSERT_TRUE(moose.getAnimalInstance()->isVitalKill());
    // Twenty frames of 35 ms bring the countdown to 0 exactly.
    Frames(moose, 19);
    EXPECT_EQ(SoundId(CAnimalBase::kSoundVitalKill), vital);
    Frames(moose, 1);
    EXPECT_NE(SoundId(CAnimalBase::kSoundVitalKill), vital);
    EXPECT_EQ(SoundId(26), death);
}

TEST_F(Animals, AWoundedStandingAnimalFleesFromTheHitDummyButARunningOneKeepsItsPath) {
    Moose& standing = Make<Moose>(AnimalInstance::ANIMAL_MOOSE, 2, kCalmScript);
    const int32_t wounded = SoundId(27);
    ASSERT_TRUE(standing.shot(ScreenX(0.0f), ScreenY(0.0f)));
    EXPECT_EQ(standing.getAnimalInstance()->getHealth(), 3);
    EXPECT_TRUE(standing.getAnimalInstance()->isIdentified());
    EXPECT_NE(SoundId(27), wounded);
    EXPECT_EQ(ParentId(standing.GetGroup()), Id(kHitDummy));
    EXPECT_EQ(standing.GetState(), CSpeciesAnimal::STATE_RUN);
    ASSERT_NE(standing.GetPathInstance(), nullptr);
    EXPECT_STREQ(standing.GetPathInstance()->getAnimation()->getName(), "path_hit_01");
    EXPECT_EQ(Playing1(standing), "run_wounded");
    Frames(standing, 10);
    EXPECT_GT(DummyX(m_hitDummy), 5.5f);
    m_animals.clear();

    Moose& running = Make<Moose>(AnimalInstance::ANIMAL_MOOSE, 2, kScript);
    StartRunning(running);
    Frames(running, 5);
    AnimationInstance* path = running.GetPathInstance();
    ASSERT_NE(path, nullptr);
    const int before = path->getTime();
    ASSERT_TRUE(ShootAt(running, m_dummy, 0.0f, 0.0f));
    EXPECT_EQ(running.getAnimalInstance()->getHealth(), 3);
    EXPECT_EQ(ParentId(running.GetGroup()), Id(kDummy));
    EXPECT_EQ(running.GetPathInstance(), path);
    EXPECT_EQ(running.GetState(), CSpeciesAnimal::STATE_RUN);
    Frames(running, 2);
    EXPECT_GT(path->getTime(), before);
}

TEST_F(Animals, EachSpeciesTakesItsOwnTricksFromThePath) {
    // The state after each event for a running animal; 1 is no trick.
    const char* const events[] = {"jump", "dodge_left", "run_away", "hit_front"};
    const struct {
        const char* species;
        int type;
        int states[4];
        const char* run;
    } cases[] = {
        {"deer", AnimalInstance::ANIMAL_DEER, {2, 4, 5, 5}, "run_fast"},
        {"bear", AnimalInstance::ANIMAL_BEAR, {1, 1, 5, 1}, "run"},
        {"turkey", AnimalInstance::ANIMAL_TURKEY, {1, 1, 5, 5}, "run_fast"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.species);
        CSpeciesAnimal* animal = nullptr;
        if (c.type == AnimalInstance::ANIMAL_DEER) animal = &Make<Deer>(c.type, 0);
        if (c.type == AnimalInstance::ANIMAL_BEAR) animal = &Make<Bear>(c.type, 1);
        if (c.type == AnimalInstance::ANIMAL_TURKEY) animal = &Make<Turkey>(c.type, 1);
        StartRunning(*animal);
        EXPECT_EQ(Playing1(*animal), c.run);
        for (int e = 0; e < 4; ++e) {
            SCOPED_TRACE(events[e]);
            animal->eventListener(AnimationEvent{0, events[e]}, animal->GetPathInstance());
            EXPECT_EQ(animal->GetState(), c.states[e]);
            if (c.states[e] == CSpeciesAnimal::STATE_RUN) continue;
            EXPECT_EQ(Playing1(*animal), events[e]);
            // The trick's end runs on (through state 6).
            Frames(*animal, 6);
            EXPECT_EQ(animal->GetState(), CSpeciesAnimal::STATE_RUN);
            EXPECT_EQ(Playing1(*animal), c.run);
        }
        EXPECT_FALSE(animal->isOver());
        m_animals.clear();
    }
}

TEST_F(Animals, ADeathOnThePathFallsRunningOnlyPastTheSpeciesPathTime) {
    const std::vector<std::string> standing = {"death", "death_2", "death_3", "death_4"};
    const std::vector<std::string> onTheRun = {"death_on_run", "hit_on_run_down"};
    const struct {
        const char* what;
        int type, category;
        float pathTime;
        std::vector<std::string> deaths;
    } cases[] = {
        {"bear past 1", AnimalInstance::ANIMAL_BEAR, 1, 2.0f, {"death_on_run"}},
        {"bear before 1", AnimalInstance::ANIMAL_BEAR, 1, 0.5f, {"death"}},
        {"moose before 300", AnimalInstance::ANIMAL_MOOSE, 1, 2.0f, standing},
        {"moose past 300", AnimalInstance::ANIMAL_MOOSE, 1, 400.0f, onTheRun},
        {"doe standing", AnimalInstance::ANIMAL_DEER, 0, 100.0f, {"death", "death_2"}},
        {"buck standing", AnimalInstance::ANIMAL_DEER, 2, 100.0f, standing},
        {"turkey past 300", AnimalInstance::ANIMAL_TURKEY, 1, 400.0f, {"death_on_run"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CSpeciesAnimal* animal = nullptr;
        if (c.type == AnimalInstance::ANIMAL_DEER) animal = &Make<Deer>(c.type, c.category, kCalmScript);
        if (c.type == AnimalInstance::ANIMAL_MOOSE) animal = &Make<Moose>(c.type, c.category, kCalmScript);
        if (c.type == AnimalInstance::ANIMAL_BEAR) animal = &Make<Bear>(c.type, c.category, kCalmScript);
        if (c.type == AnimalInstance::ANIMAL_TURKEY) animal = &Make<Turkey>(c.type, c.category, kCalmScript);
        animal->Alert();
        animal->setState(CSpeciesAnimal::STATE_RUN);
        ASSERT_NE(animal->GetPathInstance(), nullptr);
        animal->GetPathInstance()->setTime(c.pathTime);
        animal->Update(0.0f);
        const float x = DummyX(m_dummy);
        // The kill zone kills every animal whatever its health.
        ASSERT_TRUE(ShootAt(*animal, m_dummy, -1.2f, 1.2f));
        EXPECT_EQ(animal->GetState(), CSpeciesAnimal::STATE_DEATH);
        EXPECT_TRUE(OneOf(Playing1(*animal), c.deaths)) << Playing1(*animal);
        // The body stays where the path had it.
        Frames(*animal, 4);
        EXPECT_FLOAT_EQ(DummyX(m_dummy), x);
        m_animals.clear();
    }
}

TEST_F(Animals, FearFacesTheHunterFromWhereHeStands) {
    // The dummy turned about z: the hunter, on its -y axis at first, comes to lie
    // off its side.
    const struct {
        float turn;
        const char* fear;
    } cases[] = {{0.0f, "fear_front"}, {25.0f, "fear_front"}, {60.0f, "fear_right"}, {-60.0f, "fear_left"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        EngineObjects::Orient(m_dummy, c.turn, 0.0f, 0.0f, 1.0f);
        Deer& doe = Make<Deer>(AnimalInstance::ANIMAL_DEER, 0, kCalmScript);
        doe.Alert();
        EXPECT_EQ(doe.GetState(), CSpeciesAnimal::STATE_ALERT);
        EXPECT_EQ(Playing1(doe), c.fear);
        m_animals.clear();
    }
}

TEST_F(Animals, TheAnimalGrowsWithDistanceAndTheViewCullsIt) {
    const struct {
        int type;
        float ahead, scale;
    } cases[] = {{0, 10.0f, 1.0f}, {0, 29.0f, 1.0f}, {0, 45.0f, 1.5f}, {0, 60.0f, 2.0f},
                 {0, 150.0f, 2.0f}, {1, 45.0f, 1.0f}, {1, 75.0f, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.ahead));
        EngineObjects::Translate(m_dummy, 0.0f, c.ahead, 0.0f);
        CSpeciesAnimal& animal = c.type == 0
                                     ? static_cast<CSpeciesAnimal&>(Make<Deer>(0, 0, kCalmScript))
                                     : static_cast<CSpeciesAnimal&>(Make<Moose>(1, 0, kCalmScript));
        animal.Update(1.0f);
        float s[3] = {};
        transformable_getScale(animal.GetGroup().get(), s);
        // The 20.12 length is only near the true one.
        EXPECT_NEAR(s[0], c.scale, 0.005f);
        EXPECT_FLOAT_EQ(s[1], s[0]);
        EXPECT_FLOAT_EQ(s[2], s[0]);
        m_animals.clear();
    }
    EngineObjects::Translate(m_dummy, 0.0f, kAhead, 0.0f);
    Deer& doe = Make<Deer>(0, 0, kCalmScript);
    doe.Update(35.0f);
    EXPECT_TRUE(Rendered(m_dummy));
    m_camera->rotateLeft(180.0f, true);
    doe.Update(35.0f);
    EXPECT_FALSE(Rendered(m_dummy));
    m_camera->rotateLeft(180.0f, true);
    doe.Update(35.0f);
    EXPECT_TRUE(Rendered(m_dummy));
}

TEST_F(Animals, TheAimRestingOnAnAnimalOfATripHintsAtItOnce) {
    m_manager->SetGameType(GamePlayTypes::GAME_TYPE_HUNTING_TRIP);
    Deer& doe = Make<Deer>(AnimalInstance::ANIMAL_DEER, 0, kCalmScript);
    AnimalInstance* record = doe.getAnimalInstance();
    const int cx = ScreenX(0.0f), cy = ScreenY(0.0f), away = ScreenX(6.0f);
    ASSERT_FALSE(record->isIdentified());
    int32_t sound = SoundId(CAnimalBase::kSoundHint);
    doe.Tag(cx, cy);
    EXPECT_TRUE(doe.IsTagged());
    doe.Update(35.0f);
    ASSERT_EQ(m_links.hints.size(), 1u);
    EXPECT_EQ(m_links.hints[0].record, record);
    EXPECT_EQ(m_links.hints[0].caption, CAnimalBase::kHintUnknown);
    EXPECT_TRUE(record->isIdentified());
    EXPECT_NE(SoundId(CAnimalBase::kSoundHint), sound);
    // Once per resting of the aim.
    Frames(doe, 5);
    EXPECT_EQ(m_links.hints.size(), 1u);
    // Aimed away and back: the description, once it is known.
    doe.Tag(away, cy);
    EXPECT_FALSE(doe.IsTagged());
    doe.Update(35.0f);
    doe.Tag(cx, cy);
    doe.Update(35.0f);
    ASSERT_EQ(m_links.hints.size(), 2u);
    EXPECT_EQ(m_links.hints[1].caption, CAnimalBase::kHintIdentified);
    const CStrWChar description = record->getShortDescription();
    EXPECT_EQ(m_links.hints[1].text, description.GetBuffer() ? description.GetBuffer() : "");
    // A line the pop-up already holds is not queued again, and makes no sound.
    sound = SoundId(CAnimalBase::kSoundHint);
    doe.Tag(away, cy);
    doe.Update(35.0f);
    doe.Tag(cx, cy);
    doe.Update(35.0f);
    EXPECT_EQ(m_links.hints.size(), 2u);
    EXPECT_EQ(SoundId(CAnimalBase::kSoundHint), sound);
    // A shot that missed leaves the animal a target of the aim.
    EXPECT_FALSE(doe.shot(away, cy));
    doe.Tag(cx, cy);
    EXPECT_TRUE(doe.IsTagged());

    // A quick game gives no hints.
    m_manager->SetGameType(GamePlayTypes::GAME_TYPE_QUICK_GAME);
    Deer& other = Make<Deer>(AnimalInstance::ANIMAL_DEER, 0, kCalmScript);
    other.Tag(cx, cy);
    Frames(other, 3);
    EXPECT_EQ(m_links.hints.size(), 2u);
}

TEST_F(Animals, TheBuckWearsItsCategorysAntlersAndRunsFaster) {
    SkvHandle* model = Model();
    SkvHandle* holder = m_objects.Child(model, kGroupClass, Deer::kAntlersHolder);
    m_objects.Child(holder, kGroupClass, "old_antlers");
    SkvHandle* antlers = m_objects.New(kGroupClass, "antlers");
    EngineObjects::Translate(antlers, 3.0f, 3.0f, 3.0f);
    m_links.antlers = EngineObjects::As<Group>(antlers);
    Deer& buck = Make<Deer>(AnimalInstance::ANIMAL_DEER, 3, kScript, model);
    EXPECT_EQ(m_links.antlerRequests, std::vector<int>{3});
    int32_t count = 0;
    group_getChildCount(holder, &count);
    ASSERT_EQ(count, 1);
    SkvHandle* child = nullptr;
    group_getChild(holder, 0, &child);
    int32_t id = 0;
    object3d_getUserID(child, &id);
    velmorhandle_Release(child);
    EXPECT_EQ(id, Id("antlers"));
    float t[3] = {1, 1, 1};
    transformable_getTranslation(antlers, t);
    EXPECT_EQ(t[0], 0.0f);
    EXPECT_EQ(t[2], 0.0f);
    EXPECT_FLOAT_EQ(buck.GetSecondSpeedFactor(), 1.2f);
    StartRunning(buck);
    EXPECT_EQ(buck.GetPathInstance()->getSpeed(), static_cast<int>(0.9f * 1.2f * 4096.0f));
    m_animals.clear();

    Deer& doe = Make<Deer>(AnimalInstance::ANIMAL_DEER, 0, kScript);
    EXPECT_EQ(m_links.antlerRequests.size(), 1u);
    EXPECT_FLOAT_EQ(doe.GetSecondSpeedFactor(), 1.0f);
}

TEST_F(Animals, TheDifficultyStretchesTheTimesByCategoryAndTheScentBlocker) {
    const struct {
        GamePlayTypes::game_type_t type;
        float multiplier;
        int category;
        bool scent;
        float coef;
    } cases[] = {
        {GamePlayTypes::GAME_TYPE_QUICK_GAME, 1.0f, 3, false, 1.0f},
        {GamePlayTypes::GAME_TYPE_QUICK_GAME, 1.5f, 4, false, 1.4f},
        {GamePlayTypes::GAME_TYPE_QUICK_GAME, 0.5f, 2, false, 0.8f},
        {GamePlayTypes::GAME_TYPE_QUICK_GAME, 0.5f, 2, true, 0.8f * 1.15f},
        {GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY, 0.5f, 2, true, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.multiplier) + " " + std::to_string(c.category));
        m_manager->SetGameType(c.type);
        GamePlayManager::DIFFICULTY_MULTIPLIER_TABLE[0] = c.multiplier;
        if (c.scent) GetUnlockMgr()->AddPoints(1000, 0, GamePlayTypes::DIFF_LEVEL_V);
        ASSERT_EQ(GetUnlockMgr()->IsEquipmentUnlocked(GamePlayTypes::EQUIP_SCENT_BLOCKER), c.scent);
        Moose& moose = Make<Moose>(AnimalInstance::ANIMAL_MOOSE, c.category, kScript);
        EXPECT_NEAR(moose.GetDifficultyCoef(), c.coef, 1e-5f);
        EXPECT_EQ(moose.GetIdleTime(), static_cast<uint32_t>(60000.0f * moose.GetDifficultyCoef()));
        EXPECT_EQ(moose.GetAlertTime(), static_cast<uint32_t>(500.0f * moose.GetDifficultyCoef()));
        m_animals.clear();
    }
}

TEST_F(Animals, ASavedPositionComesBackAndACutOneIsRefused) {
    Deer& runner = Make<Deer>(AnimalInstance::ANIMAL_DEER, 0, kScript);
    StartRunning(runner);
    Frames(runner, 6);
    const int time = runner.GetPathInstance()->getTime();
    DataOutputStream out;
    runner.SavePosition(out);
    std::vector<char> bytes(out.GetData().data(), out.GetData().data() + out.GetData().size());
    const std::vector<std::string> playing = Playing(runner);
    m_animals.clear();

    Deer& resumed = Make<Deer>(AnimalInstance::ANIMAL_DEER, 0, kCalmScript);
    {
        JDataInputStream in(bytes.data(), static_cast<int>(bytes.size()), 14);
        ASSERT_TRUE(resumed.LoadPosition(in));
        EXPECT_EQ(in.available(), 0);
    }
    EXPECT_STREQ(resumed.GetDummyName(), kDummy);
    EXPECT_EQ(ParentId(resumed.GetGroup()), Id(kDummy));
    ASSERT_NE(resumed.GetPathInstance(), nullptr);
    EXPECT_STREQ(resumed.GetPathInstance()->getAnimation()->getName(), "path_01");
    EXPECT_EQ(resumed.GetPathInstance()->getTime(), time);
    EXPECT_EQ(Playing(resumed), playing);
    // The script it was saved with replaced the calm one.
    EXPECT_EQ(resumed.GetScript().GetMaxAlertTimeMS(), 500);
    // The restored path goes on to its end.
    Frames(resumed, 40);
    EXPECT_TRUE(resumed.isOver());
    m_animals.clear();

    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        Deer& cut = Make<Deer>(AnimalInstance::ANIMAL_DEER, 0, kCalmScript);
        std::vector<char> part(bytes.begin(), bytes.begin() + static_cast<long>(n));
        JDataInputStream in(part.empty() ? nullptr : part.data(), static_cast<int>(n), 14);
        EXPECT_FALSE(cut.LoadPosition(in));
        cut.Update(35.0f);
        m_animals.clear();
    }
}

TEST_F(Animals, AModelWithoutZonesIsHitInTheBodyAndANewSkinTakesOver) {
    Moose& moose = Make<Moose>(AnimalInstance::ANIMAL_MOOSE, 2, kCalmScript, Model(0xFFFF0000u, false));
    EXPECT_TRUE(moose.shot(ScreenX(-1.2f), ScreenY(1.2f)));
    EXPECT_EQ(moose.getAnimalInstance()->getHealth(), 3);
    // The old skin goes at the next frame; clips start on the new one.
    AnimationTransition* old = moose.GetTransition();
    moose.ChangeSkin(moose.GetGroup(), CAnimalBase::GetSkinBindingId(0x030004EF));
    EXPECT_NE(moose.GetTransition(), old);
    moose.Update(35.0f);
    moose.startAnimation("idle2", true, CAnimalBase::kBlendNow, true);
    EXPECT_EQ(Playing1(moose), "idle2");
    // A clip the set does not have starts nothing.
    moose.startAnimation("no_such_clip", true, CAnimalBase::kBlendNow, true);
    EXPECT_TRUE(Playing(moose).empty());
}

}  // namespace
