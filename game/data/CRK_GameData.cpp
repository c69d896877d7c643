#include "game/data/CRK_GameData.h"

#include "game/CGameData.h"
#include "game/CHighscoreMgr.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/CRK_UnlocksMgr.h"
#include "game/data/RecordStream.h"
#include "game/hunt/Weapon.h"
#include "platform/resource/CRandGen.h"

namespace {

// A setting outside its range (a damaged file) is read as 0; the learn-to-play
// difficulty (4) is a difficulty too.
int InRange(int value, int count) { return value >= 0 && value < count ? value : 0; }

int RandomArea() {
    CRandGen* random = CRandGen::GetInstance();
    return random ? static_cast<int>(random->GetRand(GamePlayTypes::AREA_COUNT)) : 0;
}

}  // namespace

// --- the basic record ---

CRK_BasicGameData::CRK_BasicGameData(CRK_PlayerData* player)
    : m_pPlayer(player),
      m_difficulty(0),
      m_location(0),
      m_weatherVariant(0),
      m_area(0),
      m_running(false),
      m_camera(kNoCamera),
      m_weaponIndex(0),
      m_finished(false) {
    Init();
}

CRK_BasicGameData::~CRK_BasicGameData() {}

void CRK_BasicGameData::Init() {
    m_difficulty = 0;
    m_location = 0;
    m_weatherVariant = 0;
    m_area = 0;
    m_running = false;
    m_camera = kNoCamera;
    m_weaponIndex = 0;
    m_finished = false;
    m_animals.CleanUp();
}

void CRK_BasicGameData::Reset() {
    Init();
    ResetImpl();
}

void CRK_BasicGameData::StartGame() {
    m_running = true;
    StartGameImpl();
}

void CRK_BasicGameData::FinishGame(bool finished) {
    m_finished = finished;
    m_running = false;
    FinishGameImpl();
}

Weapon* CRK_BasicGameData::GetCurWeapon() const {
    if (!m_pPlayer) return nullptr;
    const Vector<Weapon*>& weapons = m_pPlayer->GetWeaponList();
    return m_weaponIndex < weapons.size() ? weapons.elementAt(m_weaponIndex) : nullptr;
}

bool CRK_BasicGameData::SetWeapon(int type) {
    if (!m_pPlayer) return false;
    const Vector<Weapon*>& weapons = m_pPlayer->GetWeaponList();
    for (int i = 0; i < weapons.size() && i <= 0xFF; ++i)
        if (weapons.elementAt(i)->GetType() == type) {
            m_weaponIndex = static_cast<uint8_t>(i);
            return true;
        }
    return false;
}

void CRK_BasicGameData::Serialize(DataOutputStream& out) {
    out.writeByte(m_running ? 1 : 0);
    out.writeByte(m_finished ? 1 : 0);
    if (!m_running) return;
    out.writeByte(static_cast<unsigned char>(m_difficulty));
    out.writeByte(static_cast<unsigned char>(m_location));
    out.writeByte(static_cast<unsigned char>(m_weatherVariant));
    out.writeByte(static_cast<unsigned char>(m_area));
    out.writeByte(m_camera);
    out.writeByte(m_weaponIndex);
    m_animals.Serialize(out);
}

void CRK_BasicGameData::DeSerialize(JDataInputStream& in) {
    if (!RecordStream::Need(in, 2)) return;
    m_running = in.readByte() != 0;
    m_finished = in.readByte() != 0;
    if (!m_running) return;
    if (!RecordStream::Need(in, 6)) return;
    m_difficulty = static_cast<int8_t>(InRange(static_cast<uint8_t>(in.readByte()), GamePlayTypes::DIFF_LEVEL_COUNT + 1));
    m_location = static_cast<int8_t>(InRange(static_cast<uint8_t>(in.readByte()), GamePlayTypes::LOCATION_COUNT));
    m_weatherVariant =
        static_cast<int8_t>(InRange(static_cast<uint8_t>(in.readByte()), GamePlayTypes::WEATHER_VARIANT_COUNT));
    m_area = static_cast<int8_t>(InRange(static_cast<uint8_t>(in.readByte()), GamePlayTypes::AREA_COUNT));
    m_camera = static_cast<uint8_t>(in.readByte());
    m_weaponIndex = static_cast<uint8_t>(in.readByte());
    // The weapon list was read before the record: an index past it is the first
    // weapon.
    if (m_pPlayer && m_weaponIndex >= m_pPlayer->GetWeaponList().size()) m_weaponIndex = 0;
    m_animals.DeSerialize(in);
}

// --- quick game and learn to play ---

CRK_QuickGameData::CRK_QuickGameData(CRK_PlayerData* player) : CRK_BasicGameData(player), m_roundCounter(0) {}

void CRK_QuickGameData::ResetImpl() {
    m_roundCounter = 0;
    SetArea(RandomArea());
}

