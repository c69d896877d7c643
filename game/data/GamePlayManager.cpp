/*
 * Runs the game in progress: it starts games, sets out their animals, adds up their points and
 * keeps the player's progress on disk. The game type decides which record of the player data
 * GetGameData returns, so it is set before a record is touched. StartGame writes difficulty and
 * location into that record, starts it and hands over to one of the Prepare methods, which end in
 * InitAnimals. Load fills the player data and the static multiplier table, and Save writes the
 * player data back. The look-ups at the end turn the record's location, area, weather and weapon
 * into resource ids.
 */
#include "game/data/GamePlayManager.h"

#include "game/data/ConfigReader.h"
#include "game/data/GameResources.h"
#include "game/data/RecordStream.h"
#include "platform/core/np_memory.h"
#include "platform/io/CFileUtil.h"
#include "platform/io/ICFile.h"
#include "platform/io/ICFileMgr.h"
#include "platform/resource/CRandGen.h"
#include "platform/resource/DataOutputStream.h"
#include "ui/CUtility.h"

#include <cstdio>

// Load tries the entries from the top and Save writes to entry 0, so the newest name and its
// version have to stay first. The version must match what Serialize writes, since Load hands it to
// the reading stream.
const GamePlayManager::GamePlayFile GamePlayManager::GAME_PLAY_FILES[GAME_PLAY_FILE_COUNT] = {
    {"gpm_data_4.bin", 14}, {"gpm_data_3.bin", 13}, {"gpm_data.bin", 11}};

// Shared by all instances and zero until Load has run. The index runs the other way round from
// LOCATION_DESCRIPTION_RES_ID: location 3 with difficulty 1 is entry 3 * 4 + 1 = 13 here, but
// entry 3 + 1 * 4 = 7 there.
float GamePlayManager::DIFFICULTY_MULTIPLIER_TABLE[LOCATION_COUNT * DIFF_LEVEL_COUNT] = {};

const int GamePlayManager::LOCATION_NAME_RES_ID[LOCATION_COUNT] = {0x21FF0177, 0x21FF01CC, 0x21FF047C, 0x21FF0544};
const int GamePlayManager::DIFFICULTY_NAME_RES_ID[DIFF_LEVEL_COUNT] = {0x21FF01F5, 0x21FF024B, 0x21FF01ED,
                                                                      0x21FF024E};
// Per difficulty a row of the four locations.
const int GamePlayManager::LOCATION_DESCRIPTION_RES_ID[LOCATION_COUNT * DIFF_LEVEL_COUNT] = {
    0x03000443, 0x030001D1, 0x0300034A, 0x03000285,  // R
    0x03000307, 0x0300041D, 0x03000264, 0x03000143,  // S
    0x0300017A, 0x030002E9, 0x0300026B, 0x03000191,  // V
    0x03000169, 0x0300033E, 0x03000158, 0x030001EC,  // M
};
const int GamePlayManager::BONUS_ROUND_MEXICO_RES_ID[3] = {0x030004CA, 0x030001AB, 0x03000208};
const int GamePlayManager::BONUS_ROUND_AREA_RES_ID[AREA_COUNT][3] = {
    {0x0300055E, 0x03000221, 0x030004C4}, {0x03000330, 0x03000310, 0x030004EE}, {0x03000211, 0x03000473, 0x030003AF}};
const int GamePlayManager::AIM_IMAGES_BLOW_GUN[3] = {1372, 352, 723};
const int GamePlayManager::AIM_IMAGES_X_RIFLE[3] = {735, 606, 381};
const int GamePlayManager::AIM_IMAGES_50_PISTOL[3] = {694, 444, 443};
const int GamePlayManager::AIM_IMAGES_OTHER[3] = {388, 497, 732};
const int GamePlayManager::LOCATION_DISPLAY_NAME_RES_ID[LOCATION_COUNT] = {0x21FF0259, 0x21FF03CD, 0x21FF03C4,
                                                                          0x21FF0115};
// The same four ids as DIFFICULTY_NAME_RES_ID, held separately: an id changed in one table does
// not follow in the other.
const int GamePlayManager::DIFFICULTY_DISPLAY_NAME_RES_ID[DIFF_LEVEL_COUNT] = {0x21FF01F5, 0x21FF024B, 0x21FF01ED,
                                                                              0x21FF024E};
const int GamePlayManager::EQUIPMENT_NAME_RES_ID[EQUIP_COUNT] = {0x21FF02A2, 0x21FF0166, 0x21FF0180, 0x21FF04A9,
                                                                0x21FF0439};

