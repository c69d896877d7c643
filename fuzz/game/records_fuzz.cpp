// One of the game's record files with the input's bytes, in a data folder of its
// own, then the record's Read (which resets and rewrites what it refuses) and a
// Write. The options target takes which of its three files to write from the
// input's last byte.
#include "game/CHighscoreMgr.h"
#include "game/COptionsMgr.h"
#include "game/CSaveGameMgr.h"
#include "platform/android/CFileMgr_Android.h"
#include "support/FuzzApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const char* const kFiles[] = {"prefs_6.dat", "prefs_3.dat", "prefs.dat", "hs.dat", "savetv7k.dat", "temp.dat"};

// A folder of its own for each input, removed after it.
std::string g_folder;

void Put(const std::string& name, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen((g_folder + "/" + name).c_str(), "wb");
    if (!f)
        return;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void Empty()
{
    for (const char* name : kFiles)
        std::remove((g_folder + "/" + name).c_str());
    rmdir(g_folder.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char pattern[] = "/tmp/fuzz-records-XXXXXX";
    if (!mkdtemp(pattern))
        return 0;
    g_folder = pattern;
    std::strncpy(CFileMgr_Android::sm_wcsResPath, g_folder.c_str(), CFileMgr_Android::kPathSize - 1);
    FuzzApp app;
    if (!app.ok()) {
        Empty();
        return 0;
    }
#if defined(FUZZ_RECORD_OPTIONS)
    FuzzTail tail(data, size);
    Put(kFiles[tail.Take() % 3], tail.data(), tail.size());
    COptionsMgr* record = COptionsMgr::GetInstance();
#elif defined(FUZZ_RECORD_HIGHSCORE)
    Put(CHighscoreMgr::kFileName, data, size);
    CHighscoreMgr* record = CHighscoreMgr::GetInstance();
#else
    Put(CSaveGameMgr::kFileName, data, size);
    CSaveGameMgr* record = CSaveGameMgr::GetInstance();
#endif
    if (record) {
        record->Read();
        record->IsDamaged();
        record->Write();
        // What was written reads back as valid.
        if (record->Read() != 1)
            std::abort();
    }
    Empty();
    return 0;
}
