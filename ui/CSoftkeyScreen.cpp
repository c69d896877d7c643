/*
 * Loads the two softkey resources, builds a root container with the softkey bar in it, and turns
 * the widgets' answers into an interrupt. Start runs CreateResources, Build and Layout in that
 * order, since Build hands the loaded pointers to the bar and Layout sizes the bar by its content.
 * Events, updates and drawing then pass through m_root, while activated and back events end in
 * SetInterrupt for the owner to read. Activate and Deactivate add and remove the softkey mappings,
 * and each RenderBegin publishes the display program through a singleton.
 */
#include "ui/CSoftkeyScreen.h"

#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CGraphicFont.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"
#include "ui/CFontMgr.h"
#include "ui/CUtility.h"
#include "ui/UIEvents.h"
#include "ui/widgets/SurfaceDrawing.h"

namespace {

const uint32_t kBackground = 0xFF000000;
const uint32_t kForeground = 0xFFFFFFFF;
const uint32_t kHighlight = 0xFFFF9600;

CResourceManager* Manager() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

// Loads one side: its image or its text, and whether the resource is now held.
unsigned char LoadSide(int id, unsigned char isImage, ICRenderSurface*& image, const char*& text) {
    // Cleared first, so each early return leaves both outputs null.
    image = nullptr;
    text = nullptr;
    CResourceManager* manager = Manager();
    if (id == 0 || !manager) return 0;
    CResource* resource = nullptr;
    if (!manager->CreateResource(static_cast<unsigned>(id), &resource) || !resource) return 0;
    // The flag alone decides how the data is cast, so it must match the kind of resource the id
    // names.
    if (isImage) {
        image = static_cast<ICRenderSurface*>(resource->GetData());
    } else if (const CStrWChar* s = static_cast<const CStrWChar*>(resource->GetData())) {
        // Points into the resource's own string, so it is good only while the resource is held.
        text = s->GetBuffer();
    }
    // Counts as held even when GetData gave null, so that the release still matches the creation.
    return 1;
}

}  // namespace

CWidgetG2dDisplayProgramInfo* CWidgetG2dDisplayProgramInfo::GetInstance() {
    if (CSingleton* s = CSingleton::GetFromSingletonTable(SINGLETON_WIDGET_DISPLAY_PROGRAM_INFO))
        return static_cast<CWidgetG2dDisplayProgramInfo*>(s);
    if (!CApplet::m_pApp || !CApplet::m_pApp->m_pSingletonTable) return nullptr;
    return new CWidgetG2dDisplayProgramInfo();
}

CSoftkeyScreen::CSoftkeyScreen() {}

CSoftkeyScreen::~CSoftkeyScreen() {
    // The bar leaves the root before either goes.
    m_root.RemoveChild(&m_softkeyBar);
}

// Stores the ids without loading anything. ReleaseResources releases by these same ids, so
// changing them while resources are held would release the wrong ones.
void CSoftkeyScreen::SetSoftkeys(int leftId, int rightId, unsigned char leftIsImage, unsigned char rightIsImage) {
    m_leftSoftkeyId = leftId;
    m_rightSoftkeyId = rightId;
    m_leftIsImage = leftIsImage;
    m_rightIsImage = rightIsImage;
}

int CSoftkeyScreen::Start() {
    CreateResources();
    Build();
    Layout();
    return 0;
}

void CSoftkeyScreen::Stop() { ReleaseResources(); }

void CSoftkeyScreen::CreateResources() {
    m_leftHeld = LoadSide(m_leftSoftkeyId, m_leftIsImage, m_pLeftImage, m_pLeftText);
    m_rightHeld = LoadSide(m_rightSoftkeyId, m_rightIsImage, m_pRightImage, m_pRightText);
}

void CSoftkeyScreen::ReleaseResources() {
    CResourceManager* manager = Manager();
    if (manager && m_leftHeld) manager->ReleaseResource(static_cast<unsigned>(m_leftSoftkeyId));
    if (manager && m_rightHeld) manager->ReleaseResource(static_cast<unsigned>(m_rightSoftkeyId));
    // Clearing the flags makes a second call release nothing. The bar is emptied below because its
    // images and texts came from the released resources.
    m_leftHeld = m_rightHeld = 0;
    m_pLeftImage = m_pRightImage = nullptr;
    m_pLeftText = m_pRightText = nullptr;
    m_softkeyBar.SetLeftImage(nullptr);
    m_softkeyBar.SetLeftText(nullptr);
    m_softkeyBar.SetRightImage(nullptr);
    m_softkeyBar.SetRightText(nullptr);
}

