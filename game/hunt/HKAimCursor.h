#pragma once
// The free reticle: the finger (or the tilt) moves the tag point, and the aim
// point follows it with a lag that the player's reflexes shorten, plus the
// weapon's sway that accuracy, the steady button and the tripod reduce. Shots go
// to the aim point.
#include "game/hunt/HKCursor.h"
#include "game/hunt/HKWander.h"
#include "platform/math/CRectangle.h"

class ICRenderSurface;

class HKAimCursor : public HKCursor {
public:
    // The weapon that fires as long as its request stands: a tap or the fire
    // button switches it on and off.
    static constexpr int kContinuousFireWeapon = 5;
    static constexpr int kReloadTextId = 0x21FF0498;
    static constexpr int kReloadTextFont = 1;
    static constexpr int kFireFlashMs = 100;
    // Pixels the tag point may be from the constraints' side before the view turns.
    static constexpr int kEdgeTurnReach = 5;
    static constexpr float kEdgeTurnDegrees = 2.0f;
    // The share of the way the aim point covers per frame, at reflexes 0.
    static constexpr float kLagShare = 0.125f;
    static constexpr float kWanderPixelsPerAmount = 5.0f;
    static constexpr int kSteadyButtonBelow = 50;
    // The images are drawn this far up and left of their point (their centre).
    static constexpr int kImageHalfSize = 50;

    HKAimCursor();
    ~HKAimCursor() override;

    int GetAimX() override;
    int GetAimY() override;
    int GetTagX() override;
    int GetTagY() override;
    void onFire() override;
    void onPointerMove(int x, int y, int dx, int dy) override;
    void onPointerBreak() override;
    void onPointerPressed(int x, int y) override;
    void onPointerReleased() override;
    void DrawImpl() override;
    void UpdateImpl(int dt) override;
    void InitImpl() override;
    void DeInitImpl() override;

    // The shot at the aim point from the fire button (or a standing request).
    void OnFireButtonPressed();
    void changeWeaponWander();
    void SetWandering(float ax, float ay, int tx, int ty);
    void updateWander(int dt);

    const MovingEntity& GetAimPoint() const { return m_aimPoint; }
    const HKWander& GetWander() const { return m_wander; }
    bool IsFireRequested() const { return m_fireRequest != 0; }
    bool IsPressed() const { return m_pressed != 0; }
    int GetFireFlashTimer() const { return m_fireFlashTimer; }

private:
    void LoadImages();
    void ReleaseImages();

    ICRenderSurface* m_aimImage;
    ICRenderSurface* m_aimCrossImage;
    int m_aimImageId;
    int m_aimCrossImageId;
    CRectangle m_aimRect;
    CRectangle m_crossRect;
    MovingEntity m_aimPoint;
    uint8_t m_pressed;
    uint8_t m_fireRequest;
    uint8_t m_moved;
    int m_fireFlashTimer;
    HKWander m_wander;
    int m_wanderWeaponType;
};
