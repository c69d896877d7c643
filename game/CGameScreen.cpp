/*
 * Runs one game as a stack of states: OnCreateState turns a state id into a node, and the
 * interrupt that node raises is read in OnStateInterrupt, which picks the next state. The game
 * type held by the game-play manager decides the entry state and how a hunt ends. A trip moves
 * between the map and its hunts, and the map survives that because its bytes are stored in the day
 * record and read back into a new map. The outcome leaves through this node's own interrupt.
 */
#include "game/CGameScreen.h"

#include "game/CRK_SoundManager.h"
#include "game/CSaveGameMgr.h"
#include "game/data/CRK_GameData.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/CRK_UnlocksMgr.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_FrontendUtil.h"
#include "game/frontend/CRK_ProgressionScreens.h"
#include "game/frontend/CRK_ShootSummaryScreen.h"
#include "game/frontend/CRK_WidgetScreen.h"
#include "game/hunt/CGPSMapScreen.h"
#include "game/hunt/CRK_ReplayScreen.h"
#include "game/hunt/CVelmorGame.h"

#include "graphics/device/CRenderSurface_OGLES_Texture.h"
#include "graphics/device/ICGraphics.h"
#include "graphics/device/ICRenderSurface.h"
#include "net/NetStatistic.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CSingleton.h"
#include "platform/core/ICCore.h"
#include "platform/resource/CResourceManager.h"
#include "platform/resource/DataOutputStream.h"
#include "platform/text/CStrWChar.h"
#include "ui/CUtility.h"
#include "ui/UIEvents.h"

#include <GLES/gl.h>

const char CGameScreen::kScreenShotName[] = "gps_scr_shot";

namespace {

GamePlayManager* Manager() { return HKHelper::GetGamePlayManager(); }

// Points into the manager's player data, so the caller does not own it; null without a manager.
CRK_GameDayData* DayRecord() {
    GamePlayManager* manager = Manager();
    return manager ? &manager->GetPlayerData().GetGameDayData() : nullptr;
}

bool IsTrip() {
    const GamePlayManager* manager = Manager();
    return manager && manager->GetGameType() == GamePlayTypes::GAME_TYPE_HUNTING_TRIP;
}

// The record that counts the rounds: every game type but the trip keeps a
// quick-game record (learn to play its own).
CRK_QuickGameData* RoundRecord() {
    GamePlayManager* manager = Manager();
    // The type test has to come before the cast below, because a trip's record is not a
    // CRK_QuickGameData.
    if (!manager || manager->GetGameType() == GamePlayTypes::GAME_TYPE_HUNTING_TRIP) return nullptr;
    return static_cast<CRK_QuickGameData*>(&manager->GetGameData());
}

void CountTripFailed() {
    if (GamePlayManager* manager = Manager())
        manager->GetPlayerData().IncUsageCounter(CRK_PlayerData::COUNTER_TRIPS_FAILED);
}

void CountTripFinished() {
    if (GamePlayManager* manager = Manager())
        manager->GetPlayerData().IncUsageCounter(CRK_PlayerData::COUNTER_TRIPS_FINISHED);
}

NetStatistic* Statistics() {
    // Only a reporter the application made: the game screen never starts one.
    return static_cast<NetStatistic*>(CSingleton::GetFromSingletonTable(SINGLETON_NET_STATISTIC));
}

// The release goes by the shared name, not by the pointer. The caller's pointer is cleared even
// when there is no resource manager, so it cannot be released twice.
void ReleaseScreenShot(ICRenderSurface*& shot) {
    if (!shot) return;
    if (CResourceManager* manager = CApplet::m_pApp ? CApplet::m_pApp->m_pResourceManager : nullptr)
        manager->ReleaseResource(CGameScreen::kScreenShotName);
    shot = nullptr;
}

CRK_TextScreen* NewTextScreen(int titleId, int textId) {
    CRK_TextScreen* screen = new CRK_TextScreen();
    if (!screen) return nullptr;
    screen->setTitle(titleId);
    screen->setText(textId);
    return screen;
}

}  // namespace

CGameScreen::CGameScreen() { m_classId = kClassId; }

CGameScreen::~CGameScreen() {
    // The hunt and the map go before the picture they may still hold.
    ClearStates();
    ReleaseScreenShot(m_screenShot);
}

