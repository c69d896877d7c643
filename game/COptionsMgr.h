#pragma once
// The player's options, kept in "prefs_6.dat": sound effects, vibration, tilt
// aiming, volume, device orientation, language, the fire button and music. Read
// at start (taking over the two older option files when the current one is
// absent), changed by the screens and saved with Write.
#include "game/CGameRecord.h"

class COptionsMgr : public CGameRecord {
public:
    enum {
        kImageSize = 32,
        OFFSET_EFFECTS = 8,
        OFFSET_VIBRATION = 9,
        OFFSET_TILT_AIMING = 10,
        OFFSET_VOLUME = 11,
        OFFSET_ORIENTATION = 12,
        OFFSET_LOCALE = 16,
        OFFSET_FIRE_BUTTON = 20,
        OFFSET_MUSIC = 21
    };
    static constexpr unsigned char kMaxVolume = 10;
    static constexpr unsigned char kDefaultOrientation = 5;
    static const char kFileName[];
    // The earlier option files: 24 bytes (no music switch beyond them is kept
    // there either) and 20 bytes (before the fire button).
    static const char kFileNameV3[];
    static const char kFileNameV1[];
    enum { kImageSizeV3 = 24, kImageSizeV1 = 20 };

    COptionsMgr();

    static COptionsMgr* GetInstance();

    // 1 when a stored file passed its checks; else the defaults have been written
    // and 0 is returned.
    int Read();
    int Write();
    void Reset();

    // Stores the volume and hands it to the media player (no write).
    void SetVolume(unsigned char volume);
    // Stores the effects switch; switching on also enables the media player's
    // sound (no write).
    void SetSoundEnabled(unsigned char on);

    unsigned char GetEffects() const { return m_image[OFFSET_EFFECTS]; }
    void SetEffects(unsigned char on) { m_image[OFFSET_EFFECTS] = on; }
    unsigned char GetVibration() const { return m_image[OFFSET_VIBRATION]; }
    void SetVibration(unsigned char on) { m_image[OFFSET_VIBRATION] = on; }
    unsigned char GetTiltAiming() const { return m_image[OFFSET_TILT_AIMING]; }
    void SetTiltAiming(unsigned char on) { m_image[OFFSET_TILT_AIMING] = on; }
    unsigned char GetVolume() const { return m_image[OFFSET_VOLUME]; }
    unsigned char GetOrientation() const { return m_image[OFFSET_ORIENTATION]; }
    void SetOrientation(unsigned char orientation) { m_image[OFFSET_ORIENTATION] = orientation; }
    int GetLocaleIndex() const { return static_cast<int>(GetU32(m_image, OFFSET_LOCALE)); }
    void SetLocaleIndex(int index) { PutU32(m_image, OFFSET_LOCALE, static_cast<uint32_t>(index)); }
    unsigned char GetFireButtonMode() const { return m_image[OFFSET_FIRE_BUTTON]; }
    void SetFireButtonMode(unsigned char on) { m_image[OFFSET_FIRE_BUTTON] = on; }
    unsigned char GetMusic() const { return m_image[OFFSET_MUSIC]; }
    void SetMusic(unsigned char on) { m_image[OFFSET_MUSIC] = on; }

    const unsigned char* GetImage() const { return m_image; }

private:
    // Reads size bytes of the file into the start of the image; false (and the
    // image untouched) when the file is shorter.
    bool ReadInto(const char* name, int size);
    // The values the game indexes or passes on stay in range: a locale the pack
    // has and a volume the player can set.
    bool ValuesInRange() const;

    unsigned char m_image[kImageSize] = {};
};
