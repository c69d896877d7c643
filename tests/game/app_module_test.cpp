// The game's application through the module's entry points, with a pack made by
// mkpack's builder and a temporary data folder: the records read on the start
// event, the capped update, the volume keys, the sound switches at start and on a
// focus loss, the render suppression, a failed start and the usage counters the
// exit records in the statistics file.
#include "game/CGameApp.h"
#include "game/CGameData.h"
#include "game/CHighscoreMgr.h"
#include "game/COptionsMgr.h"
#include "game/CRootNode.h"
#include "game/CSaveGameMgr.h"
#include "game/animals/AnimalInstance.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/HKHelper.h"
#include "RecordFiles.h"

#include "graphics/device/CGraphics_HAL.h"
#include "net/NetStatistic.h"
#include "platform/android/kavjni.h"
#include "platform/android/kavjni_globals.h"
#include "platform/core/CApplet.h"
#include "platform/media/ICMediaPlayer.h"
#include "support/GlContext.h"
#include "support/HostDoubles.h"
#include "support/ModulePack.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace record_files;

std::string OptionsFile(uint8_t effects, uint8_t volume, uint8_t music, size_t size = 32) {
    std::string image(size, '\0');
    image[8] = static_cast<char>(effects);
    image[11] = static_cast<char>(volume);
    image[12] = 5;
    if (size > 21) image[21] = static_cast<char>(music);
    return Sealed(image);
}

// "|key~value~seconds" records, the keys and values in order.
std::vector<std::pair<std::string, std::string>> Records(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 1)) {
        const size_t tilde = text.find('~', at);
        const size_t next = text.find('~', tilde + 1);
        out.emplace_back(text.substr(at + 1, tilde - at - 1), text.substr(tilde + 1, next - tilde - 1));
    }
    return out;
}

class GameModule : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.ok());
        // Every level of the unlock graph needs points (a threshold of 0 is met
        // from the start).
        std::string thresholds;
        for (const char* location : {"AMERICAN_MIDWEST", "NORTHERN_EUROPE", "WESTERN_RUSSIA", "MEXICO"})
            for (const char* level : {"R", "S", "V", "M"})
                thresholds += std::string("POINTS_TO_UNLOCK_") + location + "_" + level + " = 5000\\n";
        const std::string packError =
            WriteModulePack(m_storage, "resource 0x03000308 CBinary str=\"" + thresholds + "\"\n");
        ASSERT_TRUE(packError.empty()) << packError;
        InstallHostDoubles();
        const std::string path = m_storage.path();
        JNILink_initStoreDirPath(path.c_str(), static_cast<int>(path.size()));
    }
    void TearDown() override {
        if (pApplet) JNILink_destroy();
    }

    // Starts the module and runs the first frame, which delivers the start event.
    void Start() {
        ASSERT_EQ(JNILink_init(480, 320, 2048, "en", "English", "device-1", "1", "2", "3", "4"), 0);
        ASSERT_EQ(JNILink_tickAndDraw(16), 0);
        ASSERT_NE(App(), nullptr);
    }
    static CGameApp* App() { return CGameApp::GetInstance(); }
    static ICMediaPlayer* Player() { return App()->m_pMediaPlayer; }
    static unsigned char Volume() { return COptionsMgr::GetInstance()->GetVolume(); }

    std::string File(const char* name) const { return TempDir::read(m_storage.file(name)); }
    bool Exists(const char* name) const {
        struct stat st;
        return stat(m_storage.file(name).c_str(), &st) == 0;
    }

    GlContext m_gl{480, 320};
    TempDir m_storage;
};

TEST_F(GameModule, WithoutRecordsTheStartWritesTheThreeDefaults) {
    Start();
    EXPECT_EQ(File("prefs_6.dat").size(), 32u);
    EXPECT_EQ(File("hs.dat"), Sealed(std::string(20, '\0')));
    EXPECT_EQ(File("savetv7k.dat"), Sealed(std::string(8, '\0')));
    EXPECT_TRUE(ChecksumHolds(File("prefs_6.dat")));
    EXPECT_FALSE(CSaveGameMgr::GetInstance()->IsDamaged());
    // The options reached the media player: sound on, the default volume.
    EXPECT_EQ(Player()->GetSoundEnabled(), 1);
    EXPECT_EQ(Player()->GetVolume(), 3);
    // The game context and its main configuration stand.
    ASSERT_NE(HKHelper::GetInstance(), nullptr);
    EXPECT_EQ(HKHelper::GetInstance()->GetMainConfig().GetIntegerValueByToken("POINTS_TO_UNLOCK_MEXICO_M"), 5000);
}

