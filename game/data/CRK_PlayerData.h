#pragma once
// The player's profile, reduced to the figures the application reports as usage
// statistics when it closes: skill levels and points, the unlocked difficulty
// levels per location, the usage counters, the weapon counters and the trophies.
// It stands for a fresh player until the progression records (achievements, the
// unlock graph, the game-mode records, the trophy wall) and the game-play file
// exist; those replace this class.
#include <cstdint>

class CRK_PlayerData {
public:
    enum { SKILL_COUNT = 4, LOCATION_COUNT = 4, USAGE_COUNTER_COUNT = 7, WEAPON_TYPE_COUNT = 10, TROPHY_SLOT_COUNT = 9 };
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

    CRK_PlayerData() { reset(); }

    void reset();

    int GetSkillLevel(int skill) const { return m_skillLevels[skill]; }
    int GetSkillPointsAvailable() const { return m_points / kPointsPerSkillPoint; }
    // How many difficulty levels of the location, from level 0 on, are open one
    // after another (0-4).
    int GetUnlockedLevelCount(int location) const { return m_unlockedLevels[location]; }
    int GetUsageCounter(int counter) const { return m_usageCounters[counter]; }
    int GetWeaponCounter(int weaponType) const { return m_weaponCounters[weaponType]; }
    // The score of the trophy in the slot of an animal type; false for an empty slot.
    bool GetTrophyScore(int slot, int& score) const;

    int32_t m_points;
    int32_t m_skillLevels[SKILL_COUNT];
    int32_t m_unlockedLevels[LOCATION_COUNT];
    int32_t m_usageCounters[USAGE_COUNTER_COUNT];
    int32_t m_weaponCounters[WEAPON_TYPE_COUNT];
    uint8_t m_trophyPresent[TROPHY_SLOT_COUNT];
    int32_t m_trophyScores[TROPHY_SLOT_COUNT];
};
