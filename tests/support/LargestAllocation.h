#pragma once
// Records the largest block the module asks np_malloc for, so that a test can
// show a damaged input failing without a large allocation. A test program that
// includes this (in one of its sources) links with -Wl,--wrap=np_malloc; it
// cannot also include RefuseAllocations.h.
#include <cstdint>

namespace largest_allocation {
inline int64_t g_largest = 0;
}  // namespace largest_allocation

extern "C" void* __real_np_malloc(int size);
extern "C" void* __wrap_np_malloc(int size) {
    if (size > largest_allocation::g_largest) largest_allocation::g_largest = size;
    return __real_np_malloc(size);
}

// The largest allocation since it was made (or since the last Reset).
struct LargestAllocation {
    LargestAllocation() { Reset(); }
    void Reset() { largest_allocation::g_largest = 0; }
    int64_t Bytes() const { return largest_allocation::g_largest; }
};
