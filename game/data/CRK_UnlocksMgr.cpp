/*
 * Builds the graph of sixteen levels and answers what the player has opened: levels, weapons and
 * equipment. The table below gives the links and grants, the main configuration the points each
 * level needs. A level that is reached opens the levels it links to and grants its own weapon and
 * equipment; the queries search the graph for this each time. The weapon list is derived from the
 * graph, so it is made after the levels and their points are in place. A saved game holds just the
 * points earned, and everything else is built anew.
 */
#include "game/data/CRK_UnlocksMgr.h"

#include "game/data/ConfigReader.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/data/RecordStream.h"
#include "platform/resource/DataOutputStream.h"
#include "ui/CUtility.h"

namespace {

// One level of the graph: what reaching it takes, what it grants and which levels it opens.
struct UnlockInfo {
    GamePlayTypes::location_type_t location;
    GamePlayTypes::diff_level_type_t difficulty;
    const char* pointsKey;
    Weapon::weapon_type_t weapon;
    GamePlayTypes::equip_type_t equipment;
    // Indexes into this table; -1 none. The first is the location's next
    // difficulty, the second (difficulty 1 of the first three locations) the
    // next location's first.
    int next[CRK_Unlocks::NEXT_UNLOCK_COUNT];
};

typedef GamePlayTypes G;

// Four rows per location, in order of difficulty. The order is fixed twice over: the links are row
// numbers, and saved points are matched to levels by position. Row 1, for example, links to rows 2
// and 4, so reaching it opens the Midwest's third difficulty and the first of Northern Europe.
const UnlockInfo kUnlockTable[CRK_UnlocksMgr::UNLOCK_COUNT] = {
    {G::LOCATION_AMERICAN_MIDWEST, G::DIFF_LEVEL_R, "POINTS_TO_UNLOCK_AMERICAN_MIDWEST_R", Weapon::WEAPON_NONE, G::EQUIP_SCOPE, {1, -1}},
    {G::LOCATION_AMERICAN_MIDWEST, G::DIFF_LEVEL_S, "POINTS_TO_UNLOCK_AMERICAN_MIDWEST_S", Weapon::WEAPON_NONE, G::EQUIP_NONE, {2, 4}},
    {G::LOCATION_AMERICAN_MIDWEST, G::DIFF_LEVEL_V, "POINTS_TO_UNLOCK_AMERICAN_MIDWEST_V", Weapon::WEAPON_NONE, G::EQUIP_SCENT_BLOCKER, {3, -1}},
    {G::LOCATION_AMERICAN_MIDWEST, G::DIFF_LEVEL_M, "POINTS_TO_UNLOCK_AMERICAN_MIDWEST_M", Weapon::WEAPON_DOUBLE_BARREL_SHOTGUN, G::EQUIP_TRIPOD, {-1, -1}},
    {G::LOCATION_NORTHERN_EUROPE, G::DIFF_LEVEL_R, "POINTS_TO_UNLOCK_NORTHERN_EUROPE_R", Weapon::WEAPON_SINGLE_SHOT_RIFLE, G::EQUIP_NONE, {5, -1}},
    {G::LOCATION_NORTHERN_EUROPE, G::DIFF_LEVEL_S, "POINTS_TO_UNLOCK_NORTHERN_EUROPE_S", Weapon::WEAPON_NONE, G::EQUIP_NONE, {6, 8}},
    {G::LOCATION_NORTHERN_EUROPE, G::DIFF_LEVEL_V, "POINTS_TO_UNLOCK_NORTHERN_EUROPE_V", Weapon::WEAPON_BLACK_POWDER, G::EQUIP_NONE, {7, -1}},
    {G::LOCATION_NORTHERN_EUROPE, G::DIFF_LEVEL_M, "POINTS_TO_UNLOCK_NORTHERN_EUROPE_M", Weapon::WEAPON_COMPOUND_BOW, G::EQUIP_NONE, {-1, -1}},
    {G::LOCATION_WESTERN_RUSSIA, G::DIFF_LEVEL_R, "POINTS_TO_UNLOCK_WESTERN_RUSSIA_R", Weapon::WEAPON_NONE, G::EQUIP_NONE, {9, -1}},
    {G::LOCATION_WESTERN_RUSSIA, G::DIFF_LEVEL_S, "POINTS_TO_UNLOCK_WESTERN_RUSSIA_S", Weapon::WEAPON_NONE, G::EQUIP_BINOCULARS, {10, 12}},
    {G::LOCATION_WESTERN_RUSSIA, G::DIFF_LEVEL_V, "POINTS_TO_UNLOCK_WESTERN_RUSSIA_V", Weapon::WEAPON_NONE, G::EQUIP_DEER_CALL, {11, -1}},
    {G::LOCATION_WESTERN_RUSSIA, G::DIFF_LEVEL_M, "POINTS_TO_UNLOCK_WESTERN_RUSSIA_M", Weapon::WEAPON_AK47, G::EQUIP_NONE, {-1, -1}},
    {G::LOCATION_MEXICO, G::DIFF_LEVEL_R, "POINTS_TO_UNLOCK_MEXICO_R", Weapon::WEAPON_NONE, G::EQUIP_NONE, {13, -1}},
    {G::LOCATION_MEXICO, G::DIFF_LEVEL_S, "POINTS_TO_UNLOCK_MEXICO_S", Weapon::WEAPON_CROSSBOW, G::EQUIP_NONE, {14, -1}},
    {G::LOCATION_MEXICO, G::DIFF_LEVEL_V, "POINTS_TO_UNLOCK_MEXICO_V", Weapon::WEAPON_NONE, G::EQUIP_NONE, {15, -1}},
    {G::LOCATION_MEXICO, G::DIFF_LEVEL_M, "POINTS_TO_UNLOCK_MEXICO_M", Weapon::WEAPON_NONE, G::EQUIP_NONE, {-1, -1}},
};

}  // namespace

