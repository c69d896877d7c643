/*
 * Keeps an eight-byte image in a file through the base record's read and write. A read that fails
 * is answered with a zeroed image, written back at once, so GetState then gives 0, never asked.
 */
#include "game/CSaveGameMgr.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"

#include <cstring>

const char CSaveGameMgr::kFileName[] = "savetv7k.dat";

CSaveGameMgr::CSaveGameMgr() : CGameRecord(SINGLETON_SAVE_GAME_MGR) {}

CSaveGameMgr* CSaveGameMgr::GetInstance() {
    if (CSingleton* found = CSingleton::GetFromSingletonTable(SINGLETON_SAVE_GAME_MGR))
        return static_cast<CSaveGameMgr*>(found);
    // Null until the application and its singleton table exist, so callers have to check.
    if (!CApplet::m_pApp || !CApplet::m_pApp->m_pSingletonTable) return nullptr;
    return new CSaveGameMgr();
}

int CSaveGameMgr::Read() {
    // The save-game folder is the data folder on this platform.
    if (ReadImage(kFileName, m_image, kImageSize, m_damaged)) return 1;
    Reset();
    Write();
    return 0;
}

int CSaveGameMgr::Write() { return WriteImage(kFileName, m_image, kImageSize); }

void CSaveGameMgr::Reset() { std::memset(m_image, 0, sizeof m_image); }
