// BMP decoding: into pixel buffers, and the DIB reader of its own.
#include "graphics/pixels/CDIB.h"
#include "readers/ImageDecode.h"
#include "support/FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp app;
    if (!app.ok())
        return 0;
    FuzzDecodeImage(data, size, CRenderSurfaceBuffer::MimeBMP);
    CArrayInputStream stream;
    stream.Open(data, static_cast<unsigned>(size));
    CDIB dib;
    dib.Load(stream, CRenderSurfaceBuffer::MimeBMP);
    return 0;
}
