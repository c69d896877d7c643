#pragma once
// The optional profiler: a registry of named timing profiles that the executor
// runs each pass, measuring the frame rate and letting each profile compute a
// per-period figure. The application creates it through its factory hook; this
// application has none, so no profiler runs.
#include "platform/core/CEventListener.h"
#include "platform/core/CHash.h"
#include "platform/core/CRegistry.h"

#include <cstdint>

class CProfiler;

class CProfile : public CRegistry {
public:
    static constexpr uint32_t kClassId = CStringToKey("CProfile", 0);  // 0x67490FA9
    static constexpr int kDefaultResetPeriod = 1000;

    CProfile() : CRegistry(kClassId) {}
    ~CProfile() override {}

    // Counts the countdown down by the pass's time, updates outside render mode,
    // then runs the child profiles.
    void OnExecute() override;
    // figure = sum / 100 in 16.16; the countdown restarts when the sum reached
    // the threshold; the sum restarts at 0.
    virtual void OnUpdate();

    CProfiler* m_pProfiler = nullptr;
    CProfile* m_pParent = nullptr;
    int m_depth = 0;
    // Not owned.
    const char* m_pName = nullptr;
    uint32_t m_threshold = 0;
    uint32_t m_value = 0;
    int m_sampleSum = 0;
    int m_lastSum = 0;
    // 16.16.
    int m_lastFigure = 0;
    int m_resetPeriod = kDefaultResetPeriod;
    // 16.16.
    int m_countdown = 0;
};

class CProfiler : public CExecutableRegistry {
public:
    // Makes the profile object for FindOrCreateProfile; null without memory.
    typedef CProfile* (*ProfileCreator)();

    struct Recent {
        uint32_t id;
        CProfile* profile;
    };

    static constexpr int kListenerPriority = 0x3FFFFFFF;
    static constexpr int kProfilePriority = 0x3FFFFFFF;
    // One second in 16.16.
    static constexpr int kDefaultPeriod = 0x10000;

    CProfiler() {}
    ~CProfiler() override { Destroy(); }

    // The hash's Init result (1/0). The listener is built when a callback is given
    // and none exists; the recent list when its length is not 0.
    virtual int Init(unsigned bucketCount, CEventListener::Callback callback, const uint32_t* eventIds,
                     unsigned chunkSize, unsigned char growable, unsigned recentLength);
    virtual void Destroy();
    virtual void OnRender() {}

    // In render mode only the display hook; in update mode the frame rate, then
    // the profiles.
    void OnExecute() override;

    // The profile of the id, created (by the creator, else as a CProfile) under the
    // current parent, or the profiler itself; null without memory.
    CProfile* FindOrCreateProfile(uint32_t id, const char* name, uint32_t threshold, uint32_t value,
                                  ProfileCreator creator = nullptr);

    void DisplayResults() {}
    void DisplayIntrusiveResults(unsigned char) {}
    int GetDisplayMode() const { return 0; }

    CHash m_hash;
    CEventListener* m_pListener = nullptr;
    CProfile* m_pCurrentParent = nullptr;
    Recent* m_pRecent = nullptr;
    unsigned m_recentLength = 0;
    int m_startTime = 0;
    // Frames per second, 16.16.
    int m_frameRate = 0;
    // 16.16 seconds.
    int m_period = kDefaultPeriod;
    int m_accumulated = 0;
    int m_frameCount = 0;
    unsigned char m_displayOnRender = 0;
    unsigned char m_runOnRender = 0;
};
