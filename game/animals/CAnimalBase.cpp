/*
 * Runs one animal of the hunt: its skinned model, the path that carries it, its hints, alerts and
 * sounds, and the shots aimed at it. Init builds the skin, then the transition that blends clips
 * on it, then hangs the group below a dummy whose animation moves it. onUpdate then advances
 * countdowns, clips, path, scale and culling in that order, while onTag and onShot act on input
 * between frames. A shot goes from screen point to hit zone, range chance and damage to the
 * AnimalInstance record, which is looked up by id and may be null. SavePosition and LoadPosition
 * carry the animal over to a continued trip.
 */
#include "game/animals/CAnimalBase.h"

#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvNode.h"
#include "engine3d/scene/CkvTransformable.h"
#include "game/CRK_SoundManager.h"
#include "game/animals/AnimalInstance.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/animation/AnimationTransition.h"
#include "game/data/CRK_AnimalsData.h"
#include "game/data/CRK_UnlocksMgr.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/hunt/HKCamera.h"
#include "game/hunt/HKWorld.h"
#include "game/hunt/HuntLinks.h"
#include "platform/resource/CRandGen.h"
#include "platform/resource/DataOutputStream.h"
#include "platform/resource/JDataInputStream.h"
#include "ui/CUtility.h"

#include <new>

// GetHitZone tries these ids in array order and stops at the first hit, so the first kill zone
// wins over the special zone where a ray passes through both.
const int32_t CAnimalBase::kill_zones_vlm_ids[ZONE_NODE_COUNT] = {0x0D00E3A3, kSpecialZoneId};
const int32_t CAnimalBase::vital_zones_vlm_ids[ZONE_NODE_COUNT] = {0x1682D7CC, 0x01D83784};
const char CAnimalBase::kTaggingDummy[] = "tagging_dummyTransform";

// Pairs of an animations file and the skin binding made for it. An animations file without a row
// gets binding 0, which loadSkin takes as "no skin".
const CAnimalBase::SkinBinding CAnimalBase::SKIN_BINDINGS[SKIN_BINDING_COUNT] = {
    {0x030001AB, 0x03000208}, {0x03000221, 0x030004C4}, {0x030002C5, 0x030002A6}, {0x030002CA, 0x0300028F},
    {0x03000310, 0x030004EE}, {0x03000363, 0x03000392}, {0x030003F8, 0x0300036C}, {0x03000406, 0x030004DE},
    {0x0300042C, 0x03000248}, {0x03000473, 0x030003AF}, {0x030004EF, 0x0300019B}, {0x0300050C, 0x030001E8},
};

