// The application object and the per-application hooks of the framework.
#include "game/CGameApp.h"

#include "game/CGameData.h"
#include "game/CHighscoreMgr.h"
#include "game/COptionsMgr.h"
#include "game/CRK_MenuTools.h"
#include "game/CRK_SoundManager.h"
#include "game/CRootNode.h"
#include "game/CSaveGameMgr.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/HKHelper.h"

#include "engine3d/host/CVelmor.h"
#include "graphics/device/ICGraphics.h"
#include "graphics/device/ICRenderSurface.h"
#include "graphics/render2d/CGraphics2dAbstract.h"
#include "graphics/render2d/CResourceRenderSurface.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "net/NetStatistic.h"
#include "ui/CFontMgr.h"
#include "ui/UIEvents.h"

#include "platform/android/KavLog.h"
#include "platform/android/kavjni_globals.h"
#include "platform/core/CApplet.h"
#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/core/CHandleFactory.h"
#include "platform/core/CHash.h"
#include "platform/core/CRegistry.h"
#include "platform/core/ICCore.h"
#include "platform/input/CInputMap.h"
#include "platform/io/CFileUtil.h"
#include "platform/io/ICFileMgr.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/media/ICMoviePlayer.h"
#include "platform/resource/CAppProperties.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CCrc32.h"
#include "platform/resource/CRandGen.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceFactory.h"
#include "platform/resource/CResourceManager.h"
#include "platform/text/CStrWChar.h"

#include <GLES/gl.h>

// Computed from the name by a call during static initialisation. OnInit gives this handle to the
// application's one event listener.
const uint32_t CGameApp::kListenerHandle = CHandleFactory::GetNameHandle("GameApp");
const char CGameApp::kStatisticsAppId[] = "tv7k_android";
const char CGameApp::kTrophyKeyPrefix[] = "tv7k.trophy";
// Indexed by trophy slot in RecordUsageCounters, which joins the prefix and the name: slot 0 is
// reported as "tv7k.trophyDeer". The order has to follow the slots of CRK_PlayerData, and a new
// slot needs a name here.
const char* const CGameApp::kTrophyKeyNames[9] = {"Deer",     "Moose",  "Bear",  "BlackBear", "BigHorn",
                                                  "Antelope", "Turkey", "Croco", "Vultures"};
// Parallel to the values array that RecordUsageCounters fills: four skills, the free skill points,
// four locations, ten weapons, seven usage counters, then the fire button and the sound setting. A
// key inserted in one place without its value at the same index shifts the meaning of the records
// after it.
const char* const CGameApp::kUsageKeys[kUsageKeyCount] = {
    "tv7k.skillAccuracy",
    "tv7k.skillReflexes",
    "tv7k.skillEndurance",
    "tv7k.skillTracking",
    "tv7k.skillPoints",
    "tv7k.levelUSA",
    "tv7k.levelEurope",
    "tv7k.levelRussia",
    "tv7k.levelMexico",
    "tv7k.weaponBoltRifle",
    "tv7k.weaponDoubleBarrelShotgun",
    "tv7k.weaponSingleShotRifle",
    "tv7k.weaponCopoundBow",
    "tv7k.weaponBlackPowder",
    "tv7k.weaponAK47",
    "tv7k.weaponXBow",
    "tv7k.weaponXRifle",
    "tv7k.weapon50Pistol",
    "tv7k.weaponBlowGun",
    "tv7k.scopeTimes",
    "tv7k.steadyTimes",
    "tv7k.quickGameTimes",
    "tv7k.huntingTripTimes",
    "tv7k.quickGameFinishedTimes",
    "tv7k.huntingTripFinishedTimes",
    "tv7k.huntingTripFailedTimes",
    "tv7k.isFireButton",
    "tv7k.soundOn",
};

// The ids no part of the module queues are still listened to and passed on.
const uint32_t CGameApp::CGameApp_InterestingEvents[kInterestingEventCount + 1] = {
    EVENT_APP_START,
    EVENT_APP_STOP,
    EVENT_SYSTEM_8408F369,
    EVENT_SYSTEM_6740942F,
    EVENT_FOCUS_LOST,
    EVENT_FOCUS_GAINED,
    EVENT_SYSTEM_518E1A3B,
    EVENT_SYSTEM_5152A73B,
    0x695FB416,
    EVENT_KEY_PRESSED,
    EVENT_KEY_RELEASED,
    EVENT_POINTER_DRAGGED,
    EVENT_POINTER_PRESSED,
    EVENT_POINTER_RELEASED,
    EVENT_POINTER_MOVED,
    EVENT_TOUCH_DOWN,
    EVENT_TOUCH_MOVE,
    EVENT_TOUCH_UP,
    EVENT_TOUCH_CANCEL,
    EVENT_RENDER_SURFACE_CHANGED,
    EVENT_REFRESH,
    EVENT_WIDGET_ACTIVATED,
    EVENT_WIDGET_BACK,
    EVENT_WIDGET_OTHER,
    EVENT_UI_UP,
    EVENT_UI_DOWN,
    EVENT_UI_LEFT,
    EVENT_UI_RIGHT,
    EVENT_UI_SELECT,
    EVENT_UI_BACK,
    EVENT_UI_SOFTKEY_LEFT,
    EVENT_UI_SOFTKEY_RIGHT,
    EVENT_GAME_UP,
    EVENT_GAME_DOWN,
    EVENT_GAME_LEFT,
    EVENT_GAME_RIGHT,
    EVENT_GAME_SELECT,
    EVENT_GAME_KEY_0,
    EVENT_IN_GAME_PAUSE,
    EVENT_GAME_STAR,
    EVENT_GAME_KEY_3,
    EVENT_GAME_KEY_9,
    EVENT_GAME_KEY_4,
    EVENT_GAME_KEY_6,
    EVENT_GAME_KEY_1,
    EVENT_GAME_KEY_2,
    EVENT_GAME_KEY_7,
    EVENT_GAME_KEY_8,
    EVENT_GAME_EXTRA_1,
    EVENT_GAME_EXTRA_2,
    EVENT_GAME_EXTRA_3,
    EVENT_GAME_EXTRA_4,
    0,
};

