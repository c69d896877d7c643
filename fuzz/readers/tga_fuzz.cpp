// TGA images through both classes that read them, and the texture's raw form.
#include "graphics/render2d/CTexture.h"
#include "platform/io/CArrayInputStream.h"
#include "support/FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp app;
    if (!app.ok())
        return 0;
    for (int form = 0; form < 3; ++form) {
        CArrayInputStream stream;
        stream.Open(data, static_cast<unsigned>(size));
        if (form == 2) {
            CTarga targa;
            if (targa.Load(stream, CTexture::kMimeTGA))
                targa.ToR5G6B5();
            continue;
        }
        CTexture texture;
        if (texture.Load(stream, form == 0 ? CTexture::kMimeTGA : 0)) {
            // The conversions walk the pixels the description promises.
            texture.ToBGR();
            texture.ToA4R4G4B4();
        }
    }
    return 0;
}
