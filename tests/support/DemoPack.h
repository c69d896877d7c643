#pragma once
// The game's pack (built from content/ by our tools) opened for one test.
#include "support/OpenPack.h"

#include <cstdint>

class DemoPack : public OpenPack {
public:
    // Resource ids of the game's pack.
    static constexpr uint32_t kTestPicture = 1200;

    DemoPack() : OpenPack(DEMO_PACK_PATH) {}
};
