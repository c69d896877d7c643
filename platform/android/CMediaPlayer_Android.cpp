/*
 * Plays sounds and vibrations through the host's callbacks, skipping a callback that is not set.
 * HandleUpdate starts the stream when sound is enabled and no vibration stands in the way;
 * BufferCB then mixes the sound events into the player's buffer and sends it to the host. Where
 * sound and vibration may not run together, PlayInternal and VibrateInternal decide which gives
 * way. A vibration event switches the host's vibration on and off and counts its own duration.
 */
#include "platform/android/CMediaPlayer_Android.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/ICCore.h"
#include "platform/android/kavjni_globals.h"
#include "platform/core/np_memory.h"

namespace {

// The host's output format.
const int kOutputBits = 16;
const int kOutputChannels = 2;
const int kOutputRate = 44100;
// Two channels of 16 bits make 4 bytes, so this has to change together with the format above.
const uint32_t kBytesPerFrame = 4;

// kavjni_mp3Event codes.
const int kMp3EngineStart = 7;
const int kMp3StreamStop = 5;
const int kMp3EngineShutdown = 6;
// kavjni_javaSoundEvent codes.
const int kSoundStreamStart = 2;
const int kSoundStreamStop = 1;

void Mp3Event(int event) {
    if (kavjni_mp3Event) kavjni_mp3Event(event, 0, 0);
}

void SoundEvent(int event) {
    if (kavjni_javaSoundEvent) kavjni_javaSoundEvent(event);
}

}  // namespace

// Counted in frames: 2048 frames need a mix buffer of 8192 bytes. It is read when the player is
// constructed, so a later change does not resize the buffer.
int CMediaPlayer_Android::sm_notificationPeriod = 2048;

ICMediaPlayer* ICMediaPlayer::CreateInstance() { return new CMediaPlayer_Android(); }

CVibrationEvent* CVibrationEvent::CreateInstance() { return new CVibrationEvent_Android(); }

CMediaPlayer_Android::CMediaPlayer_Android()
    : m_bSoundEngineOpen(0), m_pMixBuffer(nullptr), m_mixBufferLength(0), m_bStreamStarted(0) {
    const int period = sm_notificationPeriod;
    // The upper limit keeps period * 4 within an int; a period outside the range leaves the player
    // without a buffer.
    if (period > 0 && period <= 0x7FFFFFFF / static_cast<int>(kBytesPerFrame)) {
        m_pMixBuffer = static_cast<unsigned char*>(np_malloc(period * static_cast<int>(kBytesPerFrame)));
        if (m_pMixBuffer) m_mixBufferLength = static_cast<uint32_t>(period) * kBytesPerFrame;
    }
}

CMediaPlayer_Android::~CMediaPlayer_Android() {
    Stop(0);
    StopVibrate(0);
    DestroySoundEngine();
    DestroyVibrationEngine();
    // Freed last, after the events and both engines have been shut down.
    np_free(m_pMixBuffer);
    m_pMixBuffer = nullptr;
    m_mixBufferLength = 0;
}

bool CMediaPlayer_Android::SoundAndVibrationTogether() {
    // Without a core the two are allowed together.
    return !CApplet::m_pCore || CApplet::m_pCore->m_bSoundAndVibrationTogether != 0;
}

int CMediaPlayer_Android::InitializeSoundEngine() {
    Mp3Event(kMp3EngineStart);
    // 0 here means the engine was already open; the start event above is sent in either case.
    if (m_bSoundEngineOpen) return 0;
    if (kavjni_initAudioPlayback) kavjni_initAudioPlayback(kOutputBits, kOutputChannels, kOutputRate);
    m_bSoundEngineOpen = 1;
    return 1;
}

void CMediaPlayer_Android::DestroySoundEngine() {
    Mp3Event(kMp3EngineShutdown);
    if (!m_bSoundEngineOpen) return;
    Stop(0);
    StopVibrate(0);
    StreamStop();
    m_bSoundEngineOpen = 0;
}

bool CMediaPlayer_Android::PlayInternal(CSoundEvent* event) {
    if (!event) return false;
    // Priorities matter only for the first sound against a running vibration; once a sound is
    // playing, further ones skip this test.
    if (!SoundAndVibrationTogether() && m_soundEvents.GetCount() == 0 && m_vibrationEvents.GetCount() != 0) {
        // A greater number is a lower priority.
        const CMediaEvent* vibration = static_cast<const CMediaEvent*>(m_vibrationEvents.GetTail());
        // On equal priority the sound wins: 3 against 2 is refused, 2 against 2 stops the
        // vibration.
        if (event->GetPriority() > vibration->GetPriority()) return false;
        StopVibrate(0);
    }
    return event->Initialize() && event->Play();
}