// --- one level ---

CRK_Unlocks::CRK_Unlocks(int pointsNeeded, Weapon::weapon_type_t weapon, equip_type_t equipment,
                         location_type_t location, diff_level_type_t difficulty)
    : m_pointsNeeded(pointsNeeded),
      m_pointsEarned(0),
      m_weapon(weapon),
      m_equipment(equipment),
      m_location(location),
      m_difficulty(difficulty),
      m_next{nullptr, nullptr} {}

// True just for the call that takes the level from locked to unlocked. The points replace those of
// earlier calls and are not summed: 300 after 400 leaves 300. Once unlocked, a level keeps its
// points.
bool CRK_Unlocks::AddPoints(int points) {
    if (IsUnlocked()) return false;
    m_pointsEarned = points;
    return IsUnlocked();
}

// A locked level reports no weapon, so callers can search by type without asking first whether the
// level is unlocked.
int CRK_Unlocks::GetWeaponType() const { return IsUnlocked() ? m_weapon : Weapon::WEAPON_NONE; }

int CRK_Unlocks::GetEquipmentType() const { return IsUnlocked() ? m_equipment : GamePlayTypes::EQUIP_NONE; }

// The link is a plain pointer; the levels are owned and deleted by the manager.
void CRK_Unlocks::SetNextUnlock(int index, CRK_Unlocks* next) {
    if (index >= 0 && index < NEXT_UNLOCK_COUNT) m_next[index] = next;
}

CRK_Unlocks* CRK_Unlocks::GetNextUnlock(int index) const {
    return index >= 0 && index < NEXT_UNLOCK_COUNT ? m_next[index] : nullptr;
}

// The result must be checked: the 0 and 0 set on failure are also a valid location and difficulty.
bool CRK_Unlocks::GetUnlockedLocationAndDifficulty(int index, int& location, int& difficulty) const {
    const CRK_Unlocks* next = GetNextUnlock(index);
    if (!IsUnlocked() || !next) {
        location = 0;
        difficulty = 0;
        return false;
    }
    location = next->m_location;
    difficulty = next->m_difficulty;
    return true;
}

// Appends to the lines without clearing them: first the levels opened, then the weapon, then the
// equipment. Row 1 gives two level lines and nothing more; row 3 opens no level and gives a weapon
// line and an equipment line.
void CRK_Unlocks::GetUnlockMsgs(Vector<CStrWChar>& lines) const {
    if (!IsUnlocked()) return;
    for (const CRK_Unlocks* next : m_next) {
        if (!next) continue;
        CStrWChar line;
        GamePlayManager::GetLocationName(next->m_location, line);
        line.Concatenate(" ");
        CStrWChar difficulty;
        GamePlayManager::GetDifficultyName(next->m_difficulty, difficulty);
        line.Concatenate(difficulty.GetBuffer());
        lines.addElement(line);
    }
    if (m_weapon != Weapon::WEAPON_NONE) lines.addElement(CUtility::GetString(Weapon::GetWeaponNameResId(m_weapon)));
    if (m_equipment != GamePlayTypes::EQUIP_NONE) {
        CStrWChar name;
        GamePlayManager::GetEquipmentName(m_equipment, name);
        lines.addElement(name);
    }
}

