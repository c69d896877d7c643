// The unlock graph over a main configuration of the test's thresholds, and the
// achievements: what completes a level and what it opens and grants, the weapon
// list, the records and their older layout, and the award rules.
#include "game/data/CAchievements.h"
#include "game/data/CRK_UnlocksMgr.h"

#include "../GamePackFixture.h"
#include "GameplayBytes.h"
#include "platform/resource/DataOutputStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace game_pack;

// Level n (1-16, table order) needs 1000 x n points, except the ones the test
// sets to 0 or less.
std::vector<int> Thresholds() {
    // Level n stands at index n - 1, so thresholds[15] in SetUp is level 16.
    std::vector<int> t;
    for (int n = 1; n <= 16; ++n) t.push_back(1000 * n);
    return t;
}

// The types in list order. The order is part of what the tests compare, not just which weapons are
// there.
std::vector<int> WeaponTypes(const CRK_UnlocksMgr& unlocks) {
    std::vector<int> types;
    for (int i = 0; i < unlocks.GetWeaponList().size(); ++i) types.push_back(unlocks.GetWeaponList()[i]->GetType());
    return types;
}

std::string Written(DataOutputStream& out) {
    return std::string(reinterpret_cast<const char*>(out.GetData().data()), static_cast<size_t>(out.GetData().size()));
}

// The stream is built over the buffer of bytes, so callers pass a string that lives as long as the
// stream, never a temporary.
JDataInputStream Stream(const std::string& bytes, int version) {
    return JDataInputStream(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()), version);
}

class Unlocks : public GamePackFixture {
protected:
    void SetUp() override {
        GamePackFixture::SetUp();
        std::vector<int> thresholds = Thresholds();
        // Mexico M counts as completed from the start.
        thresholds[15] = 0;
        // The texts are what GetUnlockMsgs and GetNameAndDescription look up. The tests compare
        // whole strings with them, so a changed text here must be changed there too.
        OpenPack(MainConfig(thresholds) +
                 Texts({{0x21FF0259, "Midwest"}, {0x21FF03CD, "Europe"}, {0x21FF01ED, "Veteran"},
                        {0x21FF01F5, "Rookie"}, {0x21FF02A2, "Scent Blocker"}, {0x21FF0166, "Rifle Scope"},
                        {0x21FF015C, "Black-Powder Rifle"}, {0x21FF03D6, "Bullseye"}, {0x21FF01DD, "Hit it"}}));
    }
};

TEST_F(Unlocks, ADaysPointsReplaceTheLevelsUntilTheyCompleteIt) {
    CRK_UnlocksMgr unlocks;
    // A level's index is location * 4 + difficulty: (1, 0) is index 4, the fifth level, and (3, 3)
    // is index 15, the sixteenth.
    CRK_Unlocks* level = unlocks.GetUnlock(1, 0);  // #5, 5000 points
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetPointsNeeded(), 5000);
    const struct {
        int points;
        bool completes;
        int earned;
    } days[] = {{3000, false, 3000}, {4000, false, 4000}, {2000, false, 2000}, {5000, true, 5000}, {9000, false, 5000},
                {100, false, 5000}};
    // One level goes through all the days in order. 3000 and then 4000 would pass 5000 if days
    // were added up, yet nothing completes; and 2000 after 4000 leaves 2000, so the best day is
    // not kept either. Once 5000 completes the level, its points stay put and later days answer
    // false, because the answer marks the moment of completion.
    for (const auto& day : days) {
        EXPECT_EQ(unlocks.AddPoints(day.points, 1, 0), day.completes) << day.points;
        EXPECT_EQ(level->GetPointsEarned(), day.earned) << day.points;
    }
    EXPECT_TRUE(level->IsUnlocked());
    // There is no such level, so even a huge day completes nothing.
    EXPECT_FALSE(unlocks.AddPoints(100000, 9, 9));
    // A threshold of 0 counts as met from the start.
    EXPECT_TRUE(unlocks.GetUnlock(3, 3)->IsUnlocked());
}

