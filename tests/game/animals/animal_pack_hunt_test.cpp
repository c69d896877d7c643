// The animals of the built pack in a real location world: a doe's life at its
// stand (on the ground all along its path) from idling through the alert a shot
// raises to the end of its escape path; scoped shots at the zone nodes of every
// species' model and the damage they do; a kill with its replay bytes and its
// death; the tricks a path's events give each species; a wound that sends a
// standing animal along its hit path but leaves a running one on its own; and
// every stand a camera spot enables in that spot's view.
#include "PackHunt.h"

#include <algorithm>

namespace {

using namespace pack_hunt;

const int32_t kTagging = Id(CAnimalBase::kTaggingDummy);

class PackHuntAnimals : public PackHunt {
protected:
    void SetUp() override {
        PackHunt::SetUp();
        if (HasFatalFailure()) return;
        m_spot = SpotSeeing("deer_01");
        ASSERT_GT(m_spot, 0) << "no camera spot sees the first deer stand";
        UseSpot(m_spot);
    }
    // The animals go, their figures off the stands.
    void Clear() {
        for (auto& a : m_animals) {
            const Group g = a->GetCAnimalBase()->GetGroup();
            const Node parent = g.getParent();
            if (!parent.isNull()) group_removeChild(parent.get(), g.get());
        }
        m_animals.clear();
    }
    // Alerted now and run until the alert has passed.
    void StartRunning(CSpeciesAnimal& animal) {
        animal.Alert();
        ASSERT_TRUE(FramesUntil([&] { return animal.GetState() == CSpeciesAnimal::STATE_RUN; },
                                static_cast<int>(animal.GetAlertTime() / 35 + 5)));
    }
    // A shot at the middle of the model's node of that user id.
    bool ShootAt(CSpeciesAnimal& animal, int32_t node) {
        const Group target = Find(animal.GetGroup(), node);
        EXPECT_FALSE(target.isNull()) << std::hex << node;
        const ScreenPoint p = ProjectCentre(target);
        EXPECT_TRUE(p.onScreen()) << std::hex << node << " at " << p.x << ", " << p.y;
        return animal.shot(p.x, p.y);
    }
    // The species of the record's type on a model of the pack.
    CSpeciesAnimal* MakeSpecies(int type, int category, int script, const Model& model) {
        switch (type) {
            case AnimalInstance::ANIMAL_DEER: return PackHunt::Make<Deer>(type, category, script, model);
            case AnimalInstance::ANIMAL_MOOSE: return PackHunt::Make<Moose>(type, category, script, model);
            case AnimalInstance::ANIMAL_BIG_HORN: return PackHunt::Make<BigHorn>(type, category, script, model);
            case AnimalInstance::ANIMAL_ANTELOPE: return PackHunt::Make<Antelope>(type, category, script, model);
            case AnimalInstance::ANIMAL_TURKEY: return PackHunt::Make<Turkey>(type, category, script, model);
            default: return PackHunt::Make<Bear>(type, category, script, model);
        }
    }
    // Through the scope (a field of view of 10 degrees) turned onto the node:
    // where a shot at its middle is aimed. The body is aimed at the tagging
    // dummy but for the turkey's, whose middle is its lungs: its back half.
    ScreenPoint Scope(CSpeciesAnimal& animal, int32_t node) {
        const Group target = Find(animal.GetGroup(), node);
        EXPECT_FALSE(target.isNull()) << std::hex << node;
        float centre[3] = {0, 0, 0};
        float radius = -1.0f;
        FrustumCulling::GetBoundingSphere(target, centre, radius);
        vlmVector3D point = InWorld(target, {centre[0], centre[1], centre[2]});
        if (node == kTagging && animal.getAnimalInstance()->getType() == AnimalInstance::ANIMAL_TURKEY) {
            // Half its radius towards the tail: the figure faces its +z.
            Transform toFigure = Transform::Create();
            target.getTransformTo(animal.GetGroup(), toFigure);
            vlmVector3D inFigure = {centre[0], centre[1], centre[2]};
            HKHelper::TransformPoint(toFigure, inFigure);
            inFigure.z -= 0.5f * radius;
            point = InWorld(animal.GetGroup(), inFigure);
        }
        const Group world(m_links.world);
        m_camera->SetFOV(10.0f);
        const ScreenPoint far = Project(world, point);
        m_camera->SetTargetPoint(static_cast<float>(far.x) / kWidth, static_cast<float>(far.y) / kHeight);
        const ScreenPoint p = Project(world, point);
        EXPECT_TRUE(p.onScreen()) << std::hex << node << std::dec << " at " << p.x << ", " << p.y;
        EXPECT_NEAR(p.x, kWidth / 2, 20) << "the scope did not turn onto the animal";
        EXPECT_NEAR(p.y, kHeight / 2, 20) << "the scope did not turn onto the animal";
        return p;
    }
    static bool OneOf(const std::string& name, const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    static float Distance(const vlmVector3D& a, const vlmVector3D& b) {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    }

    int m_spot = 0;
};

TEST_F(PackHuntAnimals, ADoeIdlesAtItsStandGrowsAlertAfterAShotNearbyAndEscapesAlongItsPath) {
    Deer* doe = Make<Deer>(AnimalInstance::ANIMAL_DEER, 0, kDeerScripts[0], kDoe);
    ASSERT_NE(doe, nullptr);
    const Group stand = FindInWorld("Dummy_deer_01");
    ASSERT_FALSE(stand.isNull());
    EXPECT_EQ(ParentId(doe->GetGroup()), Id("Dummy_deer_01"));
    EXPECT_EQ(doe->GetState(), CSpeciesAnimal::STATE_IDLE);
    EXPECT_TRUE(OneOf(Playing1(*doe), {"idle1", "idle2", "idle3"})) << Playing1(*doe);
    const vlmVector3D rest = InWorld(stand);
    Frames(20);
    EXPECT_EQ(doe->GetState(), CSpeciesAnimal::STATE_IDLE);
    // Seen from the spot and drawn there.
    const ScreenPoint body = ProjectCentre(Find(doe->GetGroup(), kTagging));
    ASSERT_TRUE(body.onScreen()) << body.x << ", " << body.y;
    EXPECT_TRUE(Rendered(stand));
    EXPECT_LT(Distance(InWorld(stand), rest), 0.01f);

    // The aim rests on it there, and not beside it.
    const int beside = body.x < kWidth / 2 ? body.x + 60 : body.x - 60;
    doe->Tag(body.x, body.y);
    EXPECT_TRUE(doe->IsTagged());
    doe->Tag(beside, body.y);
    EXPECT_FALSE(doe->IsTagged());

    // A shot beside it misses and is heard: alert within a second and a half.
    EXPECT_FALSE(doe->shot(beside, body.y));
    EXPECT_FALSE(doe->getAnimalInstance()->isKilled());
    EXPECT_EQ(doe->getAnimalInstance()->getHealth(), 1);
    ASSERT_TRUE(FramesUntil([&] { return doe->GetState() == CSpeciesAnimal::STATE_ALERT; },
                            CAnimalBase::kMaxAlertDelayMs / 35 + 2));
    EXPECT_TRUE(OneOf(Playing1(*doe), {"fear_front", "fear_left", "fear_right"})) << Playing1(*doe);

    // Then it runs the stand's path: the stand carries it away from the spot.
    ASSERT_TRUE(FramesUntil([&] { return doe->GetState() == CSpeciesAnimal::STATE_RUN; },
                            static_cast<int>(doe->GetAlertTime() / 35 + 2)));
    ASSERT_NE(doe->GetPathInstance(), nullptr);
    EXPECT_STREQ(doe->GetPathInstance()->getAnimation()->getName(), "path_deer_01");
    EXPECT_EQ(Playing1(*doe), "run_fast");
    // On the ground all along: the stand keeps to the terrain under it.
    float ground = 0.0f;
    ASSERT_TRUE(GroundBelow(rest, ground));
    EXPECT_NEAR(rest.z, ground, 0.15f) << "the stand is not on the ground";
    for (int step = 0; step < 8 && !doe->isOver(); ++step) {
        Frames(15);
        const vlmVector3D at = InWorld(stand);
        if (GroundBelow(at, ground)) {
            EXPECT_NEAR(at.z, ground, 0.3f) << "path step " << step;
        }
    }
    EXPECT_GT(Distance(InWorld(stand), rest), 5.0f) << "the stand does not move with the path";

    // At the end of its path it has got away, out of sight, far from its stand.
    const float duration = doe->GetPathInstance()->getAnimation()->getDuration();
    ASSERT_TRUE(FramesUntil([&] { return doe->isOver(); }, static_cast<int>(duration / (0.9f * 35.0f)) + 40));
    EXPECT_FALSE(doe->IsVisible());
    EXPECT_FALSE(Rendered(stand));
    EXPECT_GT(Distance(InWorld(stand), rest), 40.0f);
    EXPECT_FALSE(doe->getAnimalInstance()->isKilled());
}

TEST_F(PackHuntAnimals, ScopedShotsAtEachModelsZonesGiveTheDamageTable) {
    // Each species on a stand of its own kind, seen from the spot that has it
    // the most broadside, of a category with hit points to spare for a vital
    // hit.
    const struct {
        const char* species;
        int type, category;
        Model model;
        const char* parameter;
        const char* stand;
        int script;
    } species[] = {
        {"buck", AnimalInstance::ANIMAL_DEER, 2, kBuck, "deer_01", "Dummy_deer_01", kDeerScripts[0]},
        {"moose", AnimalInstance::ANIMAL_MOOSE, 2, kMoose, "deer_02", "Dummy_deer_02", kDeerScripts[1]},
        {"big horn", AnimalInstance::ANIMAL_BIG_HORN, 2, kBigHorn, "deer_03", "Dummy_deer_03", kDeerScripts[2]},
        {"turkey", AnimalInstance::ANIMAL_TURKEY, 2, kTurkey, "turkey_01", "Dummy_deer_01", kDeerScripts[0]},
        {"antelope", AnimalInstance::ANIMAL_ANTELOPE, 2, kAntelope, "antelope_01", "Dummy_antelope_01",
         kAntelopeScripts[0]},
        {"bear", AnimalInstance::ANIMAL_BEAR, 1, kBear, "bear_01", "Dummy_bear_01", kBearScripts[0]},
        {"black bear", AnimalInstance::ANIMAL_BLACK_BEAR, 1, kBlackBear, "bear_02", "Dummy_blackbear_02",
         kBlackBearScripts[1]},
    };
    // Damage -1 stands for the whole remaining health.
    const struct {
        const char* zone;
        int32_t node;
        int damage;
        bool vitalKill, special;
    } zones[] = {
        {"kill zone (neck)", kKillZone, -1, true, false},
        {"special kill zone (head)", kHeadZone, -1, true, true},
        {"vital zone (heart)", kHeartZone, 2, false, false},
        {"vital zone (lungs)", kLungsZone, 2, false, false},
        {"body", kTagging, 1, false, false},
    };
    for (const auto& a : species) {
        SCOPED_TRACE(a.species);
        ASSERT_GT(BestSpotFor(a.parameter, a.stand), 0) << "no camera spot has " << a.stand << " in view";
        for (const auto& z : zones) {
            SCOPED_TRACE(z.zone);
            m_links.achievements.clear();
            CSpeciesAnimal* animal = MakeSpecies(a.type, a.category, a.script, a.model);
            ASSERT_NE(animal, nullptr);
            Frames(1);
            AnimalInstance* record = animal->getAnimalInstance();
            const int health = record->getHealth();
            ASSERT_GE(health, 3);
            const ScreenPoint p = Scope(*animal, z.node);
            EXPECT_TRUE(animal->shot(p.x, p.y)) << "at " << p.x << ", " << p.y;
            EXPECT_EQ(record->getHealth(), z.damage < 0 ? 0 : health - z.damage);
            EXPECT_EQ(record->isKilled(), z.damage < 0);
            EXPECT_EQ(record->isVitalKill(), z.vitalKill);
            EXPECT_EQ(record->isSpecialZone(), z.special);
            EXPECT_EQ(m_links.achievements, z.special ? std::vector<int>{0} : std::vector<int>{});
            Clear();
        }
    }

    // Above the back the shot misses.
    UseSpot(m_spot);
    Moose* moose = Make<Moose>(AnimalInstance::ANIMAL_MOOSE, 2, kDeerScripts[0], kMoose);
    ASSERT_NE(moose, nullptr);
    Frames(1);
    const ScreenPoint body = Scope(*moose, kTagging);
    EXPECT_FALSE(moose->shot(body.x, body.y - 60));
    EXPECT_EQ(moose->getAnimalInstance()->getHealth(), 4);
}

TEST_F(PackHuntAnimals, AKillStoresTheClipsPlayingInTheRecordAndTheDoeFallsWhereItStood) {
    Deer* doe = Make<Deer>(AnimalInstance::ANIMAL_DEER, 0, kDeerScripts[0], kDoe);
    ASSERT_NE(doe, nullptr);
    Frames(3);
    AnimalInstance* record = doe->getAnimalInstance();
    const std::vector<std::string> before = Playing(*doe);
    ASSERT_EQ(before.size(), 1u);
    const Group hips = Find(doe->GetGroup(), kTagging);
    float centre[3] = {0, 0, 0};
    float radius = 0;
    FrustumCulling::GetBoundingSphere(hips, centre, radius);
    const vlmVector3D aimed = InWorld(hips, {centre[0], centre[1], centre[2]});

    ASSERT_TRUE(ShootAt(*doe, kTagging));
    ASSERT_TRUE(record->isKilled());
    EXPECT_FALSE(record->isVitalKill());
    ASSERT_EQ(m_links.replays, std::vector<AnimalInstance*>{record});

    // The scene's header gave way to the transition's state at the shot, which
    // restores the same clip from the species' set.
    ASSERT_GT(record->GetReplayLength(), 3);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(record->GetReplayData()), 3), "HDR");
    std::vector<char> bytes(record->GetReplayData(), record->GetReplayData() + record->GetReplayLength());
    JDataInputStream in(bytes.data(), static_cast<int>(bytes.size()), JDataInputStream::kCurrentVersion);
    AnimationTransition restored(doe->GetSkinObject(), nullptr);
    ASSERT_TRUE(restored.DeSerialize(in, *m_links.GetAnimationSet(record->getAnimationsFileId())));
    EXPECT_EQ(in.available(), 0);
    ASSERT_EQ(restored.getDescriptors().size(), 1);
    EXPECT_EQ(std::string(restored.getDescriptors().elementAt(0).instance->getAnimation()->getName()), before[0]);

