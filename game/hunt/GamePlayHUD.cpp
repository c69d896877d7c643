/*
 * Lays out, draws and hit-tests the hunt's on-screen controls. Construction measures the screen,
 * takes the pictures for the weapon held at that moment and places the touch rectangles. After
 * that update() moves the fade, the steady time and the hint clock, and draw() turns that state
 * into pictures. PointerPressed() flips the scope and steady state that the drawing reads, so a
 * touch shows in the next frame. The current weapon is asked for anew on each use, while its
 * pictures stay those loaded at construction.
 */
#include "game/hunt/GamePlayHUD.h"

#include "game/COptionsMgr.h"
#include "game/CRK_SoundManager.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/hunt/HuntLinks.h"
#include "game/hunt/Weapon.h"

#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/CGraphics2d_Lite_OGLES.h"
#include "graphics/render2d/ICGraphics2d.h"

#include <cstdio>

namespace {

// Returned when no hint runs; it equals none of the hint ids, so comparing it with one fails.
const int kNoHint = -1;
const int kNoImage = -1;
// The fire hint stands with its bottom-right corner here, left of the fire
// button it points at; the zoom hints by the screen's sides at mid height; the
// drag and the rounds hints centred near the top.
const int kFireHintFromRight = 50;
const int kFireHintAboveBottom = 5;
const int kDragHintY = 80;
const int kAmmoHintY = 10;
const int kZoomHintSide = 11;
const int kZoomHintY = 144;
// The steady and the scope hints stand beside their buttons: the steady one
// right of the bar, the scope one above the toggle's right half, its arrow
// pointing down at it.
const int kSteadyHintGap = 4;
const int kScopeHintOverlap = 10;

// An anchor names the point of the picture that lands on the given x and y; without flags that is
// the top-left corner.
const unsigned kAnchorTopCentre = HKHelper::ANCHOR_ADD_HALF_WIDTH;
const unsigned kAnchorTopRight = HKHelper::ANCHOR_ADD_WIDTH;
const unsigned kAnchorBottomRight = HKHelper::ANCHOR_ADD_WIDTH | HKHelper::ANCHOR_ADD_HEIGHT;
const unsigned kAnchorBottomLeft = HKHelper::ANCHOR_ADD_HEIGHT;
const unsigned kAnchorCentre = HKHelper::ANCHOR_ADD_HALF_WIDTH | HKHelper::ANCHOR_ADD_HALF_HEIGHT;
const unsigned kAnchorMiddleLeft = HKHelper::ANCHOR_ADD_HALF_HEIGHT;

// Null without a manager or a weapon, so each caller tests the result before using it.
Weapon* CurrentWeapon() {
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    return manager ? manager->GetCurWeapon() : nullptr;
}

void Size(ICRenderSurface* image, int& w, int& h) { CRK_FrontendUtil::ImageSize(image, w, h); }

void Draw(ICRenderSurface* image, int x, int y, float alpha, unsigned flags = 0) {
    HKHelper::DrawImage(image, x, y, alpha, 0, 0, 0.0f, flags);
}

// Part of the screen as a clip rectangle: the device takes unsigned corners, so
// whatever lies left of or above the screen is cut off first.
CRectangle OnScreen(int x, int y, int w, int h) {
    // The part cut off also comes off the size: x = -10 with w = 30 becomes x = 0 with w = 20,
    // which keeps the right edge where it was.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    // A rectangle wholly off the left or top would end up with a negative size: x = -50 with w =
    // 30 gives -20, made 0 here so that the clip is empty.
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    return CRectangle(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(w),
                      static_cast<int16_t>(h));
}

}  // namespace

GamePlayHUD::GamePlayHUD()
    : m_scopeMode(0),
      m_weaponType(Weapon::WEAPON_NONE),
      m_steadyTimeLeft(-1),
      m_steadyFullTime(-1),
      m_steadyActive(false),
      m_fade(0.0f),
      m_shown(0),
      m_infoLine(kInfoLineWidth),
      m_scopeAvailable(false),
      m_currentHint(0),
      m_scopeHintsDone(false),
      m_hintSet(HINTS_NONE),
      m_bonusMode(false),
      m_screenWidth(0),
      m_screenHeight(0) {
    // Must come before SetUp: LoadPictures fills in only the pictures it gets, and ReleasePictures
    // tests the rest for null.
    for (Picture& p : m_pictures) p = {kNoImage, nullptr};
    SetUp();
}

