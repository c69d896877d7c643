#pragma once
// The hunt's game-context singleton, reduced to what the screens read of it: the
// screen size. The 3D engine's wrapper creates it (allocated by the caller,
// constructed, then init) and destroys it; until the hunt exists nothing else is
// kept here.
#include "platform/core/CSingleton.h"

class HKHelper : public CSingleton {
public:
    static constexpr uint32_t kSingletonKey = CStringToKey("HKHelper", 0);

    HKHelper() : CSingleton(kSingletonKey) {}
    ~HKHelper() override {}

    // Takes the screen size from the applet's logical screen.
    void init();

    // The singleton, or null while the engine wrapper has not made it.
    static HKHelper* GetInstance();

    int m_screenWidth = 0;
    int m_screenHeight = 0;
};
