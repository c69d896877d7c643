#pragma once
// The hunt scene on a small hunting ground of its own: the location's world, the
// bonus round's world and the animal models are made through the engine's C
// interface and handed to the scene by its scene loader; the camera spots, the
// stands with their escape paths, the animals' clips, the behaviour scripts, the
// camera intro, the weapons' tuning and the sounds are in a pack written with
// mkpack's builder and the animation tool's library. The game context holds the
// game-play manager whose records the tests set up.
//
// The ground: z up; camera spot n is the group "Camera0n_spot" holding
// "Camera0n_positionTransform" holding the camera "Camera0n", which looks along
// +y (45 degrees over 480 x 320). The six stands "Dummy_0k" stand 20 units ahead
// at x = -10, -6, ... 10; each behaviour script k puts its animal on stand k and
// sends it 10 units along x on the path "path_0k". An animal's body is a square
// of side 2 facing the camera, with its zones of side 0.5 at (+-0.5, +-0.5).
#include "../animals/AnimalScene.h"

#include "game/animals/CRK_BonusRoundPet.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/GameResources.h"
#include "game/hunt/CVelmorGame.h"
#include "game/hunt/HKWorld.h"
#include "game/hunt/Weapon.h"
#include "platform/android/CFileMgr_Android.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace hunt_scene {

using animal_scene::Binding;
using animal_scene::Bytes;
using animal_scene::Move;

const int kStandCount = 6;
const float kAhead = 20.0f;
inline float StandX(int k) { return -10.0f + 4.0f * static_cast<float>(k); }
inline std::string Numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}
inline std::string Stand(int k) { return Numbered("Dummy_%02d", k + 1); }
inline std::string HitStand(int k) { return Numbered("Dummy_%02d_hit", k + 1); }
inline std::string Path(int k) { return Numbered("path_%02d", k + 1); }
inline std::string HitPath(int k) { return Numbered("path_%02d_hit", k + 1); }
inline std::string CameraName(int n) { return Numbered("Camera%02d", n + 1); }
// Paths take this long; the intro this.
const int kPathLength = 1000;
const int kIntroLength = 700;

// The zones of every model: kill (neck), special kill (head), vital (heart and
// lungs), at (x, z) of the model's front plane.
struct Zone {
    int32_t id;
    float x, z;
};
const Zone kZones[] = {
    {0x0D00E3A3, -0.5f, 0.5f},
    {0x0B5A2BAD, 0.5f, 0.5f},
    {0x1682D7CC, -0.5f, -0.5f},
    {0x01D83784, 0.5f, -0.5f},
};

// The models of the animal kinds (the model caches' resources).
const uint32_t kDoeModel = 0x3000438;
const uint32_t kModels[] = {0x3000438, 0x3000173, 0x300022F, 0x30002CB, 0x3000107,
                            0x30003EA, 0x30002E6, 0x3000228, 0x300046B};

inline std::string Script(int stand, int idleMs, int alertMs) {
    return "min_idle_time_ms = " + std::to_string(idleMs) + "\nmax_idle_time_ms = " + std::to_string(idleMs) +
           "\nmin_alert_time_ms = " + std::to_string(alertMs) + "\nmax_alert_time_ms = " + std::to_string(alertMs) +
           "\nescape_routines_count = 1\ndummy_normal_01 = " + Stand(stand) + "\ndummy_normal_anim_01 = " +
           Path(stand) + "\ndummy_hited_01 = " + HitStand(stand) + "\ndummy_hited_anim_01 = " + HitPath(stand) + "\n";
}

inline std::string WeaponTuning(int shots, int rateMs, int reloadMs) {
    return "EFFECTIVE_RANGE = 500\nSCOPE_ATTACHMENT = 1\nRATE_OF_FIRE_MS = " + std::to_string(rateMs) +
           "\nNUM_OF_SHOTS = " + std::to_string(shots) + "\nRELOAD_TIME_MS = " + std::to_string(reloadMs) +
           "\nWANDER_AMOUNT = 0\n";
}

