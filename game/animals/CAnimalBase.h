#pragma once
// What every animal of the hunt does whatever its species: it hangs its model on
// a dummy of the world and moves that dummy along an escape path, plays its skin
// clips through a cross-fading transition, grows with distance so that it stays
// visible, is culled by the hunt camera's view, notices the aim resting on it,
// resolves a shot into a hit zone and its damage, stores a kill with its replay
// in its record, and keeps its position for a trip continued later. The species
// and the bonus round's pets derive from it and fill in how they react.
#include "engine3d/host/CVelmor.h"
#include "game/animals/AnimalBPProps.h"
#include "game/animation/AnimationInstance.h"
#include "game/hunt/FrustumCulling.h"
#include "platform/io/Vector.h"

#include <cstdint>
#include <string>

class AnimatableObject;
class AnimatableVelmorObject;
class AnimationImpl;
class AnimationTransition;
class AnimalInstance;
class DataOutputStream;
class JDataInputStream;

class CAnimalBase : public AnimationListener {
public:
    enum hit_zone_type_t { HIT_ZONE_KILL = 0, HIT_ZONE_VITAL = 1, HIT_ZONE_BODY = 2, HIT_ZONE_MISS = 3 };
    enum { ZONE_NODE_COUNT = 2, SKIN_BINDING_COUNT = 12 };

    // User ids of the zone nodes of the animal models; the second kill zone is
    // the special zone (the head) that earns achievement 0.
    static const int32_t kill_zones_vlm_ids[ZONE_NODE_COUNT];
    static const int32_t vital_zones_vlm_ids[ZONE_NODE_COUNT];
    static constexpr int32_t kSpecialZoneId = 0x0B5A2BAD;
    static constexpr int kSpecialZoneAchievement = 0;

    // A record's animations file and the skin binding that goes with it.
    struct SkinBinding {
        int animationsFile;
        int binding;
    };
    static const SkinBinding SKIN_BINDINGS[SKIN_BINDING_COUNT];
    // 0 for a file the table does not have.
    static int GetSkinBindingId(int animationsFileId);

    // Blend times are ms in 20.12; this starts a clip at its full weight at once.
    static constexpr int kBlendNow = -4096;
    static constexpr int BlendMs(int ms) { return ms * 4096; }

    static constexpr int kSoundVitalKill = 30;
    static constexpr int kSoundHint = 41;
    static constexpr int kVitalKillSoundDelayMs = 700;
    // A heard shot alerts each animal after its own delay up to this.
    static constexpr int kMaxAlertDelayMs = 1500;
    // Hint captions of the score pop-up: an animal not yet identified, and one
    // whose description is known.
    static constexpr int kHintUnknown = 5;
    static constexpr int kHintIdentified = 6;
    // Learn to play names the zone a shot hit instead of hurting the animal.
    static constexpr int kLearnKillZoneText = 0x21FF0247;
    static constexpr int kLearnVitalZoneText = 0x21FF0507;
    static constexpr int kLearnBodyText = 0x21FF053F;
    static constexpr int kLearnMessageMs = 2500;
    static constexpr int kLearnMessageKind = 1;
    static constexpr float kCullSphereScale = 1.5f;
    static const char kTaggingDummy[];

    // Takes a reference on the group and builds the script of the resource; the
    // record gives the animal its id.
    CAnimalBase(int scriptId, AnimalInstance* record, const Group& group, int pathBindingId);
    ~CAnimalBase() override;
    CAnimalBase(const CAnimalBase&) = delete;
    CAnimalBase& operator=(const CAnimalBase&) = delete;

    // The skin and its transition, the path object, the dummy and the zones.
    void Init();

    // The end of a clip goes to AnimationFinishedHandler, a keyframe event (an
    // escape path's) to checkTricks; a start is ignored.
    void eventListener(const AnimationEvent& event, AnimationInstance* instance) override;

