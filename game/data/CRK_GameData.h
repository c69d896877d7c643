#pragma once
// The records of the game modes: each keeps the game in progress (location and
// difficulty, the weather variant and area that pick the scene, the weapon and
// every animal). The hunting-trip record also carries the day clock, the
// achievements of the day, the level its end unlocked and the trip map's state,
// so that a trip left in one run is continued in a later one. The player data
// holds one record per mode; only the trip record reaches the game-play file.
#include "game/data/CAchievements.h"
#include "game/data/CRK_AnimalsData.h"
#include "game/data/GamePlayTypes.h"
#include "platform/io/Vector.h"
#include "platform/resource/DataOutputStream.h"
#include "platform/resource/Serializable.h"
#include "platform/text/CStrWChar.h"

#include <cstdint>

class CRK_PlayerData;
class CRK_Unlocks;
class Weapon;

class CRK_BasicGameData : public Serializable {
public:
    // No camera spot chosen.
    static constexpr int kNoCamera = 255;

    // The player data whose weapon list the weapon index points into.
    explicit CRK_BasicGameData(CRK_PlayerData* player);
    ~CRK_BasicGameData() override;
    CRK_BasicGameData(const CRK_BasicGameData&) = delete;
    CRK_BasicGameData& operator=(const CRK_BasicGameData&) = delete;

    // Not running, everything 0 but the camera (none); the animals deleted.
    void Init();
    void Reset();
    void StartGame();
    void FinishGame(bool finished);

    bool IsRunning() const { return m_running; }
    bool IsFinished() const { return m_finished; }
    int GetDifficulty() const { return m_difficulty; }
    int GetLocation() const { return m_location; }
    int GetWeatherVariant() const { return m_weatherVariant; }
    int GetArea() const { return m_area; }
    int GetCamera() const { return m_camera; }
    int GetWeaponIndex() const { return m_weaponIndex; }
    void SetDifficulty(int difficulty) { m_difficulty = static_cast<int8_t>(difficulty); }
    void SetLocation(int location) { m_location = static_cast<int8_t>(location); }
    void SetWeatherVariant(int variant) { m_weatherVariant = static_cast<int8_t>(variant); }
    void SetArea(int area) { m_area = static_cast<int8_t>(area); }
    void SetCamera(int camera) { m_camera = static_cast<uint8_t>(camera); }

    // The player's weapon at the weapon index; null when the list has none there.
    Weapon* GetCurWeapon() const;
    // The first weapon of the type in the list becomes the current one; false
    // when the list has none.
    bool SetWeapon(int type);

    CRK_AnimalsData& GetAnimalsData() { return m_animals; }
    const CRK_AnimalsData& GetAnimalsData() const { return m_animals; }

    // running, finished, then (when running) the six settings and the animals.
    void Serialize(DataOutputStream& out) override;
    // A record that is not running keeps its other fields; settings outside their
    // ranges read as 0.
    void DeSerialize(JDataInputStream& in) override;

protected:
    virtual void ResetImpl() {}
    virtual void FinishGameImpl() {}
    virtual void StartGameImpl() {}

    CRK_PlayerData* m_pPlayer;

private:
    int8_t m_difficulty;
    int8_t m_location;
    int8_t m_weatherVariant;
    int8_t m_area;
    bool m_running;
    uint8_t m_camera;
    uint8_t m_weaponIndex;
    bool m_finished;
    CRK_AnimalsData m_animals;
};

class CRK_QuickGameData : public CRK_BasicGameData {
public:
    explicit CRK_QuickGameData(CRK_PlayerData* player);

    int GetRoundCounter() const { return m_roundCounter; }
    void SetRoundCounter(int n) { m_roundCounter = static_cast<uint8_t>(n); }

    void Serialize(DataOutputStream& out) override;
    void DeSerialize(JDataInputStream& in) override;

protected:
    // The round counter 0 and a random area.
    void ResetImpl() override;
    void StartGameImpl() override { ResetImpl(); }

private:
    uint8_t m_roundCounter;
};

class CRK_GameDayData : public CRK_BasicGameData {
public:
    // Game time: a trip day runs 720000 ms, 1000 of them a game minute.
    static constexpr int kMsPerGameMinute = 1000;
    // A day counts from its sixth kill on; its first five are scored.
    static constexpr int kScoredKills = 5;
    // The map state's own version, whatever the file's.
    static constexpr int kMapStateVersion = 14;

    explicit CRK_GameDayData(CRK_PlayerData* player);

    void SetHuntingTripTimeMS(int ms) { m_tripTimeMs = ms; }
    int GetHuntingTripTimeMS() const { return m_tripTimeMs; }
    int GetHuntingTripTimeInMinutes() const { return m_tripTimeMs / kMsPerGameMinute; }
    bool GetNoBloodTrail() const { return m_noBloodTrail; }
    void SetNoBloodTrail(bool on) { m_noBloodTrail = on; }

    void SetGPSMapData(const unsigned char* bytes, int length);
    // A stream over the map state (empty when there is none), of the map's own
    // version; it reads the record's buffer, which must outlive it.
    JDataInputStream GetGPSMapData() const;
    int GetGPSMapDataLength() const { return m_mapState.GetData().size(); }

    // Appends an id of 0-12 to the day's achievements; any other is ignored.
    void OnAchievementReach(int id);
    // Removes and returns the last of the day's achievements; -1 when none is left.
    int GetAwardedAchievement();
    int GetDayAchievementCount() const { return m_dayAchievements.size(); }

    CRK_Unlocks* GetUnlockedLock() const { return m_pUnlockedLevel; }
    void GetUnlockNotes(Vector<CStrWChar>& lines) const;

    // The basic part, the no-blood-trail flag, the day's achievements and, when
    // running, the map state.
    void Serialize(DataOutputStream& out) override;
    void DeSerialize(JDataInputStream& in) override;

protected:
    void ResetImpl() override;
    void StartGameImpl() override { ResetImpl(); }
    // The day's scoring: with more than four kills in the whole trip, the day's
    // score goes to the level's unlock, the player's points, the high scores and
    // the trophies.
    void FinishGameImpl() override;

private:
    int32_t m_tripTimeMs;
    bool m_noBloodTrail;
    DataOutputStream m_mapState;
    CRK_Unlocks* m_pUnlockedLevel;
    Vector<CAchievements::achievements_type_t> m_dayAchievements;
};
