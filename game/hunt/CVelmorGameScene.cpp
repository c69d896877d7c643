// How the hunt scene builds a hunt and a bonus round from the location's
// resources, keeps the animation sets and the animal models, picks the camera
// spot and the scripts, starts the weather, and what it writes into a killed
// animal's record for the replay.
#include "game/hunt/CVelmorGame.h"

#include "engine3d/runtime/CkvSystem.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvTransformable.h"
#include "game/animals/AnimalInstance.h"
#include "game/animals/CRK_BRCursor.h"
#include "game/animals/CRK_BonusRoundPet.h"
#include "game/animals/CSpeciesAnimal.h"
#include "game/animation/Animation.h"
#include "game/data/CRK_AnimalsData.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/ConfigReader.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/hunt/HKAimCursor.h"
#include "game/hunt/HKCamera.h"
#include "game/hunt/HKScopeCursor.h"
#include "game/hunt/HKWorld.h"
#include "game/hunt/Weapon.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CRandGen.h"
#include "platform/resource/CResourceManager.h"
#include "platform/resource/DataOutputStream.h"
#include "platform/resource/JDataInputStream.h"

#include <cstdio>
#include <new>

namespace {

typedef GamePlayTypes G;
typedef AnimalInstance A;

// Each script list has this many entries, and GetRandomScripts draws slots from 0 to 5, so a list
// of another length needs both changed together.
const int kScriptCount = 6;
// The position in a list matters: slot n is switched by the camera spot's parameter numbered n +
// 1. A value of 0 for "deer_03" marks kDeerScripts[2] as disabled at that spot.
const int kDeerScripts[kScriptCount] = {0x3000236, 0x3000281, 0x30004D9, 0x30002AA, 0x30003D3, 0x30001E2};
const int kBearScripts[kScriptCount] = {0x3000423, 0x300024A, 0x30002B2, 0x300030A, 0x300011C, 0x3000514};
// Black bears have scripts of their own but share the "bear_NN" parameters with the other bears,
// so a spot that disables slot 0 does so in both lists.
const int kBlackBearScripts[kScriptCount] = {0x3000483, 0x30003BC, 0x30003C3, 0x300017E, 0x3000224, 0x30002E7};
const int kAntelopeScripts[kScriptCount] = {0x3000306, 0x300022C, 0x3000134, 0x300050D, 0x30004D5, 0x300035E};
// The pets are made with the first deer script, of which they read nothing.
const int kPetScript = 0x3000236;

// The animation sets by slot: the location's (the bonus round's worlds among
// them, and -1), then one per animal animations file.
const int kLocationSetIds[] = {-1, 0x30001AB, 0x3000221, 0x3000310, 0x3000473};
// An id at index i belongs to slot i + 1, because slot 0 is the location's. The order here
// therefore decides which element of m_animationSets a file is loaded into.
const int kAnimalSetIds[CVelmorGame::ANIMATION_SET_COUNT - 1] = {0x30002C5, 0x30002CA, 0x3000363, 0x30003F8,
                                                                  0x3000406, 0x300042C, 0x30004EF, 0x300050C};

// The model caches: each model's resource and the group an animal hangs by.
struct ModelEntry {
    uint32_t resourceId;
    const char* dummy;
};
// These values index kModels, m_models and m_modelGiven. A new model needs an entry at the same
// position in kModels and a larger MODEL_COUNT.
enum {
    MODEL_DOE,
    MODEL_BUCK,
    MODEL_MOOSE,
    MODEL_BEAR,
    MODEL_BLACK_BEAR,
    MODEL_BIG_HORN,
    MODEL_ANTELOPE,
    MODEL_TURKEY,
    MODEL_ANTLERS
};
const char kDeerDummy[] = "Dummy_deer_groundTransform";
const char kBearDummy[] = "Dummy_bear_groundTransform";
const char kAntelopeDummy[] = "Dummy_antelope_groundTransform";
// A null dummy name makes LoadModelDummy keep the whole scene root. The antlers need that, since
// GetAntlersByCategory looks up one of several racks under it.
const ModelEntry kModels[CVelmorGame::MODEL_COUNT] = {
    {0x3000438, kDeerDummy}, {0x3000173, kDeerDummy}, {0x300022F, kDeerDummy},
    {0x30002CB, kBearDummy}, {0x3000107, kBearDummy}, {0x30003EA, kDeerDummy},
    {0x30002E6, kAntelopeDummy}, {0x3000228, kDeerDummy}, {0x300046B, nullptr}};

// The hunt camera's windows.
const float kHuntYawLimit = 45.0f;
const float kBonusYawLimit = 10.0f;
// The aim cursor keeps this far from the sides; the scope cursor's point stays
// within this of its origin.
const int kAimSideMargin = 50;
const int kScopeReach = 10;

// The weather: 200 particles in a box around the camera spot.
const int kParticleCount = 200;
const MathLib::vec3ML kParticleBoxMin(-20.0f, 0.0f, -5.0f);
const MathLib::vec3ML kParticleBoxMax(20.0f, 20.0f, 10.0f);
const int kNoTimeLimit = -1;
enum { WEATHER_SNOW = 1, WEATHER_RAIN = 2 };

// The bonus round's pets.
const float kGroundDummyDrop = -100.0f;
const int kMexicoPrairieDogs = 10;
const int kRabbits = 9;
const int kPrairieDogs = 10;
const int kSquirrels = 8;
const char kRabbitDummy[] = "dummy_rabbit_groundTransform";
const char kPrairieDogDummy[] = "dummy_prairie_dog_groundTransform";
const char kSquirrelDummy[] = "dummy_squirrel_groundTransform";

const int32_t kGroupClass = 9;
const float kFixedScale = 4096.0f;
const int kReplayVersion = 14;
const uint32_t kBulletModel = 0x3000557;
const char kBulletNode[] = "bulletTransform";

// Can be null, so the methods below that use it test the result before they touch the scene or the
// record.
GamePlayManager* Manager() { return HKHelper::GetGamePlayManager(); }

int ScreenWidth() { return HKHelper::GetInstance() ? HKHelper::GetInstance()->GetScreenWidth() : 0; }
int ScreenHeight() { return HKHelper::GetInstance() ? HKHelper::GetInstance()->GetScreenHeight() : 0; }

// A null root or name gives a null object instead of a search, so a failed load can be passed
// straight in and tested once at the end.
Object3D Find(const Object3D& root, const char* name) {
    if (root.isNull() || !name) return Object3D();
    return root.find(CVelmor::GenerateUserID(name));
}

// Gives an empty Camera for a null world, a failed query or a world without an active camera.
// Callers test isNull() before they ask for its parent or transform.
Camera ActiveCamera(const World& world) {
    if (world.isNull()) return Camera();
    SkvHandle* handle = nullptr;
    if (world_getActiveCamera(world.get(), &handle) != 0 || !handle) return Camera();
    return Camera(QueryInterface(handle));
}

// Zero and negative ids mean there is no resource. Without this test the cast would turn -1 into
// 0xFFFFFFFF and ask the loader for that id.
World LoadWorld(int resourceId) {
    if (resourceId <= 0) return World();
    return World(QueryInterface(CVelmorGame::LoadScene(static_cast<uint32_t>(resourceId))));
}

// Picks the index into the model caches. Only deer depend on the category: category 0 takes the
// doe, any other the buck. A null record or a type without a model gives -1, which GetAnimalSkin
// turns into an empty group.
int ModelSlotOf(const AnimalInstance* record) {
    if (!record) return -1;
    switch (record->getType()) {
    case A::ANIMAL_DEER: return record->getCategory() == A::CATEGORY_0 ? MODEL_DOE : MODEL_BUCK;
    case A::ANIMAL_MOOSE: return MODEL_MOOSE;
    case A::ANIMAL_BEAR: return MODEL_BEAR;
    case A::ANIMAL_BLACK_BEAR: return MODEL_BLACK_BEAR;
    case A::ANIMAL_BIG_HORN: return MODEL_BIG_HORN;
    case A::ANIMAL_ANTELOPE: return MODEL_ANTELOPE;
    case A::ANIMAL_TURKEY: return MODEL_TURKEY;
    default: return -1;
    }
}

// Categories 1 and 2 share the first rack. Category 0 and anything above 4 have none, and
// GetAntlersByCategory then returns an empty group without loading the antlers model.
const char* AntlersOf(int category) {
    switch (category) {
    case 1:
    case 2: return "Dummy_antlers1Transform";
    case 3: return "Dummy_antlers2Transform";
    case 4: return "Dummy_antlers3Transform";
    default: return nullptr;
    }
}

// Turns a float into fixed point with 12 fraction bits, cutting off the rest: 1.5 is stored as
// 6144, and PrepareReplay divides by 4096 to get 1.5 back. Steps are 1/4096, and magnitudes must
// stay below 524288 to fit 32 bits.
int32_t Stored(float v) { return static_cast<int32_t>(v * kFixedScale); }

uint32_t Random(uint32_t n) { return CRandGen::GetInstance()->GetRand(n); }

}  // namespace

