/*
 * Shows a background and a progress bar while a resource bank loads, then ends with a positive
 * interrupt. SetResInfo supplies the bank and the minimum wait; HandleUpdate lets that time pass,
 * then drives the bank and hands its percentage to the bar. At 100 the screen closes by itself or,
 * with tap to continue, shows the continue text and leaves the closing to HandleEvent.
 */
#include "game/frontend/CRK_LoadingScreen.h"

#include "game/CRK_MenuTools.h"
#include "game/CResBank.h"
#include "game/frontend/CRK_FrontendUtil.h"

#include "graphics/render2d/CGraphicFont.h"
#include "platform/android/KavLog.h"
#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "ui/CUtility.h"
#include "ui/UIEvents.h"

// --- CRK_LoadingBarWidget ---

CRK_LoadingBarWidget::CRK_LoadingBarWidget() : CUIWidget(kClassId) { setState(STATE_LOADING); }

void CRK_LoadingBarWidget::setState(int state) {
    m_state = state;
    CUtility::GetString(m_text, state == STATE_CONTINUE ? kContinueText : kLoadingText);
    m_textLength = m_text.GetLength();
    // Only the continue text blinks; for the other, OnUpdate returns 0 at once.
    m_blink = state == STATE_CONTINUE ? 1 : 0;
    m_blinkClock = 0;
    OnSetDirty();
}

void CRK_LoadingBarWidget::setProgress(int percent) {
    m_progress = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    OnSetDirty();
}

void CRK_LoadingBarWidget::Layout() {
    m_contentWidth = m_rect.width;
    m_contentHeight = m_rect.height;
}

void CRK_LoadingBarWidget::Paint() {
    const int bottom = BAR_Y_POS + BAR_HEIGHT;
    CRK_MenuTools::FillColor(BAR_X_POS, BAR_Y_POS, BAR_X_POS + BAR_WIDTH, bottom, COLOR_1);
    // Painted over the full-length bar. Multiplying before dividing keeps the small steps: 5
    // percent of a width of 300 is 15, while 5 / 100 first would give 0.
    CRK_MenuTools::FillColor(BAR_X_POS, BAR_Y_POS, BAR_X_POS + m_progress * BAR_WIDTH / 100, bottom, COLOR_2);
    if (!isTextShown() || m_textLength == 0) return;
    if (const CGraphicFont* font = CRK_FrontendUtil::GetFont(kFont))
        font->PaintText(m_text.GetBuffer(), m_textLength, TEXT_X_POS, TEXT_Y_POS, -1, -1);
}

int CRK_LoadingBarWidget::OnUpdate(int ms) {
    if (!m_blink) return 0;
    // A full cycle lasts about twice the period: with a period of 500, 490 + 20 passes it and the
    // clock restarts at -500.
    m_blinkClock += ms;
    // Hidden from 0 to the period, shown from minus the period to 0.
    if (m_blinkClock > BLINK_PERIOD) m_blinkClock = -BLINK_PERIOD;
    OnSetDirty();
    return 1;
}

// --- CRK_LoadingScreen ---

CRK_LoadingScreen::CRK_LoadingScreen(bool tapToContinue) : m_tapToContinue(tapToContinue) {
    m_classId = kClassId;
    if (CApplet::m_pCore) CApplet::m_pCore->SetTickRate(kTickRate);
    int w = 0, h = 0;
    CRK_FrontendUtil::GetScreenSize(w, h);
    m_width = static_cast<int16_t>(w);
    m_height = static_cast<int16_t>(h);
    m_placement = PLACE_NO_FRAME_MARGIN;
    m_pBackground = CRK_FrontendUtil::CreateImage(kBackgroundImage, true);
}

CRK_LoadingScreen::~CRK_LoadingScreen() { CRK_FrontendUtil::ReleaseImage(kBackgroundImage, m_pBackground); }

void CRK_LoadingScreen::SetResInfo(CResBank* bank, uint32_t bankId, int minimumMs) {
    m_pBank = bank;
    m_bankId = bankId;
    // With id 0 nothing is created here, but a bank that was passed is still driven by
    // HandleUpdate.
    if (bank && bankId != 0) bank->Create(bankId);
    m_minimumMs = minimumMs;
}

void CRK_LoadingScreen::Build() {
    m_pBar = own(new CRK_LoadingBarWidget());
    if (m_pBar) {
        m_pBar->SetInteractable(0);
        setLayoutWidget(m_pBar, LAYOUT_BODY);
    }
    CRK_WidgetScreen::Build();
}

void CRK_LoadingScreen::paintBackground(int, int, int, int) { CRK_MenuTools::DrawImageAt(m_pBackground, 0, 0); }

int CRK_LoadingScreen::HandleUpdate(int elapsedMs) {
    CRK_WidgetScreen::HandleUpdate(elapsedMs);
    if (m_loadState == LOAD_WAITING) {
        m_clock += elapsedMs;
        // The bank is not driven before the minimum time is over; once it is, loading starts
        // within this same update.
        if (m_clock >= m_minimumMs) m_loadState = LOAD_LOADING;
    }
    if (m_loadState != LOAD_LOADING) return 0;
    // Stays at 100 without a bank or after a failure, so neither keeps the screen from ending.
    int progress = 100;
    if (m_pBank) {
        m_pBank->HandleUpdate(elapsedMs);
        if (m_pBank->GetState() == CResBank::RESBANK_STATE_FAILED) {
            // The game goes on without what the bank could not load.
            if (!m_failed)
                KavLog_Print(KAVLOG_ERROR, "loading: bank 0x%08X failed after %u of %u resources; going on without it",
                             m_bankId, m_pBank->GetIdx(), m_pBank->GetCount());
            // Limits the log to one line, as later updates can find the bank in the failed state
            // again.
            m_failed = 1;
        } else {
            progress = m_pBank->GetProgressPercent();
        }
    }
    if (m_pBar) m_pBar->setProgress(progress);
    // An interrupt already set is left alone, so further updates at 100 do not set it again.
    if (progress >= 100 && GetInterrupt() == INTERRUPT_NONE) {
        if (m_tapToContinue) {
            // Leaving the loading state also stops the bank updates, through the early return
            // above.
            m_loadState = LOAD_WAITING_FOR_TAP;
            if (m_pBar) m_pBar->setState(CRK_LoadingBarWidget::STATE_CONTINUE);
        } else {
            SetInterrupt(INTERRUPT_POSITIVE);
        }
    }
    return 0;
}

int CRK_LoadingScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (m_loadState == LOAD_WAITING_FOR_TAP &&
        (id == EVENT_UI_SELECT || id == EVENT_TOUCH_DOWN || id == EVENT_POINTER_PRESSED)) {
        // Reached only once loading is done; earlier taps go to the base class and cannot cut it
        // short.
        SetInterrupt(INTERRUPT_POSITIVE);
        return 1;
    }
    return CRK_WidgetScreen::HandleEvent(id, param1, param2);
}