namespace {

const int32_t kMeshInterface = 16;
const float kFixedScale = 4096.0f;
// Records of these kinds are the huntable species; the pets get no hints.
const int kFirstNonSpecies = 7;
// The range chance: 100 points at the range, falling to 0 at 90 units beyond.
const float kChancePerUnit = 0.01f;
const float kChanceFalloff = -0.9f;
const uint32_t kChanceDraws = 100;

bool IsLearnToPlay() { return GetGameType() == GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY; }

// A null world, a failed call and a world without an active camera give the same null Camera,
// which the users of the result test for.
Camera ActiveCamera(const World& world) {
    if (world.isNull()) return Camera();
    SkvHandle* handle = nullptr;
    if (world_getActiveCamera(world.get(), &handle) != 0 || !handle) return Camera();
    const QueryInterface held(handle);
    return Camera(held);
}

// An empty name names nothing (its id, 0, is that of every unnamed object).
Node FindNode(const Object3D& root, const char* name) {
    if (root.isNull() || !name || !name[0]) return Node();
    return Node(root.find(CVelmor::GenerateUserID(name)));
}

void SetPicking(const QueryInterface& node, bool on) {
    if (!node.isNull()) node_setPickingEnable(node.get(), on ? 1 : 0);
}

bool IsPicking(const QueryInterface& node) {
    uint8_t on = 0;
    if (!node.isNull()) node_isPickingEnabled(node.get(), &on);
    return on != 0;
}

void SetRendering(const QueryInterface& node, bool on) {
    if (!node.isNull()) node_setRenderingEnable(node.get(), on ? 1 : 0);
}

// A pick through the camera below the group (the group itself included).
bool Pick(const Group& group, const Camera& camera, float nx, float ny, RayIntersection& ray) {
    // Missing objects and engine errors count as a miss, so callers need not check what they pass
    // in. On a miss the contents of ray mean nothing to them.
    if (group.isNull() || camera.isNull() || ray.isNull()) return false;
    uint8_t hit = 0;
    if (group_pickCamera(group.get(), -1, nx, ny, camera.get(), ray.get(), &hit) != 0) return false;
    return hit != 0;
}

// The screen point as fractions of the logical screen; false without a screen.
bool ScreenFractions(int x, int y, float& nx, float& ny) {
    const HKHelper* helper = HKHelper::GetInstance();
    const int w = helper ? helper->GetScreenWidth() : 0;
    const int h = helper ? helper->GetScreenHeight() : 0;
    if (w <= 0 || h <= 0) return false;
    // Both sides become floats before the division; in integers a point inside the screen would
    // come out as 0. On a screen 480 wide, x = 120 gives 0.25.
    nx = static_cast<float>(x) / static_cast<float>(w);
    ny = static_cast<float>(y) / static_cast<float>(h);
    return true;
}

// TransformPoint changes its argument in place, so the work is done on a copy and the caller's
// point stays as it was.
vlmVector3D Through(const Transform& transform, const vlmVector3D& p) {
    vlmVector3D v = p;
    HKHelper::TransformPoint(transform, v);
    return v;
}

// The callback of getAnimalMesh's tree walk. It keeps the first object that answers to the mesh
// interface; for later objects it returns at once, since the list is no longer empty.
void FindMesh(const Object3D& child, Vector<Object3D>& list) {
    if (list.size() > 0) return;
    SkvHandle* mesh = nullptr;
    if (velmorhandle_QueryInterface(child.get(), kMeshInterface, &mesh) != 0 || !mesh) return;
    list.addElement(Object3D(mesh));
}

// Drops what lies below 1/4096 and rounds toward zero; LoadPosition divides by the same scale. The
// value must stay within about 524287 either way to fit 32 bits.
int32_t Stored(float v) { return static_cast<int32_t>(v * kFixedScale); }

// A null text writes just the closing NUL, so ReadString gives it back as an empty string, not as
// null.
void WriteString(DataOutputStream& out, const char* text) {
    if (text) {
        unsigned n = 0;
        while (text[n]) ++n;
        out.write(reinterpret_cast<const unsigned char*>(text), n);
    }
    out.writeByte(0);
}

// The bytes up to their NUL; false when the data ends first.
bool ReadString(JDataInputStream& in, std::string& out) {
    // Cleared first, so nothing of an earlier string is left. When the data ends before a NUL, out
    // holds the bytes read so far and the false result tells the caller to drop them.
    out.clear();
    while (in.available() > 0) {
        const char c = static_cast<char>(in.readByte());
        if (c == 0) return true;
        out.push_back(c);
    }
    return false;
}

}  // namespace

int CAnimalBase::GetSkinBindingId(int animationsFileId) {
    for (const SkinBinding& b : SKIN_BINDINGS)
        if (b.animationsFile == animationsFileId) return b.binding;
    return 0;
}

// Stores the settings but makes no skin, transition or path: Init must run before the animal can
// play or be hit. Of the record just the id is kept, -1 for none, so that GetAnimalInstance finds
// the current one each time.
CAnimalBase::CAnimalBase(int scriptId, AnimalInstance* record, const Group& group, int pathBindingId)
    : m_script(scriptId),
      m_pathInstance(nullptr),
      m_woundPoint{0.0f, 0.0f, 0.0f},
      m_group(group),
      m_cullSphere(new (std::nothrow) CullSphere(group, kCullSphereScale)),
      m_skinObject(nullptr),
      m_pathObject(nullptr),
      m_speed(1.0f),
      m_secondSpeedFactor(1.0f),
      m_transition(nullptr),
      m_animalId(record ? record->getId() : -1),
      m_pathBindingId(pathBindingId),
      m_alertCountdown(-1),
      m_visible(1),
      m_tagged(0),
      m_hintCountdown(0),
      m_scriptId(scriptId),
      m_cull(1),
      m_hintAllowed(1),
      m_vitalKillSoundCountdown(-1),
      m_ray(RayIntersection::Create()),
      m_work(Transform::Create()) {
    m_oldTransitions.setGrowthStep(4);
    m_oldSkins.setGrowthStep(4);
}