void CSoftkeyScreen::Build() {
    m_root.SetID(0);
    m_root.SetColor(kBackground, kForeground, kHighlight);
    m_root.SetFocusable(1);
    m_root.SetSelectable(1);

    // With no core to ask, the platform is taken to show softkeys.
    const bool platformSoftkeys = !CApplet::m_pCore || CApplet::m_pCore->m_bSoftkeyBarShown;
    if (platformSoftkeys && (m_leftSoftkeyId != 0 || m_rightSoftkeyId != 0)) {
        m_softkeyBar.SetID(0);
        m_softkeyBar.SetColor(kBackground, kForeground, kHighlight);
        m_softkeyBar.SetTransparent(1);
        // Mended: the bar used to be focusable, so the root gave it the focus on
        // every softkey tap; the bar takes no actions, and the screen then ignored
        // its keys. Its taps need no focus.
        m_softkeyBar.SetFocusable(0);
        CFontMgr* fonts = CFontMgr::GetInstance();
        CGraphicFont* font = fonts ? fonts->GetFont(kScreenFont) : nullptr;
        if (m_leftIsImage) {
            m_softkeyBar.SetLeftImage(m_pLeftImage);
        } else if (m_pLeftText) {
            m_softkeyBar.SetLeftText(m_pLeftText);
            m_softkeyBar.SetLeftFont(font);
        }
        if (m_rightIsImage) {
            m_softkeyBar.SetRightImage(m_pRightImage);
        } else if (m_pRightText) {
            m_softkeyBar.SetRightText(m_pRightText);
            m_softkeyBar.SetRightFont(font);
        }
    }
    // The bar joins the root even when it was given no content, at a position that keeps it last.
    m_root.AddChild(&m_softkeyBar, kSoftkeyBarPosition);
    m_root.SetFocus(1);
    m_root.SetSelection(1);
}

void CSoftkeyScreen::Layout() {
    int W = 0, H = 0;
    widgetdraw::TargetSize(W, H);
    const CRectangle screen(0, 0, static_cast<int16_t>(W), static_cast<int16_t>(H));
    m_root.SetRect(screen);
    // The bar is first laid out over the whole target to learn its content size; its final
    // rectangle is then cut from that.
    m_softkeyBar.SetRect(screen);
    m_softkeyBar.HandleLayout();
    int left = ICCore::SOFTKEY_POSITION_3;
    int right = ICCore::SOFTKEY_POSITION_4;
    if (CApplet::m_pCore) {
        left = CApplet::m_pCore->GetSoftkeyPosition(KEYCODE_SOFTKEY1);
        right = CApplet::m_pCore->GetSoftkeyPosition(KEYCODE_SOFTKEY2);
    }
    m_softkeyBar.SetLeftPosition(static_cast<eSoftkeyPosition>(left));
    m_softkeyBar.SetRightPosition(static_cast<eSoftkeyPosition>(right));
    CRectangle bar;
    // Pairs 3/4 and 2/1 give a strip of full width and content height, pairs 4/2 and 1/3 one of
    // full height and content width. For 4/2 with W 320 and a content width of 40, the bar starts
    // at x 280 and is 40 wide. Any other pair leaves the default rectangle.
    if ((left == 3 && right == 4) || (left == 2 && right == 1))
        bar = CRectangle(0, 0, static_cast<int16_t>(W), static_cast<int16_t>(m_softkeyBar.GetContentHeight()));
    else if (left == 4 && right == 2)
        bar = CRectangle(static_cast<int16_t>(W - m_softkeyBar.GetContentWidth()), 0,
                         static_cast<int16_t>(m_softkeyBar.GetContentWidth()), static_cast<int16_t>(H));
    else if (left == 1 && right == 3)
        bar = CRectangle(0, 0, static_cast<int16_t>(m_softkeyBar.GetContentWidth()), static_cast<int16_t>(H));
    m_softkeyBar.SetRect(bar);
}

void CSoftkeyScreen::Activate() {
    m_active = 1;
    m_softkeyBar.SetVisible(1);
    CUtility::RegisterUISoftkeys();
}

void CSoftkeyScreen::Deactivate() {
    m_active = 0;
    m_softkeyBar.SetVisible(0);
    CUtility::UnregisterUISoftkeys();
}

int CSoftkeyScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    switch (id) {
    // SetInterrupt keeps the first reason, so a back event that follows an activation before the
    // interrupt is cleared changes nothing.
    case EVENT_WIDGET_ACTIVATED: SetInterrupt(INTERRUPT_POSITIVE); return 1;
    case EVENT_WIDGET_BACK: SetInterrupt(INTERRUPT_NEGATIVE); return 1;
    case EVENT_RENDER_SURFACE_CHANGED: Layout(); return 1;
    case EVENT_WIDGET_OTHER: return 0;
    default: return m_root.HandleEvent(id, param1, param2);
    }
}

int CSoftkeyScreen::HandleUpdate(int elapsedMs) { return m_root.HandleUpdate(elapsedMs); }

int CSoftkeyScreen::HandleRender() {
    // With m_selfRender at zero the screen draws without opening or closing a frame itself.
    if (m_selfRender) RenderBegin();
    const int drawn = m_root.HandleRender();
    if (m_selfRender) RenderEnd();
    return drawn;
}

void CSoftkeyScreen::SyncExternalSystemsWithRenderBegin() {
    if (CWidgetG2dDisplayProgramInfo* info = CWidgetG2dDisplayProgramInfo::GetInstance()) {
        // Written even when null, so a screen without a program does not leave the previous
        // screen's pointer published.
        info->m_pProgram = m_pDisplayProgram;
        info->m_bCommandMode = m_displayProgramMode == 3;
    }
}
