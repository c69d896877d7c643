#pragma once
// The hunting-trip map: a twelve-hour day clock that runs while the hunter
// walks, the hunter's marker, the animal groups with their trails, the day's
// kills as shields along the right edge and as marks where they fell, tips on
// the info line, and contact when the hunter walks onto a group's trail. The
// game screen that owns it reads its interrupts: 1 contact with a group (the
// hunt is prepared), 2 the day is over (or no group is left), 3 a kill chosen
// for its replay. Its state is kept in the trip record through Serialize and
// DeSerialize.
#include "game/hunt/CRK_InfoLineMgr.h"
#include "game/hunt/HKGPSElement.h"
#include "game/hunt/PointerEventController.h"
#include "platform/io/Vector.h"
#include "platform/resource/Serializable.h"
#include "ui/CSoftkeyScreen.h"

#include <cstdint>

class AnimalInstance;
class CBitmapLoader;
class CFont;
class ICRenderSurface;

class CGPSMapScreen : public CSoftkeyScreen, public Serializable {
public:
    // A point of the map in whole pixels.
    struct Point {
        int x, y;
    };
    enum { INTERRUPT_CONTACT = 1, INTERRUPT_DAY_OVER = 2, INTERRUPT_REPLAY = 3 };
    // The day: twelve hours of 60 game minutes of 1000 ms, from 5:00.
    static constexpr int kDayMs = 720000;
    static constexpr int kDayStartMs = 300000;
    static constexpr int kMsPerGameMinute = 1000;
    static constexpr int kMsPerGameHour = 60000;
    static constexpr int kFirstHour = 5;
    // The walk time of a whole day when the main configuration gives none.
    static constexpr int kDefaultGpsTimeMs = 180000;
    static constexpr int kShieldLimit = 5;
    static constexpr int kNoGroup = 255;
    static constexpr int kInfoLineWidth = 350;
    static constexpr int kTickRate = 35;
    static constexpr int kSoundCountdownMin = 8000;
    static constexpr int kSoundCountdownMax = 10000;
    static constexpr int kTipMs = 5000;
    static constexpr int kGoalTextMs = 3000;
    static constexpr int kAfternoonHour = 14;
    static constexpr int kLateHour = 16;
    // A restored hunted group walks on this many steps of 50 ms.
    static constexpr int kCatchUpSteps = 100;
    static constexpr int kCatchUpStepMs = 50;

    // Images.
    enum {
        IMAGE_SHIELD_DOE = 704,
        IMAGE_SHIELD_BUCK = 949,
        IMAGE_SHIELD_MOOSE = 1364,
        IMAGE_SHIELD_ANTELOPE = 510,
        IMAGE_SHIELD_TURKEY = 271,
        IMAGE_SHIELD_BEAR = 335,
        IMAGE_SHIELD_BLACK_BEAR = 927,
        IMAGE_SHIELD_BIG_HORN = 1173,
        IMAGE_SHIELD_EMPTY = 582,
        IMAGE_SHIELD_FRAME = 1314,
        IMAGE_CLOCK_BAR = 639,
        IMAGE_CLOCK_SLIDER = 777,
        IMAGE_KILL_MARK = 1370
    };
    // Texts.
    static constexpr int kAfternoonTipText = 0x21FF01DA;
    static constexpr int kLateTipText = 0x21FF03A6;
    static constexpr int kGoalText = 0x21FF0214;
    static constexpr int kStandingText = 0x21FF04E8;

    // The images the screen loads, in the order they are loaded (the two
    // footprints, eight shields, the empty shield, the frame, the clock's bar
    // and slider, the kill mark).
    static const int kImageIds[15];

    // Reads the walk time, sets up the day's shields from the trip's kills (five
    // kills finish the trip and award the day's achievements) and registers the
    // screen with the game context.
    CGPSMapScreen();
    ~CGPSMapScreen() override;

    void CreateResources() override;
    void ReleaseResources() override;
    void Build() override;
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) override;
    int HandleUpdate(int elapsedMs) override;
    int HandleRender() override;

    void Serialize(DataOutputStream& out) override;
    void DeSerialize(JDataInputStream& in) override;

    // Draws the surface over the whole screen.
    void GetScreenShot(ICRenderSurface* surface);

    // The hunter's position of the registered map, cut to whole pixels (still
    // 20.12); false when no map with a hunter is registered.
    static bool GetPlayerFPos(int32_t& x, int32_t& y);
    // The area (0-2) of the mask under the hunter; 0 without a mask.
    int GetLocationIdx() const;
    // 0 where red is at least green and blue, 1 where green is above both, else 2.
    static int AreaOfColour(uint32_t argb);
    // The first group whose newest footprint (or any, when not newestOnly) is
    // under the point; null when none.
    HKAnimal* PickAnimal(int x, int y, bool newestOnly) const;
    // The shield under the point that shows a kill; -1 when none.
    int GetPressedAnimalShield(int x, int y) const;
    void GetShieldBottomPosition(int index, int& x, int& y) const;
    void CheckForAchievements();
    void CheckTips();

    int GetClock() const { return m_clock; }
    void SetClock(int ms) { m_clock = ms; }
    int GetGpsTimeMs() const { return m_gpsTimeMs; }
    int GetHour() const { return m_clock / kMsPerGameHour % 60 + kFirstHour; }
    int GetMinute() const { return m_clock / kMsPerGameMinute % 60; }
    HKPlayer* GetPlayer() const;
    int GetGroupCount() const { return m_elements.size() > 0 ? m_elements.size() - 1 : 0; }
    HKAnimal* GetGroup(int index) const;
    int GetHuntedGroupIndex() const { return m_huntedGroup; }
    int GetKillsShown() const { return m_killsShown; }
    int GetShieldCount() const { return m_kills.size(); }
    const Vector<Point>& GetKillMarks() const { return m_killMarks; }
    AnimalInstance* GetAnimalForReplay() const { return m_pAnimalForReplay; }
    bool AreResourcesCreated() const { return m_resourcesCreated; }
    const CBitmapLoader* GetMask() const { return m_pMask; }
    CRK_InfoLineMgr& GetInfoLine() { return m_infoLine; }
    PointerEventController& GetGestures() { return m_gestures; }
    int GetSoundCountdown() const { return m_soundCountdown; }

private:
    void CreateGPSElements();
    void DeleteElements();
    void HandleGestures();
    void ShowModalDialog();
    void ShowAchievement(int id);
    void ShowInfo(const char* text, int ms);
    void ShowInfoText(int textId, int ms);
    ICRenderSurface* Image(int id) const;
    int ShieldImageOf(const AnimalInstance* animal) const;
    void DrawText(const CFont* font, const char* text, int centreX, int y) const;

    int m_clock;
    int m_gpsTimeMs;
    int m_shieldLimit;
    int m_huntedGroup;
    int m_killsShown;
    Vector<Point> m_killMarks;
    bool m_afternoonTipShown;
    bool m_lateTipShown;
    // Element 0 the hunter, then the groups (owned).
    Vector<HKGPSElement*> m_elements;
    // The trip's kills by time, at most the shield limit (borrowed).
    Vector<AnimalInstance*> m_kills;
    AnimalInstance* m_pAnimalForReplay;
    HKAnimal* m_pGroupUnderHunter;
    bool m_huntStarted;
    int m_soundCountdown;
    CBitmapLoader* m_pMask;
    ICRenderSurface* m_images[15];
    ICRenderSurface* m_pBackground;
    int m_backgroundId;
    int m_maskId;
    bool m_resourcesCreated;
    PointerEventController m_gestures;
    CRK_InfoLineMgr m_infoLine;
};