// --- animation sets and models ---

int CVelmorGame::GetAnimationSetSlot(int resourceId) {
    for (int id : kLocationSetIds)
        if (id == resourceId) return 0;
    // The animals' slots start at 1, so 0x3000363 at index 2 gives slot 3.
    for (int i = 0; i < ANIMATION_SET_COUNT - 1; ++i)
        if (kAnimalSetIds[i] == resourceId) return i + 1;
    return -1;
}

const Vector<AnimationImpl*>* CVelmorGame::GetAnimationSet(int resourceId) {
    // The result points into the scene's own array, so it must not outlive the scene, and
    // FreeAnimationSets deletes the clips behind it. A known id whose file was not loaded for this
    // hunt gives an empty set, an unknown id gives null.
    const int slot = GetAnimationSetSlot(resourceId);
    return slot >= 0 ? &m_animationSets[slot] : nullptr;
}

AnimationImpl* CVelmorGame::GetLocationAnimation(const char* name) {
    return name ? AnimationImpl::getAnimationByName(name, m_animationSets[0]) : nullptr;
}

void CVelmorGame::LoadAnimationSets(const Vector<AnimalInstance*>& animals) {
    // Several animals can name the same file, so each slot is attempted once; a second load would
    // add the same clips to the set again. Slot 0 is marked beforehand because the location's set
    // is loaded separately, from m_locationAnimationsId.
    bool tried[ANIMATION_SET_COUNT] = {};
    tried[0] = true;
    if (m_locationAnimationsId > 0) HKHelper::LoadAnims(m_animationSets[0], m_locationAnimationsId);
    for (int i = 0; i < animals.size(); ++i) {
        const int id = animals.elementAt(i)->getAnimationsFileId();
        const int slot = GetAnimationSetSlot(id);
        if (slot < 0 || tried[slot]) continue;
        tried[slot] = true;
        HKHelper::LoadAnims(m_animationSets[slot], id);
    }
}

