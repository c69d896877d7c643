#pragma once
// The hunter's gun, bow or blow gun: its tuning from the type's key/value file,
// the magazine in use and the ones left, the pause after a shot, the reload and
// the sounds of both. The player's weapon list (the unlock manager's) owns one per
// available type; the hunt fires the current one and updates it every frame.
#include <cstdint>

class Weapon {
public:
    enum weapon_type_t {
        WEAPON_NONE = -1,
        WEAPON_BOLT_RIFLE = 0,
        WEAPON_DOUBLE_BARREL_SHOTGUN = 1,
        WEAPON_SINGLE_SHOT_RIFLE = 2,
        WEAPON_COMPOUND_BOW = 3,
        WEAPON_BLACK_POWDER = 4,
        WEAPON_AK47 = 5,
        WEAPON_CROSSBOW = 6,
        WEAPON_X_RIFLE = 7,
        WEAPON_50_PISTOL = 8,
        WEAPON_BLOW_GUN = 9,
        WEAPON_TYPE_COUNT = 10
    };

    // Per type: the tuning file (data), the image without and with the scope, the
    // HUD's bullet images, the name text and the two sounds (sound manager ids).
    static const int WEAPON_TYPE_2_CFG_RES_ID[WEAPON_TYPE_COUNT];
    static const int WEAPON_TYPE_2_IMAGE_RES_ID[WEAPON_TYPE_COUNT][2];
    static const int WEAPON_TYPE_2_BULLET_ON_IMAGE_RES_ID[WEAPON_TYPE_COUNT];
    static const int WEAPON_TYPE_2_BULLET_OFF_IMAGE_RES_ID[WEAPON_TYPE_COUNT];
    static const int WEAPON_TYPE_2_NAME_RES_ID[WEAPON_TYPE_COUNT];
    static const int WEAPON_TYPE_2_FIRE_SOUND[WEAPON_TYPE_COUNT];
    static const int WEAPON_TYPE_2_RELOAD_SOUND[WEAPON_TYPE_COUNT];

    // Every weapon starts with this many magazines, the loaded one included.
    static constexpr int kMagazines = 100;
    // How long after a shot its sound is due, unless it plays sooner.
    static constexpr int kFireSoundDelayMs = 500;
    // The click of a weapon that cannot fire.
    static constexpr int kEmptySound = 1;
    // While the vital-kill sound plays, a due fire sound waits for its delay.
    static constexpr int kVitalKillSound = 30;

    explicit Weapon(weapon_type_t type);

    // Reads the tuning again and loads a full magazine of the full supply.
    void Init();

    weapon_type_t GetType() const { return m_type; }
    float GetEffectiveRange() const { return m_effectiveRange; }
    bool IsScopeable() const { return m_scopeable; }
    int GetFireRateMS() const { return m_fireRateMs; }
    int GetNumOfShots() const { return m_numOfShots; }
    int GetWeaponSpeed() const { return m_speedType; }
    float GetWanderAmount() const { return m_wanderAmount; }
    int GetDifficultyBonus() const { return m_difficultyBonus; }
    int GetWanderTimeXMS() const { return m_wanderTimeXMs; }
    int GetWanderTimeYMS() const { return m_wanderTimeYMs; }
    // The larger of the tuned reload time and the rate of fire.
    int GetReloadTimeMS() const { return m_reloadTimeMs; }
    int GetReloadSoundDelayMS() const { return m_reloadSoundDelayMs; }
    bool IsSilent() const { return IsSilent(m_type); }
    static bool IsSilent(int type);

    int GetCooldownMS() const { return m_cooldownMs; }
    int GetBulletsLeft() const { return m_bullets; }
    int GetMagazinesLeft() const { return m_magazines; }

    // No pause runs and a bullet is loaded.
    bool IsReadyToMakeShot() const;
    // The magazine is empty and its replacement is on its way.
    bool IsReloading() const;
    // Fires when ready (one bullet, the pause, the fire sound due); else every
    // weapon but the compound bow clicks.
    void MakeShot();
    // Runs the pause and the reload by dt ms and plays the sounds that are due.
    void Update(int dt);
    void PlayFireSound() const;
    void PlayReloadSound() const;

    // The image with the scope once the scope (equipment 1) is unlocked; -1 for a
    // type outside the table, as for every look-up below.
    static int GetWeaponImageResId(int type);
    static int GetWeaponImageResId_withoutScope(int type);
    static int GetWeaponNameResId(int type);
    static int GetWeaponBulletOnImageResId(int type);
    static int GetWeaponBulletOffImageResId(int type);

private:
    static bool ValidType(int type) { return type >= 0 && type < WEAPON_TYPE_COUNT; }
    void ReadTuning();

    weapon_type_t m_type;
    float m_effectiveRange;
    bool m_scopeable;
    uint16_t m_fireRateMs;
    uint8_t m_numOfShots;
    int m_speedType;
    float m_wanderAmount;
    int m_difficultyBonus;
    int16_t m_wanderTimeXMs;
    int16_t m_wanderTimeYMs;
    int16_t m_reloadSoundDelayMs;
    int m_reloadTimeMs;

    int m_cooldownMs;
    uint8_t m_bullets;
    uint8_t m_magazines;
    // -1 while no fire sound is due.
    int m_fireSoundDelayMs;
    bool m_reloadSoundPlayed;
};