// What plays goes before what it plays on: the transition before the skin object, the path
// instance before the path object. The skins and transitions parked by ChangeSkin are freed here
// too, as no further frame will do it.
CAnimalBase::~CAnimalBase() {
    delete m_transition;
    m_transition = nullptr;
    DiscardPath();
    delete m_pathObject;
    delete m_skinObject;
    FreePending();
    delete m_cullSphere;
}

// The skin must exist before the transition, which is given a pointer to it. A null name lets the
// script choose the dummy, and that bind replaces the path object loadPath has just made.
void CAnimalBase::Init() {
    loadSkin();
    m_transition = new (std::nothrow) AnimationTransition(m_skinObject, this);
    loadPath();
    bindToDummy(nullptr);
    InitCollisions();
}

// Looked up afresh on each call by id, and null without a manager or, with one, when no animal is
// found, so the result needs a test before use.
AnimalInstance* CAnimalBase::GetAnimalInstance() {
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    return manager ? manager->GetAnimalsData().GetAnimalById(m_animalId) : nullptr;
}

// Hurt but alive: with a start health of 3, health 2 or 1 is wounded, while 3 and 0 are not.
bool CAnimalBase::IsWounded() {
    const AnimalInstance* record = GetAnimalInstance();
    return record && record->getHealth() > 0 && record->getHealth() < record->getStartHealth();
}

// --- the model ---

void CAnimalBase::loadSkin() {
    const AnimalInstance* record = GetAnimalInstance();
    const int binding = record ? GetSkinBindingId(record->getAnimationsFileId()) : 0;
    delete m_skinObject;
    // Nulled before the lookup's result is used: with binding 0 nothing new is made, and the
    // pointer must not keep the deleted object.
    m_skinObject = nullptr;
    if (binding) HKHelper::CreateAnimatableObject(m_group, &m_skinObject, binding);
    getAnimalMesh();
}

void CAnimalBase::getAnimalMesh() {
    Vector<Object3D> found;
    HKHelper::enumSceneTree(m_group, found, FindMesh);
    m_mesh = found.size() > 0 ? Node(found.elementAt(0)) : Node();
}

void CAnimalBase::loadPath() {
    delete m_pathObject;
    const Node parent = m_group.getParent();
    const Group dummy(parent);
    m_pathObject = nullptr;
    // The path plays on the parent so that it moves the animal as a whole, apart from the skin's
    // own clips. A group without a parent stands in for it.
    HKHelper::CreateAnimatableObject(dummy.isNull() ? m_group : dummy, &m_pathObject, m_pathBindingId);
}

// Zones start out as no pick targets; GetHitZone switches one on just for its own pick. An id
// missing from the model leaves a null group, which is skipped there.
void CAnimalBase::InitCollisions() {
    for (int i = 0; i < ZONE_NODE_COUNT; ++i) {
        m_killZones[i] = Group(m_group.find(kill_zones_vlm_ids[i]));
        m_vitalZones[i] = Group(m_group.find(vital_zones_vlm_ids[i]));
        SetPicking(m_killZones[i], false);
        SetPicking(m_vitalZones[i], false);
    }
}

// Moves the animal below another dummy and makes a new path object there. A null name takes the
// script's dummy, a different one for a wounded animal. If no dummy is found, the group stays
// without a parent and m_pathObject stays null, so PlayPath starts nothing until a later bind
// succeeds.
void CAnimalBase::bindToDummy(const char* name) {
    if (m_group.isNull()) return;
    const Node parent = m_group.getParent();
    if (!parent.isNull()) group_removeChild(parent.get(), m_group.get());
    if (!name) name = IsWounded() ? m_script.GetHitedDummyName() : m_script.GetDummyName();
    // The name may point into the dummy name kept so far.
    const std::string kept = name ? name : "";
    m_dummyName = kept;
    const Group dummy(FindNode(HuntLinks::Get()->GetWorld(), name ? kept.c_str() : nullptr));
    if (!dummy.isNull()) group_addChild(dummy.get(), m_group.get());
    // A path plays on the object being replaced: it goes with it.
    DiscardPath();
    delete m_pathObject;
    m_pathObject = nullptr;
    if (!dummy.isNull()) HKHelper::CreateAnimatableObject(dummy, &m_pathObject, m_pathBindingId);
}

