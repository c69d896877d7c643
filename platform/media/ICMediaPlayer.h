#pragma once
// The media player singleton through which the application plays sounds and
// vibrations. Every item it starts gets an event id (from 1, shared by sounds and
// vibrations); id 0 stands for every item. The platform-independent bookkeeping is
// CMediaPlayer (platform/CMediaPlayer.h); the platform class does the output.
#include "platform/core/CSingleton.h"

#include <cstdint>

class CMedia;

class ICMediaPlayer : public CSingleton {
public:
    // Per-event properties (integer values).
    enum SoundProperty : int {
        SOUND_PROPERTY_VOLUME = 0,        // 0-100
        SOUND_PROPERTY_PITCH = 1,         // -100-100
        SOUND_PROPERTY_PAN = 2,           // -100-100
        SOUND_PROPERTY_OFFSET_BYTES = 3,  // play position in bytes of the media's data
        SOUND_PROPERTY_OFFSET_MS = 4      // play position in milliseconds
    };
    // Per-player properties; this platform's players have none, so the type only
    // carries the number a caller passes.
    enum GlobalProperty : int {};

    ICMediaPlayer() : CSingleton(SINGLETON_MEDIA_PLAYER) {}
    // Clears the application's cached pointer; the base leaves the table.
    ~ICMediaPlayer() override;

    virtual void SetSoundEnabled(unsigned char on) = 0;
    virtual void SetVibrationEnabled(unsigned char on) = 0;
    // 0-10; larger values are stored as 10.
    virtual void SetVolume(unsigned char volume) = 0;
    virtual unsigned char GetSoundEnabled() = 0;
    virtual unsigned char GetVibrationEnabled() = 0;
    virtual unsigned char GetVolume() = 0;

    virtual int CanSetProperty(GlobalProperty property) = 0;
    virtual int CanGetProperty(GlobalProperty property) = 0;
    virtual int SetProperty(GlobalProperty property, int value) = 0;
    // 16.16 value; the FV forms carry count 16.16 values.
    virtual int SetPropertyF(GlobalProperty property, int value) = 0;
    virtual int SetPropertyFV(GlobalProperty property, int* values, int count) = 0;
    virtual int GetProperty(GlobalProperty property, int& value) = 0;
    virtual int GetPropertyF(GlobalProperty property, int& value) = 0;
    virtual int GetPropertyFV(GlobalProperty property, int* values, int count) = 0;

    // True while a sound event with this id (any for 0) exists and has not
    // finished: also while it is paused or not yet mixed.
    virtual bool IsPlaying(uint32_t id) const = 0;
    virtual bool IsPaused(uint32_t id) const = 0;
    virtual bool IsVibrating(uint32_t id) const = 0;
    virtual bool IsVibrationPaused(uint32_t id) const = 0;

    // The new event id (bit 0 of flags: loop), 0 when nothing was started.
    virtual uint32_t Play(CMedia* media, unsigned char flags, unsigned char priority) = 0;
    virtual void Stop(uint32_t id) = 0;
    virtual void Pause(uint32_t id) = 0;
    virtual void Resume(uint32_t id) = 0;

    virtual int CanSetProperty(SoundProperty property) = 0;
    virtual int CanGetProperty(SoundProperty property) = 0;
    virtual int SetProperty(uint32_t id, SoundProperty property, int value) = 0;
    virtual int SetPropertyF(uint32_t id, SoundProperty property, int value) = 0;
    virtual int SetPropertyFV(uint32_t id, SoundProperty property, int* values, int count) = 0;
    virtual int GetProperty(uint32_t id, SoundProperty property, int& value) = 0;
    virtual int GetPropertyF(uint32_t id, SoundProperty property, int& value) = 0;
    virtual int GetPropertyFV(uint32_t id, SoundProperty property, int* values, int count) = 0;

    // The new event id, 0 when refused (vibration off, duration 0, the host busy).
    virtual uint32_t Vibrate(uint32_t durationMs, unsigned char priority) = 0;
    virtual void StopVibrate(uint32_t id) = 0;
    virtual void PauseVibrate(uint32_t id) = 0;
    virtual void ResumeVibrate(uint32_t id) = 0;

    virtual void HandleSuspend() = 0;
    virtual void HandleResume() = 0;
    // Once per frame with the frame time; the only place where finished items are
    // deleted.
    virtual void HandleUpdate(int ms) = 0;

    // Null without an application; else the application's cached player, else the
    // table's, else a new one, cached in the application.
    static ICMediaPlayer* GetInstance();
    // A new platform player, entered in the singleton table.
    static ICMediaPlayer* CreateInstance();
};
