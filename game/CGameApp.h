#pragma once
// The application object and the per-application hooks of the framework. This is
// a stand-in until the game arrives: it builds the framework's pieces in the order
// the framework relies on and draws a test screen (CTestScreen) over the cleared frame.
#include "platform/core/CApp.h"

#include <cstdint>

class CEvent;
class CEventListener;
class CTestScreen;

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

    CGameApp() = default;
    // Everything is freed by OnFree; the base destructor finds nothing left.
    ~CGameApp() override;

    int OnInit() override;
    void OnFree() override;
    void OnTimer() override;
    void OnSystemEvent(uint32_t id, uint32_t param1, uint32_t param2) override;
    void OnPause() override;

    // The executor's update and render steps.
    void HandleUpdate(int elapsedMs);
    void HandleRender();

    // The application's listener callback.
    static unsigned char HandleEvent(CEvent* event, CEventListener* listener);

    // Fill and empty the application registry (event system, resource pack reader).
    int InitRegistry();
    void ReleaseRegistry();

    // Frames the stand-in has updated and rendered, for diagnostics.
    int GetUpdateCount() const { return m_updateCount; }
    int GetRenderCount() const { return m_renderCount; }

private:
    CEventListener* m_pEventListener = nullptr;
    // Made on the first frame, once the pack and the 2D renderer are up.
    CTestScreen* m_pTestScreen = nullptr;
    int m_updateCount = 0;
    int m_renderCount = 0;
};
