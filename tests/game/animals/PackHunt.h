#pragma once
// A hunt of the built pack as the hunt scene builds it: the American Midwest's
// river woods on a clear day (its world, its location animations and binding, its
// camera spots), the hunt camera on a spot's camera and the world's own loop, and
// the species' models with their clips, each animal on a behaviour script of the
// pack; links that answer for the scene and log what the animals ask of it; and a
// projection of a model's nodes to the screen point a shot at them is aimed at.
#include "../hunt/HuntFixture.h"
#include "game/COptionsMgr.h"
#include "game/CRK_SoundManager.h"
#include "game/animals/AnimalInstance.h"
#include "game/animals/CAnimalBase.h"
#include "game/animals/CSpeciesAnimal.h"
#include "game/animation/AnimationTransition.h"
#include "game/data/CRK_AnimalsData.h"
#include "game/data/ConfigReader.h"
#include "game/data/GameResources.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/hunt/FrustumCulling.h"
#include "game/hunt/HKCamera.h"
#include "game/hunt/HKWorld.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/resource/CRandGen.h"
#include "support/AppEnvironment.h"
#include "support/DemoPack.h"
#include "support/MediaFixture.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pack_hunt {

const int kWidth = 480, kHeight = 320;

// A location resource of the American Midwest's first area, clear weather.
inline uint32_t LocationResource(int kind) {
    return GameResources::LOCATION_RESOURCES[GameResources::LocationResourceIndex(kind, 0, 0, 0)];
}

// A species' model as the hunt caches it: the model resource and the dummy that
// holds the figure.
struct Model {
    uint32_t resource;
    const char* ground;
};
const Model kDoe = {0x03000438, "Dummy_deer_groundTransform"};
const Model kBuck = {0x03000173, "Dummy_deer_groundTransform"};
const Model kMoose = {0x0300022F, "Dummy_deer_groundTransform"};
const Model kBear = {0x030002CB, "Dummy_bear_groundTransform"};
const Model kTurkey = {0x03000228, "Dummy_deer_groundTransform"};
const Model kBlackBear = {0x03000107, "Dummy_bear_groundTransform"};
const Model kBigHorn = {0x030003EA, "Dummy_deer_groundTransform"};
const Model kAntelope = {0x030002E6, "Dummy_antelope_groundTransform"};
const uint32_t kAntlers = 0x0300046B;

// The behaviour scripts of the six stands of the deer (moose, big horns and
// turkeys share them), of the brown bears, the black bears and the antelopes.
const int kDeerScripts[6] = {0x03000236, 0x03000281, 0x030004D9, 0x030002AA, 0x030003D3, 0x030001E2};
const int kBearScripts[6] = {0x03000423, 0x0300024A, 0x030002B2, 0x0300030A, 0x0300011C, 0x03000514};
const int kBlackBearScripts[6] = {0x03000483, 0x030003BC, 0x030003C3, 0x0300017E, 0x03000224, 0x030002E7};
const int kAntelopeScripts[6] = {0x03000306, 0x0300022C, 0x03000134, 0x0300050D, 0x030004D5, 0x0300035E};

// The kill zones (the second the special one) and the vital zones.
const int32_t kKillZone = 0x0D00E3A3, kHeadZone = 0x0B5A2BAD, kHeartZone = 0x1682D7CC, kLungsZone = 0x01D83784;

inline int32_t Id(const char* name) { return CVelmor::GenerateUserID(name); }
inline int32_t Id(const std::string& name) { return Id(name.c_str()); }

class PackLinks : public TestLinks {
public:
    World GetWorld() override { return world; }
    const Vector<AnimationImpl*>* GetAnimationSet(int resourceId) override {
        if (resourceId == -1) return &location;
        const auto found = skins.find(resourceId);
        return found == skins.end() ? nullptr : found->second.get();
    }
    AnimationImpl* GetLocationAnimation(const char* name) override {
        return AnimationImpl::getAnimationByName(name, location);
    }
    bool IsGamePaused() override { return paused; }
    float GetWeaponEffectiveRange() override { return range; }
    bool IsWeaponSilent() override { return silent; }
    void SaveReplay(AnimalInstance* record) override {
        replays.push_back(record);
        // The scene's header, for the animal to replace.
        const unsigned char header[] = {'H', 'D', 'R'};
        record->SetReplayData(header, 3);
    }
    void ShowAchievement(int type) override { achievements.push_back(type); }
    // As the hunt: categories 1 and 2 the smallest rack, 3 the middle one, 4 the
    // largest; a copy each time.
    Group GetAntlersByCategory(int category) override {
        const char* name = category <= 2 ? "Dummy_antlers1Transform"
                           : category == 3 ? "Dummy_antlers2Transform"
                                           : "Dummy_antlers3Transform";
        if (antlersModel.isNull()) antlersModel = Group(QueryInterface(CVelmor::GetInstance()->LoadM3GResource(kAntlers)));
        const Group set(antlersModel.find(Id(name)));
        return set.isNull() ? Group() : Group(QueryInterface(set.duplicate()));
    }

