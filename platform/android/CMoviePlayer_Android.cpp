#include "platform/android/CMoviePlayer_Android.h"

#include "platform/CApp.h"
#include "platform/CApplet.h"

ICMoviePlayer::~ICMoviePlayer() {
    if (CApplet::m_pApp && CApplet::m_pApp->m_pMoviePlayer == this) CApplet::m_pApp->m_pMoviePlayer = nullptr;
}

ICMoviePlayer* ICMoviePlayer::CreateInstance() { return new CMoviePlayer_Android(); }

ICMoviePlayer* ICMoviePlayer::GetInstance() {
    CApp* app = CApplet::m_pApp;
    if (!app) return nullptr;
    if (!app->m_pMoviePlayer) {
        CSingleton* found = CSingleton::GetFromSingletonTable(SINGLETON_MOVIE_PLAYER);
        app->m_pMoviePlayer = found ? static_cast<ICMoviePlayer*>(found) : CreateInstance();
    }
    return app->m_pMoviePlayer;
}
