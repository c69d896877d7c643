#pragma once
// The hunt's heads-up display, drawn over the 3D world: the current weapon with
// its rounds, the scope toggle, the steady button, the fire button, the
// learn-to-play hints and the info line. It fades in and out, and tells the hunt
// which of its buttons a touch hit; the hunt only forwards touches to it and
// updates and draws it. The weapon, the unlocks and the options are read from the
// game's records, the scene hears of the scope and steady button through the
// hunt links.
#include "game/frontend/CRK_ScoreWidget.h"
#include "game/hunt/CRK_InfoLineMgr.h"
#include "game/hunt/Collision.h"
#include "platform/io/Vector.h"

#include <cstdint>

class AnimalInstance;
class CFont;
class ICRenderSurface;
class Weapon;

class GamePlayHUD {
public:
    // What PointerPressed answers.
    enum {
        BUTTON_NONE = -1,
        BUTTON_SCOPE_ON = 0,
        BUTTON_SCOPE_OFF = 1,
        BUTTON_STEADY = 2,
        BUTTON_FIRE = 4
    };
    enum hint_set_t { HINTS_NONE = 0, HINTS_RETICULE = 1, HINTS_SCOPE = 2 };

    // The HUD's own pictures.
    static constexpr int kSteadyFullImageId = 762;
    static constexpr int kSteadyUsedImageId = 1019;
    static constexpr int kScopeOffImageId = 657;
    static constexpr int kScopeOnImageId = 986;
    static constexpr int kFireReadyImageId = 617;
    static constexpr int kFireWaitImageId = 1282;
    // Shown for the fire hint while the fire button is off: tap anywhere.
    static constexpr int kFireHintCentredImageId = 1015;
    // The learn-to-play hints.
    static constexpr int kHintDrag = 487;
    static constexpr int kHintAmmo = 932;
    static constexpr int kHintFire = 347;
    static constexpr int kHintSteady = 833;
    static constexpr int kHintScope = 796;
    static constexpr int kHintZoomIn = 1172;
    static constexpr int kHintZoomOut = 620;
    static constexpr int kHintScopeLeave = 651;
    static constexpr int kHintMs = 4000;
    static constexpr float kHintAlpha = 0.6f;

    // The scope toggle: a fixed rectangle at the left of the bottom edge.
    static constexpr int kScopeX = 40;
    static constexpr int kScopeAboveBottom = 60;
    static constexpr int kScopeWidth = 70;
    static constexpr int kScopeHeight = 60;
    // The fire button stands this far from the bottom-right corner, and its
    // rectangle takes in that margin.
    static constexpr int kFireMargin = 10;
    // The steady button's rectangle about its place.
    static constexpr int kSteadyLeft = -40;
    static constexpr int kSteadyTop = -22;
    static constexpr int kSteadyWidth = 80;
    static constexpr int kSteadyHeight = 45;
    // The steady button lasts this long, once a hunt.
    static constexpr int kSteadyMs = 5000;
    static constexpr int kScopeSound = 33;
    // A fade from hidden to shown (and back) takes a second.
    static constexpr int kFadeMs = 1000;
    // The AK47 shows its rounds five at a time, the count of those left beside
    // them in font 1, in room kept at the right.
    static constexpr int kAutomaticWindow = 5;
    static constexpr int kAutomaticTextRoom = 25;
    static constexpr int kCountFont = 1;
    // Bullet slots stand apart by this much more than the picture's width.
    static constexpr int kBulletGap = 2;
    // The info line's score pop-up width.
    static constexpr int kInfoLineWidth = 250;

    // Lays the buttons out for the screen and loads the pictures of the current
    // weapon (the game's records) and of the HUD.
    GamePlayHUD();
    ~GamePlayHUD();
    GamePlayHUD(const GamePlayHUD&) = delete;
    GamePlayHUD& operator=(const GamePlayHUD&) = delete;

    void Show() { m_shown = 1; }
    // With reset the HUD is gone at once rather than fading out.
    void Hide(bool reset);
    bool IsShown() const { return m_shown != 0; }
    float GetFade() const { return m_fade; }

    // Which button the touch hit (BUTTON_...): the scope toggle answers the mode
    // it left (BUTTON_SCOPE_ON turns the scope on), and switches it.
    int PointerPressed(int x, int y);
    // Back to the reticule after a shot from the scope.
    void ReturnFromScopeMode();
    bool IsScopeMode() const { return m_scopeMode != 0; }
    // The scope toggle can be used: the scope is unlocked or learn to play runs.
    bool IsScopeAvailable() const { return m_scopeAvailable; }

