#pragma once
// One 3D hunt, from the camera intro through the hunting itself, the shot, the
// summaries and the replay to the bonus round: a state machine of eighteen states
// that owns the world, the animals, the cursors, the hunt camera, the weather, the
// HUD and a transparent softkey screen. While it exists it answers the hunt links,
// through which the world, the camera, the cursors, the HUD and the animals ask it
// for things. The owner reads its interrupt 1 as the end of the hunt.
//
// CVelmorGame.cpp holds the states, the frame and the shot; CVelmorGameScene.cpp
// how the scene is built, the caches of animation sets and models, and the replay
// bytes a kill keeps.
#include "engine3d/host/CVelmor.h"
#include "game/CResBank.h"
#include "game/hunt/GamePlayHUD.h"
#include "game/hunt/HuntLinks.h"
#include "game/hunt/ParticleSystem.h"
#include "platform/io/Vector.h"
#include "ui/CSoftkeyScreen.h"
#include "ui/CStateMachineNode.h"

#include <cstdint>

class AnimalInstance;
class AnimationImpl;
class ConfigReader;
class HKAimCursor;
class HKCamera;
class HKCursor;
class HKScopeCursor;
class HKWorld;
class IAnimal;
class ICRenderSurface;
class Weapon;

class CVelmorGame : public CStateMachineNode, public HuntLinks {
public:
    enum hunt_state_t {
        STATE_CHOOSE = 0,
        STATE_INTRO = 1,
        STATE_GET_READY = 2,
        STATE_BUILD = 3,
        STATE_BUILD_LEARN_TO_PLAY = 4,
        STATE_TIME_OUT = 5,
        STATE_LEARN_TO_PLAY_HUNTING = 6,
        STATE_HUNTING = 7,
        STATE_REPLAY_START = 8,
        STATE_REPLAY_WAIT = 9,
        STATE_REPLAY = 10,
        STATE_ACHIEVEMENT = 11,
        STATE_BONUS_SET_UP = 12,
        STATE_BONUS_ROUND = 13,
        STATE_BONUS_SUMMARY = 14,
        STATE_SUMMARY = 15,
        STATE_TRIP_SUMMARY = 16,
        STATE_GAME_SUMMARY = 17
    };

    // The frame tick the hunt asks of the platform.
    static constexpr int kTickRateMs = 35;
    static constexpr int kFadeInMs = 1500;
    static constexpr int kGetReadyMs = 1000;
    static constexpr int kReplayMs = 15000;
    // Learn to play: the message after the hints, and the time-out question.
    static constexpr int kLearnToPlayDoneMs = 2000;
    static constexpr int kLearnToPlayTimeOutMs = 240000;
    static constexpr int kLearnToPlayMissMs = 2500;
    // A trip day takes this many kills; the next shot is refused.
    static constexpr int kTripDayKillLimit = 4;

    // Texts.
    static constexpr int kIntroText1 = 0x21FF029A;
    static constexpr int kIntroText1Ms = 1500;
    static constexpr int kIntroText2 = 0x21FF0282;
    static constexpr int kIntroText2Ms = 1000;
    static constexpr int kGetReadyText = 0x21FF0455;
    static constexpr int kMissText = 0x21FF025B;
    static constexpr int kPointsText = 0x21FF04EB;
    static constexpr int kTimeOutTitle = 0x21FF0538;
    static constexpr int kTimeOutText = 0x21FF0466;
    static constexpr int kYesText = 0x21FF017F;
    static constexpr int kNoText = 0x21FF0559;
    static constexpr int kMessageKind = 1;
    static constexpr int kMessageFont = 1;
    // A score pop-up line's duration (the pop-up itself decides how long it shows).
    static constexpr int kHintMs = 100;

    // Sounds.
    static constexpr int kSoundShootingDisabled = 1;
    static constexpr int kSoundBonusMiss = 2;
    static constexpr int kFirstAmbientSound = 44;
    static constexpr int kAmbientSoundCount = 4;
    static constexpr int kAmbientMinDelayMs = 5000;
    static constexpr int kAmbientMaxDelayMs = 10000;

    // The recoil of every shot.
    static constexpr float kRecoilDegrees = 1.2f;
    static constexpr int kRecoilMs = 200;
    static constexpr int kDeadeyeAchievement = 6;

    // The softkeys of the embedded screen.
    static constexpr int kRightSoftkey = 717;