// A null record gives a null node, which leaves the replay state empty.
CNode* CGameScreen::CreateReplayScreen(AnimalInstance* record) {
    return record ? new CRK_ReplayScreen(record) : nullptr;
}

// The replay callback is set before the first state is asked for, since that state may already be
// a hunt. A game type without a case, or no manager at all, asks for no state.
int CGameScreen::Start() {
    CStateMachineNode::Start();
    m_awardIndex = AWARD_NONE;
    // The hunts' replays come from the same place as the map's.
    CVelmorGame::SetReplayScreenFn(&CGameScreen::CreateReplayScreen);
    const GamePlayManager* manager = Manager();
    switch (manager ? manager->GetGameType() : GamePlayTypes::GAME_TYPE_NONE) {
    case GamePlayTypes::GAME_TYPE_HUNTING_TRIP: ChangeState(STATE_MAP, TRANSITION_REPLACE); break;
    case GamePlayTypes::GAME_TYPE_QUICK_GAME: ChangeState(STATE_QUICK_START, TRANSITION_REPLACE); break;
    case GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY: ChangeState(STATE_LEARN_TO_PLAY, TRANSITION_REPLACE); break;
    default: break;
    }
    return 0;
}

// The state is read and the map stored before the base class stops the machine, while the map can
// still be looked up. Under the contact question the map is not the active state but is still on
// the stack, hence the second id.
void CGameScreen::Stop() {
    const int state = GetActiveStateId();
    if (state == STATE_MAP || state == STATE_CONTACT) SaveGPSMapData();
    CStateMachineNode::Stop();
}

// Pairs with Deactivate: the game keys and the gameplay statistics are switched on here and off
// there, so a change to one needs its counterpart in the other.
void CGameScreen::Activate() {
    CStateMachineNode::Activate();
    CUtility::RegisterGameKeys();
    if (NetStatistic* statistics = Statistics()) statistics->enterGameplay();
}

void CGameScreen::Deactivate() {
    CStateMachineNode::Deactivate();
    CUtility::UnregisterGameKeys();
    if (NetStatistic* statistics = Statistics()) statistics->leaveGameplay();
}

// The base class sees each event first, but its answer counts only for ids not listed here. A
// pause or loss of focus gives 3 during a trip's hunt and 2 elsewhere: EVENT_IN_GAME_PAUSE on the
// map or in a quick round therefore gives INTERRUPT_BROKEN_OFF.
int CGameScreen::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    const int handled = CStateMachineNode::HandleEvent(id, param1, param2);
    switch (id) {
    case EVENT_GAME_STAR: SetInterrupt(INTERRUPT_GAME_OVER); return 1;
    case EVENT_SYSTEM_5152A73B:
    case EVENT_FOCUS_LOST:
    case EVENT_IN_GAME_PAUSE:
    case EVENT_SYSTEM_8408F369:
        SetInterrupt(GetActiveStateId() == STATE_TRIP_HUNT && IsTrip() ? INTERRUPT_TRIP_HUNT_PAUSE
                                                                         : INTERRUPT_BROKEN_OFF);
        return 1;
    // Reported as handled whatever the base class answered, with no interrupt raised.
    case EVENT_REFRESH:
    case EVENT_SYSTEM_518E1A3B:
    case EVENT_SYSTEM_6740942F:
    case EVENT_FOCUS_GAINED: return 1;
    default: return handled;
    }
}

int CGameScreen::HandleUpdate(int elapsedMs) {
    CStateMachineNode::HandleUpdate(elapsedMs);
    // The notice after a replay only shows for a frame.
    if (GetActiveStateId() == STATE_NOTICE) ChangeState(STATE_NOTICE, TRANSITION_POP);
    return 0;
}

int CGameScreen::HandleRender() {
    // The flag is shared with drawing code elsewhere. RenderEnd runs only if it is still set after
    // the states have drawn, so code that closes the frame and clears the flag is not followed by
    // a second RenderEnd.
    unsigned char& frameOpen = CRK_FrontendUtil::FrameOpenFlag();
    RenderBegin();
    frameOpen = 1;
    const int drawn = CStateMachineNode::HandleRender();
    if (frameOpen) {
        RenderEnd();
        frameOpen = 0;
    }
    return drawn;
}

