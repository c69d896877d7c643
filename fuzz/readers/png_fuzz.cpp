// PNG decoding into pixel buffers.
#include "readers/ImageDecode.h"
#include "support/FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp app;
    if (app.ok())
        FuzzDecodeImage(data, size, CRenderSurfaceBuffer::MimePNG);
    return 0;
}
