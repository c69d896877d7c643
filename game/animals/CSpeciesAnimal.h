#pragma once
// The six huntable species. Each idles on its dummy, grows alert (at the end of
// its idle time or some time after a shot it heard), then runs its escape path,
// playing the dodges, jumps and quick starts the path's events name; a wound
// sends it along the script's hit path, a kill plays a death where it stands or
// runs. They differ only in their sounds, death clips, the tricks they take and
// the distance from which they are drawn larger: one state machine, a table each.
#include "game/animals/CAnimalBase.h"
#include "game/animals/IAnimal.h"

#include <cstdint>

class CSpeciesAnimal : public IAnimal, public CAnimalBase {
public:
    enum deer_states_type_t {
        STATE_START = -1,
        STATE_IDLE = 0,
        STATE_RUN = 1,
        STATE_JUMP = 2,
        STATE_DEATH = 3,
        STATE_DODGE = 4,
        STATE_QUICK_START = 5,
        STATE_RUN_AGAIN = 6,
        STATE_HIT = 7,
        STATE_ALERT = 8
    };
    // Which of a path's trick events the species takes.
    enum trick_set_type_t {
        TRICKS_ALL = 0,           // dodges, jumps and the five quick starts
        TRICKS_QUICK_STARTS = 1,  // the five quick starts
        TRICKS_RUN_AWAY = 2       // the quick start "run_away" alone
    };
    struct DeathList {
        const char* const* names;
        int count;
    };
    struct SpeciesTraits {
        float uniScaleDistance;
        int woundedSound;
        // Played at a kill that hit no kill or vital zone.
        int deathSound;
        DeathList standing;
        // Category 0's own standing deaths (the doe's); none when count is 0.
        DeathList standingCategory0;
        DeathList onTheRun;
        // The path time (units) past which a death is one on the run.
        float onTheRunAfter;
        trick_set_type_t tricks;
        // The run clip wounded or not; null: "run_wounded" or "run_fast".
        const char* run;
    };

    static constexpr float kAnimalSpeed = 0.9f;
    // The fear clip turns sideways when the hunter stands more than 30 degrees
    // (20.12) off the animal's front.
    static constexpr int kFearSideAngle = 0x1E000;
    static constexpr int kIdleDesyncMs = 4000;

    // IAnimal
    bool isOver() override { return m_over != 0; }
    bool shot(int x, int y) override { return onShot(x, y); }
    void Tag(int x, int y) override { onTag(x, y); }
    AnimalInstance* getAnimalInstance() override { return GetAnimalInstance(); }
    void GetWoundPoint(vlmVector3D& out) override { out = m_woundPoint; }
    void Update(float dt) override;
    CAnimalBase* GetCAnimalBase() override { return this; }
    void Init() override;

    // CAnimalBase
    void Alert() override;
    void onGoodShot() override;
    void AnimationFinishedHandler(const AnimationEvent& event, AnimationInstance* instance) override;
    void checkTricks(const AnimationEvent& event) override;
    float GetUniScaleDistanse() override { return m_traits.uniScaleDistance; }

    void setState(int state);
    int GetState() const { return m_state; }
    // The clip of the state; a death is drawn from its list at each call.
    const char* GetCurAnimationName();
    uint32_t GetIdleTime() const { return m_idleTime; }
    uint32_t GetAlertTime() const { return m_alertTime; }
    int GetStateCountdown() const { return m_stateCountdown; }
    const char* GetIdleAnimationName() const { return m_idleAnimation; }
    const SpeciesTraits& GetTraits() const { return m_traits; }

protected:
    CSpeciesAnimal(const SpeciesTraits& traits, int scriptId, AnimalInstance* record, const Group& group,
                   int pathBindingId);
    // What a species adds to the start, before its first state.
    virtual void InitSpecies() {}

private:
    uint32_t RandomTime(int lo, int hi, float coef);
    const char* FearAnimationName();
    const char* DeathAnimationName();

    const SpeciesTraits& m_traits;
    uint32_t m_idleTime;
    uint32_t m_alertTime;
    uint8_t m_over;
    int m_stateCountdown;
    int m_state;
    const char* m_idleAnimation;
    uint8_t m_deathSoundPending;
};

class Deer : public CSpeciesAnimal {
public:
    static const SpeciesTraits TRAITS;
    // The buck's animations; it runs faster and wears antlers.
    static constexpr int kBuckAnimationsFile = 0x0300050C;
    static constexpr float kBuckSpeedFactor = 1.2f;
    static const char kAntlersHolder[];

    Deer(int scriptId, AnimalInstance* record, const Group& group, int pathBindingId)
        : CSpeciesAnimal(TRAITS, scriptId, record, group, pathBindingId) {}

protected:
    void InitSpecies() override;
};

class Moose : public CSpeciesAnimal {
public:
    static const SpeciesTraits TRAITS;
    Moose(int scriptId, AnimalInstance* record, const Group& group, int pathBindingId)
        : CSpeciesAnimal(TRAITS, scriptId, record, group, pathBindingId) {}
};

class BigHorn : public CSpeciesAnimal {
public:
    static const SpeciesTraits TRAITS;
    BigHorn(int scriptId, AnimalInstance* record, const Group& group, int pathBindingId)
        : CSpeciesAnimal(TRAITS, scriptId, record, group, pathBindingId) {}
};

class Antelope : public CSpeciesAnimal {
public:
    static const SpeciesTraits TRAITS;
    Antelope(int scriptId, AnimalInstance* record, const Group& group, int pathBindingId)
        : CSpeciesAnimal(TRAITS, scriptId, record, group, pathBindingId) {}
};

// The brown bear and, with its own record, the black bear.
class Bear : public CSpeciesAnimal {
public:
    static const SpeciesTraits TRAITS;
    Bear(int scriptId, AnimalInstance* record, const Group& group, int pathBindingId)
        : CSpeciesAnimal(TRAITS, scriptId, record, group, pathBindingId) {}
};

class Turkey : public CSpeciesAnimal {
public:
    static const SpeciesTraits TRAITS;
    Turkey(int scriptId, AnimalInstance* record, const Group& group, int pathBindingId)
        : CSpeciesAnimal(TRAITS, scriptId, record, group, pathBindingId) {}
};
