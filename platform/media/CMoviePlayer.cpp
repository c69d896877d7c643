/*
 * Plays one movie at a time through a CMovieEvent, whose platform subclass does the actual work.
 * Play replaces the current event, fills it in, then prepares and starts it; HandleUpdate advances
 * it and deletes it once its state is finished. Focus and stop events arrive through a listener
 * registered in the constructor and are passed on to the current event. The player owns that
 * event, and a null pointer means there is no movie.
 */
#include "platform/media/CMoviePlayer.h"

#include "platform/core/CApplet.h"
#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/core/CHandleFactory.h"
#include "platform/core/np_memory.h"

namespace {

const unsigned char kVolumeMax = 10;
const int kListenerPriority = 0x3FFFFFFF;
const uint32_t EVENT_RENDER_SURFACE_CHANGED = 0x32B482C3u;

// The events the player listens to; the last three reach HandleEvent and are
// ignored there.
const uint32_t kListenedEvents[] = {EVENT_APP_STOP,
                                    EVENT_FOCUS_LOST,
                                    EVENT_FOCUS_GAINED,
                                    EVENT_GRAPHICS_SURFACE_RESET,
                                    EVENT_RENDER_SURFACE_CHANGED,
                                    EVENT_REFRESH,
                                    0};

}  // namespace

// --- CMovieEvent ---

CMovieEvent::CMovieEvent()
    : m_pPlayer(nullptr), m_eventId(0), m_mimeKey(0), m_volume(0), m_state(STATE_NEW), m_properties() {}

CMovieEvent::~CMovieEvent() {}

void* CMovieEvent::operator new(size_t size) noexcept {
    // np_malloc takes an int, so a size that would not fit is refused before the cast. As the
    // operator is noexcept, a null result makes the new expression yield null without running the
    // constructor.
    return size > 0x7FFFFFFFu ? nullptr : np_malloc(static_cast<int>(size));
}

void CMovieEvent::operator delete(void* block) noexcept { np_free(block); }

void CMovieEvent::SetVolume(unsigned char volume) { m_volume = volume < kVolumeMax ? volume : kVolumeMax; }

int CMovieEvent::SetProperty(ICMoviePlayer::MovieProperty property, int value) {
    // Runs before the range check and may change value through the reference, so the limited value
    // is what gets stored.
    LimitPropertyValue(property, value);
    const int index = property;
    if (index < kFirstSettableProperty || index >= kPropertyCount) return 0;
    // Stored before ApplyProperty, which receives only the property number and not the value.
    // Property 1 never gets this far, 2 and 9 do, and 10 is refused.
    m_properties[index] = value;
    return ApplyProperty(property);
}

int CMovieEvent::GetProperty(ICMoviePlayer::MovieProperty property, int& value) {
    // The enum is based on int and names no values, so negative numbers can arrive too; this check
    // keeps them out of the array.
    const int index = property;
    if (index < 0 || index >= kPropertyCount) {
        value = 0;
        return 0;
    }
    value = m_properties[index];
    return 1;
}

// --- CMoviePlayer ---

CMoviePlayer::CMoviePlayer()
    : m_pEventListener(nullptr),
      m_bSoundEnabled(0),
      m_volume(0),
      m_eventIdCounter(0),
      m_bSuspended(0),
      m_pCurrent(nullptr) {
    m_pEventListener = new CEventListener(CHandleFactory::GetNameHandle("CMoviePlayer"), this, &CMoviePlayer::EventCB,
                                          kListenerPriority);
    // No count is passed, so the closing 0 of the table is what marks its end; new events belong
    // before it.
    if (m_pEventListener) m_pEventListener->Register(kListenedEvents, kListenerPriority);
}

CMoviePlayer::~CMoviePlayer() {
    DeleteCurrent();
    if (m_pEventListener) {
        m_pEventListener->UnregisterAll();
        delete m_pEventListener;
        m_pEventListener = nullptr;
    }
}

void CMoviePlayer::DeleteCurrent() {
    delete m_pCurrent;
    // The other methods test this pointer to learn whether a movie exists, so it must not keep a
    // deleted address.
    m_pCurrent = nullptr;
}

