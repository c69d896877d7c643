#pragma once
// A small hunting ground for the animals' tests: a world whose camera looks along
// +y, two dummies (the one an animal stands on and the one a wounded animal runs
// from), flat square "animals" holding the four zone nodes under their user ids
// and a tagging dummy, skin clips and escape paths written with the animation
// tool's library, behaviour scripts and sounds in a pack written with mkpack's
// builder, and links that stand in for the hunt scene and log what the animals
// ask of it.
#include "../hunt/HuntFixture.h"
#include "../hunt/HuntPack.h"
#include "game/COptionsMgr.h"
#include "game/CRK_SoundManager.h"
#include "game/animals/AnimalInstance.h"
#include "game/animals/CAnimalBase.h"
#include "game/animals/CSpeciesAnimal.h"
#include "game/animation/AnimationFormat.h"
#include "game/animation/AnimationTransition.h"
#include "game/data/CRK_AnimalsData.h"
#include "game/data/ConfigReader.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/hunt/HKCamera.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/resource/CRandGen.h"
#include "platform/resource/JDataInputStream.h"
#include "support/MediaFixture.h"
#include "tools/mkanim/AnimStream.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace animal_scene {

namespace Format = AnimationFormat;

// Resources of the test pack.
const int kPathBinding = 0x03005500;
// Idles a minute, alert half a second, the plain path.
const int kScript = 0x03005400;
// The same with a path that sends a "jump" at 300 units.
const int kJumpScript = 0x03005401;
// Idle and alert for a minute each.
const int kCalmScript = 0x03005402;

const char kDummy[] = "dummy_01";
const char kHitDummy[] = "dummy_hit_01";
const char kBone[] = "bone";
// The dummy stands this far ahead of the camera; the paths run 10 units along x
// in 1000 units of time.
const float kAhead = 20.0f;
const int kPathLength = 1000;

// The zones of every model, at (x, z) in the model's front plane.
struct Zone {
    int32_t id;
    float x, z;
};
const Zone kZones[] = {
    {0x0D00E3A3, -1.2f, 1.2f},   // kill zone (neck)
    {0x0B5A2BAD, 1.2f, 1.2f},    // special kill zone (head)
    {0x1682D7CC, -1.2f, -1.2f},  // vital zone (heart)
    {0x01D83784, 1.2f, -1.2f},   // vital zone (lungs)
};
const float kBodyHalf = 2.0f;

const char* const kSkinClips[] = {"idle1",      "idle2",      "idle3",       "fear_front",   "fear_left",
                                  "fear_right", "run_fast",   "run_wounded", "run",          "death",
                                  "death_2",    "death_3",    "death_4",     "death_on_run", "hit_on_run_down",
                                  "jump",       "dodge_left", "run_away",    "hit_front",    "hit_left"};
// Lengths (units): idles and fears loop over a second, runs over half of one;
// deaths last 800 (longer than the vital-kill sound's delay) and tricks 150.
inline int ClipLength(const std::string& name) {
    if (name.compare(0, 4, "idle") == 0 || name.compare(0, 4, "fear") == 0) return 1000;
    if (name.compare(0, 3, "run") == 0 && name != "run_away") return 500;
    if (name.find("death") != std::string::npos || name == "hit_on_run_down") return 800;
    return 150;
}

inline std::vector<uint8_t> Binding(const std::vector<mkanim::BindingGroup>& groups) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(mkanim::WriteBindingStream(groups, out, error)) << error;
    return out;
}

inline mkanim::Clip Move(const std::string& name, int channel, int length, float x0, float x1, float y, float z) {
    mkanim::Clip c;
    c.name = name;
    c.end = length;
    mkanim::Track t;
    t.kind = Format::kTranslation;
    t.channel = channel;
    t.duration = length;
    t.keys = {{0.0, {x0, y, z, 0}}, {static_cast<double>(length), {x1, y, z, 0}}};
    c.tracks = {t};
    return c;
}

