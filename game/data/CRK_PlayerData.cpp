/*
 * Holds the player's points, skills, trophies and counters, and reads and writes them as one
 * record. Points are the single currency: skill levels are paid for out of them, 10000 to a skill
 * point. Weapons are looked up in the list that the unlock graph owns, so the profile has none of
 * its own. Trophies are owned here, one per animal type, and a new one replaces the old only with
 * a higher score. Serialize and DeSerialize must go through the parts in the same order, since
 * nothing in the stream names them.
 */
#include "game/data/CRK_PlayerData.h"

#include "game/data/CRK_AnimalsData.h"
#include "game/data/RecordStream.h"
#include "platform/resource/DataOutputStream.h"

#include <cstring>

// Entry i of both tables belongs to skill i of skill_type_t, so the tables and the enum must
// change together.
const int CRK_PlayerData::SKILLS_NAME[SKILL_COUNT] = {0x21FF04FF, 0x21FF0481, 0x21FF0250, 0x21FF04E6};
const int CRK_PlayerData::SKILLS_DESCRIPTION[SKILL_COUNT] = {0x21FF03F4, 0x21FF0205, 0x21FF019E, 0x21FF036F};

namespace {

// The hit run is one signed byte in the file.
const int kMaxConsecutiveHits = 127;
// The first version whose trophies stand in their slots.
const int kSlotsVersion = 13;
// The copy of a trophy is read as the current format.
const int kCurrentVersion = 14;
const int kEntryHeaderSize = 6;

bool ValidSkill(int skill) { return skill >= 0 && skill < CRK_PlayerData::SKILL_COUNT; }

}  // namespace

// The records are handed this object while it is still being built. The unlock graph, which holds
// the weapon list, is declared before them and so is already made.
CRK_PlayerData::CRK_PlayerData()
    : m_points(0),
      m_skillLevels{},
      m_remembered{},
      m_consecutiveHits(0),
      m_quickGame(this),
      m_trip(this),
      m_learnToPlay(this),
      m_trophies{},
      m_usageCounters{},
      m_weaponCounters{} {
    // The trophy slots must be null by now, as reset() deletes whatever they point to.
    reset();
}

CRK_PlayerData::~CRK_PlayerData() { DeleteTrophies(); }

// The loop variable is a reference to the slot, so the null lands in the array. Later calls then
// delete nothing twice, and the slots count as empty.
void CRK_PlayerData::DeleteTrophies() {
    for (AnimalInstance*& trophy : m_trophies) {
        delete trophy;
        trophy = nullptr;
    }
}

// The copy made by rememberSkillValues is not touched, so restoreSkillValues can still bring back
// points and levels from before a reset.
void CRK_PlayerData::reset() {
    m_points = 0;
    std::memset(m_skillLevels, 0, sizeof m_skillLevels);
    m_consecutiveHits = 0;
    std::memset(m_usageCounters, 0, sizeof m_usageCounters);
    std::memset(m_weaponCounters, 0, sizeof m_weaponCounters);
    DeleteTrophies();
    m_achievements.Reset();
}

// --- skills ---

int CRK_PlayerData::GetSkillLevel(int skill) const { return ValidSkill(skill) ? m_skillLevels[skill] : 0; }

// The cost doubles with the level held: at level 3 the next one costs 1 << 3 = 8 skill points.
int CRK_PlayerData::GetSkillCost(int skill) const {
    const int level = GetSkillLevel(skill);
    return level < kMaxSkillLevel ? 1 << level : -1;
}

bool CRK_PlayerData::BuySkillLevel(int skill) {
    // An unknown skill reads as level 0 and would seem to cost 1, so it has to be turned away
    // before the array is indexed.
    if (!ValidSkill(skill)) return false;
    // The cost is taken before the level rises, because it depends on it. With 45000 points and
    // level 2, 4 skill points are at hand and 4 are needed; 5000 points remain.
    const int cost = GetSkillCost(skill);
    if (cost < 0 || GetSkillPointsAvailable() < cost) return false;
    ++m_skillLevels[skill];
    m_points -= cost * kPointsPerSkillPoint;
    return true;
}

bool CRK_PlayerData::isFullSkills() const {
    for (int level : m_skillLevels)
        if (level != kMaxSkillLevel) return false;
    return true;
}

