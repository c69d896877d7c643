// The player's profile: skills bought with points, the hit run, the trophy wall,
// the counters, and its record (a full one read and written back, the older
// trophy list sorted into slots, damaged values).
#include "game/data/CRK_PlayerData.h"

#include "../GamePackFixture.h"
#include "GameplayBytes.h"
#include "game/data/CRK_AnimalsData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game_pack;
using gameplay_bytes::Animal;
using gameplay_bytes::Player;

// The length is passed along with the pointer because a record holds zero bytes, at which a plain
// C string would end.
std::string Written(Serializable& record) {
    DataOutputStream out;
    record.Serialize(out);
    return std::string(reinterpret_cast<const char*>(out.GetData().data()), static_cast<size_t>(out.GetData().size()));
}

// Returns the number of bytes left over, so 0 means that the record was read to its very end.
int Read(Serializable& record, const std::string& bytes, int version = 14) {
    JDataInputStream in(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()), version);
    record.DeSerialize(in);
    return in.available();
}

// A killed animal of the kind with a whole weight, through its record.
std::unique_ptr<AnimalInstance> Killed(int type, int id, int weight) {
    Animal a;
    a.type = type;
    a.id = id;
    // Weights are fixed point with 4096 to the unit: 200 is stored as 819200. With no antlers the
    // score comes out as the whole weight, which is how the moose of 800 scores 800 below.
    a.weight = weight * 4096;
    a.antlers = 0;
    const std::string entry = gameplay_bytes::Entry(a);
    JDataInputStream in(const_cast<char*>(entry.data()), static_cast<int>(entry.size()), 14);
    // The entry is read into a new animal, which the caller owns from here.
    return std::unique_ptr<AnimalInstance>(ReadAnimalEntry(in));
}

class PlayerData : public GamePackFixture {
protected:
    void SetUp() override {
        GamePackFixture::SetUp();
        // Sixteen levels that need 5000 points each. The pack is open before a test body builds
        // its first player.
        OpenPack(MainConfig(std::vector<int>(16, 5000)));
    }
};

TEST_F(PlayerData, SkillsCostDoublingSkillPoints) {
    CRK_PlayerData player;
    // A skill point is 10000 points and parts do not count: 159999 gives 15, with 9999 over.
    player.AddEarnedPoints(159999);
    EXPECT_EQ(player.GetSkillPointsAvailable(), 15);
    // The price of the next level, indexed by the level already held. -1 stands for a skill that
    // is full at level 5.
    const int costs[] = {1, 2, 4, 8, 16, -1};
    for (int level = 0; level <= 5; ++level) {
        EXPECT_EQ(player.GetSkillCost(CRK_PlayerData::SKILL_ACCURACY), costs[level]) << level;
        if (level < 5) {
            // Levels 0-3 cost 15 skill points together; the fifth buy costs 16.
            player.AddEarnedPoints(level == 4 ? 150001 : 0);
            EXPECT_TRUE(player.BuySkillLevel(CRK_PlayerData::SKILL_ACCURACY)) << level;
        }
    }
    // The skill is at level 5 by now, so the buy is refused whatever the points.
    EXPECT_FALSE(player.BuySkillLevel(CRK_PlayerData::SKILL_ACCURACY));
    EXPECT_FLOAT_EQ(player.GetSkillLevelCoef(CRK_PlayerData::SKILL_ACCURACY), 1.0f);
    // 159999 less 150000 for the first four levels leaves 9999; 150001 more makes 160000, exactly
    // the price of the fifth.
    EXPECT_EQ(player.GetPoints(), 0);

    const struct {
        const char* what;
        int points, level;
        bool bought;
        int left;
    } buys[] = {
        {"level 4 costs 16 of 15 skill points", 159999, 4, false, 159999},
        {"level 0 costs one: 10000 points", 159999, 0, true, 149999},
        {"exactly the cost", 80000, 3, true, 0},
        {"one point short", 79999, 3, false, 79999},
    };
    for (const auto& b : buys) {
        CRK_PlayerData p;
        for (int i = 0; i < b.level; ++i) {
            // Adds just the price of each level, 10000, 20000, 40000 and so on, so the balance is
            // 0 when the row's own points come in.
            p.AddEarnedPoints(10000 << i);
            ASSERT_TRUE(p.BuySkillLevel(CRK_PlayerData::SKILL_TRACKING));
        }
        p.AddEarnedPoints(b.points);
        // A refused buy must change neither points nor level. At level 3 the price is 8 skill
        // points: 80000 buys and leaves 0, while 79999 stays as it is.
        EXPECT_EQ(p.BuySkillLevel(CRK_PlayerData::SKILL_TRACKING), b.bought) << b.what;
        EXPECT_EQ(p.GetPoints(), b.left) << b.what;
        EXPECT_EQ(p.GetSkillLevel(CRK_PlayerData::SKILL_TRACKING), b.level + (b.bought ? 1 : 0)) << b.what;
    }
    // Ids outside the skills: a buy is refused, and the cost asked for -1 is that of a skill at
    // level 0.
    EXPECT_FALSE(player.BuySkillLevel(7));
    EXPECT_EQ(player.GetSkillCost(-1), 1);

    // Undo on the profile screen.
    CRK_PlayerData p;
    p.AddEarnedPoints(30000);
    // Has to come before the buys, as restoring goes back to this moment. The 30000 points pay for
    // exactly two levels, 10000 and 20000, and both the levels and the points must return.
    p.rememberSkillValues();
    p.BuySkillLevel(0);
    p.BuySkillLevel(0);
    EXPECT_EQ(p.GetSkillLevel(0), 2);
    p.restoreSkillValues();
    EXPECT_EQ(p.GetSkillLevel(0), 0);
    EXPECT_EQ(p.GetPoints(), 30000);
    EXPECT_FALSE(p.isFullSkills());
}

