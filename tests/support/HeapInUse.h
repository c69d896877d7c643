#pragma once
// Bytes the process holds on its heap right now, for tests that show a reader's
// memory staying bounded: the sanitizer's own count under AddressSanitizer
// (glibc's counters see nothing there), else glibc's.
#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define GAME_TEST_ASAN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_TEST_ASAN_HEAP 1
#endif
#endif

#ifdef GAME_TEST_ASAN_HEAP
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

inline size_t HeapInUse() {
#ifdef GAME_TEST_ASAN_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}
