// The menu shell on the game's pack, through the module's entry points only
// (frames, taps and Android key codes) after the intro was tapped through: every
// screen the main menu leads to is reached with keys and taps and left with the
// back key as the shell's transitions say, the questions answer, the feedback
// page is opened only for a web address, and a focus loss in the shell writes no
// game-play file while one in the game scene does.
#include "../game/data/GameplayBytes.h"
#include "game/CGameApp.h"
#include "game/COptionsMgr.h"
#include "game/CRK_SoundManager.h"
#include "game/CRootNode.h"
#include "game/CSaveGameMgr.h"
#include "game/CShellScene.h"
#include "game/animals/AnimalInstance.h"
#include "game/data/CRK_AnimalsData.h"
#include "game/data/CRK_GameData.h"
#include "game/data/CRK_PlayerData.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/frontend/CRK_ButtonWidget.h"
#include "game/frontend/CRK_MainMenuScreen.h"
#include "game/frontend/CRK_ProgressionScreens.h"
#include "game/hunt/CRK_ReplayScreen.h"

#include "platform/android/kavjni.h"
#include "platform/core/CApplet.h"
#include "platform/resource/JDataInputStream.h"
#include "support/GlContext.h"
#include "support/HostDoubles.h"
#include "support/TempDir.h"
#include "tools/mkpack/PackBuilder.h"
#include "ui/CNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What the module asked the host to open, and whether it asked for more games.
std::vector<std::string> g_requests;
int g_moreGames = 0;
void OnRequest(const char* text, int length) { g_requests.emplace_back(text, static_cast<size_t>(length)); }
void OnMoreGames() { ++g_moreGames; }

constexpr int kStepMs = 33;
// Android key codes.
constexpr int kUp = 19, kDown = 20, kCentre = 23, kBack = 4;

using S = CShellScene;

