#pragma once
// The items a media player keeps playing: media events are the nodes of the
// player's two lists, one of sounds and one of vibrations. A sound event plays a
// CMedia block of raw PCM (16-bit little-endian stereo at 44100 Hz); the mixer adds
// its samples into the host's buffers and advances its position.
#include "platform/io/CLinkList.h"
#include "platform/media/ICMediaPlayer.h"

#include <cstddef>
#include <cstdint>

class CMedia;

class CMediaEvent : public CLinkListNode {
public:
    enum State { STATE_NEW = 0, STATE_PLAYING = 1, STATE_PAUSED = 2, STATE_FINISHED = 4 };
    enum Flags { FLAG_LOOP = 0x01 };

    CMediaEvent();
    ~CMediaEvent() override;

    CMediaEvent(const CMediaEvent&) = delete;
    CMediaEvent& operator=(const CMediaEvent&) = delete;

    // Through the module allocator; a failed allocation gives null.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    void SetEventInfo(ICMediaPlayer* player, uint32_t id, unsigned char flags, unsigned char priority);
    uint32_t GetEventId() const { return m_eventId; }
    unsigned char GetFlags() const { return m_flags; }
    unsigned char GetPriority() const { return m_priority; }
    int GetState() const { return m_state; }
    bool IsStarted() const { return m_state != STATE_NEW; }
    // New and paused events count as playing.
    bool IsPlaying() const { return m_state != STATE_FINISHED; }
    bool IsPaused() const { return m_state == STATE_PAUSED; }

    virtual bool Initialize() = 0;
    virtual void Destroy() = 0;
    virtual bool Play() = 0;
    virtual bool Stop() = 0;
    virtual bool Pause() = 0;
    virtual bool Resume() = 0;
    virtual void HandleUpdate(int ms) = 0;
    virtual uint32_t GetLastErr() = 0;

protected:
    ICMediaPlayer* m_pPlayer;
    uint32_t m_eventId;
    unsigned char m_flags;
    unsigned char m_priority;
    int32_t m_state;
};

class CSoundEvent : public CMediaEvent {
public:
    typedef ICMediaPlayer::SoundProperty SoundProperty;

    CSoundEvent();
    ~CSoundEvent() override;

    // A new CSoundEventPCM, or null.
    static CSoundEvent* CreateInstance();

    void SetSoundInfo(CMedia* media, uint32_t channels, uint32_t sampleRate, uint32_t bitsPerSample,
                      unsigned char format);
    CMedia* GetMedia() const { return m_pMedia; }
    // The media's MIME key, 0 without media.
    uint32_t GetMimeKey() const;
    // The player's master volume changed: the gain is recomputed from this event's
    // own volume, which alone decides the level.
    void MasterVolumeUpdated() { SetGain(); }
    // ms x rate x channels x bytes per sample / 1000 and its inverse, on 64 bits,
    // truncated.
    uint32_t ConvertMSToBytes(uint32_t ms) const;
    uint32_t ConvertBytesToMS(uint32_t bytes) const;

    // The value is limited first; 0 for a property this event does not have.
    virtual int SetProperty(SoundProperty property, int value);
    virtual int SetPropertyF(SoundProperty property, int value);
    virtual int SetPropertyFV(SoundProperty property, int* values, int count);
    virtual int GetProperty(SoundProperty property, int& value);
    virtual int GetPropertyF(SoundProperty property, int& value);
    virtual int GetPropertyFV(SoundProperty property, int* values, int count);
    virtual void LimitPropertyValue(SoundProperty property, int& value);
    virtual void LimitPropertyValueF(SoundProperty property, int& value);
    virtual void LimitPropertyValueFV(SoundProperty property, int* values, int count);

    virtual int SetOffsetBytes(int bytes) = 0;
    virtual int SetOffsetMS(int ms) = 0;
    virtual int GetOffsetBytes(int& bytes) = 0;
    virtual int GetOffsetMS(int& ms) = 0;
    virtual int SetPitch() = 0;
    virtual int SetGain() = 0;
    virtual int SetPan() = 0;

    // Adds this event's next samples into length bytes of 16-bit PCM, saturating.
    virtual void AddSamplesToBuffer(unsigned char* buffer, uint32_t length) = 0;

    int GetVolume() const { return m_volume; }

protected:
    // The media's data size in bytes, 0 without media.
    uint32_t MediaSize() const;

    CMedia* m_pMedia;
    uint32_t m_channels;
    uint32_t m_sampleRate;
    uint32_t m_bitsPerSample;
    unsigned char m_format;
    int32_t m_volume;
    int32_t m_pitch;
    int32_t m_pan;
};

// The sound event of every platform here: the media's PCM added as it is.
class CSoundEventPCM : public CSoundEvent {
public:
    enum Error { ERROR_NONE = 0, ERROR_NO_MEDIA = 1 };

    CSoundEventPCM();
    // Stops and destroys the event once more.
    ~CSoundEventPCM() override;

    bool Initialize() override;
    void Destroy() override {}
    bool Play() override;
    bool Stop() override;
    bool Pause() override;
    bool Resume() override;
    // The state advances in the mix.
    void HandleUpdate(int) override {}
    uint32_t GetLastErr() override { return m_lastError; }

    // Both clamp to the media's data; neither rounds to a sample frame.
    int SetOffsetBytes(int bytes) override;
    int SetOffsetMS(int ms) override;
    int GetOffsetBytes(int& bytes) override;
    int GetOffsetMS(int& ms) override;
    int SetPitch() override { return 0; }
    // Shift = 7 x (100 - volume) / 100: each step halves the level.
    int SetGain() override;
    int SetPan() override { return 0; }

    void AddSamplesToBuffer(unsigned char* buffer, uint32_t length) override;

    int32_t GetPosition() const { return m_position; }
    signed char GetGainShift() const { return m_gainShift; }

private:
    int32_t m_position;
    uint32_t m_lastError;
    signed char m_gainShift;
};

class CVibrationEvent : public CMediaEvent {
public:
    CVibrationEvent();
    ~CVibrationEvent() override;

    // Supplied by the platform.
    static CVibrationEvent* CreateInstance();

    // Handed to the host unchanged.
    void SetVibrationInfo(uint32_t durationMs) { m_duration = durationMs; }
    uint32_t GetDuration() const { return m_duration; }

protected:
    uint32_t m_duration;
    uint32_t m_reserved;
};