TEST_F(PlayerData, TheHitRunMakesADeadeyeAtTwentyAndStopsAt127) {
    CRK_PlayerData player;
    // The run counts up to nineteen without an award. The twentieth hit makes the deadeye, and
    // further hits keep answering true until a miss sets the run to 0.
    for (int hit = 1; hit <= 19; ++hit) EXPECT_FALSE(player.CheckDeadeyeOnShotAnimal(true)) << hit;
    EXPECT_TRUE(player.CheckDeadeyeOnShotAnimal(true));
    EXPECT_TRUE(player.CheckDeadeyeOnShotAnimal(true));
    EXPECT_FALSE(player.CheckDeadeyeOnShotAnimal(false));
    EXPECT_EQ(player.GetConsecutiveHits(), 0);
    // The call stands on the left of the || so that it is made on every pass. The other way round,
    // the first nineteen hits would be skipped and the run would start late.
    for (int hit = 0; hit < 300; ++hit) EXPECT_TRUE(player.CheckDeadeyeOnShotAnimal(true) || hit < 19) << hit;
    EXPECT_EQ(player.GetConsecutiveHits(), 127);
    // The run takes one byte of the record, at offset 93, and 127 is the most a signed byte holds.
    // The 65 in the sum is the unlock record before it: a count byte and sixteen values of four
    // bytes.
    EXPECT_EQ(Written(player).substr(4 + 16 + 8 + 65, 1), "\x7F");
}

