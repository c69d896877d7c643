#include "platform/android/CMoviePlayer_Android.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/media/CMoviePlayer.h"
#include "platform/android/kavjni_globals.h"

#include <cstring>

namespace {

// kavjni_movieEvent codes.
const int kMoviePlay = 1;
const int kMovieStop = 4;
const int kMovieQuery = 5;

}  // namespace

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

// The host plays movies itself; no movie event is made here. Weak, so that a
// program with movie events of its own (a test) can supply them.
__attribute__((weak)) CMovieEvent* CMovieEvent::CreateInstance() { return nullptr; }

bool CMoviePlayer_Android::IsPlaying(uint32_t) {
    if (!kavjni_movieEvent) return false;
    return (kavjni_movieEvent(kMovieQuery, nullptr, 0) & 0xFF) != 0;
}

uint32_t CMoviePlayer_Android::Play(const char* fileName, uint32_t) {
    // A missing name is not handed to the host.
    if (!kavjni_movieEvent || !fileName) return 0;
    return static_cast<uint32_t>(kavjni_movieEvent(kMoviePlay, fileName, static_cast<int>(std::strlen(fileName))));
}

void CMoviePlayer_Android::Stop(uint32_t) {
    if (kavjni_movieEvent) kavjni_movieEvent(kMovieStop, nullptr, 0);
}