void CVelmorGame::FreeAnimationSets() {
    for (Vector<AnimationImpl*>& set : m_animationSets) SAFE_DELETE_VECTOR(set);
}

Group CVelmorGame::LoadModelDummy(int slot) {
    // Only a model that was found is remembered. When the scene fails to load or lacks the dummy,
    // the slot stays empty and the next call tries the load again.
    if (!m_models[slot].isNull()) return m_models[slot];
    const Object3D root(LoadScene(kModels[slot].resourceId));
    if (root.isNull()) return Group();
    m_models[slot] = kModels[slot].dummy ? Group(Find(root, kModels[slot].dummy)) : Group(root);
    return m_models[slot];
}

void CVelmorGame::ReleaseModels() {
    for (int i = 0; i < MODEL_COUNT; ++i) {
        // The cache and the given flag are reset together. If the flag stayed set, the first
        // animal after a reload would get a copy although the cached group was free.
        m_models[i] = Group();
        m_modelGiven[i] = 0;
    }
}

Group CVelmorGame::GetAnimalSkin(const AnimalInstance* record) {
    const int slot = ModelSlotOf(record);
    if (slot < 0) return Group();
    const Group cached = LoadModelDummy(slot);
    if (cached.isNull()) return Group();
    // The first animal of a kind takes the cached group, every other a copy.
    if (!m_modelGiven[slot]) {
        m_modelGiven[slot] = 1;
        return cached;
    }
    // The copy is taken from the cached group even though the first animal already hangs by it. A
    // group can stand in one place in the scene only, so handing out the same one twice would tie
    // two animals together.
    return Group(cached.duplicate());
}

Group CVelmorGame::GetAntlersByCategory(int category) {
    const char* name = AntlersOf(category);
    if (!name) return Group();
    const Group antlers = LoadModelDummy(MODEL_ANTLERS);
    const Object3D rack = Find(antlers, name);
    // Unlike GetAnimalSkin, this hands out a copy even the first time, so the cached antlers stay
    // whole and the same rack can be given to several animals.
    return rack.isNull() ? Group() : Group(rack.duplicate());
}

// --- the camera spot and the scripts ---