    // Where the bullet went: on the body, seen from the spot.
    vlmVector3D wound{};
    doe->GetWoundPoint(wound);
    EXPECT_LT(Distance(wound, aimed), 1.0f);
    const vlmVector3D eye = InWorld(ActiveCamera());
    const vlmVector3D hit = {record->GetHitPoint()[0], record->GetHitPoint()[1], record->GetHitPoint()[2]};
    EXPECT_LT(Distance(InWorld(doe->GetGroup(), hit), wound), 0.01f);
    const vlmVector3D toCamera = {-record->GetCameraVector()[0], -record->GetCameraVector()[1],
                                  -record->GetCameraVector()[2]};
    EXPECT_LT(Distance(InWorld(doe->GetGroup(), toCamera), eye), 0.05f);

    // It falls on the spot and stays there, seen.
    EXPECT_EQ(doe->GetState(), CSpeciesAnimal::STATE_DEATH);
    EXPECT_TRUE(OneOf(Playing1(*doe), {"death", "death_2"})) << Playing1(*doe);
    ASSERT_TRUE(FramesUntil([&] { return doe->isOver(); }, 200));
    EXPECT_TRUE(doe->IsVisible());
    EXPECT_EQ(ParentId(doe->GetGroup()), Id("Dummy_deer_01"));
    // A dead animal takes no more shots.
    EXPECT_FALSE(ShootAt(*doe, kTagging));
}

