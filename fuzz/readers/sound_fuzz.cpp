// The sound sources that take PCM forms: WAV, IMA ADPCM and raw PCM, chosen by
// the input's last byte (the rest is the sound).
#include "platform/io/CArrayInputStream.h"
#include "platform/media/CMedia.h"
#include "support/FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp app;
    if (!app.ok())
        return 0;
    FuzzTail tail(data, size);
    static const unsigned kKeys[3] = {MIME_AUDIO_WAV, MIME_AUDIO_IMA, MIME_AUDIO_BASIC};
    const unsigned key = kKeys[tail.Take() % 3];
    CArrayInputStream stream;
    stream.Open(tail.data(), static_cast<unsigned>(tail.size()));
    CMedia media;
    media.Load(stream, key);
    return 0;
}
