// A tuning file's bytes, then look-ups of the names it holds and of others.
#include "game/data/ConfigReader.h"
#include "support/FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp app;
    if (!app.ok() || size > 0x7FFFFFFF)
        return 0;
    const ConfigReader reader(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (int i = 0; i < reader.GetCount(); ++i)
        reader.GetIntegerValueByToken(reader.GetUnit(i)->name);
    reader.GetStringValueByToken("DEERS_COUNT");
    reader.GetIntegerValueByToken("");
    return 0;
}
