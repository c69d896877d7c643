/*
 * Plays a timed logo animation with a sound, all driven by m_timer. HandleUpdate advances the
 * timer and raises the positive interrupt at its end, HandleEvent can move it forward, and
 * HandleRender asks PlaceLogo where the logo stands for the current value. PlaceLogo depends on
 * nothing but its arguments, so each frame can be worked out from the timer and the sizes alone.
 * CreateResources has to run before Start for the jingle to be heard.
 */
#include "ui/CKavLogoScreen.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"
#include "ui/CUtility.h"
#include "ui/UIEvents.h"
#include "ui/widgets/SurfaceDrawing.h"

namespace {

// The part of the logo that shows while it slides in, and a little later.
const int kSlideWidth = 97;
const int kWiderWidth = 129;

CResourceManager* Manager() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

}  // namespace

CKavLogoScreen::CKavLogoScreen() {}

CKavLogoScreen::~CKavLogoScreen() {}

void CKavLogoScreen::CreateResources() {
    CSoftkeyScreen::CreateResources();
    // Starting from a cleared flag assumes ReleaseResources has already given back an earlier hold
    // on the logo.
    m_pLogo = nullptr;
    m_logoHeld = 0;
    CResourceManager* manager = Manager();
    if (!manager) return;
    CResource* resource = nullptr;
    if (manager->CreateResource(kLogoImageId, &resource) && resource) {
        m_pLogo = static_cast<ICRenderSurface*>(resource->GetData());
        // The hold is noted apart from m_pLogo, so the release matches the successful creation
        // even if the resource yields no surface.
        m_logoHeld = 1;
    }
    // The jingle stays loaded when the screen goes: the intro plays it once.
    resource = nullptr;
    // Once the jingle is loaded, the test on m_pJingle keeps a later call from creating the
    // resource again.
    if (!m_pJingle && manager->CreateResource(kJingleId, &resource) && resource)
        m_pJingle = static_cast<CMedia*>(resource->GetData());
}

void CKavLogoScreen::ReleaseResources() {
    CSoftkeyScreen::ReleaseResources();
    if (m_logoHeld)
        if (CResourceManager* manager = Manager()) manager->ReleaseResource(kLogoImageId);
    m_logoHeld = 0;
    m_pLogo = nullptr;
}

void CKavLogoScreen::Build() {
    CSoftkeyScreen::Build();
    // HandleRender paints the backdrop and the logo before the widgets, so an opaque root would
    // cover them.
    m_root.SetTransparent(1);
}

int CKavLogoScreen::Start() {
    const int result = CSoftkeyScreen::Start();
    ICMediaPlayer* player = m_pJingle ? ICMediaPlayer::GetInstance() : nullptr;
    // Without a jingle or a player the handle stays 0, which Stop and HandleUpdate read as nothing
    // to stop.
    if (player) m_jingleHandle = player->Play(m_pJingle, 0, 0);
    return result;
}

void CKavLogoScreen::Stop() {
    if (m_jingleHandle > 0)
        if (ICMediaPlayer* player = ICMediaPlayer::GetInstance()) player->Stop(m_jingleHandle);
    m_jingleHandle = 0;
    CSoftkeyScreen::Stop();
}

void CKavLogoScreen::Activate() {
    CSoftkeyScreen::Activate();
    CUtility::RegisterUIKeys();
}

void CKavLogoScreen::Deactivate() {
    CSoftkeyScreen::Deactivate();
    CUtility::UnregisterUIKeys();
}

int CKavLogoScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    switch (id) {
    case EVENT_WIDGET_ACTIVATED:
    case EVENT_UI_SELECT:
    case EVENT_TOUCH_DOWN:
    case EVENT_POINTER_PRESSED:
        // A skip only moves forward: a tap at 1000 jumps to 2750 and leaves 500 ms, while a tap at
        // 3000 changes nothing but is still consumed.
        if (m_timer < kSkipToMs) m_timer = kSkipToMs;
        return 1;
    case EVENT_WIDGET_BACK: SetInterrupt(INTERRUPT_NEGATIVE); return 1;
    default: return CSoftkeyScreen::HandleEvent(id, param1, param2);
    }
}