// One input of a walk: a key, a tap at a logical point (the screen is 480 x 320,
// physical as logical), or a focus move to the nth interactable widget (downs).
struct Step {
    enum Kind { KEY, TAP, NTH } kind;
    int a = 0, b = 0;
};
Step Key(int code) { return {Step::KEY, code}; }
Step Tap(int x, int y) { return {Step::TAP, x, y}; }
// The nth item of a menu whose first item has the focus, chosen.
std::vector<Step> Item(int n) {
    std::vector<Step> steps(static_cast<size_t>(n), Key(kDown));
    steps.push_back(Key(kCentre));
    return steps;
}
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The centres of the main menu's two touch icons.
const std::vector<Step> kOptionsIcon = {Tap(404, 288)};
const std::vector<Step> kHelpIcon = {Tap(443, 288)};
// The main menu's items with the pack's one locale: quick hunt, hunting trip,
// hunter profile, more games.
const std::vector<Step> kQuickHunt = Item(0), kTrip = Item(1), kProfile = Item(2), kMoreGames = Item(3);

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_gl.ok());
        g_requests.clear();
        g_moreGames = 0;
        ASSERT_EQ(symlink(DEMO_PACK_PATH, m_storage.file("tv7k.big").c_str()), 0);
    }
    // The game's pack made again from its manifest with a second locale (the
    // English texts under another name), in place of the built one.
    void UseTwoLocales() {
        std::string manifest = TempDir::read(CONTENT_DIR "/pack.txt");
        const std::string english = "locale en English 0x0001\n";
        const size_t at = manifest.find(english);
        ASSERT_NE(at, std::string::npos);
        manifest.insert(at + english.size(), "locale xx Other 0x0001\n");
        mkpack::BuildResult pack;
        ASSERT_TRUE(mkpack::BuildPack(manifest, CONTENT_DIR, pack)) << pack.error;
        unlink(m_storage.file("tv7k.big").c_str());
        ASSERT_TRUE(mkpack::WriteWholeFile(m_storage.file("tv7k.big"), pack.pack));
    }
    void TearDown() override {
        if (CApplet::m_pThis) JNILink_destroy();
    }

    // Starts the module and taps through the logo, the splash and the loading
    // screen's wait into the main menu.
    void Start(const std::string& properties = "") {
        if (!properties.empty()) m_storage.write("properties.dat", properties);
        InstallHostDoubles(hostdoubles::OnVoid, OnRequest);
        using namespace hostdoubles;
        JNILink_initCallbacks(OnVibration, OnInitAudio, OnWriteAudio, OnSoundEvent, OnVoid, OnVoid, OnIntEvent,
                              OnMoreGames, OnVoid, OnRequest, OnMovieEvent, OnIntEvent, OnVoid, OnIntEvent, OnOemAudio,
                              OnMp3Event);
        const std::string path = m_storage.path();
        JNILink_initStoreDirPath(path.c_str(), static_cast<int>(path.size()));
        ASSERT_EQ(JNILink_init(480, 320, 2048, "en", "English", "device-1", "1", "2", "3", "4"), 0);
        for (int ms : {100, 1000, 1500}) {
            while (m_ms < ms) Frame();
            TapAt(240, 160);
        }
        for (int i = 0; i < 200 && State() != S::STATE_MAIN_MENU; ++i) Frame();
        ASSERT_EQ(State(), S::STATE_MAIN_MENU);
        Settle();
    }

    void Frame() {
        JNILink_tickAndDraw(kStepMs);
        m_ms += kStepMs;
    }
    // Long enough for a screen to fade in and an answer to be acted on.
    void Settle() {
        for (int i = 0; i < 12; ++i) Frame();
    }
    void TapAt(int x, int y) {
        JNILink_pointerPressed(x, y);
        Frame();
        JNILink_pointerReleased(x, y);
        Frame();
    }
    // The main menu keeps its focus while other screens are over it: up to its
    // first item before a walk begins.
    void FocusFirstItem() {
        for (int i = 0; i < 6 && State() == S::STATE_MAIN_MENU; ++i) {
            const auto* menu = static_cast<const CRK_MenuScreen*>(Scene()->GetActiveNode());
            if (menu->getSelection() == 0) return;
            Do({Key(kUp)});
        }
    }
    void FromMenu(const std::vector<Step>& steps) {
        FocusFirstItem();
        Do(steps);
    }
    void Do(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            if (s.kind == Step::TAP) {
                TapAt(s.a, s.b);
            } else {
                JNILink_keyPressed(s.a);
                Frame();
                JNILink_keyReleased(s.a);
                Frame();
            }
            Settle();
        }
    }

    static CRootNode* Root() { return CGameApp::GetInstance() ? CGameApp::GetInstance()->GetRootNode() : nullptr; }
    static CShellScene* Scene() {
        CRootNode* root = Root();
        return root && root->GetActiveStateId() == CRootNode::STATE_SHELL ? static_cast<CShellScene*>(root->GetActiveNode())
                                                                          : nullptr;
    }
    // The shell's active state, 0 outside the shell.
    static int State() { return Scene() ? Scene()->GetActiveStateId() : 0; }
    static int Depth() { return Scene() ? Scene()->GetStateCount() : 0; }

    bool Exists(const char* name) const {
        struct stat st;
        return stat(m_storage.file(name).c_str(), &st) == 0;
    }

    GlContext m_gl{480, 320};
    TempDir m_storage;
    int m_ms = 0;
};

}  // namespace

