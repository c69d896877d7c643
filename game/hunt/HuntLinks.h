#pragma once
// What the hunt's world, camera and cursors ask of the parts around them: the hunt
// scene (its camera, its shot, the location's animations, the HUD's steady
// button), the current weapon, the player's skills and unlocks, and the game-play
// tuning; and what the animals ask of the scene (its world and animation sets, its
// pause and shooting, the replay it captures, its pop-ups and messages). One
// object answers for all of them. Until the scene and the records that hold the
// answers are wired to it, the stand-in answers as a hunt without a scene would:
// no camera, world or shot, a ready weapon of type 0 that never sways and reaches
// any distance, a player of skill level 0 with nothing unlocked.
#include "engine3d/host/CVelmor.h"
#include "platform/io/Vector.h"
#include "platform/text/CStrWChar.h"

class AnimalInstance;
class AnimationImpl;
class HKCamera;

class HuntLinks {
public:
    // Skills and equipment the hunt asks about.
    enum { SKILL_ACCURACY = 0, SKILL_REFLEXES = 1 };
    enum { EQUIP_SCOPE = 1, EQUIP_TRIPOD = 4 };

    HuntLinks() {}
    virtual ~HuntLinks() {}
    HuntLinks(const HuntLinks&) = delete;
    HuntLinks& operator=(const HuntLinks&) = delete;

    // The installed links, else the stand-in (never null).
    static HuntLinks* Get();
    // Installs the links (not owned); null puts the stand-in back.
    static void Set(HuntLinks* links);

    // The hunt scene.
    virtual HKCamera* GetCamera() { return nullptr; }
    // The shot at the aim point, in logical pixels.
    virtual void Shot(int x, int y) {
        (void)x;
        (void)y;
    }
    // The clip of the location's animation set (the world's loop); null if none.
    virtual AnimationImpl* GetLocationAnimation(const char* name) {
        (void)name;
        return nullptr;
    }
    // While the HUD's steady button is held, and where the aim cursor puts it:
    // both answered by the HUD installed with SetHUD (without one, never held).
    virtual bool IsSteadyActive();
    virtual void SetSteadyButtonPosition(int x, int y);
    // The hunt's HUD (not owned; null takes it away). It takes itself away when
    // it is deleted.
    static void SetHUD(class GamePlayHUD* hud);
    static class GamePlayHUD* GetHUD();
    // What the HUD tells the scene: the scope toggle or the steady button was
    // used in this hunt.
    virtual void SetScopeUsed() {}
    virtual void SetSteadyUsed() {}

    // The current weapon.
    virtual int GetWeaponType() { return 0; }
    virtual float GetWanderAmount() { return 0.0f; }
    virtual int GetWanderTimeX() { return 0; }
    virtual int GetWanderTimeY() { return 0; }
    virtual bool IsWeaponReady() { return true; }
    virtual bool IsWeaponReloading() { return false; }

    // The aiming images of the current weapon's type.
    virtual int GetAimImageId();
    virtual int GetAimCrossImageId();
    virtual int GetAimScopeImageId();

    // The player: a skill's level / 5 (0.0 to 1.0), and the unlocked equipment.
    virtual float GetSkillLevelCoef(int skill) {
        (void)skill;
        return 0.0f;
    }
    virtual bool IsEquipmentUnlocked(int equipment) {
        (void)equipment;
        return false;
    }

    // The game-play tuning's wander reductions, in percent.
    virtual int GetSteadyReduceWanderCoef() { return 0; }
    virtual int GetTripodReduceWanderCoef() { return 0; }

    // What the animals ask of the hunt scene.
    // The world the animals stand in (their dummies, the active camera).
    virtual World GetWorld() { return World(); }
    // The animation set the scene loaded for an animations resource; null if none.
    virtual const Vector<AnimationImpl*>* GetAnimationSet(int resourceId) {
        (void)resourceId;
        return nullptr;
    }
    // The clip of that name in the set of the resource; null if none.
    virtual AnimationImpl* GetAnimationByName(const char* name, int resourceId);
    // While the hunt is in neither its hunting nor its bonus-round state.
    virtual bool IsGamePaused() { return false; }
    // Once the trip day's kills are spent, no shot hits.
    virtual bool IsShootingDisabled() { return false; }
    // The current weapon's effective range, and whether its shot is heard.
    virtual float GetWeaponEffectiveRange();
    virtual bool IsWeaponSilent();
    // Writes the scene's replay header into the record (the kill's replay bytes).
    virtual void SaveReplay(AnimalInstance* record) { (void)record; }
    // The score pop-up's lines about an animal, and whether one is queued.
    virtual void AppendHint(AnimalInstance* record, int captionKind, const CStrWChar& text) {
        (void)record;
        (void)captionKind;
        (void)text;
    }
    virtual bool HasHint(AnimalInstance* record, int captionKind, const CStrWChar& text) {
        (void)record;
        (void)captionKind;
        (void)text;
        return false;
    }
    // An info line of the text for ms milliseconds.
    virtual void AppendMessage(int textId, int ms, int kind) {
        (void)textId;
        (void)ms;
        (void)kind;
    }
    // Awards the achievement and shows it when it is new.
    virtual void ShowAchievement(int type) { (void)type; }
    // A copy of the antlers of a buck's category; empty if none.
    virtual Group GetAntlersByCategory(int category) {
        (void)category;
        return Group();
    }
    // The cover bonus of the current camera spot, added to a kill's score.
    virtual int GetCurLocationBonusPts() { return 0; }
};
