/*
 * Draws a scope view in the middle of the screen and turns pointer input into aiming, zooming and
 * shooting. A press on the ring starts a pin drag, whose turning changes the camera's field of
 * view; other moves shift the camera's target point, and a tap without movement can fire. Pointer
 * handlers and drawing share m_pin, the ring's rotation in 20.12 degrees, from which m_fov is
 * worked out. InitImpl loads the images and sets up the camera; DeInitImpl gives the view back and
 * releases the images.
 */
#include "game/hunt/HKScopeCursor.h"

#include "game/CRK_SoundManager.h"
#include "game/animation/AnimationMath.h"
#include "game/data/HKHelper.h"
#include "game/hunt/HKCamera.h"
#include "game/hunt/HuntLinks.h"
#include "game/math/MathLib.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/math/Fixed.h"
#include "platform/resource/CResourceManager.h"

namespace {

enum { kScopeImage = 0, kPinImage = 1, kDotImage = 2, kArrowImage = 3, kImageCount = 4 };
const int kNoImage = -1;
const float kFixedScale = 4096.0f;
const float kFixedOne = 4096.0f;
// 180 * 4096: half a turn in 20.12 degrees, the pin value at which the field of view has dropped
// by the full kFovRange.
const float kMaxPinValue = 737280.0f;
// Where the ring's images stand, off the centre: the pins and the dot on the
// ring, the arrows just outside it.
const int kPinRadius = 140;
const int kArrowRadius = 158;
const float kPinStep = 45.0f;
const int kPinCount = 8;
const float kPinOffset = -22.5f;
// With the pin at 0 the pins stand at -22.5, 22.5, 67.5 and so on, so the dot at -135 (225) falls
// midway between those at 202.5 and 247.5.
const float kDotOffset = -135.0f;
const float kArrowOffsets[4] = {45.0f, 90.0f, 225.0f, 270.0f};

// Casting a NaN or an out-of-range float to int32_t is undefined, so NaN becomes 0 and the rest is
// clamped to the limits first.
int32_t Truncate(float value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Returns false and leaves v as it was when the length is zero or NaN, so nothing is divided by
// zero.
bool Normalise(float v[3]) {
    const float length = HKHelper::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 0.0f)) return false;
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
    return true;
}

}  // namespace

HKScopeCursor::HKScopeCursor()
    : m_resourcesLoaded(0),
      m_images{nullptr, nullptr, nullptr, nullptr},
      m_imageIds{kNoImage, kNoImage, kNoImage, kNoImage},
      m_pressed(0),
      m_moved(0),
      m_fireFlashTimer(-1),
      m_pin(0),
      m_pinDrag(0),
      m_ring{0.0f, 0.0f, 0.0f},
      m_fov(kWideFov) {}

HKScopeCursor::~HKScopeCursor() { ReleaseResources(); }

void HKScopeCursor::CreateResources() {
    if (m_resourcesLoaded) return;
    m_resourcesLoaded = 1;
    const int ids[kImageCount] = {HuntLinks::Get()->GetAimScopeImageId(), kPinImageId, kDotImageId, kArrowImageId};
    // An id is recorded only when its load succeeds, so ReleaseResources gives back just what was
    // obtained.
    for (int i = 0; i < kImageCount; ++i) {
        // The scope image is drawn scaled on larger screens: linear magnification.
        if (HKHelper::LoadImageSurface(&m_images[i], ids[i], i == kScopeImage)) m_imageIds[i] = ids[i];
    }
}

void HKScopeCursor::ReleaseResources() {
    CResourceManager* manager = CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr;
    for (int i = 0; i < kImageCount; ++i) {
        if (manager && m_imageIds[i] != kNoImage) manager->ReleaseResource(static_cast<unsigned>(m_imageIds[i]));
        // Clearing the id along with the pointer makes a second call harmless: the destructor may
        // run after DeInitImpl has already released everything.
        m_images[i] = nullptr;
        m_imageIds[i] = kNoImage;
    }
    m_resourcesLoaded = 0;
}

int HKScopeCursor::GetAimX() { return ScreenWidth() / 2; }
int HKScopeCursor::GetAimY() { return ScreenHeight() / 2; }

void HKScopeCursor::onFire() { HuntLinks::Get()->Shot(GetAimX(), GetAimY()); }