void CVelmorGame::SetRandomCamera() {
    GamePlayManager* manager = Manager();
    if (!manager) return;
    delete m_cameraConfig;
    m_cameraConfig = new (std::nothrow) ConfigReader(manager->GetLocationResId(G::LOCATION_RES_CAMERA_CONFIG));
    if (!m_cameraConfig) return;
    const int count = m_cameraConfig->GetIntegerValueByToken("CAMERAS_COUNT");
    CRK_BasicGameData& day = manager->GetGameData();
    // A negative index asks for a draw. The drawn spot is kept in m_cameraIndex, so building this
    // hunt again uses the same one, and PrepareReplay sets the index first to get the recorded
    // spot.
    if (m_cameraIndex < 0) {
        int index = 0;
        // Mended: with fewer than two spots there is no other one to draw, and the
        // draw would never end; the only spot (or none) is taken.
        if (count >= 2) {
            const int last = day.GetCamera();
            // m_cameraIndex is a signed byte, so at most 127 spots take part in the draw; a higher
            // index would not survive the cast below.
            const int spots = count > INT8_MAX ? INT8_MAX : count;
            // Draws until the spot differs from the last hunt's. With 2 spots and a last index of
            // 0, zeros are thrown away until a 1 comes. A last index outside the range lets the
            // first draw stand.
            do {
                index = static_cast<int>(Random(static_cast<uint32_t>(spots)));
            } while (index == last);
        }
        day.SetCamera(index);
        m_cameraIndex = static_cast<int8_t>(index);
    }
    // Two digits, so that spot 10 reads "CAMERA_NAME_10".
    char key[32];
    std::snprintf(key, sizeof key, "CAMERA_NAME_%02d", m_cameraIndex + 1);
    const Camera camera(Find(m_world, m_cameraConfig->GetStringValueByToken(key)));
    // When the configured camera is not in the world, the world keeps the active camera it has,
    // and the size below is set on whichever one is active.
    if (!camera.isNull() && !m_world.isNull()) world_setActiveCamera(m_world.get(), camera.get());
    HKHelper::SetCameraSize(ActiveCamera(m_world), ScreenWidth(), ScreenHeight(), HKHelper::CAMERA_SIZE_ASPECT);
}

// The scripts list must hold six entries and out must have room for count of them; a count above
// six is cut to six. The camera spot must be chosen before the call, because the parameters are
// read from the node named after m_cameraIndex.
void CVelmorGame::GetRandomScripts(int* out, const int* scripts, int count, int type) {
    if (!out || !scripts) return;
    if (count > kScriptCount) count = kScriptCount;
    char name[48];
    std::snprintf(name, sizeof name, "Camera%02d_positionTransform", m_cameraIndex + 1);
    const Object3D spot = Find(m_world, name);
    const char* kind = "deer";
    if (type == A::ANIMAL_BEAR || type == A::ANIMAL_BLACK_BEAR)
        kind = "bear";
    else if (type == A::ANIMAL_ANTELOPE)
        kind = "antelope";
    else if (type == A::ANIMAL_TURKEY)
        kind = "turkey";

    bool visited[kScriptCount] = {};
    int enabled[kScriptCount];
    int disabled[kScriptCount];
    int enabledCount = 0;
    int disabledCount = 0;
    for (int n = 0; n < kScriptCount; ++n) {
        int slot = 0;
        // Redraws a slot that was already taken, so the six rounds give a random order without
        // repeats. The loop can end because even in the last round one of the six slots is still
        // free.
        do {
            slot = static_cast<int>(Random(kScriptCount));
        } while (visited[slot]);
        visited[slot] = true;
        char parameter[32];
        std::snprintf(parameter, sizeof parameter, "%s_%02d", kind, slot + 1);
        // Starts at -1 so that a value left unset counts as enabled; only an explicit 0 puts the
        // slot in the second group.
        int value = -1;
        HKHelper::getUserParameter(spot, parameter, &value);
        if (value != 0)
            enabled[enabledCount++] = slot;
        else
            disabled[disabledCount++] = slot;
    }
    // Takes the enabled slots first and fills up with disabled ones. If the draw order is 3, 0, 5,
    // 1, 4, 2 and slots 0 and 4 are disabled, the result is scripts 3, 5, 1, 2, 0, 4: at i = 4 the
    // index is disabled[4 - 4], which is slot 0.
    for (int i = 0; i < count; ++i)
        out[i] = scripts[i < enabledCount ? enabled[i] : disabled[i - enabledCount]];
}

// --- building ---

