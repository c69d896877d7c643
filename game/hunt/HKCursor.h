#pragma once
// The common base of the hunt's cursors: visibility, the pointer and fire entry
// points the hunt scene calls, and tilt aiming, whose filtered position's changes
// join the pointer's movement while the option is on. The cursor's own position
// (the MovingEntity) is its tag point, which the finger moves.
#include "game/hunt/MovingEntity.h"

#include <cstdint>

class CRK_Accelerometer;

class HKCursor : public MovingEntity {
public:
    HKCursor();
    ~HKCursor() override;
    HKCursor(const HKCursor&) = delete;
    HKCursor& operator=(const HKCursor&) = delete;

    // Pixels.
    virtual int GetAimX() = 0;
    virtual int GetAimY() = 0;
    virtual int GetTagX() { return GetAimX(); }
    virtual int GetTagY() { return GetAimY(); }
    virtual void onFire() = 0;
    // dx and dy in 20.12 pixels.
    virtual void onPointerMove(int x, int y, int dx, int dy) = 0;
    virtual void onPointerBreak() = 0;
    virtual void onPointerPressed(int x, int y) = 0;
    virtual void onPointerReleased() = 0;
    virtual void DrawImpl() = 0;
    virtual void UpdateImpl(int dt) = 0;
    virtual void InitImpl() = 0;
    virtual void DeInitImpl() = 0;

    // The tag point follows the pointer and the tilt; then the cursor's own step.
    void update(int dt) override;

    void Init();
    void DeInit();
    void Show() { m_visible = 1; }
    // Also ends the press.
    void Hide();
    bool IsVisible() const { return m_visible != 0; }
    void draw();

    // Ignored while hidden.
    void PointerPressed(int x, int y);
    void PointerReleased();
    void Fire();
    void PointerBreak();
    // dx and dy in pixels.
    void PointerMove(int x, int y, int dx, int dy);
    void processAccelerometerEvent(uint32_t p1, uint32_t p2);

    CRK_Accelerometer* GetAccelerometer() const { return m_pAccelerometer; }

protected:
    static bool IsTiltAiming();
    // The fire-button option: 0 means a tap fires.
    static int FireButtonMode();
    static int ScreenWidth();
    static int ScreenHeight();

    CRK_Accelerometer* m_pAccelerometer;
    float m_lastTiltX;
    float m_lastTiltY;
    uint8_t m_visible;
};