bool HKScopeCursor::OnRing(int x, int y) const {
    const int dx = x - ScreenWidth() / 2;
    const int dy = y - ScreenHeight() / 2;
    // Squared distances are compared with squared radii, which avoids a square root; both edges
    // count as on the ring.
    const int squared = dx * dx + dy * dy;
    const int inner = kRingRadius - kRingInside;
    const int outer = kRingRadius + kRingOutside;
    return squared >= inner * inner && squared <= outer * outer;
}

void HKScopeCursor::onPointerPressed(int x, int y) {
    m_pressed = 1;
    m_moved = 0;
    m_pinDrag = 0;
    if (m_fireFlashTimer < 0 && OnRing(x, y)) {
        m_pinDrag = 1;
        m_ring[0] = static_cast<float>(x - ScreenWidth() / 2);
        // Screen y grows downwards, so it is flipped here to make the stored direction point up
        // for positive values.
        m_ring[1] = static_cast<float>(ScreenHeight() / 2 - y);
        m_ring[2] = 0.0f;
        Normalise(m_ring);
    }
}

void HKScopeCursor::onPointerMove(int x, int y, int dx, int dy) {
    // Tilt moves arrive without a press and leave m_moved alone, so a tap made while tilting still
    // counts as a tap.
    if (!IsTiltAiming()) {
        if (!m_pressed) return;
        m_moved = 1;
    }
    if (m_fireFlashTimer >= 0) return;
    if (!m_pinDrag) {
        // x and y are whole pixels but dx and dy are 20.12. The camera takes fractions of the
        // screen with 0.5 as its centre: a dx of 40960 (10 pixels) on a 400-pixel-wide screen
        // gives 0.525.
        setTargetAndTime(AnimAdd(m_targetX, dx), AnimAdd(m_targetY, dy), 1);
        const int w = ScreenWidth();
        const int h = ScreenHeight();
        HKCamera* camera = HuntLinks::Get()->GetCamera();
        if (camera && w > 0 && h > 0)
            camera->SetTargetPoint(static_cast<float>(dx) / kFixedScale / static_cast<float>(w) + 0.5f,
                                   static_cast<float>(dy) / kFixedScale / static_cast<float>(h) + 0.5f);
        return;
    }
    if (!OnRing(x, y)) {
        // Sliding off the ring ends the whole press, so the later release doesn't fire.
        m_pinDrag = 0;
        m_pressed = 0;
        return;
    }
    float ring[3] = {static_cast<float>(x - ScreenWidth() / 2), static_cast<float>(ScreenHeight() / 2 - y), 0.0f};
    if (!Normalise(ring)) return;
    int32_t dot = Truncate((ring[0] * m_ring[0] + ring[1] * m_ring[1] + ring[2] * m_ring[2]) * kFixedScale);
    // Rounding can push the dot product of two unit vectors slightly past 1, outside the arc
    // cosine's domain.
    if (dot > 4096) dot = 4096;
    if (dot < -4096) dot = -4096;
    // The same direction turns nothing: the 20.12 arc cosine of 1 is not 0 (its
    // square root of 0 is 8), and each such step would creep the pin on.
    int32_t angle = dot >= 4096 ? 0 : Fixed::rad2grad(Fixed::acos(dot));
    // The arc cosine has no sign, so the cross product supplies it. From the top (0, 1) to the
    // right (1, 0) it is 1, so clockwise turns are positive and raise the pin.
    if (ring[0] * m_ring[1] - ring[1] * m_ring[0] < 0.0f) angle = -angle;
    MovePin(angle);
    // Each move is measured from the previous one, so MovePin receives small steps. The direction
    // is stored even when the pin is held at a limit, so turning back takes effect at once.
    m_ring[0] = ring[0];
    m_ring[1] = ring[1];
    m_ring[2] = ring[2];
}

void HKScopeCursor::onPointerReleased() {
    if (FireButtonMode() == 0 && m_pressed && !m_moved) onFire();
    m_pressed = 0;
    m_pinDrag = 0;
    setPosition(0, 0, true);
}

void HKScopeCursor::onPointerBreak() {
    m_pressed = 0;
    m_moved = 0;
    m_pinDrag = 0;
}

void HKScopeCursor::UpdateImpl(int dt) {
    // A negative timer means no flash is running; from 0 up it blocks aiming and new pin drags
    // until it passes kFireFlashMs.
    if (m_fireFlashTimer < 0) return;
    m_fireFlashTimer += dt;
    if (m_fireFlashTimer > kFireFlashMs) m_fireFlashTimer = -1;
}