void CVelmorGame::CreateScene(bool replay) {
    m_scopeUsed = 0;
    m_steadyUsed = 0;
    DeleteScene();
    GamePlayManager* manager = Manager();
    if (!manager) return;
    m_world = LoadWorld(manager->GetLocationResId(G::LOCATION_RES_WORLD));

    Vector<AnimalInstance*> animals;
    manager->GetAnimalsData().GetAnimalsForHunt(animals, !replay);
    m_locationAnimationsId = manager->GetLocationResId(G::LOCATION_RES_ANIMATIONS);
    LoadAnimationSets(animals);

    m_worldBindingId = manager->GetLocationResId(G::LOCATION_RES_ANIMATION_BINDING);
    m_hkWorld = new (std::nothrow) HKWorld(m_world, m_worldBindingId);
    if (m_hkWorld && !replay) m_hkWorld->StartCameraIntro();

    // Must come after the world is loaded and before the scripts are drawn, since GetRandomScripts
    // reads the parameters of the spot chosen here. The HKCamera made further down also takes the
    // camera this call makes active.
    SetRandomCamera();

    int deer[kScriptCount], bear[kScriptCount], blackBear[kScriptCount], antelope[kScriptCount];
    GetRandomScripts(deer, kDeerScripts, kScriptCount, A::ANIMAL_DEER);
    GetRandomScripts(bear, kBearScripts, kScriptCount, A::ANIMAL_BEAR);
    GetRandomScripts(blackBear, kBlackBearScripts, kScriptCount, A::ANIMAL_BLACK_BEAR);
    GetRandomScripts(antelope, kAntelopeScripts, kScriptCount, A::ANIMAL_ANTELOPE);
    // Deer, moose, big horns and turkeys share one counter over the deer list, so they get
    // different scripts until all six are used. The seventh of them starts over: 6 % 6 is 0.
    // Bears, black bears and antelopes each count through their own list.
    int nextDeer = 0, nextBear = 0, nextBlackBear = 0, nextAntelope = 0;
    for (int i = 0; i < animals.size(); ++i) {
        AnimalInstance* record = animals.elementAt(i);
        const Group group = GetAnimalSkin(record);
        // An animal whose model the pack lacks is not placed: it could never run
        // off nor be shot, and the hunt would never end.
        if (group.isNull()) continue;
        IAnimal* animal = nullptr;
        const int binding = m_worldBindingId;
        switch (record->getType()) {
        case A::ANIMAL_DEER:
            animal = new (std::nothrow) Deer(deer[nextDeer++ % kScriptCount], record, group, binding);
            break;
        case A::ANIMAL_MOOSE:
            animal = new (std::nothrow) Moose(deer[nextDeer++ % kScriptCount], record, group, binding);
            break;
        case A::ANIMAL_BIG_HORN:
            animal = new (std::nothrow) BigHorn(deer[nextDeer++ % kScriptCount], record, group, binding);
            break;
        case A::ANIMAL_TURKEY:
            animal = new (std::nothrow) Turkey(deer[nextDeer++ % kScriptCount], record, group, binding);
            break;
        case A::ANIMAL_BEAR:
            animal = new (std::nothrow) Bear(bear[nextBear++ % kScriptCount], record, group, binding);
            break;
        case A::ANIMAL_BLACK_BEAR:
            animal = new (std::nothrow) Bear(blackBear[nextBlackBear++ % kScriptCount], record, group, binding);
            break;
        case A::ANIMAL_ANTELOPE:
            animal = new (std::nothrow) Antelope(antelope[nextAntelope++ % kScriptCount], record, group, binding);
            break;
        default: break;
        }
        if (!animal) continue;
        animal->Init();
        // The size before and after shows whether the vector took the animal. If it did not grow,
        // nothing else would hold the pointer, so the animal is deleted here.
        const int before = m_animals.size();
        m_animals.addElement(animal);
        if (m_animals.size() == before) delete animal;
    }

    // A replay gets no camera here: PrepareReplay makes it after it has put the recorded view
    // back. It gets no cursors either, as there is nothing to aim.
    if (!replay) m_camera = new (std::nothrow) HKCamera(ActiveCamera(m_world), kHuntYawLimit, 0.0f);
    StartWeather();
    if (!replay) CreateCursors();
    m_built = 1;
}

void CVelmorGame::StartWeather() {
    const CRK_BasicGameData* day = GetGameData();
    if (!day || m_world.isNull()) return;
    // A world without the parameter may have weather; only 0 keeps it dry.
    int rain = -1;
    HKHelper::getUserParameter(Find(m_world, "worldTransform"), "rain", &rain);
    if (rain == 0) return;
    const int weather = day->GetWeatherVariant();
    if (weather != WEATHER_SNOW && weather != WEATHER_RAIN) return;
    // The particles hang two levels above the camera: its parent is the holder, and the holder's
    // parent must be a group. A missing link at either level leaves the group empty.
    const Camera camera = ActiveCamera(m_world);
    const Node holder = camera.isNull() ? Node() : camera.getParent();
    const Group group(holder.isNull() ? Node() : holder.getParent());
    // No group to hang the particles in: no weather.
    if (group.isNull()) return;
    m_particles.InitParticles(weather == WEATHER_SNOW ? ParticleSystem::PARTICLE_SNOW : ParticleSystem::PARTICLE_RAIN,
                              kParticleBoxMin, kParticleBoxMax, kParticleCount, group, kNoTimeLimit);
}

