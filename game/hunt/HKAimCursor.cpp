/*
 * Turns touches, tilt and the fire button into a moving aim and into shots. Two points are kept in
 * fixed point, 4096 to a pixel: the tag point, which follows the player's input, and the aim
 * point, which trails behind the tag point's target with the weapon's sway added and is where
 * shots go. Input handlers only set targets and m_fireRequest, apart from the click of a reloading
 * continuous weapon; UpdateImpl then fires, turns the camera and moves the aim. Weapon data,
 * skills and the camera come through HuntLinks.
 */
#include "game/hunt/HKAimCursor.h"

#include "game/animation/AnimationMath.h"
#include "game/data/HKHelper.h"
#include "game/hunt/HKCamera.h"
#include "game/hunt/HuntLinks.h"
#include "graphics/render2d/CGraphicFont.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/math/Fixed.h"
#include "platform/resource/CResourceManager.h"
#include "ui/CFontMgr.h"
#include "ui/CUtility.h"

namespace {

const float kFixedScale = 4096.0f;
const float kPercent = 100.0f;
const float kMsPerSecond = 1000.0f;
const int kNoImage = -1;

// Division rounds toward zero, so 6144 gives 1 and -6144 gives -1; a right shift would give -2 for
// the latter.
int ToPixels(int32_t fixed) { return fixed / 4096; }

// Casting a float that does not fit an int32_t is undefined, so large values are held at the
// limits.
int32_t Truncate(float value) {
    // Only NaN differs from itself.
    if (!(value == value)) return 0;
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

HKAimCursor::HKAimCursor()
    : m_aimImage(nullptr),
      m_aimCrossImage(nullptr),
      m_aimImageId(kNoImage),
      m_aimCrossImageId(kNoImage),
      // Kept from the reticle's layout; nothing reads them.
      m_aimRect(-34, 39, 70, 28),
      m_crossRect(-18, 43, 33, 35),
      m_pressed(0),
      m_fireRequest(0),
      m_moved(0),
      m_fireFlashTimer(-1),
      m_wanderWeaponType(-1) {}

HKAimCursor::~HKAimCursor() { ReleaseImages(); }

void HKAimCursor::LoadImages() {
    HuntLinks* links = HuntLinks::Get();
    const int aim = links->GetAimImageId();
    const int cross = links->GetAimCrossImageId();
    // Unchanged ids keep the loaded images, so repeated calls cost nothing.
    if (aim == m_aimImageId && cross == m_aimCrossImageId) return;
    ReleaseImages();
    // The id is noted only after a successful load: a failed one is not released later and is
    // tried again at the next call.
    if (HKHelper::LoadImageSurface(&m_aimImage, aim, false)) m_aimImageId = aim;
    if (HKHelper::LoadImageSurface(&m_aimCrossImage, cross, false)) m_aimCrossImageId = cross;
}

void HKAimCursor::ReleaseImages() {
    CResourceManager* manager = CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr;
    if (manager && m_aimImageId != kNoImage) manager->ReleaseResource(static_cast<unsigned>(m_aimImageId));
    if (manager && m_aimCrossImageId != kNoImage) manager->ReleaseResource(static_cast<unsigned>(m_aimCrossImageId));
    // Cleared even when there is no manager to release to, so no stale pointer is drawn.
    m_aimImage = m_aimCrossImage = nullptr;
    m_aimImageId = m_aimCrossImageId = kNoImage;
}

int HKAimCursor::GetAimX() { return ToPixels(m_aimPoint.getX()); }
int HKAimCursor::GetAimY() { return ToPixels(m_aimPoint.getY()); }
int HKAimCursor::GetTagX() { return ToPixels(m_x); }
int HKAimCursor::GetTagY() { return ToPixels(m_y); }

void HKAimCursor::onPointerPressed(int, int) {
    m_pressed = 1;
    m_moved = 0;
}

void HKAimCursor::onPointerBreak() {
    m_pressed = 0;
    m_fireRequest = 0;
    m_moved = 0;
}

// Tilt moves the aim without a press and leaves m_moved alone, so a touch while tilting still
// counts as a tap.
void HKAimCursor::onPointerMove(int, int, int dx, int dy) {
    if (!IsTiltAiming()) {
        if (!m_pressed) return;
        m_moved = 1;
    }
    // Steps add to the target and not to the present position, so quick moves are not lost. They
    // are added unscaled, in the target's own units.
    setTargetAndTime(AnimAdd(m_targetX, dx), AnimAdd(m_targetY, dy), 1);
}

// With the fire button off, a tap fires on release and a drag only aims. For the continuous weapon
// a tap switches the fire on or off, and a drag ends it.
void HKAimCursor::onPointerReleased() {
    if (FireButtonMode() == 0 && m_pressed) {
        if (m_moved)
            m_fireRequest = 0;
        else if (HuntLinks::Get()->GetWeaponType() == kContinuousFireWeapon)
            m_fireRequest = m_fireRequest ? 0 : 1;
        else
            m_fireRequest = 1;
    }
    m_pressed = 0;
}

void HKAimCursor::onFire() {
    HuntLinks* links = HuntLinks::Get();
    if (links->GetWeaponType() == kContinuousFireWeapon) {
        // The hunt answers a reloading weapon (its empty click) at once.
        if (links->IsWeaponReloading()) links->Shot(GetAimX(), GetAimY());
        m_fireRequest = m_fireRequest ? 0 : 1;
        return;
    }
    // A flag and not a count: two presses before the next update make one shot.
    m_fireRequest = 1;
}

void HKAimCursor::OnFireButtonPressed() {
    HuntLinks* links = HuntLinks::Get();
    links->Shot(GetAimX(), GetAimY());
    // Asked after the shot, so that an effect begun by it is already seen.
    const HKCamera* camera = links->GetCamera();
    if (camera && camera->IsShotEffectInProgress()) {
        const int cx = ScreenWidth() / 2;
        const int cy = ScreenHeight() / 2;
        // Both points go to the centre together; otherwise the aim point would trail back from its
        // old place.
        setPosition(cx * 4096, cy * 4096, true);
        m_aimPoint.setPosition(cx * 4096, cy * 4096, true);
    }
    // Zero starts the flash; -1 means that none runs.
    m_fireFlashTimer = 0;
}

void HKAimCursor::InitImpl() {
    LoadImages();
    if (HKCamera* camera = HuntLinks::Get()->GetCamera()) {
        camera->SetViewPortWidthAndHeight(1.0f, 1.0f);
        camera->restoreView();
    }
    // Halved in whole pixels before scaling: a width of 481 gives 240, or 983040 in fixed point.
    const int32_t cx = ScreenWidth() / 2 * 4096;
    const int32_t cy = ScreenHeight() / 2 * 4096;
    setPosition(cx, cy, true);
    m_aimPoint.setPosition(cx, cy, true);
    changeWeaponWander();
}

void HKAimCursor::DeInitImpl() { SetWandering(0.0f, 0.0f, 0, 0); }

// Notes the weapon type it was set up for, which lets UpdateImpl notice a change of weapon.
void HKAimCursor::changeWeaponWander() {
    HuntLinks* links = HuntLinks::Get();
    m_wanderWeaponType = links->GetWeaponType();
    const float a = links->GetWanderAmount() * kWanderPixelsPerAmount;
    SetWandering(a, a, links->GetWanderTimeX(), links->GetWanderTimeY());
}

void HKAimCursor::SetWandering(float ax, float ay, int tx, int ty) {
    m_wander.Set(ax, ay, tx, ty);
    updateWander(1);
    m_wander.RandomisePhases();
    updateWander(0);
}

void HKAimCursor::updateWander(int dt) {
    // The factors below shrink the offsets in place, so they must not be applied again to offsets
    // that were not renewed.
    if (!m_wander.Advance(dt)) return;
    HuntLinks* links = HuntLinks::Get();
    const float c = links->GetSkillLevelCoef(HuntLinks::SKILL_ACCURACY);
    // A coefficient of 0 leaves the sway whole, 0.5 halves it and 1 leaves a third.
    float k = 1.0f / (2.0f * c + 1.0f);
    m_wander.offsetX *= k;
    m_wander.offsetY *= k;
    if (links->IsSteadyActive()) {
        // The coefficient is a percentage taken off: 75 leaves a quarter. The reductions multiply,
        // so a half from accuracy and 50 here leave a quarter of the sway.
        k = 1.0f - static_cast<float>(links->GetSteadyReduceWanderCoef()) / kPercent;
        m_wander.offsetX *= k;
        m_wander.offsetY *= k;
    }
    if (links->IsEquipmentUnlocked(HuntLinks::EQUIP_TRIPOD)) {
        k = 1.0f - static_cast<float>(links->GetTripodReduceWanderCoef()) / kPercent;
        m_wander.offsetX *= k;
        m_wander.offsetY *= k;
    }
}

void HKAimCursor::UpdateImpl(int dt) {
    HuntLinks* links = HuntLinks::Get();
    if (links->GetWeaponType() != m_wanderWeaponType) changeWeaponWander();
    updateWander(dt);
    m_aimPoint.update(dt);

    if (HKCamera* camera = links->GetCamera()) {
        // Tests a point kEdgeTurnReach pixels to either side of the tag point; where that falls
        // outside the limits, the camera turns by a fixed step per update, whatever dt is.
        const int32_t reach = kEdgeTurnReach * 4096;
        if (!checkConstraints(AnimAdd(m_x, reach), m_y)) camera->rotateRight(kEdgeTurnDegrees);
        if (!checkConstraints(AnimSub(m_x, reach), m_y)) camera->rotateLeft(kEdgeTurnDegrees);
    }

    if (m_fireRequest) {
        const bool continuous = links->GetWeaponType() == kContinuousFireWeapon;
        const bool ready = links->IsWeaponReady();
        // The continuous weapon waits while it is not ready (between its shots
        // and while it reloads): its request stands and fires again when it is.
        if (!continuous || ready) {
            // The hunt hears of the shot either way, but only a ready weapon starts the flash and
            // may recentre the aim.
            if (ready)
                OnFireButtonPressed();
            else
                links->Shot(GetAimX(), GetAimY());
            // A continuous request stands until it is switched off or cancelled.
            if (!continuous) m_fireRequest = 0;
        }
    }

    if (m_fireFlashTimer >= 0) {
        m_fireFlashTimer += dt;
        if (m_fireFlashTimer > kFireFlashMs) m_fireFlashTimer = -1;
    }

    // The aim point heads for the tag point's target and the sway at a speed
    // that covers a share of the way in this frame's time; a frame of no time
    // has no speed to give.
    if (dt > 0) {
        const int32_t targetX = AnimAdd(m_targetX, Truncate(m_wander.offsetX * kFixedScale));
        const int32_t targetY = AnimAdd(m_targetY, Truncate(m_wander.offsetY * kFixedScale));
        const int32_t dx = AnimSub(targetX, m_aimPoint.getX());
        const int32_t dy = AnimSub(targetY, m_aimPoint.getY());
        const int32_t distance = Fixed::sqrt(AnimAdd(AnimMul(dx, dx), AnimMul(dy, dy)));
        const float c1 = links->GetSkillLevelCoef(HuntLinks::SKILL_REFLEXES);
        // With 10 pixels to go, a coefficient of 0 and a 20 ms frame, the speed is 500 pixels a
        // second times kLagShare; a coefficient of 1 makes it six times that.
        const int32_t speed = Truncate(static_cast<float>(distance) * (1.0f + 5.0f * c1) * kMsPerSecond /
                                       static_cast<float>(dt) * kLagShare);
        m_aimPoint.setTargetAndSpeed(targetX, targetY, speed);
    }

    // Tied to the tag point, so the button does not sway with the aim.
    links->SetSteadyButtonPosition(GetTagX(), GetTagY() + kSteadyButtonBelow);
}

void HKAimCursor::DrawImpl() {
    HKHelper::DrawImage(m_aimCrossImage, GetAimX() - kImageHalfSize, GetAimY() - kImageHalfSize, 1.0f, 0, 0, 0.0f, 0);
    HKHelper::DrawImage(m_aimImage, GetTagX() - kImageHalfSize, GetTagY() - kImageHalfSize, 1.0f, 0, 0, 0.0f, 0);
    HuntLinks* links = HuntLinks::Get();
    const bool reloading = links->IsWeaponReloading();
    // The continuous weapon is briefly not ready between its shots, so it gets the text only for a
    // real reload.
    const bool waiting = !links->IsWeaponReady() && links->GetWeaponType() != kContinuousFireWeapon;
    if (!reloading && !waiting) return;
    CFontMgr* fonts = CFontMgr::GetInstance();
    const CGraphicFont* font = fonts ? fonts->GetFont(kReloadTextFont) : nullptr;
    if (!font) return;
    CStrWChar text;
    CUtility::GetString(text, kReloadTextId);
    const char* bytes = text.GetBuffer();
    if (!bytes || !*bytes) return;
    const int width = HKHelper::GetTextWidth(bytes, font);
    // Centred on the tag point both ways: a text 60 wide starts 30 pixels to its left.
    font->PaintText(bytes, -1, GetTagX() - width / 2, GetTagY() - font->GetFontHeight() / 2, -1, -1);
}
