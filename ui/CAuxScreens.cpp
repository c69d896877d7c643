/*
 * Implements small single-purpose screens: a timed error text, a movie backdrop, a network wait, a
 * progress bar with image and text, a resource loader built on it, and a text entry page. Setters
 * store what Build and the resource step read later, so they have to be called first. Layout
 * places the widgets, HandleUpdate advances clocks and progress, and a screen reports its end by
 * setting an interrupt, positive for done or accepted and negative for back. Most overrides call
 * the base version first and then add their own part.
 */
#include "ui/CAuxScreens.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CGraphicFont.h"
#include "graphics/render2d/CTextParser.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/media/ICMoviePlayer.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"
#include "ui/CFontMgr.h"
#include "ui/CResBankLink.h"
#include "ui/CUtility.h"
#include "ui/UIEvents.h"
#include "ui/widgets/CSliderWidget.h"
#include "ui/widgets/SurfaceDrawing.h"

#include <cstdio>
#include <cstring>

namespace {

const uint32_t kBlack = 0xFF000000;
const uint32_t kWhite = 0xFFFFFFFF;
const uint32_t kOrange = 0xFFFF9600;
const uint32_t kDarkOrange = 0xFFFF6400;
const uint32_t kShade = 0xFF7E9092;

// Rectangles are built from 16-bit values while the layout sums are done in int. Arguments have to
// lie within -32768 to 32767 to survive the cast.
inline int16_t S16(int v) { return static_cast<int16_t>(v); }

// Null while no application object exists, so callers test the result.
CResourceManager* Manager() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

CGraphicFont* ScreenFont() {
    CFontMgr* fonts = CFontMgr::GetInstance();
    return fonts ? fonts->GetFont(CSoftkeyScreen::kScreenFont) : nullptr;
}

}  // namespace

// --- CCriticalErrorScreen ---

CCriticalErrorScreen::CCriticalErrorScreen() {}

// The body runs before members are destroyed, so the widget leaves the tree while it still exists;
// otherwise the root could keep a pointer to a dead child.
CCriticalErrorScreen::~CCriticalErrorScreen() { m_root.RemoveChild(&m_textWidget); }

// Stores the pointers and makes no copy, so font and text have to stay valid for as long as the
// screen uses them.
void CCriticalErrorScreen::SetInfo(CFont* font, const char* text, int timeMs) {
    m_pFont = font;
    m_pText = text;
    m_displayTimeMs = timeMs;
}

// Registers the UI keys that Deactivate takes back; the two calls have to stay paired.
void CCriticalErrorScreen::Activate() {
    CSoftkeyScreen::Activate();
    CUtility::RegisterUIKeys();
}

void CCriticalErrorScreen::Deactivate() {
    CSoftkeyScreen::Deactivate();
    CUtility::UnregisterUIKeys();
}

void CCriticalErrorScreen::Build() {
    CSoftkeyScreen::Build();
    // Without a font or a text no widget is added, but the screen still runs and ends on its
    // timer.
    if (!m_pFont || !m_pText) return;
    m_textWidget.SetID(0);
    m_textWidget.SetAlignment(ALIGN_HCENTER | ALIGN_VCENTER);
    m_textWidget.SetColor(kBlack, kWhite, kOrange);
    m_textWidget.SetTransparent(0);
    m_textWidget.SetFont(m_pFont);
    m_textWidget.SetText(m_pText);
    m_root.AddChild(&m_textWidget, 0);
}

void CCriticalErrorScreen::Layout() {
    CSoftkeyScreen::Layout();
    // The widget covers the whole root; its centre alignment puts the text in the middle.
    m_textWidget.SetRect(m_root.GetRect());
}

int CCriticalErrorScreen::HandleUpdate(int elapsedMs) {
    CSoftkeyScreen::HandleUpdate(elapsedMs);
    // Time is summed over updates, so the end falls on the first update at or past the limit: 3000
    // ms in steps of 16 ms ends on update 188, at 3008 ms. A limit of 0 ends on the first one.
    m_elapsedMs += elapsedMs;
    // Ends whatever interrupt was set before.
    if (m_elapsedMs >= m_displayTimeMs) m_interrupt = INTERRUPT_POSITIVE;
    return 1;
}

// --- CMovieScreen ---

CMovieScreen::CMovieScreen() {}

CMovieScreen::~CMovieScreen() {}

void CMovieScreen::Build() {
    CSoftkeyScreen::Build();
    m_root.SetTransparent(1);
}