void CVelmorGame::CreateCursors() {
    HKAimCursor* aim = new (std::nothrow) HKAimCursor();
    HKScopeCursor* scope = new (std::nothrow) HKScopeCursor();
    // Keeps the aim point off the left and right edges but lets it use the full height. On a
    // screen 480 wide, x runs from 50 to 430.
    if (aim) aim->setConstraints(kAimSideMargin, 0, ScreenWidth() - kAimSideMargin, ScreenHeight());
    if (scope) {
        scope->setPosition(0.0f, 0.0f, true);
        scope->setConstraints(-kScopeReach, -kScopeReach, kScopeReach, kScopeReach);
    }
    m_aimCursor = aim;
    m_scopeCursor = scope;
    // Aiming starts with the aim cursor. The scope cursor is made along with it but stays inactive
    // until SetCursor is called with it.
    SetCursor(aim);
}

// DeleteScene must have run before this, because unlike CreateScene this method does not call it,
// and the pointers to the world wrapper, the camera and the cursor are simply overwritten.
void CVelmorGame::CreateBonusRound() {
    GamePlayManager* manager = Manager();
    if (!manager) return;
    m_world = LoadWorld(manager->GetLocationResId(G::LOCATION_RES_WORLD));
    m_locationAnimationsId = manager->GetLocationResId(G::LOCATION_RES_ANIMATIONS);
    // The empty list loads the location's set alone, into slot 0.
    LoadAnimationSets(Vector<AnimalInstance*>());
    m_worldBindingId = manager->GetLocationResId(G::LOCATION_RES_ANIMATION_BINDING);
    m_hkWorld = new (std::nothrow) HKWorld(m_world, m_worldBindingId);
    if (m_hkWorld) m_hkWorld->StartCameraIntro();

    const CRK_BasicGameData& day = manager->GetGameData();
    int count = 0;
    int kind = A::ANIMAL_NONE;
    bool mexican = false;
    const char* dummyName = kPrairieDogDummy;
    // Mexico is decided by location and ignores the area. Elsewhere areas 0, 1 and 2 choose the
    // pet, its number and its dummy; any other area leaves the count at 0 and the round without
    // pets.
    if (day.GetLocation() == G::LOCATION_MEXICO) {
        count = kMexicoPrairieDogs;
        kind = A::ANIMAL_PRAIRIE_DOG;
        mexican = true;
    } else {
        switch (day.GetArea()) {
        case 0:
            count = kRabbits;
            kind = A::ANIMAL_RABBIT;
            dummyName = kRabbitDummy;
            break;
        case 1:
            count = kPrairieDogs;
            kind = A::ANIMAL_PRAIRIE_DOG;
            break;
        case 2:
            count = kSquirrels;
            kind = A::ANIMAL_SQUIRREL;
            dummyName = kSquirrelDummy;
            break;
        default: break;
        }
    }

    const Group ground(Find(m_world, dummyName));
    // Without the dummy there is nothing to pop up.
    if (ground.isNull()) count = 0;
    if (!ground.isNull()) {
        const float drop[3] = {0.0f, 0.0f, kGroundDummyDrop};
        // The dummy is lowered before the loop so that each copy made from it starts 100 units
        // down. Moving it afterwards would leave the copies at the original height.
        transformable_translate(ground.get(), drop);
    }
    for (int i = 0; i < count; ++i) {
        CRK_BRPetInstance* record = nullptr;
        if (kind == A::ANIMAL_SQUIRREL)
            record = new (std::nothrow) SquirrelInstance(i);
        else if (kind == A::ANIMAL_RABBIT)
            record = new (std::nothrow) CRK_RabbitInstance(i);
        else if (mexican)
            record = new (std::nothrow) CRK_MexicoPrairieDogInstance(i);
        else
            record = new (std::nothrow) CRK_PrairieDogInstance(i);
        SkvHandle* handle = nullptr;
        // A pet that cannot be made is skipped and the round goes on with fewer. Until a pet has
        // taken the record, this loop has to delete it on failure; deleting a null record does
        // nothing.
        if (!record || velmor_createObject(kGroupClass, &handle) != 0 || !handle) {
            delete record;
            continue;
        }
        // Each pet gets a group of its own with the lowered copy inside. Moving the holder
        // therefore moves one pet and leaves the offset of the copy within it alone.
        const Group holder{QueryInterface(handle)};
        const Object3D copy = ground.duplicate();
        if (!copy.isNull()) group_addChild(holder.get(), copy.get());
        group_addChild(m_world.get(), holder.get());
        CRK_BonusRoundPet* pet = nullptr;
        if (kind == A::ANIMAL_SQUIRREL)
            pet = new (std::nothrow) CRK_Squirrel(kPetScript, record, holder, m_worldBindingId);
        else if (kind == A::ANIMAL_RABBIT)
            pet = new (std::nothrow) CRK_Rabbit(kPetScript, record, holder, m_worldBindingId);
        else
            pet = new (std::nothrow) CRK_PrairieDog(kPetScript, record, holder, m_worldBindingId);
        if (!pet) {
            delete record;
            continue;
        }
        pet->Init();
        const int before = m_animals.size();
        m_animals.addElement(pet);
        if (m_animals.size() == before) delete pet;
    }
    // The dummy in the world served only as the pattern for the copies. It is hidden after the
    // loop, so the copies are taken while it still has its own rendering state.
    if (!ground.isNull()) node_setRenderingEnable(ground.get(), 0);

    const Camera camera = ActiveCamera(m_world);
    m_camera = new (std::nothrow) HKCamera(camera, kBonusYawLimit, 0.0f);
    // SetRandomCamera is not used for the bonus round: the world's own active camera stays, so its
    // size has to be set here.
    HKHelper::SetCameraSize(camera, ScreenWidth(), ScreenHeight(), HKHelper::CAMERA_SIZE_ASPECT);
    CRK_BRCursor* cursor = new (std::nothrow) CRK_BRCursor();
    // Kept in the aim cursor's member so that DeleteScene frees it like the hunt's cursor. The
    // bonus round makes no scope cursor.
    m_aimCursor = cursor;
    SetCursor(cursor);
    m_built = 1;
}