namespace {

// Shapes of the framework's pools and of the singleton table.
const unsigned kEventPoolBlocks = 5;
const unsigned kEventPoolBlockSize = 44;
const unsigned kMessagePoolBlocks = 10;
const unsigned kMessagePoolBlockSize = 144;
const unsigned kSingletonTableBuckets = 20;
const unsigned kSingletonTableChunk = 20;
// The system message every system event travels in.
const uint32_t kMessageParamType = PARAM_TYPE_UINT32;
// Nothing in the module queues it; it is listened to and ignored.
const uint32_t kIgnoredEvent = 0x695FB416;
// The target surface's swap effects that leave its contents undefined after a
// swap, so that the whole tree must repaint.
const uint32_t kSwapEffectTrueSwapAndDiscard = 3;
const uint32_t kSwapEffectTrueSwapAndRetain = 4;

// Takes the pointer by reference, so the caller's member itself becomes null and a repeated call
// deletes nothing. The member is cleared after the delete, so code reached from the object's
// destructor still sees the old address in it.
template <typename T>
void DeleteAndClear(T*& object) {
    delete object;
    object = nullptr;
}

// Null while the table has no reporter, so callers test the result. Looking it up each time keeps
// OnFree free to destroy the reporter without leaving a stale pointer in the application.
NetStatistic* Reporter() {
    return static_cast<NetStatistic*>(CSingleton::GetFromSingletonTable(SINGLETON_NET_STATISTIC));
}

// The cast is unchecked: the key alone decides what the entry is, so key and T have to belong
// together. A null entry stays null.
template <class T>
T* Singleton(uint32_t key) {
    return static_cast<T*>(CSingleton::GetFromSingletonTable(key));
}

// Each of the application's game singletons, created when the table lacks it.
template <class T>
void CreateSingleton(uint32_t key) {
    // The new pointer is dropped here, so the object is reachable afterwards through the table
    // alone, under the key that the rest of the module looks it up by. An entry that exists
    // already is kept as it is.
    if (!CSingleton::GetFromSingletonTable(key)) new T();
}

}  // namespace

// --- the application object ---

CApp* CApp::CreateInstance() { return new CGameApp(); }

// Covers the ordinary shutdown. After a failed start OnFree has run before, and this second pass
// finds the members null.
CGameApp::~CGameApp() { OnFree(); }

// The class id is compared before the downcast, so the result is null both when no application
// exists and when the applet holds another kind. CAppExecutor::OnExecute relies on that null.
CGameApp* CGameApp::GetInstance() {
    CApp* app = CApplet::m_pApp;
    return app && app->GetClassId() == kClassId ? static_cast<CGameApp*>(app) : nullptr;
}