void CRK_PlayerData::AddEarnedPoints(int points) { m_points = RecordStream::SaturatingAdd(m_points, points); }

// Element 0 takes the points and elements 1 to 4 the skill levels. There is one such copy, so a
// second call overwrites the first.
void CRK_PlayerData::rememberSkillValues() {
    m_remembered[0] = m_points;
    std::memcpy(m_remembered + 1, m_skillLevels, sizeof m_skillLevels);
}

// Points and levels go back together, which undoes purchases without losing or giving away points.
// Before the first rememberSkillValues the copy is all zeros.
void CRK_PlayerData::restoreSkillValues() {
    m_points = m_remembered[0];
    std::memcpy(m_skillLevels, m_remembered + 1, sizeof m_skillLevels);
}

bool CRK_PlayerData::CheckDeadeyeOnShotAnimal(bool hit) {
    if (!hit)
        m_consecutiveHits = 0;
    else if (m_consecutiveHits < kMaxConsecutiveHits)
        ++m_consecutiveHits;
    return m_consecutiveHits >= kDeadeyeHits;
}

// --- records and weapons ---

Weapon* CRK_PlayerData::GetWeaponByType(int type) const {
    // The weapon belongs to the unlock graph, and the pointer is dead once the graph rebuilds its
    // list, as loading does.
    const Vector<Weapon*>& weapons = GetWeaponList();
    for (int i = 0; i < weapons.size(); ++i)
        if (weapons.elementAt(i)->GetType() == type) return weapons.elementAt(i);
    return nullptr;
}

CRK_BasicGameData& CRK_PlayerData::GetGameData(int gameType) {
    if (gameType == GamePlayTypes::GAME_TYPE_HUNTING_TRIP) return m_trip;
    if (gameType == GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY) return m_learnToPlay;
    return m_quickGame;
}

const CRK_BasicGameData& CRK_PlayerData::GetGameData(int gameType) const {
    return const_cast<CRK_PlayerData*>(this)->GetGameData(gameType);
}

// --- counters ---

int CRK_PlayerData::GetUsageCounter(int counter) const {
    return counter >= 0 && counter < USAGE_COUNTER_COUNT ? m_usageCounters[counter] : 0;
}

int CRK_PlayerData::GetWeaponCounter(int weaponType) const {
    return weaponType >= 0 && weaponType < WEAPON_TYPE_COUNT ? m_weaponCounters[weaponType] : 0;
}

void CRK_PlayerData::IncUsageCounter(int counter) {
    if (counter >= 0 && counter < USAGE_COUNTER_COUNT)
        m_usageCounters[counter] = RecordStream::SaturatingAdd(m_usageCounters[counter], 1);
}

void CRK_PlayerData::IncWeaponCounter(int weaponType) {
    if (weaponType >= 0 && weaponType < WEAPON_TYPE_COUNT)
        m_weaponCounters[weaponType] = RecordStream::SaturatingAdd(m_weaponCounters[weaponType], 1);
}

// --- trophies ---

void CRK_PlayerData::OfferTrophy(AnimalInstance* animal) {
    const int slot = animal->getType();
    // A reference to the slot, so the assignment below changes the array. The animal is owned from
    // here on: it is either kept or deleted, and on an equal score the one already held stays.
    AnimalInstance*& held = m_trophies[slot];
    if (!held || held->getScores() < animal->getScores()) {
        delete held;
        held = animal;
    } else {
        delete animal;
    }
}

// Unlike OfferTrophy, this leaves the animals with the caller and stores copies.
void CRK_PlayerData::UpdateTrophys(const Vector<AnimalInstance*>& animals) {
    for (int i = 0; i < animals.size(); ++i) {
        AnimalInstance* animal = animals.elementAt(i);
        const int slot = animal ? animal->getType() : -1;
        if (slot < 0 || slot >= TROPHY_SLOT_COUNT) continue;
        const AnimalInstance* held = m_trophies[slot];
        if (held && held->getScores() >= animal->getScores()) continue;
        // The trophy is a copy of the record, through its bytes.
        DataOutputStream bytes;
        animal->Serialize(bytes);
        AnimalInstance* copy =
            CRK_AnimalsData::CreateAnimal(AnimalDescriptor{animal->getType(), animal->getCategory()}, animal->getId());
        if (!copy) continue;
        JDataInputStream in(reinterpret_cast<char*>(bytes.GetData().data()), bytes.GetData().size(), kCurrentVersion);
        if (!copy->Read(in)) {
            delete copy;
            continue;
        }
        // The old trophy goes only after the copy has been read in full, so a failed copy costs
        // nothing.
        delete m_trophies[slot];
        m_trophies[slot] = copy;
    }
}