TEST_F(Unlocks, ACompletedLevelOpensItsNextLevelsAndGrantsItsThings) {
    CRK_UnlocksMgr unlocks;
    // A fresh graph has the first level open and nothing earned; the next level and the scope have
    // to wait for its completion.
    EXPECT_TRUE(unlocks.IsLocationUnlocked(0, 0));
    EXPECT_FALSE(unlocks.IsLocationUnlocked(0, 1));
    EXPECT_FALSE(unlocks.IsEquipmentUnlocked(GamePlayTypes::EQUIP_SCOPE));
    ASSERT_TRUE(unlocks.AddPoints(1000, 0, 0));
    EXPECT_TRUE(unlocks.IsLocationUnlocked(0, 1));
    EXPECT_TRUE(unlocks.IsEquipmentUnlocked(GamePlayTypes::EQUIP_SCOPE));
    EXPECT_EQ(unlocks.GetUnlock(0, 0)->GetEquipmentType(), GamePlayTypes::EQUIP_SCOPE);
    // -1 is the answer of a level that grants no weapon.
    EXPECT_EQ(unlocks.GetUnlock(0, 0)->GetWeaponType(), -1);

    // Level 2 opens the Midwest's third difficulty and Northern Europe's first.
    ASSERT_TRUE(unlocks.AddPoints(2000, 0, 1));
    EXPECT_TRUE(unlocks.IsLocationUnlocked(0, 2));
    EXPECT_TRUE(unlocks.IsLocationUnlocked(1, 0));
    EXPECT_FALSE(unlocks.IsLocationUnlocked(0, 3));
    EXPECT_FALSE(unlocks.IsLocationUnlocked(1, 1));
    // Counts the levels open to play, not those completed: two are completed here, but three are
    // open at location 0 and one at location 1.
    EXPECT_EQ(unlocks.GetUnlockedLevelCount(0), 3);
    EXPECT_EQ(unlocks.GetUnlockedLevelCount(1), 1);
    EXPECT_EQ(unlocks.GetUnlockedLevelCount(2), 0);
    int location = -1, difficulty = -1;
    // The first argument picks one of the levels that this one opens, counted from 0. Level 2
    // opens two, so index 1 is the last and index 2 answers false below.
    EXPECT_TRUE(unlocks.GetUnlock(0, 1)->GetUnlockedLocationAndDifficulty(1, location, difficulty));
    EXPECT_EQ(location, 1);
    EXPECT_EQ(difficulty, 0);
    EXPECT_FALSE(unlocks.GetUnlock(0, 2)->GetUnlockedLocationAndDifficulty(0, location, difficulty));
    // location held 1 from the call before, so a call that answers false has still written to it.
    // Callers must go by the returned value, not by the variables.
    EXPECT_EQ(location, 0);
    EXPECT_FALSE(unlocks.GetUnlock(0, 1)->GetUnlockedLocationAndDifficulty(2, location, difficulty));

    Vector<CStrWChar> lines;
    unlocks.GetUnlock(0, 1)->GetUnlockMsgs(lines);
    // One line for each thing gained, here the two opened levels, each as location and difficulty.
    // The vector is emptied between calls so that its size speaks for one level.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_STREQ(lines[0].GetBuffer(), "Midwest Veteran");
    EXPECT_STREQ(lines[1].GetBuffer(), "Europe Rookie");
    lines.removeAllElements();
    unlocks.GetUnlock(0, 0)->GetUnlockMsgs(lines);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_STREQ(lines[1].GetBuffer(), "Rifle Scope");
    lines.removeAllElements();
    unlocks.GetUnlock(0, 2)->GetUnlockMsgs(lines);
    // Level 3 neither opens nor grants anything, so it gives no lines.
    EXPECT_EQ(lines.size(), 0);
}

TEST_F(Unlocks, AWeaponGrantedInPlayJoinsTheEndOfTheListAndALoadSortsIt) {
    CRK_UnlocksMgr unlocks;
    // Four weapons are there before a point is earned. The list starts sorted by type.
    EXPECT_EQ(WeaponTypes(unlocks), (std::vector<int>{0, 7, 8, 9}));
    for (int type : {0, 7, 8, 9}) EXPECT_TRUE(unlocks.IsWeaponUnlocked(type));
    EXPECT_FALSE(unlocks.IsWeaponUnlocked(4));
    EXPECT_FALSE(unlocks.IsWeaponUnlocked(-1));
    // Level 7 (Northern Europe V) grants the black powder rifle, type 4.
    ASSERT_TRUE(unlocks.AddPoints(7000, 1, 2));
    EXPECT_TRUE(unlocks.IsWeaponUnlocked(4));
    // Type 4 goes to the end although 7, 8 and 9 are greater, so the places of the weapons already
    // listed do not shift during play.
    EXPECT_EQ(WeaponTypes(unlocks), (std::vector<int>{0, 7, 8, 9, 4}));
    Vector<CStrWChar> lines;
    unlocks.GetUnlock(1, 2)->GetUnlockMsgs(lines);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_STREQ(lines[1].GetBuffer(), "Black-Powder Rifle");

    DataOutputStream out;
    unlocks.Serialize(out);
    const std::string saved = Written(out);
    CRK_UnlocksMgr loaded;
    JDataInputStream in = Stream(saved, 14);
    loaded.DeSerialize(in);
    // The record holds points and no weapons, so the list is rebuilt from the completed levels:
    // the 7000 points of level 7 bring type 4 back, now in its sorted place.
    EXPECT_EQ(WeaponTypes(loaded), (std::vector<int>{0, 4, 7, 8, 9}));
    EXPECT_EQ(loaded.GetUnlock(1, 2)->GetPointsEarned(), 7000);
}