// The old transition and skin are parked, not deleted, so code still running in one of them can
// finish. The next onUpdate frees them through FreePending. The new transition must come after the
// new skin object, which it is built on.
void CAnimalBase::ChangeSkin(const Group& group, int skinBindingId) {
    if (m_transition) m_oldTransitions.addElement(m_transition);
    if (m_skinObject) m_oldSkins.addElement(m_skinObject);
    m_group = group;
    m_skinObject = nullptr;
    HKHelper::CreateAnimatableObject(m_group, &m_skinObject, skinBindingId);
    m_transition = new (std::nothrow) AnimationTransition(m_skinObject, this);
}

void CAnimalBase::FreePending() {
    // The transitions first: their clips play on the old skins.
    SAFE_DELETE_VECTOR(m_oldTransitions);
    SAFE_DELETE_VECTOR(m_oldSkins);
}

void CAnimalBase::SetVisibility(bool visible) {
    m_visible = visible ? 1 : 0;
    // The parent is switched, which takes the animal with it. onUpdate sets this switch again just
    // while m_visible is set, so a hidden animal is not brought back by the cull test.
    SetRendering(m_group.getParent(), visible);
}

// --- clips ---

void CAnimalBase::startAnimation(const char* name, bool looped, int blendTime, bool stopOthers) {
    if (!m_transition) return;
    // Comes before the clip is looked up: with a null or unknown name the running clips still stop
    // and nothing takes their place.
    if (stopOthers) m_transition->stopAllAnims(blendTime);
    const AnimalInstance* record = GetAnimalInstance();
    if (!record || !name) return;
    AnimationImpl* clip = HuntLinks::Get()->GetAnimationByName(name, record->getAnimationsFileId());
    if (clip) m_transition->startAnimation(clip, 1.0f, looped, blendTime, m_speed);
}

// Can be called at any time, also twice in a row, since the pointer is nulled after the delete.
void CAnimalBase::DiscardPath() {
    if (!m_pathInstance) return;
    m_pathInstance->stop();
    delete m_pathInstance;
    m_pathInstance = nullptr;
}

// The running path ends even when the new one cannot start, so a null clip simply stops the path.
// With m_speed 1.5 and a second factor of 2.0 the speed passed on is 3.0 * 4096 = 12288.
void CAnimalBase::PlayPath(AnimationImpl* clip) {
    DiscardPath();
    if (!clip || !m_pathObject) return;
    m_pathInstance = m_pathObject->play(clip, 1.0f, false);
    if (!m_pathInstance) return;
    m_pathInstance->setSpeed(static_cast<int>(m_speed * m_secondSpeedFactor * kFixedScale));
    if (!m_pathInstance->getListener()) m_pathInstance->setListener(this);
}

void CAnimalBase::eventListener(const AnimationEvent& event, AnimationInstance* instance) {
    // A start is ignored, the end goes to AnimationFinishedHandler, and other events are points
    // within the clip that checkTricks looks at.
    if (event.index == AnimationEvent::kFinished)
        AnimationFinishedHandler(event, instance);
    else if (event.index != AnimationEvent::kStarted)
        checkTricks(event);
}

// --- the frame ---

