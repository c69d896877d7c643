#include "game/data/CRK_PlayerData.h"

#include <cstring>

void CRK_PlayerData::reset() {
    m_points = 0;
    std::memset(m_skillLevels, 0, sizeof m_skillLevels);
    // A fresh player has the first difficulty of the first location open.
    std::memset(m_unlockedLevels, 0, sizeof m_unlockedLevels);
    m_unlockedLevels[0] = 1;
    std::memset(m_usageCounters, 0, sizeof m_usageCounters);
    std::memset(m_weaponCounters, 0, sizeof m_weaponCounters);
    std::memset(m_trophyPresent, 0, sizeof m_trophyPresent);
    std::memset(m_trophyScores, 0, sizeof m_trophyScores);
}

bool CRK_PlayerData::GetTrophyScore(int slot, int& score) const {
    if (slot < 0 || slot >= TROPHY_SLOT_COUNT || !m_trophyPresent[slot]) return false;
    score = m_trophyScores[slot];
    return true;
}
