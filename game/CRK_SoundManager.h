#pragma once
// The game's 51 sounds: each maps to a sound resource of the pack, is loaded on
// first use and played through the media player. Sounds 0-47 are effects and play
// only while the options' effects switch is on; 48-50 are the menu music and play
// only while the music switch is on. The application owns the one instance; every
// other part uses the static operations.
#include "platform/core/CClass.h"

#include <cstdint>

class CResource;

class CRK_SoundManager : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_SoundManager", 0);

    enum eSound {
        SOUND_FIRST_AMBIENT = 44,
        SOUND_FIRST_MUSIC = 48,
        SOUND_LAST_MUSIC = 50,
        SOUND_COUNT = 51
    };

    // The sound resource of each sound (kind 9).
    static const uint32_t SOUND_TO_RESOURCE_REFLECTION[SOUND_COUNT];

    CRK_SoundManager();
    // Lets go of the resources still held.
    ~CRK_SoundManager() override;
    CRK_SoundManager(const CRK_SoundManager&) = delete;
    CRK_SoundManager& operator=(const CRK_SoundManager&) = delete;

    static CRK_SoundManager* GetInstance() { return sm_pInstance; }

    // Starts the sound unless its switch is off, or, with onlyIfSilent, while it
    // still plays. A sound is loaded the first time it is played.
    static void Play(int sound, bool onlyIfSilent = false);
    static bool IsPlaying(int sound);
    // Whether any sound of the list plays.
    static bool IsPlaying(const int* sounds, int count);
    // Stops every effect (0-47) that plays.
    static void StopSounds();
    // Stops the music (48-50).
    static void StopMusic();
    static void StopAllSounds();
    // Switch off stops the music or the effects first; switch on also enables the
    // media player's sound. The options are changed but not written.
    static void SetMusicEnabled(unsigned char on);
    static void SetSoundEnabled(unsigned char on);

    // Releases every sound resource loaded so far.
    void releaseResources();

    static bool IsMusic(int sound) { return sound >= SOUND_FIRST_MUSIC && sound <= SOUND_LAST_MUSIC; }
    // The media-player id of the sound's last start; -1 when it was never started.
    int32_t GetInstanceId(int sound) const { return m_instanceIds[sound]; }
    bool IsLoaded(int sound) const { return m_resources[sound] != nullptr; }

private:
    // Gets the sound's resource from the resource manager; false when the pack
    // has no sound under its id.
    bool initResource(int sound);
    // Gives back the music loops other than KEEP that are not playing.
    void releaseIdleMusic(int keep);
    void Stop(int first, int last);

    static CRK_SoundManager* sm_pInstance;

    CResource* m_resources[SOUND_COUNT];
    int32_t m_instanceIds[SOUND_COUNT];
};