CGPSMapScreen* CGameScreen::GetMapScreen() const { return static_cast<CGPSMapScreen*>(FindState(STATE_MAP)); }

// The cast holds because these four states get their node from NewHunt alone. A new hunt state
// must be added here and be built the same way.
CVelmorGame* CGameScreen::GetHunt() const {
    switch (GetActiveStateId()) {
    case STATE_TRIP_HUNT:
    case STATE_QUICK_ROUND:
    case STATE_LEARN_TO_PLAY:
    case STATE_BONUS_ROUND: return static_cast<CVelmorGame*>(GetActiveNode());
    default: return nullptr;
    }
}

// Without a map or a day record nothing is written, and an earlier stored map stays as it was. The
// bytes are read back by DeSerialize when STATE_MAP is created.
void CGameScreen::SaveGPSMapData() {
    CGPSMapScreen* map = GetMapScreen();
    CRK_GameDayData* day = DayRecord();
    if (!map || !day) return;
    DataOutputStream out;
    map->Serialize(out);
    day->SetGPSMapData(out.GetData().data(), out.GetData().size());
}

void CGameScreen::CreateGPSMapScreenShot(CGPSMapScreen* map) {
    // The old picture goes first because the new one is created under the same name. With a null
    // map this release is all that happens.
    ReleaseScreenShot(m_screenShot);
    if (!map) return;
    int w = 0, h = 0;
    CRK_FrontendUtil::GetScreenSize(w, h);
    ICRenderSurface* shot = HKHelper::CreateSurface(kScreenShotName, static_cast<short>(w), static_cast<short>(h));
    if (!shot) return;
    m_screenShot = shot;
    ICGraphics* device = ICGraphics::GetInstance();
    // The bound target and the orientation are remembered here and put back at the end; otherwise
    // later frames would go on drawing into the picture, in its orientation.
    ICRenderSurface* target = device ? device->GetTargetSurface() : nullptr;
    ICCore* core = CApplet::m_pCore;
    const ICCore::eDeviceOrientation orientation = core ? core->GetDeviceOrientation() : ICCore::ORIENTATION_NONE;
    if (core) core->SetDeviceOrientation(static_cast<ICCore::eDeviceOrientation>(kScreenShotOrientation));
    shot->Bind();
    // The map draws a frame of its own into the picture.
    unsigned char& frameOpen = CRK_FrontendUtil::FrameOpenFlag();
    // The flag describes the screen's frame, not the picture's. It is cleared while the map draws
    // and then restored, so HandleRender still makes the right choice about RenderEnd if a frame
    // was open.
    const unsigned char wasOpen = frameOpen;
    frameOpen = 0;
    map->HandleEvent(EVENT_REFRESH, 0, 0);
    map->HandleRender();
    frameOpen = wasOpen;
    if (target) target->Bind();
    if (core) core->SetDeviceOrientation(orientation);
}

// The interrupt is raised even without a manager, so the game scene still learns that the game was
// broken off.
void CGameScreen::BreakGame() {
    if (GamePlayManager* manager = Manager()) manager->BreakGame();
    SetInterrupt(INTERRUPT_BROKEN_OFF);
}

int CGameScreen::SaveGame() {
    GamePlayManager* manager = Manager();
    if (!manager) return 0;
    // The map's current bytes must reach the day record before Save runs. During a trip hunt there
    // is no map on the stack, and the bytes stored when the contact question was created stand.
    if (GetMapScreen()) SaveGPSMapData();
    return manager->Save() == 1 ? 1 : 0;
}

CSaveGameMgr* CGameScreen::LoadGame() { return CSaveGameMgr::GetInstance(); }