GamePlayHUD::~GamePlayHUD() {
    // The hunt links must not answer for a HUD that is gone.
    if (HuntLinks::GetHUD() == this) HuntLinks::SetHUD(nullptr);
    // The HUD owns its hint and picture surfaces; each goes back with the id it was created from.
    ClearHints();
    ReleasePictures();
}

// The order matters: the weapon type picks the pictures, and the fire rectangle is measured from a
// loaded picture.
void GamePlayHUD::SetUp() {
    CRK_FrontendUtil::GetScreenSize(m_screenWidth, m_screenHeight);
    const Weapon* weapon = CurrentWeapon();
    m_weaponType = weapon ? weapon->GetType() : Weapon::WEAPON_NONE;
    const CRK_UnlocksMgr* unlocks = GetUnlockMgr();
    m_scopeAvailable = (unlocks && unlocks->IsEquipmentUnlocked(GamePlayTypes::EQUIP_SCOPE)) ||
                       GetGameType() == GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY;
    LoadPictures();

    const int W = m_screenWidth;
    const int H = m_screenHeight;
    // On a screen 320 high the toggle covers y from 260 to 320, right down to the bottom edge.
    m_scopeRect = CRectangle(kScopeX, static_cast<int16_t>(H - kScopeAboveBottom), kScopeWidth, kScopeHeight);
    m_scopeCollision.append(m_scopeRect, 0, 0);
    int fw = 0, fh = 0;
    Size(m_pictures[PIC_FIRE_READY].image, fw, fh);
    // Width and height include the margin, so the rectangle reaches the screen's corner: a 60 by
    // 60 picture on a 480 by 320 screen gives a 70 by 70 rectangle at 410, 250.
    m_fireCollision.append(CRectangle(static_cast<int16_t>(W - fw - kFireMargin),
                                      static_cast<int16_t>(H - fh - kFireMargin),
                                      static_cast<int16_t>(fw + kFireMargin), static_cast<int16_t>(fh + kFireMargin)),
                           0, 0);
    // Given relative to the button's place, with negative left and top, so that
    // SetSteadyButtonPosition moves the rectangle along with the cursor.
    m_steadyCollision.append(CRectangle(kSteadyLeft, kSteadyTop, kSteadyWidth, kSteadyHeight), 0, 0);
    // The time is filled only here and update() only takes from it, so one HUD gives one steady
    // period.
    m_steadyTimeLeft = kSteadyMs;
    m_steadyFullTime = kSteadyMs;
}

void GamePlayHUD::LoadPictures() {
    // Listed in the order of the PIC_ values, because the loop below uses one index for both; a
    // new picture needs its place in each.
    const int ids[PIC_COUNT] = {Weapon::GetWeaponImageResId(m_weaponType),
                                Weapon::GetWeaponBulletOnImageResId(m_weaponType),
                                Weapon::GetWeaponBulletOffImageResId(m_weaponType),
                                kSteadyFullImageId,
                                kSteadyUsedImageId,
                                kScopeOffImageId,
                                kScopeOnImageId,
                                kFireReadyImageId,
                                kFireWaitImageId,
                                kFireHintCentredImageId};
    for (int i = 0; i < PIC_COUNT; ++i) {
        // An id of zero or less means no picture, and the entry keeps its null image, just as it
        // does when loading fails.
        if (ids[i] <= 0) continue;
        // Larger screens draw the HUD scaled: linear magnification.
        ICRenderSurface* image = CRK_FrontendUtil::CreateImage(static_cast<uint32_t>(ids[i]), true);
        if (image) m_pictures[i] = {ids[i], image};
    }
}