    // The position block of a continued trip and of the replay header.
    virtual void SavePosition(DataOutputStream& out);
    // False, with the animal as it was from the first field that is cut or
    // damaged on, when the bytes do not hold a whole block.
    virtual bool LoadPosition(JDataInputStream& in);
    // The record of the animal's id in the current game; null when it has none.
    virtual AnimalInstance* GetAnimalInstance();
    virtual void Alert() = 0;
    // Hangs the model on the named dummy of the world (null: the script's hit
    // dummy for a wounded animal, else its normal one) with a new path object.
    virtual void bindToDummy(const char* name);
    virtual void AnimationFinishedHandler(const AnimationEvent& event, AnimationInstance* instance) = 0;
    virtual void checkTricks(const AnimationEvent& event) = 0;
    // Every hit, killing or not.
    virtual void onGoodShot() = 0;
    // The distance from which the animal is drawn larger.
    virtual float GetUniScaleDistanse() = 0;
    virtual void loadSkin();
    virtual void getAnimalMesh();
    virtual void loadPath();
    // The zone under the screen fractions; out is the node that was hit.
    virtual int GetHitZone(float nx, float ny, const Camera& camera, RayIntersection& ray, Group& out);
    virtual float GetMaxSkinScale() { return 2.0f; }

    // Another model and skin binding; the old skin and its transition are freed
    // at the next update.
    void ChangeSkin(const Group& group, int skinBindingId);
    // Shows or hides the dummy the model hangs on.
    void SetVisibility(bool visible);
    // The clip of the record's animations file at the animal's speed; nothing
    // when the set has no such clip.
    void startAnimation(const char* name, bool looped, int blendTime, bool stopOthers);
    // Kill zone: the whole remaining health; vital 2; body 1; miss 0.
    int GetDamageByZone(int zone);
    void PlayVitalKillSound();
    // The aim at the screen point rests on the animal's tagging dummy or not.
    void onTag(int x, int y);
    // A heard shot alerts the animal; then it may hit.
    bool onShot(int x, int y);
    bool checkCollisions(int x, int y);
    void onUpdate(float dt);
    // What the species' idle and alert times are multiplied by.
    float GetDifficultyCoef();

    const Group& GetGroup() const { return m_group; }
    AnimationTransition* GetTransition() const { return m_transition; }
    AnimationInstance* GetPathInstance() const { return m_pathInstance; }
    AnimatableVelmorObject* GetSkinObject() const { return m_skinObject; }
    const AnimalBPProps& GetScript() const { return m_script; }
    const char* GetDummyName() const { return m_dummyName.empty() ? nullptr : m_dummyName.c_str(); }
    const vlmVector3D& GetWoundPointWCS() const { return m_woundPoint; }
    float GetAnimationSpeed() const { return m_speed; }
    float GetSecondSpeedFactor() const { return m_secondSpeedFactor; }
    int GetAlertCountdown() const { return m_alertCountdown; }
    bool IsVisible() const { return m_visible != 0; }
    bool IsTagged() const { return m_tagged != 0; }
    int GetAnimalId() const { return m_animalId; }

protected:
    // Whether the record says the animal is hurt but alive.
    bool IsWounded();
    // The path clip plays on the path object at the animal's path speed; the
    // animal hears its events. The old path is let go first.
    void PlayPath(AnimationImpl* clip);
    void DiscardPath();
    void SetCullFlag(bool on) { m_cull = on ? 1 : 0; }

    AnimalBPProps m_script;
    AnimationInstance* m_pathInstance;
    vlmVector3D m_woundPoint;
    Group m_group;
    CullSphere* m_cullSphere;
    AnimatableVelmorObject* m_skinObject;
    AnimatableVelmorObject* m_pathObject;
    float m_speed;
    float m_secondSpeedFactor;
    AnimationTransition* m_transition;
    Vector<AnimationTransition*> m_oldTransitions;
    Vector<AnimatableVelmorObject*> m_oldSkins;
    Node m_mesh;
    Group m_killZones[ZONE_NODE_COUNT];
    Group m_vitalZones[ZONE_NODE_COUNT];
    int m_animalId;
    int m_pathBindingId;
    int m_alertCountdown;
    uint8_t m_visible;
    uint8_t m_tagged;
    int m_hintCountdown;
    int m_scriptId;
    // A copy: the script that named it may be replaced.
    std::string m_dummyName;
    uint8_t m_cull;
    uint8_t m_hintAllowed;
    int m_vitalKillSoundCountdown;

private:
    void InitCollisions();
    void ShowHint(AnimalInstance* record);
    void StoreKill(AnimalInstance* record, const World& world, const Camera& camera, const vlmVector3D& point);
    void FreePending();

    // The animal's own scratch objects for its picks and transforms.
    RayIntersection m_ray;
    Transform m_work;
};
