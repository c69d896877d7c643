/*
 * Runs sounds and vibrations as event objects held in two lists, one for each kind. Play and
 * Vibrate create an event, number it from one common counter, hand it to a platform hook and
 * insert it only when the hook reports success; from then on the player owns it. Later calls find
 * events by id through the list helpers below, and HandleUpdateInternal advances them and deletes
 * those that have ended. Suspending deletes the events and closes the engines but keeps the
 * enabled flags, from which resuming opens the engines again.
 */
#include "platform/media/CMediaPlayer.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/media/CMedia.h"
#include "platform/media/CMediaEvent.h"

namespace {

const unsigned char kVolumeMax = 10;
const uint32_t kPlayChannels = 2;
const uint32_t kPlayRate = 44100;
const uint32_t kPlayBits = 16;

// Id 0 is the wildcard: an event with id 3 matches a request for 3 and a request for 0, but not
// one for 4.
bool Matches(uint32_t id, const CMediaEvent* event) { return id == 0 || event->GetEventId() == id; }

CMediaEvent* AsEvent(CLinkListNode* node) { return static_cast<CMediaEvent*>(node); }

// Stops at the first matching event that passes the test, so with id 0 one such event is enough.
// An empty list gives false.
template <typename Test>
bool AnyEvent(const CLinkList& list, uint32_t id, Test test) {
    for (CLinkListNode* node = list.GetHead(); node; node = node->GetNext()) {
        const CMediaEvent* event = AsEvent(node);
        if (Matches(id, event) && test(event)) return true;
    }
    return false;
}

// The action may unlink and delete the event it is given, but no other event of the list, because
// the next node is already held.
template <typename Action>
void EachEvent(const CLinkList& list, uint32_t id, Action action) {
    for (CLinkListNode* node = list.GetHead(); node;) {
        // Read before the action runs, since the node may be gone afterwards.
        CLinkListNode* next = node->GetNext();
        CMediaEvent* event = AsEvent(node);
        if (Matches(id, event)) action(event);
        node = next;
    }
}

// Stops, unlinks and deletes every matching event.
void StopAndDelete(CLinkList& list, uint32_t id) {
    EachEvent(list, id, [&list](CMediaEvent* event) {
        event->Stop();
        // The event is itself the list node, so it has to be unlinked while it still exists.
        list.Remove(event);
        delete event;
    });
}

}  // namespace

// --- ICMediaPlayer ---

ICMediaPlayer::~ICMediaPlayer() {
    // Without this, GetInstance would go on returning the deleted player. The comparison leaves
    // the cache alone when it holds a different player.
    if (CApplet::m_pApp && CApplet::m_pApp->m_pMediaPlayer == this) CApplet::m_pApp->m_pMediaPlayer = nullptr;
}

ICMediaPlayer* ICMediaPlayer::GetInstance() {
    CApp* app = CApplet::m_pApp;
    if (!app) return nullptr;
    if (!app->m_pMediaPlayer) {
        // The table is asked first so that a player already registered but not yet cached is
        // reused instead of a second one being made. The cast relies on the id that the
        // ICMediaPlayer constructor registers under.
        CSingleton* found = CSingleton::GetFromSingletonTable(SINGLETON_MEDIA_PLAYER);
        app->m_pMediaPlayer = found ? static_cast<ICMediaPlayer*>(found) : CreateInstance();
    }
    return app->m_pMediaPlayer;
}

// --- CMediaPlayer ---

CMediaPlayer::CMediaPlayer()
    : m_pEventListener(nullptr),
      m_bSoundEnabled(0),
      m_bVibrationEnabled(0),
      m_volume(0),
      m_eventIdCounter(0),
      m_bSuspended(0) {}

// The derived platform object is already destroyed here, so the pure virtual hooks cannot be
// called; only the events and the listener are left to release.
CMediaPlayer::~CMediaPlayer() {
    Stop(0);
    StopVibrate(0);
    if (m_pEventListener) {
        m_pEventListener->UnregisterAll();
        delete m_pEventListener;
        m_pEventListener = nullptr;
    }
}

uint32_t CMediaPlayer::NextEventId() {
    // Counted unsigned so that the counter wraps; 0 is never handed out, it means
    // every event.
    uint32_t id = static_cast<uint32_t>(m_eventIdCounter) + 1u;
    // A stored counter of -1 reads as 0xFFFFFFFF, adding 1 gives 0, and the id becomes 1. From the
    // initial counter of 0 the first id is also 1.
    if (id == 0) id = 1;
    m_eventIdCounter = static_cast<int32_t>(id);
    return id;
}