void GamePlayHUD::ReleasePictures() {
    for (Picture& p : m_pictures) {
        if (p.image) CRK_FrontendUtil::ReleaseImage(static_cast<uint32_t>(p.id), p.image);
        p = {kNoImage, nullptr};
    }
}

// Without reset m_fade is left alone: update() runs it down and draw() goes on until it reaches
// zero.
void GamePlayHUD::Hide(bool reset) {
    m_shown = 0;
    if (reset) m_fade = 0.0f;
}

// Without an options manager the button counts as off.
bool GamePlayHUD::IsFireButtonOn() const {
    const COptionsMgr* options = COptionsMgr::GetInstance();
    return options && options->GetFireButtonMode() != 0;
}

bool GamePlayHUD::IsWeaponScopeable() const {
    const Weapon* weapon = CurrentWeapon();
    return weapon && weapon->IsScopeable();
}

// The fixed buttons are tested before the steady one, which moves with the cursor and may lie over
// them; in that case the scope toggle or the fire button wins.
int GamePlayHUD::PointerPressed(int x, int y) {
    // Touches stop counting as soon as Hide() is called, even while the HUD is still fading out.
    if (!m_shown) return BUTTON_NONE;
    const bool fireButton = IsFireButtonOn();
    if (m_bonusMode) return fireButton && m_fireCollision.checkCollision(x, y) ? BUTTON_FIRE : BUTTON_NONE;
    if (m_scopeAvailable && IsWeaponScopeable() && m_scopeCollision.checkCollision(x, y)) {
        HuntLinks::Get()->SetScopeUsed();
        // The answer tells which way the toggle went, so the mode is kept from before the switch:
        // from 0 it answers BUTTON_SCOPE_ON and leaves the mode at 1.
        const int old = m_scopeMode;
        m_scopeMode = m_scopeMode ? 0 : 1;
        CRK_SoundManager::Play(kScopeSound);
        return old ? BUTTON_SCOPE_OFF : BUTTON_SCOPE_ON;
    }
    if (fireButton && m_fireCollision.checkCollision(x, y)) return BUTTON_FIRE;
    // Only the first press counts: while the steady time runs the button is already active, and
    // once it is spent there is no time left.
    if (HasSteadyTime() && !m_steadyActive && m_steadyCollision.checkCollision(x, y)) {
        HuntLinks::Get()->SetSteadyUsed();
        m_steadyActive = true;
        return BUTTON_STEADY;
    }
    return BUTTON_NONE;
}

void GamePlayHUD::ReturnFromScopeMode() {
    CRK_SoundManager::Play(kScopeSound);
    m_scopeMode = 0;
}

// --- hints ---

void GamePlayHUD::AddHint(int id) {
    // The list entry owns this surface until ClearHints releases it.
    ICRenderSurface* image = CRK_FrontendUtil::CreateImage(static_cast<uint32_t>(id), true);
    const int before = m_hints.size();
    m_hints.addElement(Hint{image, id, kHintMs, 0});
    // A hint the list could not take is not shown.
    if (m_hints.size() == before) CRK_FrontendUtil::ReleaseImage(static_cast<uint32_t>(id), image);
}

// Also winds the index back to 0, so the next set starts with its first hint.
void GamePlayHUD::ClearHints() {
    for (int i = 0; i < m_hints.size(); ++i) {
        Hint& hint = m_hints.elementAt(i);
        CRK_FrontendUtil::ReleaseImage(static_cast<uint32_t>(hint.id), hint.image);
    }
    m_hints.removeAllElements();
    m_currentHint = 0;
}

// Until the scope's hints have run, a further call drops the hints in progress and starts the set
// again from the first.
void GamePlayHUD::InitReticuleHints() {
    if (m_scopeHintsDone) return;
    m_hintSet = HINTS_RETICULE;
    ClearHints();
    AddHint(kHintDrag);
    AddHint(kHintAmmo);
    AddHint(kHintFire);
    // The steady hint is left out once its button can no longer be pressed.
    if (HasSteadyTime() && !m_steadyActive) AddHint(kHintSteady);
    AddHint(kHintScope);
}

