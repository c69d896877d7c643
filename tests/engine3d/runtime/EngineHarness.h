#pragma once
// An engine started through the C interface with counting allocation hooks: every
// engine block is counted, so a test can prove that nothing leaked (also where no
// leak checker runs), and any one allocation can be made to fail.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine3d/runtime/CkvSystem.h"

namespace engine_harness {
inline int64_t g_allocations = 0;  // made since the counters were reset
inline int64_t g_failAt = -1;      // the allocation (counted from 0) that fails; -1 none
inline int64_t g_live = 0;         // blocks not yet freed
inline size_t g_largest = 0;       // the largest request

inline void* Allocate(size_t size) {
    const int64_t k = g_allocations++;
    if (k == g_failAt) return nullptr;
    if (size > g_largest) g_largest = size;
    void* p = std::malloc(size);
    if (p) ++g_live;
    return p;
}
inline void Free(void* block) {
    if (!block) return;
    --g_live;
    std::free(block);
}
inline void ResetCounters() {
    g_allocations = 0;
    g_failAt = -1;
    g_largest = 0;
}
}  // namespace engine_harness

// vlmNew and velmor_initialize with the counting hooks; the destructor releases
// the system object, which shuts the engine down.
class EngineHarness {
public:
    EngineHarness() {
        engine_harness::ResetCounters();
        engine_harness::g_live = 0;
        vlmNew(&m_system);
        m_initResult = velmor_initialize(m_system, &engine_harness::Allocate, &engine_harness::Free);
    }
    ~EngineHarness() {
        if (m_system) velmor_release(m_system);
    }
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

    SkvSystem* system() const { return m_system; }
    uint32_t initResult() const { return m_initResult; }
    // Releases the system object now (for tests that check the state after shutdown).
    void shutDown() {
        if (m_system) velmor_release(m_system);
        m_system = nullptr;
    }

private:
    SkvSystem* m_system = nullptr;
    uint32_t m_initResult = 0;
};