bool CMediaPlayer_Android::VibrateInternal(CVibrationEvent* event) {
    if (!event) return false;
    // While no sound plays, a running vibration is not replaced, even where both may run together.
    if (m_soundEvents.GetCount() == 0 && m_vibrationEvents.GetCount() != 0) return false;
    // Unlike PlayInternal, this compares no priorities: the vibration displaces the sounds.
    // StreamStop clears the started flag, so HandleUpdate can start the stream again once no
    // vibration is left.
    if (!SoundAndVibrationTogether() && m_soundEvents.GetCount() != 0) {
        Stop(0);
        StreamStop();
    }
    // Play is reached only when Initialize succeeds.
    return event->Initialize() && event->Play();
}

int CMediaPlayer_Android::StreamStart() {
    SoundEvent(kSoundStreamStart);
    m_bStreamStarted = 1;
    return 1;
}

void CMediaPlayer_Android::StreamStop() {
    SoundEvent(kSoundStreamStop);
    Mp3Event(kMp3StreamStop);
    m_bStreamStarted = 0;
}

void CMediaPlayer_Android::HandleUpdate(int ms) {
    CMediaPlayer::HandleUpdate(ms);
    // Once started the stream stays started, mixing silence while nothing plays.
    if (!IsSuspended() && m_bSoundEnabled && !m_bStreamStarted &&
        (SoundAndVibrationTogether() || m_vibrationEvents.GetCount() == 0))
        StreamStart();
}

int CMediaPlayer_Android::CanSetProperty(SoundProperty property) {
    return property == SOUND_PROPERTY_VOLUME || property == SOUND_PROPERTY_OFFSET_BYTES ||
                   property == SOUND_PROPERTY_OFFSET_MS
               ? 1
               : 0;
}

int CMediaPlayer_Android::CanGetProperty(SoundProperty property) { return CanSetProperty(property); }

void CMediaPlayer_Android::OnBufferCB(unsigned char* buffer, uint32_t length) {
    if (!buffer) return;
    // The events add to what the buffer holds, so it must start as silence; with no events, that
    // silence is what gets sent.
    np_memset(buffer, 0, length);
    // Newest first; each event clamps as it is added, so the order can matter
    // when the sum overflows.
    for (CLinkListNode* node = m_soundEvents.GetHead(); node; node = node->GetNext())
        static_cast<CSoundEvent*>(node)->AddSamplesToBuffer(buffer, length);
    if (kavjni_writeAudioData) kavjni_writeAudioData(buffer, static_cast<int>(length));
}

void CMediaPlayer_Android::BufferCB() {
    // Without an application there is no player to mix from, and none is made.
    if (!CApplet::m_pApp) return;
    // This creates the player if the application has none yet. The cast below relies on
    // CreateInstance building this class.
    ICMediaPlayer* player = ICMediaPlayer::GetInstance();
    if (!player) return;
    CMediaPlayer_Android* android = static_cast<CMediaPlayer_Android*>(player);
    // A player whose buffer could not be allocated sends nothing.
    android->OnBufferCB(android->m_pMixBuffer, android->m_mixBufferLength);
}

// --- CVibrationEvent_Android ---

CVibrationEvent_Android::CVibrationEvent_Android() : m_lastError(0), m_elapsedMs(0) {}

CVibrationEvent_Android::~CVibrationEvent_Android() {
    // The host is told to stop even if the vibration has already run out.
    Stop();
    Destroy();
}

bool CVibrationEvent_Android::Play() {
    // Starting from 0 lets a repeated Play count the full duration again.
    m_elapsedMs = 0;
    if (kavjni_javaVibrationEvent) kavjni_javaVibrationEvent(1, static_cast<int>(m_duration));
    return true;
}

bool CVibrationEvent_Android::Stop() {
    if (kavjni_javaVibrationEvent) kavjni_javaVibrationEvent(0, 0);
    return true;
}

void CVibrationEvent_Android::HandleUpdate(int ms) {
    if (ms <= 0 || m_state == STATE_FINISHED) return;
    const uint32_t step = static_cast<uint32_t>(ms);
    // Comparing with the time left avoids a sum that could wrap, and keeps m_elapsedMs from
    // passing m_duration, which the subtraction depends on. With a duration of 500, 480 elapsed
    // and a step of 33, only 20 are left, so it becomes 500 and the event finishes.
    m_elapsedMs = step >= m_duration - m_elapsedMs ? m_duration : m_elapsedMs + step;
    // No stop is sent here, since the host received the duration in Play.
    if (m_elapsedMs >= m_duration) m_state = STATE_FINISHED;
}