void CAnimalBase::onUpdate(float dt) {
    // The countdowns run in whole milliseconds: a frame of 16.7 takes 16 off them. The clips
    // further down get the full dt.
    const int ms = static_cast<int>(dt);
    HuntLinks* links = HuntLinks::Get();

    // A countdown landing on 0 exactly (700 is twenty frames of 35 ms) is over
    // too, or the sound would never come.
    if (m_vitalKillSoundCountdown >= 1) {
        m_vitalKillSoundCountdown -= ms;
        if (m_vitalKillSoundCountdown <= 0) {
            m_vitalKillSoundCountdown = -1;
            CRK_SoundManager::Play(kSoundVitalKill);
        }
    }

    // Done before this frame's clips advance, so what an earlier ChangeSkin parked is gone, while
    // a change made further down in this frame waits for the next one.
    FreePending();

    if (!IsLearnToPlay()) {
        // Leaving the animal sets the countdown to 0 and allows a hint again, so the first tagged
        // frame can show one at once. ShowHint then withdraws the permission when it added a hint,
        // which gives one hint per tagging. If it added none, the next frame tries again.
        if (m_tagged) {
            m_hintCountdown -= ms;
            AnimalInstance* record = GetAnimalInstance();
            if (m_hintCountdown < 1 && m_hintAllowed && GetGameType() == GamePlayTypes::GAME_TYPE_HUNTING_TRIP &&
                record && record->getType() < kFirstNonSpecies)
                ShowHint(record);
        } else {
            m_hintAllowed = 1;
            m_hintCountdown = 0;
        }
    }

    // -1 means idle, and 0 is a real delay that ends with the next frame of at least 1 ms. A delay
    // of 60 at 35 ms a frame goes 25, then -10, and alerts on the second frame. It is set idle
    // before Alert runs, so a new delay set in there would survive.
    if (m_alertCountdown >= 0) {
        m_alertCountdown -= ms;
        if (m_alertCountdown < 0) {
            m_alertCountdown = -1;
            Alert();
        }
    }

    // Time passes for the skin and its clips even when the animal is out of view, so clips end on
    // time; the skin's animate call waits for the cull test below. The path is animated here in
    // any case, before distance and visibility are worked out.
    if (m_skinObject) m_skinObject->advanceTime(dt);
    if (m_transition) m_transition->update(static_cast<int>(dt * kFixedScale));
    if (m_pathObject) {
        m_pathObject->advanceTime(dt);
        m_pathObject->animate();
    }

    const World world = links->GetWorld();
    const Camera camera = ActiveCamera(world);
    const float unit = GetUniScaleDistanse();
    if (!camera.isNull() && !m_group.isNull() && unit > 0.0f) {
        m_group.getTransformTo(camera, m_work);
        // Enlarges a distant animal in proportion to its distance from the camera, between 1 and
        // GetMaxSkinScale. With a unit of 50, a distance of 75 gives 1.5 and one of 20 stays at 1.
        // The test for a unit above 0 guards this division.
        float scale = HKHelper::GetVectorLength(HKHelper::GetPosition(m_work)) / unit;
        if (scale < 1.0f) scale = 1.0f;
        if (scale > GetMaxSkinScale()) scale = GetMaxSkinScale();
        const float s[3] = {scale, scale, scale};
        transformable_setScale(m_group.get(), s);
    }

    if (m_visible) {
        bool visible = true;
        HKCamera* hunt = links->GetCamera();
        FrustumCulling* culling = hunt ? hunt->GetFrustumCulling() : nullptr;
        // Without culling, a sphere or the m_cull flag the animal counts as visible, so a failed
        // allocation costs drawing time but hides nothing.
        if (m_cull && culling && m_cullSphere) visible = culling->CheckVisibility(*m_cullSphere);
        SetRendering(m_group.getParent(), visible);
        if (visible && m_skinObject) m_skinObject->animate();
    }
}

// An animal not yet identified gets a hint without text, and from then on counts as identified, so
// the next tagging shows its short description. That one is not added while the same hint is still
// listed.
void CAnimalBase::ShowHint(AnimalInstance* record) {
    HuntLinks* links = HuntLinks::Get();
    const CStrWChar text = record->getShortDescription();
    bool appended = false;
    if (record->isIdentified()) {
        if (!links->HasHint(record, kHintIdentified, text)) {
            links->AppendHint(record, kHintIdentified, text);
            appended = true;
        }
    } else {
        links->AppendHint(record, kHintUnknown, CStrWChar());
        appended = true;
    }
    if (appended) {
        m_hintAllowed = 0;
        CRK_SoundManager::Play(kSoundHint);
    }
    record->SetIdentified(true);
}

void CAnimalBase::PlayVitalKillSound() { m_vitalKillSoundCountdown = kVitalKillSoundDelayMs; }

// --- tags and shots ---

void CAnimalBase::onTag(int x, int y) {
    float nx = 0.0f, ny = 0.0f;
    const Camera camera = ActiveCamera(HuntLinks::Get()->GetWorld());
    const Group dummy(FindNode(m_group, kTaggingDummy));
    // The result lasts until the next onTag and steers the hints in onUpdate. A model without the
    // tagging dummy, a missing camera or a screen of no size leaves the animal untagged.
    m_tagged = ScreenFractions(x, y, nx, ny) && Pick(dummy, camera, nx, ny, m_ray) ? 1 : 0;
}