inline void Load(const std::vector<mkanim::Clip>& clips, Vector<AnimationImpl*>& out) {
    mkanim::AnimSet set;
    set.clips = clips;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(mkanim::WriteAnimStream(set, bytes, error)) << error;
    std::vector<char> block(bytes.begin(), bytes.end());
    JDataInputStream in(block.data(), static_cast<int>(block.size()), JDataInputStream::kCurrentVersion);
    ASSERT_TRUE(AnimationImpl::load(&in, out));
}

inline std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

inline std::string Script(int idle, int alert, const std::string& path) {
    return "min_idle_time_ms = " + std::to_string(idle) + "\nmax_idle_time_ms = " + std::to_string(idle) +
           "\nmin_alert_time_ms = " + std::to_string(alert) + "\nmax_alert_time_ms = " + std::to_string(alert) +
           "\nescape_routines_count = 1\ndummy_normal_01 = " + kDummy + "\ndummy_normal_anim_01 = " + path +
           "\ndummy_hited_01 = " + kHitDummy + "\ndummy_hited_anim_01 = path_hit_01\n";
}

// What a hint, a message and a replay header came as.
struct Hint {
    AnimalInstance* record;
    int caption;
    std::string text;
};
struct Message {
    int text, ms, kind;
};

class AnimalLinks : public TestLinks {
public:
    World GetWorld() override { return world; }
    const Vector<AnimationImpl*>* GetAnimationSet(int resourceId) override {
        return resourceId == -1 ? &location : &skins;
    }
    AnimationImpl* GetLocationAnimation(const char* name) override {
        return AnimationImpl::getAnimationByName(name, location);
    }
    bool IsGamePaused() override { return paused; }
    bool IsShootingDisabled() override { return shootingDisabled; }
    float GetWeaponEffectiveRange() override { return range; }
    bool IsWeaponSilent() override { return silent; }
    void SaveReplay(AnimalInstance* record) override {
        replays.push_back(record);
        // A header for the animal to replace.
        const unsigned char header[] = {'H', 'D', 'R'};
        record->SetReplayData(header, 3);
    }
    void AppendHint(AnimalInstance* record, int caption, const CStrWChar& text) override {
        hints.push_back({record, caption, text.GetBuffer() ? text.GetBuffer() : ""});
    }
    bool HasHint(AnimalInstance* record, int caption, const CStrWChar& text) override {
        for (const Hint& h : hints)
            if (h.record == record && h.caption == caption && h.text == (text.GetBuffer() ? text.GetBuffer() : ""))
                return true;
        return false;
    }
    void AppendMessage(int text, int ms, int kind) override { messages.push_back({text, ms, kind}); }
    void ShowAchievement(int type) override { achievements.push_back(type); }
    Group GetAntlersByCategory(int category) override {
        antlerRequests.push_back(category);
        return antlers;
    }

    World world;
    Vector<AnimationImpl*> skins;
    Vector<AnimationImpl*> location;
    bool paused = false;
    bool shootingDisabled = false;
    float range = 1000.0f;
    bool silent = false;
    Group antlers;
    std::vector<AnimalInstance*> replays;
    std::vector<Hint> hints;
    std::vector<Message> messages;
    std::vector<int> achievements;
    std::vector<int> antlerRequests;
};

struct MediaHost {
    MediaHost() { media_test::InstallHost(); }
    ~MediaHost() { media_test::RemoveHost(); }
};

// The sounds the animals play.
const int kSounds[] = {24, 25, 26, 27, 28, 29, 30, 41};

}  // namespace animal_scene