    // The fade-in image of the hunt, released by this name.
    static const char kFadeInImageName[];

    // The scene loader: the root of the scene file in a pack resource, owned by the
    // caller (null when it cannot be loaded). The engine wrapper's unless a test
    // puts its own scenes in.
    typedef SkvHandle* (*SceneLoaderFn)(uint32_t resourceId);
    static void SetSceneLoader(SceneLoaderFn fn) { sm_sceneLoader = fn; }
    static SkvHandle* LoadScene(uint32_t resourceId);

    // The screens of the replay of a kill and of an achievement's pop-up, made by
    // the parts that own them. While no replay screen is installed a plain node
    // stands in (the replay's time still runs out); while no pop-up is installed the
    // award screen of the progression screens shows the achievement.
    typedef CNode* (*ReplayScreenFn)(AnimalInstance* record);
    typedef CNode* (*AchievementScreenFn)(int achievement);
    static void SetReplayScreenFn(ReplayScreenFn fn) { sm_replayScreen = fn; }
    static void SetAchievementScreenFn(AchievementScreenFn fn) { sm_achievementScreen = fn; }

    // The fade-in image (owned from here, may be null) and the camera spot (-1:
    // a random one). The scene becomes the current hunt of the game context and
    // the installed hunt links.
    CVelmorGame(ICRenderSurface* fadeInImage, int cameraIndex);
    ~CVelmorGame() override;

    // CStateMachineNode
    int Start() override;
    void Stop() override;
    void Activate() override;
    void Deactivate() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int HandleUpdate(int elapsedMs) override;
    int HandleRender() override;
    int OnCreateState(CNode** out, int stateId) override;
    void OnStateInterrupt(int stateId, CNode* node) override;
    virtual void Build();

    // The state now (the machine's active state).
    int GetState() const { return GetActiveStateId(); }
    // The current state ends at the next update.
    void InterruptCurState() { m_stateTimer = 0; }
    int GetStateTimer() const { return m_stateTimer; }

    // The shot at the aim point (logical pixels).
    void Shot(int x, int y) override;
    // The old cursor is put away, the new one made active (nothing for the same).
    void SetCursor(HKCursor* cursor);

    // Messages and pop-ups.
    void AppendHint(AnimalInstance* record, int captionKind, const CStrWChar& text) override;
    bool HasHint(AnimalInstance* record, int captionKind, const CStrWChar& text) override;
    void AppendMessage(int textId, int ms, int kind) override;
    void ShowAnimalDescriptionLine(AnimalInstance* record, int ms);
    void ShowAchievement(int type) override;
    int GetCurLocationBonusPts() override;
    // Appends the record of every killed bonus-round pet.
    void GetBonusRoundKilledAnimals(Vector<AnimalInstance*>& out);
    // The resources a loading screen would load for this hunt.
    void GetResourcesForLoadingScreen(CResBank& bank);

    // Scene building (CVelmorGameScene.cpp).
    void CreateScene(bool replay);
    void CreateBonusRound();
    void SetRandomCamera();
    // The first count of the six scripts, those enabled at the camera spot first.
    void GetRandomScripts(int* out, const int* scripts, int count, int type);
    void DeleteScene();
    void CleanUp();
    // The model group of the record's kind: the cached one the first time, a copy
    // after; empty for a kind without a model.
    Group GetAnimalSkin(const AnimalInstance* record);
    Group GetAntlersByCategory(int category) override;
    // Writes the scene's replay header into the record.
    void SaveReplay(AnimalInstance* record) override;
    // Builds the scene a record's replay header describes (nothing calls it).
    void PrepareReplay(AnimalInstance* record);

    // The rest of the hunt links.
    HKCamera* GetCamera() override { return m_camera; }
    AnimationImpl* GetLocationAnimation(const char* name) override;
    void SetScopeUsed() override { m_scopeUsed = 1; }
    void SetSteadyUsed() override { m_steadyUsed = 1; }
    int GetWeaponType() override;
    float GetWanderAmount() override;
    int GetWanderTimeX() override;
    int GetWanderTimeY() override;
    bool IsWeaponReady() override;
    bool IsWeaponReloading() override;
    float GetSkillLevelCoef(int skill) override;
    bool IsEquipmentUnlocked(int equipment) override;
    int GetSteadyReduceWanderCoef() override;
    int GetTripodReduceWanderCoef() override;
    World GetWorld() override { return m_world; }
    const Vector<AnimationImpl*>* GetAnimationSet(int resourceId) override;
    bool IsGamePaused() override;
    bool IsShootingDisabled() override { return m_shootingDisabled != 0; }
    float GetWeaponEffectiveRange() override;