void GamePlayHUD::InitScopeHints() {
    if (m_scopeHintsDone) return;
    m_hintSet = HINTS_SCOPE;
    // Closes both Init methods from here on: the scope's hints run once, and the reticule's do not
    // return after them.
    m_scopeHintsDone = true;
    ClearHints();
    AddHint(kHintDrag);
    AddHint(kHintFire);
    if (HasSteadyTime() && !m_steadyActive) AddHint(kHintSteady);
    AddHint(kHintZoomIn);
    AddHint(kHintZoomOut);
    AddHint(kHintScopeLeave);
}

// The pointer leads into the list, so it must not be kept across AddHint or ClearHints.
const GamePlayHUD::Hint* GamePlayHUD::CurrentHint() const {
    return m_currentHint < m_hints.size() ? &m_hints.elementAt(m_currentHint) : nullptr;
}

int GamePlayHUD::GetCurrentHintId() const {
    const Hint* hint = CurrentHint();
    return hint ? hint->id : kNoHint;
}

// --- bullet slots ---

int GamePlayHUD::GetBulletWidth() const {
    int w = 0, h = 0;
    Size(m_pictures[PIC_BULLET_ON].image, w, h);
    return w + kBulletGap;
}

// The row ends at the right edge. With a step of 14 on a screen 480 wide, five shots start at 480
// - 70 = 410, and the AK47 at 480 - 70 - 25 = 385.
int GamePlayHUD::GetBulletsSlotOffsetX() const {
    const Weapon* weapon = CurrentWeapon();
    if (weapon && weapon->GetType() == Weapon::WEAPON_AK47)
        return m_screenWidth - kAutomaticWindow * GetBulletWidth() - kAutomaticTextRoom;
    return m_screenWidth - (weapon ? weapon->GetNumOfShots() : 0) * GetBulletWidth();
}

int GamePlayHUD::GetBulletsSlotHeight() const {
    int w = 0, h = 0;
    Size(m_pictures[PIC_BULLET_ON].image, w, h);
    return h;
}

int GamePlayHUD::GetBulletsSlotWidth() const {
    const Weapon* weapon = CurrentWeapon();
    return GetBulletWidth() * (weapon ? weapon->GetNumOfShots() : 0);
}

// --- the frame ---

void GamePlayHUD::update(int dt) {
    // A frame of 250 ms moves the fade by 0.25; the limits below keep it usable as an alpha.
    const float step = static_cast<float>(dt) / static_cast<float>(kFadeMs);
    m_fade += m_shown ? step : -step;
    if (m_fade < 0.0f) m_fade = 0.0f;
    if (m_fade > 1.0f) m_fade = 1.0f;

    m_infoLine.update(dt);

    // Runs whether or not the HUD is shown, as does the hint clock below.
    if (m_steadyActive) {
        m_steadyTimeLeft -= dt;
        // Spent for the rest of the hunt.
        if (m_steadyTimeLeft < 0) m_steadyActive = false;
    }

    if (Hint* hint = m_currentHint < m_hints.size() ? &m_hints.elementAt(m_currentHint) : nullptr) {
        hint->elapsed += dt;
        // The index moves on only when the time is up, and the next hint starts from its own zero,
        // without the overshoot. After the last one the list is emptied, which makes HasHints()
        // false; the hint pointer is dead from then on.
        if (hint->elapsed >= hint->duration && ++m_currentHint >= m_hints.size()) ClearHints();
    }
}