// Returns 0 on success and 1 on failure. The order is one of dependence: the singleton table comes
// first because everything kept in it needs it, then the pools, the registry, the resource pack,
// and last the objects that draw and play. A missing table, a missing resource manager or an
// unusable pack ends the start; other missing parts are tolerated and tested for where they are
// used.
int CGameApp::OnInit() {
    m_pSingletonTable = CAppFactory::CreateSingletonTable();
    if (!m_pSingletonTable) return 1;
    // Has to follow the table, since both pools are looked up in it.
    CreatePools();

    m_pRegistry = CAppFactory::CreateRegistry();
    // An incomplete registry is logged and the start goes on. The pack below is opened only if its
    // element got into the registry.
    if (m_pRegistry && InitRegistry() != 0) KavLog_Print(KAVLOG_ERROR, "application registry incomplete");

    m_pResourceManager = CAppFactory::CreateResourceManager();
    if (!m_pResourceManager) {
        OnFree();
        return 1;
    }
    // InitRegistry left an unopened reader in the registry. It is opened here on the game's
    // resource file and then handed to the resource manager, but stays owned by the registry,
    // where OnStart finds it again.
    CRegistryElement* packElement = nullptr;
    if (m_pRegistry && m_pRegistry->QueryHandle(HANDLE_RESOURCE_PACK, &packElement) && packElement->m_pData) {
        CBigFileReader* pack = static_cast<CBigFileReader*>(packElement->m_pData);
        CStrWChar packPath;
        CFileUtil::GetApplicationPathForFile(packPath, GAME_RES_FILE);
        // What was made so far is freed here: the applet deletes the application
        // after a failed start without its OnFree. The pack reader logs which of
        // its checks refused the pack.
        if (!pack->Open(packPath.GetBuffer())) {
            OnFree();
            return 1;
        }
        if (!m_pResourceManager->Init(*pack, CResourceManager::DefaultTableSize,
                                      CResourceManager::DefaultNumOfElementsInInitialAlloc, 1)) {
            KavLog_Print(KAVLOG_ERROR, "resource pack %s: no readable metadata resource (257)", packPath.GetBuffer());
            OnFree();
            return 1;
        }
    }

    m_pExecutor = CAppFactory::CreateExecutor();
    if (m_pExecutor) m_pExecutor->Init();

    // The listener carries this application as its context, and EventCB casts that context back.
    // OnFree unregisters and deletes the listener before the event system goes.
    m_pEventListener = new CEventListener(kListenerHandle, this, &CGameApp::EventCB, kListenerPriority);
    // No count is passed, so the closing 0 of the table marks its end; an id added after it would
    // not be registered.
    if (m_pEventListener) m_pEventListener->Register(CGameApp_InterestingEvents, kListenerPriority);
    // The applet queues a sample every tick, but the table above lacks its id: without
    // it the tilt-aiming option would never reach the hunt's cursors.
    if (m_pEventListener) m_pEventListener->Register(EVENT_ACCELEROMETER, kListenerPriority);

    // Cached for quick use. OnFree sets the file manager and media player pointers to null without
    // deleting through them, while the movie player is deleted there explicitly.
    m_pFileMgr = ICFileMgr::GetInstance();
    m_pMediaPlayer = ICMediaPlayer::GetInstance();
    m_pMoviePlayer = ICMoviePlayer::GetInstance();

    CreateSingleton<CRandGen>(SINGLETON_RAND_GEN);
    CreateSingleton<CCrc32>(SINGLETON_CRC32);
    CreateSingleton<CAppProperties>(SINGLETON_APP_PROPERTIES);
    CreateSingleton<CGameData>(SINGLETON_GAME_DATA);
    CreateSingleton<COptionsMgr>(SINGLETON_OPTIONS_MGR);
    CreateSingleton<CHighscoreMgr>(SINGLETON_HIGHSCORE_MGR);
    CreateSingleton<CSaveGameMgr>(SINGLETON_SAVE_GAME_MGR);
    CreateSingleton<CFontMgr>(SINGLETON_FONT_MGR);

    // The counterpart of NetStatistic::destroy in OnFree. From here on Reporter() is expected to
    // find an entry.
    NetStatistic::initialize();

    // The graphics device comes before the 2D renderer; its result is not tested.
    if (ICGraphics* graphics = ICGraphics::GetInstance()) {
        // A parameter list holding nothing but its terminator: the device is initialised without
        // any options.
        const ICGraphics::Param noParams[] = {{ICGraphics::ParamEnd, 0}};
        graphics->Initialize(noParams);
    }
    if (ICGraphics2d* graphics2d = ICGraphics2d::GetInstance()) graphics2d->Initialize();

    // The engine wrapper makes the game context and its Graphics3D object.
    CVelmor::GetInstance();

    // The root node is built here but not started. Its Start waits for EVENT_APP_START, because
    // OnStart first has to load the options and properties.
    m_pRootNode = new CRootNode();
    m_pMenuTools = new CRK_MenuTools();
    if (m_pMenuTools) m_pMenuTools->loadResources();
    m_pSoundManager = new CRK_SoundManager();
    return 0;
}

// Sends the player's totals to the reporter as key and number pairs. Without a reporter or player
// data it sends nothing; without options the two option values go out as 0. OnFree calls it first
// of all, while the singletons it reads are still in the table.
void CGameApp::RecordUsageCounters() {
    NetStatistic* reporter = Reporter();
    const CRK_PlayerData* player = GetPlayerData();
    const COptionsMgr* options = Singleton<COptionsMgr>(SINGLETON_OPTIONS_MGR);
    if (!reporter || !player) return;
    for (int slot = 0; slot < CRK_PlayerData::TROPHY_SLOT_COUNT; ++slot) {
        int score = 0;
        // A slot without a score produces no record, rather than a record of 0.
        if (!player->GetTrophyScore(slot, score)) continue;
        CStrWChar key(kTrophyKeyPrefix);
        key.Concatenate(kTrophyKeyNames[slot]);
        reporter->addStatistic(key, score);
    }
    // Filled strictly in the order of kUsageKeys, with n as both the next index and the final
    // count. With four skills, for example, indexes 0 to 3 are the skills and the points land at
    // 4, under "tv7k.skillPoints". The group sizes in CRK_PlayerData must add up to
    // kUsageKeyCount, or values overrun the array or meet the wrong keys.
    int values[kUsageKeyCount];
    int n = 0;
    // The cast reads the level as a signed byte, so a level held as 255 is reported as -1.
    for (int skill = 0; skill < CRK_PlayerData::SKILL_COUNT; ++skill)
        values[n++] = static_cast<signed char>(player->GetSkillLevel(skill));
    values[n++] = player->GetSkillPointsAvailable();
    for (int location = 0; location < CRK_PlayerData::LOCATION_COUNT; ++location)
        values[n++] = player->GetUnlockedLevelCount(location);
    for (int weapon = 0; weapon < CRK_PlayerData::WEAPON_TYPE_COUNT; ++weapon)
        values[n++] = player->GetWeaponCounter(weapon);
    for (int counter = 0; counter < CRK_PlayerData::USAGE_COUNTER_COUNT; ++counter)
        values[n++] = player->GetUsageCounter(counter);
    // The last two keys, isFireButton and soundOn. The second takes the effects setting; the music
    // setting does not enter into it.
    values[n++] = options ? options->GetFireButtonMode() : 0;
    values[n++] = options ? options->GetEffects() : 0;
    for (int i = 0; i < n; ++i) reporter->addStatistic(CStrWChar(kUsageKeys[i]), values[i]);
}

