// The Loader on arbitrary bytes: scene files (with images, palettes, external
// references into the target's folder) or PNG data, loaded whole or with a step
// budget picked by the input's last byte. The PNG target uses the same body; its
// seeds are PNG files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "LoaderFuzz.h"
#include "engine3d/loader/CkvLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzTail tail(data, size);
    const uint8_t option = tail.Take();
    const int32_t budget = option & 7;
    loader_fuzz::Engine engine;
    SkvHandle* loader = nullptr;
    if (velmor_createObject(14, &loader) != 0) std::abort();
    const int32_t length = static_cast<int32_t>(tail.size());
    // A budgeted load goes on while it answers without error and still loads.
    uint32_t result = loader_loadBuffer(loader, length, data, budget);
    for (int calls = 0; result == 0 && loader_getLoaderState(loader) == 1 && calls < 100000; ++calls)
        result = loader_loadBuffer(loader, length, data, budget);
    // What a log would say about a failed load, from whatever state it stopped in.
    char why[256];
    kvLoaderDescribeFailure(loader, why, sizeof why);
    if (std::memchr(why, 0, sizeof why) == nullptr) std::abort();
    const int32_t roots = loader_getRootCount(loader, nullptr);
    for (int32_t i = 0; i < roots; ++i) {
        SkvHandle* root = nullptr;
        if (loader_getRoot(loader, i, &root) == 0 && root) velmorhandle_Release(root);
    }
    velmorhandle_Release(loader);
    return 0;
}