void CMovieScreen::Stop() {
    CSoftkeyScreen::Stop();
    // Stopping the screen also stops playback, whichever way the screen was ended. There may be no
    // player, hence the test.
    if (ICMoviePlayer* player = ICMoviePlayer::GetInstance()) player->Stop(0);
}

void CMovieScreen::Activate() {
    CSoftkeyScreen::Activate();
    CUtility::RegisterUIKeys();
}

void CMovieScreen::Deactivate() {
    CSoftkeyScreen::Deactivate();
    CUtility::UnregisterUIKeys();
}

int CMovieScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    switch (id) {
    case EVENT_WIDGET_ACTIVATED:
    case EVENT_UI_SELECT:
    case EVENT_TOUCH_DOWN:
    // A press of any of these kinds ends the screen as accepted, and the event does not reach the
    // base class.
    case EVENT_POINTER_PRESSED: SetInterrupt(INTERRUPT_POSITIVE); return 1;
    case EVENT_WIDGET_BACK: SetInterrupt(INTERRUPT_NEGATIVE); return 1;
    default: return CSoftkeyScreen::HandleEvent(id, param1, param2);
    }
}

int CMovieScreen::HandleUpdate(int elapsedMs) {
    CSoftkeyScreen::HandleUpdate(elapsedMs);
    return 1;
}

int CMovieScreen::HandleRender() {
    RenderBegin();
    int w = 0, h = 0;
    widgetdraw::TargetSize(w, h);
    // The black fill has to come before the base class renders, or it would cover the widgets.
    // Both lie between RenderBegin and RenderEnd.
    CDrawUtil::Fill(0, 0, w, h, kBlack, ICGraphics2d::Primitive_Rectangles);
    CSoftkeyScreen::HandleRender();
    RenderEnd();
    return 1;
}

// --- CNetworkAccessScreen ---

CNetworkAccessScreen::CNetworkAccessScreen() {}

CNetworkAccessScreen::~CNetworkAccessScreen() {}

int CNetworkAccessScreen::Start() {
    CTextScreen::Start();
    m_cycleMs = 0;
    return 0;
}

int CNetworkAccessScreen::HandleUpdate(int elapsedMs) {
    CTextScreen::HandleUpdate(elapsedMs);
    m_cycleMs += elapsedMs;
    // Restarts at 0 and drops the overshoot, so a step that passes the end by 10 ms loses those 10
    // ms.
    if (m_cycleMs >= kCycleMs) m_cycleMs = 0;
    return 1;
}

// --- CProgressScreen ---

CProgressScreen::CProgressScreen() {}

CProgressScreen::~CProgressScreen() {
    m_root.RemoveChild(&m_progressWidget);
    m_root.RemoveChild(&m_textWidget);
    m_root.RemoveChild(&m_imageWidget);
}

// An id of 0 means no image or no text. CreateResources reads both ids, and ReleaseResources uses
// the image id again, so the image id must not change between the two.
void CProgressScreen::SetInfo(uint32_t imageBackgroundColor, int imageId, int textId) {
    m_imageBackgroundColor = imageBackgroundColor;
    m_imageId = imageId;
    m_textId = textId;
}

void CProgressScreen::CreateResources() {
    CWidgetScreen::CreateResources();
    m_pImage = nullptr;
    m_imageHeld = 0;
    CResourceManager* manager = Manager();
    CResource* resource = nullptr;
    if (m_imageId != 0 && manager && manager->CreateResource(static_cast<unsigned>(m_imageId), &resource) &&
        resource) {
        m_pImage = static_cast<ICRenderSurface*>(resource->GetData());
        // Recorded apart from m_pImage because the resource has to be released even if GetData
        // returned null.
        m_imageHeld = 1;
    }
    if (m_textId != 0) CUtility::GetString(m_text, m_textId);
}

void CProgressScreen::ReleaseResources() {
    CWidgetScreen::ReleaseResources();
    if (m_imageHeld)
        if (CResourceManager* manager = Manager()) manager->ReleaseResource(static_cast<unsigned>(m_imageId));
    m_imageHeld = 0;
    m_pImage = nullptr;
    // The widget still points at the surface just given back, so it is cleared as well.
    m_imageWidget.SetImage(nullptr);
}

