/*
 * Carries one animal from its creation to its saved record. A constant species table sets the
 * ranges, Generate draws the weight and antler points from them, Shot takes health away and fixes
 * the circumstances of the kill, and the score is worked out from those on request. Serialize and
 * Read pass the same fields in the same order, so a change to one needs the matching change to the
 * other. The species classes at the end hand their table to the base class and replace the score
 * parts that differ.
 */
#include "game/animals/AnimalInstance.h"

#include "game/data/CRK_PlayerData.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/data/RecordStream.h"
#include "game/hunt/HuntLinks.h"
#include "game/hunt/Weapon.h"
#include "platform/core/np_memory.h"
#include "platform/math/Fixed.h"
#include "platform/resource/CRandGen.h"
#include "platform/resource/DataOutputStream.h"
#include "ui/CUtility.h"

#include <cstdio>
#include <cstring>

// Both tables are indexed by category. Category 0 has no points, category 4 has exactly 16, and 15
// falls in no range.
const int AnimalInstance::CATEGORY_MIN_ANTLER_POINTS[CATEGORY_COUNT] = {0, 6, 10, 13, 16};
const int AnimalInstance::CATEGORY_MAX_ANTLER_POINTS[CATEGORY_COUNT] = {0, 9, 12, 14, 16};

namespace {

typedef AnimalInstance A;

// The file and text ids come in pairs, the common one first and then the one for category 0; -1
// there means that category 0 uses the common one. The three lists hold minimum weight, maximum
// weight and hit points by category.
const A::Species kDeer = {A::ANIMAL_DEER,           0x0300050C, 0x03000363, {90, 120, 130, 150, 280},
                          {110, 210, 250, 280, 300}, {1, 2, 3, 3, 3},      0x21FF052C, 0x21FF0531, true};
const A::Species kMoose = {A::ANIMAL_MOOSE,           0x030004EF, -1, {600, 751, 901, 1051, 1250},
                           {750, 900, 1050, 1200, 1250}, {2, 3, 4, 4, 4}, 0x21FF02A8, -1, false};
const A::Species kBear = {A::ANIMAL_BEAR,           0x0300042C, -1, {90, 221, 301, 451, 451},
                          {220, 300, 450, 600, 600}, {3, 4, 4, 5, 5}, 0x21FF04B2, -1, false};
const A::Species kBlackBear = {A::ANIMAL_BLACK_BEAR,       0x03000406, -1, {120, 200, 280, 350, 400},
                               {200, 280, 350, 400, 460}, {3, 4, 4, 5, 5}, 0x21FF0289, -1, false};
const A::Species kBigHorn = {A::ANIMAL_BIG_HORN,          0x030002CA, -1, {80, 120, 200, 250, 300},
                             {120, 200, 250, 300, 350}, {2, 3, 4, 4, 4}, 0x21FF01AC, -1, false};
const A::Species kAntelope = {A::ANIMAL_ANTELOPE,            0x030003F8, -1, {600, 751, 901, 1051, 1250},
                              {750, 900, 1050, 1200, 1250}, {2, 3, 4, 4, 4}, 0x21FF03E3, -1, false};
// The antler flag is set here too, so a turkey draws points and its record carries the extra byte,
// though MakeDescription prints points for deer alone.
const A::Species kTurkey = {A::ANIMAL_TURKEY,           0x030002C5, -1, {90, 120, 130, 150, 280},
                            {110, 210, 250, 280, 300}, {1, 2, 3, 3, 3}, 0x21FF03F2, -1, true};

// GetSpecies indexes this array with the type itself, so the order must match the ANIMAL_ values.
const A::Species* const kSpecies[] = {&kDeer, &kMoose, &kBear, &kBlackBear, &kBigHorn, &kAntelope, &kTurkey};

// Weights are drawn in tenths of a unit.
const int kWeightTenths = 10;
const int kFixedOne = 4096;
const int kKillWordsSize = 16;

// Health is a signed byte: 3 less a damage of 200 is -197, which is held at -128. A plain cast
// would wrap to 59 and leave the animal alive.
int8_t ClampHealth(int health) {
    return static_cast<int8_t>(health < INT8_MIN ? INT8_MIN : (health > INT8_MAX ? INT8_MAX : health));
}

int ClampScore(int64_t score) {
    return static_cast<int>(score > INT32_MAX ? INT32_MAX : (score < INT32_MIN ? INT32_MIN : score));
}

// The value 300, or 0x12C, is stored as 2C 01 00 00. Shifting it as unsigned keeps negative values
// bit for bit.
void PutLittleEndian(unsigned char* at, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

int32_t GetLittleEndian(const unsigned char* at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | at[i];
    return static_cast<int32_t>(v);
}

// The hunt's bonus points of its current camera spot.
int CurrentCoverScores() { return HuntLinks::Get()->GetCurLocationBonusPts(); }

}  // namespace

const AnimalInstance::Species* AnimalInstance::GetSpecies(int type) {
    const int count = static_cast<int>(sizeof kSpecies / sizeof kSpecies[0]);
    return type >= 0 && type < count ? kSpecies[type] : nullptr;
}

AnimalInstance::AnimalInstance(const Species& species, int category, int id)
    : m_species(species),
      m_weight(0),
      m_health(0),
      m_startHealth(0),
      m_killed(0),
      m_vitalKill(0),
      m_id(id),
      m_category(category),
      m_identified(0),
      m_replayLength(0),
      m_replay(nullptr),
      m_specialZone(0),
      m_killTime(kNotKilled),
      m_hitPoint{0.0f, 0.0f, 0.0f},
      m_cameraVector{0.0f, 0.0f, 0.0f},
      m_killLocationType(0),
      m_killWeaponType(0),
      m_killTimeInMinutes(0),
      m_coverScores(0),
      m_antlerPoints(0) {
    Generate();
}

AnimalInstance::~AnimalInstance() { np_free(m_replay); }

// Runs in the base constructor, before any derived part exists, so it has to take its ranges from
// m_species and not from overrides.
void AnimalInstance::Generate() {
    const int c = CategoryIndex();
    CRandGen* random = CRandGen::GetInstance();
    const uint32_t lo = static_cast<uint32_t>(m_species.minWeight[c] * kWeightTenths);
    const uint32_t hi = static_cast<uint32_t>(m_species.maxWeight[c] * kWeightTenths);
    const int tenths = static_cast<int>(random ? random->GetRandRange(lo, hi) : lo);
    // A draw of 905 tenths is 90.5 units, stored as 905 * 4096 / 10 = 370688. Dividing before
    // multiplying would lose the half unit. Without a random generator the animal gets the bottom
    // of its range.
    m_weight = tenths * kFixedOne / kWeightTenths;
    if (m_species.antlers) {
        const uint32_t min = static_cast<uint32_t>(CATEGORY_MIN_ANTLER_POINTS[c]);
        const uint32_t max = static_cast<uint32_t>(CATEGORY_MAX_ANTLER_POINTS[c]);
        m_antlerPoints = static_cast<uint8_t>(random ? random->GetRandRange(min, max) : min);
    }
    m_health = static_cast<int8_t>(m_species.hitPoints[c]);
    m_startHealth = static_cast<uint8_t>(m_species.hitPoints[c]);
    MakeDescription();
}

float AnimalInstance::getWeight() const { return static_cast<float>(m_weight) * Fixed::FIXED_TO_FLOAT_COEF; }

int AnimalInstance::getAnimationsFileId() const {
    if (m_category == CATEGORY_0 && m_species.category0AnimationsFile >= 0) return m_species.category0AnimationsFile;
    return m_species.animationsFile;
}

CStrWChar AnimalInstance::getShortDescription() const {
    const bool first = m_category == CATEGORY_0 && m_species.category0ShortDescription >= 0;
    return CUtility::GetString(first ? m_species.category0ShortDescription : m_species.shortDescription);
}

// Uses the weight and the antler points, so it must run after both are set; Generate and Read call
// it last. A deer above category 0 ends with its points, every other animal with a full stop.
void AnimalInstance::MakeDescription() {
    char weight[Fixed::TO_STRING_MAX];
    Fixed::toString(weight, 0, m_weight, 1);
    m_description = getShortDescription();
    m_description.Concatenate(", ");
    m_description.Concatenate(weight);
    CUtility::AppendString(m_description, kWeightUnitText);
    const bool buck = m_species.type == ANIMAL_DEER && m_category != CATEGORY_0;
    if (!buck) {
        m_description.Concatenate(".");
        return;
    }
    char points[16];
    std::snprintf(points, sizeof points, ", %i ", static_cast<int>(m_antlerPoints));
    m_description.Concatenate(points);
    CUtility::AppendString(m_description, kAntlerPointsText);
}

// --- scoring ---

int AnimalInstance::GetBaseScores() const { return WholeWeight(); }

int AnimalInstance::GetVitalScores() const {
    return m_vitalKill ? ClampScore(static_cast<int64_t>(GetBaseScores()) + GetAntlerScores()) : 0;
}

// The bonus is looked up in the player's data at scoring time and is not stored with the kill;
// without player data or without that weapon it is 0.
int AnimalInstance::GetWeaponScores() const {
    const CRK_PlayerData* player = GetPlayerData();
    const Weapon* weapon = player ? player->GetWeaponByType(m_killWeaponType) : nullptr;
    return weapon ? weapon->GetDifficultyBonus() : 0;
}

// An animal hurt but alive gives the fixed wounded score; an unhurt one, or a kill with the
// unscored weapon type, gives 0. A vital kill counts weight and antlers twice: a deer of 200 units
// with 10 points gives 200 + 400 + 600 = 1200 before the weapon and cover bonuses.
int AnimalInstance::getScores() const {
    const int health = getHealth();
    if (health > 0 && health < getStartHealth()) return kWoundedScore;
    if (health > 0 || m_killWeaponType == kUnscoredWeaponType) return 0;
    // Summed in 64 bits and then clamped, so large parts cannot wrap into a negative score.
    const int64_t sum = static_cast<int64_t>(GetBaseScores()) + GetAntlerScores() + GetVitalScores() +
                        GetWeaponScores() + GetCoverScores();
    return ClampScore(sum);
}

// --- shots ---

void AnimalInstance::ShotImpl(int damage, bool) {
    m_health = ClampHealth(static_cast<int>(m_health) - damage);
    if (m_health > 0)
        m_identified = 1;
    else
        m_killed = 1;
}

void AnimalInstance::Shot(int damage, bool vital) {
    // A dead animal takes no more shots, so the time, place and weapon of the first kill stay.
    if (m_health < 1) return;
    ShotImpl(damage, vital);
    if (m_health >= 1) return;
    // The flag describes the killing shot only; an earlier vital hit that the animal survived does
    // not set it.
    m_vitalKill = vital ? 1 : 0;
    m_killTime = HKHelper::GetTimeInMillis();
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    // Without a manager the kill keeps only its vital flag and time; the location and weapon stay
    // as they were.
    if (!manager) return;
    m_killLocationType = manager->GetGameData().GetLocation();
    const Weapon* weapon = manager->GetCurWeapon();
    m_killWeaponType = weapon ? weapon->GetType() : Weapon::WEAPON_NONE;
    // In a bonus round the trip time and the cover bonus are left alone, at the constructor's 0
    // unless a record was read.
    if (manager->GetGameType() != GamePlayTypes::GAME_TYPE_BONUS_ROUND) {
        m_killTimeInMinutes = manager->GetHuntingTripTimeInMinutes();
        m_coverScores = CurrentCoverScores();
    }
}

void AnimalInstance::SetReplayData(const unsigned char* bytes, int n) {
    // The old replay is freed before the copy, so bytes must come from another buffer. The length
    // is set last: after empty input or a failed allocation the pointer is null and the length 0,
    // and Serialize sees a matching pair.
    np_free(m_replay);
    m_replay = nullptr;
    m_replayLength = 0;
    if (!bytes || n <= 0) return;
    m_replay = static_cast<unsigned char*>(np_malloc(n));
    if (!m_replay) return;
    std::memcpy(m_replay, bytes, static_cast<size_t>(n));
    m_replayLength = n;
}

void AnimalInstance::SetHitPoint(float x, float y, float z) {
    m_hitPoint[0] = x;
    m_hitPoint[1] = y;
    m_hitPoint[2] = z;
}

void AnimalInstance::SetCameraVector(float x, float y, float z) {
    m_cameraVector[0] = x;
    m_cameraVector[1] = y;
    m_cameraVector[2] = z;
}

// --- the record ---

void AnimalInstance::Serialize(DataOutputStream& out) {
    for (float v : m_hitPoint) out.writeInt(RecordStream::FloatToStored(v));
    for (float v : m_cameraVector) out.writeInt(RecordStream::FloatToStored(v));
    out.writeInt(m_weight);
    out.writeByte(static_cast<unsigned char>(m_health));
    out.writeByte(m_startHealth);
    out.writeByte(m_killed);
    out.writeByte(m_vitalKill);
    out.writeInt(m_id);
    out.writeByte(static_cast<unsigned char>(m_species.type));
    out.writeByte(static_cast<unsigned char>(m_category));
    out.writeByte(m_identified);
    out.writeByte(m_specialZone);
    out.writeInt(m_killTime);
    SERIALIZE_ARRAY(m_replay, m_replayLength, out);
    // The kill's four words as they lie in memory on the devices the format was
    // made on: little endian, whatever this machine's order.
    unsigned char words[kKillWordsSize];
    PutLittleEndian(words, m_killLocationType);
    PutLittleEndian(words + 4, m_killWeaponType);
    PutLittleEndian(words + 8, m_killTimeInMinutes);
    PutLittleEndian(words + 12, m_coverScores);
    out.write(words, kKillWordsSize);
    // The antler byte comes last and only for species with the flag, so changing a species' flag
    // changes the length of its record.
    if (m_species.antlers) out.writeByte(m_antlerPoints);
}

// A false return can come after the first fields have been replaced, so the object is whole only
// when the result is true.
bool AnimalInstance::Read(JDataInputStream& in) {
    // The bytes that must follow the replay: 16 for the kill's words, plus 1 for a species with
    // antlers. A deer with a replay of 100 bytes needs 117 here.
    const int tail = kKillWordsSize + (m_species.antlers ? 1 : 0);
    if (!RecordStream::Need(in, RecordSize())) return false;
    for (float& v : m_hitPoint) v = RecordStream::StoredToFloat(in.readInt());
    for (float& v : m_cameraVector) v = RecordStream::StoredToFloat(in.readInt());
    m_weight = in.readInt();
    m_health = in.readByte();
    m_startHealth = static_cast<uint8_t>(in.readByte());
    m_killed = in.readByte() != 0 ? 1 : 0;
    m_vitalKill = in.readByte() != 0 ? 1 : 0;
    m_id = in.readInt();
    // The kind is the record's class; a category the tables do not have is not
    // taken.
    in.readByte();
    const int category = static_cast<uint8_t>(in.readByte());
    if (IsValidCategory(category)) m_category = category;
    m_identified = in.readByte() != 0 ? 1 : 0;
    m_specialZone = in.readByte() != 0 ? 1 : 0;
    m_killTime = in.readInt();
    const int32_t length = in.readInt();
    if (length < 0) {
        RecordStream::Abandon(in);
        return false;
    }
    // Added in 64 bits, since a length near INT32_MAX plus the tail would overflow an int. The
    // check comes before the old replay is freed and the new one allocated.
    if (!RecordStream::Need(in, static_cast<int64_t>(length) + tail)) return false;
    np_free(m_replay);
    m_replay = nullptr;
    m_replayLength = 0;
    if (length > 0) {
        m_replay = static_cast<unsigned char*>(np_malloc(length));
        if (!m_replay) {
            RecordStream::Abandon(in);
            return false;
        }
        in.read(m_replay, static_cast<unsigned>(length));
        m_replayLength = length;
    }
    unsigned char words[kKillWordsSize];
    in.read(words, kKillWordsSize);
    m_killLocationType = GetLittleEndian(words);
    m_killWeaponType = GetLittleEndian(words + 4);
    m_killTimeInMinutes = GetLittleEndian(words + 8);
    m_coverScores = GetLittleEndian(words + 12);
    if (m_species.antlers) m_antlerPoints = static_cast<uint8_t>(in.readByte());
    // The description is not part of the record, so it is rebuilt from the weight, category and
    // points just read.
    MakeDescription();
    return true;
}

// --- species ---

DeerInstance::DeerInstance(int category, int id) : AnimalInstance(kDeer, category, id) {}

// A doe gets 0 for weight, antlers, weapon and cover, so a vital kill has nothing to double
// either.
int DeerInstance::GetBaseScores() const { return IsDoe() ? 0 : WholeWeight(); }

// The points count by their square: 6 points give 144 and 16 give 1024.
int DeerInstance::GetAntlerScores() const {
    const int points = GetAntlerPoints();
    return IsDoe() ? 0 : 4 * points * points;
}

int DeerInstance::GetWeaponScores() const { return IsDoe() ? 0 : AnimalInstance::GetWeaponScores(); }

int DeerInstance::GetCoverScores() const { return IsDoe() ? 0 : AnimalInstance::GetCoverScores(); }

MooseInstance::MooseInstance(int category, int id) : AnimalInstance(kMoose, category, id) {}

BearInstance::BearInstance(int category, int id) : AnimalInstance(kBear, category, id) {}

// Three times the weight, truncated once.
int BearInstance::GetBaseScores() const { return static_cast<int>(3LL * getWeightFixed() / 4096); }

BlackBearInstance::BlackBearInstance(int category, int id) : AnimalInstance(kBlackBear, category, id) {}

// Multiplies a weight already reduced to a whole number, where the bear multiplies the fixed-point
// weight first and so keeps part of the fraction: a bear of 220.5 units scores 661, not 660.
int BlackBearInstance::GetBaseScores() const { return 6 * WholeWeight(); }

BigHornInstance::BigHornInstance(int category, int id) : AnimalInstance(kBigHorn, category, id) {}

int BigHornInstance::GetBaseScores() const { return 2 * WholeWeight(); }

AntelopeInstance::AntelopeInstance(int category, int id) : AnimalInstance(kAntelope, category, id) {}

TurkeyInstance::TurkeyInstance(int category, int id) : AnimalInstance(kTurkey, category, id) {}
