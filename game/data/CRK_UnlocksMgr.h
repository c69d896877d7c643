#pragma once
// Progress through the game: a graph of sixteen levels, one per location and
// difficulty. A hunting-trip day that scores a level's threshold completes it;
// a completed level grants its weapon or equipment and opens its next levels. The
// manager builds the graph from the main configuration, keeps the points earned
// on each level and owns the player's weapon list.
#include "game/data/GamePlayTypes.h"
#include "game/hunt/Weapon.h"
#include "platform/io/Vector.h"
#include "platform/resource/Serializable.h"
#include "platform/text/CStrWChar.h"

class CRK_Unlocks : public Serializable {
public:
    typedef GamePlayTypes::location_type_t location_type_t;
    typedef GamePlayTypes::diff_level_type_t diff_level_type_t;
    typedef GamePlayTypes::equip_type_t equip_type_t;
    enum { NEXT_UNLOCK_COUNT = 2 };

    CRK_Unlocks(int pointsNeeded, Weapon::weapon_type_t weapon, equip_type_t equipment, location_type_t location,
                diff_level_type_t difficulty);

    // A threshold of 0 or less counts as completed from the start.
    bool IsUnlocked() const { return m_pointsEarned >= m_pointsNeeded; }
    // A completed level keeps its points and answers false; otherwise the day's
    // points replace the earned ones, and the answer is whether they complete it.
    bool AddPoints(int points);
    int GetPointsNeeded() const { return m_pointsNeeded; }
    int GetPointsEarned() const { return m_pointsEarned; }
    // The grant once completed; -1 before, or when there is none.
    int GetWeaponType() const;
    int GetEquipmentType() const;
    location_type_t GetLocationType() const { return m_location; }
    diff_level_type_t GetLocationDiff() const { return m_difficulty; }
    void SetNextUnlock(int index, CRK_Unlocks* next);
    CRK_Unlocks* GetNextUnlock(int index) const;
    // The location and difficulty that completing this level opened through next
    // level index; 0, 0 and false when it is not completed or has no such level.
    bool GetUnlockedLocationAndDifficulty(int index, int& location, int& difficulty) const;
    // For a completed level: a line per level it opens (location, a blank, the
    // difficulty), then the names of its weapon and its equipment.
    void GetUnlockMsgs(Vector<CStrWChar>& lines) const;

    // The earned points, one i32.
    void Serialize(DataOutputStream& out) override;
    void DeSerialize(JDataInputStream& in) override;

private:
    int32_t m_pointsNeeded;
    int32_t m_pointsEarned;
    Weapon::weapon_type_t m_weapon;
    equip_type_t m_equipment;
    location_type_t m_location;
    diff_level_type_t m_difficulty;
    CRK_Unlocks* m_next[NEXT_UNLOCK_COUNT];
};

class CRK_UnlocksMgr : public Serializable {
public:
    enum { UNLOCK_COUNT = 16, V13_UNLOCK_COUNT = 12 };
    // Equipment 2 widens the map's visual range, equipment 0 lowers the animals'
    // alertness.
    static constexpr float BINOCULARS_COEF = 1.5f;
    static constexpr float SCENT_BLOCKER_COEF = 1.15f;
    // What UnlockAll gives each level.
    static constexpr int kUnlockAllPoints = 1000000;

    CRK_UnlocksMgr();
    ~CRK_UnlocksMgr() override;
    CRK_UnlocksMgr(const CRK_UnlocksMgr&) = delete;
    CRK_UnlocksMgr& operator=(const CRK_UnlocksMgr&) = delete;

    // Builds the sixteen levels from the main configuration with nothing earned,
    // links them and makes the weapon list.
    void Init();
    void CleanUp();
    void Reset();

    CRK_Unlocks* findUnlock(int location, int difficulty) const;
    CRK_Unlocks* GetUnlock(int location, int difficulty) const { return findUnlock(location, difficulty); }
    // In table order, 0 to 15.
    CRK_Unlocks* GetUnlockAt(int index) const;
    int GetUnlockCount() const { return m_unlocks.size(); }

    bool IsLocationUnlocked(int location, int difficulty) const;
    bool IsWeaponUnlocked(int type) const;
    bool IsEquipmentUnlocked(int equipment) const;
    // How many of the location's difficulties, from the first on, are open one
    // after another (0-4).
    int GetUnlockedLevelCount(int location) const;

    // One weapon of each available type, in type order.
    void InitWeaponList();
    // The level's AddPoints; a weapon it grants now joins the end of the list.
    // True when the level was completed now.
    bool AddPoints(int points, int location, int difficulty);
    Vector<Weapon*>& GetWeaponList() { return m_weapons; }
    const Vector<Weapon*>& GetWeaponList() const { return m_weapons; }
    void UnlockAll();

    // u8 level count, then each level's earned points in table order.
    void Serialize(DataOutputStream& out) override;
    // Rebuilds the graph and reads the earned points (twelve levels without a
    // count up to version 13); the weapon list is made anew in type order.
    void DeSerialize(JDataInputStream& in) override;

private:
    // The sixteen levels with nothing earned, linked; no weapons.
    void BuildGraph();
    void DeleteWeapons();

    Vector<CRK_Unlocks*> m_unlocks;
    Vector<Weapon*> m_weapons;
};
