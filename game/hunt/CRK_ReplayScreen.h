#pragma once
// The replay of a stored kill: the animal stands in the replay's clearing as it
// was when it was shot, with the shot's ray through the hit point, while the
// camera flies round it at a speed the player steers with drags and the left and
// right keys; two tables give the kill's data and its score, and one button
// leaves. The owner reads the interrupt: 1 for an activation of the widget id
// kReplayAgainId, 2 for any other activation and for back.
#include "engine3d/host/CVelmor.h"
#include "game/animation/AnimationInstance.h"
#include "game/frontend/CRK_WidgetScreen.h"
#include "game/hunt/CRK_Accelerometer.h"
#include "platform/io/Vector.h"

class AnimalInstance;
class AnimatableVelmorObject;
class AnimationImpl;
class AnimationTransition;
class CRK_ButtonWidget;
class CRK_TableWidget;

class CRK_ReplayScreen : public CRK_WidgetScreen {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_ReplayScreen", 0);

    // The replay's world, the camera's flight and the world's binding.
    static constexpr int kReplayWorldResource = 0x0300028C;
    static constexpr int kReplayAnimationsResource = 0x03000463;
    static constexpr int kReplayBindingResource = 0x030002E8;
    static constexpr const char* kAnimalDummy = "animal_dummyTransform";
    static constexpr const char* kKillRay = "kill_rayTransform";
    static constexpr const char* kCameraClip = "camera_fly";
    // The antler set of a buck, and the holder on its model that wears it.
    static constexpr int kAntlersResource = 0x0300046B;
    static constexpr const char* kAntlerHolder = "Player01 Dummy_antlersTransform";
    // The replay bytes are read as the game-play file's current format.
    static constexpr int kReplayStreamVersion = 14;

    // The camera's speed: 1.0 flies the clip at its own pace; drags and keys keep
    // it within +-kMaxCameraSpeed.
    static constexpr float kMaxCameraSpeed = 10.0f;
    static constexpr float kStartCameraSpeed = 1.0f;
    static constexpr float kKeySpeedStep = 0.1f;
    // A drag of one pixel per ms gives this speed.
    static constexpr float kDragSpeedFactor = 10.0f;

    // The activation that asks for the replay again (interrupt 1).
    static constexpr int kReplayAgainId = 0x21FF0552;
    static constexpr int kButtonText = 0x21FF0164;
    // Labels of the left table.
    static constexpr int kLocationText = 0x21FF0181;
    static constexpr int kWeaponText = 0x21FF0561;
    static constexpr int kTimeText = 0x21FF03C6;
    static constexpr int kWeightText = 0x21FF0520;
    static constexpr int kWeightUnitText = 0x21FF034D;
    static constexpr int kScoreText = 0x21FF0207;
    // The right table: its heading, the score parts and the total.
    static constexpr int kScoreHeadingText = 0x21FF0428;
    static constexpr int kBaseScoreText = 0x21FF0334;
    static constexpr int kAntlerScoreText = 0x21FF0558;
    static constexpr int kVitalScoreText = 0x21FF02C9;
    static constexpr int kWeaponScoreText = 0x21FF0496;
    static constexpr int kCoverScoreText = 0x21FF01EB;
    static constexpr int kTotalText = 0x21FF024D;
    static constexpr int kLeftRows = 7;
    static constexpr int kRightRows = 8;
    static constexpr int kTopSpacer = 30;
    static constexpr int kTotalSpacer = 7;
    static constexpr int kButtonMargin = 2;
    static constexpr int kTableFont = 1;

    // The species' model and the ground dummy the animal hangs from.
    struct Skin {
        int model;
        const char* ground;
    };
    // The model of the record's kind (a doe's apart from a buck's); null for a
    // kind the hunt has no model of.
    static const Skin* GetSkin(const AnimalInstance& record);
    // The binding of the animal's clips by its animations resource; -1 if none.
    static int GetAnimalMapFileId(const AnimalInstance& record);

    // The record is borrowed: it must outlive the screen.
    explicit CRK_ReplayScreen(const AnimalInstance* record);
    ~CRK_ReplayScreen() override;

    void CreateResources() override;
    void ReleaseResources() override;
    void Build() override;
    void Layout() override;
    // The screen's start, then the camera's flight.
    int Start() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int HandleUpdate(int elapsedMs) override;
    // The 3D view is the background: no frame; the tables and the button are
    // drawn over it.
    void preRender() override;
    void paintBackground(int x, int y, int w, int h) override;

    float getCameraSpeed() const { return m_cameraSpeed; }
    bool isPressed() const { return m_pressed != 0; }
    int getDragDistance() const { return m_dragDistance; }
    int getDragTime() const { return m_dragTime; }
    // The widget id of the last activation.
    int getActivatedId() const { return m_activatedId; }
    const World& getWorld() const { return m_world; }
    const Group& getModel() const { return m_model; }
    AnimationTransition* getAnimalTransition() const { return m_animalTransition; }
    AnimationTransition* getCameraTransition() const { return m_cameraTransition; }
    // Whether the replay bytes restored a pose (false: the animal stands unposed).
    bool isPosed() const { return m_posed; }
    CRK_TableWidget* getLeftTable() const { return m_leftTable; }
    CRK_TableWidget* getRightTable() const { return m_rightTable; }
    CRK_ButtonWidget* getButton() const { return m_button; }

private:
    class AnimListener : public AnimationListener {
    public:
        void eventListener(const AnimationEvent&, AnimationInstance*) override {}
    };

    void LoadAnimal();
    void WearAntlers();
    void PlaceKillRay();
    void ReleaseScene();
    // A row of one line: the label's text, ":", a blank and the value.
    CUIWidget* MakeRow(int labelId, const char* value);
    CUIWidget* MakeText(const char* text);
    void DragTo(int x);
    void Release();
    void SetCameraSpeed(float speed);
    // The widget the activation names when it is one of this screen's; null else.
    CWidget* OwnWidget(uintptr_t pointer) const;

    const AnimalInstance* m_record;
    CRK_Accelerometer m_accelerometer;
    AnimListener m_listener;
    World m_world;
    Group m_model;
    Vector<AnimationImpl*> m_animations;
    AnimatableVelmorObject* m_animalObject = nullptr;
    AnimatableVelmorObject* m_worldObject = nullptr;
    AnimationTransition* m_animalTransition = nullptr;
    AnimationTransition* m_cameraTransition = nullptr;
    bool m_posed = false;

    CRK_TableWidget* m_leftTable = nullptr;
    CRK_TableWidget* m_rightTable = nullptr;
    CRK_ButtonWidget* m_button = nullptr;

    float m_cameraSpeed = kStartCameraSpeed;
    unsigned char m_pressed = 0;
    int m_dragDistance = 0;
    int m_dragTime = 0;
    int m_lastX = 0;
    int m_activatedId = 0;
};