// The info line is drawn on every path, as it does not depend on the HUD's fade or on bonus mode.
void GamePlayHUD::draw() {
    if (!m_shown && m_fade <= 0.0f) {
        DrawInfoLine();
        return;
    }
    const float alpha = m_fade;
    if (m_bonusMode) {
        if (IsFireButtonOn()) DrawFireButton(alpha);
        DrawInfoLine();
        return;
    }
    const CRectangle& toggle = m_scopeRect;
    int ww = 0, wh = 0;
    Size(m_pictures[PIC_WEAPON].image, ww, wh);
    // Centred on the toggle and standing on its bottom edge. It is drawn before the toggle, which
    // therefore lies on top.
    Draw(m_pictures[PIC_WEAPON].image, toggle.x + toggle.width / 2 - ww / 2, toggle.y + toggle.height - wh, alpha);
    if (const Weapon* weapon = CurrentWeapon()) DrawBullets(*weapon, alpha);
    if (HasSteadyTime()) DrawSteadyBar(alpha);
    if (m_scopeAvailable && IsWeaponScopeable()) DrawScopeToggle(alpha);
    if (IsFireButtonOn()) DrawFireButton(alpha);
    // Skips the steady and scope hints, which are drawn along with their buttons above.
    DrawCurrentHint(alpha * kHintAlpha);
    DrawInfoLine();
}

void GamePlayHUD::DrawBullets(const Weapon& weapon, float alpha) {
    const int shots = weapon.GetNumOfShots();
    const int left = weapon.GetBulletsLeft();
    // Rounds are used up from the left: with 6 shots and 4 left, slots 0 and 1 show the spent
    // picture and 2 to 5 the loaded one.
    const int spent = shots - left;
    const int bw = GetBulletWidth();
    const int x0 = GetBulletsSlotOffsetX();
    const int y0 = GetBulletsSlotOffsetY();
    ICRenderSurface* on = m_pictures[PIC_BULLET_ON].image;
    ICRenderSurface* off = m_pictures[PIC_BULLET_OFF].image;
    if (weapon.GetType() != Weapon::WEAPON_AK47) {
        for (int i = 0; i < shots; ++i) Draw(i < spent ? off : on, x0 + i * bw, y0, alpha);
        return;
    }
    if (shots <= 0) return;
    // The group of five that holds the next round; an empty magazine shows its
    // last group.
    const int next = spent < shots ? spent : shots - 1;
    // Integer division finds the start of the group: with 30 shots and 18 left, 12 are spent, so
    // the group starts at 10 and shows two spent and three loaded slots. With none left, next is
    // 29 and the group starts at 25.
    const int first = next / kAutomaticWindow * kAutomaticWindow;
    // The second test shortens the last group when the magazine is no multiple of five.
    for (int k = 0; k < kAutomaticWindow && first + k < shots; ++k)
        Draw(first + k < spent ? off : on, x0 + k * bw, y0, alpha);

    const CGraphicFont* font = CRK_FrontendUtil::GetFont(kCountFont);
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (!font || !g || alpha < HKHelper::kMinVisibleAlpha) return;
    char text[16];
    std::snprintf(text, sizeof text, "x%i", left);
    const int ty = y0 + (GetBulletsSlotHeight() - font->GetFontHeight()) / 2;
    // Remembered so that the push and the pop are made under the same condition and stay paired.
    const bool blend = alpha < HKHelper::kOpaqueAlpha;
    if (blend) HKHelper::PushAlphaBlend(alpha);
    // The text is placed in plain screen coordinates, whatever transform is in force; the pop
    // brings that one back.
    g->PushTransform();
    g->LoadIdentity();
    font->PaintText(text, -1, x0 + kAutomaticWindow * bw, ty, -1, -1);
    g->PopTransform();
    if (blend) HKHelper::PopAlphaBlend();
}

