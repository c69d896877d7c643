#include "platform/android/CMediaPlayer_Android.h"

#include "platform/CApp.h"
#include "platform/CApplet.h"

int CMediaPlayer_Android::sm_notificationPeriod = 2048;

void CMediaPlayer_Android::BufferCB() {}

ICMediaPlayer::~ICMediaPlayer() {
    if (CApplet::m_pApp && CApplet::m_pApp->m_pMediaPlayer == this) CApplet::m_pApp->m_pMediaPlayer = nullptr;
}

ICMediaPlayer* ICMediaPlayer::CreateInstance() { return new CMediaPlayer_Android(); }

ICMediaPlayer* ICMediaPlayer::GetInstance() {
    CApp* app = CApplet::m_pApp;
    if (!app) return nullptr;
    if (!app->m_pMediaPlayer) {
        CSingleton* found = CSingleton::GetFromSingletonTable(SINGLETON_MEDIA_PLAYER);
        app->m_pMediaPlayer = found ? static_cast<ICMediaPlayer*>(found) : CreateInstance();
    }
    return app->m_pMediaPlayer;
}