// Takes things down roughly against the order of OnInit, users before what they use. The steps
// that need the singleton table are mostly guarded by m_pSingletonTable, which becomes null at the
// end. When moving a step, check what its destructor still reaches: the table, the renderer, the
// event system or the pools.
void CGameApp::OnFree() {
    // Each step tests what it frees, so a second call (after a failed start) is
    // safe. The reporter writes its last records and leaves the event system
    // while both exist.
    if (m_pSingletonTable) {
        RecordUsageCounters();
        CRK_SoundManager::StopAllSounds();
        // The same call OnPause makes for a running game, but here without asking whether one is
        // running.
        if (GamePlayManager* manager = HKHelper::GetGamePlayManager()) manager->OnApplicationClose();
        if (Reporter()) NetStatistic::destroy();
    }
    if (m_pMenuTools) m_pMenuTools->releaseResources();
    DeleteAndClear(m_pMenuTools);
    if (m_pSoundManager) m_pSoundManager->releaseResources();
    DeleteAndClear(m_pSoundManager);

    if (m_pSingletonTable) {
        if (ICMoviePlayer* movies = ICMoviePlayer::GetInstance()) delete movies;
    }
    m_pMoviePlayer = nullptr;
    // The root node gives its screens' resources back while the manager and the
    // renderer exist; the fonts and the engine (with the game context) follow.
    DeleteAndClear(m_pRootNode);
    if (CFontMgr* fonts = Singleton<CFontMgr>(SINGLETON_FONT_MGR)) delete fonts;
    if (CVelmor* velmor = Singleton<CVelmor>(CVelmor::kSingletonKey)) delete velmor;

    // The 2D renderer goes before the device it draws through.
    ICGraphics2d* graphics2d = m_pGraphics2d;
    // The member may be unset although the renderer exists in the table. The entry is cast to
    // CGraphics2dSingleton, which is both a CSingleton and an ICGraphics2d, so that the conversion
    // to the interface pointer adjusts the address correctly.
    if (!graphics2d && m_pSingletonTable)
        if (CSingleton* entry = CSingleton::GetFromSingletonTable(ICGraphics2d::kSingletonKey))
            graphics2d = static_cast<CGraphics2dSingleton*>(entry);
    if (graphics2d) {
        graphics2d->Destroy();
        delete graphics2d;  // the facade clears m_pGraphics2d
    }
    m_pGraphics2d = nullptr;
    if (m_pSingletonTable) {
        if (ICGraphics* graphics = ICGraphics::GetInstance()) {
            graphics->Destroy();
            delete graphics;  // clears m_pGraphics
        }
    }
    m_pGraphics = nullptr;
    // The manager goes before the pack reader it reads through.
    if (m_pResourceManager) m_pResourceManager->Destroy();
    DeleteAndClear(m_pResourceManager);
    // The event system lives in m_pRegistry, so the listener has to leave it before
    // ReleaseRegistry frees it.
    if (m_pEventListener) m_pEventListener->UnregisterAll();
    DeleteAndClear(m_pEventListener);
    DeleteAndClear(m_pExecutor);  // releases the executor's registry
    if (m_pRegistry) {
        ReleaseRegistry();
        DeleteAndClear(m_pRegistry);
    }
    // After the executor, whose ReleaseRegistry deletes events and messages that were queued but
    // never ran; a message goes back into its pool, which must still exist then.
    DestroyPools();
    if (m_pSingletonTable) {
        // What no earlier step removed is deleted here, and then the table itself. The null left
        // in m_pSingletonTable makes a second OnFree skip the guarded steps.
        DeleteAllSingletons();
        DeleteAndClear(m_pSingletonTable);
    }
    m_pFileMgr = nullptr;
    m_pMediaPlayer = nullptr;
}

