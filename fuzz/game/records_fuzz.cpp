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

const std::string& Folder();

void RemoveFolder() { rmdir(Folder().c_str()); }

// One folder for the whole run, emptied after each input and removed at exit.
const std::string& Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/fuzz-records-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made)
            std::atexit(RemoveFolder);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}

void Put(const std::string& name, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen((Folder() + "/" + name).c_str(), "wb");
    if (!f)
        return;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

void Empty()
{
    for (const char* name : kFiles)
        std::remove((Folder() + "/" + name).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::strncpy(CFileMgr_Android::sm_wcsResPath, Folder().c_str(), CFileMgr_Android::kPathSize - 1);
    FuzzApp app;
    if (!app.ok())
        return 0;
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
