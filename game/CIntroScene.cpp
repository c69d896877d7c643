/*
 * Leads from the start of the program through logo, splash and loading, with a language and a
 * sound question in front when the language has to be asked for. CIntroScene makes one node per
 * state and moves on when that node raises a positive interrupt; any other interrupt ends the
 * whole intro as negative. CImageScreen is the timed picture used for the splash. The scene's own
 * interrupt reports the end.
 */
#include "game/CIntroScene.h"

#include "game/CGameData.h"
#include "game/COptionsMgr.h"
#include "game/CSaveGameMgr.h"
#include "game/CRK_MenuTools.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/frontend/CRK_LoadingScreen.h"

#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/resource/CResourceManager.h"
#include "ui/CKavLogoScreen.h"
#include "ui/CMenuScreen.h"
#include "ui/CTextScreen.h"
#include "ui/UIEvents.h"

#include <GLES/gl.h>

// The menu shows these rows in this order, and the answer is looked up in the same table, so both
// stay in step if the rows change.
const int CIntroScene::kTableMenuConfirmation[2] = {kNoText, kYesText};

namespace {

CResourceManager* Manager() { return CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr; }

}  // namespace

// --- CImageScreen ---

CImageScreen::CImageScreen() { m_classId = kClassId; }

CImageScreen::~CImageScreen() { CRK_FrontendUtil::ReleaseImage(static_cast<uint32_t>(m_imageId), m_pImage); }

// Has to be called before CreateResources, which reads the image id. The id is used again for the
// release, so it must not change while an image is held.
void CImageScreen::SetInfo(uint32_t backgroundColor, int imageId, int timeMs) {
    m_backgroundColor = backgroundColor;
    m_imageId = imageId;
    m_displayMs = timeMs;
}

// An id of 0 means no picture, and an existing one is not made again. The filter is set back here
// because the picture is made only now, some time after the scene chose GL_LINEAR.
void CImageScreen::CreateResources() {
    CRK_WidgetScreen::CreateResources();
    // Made with whatever filter the owner chose; every later image is nearest.
    if (m_imageId != 0 && !m_pImage) m_pImage = CRK_FrontendUtil::CreateImage(static_cast<uint32_t>(m_imageId), false);
    CRenderSurface_OGLES_Texture::magFilter = GL_NEAREST;
}

void CImageScreen::ReleaseResources() {
    CRK_WidgetScreen::ReleaseResources();
    CRK_FrontendUtil::ReleaseImage(static_cast<uint32_t>(m_imageId), m_pImage);
}

void CImageScreen::paintBackground(int, int, int, int) {
    int W = 0, H = 0;
    CRK_FrontendUtil::GetTargetSize(W, H);
    // The colour shows wherever the image does not cover the screen.
    CRK_MenuTools::FillColor(0, 0, W, H, m_backgroundColor);
    CRK_MenuTools::DrawImageAt(m_pImage, 0, 0);
}

int CImageScreen::HandleUpdate(int elapsedMs) {
    CRK_WidgetScreen::HandleUpdate(elapsedMs);
    // A negative m_elapsed means the clock has not started: the first update only sets it to 0, so
    // time spent before the picture appeared does not count. With a display time of 1000 and steps
    // of 400, the updates give 0, 400, 800 and 1200, and the fourth raises the interrupt.
    if (m_elapsed < 0) {
        m_elapsed = 0;
    } else {
        m_elapsed += elapsedMs;
        if (m_elapsed >= m_displayMs) SetInterrupt(INTERRUPT_POSITIVE);
    }
    return 1;
}

// A press or selection skips the rest of the display time, with the same result as letting it run
// out. Back is negative, which the scene takes as the end of the intro.
int CImageScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    switch (id) {
    case EVENT_WIDGET_ACTIVATED:
    case EVENT_UI_SELECT:
    case EVENT_RENDER_SURFACE_CHANGED:
    case EVENT_TOUCH_DOWN:
    case EVENT_POINTER_PRESSED: SetInterrupt(INTERRUPT_POSITIVE); return 1;
    case EVENT_WIDGET_BACK: SetInterrupt(INTERRUPT_NEGATIVE); return 1;
    default: return CRK_WidgetScreen::HandleEvent(id, param1, param2);
    }
}

// --- CIntroScene ---

CIntroScene::CIntroScene() { m_classId = kClassId; }

CIntroScene::~CIntroScene() {}

int CIntroScene::Start() {
    CStateMachineNode::Start();
    const CResourceManager* manager = Manager();
    // Without a core the language counts as detected. The question appears only if the core cannot
    // detect it and there are at least two locales to choose from; the sound question follows only
    // from there, so otherwise both are skipped.
    const bool detects = !CApplet::m_pCore || CApplet::m_pCore->CanDetectLanguage();
    if (detects || !manager || manager->GetLocaleCount() < 2)
        ChangeState(STATE_LOGO, TRANSITION_REPLACE);
    else
        ChangeState(STATE_LANGUAGE, TRANSITION_PUSH);
    return 0;
}