    // What the scene holds.
    bool IsBuilt() const { return m_built != 0; }
    bool IsBonusRound() const { return m_bonusRound != 0; }
    GamePlayHUD& GetHUD() { return m_hud; }
    HKWorld* GetHKWorld() const { return m_hkWorld; }
    HKCursor* GetActiveCursor() const { return m_cursor; }
    HKCursor* GetAimCursor() const { return m_aimCursor; }
    HKScopeCursor* GetScopeCursor() const { return m_scopeCursor; }
    const Vector<IAnimal*>& GetAnimals() const { return m_animals; }
    ParticleSystem& GetParticleSystem() { return m_particles; }
    CSoftkeyScreen& GetSoftkeyScreen() { return m_softkeys; }
    int GetCameraIndex() const { return m_cameraIndex; }
    int GetHuntingClock() const { return m_huntingClock; }
    int GetFadeInTimeLeft() const { return m_fadeInTimeLeft; }
    bool IsWaitingForScopeReturn() const { return m_waitScopeReturn != 0; }
    bool IsPressed() const { return m_pressed != 0; }
    int GetAchievementToShow() const { return m_achievement; }

    // The animation sets kept by the scene, by slot.
    enum { ANIMATION_SET_COUNT = 9, MODEL_COUNT = 9 };
    // The slot of an animations resource; -1 for an id without a set.
    static int GetAnimationSetSlot(int resourceId);

private:
    // Activation of the scene's own parts: the HUD's shown flag and the cursor.
    void DeactivateScene();
    void ActivateScene();
    void UpdateEnvironment(int dt, bool withCamera);
    bool UpdateAnimals(int dt);
    void HuntingUpdate(int dt);
    void AmbientSoundsUpdate(int dt);
    void RenderEnvironment();
    void ShowSummary(int kind);
    void OnSummaryInterrupt(int stateId, CNode* node);
    bool AllAnimalsOver() const;
    Weapon* CurrentWeapon() const;
    void HuntingShot(int x, int y);
    void BonusRoundShot(int x, int y);

    // Scene building helpers (CVelmorGameScene.cpp).
    void LoadAnimationSets(const Vector<AnimalInstance*>& animals);
    void FreeAnimationSets();
    void ReleaseModels();
    void CreateCursors();
    void StartWeather();
    Group LoadModelDummy(int slot);

    int m_stateTimer;
    HKCamera* m_camera;
    World m_world;
    HKWorld* m_hkWorld;
    Vector<IAnimal*> m_animals;
    HKCursor* m_cursor;
    HKCursor* m_aimCursor;
    HKScopeCursor* m_scopeCursor;
    uint8_t m_waitScopeReturn;
    uint8_t m_pressed;
    int m_lastX;
    int m_lastY;
    uint8_t m_built;
    GamePlayHUD m_hud;
    Vector<AnimationImpl*> m_animationSets[ANIMATION_SET_COUNT];
    Group m_models[MODEL_COUNT];
    // Whether a model's cached group was handed out already.
    uint8_t m_modelGiven[MODEL_COUNT];
    ParticleSystem m_particles;
    ConfigReader* m_cameraConfig;
    ICRenderSurface* m_fadeInImage;
    int m_fadeInTimeLeft;
    int8_t m_cameraIndex;
    CSoftkeyScreen m_softkeys;
    int m_achievement;
    int m_summaryState;
    uint8_t m_bonusRound;
    Vector<uint8_t> m_hudShownStack;
    int m_ambientTimer;
    uint8_t m_learnToPlayTimedOut;
    CResBank m_loadingBank;
    uint8_t m_shootingDisabled;
    uint8_t m_scopeUsed;
    uint8_t m_steadyUsed;
    int m_huntingClock;
    // The pack's ids the scene was built from.
    int m_locationAnimationsId;
    int m_worldBindingId;

    static SceneLoaderFn sm_sceneLoader;
    static ReplayScreenFn sm_replayScreen;
    static AchievementScreenFn sm_achievementScreen;
};

// Stores the game's points as the last hunt score and finishes the game.
void FinishGame();