TEST_F(GameModule, DamagedShortAndOlderRecordsAtStart) {
    std::string flag = Sealed(std::string("\0\0\0\0\2\0\0\0", 8));
    flag[5] = 1;
    m_storage.write("savetv7k.dat", flag);
    m_storage.write("hs.dat", Sealed(std::string(20, '\x01')).substr(0, 19));
    m_storage.write("prefs.dat", OptionsFile(1, 7, 0, 20));
    Start();
    // The changed byte: damaged, reset and written anew.
    EXPECT_TRUE(CSaveGameMgr::GetInstance()->IsDamaged());
    EXPECT_EQ(File("savetv7k.dat"), Sealed(std::string(8, '\0')));
    // 19 bytes count as missing.
    EXPECT_FALSE(CHighscoreMgr::GetInstance()->IsDamaged());
    EXPECT_EQ(File("hs.dat"), Sealed(std::string(20, '\0')));
    // The 20-byte options are taken and not yet stored under the new name.
    EXPECT_EQ(Volume(), 7);
    EXPECT_EQ(Player()->GetVolume(), 7);
    EXPECT_FALSE(Exists("prefs_6.dat"));
}

TEST_F(GameModule, ALongFrameReachesTheRootAsThreeHundredMilliseconds) {
    Start();
    for (const auto& c : {std::make_pair(5000, 300), std::make_pair(300, 300), std::make_pair(40, 40)}) {
        ASSERT_EQ(JNILink_tickAndDraw(c.first), 0);
        EXPECT_EQ(App()->GetRootNode()->GetLastUpdateMs(), c.second) << c.first;
    }
}

TEST_F(GameModule, VolumeKeysStopAtTheLimits) {
    const struct {
        uint8_t volume;
        uint32_t key;
        uint8_t after;
    } cases[] = {{10, 17, 10}, {9, 17, 10}, {0, 18, 0}, {1, 18, 0}, {5, 16, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "volume " << int(c.volume) << " key " << c.key);
        m_storage.write("prefs_6.dat", OptionsFile(1, c.volume, 1));
        Start();
        // No host key is translated to these codes: the event goes in as the
        // applet hands it on.
        App()->OnSystemEvent(EVENT_KEY_PRESSED, c.key, 0);
        App()->OnSystemEvent(EVENT_KEY_RELEASED, c.key, 0);
        EXPECT_EQ(Volume(), c.after);
        EXPECT_EQ(Player()->GetVolume(), c.after);
        ASSERT_EQ(JNILink_destroy(), 0);
    }
    // While the lock is set the keys are ignored.
    m_storage.write("prefs_6.dat", OptionsFile(1, 4, 1));
    Start();
    CGameData::GetInstance()->m_volumeKeyLock = 1;
    App()->OnSystemEvent(EVENT_KEY_PRESSED, 17, 0);
    EXPECT_EQ(Volume(), 4);
}

TEST_F(GameModule, TheSwitchesDecideTheMediaPlayersSound) {
    const struct {
        uint8_t effects, music;
        unsigned char atStart, afterFocusLoss;
    } cases[] = {{0, 0, 0, 0}, {0, 1, 1, 1}, {1, 0, 1, 0}, {1, 1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "effects " << int(c.effects) << " music " << int(c.music));
        m_storage.write("prefs_6.dat", OptionsFile(c.effects, 3, c.music));
        Start();
        EXPECT_EQ(Player()->GetSoundEnabled(), c.atStart);
        // A focus loss turns the sound off only with the effects switch on.
        JNILink_systemEvent(1);
        ASSERT_EQ(JNILink_tickAndDraw(16), 0);
        EXPECT_EQ(Player()->GetSoundEnabled(), c.afterFocusLoss);
        JNILink_systemEvent(2);
        ASSERT_EQ(JNILink_tickAndDraw(16), 0);
        EXPECT_EQ(Player()->GetSoundEnabled(), c.atStart);
        ASSERT_EQ(JNILink_destroy(), 0);
    }
}

TEST_F(GameModule, RenderSuppressionHoldsTheRenderUntilTheSurfaceChanges) {
    Start();
    CGameData::GetInstance()->m_renderSuppression = 1;
    const int updates = App()->GetUpdateCount();
    const int renders = App()->GetRenderCount();
    ASSERT_EQ(JNILink_tickAndDraw(16), 0);
    ASSERT_EQ(JNILink_tickAndDraw(16), 0);
    EXPECT_EQ(App()->GetUpdateCount(), updates + 2);
    EXPECT_EQ(App()->GetRenderCount(), renders);
    App()->OnSystemEvent(EVENT_RENDER_SURFACE_CHANGED, 0, 0);
    EXPECT_EQ(CGameData::GetInstance()->m_renderSuppression, 0);
    ASSERT_EQ(JNILink_tickAndDraw(16), 0);
    EXPECT_EQ(App()->GetRenderCount(), renders + 1);
}