// --- taking the scene down ---

void CVelmorGame::DeleteScene() {
    // Each counter goes up by at most one per scene, however often the scope or the steadying was
    // used. The flags are cleared afterwards, so calling DeleteScene again from CleanUp counts
    // nothing twice.
    if (m_scopeUsed || m_steadyUsed) {
        if (CRK_PlayerData* player = GetPlayerData()) {
            if (m_scopeUsed) player->IncUsageCounter(CRK_PlayerData::COUNTER_SCOPE_USES);
            if (m_steadyUsed) player->IncUsageCounter(CRK_PlayerData::COUNTER_STEADY_USES);
        }
        m_scopeUsed = 0;
        m_steadyUsed = 0;
    }
    m_built = 0;
    // This only points at one of the two cursors deleted below, so it is cleared and not deleted.
    m_cursor = nullptr;
    delete m_aimCursor;
    m_aimCursor = nullptr;
    delete m_scopeCursor;
    m_scopeCursor = nullptr;
    m_waitScopeReturn = 0;
    // The animals play clips of the sets: they go first.
    SAFE_DELETE_VECTOR(m_animals);
    delete m_camera;
    m_camera = nullptr;
    delete m_hkWorld;
    m_hkWorld = nullptr;
    delete m_cameraConfig;
    m_cameraConfig = nullptr;
    FreeAnimationSets();
}

void CVelmorGame::CleanUp() {
    // DeleteScene leaves the world, the cached models and the particles in place; the rest of this
    // method lets go of them. The animals hang by the model groups and the particles hang in a
    // group of the world, so the users go before what they use.
    DeleteScene();
    if (m_fadeInImage) {
        if (CResourceManager* manager = CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr)
            manager->ReleaseResource(kFadeInImageName);
        m_fadeInImage = nullptr;
    }
    ReleaseModels();
    m_particles.Free();
    m_world = World();
}

// --- the replay ---

void CVelmorGame::SaveReplay(AnimalInstance* record) {
    GamePlayManager* manager = Manager();
    if (!record || !manager) return;
    const CRK_BasicGameData& day = manager->GetGameData();
    DataOutputStream out;
    // The layout must match PrepareReplay byte for byte: 6 setting bytes, 3 position and 16 matrix
    // integers of 4 bytes, 1 count byte, one id per animal, then the animals' positions. With 5
    // animals, 83 + 5 = 88 bytes come before the positions.
    out.writeByte(static_cast<unsigned char>(manager->GetGameType()));
    out.writeByte(static_cast<unsigned char>(day.GetLocation()));
    out.writeByte(static_cast<unsigned char>(day.GetArea()));
    out.writeByte(static_cast<unsigned char>(day.GetDifficulty()));
    out.writeByte(static_cast<unsigned char>(GetWeaponType()));
    out.writeByte(static_cast<unsigned char>(m_cameraIndex));

    const Camera camera = ActiveCamera(m_world);
    // The position comes from the camera's parent and the matrix from the camera itself, and
    // PrepareReplay puts each back on the same node. Without a camera, zeros and the identity
    // matrix are written, so the length stays the same.
    const Node holder = camera.isNull() ? Node() : camera.getParent();
    float position[3] = {0.0f, 0.0f, 0.0f};
    if (!holder.isNull()) holder.getTranslation(position);
    for (float v : position) out.writeInt(Stored(v));
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Transform transform = Transform::Create();
    if (!camera.isNull() && !transform.isNull()) {
        camera.getTransform(transform);
        transform.get(matrix);
    }
    for (float v : matrix) out.writeInt(Stored(v));

    // The count and the ids take one byte each, so up to 255 animals and ids up to 255 can be
    // stored.
    out.writeByte(static_cast<unsigned char>(m_animals.size()));
    for (int i = 0; i < m_animals.size(); ++i) {
        const AnimalInstance* animal = m_animals.elementAt(i)->getAnimalInstance();
        // An animal without a record still writes an id of 0, so the number of ids matches the
        // count before them.
        out.writeByte(static_cast<unsigned char>(animal ? animal->getId() : 0));
    }
    // The positions follow in a second loop, after all the ids, because the reader needs the whole
    // id list to build the animals before they can load anything.
    for (int i = 0; i < m_animals.size(); ++i) m_animals.elementAt(i)->GetCAnimalBase()->SavePosition(out);
    const Vector<unsigned char>& bytes = out.GetData();
    record->SetReplayData(bytes.data(), bytes.size());
}

