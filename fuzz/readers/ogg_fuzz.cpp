// Ogg Vorbis sounds, decoded whole through Tremor as the sound source does it.
#include "platform/io/CArrayInputStream.h"
#include "platform/media/CMedia.h"
#include "support/FuzzApp.h"

// Tremor allocates what the Vorbis headers ask for (tens of MB for a mutated
// setup header) and frees it again. In ASan's default quarantine of 256 MB such
// blocks, freed but held back, keep the process past the 512 MB RSS limit
// although nothing stays allocated: a smaller quarantine keeps the limit a test
// of what an input holds. ASAN_OPTIONS still overrides it.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

// Tremor itself loses 4 bytes when ov_open_callbacks fails with OV_EREAD on some
// damaged streams (the handle comes back cleared, so ov_clear cannot free them):
// a leak of the system library that the module cannot mend, not one of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvorbisidec.so\n";
}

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
