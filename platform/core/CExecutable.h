#pragma once
// Base of everything a registry runs each executor pass (events, messages, key
// maps, registries, profiles): a run count, an interval of frame time that must
// accumulate between two executions, and optional self-deletion when finished.
#include "platform/core/CClass.h"

#include <cstdint>

class CExecutable : public CClass {
public:
    static constexpr int InfinitelyRunning = -1;
    static constexpr int OneShot = 1;
    static constexpr int DefaultPriority = 0x3FFFFFFF;

    // Results of Run.
    static constexpr int RunContinues = 0;
    static constexpr int RunFinished = 1;
    static constexpr int RunDeleted = 2;

    explicit CExecutable(uint32_t classId, int runCount = InfinitelyRunning, int interval = 0,
                         unsigned char autoDelete = 0);
    ~CExecutable() override {}

    virtual void OnExecute() = 0;

    // One step: in render mode executes at once, in update mode once the executor's
    // frame time (16.16 seconds) has accumulated to the interval. 2 when the
    // executable finished and deleted itself (it must not be touched then), 1 when
    // its run count is 0, else 0.
    int Run();

    int m_priority;
    // InfinitelyRunning runs for ever, n > 0 runs n more times, 0 finished.
    int m_runCount;
    // 16.16 seconds between two executions; 0 executes on every pass.
    int m_interval;
    int m_accumulatedTime = 0;
    unsigned char m_executing = 0;
    unsigned char m_autoDelete;
};