namespace {

// Indexed by location and spelled into the DIFF_MUL_ keys, so both the order and the spelling must
// agree with the enum and the main configuration.
const char* const kLocationWords[GamePlayTypes::LOCATION_COUNT] = {"AMERICAN_MIDWEST", "NORTHERN_EUROPE",
                                                                   "WESTERN_RUSSIA", "MEXICO"};
const char kDifficultyLetters[GamePlayTypes::DIFF_LEVEL_COUNT] = {'R', 'S', 'V', 'M'};
const float kPercent = 100.0f;
// The aiming images in their tables' order.
enum { AIM_SCOPE = 0, AIM_CROSS = 1, AIM_AIM = 2 };

// Without a generator the answer is 0, which is still a valid variant index.
int RandomBelow(int n) {
    CRandGen* random = CRandGen::GetInstance();
    return random ? static_cast<int>(random->GetRand(static_cast<uint32_t>(n))) : 0;
}

int RandomCategory() {
    CRandGen* random = CRandGen::GetInstance();
    return random ? static_cast<int>(random->GetRandRange(0, 3)) : 0;
}

// A missing key reads as 0, a negative count becomes 0 and 5000 becomes 1000. Digits beyond the
// int range have already wrapped in ConfigReader: 3000000000 arrives negative and gives 0, while
// 4294967297 arrives as 1.
int AnimalCount(const ConfigReader& spawn, const char* key) {
    const int n = spawn.GetIntegerValueByToken(key);
    return n < 0 ? 0 : (n > GamePlayManager::kMaxAnimalsOfAKind ? GamePlayManager::kMaxAnimalsOfAKind : n);
}

bool InRange(int value, int count) { return value >= 0 && value < count; }

// The whole file, or as much of it as could be read; null when nothing could.
unsigned char* ReadWhole(ICFileMgr* files, const char* path, int size, int& got) {
    got = 0;
    ICFile* file = files->Open(path, ICFileMgr::FILE_ACCESS_READ);
    if (!file) return nullptr;
    unsigned char* buffer = static_cast<unsigned char*>(np_malloc(size));
    // One Read may deliver less than was asked for, so reading goes on until the size is reached
    // or a call brings nothing more. The caller learns the true length from got.
    while (buffer && got < size) {
        const int n = file->Read(buffer + got, size - got);
        if (n <= 0) break;
        got += n;
    }
    files->Close(file);
    // The buffer passes to the caller, who releases it with np_free.
    if (buffer && got > 0) return buffer;
    np_free(buffer);
    return nullptr;
}

}  // namespace

GamePlayManager::GamePlayManager() : m_gameType(GAME_TYPE_NONE), m_started(0), m_loaded(0) {}

// --- the game-play file ---

void GamePlayManager::Load() {
    ICFileMgr* files = ICFileMgr::GetInstance();
    for (int i = 0; files && i < GAME_PLAY_FILE_COUNT; ++i) {
        CStrWChar path;
        CFileUtil::GetApplicationDataPathForFile(path, GAME_PLAY_FILES[i].name);
        // An empty file counts as missing: a save cut short before the file was
        // replaced safely must not hide the progress in an older file.
        const int size = files->Size(path.GetBuffer());
        // A file that is missing, empty or unreadable moves the search on to the next older one.
        // The first that yields any bytes ends it.
        if (size <= 0) continue;
        int got = 0;
        unsigned char* bytes = ReadWhole(files, path.GetBuffer(), size, got);
        if (!bytes) continue;
        // The stream gets got, not size, so that a partial read does not expose the unfilled end
        // of the buffer. The buffer is freed after DeSerialize because the stream was built on it.
        JDataInputStream in(reinterpret_cast<char*>(bytes), got, GAME_PLAY_FILES[i].version);
        DeSerialize(in);
        np_free(bytes);
        break;
    }
    ReadDifficultyMultipliers();
    // Set even when no file was found: it tells that Load has run, not that progress was restored.
    m_loaded = 1;
}

