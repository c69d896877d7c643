// The game-play manager and its file in a temporary data folder: hand-built files
// of versions 14, 13 and 11 loaded and saved as the current file, an empty file
// passed over, the safe write, every cut and a set of flips of whole files, a
// saving process killed at random moments; and the games it starts through the
// game context: the animals of a day, a round and learn to play, the holidays,
// the game's points, the location's resources.
#include "game/data/GamePlayManager.h"

#include "../GamePackFixture.h"
#include "GameplayBytes.h"
#include "game/data/CRK_AnimalsData.h"
#include "game/data/GameResources.h"
#include "support/KillLoop.h"

#include <memory>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace game_pack;
using gameplay_bytes::Animal;
using gameplay_bytes::Player;

const char kCurrent[] = "gpm_data_4.bin";
const char kVersion13[] = "gpm_data_3.bin";
const char kVersion11[] = "gpm_data.bin";

std::string Written(Serializable& record) {
    DataOutputStream out;
    record.Serialize(out);
    return std::string(reinterpret_cast<const char*>(out.GetData().data()), static_cast<size_t>(out.GetData().size()));
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Spawn files of two levels: Northern Europe V and the Midwest R.
const std::string kEuropeSpawn =
    "DEERS_COUNT = 10\nMOOSES_COUNT = 2\nANTELOPES_COUNT = 1\nTURKEYS_COUNT = 0\nBEARS_COUNT = 1\n"
    "BLACK_BEARS_COUNT = 0\nBIG_HORNS_COUNT = 3\nANIMALS_IN_GROUP_MIN = 2\nANIMALS_IN_GROUP_MAX = 6\n"
    "ANIMALS_WEIGHT_RANGE = 2\n";
const std::string kMidwestSpawn = "DEERS_COUNT = 2\nBEARS_COUNT = -4\nMOOSES_COUNT = 99999999\n"
                                  "ANIMALS_IN_GROUP_MIN = 5\nANIMALS_IN_GROUP_MAX = 5\nANIMALS_WEIGHT_RANGE = 0\n";

class GamePlayFile : public GamePackFixture {
protected:
    void SetUp() override {
        GamePackFixture::SetUp();
        std::string multipliers;
        for (const char* location : {"AMERICAN_MIDWEST", "NORTHERN_EUROPE", "WESTERN_RUSSIA", "MEXICO"})
            for (const char* level : {"R", "S", "V", "M"})
                multipliers += std::string("DIFF_MUL_") + location + "_" + level + " = " +
                               std::to_string(50 + static_cast<int>(multipliers.size() % 97)) + "\n";
        m_multipliers = multipliers;
        OpenPack(MainConfig(std::vector<int>(16, 5000), multipliers) +
                 Data(static_cast<unsigned>(GamePlayManager::GetLocationDescriptionResourceID(2, 1)), kEuropeSpawn) +
                 Data(static_cast<unsigned>(GamePlayManager::GetLocationDescriptionResourceID(0, 0)), kMidwestSpawn));
    }

    void Put(const std::string& name, const std::string& bytes) { m_dir.write(name, bytes); }
    std::string Get(const std::string& name) const { return TempDir::read(m_dir.file(name)); }

    // Loads the data folder's file into a new manager, saves it and answers what
    // was saved.
    std::string LoadAndSave() {
        GamePlayManager manager;
        manager.Load();
        EXPECT_TRUE(manager.IsLoaded());
        EXPECT_EQ(manager.Save(), 1);
        return Get(kCurrent);
    }

    std::string m_multipliers;
};

TEST_F(GamePlayFile, LoadsEachVersionAndSavesItAsTheCurrentFile) {
    const Player full = gameplay_bytes::FullPlayer();
    // Version 13 holds twelve levels; the four Mexico levels start at 0.
    Player asThirteen = full;
    for (int i = 12; i < 16; ++i) asThirteen.unlocks[i] = 0;
    // Version 11 holds its trophies as a list: the better deer takes the slot.
    Player eleven = full;
    Animal small = full.slots[0].second;
    small.weight = 120 * 4096;
    small.id = 77;
    eleven.list = {small, full.slots[2].second, full.slots[0].second};
    Player asEleven = asThirteen;
    asEleven.slots = std::vector<std::pair<bool, Animal>>(9);
    asEleven.slots[0] = full.slots[0];
    asEleven.slots[2] = full.slots[2];
    const struct {
        const char* name;
        int version;
        std::string bytes;
        std::string saved;
    } files[] = {
        {kCurrent, 14, gameplay_bytes::PlayerRecord(full, 14), gameplay_bytes::PlayerRecord(full, 14)},
        {kVersion13, 13, gameplay_bytes::PlayerRecord(full, 13), gameplay_bytes::PlayerRecord(asThirteen, 14)},
        {kVersion11, 11, gameplay_bytes::PlayerRecord(eleven, 11), gameplay_bytes::PlayerRecord(asEleven, 14)},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        for (const char* name : {kCurrent, kVersion13, kVersion11}) std::remove(m_dir.file(name).c_str());
        Put(f.name, f.bytes);
        GamePlayManager manager;
        manager.Load();
        const CRK_PlayerData& player = manager.GetPlayerData();
        EXPECT_EQ(player.GetPoints(), 123456);
        EXPECT_EQ(player.GetTrophysAnimalsCount(), f.version == 11 ? 2 : 3);
        EXPECT_EQ(player.GetUnlockMgr().GetUnlockAt(12)->GetPointsEarned(), f.version == 14 ? 900 : 0);
        EXPECT_EQ(manager.Save(), 1);
        EXPECT_EQ(Get(kCurrent), f.saved);
        // The older file is neither changed nor removed, and no temporary is left.
        EXPECT_EQ(Get(f.name), f.version == 14 ? f.saved : f.bytes);
        EXPECT_FALSE(Exists(m_dir.file("temp.dat")));
    }
}

TEST_F(GamePlayFile, AnEmptyCurrentFileCountsAsMissing) {
    Player older;
    older.points = 4242;
    Put(kVersion13, gameplay_bytes::PlayerRecord(older, 13));
    Put(kCurrent, "");
    GamePlayManager manager;
    manager.Load();
    EXPECT_EQ(manager.GetPlayerData().GetPoints(), 4242);
    // A current file with content comes first.
    Player current;
    current.points = 17;
    Put(kCurrent, gameplay_bytes::PlayerRecord(current, 14));
    GamePlayManager second;
    second.Load();
    EXPECT_EQ(second.GetPlayerData().GetPoints(), 17);
}

TEST_F(GamePlayFile, NoFileLeavesAFreshProfileAndTheMultipliersAreRead) {
    GamePlayManager manager;
    EXPECT_FALSE(manager.IsLoaded());
    manager.Load();
    EXPECT_TRUE(manager.IsLoaded());
    EXPECT_EQ(manager.GetPlayerData().GetPoints(), 0);
    EXPECT_EQ(manager.GetPlayerData().GetWeaponList().size(), 4);
    for (int location = 0; location < 4; ++location)
        for (int difficulty = 0; difficulty < 4; ++difficulty) {
            const char* words[] = {"AMERICAN_MIDWEST", "NORTHERN_EUROPE", "WESTERN_RUSSIA", "MEXICO"};
            const std::string key = std::string("DIFF_MUL_") + words[location] + "_" + "RSVM"[difficulty] + " = ";
            const size_t at = m_multipliers.find(key) + key.size();
            const int percent = std::stoi(m_multipliers.substr(at));
            EXPECT_FLOAT_EQ(GamePlayManager::DIFFICULTY_MULTIPLIER_TABLE[location * 4 + difficulty], percent / 100.0f);
        }
}

TEST_F(GamePlayFile, TheSaveReplacesTheFileOnlyWhenTheTemporaryIsWhole) {
    Player p;
    p.points = 5;
    Put(kCurrent, gameplay_bytes::PlayerRecord(p, 14));
    GamePlayManager manager;
    manager.Load();
    manager.GetPlayerData().AddEarnedPoints(1);
    // A folder where the temporary file would go: the save fails and the old file
    // stays whole.
    ASSERT_EQ(mkdir(m_dir.file("temp.dat").c_str(), 0700), 0);
    EXPECT_EQ(manager.Save(), 0);
    EXPECT_EQ(Get(kCurrent), gameplay_bytes::PlayerRecord(p, 14));
    ASSERT_EQ(rmdir(m_dir.file("temp.dat").c_str()), 0);
    EXPECT_EQ(manager.Save(), 1);
    p.points = 6;
    EXPECT_EQ(Get(kCurrent), gameplay_bytes::PlayerRecord(p, 14));
}

// Every cut and a set of flips of a whole file of the version, each loaded and
// saved: the saved file reads back as the profile that saved it.
class DamagedFiles : public GamePlayFile, public ::testing::WithParamInterface<int> {};

TEST_P(DamagedFiles, LoadAndSaveAFileThatLoadsAgain) {
    const int version = GetParam();
    const Player full = gameplay_bytes::FullPlayer();
    Player eleven = full;
    eleven.list = {full.slots[0].second, full.slots[2].second};
    const char* name = version == 14 ? kCurrent : (version == 13 ? kVersion13 : kVersion11);
    const std::string bytes = gameplay_bytes::PlayerRecord(version == 11 ? eleven : full, version);
    std::vector<std::string> damaged;
    for (size_t n = 0; n <= bytes.size(); ++n) damaged.push_back(bytes.substr(0, n));
    // A bit of every other byte (a different bit each time), and every fifth
    // byte all ones (counts and lengths turned huge or negative).
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string flipped = bytes;
        if (i % 2 == 0) {
            flipped[i] = static_cast<char>(bytes[i] ^ (1 << (i / 2 * 5 % 8)));
            damaged.push_back(flipped);
        }
        if (i % 5 == 0) {
            flipped[i] = static_cast<char>(0xFF);
            damaged.push_back(flipped);
        }
    }
    for (size_t d = 0; d < damaged.size(); ++d) {
        std::remove(m_dir.file(kCurrent).c_str());
        Put(name, damaged[d]);
        const std::string saved = LoadAndSave();
        GamePlayManager again;
        again.Load();
        ASSERT_EQ(Written(again), saved) << "input " << d << " of " << damaged.size();
        if (d == bytes.size() && version == 14) {
            EXPECT_EQ(saved, bytes);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GamePlayFile, DamagedFiles, ::testing::Values(14, 13, 11));

// The profile the killed writer saves on its nth rewrite: its points say n, and
// its size changes with n.
void MakeProfile(GamePlayManager& manager, int n) {
    CRK_PlayerData& player = manager.GetPlayerData();
    player.AddEarnedPoints(n);
    for (int id = 0; id < n % 13; ++id) player.GetAchievements().OnReach(id);
    player.GetUnlockMgr().AddPoints(n * 10, n % 4, 0);
    CRK_GameDayData& trip = player.GetGameDayData();
    trip.StartGame();
    Vector<AnimalDescriptor> animals;
    for (int i = 0; i < n % 9; ++i) animals.addElement(AnimalDescriptor{i % 7, 1 + i % 4});
    trip.GetAnimalsData().AddAnimalsForHunt(animals);
    const std::string map(static_cast<size_t>(n % 5) * 300, static_cast<char>(n));
    trip.SetGPSMapData(reinterpret_cast<const unsigned char*>(map.data()), static_cast<int>(map.size()));
}

TEST_F(GamePlayFile, AKilledSaverLeavesTheOldOrTheNewProfileWhole) {
    // The profiles are made before the writer starts (their animals' weights are
    // drawn at random), so the test knows each one's bytes.
    const int kProfiles = 40;
    std::vector<std::unique_ptr<GamePlayManager>> managers;
    std::map<int, std::string> profiles;
    for (int n = 1; n <= kProfiles; ++n) {
        managers.emplace_back(new GamePlayManager());
        MakeProfile(*managers.back(), n);
        profiles[n] = Written(*managers.back());
    }
    KillDuringRewrites([&](int n) { managers[static_cast<size_t>((n - 1) % kProfiles)]->Save(); },
                       [&](int run) {
                           const std::string file = Get(kCurrent);
                           ASSERT_GE(file.size(), 4u) << run;
                           const int n = (static_cast<uint8_t>(file[0]) << 24) | (static_cast<uint8_t>(file[1]) << 16) |
                                         (static_cast<uint8_t>(file[2]) << 8) | static_cast<uint8_t>(file[3]);
                           ASSERT_TRUE(profiles.count(n)) << run;
                           ASSERT_EQ(file, profiles[n]) << run;
                           // The manager reads it back as the profile it is.
                           GamePlayManager loaded;
                           loaded.Load();
                           ASSERT_EQ(Written(loaded), profiles[n]) << run;
                       });
}

// --- games, through the game context ---

int64_t ChristmasDay() { return 1703505600; }  // 2023-12-25 12:00 UTC
int64_t ThirdOfDecember() { return 1701604800; }  // 2023-12-03 12:00 UTC

std::vector<std::pair<int, int>> Kinds(const CRK_AnimalsData& animals) {
    std::vector<std::pair<int, int>> kinds;
    for (int i = 0; i < animals.GetAnimals().size(); ++i)
        kinds.emplace_back(animals.GetAnimals()[i]->getType(), animals.GetAnimals()[i]->getCategory());
    return kinds;
}

std::vector<std::pair<int, int>> Repeat(int n, int type, int category) {
    return std::vector<std::pair<int, int>>(static_cast<size_t>(n), std::make_pair(type, category));
}

std::vector<std::pair<int, int>> Join(std::initializer_list<std::vector<std::pair<int, int>>> parts) {
    std::vector<std::pair<int, int>> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

class Games : public GamePlayFile {
protected:
    void SetUp() override {
        GamePlayFile::SetUp();
        ASSERT_NE(StartGameContext(), nullptr);
        m_manager = HKHelper::GetGamePlayManager();
        ASSERT_NE(m_manager, nullptr);
    }
    void TearDown() override {
        CRK_AnimalsData::sm_pClock = m_clock;
        GamePlayFile::TearDown();
    }
    GamePlayManager* m_manager = nullptr;
    int64_t (*m_clock)() = CRK_AnimalsData::sm_pClock;
};

TEST_F(Games, AHuntingDayMakesItsSpawnFilesAnimals) {
    CRK_AnimalsData::sm_pClock = ThirdOfDecember;
    m_manager->StartGame(GamePlayTypes::GAME_TYPE_HUNTING_TRIP, GamePlayTypes::LOCATION_NORTHERN_EUROPE,
                         GamePlayTypes::DIFF_LEVEL_V);
    EXPECT_TRUE(m_manager->IsStarted());
    EXPECT_EQ(m_manager->GetGameType(), GamePlayTypes::GAME_TYPE_HUNTING_TRIP);
    CRK_BasicGameData& trip = m_manager->GetGameData();
    EXPECT_TRUE(trip.IsRunning());
    EXPECT_EQ(trip.GetLocation(), 1);
    EXPECT_EQ(trip.GetDifficulty(), 2);
    EXPECT_LT(trip.GetWeatherVariant(), 3);
    const CRK_AnimalsData& animals = trip.GetAnimalsData();
    // Ten deer: three does and seven one category above the file's; then moose,
    // antelopes, turkeys, bears, black bears and big horns.
    EXPECT_EQ(Kinds(animals), Join({Repeat(3, 0, 0), Repeat(7, 0, 3), Repeat(2, 1, 2), Repeat(1, 5, 2),
                                    Repeat(1, 2, 2), Repeat(3, 4, 2)}));
    EXPECT_EQ(animals.GetGroupMinimum(), 2);
    EXPECT_EQ(animals.GetGroupMaximum(), 6);
    EXPECT_EQ(animals.GetAnimalsForHuntIds().size(), 17);
    const CRK_PlayerData& player = m_manager->GetPlayerData();
    EXPECT_EQ(player.GetUsageCounter(CRK_PlayerData::COUNTER_TRIPS_STARTED), 1);
    EXPECT_EQ(player.GetWeaponCounter(0), 1);

    // A running trip is continued as it stands.
    const AnimalInstance* first = animals.GetAnimals()[0];
    m_manager->StartGame(GamePlayTypes::GAME_TYPE_HUNTING_TRIP, GamePlayTypes::LOCATION_MEXICO,
                         GamePlayTypes::DIFF_LEVEL_R);
    EXPECT_FALSE(m_manager->IsStarted());
    EXPECT_EQ(trip.GetLocation(), 1);
    EXPECT_EQ(animals.GetAnimals().size(), 17);
    EXPECT_EQ(animals.GetAnimals()[0], first);
    EXPECT_EQ(player.GetUsageCounter(CRK_PlayerData::COUNTER_TRIPS_STARTED), 1);

    // Two deer make no doe; negative counts none and huge ones no more than a
    // kind may have.
    m_manager->FinishGame(false);
    m_manager->StartGame(GamePlayTypes::GAME_TYPE_HUNTING_TRIP, GamePlayTypes::LOCATION_AMERICAN_MIDWEST,
                         GamePlayTypes::DIFF_LEVEL_R);
    EXPECT_EQ(Kinds(animals), Join({Repeat(2, 0, 1), Repeat(GamePlayManager::kMaxAnimalsOfAKind, 1, 0)}));
    // The ids go on counting over the trips.
    EXPECT_EQ(animals.GetAnimals()[0]->getId(), 17);
}

TEST_F(Games, OnTheHolidaysANewGamesDoesAreTurkeys) {
    CRK_AnimalsData::sm_pClock = ChristmasDay;
    m_manager->StartGame(GamePlayTypes::GAME_TYPE_HUNTING_TRIP, GamePlayTypes::LOCATION_NORTHERN_EUROPE,
                         GamePlayTypes::DIFF_LEVEL_V);
    const CRK_AnimalsData& animals = m_manager->GetAnimalsData();
    EXPECT_EQ(Kinds(animals), Join({Repeat(3, 6, 0), Repeat(7, 0, 3), Repeat(2, 1, 2), Repeat(1, 5, 2),
                                    Repeat(1, 2, 2), Repeat(3, 4, 2)}));
    // A trip continued from the file keeps its does, as does a trophy's copy.
    EXPECT_EQ(m_manager->Save(), 1);
    StopGameContext();
    Player p;
    p.trip.running = true;
    p.trip.animals = {Animal()};
    p.trip.animals[0].category = 0;
    Put(kCurrent, gameplay_bytes::PlayerRecord(p, 14));
    ASSERT_NE(StartGameContext(), nullptr);
    m_manager = HKHelper::GetGamePlayManager();
    EXPECT_EQ(Kinds(m_manager->GetPlayerData().GetGameDayData().GetAnimalsData()), Repeat(1, 0, 0));
    Vector<AnimalInstance*> day;
    day.addElement(m_manager->GetPlayerData().GetGameDayData().GetAnimalsData().GetAnimals()[0]);
    m_manager->StartGame(GamePlayTypes::GAME_TYPE_QUICK_GAME, GamePlayTypes::LOCATION_AMERICAN_MIDWEST,
                         GamePlayTypes::DIFF_LEVEL_R);
    m_manager->GetPlayerData().UpdateTrophys(day);
    ASSERT_NE(m_manager->GetPlayerData().GetTrophy(0), nullptr);
    EXPECT_EQ(m_manager->GetPlayerData().GetTrophy(0)->getType(), 0);
}

TEST_F(Games, QuickGamesAndLearnToPlayMakeTheirRounds) {
    CRK_AnimalsData::sm_pClock = ThirdOfDecember;
    m_manager->StartGame(GamePlayTypes::GAME_TYPE_QUICK_GAME, GamePlayTypes::LOCATION_MEXICO,
                         GamePlayTypes::DIFF_LEVEL_S);
    CRK_BasicGameData& quick = m_manager->GetGameData();
    EXPECT_EQ(&quick, &m_manager->GetPlayerData().GetQuickGameData());
    EXPECT_EQ(quick.GetWeatherVariant(), 0);
    const CRK_AnimalsData& animals = quick.GetAnimalsData();
    ASSERT_EQ(animals.GetAnimals().size(), 6);
    const int category = animals.GetAnimals()[1]->getCategory();
    EXPECT_LE(category, 3);
    EXPECT_EQ(Kinds(animals), Join({Repeat(1, 0, category + 1), Repeat(2, 3, category), Repeat(3, 4, category)}));
    EXPECT_EQ(animals.GetGroupMinimum(), 5);
    EXPECT_EQ(animals.GetGroupMaximum(), 5);
    EXPECT_EQ(m_manager->GetPlayerData().GetUsageCounter(CRK_PlayerData::COUNTER_QUICK_GAMES_STARTED), 1);
    // The next round joins the animals of the first.
    m_manager->AdvanceQuickGame();
    EXPECT_EQ(animals.GetAnimals().size(), 12);
    EXPECT_EQ(animals.GetAnimalsForHuntIds().size(), 6);
    EXPECT_EQ(animals.GetAnimalsForHuntIds()[0], 6);
    m_manager->FinishGame(true);

    m_manager->ResetGame(GamePlayTypes::GAME_TYPE_QUICK_GAME);
    EXPECT_EQ(animals.GetAnimals().size(), 0);
    m_manager->StartGame(GamePlayTypes::GAME_TYPE_QUICK_GAME, GamePlayTypes::LOCATION_WESTERN_RUSSIA,
                         GamePlayTypes::DIFF_LEVEL_R);
    ASSERT_EQ(animals.GetAnimals().size(), 5);
    EXPECT_EQ(animals.GetAnimals()[4]->getType(), 1);

    EXPECT_FALSE(m_manager->GetPlayerData().GetUnlockMgr().IsEquipmentUnlocked(GamePlayTypes::EQUIP_SCOPE));
    m_manager->StartGame(GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY, GamePlayTypes::LOCATION_AMERICAN_MIDWEST,
                         GamePlayTypes::DIFF_LEVEL_LEARN_TO_PLAY);
    CRK_BasicGameData& learn = m_manager->GetGameData();
    EXPECT_EQ(&learn, &m_manager->GetPlayerData().GetLearnToPlayData());
    EXPECT_EQ(learn.GetArea(), 0);
    EXPECT_EQ(learn.GetDifficulty(), 4);
    const int c = learn.GetAnimalsData().GetAnimals()[3]->getCategory();
    EXPECT_EQ(Kinds(learn.GetAnimalsData()), Join({Repeat(1, 0, 0), Repeat(2, 0, c + 1), Repeat(1, 1, c), Repeat(1, 2, c)}));
    // Learn to play always has the scope.
    EXPECT_TRUE(m_manager->GetPlayerData().GetUnlockMgr().IsEquipmentUnlocked(GamePlayTypes::EQUIP_SCOPE));
    EXPECT_EQ(m_manager->GetPlayerData().GetUsageCounter(CRK_PlayerData::COUNTER_QUICK_GAMES_STARTED), 2);
}

TEST_F(Games, TheGamesPointsCountATripsFirstFiveKills) {
    // Eight kills at known times (scores: the whole weights; no weapon bonus),
    // one of them costing points, and a wounded animal that got away.
    Player p;
    p.trip.running = true;
    const int times[] = {800, 100, 700, 200, 300, 600, 400, 500};
    const int weights[] = {100, 110, 120, 130, 140, 150, 160, 170};
    for (int i = 0; i < 8; ++i) {
        Animal a;
        a.type = 1;
        a.id = i;
        a.killTime = times[i];
        a.weight = weights[i] * 4096;
        a.killWeapon = 9;
        p.trip.animals.push_back(a);
    }
    // The kill at 800 costs 1000 points.
    p.trip.animals[0].cover = -1100;
    Animal away;
    away.type = 1;
    away.id = 8;
    away.killed = 0;
    away.health = 1;
    away.startHealth = 3;
    away.killTime = -1;
    p.trip.animals.push_back(away);
    StopGameContext();
    Put(kCurrent, gameplay_bytes::PlayerRecord(p, 14));
    ASSERT_NE(StartGameContext(), nullptr);
    m_manager = HKHelper::GetGamePlayManager();
    m_manager->SetGameType(GamePlayTypes::GAME_TYPE_HUNTING_TRIP);
    // Times 100-500: 110 + 130 + 140 + 160 + 170; then -1000 and the wounded -1000.
    EXPECT_EQ(m_manager->GetGDScores(), 710 - 1000 - 1000);
    // Any other game counts every kill, and the wounded one not at all.
    const std::string animals = Written(m_manager->GetPlayerData().GetGameDayData().GetAnimalsData());
    JDataInputStream in(const_cast<char*>(animals.data()), static_cast<int>(animals.size()), 14);
    m_manager->GetPlayerData().GetQuickGameData().GetAnimalsData().DeSerialize(in);
    m_manager->SetGameType(GamePlayTypes::GAME_TYPE_QUICK_GAME);
    EXPECT_EQ(m_manager->GetGDScores(), 1080 - 100 - 1000);
}

TEST_F(Games, TheLocationsResourcesFollowTheGame) {
    CRK_BasicGameData& trip = m_manager->GetPlayerData().GetGameDayData();
    trip.SetLocation(2);
    trip.SetArea(1);
    trip.SetWeatherVariant(2);
    m_manager->SetGameType(GamePlayTypes::GAME_TYPE_HUNTING_TRIP);
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ(m_manager->GetLocationResId(kind),
                  static_cast<int>(GameResources::LOCATION_RESOURCES[kind * 36 + 2 * 9 + 1 * 3 + 2]));
    EXPECT_EQ(m_manager->GetLocationResId(4), -1);
    // The bonus round's scene depends on the area only, and in Mexico not even on it.
    m_manager->SetGameType(GamePlayTypes::GAME_TYPE_BONUS_ROUND);
    CRK_BasicGameData& quick = m_manager->GetGameData();
    quick.SetLocation(0);
    quick.SetArea(2);
    for (int weather = 0; weather < 3; ++weather) {
        quick.SetWeatherVariant(weather);
        EXPECT_EQ(m_manager->GetLocationResId(0), 0x03000211);
        EXPECT_EQ(m_manager->GetLocationResId(2), 0x030003AF);
        EXPECT_EQ(m_manager->GetLocationResId(3), -1);
    }
    quick.SetLocation(3);
    for (int area = 0; area < 3; ++area) {
        quick.SetArea(area);
        EXPECT_EQ(m_manager->GetLocationResId(1), 0x030001AB);
    }
    m_manager->SetGameType(GamePlayTypes::GAME_TYPE_NONE);
    EXPECT_EQ(m_manager->GetLocationResId(0), -1);
    m_manager->SetGameType(GamePlayTypes::GAME_TYPE_REPLAY);
    EXPECT_EQ(m_manager->GetLocationResId(0), -1);
    // The aiming images of the current weapon.
    EXPECT_EQ(m_manager->getAimScope(), 388);
    m_manager->SetGameType(GamePlayTypes::GAME_TYPE_HUNTING_TRIP);
    ASSERT_TRUE(m_manager->SetWeapon(Weapon::WEAPON_BLOW_GUN));
    EXPECT_EQ(m_manager->getAimScope(), 1372);
    EXPECT_EQ(m_manager->getAimCross(), 352);
    EXPECT_EQ(m_manager->getAim(), 723);
    EXPECT_FALSE(m_manager->SetWeapon(Weapon::WEAPON_AK47));
}

TEST_F(Games, ResetClearsTheProfileTheRecordsAndTheGraph) {
    m_manager->StartGame(GamePlayTypes::GAME_TYPE_HUNTING_TRIP, GamePlayTypes::LOCATION_NORTHERN_EUROPE,
                         GamePlayTypes::DIFF_LEVEL_V);
    CRK_PlayerData& player = m_manager->GetPlayerData();
    player.AddEarnedPoints(100);
    player.GetUnlockMgr().AddPoints(9000, 0, 0);
    m_manager->Reset();
    EXPECT_FALSE(player.GetGameDayData().IsRunning());
    EXPECT_EQ(player.GetGameDayData().GetAnimalsData().GetAnimals().size(), 0);
    EXPECT_EQ(player.GetPoints(), 0);
    EXPECT_FALSE(player.GetUnlockMgr().GetUnlockAt(0)->IsUnlocked());
    EXPECT_EQ(player.GetUsageCounter(CRK_PlayerData::COUNTER_TRIPS_STARTED), 0);
}

}  // namespace
