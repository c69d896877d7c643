// Application properties ("properties.dat" lines), then look-ups in the table.
#include "platform/io/CArrayInputStream.h"
#include "platform/resource/CAppProperties.h"
#include "support/FuzzApp.h"

// Loads the input as a property table, then looks up two long names, a one-letter name and the
// empty name, whether or not the load succeeded, and drops the results.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp app;
    if (!app.ok())
        return 0;
    CArrayInputStream stream;
    stream.Open(data, static_cast<unsigned>(size));
    CProperties properties;
    properties.Load(stream);
    properties.GetStr("Kav-Test-Localisation");
    properties.GetStr("Kav-Softkey-Reverse");
    properties.GetStr("a");
    properties.GetStr("");
    return 0;
}