// From the main menu each path reaches its screen, and the back key leaves it for
// the screen the shell's transitions name.
TEST_F(Shell, EveryScreenIsReachedAndBackReturnsAsTheTransitionsSay) {
    Start();
    EXPECT_EQ(Scene()->getMenuItemCount(), 4);
    const struct {
        const char* name;
        std::vector<Step> path;  // from the main menu
        int reached;
        int afterBack;  // after one back key
    } cases[] = {
        {"options icon", kOptionsIcon, S::STATE_OPTIONS, S::STATE_MAIN_MENU},
        {"help icon", kHelpIcon, S::STATE_HELP_MENU, S::STATE_MAIN_MENU},
        {"help: how to hunt", kHelpIcon + Item(0), S::STATE_HELP_HUNTING, S::STATE_HELP_MENU},
        {"help: trips", kHelpIcon + Item(1), S::STATE_HELP_TRIPS, S::STATE_HELP_MENU},
        {"help: scoring", kHelpIcon + Item(2), S::STATE_HELP_SCORING, S::STATE_HELP_MENU},
        {"help: equipment", kHelpIcon + Item(3), S::STATE_HELP_EQUIPMENT_MENU, S::STATE_HELP_MENU},
        {"help: weapons", kHelpIcon + Item(3) + Item(0), S::STATE_HELP_WEAPONS, S::STATE_HELP_EQUIPMENT_MENU},
        {"help: gear", kHelpIcon + Item(3) + Item(1), S::STATE_HELP_EQUIPMENT, S::STATE_HELP_EQUIPMENT_MENU},
        {"help: about", kHelpIcon + Item(4), S::STATE_ABOUT, S::STATE_HELP_MENU},
        {"hunter profile", kProfile, S::STATE_PROFILE_MENU, S::STATE_MAIN_MENU},
        {"profile: achievements", kProfile + Item(0), S::STATE_ACHIEVEMENTS, S::STATE_PROFILE_MENU},
        {"profile: trophies", kProfile + Item(1), S::STATE_TROPHY_WALL, S::STATE_PROFILE_MENU},
        {"profile: skills", kProfile + Item(2), S::STATE_HUNTER_PROFILE, S::STATE_PROFILE_MENU},
        {"profile: equipment", kProfile + Item(3), S::STATE_EQUIPMENT, S::STATE_PROFILE_MENU},
        {"profile: high scores", kProfile + Item(4), S::STATE_HIGH_SCORES, S::STATE_PROFILE_MENU},
        {"more games", kMoreGames, S::STATE_MORE_GAMES, S::STATE_MAIN_MENU},
        // A new player is asked first; the set-up then takes the question's place.
        {"quick hunt", kQuickHunt, S::STATE_LEARN_TO_PLAY_QUESTION, S::STATE_MAIN_MENU},
        {"hunting trip", kTrip, S::STATE_LEARN_TO_PLAY_QUESTION, S::STATE_MAIN_MENU},
        {"quick hunt: later", kQuickHunt + Item(2), S::STATE_QUICK_GAME_SETUP, S::STATE_MAIN_MENU},
        {"trip: later", kTrip + Item(2), S::STATE_TRIP_SETUP, S::STATE_MAIN_MENU},
        {"options: reset", kOptionsIcon + std::vector<Step>{Key(kUp), Key(kUp), Key(kCentre)}, S::STATE_RESET_QUESTION,
         S::STATE_OPTIONS},
        {"quit question", {Key(kBack)}, S::STATE_QUIT_QUESTION, S::STATE_MAIN_MENU},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(State(), S::STATE_MAIN_MENU);
        FromMenu(c.path);
        EXPECT_EQ(State(), c.reached);
        Do({Key(kBack)});
        EXPECT_EQ(State(), c.afterBack);
        // Back to the main menu for the next path, one screen at a time.
        for (int i = 0; i < 4 && State() != S::STATE_MAIN_MENU && State() != 0; ++i) Do({Key(kBack)});
        ASSERT_EQ(State(), S::STATE_MAIN_MENU);
        EXPECT_EQ(Depth(), 1);
    }
    // "Later" was answered: the question comes again next time.
    EXPECT_EQ(CSaveGameMgr::GetInstance()->GetState(), 2);
}

