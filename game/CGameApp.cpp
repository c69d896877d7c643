// The application object and the per-application hooks of the framework.
#include "game/CGameApp.h"
#include "game/CStandInMenu.h"
#include "game/CStandInStats.h"
#include "game/CStandInWorld.h"
#include "game/CTestScreen.h"

#include "graphics/render2d/CGraphics2dAbstract.h"
#include "graphics/render2d/CResourceRenderSurface.h"
#include "graphics/device/ICGraphics.h"
#include "graphics/render2d/ICGraphics2d.h"
#include "graphics/device/ICRenderSurface.h"

#include "platform/resource/CAppProperties.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/core/CEvent.h"
#include "platform/core/CEventListener.h"
#include "platform/io/CFileUtil.h"
#include "platform/core/CHandleFactory.h"
#include "platform/core/CHash.h"
#include "platform/input/CInputMap.h"
#include "platform/media/CMedia.h"
#include "platform/media/CMediaEvent.h"
#include "platform/core/CRegistry.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceFactory.h"
#include "platform/resource/CResourceManager.h"
#include "platform/io/ICFileMgr.h"
#include "platform/media/ICMediaPlayer.h"
#include "platform/media/ICMoviePlayer.h"
#include "platform/android/KavLog.h"
#include "platform/android/kavjni_globals.h"

#include <GLES/gl.h>

const uint32_t CGameApp::kListenerHandle = CHandleFactory::GetNameHandle("GameApp");

namespace {

// Shapes of the framework's pools and of the singleton table.
const unsigned kEventPoolBlocks = 5;
const unsigned kEventPoolBlockSize = 44;
const unsigned kMessagePoolBlocks = 10;
const unsigned kMessagePoolBlockSize = 144;
const unsigned kSingletonTableBuckets = 20;
const unsigned kSingletonTableChunk = 20;

// The demo pack's music loop, which the stand-in plays from the start so that a
// run can be heard.
const uint32_t kMusicLoop = 0x09000BBAu;
const unsigned char kStartVolume = 10;

// The system events the application's listener is registered for.
const uint32_t kListenedEvents[] = {
    EVENT_APP_START,       EVENT_APP_STOP,        EVENT_FOCUS_LOST,       EVENT_FOCUS_GAINED,
    EVENT_IN_GAME_PAUSE,   EVENT_POINTER_PRESSED, EVENT_POINTER_DRAGGED,  EVENT_POINTER_RELEASED,
    EVENT_KEY_PRESSED,     EVENT_KEY_RELEASED,    EVENT_ACCELEROMETER,    0,
};

CGameApp* TheGameApp() { return static_cast<CGameApp*>(CApplet::m_pApp); }

template <typename T>
void DeleteAndClear(T*& object) {
    delete object;
    object = nullptr;
}

// Deletes the pool this application's table holds under key; its destructor
// takes it out of the table.
template <typename Pool>
void DeletePool(CHash* table, uint32_t key) {
    void* pool = nullptr;
    if (table && table->Find(key, &pool)) delete static_cast<Pool*>(static_cast<CSingleton*>(pool));
}

}  // namespace

// --- the application object ---

CApp* CApp::CreateInstance() { return new CGameApp(); }

CGameApp::~CGameApp() { OnFree(); }

int CGameApp::OnInit() {
    m_pSingletonTable = CAppFactory::CreateSingletonTable();
    if (!m_pSingletonTable) return 1;
    // Both pools enter the singleton table, which owns them from here on.
    if (!new CEventPool(kEventPoolBlocks, kEventPoolBlockSize, 1)) return 1;
    if (!new CMessagePool(kMessagePoolBlocks, kMessagePoolBlockSize, 1)) return 1;

    m_pRegistry = CAppFactory::CreateRegistry();
    if (!m_pRegistry || InitRegistry() != 0) return 1;

    m_pResourceManager = CAppFactory::CreateResourceManager();
    if (!m_pResourceManager) {
        OnFree();
        return 1;
    }
    CRegistryElement* packElement = nullptr;
    if (!m_pRegistry->QueryHandle(HANDLE_RESOURCE_PACK, &packElement) || !packElement->m_pData) return 1;
    CBigFileReader* pack = static_cast<CBigFileReader*>(packElement->m_pData);
    CStrWChar packPath;
    CFileUtil::GetApplicationPathForFile(packPath, GAME_RES_FILE);
    // The pack reader logs which of its checks refused the pack.
    if (!pack->Open(packPath.GetBuffer())) return 1;
    if (!m_pResourceManager->Init(*pack, CResourceManager::DefaultTableSize,
                                  CResourceManager::DefaultNumOfElementsInInitialAlloc, 1)) {
        KavLog_Print(KAVLOG_ERROR, "resource pack %s: no readable metadata resource (257)", packPath.GetBuffer());
        return 1;
    }

    m_pExecutor = CAppFactory::CreateExecutor();
    if (!m_pExecutor) return 1;
    m_pExecutor->Init();

    m_pEventListener = new CEventListener(kListenerHandle, this, &CGameApp::HandleEvent, kListenerPriority);
    if (!m_pEventListener || !m_pEventListener->Register(kListenedEvents, kListenerPriority)) return 1;

    m_pFileMgr = ICFileMgr::GetInstance();
    ICMediaPlayer::GetInstance();
    ICMoviePlayer::GetInstance();
    CStandInStats::Start();

    // The graphics device comes before the 2D renderer; its result is not tested.
    if (ICGraphics* graphics = ICGraphics::GetInstance()) {
        const ICGraphics::Param noParams[] = {{ICGraphics::ParamEnd, 0}};
        graphics->Initialize(noParams);
    }
    if (ICGraphics2d* graphics2d = ICGraphics2d::GetInstance()) graphics2d->Initialize();
    // The game's own singletons come with the game.
    return 0;
}