// The scenes the hunt loads, by resource id (one reference each, released with
// the engine objects).
inline std::map<uint32_t, SkvHandle*>& Scenes() {
    static std::map<uint32_t, SkvHandle*> scenes;
    return scenes;
}
inline SkvHandle* LoadScene(uint32_t id) {
    const auto it = Scenes().find(id);
    if (it == Scenes().end()) return nullptr;
    velmorhandle_AddRef(it->second);
    return it->second;
}

struct DataFolder {
    DataFolder() { std::strncpy(CFileMgr_Android::sm_wcsResPath, dir.path().c_str(), CFileMgr_Android::kPathSize - 1); }
    ~DataFolder() { CFileMgr_Android::sm_wcsResPath[0] = 0; }
    TempDir dir;
};

}  // namespace hunt_scene

template <class Env> class HuntSceneT : public ::testing::Test {
protected:
    // Idle and alert times of the stands' scripts; a test may set its own first.
    int m_idleMs = 60000;
    int m_alertMs = 500;
    int m_cameraCount = 2;
    int m_shots = 5;
    int m_rateMs = 300;
    int m_reloadMs = 2000;
    // The stand each camera spot enables first (the parameter deer_0k and the
    // others of that stand set to 1, the rest 0).
    std::vector<std::vector<int>> m_enabled = {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}};

    void SetUp() override {
        using namespace hunt_scene;
        WritePack();
        ASSERT_TRUE(m_pack.Open());
        m_options = COptionsMgr::GetInstance();
        ASSERT_NE(m_options, nullptr);
        m_options->Reset();
        m_options->SetEffects(1);
        ICMediaPlayer::GetInstance()->SetSoundEnabled(1);
        m_sounds = new CRK_SoundManager();
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
        CRandGen::GetInstance()->Seed(37);
        m_manager = HKHelper::GetGamePlayManager();
        ASSERT_NE(m_manager, nullptr);
        for (float& m : GamePlayManager::DIFFICULTY_MULTIPLIER_TABLE) m = 1.0f;
        BuildLocation();
        BuildBonusWorld();
        BuildModels();
        CVelmorGame::SetSceneLoader(LoadScene);
    }
    void TearDown() override {
        delete m_game;
        m_game = nullptr;
        CVelmorGame::SetSceneLoader(nullptr);
        hunt_scene::Scenes().clear();
        if (m_manager) {
            for (int type : {GamePlayTypes::GAME_TYPE_QUICK_GAME, GamePlayTypes::GAME_TYPE_HUNTING_TRIP,
                             GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY})
                m_manager->ResetGame(static_cast<GamePlayTypes::game_type_t>(type));
            m_manager->SetGameType(GamePlayTypes::GAME_TYPE_NONE);
        }
        m_objects.Release();
        delete CVelmor::GetInstance();
        ICMediaPlayer::GetInstance()->Stop(0);
        delete m_sounds;
        m_pack.Close();
    }

    // --- the pack ---

    void WritePack() {
        using namespace hunt_scene;
        namespace Format = AnimationFormat;
        // The location's (0) animations, binding and camera spots in every area and
        // weather.
        std::vector<int32_t> stands;
        for (int k = 0; k < kStandCount; ++k) stands.push_back(Id(Stand(k)));
        for (int k = 0; k < kStandCount; ++k) stands.push_back(Id(HitStand(k)));
        std::vector<mkanim::Clip> paths;
        for (int k = 0; k < kStandCount; ++k) {
            const float x = StandX(k);
            paths.push_back(Move(Path(k), k, kPathLength, x, x + 10.0f, kAhead, 0));
            paths.push_back(Move(HitPath(k), kStandCount + k, kPathLength, x, x + 10.0f, kAhead, 0));
        }
        std::string cameras = "CAMERAS_COUNT = " + std::to_string(m_cameraCount) + "\n";
        for (int n = 0; n < m_cameraCount; ++n) {
            cameras += Numbered("CAMERA_NAME_%02d = ", n + 1) + CameraName(n) + "\n";
            cameras += Numbered("LOCATION_%02d_BONUS_PTS = ", n + 1) + std::to_string(100 * (n + 1)) + "\n";
        }
        for (int area = 0; area < GameResources::kAreaCount; ++area)
            for (int weather = 0; weather < GameResources::kWeatherCount; ++weather) {
                const auto id = [&](int kind) {
                    return GameResources::LOCATION_RESOURCES[GameResources::LocationResourceIndex(kind, 0, area,
                                                                                                  weather)];
                };
                m_pack.Data(id(1), Anims(paths));
                m_pack.Data(id(2), Binding({{Format::kTranslation, stands}}));
                m_pack.Data(id(3), Bytes(cameras));
            }
        // The camera intro moves every spot's camera in from behind and above.
        std::vector<int32_t> cameraIds;
        for (int n = 0; n < m_cameraCount; ++n) cameraIds.push_back(Id(CameraName(n)));
        mkanim::Clip intro = Move("camera_intro", 0, kIntroLength, 0, 0, -10.0f, 5.0f);
        intro.tracks[0].keys[1] = {static_cast<double>(kIntroLength), {0, 0, 0, 0}};
        for (int n = 1; n < m_cameraCount; ++n) {
            mkanim::Track t = intro.tracks[0];
            t.channel = n;
            intro.tracks.push_back(t);
        }
        m_pack.Data(HKWorld::kIntroAnimationsId, Anims({intro}));
        m_pack.Data(HKWorld::kIntroBindingId, Binding({{Format::kTranslation, cameraIds}}));
        // The bonus round's pop-up clips and deaths, bound to the pets' ground
        // dummies: one set for every bonus world.
        std::vector<mkanim::Clip> pets;
        for (int i = 0; i < 10; ++i) {
            const float x = -9.0f + 2.0f * static_cast<float>(i);
            for (const char* prefix : {"dog_0", "rabbit_0", "squirrel_0"}) {
                const int n = std::strcmp(prefix, "dog_0") == 0 ? i : i + 1;
                pets.push_back(Move(Numbered((std::string(prefix) + "%d").c_str(), n), 0, 500, x, x, kAhead, 0));
            }
        }
        for (const char* death : {"death", "death_1", "death_2"}) pets.push_back(Move(death, 1, 300, 0, 0, 0, 0));
        const std::vector<uint8_t> petClips = Anims(pets);
        // Each bonus world's binding names its own pets' dummy (and their bodies).
        const struct {
            const int* ids;
            const char* dummy;
        } bonus[] = {{GamePlayManager::BONUS_ROUND_MEXICO_RES_ID, "dummy_prairie_dog_groundTransform"},
                     {GamePlayManager::BONUS_ROUND_AREA_RES_ID[0], "dummy_rabbit_groundTransform"},
                     {GamePlayManager::BONUS_ROUND_AREA_RES_ID[1], "dummy_prairie_dog_groundTransform"},
                     {GamePlayManager::BONUS_ROUND_AREA_RES_ID[2], "dummy_squirrel_groundTransform"}};
        for (const auto& b : bonus) {
            m_pack.Data(static_cast<uint32_t>(b.ids[1]), petClips);
            m_pack.Data(static_cast<uint32_t>(b.ids[2]),
                        Binding({{Format::kTranslation, {Id(b.dummy), Id("pet_body")}}}));
        }
        // The stands' scripts, the same for every kind.
        const int* const scripts[] = {m_deerScripts, m_bearScripts, m_blackBearScripts, m_antelopeScripts};
        for (const int* table : scripts)
            for (int k = 0; k < kStandCount; ++k)
                m_pack.Data(static_cast<uint32_t>(table[k]), Bytes(Script(k, m_idleMs, m_alertMs)));
        // The animals' clips, each with a skin binding to the model's bone.
        std::vector<mkanim::Clip> skins;
        for (const char* name : animal_scene::kSkinClips)
            skins.push_back(Move(name, 0, animal_scene::ClipLength(name), 0, 0.1f, 0, 0));
        const std::vector<uint8_t> skinClips = Anims(skins);
        for (const CAnimalBase::SkinBinding& b : CAnimalBase::SKIN_BINDINGS) {
            // The bonus round's files are its worlds', written above.
            if (CVelmorGame::GetAnimationSetSlot(b.animationsFile) == 0) continue;
            m_pack.Data(static_cast<uint32_t>(b.animationsFile), skinClips);
            m_pack.Data(static_cast<uint32_t>(b.binding), Binding({{Format::kTranslation, {Id("bone")}}}));
        }
        m_pack.Data(Weapon::WEAPON_TYPE_2_CFG_RES_ID[Weapon::WEAPON_BOLT_RIFLE],
                    Bytes(WeaponTuning(m_shots, m_rateMs, m_reloadMs)));
        // The scent blocker's level kept locked: the animals' times are the script's.
        m_pack.Data(ConfigReader::kMainConfigResourceId, Bytes("POINTS_TO_UNLOCK_AMERICAN_MIDWEST_V = 1000\n"));
        for (int s = 0; s < CRK_SoundManager::SOUND_COUNT; ++s)
            if (!CRK_SoundManager::IsMusic(s)) m_pack.Sound(CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[s]);
        AddToPack(m_pack);
    }
    // What a test adds to the pack before it opens.
    virtual void AddToPack(HuntPack&) {}

    static std::vector<uint8_t> Anims(const std::vector<mkanim::Clip>& clips) {
        mkanim::AnimSet set;
        set.clips = clips;
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(mkanim::WriteAnimStream(set, bytes, error)) << error;
        return bytes;
    }
    static int32_t Id(const std::string& name) { return CVelmor::GenerateUserID(name.c_str()); }

    // --- the scenes ---

    // The location's world, the same in every area and weather.
    void BuildLocation() {
        using namespace hunt_scene;
        m_world = m_objects.New(kWorldClass, "World");
        m_worldTransform = m_objects.Child(m_world, kGroupClass, "worldTransform");
        for (int n = 0; n < m_cameraCount; ++n) {
            SkvHandle* spot = m_objects.Child(m_worldTransform, kGroupClass, CameraName(n) + "_spot");
            SkvHandle* position = m_objects.Child(spot, kGroupClass, CameraName(n) + "_positionTransform");
            SkvHandle* camera = m_objects.Child(position, kCameraClass, CameraName(n));
            EXPECT_EQ(camera_setPerspective(camera, 45.0f, 1.0f, 0.5f, 200.0f), 0u);
            EngineObjects::Orient(camera, 90.0f, 1.0f, 0.0f, 0.0f);
            const std::vector<int>& enabled = m_enabled[static_cast<size_t>(n) % m_enabled.size()];
            for (const char* kind : {"deer", "bear", "antelope", "turkey"})
                for (int k = 0; k < kStandCount; ++k) {
                    const bool on = std::find(enabled.begin(), enabled.end(), k) != enabled.end();
                    EngineObjects::SetUserParameter(position, (std::string(kind) + Numbered("_%02d", k + 1)).c_str(),
                                                    on ? "1" : "0");
                }
            m_cameras.push_back(camera);
            if (n == 0) {
                EXPECT_EQ(world_setActiveCamera(m_world, camera), 0u);
            }
        }
        for (int k = 0; k < kStandCount; ++k) {
            SkvHandle* stand = m_objects.Child(m_worldTransform, kGroupClass, Stand(k));
            EngineObjects::Translate(stand, StandX(k), kAhead, 0.0f);
            m_stands.push_back(stand);
            SkvHandle* hit = m_objects.Child(m_worldTransform, kGroupClass, HitStand(k));
            EngineObjects::Translate(hit, StandX(k), kAhead, 0.0f);
        }
        for (int area = 0; area < GameResources::kAreaCount; ++area)
            for (int weather = 0; weather < GameResources::kWeatherCount; ++weather)
                hunt_scene::Scenes()[GameResources::LOCATION_RESOURCES[GameResources::LocationResourceIndex(
                    0, 0, area, weather)]] = m_world;
    }

    // The bonus round's world: a camera looking along +y and the three ground
    // dummies, each a body with its kill zone.
    void BuildBonusWorld() {
        m_bonusWorld = m_objects.New(kWorldClass, "BonusWorld");
        SkvHandle* camera = m_objects.Child(m_bonusWorld, kCameraClass, "BonusCamera");
        EXPECT_EQ(camera_setPerspective(camera, 45.0f, 1.0f, 0.5f, 200.0f), 0u);
        EngineObjects::Orient(camera, 90.0f, 1.0f, 0.0f, 0.0f);
        EXPECT_EQ(world_setActiveCamera(m_bonusWorld, camera), 0u);
        for (const char* name :
             {"dummy_rabbit_groundTransform", "dummy_prairie_dog_groundTransform", "dummy_squirrel_groundTransform"}) {
            SkvHandle* dummy = m_objects.Child(m_bonusWorld, kGroupClass, name);
            m_objects.Square(dummy, "pet_body", 1, 0.5f, 0xFF886644u, 0, 0, -0.5f);
            SkvHandle* zone = m_objects.Child(dummy, kGroupClass, CRK_BonusRoundPet::kKillZone);
            m_objects.Square(zone, "", 1, 0.25f, 0xFFFF0000u, 0, 0, 0.25f);
            m_petDummies.push_back(dummy);
        }
        std::vector<const int*> bonus = {GamePlayManager::BONUS_ROUND_MEXICO_RES_ID};
        for (const auto& area : GamePlayManager::BONUS_ROUND_AREA_RES_ID) bonus.push_back(area);
        for (const int* ids : bonus) hunt_scene::Scenes()[static_cast<uint32_t>(ids[0])] = m_bonusWorld;
    }

    // Each kind's model: its ground dummy holding the body, the bone the clips
    // move, the zones and the tagging dummy; the antlers' model its three racks.
    void BuildModels() {
        using namespace hunt_scene;
        for (uint32_t id : kModels) {
            SkvHandle* root = m_objects.New(kGroupClass, "model");
            if (id == kModels[8]) {
                for (const char* rack : {"Dummy_antlers1Transform", "Dummy_antlers2Transform", "Dummy_antlers3Transform"})
                    m_objects.Child(root, kGroupClass, rack);
            } else {
                const char* dummy = id == 0x30002CB || id == 0x3000107 ? "Dummy_bear_groundTransform"
                                    : id == 0x30002E6                  ? "Dummy_antelope_groundTransform"
                                                                       : "Dummy_deer_groundTransform";
                SkvHandle* ground = m_objects.Child(root, kGroupClass, dummy);
                m_objects.Square(ground, "body", 1, 1.0f, m_bodyColour, 0, 0, 0);
                m_objects.Child(ground, kGroupClass, "bone");
                for (const Zone& z : kZones) {
                    SkvHandle* node = m_objects.Child(ground, kGroupClass);
                    object3d_setUserID(node, z.id);
                    node_setRenderingEnable(m_objects.Square(node, "", 1, 0.25f, m_bodyColour, z.x, -0.1f, z.z), 0);
                }
                SkvHandle* tagging = m_objects.Child(ground, kGroupClass, CAnimalBase::kTaggingDummy);
                node_setRenderingEnable(m_objects.Square(tagging, "", 1, 1.0f, m_bodyColour, 0, 0, 0), 0);
                m_modelDummies[id] = ground;
            }
            hunt_scene::Scenes()[id] = root;
        }
    }

    // --- the game ---

    // The current game type's record holds these animals (type, category) as the
    // hunt's; area and weather as given.
    void Play(GamePlayTypes::game_type_t type, const std::vector<AnimalDescriptor>& animals, int area = 0,
              int weather = 0, int location = 0) {
        m_manager->ResetGame(type);
        m_manager->StartGame(type, static_cast<GamePlayTypes::location_type_t>(location),
                             GamePlayTypes::DIFF_LEVEL_R);
        ASSERT_TRUE(m_manager->SetWeapon(Weapon::WEAPON_BOLT_RIFLE));
        CRK_BasicGameData& record = m_manager->GetGameData();
        record.SetArea(area);
        record.SetWeatherVariant(weather);
        record.GetAnimalsData().CleanUp();
        Vector<AnimalDescriptor> list;
        for (const AnimalDescriptor& d : animals) list.addElement(d);
        record.GetAnimalsData().AddAnimalsForHunt(list);
    }
    // A new hunt scene, started and active.
    CVelmorGame& NewHunt(int cameraIndex = 0) {
        delete m_game;
        m_game = new CVelmorGame(nullptr, cameraIndex);
        m_game->Start();
        m_game->Activate();
        return *m_game;
    }
    void Frames(int n, int dt = 35) {
        for (int i = 0; i < n; ++i) m_game->HandleUpdate(dt);
    }
    // Frames until the hunt is in the state (at most n); whether it got there.
    bool RunTo(int state, int n = 400, int dt = 35) {
        for (int i = 0; i < n && m_game->GetState() != state; ++i) m_game->HandleUpdate(dt);
        return m_game->GetState() == state;
    }
    IAnimal& Animal(int i) { return *m_game->GetAnimals().elementAt(i); }
    AnimalInstance& Record(int i) { return *Animal(i).getAnimalInstance(); }
    // The stand an animal hangs on now (0-5), -1 for none.
    int StandOf(int i) {
        const Group& group = Animal(i).GetCAnimalBase()->GetGroup();
        SkvHandle* parent = nullptr;
        if (node_getParent(group.get(), &parent) != 0 || !parent) return -1;
        // Handles are not unique to their objects: the stands are known by name.
        int32_t id = 0;
        object3d_getUserID(parent, &id);
        velmorhandle_Release(parent);
        for (int k = 0; k < hunt_scene::kStandCount; ++k)
            if (Id(hunt_scene::Stand(k)) == id) return k;
        return -1;
    }

    // The pixel of a point of the front plane 20 units ahead (the view at rest).
    static int ScreenX(float x) {
        return static_cast<int>(std::lround(240.0 + 160.0 * x / (hunt_scene::kAhead * std::tan(22.5 * M_PI / 180.0))));
    }
    static int ScreenY(float z) {
        return static_cast<int>(std::lround(160.0 - 160.0 * z / (hunt_scene::kAhead * std::tan(22.5 * M_PI / 180.0))));
    }
    // The screen point of a zone (or the body's centre) of the animal on stand k.
    static int ZoneX(int stand, int zone = -1) { return ScreenX(hunt_scene::StandX(stand) + (zone < 0 ? 0.0f : hunt_scene::kZones[zone].x)); }
    static int ZoneY(int zone = -1) { return ScreenY(zone < 0 ? 0.0f : hunt_scene::kZones[zone].z); }
    enum { ZONE_KILL = 0, ZONE_HEAD = 1, ZONE_HEART = 2, ZONE_LUNGS = 3 };

    int32_t SoundId(int sound) const { return m_sounds->GetInstanceId(sound); }

    animal_scene::MediaHost m_host;
    hunt_scene::DataFolder m_data;
    Env m_env{480, 320};
    HuntPack m_pack;
    COptionsMgr* m_options = nullptr;
    CRK_SoundManager* m_sounds = nullptr;
    GamePlayManager* m_manager = nullptr;
    EngineObjects m_objects;
    uint32_t m_bodyColour = 0xFFFF0000u;
    SkvHandle* m_world = nullptr;
    SkvHandle* m_worldTransform = nullptr;
    SkvHandle* m_bonusWorld = nullptr;
    std::vector<SkvHandle*> m_cameras;
    std::vector<SkvHandle*> m_stands;
    std::vector<SkvHandle*> m_petDummies;
    std::map<uint32_t, SkvHandle*> m_modelDummies;
    CVelmorGame* m_game = nullptr;

    const int m_deerScripts[6] = {0x3000236, 0x3000281, 0x30004D9, 0x30002AA, 0x30003D3, 0x30001E2};
    const int m_bearScripts[6] = {0x3000423, 0x300024A, 0x30002B2, 0x300030A, 0x300011C, 0x3000514};
    const int m_blackBearScripts[6] = {0x3000483, 0x30003BC, 0x30003C3, 0x300017E, 0x3000224, 0x30002E7};
    const int m_antelopeScripts[6] = {0x3000306, 0x300022C, 0x3000134, 0x300050D, 0x30004D5, 0x300035E};
};