TEST(GameEvents, FiftyTwoDistinctIdsAndAZeroAtTheEnd) {
    std::set<uint32_t> ids;
    for (int i = 0; i < CGameApp::kInterestingEventCount; ++i) {
        EXPECT_NE(CGameApp::CGameApp_InterestingEvents[i], 0u) << i;
        ids.insert(CGameApp::CGameApp_InterestingEvents[i]);
    }
    EXPECT_EQ(ids.size(), 52u);
    EXPECT_EQ(CGameApp::CGameApp_InterestingEvents[CGameApp::kInterestingEventCount], 0u);
}

TEST_F(GameModule, AFailedStartLeavesNothingBehind) {
    TempDir empty;
    JNILink_initStoreDirPath(empty.path().c_str(), static_cast<int>(empty.path().size()));
    ASSERT_NE(JNILink_init(480, 320, 2048, "en", "English", "device-1", "1", "2", "3", "4"), 0);
    ASSERT_NE(App(), nullptr);
    EXPECT_EQ(App()->m_pSingletonTable, nullptr);
    EXPECT_EQ(App()->m_pRegistry, nullptr);
    EXPECT_EQ(App()->m_pResourceManager, nullptr);
    EXPECT_EQ(HKHelper::GetInstance(), nullptr);
    EXPECT_EQ(JNILink_destroy(), 0);
}

TEST_F(GameModule, TheExitRecordsTheUsageCountersInTableOrder) {
    Start();
    CRK_PlayerData* player = GetPlayerData();
    ASSERT_NE(player, nullptr);
    // Trophies in the moose and the turkey slot: one killed by a body shot, one by
    // a vital shot.
    MooseInstance moose(2, 7);
    moose.Shot(100, false);
    TurkeyInstance turkey(1, 8);
    turkey.Shot(100, true);
    Vector<AnimalInstance*> day;
    day.addElement(&moose);
    day.addElement(&turkey);
    player->UpdateTrophys(day);
    int mooseScore = 0, turkeyScore = 0;
    ASSERT_TRUE(player->GetTrophyScore(1, mooseScore));
    ASSERT_TRUE(player->GetTrophyScore(6, turkeyScore));
    // Tracking bought up to level 4 (15 skill points), 3 skill points left.
    player->AddEarnedPoints(15 * 10000 + 35000);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(player->BuySkillLevel(CRK_PlayerData::SKILL_TRACKING));
    // Northern Europe S opens Western Russia R; its R and S open its S and V, and
    // its S Mexico R.
    CRK_UnlocksMgr& unlocks = player->GetUnlockMgr();
    for (const auto& level : {std::make_pair(1, 1), std::make_pair(2, 0), std::make_pair(2, 1)})
        unlocks.AddPoints(1000000, level.first, level.second);
    for (int i = 0; i < 42; ++i) player->IncWeaponCounter(3);
    for (int i = 0; i < 6; ++i) player->IncUsageCounter(CRK_PlayerData::COUNTER_TRIPS_FAILED);
    COptionsMgr::GetInstance()->SetFireButtonMode(1);
    ASSERT_EQ(JNILink_destroy(), 0);

    std::vector<std::pair<std::string, std::string>> expected = {{"tv7k.trophyMoose", std::to_string(mooseScore)},
                                                                  {"tv7k.trophyTurkey", std::to_string(turkeyScore)}};
    const std::vector<std::string> values = {"0", "0", "0", "4",  "3", "1", "0", "3", "1", "0",
                                             "0", "0", "42", "0", "0", "0", "0", "0", "0", "0",
                                             "0", "0", "0",  "0", "0", "6", "1", "1"};
    for (int i = 0; i < CGameApp::kUsageKeyCount; ++i) expected.emplace_back(CGameApp::kUsageKeys[i], values[i]);
    std::vector<std::pair<std::string, std::string>> recorded = Records(File(STATISTICS_FILENAME));
    // Without a statistics service the start's records wait in the file first.
    while (!recorded.empty() && recorded.front().first.compare(0, 5, "tv7k.") != 0) recorded.erase(recorded.begin());
    // The run's own seconds follow.
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.back().first, "ssecs");
    recorded.pop_back();
    EXPECT_EQ(recorded, expected);
}

}  // namespace