void CGameApp::OnFree() {
    // Each step tests its pointer, so a second call (after a failed start) is safe.
    // The reporter writes its last records and leaves the event system first.
    CStandInStats::Stop();
    // The menu and the test screen give their resources back while the manager and
    // the renderer exist.
    CStandInMenu::Free();
    CStandInWorld::Free();
    DeleteAndClear(m_pTestScreen);
    // The 2D renderer goes before the device it draws through.
    ICGraphics2d* graphics2d = m_pGraphics2d;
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
    DeleteAndClear(m_pResourceManager);
    DeleteAndClear(m_pEventListener);  // unregisters itself
    DeleteAndClear(m_pExecutor);       // releases the executor's registry
    if (m_pRegistry) {
        ReleaseRegistry();
        DeleteAndClear(m_pRegistry);
    }
    DeletePool<CEventPool>(m_pSingletonTable, SINGLETON_EVENT_POOL);
    DeletePool<CMessagePool>(m_pSingletonTable, SINGLETON_MESSAGE_POOL);
    if (m_pSingletonTable) {
        DeleteAllSingletons();
        DeleteAndClear(m_pSingletonTable);
    }
    m_pFileMgr = nullptr;
}

void CGameApp::OnTimer() {
    if (m_pExecutor) m_pExecutor->Run();
}

void CGameApp::OnSystemEvent(uint32_t id, uint32_t param1, uint32_t param2) {
    CMessagePool::GetInstance();
    CMessage* message = new CMessage(this, id, 0, 2, PARAM_TYPE_UINT32, 0, param1, PARAM_TYPE_UINT32, 0, param2);
    // A one-shot message: delivered now, then back into its pool.
    if (message) message->Run();

    if (!m_pExecutor) return;
    switch (id) {
        case EVENT_APP_START:
            if (ICGraphics* graphics = ICGraphics::GetInstance()) graphics->ClearBuffers(ICGraphics::ClearAllBuffers);
            m_pExecutor->OnStart();
            break;
        case EVENT_APP_STOP: m_pExecutor->OnStop(); break;
        case EVENT_FOCUS_LOST:
            // Sound is always on in the stand-in.
            if (m_pMediaPlayer) {
                m_pMediaPlayer->Stop(0);
                m_pMediaPlayer->SetSoundEnabled(0);
            }
            m_pExecutor->OnSuspend();
            break;
        case EVENT_FOCUS_GAINED:
            if (m_pMediaPlayer) m_pMediaPlayer->SetSoundEnabled(1);
            m_pExecutor->OnResume();
            break;
        default: break;
    }
}

void CGameApp::OnPause() {
    // Saving a running hunt comes with the game.
}

void CGameApp::HandleUpdate(int elapsedMs) {
    // The root node comes with the game.
    CStandInStats::Update(elapsedMs);
    CStandInMenu::Update(elapsedMs);
    CStandInWorld::Update(elapsedMs);
    if (m_pMediaPlayer) m_pMediaPlayer->HandleUpdate(elapsedMs);
    ++m_updateCount;
}

