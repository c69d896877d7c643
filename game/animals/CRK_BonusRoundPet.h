#pragma once
// The bonus round's pets: prairie dogs, rabbits and squirrels that hide below the
// ground, pop up once after a random wait and can be shot while their pop-up
// clip plays. A pet owns its record; the three kinds differ only in the names of
// their clips. A pet is never culled and never walks a path: each pop-up clip
// moves its own copy of the round's ground dummy to a spot of its own.
#include "game/animals/AnimalInstance.h"
#include "game/animals/CAnimalBase.h"
#include "game/animals/IAnimal.h"

#include <cstdint>
#include <string>

// A pet's record: one hit point, a weight of 1/4096 and the pet's scores.
class CRK_BRPetInstance : public AnimalInstance {
public:
    static constexpr int kBaseScore = 50;
    static constexpr int kVitalScore = 450;

    CStrWChar getDescription() const override { return getShortDescription(); }
    int GetBaseScores() const override { return kBaseScore; }
    int GetAntlerScores() const override { return 0; }
    int GetVitalScores() const override { return isVitalKill() ? kVitalScore : 0; }
    int GetWeaponScores() const override { return 0; }
    int GetCoverScores() const override { return 0; }

protected:
    CRK_BRPetInstance(const Species& species, int id);
};

class CRK_PrairieDogInstance : public CRK_BRPetInstance {
public:
    static const Species SPECIES;
    explicit CRK_PrairieDogInstance(int id) : CRK_BRPetInstance(SPECIES, id) {}
};

class CRK_MexicoPrairieDogInstance : public CRK_BRPetInstance {
public:
    static const Species SPECIES;
    explicit CRK_MexicoPrairieDogInstance(int id) : CRK_BRPetInstance(SPECIES, id) {}
};

class CRK_RabbitInstance : public CRK_BRPetInstance {
public:
    static const Species SPECIES;
    explicit CRK_RabbitInstance(int id) : CRK_BRPetInstance(SPECIES, id) {}
};

class SquirrelInstance : public CRK_BRPetInstance {
public:
    static const Species SPECIES;
    explicit SquirrelInstance(int id) : CRK_BRPetInstance(SPECIES, id) {}
};

class CRK_BonusRoundPet : public IAnimal, public CAnimalBase {
public:
    enum pet_state_t { STATE_WAITING = -1, STATE_UP = 0, STATE_HIT = 1 };
    // A pet shows after a wait of this many ms.
    static constexpr int kMinWaitMs = 1000;
    static constexpr int kMaxWaitMs = 13000;
    static constexpr int kSoundHit = 36;
    static constexpr float kUniScaleDistance = 270.0f;
    static const char kKillZone[];

    // Takes over the record.
    CRK_BonusRoundPet(int scriptId, CRK_BRPetInstance* record, const Group& group, int pathBindingId);
    ~CRK_BonusRoundPet() override;

    // IAnimal
    bool isOver() override { return m_over != 0; }
    bool shot(int x, int y) override;
    void Tag(int x, int y) override { onTag(x, y); }
    AnimalInstance* getAnimalInstance() override { return m_record; }
    void GetWoundPoint(vlmVector3D& out) override { out = m_woundPoint; }
    void Update(float dt) override;
    CAnimalBase* GetCAnimalBase() override { return this; }
    void Init() override;

    // CAnimalBase: the pet keeps its own record, stands where its clips put it
    // and is hit in its kill zone (vital) or its body.
    AnimalInstance* GetAnimalInstance() override { return m_record; }
    void Alert() override {}
    void bindToDummy(const char*) override {}
    void AnimationFinishedHandler(const AnimationEvent& event, AnimationInstance* instance) override;
    void checkTricks(const AnimationEvent&) override {}
    void onGoodShot() override {}
    float GetUniScaleDistanse() override { return kUniScaleDistance; }
    void loadPath() override {}
    int GetHitZone(float nx, float ny, const Camera& camera, RayIntersection& ray, Group& out) override;
    float GetMaxSkinScale() override { return 2.0f; }
    void SavePosition(DataOutputStream&) override {}
    bool LoadPosition(JDataInputStream&) override { return true; }

    // -1 waits (a new wait is drawn), 0 and on play the state's clip once.
    void setState(int state);
    int GetState() const { return m_state; }
    int GetPopUpCountdown() const { return m_popUpCountdown; }
    // The clip of the current state.
    virtual const char* GetCurAnimationName();
    const char* GetAnimationName() const { return m_animationName.c_str(); }

protected:
    // The kinds' clip names: up with the record's id in it, and hit.
    virtual std::string UpAnimationName() const = 0;
    virtual std::string HitAnimationName() const = 0;
    int RecordId() const { return m_record ? m_record->getId() : 0; }

private:
    std::string m_animationName;
    uint8_t m_over;
    int m_popUpCountdown;
    int m_state;
    CRK_BRPetInstance* m_record;
    Group m_killZone;
    RayIntersection m_pick;
};

class CRK_PrairieDog : public CRK_BonusRoundPet {
public:
    CRK_PrairieDog(int scriptId, CRK_BRPetInstance* record, const Group& group, int pathBindingId)
        : CRK_BonusRoundPet(scriptId, record, group, pathBindingId) {}

protected:
    std::string UpAnimationName() const override;
    std::string HitAnimationName() const override;
};

class CRK_Rabbit : public CRK_BonusRoundPet {
public:
    CRK_Rabbit(int scriptId, CRK_BRPetInstance* record, const Group& group, int pathBindingId)
        : CRK_BonusRoundPet(scriptId, record, group, pathBindingId) {}

protected:
    std::string UpAnimationName() const override;
    std::string HitAnimationName() const override { return "death"; }
};

class CRK_Squirrel : public CRK_BonusRoundPet {
public:
    CRK_Squirrel(int scriptId, CRK_BRPetInstance* record, const Group& group, int pathBindingId)
        : CRK_BonusRoundPet(scriptId, record, group, pathBindingId) {}

protected:
    std::string UpAnimationName() const override;
    std::string HitAnimationName() const override { return "death"; }
};
