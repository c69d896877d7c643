// The game's side of what the screen framework reads of it.
#include "game/CGameData.h"
#include "game/CRK_MenuTools.h"
#include "game/data/HKHelper.h"

#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "ui/CGameLink.h"

CGameData* CGameData::GetInstance() {
    if (CSingleton* found = CSingleton::GetFromSingletonTable(SINGLETON_GAME_DATA)) return static_cast<CGameData*>(found);
    if (!CApplet::m_pApp || !CApplet::m_pApp->m_pSingletonTable) return nullptr;
    return new CGameData();
}

bool CGameLink::GetScreenSize(int& width, int& height) {
    const HKHelper* helper = HKHelper::GetInstance();
    if (!helper) return false;
    width = helper->GetScreenWidth();
    height = helper->GetScreenHeight();
    return true;
}

int CGameLink::GetMenuToolImageHeight() {
    // The border's corner (image 769), whose size the menu tools keep.
    const CRK_MenuTools* tools = CRK_MenuTools::GetInstance();
    return tools ? tools->GetBorderCornerHeight() : 0;
}

int CGameLink::GetLastHuntScore() {
    const CGameData* data = CGameData::GetInstance();
    return data ? data->m_lastHuntScore : 0;
}