void CRK_QuickGameData::Serialize(DataOutputStream& out) {
    CRK_BasicGameData::Serialize(out);
    out.writeByte(m_roundCounter);
}

void CRK_QuickGameData::DeSerialize(JDataInputStream& in) {
    CRK_BasicGameData::DeSerialize(in);
    if (RecordStream::Need(in, 1)) m_roundCounter = static_cast<uint8_t>(in.readByte());
}

// --- the hunting trip ---

CRK_GameDayData::CRK_GameDayData(CRK_PlayerData* player)
    : CRK_BasicGameData(player), m_tripTimeMs(0), m_noBloodTrail(true), m_pUnlockedLevel(nullptr) {}

void CRK_GameDayData::ResetImpl() {
    m_tripTimeMs = 0;
    m_mapState.clear();
    m_pUnlockedLevel = nullptr;
    m_noBloodTrail = true;
    m_dayAchievements.removeAllElements();
}

void CRK_GameDayData::SetGPSMapData(const unsigned char* bytes, int length) {
    m_mapState.clear();
    if (bytes && length > 0) m_mapState.write(bytes, static_cast<unsigned>(length));
}

JDataInputStream CRK_GameDayData::GetGPSMapData() const {
    const Vector<unsigned char>& bytes = m_mapState.GetData();
    return JDataInputStream(reinterpret_cast<char*>(bytes.data()), bytes.size(), kMapStateVersion);
}

void CRK_GameDayData::OnAchievementReach(int id) {
    if (CAchievements::IsValidId(id)) m_dayAchievements.addElement(static_cast<CAchievements::achievements_type_t>(id));
}

int CRK_GameDayData::GetAwardedAchievement() {
    if (m_dayAchievements.size() == 0) return CAchievements::ACHIEVEMENT_NONE;
    const int id = m_dayAchievements.lastElement();
    m_dayAchievements.removeElementAt(m_dayAchievements.size() - 1);
    return id;
}

void CRK_GameDayData::GetUnlockNotes(Vector<CStrWChar>& lines) const {
    if (m_pUnlockedLevel) m_pUnlockedLevel->GetUnlockMsgs(lines);
}

void CRK_GameDayData::FinishGameImpl() {
    Vector<AnimalInstance*> killed;
    GetAnimalsData().GetKilledAnimals(killed, false);
    CRK_AnimalsData::SortAnimalsByTimestamp(killed);
    if (killed.size() < kScoredKills) return;
    killed.setSize(kScoredKills);

    const CGameData* game = CGameData::GetInstance();
    const int points = game ? game->m_lastHuntScore : 0;
    if (m_pPlayer) {
        if (m_pPlayer->GetUnlockMgr().AddPoints(points, GetLocation(), GetDifficulty()))
            m_pUnlockedLevel = m_pPlayer->GetUnlockMgr().findUnlock(GetLocation(), GetDifficulty());
        m_pPlayer->AddEarnedPoints(points);
    }
    if (CHighscoreMgr* scores = CHighscoreMgr::GetInstance()) {
        if (points > scores->GetBestHunt()) scores->SetBestHunt(points);
        scores->SetTotalScore(RecordStream::SaturatingAdd(scores->GetTotalScore(), points));
        scores->SetTotalKills(RecordStream::SaturatingAdd(scores->GetTotalKills(), kScoredKills));
        int headShots = 0;
        for (int i = 0; i < killed.size(); ++i)
            if (killed.elementAt(i)->isSpecialZone()) ++headShots;
        scores->SetTotalHeadShots(RecordStream::SaturatingAdd(scores->GetTotalHeadShots(), headShots));
    }
    if (m_pPlayer) m_pPlayer->UpdateTrophys(killed);
}

void CRK_GameDayData::Serialize(DataOutputStream& out) {
    CRK_BasicGameData::Serialize(out);
    out.writeByte(m_noBloodTrail ? 1 : 0);
    SERIALIZE_VECTOR(m_dayAchievements, out);
    if (!IsRunning()) return;
    const Vector<unsigned char>& bytes = m_mapState.GetData();
    SERIALIZE_ARRAY(bytes.data(), bytes.size(), out);
}

void CRK_GameDayData::DeSerialize(JDataInputStream& in) {
    CRK_BasicGameData::DeSerialize(in);
    if (!RecordStream::Need(in, 1)) return;
    m_noBloodTrail = in.readByte() != 0;
    ReadAchievementIds(in, m_dayAchievements);
    if (!IsRunning() || !RecordStream::Need(in, 4)) return;
    const int32_t length = in.readInt();
    if (!RecordStream::Need(in, length)) return;
    m_mapState.clear();
    for (int i = 0; i < length; ++i) m_mapState.writeByte(static_cast<unsigned char>(in.readByte()));
}
