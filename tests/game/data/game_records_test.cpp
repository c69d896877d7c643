// The game-mode records and their animals: the records' layouts read from
// hand-built bytes and written back, what a record that is not running keeps,
// damaged settings and lists, the day's scoring at the end of a trip, the day's
// achievements, the animals' ids and sorting, and the holiday periods.
#include "game/data/CRK_AnimalsData.h"
#include "game/data/CRK_GameData.h"
#include "game/data/CRK_PlayerData.h"

#include "../GamePackFixture.h"
#include "GameplayBytes.h"
#include "game/CGameData.h"
#include "game/CHighscoreMgr.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace game_pack;
using gameplay_bytes::Animal;
using gameplay_bytes::Bytes;
using gameplay_bytes::Trip;

std::string Written(Serializable& record) {
    DataOutputStream out;
    record.Serialize(out);
    return std::string(reinterpret_cast<const char*>(out.GetData().data()), static_cast<size_t>(out.GetData().size()));
}

// Reads the bytes into the record; the bytes the record left unread.
int Read(Serializable& record, const std::string& bytes, int version = 14) {
    JDataInputStream in(const_cast<char*>(bytes.data()), static_cast<int>(bytes.size()), version);
    record.DeSerialize(in);
    return in.available();
}

Animal Kill(int id, int type, int killTime, int weight, bool special = false) {
    Animal a;
    a.id = id;
    a.type = type;
    a.category = 2;
    a.killTime = killTime;
    a.weight = weight * 4096;
    a.special = special ? 1 : 0;
    a.antlers = 0;
    return a;
}

class GameRecords : public GamePackFixture {
protected:
    void SetUp() override {
        GamePackFixture::SetUp();
        // Northern Europe S needs 4000 points.
        std::vector<int> thresholds(16, 100000);
        thresholds[5] = 4000;
        OpenPack(MainConfig(thresholds));
    }
};

TEST_F(GameRecords, ARunningTripReadsAndWritesItsLayout) {
    Trip trip = gameplay_bytes::FullPlayer().trip;
    const std::string bytes = gameplay_bytes::TripRecord(trip);
    CRK_PlayerData player;
    CRK_GameDayData& day = player.GetGameDayData();
    EXPECT_EQ(Read(day, bytes), 0);
    EXPECT_TRUE(day.IsRunning());
    EXPECT_FALSE(day.IsFinished());
    EXPECT_EQ(day.GetDifficulty(), 1);
    EXPECT_EQ(day.GetLocation(), 2);
    EXPECT_EQ(day.GetWeatherVariant(), 2);
    EXPECT_EQ(day.GetArea(), 1);
    EXPECT_EQ(day.GetCamera(), 3);
    EXPECT_EQ(day.GetWeaponIndex(), 1);
    EXPECT_EQ(day.GetCurWeapon(), player.GetWeaponList()[1]);
    const CRK_AnimalsData& animals = day.GetAnimalsData();
    EXPECT_EQ(animals.GetNextId(), 3);
    EXPECT_EQ(animals.GetGroupMinimum(), 2);
    EXPECT_EQ(animals.GetGroupMaximum(), 4);
    ASSERT_EQ(animals.GetAnimals().size(), 3);
    EXPECT_EQ(animals.GetAnimals()[2]->getType(), AnimalInstance::ANIMAL_TURKEY);
    EXPECT_EQ(animals.GetAnimals()[2]->GetAntlerPoints(), 7);
    Vector<AnimalInstance*> hunt;
    animals.GetAnimalsForHunt(hunt, false);
    ASSERT_EQ(hunt.size(), 2);
    EXPECT_EQ(hunt[0]->getId(), 1);
    EXPECT_FALSE(day.GetNoBloodTrail());
    EXPECT_EQ(day.GetDayAchievementCount(), 2);
    JDataInputStream map = day.GetGPSMapData();
    EXPECT_EQ(map.getVersion(), 14);
    ASSERT_EQ(map.available(), 15);
    char text[16] = {};
    map.read(reinterpret_cast<unsigned char*>(text), 15);
    EXPECT_STREQ(text, "map state bytes");
    EXPECT_EQ(Written(day), bytes);

    // The quick-game and learn-to-play records (never saved) write the basic part
    // and the round counter.
    for (CRK_QuickGameData* quick : {&player.GetQuickGameData(), &player.GetLearnToPlayData()}) {
        quick->SetLocation(3);
        quick->SetDifficulty(2);
        quick->SetCamera(1);
        quick->StartGame();
        quick->SetRoundCounter(2);
        quick->GetAnimalsData().PasteAnimal(AnimalDescriptor{4, 3});
        const std::string written = Written(*quick);
        CRK_PlayerData other;
        EXPECT_EQ(Read(other.GetQuickGameData(), written), 0);
        EXPECT_EQ(other.GetQuickGameData().GetRoundCounter(), 2);
        EXPECT_EQ(other.GetQuickGameData().GetAnimalsData().GetAnimals().size(), 1);
        EXPECT_EQ(Written(other.GetQuickGameData()), written);
    }

    // The map state is read as the map's own version whatever the file's.
    CRK_PlayerData older;
    EXPECT_EQ(Read(older.GetGameDayData(), bytes, 13), 0);
    EXPECT_EQ(older.GetGameDayData().GetGPSMapData().getVersion(), 14);
}

