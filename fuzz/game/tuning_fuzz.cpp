// The input's bytes as a tuning file in a pack written by mkpack's builder, read
// by the code that owns that kind of file (its last byte picks which): a weapon's
// tuning (0-9, by type) fired and reloaded for a while, the main configuration
// (10) building the unlock graph and the difficulty multipliers, a spawn file
// (11) making a hunting day's animals, a behaviour script (12) read for each
// escape routine.
#include "game/animals/AnimalBPProps.h"
#include "game/data/CRK_UnlocksMgr.h"
#include "game/data/ConfigReader.h"
#include "game/data/GamePlayManager.h"
#include "game/hunt/Weapon.h"
#include "platform/android/CFileMgr_Android.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CResourceManager.h"
#include "support/FuzzApp.h"
#include "tools/mkpack/PackBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// IdOf files the input under this id and Exercise opens AnimalBPProps with the same one, so a
// change here keeps the script that is read and the input the same thing.
const int kScriptId = 0x03005400;
// Numbers 0 to 9 are left to the weapon types, and KINDS is the modulus that folds the input's
// last byte into a kind: byte 25 gives 25 % 13 = 12, a script.
enum { MAIN_CONFIG = 10, SPAWN_FILE = 11, SCRIPT = 12, KINDS = 13 };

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
    // rmdir removes only an empty folder, so a file left under a name missing from this list would
    // keep the folder in /tmp. Names that a run never created just fail to be removed.
    for (const char* name : {"tuning.txt", "tv7k.big", "gpm_data_4.bin", "temp.dat"})
        std::remove((g_folder + "/" + name).c_str());
    rmdir(g_folder.c_str());
}

int IdOf(int kind)
{
    if (kind < Weapon::WEAPON_TYPE_COUNT)
        return Weapon::WEAPON_TYPE_2_CFG_RES_ID[kind];
    if (kind == MAIN_CONFIG)
        return ConfigReader::kMainConfigResourceId;
    if (kind == SPAWN_FILE)
        return GamePlayManager::GetLocationDescriptionResourceID(GamePlayTypes::DIFF_LEVEL_R,
                                                                 GamePlayTypes::LOCATION_AMERICAN_MIDWEST);
    return kScriptId;
}

// Results are dropped, since the aim is only to run the code that parses the file. The resource
// manager must already be installed in the application.
void Exercise(int kind)
{
    if (kind < Weapon::WEAPON_TYPE_COUNT) {
        Weapon weapon(static_cast<Weapon::weapon_type_t>(kind));
        for (int step = 0; step < 64; ++step) {
            weapon.MakeShot();
            // The time steps run 0, 37, 74 up to 296, then wrap to 33 at step 9, so each shot is
            // followed by a different step from 0 to 299.
            weapon.Update(step * 37 % 300);
        }
        weapon.IsReloading();
    } else if (kind == MAIN_CONFIG) {
        CRK_UnlocksMgr unlocks;
        for (int location = 0; location < 4; ++location)
            for (int difficulty = 0; difficulty < 4; ++difficulty) {
                unlocks.IsLocationUnlocked(location, difficulty);
                unlocks.AddPoints(difficulty * 1000, location, difficulty);
            }
        unlocks.UnlockAll();
        GamePlayManager manager;
        manager.Load();
    } else if (kind == SPAWN_FILE) {
        GamePlayManager manager;
        // Location and difficulty must match those in IdOf, or the spawn file asked for here is
        // not the one holding the input.
        manager.StartGame(GamePlayTypes::GAME_TYPE_HUNTING_TRIP, GamePlayTypes::LOCATION_AMERICAN_MIDWEST,
                          GamePlayTypes::DIFF_LEVEL_R);
        manager.GetGDScores();
    } else {
        AnimalBPProps script(kScriptId);
        // The bound is fixed and does not come from the script, so routine numbers are tried
        // whatever count the file gives.
        for (int routine = 0; routine < 10; ++routine) {
            script.SetEscapeRoutine(routine);
            script.GetDummyName();
            script.GetDummyAnimName();
        }
        script.GetMinIdleTimeMS();
        script.GetMaxAlertTimeMS();
        script.GetEscapeRoutinesCount();
        script.GetHitedDummyName();
        script.GetHitedDummyAnimName();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char pattern[] = "/tmp/fuzz-tuning-XXXXXX";
    if (!mkdtemp(pattern))
        return 0;
    g_folder = pattern;
    std::strncpy(CFileMgr_Android::sm_wcsResPath, g_folder.c_str(), CFileMgr_Android::kPathSize - 1);
    {
        // The inner block destroys the application before Empty removes its folder.
        FuzzApp app;
        FuzzTail tail(data, size);
        const int kind = tail.Take() % KINDS;
        Put("tuning.txt", tail.data(), tail.size());
        char line[96];
        std::snprintf(line, sizeof line, "resource 0x%08X CBinary file=tuning.txt\n", static_cast<unsigned>(IdOf(kind)));
        mkpack::BuildResult pack;
        // The tests run in order: the pack is built only from a non-empty tuning file, and written
        // only once built.
        if (app.ok() && tail.size() > 0 && mkpack::BuildPack(line, g_folder, pack) &&
            mkpack::WriteWholeFile(g_folder + "/tv7k.big", pack.pack)) {
            CBigFileReader reader;
            CResourceManager_v1 resources;
            if (reader.Open((g_folder + "/tv7k.big").c_str()) == 1 && resources.Init(reader, 500, 33, 1) == 1) {
                CApplet::m_pApp->m_pResourceManager = &resources;
                Exercise(kind);
                // The manager lives on this stack frame, so the application must drop its pointer
                // before the block ends. The reader it was initialised with is closed last.
                CApplet::m_pApp->m_pResourceManager = nullptr;
                resources.Destroy();
            }
            reader.Close();
        }
    }
    Empty();
    return 0;
}