// A deer stand whose escape path holds a "jump": its number (0 when none has)
// and whether it is the wounded path.
struct JumpPath {
    int stand = 0;
    bool wounded = false;
};
JumpPath FindJumpPath(const Vector<AnimationImpl*>& location) {
    for (const bool wounded : {false, true})
        for (int k = 1; k <= 6; ++k) {
            const std::string name = "path_deer_0" + std::to_string(k) + (wounded ? "_hit" : "");
            const AnimationImpl* path = AnimationImpl::getAnimationByName(name.c_str(), location);
            if (!path) continue;
            for (int e = 0; e < path->getEventsCount(); ++e)
                if (std::string(path->getEventName(e)) == "jump") return {k, wounded};
        }
    return {};
}

TEST_F(PackHuntAnimals, ABearAndATurkeyRunOverTheJumpsAndDodgesThatADeerTakes) {
    const JumpPath jump = FindJumpPath(m_links.location);
    ASSERT_GT(jump.stand, 0) << "no deer path of the world holds a jump";
    const std::string stand = "deer_0" + std::to_string(jump.stand);
    const int spot = SpotSeeing(stand);
    ASSERT_GT(spot, 0) << "no camera spot sees " << stand;
    UseSpot(spot);
    const int script = kDeerScripts[jump.stand - 1];
    // Categories with hit points to spare for a wound (the turkey's body shot
    // may take its vital zone, which lies in its body).
    const struct {
        const char* species;
        bool tricks;
    } cases[] = {{"buck", true}, {"bear", false}, {"turkey", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.species);
        const std::string species = c.species;
        CSpeciesAnimal* animal = nullptr;
        if (species == "buck") animal = Make<Deer>(AnimalInstance::ANIMAL_DEER, 2, script, kBuck);
        if (species == "bear") animal = Make<Bear>(AnimalInstance::ANIMAL_BEAR, 1, script, kBear);
        if (species == "turkey") animal = Make<Turkey>(AnimalInstance::ANIMAL_TURKEY, 2, script, kTurkey);
        ASSERT_NE(animal, nullptr);
        if (jump.wounded) {
            // A wound sends it along the path with the jump.
            Frames(1);
            ASSERT_TRUE(ShootAt(*animal, kTagging));
            ASSERT_EQ(animal->GetState(), CSpeciesAnimal::STATE_RUN);
            ASSERT_TRUE(animal->getAnimalInstance()->getHealth() > 0);
        } else {
            StartRunning(*animal);
        }
        ASSERT_NE(animal->GetPathInstance(), nullptr);

        // A dodge sent on the run, then the path's own jump, on to its end.
        bool jumped = false;
        std::vector<int> states;
        auto watch = [&] {
            const int state = animal->GetState();
            if (states.empty() || states.back() != state) states.push_back(state);
            if (state == CSpeciesAnimal::STATE_JUMP && !jumped) {
                jumped = true;
                EXPECT_EQ(Playing1(*animal), "jump");
            }
            return animal->isOver();
        };
        animal->eventListener(AnimationEvent{0, "dodge_left"}, animal->GetPathInstance());
        if (c.tricks) {
            EXPECT_EQ(animal->GetState(), CSpeciesAnimal::STATE_DODGE);
            EXPECT_EQ(Playing1(*animal), "dodge_left");
        } else {
            EXPECT_EQ(animal->GetState(), CSpeciesAnimal::STATE_RUN);
        }
        const float duration = animal->GetPathInstance()->getAnimation()->getDuration();
        EXPECT_TRUE(FramesUntil(watch, static_cast<int>(duration / (0.9f * 35.0f)) + 40))
            << "it did not reach the end of its path";
        // Only a deer leaves its run, and each trick ends in the run again.
        if (!c.tricks) {
            for (const int state : states) EXPECT_EQ(state, CSpeciesAnimal::STATE_RUN);
        }
        EXPECT_EQ(jumped, c.tricks);
        EXPECT_FALSE(animal->getAnimalInstance()->isKilled());
        Clear();
    }
}

