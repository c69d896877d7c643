// PNG decoding into pixel buffers.
#include "readers/ImageDecode.h"
#include "support/FuzzApp.h"

// A header with valid CRCs may declare an image of up to the decoder's 64 MB
// limit, which is allocated and cleared before the short data fails. In ASan's
// default quarantine of 256 MB a few such blocks, freed but held back, bring the
// process near the 512 MB RSS limit although nothing stays allocated: a smaller
// quarantine keeps the limit a test of what an input holds. ASAN_OPTIONS still
// overrides it.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp app;
    if (app.ok())
        FuzzDecodeImage(data, size, CRenderSurfaceBuffer::MimePNG);
    return 0;
}
