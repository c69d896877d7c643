#pragma once
// The thirteen achievements: which were awarded (in award order) and which of
// them were awarded recently and not yet shown. The parts that detect a feat
// award it through OnReach and show its pop-up when it is new.
#include "platform/io/Vector.h"
#include "platform/resource/Serializable.h"
#include "platform/text/CStrWChar.h"

class CAchievements : public Serializable {
public:
    enum achievements_type_t {
        ACHIEVEMENT_NONE = -1,
        ACHIEVEMENT_SPECIAL_ZONE = 0,
        ACHIEVEMENT_SPECIAL_ZONE_DAY = 1,
        ACHIEVEMENT_NO_BLOOD_TRAIL = 2,
        ACHIEVEMENT_DEER_MOOSE_BEAR = 3,
        ACHIEVEMENT_THREE_HEAVIEST = 4,
        ACHIEVEMENT_EARLY_DAY = 5,
        ACHIEVEMENT_DEADEYE = 6,
        ACHIEVEMENT_ALL_IDENTIFIED = 7,
        ACHIEVEMENT_FULL_SKILLS = 8,
        ACHIEVEMENT_MASTER_AMERICAN_MIDWEST = 9,
        ACHIEVEMENT_MASTER_NORTHERN_EUROPE = 10,
        ACHIEVEMENT_MASTER_WESTERN_RUSSIA = 11,
        ACHIEVEMENT_MASTER_MEXICO = 12,
        ACHIEVEMENTS_COUNT = 13
    };

    static const int ACHIEVEMENTS_NAMES_RES_IDS[ACHIEVEMENTS_COUNT];
    static const int ACHIEVEMENTS_DESCRS_RES_IDS[ACHIEVEMENTS_COUNT];

    static bool IsValidId(int id) { return id >= 0 && id < ACHIEVEMENTS_COUNT; }

    // False for an id outside 0-12 and for one already awarded.
    bool isAvailable(int id) const;
    // Awards an available id (appended to both lists): true; else false.
    bool OnReach(int id);
    Vector<achievements_type_t> GetRecentlyAwarded() const { return m_recent; }
    const Vector<achievements_type_t>& GetAwarded() const { return m_awarded; }
    void ClearRecentlyAwarded() { m_recent.removeAllElements(); }
    void Reset();
    // Both texts; empty ones for an id outside 0-12.
    static void GetNameAndDescription(int id, CStrWChar& name, CStrWChar& description);

    // The awarded ids, then the recent ones, each an i32 count and i32 ids.
    void Serialize(DataOutputStream& out) override;
    // Replaces both lists; an id outside 0-12 or one a list already holds is
    // dropped, as OnReach would never have stored it.
    void DeSerialize(JDataInputStream& in) override;

private:
    Vector<achievements_type_t> m_awarded;
    Vector<achievements_type_t> m_recent;
};

// Reads an i32 count and that many ids into the list (emptied first), keeping the
// valid ones that are not in it yet; the stream is abandoned when the count does
// not fit in what is left.
void ReadAchievementIds(JDataInputStream& in, Vector<CAchievements::achievements_type_t>& list);