void GamePlayManager::ReadDifficultyMultipliers() {
    const ConfigReader config(ConfigReader::kMainConfigResourceId);
    for (int location = 0; location < LOCATION_COUNT; ++location)
        for (int difficulty = 0; difficulty < DIFF_LEVEL_COUNT; ++difficulty) {
            char key[48];
            // The longest key, DIFF_MUL_AMERICAN_MIDWEST_R, takes 28 bytes with its terminator, so
            // a longer location word still has some room in the 48.
            std::snprintf(key, sizeof key, "DIFF_MUL_%s_%c", kLocationWords[location], kDifficultyLetters[difficulty]);
            // The reader gives whole numbers, so fractions are stored as percent: 150 becomes 1.5.
            // A missing key gives a multiplier of 0, not 1.
            DIFFICULTY_MULTIPLIER_TABLE[location * DIFF_LEVEL_COUNT + difficulty] =
                static_cast<float>(config.GetIntegerValueByToken(key)) / kPercent;
        }
}

int GamePlayManager::Save() {
    // The data is serialized completely in memory before any file is written.
    DataOutputStream out;
    Serialize(out);
    const Vector<unsigned char>& bytes = out.GetData();
    return CFileUtil::SafeWriteApplicationDataFile(GAME_PLAY_FILES[0].name, bytes.data(), bytes.size());
}

// --- games ---

void GamePlayManager::StartGame(game_type_t type, location_type_t location, diff_level_type_t difficulty) {
    // Cleared first, so that the early return for a running record leaves IsStarted false.
    m_started = 0;
    // Must come before GetGameData, which picks the record by this type.
    m_gameType = type;
    CRK_BasicGameData& record = GetGameData();
    // A running record keeps its own difficulty and location; the arguments are ignored and no
    // animals are prepared.
    if (record.IsRunning()) return;
    m_started = 1;
    // Both must be in the record before PrepareHuntDay and AdvanceQuickGame, which choose the
    // animals by them.
    record.SetDifficulty(difficulty);
    record.SetLocation(location);
    record.StartGame();
    const Weapon* weapon = record.GetCurWeapon();
    if (type == GAME_TYPE_HUNTING_TRIP) {
        m_playerData.IncUsageCounter(CRK_PlayerData::COUNTER_TRIPS_STARTED);
        if (weapon) m_playerData.IncWeaponCounter(weapon->GetType());
        PrepareHuntDay();
    } else if (type == GAME_TYPE_LEARN_TO_PLAY) {
        PrepareDecoyMode();
    } else {
        m_playerData.IncUsageCounter(CRK_PlayerData::COUNTER_QUICK_GAMES_STARTED);
        if (weapon) m_playerData.IncWeaponCounter(weapon->GetType());
        PrepareQuickGame();
    }
}

void GamePlayManager::Reset() {
    // The trip record lets go of its unlocked level before the graph is rebuilt.
    m_playerData.GetGameDayData().Reset();
    m_playerData.GetQuickGameData().Reset();
    m_playerData.reset();
    m_playerData.GetUnlockMgr().Reset();
}

void GamePlayManager::PrepareHuntDay() {
    // Set here too, so that a direct call for a new day also reaches the trip's record.
    m_gameType = GAME_TYPE_HUNTING_TRIP;
    CRK_BasicGameData& record = GetGameData();
    record.SetWeatherVariant(RandomBelow(WEATHER_VARIANT_COUNT));
    // Difficulty comes first. Both parameters are plain ints, so swapped arguments would compile
    // and pick another spawn file.
    const ConfigReader spawn(GetLocationDescriptionResourceID(record.GetDifficulty(), record.GetLocation()));
    CRK_AnimalsData& animals = record.GetAnimalsData();
    // InitAnimals adds to what the record holds, so the animals of the day before must go first.
    animals.CleanUp();
    const int deer = AnimalCount(spawn, "DEERS_COUNT");
    const int moose = AnimalCount(spawn, "MOOSES_COUNT");
    const int antelopes = AnimalCount(spawn, "ANTELOPES_COUNT");
    const int turkeys = AnimalCount(spawn, "TURKEYS_COUNT");
    const int bears = AnimalCount(spawn, "BEARS_COUNT");
    const int blackBears = AnimalCount(spawn, "BLACK_BEARS_COUNT");
    const int bigHorns = AnimalCount(spawn, "BIG_HORNS_COUNT");
    animals.SetGroupMinimum(spawn.GetIntegerValueByToken("ANIMALS_IN_GROUP_MIN"));
    animals.SetGroupMaximum(spawn.GetIntegerValueByToken("ANIMALS_IN_GROUP_MAX"));
    InitAnimals(deer, moose, antelopes, turkeys, bears, blackBears, bigHorns,
                spawn.GetIntegerValueByToken("ANIMALS_WEIGHT_RANGE"));
}

