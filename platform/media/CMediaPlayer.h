#pragma once
// The platform-independent media player: the list of sound events and the list of
// vibration events (newest first), the shared id counter and the enabled flags.
// The output is reached through six hooks that the platform class supplies.
#include "platform/io/CLinkList.h"
#include "platform/media/ICMediaPlayer.h"

#include <cstdint>

class CEvent;
class CEventListener;
class CMediaEvent;
class CSoundEvent;
class CVibrationEvent;

class CMediaPlayer : public ICMediaPlayer {
public:
    CMediaPlayer();
    // Stops and deletes every event; the platform class has closed its engines.
    ~CMediaPlayer() override;

    void SetSoundEnabled(unsigned char on) override;
    void SetVibrationEnabled(unsigned char on) override;
    void SetVolume(unsigned char volume) override;
    unsigned char GetSoundEnabled() override { return m_bSoundEnabled; }
    unsigned char GetVibrationEnabled() override { return m_bVibrationEnabled; }
    unsigned char GetVolume() override { return m_volume; }

    int CanSetProperty(GlobalProperty) override { return 0; }
    int CanGetProperty(GlobalProperty) override { return 0; }
    int SetProperty(GlobalProperty, int) override { return 0; }
    int SetPropertyF(GlobalProperty, int) override { return 0; }
    int SetPropertyFV(GlobalProperty, int*, int) override { return 0; }
    int GetProperty(GlobalProperty, int&) override { return 0; }
    int GetPropertyF(GlobalProperty, int&) override { return 0; }
    int GetPropertyFV(GlobalProperty, int*, int) override { return 0; }

    bool IsPlaying(uint32_t id) const override;
    bool IsPaused(uint32_t id) const override;
    bool IsVibrating(uint32_t id) const override;
    bool IsVibrationPaused(uint32_t id) const override;

    uint32_t Play(CMedia* media, unsigned char flags, unsigned char priority) override;
    void Stop(uint32_t id) override;
    void Pause(uint32_t id) override;
    void Resume(uint32_t id) override;

    int CanSetProperty(SoundProperty) override { return 0; }
    int CanGetProperty(SoundProperty) override { return 0; }
    // The first sound event with the id answers; 0 when there is none.
    int SetProperty(uint32_t id, SoundProperty property, int value) override;
    int SetPropertyF(uint32_t id, SoundProperty property, int value) override;
    int SetPropertyFV(uint32_t id, SoundProperty property, int* values, int count) override;
    int GetProperty(uint32_t id, SoundProperty property, int& value) override;
    int GetPropertyF(uint32_t id, SoundProperty property, int& value) override;
    int GetPropertyFV(uint32_t id, SoundProperty property, int* values, int count) override;

    uint32_t Vibrate(uint32_t durationMs, unsigned char priority) override;
    void StopVibrate(uint32_t id) override;
    void PauseVibrate(uint32_t id) override;
    void ResumeVibrate(uint32_t id) override;

    void HandleSuspend() override { HandleSuspendInternal(); }
    void HandleResume() override { HandleResumeInternal(); }
    void HandleUpdate(int ms) override { HandleUpdateInternal(ms); }

    virtual void LimitPropertyValue(GlobalProperty, int&) {}
    virtual void LimitPropertyValueF(GlobalProperty, int&) {}
    virtual void LimitPropertyValueFV(GlobalProperty, int*, int) {}

    // The platform's hooks.
    virtual int InitializeSoundEngine() = 0;
    virtual void DestroySoundEngine() = 0;
    virtual int InitializeVibrationEngine() = 0;
    virtual void DestroyVibrationEngine() = 0;
    // Initialise and start the event; true on success.
    virtual bool PlayInternal(CSoundEvent* event) = 0;
    virtual bool VibrateInternal(CVibrationEvent* event) = 0;

    bool IsSuspended() const { return m_bSuspended != 0; }
    // The first sound event in list order with this id, or null.
    CSoundEvent* FindSoundEvent(uint32_t id) const;
    // Stops and deletes every sound event that plays media, so that none keeps a
    // pointer to sound data about to go.
    void StopBeforeDelete(CMedia* media);
    // Focus lost suspends, focus gained resumes, the stop event stops everything.
    int HandleEvent(uint32_t id, uint32_t param1, uint32_t param2);
    // A listener callback forwarding to HandleEvent of the player in its context.
    static unsigned char EventCB(CEvent* event, CEventListener* listener);

    const CLinkList& GetSoundEvents() const { return m_soundEvents; }
    const CLinkList& GetVibrationEvents() const { return m_vibrationEvents; }

protected:
    void HandleSuspendInternal();
    void HandleResumeInternal();
    void HandleUpdateInternal(int ms);
    uint32_t NextEventId();

    // Never registered on this platform: the application suspends and resumes the
    // player itself.
    CEventListener* m_pEventListener;
    unsigned char m_bSoundEnabled;
    unsigned char m_bVibrationEnabled;
    unsigned char m_volume;
    int32_t m_eventIdCounter;
    CLinkList m_soundEvents;
    CLinkList m_vibrationEvents;
    unsigned char m_bSuspended;
};