TEST_F(GameRecords, ARecordThatIsNotRunningKeepsWhatItsFormatNeeds) {
    CRK_PlayerData player;
    CRK_GameDayData& day = player.GetGameDayData();
    day.OnAchievementReach(4);
    day.OnAchievementReach(9);
    day.FinishGame(true);
    // The basic part is two bytes; the trip adds its flag and achievements.
    EXPECT_EQ(Written(day), Bytes().U8(0).U8(1).U8(1).I32(2).I32(4).I32(9).str());
    CRK_QuickGameData& quick = player.GetQuickGameData();
    quick.SetRoundCounter(2);
    EXPECT_EQ(Written(quick), Bytes().U8(0).U8(0).U8(2).str());

    // Reading such a record leaves its settings and animals as they were.
    CRK_PlayerData other;
    CRK_GameDayData& target = other.GetGameDayData();
    target.SetLocation(3);
    target.SetArea(2);
    target.GetAnimalsData().PasteAnimal(AnimalDescriptor{1, 1});
    EXPECT_EQ(Read(target, Written(day)), 0);
    EXPECT_FALSE(target.IsRunning());
    EXPECT_TRUE(target.IsFinished());
    EXPECT_EQ(target.GetLocation(), 3);
    EXPECT_EQ(target.GetArea(), 2);
    EXPECT_EQ(target.GetAnimalsData().GetAnimals().size(), 1);
    EXPECT_EQ(target.GetDayAchievementCount(), 2);
    // A trip not running stores no map state.
    target.SetGPSMapData(reinterpret_cast<const unsigned char*>("xy"), 2);
    EXPECT_EQ(Written(target), Written(day));
}

TEST_F(GameRecords, DamagedSettingsAndListsReadAsDefaults) {
    Trip trip;
    trip.running = true;
    trip.difficulty = 9;
    trip.location = 4;
    trip.weather = 3;
    trip.area = 200;
    trip.weaponIndex = 77;
    trip.dayAchievements = {13, 5, -1, 5};
    trip.noBloodTrail = 0;
    Animal moose = Kill(0, 1, 10, 700);
    // An animal of a kind the game does not make ends the list.
    Animal croco = Kill(1, 7, 20, 300);
    trip.animals = {moose, croco, Kill(2, 2, 30, 300)};
    CRK_PlayerData player;
    CRK_GameDayData& day = player.GetGameDayData();
    Read(day, gameplay_bytes::TripRecord(trip));
    EXPECT_TRUE(day.IsRunning());
    EXPECT_EQ(day.GetDifficulty(), 0);
    EXPECT_EQ(day.GetLocation(), 0);
    EXPECT_EQ(day.GetWeatherVariant(), 0);
    EXPECT_EQ(day.GetArea(), 0);
    EXPECT_EQ(day.GetWeaponIndex(), 0);
    ASSERT_EQ(day.GetAnimalsData().GetAnimals().size(), 1);
    // What stood after the damage keeps its default.
    EXPECT_TRUE(day.GetNoBloodTrail());
    EXPECT_EQ(day.GetDayAchievementCount(), 0);
    // The record writes a file that reads back the same.
    const std::string saved = Written(day);
    CRK_PlayerData again;
    EXPECT_EQ(Read(again.GetGameDayData(), saved), 0);
    EXPECT_EQ(Written(again.GetGameDayData()), saved);

    // The day's achievements keep only ids that can be awarded.
    trip.animals.clear();
    CRK_PlayerData fine;
    Read(fine.GetGameDayData(), gameplay_bytes::TripRecord(trip));
    EXPECT_EQ(fine.GetGameDayData().GetDayAchievementCount(), 1);
    // The learn-to-play difficulty is a difficulty.
    trip.difficulty = 4;
    Read(fine.GetGameDayData(), gameplay_bytes::TripRecord(trip));
    EXPECT_EQ(fine.GetGameDayData().GetDifficulty(), 4);
}

