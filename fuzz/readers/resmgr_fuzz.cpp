// The resource manager over a pack: its metadata (aliases, locales, aggregates),
// then every directory id created as each kind of resource and the first members
// of every aggregate and of the current locale's.
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"
#include "readers/PackInput.h"
#include "support/FuzzApp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzApp app;
    PackInput pack(data, size);
    if (!app.ok() || !pack.ok())
        return 0;
    CBigFileReader reader;
    if (!reader.Open(pack.path()))
        return 0;
    CResourceManager_v1 manager;
    if (manager.Init(reader, CResourceManager::DefaultTableSize, CResourceManager::DefaultNumOfElementsInInitialAlloc,
                     1)) {
        static const uint32_t kKinds[] = {0x01000000u, 0x03000000u, 0x05000000u, 0x06000000u, 0x09000000u};
        for (uint32_t id : pack.ids())
            for (uint32_t kind : kKinds) {
                CResource* r = nullptr;
                manager.CreateResource(kind | id, &r);
            }
        for (unsigned locale = 0; locale < 3; ++locale) {
            manager.SetLocale(locale);
            for (uint32_t member = 0; member < 8; ++member) {
                CResource* r = nullptr;
                manager.CreateResource(0x21FF0000u | member, &r);
            }
        }
        for (uint32_t id : pack.ids())
            for (uint32_t member = 0; member < 4 && id < 0xFF; ++member) {
                CResource* r = nullptr;
                manager.CreateResource(0x23000000u | (id << 16) | member, &r);
            }
        manager.DestroyResources();
    }
    manager.Destroy();
    reader.Close();
    return 0;
}