bool CAnimalBase::onShot(int x, int y) {
    HuntLinks* links = HuntLinks::Get();
    // A loud shot alerts the animal whether or not it hits, and even when shooting is disabled, as
    // this comes before that test. A further shot draws a new delay in place of the one running.
    if (!IsLearnToPlay() && !links->IsWeaponSilent())
        m_alertCountdown = static_cast<int>(CRandGen::GetInstance()->GetRandRange(0, kMaxAlertDelayMs));
    if (links->IsShootingDisabled()) return false;
    return checkCollisions(x, y);
}

int CAnimalBase::GetDamageByZone(int zone) {
    switch (zone) {
        // The damage is whatever health is left, so it must be asked for before the shot is
        // applied to the record.
        case HIT_ZONE_KILL: {
            const AnimalInstance* record = GetAnimalInstance();
            return record ? record->getHealth() : 0;
        }
        case HIT_ZONE_VITAL: return 2;
        case HIT_ZONE_BODY: return 1;
        default: return 0;
    }
}

// Tries kill zones, then vital zones, then the body, so a ray that crosses several counts as the
// most severe. On a hit, out is the group that was picked, whose coordinates ray is in; on a miss
// out is left alone.
int CAnimalBase::GetHitZone(float nx, float ny, const Camera& camera, RayIntersection& ray, Group& out) {
    // A zone is a pick target only for its own pick, so that the body's pick
    // never ends on one.
    for (const Group& zone : m_killZones) {
        if (zone.isNull()) continue;
        SetPicking(zone, true);
        const bool hit = Pick(zone, camera, nx, ny, ray);
        SetPicking(zone, false);
        if (hit) {
            out = zone;
            return HIT_ZONE_KILL;
        }
    }
    for (const Group& zone : m_vitalZones) {
        if (zone.isNull()) continue;
        SetPicking(zone, true);
        const bool hit = Pick(zone, camera, nx, ny, ray);
        SetPicking(zone, false);
        if (hit) {
            out = zone;
            return HIT_ZONE_VITAL;
        }
    }
    if (m_mesh.isNull()) return HIT_ZONE_MISS;
    // The tagging dummy wraps the body and would take the pick; it is a target
    // again afterwards, hit or not, or the aim could never rest on the animal
    // after a miss.
    const Node tagging = FindNode(m_group, kTaggingDummy);
    const bool tagPicking = IsPicking(tagging);
    SetPicking(tagging, false);
    // The mesh is made a target for this one pick and then gets back the setting it had, whatever
    // that was.
    const bool meshPicking = IsPicking(m_mesh);
    SetPicking(m_mesh, true);
    // The ray comes back in the coordinates of the group picked: that is the
    // group the hit point is carried out of.
    const Group body(m_mesh.getParent());
    const bool hit = Pick(body, camera, nx, ny, ray);
    SetPicking(m_mesh, meshPicking);
    SetPicking(tagging, tagPicking);
    if (!hit) return HIT_ZONE_MISS;
    out = body;
    return HIT_ZONE_BODY;
}

