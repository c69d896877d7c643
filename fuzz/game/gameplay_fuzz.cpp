// The input's bytes as one of the game-play files (its last byte picks which:
// the current one, version 13's or version 11's) in a data folder of its own. The
// manager loads it and saves the current file, and that file must load as the
// profile that saved it: whatever the input, the save is well formed.
#include "game/data/GamePlayManager.h"
#include "platform/android/CFileMgr_Android.h"
#include "platform/resource/DataOutputStream.h"
#include "support/FuzzApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

const char* const kFiles[] = {"gpm_data_4.bin", "gpm_data_3.bin", "gpm_data.bin", "temp.dat"};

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

std::string Get(const std::string& name)
{
    std::ifstream in(g_folder + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Serialized(GamePlayManager& manager)
{
    DataOutputStream out;
    manager.Serialize(out);
    return std::string(reinterpret_cast<const char*>(out.GetData().data()), static_cast<size_t>(out.GetData().size()));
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
    char pattern[] = "/tmp/fuzz-gameplay-XXXXXX";
    if (!mkdtemp(pattern))
        return 0;
    g_folder = pattern;
    std::strncpy(CFileMgr_Android::sm_wcsResPath, g_folder.c_str(), CFileMgr_Android::kPathSize - 1);
    {
        FuzzApp app;
        if (app.ok()) {
            FuzzTail tail(data, size);
            Put(kFiles[tail.Take() % 3], tail.data(), tail.size());
            GamePlayManager manager;
            manager.Load();
            if (manager.Save() != 1)
                std::abort();
            const std::string saved = Get(kFiles[0]);
            GamePlayManager again;
            again.Load();
            if (Serialized(again) != saved)
                std::abort();
        }
    }
    Empty();
    return 0;
}