// The questions' answers: no to the quit question stays, learn-to-play "no"
// leads to the set-up and is not asked again, the reset question's yes shows
// its page whose OK starts the shell afresh, and quitting exits.
TEST_F(Shell, QuestionsAnswerAsTheirItemsSay) {
    Start();
    // kTableMenuConfirmation lists "No" first.
    Do({Key(kBack)});
    ASSERT_EQ(State(), S::STATE_QUIT_QUESTION);
    Do(Item(0));
    EXPECT_EQ(State(), S::STATE_MAIN_MENU);

    FromMenu(kQuickHunt + Item(1));
    EXPECT_EQ(State(), S::STATE_QUICK_GAME_SETUP);
    EXPECT_EQ(CSaveGameMgr::GetInstance()->GetState(), 1);
    EXPECT_FALSE(Scene()->isTripChosen());
    Do({Key(kBack)});
    FromMenu(kTrip);
    EXPECT_EQ(State(), S::STATE_TRIP_SETUP);
    EXPECT_TRUE(Scene()->isTripChosen());
    Do({Key(kBack)});
    ASSERT_EQ(State(), S::STATE_MAIN_MENU);

    Do(kOptionsIcon + std::vector<Step>{Key(kUp), Key(kUp), Key(kCentre)});
    ASSERT_EQ(State(), S::STATE_RESET_QUESTION);
    Do(Item(0));
    EXPECT_EQ(State(), S::STATE_OPTIONS);
    // The reset button kept the focus.
    Do({Key(kCentre)});
    ASSERT_EQ(State(), S::STATE_RESET_QUESTION);
    Do(Item(1));
    EXPECT_EQ(State(), S::STATE_RESET_DONE);
    // The reset asks the learn-to-play question again and has written the file.
    EXPECT_EQ(CSaveGameMgr::GetInstance()->GetState(), 0);
    EXPECT_TRUE(Exists("gpm_data_4.bin"));
    Do({Key(kCentre)});
    EXPECT_EQ(State(), S::STATE_MAIN_MENU);
    EXPECT_EQ(Depth(), 1);

    // A trip in progress: the question before the set-up; no ends the trip.
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    manager->StartGame(GamePlayManager::GAME_TYPE_HUNTING_TRIP, GamePlayManager::LOCATION_AMERICAN_MIDWEST,
                       GamePlayManager::DIFF_LEVEL_R);
    CRK_GameDayData& trip = GetPlayerData()->GetGameDayData();
    ASSERT_TRUE(trip.IsRunning());
    FromMenu(kTrip);
    EXPECT_EQ(State(), S::STATE_CONTINUE_TRIP_QUESTION);
    Do({Key(kBack)});
    EXPECT_EQ(State(), S::STATE_MAIN_MENU);
    FromMenu(kTrip);
    ASSERT_EQ(State(), S::STATE_CONTINUE_TRIP_QUESTION);
    Do(Item(0));
    EXPECT_EQ(State(), S::STATE_TRIP_SETUP);
    EXPECT_FALSE(trip.IsRunning());
    Do({Key(kBack)});
    ASSERT_EQ(State(), S::STATE_MAIN_MENU);

    Do({Key(kBack)});
    Do(Item(1));
    ASSERT_NE(CApplet::m_pThis, nullptr);
    EXPECT_TRUE(CApplet::m_pThis->IsExitRequested());
}

// One of the three menu loops plays in the shell, and another starts when it is
// stopped.
TEST_F(Shell, AMenuMusicLoopAlwaysPlays) {
    Start();
    const int music[] = {48, 49, 50};
    EXPECT_TRUE(CRK_SoundManager::IsPlaying(music, 3));
    for (int round = 0; round < 3; ++round) {
        CRK_SoundManager::StopAllSounds();
        ASSERT_FALSE(CRK_SoundManager::IsPlaying(music, 3));
        Frame();
        EXPECT_TRUE(CRK_SoundManager::IsPlaying(music, 3)) << round;
    }
    // Under another screen too.
    FromMenu(kProfile);
    CRK_SoundManager::StopAllSounds();
    Frame();
    EXPECT_TRUE(CRK_SoundManager::IsPlaying(music, 3));
}

// A yes to learn to play and the set-up's start end the shell into the game
// scene with the game the answer started.
TEST_F(Shell, StartingAGameLeavesTheShellForTheGameScene) {
    Start();
    FromMenu(kQuickHunt + Item(0));
    ASSERT_NE(Root(), nullptr);
    EXPECT_NE(Root()->GetActiveStateId(), CRootNode::STATE_SHELL);
    EXPECT_EQ(HKHelper::GetGamePlayManager()->GetGameType(), GamePlayManager::GAME_TYPE_LEARN_TO_PLAY);
    EXPECT_EQ(CSaveGameMgr::GetInstance()->GetState(), 1);
}

