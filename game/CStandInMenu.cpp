#include "game/CStandInMenu.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/core/CHandleFactory.h"
#include "ui/CFontMgr.h"
#include "ui/CMenuScreen.h"
#include "ui/CTextScreen.h"
#include "ui/CUtility.h"
#include "ui/UIEvents.h"

const int CStandInMenu::kItemStrings[kItemCount] = {0x21FF0008, 0x21FF0009, 0x21FF000A};
CStandInMenu* CStandInMenu::sm_pInstance = nullptr;

namespace {

// The menu sits in the middle of the screen, a quarter of the width in from
// each side, so that the picture shows around it.
const int kMenuInsetDivisor = 4;
const int kVerticalInset = 24;

// Everything a screen reacts to: the UI actions, the widget answers, touches,
// keys and the broadcast system events.
const uint32_t kForwardedEvents[] = {
    EVENT_UI_UP,           EVENT_UI_DOWN,         EVENT_UI_LEFT,          EVENT_UI_RIGHT,
    EVENT_UI_SELECT,       EVENT_UI_BACK,         EVENT_UI_SOFTKEY_LEFT,  EVENT_UI_SOFTKEY_RIGHT,
    EVENT_WIDGET_ACTIVATED, EVENT_WIDGET_BACK,    EVENT_WIDGET_OTHER,     EVENT_POINTER_PRESSED,
    EVENT_POINTER_DRAGGED, EVENT_POINTER_RELEASED, EVENT_KEY_PRESSED,     EVENT_KEY_RELEASED,
    EVENT_FOCUS_LOST,      EVENT_FOCUS_GAINED,    0,
};

int LogicalWidth() { return CApplet::m_pThis ? CApplet::m_pThis->GetWidth() : 0; }

}  // namespace

CStandInMenu::CStandInMenu() {
    m_pListener = new CEventListener(CHandleFactory::GetNameHandle("StandInMenu"), this,
                                     &CStandInMenu::HandleListenerEvent, CEventListener::DefaultPriority);
    if (m_pListener) m_pListener->Register(kForwardedEvents, CEventListener::DefaultPriority);
}

CStandInMenu::~CStandInMenu() {
    delete m_pListener;  // unregisters itself
    ClearStates();
}

unsigned char CStandInMenu::HandleListenerEvent(CEvent* event, CEventListener* listener) {
    if (!event || !listener || !listener->m_pContext) return 0;
    CStandInMenu* self = static_cast<CStandInMenu*>(listener->m_pContext);
    return self->HandleEvent(event->m_eventId, CMessage::GetEventParameter(event, 0),
                             CMessage::GetEventParameter(event, 1)) != 0;
}

int CStandInMenu::OnCreateState(CNode** out, int stateId) {
    const int inset = LogicalWidth() / kMenuInsetDivisor;
    if (stateId == STATE_MENU) {
        CMenuScreen* menu = new CMenuScreen();
        if (!menu) return 1;
        menu->SetSoftkeys(kOkString, kBackString, 0, 0);
        menu->m_titleId = kTitleString;
        menu->m_horizontalInset = inset;
        menu->m_verticalInset = kVerticalInset;
        menu->SetMenu(kItemStrings, kItemCount);
        *out = menu;
        return 0;
    }
    if (stateId == STATE_CHOICE) {
        CTextScreen* screen = new CTextScreen();
        if (!screen) return 1;
        screen->SetSoftkeys(0, kBackString, 0, 0);
        screen->m_horizontalInset = inset;
        screen->m_verticalInset = kVerticalInset;
        screen->m_flags = CWidgetScreen::FLAG_CENTRED_TEXT | CWidgetScreen::FLAG_PAGE_CENTRED;
        CStrWChar text;
        CUtility::GetString(text, kChosenString);
        text.Concatenate(" ");
        if (m_lastChoice >= 0 && m_lastChoice < kItemCount) CUtility::AppendString(text, kItemStrings[m_lastChoice]);
        screen->SetText(text.GetBuffer());
        *out = screen;
        return 0;
    }
    return 1;
}

void CStandInMenu::OnStateInterrupt(int stateId, CNode* node) {
    const int interrupt = node->GetInterrupt();
    if (stateId == STATE_MENU && interrupt == INTERRUPT_POSITIVE) {
        m_lastChoice = static_cast<CMenuScreen*>(node)->GetChoice();
        ChangeState(STATE_CHOICE, TRANSITION_PUSH);
    } else if (stateId == STATE_CHOICE) {
        ChangeState(0, TRANSITION_POP);
    }
    // The menu is the bottom of the stand-in: back there has nowhere to go.
    node->ClearInterrupt();
}

void CStandInMenu::Update(int elapsedMs) {
    if (!sm_pInstance) {
        if (!CApplet::m_pApp || !CApplet::m_pApp->m_pResourceManager) return;
        sm_pInstance = new CStandInMenu();
        if (!sm_pInstance) return;
        sm_pInstance->Start();
        sm_pInstance->ChangeState(STATE_MENU, TRANSITION_PUSH);
        sm_pInstance->Activate();
    }
    sm_pInstance->HandleUpdate(elapsedMs);
}

void CStandInMenu::Render(ICGraphics2d& g) {
    if (!sm_pInstance) return;
    // The test screen below is drawn anew every frame, so the screens repaint
    // all of themselves over it.
    sm_pInstance->HandleEvent(EVENT_REFRESH, 0, 0);
    // The glyph images carry alpha; a node's own RenderBegin would set this.
    g.Enable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
    sm_pInstance->HandleRender();
}

void CStandInMenu::Free() {
    delete sm_pInstance;
    sm_pInstance = nullptr;
    // The stand-in's menu and test screen are the font manager's only users; its
    // fonts go back to the resource manager while it exists.
    if (CSingleton* fonts = CSingleton::GetFromSingletonTable(SINGLETON_FONT_MGR)) delete static_cast<CFontMgr*>(fonts);
}