// The hook runs on every call, even when the flag already has the requested value.
// HandleResumeInternal depends on this to open an engine whose flag stayed set.
void CMediaPlayer::SetSoundEnabled(unsigned char on) {
    if (on) {
        InitializeSoundEngine();
        m_bSoundEnabled = 1;
    } else {
        // Events are stopped before the engine goes, so that none is stopped or updated after its
        // engine has closed.
        Stop(0);
        DestroySoundEngine();
        m_bSoundEnabled = 0;
    }
}

void CMediaPlayer::SetVibrationEnabled(unsigned char on) {
    if (on) {
        InitializeVibrationEngine();
        m_bVibrationEnabled = 1;
    } else {
        StopVibrate(0);
        DestroyVibrationEngine();
        m_bVibrationEnabled = 0;
    }
}

void CMediaPlayer::SetVolume(unsigned char volume) {
    m_volume = volume < kVolumeMax ? volume : kVolumeMax;
    // The volume is stored first because the notification carries no value. The cast holds because
    // Play puts only sound events into this list.
    EachEvent(m_soundEvents, 0, [](CMediaEvent* event) { static_cast<CSoundEvent*>(event)->MasterVolumeUpdated(); });
}

bool CMediaPlayer::IsPlaying(uint32_t id) const {
    return AnyEvent(m_soundEvents, id, [](const CMediaEvent* e) { return e->IsPlaying(); });
}

bool CMediaPlayer::IsPaused(uint32_t id) const {
    return AnyEvent(m_soundEvents, id, [](const CMediaEvent* e) { return e->IsPaused(); });
}

bool CMediaPlayer::IsVibrating(uint32_t id) const {
    return AnyEvent(m_vibrationEvents, id, [](const CMediaEvent* e) { return e->IsPlaying(); });
}

bool CMediaPlayer::IsVibrationPaused(uint32_t id) const {
    return AnyEvent(m_vibrationEvents, id, [](const CMediaEvent* e) { return e->IsPaused(); });
}

uint32_t CMediaPlayer::Play(CMedia* media, unsigned char flags, unsigned char priority) {
    if (!m_bSoundEnabled || !media) return 0;
    CSoundEvent* event = CSoundEvent::CreateInstance();
    if (!event) return 0;
    // The id is taken even when the start fails.
    const uint32_t id = NextEventId();
    event->SetEventInfo(this, id, flags, priority);
    event->SetSoundInfo(media, kPlayChannels, kPlayRate, kPlayBits, 0);
    // The event is not in the list yet, so a failed start needs only the delete. If id 5 fails
    // here, the next sound or vibration gets 6.
    if (!PlayInternal(event)) {
        delete event;
        return 0;
    }
    m_soundEvents.Insert(event);
    return id;
}

void CMediaPlayer::Stop(uint32_t id) { StopAndDelete(m_soundEvents, id); }

void CMediaPlayer::Pause(uint32_t id) {
    EachEvent(m_soundEvents, id, [](CMediaEvent* event) { event->Pause(); });
}

void CMediaPlayer::Resume(uint32_t id) {
    EachEvent(m_soundEvents, id, [](CMediaEvent* event) { event->Resume(); });
}

// Compares ids exactly, without the wildcard. Ids from NextEventId are never 0, so a property call
// with id 0 finds no event and returns 0 instead of addressing all sounds.
CSoundEvent* CMediaPlayer::FindSoundEvent(uint32_t id) const {
    for (CLinkListNode* node = m_soundEvents.GetHead(); node; node = node->GetNext())
        if (AsEvent(node)->GetEventId() == id) return static_cast<CSoundEvent*>(node);
    return nullptr;
}

int CMediaPlayer::SetProperty(uint32_t id, SoundProperty property, int value) {
    CSoundEvent* event = FindSoundEvent(id);
    return event ? event->SetProperty(property, value) : 0;
}

int CMediaPlayer::SetPropertyF(uint32_t id, SoundProperty property, int value) {
    CSoundEvent* event = FindSoundEvent(id);
    return event ? event->SetPropertyF(property, value) : 0;
}

int CMediaPlayer::SetPropertyFV(uint32_t id, SoundProperty property, int* values, int count) {
    CSoundEvent* event = FindSoundEvent(id);
    return event ? event->SetPropertyFV(property, values, count) : 0;
}

// When no event has the id, value keeps whatever the caller had in it, so the result has to be
// checked before value is used. The other two getters behave alike.
int CMediaPlayer::GetProperty(uint32_t id, SoundProperty property, int& value) {
    CSoundEvent* event = FindSoundEvent(id);
    return event ? event->GetProperty(property, value) : 0;
}

