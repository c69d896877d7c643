#include "game/data/CAchievements.h"

#include "game/data/RecordStream.h"
#include "platform/resource/DataOutputStream.h"
#include "ui/CUtility.h"

const int CAchievements::ACHIEVEMENTS_NAMES_RES_IDS[ACHIEVEMENTS_COUNT] = {
    0x21FF03D6, 0x21FF01C7, 0x21FF047B, 0x21FF0378, 0x21FF0532, 0x21FF03D9, 0x21FF029D,
    0x21FF03CB, 0x21FF0493, 0x21FF0185, 0x21FF0418, 0x21FF051B, 0x21FF025F};
const int CAchievements::ACHIEVEMENTS_DESCRS_RES_IDS[ACHIEVEMENTS_COUNT] = {
    0x21FF01DD, 0x21FF04EA, 0x21FF02AE, 0x21FF035C, 0x21FF0215, 0x21FF0288, 0x21FF01F0,
    0x21FF034C, 0x21FF02C4, 0x21FF0348, 0x21FF03FA, 0x21FF0204, 0x21FF01C2};

bool CAchievements::isAvailable(int id) const {
    return IsValidId(id) && m_awarded.indexOf(static_cast<achievements_type_t>(id)) < 0;
}

bool CAchievements::OnReach(int id) {
    if (!isAvailable(id)) return false;
    m_awarded.addElement(static_cast<achievements_type_t>(id));
    m_recent.addElement(static_cast<achievements_type_t>(id));
    return true;
}

void CAchievements::Reset() {
    m_awarded.removeAllElements();
    m_recent.removeAllElements();
}

void CAchievements::GetNameAndDescription(int id, CStrWChar& name, CStrWChar& description) {
    name.ReleaseMemory();
    description.ReleaseMemory();
    if (!IsValidId(id)) return;
    CUtility::GetString(name, ACHIEVEMENTS_NAMES_RES_IDS[id]);
    CUtility::GetString(description, ACHIEVEMENTS_DESCRS_RES_IDS[id]);
}

void CAchievements::Serialize(DataOutputStream& out) {
    SERIALIZE_VECTOR(m_awarded, out);
    SERIALIZE_VECTOR(m_recent, out);
}

void CAchievements::DeSerialize(JDataInputStream& in) {
    ReadAchievementIds(in, m_awarded);
    ReadAchievementIds(in, m_recent);
}

void ReadAchievementIds(JDataInputStream& in, Vector<CAchievements::achievements_type_t>& list) {
    list.removeAllElements();
    if (!RecordStream::Need(in, 4)) return;
    const int32_t count = in.readInt();
    if (!RecordStream::Need(in, 4LL * count)) return;
    for (int i = 0; i < count; ++i) {
        const int32_t id = in.readInt();
        const CAchievements::achievements_type_t value = static_cast<CAchievements::achievements_type_t>(id);
        if (CAchievements::IsValidId(id) && list.indexOf(value) < 0) list.addElement(value);
    }
}