// Makes a new screen at each call, which the caller owns. The first switch finds out whether the
// day has the award at m_awardIndex, and the second fills the screen, so none is made for a
// missing award. Indexes 0 and 1 are passed on as the number of the opened level; a negative
// equipment or weapon type means none.
CRK_AchievementScreen* CGameScreen::GetAwardedAchievementScreen() {
    const CRK_GameDayData* day = DayRecord();
    const CRK_Unlocks* unlock = day ? day->GetUnlockedLock() : nullptr;
    if (!unlock) return nullptr;
    int location = 0, difficulty = 0, equipment = -1, weapon = -1;
    bool award = false;
    switch (m_awardIndex) {
    case AWARD_LEVEL_0:
    case AWARD_LEVEL_1: award = unlock->GetUnlockedLocationAndDifficulty(m_awardIndex, location, difficulty); break;
    case AWARD_EQUIPMENT:
        equipment = unlock->GetEquipmentType();
        award = equipment >= 0;
        break;
    case AWARD_WEAPON:
        weapon = unlock->GetWeaponType();
        award = weapon >= 0;
        break;
    default: break;
    }
    if (!award) return nullptr;
    CRK_AchievementScreen* screen = new CRK_AchievementScreen();
    if (!screen) return nullptr;
    switch (m_awardIndex) {
    case AWARD_EQUIPMENT: screen->setEquipment(equipment); break;
    case AWARD_WEAPON: screen->setWeapon(weapon); break;
    default: screen->setLevel(location, difficulty); break;
    }
    return screen;
}

CNode* CGameScreen::NewHunt(ICRenderSurface* screenShot, int cameraIndex) {
    CVelmorGame* hunt = new CVelmorGame(screenShot, cameraIndex);
    return hunt;
}

// Achievements come first for as long as their count is above zero. After that the search resumes
// behind m_awardIndex. If a day opened only level 1 and a weapon, the index goes from -1 to 1,
// then to 3, and the third call finds nothing, resets it to -1 and pushes the summary.
void CGameScreen::ShowNextAward() {
    CRK_GameDayData* day = DayRecord();
    if (day && day->GetDayAchievementCount() > 0) {
        ChangeState(STATE_ACHIEVEMENT, TRANSITION_PUSH);
        return;
    }
    if (day && day->GetUnlockedLock()) {
        const int first = m_awardIndex;
        for (int i = first + 1; i <= first + AWARD_COUNT && i < AWARD_COUNT; ++i) {
            m_awardIndex = i;
            CRK_AchievementScreen* screen = GetAwardedAchievementScreen();
            if (screen) {
                // This screen only proves that the award exists. STATE_AWARD builds its own from
                // the same m_awardIndex, which must not change in between.
                delete screen;
                ChangeState(STATE_AWARD, TRANSITION_PUSH);
                return;
            }
        }
    }
    m_awardIndex = AWARD_NONE;
    ChangeState(STATE_TRIP_SUMMARY, TRANSITION_PUSH);
}

