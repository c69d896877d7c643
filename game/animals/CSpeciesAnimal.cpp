/*
 * Drives a hunted animal as a state machine: it idles, takes fright, runs along its escape path
 * and ends by dying or getting away. Update moves the idle and alert states on by a countdown,
 * while Alert, onGoodShot, path events and finished clips move it from outside. All of them go
 * through setState, which starts the escape path when it is first needed and the clip that suits
 * the state. What differs between species sits in the traits tables, apart from the buck's speed
 * factor and antlers, which Deer adds in InitSpecies.
 */
#include "game/animals/CSpeciesAnimal.h"

#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvTransformable.h"
#include "game/CRK_SoundManager.h"
#include "game/animals/AnimalInstance.h"
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/data/HKHelper.h"
#include "game/hunt/HuntLinks.h"
#include "platform/math/Fixed.h"
#include "platform/resource/CRandGen.h"

#include <cstring>

namespace {

typedef CSpeciesAnimal::DeathList Deaths;

const char* const kIdles[] = {"idle1", "idle2", "idle3"};
const char kFearFront[] = "fear_front";
const char kFearLeft[] = "fear_left";
const char kFearRight[] = "fear_right";
const char kRunFast[] = "run_fast";
const char kRunWounded[] = "run_wounded";
const char kDodge[] = "dodge";
const char kJump[] = "jump";
const char kRunAway[] = "run_away";
const char* const kQuickStarts[] = {kRunAway, "hit_front", "hit_left", "hit_right", "hit_back"};

const char* const kTwoDeaths[] = {"death", "death_2"};
const char* const kFourDeaths[] = {"death", "death_2", "death_3", "death_4"};
const char* const kOneDeath[] = {"death"};
const char* const kRunDeaths[] = {"death_on_run", "hit_on_run_down"};
const char* const kBearRunDeaths[] = {"death_on_run"};
const char* const kTurkeyRunDeaths[] = {"death_on_run", "death_on_run"};

// Takes the count from the array itself, so a table can grow without a second number to keep in
// step.
template <int N> constexpr Deaths List(const char* const (&names)[N]) { return Deaths{names, N}; }
constexpr Deaths kNone = {nullptr, 0};

const int kBlendTrick = CAnimalBase::BlendMs(250);
const int kBlendQuickStart = CAnimalBase::BlendMs(100);
const int kBlendRun = CAnimalBase::BlendMs(100);
const int kBlendRunAgain = CAnimalBase::BlendMs(50);
const int kBlendDeath = CAnimalBase::BlendMs(500);
const int kBlendFear = CAnimalBase::BlendMs(500);

// Event names are compared on the length of the name looked for.
bool Begins(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

// An event named "hit_left_2" counts too, since it begins with "hit_left".
bool IsQuickStart(const char* name) {
    for (const char* q : kQuickStarts)
        if (Begins(name, q)) return true;
    return false;
}

// The result is below n, so it can index a list of n names; an empty range gives 0 without a draw.
uint32_t Random(uint32_t n) { return n > 0 ? CRandGen::GetInstance()->GetRand(n) : 0; }

}  // namespace

// uni-scale distance, wounded and death sounds, standing deaths (the doe's own),
// deaths on the run after the path time, tricks, run clip.
const CSpeciesAnimal::SpeciesTraits Deer::TRAITS = {
    30.0f, 25, 24, List(kFourDeaths), List(kTwoDeaths), List(kRunDeaths), 300.0f, TRICKS_ALL, nullptr};
const CSpeciesAnimal::SpeciesTraits Moose::TRAITS = {
    50.0f, 27, 26, List(kFourDeaths), kNone, List(kRunDeaths), 300.0f, TRICKS_ALL, nullptr};
const CSpeciesAnimal::SpeciesTraits BigHorn::TRAITS = {
    50.0f, 27, 26, List(kFourDeaths), kNone, List(kRunDeaths), 300.0f, TRICKS_ALL, nullptr};
const CSpeciesAnimal::SpeciesTraits Antelope::TRAITS = {
    50.0f, 27, 26, List(kFourDeaths), kNone, List(kRunDeaths), 300.0f, TRICKS_ALL, nullptr};
// With a limit of 1 instead of 300, a bear counts as running almost as soon as its path starts.
// Its named run clip is used whether it is wounded or not.
const CSpeciesAnimal::SpeciesTraits Bear::TRAITS = {
    50.0f, 29, 28, List(kOneDeath), kNone, List(kBearRunDeaths), 1.0f, TRICKS_RUN_AWAY, "run"};
const CSpeciesAnimal::SpeciesTraits Turkey::TRAITS = {
    30.0f, 25, 24, List(kTwoDeaths), kNone, List(kTurkeyRunDeaths), 300.0f, TRICKS_QUICK_STARTS, nullptr};

const char Deer::kAntlersHolder[] = "Player01 Dummy_antlersTransform";

// Both times are 0 and the idle clip is null until Init draws them, so Init has to come before the
// first Update.
CSpeciesAnimal::CSpeciesAnimal(const SpeciesTraits& traits, int scriptId, AnimalInstance* record, const Group& group,
                               int pathBindingId)
    : CAnimalBase(scriptId, record, group, pathBindingId),
      m_traits(traits),
      m_idleTime(0),
      m_alertTime(0),
      m_over(0),
      m_stateCountdown(0),
      m_state(STATE_START),
      m_idleAnimation(nullptr),
      m_deathSoundPending(0) {}

// Bad script values are repaired before the draw: a negative lower end becomes 0, and 5000 to 2000
// becomes 5000 to 5000. A draw of 4000 with a factor of 1.5 gives 6000 ms. A product that is not
// positive returns 0, as casting a negative float to unsigned is undefined.
uint32_t CSpeciesAnimal::RandomTime(int lo, int hi, float coef) {
    if (lo < 0) lo = 0;
    if (hi < lo) hi = lo;
    const uint32_t ms = CRandGen::GetInstance()->GetRandRange(static_cast<uint32_t>(lo), static_cast<uint32_t>(hi));
    const float scaled = static_cast<float>(ms) * coef;
    return scaled > 0.0f ? static_cast<uint32_t>(scaled) : 0u;
}

// The base comes first because it builds the skin the clips play on. setState comes last: it
// passes straight on to the idle state, which uses the idle time, the idle clip and the speed at
// once.
void CSpeciesAnimal::Init() {
    CAnimalBase::Init();
    const float coef = GetDifficultyCoef();
    m_idleTime = RandomTime(m_script.GetMinIdleTimeMS(), m_script.GetMaxIdleTimeMS(), coef);
    m_idleAnimation = kIdles[Random(3)];
    m_alertTime = RandomTime(m_script.GetMinAlertTimeMS(), m_script.GetMaxAlertTimeMS(), coef);
    m_speed = kAnimalSpeed;
    InitSpecies();
    setState(STATE_START);
}

void Deer::InitSpecies() {
    const AnimalInstance* record = GetAnimalInstance();
    // Deer with any other animations file keep the model as loaded and the default second speed
    // factor.
    if (!record || record->getAnimationsFileId() != kBuckAnimationsFile) return;
    m_secondSpeedFactor = kBuckSpeedFactor;
    const Group holder(m_group.find(CVelmor::GenerateUserID(kAntlersHolder)));
    if (holder.isNull()) return;
    // Empties the holder from its last child backwards. It stops when none is left or when a call
    // fails, so a child that cannot be removed does not loop forever.
    for (;;) {
        int32_t count = 0;
        group_getChildCount(holder.get(), &count);
        SkvHandle* child = nullptr;
        if (count < 1 || group_getChild(holder.get(), count - 1, &child) != 0 || !child) break;
        const QueryInterface held(child);
        if (group_removeChild(holder.get(), child) != 0) break;
    }
    const Group antlers = HuntLinks::Get()->GetAntlersByCategory(record->getCategory());
    if (antlers.isNull()) return;
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    // Clears any offset the antlers carry, so that they sit at the holder's origin.
    transformable_setTranslation(antlers.get(), origin);
    group_addChild(holder.get(), antlers.get());
}

void CSpeciesAnimal::Update(float dt) {
    // Stands before the check of m_over so that the sound is not lost if the animal is already
    // over. It plays one update after the killing shot.
    if (m_deathSoundPending) {
        m_deathSoundPending = 0;
        CRK_SoundManager::Play(m_traits.deathSound);
    }
    if (m_over) return;
    // Zero means that no timer runs, and a pause holds the countdown. A time left over from idling
    // when a shot sets the animal running expires without effect, since neither state below
    // matches.
    if (!HuntLinks::Get()->IsGamePaused() && m_stateCountdown > 0) {
        m_stateCountdown -= static_cast<int>(dt);
        if (m_stateCountdown < 1) {
            // Cleared before the state changes, because entering the alert state loads a new
            // countdown that must not be overwritten.
            m_stateCountdown = 0;
            if (m_state == STATE_IDLE)
                setState(STATE_ALERT);
            else if (m_state == STATE_ALERT)
                setState(STATE_RUN);
        }
    }
    onUpdate(dt);
}

// A second alert neither restarts the fright nor pulls a running animal back into it.
void CSpeciesAnimal::Alert() {
    if (m_state == STATE_START || m_state == STATE_IDLE) setState(STATE_ALERT);
}

// Expects the damage to be in the record already, as the remaining health decides between death
// and a wound.
void CSpeciesAnimal::onGoodShot() {
    const AnimalInstance* record = GetAnimalInstance();
    if (!record) return;
    if (record->getHealth() < 1) {
        // A vital kill is left out here because the base class has a sound of its own for it.
        if (!record->isVitalKill()) m_deathSoundPending = 1;
        setState(STATE_DEATH);
        return;
    }
    CRK_SoundManager::Play(m_traits.woundedSound);
    // A running animal keeps its path; one standing moves to the hit dummy.
    if (m_state == STATE_START || m_state == STATE_IDLE || m_state == STATE_ALERT) {
        // Binding makes a new path object, so it has to come before setState starts the escape
        // path on it. The hit state then passes on to running at once.
        bindToDummy(nullptr);
        setState(STATE_HIT);
    }
}

void CSpeciesAnimal::checkTricks(const AnimationEvent& event) {
    const char* name = event.name;
    if (!name) return;
    // STATE_START stands for no trick here, as no event leads to it. Events that the species does
    // not know leave the state and the clip alone.
    int state = STATE_START;
    int blend = 0;
    switch (m_traits.tricks) {
        case TRICKS_ALL:
            if (Begins(name, kDodge)) {
                state = STATE_DODGE;
                blend = kBlendTrick;
            } else if (Begins(name, kJump)) {
                state = STATE_JUMP;
                blend = kBlendTrick;
            } else if (IsQuickStart(name)) {
                state = STATE_QUICK_START;
                blend = kBlendQuickStart;
            }
            break;
        case TRICKS_QUICK_STARTS:
            if (IsQuickStart(name)) {
                state = STATE_QUICK_START;
                blend = kBlendQuickStart;
            }
            break;
        case TRICKS_RUN_AWAY:
            if (Begins(name, kRunAway)) {
                state = STATE_QUICK_START;
                blend = kBlendQuickStart;
            }
            break;
    }
    if (state == STATE_START) return;
    // The state goes first and starts no clip of its own for a trick; the event's name then serves
    // as the clip's name.
    setState(state);
    startAnimation(name, false, blend, true);
}

void CSpeciesAnimal::AnimationFinishedHandler(const AnimationEvent&, AnimationInstance* instance) {
    // The path is tested before the state, because its end finishes the animal whatever clip the
    // skin is playing.
    if (instance && instance == m_pathInstance) {
        // The end of the escape path: the animal got away.
        m_pathInstance->setSpeed(0);
        m_over = 1;
        SetVisibility(false);
        return;
    }
    // Stopping the finished clip keeps the body from animating further. Ends of clips in the idle,
    // alert and running states need no answer.
    if (m_state == STATE_DEATH) {
        if (instance) instance->setSpeed(0);
        m_over = 1;
    } else if (m_state == STATE_JUMP || m_state == STATE_DODGE || m_state == STATE_QUICK_START) {
        // The trick clips play once, so the looped run has to be started again after them.
        setState(STATE_RUN_AGAIN);
    }
}

// May call itself, directly or through a path event, so m_state is set before anything else
// happens. From idle, a hit goes to STATE_HIT without a path, then to STATE_RUN, and that second
// step starts the path because the previous state was the hit. From alert, the path already starts
// on the first step, and the check of m_pathInstance keeps the second from starting it again.
void CSpeciesAnimal::setState(int state) {
    const int previous = m_state;
    m_state = state;
    if ((previous == STATE_HIT || previous == STATE_ALERT) && !m_pathInstance && state != STATE_DEATH) {
        // A wounded animal flees by the script's other path. A script without a name gives a null
        // clip, and the run clip still starts.
        const char* path = IsWounded() ? m_script.GetHitedDummyAnimName() : m_script.GetDummyAnimName();
        PlayPath(path ? HuntLinks::Get()->GetLocationAnimation(path) : nullptr);
        // The path's first events (at its start) come now and may move on.
        if (m_pathObject) m_pathObject->advanceTime(1.0f);
        // An event has already put the animal in another state and started its clip; going on
        // would replace that clip with the one for the old state.
        if (m_state != state) return;
    }
    switch (state) {
        case STATE_START: setState(STATE_IDLE); break;
        case STATE_IDLE:
            m_stateCountdown = static_cast<int>(m_idleTime);
            startAnimation(GetCurAnimationName(), true, kBlendNow, true);
            // Idles out of step with each other.
            if (m_skinObject) m_skinObject->advanceTime(static_cast<float>(Random(kIdleDesyncMs + 1)));
            break;
        case STATE_RUN: startAnimation(GetCurAnimationName(), true, kBlendRun, true); break;
        case STATE_DEATH:
            // The path is stopped but not let go: the body stays where it fell, and
            // DeathAnimationName still needs the path's time.
            if (m_pathInstance) m_pathInstance->setSpeed(0);
            startAnimation(GetCurAnimationName(), false, kBlendDeath, true);
            break;
        case STATE_RUN_AGAIN:
            startAnimation(GetCurAnimationName(), true, kBlendRunAgain, true);
            // The state differs from running just in its shorter blend of 50 ms against 100, so
            // once the clip has started the animal counts as running.
            m_state = STATE_RUN;
            break;
        case STATE_HIT: setState(STATE_RUN); break;
        case STATE_ALERT:
            m_stateCountdown = static_cast<int>(m_alertTime);
            startAnimation(GetCurAnimationName(), true, kBlendFear, true);
            break;
        // The trick states end up here; checkTricks starts their clips.
        default: break;
    }
}

const char* CSpeciesAnimal::GetCurAnimationName() {
    switch (m_state) {
        case STATE_IDLE: return m_idleAnimation;
        case STATE_RUN:
        case STATE_RUN_AGAIN:
            if (m_traits.run) return m_traits.run;
            return IsWounded() ? kRunWounded : kRunFast;
        case STATE_DEATH: return DeathAnimationName();
        case STATE_ALERT: return FearAnimationName();
        default: return nullptr;
    }
}

// Picks at random from one of three lists. The run list is tested first, so a category 0 deer well
// into its path falls like any other. With a limit of 300, a path time of exactly 300 still gives
// a standing death and 301 one on the run. Without a path the time is 0 and the animal dies
// standing.
const char* CSpeciesAnimal::DeathAnimationName() {
    const float pathTime =
        m_pathInstance ? static_cast<float>(m_pathInstance->getTime()) * Fixed::FIXED_TO_FLOAT_COEF : 0.0f;
    Deaths list = m_traits.standing;
    const AnimalInstance* record = GetAnimalInstance();
    if (m_pathInstance && pathTime > m_traits.onTheRunAfter)
        list = m_traits.onTheRun;
    else if (m_traits.standingCategory0.count > 0 && record && record->getCategory() == AnimalInstance::CATEGORY_0)
        list = m_traits.standingCategory0;
    return list.count > 0 ? list.names[Random(static_cast<uint32_t>(list.count))] : nullptr;
}

// Chooses the fright clip by the angle between the animal and the active camera. An angle equal to
// the limit on either side still counts as front, and so does a missing helper, world or camera,
// so there is a clip to play in every case.
const char* CSpeciesAnimal::FearAnimationName() {
    HKHelper* helper = HKHelper::GetInstance();
    const World world = HuntLinks::Get()->GetWorld();
    SkvHandle* handle = nullptr;
    if (!helper || world.isNull() || world_getActiveCamera(world.get(), &handle) != 0 || !handle) return kFearFront;
    const QueryInterface camera(handle);
    const int angle = helper->GetAngle(m_group, Node(camera), vlmVector3D{0.0f, -1.0f, 0.0f});
    if (angle > kFearSideAngle) return kFearLeft;
    if (angle < -kFearSideAngle) return kFearRight;
    return kFearFront;
}
