#pragma once
// The view through a rifle scope: the aim point is always the screen centre, a
// drag turns the hunt camera, and a circular drag on the scope's ring turns the
// zoom pin, which sets the field of view between 30 and 10 degrees.
#include "game/hunt/HKCursor.h"

class ICRenderSurface;

class HKScopeCursor : public HKCursor {
public:
    static constexpr int kPinImageId = 679;
    static constexpr int kDotImageId = 799;
    static constexpr int kArrowImageId = 470;
    // The pin's range: 0 to 180 degrees, 20.12.
    static constexpr int32_t kMaxPin = 0xB4000;
    static constexpr float kWideFov = 30.0f;
    static constexpr float kFovRange = 20.0f;
    // The ring is taken as 300 pixels wide; a touch on it is 40 pixels inside
    // its edge to 19 outside.
    static constexpr int kRingRadius = 150;
    static constexpr int kRingInside = 40;
    static constexpr int kRingOutside = 19;
    // The scope's circle less its frame is the part of the screen it sees.
    static constexpr int kScopeView = 300 - 42;
    static constexpr int kSteadyButtonAboveBottom = 42;
    static constexpr int kSoundPinUp = 34;
    static constexpr int kSoundPinDown = 35;
    static constexpr int kFireFlashMs = 100;

    HKScopeCursor();
    ~HKScopeCursor() override;

    int GetAimX() override;
    int GetAimY() override;
    void onFire() override;
    void onPointerMove(int x, int y, int dx, int dy) override;
    void onPointerBreak() override;
    void onPointerPressed(int x, int y) override;
    void onPointerReleased() override;
    void DrawImpl() override;
    void UpdateImpl(int dt) override;
    void InitImpl() override;
    void DeInitImpl() override;

    void CreateResources();
    void ReleaseResources();
    void SetPinPosition(int32_t pin) { MovePin(pin - m_pin); }
    void MovePin(int32_t delta);

    int32_t GetPinPosition() const { return m_pin; }
    float GetFOV() const { return m_fov; }
    bool IsPinDragged() const { return m_pinDrag != 0; }
    bool IsPressed() const { return m_pressed != 0; }

private:
    bool OnRing(int x, int y) const;
    void DrawOnRing(ICRenderSurface* image, float angle, int radius, bool mirrored) const;

    uint8_t m_resourcesLoaded;
    ICRenderSurface* m_images[4];
    int m_imageIds[4];
    MovingEntity m_entity;
    uint8_t m_pressed;
    uint8_t m_moved;
    int m_fireFlashTimer;
    int32_t m_pin;
    uint8_t m_pinDrag;
    float m_ring[3];
    float m_fov;
};
