#pragma once
// The player's profile: the points earned, four skills bought with them, the run
// of consecutive hits, the achievements, the unlock graph with the weapons it
// grants, one record per game mode, the trophy wall and the usage counters the
// application reports when it closes. Its record is the whole game-play file.
#include "game/animals/AnimalInstance.h"
#include "game/data/CAchievements.h"
#include "game/data/CRK_GameData.h"
#include "game/data/CRK_UnlocksMgr.h"
#include "game/data/GamePlayTypes.h"
#include "platform/resource/Serializable.h"

#include <cstdint>

class CRK_PlayerData : public Serializable {
public:
    enum {
        SKILL_COUNT = 4,
        LOCATION_COUNT = GamePlayTypes::LOCATION_COUNT,
        USAGE_COUNTER_COUNT = 7,
        WEAPON_TYPE_COUNT = Weapon::WEAPON_TYPE_COUNT,
        TROPHY_SLOT_COUNT = AnimalInstance::ANIMAL_TROPHY_KINDS
    };
    enum skill_type_t { SKILL_ACCURACY = 0, SKILL_REFLEXES = 1, SKILL_ENDURANCE = 2, SKILL_TRACKING = 3 };
    // The usage counters, in their order.
    enum {
        COUNTER_SCOPE_USES = 0,
        COUNTER_STEADY_USES = 1,
        COUNTER_QUICK_GAMES_STARTED = 2,
        COUNTER_TRIPS_STARTED = 3,
        COUNTER_QUICK_GAMES_FINISHED = 4,
        COUNTER_TRIPS_FINISHED = 5,
        COUNTER_TRIPS_FAILED = 6
    };
    static constexpr int kPointsPerSkillPoint = 10000;
    static constexpr int kMaxSkillLevel = 5;
    // From this many hits in a row the player is a deadeye.
    static constexpr int kDeadeyeHits = 20;

    static const int SKILLS_NAME[SKILL_COUNT];
    static const int SKILLS_DESCRIPTION[SKILL_COUNT];

    CRK_PlayerData();
    ~CRK_PlayerData() override;
    CRK_PlayerData(const CRK_PlayerData&) = delete;
    CRK_PlayerData& operator=(const CRK_PlayerData&) = delete;

    // Points, skills, the hit run and the counters to 0, the trophies deleted, the
    // achievements reset; the records and the unlock graph are left alone.
    void reset();

    int GetPoints() const { return m_points; }
    int GetSkillLevel(int skill) const;
    float GetSkillLevelCoef(int skill) const { return static_cast<float>(GetSkillLevel(skill)) / kMaxSkillLevel; }
    int GetSkillPointsAvailable() const { return m_points / kPointsPerSkillPoint; }
    // 1, 2, 4, 8 or 16 skill points; -1 at the top level.
    int GetSkillCost(int skill) const;
    bool BuySkillLevel(int skill);
    bool isFullSkills() const;
    void AddEarnedPoints(int points);
    void rememberSkillValues();
    void restoreSkillValues();

    // A hit adds one to the run (which stops at 127), a miss ends it; true from 20
    // hits on.
    bool CheckDeadeyeOnShotAnimal(bool hit);
    int GetConsecutiveHits() const { return m_consecutiveHits; }

    CAchievements& GetAchievements() { return m_achievements; }
    const CAchievements& GetAchievements() const { return m_achievements; }
    CRK_UnlocksMgr& GetUnlockMgr() { return m_unlocks; }
    const CRK_UnlocksMgr& GetUnlockMgr() const { return m_unlocks; }
    const Vector<Weapon*>& GetWeaponList() const { return m_unlocks.GetWeaponList(); }
    Weapon* GetWeaponByType(int type) const;
    // 2 the trip record, 6 the learn-to-play record, any other the quick-game one.
    CRK_BasicGameData& GetGameData(int gameType);
    const CRK_BasicGameData& GetGameData(int gameType) const;
    CRK_QuickGameData& GetQuickGameData() { return m_quickGame; }
    CRK_GameDayData& GetGameDayData() { return m_trip; }
    const CRK_GameDayData& GetGameDayData() const { return m_trip; }
    CRK_QuickGameData& GetLearnToPlayData() { return m_learnToPlay; }

    // Each animal of type 0-8 that scores more than its slot's trophy (or finds
    // it empty) leaves a copy of its record there; an equal score keeps the old.
    void UpdateTrophys(const Vector<AnimalInstance*>& animals);
    int GetTrophysAnimalsCount() const;
    // Null for an empty slot.
    const AnimalInstance* GetTrophy(int slot) const;
    // The trophy's score; false for an empty slot.
    bool GetTrophyScore(int slot, int& score) const;

    int GetUnlockedLevelCount(int location) const { return m_unlocks.GetUnlockedLevelCount(location); }
    int GetUsageCounter(int counter) const;
    int GetWeaponCounter(int weaponType) const;
    void IncUsageCounter(int counter);
    void IncWeaponCounter(int weaponType);

    // Points, skills, both achievement lists, the unlock graph, the hit run, the
    // trip record and the nine trophy slots.
    void Serialize(DataOutputStream& out) override;
    // Version 12 and older files hold the trophies as a list, sorted into their
    // slots here; what a damaged file cannot give keeps its default.
    void DeSerialize(JDataInputStream& in) override;

private:
    void DeleteTrophies();
    // Takes the animal into its type's slot when it beats the one there; the
    // loser is deleted.
    void OfferTrophy(AnimalInstance* animal);
    void ReadTrophySlots(JDataInputStream& in);
    void ReadTrophyList(JDataInputStream& in);

    int32_t m_points;
    int32_t m_skillLevels[SKILL_COUNT];
    int32_t m_remembered[1 + SKILL_COUNT];
    int8_t m_consecutiveHits;
    CAchievements m_achievements;
    CRK_UnlocksMgr m_unlocks;
    CRK_QuickGameData m_quickGame;
    CRK_GameDayData m_trip;
    CRK_QuickGameData m_learnToPlay;
    AnimalInstance* m_trophies[TROPHY_SLOT_COUNT];
    int32_t m_usageCounters[USAGE_COUNTER_COUNT];
    int32_t m_weaponCounters[WEAPON_TYPE_COUNT];
};