int CMediaPlayer::GetPropertyF(uint32_t id, SoundProperty property, int& value) {
    CSoundEvent* event = FindSoundEvent(id);
    return event ? event->GetPropertyF(property, value) : 0;
}

int CMediaPlayer::GetPropertyFV(uint32_t id, SoundProperty property, int* values, int count) {
    CSoundEvent* event = FindSoundEvent(id);
    return event ? event->GetPropertyFV(property, values, count) : 0;
}

// Follows the same steps as Play with flags of 0. Since the counter is common, a sound with id 1
// may be followed by a vibration with id 2, and Stop(2) then finds nothing in the sound list.
uint32_t CMediaPlayer::Vibrate(uint32_t durationMs, unsigned char priority) {
    if (!m_bVibrationEnabled || durationMs == 0) return 0;
    CVibrationEvent* event = CVibrationEvent::CreateInstance();
    if (!event) return 0;
    const uint32_t id = NextEventId();
    event->SetEventInfo(this, id, 0, priority);
    event->SetVibrationInfo(durationMs);
    if (!VibrateInternal(event)) {
        delete event;
        return 0;
    }
    m_vibrationEvents.Insert(event);
    return id;
}

void CMediaPlayer::StopVibrate(uint32_t id) { StopAndDelete(m_vibrationEvents, id); }

void CMediaPlayer::PauseVibrate(uint32_t id) {
    EachEvent(m_vibrationEvents, id, [](CMediaEvent* event) { event->Pause(); });
}

void CMediaPlayer::ResumeVibrate(uint32_t id) {
    EachEvent(m_vibrationEvents, id, [](CMediaEvent* event) { event->Resume(); });
}

// Calls Stop and the destroy hooks directly instead of SetSoundEnabled(0) and
// SetVibrationEnabled(0), which would clear the flags needed on resume. The events are deleted, so
// ids handed out earlier no longer find anything.
void CMediaPlayer::HandleSuspendInternal() {
    m_bSuspended = 1;
    Stop(0);
    StopVibrate(0);
    DestroySoundEngine();
    DestroyVibrationEngine();
}

void CMediaPlayer::HandleResumeInternal() {
    // The enabled flags survived the suspension: the engines that were on open again.
    SetSoundEnabled(m_bSoundEnabled);
    // A flag that is 0 takes the off branch and calls the destroy hook a second time after the
    // suspension, so that hook has to accept an engine already closed.
    SetVibrationEnabled(m_bVibrationEnabled);
    // Cleared last, so IsSuspended still gives true while the engines are opening.
    m_bSuspended = 0;
}

void CMediaPlayer::HandleUpdateInternal(int ms) {
    CLinkList* lists[] = {&m_soundEvents, &m_vibrationEvents};
    for (CLinkList* list : lists) {
        EachEvent(*list, 0, [list, ms](CMediaEvent* event) {
            event->HandleUpdate(ms);
            // Tested after the update, so an event that ends in this frame is deleted in this
            // frame. The second test keeps a paused event even if it does not report itself as
            // playing.
            if (!event->IsPlaying() && !event->IsPaused()) {
                list->Remove(event);
                delete event;
            }
        });
    }
}

// Has to be called while media still exists. Events are chosen by pointer instead of id, because
// several may play the same media; the steps for each are those of StopAndDelete.
void CMediaPlayer::StopBeforeDelete(CMedia* media) {
    EachEvent(m_soundEvents, 0, [this, media](CMediaEvent* event) {
        if (static_cast<CSoundEvent*>(event)->GetMedia() != media) return;
        event->Stop();
        m_soundEvents.Remove(event);
        delete event;
    });
}

int CMediaPlayer::HandleEvent(uint32_t id, uint32_t, uint32_t) {
    switch (id) {
        case EVENT_FOCUS_LOST: HandleSuspendInternal(); break;
        case EVENT_FOCUS_GAINED: HandleResumeInternal(); break;
        case EVENT_APP_STOP:
            // Unlike a loss of focus, this leaves the engines open and the suspended flag
            // unchanged.
            Stop(0);
            StopVibrate(0);
            break;
        default: break;
    }
    return 0;
}

unsigned char CMediaPlayer::EventCB(CEvent* event, CEventListener* listener) {
    if (!event || !listener || !listener->m_pContext) return 0;
    // The cast is unchecked: a listener using this callback must carry a CMediaPlayer as its
    // context.
    CMediaPlayer* player = static_cast<CMediaPlayer*>(listener->m_pContext);
    player->HandleEvent(event->m_eventId, static_cast<uint32_t>(CMessage::GetEventParameter(event, 0)),
                        static_cast<uint32_t>(CMessage::GetEventParameter(event, 1)));
    return 0;
}