int CRK_PlayerData::GetTrophysAnimalsCount() const {
    int n = 0;
    for (const AnimalInstance* trophy : m_trophies)
        if (trophy) ++n;
    return n;
}

const AnimalInstance* CRK_PlayerData::GetTrophy(int slot) const {
    return slot >= 0 && slot < TROPHY_SLOT_COUNT ? m_trophies[slot] : nullptr;
}

// On false the score argument is left as it was.
bool CRK_PlayerData::GetTrophyScore(int slot, int& score) const {
    const AnimalInstance* trophy = GetTrophy(slot);
    if (!trophy) return false;
    score = trophy->getScores();
    return true;
}

// --- the record ---

void CRK_PlayerData::Serialize(DataOutputStream& out) {
    out.writeInt(m_points);
    for (int level : m_skillLevels) out.writeInt(level);
    m_achievements.Serialize(out);
    m_unlocks.Serialize(out);
    out.writeByte(static_cast<unsigned char>(m_consecutiveHits));
    m_trip.Serialize(out);
    // The slot count goes first, then a flag byte for each slot, so an empty slot takes one byte
    // and the position alone tells the animal type.
    out.writeInt(TROPHY_SLOT_COUNT);
    for (AnimalInstance* trophy : m_trophies) {
        out.writeByte(trophy ? 1 : 0);
        if (trophy) WriteAnimalEntry(*trophy, out);
    }
}

void CRK_PlayerData::DeSerialize(JDataInputStream& in) {
    if (RecordStream::Need(in, 4)) m_points = in.readInt();
    // The four levels are read together or not at all.
    if (RecordStream::Need(in, 4 * SKILL_COUNT))
        for (int32_t& level : m_skillLevels) {
            const int32_t read = in.readInt();
            // A level no purchase can reach is not taken.
            level = read >= 0 && read <= kMaxSkillLevel ? read : 0;
        }
    m_achievements.DeSerialize(in);
    m_unlocks.DeSerialize(in);
    if (RecordStream::Need(in, 1)) m_consecutiveHits = in.readByte();
    m_trip.DeSerialize(in);
    // The readers below need empty slots: one stores into them without deleting, the other
    // compares against what they hold.
    DeleteTrophies();
    if (in.getVersion() >= kSlotsVersion)
        ReadTrophySlots(in);
    else
        ReadTrophyList(in);
}

void CRK_PlayerData::ReadTrophySlots(JDataInputStream& in) {
    if (!RecordStream::Need(in, 4)) return;
    const int32_t slots = in.readInt();
    for (int slot = 0; slot < slots && slot < TROPHY_SLOT_COUNT; ++slot) {
        if (!RecordStream::Need(in, 1)) return;
        if (in.readByte() == 0) continue;
        AnimalInstance* animal = ReadAnimalEntry(in);
        // A failed entry ends the reading; trophies already stored stay, and the later slots
        // remain empty.
        if (!animal) return;
        m_trophies[slot] = animal;
    }
}

void CRK_PlayerData::ReadTrophyList(JDataInputStream& in) {
    if (!RecordStream::Need(in, 4)) return;
    const int32_t count = in.readInt();
    // The product is taken in 64 bits: a damaged count of 1000000000 times the 6 header bytes
    // alone is already beyond 32 bits.
    if (!RecordStream::Need(in, static_cast<int64_t>(count) * (kEntryHeaderSize + AnimalInstance::kMinRecordSize)))
        return;
    // In file order, each animal into its kind's slot unless a better one is there.
    for (int i = 0; i < count; ++i) {
        AnimalInstance* animal = ReadAnimalEntry(in);
        if (!animal) return;
        OfferTrophy(animal);
    }
}
