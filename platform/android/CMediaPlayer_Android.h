#pragma once
// The media player of this platform. The module mixes every sound itself: the host
// opens a 16-bit stereo 44100 Hz output and pulls one buffer at a time through
// JNILink_requestAudioData; the player zeroes its buffer, adds the samples of every
// playing sound event with saturation and hands the buffer to the host. Vibrations
// are forwarded to the host, which times them.
#include "platform/media/CMediaEvent.h"
#include "platform/media/CMediaPlayer.h"

#include <cstdint>

class CMediaPlayer_Android : public CMediaPlayer {
public:
    // Allocates the mixing buffer of sm_notificationPeriod frames.
    CMediaPlayer_Android();
    // Stops everything and closes the engines, then frees the mixing buffer.
    ~CMediaPlayer_Android() override;

    void HandleUpdate(int ms) override;
    void SetVolume(unsigned char volume) override { CMediaPlayer::SetVolume(volume); }
    // Volume and the two play positions can be set and read; pitch and pan cannot.
    int CanSetProperty(SoundProperty property) override;
    int CanGetProperty(SoundProperty property) override;
    using CMediaPlayer::CanGetProperty;
    using CMediaPlayer::CanSetProperty;

    int InitializeSoundEngine() override;
    void DestroySoundEngine() override;
    int InitializeVibrationEngine() override { return 0; }
    void DestroyVibrationEngine() override {}
    bool PlayInternal(CSoundEvent* event) override;
    bool VibrateInternal(CVibrationEvent* event) override;

    int StreamStart();
    void StreamStop();
    // Mixes one buffer and hands it to the host.
    void OnBufferCB(unsigned char* buffer, uint32_t length);

    // The host's audio request: the application's player (created when missing)
    // mixes one buffer. Without an application nothing is mixed or sent.
    static void BufferCB();

    bool IsSoundEngineOpen() const { return m_bSoundEngineOpen != 0; }
    bool IsStreamStarted() const { return m_bStreamStarted != 0; }
    const unsigned char* GetMixBuffer() const { return m_pMixBuffer; }
    uint32_t GetMixBufferLength() const { return m_mixBufferLength; }

    // Stereo sample frames per host audio buffer (4 bytes each); JNILink_init sets it.
    static int sm_notificationPeriod;

private:
    // Whether the platform core lets sound and vibration run at the same time.
    static bool SoundAndVibrationTogether();

    unsigned char m_bSoundEngineOpen;
    unsigned char* m_pMixBuffer;
    // The size the buffer was allocated with: a later change of the period must
    // not make the mix write past it.
    uint32_t m_mixBufferLength;
    unsigned char m_bStreamStarted;
};

class CVibrationEvent_Android : public CVibrationEvent {
public:
    CVibrationEvent_Android();
    // Stops the host's vibration again.
    ~CVibrationEvent_Android() override;

    bool Initialize() override { return true; }
    void Destroy() override {}
    // (1, duration) to the host.
    bool Play() override;
    // (0, 0) to the host.
    bool Stop() override;
    bool Pause() override { return false; }
    bool Resume() override { return false; }
    // Counts the frame time; once the duration has passed the vibration is
    // finished, so the player deletes it and later vibrations are accepted again.
    void HandleUpdate(int ms) override;
    uint32_t GetLastErr() override { return m_lastError; }

private:
    uint32_t m_lastError;
    uint32_t m_elapsedMs;
};
