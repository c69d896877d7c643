// Preloaded into game-host by the scripted hunt's test: the wall clock stands
// still at FIXED_CLOCK_SECONDS (default 1767225600), so that the module's random
// numbers, seeded from it, repeat from run to run. Every other clock runs on.
#include <dlfcn.h>
#include <time.h>

#include <cstdlib>

extern "C" int clock_gettime(clockid_t id, struct timespec* out) {
    if (id == CLOCK_REALTIME && out) {
        const char* fixed = std::getenv("FIXED_CLOCK_SECONDS");
        out->tv_sec = fixed ? static_cast<time_t>(std::strtoll(fixed, nullptr, 10)) : 1767225600;
        out->tv_nsec = 0;
        return 0;
    }
    typedef int (*ClockFn)(clockid_t, struct timespec*);
    static ClockFn next = reinterpret_cast<ClockFn>(dlsym(RTLD_NEXT, "clock_gettime"));
    return next ? next(id, out) : -1;
}