    void SetBonusMode(bool on) { m_bonusMode = on; }
    bool IsBonusMode() const { return m_bonusMode; }

    // The steady button: where the cursor puts it, and while it calms the aim.
    void SetSteadyButtonPosition(int x, int y) { m_steadyCollision.SetPosition(x, y); }
    bool IsSteadyActive() const { return m_steadyActive; }
    // The button is still to be used or runs.
    bool HasSteadyTime() const { return m_steadyTimeLeft > 0; }
    int GetSteadyTimeLeft() const { return m_steadyTimeLeft; }

    // The info line.
    bool isOver() const { return m_infoLine.isOver(); }
    void AppendInfoLine(const AnimalInstance* record, const char* text, int ms, const CFont* font,
                        CRK_InfoLineMgr::il_type_t kind, CRK_ScoreWidget::caption_t caption) {
        m_infoLine.Append(record, text, ms, font, kind, caption);
    }
    bool HasMessage(const AnimalInstance* record, const char* text, int ms, const CFont* font,
                    CRK_InfoLineMgr::il_type_t kind, CRK_ScoreWidget::caption_t caption) const {
        return m_infoLine.HasMessage(record, text, ms, font, kind, caption);
    }
    void DrawInfoLine() { m_infoLine.draw(); }
    CRK_InfoLineMgr& GetInfoLine() { return m_infoLine; }

    // The learn-to-play hints, each shown for kHintMs in turn: those of the
    // reticule (not once the scope's have run) and, once, those of the scope.
    void InitReticuleHints();
    void InitScopeHints();
    bool HasHints() const { return m_hints.size() != 0; }
    // The image id of the hint shown now; -1 for none.
    int GetCurrentHintId() const;
    int GetHintSet() const { return m_hintSet; }

    // The row of bullet slots along the top of the screen.
    int GetBulletWidth() const;
    int GetBulletsSlotOffsetX() const;
    int GetBulletsSlotOffsetY() const { return 0; }
    int GetBulletsSlotHeight() const;
    int GetBulletsSlotWidth() const;

    const Collision& GetScopeCollision() const { return m_scopeCollision; }
    const Collision& GetFireCollision() const { return m_fireCollision; }
    const Collision& GetSteadyCollision() const { return m_steadyCollision; }

    void update(int dt);
    void draw();

private:
    struct Hint {
        ICRenderSurface* image;
        int id;
        int duration;
        int elapsed;
    };
    struct Picture {
        int id;
        ICRenderSurface* image;
    };
    enum {
        PIC_WEAPON,
        PIC_BULLET_ON,
        PIC_BULLET_OFF,
        PIC_STEADY_FULL,
        PIC_STEADY_USED,
        PIC_SCOPE_OFF,
        PIC_SCOPE_ON,
        PIC_FIRE_READY,
        PIC_FIRE_WAIT,
        PIC_FIRE_HINT,
        PIC_COUNT
    };

    void LoadPictures();
    void ReleasePictures();
    void SetUp();
    void AddHint(int id);
    void ClearHints();
    const Hint* CurrentHint() const;
    bool IsHintShown(int id) const { return GetCurrentHintId() == id; }
    bool IsFireButtonOn() const;
    bool IsWeaponScopeable() const;

    void DrawBullets(const Weapon& weapon, float alpha);
    void DrawSteadyBar(float alpha);
    void DrawScopeToggle(float alpha);
    void DrawFireButton(float alpha);
    void DrawCurrentHint(float alpha);
    void DrawHint(int id, int x, int y, unsigned flags, float alpha);

    Collision m_scopeCollision;
    // Where the toggle and the weapon are drawn.
    CRectangle m_scopeRect;
    Collision m_fireCollision;
    Collision m_steadyCollision;
    uint8_t m_scopeMode;
    Picture m_pictures[PIC_COUNT];
    int m_weaponType;
    int m_steadyTimeLeft;
    int m_steadyFullTime;
    bool m_steadyActive;
    float m_fade;
    uint8_t m_shown;
    CRK_InfoLineMgr m_infoLine;
    bool m_scopeAvailable;
    Vector<Hint> m_hints;
    int m_currentHint;
    bool m_scopeHintsDone;
    int m_hintSet;
    bool m_bonusMode;
    int m_screenWidth;
    int m_screenHeight;
};
