#include "game/hunt/Weapon.h"

#include "game/CRK_SoundManager.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/ConfigReader.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"

// Bolt rifle, double-barrel shotgun, single-shot rifle, compound bow, black
// powder, AK47, crossbow, X-rifle, .50 pistol, blow gun.
const int Weapon::WEAPON_TYPE_2_CFG_RES_ID[WEAPON_TYPE_COUNT] = {
    0x0300035D, 0x03000295, 0x0300021F, 0x03000362, 0x030003F1,
    0x030004BC, 0x03000325, 0x03000287, 0x030004F4, 0x030001B1};
const int Weapon::WEAPON_TYPE_2_IMAGE_RES_ID[WEAPON_TYPE_COUNT][2] = {
    {0x555, 0x159}, {0x222, 0x222}, {0x46D, 0x226}, {0x36D, 0x36D}, {0x3F6, 0x3F6},
    {0x43B, 0x2C6}, {0x2DE, 0x2DE}, {0x113, 0x296}, {0x4DF, 0x2C2}, {0x3B3, 0x3B3}};
const int Weapon::WEAPON_TYPE_2_BULLET_ON_IMAGE_RES_ID[WEAPON_TYPE_COUNT] = {
    0x38B, 0x29C, 0x38B, 0x51F, 0x14B, 0x38B, 0x356, 0x4F5, 0x415, 0x470};
const int Weapon::WEAPON_TYPE_2_BULLET_OFF_IMAGE_RES_ID[WEAPON_TYPE_COUNT] = {
    0x263, 0x249, 0x263, 0x11E, 0x340, 0x263, 0x48D, 0x1B5, 0x240, 0x52F};
const int Weapon::WEAPON_TYPE_2_NAME_RES_ID[WEAPON_TYPE_COUNT] = {
    0x21FF03E5, 0x21FF01B9, 0x21FF016C, 0x21FF015A, 0x21FF015C,
    0x21FF0416, 0x21FF01C3, 0x21FF025C, 0x21FF02F0, 0x21FF04D6};
const int Weapon::WEAPON_TYPE_2_FIRE_SOUND[WEAPON_TYPE_COUNT] = {2, 3, 2, 5, 4, 0, 9, 6, 3, 8};
const int Weapon::WEAPON_TYPE_2_RELOAD_SOUND[WEAPON_TYPE_COUNT] = {11, 18, 11, 13, 12, 10, 17, 14, 18, 16};

namespace {

// The tuned range is cut by a tenth; the wander amount is tuned in tenths.
const float kRangeFactor = 0.9f;
const float kWanderDivisor = 10.0f;
const int kNoFireSound = -1;

}  // namespace

Weapon::Weapon(weapon_type_t type)
    : m_type(type),
      m_effectiveRange(0.0f),
      m_scopeable(false),
      m_fireRateMs(0),
      m_numOfShots(0),
      m_speedType(0),
      m_wanderAmount(0.0f),
      m_difficultyBonus(0),
      m_wanderTimeXMs(0),
      m_wanderTimeYMs(0),
      m_reloadSoundDelayMs(0),
      m_reloadTimeMs(0),
      m_cooldownMs(0),
      m_bullets(0),
      m_magazines(0),
      m_fireSoundDelayMs(kNoFireSound),
      m_reloadSoundPlayed(false) {
    Init();
}

void Weapon::ReadTuning() {
    if (!ValidType(m_type)) return;
    const ConfigReader tuning(WEAPON_TYPE_2_CFG_RES_ID[m_type]);
    m_effectiveRange = static_cast<float>(tuning.GetIntegerValueByToken("EFFECTIVE_RANGE")) * kRangeFactor;
    m_scopeable = tuning.GetIntegerValueByToken("SCOPE_ATTACHMENT") != 0;
    m_fireRateMs = static_cast<uint16_t>(tuning.GetIntegerValueByToken("RATE_OF_FIRE_MS"));
    m_numOfShots = static_cast<uint8_t>(tuning.GetIntegerValueByToken("NUM_OF_SHOTS"));
    m_speedType = tuning.GetIntegerValueByToken("SPEED_TYPE");
    m_wanderAmount = static_cast<float>(tuning.GetIntegerValueByToken("WANDER_AMOUNT")) / kWanderDivisor;
    m_difficultyBonus = tuning.GetIntegerValueByToken("DIFFICULTY_BONUS");
    m_wanderTimeXMs = static_cast<int16_t>(tuning.GetIntegerValueByToken("WANDER_TIME_X_MS"));
    m_wanderTimeYMs = static_cast<int16_t>(tuning.GetIntegerValueByToken("WANDER_TIME_Y_MS"));
    m_reloadSoundDelayMs = static_cast<int16_t>(tuning.GetIntegerValueByToken("RELOAD_SOUND_DELAY_MS"));
    const int reload = static_cast<int16_t>(tuning.GetIntegerValueByToken("RELOAD_TIME_MS"));
    m_reloadTimeMs = reload > m_fireRateMs ? reload : m_fireRateMs;
}

