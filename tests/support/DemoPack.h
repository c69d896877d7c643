#pragma once
// The demo pack (built from content/ by our tools) opened for one test.
#include "support/OpenPack.h"

#include <cstdint>

class DemoPack : public OpenPack {
public:
    // Resource ids of the demo pack.
    static constexpr uint32_t kTestPicture = 1200;

    DemoPack() : OpenPack(DEMO_PACK_PATH) {}
};