// A node left null means the state has nothing to show; the result is 0 either way. Some states
// are steps rather than screens: they return a bare CNode and ask for the following state at once.
// Counters are raised here too, so creating a state is not free of side effects.
int CGameScreen::OnCreateState(CNode** out, int stateId) {
    *out = nullptr;
    CNode* node = nullptr;
    switch (stateId) {
    case STATE_ACHIEVEMENT: {
        CRK_GameDayData* day = DayRecord();
        const int achievement = day ? day->GetAwardedAchievement() : -1;
        if (achievement < 0) break;
        CRK_AchievementScreen* screen = new CRK_AchievementScreen();
        if (screen) screen->setAchievement(achievement);
        node = screen;
        break;
    }
    case STATE_MAP: {
        // The map's softkey is drawn scaled.
        CRenderSurface_OGLES_Texture::magFilter = GL_LINEAR;
        CGPSMapScreen* map = new CGPSMapScreen();
        if (map) {
            map->SetSoftkeys(0, kMapRightSoftkey, 1, 1);
            const CRK_GameDayData* day = DayRecord();
            // With no stored bytes the map starts fresh. After a hunt it is a new object that
            // picks up from the bytes stored at the contact.
            if (day && day->GetGPSMapDataLength() > 0) {
                JDataInputStream in = day->GetGPSMapData();
                map->DeSerialize(in);
            }
        }
        // The filter is a static shared by the texture surfaces, so it is set back before other
        // images are made.
        CRenderSurface_OGLES_Texture::magFilter = GL_NEAREST;
        node = map;
        break;
    }
    case STATE_TRIP_FAILED:
        CountTripFailed();
        node = NewTextScreen(kTripFailedTitle, kTripFailedText);
        break;
    case STATE_REPLAY: {
        const CGPSMapScreen* map = GetMapScreen();
        node = CreateReplayScreen(map ? map->GetAnimalForReplay() : nullptr);
        break;
    }
    case STATE_NOTICE: node = NewTextScreen(kNoticeTitle, kNoticeText); break;
    case STATE_NOTICE_2: node = NewTextScreen(kNoticeTitle, kNotice2Text); break;
    case STATE_CONTACT: {
        // Stored now because accepting the hunt clears the map from the stack, and the map shown
        // after the hunt is rebuilt from these bytes.
        SaveGPSMapData();
        CRK_SoundManager::Play(kContactSound);
        CRK_ModalScreen* dialog = new CRK_ModalScreen();
        if (!dialog) break;
        dialog->m_width = kContactWidth;
        dialog->m_height = kContactHeight;
        dialog->setTitle(kContactTitle);
        const CGPSMapScreen* map = GetMapScreen();
        // The hunted index counts from one and GetGroup from zero, so hunted index 1 reads group
        // 0.
        HKAnimal* group = map ? map->GetGroup(map->GetHuntedGroupIndex() - 1) : nullptr;
        if (group) {
            CStrWChar text;
            group->GetTextInfo(text);
            dialog->setText(text);
        }
        dialog->setButtons(kYesText, kNoText);
        node = dialog;
        break;
    }
    case STATE_TRIP_HUNT:
        // The hunt takes the map's picture over.
        node = NewHunt(m_screenShot, -1);
        // From here the picture belongs to the hunt. Keeping the pointer would let the destructor
        // or the next picture release it while the hunt uses it. If no hunt was made, the screen
        // stays the owner.
        if (node) m_screenShot = nullptr;
        break;
    case STATE_QUICK_START:
        node = new CNode();
        ChangeState(STATE_QUICK_ROUND, TRANSITION_REPLACE);
        break;
    case STATE_NEXT_ROUND:
        // The manager is advanced before the next round's state is asked for, so that its hunt
        // starts from the new data.
        if (GamePlayManager* manager = Manager()) manager->AdvanceQuickGame();
        node = new CNode();
        ChangeState(STATE_QUICK_ROUND, TRANSITION_REPLACE);
        break;
    case STATE_QUICK_ROUND:
    case STATE_LEARN_TO_PLAY: {
        // The round counter serves as the camera index and is only read here; STATE_ROUND_COUNTER
        // raises it. Without a record the index is 0.
        const CRK_QuickGameData* rounds = RoundRecord();
        node = NewHunt(nullptr, rounds ? rounds->GetRoundCounter() : 0);
        break;
    }
    case STATE_BONUS_ROUND:
        // The type is switched before the hunt is constructed, so the hunt already runs under the
        // bonus round's type.
        if (GamePlayManager* manager = Manager()) manager->SetGameType(GamePlayTypes::GAME_TYPE_BONUS_ROUND);
        node = NewHunt(nullptr, -1);
        break;
    case STATE_ROUND_COUNTER: {
        CRK_QuickGameData* rounds = RoundRecord();
        // The test uses the count from before the increment. With three rounds, 0 and 1 lead to
        // the next round, leaving the counter at 1 and 2; 2 fails the test 2 < 2, so the counter
        // returns to 0 and the bonus round follows.
        const int played = rounds ? rounds->GetRoundCounter() : 0;
        if (rounds) rounds->SetRoundCounter(played + 1);
        if (played < kQuickRounds - 1) {
            ChangeState(STATE_NEXT_ROUND, TRANSITION_REPLACE);
        } else {
            if (rounds) rounds->SetRoundCounter(0);
            ChangeState(STATE_BONUS_ROUND, TRANSITION_REPLACE);
        }
        node = new CNode();
        break;
    }
    case STATE_TRIP_SUMMARY:
        CountTripFinished();
        node = new CRK_ShootSummaryScreen(CRK_ShootSummaryScreen::SUMMARY_TRIP_DAY);
        break;
    case STATE_AWARD: node = GetAwardedAchievementScreen(); break;
    default: break;
    }
    *out = node;
    return 0;
}