void CProgressScreen::Build() {
    CWidgetScreen::Build();
    // Layout repeats this test and the one for the text, so the widgets it places are the ones
    // added here.
    if (m_pImage) {
        m_imageWidget.SetID(0);
        m_imageWidget.SetColor(m_imageBackgroundColor, kWhite, kOrange);
        m_imageWidget.SetImage(m_pImage);
        m_root.AddChild(&m_imageWidget, 0);
    }
    if (m_text.GetLength() > 0) {
        m_textWidget.SetID(0);
        m_textWidget.SetAlignment(ALIGN_HCENTER);
        m_textWidget.SetColor(kBlack, kWhite, kOrange);
        m_textWidget.SetTransparent(0);
        m_textWidget.SetFont(ScreenFont());
        m_textWidget.SetText(m_text.GetBuffer());
        m_root.AddChild(&m_textWidget, 0);
    }
    m_progressWidget.SetID(0);
    m_progressWidget.SetAlignment(ALIGN_HCENTER);
    m_progressWidget.SetColor(kBlack, kOrange, kDarkOrange);
    m_progressWidget.SetShadeColor(kShade);
    m_progressWidget.SetTransparent(0);
    m_root.AddChild(&m_progressWidget, 0);
}

void CProgressScreen::Layout() {
    CWidgetScreen::Layout();
    const CRectangle R = m_root.GetRect();
    int y = 0;
    if (m_pImage) {
        m_imageWidget.SetRect(R);
        // A first pass over the full area measures the content; the rectangle set afterwards has
        // exactly that size. The text and the bar below use the same two passes.
        m_imageWidget.HandleLayout();
        const int cw = m_imageWidget.GetContentWidth();
        const int ch = m_imageWidget.GetContentHeight();
        m_imageWidget.SetRect(CRectangle(S16((R.width - cw) >> 1), S16((R.height - ch) >> 1), S16(cw), S16(ch)));
        // Bottom edge of the centred image plus a gap of 5: with height 480 and image height 200
        // the image spans 140 to 340 and y is 345. Without an image y is 365.
        y = ((ch + R.height) >> 1) + 5;
    } else {
        y = R.height * 3 / 4 + 5;
    }
    if (m_text.GetLength() > 0) {
        m_textWidget.SetRect(R);
        m_textWidget.HandleLayout();
        const int h = m_textWidget.GetContentHeight();
        m_textWidget.SetRect(CRectangle(R.x, S16(R.y + y), R.width, S16(h)));
        // The bar moves down only if there is a text; one 20 high takes y from 345 to 370.
        y += h + 5;
    }
    m_progressWidget.SetWidth(2 * CSliderWidget::GetStandardSliderWidth());
    // Width and length are set before HandleLayout, so that the measured height takes them into
    // account. A root 640 wide gives a length of 480.
    m_progressWidget.SetLength(R.width * 3 / 4);
    m_progressWidget.SetRect(R);
    m_progressWidget.HandleLayout();
    m_progressWidget.SetRect(CRectangle(R.x, S16(R.y + y), R.width, S16(m_progressWidget.GetContentHeight())));
}

int CProgressScreen::HandleUpdate(int elapsedMs) {
    CSoftkeyScreen::HandleUpdate(elapsedMs);
    // The widget is touched only when the value differs, and m_percentChanged records that it did.
    if (m_percent != m_progressWidget.GetPercent()) {
        m_progressWidget.SetPercent(m_percent);
        m_percentChanged = 1;
    }
    // Reaching 100 does not replace an interrupt already set, so a back press made earlier keeps
    // its negative result.
    if (m_percent >= 100 && m_interrupt == INTERRUPT_NONE) m_interrupt = INTERRUPT_POSITIVE;
    return 1;
}

int CProgressScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (id == EVENT_WIDGET_BACK) {
        SetInterrupt(INTERRUPT_NEGATIVE);
        return 1;
    }
    return CSoftkeyScreen::HandleEvent(id, param1, param2);
}

// --- CResLoadScreen ---

CResLoadScreen::CResLoadScreen() {}

CResLoadScreen::~CResLoadScreen() {}

// Links the bank at once, but loading is driven only from HandleUpdate after the delay. Call it
// before the first update, which relies on m_pBank once loading has started.
void CResLoadScreen::SetResInfo(CResBank* bank, int keySetId, int delayMs) {
    m_pBank = bank;
    CResBankLink::Create(bank, keySetId);
    m_delayMs = delayMs;
}

int CResLoadScreen::Start() {
    const int result = CSoftkeyScreen::Start();
    // The bar stays hidden through the delay; StartLoading shows it.
    m_progressWidget.SetVisible(0);
    return result;
}

void CResLoadScreen::Stop() { CSoftkeyScreen::Stop(); }

void CResLoadScreen::StartLoading() {
    m_started = 1;
    m_progressWidget.SetVisible(1);
}

