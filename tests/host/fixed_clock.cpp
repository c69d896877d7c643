// Preloaded into game-host by the played-game tests: the module seeds its random
// generator from the wall clock, so two runs of one script would meet different
// animals, weather and groups. Calls made from libgame.so see a wall clock held
// still at FIXED_CLOCK_SECONDS (default 1767225600); every other caller (the
// host, the GL driver) and every other clock are left alone.
#include <dlfcn.h>
#include <time.h>

#include <cstdlib>
#include <cstring>

namespace {

using ClockGettime = int (*)(clockid_t, timespec*);

bool FromModule(const void* caller) {
    Dl_info info;
    return dladdr(caller, &info) != 0 && info.dli_fname && std::strstr(info.dli_fname, "libgame") != nullptr;
}

}  // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* now) {
    static ClockGettime real = reinterpret_cast<ClockGettime>(dlsym(RTLD_NEXT, "clock_gettime"));
    if (clock == CLOCK_REALTIME && now && FromModule(__builtin_return_address(0))) {
        const char* fixed = std::getenv("FIXED_CLOCK_SECONDS");
        now->tv_sec = fixed ? static_cast<time_t>(std::strtoll(fixed, nullptr, 10)) : 1767225600;
        now->tv_nsec = 0;
        return 0;
    }
    return real ? real(clock, now) : -1;
}