TEST_F(Unlocks, UnlockAllCompletesEveryLevel) {
    CRK_UnlocksMgr unlocks;
    unlocks.UnlockAll();
    for (int i = 0; i < CRK_UnlocksMgr::UNLOCK_COUNT; ++i) EXPECT_TRUE(unlocks.GetUnlockAt(i)->IsUnlocked()) << i;
    for (int type = 0; type < Weapon::WEAPON_TYPE_COUNT; ++type) EXPECT_TRUE(unlocks.IsWeaponUnlocked(type));
    for (int e = 0; e < GamePlayTypes::EQUIP_COUNT; ++e) EXPECT_TRUE(unlocks.IsEquipmentUnlocked(e));
    // Four locations of four difficulties make up the sixteen levels.
    for (int location = 0; location < 4; ++location) EXPECT_EQ(unlocks.GetUnlockedLevelCount(location), 4);
}

TEST_F(Unlocks, TheRecordHoldsACountAndTheEarnedPointsOfEachLevel) {
    CRK_UnlocksMgr unlocks;
    // A negative day is stored as it is, with no floor at 0.
    unlocks.AddPoints(-7, 0, 0);
    // Each of the four bytes differs, so a wrong byte order would show. The value is far over the
    // level's 15000 and is still written in full, not cut to the threshold.
    unlocks.AddPoints(0x01020304, 3, 2);
    DataOutputStream out;
    unlocks.Serialize(out);
    gameplay_bytes::Bytes expected;
    expected.U8(16).I32(-7);
    // The thirteen untouched levels, indices 1 to 13, between the two that got points; (3, 2) is
    // index 14, and one more zero ends the record.
    for (int i = 1; i < 14; ++i) expected.I32(0);
    expected.I32(0x01020304).I32(0);
    EXPECT_EQ(Written(out), expected.str());

    const struct {
        const char* what;
        int version;
        std::string bytes;
        std::vector<int> earned;
        // The byte after the levels, which the reader must stand on.
        bool marker;
    } cases[] = {
        {"version 13: twelve levels without a count; Mexico starts at 0", 13,
         [] {
             gameplay_bytes::Bytes b;
             // Values from 1 to 12 tell the levels apart, so one read into the wrong place would
             // be seen.
             for (int i = 1; i <= 12; ++i) b.I32(i);
             return b.U8(0x5A).str();
         }(),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 0}, true},
        {"version 14: the count", 14, gameplay_bytes::Bytes().U8(2).I32(5).I32(6).U8(0x5A).str(),
         {5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true},
        {"a count of 0 reads nothing more", 14, gameplay_bytes::Bytes().U8(0).U8(0x5A).str(),
         std::vector<int>(16, 0), true},
        {"levels past the sixteenth are read past", 14,
         [] {
             gameplay_bytes::Bytes b;
             // Two more values than there are levels. The reader has to consume them as well, or
             // it would take the 17 for the marker.
             b.U8(18);
             for (int i = 1; i <= 18; ++i) b.I32(i);
             return b.U8(0x5A).str();
         }(),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, true},
        {"a count the bytes cannot hold reads none", 14, gameplay_bytes::Bytes().U8(16).I32(9).str(),
         std::vector<int>(16, 0), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRK_UnlocksMgr loaded;
        // Points from before the load. They must be gone even when the record names no levels, as
        // with the count of 0.
        loaded.AddPoints(999999, 0, 0);
        JDataInputStream in = Stream(c.bytes, c.version);
        loaded.DeSerialize(in);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(loaded.GetUnlockAt(i)->GetPointsEarned(), c.earned[i]) << i;
        if (c.marker) {
            EXPECT_EQ(in.readByte(), 0x5A);
        } else {
            // The count asks for 64 bytes and 4 are there. None of them becomes a level's points,
            // yet the stream is left at its end.
            EXPECT_EQ(in.available(), 0);
        }
    }
}

TEST_F(Unlocks, AchievementsAreAwardedOnceAndOnlyInRange) {
    CAchievements achievements;
    EXPECT_TRUE(achievements.isAvailable(0));
    // Reached out of number order on purpose of the check below: the awarded list keeps the order
    // of reaching, 3 before 0.
    EXPECT_TRUE(achievements.OnReach(3));
    EXPECT_TRUE(achievements.OnReach(0));
    // A second reach changes neither list.
    EXPECT_FALSE(achievements.OnReach(3));
    // Ids run from 0 to 12, so 13 is the first one outside.
    for (int id : {13, -1, 100}) {
        EXPECT_FALSE(achievements.isAvailable(id)) << id;
        EXPECT_FALSE(achievements.OnReach(id)) << id;
    }
    EXPECT_FALSE(achievements.isAvailable(3));
    EXPECT_TRUE(achievements.isAvailable(12));
    ASSERT_EQ(achievements.GetAwarded().size(), 2);
    EXPECT_EQ(achievements.GetAwarded()[0], 3);
    EXPECT_EQ(achievements.GetAwarded()[1], 0);
    EXPECT_EQ(achievements.GetRecentlyAwarded().size(), 2);
    // Empties the recent list alone. The awards stay, which is why the record written below holds
    // three awarded ids but only the 12 as recent.
    achievements.ClearRecentlyAwarded();
    EXPECT_EQ(achievements.GetRecentlyAwarded().size(), 0);
    EXPECT_TRUE(achievements.OnReach(12));

    DataOutputStream out;
    achievements.Serialize(out);
    // Two lists, each a count and its ids: three awarded (3, 0, 12), then one recent (12).
    EXPECT_EQ(Written(out), gameplay_bytes::Bytes().I32(3).I32(3).I32(0).I32(12).I32(1).I32(12).str());
    const std::string saved = Written(out);
    CAchievements loaded;
    JDataInputStream in = Stream(saved, 14);
    loaded.DeSerialize(in);
    EXPECT_EQ(loaded.GetAwarded().size(), 3);
    EXPECT_FALSE(loaded.isAvailable(12));

    // Ids no award can store are dropped, and so is an id a list holds already.
    const std::string damaged =
        gameplay_bytes::Bytes().I32(5).I32(13).I32(2).I32(-4).I32(2).I32(7).I32(2).I32(99).I32(7).str();
    CAchievements cleaned;
    JDataInputStream damagedIn = Stream(damaged, 14);
    cleaned.DeSerialize(damagedIn);
    // The count of 5 covers the entries as stored, bad ones included. From 13, 2, -4, 2, 7 the
    // reader keeps 2 and 7; from the second list, 99 and 7, it keeps 7. It must step over each
    // dropped id, or the second count would be read from the wrong place.
    ASSERT_EQ(cleaned.GetAwarded().size(), 2);
    EXPECT_EQ(cleaned.GetAwarded()[0], 2);
    EXPECT_EQ(cleaned.GetAwarded()[1], 7);
    ASSERT_EQ(cleaned.GetRecentlyAwarded().size(), 1);
    EXPECT_EQ(cleaned.GetRecentlyAwarded()[0], 7);

    CStrWChar name, description;
    CAchievements::GetNameAndDescription(0, name, description);
    EXPECT_STREQ(name.GetBuffer(), "Bullseye");
    EXPECT_STREQ(description.GetBuffer(), "Hit it");
    // Both strings still hold the texts of achievement 0, so an id out of range has to clear them
    // and not just leave them alone.
    CAchievements::GetNameAndDescription(13, name, description);
    EXPECT_EQ(name.GetLength(), 0);
    EXPECT_EQ(description.GetLength(), 0);
    // Also makes the ids available again: 3, awarded at the start, can be won once more.
    achievements.Reset();
    EXPECT_EQ(achievements.GetAwarded().size(), 0);
    EXPECT_TRUE(achievements.isAvailable(3));
}

}  // namespace