void GamePlayManager::PrepareDecoyMode() {
    m_gameType = GAME_TYPE_LEARN_TO_PLAY;
    CRK_BasicGameData& record = GetGameData();
    record.GetAnimalsData().CleanUp();
    record.SetArea(0);
    record.GetAnimalsData().SetGroupMinimum(kFixedGroupSize);
    record.GetAnimalsData().SetGroupMaximum(kFixedGroupSize);
    // Of three deer, 3 * 34 / 100 = 1 is a doe and two get category + 1; the moose and the bear
    // get the category itself. That makes five animals, one full group.
    InitAnimals(3, 1, 0, 0, 1, 0, 0, RandomCategory());
}

void GamePlayManager::PrepareQuickGame() {
    m_gameType = GAME_TYPE_QUICK_GAME;
    CRK_BasicGameData& record = GetGameData();
    record.SetWeatherVariant(0);
    record.GetAnimalsData().CleanUp();
    AdvanceQuickGame();
}

// Does no CleanUp, so that the rounds add up; PrepareQuickGame clears the record once before the
// first.
void GamePlayManager::AdvanceQuickGame() {
    CRK_BasicGameData& record = GetGameData();
    record.GetAnimalsData().SetGroupMinimum(kFixedGroupSize);
    record.GetAnimalsData().SetGroupMaximum(kFixedGroupSize);
    const int category = RandomCategory();
    // In Mexico the single deer is no doe, as 1 * 34 / 100 is 0. Elsewhere four deer give one doe
    // and three others.
    if (record.GetLocation() == LOCATION_MEXICO)
        InitAnimals(1, 0, 0, 0, 0, 2, 3, category);
    else
        InitAnimals(4, 1, 0, 0, 0, 0, 0, category);
}

void GamePlayManager::InitAnimals(int deer, int moose, int antelopes, int turkeys, int bears, int blackBears,
                                  int bigHorns, int category) {
    Vector<AnimalDescriptor> descriptors;
    // The product is taken in 64 bits so that a large count cannot overflow, and the division
    // rounds down: 2 deer give 0 does, 3 give 1 and 100 give 34. Does get category 0 whatever
    // category was asked for.
    const int does = static_cast<int>(static_cast<int64_t>(deer) * kDoePercent / 100);
    for (int i = 0; i < deer; ++i)
        descriptors.addElement(AnimalDescriptor{AnimalInstance::ANIMAL_DEER, i < does ? 0 : category + 1});
    const struct {
        int type, count;
    } kinds[] = {{AnimalInstance::ANIMAL_MOOSE, moose},     {AnimalInstance::ANIMAL_ANTELOPE, antelopes},
                 {AnimalInstance::ANIMAL_TURKEY, turkeys},  {AnimalInstance::ANIMAL_BEAR, bears},
                 {AnimalInstance::ANIMAL_BLACK_BEAR, blackBears}, {AnimalInstance::ANIMAL_BIG_HORN, bigHorns}};
    for (const auto& kind : kinds)
        for (int i = 0; i < kind.count; ++i) descriptors.addElement(AnimalDescriptor{kind.type, category});
    GetGameData().GetAnimalsData().AddAnimalsForHunt(descriptors);
}

// Outside a hunting trip the ids are ignored.
void GamePlayManager::SetAnimalsForHunt(const Vector<int>& ids) {
    if (m_gameType == GAME_TYPE_HUNTING_TRIP) GetGameData().GetAnimalsData().SetAnimalsForHuntIds(ids);
}

void GamePlayManager::RestoreAmmo() {
    const Vector<Weapon*>& weapons = m_playerData.GetWeaponList();
    for (int i = 0; i < weapons.size(); ++i) weapons.elementAt(i)->Init();
}

int GamePlayManager::GetHuntingTripTimeInMinutes() const {
    // The trip clock is read from the day record directly, not through GetGameData; other game
    // types answer 0.
    if (m_gameType != GAME_TYPE_HUNTING_TRIP) return 0;
    return m_playerData.GetGameDayData().GetHuntingTripTimeInMinutes();
}

void GamePlayManager::SetHuntingTripTimeMS(int ms) {
    if (m_gameType == GAME_TYPE_HUNTING_TRIP) m_playerData.GetGameDayData().SetHuntingTripTimeMS(ms);
}

// --- look-ups ---

int GamePlayManager::GetLocationDescriptionResourceID(int difficulty, int location) {
    // -1 is not a resource id, so callers must expect it for a difficulty or location out of
    // range.
    if (!InRange(difficulty, DIFF_LEVEL_COUNT) || !InRange(location, LOCATION_COUNT)) return -1;
    return LOCATION_DESCRIPTION_RES_ID[location + difficulty * LOCATION_COUNT];
}