void GamePlayHUD::DrawSteadyBar(float alpha) {
    ICRenderSurface* full = m_pictures[PIC_STEADY_FULL].image;
    ICRenderSurface* used = m_pictures[PIC_STEADY_USED].image;
    int bw = 0, bh = 0;
    Size(full ? full : used, bw, bh);
    // The collision's position is the button's centre, so the bar follows the cursor together with
    // its touch rectangle.
    const int x = m_steadyCollision.getX() - bw / 2;
    const int y = m_steadyCollision.getY() - bh / 2;
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    if (g && m_steadyFullTime > 0) {
        // The product is taken in 64 bits before the division. With a bar of 80 pixels and 2000 of
        // 5000 ms left, part is 32: the full picture shows in the left 32 pixels and the used one
        // in the other 48.
        const int part = static_cast<int>(static_cast<int64_t>(bw) * m_steadyTimeLeft / m_steadyFullTime);
        // The bar is cut by the device's clip, which reaches GL only while the
        // switch is on.
        const uint8_t clipSwitch = CGraphics2d_Lite_OGLES::actuallySetClip;
        CGraphics2d_Lite_OGLES::actuallySetClip = 1;
        const CRectangle saved = g->GetClip();
        g->SetClip(OnScreen(x, y, part, bh));
        Draw(full, x, y, alpha);
        g->SetClip(OnScreen(x + part, y, bw - part, bh));
        Draw(used, x, y, alpha);
        // The clip goes back before the switch does, since restoring it must still reach GL.
        g->SetClip(saved);
        CGraphics2d_Lite_OGLES::actuallySetClip = clipSwitch;
    }
    if (IsHintShown(kHintSteady)) DrawHint(kHintSteady, x + bw + kSteadyHintGap, y + bh / 2, kAnchorMiddleLeft,
                                           alpha * kHintAlpha);
}

void GamePlayHUD::DrawScopeToggle(float alpha) {
    ICRenderSurface* image = m_pictures[m_scopeMode ? PIC_SCOPE_ON : PIC_SCOPE_OFF].image;
    const CRectangle& toggle = m_scopeRect;
    Draw(image, toggle.x + toggle.width / 2, toggle.y + toggle.height / 2, alpha, kAnchorCentre);
    const int hint = GetCurrentHintId();
    // The button has one hint for entering the scope and one for leaving it; both stand at the
    // same place.
    if (hint == kHintScope || hint == kHintScopeLeave)
        DrawHint(hint, toggle.x + toggle.width / 2, toggle.y + kScopeHintOverlap, kAnchorBottomLeft,
                 alpha * kHintAlpha);
}

void GamePlayHUD::DrawFireButton(float alpha) {
    const Weapon* weapon = CurrentWeapon();
    // The AK47 keeps firing between its rounds: only its reload shows.
    const bool waiting = weapon && ((!weapon->IsReadyToMakeShot() && weapon->GetType() != Weapon::WEAPON_AK47) ||
                                    weapon->IsReloading());
    // Bonus mode always shows the ready picture, whatever the weapon is doing.
    ICRenderSurface* image = m_pictures[waiting && !m_bonusMode ? PIC_FIRE_WAIT : PIC_FIRE_READY].image;
    int fw = 0, fh = 0;
    Size(image, fw, fh);
    Draw(image, m_screenWidth - fw - kFireMargin, m_screenHeight - fh - kFireMargin, alpha);
}

// Draws nothing unless the id is that of the hint now running, so callers may name a hint without
// checking.
void GamePlayHUD::DrawHint(int id, int x, int y, unsigned flags, float alpha) {
    const Hint* hint = CurrentHint();
    if (hint && hint->id == id) Draw(hint->image, x, y, alpha, flags);
}

void GamePlayHUD::DrawCurrentHint(float alpha) {
    const int W = m_screenWidth;
    const int H = m_screenHeight;
    switch (GetCurrentHintId()) {
        case kHintFire:
            // With the button off there is nothing to point at, so a centred picture from
            // m_pictures stands in, while the hint in the list still sets how long it shows.
            if (IsFireButtonOn())
                DrawHint(kHintFire, W - kFireHintFromRight, H - kFireHintAboveBottom, kAnchorBottomRight, alpha);
            else
                Draw(m_pictures[PIC_FIRE_HINT].image, W / 2, H / 2, alpha, kAnchorCentre);
            break;
        case kHintDrag: DrawHint(kHintDrag, W / 2, kDragHintY, kAnchorTopCentre, alpha); break;
        case kHintZoomOut: DrawHint(kHintZoomOut, kZoomHintSide, kZoomHintY, 0, alpha); break;
        case kHintAmmo: DrawHint(kHintAmmo, W / 2, kAmmoHintY, kAnchorTopCentre, alpha); break;
        case kHintZoomIn: DrawHint(kHintZoomIn, W - kZoomHintSide, kZoomHintY, kAnchorTopRight, alpha); break;
        default: break;
    }
}
