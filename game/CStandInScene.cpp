/*
 * Runs one of two modes: the menu over the demo world, or a hunt round that takes over events,
 * updates and drawing for as long as m_pHunt is set. The menu is built on the first update and the
 * test screen on the first render that find what they need. A hunt begins when an update collects
 * the menu's request and ends when the hunt raises an interrupt; the music stops on the way in and
 * starts again on the way out.
 */
#include "game/CStandInScene.h"

#include "game/COptionsMgr.h"
#include "game/CStandInHunt.h"
#include "game/CStandInMenu.h"
#include "game/CStandInWorld.h"
#include "game/CTestScreen.h"

#include "graphics/device/ICGraphics.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/media/CMedia.h"
#include "platform/media/CMediaEvent.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"

CStandInScene::~CStandInScene() { Free(); }

int CStandInScene::Start() {
    if (CStandInWorld::Load()) m_animals.Start(CStandInWorld::GetWorld());
    StartMusic();
    return 0;
}

void CStandInScene::Stop() { Free(); }

void CStandInScene::StartMusic() {
    COptionsMgr* options = COptionsMgr::GetInstance();
    CResourceManager* resources = CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr;
    ICMediaPlayer* player = ICMediaPlayer::GetInstance();
    CResource* music = nullptr;
    // The test for an id of 0 keeps a second call from starting another loop, and the class check
    // has to pass before the data is cast to CMedia.
    if (m_musicId == 0 && options && options->GetMusic() && player && resources &&
        resources->CreateResource(kMusicLoop, &music) && music && music->GetClassId() == CResourceMedia::kClassId)
        m_musicId = player->Play(static_cast<CMedia*>(music->GetData()), CMediaEvent::FLAG_LOOP, 0);
}

void CStandInScene::StopMusic() {
    if (m_musicId != 0)
        if (ICMediaPlayer* player = ICMediaPlayer::GetInstance()) player->Stop(m_musicId);
    m_musicId = 0;
    // Released even when nothing plays, since StartMusic may have created the loop and got no
    // playing id for it.
    if (CResourceManager* resources = CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr)
        resources->ReleaseResource(kMusicLoop);
}

void CStandInScene::Free() {
    // EndHunt comes first because it activates the menu again and restarts the music: the menu
    // must still exist then, and StopMusic has to follow to silence that restart.
    EndHunt();
    delete m_pMenu;
    m_pMenu = nullptr;
    delete m_pTestScreen;
    m_pTestScreen = nullptr;
    m_animals.Free();
    CStandInWorld::Free();
    StopMusic();
}

void CStandInScene::StartHunt() {
    StopMusic();
    m_pHunt = new CStandInHunt();
    if (!m_pHunt) {
        StartMusic();
        return;
    }
    if (m_pMenu) m_pMenu->Deactivate();
    m_pHunt->Start();
    m_pHunt->Activate();
}

void CStandInScene::EndHunt() {
    if (!m_pHunt) return;
    m_pHunt->Deactivate();
    m_pHunt->Stop();
    delete m_pHunt;
    m_pHunt = nullptr;
    if (m_pMenu) m_pMenu->Activate();
    StartMusic();
}

int CStandInScene::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    if (m_pHunt) return m_pHunt->HandleEvent(id, param1, param2);
    return m_pMenu ? m_pMenu->HandleEvent(id, param1, param2) : 0;
}

int CStandInScene::HandleUpdate(int elapsedMs) {
    if (m_pHunt) {
        m_pHunt->HandleUpdate(elapsedMs);
        if (m_pHunt->GetInterrupt() != 0) EndHunt();
        return 0;
    }
    if (!m_pMenu && CApplet::m_pApp && CApplet::m_pApp->m_pResourceManager && (m_pMenu = new CStandInMenu()))
        m_pMenu->Open();
    if (m_pMenu) m_pMenu->HandleUpdate(elapsedMs);
    CStandInWorld::Update(elapsedMs);
    // The request is taken once, so one choice starts one round. The animals skip this update
    // because the hunt now owns the frame.
    if (m_pMenu && m_pMenu->TakeHuntRequest()) StartHunt();
    else m_animals.Update(elapsedMs);
    return 0;
}

int CStandInScene::HandleRender() {
    if (m_pHunt) return m_pHunt->HandleRender();
    ICGraphics* graphics = ICGraphics::GetInstance();
    ICGraphics2d* graphics2d = graphics ? ICGraphics2d::GetInstance() : nullptr;
    CResourceManager* resources = CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr;
    if (!m_pTestScreen && resources && graphics2d && (m_pTestScreen = new CTestScreen()))
        m_pTestScreen->Init(*resources);
    // The 3D world goes under the test screen, whose background is the frame's clear.
    CStandInWorld::Render(graphics ? graphics->GetTargetSurface() : nullptr);
    // This return comes before RenderBegin, so a 2D frame that was begun is also ended.
    if (!m_pTestScreen || !graphics2d || !CApplet::m_pThis) return 0;
    graphics2d->RenderBegin();
    const int width = CApplet::m_pThis->GetWidth(), height = CApplet::m_pThis->GetHeight();
    m_pTestScreen->Render(*graphics2d, width, height);
    m_animals.Render(*graphics2d, width, height);
    if (m_pMenu) m_pMenu->Render(*graphics2d);
    graphics2d->RenderEnd();
    return 1;
}