void CVelmorGame::PrepareReplay(AnimalInstance* record) {
    GamePlayManager* manager = Manager();
    if (!record || !manager || !record->GetReplayData()) return;
    JDataInputStream in(reinterpret_cast<char*>(const_cast<unsigned char*>(record->GetReplayData())),
                        record->GetReplayLength(), kReplayVersion);
    // The fixed part: six bytes, the camera's position and transform, the count.
    const int fixed = 6 + 4 * 3 + 4 * 16 + 1;
    // The fixed part is 6 + 12 + 64 + 1 = 83 bytes. Shorter data ends the call before any game
    // setting is changed.
    if (in.available() < fixed) return;
    // These settings overwrite the running game's own. They must be in place before CreateScene,
    // which takes the world, the animations and the camera configuration from the current
    // location.
    manager->SetGameType(static_cast<G::game_type_t>(in.readByte() & 0xFF));
    CRK_BasicGameData& day = manager->GetGameData();
    day.SetLocation(in.readByte());
    day.SetArea(in.readByte());
    day.SetDifficulty(in.readByte());
    manager->SetWeapon(in.readByte());
    // The cast to a signed byte restores the sign: an index of -1 was written as 255 and becomes
    // -1 again.
    m_cameraIndex = static_cast<int8_t>(in.readByte());
    float position[3];
    // The view is read now because it comes next in the stream, but it is applied only after the
    // scene exists.
    for (float& v : position) v = static_cast<float>(in.readInt()) / kFixedScale;
    float matrix[16];
    for (float& v : matrix) v = static_cast<float>(in.readInt()) / kFixedScale;
    const int count = in.readByte() & 0xFF;
    if (in.available() < count) return;
    Vector<int> ids;
    for (int i = 0; i < count; ++i) ids.addElement(in.readByte() & 0xFF);
    manager->GetAnimalsData().SetAnimalsForHuntIds(ids);
    if (m_world.isNull()) CreateScene(true);
    // Animals load in the order SaveReplay wrote them. The first failure stops the loop, since the
    // next animal would read from the wrong place in the stream.
    for (int i = 0; i < m_animals.size(); ++i)
        if (!m_animals.elementAt(i)->GetCAnimalBase()->LoadPosition(in)) break;

    const Camera camera = ActiveCamera(m_world);
    Transform transform = Transform::Create();
    if (!camera.isNull() && !transform.isNull()) {
        transform.setMatrix(matrix);
        Node(camera).setTransform(transform);
        const Node holder = camera.getParent();
        if (!holder.isNull()) transformable_setTranslation(holder.get(), position);
    }
    delete m_camera;
    m_camera = new (std::nothrow) HKCamera(camera, kHuntYawLimit, 0.0f);

    const Object3D bulletRoot(LoadScene(kBulletModel));
    const Object3D bullet = Find(bulletRoot, kBulletNode);
    if (!bullet.isNull() && !m_world.isNull()) {
        // The bullet is taken out of the scene it was loaded with before it is added to the world,
        // because a node can have only one parent.
        const Node parent = Node(bullet).getParent();
        if (!parent.isNull()) group_removeChild(parent.get(), bullet.get());
        group_addChild(m_world.get(), bullet.get());
    }

    // A step of zero seconds lets every animal update from its loaded position without advancing
    // time. It runs before any wound point is asked for.
    for (int i = 0; i < m_animals.size(); ++i) m_animals.elementAt(i)->Update(0.0f);
    for (int i = 0; i < m_animals.size(); ++i) {
        IAnimal* animal = m_animals.elementAt(i);
        const AnimalInstance* r = animal->getAnimalInstance();
        // Only the animal whose id equals the record's gets the shot effect, and the loop ends
        // with the first match. Without a camera no animal qualifies.
        if (!r || r->getId() != record->getId() || !m_camera) continue;
        vlmVector3D wound;
        animal->GetWoundPoint(wound);
        m_camera->ShotEffect(wound);
        break;
    }
}