TEST_F(PackHuntAnimals, AWoundedStandingAnimalFleesFromItsHitStandButARunningOneKeepsItsPath) {
    // A buck of category 2 has 3 hit points: a body shot wounds it.
    Deer* standing = Make<Deer>(AnimalInstance::ANIMAL_DEER, 2, kDeerScripts[0], kBuck);
    ASSERT_NE(standing, nullptr);
    Frames(1);
    ASSERT_TRUE(ShootAt(*standing, kTagging));
    EXPECT_EQ(standing->getAnimalInstance()->getHealth(), 2);
    EXPECT_EQ(ParentId(standing->GetGroup()), Id("Dummy_deer_01_hit"));
    EXPECT_EQ(standing->GetState(), CSpeciesAnimal::STATE_RUN);
    ASSERT_NE(standing->GetPathInstance(), nullptr);
    EXPECT_STREQ(standing->GetPathInstance()->getAnimation()->getName(), "path_deer_01_hit");
    EXPECT_EQ(Playing1(*standing), "run_wounded");
    const vlmVector3D from = InWorld(FindInWorld("Dummy_deer_01_hit"));
    Frames(30);
    EXPECT_GT(Distance(InWorld(FindInWorld("Dummy_deer_01_hit")), from), 3.0f);
    Clear();

    Deer* running = Make<Deer>(AnimalInstance::ANIMAL_DEER, 2, kDeerScripts[0], kBuck);
    ASSERT_NE(running, nullptr);
    StartRunning(*running);
    Frames(10);
    AnimationInstance* path = running->GetPathInstance();
    ASSERT_NE(path, nullptr);
    const int time = path->getTime();
    ASSERT_TRUE(ShootAt(*running, kTagging));
    EXPECT_EQ(running->getAnimalInstance()->getHealth(), 2);
    EXPECT_EQ(ParentId(running->GetGroup()), Id("Dummy_deer_01"));
    EXPECT_EQ(running->GetPathInstance(), path);
    EXPECT_EQ(running->GetState(), CSpeciesAnimal::STATE_RUN);
    Frames(5);
    EXPECT_GT(path->getTime(), time);
}

