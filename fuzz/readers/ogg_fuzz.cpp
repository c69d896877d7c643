// Ogg Vorbis sounds, decoded whole through Tremor as the sound source does it.
#include "platform/io/CArrayInputStream.h"
#include "platform/media/CMedia.h"
#include "support/FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp app;
    if (!app.ok())
        return 0;
    CArrayInputStream stream;
    stream.Open(data, static_cast<unsigned>(size));
    CMedia media;
    media.Load(stream, MIME_AUDIO_OGG);
    return 0;
}