TEST_F(GameRecords, AnAnimalCountTheBytesCannotHoldReadsNoAnimal) {
    const std::string bytes = Bytes().I32(5).I32(1).I32(2).I32(0).I32(100000).Raw(gameplay_bytes::Entry(Kill(0, 1, 1, 700))).str();
    CRK_AnimalsData animals;
    EXPECT_EQ(Read(animals, bytes), 0);
    EXPECT_EQ(animals.GetAnimals().size(), 0);
    EXPECT_EQ(animals.GetNextId(), 5);
    // A hunt-id count past the bytes likewise.
    CRK_AnimalsData ids;
    Read(ids, Bytes().I32(5).I32(1).I32(2).I32(-3).I32(0).str());
    EXPECT_EQ(ids.GetAnimalsForHuntIds().size(), 0);
}

TEST_F(GameRecords, ADayScoresItsFirstFiveKillsOnlyFromTheFifthOn) {
    const struct {
        const char* what;
        std::vector<Animal> kills;
    } days[] = {
        {"four kills", {Kill(0, 0, 500, 200), Kill(1, 1, 300, 700), Kill(2, 2, 100, 300), Kill(3, 4, 200, 100)}},
        {"seven kills",
         {Kill(0, 0, 700, 210, true), Kill(1, 1, 300, 700), Kill(2, 2, 100, 300, true), Kill(3, 4, 600, 100),
          Kill(4, 0, 200, 250), Kill(5, 2, 400, 500), Kill(6, 1, 900, 800)}},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(d.what);
        CHighscoreMgr* scores = CHighscoreMgr::GetInstance();
        scores->Reset();
        scores->SetTotalKills(10);
        scores->SetBestHunt(3000);
        CGameData::GetInstance()->m_lastHuntScore = 4200;
        CRK_PlayerData player;
        player.AddEarnedPoints(100);
        Trip trip;
        trip.running = true;
        trip.location = 1;
        trip.difficulty = 1;
        trip.animals = d.kills;
        // A wounded animal that got away is no kill.
        Animal away = Kill(9, 1, -1, 900);
        away.killed = 0;
        away.health = 1;
        trip.animals.push_back(away);
        CRK_GameDayData& day = player.GetGameDayData();
        Read(day, gameplay_bytes::TripRecord(trip));
        day.FinishGame(true);
        EXPECT_FALSE(day.IsRunning());
        EXPECT_TRUE(day.IsFinished());
        const CRK_Unlocks* level = player.GetUnlockMgr().GetUnlock(1, 1);
        if (d.kills.size() == 4) {
            EXPECT_EQ(player.GetPoints(), 100);
            EXPECT_EQ(level->GetPointsEarned(), 0);
            EXPECT_EQ(day.GetUnlockedLock(), nullptr);
            EXPECT_EQ(scores->GetTotalKills(), 10);
            EXPECT_EQ(scores->GetBestHunt(), 3000);
            EXPECT_EQ(player.GetTrophysAnimalsCount(), 0);
            continue;
        }
        EXPECT_EQ(player.GetPoints(), 4300);
        EXPECT_EQ(level->GetPointsEarned(), 4200);
        EXPECT_EQ(day.GetUnlockedLock(), level);
        EXPECT_EQ(scores->GetBestHunt(), 4200);
        EXPECT_EQ(scores->GetTotalScore(), 4200);
        EXPECT_EQ(scores->GetTotalKills(), 15);
        // Of the five earliest kills (times 100 to 600), one hit the special zone.
        EXPECT_EQ(scores->GetTotalHeadShots(), 1);
        // The trophies come from the five: the 250 deer (not the later 210 one), the
        // 700 moose (not the later 800), the 500 bear beats the 300 one, the big horn.
        ASSERT_EQ(player.GetTrophysAnimalsCount(), 4);
        EXPECT_EQ(player.GetTrophy(0)->getId(), 4);
        EXPECT_EQ(player.GetTrophy(1)->getId(), 1);
        EXPECT_EQ(player.GetTrophy(2)->getId(), 5);
        EXPECT_EQ(player.GetTrophy(4)->getId(), 3);
        // Copies: the day's records stay the day's.
        EXPECT_NE(player.GetTrophy(1), day.GetAnimalsData().GetAnimalById(1));
        Vector<CStrWChar> notes;
        day.GetUnlockNotes(notes);
        EXPECT_EQ(notes.size(), 2);
    }
}