// Both pools are found through the table afterwards, so the results of new are not kept. A pool
// already present is left alone.
void CGameApp::CreatePools() {
    if (!CSingleton::GetFromSingletonTable(SINGLETON_EVENT_POOL))
        new CEventPool(kEventPoolBlocks, kEventPoolBlockSize, 1);
    if (!CSingleton::GetFromSingletonTable(SINGLETON_MESSAGE_POOL))
        new CMessagePool(kMessagePoolBlocks, kMessagePoolBlockSize, 1);
}

// Without a table there is nothing to look up, which is the case on a second OnFree.
void CGameApp::DestroyPools() {
    if (!m_pSingletonTable) return;
    // Each pool's destructor takes it out of the table.
    if (CSingleton* messages = CSingleton::GetFromSingletonTable(SINGLETON_MESSAGE_POOL))
        delete static_cast<CMessagePool*>(messages);
    if (CSingleton* events = CSingleton::GetFromSingletonTable(SINGLETON_EVENT_POOL))
        delete static_cast<CEventPool*>(events);
}

void CGameApp::OnTimer() {
    if (m_pExecutor) m_pExecutor->Run();
}

// Works in two stages. The message first reaches the listeners, this application's EventCB and
// HandleEvent among them; then the switch informs the executor. On EVENT_APP_START the options are
// therefore loaded and the root node started before the executor's OnStart.
void CGameApp::OnSystemEvent(uint32_t id, uint32_t param1, uint32_t param2) {
    CMessagePool::GetInstance();
    // The 2 is the number of parameters that follow, each given as type, 0 and value. EventCB
    // reads them back by index: param1 at 0 and param2 at 1.
    CMessage* message = new CMessage(this, id, 0, 2, kMessageParamType, 0, param1, kMessageParamType, 0, param2);
    // A one-shot message: delivered now to every listener of the id, then back
    // into its pool.
    if (message) message->Run();

    COptionsMgr* options = Singleton<COptionsMgr>(SINGLETON_OPTIONS_MGR);
    // Read after the message was delivered, so a setting loaded or changed by a listener counts
    // already. Missing options count as effects off.
    const bool effects = options && options->GetEffects();
    switch (id) {
    case EVENT_APP_START:
        if (ICGraphics* graphics = ICGraphics::GetInstance()) graphics->ClearBuffers(ICGraphics::ClearAllBuffers);
        if (m_pExecutor) m_pExecutor->OnStart();
        break;
    case EVENT_APP_STOP:
        if (m_pExecutor) m_pExecutor->OnStop();
        break;
    case EVENT_FOCUS_LOST:
        // With effects off the sound switch is left untouched on losing and on regaining focus;
        // the player then hears of the change solely through HandleSuspend and HandleResume in
        // HandleEvent.
        if (effects) {
            CRK_SoundManager::StopAllSounds();
            if (m_pMediaPlayer) m_pMediaPlayer->SetSoundEnabled(0);
        }
        if (m_pExecutor) m_pExecutor->OnSuspend();
        break;
    case EVENT_FOCUS_GAINED:
        if (effects && m_pMediaPlayer) m_pMediaPlayer->SetSoundEnabled(1);
        if (m_pExecutor) m_pExecutor->OnResume();
        break;
    default: break;
    }
}

void CGameApp::OnPause() {
    // Saved while a game is being played, that is while the root runs the game
    // scene; a pause in the intro or the menus writes nothing. The game-play
    // manager's game type alone cannot tell: it outlives the game it names.
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    // Both tests are needed: the scene shows that the game is on screen, and IsGameRunning that
    // there is something to close.
    const bool inGame = m_pRootNode && m_pRootNode->GetActiveStateId() == CRootNode::STATE_GAME;
    if (inGame && manager && manager->IsGameRunning()) manager->OnApplicationClose();
}

// Runs on EVENT_APP_START. It loads the properties and the stored files first, then applies the
// options to the resource manager, the device and the player, and starts the root node last so
// that its first screen meets the final settings.
void CGameApp::OnStart() {
    CRegistryElement* packElement = nullptr;
    CBigFileReader* pack = nullptr;
    if (m_pRegistry && m_pRegistry->QueryHandle(HANDLE_RESOURCE_PACK, &packElement))
        pack = static_cast<CBigFileReader*>(packElement->m_pData);
    CAppProperties* properties = CAppProperties::GetInstance();
    if (properties) properties->LoadApplicationProperties(pack);

    CHighscoreMgr* highscores = CHighscoreMgr::GetInstance();
    COptionsMgr* options = COptionsMgr::GetInstance();
    CSaveGameMgr* saveGame = CSaveGameMgr::GetInstance();
    if (highscores) highscores->Read();
    if (options) options->Read();
    if (saveGame) saveGame->Read();

    if (m_pResourceManager && properties)
        m_pResourceManager->SetTestLocalisation(properties->GetProperties().GetBool(JADKEY__TEST_LOCALISATION) != 0);
    if (options && CApplet::m_pCore)
        CApplet::m_pCore->SetDeviceOrientation(static_cast<ICCore::eDeviceOrientation>(options->GetOrientation()));
    if (options && m_pMediaPlayer) {
        // One switch covers both kinds of sound: effects 0 with music 1 still gives 1, and the
        // result is 0 when both are off.
        m_pMediaPlayer->SetSoundEnabled(options->GetEffects() || options->GetMusic() ? 1 : 0);
        m_pMediaPlayer->SetVibrationEnabled(options->GetVibration());
        m_pMediaPlayer->SetVolume(options->GetVolume());
    }
    if (m_pRootNode) m_pRootNode->Start();
}