    struct Clips {
        Vector<AnimationImpl*> v;
        ~Clips() { SAFE_DELETE_VECTOR(v); }
    };
    // Frees every clip (before the engine goes).
    void Free() {
        SAFE_DELETE_VECTOR(location);
        for (auto& s : skins) SAFE_DELETE_VECTOR(*s.second);
        skins.clear();
        world = World();
        antlersModel = Group();
    }

    World world;
    Vector<AnimationImpl*> location;
    std::map<int, std::unique_ptr<Vector<AnimationImpl*>>> skins;
    Group antlersModel;
    bool paused = false;
    float range = 1000.0f;
    bool silent = false;
    std::vector<AnimalInstance*> replays;
    std::vector<int> achievements;
};

struct MediaHost {
    MediaHost() { media_test::InstallHost(); }
    ~MediaHost() { media_test::RemoveHost(); }
};

// A screen point, in logical pixels, and how far ahead of the camera it lies.
struct ScreenPoint {
    int x = -1, y = -1;
    float depth = 0.0f;
    bool onScreen() const { return depth > 0.0f && x >= 0 && x < kWidth && y >= 0 && y < kHeight; }
};

}  // namespace pack_hunt

class PackHunt : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace pack_hunt;
        ASSERT_TRUE(m_pack.ok()) << m_pack.error();
        m_options = COptionsMgr::GetInstance();
        ASSERT_NE(m_options, nullptr);
        m_options->Reset();
        m_options->SetEffects(1);
        ICMediaPlayer::GetInstance()->SetSoundEnabled(1);
        m_sounds = new CRK_SoundManager();
        CVelmor* velmor = CVelmor::GetInstance();
        ASSERT_NE(velmor, nullptr);
        CRandGen::GetInstance()->Seed(35);
        m_manager = HKHelper::GetGamePlayManager();
        ASSERT_NE(m_manager, nullptr);
        m_manager->SetGameType(GamePlayTypes::GAME_TYPE_QUICK_GAME);

        m_links.world = World(QueryInterface(velmor->LoadM3GResource(LocationResource(0))));
        ASSERT_FALSE(m_links.world.isNull());
        ASSERT_TRUE(HKHelper::LoadAnims(m_links.location, static_cast<int>(LocationResource(1))));
        m_cameras = std::make_unique<ConfigReader>(static_cast<int>(LocationResource(3)));
        ASSERT_GE(m_cameras->GetIntegerValueByToken("CAMERAS_COUNT"), 1);
        m_world = std::make_unique<HKWorld>(m_links.world, static_cast<int>(LocationResource(2)));
    }
    void TearDown() override {
        m_animals.clear();
        m_models.clear();
        m_world.reset();
        m_camera.reset();
        m_links.camera = nullptr;
        m_links.Free();
        if (m_manager) m_manager->GetAnimalsData().CleanUp();
        delete CVelmor::GetInstance();
        ICMediaPlayer::GetInstance()->Stop(0);
        delete m_sounds;
    }

    // The camera spot (1-based) whose spawn parameter ("deer_01", ...) is 1:
    // the spot from which that stand is seen; 0 when none sees it.
    int SpotSeeing(const std::string& parameter) {
        const int count = m_cameras->GetIntegerValueByToken("CAMERAS_COUNT");
        for (int n = 1; n <= count; ++n) {
            char name[40];
            std::snprintf(name, sizeof name, "Camera%02d_positionTransform", n);
            const Node spot(m_links.world.find(pack_hunt::Id(name)));
            int on = 0;
            HKHelper::getUserParameter(spot, parameter.c_str(), &on);
            if (on != 0) return n;
        }
        return 0;
    }
    // Of the spots whose spawn parameter is 1, the one that has the stand in
    // its view and sees it the most broadside, in use; 0 when none has it in
    // view.
    int BestSpotFor(const std::string& parameter, const std::string& standName) {
        const Group stand = FindInWorld(standName);
        if (stand.isNull()) return 0;
        const int count = m_cameras->GetIntegerValueByToken("CAMERAS_COUNT");
        int best = 0;
        float bestCos = 2.0f;
        for (int n = 1; n <= count; ++n) {
            char name[40];
            std::snprintf(name, sizeof name, "Camera%02d_positionTransform", n);
            int on = 0;
            HKHelper::getUserParameter(Node(m_links.world.find(pack_hunt::Id(name))), parameter.c_str(), &on);
            if (on == 0) continue;
            UseSpot(n);
            if (!Project(stand).onScreen()) continue;
            // The stand's +z is the way the animal faces.
            const vlmVector3D at = InWorld(stand), ahead = InWorld(stand, {0, 0, 1});
            const vlmVector3D eye = InWorld(ActiveCamera());
            const vlmVector3D f = {ahead.x - at.x, ahead.y - at.y, ahead.z - at.z};
            const vlmVector3D v = {at.x - eye.x, at.y - eye.y, at.z - eye.z};
            const float lf = std::sqrt(f.x * f.x + f.y * f.y + f.z * f.z);
            const float lv = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            const float c = std::fabs(f.x * v.x + f.y * v.y + f.z * v.z) / (lf * lv);
            if (c < bestCos) {
                bestCos = c;
                best = n;
            }
        }
        if (best > 0) UseSpot(best);
        return best;
    }
    // The spot's camera becomes the world's active one, sized to the screen, with
    // the hunt camera on it.
    void UseSpot(int n) {
        const std::string key = "CAMERA_NAME_0" + std::to_string(n);
        const char* name = m_cameras->GetStringValueByToken(key.c_str());
        ASSERT_NE(name, nullptr) << key;
        const Camera camera(m_links.world.find(pack_hunt::Id(name)));
        ASSERT_FALSE(camera.isNull()) << name;
        ASSERT_EQ(world_setActiveCamera(m_links.world.get(), camera.get()), 0u);
        HKHelper::SetCameraSize(camera, pack_hunt::kWidth, pack_hunt::kHeight, HKHelper::CAMERA_SIZE_ASPECT);
        // The spot left behind gets its own view back (its camera keeps the
        // scope's field of view else).
        if (m_camera) m_camera->restoreView();
        m_links.camera = nullptr;
        m_camera = std::make_unique<HKCamera>(camera, 45.0f, 0.0f);
        m_links.camera = m_camera.get();
        m_camera->Update(0);
    }
    Camera ActiveCamera() const {
        SkvHandle* handle = nullptr;
        if (world_getActiveCamera(m_links.world.get(), &handle) != 0 || !handle) return Camera();
        return Camera(QueryInterface(handle));
    }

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
    // The species on a model of the pack and a new record, on the script, with
    // the location's binding for its path: as the hunt makes it. Its clips are
    // loaded for it the first time their file is asked for.
    template <class S> S* Make(int type, int category, int script, const pack_hunt::Model& model) {
        AnimalInstance* record = Record(type, category);
        if (!record) return nullptr;
        const int clips = record->getAnimationsFileId();
        if (!m_links.skins.count(clips)) {
            auto set = std::make_unique<Vector<AnimationImpl*>>();
            EXPECT_TRUE(HKHelper::LoadAnims(*set, clips)) << std::hex << clips;
            m_links.skins[clips] = std::move(set);
        }
        const Group root(QueryInterface(CVelmor::GetInstance()->LoadM3GResource(model.resource)));
        EXPECT_FALSE(root.isNull()) << std::hex << model.resource;
        const Group figure(root.find(pack_hunt::Id(model.ground)));
        EXPECT_FALSE(figure.isNull()) << model.ground;
        if (figure.isNull()) return nullptr;
        m_models.push_back(root);
        auto animal = std::make_unique<S>(script, record, figure, static_cast<int>(pack_hunt::LocationResource(2)));
        S* made = animal.get();
        made->Init();
        m_animals.push_back(std::move(animal));
        return made;
    }

    // Frames of the hunt: the camera, the world's loop and every animal.
    void Frames(int n, float dt = 35.0f) {
        for (int i = 0; i < n; ++i) {
            if (m_camera) m_camera->Update(static_cast<int>(dt));
            m_world->update(dt);
            for (auto& a : m_animals) a->Update(dt);
        }
    }
    // Frames until the condition holds, at most n; false when it never did.
    template <class F> bool FramesUntil(F done, int n, float dt = 35.0f) {
        for (int i = 0; i < n; ++i) {
            if (done()) return true;
            Frames(1, dt);
        }
        return done();
    }

    // The world position of a node's point.
    vlmVector3D InWorld(const Node& node, const vlmVector3D& p = {0, 0, 0}) const {
        Transform t = Transform::Create();
        vlmVector3D v = p;
        if (node.getTransformTo(m_links.world, t)) HKHelper::TransformPoint(t, v);
        return v;
    }
    // The screen point of a node's point through the active camera.
    pack_hunt::ScreenPoint Project(const Node& node, const vlmVector3D& p = {0, 0, 0}) const {
        pack_hunt::ScreenPoint s;
        const Camera camera = ActiveCamera();
        Transform toCamera = Transform::Create();
        Transform projection = Transform::Create();
        if (camera.isNull() || !node.getTransformTo(camera, toCamera)) return s;
        camera.getProjectionTransform(projection);
        float v[4] = {p.x, p.y, p.z, 1.0f};
        toCamera.transformPoints(4, v);
        s.depth = -v[2];
        projection.transformPoints(4, v);
        if (v[3] <= 0.0f) return s;
        s.x = static_cast<int>(std::lround((v[0] / v[3] + 1.0f) * 0.5f * pack_hunt::kWidth));
        s.y = static_cast<int>(std::lround((1.0f - v[1] / v[3]) * 0.5f * pack_hunt::kHeight));
        return s;
    }
    // The middle of the meshes right under a group (a zone's, the tagging
    // dummy's), on the screen.
    pack_hunt::ScreenPoint ProjectCentre(const Group& group) const {
        float centre[3] = {0, 0, 0};
        float radius = -1.0f;
        FrustumCulling::GetBoundingSphere(group, centre, radius);
        return Project(group, vlmVector3D{centre[0], centre[1], centre[2]});
    }
    // The height of the terrain under a world point (z up); false when the
    // point is not over it. Only the terrain is a pick target meanwhile.
    bool GroundBelow(const vlmVector3D& p, float& z) const {
        const Group holder = FindInWorld("worldTransform");
        const Node terrain(m_links.world.find(pack_hunt::Id("terrain")));
        if (holder.isNull() || terrain.isNull()) return false;
        int32_t count = 0;
        group_getChildCount(holder.get(), &count);
        std::vector<uint8_t> picking(static_cast<size_t>(count), 0);
        auto each = [&](auto visit) {
            for (int32_t i = 0; i < count; ++i) {
                SkvHandle* child = nullptr;
                if (group_getChild(holder.get(), i, &child) != 0 || !child) continue;
                const QueryInterface held(child);
                visit(i, child);
            }
        };
        each([&](int32_t i, SkvHandle* child) {
            node_isPickingEnabled(child, &picking[static_cast<size_t>(i)]);
            int32_t id = 0;
            object3d_getUserID(child, &id);
            node_setPickingEnable(child, id == pack_hunt::Id("terrain") ? 1 : 0);
        });
        const float above = 50.0f;
        const float origin[3] = {p.x, p.y, p.z + above};
        const float down[3] = {0.0f, 0.0f, -1.0f};
        RayIntersection ray = RayIntersection::Create();
        uint8_t hit = 0;
        group_pickNode(m_links.world.get(), -1, origin, down, ray.get(), &hit);
        each([&](int32_t i, SkvHandle* child) { node_setPickingEnable(child, picking[static_cast<size_t>(i)]); });
        if (!hit) return false;
        z = origin[2] - ray.getDistance();
        return true;
    }
    static Group Find(const Object3D& root, int32_t id) { return Group(root.find(id)); }
    Group FindInWorld(const std::string& name) const { return Find(m_links.world, pack_hunt::Id(name)); }

    // The user id of the node the group hangs on; 0 for none.
    static int32_t ParentId(const Group& group) {
        const Node parent = group.getParent();
        int32_t id = 0;
        if (!parent.isNull()) object3d_getUserID(parent.get(), &id);
        return id;
    }
    static bool Rendered(const Node& node) {
        uint8_t on = 0;
        node_isRenderingEnabled(node.get(), &on);
        return on != 0;
    }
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

    pack_hunt::MediaHost m_host;
    AppEnvironment m_env{pack_hunt::kWidth, pack_hunt::kHeight};
    DemoPack m_pack;
    pack_hunt::PackLinks m_links;
    COptionsMgr* m_options = nullptr;
    CRK_SoundManager* m_sounds = nullptr;
    GamePlayManager* m_manager = nullptr;
    std::unique_ptr<ConfigReader> m_cameras;
    std::unique_ptr<HKWorld> m_world;
    std::unique_ptr<HKCamera> m_camera;
    std::vector<Group> m_models;
    std::vector<std::unique_ptr<IAnimal>> m_animals;
};