TEST_F(GameRecords, TheDaysAchievementsComeBackLastFirst) {
    CRK_PlayerData player;
    CRK_GameDayData& day = player.GetGameDayData();
    for (int id : {5, -1, 13, 2, 12}) day.OnAchievementReach(id);
    EXPECT_EQ(day.GetAwardedAchievement(), 12);
    EXPECT_EQ(day.GetAwardedAchievement(), 2);
    EXPECT_EQ(day.GetAwardedAchievement(), 5);
    EXPECT_EQ(day.GetAwardedAchievement(), -1);
    // Starting a trip resets its day.
    day.OnAchievementReach(1);
    day.SetHuntingTripTimeMS(300000);
    day.SetNoBloodTrail(false);
    day.StartGame();
    EXPECT_TRUE(day.IsRunning());
    EXPECT_EQ(day.GetDayAchievementCount(), 0);
    EXPECT_EQ(day.GetHuntingTripTimeInMinutes(), 0);
    EXPECT_TRUE(day.GetNoBloodTrail());
}

TEST_F(GameRecords, AnimalsCountTheirIdsUpAndSortByKillTimeAndWeight) {
    CRK_AnimalsData animals;
    Vector<AnimalDescriptor> round;
    round.addElement(AnimalDescriptor{0, 1});
    round.addElement(AnimalDescriptor{9, 1});  // no such kind: not made
    round.addElement(AnimalDescriptor{1, 2});
    animals.AddAnimalsForHunt(round);
    EXPECT_EQ(animals.GetNextId(), 2);
    ASSERT_EQ(animals.GetAnimalsForHuntIds().size(), 2);
    animals.AddAnimalsForHunt(round);
    EXPECT_EQ(animals.GetAnimals().size(), 4);
    EXPECT_EQ(animals.GetAnimalsForHuntIds()[0], 2);
    animals.CleanUp();
    EXPECT_EQ(animals.GetAnimals().size(), 0);
    EXPECT_EQ(animals.GetAnimalsForHuntIds().size(), 0);
    animals.AddAnimalsForHunt(round);
    EXPECT_EQ(animals.GetAnimals()[0]->getId(), 4);
    EXPECT_EQ(animals.GetAnimalById(5)->getType(), 1);
    EXPECT_EQ(animals.GetAnimalById(0), nullptr);

    // Kill times compare unsigned: the living (-1) come last, in their order.
    std::vector<std::unique_ptr<AnimalInstance>> owned;
    Vector<AnimalInstance*> list;
    for (const Animal& a : {Kill(10, 1, -1, 500), Kill(11, 1, 300, 500), Kill(12, 1, -1, 700), Kill(13, 1, 100, 600),
                            Kill(14, 1, 300, 700)}) {
        std::string record = gameplay_bytes::Entry(a);
        JDataInputStream in(const_cast<char*>(record.data()), static_cast<int>(record.size()), 14);
        owned.emplace_back(ReadAnimalEntry(in));
        list.addElement(owned.back().get());
    }
    CRK_AnimalsData::SortAnimalsByTimestamp(list);
    std::vector<int> order;
    for (int i = 0; i < list.size(); ++i) order.push_back(list[i]->getId());
    EXPECT_EQ(order, (std::vector<int>{13, 11, 14, 10, 12}));
    CRK_AnimalsData::SortAnimalsByWeight(list);
    order.clear();
    for (int i = 0; i < list.size(); ++i) order.push_back(list[i]->getId());
    EXPECT_EQ(order, (std::vector<int>{14, 12, 13, 11, 10}));
}

int64_t Utc(int year, int month, int day) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    return static_cast<int64_t>(timegm(&t));
}

TEST(HolidayPeriods, RunFromLateNovemberAndOverTheNewYear) {
    const struct {
        int year, month, day, egg;
    } dates[] = {
        {2023, 11, 25, 3}, {2023, 11, 26, 0}, {2023, 12, 2, 0},  {2023, 12, 3, 3},  {2023, 12, 23, 3},
        {2023, 12, 24, 1}, {2023, 12, 25, 1}, {2023, 12, 31, 1}, {2024, 1, 1, 1},   {2024, 1, 2, 3},
        {2024, 11, 26, 0}, {2024, 12, 2, 0},  {2024, 12, 3, 3},  {2024, 12, 24, 1}, {2024, 7, 4, 3},
    };
    for (const auto& d : dates)
        EXPECT_EQ(CRK_AnimalsData::getEgg(Utc(d.year, d.month, d.day)), d.egg)
            << d.year << "-" << d.month << "-" << d.day;
    // Midnight and the last second of a period's days count.
    EXPECT_EQ(CRK_AnimalsData::getEgg(Utc(2023, 11, 26) - 12 * 3600), 0);
    EXPECT_EQ(CRK_AnimalsData::getEgg(Utc(2023, 12, 2) + 12 * 3600 - 1), 0);
    EXPECT_EQ(CRK_AnimalsData::getEgg(Utc(2023, 12, 2) + 12 * 3600), 3);
}

}  // namespace