TEST_F(Shell, ContinuingTheTripLeavesTheShellWithTheTrip) {
    Start();
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    manager->StartGame(GamePlayManager::GAME_TYPE_HUNTING_TRIP, GamePlayManager::LOCATION_AMERICAN_MIDWEST,
                       GamePlayManager::DIFF_LEVEL_R);
    manager->StartGame(GamePlayManager::GAME_TYPE_QUICK_GAME, GamePlayManager::LOCATION_AMERICAN_MIDWEST,
                       GamePlayManager::DIFF_LEVEL_R);
    FromMenu(kTrip + Item(1));
    EXPECT_NE(Root()->GetActiveStateId(), CRootNode::STATE_SHELL);
    EXPECT_EQ(manager->GetGameType(), GamePlayManager::GAME_TYPE_HUNTING_TRIP);
    EXPECT_TRUE(GetPlayerData()->GetGameDayData().IsRunning());
}

// The feedback item opens the page of the property only when it is a web
// address; more games asks the host.
TEST_F(Shell, FeedbackOpensOnlyWebAddresses) {
    const struct {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://feedback.example/form?game=1", true},
        {"HTTP://feedback.example/", true},
        {"http://", false},
        {"file:///data/data/secret.db", false},
        {"javascript:alert(1)", false},
        {"intent://scan#Intent;end", false},
        {"http://a.example/ b", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(CShellScene::IsWebLink(c.url), c.opened);
    }
    EXPECT_FALSE(CShellScene::IsWebLink(nullptr));
    // Through the menu: one address opened, one refused, and more games.
    for (const auto& c : {cases[0], cases[3]}) {
        SCOPED_TRACE(c.url);
        Start(std::string("Kav-Feedback-URL=") + c.url + "\n");
        FromMenu(kMoreGames + Item(1));
        EXPECT_EQ(State(), S::STATE_MAIN_MENU);
        EXPECT_EQ(Scene()->getChosenLink(), S::TEXT_FEEDBACK);
        if (c.opened)
            EXPECT_EQ(g_requests, std::vector<std::string>{c.url});
        else
            EXPECT_TRUE(g_requests.empty());
        FromMenu(kMoreGames + Item(0));
        EXPECT_EQ(g_moreGames, 1);
        JNILink_destroy();
        g_requests.clear();
        g_moreGames = 0;
        m_ms = 0;
    }
}

// A focus loss in the menus writes no game-play file, even with a game type the
// last game left behind; one while the root runs the game scene saves it.
TEST_F(Shell, AFocusLossSavesTheGameOnlyInTheGameScene) {
    Start();
    GamePlayManager* manager = HKHelper::GetGamePlayManager();
    manager->StartGame(GamePlayManager::GAME_TYPE_QUICK_GAME, GamePlayManager::LOCATION_AMERICAN_MIDWEST,
                       GamePlayManager::DIFF_LEVEL_R);
    ASSERT_TRUE(manager->IsGameRunning());
    JNILink_systemEvent(1);
    Frame();
    JNILink_systemEvent(2);
    Settle();
    EXPECT_FALSE(Exists("gpm_data_4.bin"));
    EXPECT_EQ(State(), S::STATE_MAIN_MENU);
    // The game scene in the root's state 3 (a plain node stands in for it here).
    CRootNode* root = Root();
    root->ClearStates();
    root->PushState(CRootNode::STATE_GAME, new CNode());
    ASSERT_EQ(root->GetActiveStateId(), CRootNode::STATE_GAME);
    JNILink_systemEvent(1);
    EXPECT_TRUE(Exists("gpm_data_4.bin"));
    JNILink_systemEvent(2);
}

// The last skill level bought and OK: the award pop-up of achievement 8 takes the
// profile's place, and its back returns to the profile menu.
TEST_F(Shell, TheLastSkillLevelShowsItsAwardBeforeTheProfileMenu) {
    Start();
    CRK_PlayerData* player = GetPlayerData();
    player->AddEarnedPoints(200 * CRK_PlayerData::kPointsPerSkillPoint);
    for (int skill = 0; skill < CRK_PlayerData::SKILL_COUNT; ++skill)
        for (int level = player->GetSkillLevel(skill); level < CRK_PlayerData::kMaxSkillLevel; ++level)
            if (skill != 0 || level < CRK_PlayerData::kMaxSkillLevel - 1) ASSERT_TRUE(player->BuySkillLevel(skill));
    ASSERT_FALSE(player->isFullSkills());
    ASSERT_TRUE(player->GetAchievements().isAvailable(S::kAwardAllSkills));
    FromMenu(kProfile + Item(2));
    ASSERT_EQ(State(), S::STATE_HUNTER_PROFILE);
    // The first skill's buy button, then OK.
    Do({Tap(387, 75), Tap(392, 311)});
    EXPECT_TRUE(player->isFullSkills());
    EXPECT_EQ(State(), S::STATE_AWARD);
    EXPECT_EQ(Scene()->getShownAchievement(), S::kAwardAllSkills);
    EXPECT_FALSE(player->GetAchievements().isAvailable(S::kAwardAllSkills));
    Do({Key(kBack)});
    EXPECT_EQ(State(), S::STATE_PROFILE_MENU);
    EXPECT_EQ(Scene()->getShownAchievement(), -1);
}

// With two locales the main menu offers the language list: back returns to the
// main menu under it, a choice sets the locale, stores it in the options file and
// starts the shell afresh on the main menu.
TEST_F(Shell, TheLanguageListSetsAndStoresTheChosenLocale) {
    UseTwoLocales();
    Start();
    ASSERT_EQ(Scene()->getMenuItemCount(), 5);
    EXPECT_EQ(Scene()->getMenuItem(3), S::TEXT_LANGUAGE);
    FromMenu(Item(3));
    EXPECT_EQ(State(), S::STATE_LANGUAGE);
    Do({Key(kBack)});
    EXPECT_EQ(State(), S::STATE_MAIN_MENU);
    EXPECT_EQ(Depth(), 1);
    FromMenu(Item(3) + Item(1));
    EXPECT_EQ(State(), S::STATE_MAIN_MENU);
    EXPECT_EQ(Depth(), 1);
    EXPECT_EQ(COptionsMgr::GetInstance()->GetLocaleIndex(), 1);
    const std::string options = TempDir::read(m_storage.file("prefs_6.dat"));
    ASSERT_EQ(options.size(), 32u);
    EXPECT_EQ(static_cast<uint8_t>(options[COptionsMgr::OFFSET_LOCALE]), 1);
}

// A record on the trophy wall opens the replay of its kill, whose back returns to
// the wall.
TEST_F(Shell, ATrophyOpensTheReplayOfItsKill) {
    Start();
    gameplay_bytes::Animal buck;
    buck.type = AnimalInstance::ANIMAL_DEER;
    buck.category = 2;
    std::unique_ptr<AnimalInstance> animal(CRK_AnimalsData::CreateAnimal(AnimalDescriptor{buck.type, buck.category}, 1));
    ASSERT_NE(animal, nullptr);
    const std::string record = gameplay_bytes::Record(buck);
    JDataInputStream in(const_cast<char*>(record.data()), static_cast<int>(record.size()), 14);
    ASSERT_TRUE(animal->Read(in));
    Vector<AnimalInstance*> offered;
    offered.addElement(animal.get());
    GetPlayerData()->UpdateTrophys(offered);
    offered.removeAllElements();
    ASSERT_EQ(GetPlayerData()->GetTrophysAnimalsCount(), 1);

    FromMenu(kProfile + Item(1));
    ASSERT_EQ(State(), S::STATE_TROPHY_WALL);
    // A tap on the record's name.
    CRK_ButtonWidget* button = static_cast<CRK_TrophyWallScreen*>(Scene()->GetActiveNode())->getRecordButton(0);
    ASSERT_NE(button, nullptr);
    CRectangle r;
    button->GetClipRect(r);
    Do({Tap(r.x + 6, r.y + r.height / 2)});
    ASSERT_EQ(State(), S::STATE_REPLAY);
    ASSERT_NE(Scene()->GetActiveNode(), nullptr);
    EXPECT_EQ(Scene()->GetActiveNode()->GetClassId(), CRK_ReplayScreen::kClassId);
    Do({Key(kBack)});
    EXPECT_EQ(State(), S::STATE_TROPHY_WALL);
}
