// The game context the engine wrapper makes and takes down: the hunt's context
// object, built in a block of the module allocator and initialised at once.
#include <new>

#include "engine3d/host/CVelmor.h"
#include "game/data/HKHelper.h"
#include "platform/core/np_memory.h"

void* CVelmorGameContext::Create() {
    void* block = np_malloc(static_cast<int>(sizeof(HKHelper)));
    if (!block) return nullptr;
    HKHelper* helper = new (block) HKHelper();
    helper->init();
    return helper;
}

void CVelmorGameContext::Destroy(void* context) {
    if (!context) return;
    static_cast<HKHelper*>(context)->~HKHelper();
    np_free(context);
}
