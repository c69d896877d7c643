#include "game/CStandInMenu.h"

#include "platform/core/CApplet.h"
#include "ui/CMenuScreen.h"
#include "ui/CTextScreen.h"
#include "ui/CUtility.h"
#include "ui/UIEvents.h"

const int CStandInMenu::kItemStrings[kItemCount] = {0x21FF0008, 0x21FF0009, 0x21FF000A};

namespace {

// The menu sits in the middle of the screen, a quarter of the width in from
// each side, so that the picture shows around it.
const int kMenuInsetDivisor = 4;
const int kVerticalInset = 24;

int LogicalWidth() { return CApplet::m_pThis ? CApplet::m_pThis->GetWidth() : 0; }

}  // namespace

CStandInMenu::~CStandInMenu() { ClearStates(); }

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
        if (m_lastChoice == kHuntItem)
            m_huntRequested = true;
        else
            ChangeState(STATE_CHOICE, TRANSITION_PUSH);
    } else if (stateId == STATE_CHOICE) {
        ChangeState(0, TRANSITION_POP);
    }
    // The menu is the bottom of the stand-in: back there has nowhere to go.
    node->ClearInterrupt();
}

bool CStandInMenu::TakeHuntRequest() {
    const bool requested = m_huntRequested;
    m_huntRequested = false;
    return requested;
}

void CStandInMenu::Open() {
    Start();
    ChangeState(STATE_MENU, TRANSITION_PUSH);
    Activate();
}

void CStandInMenu::Render(ICGraphics2d& g) {
    // The test screen below is drawn anew every frame, so the screens repaint
    // all of themselves over it.
    HandleEvent(EVENT_REFRESH, 0, 0);
    // The glyph images carry alpha; a node's own RenderBegin would set this.
    g.Enable(ICGraphics2d::ConfigStateBasedOnSrcFormat);
    HandleRender();
}