TEST_F(PackHuntAnimals, EveryStandASpotPutsFirstIsInItsView) {
    // The hunt draws first the scripts whose stands the spot's parameters
    // enable: an animal there must be in the picture. Every location and area.
    const char* const kinds[][2] = {{"deer", "deer"}, {"bear", "bear"}, {"bear", "blackbear"},
                                    {"antelope", "antelope"}, {"turkey", "deer"}};
    for (int location = 0; location < GameResources::kLocationCount; ++location)
        for (int area = 0; area < GameResources::kAreaCount; ++area) {
            SCOPED_TRACE("location " + std::to_string(location) + ", area " + std::to_string(area));
            m_camera.reset();
            m_links.camera = nullptr;
            m_links.world = World(QueryInterface(CVelmor::GetInstance()->LoadM3GResource(
                GameResources::LOCATION_RESOURCES[GameResources::LocationResourceIndex(0, location, area, 0)])));
            ASSERT_FALSE(m_links.world.isNull());
            m_cameras = std::make_unique<ConfigReader>(static_cast<int>(
                GameResources::LOCATION_RESOURCES[GameResources::LocationResourceIndex(3, location, area, 0)]));
            const int count = m_cameras->GetIntegerValueByToken("CAMERAS_COUNT");
            for (int n = 1; n <= count; ++n) {
                UseSpot(n);
                char name[40];
                std::snprintf(name, sizeof name, "Camera%02d_positionTransform", n);
                const Node spot(m_links.world.find(Id(name)));
                for (const auto& kind : kinds)
                    for (int k = 1; k <= 6; ++k) {
                        const std::string parameter = std::string(kind[0]) + "_0" + std::to_string(k);
                        int on = 0;
                        HKHelper::getUserParameter(spot, parameter.c_str(), &on);
                        if (on == 0) continue;
                        const std::string stand = std::string("Dummy_") + kind[1] + "_0" + std::to_string(k);
                        const ScreenPoint p = Project(FindInWorld(stand));
                        EXPECT_TRUE(p.onScreen()) << "spot " << n << " enables " << parameter << ": " << stand
                                                  << " at " << p.x << ", " << p.y;
                    }
            }
        }
}

}  // namespace
