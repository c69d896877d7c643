#pragma once
// Makes np_malloc fail on purpose. A test program that includes this (in one of its
// sources) links with -Wl,--wrap=np_malloc, so every allocation of the module goes
// through the wrapper below.

namespace refuse_allocations {
// Allocations still granted before every further one fails; -1 grants all.
inline int g_grantsLeft = -1;
}  // namespace refuse_allocations

extern "C" void* __real_np_malloc(int size);
extern "C" void* __wrap_np_malloc(int size) {
    int& grantsLeft = refuse_allocations::g_grantsLeft;
    if (grantsLeft == 0) return nullptr;
    if (grantsLeft > 0) --grantsLeft;
    return __real_np_malloc(size);
}

// Refuses every allocation while it lives (after the first `grants`).
struct RefuseAllocations {
    explicit RefuseAllocations(int grants = 0) { refuse_allocations::g_grantsLeft = grants; }
    ~RefuseAllocations() { refuse_allocations::g_grantsLeft = -1; }
};