int CKavLogoScreen::HandleUpdate(int elapsedMs) {
    CSoftkeyScreen::HandleUpdate(elapsedMs);
    // The timer starts at -1, so the first update only sets it to 0 and drops its elapsed time,
    // which may include loading.
    if (m_timer < 0) {
        // The frame that starts the screen does not count.
        m_timer = 0;
        return 1;
    }
    m_timer += elapsedMs;
    if (m_timer >= kEndMs) {
        if (m_jingleHandle > 0)
            if (ICMediaPlayer* player = ICMediaPlayer::GetInstance()) player->Stop(m_jingleHandle);
        // Clearing the handle keeps Stop from stopping the same playback a second time.
        m_jingleHandle = 0;
        SetInterrupt(INTERRUPT_POSITIVE);
    }
    return 1;
}

// Works in t, the timer less the 250 ms delay. The logo slides in until t = 1500, then rests in
// the centre while more of its width is uncovered, and fades from t = 2750. A skip to timer 2750
// gives t = 2500, where the logo is at full width and still opaque.
bool CKavLogoScreen::PlaceLogo(int timer, int W, int H, int w, int h, Placement& out) {
    const int t = timer - kDelayMs;
    if (t <= 0) return false;
    // The centred left edge, rounded down for an odd logo width: W = 480 and w = 200 give 140, w =
    // 201 gives 139.
    const int x0 = W - ((W + w) >> 1) - (w & 1);
    const int y0 = (H - h) >> 1;
    if (t <= 1500) {
        // Slides in from the right edge, bouncing every 500 ms between the top
        // edge and the centre line.
        const int m = (t % 500) - 250;
        // With W = 480 and w = 200 the offset shrinks from 340, which puts the logo just past the
        // right edge, through 170 at t = 750 to 0 at t = 1500, so the slide meets the resting
        // position without a jump.
        out.x = x0 + static_cast<int>(static_cast<int64_t>(1500 - t) * ((W + w) >> 1) / 1500);
        // m runs from -250 to 249, and 62500 is 250 squared: at t = 250 m is 0 and y is the top
        // edge, at t = 500 m is -250 and y is y0.
        out.y = static_cast<int>(static_cast<int64_t>(y0) * m * m / 62500);
        out.width = kSlideWidth;
    } else {
        out.x = x0;
        out.y = y0;
        out.width = t > 2000 ? w : t > 1750 ? kWiderWidth : kSlideWidth;
    }
    if (t <= 2749)
        out.alpha = 0x10000;
    else if (t > 3249)
        out.alpha = 0;
    else
        out.alpha = 0x10000 - ((t - 2750) << 16) / 500;
    return true;
}

int CKavLogoScreen::HandleRender() {
    RenderBegin();
    int W = 0, H = 0;
    widgetdraw::TargetSize(W, H);
    CDrawUtil::Fill(0, 0, W, H, 0xFF000000, ICGraphics2d::Primitive_Rectangles);
    ICGraphics2d* g = ICGraphics2d::GetInstance();
    unsigned lw = 0, lh = 0;
    if (m_pLogo) m_pLogo->GetWidthAndHeight(lw, lh);
    Placement p{};
    if (g && m_pLogo && PlaceLogo(m_timer, W, H, static_cast<int>(lw), static_cast<int>(lh), p)) {
        g->PushState(ICGraphics2d::Blend);
        g->PushState(ICGraphics2d::Color);
        g->Enable(ICGraphics2d::Blend);
        g->SetBlendArg(ICGraphics2d::ConstAlphaInvConstAlphaAdd);
        g->SetColor(p.alpha, 0, 0, 0);
        g->PushTransform();
        g->LoadIdentity();
        // Translate takes 16.16 fixed point, hence the factor 0x10000 on whole pixels.
        g->Translate(p.x * 0x10000, p.y * 0x10000);
        // Cutting the source rectangle, not scaling, is what uncovers the logo from its left edge
        // at full height.
        const CRectangle source(0, 0, static_cast<int16_t>(p.width), static_cast<int16_t>(lh));
        g->Draw(*m_pLogo, ICGraphics2d::Flip_None, &source);
        g->PopTransform();
        // States are popped in the reverse order of the pushes, so later drawing gets its own
        // colour and blending back.
        g->PopState(ICGraphics2d::Color);
        g->PopState(ICGraphics2d::Blend);
    }
    m_root.SetDirty();
    CSoftkeyScreen::HandleRender();
    RenderEnd();
    return 1;
}