TEST_F(PlayerData, ATrophyGivesWayOnlyToAHigherScore) {
    CRK_PlayerData player;
    std::unique_ptr<AnimalInstance> deer = Killed(0, 1, 200);
    std::unique_ptr<AnimalInstance> same = Killed(0, 2, 200);
    std::unique_ptr<AnimalInstance> better = Killed(0, 3, 230);
    std::unique_ptr<AnimalInstance> moose = Killed(1, 4, 800);
    // Holds plain pointers; the unique_ptrs above own the animals and outlive it.
    Vector<AnimalInstance*> day;
    day.addElement(deer.get());
    day.addElement(moose.get());
    player.UpdateTrophys(day);
    ASSERT_EQ(player.GetTrophysAnimalsCount(), 2);
    EXPECT_EQ(player.GetTrophy(0)->getId(), 1);
    // The wall keeps its own copy: another object than the day's animal, but with the same record
    // byte for byte. The day's animals may therefore be deleted after the update.
    EXPECT_NE(player.GetTrophy(0), deer.get());
    EXPECT_EQ(Written(const_cast<AnimalInstance&>(*player.GetTrophy(0))), Written(*deer));
    int score = 0;
    EXPECT_TRUE(player.GetTrophyScore(1, score));
    EXPECT_EQ(score, 800);
    // Slot 2 is empty and 9 lies outside the wall; both answer false.
    EXPECT_FALSE(player.GetTrophyScore(2, score));
    EXPECT_FALSE(player.GetTrophyScore(9, score));

    // An equal score keeps the trophy; a higher one takes its place.
    day.removeAllElements();
    day.addElement(same.get());
    player.UpdateTrophys(day);
    EXPECT_EQ(player.GetTrophy(0)->getId(), 1);
    // The day now holds both the equal deer and the better one, and the 230 must win over the 200
    // on the wall without a second slot being filled.
    day.addElement(better.get());
    player.UpdateTrophys(day);
    EXPECT_EQ(player.GetTrophy(0)->getId(), 3);
    EXPECT_EQ(player.GetTrophysAnimalsCount(), 2);

    player.IncUsageCounter(CRK_PlayerData::COUNTER_SCOPE_USES);
    player.IncWeaponCounter(9);
    // Counting weapon 10 must leave the count of weapon 9 at 1.
    player.IncWeaponCounter(10);
    EXPECT_EQ(player.GetUsageCounter(CRK_PlayerData::COUNTER_SCOPE_USES), 1);
    EXPECT_EQ(player.GetWeaponCounter(9), 1);
    player.GetAchievements().OnReach(4);
    player.AddEarnedPoints(5);
    // Clears everything the test has filled: trophies, points, both kinds of counters and the
    // award, so achievement 4 can be won again.
    player.reset();
    EXPECT_EQ(player.GetTrophysAnimalsCount(), 0);
    EXPECT_EQ(player.GetPoints(), 0);
    EXPECT_EQ(player.GetUsageCounter(CRK_PlayerData::COUNTER_SCOPE_USES), 0);
    EXPECT_EQ(player.GetWeaponCounter(9), 0);
    EXPECT_TRUE(player.GetAchievements().isAvailable(4));
}

TEST_F(PlayerData, TheRecordReadsAndWritesAWholeProfile) {
    const Player full = gameplay_bytes::FullPlayer();
    const std::string bytes = gameplay_bytes::PlayerRecord(full, 14);
    CRK_PlayerData player;
    EXPECT_EQ(Read(player, bytes), 0);
    EXPECT_EQ(player.GetPoints(), 123456);
    EXPECT_EQ(player.GetSkillLevel(0), 2);
    EXPECT_EQ(player.GetSkillLevel(3), 5);
    EXPECT_EQ(player.GetAchievements().GetAwarded().size(), 3);
    EXPECT_EQ(player.GetAchievements().GetRecentlyAwarded().size(), 1);
    EXPECT_EQ(player.GetUnlockMgr().GetUnlock(0, 1)->GetPointsEarned(), 2600);
    EXPECT_EQ(player.GetUnlockMgr().GetUnlock(3, 0)->GetPointsEarned(), 900);
    EXPECT_EQ(player.GetConsecutiveHits(), 4);
    EXPECT_TRUE(player.GetGameDayData().IsRunning());
    // Counts the filled slots, not the highest one: there are three trophies although one of them
    // stands in slot 6.
    EXPECT_EQ(player.GetTrophysAnimalsCount(), 3);
    // 4096 is one unit of weight, so this is 500.5; the half must survive the reading.
    EXPECT_EQ(player.GetTrophy(2)->getWeightFixed(), 500 * 4096 + 2048);
    EXPECT_EQ(player.GetTrophy(6)->getType(), AnimalInstance::ANIMAL_TURKEY);
    // Writing back the very same bytes shows that no field was dropped, moved or rounded on the
    // way in.
    EXPECT_EQ(Written(player), bytes);
    // The records not stored keep their state.
    EXPECT_FALSE(player.GetQuickGameData().IsRunning());
}