// Works out what a shot does, from zone to record. A dead animal takes no more hits, which also
// keeps StoreKill from running again for it. Outside the lesson, true means that damage was dealt.
bool CAnimalBase::checkCollisions(int x, int y) {
    AnimalInstance* record = GetAnimalInstance();
    if (!record || record->getHealth() < 1) return false;
    float nx = 0.0f, ny = 0.0f;
    if (!ScreenFractions(x, y, nx, ny)) return false;
    HuntLinks* links = HuntLinks::Get();
    const World world = links->GetWorld();
    const Camera camera = ActiveCamera(world);
    if (camera.isNull()) return false;

    Group picked;
    const int zone = GetHitZone(nx, ny, camera, m_ray, picked);
    bool hit = zone != HIT_ZONE_MISS;
    // Stays at the origin on a miss; it is used as the wound point just after a hit.
    vlmVector3D point = {0.0f, 0.0f, 0.0f};
    if (hit) {
        HKHelper* helper = HKHelper::GetInstance();
        if (helper) helper->getIntersectionCoordsInWCS(m_ray, picked, world, point);
        // The camera's own origin in the world, whatever its translation.
        camera.getTransformTo(world, m_work);
        const vlmVector3D eye = HKHelper::GetPosition(m_work);
        const float distance =
            HKHelper::GetVectorLength(vlmVector3D{point.x - eye.x, point.y - eye.y, point.z - eye.z});
        const float range = links->GetWeaponEffectiveRange();
        if (distance > range) {
            // Up to the range a hit is certain; beyond it each unit costs about 1.1 points. With a
            // range of 100, a distance of 145 gives 1 - 45 * 0.01 / 0.9 = 0.5, so a chance of
            // about 50. Past 90 units over the range the sum turns negative and is held at 0,
            // which a draw of 0 still meets.
            int chance = static_cast<int>(100.0f * (1.0f + (distance - range) * kChancePerUnit / kChanceFalloff));
            if (chance < 0) chance = 0;
            hit = static_cast<int>(CRandGen::GetInstance()->GetRandRange(0, kChanceDraws)) <= chance;
        }
    }
    // Only a shot that counts marks the special zone: a head shot lost to the
    // range chance leaves no mark for a later kill to be scored with.
    if (hit && zone == HIT_ZONE_KILL) {
        int32_t id = 0;
        object3d_getUserID(picked.get(), &id);
        if (id == kSpecialZoneId) record->SetSpecialZone(true);
    }

    // The lesson names the part that was hit and returns before the record takes damage, so its
    // animal is neither hurt nor killed.
    if (IsLearnToPlay()) {
        if (hit) {
            const int text = zone == HIT_ZONE_KILL    ? kLearnKillZoneText
                             : zone == HIT_ZONE_VITAL ? kLearnVitalZoneText
                                                      : kLearnBodyText;
            links->AppendMessage(text, kLearnMessageMs, kLearnMessageKind);
        }
        return hit;
    }
    if (!hit) return false;
    if (record->isSpecialZone()) links->ShowAchievement(kSpecialZoneAchievement);
    record->Shot(GetDamageByZone(zone), zone == HIT_ZONE_KILL || zone == HIT_ZONE_VITAL);
    // Must follow Shot, which updates the health tested here and the vital kill flag that
    // StoreKill reads.
    if (record->getHealth() < 1) StoreKill(record, world, camera, point);
    onGoodShot();
    return true;
}

// Keeps the scene of the kill in the record. The hit point and the eye are turned into the group's
// own coordinates, so they stay right wherever the animal is later shown. m_work is filled twice,
// and each transform must be used before the next one replaces it.
void CAnimalBase::StoreKill(AnimalInstance* record, const World& world, const Camera& camera,
                            const vlmVector3D& point) {
    if (record->isVitalKill()) PlayVitalKillSound();
    m_woundPoint = point;
    HuntLinks::Get()->SaveReplay(record);
    world.getTransformTo(m_group, m_work);
    const vlmVector3D hit = Through(m_work, point);
    record->SetHitPoint(hit.x, hit.y, hit.z);
    camera.getTransformTo(m_group, m_work);
    const vlmVector3D eye = Through(m_work, vlmVector3D{0.0f, 0.0f, 0.0f});
    // The eye's position negated, which points from the camera to the group's origin: an eye at
    // (3, 0, -10) gives (-3, 0, 10).
    record->SetCameraVector(-eye.x, -eye.y, -eye.z);
    DataOutputStream out;
    if (m_transition) m_transition->Serialize(out);
    // SetReplayData makes its own copy, so the stream may end with this method. Without a
    // transition there are no bytes, and the record then holds no replay.
    record->SetReplayData(out.GetData().data(), out.GetData().size());
}

// --- difficulty ---