int CIntroScene::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    // Swallowed before the base class sees it, so this event does not reach the current state
    // through the scene.
    if (id == EVENT_UI_BACK) return 1;
    return CStateMachineNode::HandleEvent(id, param1, param2);
}

int CIntroScene::OnCreateState(CNode** out, int stateId) {
    *out = nullptr;
    switch (stateId) {
    case STATE_SOUND_QUESTION: {
        CRK_MenuScreen* menu = new CRK_MenuScreen();
        if (!menu) break;
        menu->setTitle(kSoundQuestionText, true);
        menu->setMenuItems(kTableMenuConfirmation, 2);
        menu->m_noBack = 1;
        *out = menu;
        break;
    }
    case STATE_LANGUAGE: {
        CMenuScreen* menu = new CMenuScreen();
        if (!menu) break;
        const CResourceManager* manager = Manager();
        int n = 0;
        // No locale is skipped, so a menu row equals its locale index, and OnStateInterrupt can
        // pass the choice straight to SetLocale. Locales beyond kMaxLocales are left out, which
        // keeps the writes inside the array.
        for (unsigned i = 0; manager && i < manager->GetLocaleCount() && n < kMaxLocales; ++i)
            m_localeNames[n++] = manager->GetLocaleName(i);
        menu->SetMenu(m_localeNames, n);
        menu->SetSoftkeys(kSoftkeyImage, 0, 1, 1);
        *out = menu;
        break;
    }
    case STATE_LOGO: *out = new CKavLogoScreen(); break;
    case STATE_LOADING: {
        CRK_LoadingScreen* loading = new CRK_LoadingScreen(true);
        if (!loading) break;
        const CGameData* data = CGameData::GetInstance();
        loading->SetResInfo(data ? data->m_pRootResBank : nullptr, kFirstBank, 0);
        *out = loading;
        break;
    }
    case STATE_SPLASH: {
        // The splash is drawn scaled to the screen.
        CRenderSurface_OGLES_Texture::magFilter = GL_LINEAR;
        CImageScreen* splash = new CImageScreen();
        if (!splash) {
            // Normally the splash sets the filter back when it creates its image; with no splash
            // that has to happen here.
            CRenderSurface_OGLES_Texture::magFilter = GL_NEAREST;
            break;
        }
        splash->SetInfo(kSplashColor, kSplashImage, kSplashMs);
        *out = splash;
        break;
    }
    case STATE_NOTICE: {
        CTextScreen* notice = new CTextScreen();
        if (!notice) break;
        notice->m_titleId = kNoticeTitle;
        notice->SetSoftkeys(kSoftkeyImage, 0, 1, 1);
        notice->SetText(kNoticeText);
        *out = notice;
        break;
    }
    default: break;
    }
    return 0;
}

void CIntroScene::OnStateInterrupt(int stateId, CNode* node) {
    const int interrupt = node->GetInterrupt();
    if (interrupt != INTERRUPT_POSITIVE) {
        SetInterrupt(INTERRUPT_NEGATIVE);
        return;
    }
    switch (stateId) {
    case STATE_SOUND_QUESTION: {
        const CRK_MenuScreen* menu = static_cast<const CRK_MenuScreen*>(node);
        const int choice = menu->getSelection();
        COptionsMgr* options = COptionsMgr::GetInstance();
        // Only a valid row changes the option: row 0 is No and stores 0, row 1 is Yes and stores
        // 1. The player is then given the setting read back from the options, or 0 if there are
        // none.
        if (options && choice >= 0 && choice < 2)
            options->SetSoundEnabled(kTableMenuConfirmation[choice] == kYesText ? 1 : 0);
        if (ICMediaPlayer* player = ICMediaPlayer::GetInstance())
            player->SetSoundEnabled(options ? options->GetEffects() : 0);
        ChangeState(STATE_LOGO, TRANSITION_REPLACE);
        break;
    }
    case STATE_LANGUAGE: {
        const CMenuScreen* menu = static_cast<const CMenuScreen*>(node);
        if (CResourceManager* manager = Manager()) manager->SetLocale(static_cast<unsigned>(menu->GetChoice()));
        ChangeState(STATE_SOUND_QUESTION, TRANSITION_REPLACE);
        break;
    }
    case STATE_LOGO: ChangeState(STATE_SPLASH, TRANSITION_REPLACE); break;
    case STATE_SPLASH: ChangeState(STATE_LOADING, TRANSITION_REPLACE); break;
    case STATE_LOADING: {
        // Asked only once loading is over. Without a save-game manager nothing counts as damaged,
        // and the intro ends without the notice.
        const CSaveGameMgr* save = CSaveGameMgr::GetInstance();
        if (save && save->IsDamaged())
            ChangeState(STATE_NOTICE, TRANSITION_REPLACE);
        else
            SetInterrupt(INTERRUPT_POSITIVE);
        break;
    }
    case STATE_NOTICE: SetInterrupt(INTERRUPT_POSITIVE); break;
    default: break;
    }
}
