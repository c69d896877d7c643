// The scene-file reader and the object records on arbitrary bytes. The last byte
// of an input picks the extension flag (bit 0) and the chunk size the file is fed
// in (the other bits); the engine is started and shut down for each input, so a
// leak of any object or block is the input's fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "M3GFuzzObjects.h"
#include "support/FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzTail tail(data, size);
    const uint8_t option = tail.Take();
    const bool extensions = (option & 1) != 0;
    const size_t chunk = 1 + static_cast<size_t>(option >> 1) * 8;
    const mkm3g::Bytes file(data, data + tail.size());
    {
        EngineHarness engine;
        if (engine.initResult() != 0) std::abort();
        RegisterFuzzObjects();
        Load(file, {chunk}, extensions);
        if (StandIn::live != 0) std::abort();
    }
    // Every engine block went back through the free hook.
    if (engine_harness::g_live != 0) std::abort();
    return 0;
}