TEST_F(PlayerData, AnOlderTrophyListGoesIntoTheSlots) {
    Player old;
    Animal deer = gameplay_bytes::Animal();
    deer.type = 0;
    deer.weight = 200 * 4096;
    deer.antlers = 0;
    Animal betterDeer = deer;
    betterDeer.id = 1;
    betterDeer.weight = 260 * 4096;
    Animal moose;
    moose.type = 1;
    moose.id = 2;
    moose.weight = 700 * 4096;
    Animal worseDeer = deer;
    worseDeer.id = 3;
    worseDeer.weight = 150 * 4096;
    // The best deer stands between two others, so neither the first nor the last of its kind may
    // win by position. Deer of 200, 260 and 150 leave the 260, id 1, in slot 0, and the moose goes
    // to slot 1.
    old.list = {deer, moose, betterDeer, worseDeer};
    // 6000 is over the 5000 each level needs here, so all twelve count as completed.
    old.unlocks = std::vector<int>(12, 6000);
    for (int version : {11, 12}) {
        SCOPED_TRACE(version);
        CRK_PlayerData player;
        EXPECT_EQ(Read(player, gameplay_bytes::PlayerRecord(old, version), version), 0);
        ASSERT_EQ(player.GetTrophysAnimalsCount(), 2);
        EXPECT_EQ(player.GetTrophy(0)->getId(), 1);
        EXPECT_EQ(player.GetTrophy(1)->getId(), 2);
        // Twelve levels, no count: the twelfth completed, Mexico not.
        EXPECT_TRUE(player.GetUnlockMgr().GetUnlockAt(11)->IsUnlocked());
        EXPECT_FALSE(player.GetUnlockMgr().GetUnlockAt(12)->IsUnlocked());
    }
}

TEST_F(PlayerData, ValuesNoPlayCanReachReadAsDefaults) {
    Player p = gameplay_bytes::FullPlayer();
    // Skill levels run from 0 to 5. One too high and one negative both read as 0, while the skill
    // beside them keeps its 2.
    p.skills[1] = 6;
    p.skills[2] = -1;
    // 13 is past the last achievement and the second 1 is a repeat, so one award remains.
    p.awarded = {1, 13, 1};
    // Nine slots and two more.
    p.slots.resize(11);
    // An animal in the last of the extra slots, which must not be counted: the wall still shows
    // three.
    p.slots[10] = {true, gameplay_bytes::Animal()};
    CRK_PlayerData player;
    Read(player, gameplay_bytes::PlayerRecord(p, 14));
    EXPECT_EQ(player.GetSkillLevel(0), 2);
    EXPECT_EQ(player.GetSkillLevel(1), 0);
    EXPECT_EQ(player.GetSkillLevel(2), 0);
    EXPECT_EQ(player.GetAchievements().GetAwarded().size(), 1);
    EXPECT_EQ(player.GetTrophysAnimalsCount(), 3);
    // A trophy of a kind the game does not make ends the wall.
    p = gameplay_bytes::FullPlayer();
    p.slots[1] = {true, gameplay_bytes::Animal()};
    // Slot 0 comes before the bad entry and stays. The trophies after it are lost, which takes the
    // count from three to one.
    p.slots[1].second.type = 8;
    CRK_PlayerData cut;
    Read(cut, gameplay_bytes::PlayerRecord(p, 14));
    EXPECT_EQ(cut.GetTrophysAnimalsCount(), 1);
    EXPECT_NE(cut.GetTrophy(0), nullptr);
}

}  // namespace