// Non-zero means handled. Start, stop and the focus events answer 1 whatever the root node says,
// the ignored id answers 0, and the others return the root's answer, which is 0 while there is no
// root.
int CGameApp::HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2) {
    CRootNode* root = m_pRootNode;
    const auto toRoot = [&]() { return root ? root->HandleEvent(id, param1, param2) : 0; };
    switch (id) {
    case EVENT_APP_START: OnStart(); return 1;
    case EVENT_APP_STOP:
        if (root) root->Stop();
        if (m_pMediaPlayer) {
            m_pMediaPlayer->Stop(0);
            m_pMediaPlayer->StopVibrate(0);
        }
        return 1;
    case EVENT_KEY_PRESSED:
    case EVENT_KEY_RELEASED: {
        // The root sees the key first, and the volume is handled afterwards whatever it answered.
        // The caller gets the root's answer even if the volume changed.
        const int answer = toRoot();
        const CGameData* data = Singleton<CGameData>(SINGLETON_GAME_DATA);
        COptionsMgr* options = Singleton<COptionsMgr>(SINGLETON_OPTIONS_MGR);
        // A key release ends here, and so does a press while the game data locks the volume keys.
        // Missing game data counts as unlocked.
        if (id != EVENT_KEY_PRESSED || !options || (data && data->m_volumeKeyLock)) return answer;
        const unsigned char volume = options->GetVolume();
        // Stays equal to volume when nothing is to be done. At volume 0 the down key changes
        // nothing; without the test for more than 0 the unsigned byte would wrap to 255.
        unsigned char changed = volume;
        if (param1 == kKeyVolumeUp && volume < COptionsMgr::kMaxVolume) changed = volume + 1;
        if (param1 == kKeyVolumeDown && volume > 0) changed = volume - 1;
        if (changed != volume) {
            options->SetVolume(changed);
            if (m_pMediaPlayer) m_pMediaPlayer->SetVolume(changed);
        }
        return answer;
    }
    case EVENT_FOCUS_LOST:
        if (m_pMediaPlayer) m_pMediaPlayer->HandleSuspend();
        toRoot();
        return 1;
    case EVENT_FOCUS_GAINED:
        // When the GL context was lost its textures went with it. They are submitted again before
        // the root hears of the focus, so that whatever it draws in response finds them.
        if (__kavjni_gl_textures_need_reloading && m_pResourceManager) m_pResourceManager->ResubmitResourcesToOpenGL();
        if (m_pMediaPlayer) m_pMediaPlayer->HandleResume();
        toRoot();
        return 1;
    case EVENT_RENDER_SURFACE_CHANGED: {
        const int answer = toRoot();
        // CAppExecutor::OnExecute skips drawing while this is non-zero. It is reset after the
        // root's turn, so a value the root sets while handling the event does not last.
        if (CGameData* data = Singleton<CGameData>(SINGLETON_GAME_DATA)) data->m_renderSuppression = 0;
        return answer;
    }
    case EVENT_SYSTEM_5152A73B: {
        // The root gets its chance to react before the exit is requested.
        const int answer = toRoot();
        if (CApplet::m_pCore) CApplet::m_pCore->ExitApp(ICCore::EXIT_STATUS_OK);
        return answer;
    }
    // Answered here without asking the root, unlike the ids of the default case.
    case kIgnoredEvent: return 0;
    default: return toRoot();
    }
}

// Registered as a plain function, so the application comes from the listener's context. Comparing
// with 0 keeps the answer intact in the narrow return type: 256 cast straight to unsigned char
// would read as 0, not handled.
unsigned char CGameApp::EventCB(CEvent* event, CEventListener* listener) {
    CGameApp* app = listener ? static_cast<CGameApp*>(listener->m_pContext) : nullptr;
    if (!event || !app) return 0;
    return app->HandleEvent(event->m_eventId, CMessage::GetEventParameter(event, 0),
                            CMessage::GetEventParameter(event, 1)) != 0;
}

void CGameApp::HandleUpdate() {
    // Unsigned: a negative frame time counts as a long one.
    unsigned elapsed = m_pExecutor ? static_cast<unsigned>(m_pExecutor->GetFrameDelta()) : 0u;
    // A stall of several seconds advances the game by kMaxUpdateMs at most, so it falls behind
    // real time instead of jumping. A delta of -1 arrives as 4294967295 and is cut the same way.
    // The root node, the reporter and the player all get this limited value.
    if (elapsed > kMaxUpdateMs) elapsed = kMaxUpdateMs;
    const int dt = static_cast<int>(elapsed);
    if (m_pRootNode) m_pRootNode->HandleUpdate(dt);
    if (NetStatistic* reporter = Reporter()) reporter->update(dt);
    if (m_pMediaPlayer) m_pMediaPlayer->HandleUpdate(dt);
    ++m_updateCount;
}