// The points needed are not saved, as they come from the configuration whenever the graph is
// built.
void CRK_Unlocks::Serialize(DataOutputStream& out) { out.writeInt(m_pointsEarned); }

void CRK_Unlocks::DeSerialize(JDataInputStream& in) {
    if (RecordStream::Need(in, 4)) m_pointsEarned = in.readInt();
}

// --- the graph ---

CRK_UnlocksMgr::CRK_UnlocksMgr() { Init(); }

CRK_UnlocksMgr::~CRK_UnlocksMgr() { CleanUp(); }

// The graph has to come first, since the weapon list is filled by asking it.
void CRK_UnlocksMgr::Init() {
    BuildGraph();
    InitWeaponList();
}

// Deletes the old levels and also the weapons, so pointers to either are dead afterwards, and the
// weapon list stays empty until InitWeaponList runs. The new levels start with 0 points earned.
void CRK_UnlocksMgr::BuildGraph() {
    CleanUp();
    const ConfigReader config(ConfigReader::kMainConfigResourceId);
    for (const UnlockInfo& info : kUnlockTable)
        m_unlocks.addElement(new CRK_Unlocks(config.GetIntegerValueByToken(info.pointsKey), info.weapon,
                                             info.equipment, info.location, info.difficulty));
    // A level the vector could not take is not in the graph.
    if (m_unlocks.size() == UNLOCK_COUNT) {
        // Links are set in a second pass because rows point to later ones: row 0 needs the level
        // of row 1 to exist.
        for (int i = 0; i < UNLOCK_COUNT; ++i)
            for (int n = 0; n < CRK_Unlocks::NEXT_UNLOCK_COUNT; ++n)
                if (kUnlockTable[i].next[n] >= 0)
                    m_unlocks.elementAt(i)->SetNextUnlock(n, m_unlocks.elementAt(kUnlockTable[i].next[n]));
    }
}

void CRK_UnlocksMgr::DeleteWeapons() {
    for (int i = 0; i < m_weapons.size(); ++i) delete m_weapons.elementAt(i);
    m_weapons.removeAllElements();
}

void CRK_UnlocksMgr::CleanUp() {
    for (int i = 0; i < m_unlocks.size(); ++i) delete m_unlocks.elementAt(i);
    m_unlocks.removeAllElements();
    DeleteWeapons();
}

void CRK_UnlocksMgr::Reset() {
    CleanUp();
    Init();
}

CRK_Unlocks* CRK_UnlocksMgr::findUnlock(int location, int difficulty) const {
    for (int i = 0; i < m_unlocks.size(); ++i) {
        CRK_Unlocks* unlock = m_unlocks.elementAt(i);
        if (unlock->GetLocationType() == location && unlock->GetLocationDiff() == difficulty) return unlock;
    }
    return nullptr;
}

// Null outside the graph, which DeSerialize relies on to tell surplus entries.
CRK_Unlocks* CRK_UnlocksMgr::GetUnlockAt(int index) const {
    return index >= 0 && index < m_unlocks.size() ? m_unlocks.elementAt(index) : nullptr;
}

// A level is open when one that links to it has been reached; its own points do not matter here.
// The very first level has no other leading to it, so it is open from the start.
bool CRK_UnlocksMgr::IsLocationUnlocked(int location, int difficulty) const {
    if (location == GamePlayTypes::LOCATION_AMERICAN_MIDWEST && difficulty == GamePlayTypes::DIFF_LEVEL_R) return true;
    for (int i = 0; i < m_unlocks.size(); ++i) {
        const CRK_Unlocks* unlock = m_unlocks.elementAt(i);
        if (!unlock->IsUnlocked()) continue;
        for (int n = 0; n < CRK_Unlocks::NEXT_UNLOCK_COUNT; ++n) {
            const CRK_Unlocks* next = unlock->GetNextUnlock(n);
            if (next && next->GetLocationType() == location && next->GetLocationDiff() == difficulty) return true;
        }
    }
    return false;
}

bool CRK_UnlocksMgr::IsWeaponUnlocked(int type) const {
    // These four are granted by no row of the table and belong to the player from the beginning.
    if (type == Weapon::WEAPON_BOLT_RIFLE || type == Weapon::WEAPON_X_RIFLE || type == Weapon::WEAPON_50_PISTOL ||
        type == Weapon::WEAPON_BLOW_GUN)
        return true;
    // Without this, a locked level, which reports no weapon, would count as a match.
    if (type == Weapon::WEAPON_NONE) return false;
    for (int i = 0; i < m_unlocks.size(); ++i)
        if (m_unlocks.elementAt(i)->GetWeaponType() == type) return true;
    return false;
}