int GamePlayManager::GetLocationResId(int kind) const {
    const CRK_BasicGameData& record = GetGameData();
    const int location = record.GetLocation();
    const int area = record.GetArea();
    // The area is checked for the bonus round in Mexico as well, although the table used there
    // does not depend on it.
    if (!InRange(location, LOCATION_COUNT) || !InRange(area, AREA_COUNT)) return -1;
    switch (m_gameType) {
    case GAME_TYPE_QUICK_GAME:
    case GAME_TYPE_HUNTING_TRIP:
    case GAME_TYPE_LEARN_TO_PLAY: {
        const int weather = record.GetWeatherVariant();
        if (!InRange(kind, LOCATION_RES_COUNT) || !InRange(weather, WEATHER_VARIANT_COUNT)) return -1;
        return static_cast<int>(
            GameResources::LOCATION_RESOURCES[GameResources::LocationResourceIndex(kind, location, area, weather)]);
    }
    case GAME_TYPE_BONUS_ROUND:
        if (!InRange(kind, 3)) return -1;
        return location == LOCATION_MEXICO ? BONUS_ROUND_MEXICO_RES_ID[kind] : BONUS_ROUND_AREA_RES_ID[area][kind];
    default: return -1;
    }
}

int GamePlayManager::GetGDScores() const {
    // Sorting works on a local list of the pointers, so the record keeps its own order.
    Vector<AnimalInstance*> animals = GetGameData().GetAnimalsData().GetAnimals();
    CRK_AnimalsData::SortAnimalsByTimestamp(animals);
    const bool trip = m_gameType == GAME_TYPE_HUNTING_TRIP;
    // Summed in 64 bits, so that many int scores cannot overflow on the way; SaturatingAdd brings
    // the total back to int.
    int64_t sum = 0;
    for (int i = 0; i < animals.size(); ++i) {
        const AnimalInstance* animal = animals.elementAt(i);
        const int score = animal->getScores();
        if (trip) {
            // A day scores its first five; a later one can only cost.
            if (i < CRK_GameDayData::kScoredKills || score <= 0) sum += score;
        } else {
            // An animal left at 40 of 100 health adds nothing, neither points nor a penalty. One
            // at 0 or at full health adds its score.
            const bool woundedAlive = animal->getHealth() > 0 && animal->getHealth() < animal->getStartHealth();
            if (!woundedAlive) sum += score;
        }
    }
    return RecordStream::SaturatingAdd(0, sum);
}

namespace {

const int* AimImages(const Weapon* weapon) {
    // No current weapon takes the default images, so the three getters can index the result
    // without a null check.
    switch (weapon ? weapon->GetType() : Weapon::WEAPON_NONE) {
    case Weapon::WEAPON_BLOW_GUN: return GamePlayManager::AIM_IMAGES_BLOW_GUN;
    case Weapon::WEAPON_X_RIFLE: return GamePlayManager::AIM_IMAGES_X_RIFLE;
    case Weapon::WEAPON_50_PISTOL: return GamePlayManager::AIM_IMAGES_50_PISTOL;
    default: return GamePlayManager::AIM_IMAGES_OTHER;
    }
}

void TextOf(const int* table, int count, int index, CStrWChar& out) {
    // Emptied first, so that an index out of range leaves an empty text and not the caller's old
    // one.
    out.ReleaseMemory();
    if (InRange(index, count)) CUtility::GetString(out, table[index]);
}

}  // namespace

int GamePlayManager::getAimScope() const { return AimImages(GetCurWeapon())[AIM_SCOPE]; }

int GamePlayManager::getAimCross() const { return AimImages(GetCurWeapon())[AIM_CROSS]; }

int GamePlayManager::getAim() const { return AimImages(GetCurWeapon())[AIM_AIM]; }

void GamePlayManager::GetLocationName(int location, CStrWChar& out) {
    TextOf(LOCATION_DISPLAY_NAME_RES_ID, LOCATION_COUNT, location, out);
}

void GamePlayManager::GetDifficultyName(int difficulty, CStrWChar& out) {
    TextOf(DIFFICULTY_DISPLAY_NAME_RES_ID, DIFF_LEVEL_COUNT, difficulty, out);
}

void GamePlayManager::GetEquipmentName(int equipment, CStrWChar& out) {
    TextOf(EQUIPMENT_NAME_RES_ID, EQUIP_COUNT, equipment, out);
}