void CGameApp::HandleRender() {
    ++m_renderCount;
    ICGraphics* graphics = ICGraphics::GetInstance();
    ICRenderSurface* target = graphics ? graphics->GetTargetSurface() : nullptr;
    unsigned int width = 0;
    unsigned int height = 0;
    if (target) target->GetWidthAndHeight(width, height);
    // The root node renders here once it exists; until then the test screen.
    ICGraphics2d* graphics2d = graphics ? ICGraphics2d::GetInstance() : nullptr;
    if (!m_pTestScreen && m_pResourceManager && graphics2d && (m_pTestScreen = new CTestScreen()))
        m_pTestScreen->Init(*m_pResourceManager);
    // The 3D world goes under the test screen, whose background is the frame's clear.
    CStandInWorld::Render(target);
    if (m_pTestScreen && graphics2d && CApplet::m_pThis) {
        graphics2d->RenderBegin();
        m_pTestScreen->Render(*graphics2d, CApplet::m_pThis->GetWidth(), CApplet::m_pThis->GetHeight());
        CStandInMenu::Render(*graphics2d);
        graphics2d->RenderEnd();
    }
    if (graphics) graphics->SwapBuffers();
    // Directly, not through the GL call layer.
    glScissor(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
}

unsigned char CGameApp::HandleEvent(CEvent* event, CEventListener*) {
    CGameApp* app = TheGameApp();
    if (!event || !app) return 0;
    if (event->m_eventId == EVENT_APP_START) {
        CRegistryElement* packElement = nullptr;
        CBigFileReader* pack = nullptr;
        if (app->m_pRegistry && app->m_pRegistry->QueryHandle(HANDLE_RESOURCE_PACK, &packElement))
            pack = static_cast<CBigFileReader*>(packElement->m_pData);
        CAppProperties* properties = CAppProperties::GetInstance();
        if (properties) {
            properties->LoadApplicationProperties(pack);
            if (app->m_pResourceManager)
                app->m_pResourceManager->SetTestLocalisation(
                    properties->GetProperties().GetBool(JADKEY__TEST_LOCALISATION) != 0);
        }
        // The game uploads after each resource bank; the stand-in's only one is this start.
        CStandInStats::OnBankLoaded();
        CStandInWorld::Load();
        if (ICMediaPlayer* player = app->m_pMediaPlayer) {
            player->SetSoundEnabled(1);
            player->SetVolume(kStartVolume);
            CResource* music = nullptr;
            if (app->m_pResourceManager && app->m_pResourceManager->CreateResource(kMusicLoop, &music) && music)
                player->Play(static_cast<CMedia*>(music->GetData()), CMediaEvent::FLAG_LOOP, 0);
        }
    } else if (event->m_eventId == EVENT_FOCUS_LOST) {
        if (app->m_pMediaPlayer) app->m_pMediaPlayer->HandleSuspend();
    } else if (event->m_eventId == EVENT_FOCUS_GAINED) {
        if (__kavjni_gl_textures_need_reloading && app->m_pResourceManager)
            app->m_pResourceManager->ResubmitResourcesToOpenGL();
        if (app->m_pMediaPlayer) app->m_pMediaPlayer->HandleResume();
    }
    return 0;
}

int CGameApp::InitRegistry() {
    CRegistry* eventSystem = CAppFactory::CreateRegistry();
    if (!eventSystem) return 1;
    CRegistryAccelerateHandleQuery* accelerator = new CRegistryAccelerateHandleQuery();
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
        while (!eventSystem->IsEmpty()) {
            CRegistryElement* idElement = eventSystem->GetLast();
            eventSystem->Remove(idElement);
            CRegistry* listeners = static_cast<CRegistry*>(idElement->m_pData);
            if (listeners) {
                while (!listeners->IsEmpty()) {
                    CRegistryElement* listenerElement = listeners->GetLast();
                    listeners->Remove(listenerElement);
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
    CHash* table = new CHash();
    if (table && !table->Init(kSingletonTableBuckets, kSingletonTableChunk, 1)) DeleteAndClear(table);
    return table;
}

CRegistry* CAppFactory::CreateRegistry() { return new CRegistry(); }

CResourceManager* CAppFactory::CreateResourceManager() { return new CResourceManager_v1(); }

// The application's resource factory: the graphics types (images, palettes, render
// surfaces, shaders), then the platform's.
CResource* CResourceFactory::CreateResource(unsigned mimeKey) {
    if (CResource* graphics = CreateGraphicsResource(mimeKey)) return graphics;
    return CResourceFactory::CreatePlatformResource(mimeKey);
}

CAppExecutor* CAppFactory::CreateExecutor() { return new CAppExecutor(); }

CProfiler* CAppFactory::CreateProfiler() { return nullptr; }

// --- the executor's hooks ---

int CAppExecutor::InitRegistry() {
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

void CAppExecutor::ReleaseRegistry() {
    if (!m_pRegistry) return;
    // Posted events and messages that never ran.
    CRegistryElement* element = m_pRegistry->GetLast();
    while (!m_pRegistry->IsSentinel(element)) {
        CRegistryElement* next = element->m_pPrev;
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

void CAppExecutor::OnExecute() {
    if (m_modeQualifier != QUALIFIER_NONE) return;
    CGameApp* app = TheGameApp();
    if (m_mode == MODE_UPDATE) {
        if (m_pRegistry) m_pRegistry->Run();
        if (app) app->HandleUpdate(m_frameDelta);
        m_mode = MODE_RENDER;
    }
    if (m_mode == MODE_RENDER) {
        // Render suppression by the game's data comes with the game.
        if (app) app->HandleRender();
        m_mode = MODE_UPDATE;
    }
}

// --- the event system's hook ---

int AccelerateEventSpecificListenerQuery(uint32_t, unsigned* outBucketCount, unsigned* outChunkSize) {
    if (outBucketCount) *outBucketCount = 0;
    if (outChunkSize) *outChunkSize = 0;
    return 0;
}
