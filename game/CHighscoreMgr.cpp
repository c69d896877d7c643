/*
 * Keeps the high scores as one byte image that is read and written whole, with each value reached
 * by its offset.
 */
#include "game/CHighscoreMgr.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"

#include <cstring>

const char CHighscoreMgr::kFileName[] = "hs.dat";

CHighscoreMgr::CHighscoreMgr() : CGameRecord(SINGLETON_HIGHSCORE_MGR) {}

CHighscoreMgr* CHighscoreMgr::GetInstance() {
    if (CSingleton* found = CSingleton::GetFromSingletonTable(SINGLETON_HIGHSCORE_MGR))
        return static_cast<CHighscoreMgr*>(found);
    if (!CApplet::m_pApp || !CApplet::m_pApp->m_pSingletonTable) return nullptr;
    return new CHighscoreMgr();
}

// After a failed read the scores are all zero, and the file is rewritten immediately.
int CHighscoreMgr::Read() {
    if (ReadImage(kFileName, m_image, kImageSize, m_damaged)) return 1;
    Reset();
    Write();
    return 0;
}

int CHighscoreMgr::Write() { return WriteImage(kFileName, m_image, kImageSize); }

void CHighscoreMgr::Reset() { std::memset(m_image, 0, sizeof m_image); }

// Four bytes are stored, so offset may be at most 16 in the 20-byte image.
void CHighscoreMgr::SetField(int offset, int value) {
    PutU32(m_image, offset, static_cast<uint32_t>(value));
    Write();
}