bool CRK_UnlocksMgr::IsEquipmentUnlocked(int equipment) const {
    // The learn-to-play mode has the scope even before the first level, which grants it, is
    // reached.
    if (equipment == GamePlayTypes::EQUIP_SCOPE && GetGameType() == GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY)
        return true;
    if (equipment == GamePlayTypes::EQUIP_NONE) return false;
    for (int i = 0; i < m_unlocks.size(); ++i)
        if (m_unlocks.elementAt(i)->GetEquipmentType() == equipment) return true;
    return false;
}

// Counts open difficulties from 0 up to the first closed one. With rows 0 and 1 reached, the
// Midwest gives 3: its first is always open, and the two rows open the second and third.
int CRK_UnlocksMgr::GetUnlockedLevelCount(int location) const {
    int count = 0;
    while (count < GamePlayTypes::DIFF_LEVEL_COUNT && IsLocationUnlocked(location, count)) ++count;
    return count;
}

// Weapons stand in order of type here, while AddPoints appends at the end. A rebuild can therefore
// move a weapon to another index.
void CRK_UnlocksMgr::InitWeaponList() {
    DeleteWeapons();
    for (int type = 0; type < Weapon::WEAPON_TYPE_COUNT; ++type) {
        if (!IsWeaponUnlocked(type)) continue;
        Weapon* weapon = new Weapon(static_cast<Weapon::weapon_type_t>(type));
        const int before = m_weapons.size();
        m_weapons.addElement(weapon);
        // An unchanged size means the vector did not take the weapon; nobody else would delete it.
        if (m_weapons.size() == before) delete weapon;
    }
}

bool CRK_UnlocksMgr::AddPoints(int points, int location, int difficulty) {
    CRK_Unlocks* unlock = findUnlock(location, difficulty);
    // A level already unlocked stops here, so its weapon is not added a second time.
    if (!unlock || !unlock->AddPoints(points)) return false;
    const int granted = unlock->GetWeaponType();
    if (granted != Weapon::WEAPON_NONE) {
        // Appending keeps the indexes of the weapons already in the list, which the game records
        // use to name the current weapon.
        Weapon* weapon = new Weapon(static_cast<Weapon::weapon_type_t>(granted));
        const int before = m_weapons.size();
        m_weapons.addElement(weapon);
        if (m_weapons.size() == before) delete weapon;
    }
    return true;
}

// Goes through AddPoints so that newly unlocked levels also put their weapons into the list.
void CRK_UnlocksMgr::UnlockAll() {
    for (int location = 0; location < GamePlayTypes::LOCATION_COUNT; ++location)
        for (int difficulty = 0; difficulty < GamePlayTypes::DIFF_LEVEL_COUNT; ++difficulty)
            AddPoints(kUnlockAllPoints, location, difficulty);
}

void CRK_UnlocksMgr::Serialize(DataOutputStream& out) {
    // The count lets a reader with a different number of levels find the end of the points.
    out.writeByte(static_cast<unsigned char>(m_unlocks.size()));
    for (int i = 0; i < m_unlocks.size(); ++i) m_unlocks.elementAt(i)->Serialize(out);
}

void CRK_UnlocksMgr::DeSerialize(JDataInputStream& in) {
    // The weapon list is made once the points are known.
    BuildGraph();
    // Files up to version 13 carry no count byte, so their fixed number of levels is assumed.
    int count = V13_UNLOCK_COUNT;
    if (in.getVersion() > 13) {
        if (!RecordStream::Need(in, 1)) {
            // BuildGraph emptied the weapon list, so even a file that ends here needs it filled,
            // with the four starting weapons.
            InitWeaponList();
            return;
        }
        count = static_cast<unsigned char>(in.readByte());
    }
    // All the points are read or none: 16 levels need 64 bytes. With a smaller count, the levels
    // after it stay at 0.
    if (RecordStream::Need(in, 4LL * count)) {
        // Points of levels beyond the graph's sixteen are read past, so that what
        // follows them is read from where it stands.
        for (int i = 0; i < count; ++i) {
            if (CRK_Unlocks* unlock = GetUnlockAt(i))
                unlock->DeSerialize(in);
            else
                in.readInt();
        }
    }
    // Only now do the levels know their points, and with them which weapons are granted.
    InitWeaponList();
}
