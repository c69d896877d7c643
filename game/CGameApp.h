#pragma once
// The game's application object and the per-application hooks of the framework:
// it builds the singletons, pools, registries and resource manager, opens the
// resource pack, listens to the system and UI events, runs the frame (update,
// capped at 300 ms, then render), handles start, pause, focus, the volume keys
// and exit, and records the usage counters when it closes.
#include "platform/core/CApp.h"

#include <cstdint>

class CEvent;
class CEventListener;
class CRK_MenuTools;
class CRK_SoundManager;
class CRootNode;

class CGameApp : public CApp {
public:
    // Name handle of the application's event listener ("GameApp").
    static const uint32_t kListenerHandle;
    static constexpr int kListenerPriority = 0x3FFFFFFF;
    // Elements the application adds to its registries.
    static constexpr int kRegistryPriority = 0x3FFFFFFF;
    // Hash of the event system's handle accelerator: 150 buckets asked (151 given),
    // 50 entries per chunk.
    static constexpr unsigned kEventSystemBuckets = 150;
    static constexpr unsigned kEventSystemChunk = 50;
    // The longest update the game takes in one step.
    static constexpr unsigned kMaxUpdateMs = 300;
    // The volume keys (framework key codes no host key is translated to).
    static constexpr uint32_t kKeyVolumeUp = 17;
    static constexpr uint32_t kKeyVolumeDown = 18;
    // The events the listener is registered for (zero-terminated).
    static constexpr int kInterestingEventCount = 52;
    static const uint32_t CGameApp_InterestingEvents[kInterestingEventCount + 1];
    // The name the game's statistics are reported under.
    static const char kStatisticsAppId[];
    // Usage-statistics keys recorded at exit: the trophy key prefix with one name
    // per animal type, and the others in the order they are recorded.
    static const char kTrophyKeyPrefix[];
    static const char* const kTrophyKeyNames[9];
    static constexpr int kUsageKeyCount = 28;
    static const char* const kUsageKeys[kUsageKeyCount];

    static constexpr uint32_t kClassId = CStringToKey("CGameApp", 0);

    CGameApp() { m_classId = kClassId; }
    // Everything is freed by OnFree; the base destructor finds nothing left.
    ~CGameApp() override;

    int OnInit() override;
    void OnFree() override;
    void OnTimer() override;
    void OnSystemEvent(uint32_t id, uint32_t param1, uint32_t param2) override;
    void OnPause() override;

    // The applet's application, or null when there is none or it is not the game's.
    static CGameApp* GetInstance();

    // Handles one event of the listener; mostly the root node's answer. The
    // parameters are pointer-sized: a widget's answer carries the widget.
    int HandleEvent(uint32_t id, uintptr_t param1, uintptr_t param2);
    // The executor's update and render steps.
    void HandleUpdate();
    void HandleRender();
    void CreatePools();
    void DestroyPools();

    // The application's listener callback.
    static unsigned char EventCB(CEvent* event, CEventListener* listener);

    // Fill and empty the application registry (event system, resource pack reader).
    int InitRegistry();
    void ReleaseRegistry();

    CRootNode* GetRootNode() const { return m_pRootNode; }
    CRK_SoundManager* GetSoundManager() const { return m_pSoundManager; }

    // Frames updated and rendered, for diagnostics.
    int GetUpdateCount() const { return m_updateCount; }
    int GetRenderCount() const { return m_renderCount; }

    // Set while the 2D frame of this render pass is open: a screen that finds it
    // set draws into that frame (and a widget screen closes it when done).
    unsigned char m_renderPassFlag = 0;

private:
    void OnStart();
    void RecordUsageCounters();

    CEventListener* m_pEventListener = nullptr;
    CRootNode* m_pRootNode = nullptr;
    CRK_MenuTools* m_pMenuTools = nullptr;
    CRK_SoundManager* m_pSoundManager = nullptr;
    int m_updateCount = 0;
    int m_renderCount = 0;
};