void Weapon::Init() {
    ReadTuning();
    m_cooldownMs = 0;
    m_bullets = m_numOfShots;
    m_magazines = kMagazines;
    m_fireSoundDelayMs = kNoFireSound;
    m_reloadSoundPlayed = false;
}

bool Weapon::IsSilent(int type) {
    return type == WEAPON_COMPOUND_BOW || type == WEAPON_CROSSBOW || type == WEAPON_X_RIFLE;
}

// A magazine that is left but not loaded yet is loaded by the next Update.
bool Weapon::IsReadyToMakeShot() const { return m_cooldownMs == 0 && m_bullets > 0; }

bool Weapon::IsReloading() const { return m_bullets == 0 && m_cooldownMs > 0; }

void Weapon::MakeShot() {
    if (!IsReadyToMakeShot()) {
        if (m_type != WEAPON_COMPOUND_BOW) CRK_SoundManager::Play(kEmptySound);
        return;
    }
    m_cooldownMs = m_fireRateMs;
    --m_bullets;
    m_fireSoundDelayMs = kFireSoundDelayMs;
    if (m_bullets == 0) {
        // The loaded magazine counts among the hundred: once the last is empty
        // there is nothing to reload, and the weapon stays empty.
        --m_magazines;
        m_cooldownMs = m_magazines > 0 ? m_reloadTimeMs : 0;
    }
}

void Weapon::Update(int dt) {
    // Only a shot makes a fire sound due; it waits for its delay while the
    // vital-kill sound plays.
    if (m_fireSoundDelayMs >= 0) {
        m_fireSoundDelayMs -= dt;
        if (m_fireSoundDelayMs < 0 || !CRK_SoundManager::IsPlaying(kVitalKillSound)) {
            m_fireSoundDelayMs = kNoFireSound;
            PlayFireSound();
        }
    }
    // A magazine waits to be loaded: its one reload sound starts the tuned delay
    // before the weapon is ready, and at the latest in the update that loads it.
    const bool reloading = m_bullets == 0 && m_magazines > 0 && m_numOfShots > 0;
    m_cooldownMs -= dt;
    const bool done = m_cooldownMs <= 0;
    if (reloading && !m_reloadSoundPlayed && (done || m_cooldownMs <= m_reloadSoundDelayMs)) {
        PlayReloadSound();
        m_reloadSoundPlayed = true;
    }
    if (done) {
        if (reloading) m_bullets = m_numOfShots;
        m_cooldownMs = 0;
        m_reloadSoundPlayed = false;
    }
}

void Weapon::PlayFireSound() const {
    if (ValidType(m_type)) CRK_SoundManager::Play(WEAPON_TYPE_2_FIRE_SOUND[m_type]);
}

void Weapon::PlayReloadSound() const {
    if (ValidType(m_type)) CRK_SoundManager::Play(WEAPON_TYPE_2_RELOAD_SOUND[m_type]);
}

int Weapon::GetWeaponImageResId(int type) {
    if (!ValidType(type)) return -1;
    const CRK_PlayerData* player = GetPlayerData();
    const bool scope = player && player->GetUnlockMgr().IsEquipmentUnlocked(GamePlayManager::EQUIP_SCOPE);
    return WEAPON_TYPE_2_IMAGE_RES_ID[type][scope ? 1 : 0];
}

int Weapon::GetWeaponImageResId_withoutScope(int type) {
    return ValidType(type) ? WEAPON_TYPE_2_IMAGE_RES_ID[type][0] : -1;
}

int Weapon::GetWeaponNameResId(int type) { return ValidType(type) ? WEAPON_TYPE_2_NAME_RES_ID[type] : -1; }

int Weapon::GetWeaponBulletOnImageResId(int type) {
    return ValidType(type) ? WEAPON_TYPE_2_BULLET_ON_IMAGE_RES_ID[type] : -1;
}

int Weapon::GetWeaponBulletOffImageResId(int type) {
    return ValidType(type) ? WEAPON_TYPE_2_BULLET_OFF_IMAGE_RES_ID[type] : -1;
}
