/*
 * Passes pointer, fire, draw and update calls on to the concrete cursor's hooks only while the
 * cursor is visible, and mixes tilt into the pointer's movement when that option is on. Sensor
 * events and update feed the accelerometer, but its change reaches the cursor only through
 * PointerMove. Init has to follow construction, as it calls hooks that this class leaves pure.
 */
#include "game/hunt/HKCursor.h"

#include "game/COptionsMgr.h"
#include "game/data/HKHelper.h"
#include "game/hunt/CRK_Accelerometer.h"

namespace {

const float kFixedScale = 4096.0f;

}  // namespace

HKCursor::HKCursor()
    : m_pAccelerometer(new CRK_Accelerometer()), m_lastTiltX(0.0f), m_lastTiltY(0.0f), m_visible(1) {}

HKCursor::~HKCursor() { delete m_pAccelerometer; }

bool HKCursor::IsTiltAiming() {
    const COptionsMgr* options = COptionsMgr::GetInstance();
    return options && options->GetTiltAiming() != 0;
}

int HKCursor::FireButtonMode() {
    const COptionsMgr* options = COptionsMgr::GetInstance();
    return options ? options->GetFireButtonMode() : 0;
}

int HKCursor::ScreenWidth() { return HKHelper::GetInstance() ? HKHelper::GetInstance()->GetScreenWidth() : 0; }

int HKCursor::ScreenHeight() { return HKHelper::GetInstance() ? HKHelper::GetInstance()->GetScreenHeight() : 0; }

void HKCursor::Init() {
    onPointerBreak();
    InitImpl();
}

void HKCursor::DeInit() { DeInitImpl(); }

void HKCursor::Hide() {
    // The hook is called directly because PointerReleased would ignore the call once the cursor is
    // hidden.
    m_visible = 0;
    onPointerReleased();
}

void HKCursor::draw() {
    if (m_visible) DrawImpl();
}

void HKCursor::PointerPressed(int x, int y) {
    if (m_visible) onPointerPressed(x, y);
}

void HKCursor::PointerReleased() {
    if (m_visible) onPointerReleased();
}

void HKCursor::Fire() {
    if (m_visible) onFire();
}

void HKCursor::PointerBreak() {
    if (m_visible) onPointerBreak();
}

void HKCursor::PointerMove(int x, int y, int dx, int dy) {
    if (!m_visible) return;
    int32_t fx = dx * 4096;
    int32_t fy = dy * 4096;
    if (IsTiltAiming() && m_pAccelerometer) {
        const float tx = m_pAccelerometer->getX();
        const float ty = m_pAccelerometer->getY();
        // Only the change since the last call counts, so a held tilt adds nothing: from 1.5 to 2.0
        // adds 2048, half a pixel.
        fx += static_cast<int32_t>((tx - m_lastTiltX) * kFixedScale);
        fy += static_cast<int32_t>((ty - m_lastTiltY) * kFixedScale);
        m_lastTiltX = tx;
        m_lastTiltY = ty;
    }
    onPointerMove(x, y, fx, fy);
}

void HKCursor::update(int dt) {
    if (!m_visible) return;
    // The tag point moves first, so UpdateImpl works from this frame's position.
    MovingEntity::update(dt);
    if (IsTiltAiming() && m_pAccelerometer) m_pAccelerometer->update(dt);
    UpdateImpl(dt);
}

void HKCursor::processAccelerometerEvent(uint32_t p1, uint32_t p2) {
    if (m_visible && IsTiltAiming() && m_pAccelerometer) m_pAccelerometer->processAccelerationEvent(p1, p2);
}