void CGameScreen::OnStateInterrupt(int stateId, CNode* node) {
    // Read before the switch, because the cases below clear the interrupt or pop the node.
    const int interrupt = node->GetInterrupt();
    switch (stateId) {
    case STATE_ACHIEVEMENT:
    case STATE_AWARD:
        // Each award leaves for the next one (or the summary) straight away; the
        // map under them is not asked again.
        PopState();
        if (GetActiveStateId() == STATE_MAP) ShowNextAward();
        break;
    case STATE_MAP:
        // The map's answer is taken once: a map shown again (after a question or
        // the pause menu) goes on where it was.
        node->ClearInterrupt();
        if (interrupt == CGPSMapScreen::INTERRUPT_CONTACT) {
            const CRK_GameDayData* day = DayRecord();
            // The trip still runs: a group was met. Once the day is over its
            // awards and its summary follow.
            if (day && day->IsRunning())
                ChangeState(STATE_CONTACT, TRANSITION_PUSH);
            else
                ShowNextAward();
        } else if (interrupt == CGPSMapScreen::INTERRUPT_DAY_OVER) {
            const CGPSMapScreen* map = static_cast<const CGPSMapScreen*>(node);
            // The order of the tests matters: a finished day is caught first, and only then does
            // the clock decide. A running day left at 300000 is broken off, while one at 720000
            // has failed.
            const CRK_GameDayData* day = DayRecord();
            if (day && !day->IsRunning())
                // A day its fifth kill finished (and scored) is over, not broken
                // off or failed: failing it would score it a second time.
                ShowNextAward();
            else if (map->GetClock() < kDayMs)
                BreakGame();
            else
                ChangeState(STATE_TRIP_FAILED, TRANSITION_PUSH);
        } else if (interrupt == CGPSMapScreen::INTERRUPT_REPLAY) {
            ChangeState(STATE_REPLAY, TRANSITION_PUSH);
        }
        break;
    case STATE_TRIP_FAILED:
        // The manager closes the trip before the interrupt tells the game scene that the game is
        // over.
        if (GamePlayManager* manager = Manager()) manager->FinishGame(true);
        SetInterrupt(INTERRUPT_GAME_OVER);
        ChangeState(STATE_TRIP_FAILED, TRANSITION_POP);
        break;
    case STATE_REPLAY:
        // The notice is pushed on top of the replay, so the replay is active again once
        // HandleUpdate has popped it.
        if (interrupt == INTERRUPT_POSITIVE)
            ChangeState(STATE_NOTICE, TRANSITION_PUSH);
        else if (interrupt == INTERRUPT_NEGATIVE)
            ChangeState(STATE_REPLAY, TRANSITION_POP);
        break;
    case STATE_NOTICE:
    case STATE_NOTICE_2: ChangeState(stateId, TRANSITION_POP); break;
    case STATE_CONTACT:
        if (interrupt == INTERRUPT_POSITIVE) {
            // The picture must be taken before the transition, which clears the map from the
            // stack.
            CreateGPSMapScreenShot(GetMapScreen());
            ChangeState(STATE_TRIP_HUNT, TRANSITION_CLEAR_PUSH);
        } else if (interrupt == INTERRUPT_NEGATIVE) {
            // Uncovers the same map object, whose own interrupt was already cleared, so it simply
            // carries on.
            ChangeState(STATE_CONTACT, TRANSITION_POP);
        }
        break;
    case STATE_TRIP_HUNT:
        node->ClearInterrupt();
        // Any interrupt from a trip hunt leads back to the map, which is created anew from the day
        // record.
        ChangeState(IsTrip() ? STATE_MAP : STATE_TRIP_HUNT, TRANSITION_REPLACE);
        break;
    case STATE_QUICK_ROUND:
        // Other interrupts do not advance the round here.
        if (interrupt == INTERRUPT_POSITIVE) {
            node->ClearInterrupt();
            ChangeState(STATE_ROUND_COUNTER, TRANSITION_REPLACE);
        }
        break;
    case STATE_LEARN_TO_PLAY: SetInterrupt(INTERRUPT_GAME_OVER); break;
    case STATE_BONUS_ROUND:
        if (interrupt == INTERRUPT_POSITIVE) EndGame();
        break;
    case STATE_TRIP_SUMMARY: EndGame(); break;
    default: break;
    }
}