// The scene, the pack, the game context with a quick game and its records, and
// the sounds; Env is the application environment (AppEnvironment, or the GL one).
template <class Env> class AnimalSceneT : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace animal_scene;
        m_pack.Data(kPathBinding, Binding({{Format::kTranslation, {Id(kDummy), Id(kHitDummy)}}}));
        for (const CAnimalBase::SkinBinding& b : CAnimalBase::SKIN_BINDINGS)
            m_pack.Data(b.binding, Binding({{Format::kTranslation, {Id(kBone)}}}));
        m_pack.Data(kScript, Bytes(Script(60000, 500, "path_01")));
        m_pack.Data(kJumpScript, Bytes(Script(60000, 500, "path_jump_01")));
        m_pack.Data(kCalmScript, Bytes(Script(60000, 60000, "path_01")));
        for (int s : kSounds) m_pack.Sound(CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[s]);
        // The scent blocker's level kept locked: the animals' times are the script's.
        m_pack.Data(ConfigReader::kMainConfigResourceId, Bytes("POINTS_TO_UNLOCK_AMERICAN_MIDWEST_V = 1000\n"));
        ASSERT_TRUE(m_pack.Open());
        m_options = COptionsMgr::GetInstance();
        ASSERT_NE(m_options, nullptr);
        m_options->Reset();
        m_options->SetEffects(1);
        ICMediaPlayer::GetInstance()->SetSoundEnabled(1);
        m_sounds = new CRK_SoundManager();
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
        CRandGen::GetInstance()->Seed(35);

        m_manager = HKHelper::GetGamePlayManager();
        ASSERT_NE(m_manager, nullptr);
        m_manager->SetGameType(GamePlayTypes::GAME_TYPE_QUICK_GAME);
        m_multiplier = GamePlayManager::DIFFICULTY_MULTIPLIER_TABLE[0];
        GamePlayManager::DIFFICULTY_MULTIPLIER_TABLE[0] = 1.0f;

        m_ground = std::make_unique<HuntingGround>(m_objects);
        m_dummy = m_objects.Child(m_ground->world, kGroupClass, kDummy);
        EngineObjects::Translate(m_dummy, 0.0f, kAhead, 0.0f);
        m_hitDummy = m_objects.Child(m_ground->world, kGroupClass, kHitDummy);
        EngineObjects::Translate(m_hitDummy, 5.0f, kAhead, 0.0f);
        m_links.world = m_ground->WorldNode();
        m_camera = std::make_unique<HKCamera>(m_ground->CameraNode(), 45.0f, 0.0f);
        m_links.camera = m_camera.get();

        std::vector<mkanim::Clip> skins;
        for (const char* name : kSkinClips) skins.push_back(Move(name, 0, ClipLength(name), 0, 0.1f, 0, 0));
        Load(skins, m_links.skins);
        mkanim::Clip jump = Move("path_jump_01", 0, kPathLength, 0, 10, kAhead, 0);
        jump.events = {{300, "jump"}};
        Load({Move("path_01", 0, kPathLength, 0, 10, kAhead, 0), jump,
              Move("path_hit_01", 1, kPathLength, 5, 15, kAhead, 0)},
             m_links.location);
    }
    void TearDown() override {
        m_animals.clear();
        m_camera.reset();
        SAFE_DELETE_VECTOR(m_links.skins);
        SAFE_DELETE_VECTOR(m_links.location);
        m_links.world = World();
        m_links.antlers = Group();
        if (m_manager) m_manager->GetAnimalsData().CleanUp();
        GamePlayManager::DIFFICULTY_MULTIPLIER_TABLE[0] = m_multiplier;
        m_ground.reset();
        m_objects.Release();
        delete CVelmor::GetInstance();
        ICMediaPlayer::GetInstance()->Stop(0);
        delete m_sounds;
        m_pack.Close();
    }

    static int32_t Id(const char* name) { return CVelmor::GenerateUserID(name); }

    // A record of the kind in the game's animals.
    AnimalInstance* Record(int type, int category) {
        CRK_AnimalsData& data = m_manager->GetAnimalsData();
        const int id = data.GetNextId();
        Vector<AnimalDescriptor> one;
        one.addElement(AnimalDescriptor{type, category});
        data.AddAnimalsForHunt(one);
        AnimalInstance* record = data.GetAnimalById(id);
        EXPECT_NE(record, nullptr);
        return record;
    }

    // A model: a square body of side 4 facing the camera, the bone the skin
    // clips move, the four zones and the tagging dummy; the pick targets are not
    // drawn.
    SkvHandle* Model(uint32_t colour = 0xFFFF0000u, bool zones = true) {
        SkvHandle* group = m_objects.New(kGroupClass, "model");
        m_objects.Square(group, "body", 2, 1.0f, colour, 0, 0, 0);
        m_objects.Child(group, kGroupClass, animal_scene::kBone);
        if (zones)
            for (const animal_scene::Zone& z : animal_scene::kZones) {
                SkvHandle* node = m_objects.Child(group, kGroupClass);
                object3d_setUserID(node, z.id);
                Hidden(m_objects.Square(node, "", 1, 0.25f, colour, z.x, 0, z.z));
            }
        SkvHandle* tagging = m_objects.Child(group, kGroupClass, CAnimalBase::kTaggingDummy);
        Hidden(m_objects.Square(tagging, "", 2, 1.0f, colour, 0, 0, 0));
        return group;
    }
    static void Hidden(SkvHandle* mesh) { node_setRenderingEnable(mesh, 0); }

    // The species over a model and a new record, initialised.
    template <class S> S& Make(int type, int category, int script = animal_scene::kScript, SkvHandle* model = nullptr) {
        AnimalInstance* record = Record(type, category);
        SkvHandle* group = model ? model : Model();
        auto animal = std::make_unique<S>(script, record, EngineObjects::As<Group>(group), animal_scene::kPathBinding);
        S& made = *animal;
        made.Init();
        m_animals.push_back(std::move(animal));
        return made;
    }

    // The pixel of a point of the front plane of an animal `ahead` units away.
    static int ScreenX(float x, float ahead = animal_scene::kAhead) {
        return static_cast<int>(std::lround(240.0 + 160.0 * x / (ahead * std::tan(22.5 * M_PI / 180.0))));
    }
    static int ScreenY(float z, float ahead = animal_scene::kAhead) {
        return static_cast<int>(std::lround(160.0 - 160.0 * z / (ahead * std::tan(22.5 * M_PI / 180.0))));
    }

    void Frames(IAnimal& animal, int n, float dt = 35.0f) {
        for (int i = 0; i < n; ++i) animal.Update(dt);
    }
    int32_t SoundId(int sound) const { return m_sounds->GetInstanceId(sound); }
    // The names of the clips the transition plays (not fading out).
    static std::vector<std::string> Playing(CAnimalBase& animal) {
        std::vector<std::string> names;
        const Vector<AnimationDescriptor>& d = animal.GetTransition()->getDescriptors();
        for (int i = 0; i < d.size(); ++i)
            if (d.elementAt(i).active && d.elementAt(i).instance->getAnimation())
                names.push_back(d.elementAt(i).instance->getAnimation()->getName());
        return names;
    }
    static std::string Playing1(CAnimalBase& animal) {
        const std::vector<std::string> names = Playing(animal);
        return names.size() == 1 ? names[0] : "(" + std::to_string(names.size()) + " clips)";
    }
    // The user id of the node the group hangs on; 0 for none.
    static int32_t ParentId(const Group& group) {
        SkvHandle* parent = nullptr;
        int32_t id = 0;
        if (node_getParent(group.get(), &parent) != 0 || !parent) return 0;
        object3d_getUserID(parent, &id);
        velmorhandle_Release(parent);
        return id;
    }
    static bool Rendered(SkvHandle* node) {
        uint8_t on = 0;
        node_isRenderingEnabled(node, &on);
        return on != 0;
    }

    animal_scene::MediaHost m_host;
    Env m_env{480, 320};
    animal_scene::AnimalLinks m_links;
    HuntPack m_pack;
    COptionsMgr* m_options = nullptr;
    CRK_SoundManager* m_sounds = nullptr;
    GamePlayManager* m_manager = nullptr;
    float m_multiplier = 0.0f;
    EngineObjects m_objects;
    std::unique_ptr<HuntingGround> m_ground;
    std::unique_ptr<HKCamera> m_camera;
    SkvHandle* m_dummy = nullptr;
    SkvHandle* m_hitDummy = nullptr;
    std::vector<std::unique_ptr<IAnimal>> m_animals;
};