void CGameApp::HandleRender() {
    ++m_renderCount;
    ICGraphics* graphics = ICGraphics::GetInstance();
    ICRenderSurface* target = graphics ? graphics->GetTargetSurface() : nullptr;
    unsigned int width = 0;
    unsigned int height = 0;
    if (target) target->GetWidthAndHeight(width, height);
    if (m_pRootNode) m_pRootNode->HandleRender();
    if (graphics) graphics->SwapBuffers();
    // Asked again after the swap, so that the size and the description below belong to the surface
    // current at that point. If there is none now, the size read before drawing stays in use.
    target = graphics ? graphics->GetTargetSurface() : nullptr;
    if (target) target->GetWidthAndHeight(width, height);
    // Directly, not through the GL call layer.
    glScissor(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    // Starts zeroed, and is looked at only if the surface could describe itself. With swap effect
    // 3 or 4 the root is told to refresh after this frame, directly and not through the event
    // system.
    ICRenderSurface::Description description = {};
    if (target && target->GetDescription(description) &&
        (description.swapEffect == kSwapEffectTrueSwapAndDiscard ||
         description.swapEffect == kSwapEffectTrueSwapAndRetain) &&
        m_pRootNode)
        m_pRootNode->HandleEvent(EVENT_REFRESH, 0, 0);
}

// Puts two things into the application registry: the event system, itself a registry, and the pack
// reader. It needs m_pRegistry, which OnInit checks before calling. Once inside an element the
// data belongs to the registry until ReleaseRegistry; before that, a failure deletes it here. If
// the second part fails the first stays in place, to be freed by ReleaseRegistry.
int CGameApp::InitRegistry() {
    CRegistry* eventSystem = CAppFactory::CreateRegistry();
    if (!eventSystem) return 1;
    CRegistryAccelerateHandleQuery* accelerator = new CRegistryAccelerateHandleQuery();
    // The accelerator is optional: if it cannot be initialised it is deleted, and the event system
    // works without one.
    if (accelerator && accelerator->Init(kEventSystemBuckets, kEventSystemChunk))
        eventSystem->SetAccelerator(accelerator);
    else
        delete accelerator;
    CRegistryElement* element =
        m_pRegistry->CreateSystemElement(HANDLE_EVENT_SYSTEM, eventSystem, CRegistry::kClassId, kRegistryPriority);
    if (!element) {
        delete eventSystem;
        return 1;
    }
    m_pRegistry->Add(element);
    // Still unopened; OnInit opens it on the resource file.
    CBigFileReader* reader = new CBigFileReader();
    if (!reader) return 1;
    CRegistryElement* packElement =
        m_pRegistry->CreateSystemElement(HANDLE_RESOURCE_PACK, reader, CBigFileReader::kClassId, kRegistryPriority);
    if (!packElement) {
        delete reader;
        return 1;
    }
    m_pRegistry->Add(packElement);
    return 0;
}

// Undoes InitRegistry in reverse and copes with either part missing. Remove takes an element out
// of the list without freeing it, so the data and the element are deleted separately. The registry
// object itself is left to OnFree.
void CGameApp::ReleaseRegistry() {
    CRegistryElement* packElement = nullptr;
    if (m_pRegistry && m_pRegistry->QueryHandle(HANDLE_RESOURCE_PACK, &packElement)) {
        m_pRegistry->Remove(packElement);
        delete packElement->m_pData;
        delete packElement;
    }
    CRegistryElement* element = nullptr;
    if (!m_pRegistry || !m_pRegistry->QueryHandle(HANDLE_EVENT_SYSTEM, &element)) return;
    m_pRegistry->Remove(element);
    CRegistry* eventSystem = static_cast<CRegistry*>(element->m_pData);
    // Listeners unregister themselves when they go; the registries of any still
    // registered would otherwise be lost with the event system.
    if (eventSystem) {
        // Two levels: the outer registry has an element per event id, whose data is a registry of
        // that id's listeners.
        while (!eventSystem->IsEmpty()) {
            CRegistryElement* idElement = eventSystem->GetLast();
            eventSystem->Remove(idElement);
            CRegistry* listeners = static_cast<CRegistry*>(idElement->m_pData);
            if (listeners) {
                while (!listeners->IsEmpty()) {
                    CRegistryElement* listenerElement = listeners->GetLast();
                    listeners->Remove(listenerElement);
                    // The element goes but not the listener it refers to, which belongs to whoever
                    // created it.
                    delete listenerElement;
                }
                delete listeners;
            }
            delete idElement;
        }
        delete eventSystem;
    }
    delete element;
}

// --- the framework's factory hooks ---

CHash* CAppFactory::CreateSingletonTable() {
    // A table whose Init fails is deleted and comes back as null, which makes OnInit fail.
    CHash* table = new CHash();
    if (table && !table->Init(kSingletonTableBuckets, kSingletonTableChunk, 1)) DeleteAndClear(table);
    return table;
}

CRegistry* CAppFactory::CreateRegistry() { return new CRegistry(); }

CResourceManager* CAppFactory::CreateResourceManager() { return new CResourceManager_v1(); }

// The application's resource factory: the graphics types (images, palettes, render
// surfaces, shaders), then the platform's (media, data, texts, aggregates, key sets).
CResource* CResourceFactory::CreateResource(unsigned mimeKey) {
    // The graphics types are asked first, so they win if both sides know a key.
    if (CResource* graphics = CreateGraphicsResource(mimeKey)) return graphics;
    return CResourceFactory::CreatePlatformResource(mimeKey);
}

CAppExecutor* CAppFactory::CreateExecutor() { return new CAppExecutor(); }

CProfiler* CAppFactory::CreateProfiler() { return nullptr; }

// --- the executor's hooks ---

int CAppExecutor::InitRegistry() {
    // Follows the ownership rule of CGameApp::InitRegistry: data that gets no element is deleted
    // on the spot, and what was added before a failure stays for ReleaseRegistry.
    CExecutableRegistry* executables = new CExecutableRegistry();
    if (!executables) return 1;
    CRegistryElement* element = m_pRegistry->CreateSystemElement(HANDLE_EXECUTABLES, executables,
                                                                 CExecutableRegistry::kClassId, 0x3FFFFFFF);
    if (!element) {
        delete executables;
        return 1;
    }
    m_pRegistry->Add(element);
    // The key-map sets, run after the executable registry: UI, then game.
    const uint32_t keySets[] = {KEYSET_UI, KEYSET_GAME};
    for (uint32_t handle : keySets) {
        CInputMap* set = new CInputMap();
        if (!set) return 1;
        CRegistryElement* setElement =
            m_pRegistry->CreateSystemElement(handle, set, CInputMap::kClassId, 0x3FFFFFFF);
        if (!setElement) {
            delete set;
            return 1;
        }
        m_pRegistry->Add(setElement);
    }
    return 0;
}

// Empties the executor's registry in two passes: first the queued events and messages, wherever
// they stand in the list, then the fixed elements by handle, in the reverse of the order
// InitRegistry added them.
void CAppExecutor::ReleaseRegistry() {
    if (!m_pRegistry) return;
    // Posted events and messages that never ran.
    CRegistryElement* element = m_pRegistry->GetLast();
    while (!m_pRegistry->IsSentinel(element)) {
        // Fetched before the element may be deleted. The walk starts at the last element and goes
        // backwards until it reaches the sentinel.
        CRegistryElement* next = element->m_pPrev;
        // The class id tells queued items from the executable registry and the key-map sets, which
        // this pass leaves in place.
        if (element->m_dataClassId == CEvent::kClassId || element->m_dataClassId == CMessage::kClassId) {
            delete element->m_pData;
            m_pRegistry->Remove(element);
            delete element;
        }
        element = next;
    }
    // The key-map sets delete their mappings with themselves.
    const uint32_t keySets[] = {KEYSET_GAME, KEYSET_UI};
    for (uint32_t handle : keySets) {
        CRegistryElement* setElement = nullptr;
        // A set can be missing if InitRegistry stopped halfway.
        if (m_pRegistry->QueryHandle(handle, &setElement)) {
            m_pRegistry->Remove(setElement);
            delete setElement->m_pData;
            delete setElement;
        }
    }
    CRegistryElement* executables = nullptr;
    if (m_pRegistry->QueryHandle(HANDLE_EXECUTABLES, &executables)) {
        m_pRegistry->Remove(executables);
        delete executables->m_pData;
        delete executables;
    }
}

// One frame. In update mode it updates and then carries on into drawing within the same call; a
// call that finds render mode just draws, and one in another mode does nothing. With a qualifier
// set, neither happens.
void CAppExecutor::OnExecute() {
    if (m_modeQualifier != QUALIFIER_NONE) return;
    CGameApp* app = CGameApp::GetInstance();
    if (m_mode == MODE_UPDATE) {
        // Queued events and messages run before the update, so the update already works with their
        // effects.
        if (m_pRegistry) m_pRegistry->Run();
        if (app) app->HandleUpdate();
        m_mode = MODE_RENDER;
    } else if (m_mode != MODE_RENDER) {
        return;
    }
    // Looked up after the update, so suppression set during this update holds back this very
    // frame. A suppressed frame still returns to update mode, which keeps the game running
    // undrawn.
    const CGameData* data = static_cast<CGameData*>(CSingleton::GetFromSingletonTable(SINGLETON_GAME_DATA));
    if (app && !(data && data->m_renderSuppression)) app->HandleRender();
    m_mode = MODE_UPDATE;
}

// --- the event system's hook ---

int AccelerateEventSpecificListenerQuery(uint32_t, unsigned* outBucketCount, unsigned* outChunkSize) {
    // The same answer for whatever event id is asked about: zero sizes and a return of 0. Either
    // out pointer may be null.
    if (outBucketCount) *outBucketCount = 0;
    if (outChunkSize) *outChunkSize = 0;
    return 0;
}
