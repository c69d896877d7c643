#pragma once
// The application base that the applet creates, the per-application factory hooks
// and the frame executor. The application proper derives from CApp and supplies its
// five operations; the game also supplies CApp::CreateInstance, the CAppFactory
// creators and CAppExecutor's InitRegistry, ReleaseRegistry and OnExecute.
#include "platform/core/CClass.h"

#include <cstdint>

class CAppExecutor;
class CExecutableRegistry;
class CRegistry;
class CResourceManager;
class CHash;
class CProfiler;
class CHandleFactory;
class ICFileMgr;
class ICMediaPlayer;
class ICMoviePlayer;
class ICGraphics;
class ICGraphics2d;

class CApp : public CClass {
public:
    // Every field empty; the application's OnInit fills them.
    CApp();
    // Deletes the executor, the registry, the resource manager, every object still
    // in the singleton table, then the table.
    ~CApp() override;

    CApp(const CApp&) = delete;
    CApp& operator=(const CApp&) = delete;

    // 0 on success.
    virtual int OnInit() = 0;
    virtual void OnFree() = 0;
    virtual void OnTimer() = 0;
    virtual void OnSystemEvent(uint32_t id, uint32_t param1, uint32_t param2) = 0;
    virtual void OnPause() = 0;

    // Supplied by the application: the new application object, null when it
    // cannot be allocated.
    static CApp* CreateInstance();

    // Deletes every object of the singleton table, bucket by bucket; each
    // singleton's destructor takes out its own entry.
    void DeleteAllSingletons();

    CAppExecutor* m_pExecutor = nullptr;
    CRegistry* m_pRegistry = nullptr;
    CResourceManager* m_pResourceManager = nullptr;
    CHash* m_pSingletonTable = nullptr;

    // Cached singletons, not owned.
    CHandleFactory* m_pHandleFactory = nullptr;
    ICFileMgr* m_pFileMgr = nullptr;
    ICMediaPlayer* m_pMediaPlayer = nullptr;
    ICMoviePlayer* m_pMoviePlayer = nullptr;
    ICGraphics* m_pGraphics = nullptr;
    ICGraphics2d* m_pGraphics2d = nullptr;
};

// The application's creators of the framework objects (supplied by the game).
class CAppFactory {
public:
    static CHash* CreateSingletonTable();
    static CRegistry* CreateRegistry();
    static CResourceManager* CreateResourceManager();
    static CAppExecutor* CreateExecutor();
    static CProfiler* CreateProfiler();
};

// The per-frame driver: measures the frame time, keeps the run mode and its
// qualifier and calls the application's OnExecute.
class CAppExecutor : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CAppExecutor", 0);

    enum Mode { MODE_UPDATE = 0, MODE_RENDER = 1 };
    enum ModeQualifier {
        QUALIFIER_NONE = 0,
        QUALIFIER_START = 1,
        QUALIFIER_STOP = 2,
        QUALIFIER_SUSPEND = 3,
        QUALIFIER_RESUME = 4
    };

    static constexpr int DefaultMaxFrameDelta = 1000;

    CAppExecutor();
    // Calls Destroy.
    ~CAppExecutor() override;

    CAppExecutor(const CAppExecutor&) = delete;
    CAppExecutor& operator=(const CAppExecutor&) = delete;

    // Creates the executor's registry and calls InitRegistry: 1 when both worked.
    virtual int Init();
    // ReleaseRegistry, then the registry is deleted.
    virtual void Destroy();
    // One pass: measures the frame time (update mode only) and calls OnExecute.
    virtual void Run();
    virtual void OnStart();
    virtual void OnStop();
    virtual void OnSuspend();
    virtual void OnResume();
    // Supplied by the application.
    virtual void OnExecute();
    virtual void SetMode(int mode) { m_mode = mode; }
    virtual void SetModeQualifier(int qualifier) { m_modeQualifier = qualifier; }

    // Supplied by the application: fills and empties the executor's registry.
    int InitRegistry();
    void ReleaseRegistry();

    int GetMode() const { return m_mode; }
    int GetModeQualifier() const { return m_modeQualifier; }
    int GetFrameDelta() const { return m_frameDelta; }
    int GetFrameDeltaSeconds() const { return m_frameDeltaSeconds; }
    CExecutableRegistry* GetRegistry() const { return m_pRegistry; }

    int m_priority = 0x3FFFFFFF;
    int m_mode = MODE_UPDATE;
    int m_modeQualifier = QUALIFIER_START;
    CExecutableRegistry* m_pRegistry = nullptr;
    int m_maxFrameDelta = DefaultMaxFrameDelta;
    int m_frameDelta = 0;
    // The frame delta as 16.16 seconds: 1000 ms is 0x10000.
    int m_frameDeltaSeconds = 0;
    // Module clock (ms) of the last measurement.
    int m_lastTime = 0;
};