int CResLoadScreen::HandleUpdate(int elapsedMs) {
    // Runs before the new percentage is fetched, so the bar and the end at 100 follow one update
    // later. With a delay of 500 ms and steps of 100 ms, update 5 starts loading, update 6 first
    // drives the link, and if that reaches 100, update 7 sets the interrupt.
    CProgressScreen::HandleUpdate(elapsedMs);
    if (!m_started) {
        m_elapsedMs += elapsedMs;
        if (m_elapsedMs >= m_delayMs) StartLoading();
        return 1;
    }
    CResBankLink::HandleUpdate(m_pBank, elapsedMs);
    if (CResBankLink::GetState(m_pBank) == CResBankLink::kStateFailed) {
        m_done = 1;
        // A failed load counts as 100 percent too, so the next update ends the screen instead of
        // waiting for progress that will not come.
        m_percent = 100;
    } else {
        m_percent = CResBankLink::GetProgressPercent(m_pBank);
    }
    return 1;
}

int CResLoadScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (id == EVENT_UI_SELECT) {
        // Select skips the rest of the delay. Once loading runs it has no effect, but it is still
        // consumed.
        if (!m_started) StartLoading();
        return 1;
    }
    return CProgressScreen::HandleEvent(id, param1, param2);
}

// --- CTextEditScreen ---

CTextEditScreen::CTextEditScreen() {}

// The widgets were added to m_page, not to the root, so they are detached from there before they
// are destroyed.
CTextEditScreen::~CTextEditScreen() {
    m_page.RemoveChild(&m_editWidget);
    m_page.RemoveChild(&m_promptWidget);
}

void CTextEditScreen::SetEdit(eTextEditWidgetInputMode mode, int maxChars) {
    m_inputMode = mode;
    m_maxChars = maxChars;
}

void CTextEditScreen::SetInitialValue(int value) {
    std::snprintf(m_initialValue, sizeof m_initialValue, "%i", value);
}

void CTextEditScreen::SetInitialValue(const char* value) {
    m_initialValue[0] = 0;
    if (!value) return;
    std::strncpy(m_initialValue, value, kInitialValueSize - 1);
    // strncpy writes no terminator when the value fills the space, so the last byte is set by
    // hand. Longer values are cut to kInitialValueSize - 1 characters, and null leaves the field
    // empty.
    m_initialValue[kInitialValueSize - 1] = 0;
}

// Null becomes an empty prompt, for which Build adds no prompt widget.
void CTextEditScreen::SetText(const char* prompt) { m_prompt = prompt ? prompt : ""; }

void CTextEditScreen::SetText(int stringId) { CUtility::GetString(m_prompt, stringId); }

void CTextEditScreen::Build() {
    CWidgetScreen::Build();
    CGraphicFont* font = ScreenFont();
    if (m_prompt.GetLength() > 0) {
        m_promptWidget.SetID(0);
        m_promptWidget.SetAlignment(ALIGN_HCENTER);
        m_promptWidget.SetColor(kBlack, kWhite, kOrange);
        m_promptWidget.SetTransparent(Transparent());
        m_promptWidget.SetFont(font);
        m_promptWidget.SetText(m_prompt.GetBuffer());
        // Added before the edit widget, so the prompt comes first on the page.
        m_page.Add(&m_promptWidget);
    }
    m_editWidget.SetID(0);
    m_editWidget.SetAlignment(ALIGN_HCENTER);
    m_editWidget.SetColor(kBlack, kWhite, kOrange);
    m_editWidget.SetShadeColor(kShade);
    m_editWidget.SetFocusable(1);
    m_editWidget.SetSelectable(1);
    m_editWidget.SetInputMode(m_inputMode);
    m_editWidget.SetMaxChars(m_maxChars);
    m_editWidget.SetCaseMode(1, 1);
    m_editWidget.SetFont(font);
    // The initial value is read here, so calling SetInitialValue later does not change a page
    // already built.
    m_editWidget.SetText(m_initialValue);
    m_page.Add(&m_editWidget);
}

int CTextEditScreen::Start() {
    CSoftkeyScreen::Start();
    return 0;
}

void CTextEditScreen::Stop() { CSoftkeyScreen::Stop(); }

void CTextEditScreen::Activate() {
    CWidgetScreen::Activate();
    // The edit widget reads the raw key presses.
    CUtility::UnregisterUIKeys();
}

void CTextEditScreen::Deactivate() { CUtility::UnregisterUISoftkeys(); }
