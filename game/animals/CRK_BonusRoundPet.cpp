/*
 * Runs a pet of the bonus round from its hidden wait through one pop-up to its end. Init draws the
 * wait, Update counts it down and starts the pop-up clip, and a shot that hits switches to the hit
 * clip. When either clip ends, AnimationFinishedHandler hides the model and marks the pet as over,
 * after which Update and shot do nothing. The kinds supply the clip names, built from the record's
 * id.
 */
#include "game/animals/CRK_BonusRoundPet.h"

#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvNode.h"
#include "game/CRK_SoundManager.h"
#include "game/hunt/HuntLinks.h"
#include "platform/resource/CRandGen.h"

#include <cstdio>

namespace {

typedef AnimalInstance A;

// One hit point in every category, no weight of their tables (the record's is
// 1/4096), no antlers.
constexpr A::Species Pet(A::animal_type_t type, int animationsFile, int shortDescription) {
    return A::Species{type, animationsFile, -1, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {1, 1, 1, 1, 1},
                      shortDescription, -1, false};
}

const int32_t kPetWeight = 1;

// A missing object or a failed engine call counts as no hit, so a model without the zone node can
// still be tested on its body.
bool Pick(const Group& group, const Camera& camera, float nx, float ny, RayIntersection& ray) {
    if (group.isNull() || camera.isNull() || ray.isNull()) return false;
    uint8_t hit = 0;
    if (group_pickCamera(group.get(), -1, nx, ny, camera.get(), ray.get(), &hit) != 0) return false;
    return hit != 0;
}

// The number is not padded: "dog_0" with 3 gives "dog_03", and with 12 gives "dog_012".
std::string Numbered(const char* prefix, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%d", prefix, n);
    return name;
}

}  // namespace

const A::Species CRK_PrairieDogInstance::SPECIES = Pet(A::ANIMAL_PRAIRIE_DOG, 0x03000310, 0x21FF0566);
const A::Species CRK_MexicoPrairieDogInstance::SPECIES = Pet(A::ANIMAL_PRAIRIE_DOG, 0x030001AB, 0x21FF0566);
const A::Species CRK_RabbitInstance::SPECIES = Pet(A::ANIMAL_RABBIT, 0x03000221, 0x21FF01CE);
const A::Species SquirrelInstance::SPECIES = Pet(A::ANIMAL_SQUIRREL, 0x03000473, 0x21FF03A0);

const char CRK_BonusRoundPet::kKillZone[] = "kill_zoneTransform";

CRK_BRPetInstance::CRK_BRPetInstance(const Species& species, int id) : AnimalInstance(species, CATEGORY_0, id) {
    SetWeightFixed(kPetWeight);
}

CRK_BonusRoundPet::CRK_BonusRoundPet(int scriptId, CRK_BRPetInstance* record, const Group& group, int pathBindingId)
    : CAnimalBase(scriptId, record, group, pathBindingId),
      m_over(0),
      m_popUpCountdown(-1),
      m_state(STATE_WAITING),
      m_record(record),
      m_pick(RayIntersection::Create()) {
    SetCullFlag(false);
}

// The pet owns the record, so whoever created it must not delete it too. The base destructor runs
// after this and must not use the record.
CRK_BonusRoundPet::~CRK_BonusRoundPet() { delete m_record; }

void CRK_BonusRoundPet::Init() {
    CAnimalBase::Init();
    // The zone is looked up in this pet's own model.
    m_killZone = Group(m_group.find(CVelmor::GenerateUserID(kKillZone)));
    setState(STATE_WAITING);
}

void CRK_BonusRoundPet::setState(int state) {
    // Set before the clip is started, because GetCurAnimationName picks the name by m_state.
    m_state = state;
    if (state == STATE_WAITING) {
        m_popUpCountdown = static_cast<int>(CRandGen::GetInstance()->GetRandRange(kMinWaitMs, kMaxWaitMs));
        return;
    }
    if (state >= 0) startAnimation(GetCurAnimationName(), false, kBlendNow, true);
}

// The name is kept in a member so that the returned pointer outlives the call; the next call
// overwrites it.
const char* CRK_BonusRoundPet::GetCurAnimationName() {
    switch (m_state) {
    case STATE_UP: m_animationName = UpAnimationName(); break;
    case STATE_HIT: m_animationName = HitAnimationName(); break;
    default: m_animationName.clear(); return nullptr;
    }
    return m_animationName.c_str();
}

void CRK_BonusRoundPet::Update(float dt) {
    if (m_over) return;
    onUpdate(dt);
    // A negative countdown means that no pop-up is pending. A wait of 1000 at 33 ms an update
    // stands at 10 after 30 updates and drops to -23 on the next, which brings the pet up.
    if (HuntLinks::Get()->IsGamePaused() || m_popUpCountdown < 0) return;
    m_popUpCountdown -= static_cast<int>(dt);
    if (m_popUpCountdown < 0) setState(STATE_UP);
}

bool CRK_BonusRoundPet::shot(int x, int y) {
    // A pet already hit cannot score again while its hit clip plays.
    if (m_state == STATE_HIT || m_over) return false;
    if (!checkCollisions(x, y)) return false;
    CRK_SoundManager::Play(kSoundHit);
    setState(STATE_HIT);
    return true;
}

int CRK_BonusRoundPet::GetHitZone(float nx, float ny, const Camera& camera, RayIntersection& ray, Group& out) {
    // The kill zone is tried first: it is a node inside the model, so a pick on the whole group
    // could report it as body.
    if (Pick(m_killZone, camera, nx, ny, ray)) {
        out = m_killZone;
        return HIT_ZONE_VITAL;
    }
    if (Pick(m_group, camera, nx, ny, ray)) {
        out = m_group;
        return HIT_ZONE_BODY;
    }
    return HIT_ZONE_MISS;
}

void CRK_BonusRoundPet::AnimationFinishedHandler(const AnimationEvent&, AnimationInstance*) {
    // Up and not hit, or hit: either way the pet is gone.
    if (m_state != STATE_UP && m_state != STATE_HIT) return;
    if (!m_group.isNull()) node_setRenderingEnable(m_group.get(), 0);
    m_over = 1;
}

std::string CRK_PrairieDog::UpAnimationName() const { return Numbered("dog_0", RecordId()); }

// Draws anew on every call, so setState asks for the name once per hit.
std::string CRK_PrairieDog::HitAnimationName() const {
    return CRandGen::GetInstance()->GetRand(2) == 0 ? "death_1" : "death_2";
}

// Record ids are shifted by one here, unlike the prairie dog's: id 0 plays "rabbit_01" but
// "dog_00".
std::string CRK_Rabbit::UpAnimationName() const { return Numbered("rabbit_0", 1 + RecordId()); }

std::string CRK_Squirrel::UpAnimationName() const { return Numbered("squirrel_0", 1 + RecordId()); }