void HKScopeCursor::MovePin(int32_t delta) {
    const int32_t before = m_pin;
    // The sum is taken in 64 bits so that it can't overflow before the clamp.
    int64_t pin = static_cast<int64_t>(m_pin) + delta;
    if (pin < 0) pin = 0;
    if (pin > kMaxPin) pin = kMaxPin;
    m_pin = static_cast<int32_t>(pin);
    // Pushing against either end leaves the pin unchanged and makes no sound.
    if (m_pin != before) CRK_SoundManager::Play(delta > 0 ? kSoundPinUp : kSoundPinDown);
    // Linear in the pin: 0 gives kWideFov, and 368640 (90 degrees) gives kWideFov less half of
    // kFovRange.
    const float fov = (1.0f - static_cast<float>(m_pin) / kMaxPinValue) * kFovRange + (kWideFov - kFovRange);
    if (fov == m_fov) return;
    m_fov = fov;
    if (HKCamera* camera = HuntLinks::Get()->GetCamera()) camera->SetFOV(fov);
}

void HKScopeCursor::InitImpl() {
    CreateResources();
    const int w = ScreenWidth();
    const int h = ScreenHeight();
    HuntLinks* links = HuntLinks::Get();
    if (HKCamera* camera = links->GetCamera()) {
        if (w > 0 && h > 0) {
            camera->SetViewPortWidthAndHeight(static_cast<float>(kScopeView) / w, static_cast<float>(kScopeView) / h);
            // The point was picked in the view before the zoom: the turn to it is
            // taken there, then the scope's field of view comes in.
            camera->SetTargetPoint(static_cast<float>(m_x) / kFixedScale / w,
                                   static_cast<float>(m_y) / kFixedScale / h);
        }
        camera->SetFOV(kWideFov);
        const float wander = links->GetWanderAmount();
        camera->SetWandering(wander, wander, links->GetWanderTimeX(), links->GetWanderTimeY());
        // m_fov outlives DeInitImpl, so a scope opened again starts at the zoom last set with the
        // pin.
        camera->SetFOV(m_fov);
    }
    links->SetSteadyButtonPosition(w / 2, h - kSteadyButtonAboveBottom);
}

void HKScopeCursor::DeInitImpl() {
    if (HKCamera* camera = HuntLinks::Get()->GetCamera()) camera->restoreView();
    ReleaseResources();
}

void HKScopeCursor::DrawOnRing(ICRenderSurface* image, float angle, int radius, bool mirrored) const {
    if (!image) return;
    // Angles run clockwise from the top of the ring.
    float s = 0.0f;
    float c = 0.0f;
    MathLib::SinCos(angle, s, c);
    // Sine goes to x and cosine is subtracted from y because angle 0 is the top: 90 degrees at
    // radius 158 lands 158 pixels right of the centre.
    const int x = ScreenWidth() / 2 + Truncate(static_cast<float>(radius) * s);
    const int y = ScreenHeight() / 2 - Truncate(static_cast<float>(radius) * c);
    const unsigned centred = HKHelper::ANCHOR_ADD_HALF_WIDTH | HKHelper::ANCHOR_ADD_HALF_HEIGHT;
    HKHelper::DrawImageScaled(image, mirrored ? -1.0f : 1.0f, 1.0f, x, y, 1.0f, 0, 0, angle, centred);
}

void HKScopeCursor::DrawImpl() {
    const unsigned centred = HKHelper::ANCHOR_ADD_HALF_WIDTH | HKHelper::ANCHOR_ADD_HALF_HEIGHT;
    HKHelper::DrawImage(m_images[kScopeImage], ScreenWidth() / 2, ScreenHeight() / 2, 1.0f, 0, 0, 0.0f, centred);
    const float pin = static_cast<float>(m_pin) / kFixedOne;
    for (int k = 0; k < kPinCount; ++k)
        DrawOnRing(m_images[kPinImage], k * kPinStep + pin + kPinOffset, kPinRadius, false);
    DrawOnRing(m_images[kDotImage], pin + kDotOffset, kPinRadius, false);
    // The last two arrows are mirrored, so the pairs on opposite sides of the ring face opposite
    // ways along it.
    for (int k = 0; k < 4; ++k) DrawOnRing(m_images[kArrowImage], pin + kArrowOffsets[k], kArrowRadius, k >= 2);
}
