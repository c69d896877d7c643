// The archive container on arbitrary bytes: the input is written as an archive
// file in the target's folder, opened, enumerated, every member read to its end,
// and the first member loaded through the Loader's archive names.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "LoaderFuzz.h"
#include "engine3d/host/kvstdlib.h"
#include "engine3d/loader/CkvArchive.h"
#include "engine3d/loader/CkvLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    loader_fuzz::Engine engine;
    const std::string path = loader_fuzz::Folder() + "/a.vla";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    SkvHandle* archive = nullptr;
    if (velmor_createObject(100, &archive) != 0) std::abort();
    std::string first;
    if (archive_openArchive(archive, "a.vla") == 0) {
        archive_enumInit(archive);
        int32_t memberSize = 0;
        char* name = nullptr;
        for (int k = 0; archive_enumNext(archive, &memberSize, &name) == 1 && k < 64; ++k) {
            if (!name) continue;
            if (first.empty()) first = name;
            SkvHandle* member = nullptr;
            if (archive_openArchiveMember(archive, name, nullptr, &member) == 0 && member) {
                uint8_t buffer[4096];
                while (archivemember_read(member, buffer, sizeof buffer) > 0) {
                }
                velmorhandle_Release(member);
            }
            vlmSystemFree(name);
        }
    }
    velmorhandle_Release(archive);
    if (!first.empty()) {
        SkvHandle* loader = nullptr;
        if (velmor_createObject(14, &loader) != 0) std::abort();
        loader_loadNamed(loader, ("vlmarc:a.vla!" + first).c_str(), 0);
        velmorhandle_Release(loader);
    }
    return 0;
}