void CMoviePlayer::SetSoundEnabled(unsigned char on) {
    m_bSoundEnabled = on;
    // Muting sends 0 to the event but keeps m_volume: with volume 7, off gives the event 0 and on
    // gives it 7 again, while GetVolume returns 7 throughout.
    if (m_pCurrent) m_pCurrent->SetVolume(on ? m_volume : 0);
}

void CMoviePlayer::SetVolume(unsigned char volume) {
    m_volume = volume < kVolumeMax ? volume : kVolumeMax;
    if (m_pCurrent) m_pCurrent->SetVolume(m_bSoundEnabled ? m_volume : 0);
}

bool CMoviePlayer::IsPlaying(uint32_t) { return m_pCurrent && m_pCurrent->IsPlaying(); }

uint32_t CMoviePlayer::Play(const char* fileName, uint32_t mimeKey) {
    // The old movie goes first, so it is lost even if the new event cannot be created.
    Stop(0);
    m_pCurrent = CMovieEvent::CreateInstance();
    if (!m_pCurrent) return 0;
    uint32_t id = static_cast<uint32_t>(m_eventIdCounter) + 1u;
    if (id == 0) id = 1;
    m_eventIdCounter = static_cast<int32_t>(id);
    m_pCurrent->SetMoviePlayer(this);
    m_pCurrent->SetEventId(id);
    m_pCurrent->SetFileName(fileName);
    m_pCurrent->SetMimeKey(mimeKey);
    m_pCurrent->SetVolume(m_volume);
    // Prepare and Start take no arguments, so everything they need is set above. Start is skipped
    // when Prepare fails.
    if (!m_pCurrent->Prepare() || !m_pCurrent->Start()) return 0;
    return id;
}

void CMoviePlayer::Stop(uint32_t id) {
    // An id from a replaced movie does nothing: once movie 4 has given way to 5, Stop(4) is
    // ignored, while Stop(5) and Stop(0) delete the event.
    if (m_pCurrent && (id == 0 || m_pCurrent->GetEventId() == id)) DeleteCurrent();
}

int CMoviePlayer::SetProperty(uint32_t id, MovieProperty property, int value) {
    // Id 0 is no wildcard here, unlike in Stop.
    if (!m_pCurrent || m_pCurrent->GetEventId() != id) return 0;
    return m_pCurrent->SetProperty(property, value);
}

int CMoviePlayer::GetProperty(uint32_t id, MovieProperty property, int& value) {
    // On this path value is left untouched, whereas an out-of-range property on the current movie
    // sets it to 0.
    if (!m_pCurrent || m_pCurrent->GetEventId() != id) return 0;
    return m_pCurrent->GetProperty(property, value);
}

int CMoviePlayer::HandleUpdate(int ms) {
    if (m_pCurrent) {
        m_pCurrent->Update(ms);
        // IsPlaying is false only in the finished state, so a paused movie survives the update.
        if (!m_pCurrent->IsPlaying()) DeleteCurrent();
    }
    return 1;
}

int CMoviePlayer::HandleEvent(uint32_t id, uint32_t, uint32_t) {
    if (!m_pCurrent) return 0;
    switch (id) {
        case EVENT_FOCUS_LOST:
            m_pCurrent->PauseMovie();
            m_bSuspended = 1;
            break;
        case EVENT_FOCUS_GAINED:
            // Cleared before the call, so IsSuspended already gives false while the movie resumes.
            m_bSuspended = 0;
            m_pCurrent->ResumeMovie();
            break;
        // The event stays current after this; HandleUpdate deletes it when it finds the state
        // finished.
        case EVENT_APP_STOP: m_pCurrent->StopMovie(); break;
        default: break;
    }
    return 0;
}

unsigned char CMoviePlayer::EventCB(CEvent* event, CEventListener* listener) {
    if (!event || !listener || !listener->m_pContext) return 0;
    // The context is the player that the constructor passed to the listener.
    static_cast<CMoviePlayer*>(listener->m_pContext)
        ->HandleEvent(event->m_eventId, static_cast<uint32_t>(CMessage::GetEventParameter(event, 0)),
                      static_cast<uint32_t>(CMessage::GetEventParameter(event, 1)));
    return 0;
}