float CAnimalBase::GetDifficultyCoef() {
    if (IsLearnToPlay()) return 0.0f;
    const CRK_BasicGameData* data = GetGameData();
    const AnimalInstance* record = GetAnimalInstance();
    const int location = data ? data->GetLocation() : 0;
    const int difficulty = data ? data->GetDifficulty() : 0;
    const bool known = location >= 0 && location < GamePlayTypes::LOCATION_COUNT && difficulty >= 0 &&
                       difficulty < GamePlayTypes::DIFF_LEVEL_COUNT;
    // A setting outside the table changes nothing.
    const float m =
        known ? GamePlayManager::DIFFICULTY_MULTIPLIER_TABLE[location * GamePlayTypes::DIFF_LEVEL_COUNT + difficulty]
              : 1.0f;
    const float category = record ? static_cast<float>(record->getCategory()) : 0.0f;
    // The multiplier weighs more the higher the category. With m = 0.5, category 4 gives 1 + 0.5 *
    // 4 / -5 = 0.6 and category 1 gives 0.9; an m above 1 raises the result instead. Category 0,
    // and a missing record, stay at 1 before the scent blocker is applied.
    float coef = 1.0f + (1.0f - m) * category / -5.0f;
    const CRK_UnlocksMgr* unlocks = GetUnlockMgr();
    if (unlocks && unlocks->IsEquipmentUnlocked(GamePlayTypes::EQUIP_SCENT_BLOCKER))
        coef *= CRK_UnlocksMgr::SCENT_BLOCKER_COEF;
    return coef;
}

// --- the position of a continued trip ---

void CAnimalBase::SavePosition(DataOutputStream& out) {
    // LoadPosition reads these fields back in this same order and width, so a change here needs
    // the same change there: script id, dummy name, path flag with name and time, wound point,
    // transition.
    out.writeInt(m_scriptId);
    WriteString(out, GetDummyName());
    const Animation* path = m_pathInstance ? m_pathInstance->getAnimation() : nullptr;
    out.writeByte(path ? 1 : 0);
    if (path) {
        WriteString(out, path->getName());
        out.writeInt(m_pathInstance->getTime());
    }
    out.writeInt(Stored(m_woundPoint.x));
    out.writeInt(Stored(m_woundPoint.y));
    out.writeInt(Stored(m_woundPoint.z));
    if (m_transition) {
        m_transition->Serialize(out);
    } else {
        // Keeps a byte in the transition's place, since LoadPosition hands the rest of the stream
        // to a transition in any case.
        out.writeByte(0);
    }
}

// Each read is preceded by a check of the bytes left. False can come after the script, dummy or
// path has already changed, so the animal is then only partly restored.
bool CAnimalBase::LoadPosition(JDataInputStream& in) {
    if (in.available() < 4) return false;
    const int scriptId = in.readInt();
    m_scriptId = scriptId;
    m_script.ChangeScript(scriptId);
    std::string dummy;
    if (!ReadString(in, dummy)) return false;
    // Must come before the path is played, because binding discards the running path and replaces
    // the object it plays on. The name is never null here, so the script's own choice of dummy is
    // not used.
    bindToDummy(dummy.c_str());
    if (in.available() < 1) return false;
    if (in.readByte() != 0) {
        std::string name;
        if (!ReadString(in, name) || in.available() < 4) return false;
        const int32_t time = in.readInt();
        DiscardPath();
        PlayPath(HuntLinks::Get()->GetLocationAnimation(name.c_str()));
        // The time has been read by now even if the location no longer knows the clip, so the
        // fields after it are still read from the right place.
        if (m_pathInstance) m_pathInstance->setTime(static_cast<float>(time) / kFixedScale);
    }
    if (in.available() < 12) return false;
    m_woundPoint.x = static_cast<float>(in.readInt()) / kFixedScale;
    m_woundPoint.y = static_cast<float>(in.readInt()) / kFixedScale;
    m_woundPoint.z = static_cast<float>(in.readInt()) / kFixedScale;
    // A new transition on the current skin, so that no clip from before the load is mixed with the
    // restored ones.
    delete m_transition;
    m_transition = new (std::nothrow) AnimationTransition(m_skinObject, this);
    const AnimalInstance* record = GetAnimalInstance();
    const Vector<AnimationImpl*>* clips =
        record ? HuntLinks::Get()->GetAnimationSet(record->getAnimationsFileId()) : nullptr;
    if (!m_transition) return false;
    if (!clips) {
        // Without a clip set the transition still reads its data, against an empty list, and its
        // result decides whether the load succeeded.
        const Vector<AnimationImpl*> none;
        return m_transition->DeSerialize(in, none);
    }
    return m_transition->DeSerialize(in, *clips);
}
