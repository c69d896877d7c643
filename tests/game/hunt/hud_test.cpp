// The hunt's HUD on the real 2D renderer over a pack of plain pictures, with the
// game's records behind it: which button a touch hits in each mode, the scope
// toggle's answers and sound, the steady button's one run of 5000 ms (also as
// the aim cursor places it and asks for it through the hunt links), the
// learn-to-play hints and their four seconds each, the bullet slots, and where
// each piece is drawn at 480 x 320 as the HUD fades.
#include "HuntPack.h"

#include "game/COptionsMgr.h"
#include "game/CRK_SoundManager.h"
#include "game/data/ConfigReader.h"
#include "game/data/GamePlayManager.h"
#include "game/data/HKHelper.h"
#include "game/hunt/GamePlayHUD.h"
#include "game/hunt/HKAimCursor.h"
#include "game/hunt/HuntLinks.h"
#include "game/hunt/Weapon.h"
#include "platform/android/CFileMgr_Android.h"
#include "platform/media/ICMediaPlayer.h"
#include "support/MediaFixture.h"
#include "support/Renderer2dFixture.h"
#include "ui/CFontMgr.h"

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The test's surface keeps 5 or 6 bits a channel, the textures 4: channels of
// 0x00, 0x88 and 0xFF come back within a step.
#define EXPECT_COLOUR(actual, expected)                                                         \
    EXPECT_PRED2([](uint32_t a, uint32_t e) { return NearRgb(a, e, 8); }, (actual), (expected)) \
        << "actual " << Hex(actual) << " expected " << Hex(expected)

const uint32_t kBlack = 0xFF000000u;
const uint32_t kWeaponColour = 0xFF00FF00u;
const uint32_t kBulletOn = 0xFFFFFF00u;
const uint32_t kBulletOff = 0xFF0000FFu;
const uint32_t kSteadyFull = 0xFF00FFFFu;
const uint32_t kSteadyUsed = 0xFFFF00FFu;
const uint32_t kScopeOff = 0xFFFF0000u;
const uint32_t kScopeOn = 0xFF880000u;
const uint32_t kFireReady = 0xFFFF8800u;
const uint32_t kFireWait = 0xFF888888u;
const uint32_t kHintColour = 0xFFFFFFFFu;
const uint32_t kTapHint = 0xFF88FF88u;
const uint32_t kGlyphs = 0xFFFFFFFFu;

const int W = 480;
const int H = 320;
const int kFontHeight = 14;

// The colour drawn at alpha a over black.
uint32_t Faded(uint32_t argb, float a) {
    uint32_t out = 0xFF000000u;
    for (int shift : {16, 8, 0}) out |= static_cast<uint32_t>(((argb >> shift) & 0xFF) * a + 0.5f) << shift;
    return out;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string Tuning(int shots, bool scope) {
    return "EFFECTIVE_RANGE = 200\nSCOPE_ATTACHMENT = " + std::to_string(scope ? 1 : 0) +
           "\nRATE_OF_FIRE_MS = 300\nNUM_OF_SHOTS = " + std::to_string(shots) + "\nRELOAD_TIME_MS = 2000\n";
}

// Metrics of a font whose '!' to '~' are 8-pixel cells of the height, and space.
std::string FontMetrics(int height) {
    std::string b = {0, 0, 0, 0, 0, static_cast<char>(height), 0, 0};
    const int glyphs = 0x7E - 0x21 + 1;
    b += static_cast<char>(glyphs);
    b += static_cast<char>(glyphs >> 8);
    b += static_cast<char>(1);
    b += static_cast<char>(0);
    for (int c = 0x21; c <= 0x7E; ++c) {
        for (int v : {c, (c - 0x21) * 8, 0}) {
            b += static_cast<char>(v & 0xFF);
            b += static_cast<char>((v >> 8) & 0xFF);
        }
        for (int v : {8, height, 0, 0, 8, 0}) b += static_cast<char>(v);
    }
    b += ' ';
    b += static_cast<char>(0);
    b += static_cast<char>(0);
    b += static_cast<char>(8);
    return b;
}

// Links of a scene that counts what the HUD tells it; the steady button's calls
// are the links' own, answered by the installed HUD.
class SceneLinks : public HuntLinks {
public:
    SceneLinks() { HuntLinks::Set(this); }
    ~SceneLinks() override { HuntLinks::Set(nullptr); }
    void SetScopeUsed() override { ++scopeUsed; }
    void SetSteadyUsed() override { ++steadyUsed; }
    int scopeUsed = 0;
    int steadyUsed = 0;
};

// A temporary data folder for the game-play file the game context reads.
struct DataFolder {
    DataFolder() { std::strncpy(CFileMgr_Android::sm_wcsResPath, dir.path().c_str(), CFileMgr_Android::kPathSize - 1); }
    ~DataFolder() { CFileMgr_Android::sm_wcsResPath[0] = 0; }
    TempDir dir;
};

struct MediaHost {
    MediaHost() { media_test::InstallHost(); }
    ~MediaHost() { media_test::RemoveHost(); }
};

class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_env.ok());
        m_pack.Data(Weapon::WEAPON_TYPE_2_CFG_RES_ID[Weapon::WEAPON_BOLT_RIFLE], Bytes(Tuning(5, true)));
        m_pack.Data(Weapon::WEAPON_TYPE_2_CFG_RES_ID[Weapon::WEAPON_DOUBLE_BARREL_SHOTGUN], Bytes(Tuning(2, false)));
        m_pack.Data(Weapon::WEAPON_TYPE_2_CFG_RES_ID[Weapon::WEAPON_AK47], Bytes(Tuning(12, true)));
        // Every level but the first (the one that gives the scope) is open.
        m_pack.Data(ConfigReader::kMainConfigResourceId, Bytes("POINTS_TO_UNLOCK_AMERICAN_MIDWEST_R = 5000\n"));
        // The weapons share some of their pictures: each goes in once.
        std::set<int> images;
        const auto image = [&](int id, int w, int h, uint32_t argb) {
            if (images.insert(id).second) m_pack.Image(static_cast<uint32_t>(id), w, h, argb);
        };
        for (int type : {Weapon::WEAPON_BOLT_RIFLE, Weapon::WEAPON_DOUBLE_BARREL_SHOTGUN, Weapon::WEAPON_AK47}) {
            for (int id : Weapon::WEAPON_TYPE_2_IMAGE_RES_ID[type]) image(id, 60, 30, kWeaponColour);
            image(Weapon::WEAPON_TYPE_2_BULLET_ON_IMAGE_RES_ID[type], 8, 20, kBulletOn);
            image(Weapon::WEAPON_TYPE_2_BULLET_OFF_IMAGE_RES_ID[type], 8, 20, kBulletOff);
        }
        m_pack.Image(GamePlayHUD::kSteadyFullImageId, 80, 14, kSteadyFull);
        m_pack.Image(GamePlayHUD::kSteadyUsedImageId, 80, 14, kSteadyUsed);
        m_pack.Image(GamePlayHUD::kScopeOffImageId, 56, 48, kScopeOff);
        m_pack.Image(GamePlayHUD::kScopeOnImageId, 56, 48, kScopeOn);
        m_pack.Image(GamePlayHUD::kFireReadyImageId, 64, 64, kFireReady);
        m_pack.Image(GamePlayHUD::kFireWaitImageId, 64, 64, kFireWait);
        m_pack.Image(GamePlayHUD::kFireHintCentredImageId, 72, 72, kTapHint);
        for (int id : {GamePlayHUD::kHintDrag, GamePlayHUD::kHintAmmo, GamePlayHUD::kHintFire, GamePlayHUD::kHintSteady,
                       GamePlayHUD::kHintScope, GamePlayHUD::kHintZoomIn, GamePlayHUD::kHintZoomOut,
                       GamePlayHUD::kHintScopeLeave})
            m_pack.Image(static_cast<uint32_t>(id), 84, 44, kHintColour);
        const CFontMgr::FontInfo& font = CFontMgr::kTableGameFontInfo[GamePlayHUD::kCountFont];
        m_pack.Data(font.metricsId, Bytes(FontMetrics(kFontHeight)));
        m_pack.Image(font.imageId, 8 * 94, kFontHeight, kGlyphs);
        m_pack.Sound(CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[GamePlayHUD::kScopeSound]);
        ASSERT_TRUE(m_pack.Open());

        m_options = COptionsMgr::GetInstance();
        ASSERT_NE(m_options, nullptr);
        m_options->Reset();
        m_options->SetEffects(1);
        ICMediaPlayer::GetInstance()->SetSoundEnabled(1);
        m_sounds = new CRK_SoundManager();
        ASSERT_NE(CVelmor::GetInstance(), nullptr);
        m_manager = HKHelper::GetGamePlayManager();
        ASSERT_NE(m_manager, nullptr);
        Play(GamePlayTypes::GAME_TYPE_QUICK_GAME, Weapon::WEAPON_BOLT_RIFLE);
    }
    void TearDown() override {
        m_hud.reset();
        delete CFontMgr::GetInstance();
        delete CVelmor::GetInstance();
        ICMediaPlayer::GetInstance()->Stop(0);
        delete m_sounds;
        m_pack.Close();
    }

    void Play(GamePlayTypes::game_type_t type, Weapon::weapon_type_t weapon) {
        m_manager->SetGameType(type);
        ASSERT_TRUE(m_manager->SetWeapon(weapon));
    }
    void UnlockScope() { ASSERT_TRUE(GetUnlockMgr()->AddPoints(5000, 0, 0)); }
    Weapon& CurWeapon() { return *m_manager->GetCurWeapon(); }
    // A HUD of the game as it stands now, shown and faded in.
    GamePlayHUD& NewHud(bool shown = true) {
        m_hud.reset();
        m_hud = std::make_unique<GamePlayHUD>();
        HuntLinks::SetHUD(m_hud.get());
        if (shown) {
            m_hud->Show();
            m_hud->update(GamePlayHUD::kFadeMs);
        }
        return *m_hud;
    }
    void Draw() {
        m_env.BeginFrame(kBlack);
        m_env.g().LoadIdentity();
        m_hud->draw();
        m_env.EndFrame();
    }
    uint32_t At(int x, int y) const { return m_env.Logical(x, y); }
    int32_t ScopeSound() const { return m_sounds->GetInstanceId(GamePlayHUD::kScopeSound); }

    MediaHost m_host;
    DataFolder m_data;
    Renderer2dEnvironment m_env{W, H};
    SceneLinks m_links;
    HuntPack m_pack;
    COptionsMgr* m_options = nullptr;
    CRK_SoundManager* m_sounds = nullptr;
    GamePlayManager* m_manager = nullptr;
    std::unique_ptr<GamePlayHUD> m_hud;
};

// The fire button is the 64 x 64 picture 10 pixels from the bottom-right corner,
// its rectangle taking in that margin: 406 .. 480 across, 246 .. 320 down. The
// scope toggle is 40 .. 110 across, 260 .. 320 down.
TEST_F(Hud, WhatATouchHitsHangsOnTheModeAndTheFireButtonOption) {
    UnlockScope();
    const struct Case {
        const char* what;
        bool shown, fireOption, bonus;
        int x, y, code;
    } cases[] = {
        {"hidden", false, true, false, 430, 280, -1},
        {"the fire button with the option off aims", true, false, false, 430, 280, -1},
        {"the fire button", true, true, false, 430, 280, 4},
        {"its top-left corner", true, true, false, 406, 246, 4},
        {"its bottom-right corner", true, true, false, 480, 320, 4},
        {"just left of it", true, true, false, 405, 280, -1},
        {"open ground", true, true, false, 240, 100, -1},
        {"bonus round: the fire button", true, true, true, 430, 280, 4},
        {"bonus round without the option", true, false, true, 430, 280, -1},
        {"bonus round: no scope toggle", true, true, true, 75, 290, -1},
        {"bonus round: no steady button", true, true, true, 240, 200, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_options->SetFireButtonMode(c.fireOption ? 1 : 0);
        GamePlayHUD& hud = NewHud(c.shown);
        hud.SetBonusMode(c.bonus);
        hud.SetSteadyButtonPosition(240, 200);
        const int32_t sound = ScopeSound();
        EXPECT_EQ(hud.PointerPressed(c.x, c.y), c.code);
        EXPECT_FALSE(hud.IsSteadyActive());
        EXPECT_FALSE(hud.IsScopeMode());
        EXPECT_EQ(ScopeSound(), sound);
    }
    EXPECT_EQ(m_links.scopeUsed, 0);
    EXPECT_EQ(m_links.steadyUsed, 0);
}

TEST_F(Hud, TheScopeToggleAnswersTheModeItLeavesWhereTheScopeCanBeUsed) {
    const struct Case {
        const char* what;
        GamePlayTypes::game_type_t type;
        Weapon::weapon_type_t weapon;
        bool unlocked;
        bool available;
    } cases[] = {
        {"locked", GamePlayTypes::GAME_TYPE_QUICK_GAME, Weapon::WEAPON_BOLT_RIFLE, false, false},
        {"learn to play has it locked or not", GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY, Weapon::WEAPON_BOLT_RIFLE,
         false, true},
        {"unlocked", GamePlayTypes::GAME_TYPE_QUICK_GAME, Weapon::WEAPON_BOLT_RIFLE, true, true},
        {"a weapon without a scope", GamePlayTypes::GAME_TYPE_QUICK_GAME, Weapon::WEAPON_DOUBLE_BARREL_SHOTGUN, true,
         false},
    };
    bool unlocked = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unlocked && !unlocked) UnlockScope();
        unlocked = unlocked || c.unlocked;
        Play(c.type, c.weapon);
        GamePlayHUD& hud = NewHud();
        m_links.scopeUsed = 0;
        int32_t sound = ScopeSound();
        if (!c.available) {
            EXPECT_EQ(hud.PointerPressed(75, 290), GamePlayHUD::BUTTON_NONE);
            EXPECT_EQ(ScopeSound(), sound);
            EXPECT_EQ(m_links.scopeUsed, 0);
            continue;
        }
        // On, off, on again: each answer the mode it left, each with its sound.
        for (int expected : {0, 1, 0}) {
            EXPECT_EQ(hud.PointerPressed(40, 260), expected);
            EXPECT_EQ(hud.IsScopeMode(), expected == 0);
            EXPECT_NE(ScopeSound(), sound);
            sound = ScopeSound();
        }
        EXPECT_EQ(m_links.scopeUsed, 3);
        // A shot from the scope brings the reticule back, with the sound.
        hud.ReturnFromScopeMode();
        EXPECT_FALSE(hud.IsScopeMode());
        EXPECT_NE(ScopeSound(), sound);
        EXPECT_EQ(hud.PointerPressed(110, 320), GamePlayHUD::BUTTON_SCOPE_ON);
    }
}

TEST_F(Hud, TheSteadyButtonRunsOnceFor5000MsWhereTheAimCursorPutsIt) {
    GamePlayHUD& hud = NewHud();
    HKAimCursor aim;
    aim.Init();
    aim.update(35);
    // The cursor stands at the centre; the button 50 pixels below it, its
    // rectangle 80 x 45 from 40 left and 22 up.
    EXPECT_EQ(hud.GetSteadyCollision().getX(), 240);
    EXPECT_EQ(hud.GetSteadyCollision().getY(), 210);
    EXPECT_EQ(hud.PointerPressed(199, 210), GamePlayHUD::BUTTON_NONE);
    EXPECT_EQ(hud.PointerPressed(240, 187), GamePlayHUD::BUTTON_NONE);
    EXPECT_FALSE(HuntLinks::Get()->IsSteadyActive());
    EXPECT_EQ(hud.PointerPressed(200, 188), GamePlayHUD::BUTTON_STEADY);
    EXPECT_TRUE(HuntLinks::Get()->IsSteadyActive());
    EXPECT_EQ(m_links.steadyUsed, 1);
    // While it runs it is not pressed again: the touch aims.
    EXPECT_EQ(hud.PointerPressed(240, 210), GamePlayHUD::BUTTON_NONE);
    hud.update(4999);
    EXPECT_TRUE(hud.IsSteadyActive());
    EXPECT_EQ(hud.GetSteadyTimeLeft(), 1);
    hud.update(1);
    EXPECT_TRUE(hud.IsSteadyActive());
    hud.update(1);
    EXPECT_FALSE(HuntLinks::Get()->IsSteadyActive());
    EXPECT_FALSE(hud.HasSteadyTime());
    // Spent for the rest of the hunt.
    hud.update(10000);
    EXPECT_EQ(hud.PointerPressed(240, 210), GamePlayHUD::BUTTON_NONE);
    EXPECT_FALSE(hud.IsSteadyActive());
    EXPECT_EQ(m_links.steadyUsed, 1);
    // Once the HUD is gone, the links answer for none.
    m_hud.reset();
    EXPECT_EQ(HuntLinks::GetHUD(), nullptr);
    EXPECT_FALSE(HuntLinks::Get()->IsSteadyActive());
    aim.update(35);
}

TEST_F(Hud, LearnToPlayHintsFollowOneAnotherEveryFourSeconds) {
    Play(GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY, Weapon::WEAPON_BOLT_RIFLE);
    const std::vector<int> reticule = {487, 932, 347, 833, 796};
    const std::vector<int> reticuleSteadied = {487, 932, 347, 796};
    const std::vector<int> scope = {487, 347, 833, 1172, 620, 651};
    const auto run = [](GamePlayHUD& hud, const std::vector<int>& hints) {
        for (int id : hints) {
            SCOPED_TRACE(id);
            ASSERT_TRUE(hud.HasHints());
            EXPECT_EQ(hud.GetCurrentHintId(), id);
            hud.update(3999);
            EXPECT_EQ(hud.GetCurrentHintId(), id);
            hud.update(1);
        }
        EXPECT_FALSE(hud.HasHints());
        EXPECT_EQ(hud.GetCurrentHintId(), -1);
    };
    {
        SCOPED_TRACE("the reticule's, then the scope's once");
        GamePlayHUD& hud = NewHud();
        EXPECT_FALSE(hud.HasHints());
        hud.InitReticuleHints();
        EXPECT_EQ(hud.GetHintSet(), GamePlayHUD::HINTS_RETICULE);
        run(hud, reticule);
        hud.InitScopeHints();
        EXPECT_EQ(hud.GetHintSet(), GamePlayHUD::HINTS_SCOPE);
        run(hud, scope);
        // Neither set comes again once the scope's have run.
        hud.InitScopeHints();
        hud.InitReticuleHints();
        EXPECT_FALSE(hud.HasHints());
    }
    {
        SCOPED_TRACE("the scope's replace the reticule's; no steady hint while it runs");
        GamePlayHUD& hud = NewHud();
        hud.InitReticuleHints();
        hud.update(4000);
        hud.SetSteadyButtonPosition(240, 200);
        ASSERT_EQ(hud.PointerPressed(240, 200), GamePlayHUD::BUTTON_STEADY);
        hud.InitReticuleHints();
        run(hud, reticuleSteadied);
    }
}

TEST_F(Hud, BulletSlotsLineTheTopRightAndTheAk47KeepsRoomForItsCount) {
    const struct Case {
        Weapon::weapon_type_t weapon;
        int offsetX, width;
    } cases[] = {{Weapon::WEAPON_BOLT_RIFLE, W - 5 * 10, 50}, {Weapon::WEAPON_AK47, W - 5 * 10 - 25, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        Play(GamePlayTypes::GAME_TYPE_QUICK_GAME, c.weapon);
        GamePlayHUD& hud = NewHud();
        EXPECT_EQ(hud.GetBulletWidth(), 10);
        EXPECT_EQ(hud.GetBulletsSlotOffsetX(), c.offsetX);
        EXPECT_EQ(hud.GetBulletsSlotOffsetY(), 0);
        EXPECT_EQ(hud.GetBulletsSlotHeight(), 20);
        EXPECT_EQ(hud.GetBulletsSlotWidth(), c.width);
    }
}

TEST_F(Hud, FadesInAndOutOverASecond) {
    GamePlayHUD& hud = NewHud(false);
    EXPECT_FLOAT_EQ(hud.GetFade(), 0.0f);
    hud.Show();
    hud.update(250);
    EXPECT_FLOAT_EQ(hud.GetFade(), 0.25f);
    hud.update(1000);
    EXPECT_FLOAT_EQ(hud.GetFade(), 1.0f);
    hud.Hide(false);
    hud.update(400);
    EXPECT_FLOAT_EQ(hud.GetFade(), 0.6f);
    hud.Hide(true);
    EXPECT_FLOAT_EQ(hud.GetFade(), 0.0f);
    hud.update(300);
    EXPECT_FLOAT_EQ(hud.GetFade(), 0.0f);
}

// At 480 x 320: the rifle (60 x 30) stands centred on the scope toggle's centre
// (75) with its bottom on the screen's; the toggle's picture (56 x 48) centred in
// its rectangle, 47 .. 103 across and 266 .. 314 down; the rounds of 8 x 20 every
// 10 pixels from 430; the fire button at 406 .. 470, 246 .. 310.
TEST_F(Hud, DrawsEachPieceWhereItStandsAndFades) {
    UnlockScope();
    m_options->SetFireButtonMode(1);
    Weapon& rifle = CurWeapon();
    rifle.MakeShot();
    rifle.Update(300);
    rifle.MakeShot();  // three left, and the pause after the shot runs
    GamePlayHUD& hud = NewHud();
    hud.SetSteadyButtonPosition(240, 200);
    Draw();
    EXPECT_COLOUR(At(46, 317), kWeaponColour);
    EXPECT_COLOUR(At(104, 317), kWeaponColour);
    EXPECT_COLOUR(At(44, 317), kBlack);
    EXPECT_COLOUR(At(75, 289), kScopeOff);
    EXPECT_COLOUR(At(48, 267), kScopeOff);
    EXPECT_COLOUR(At(75, 265), kBlack);
    const struct {
        int x;
        uint32_t colour;
    } slots[] = {{430, kBulletOff}, {447, kBulletOff}, {450, kBulletOn}, {477, kBulletOn}, {438, kBlack},
                 {429, kBlack}};
    for (const auto& s : slots) EXPECT_COLOUR(At(s.x, 10), s.colour) << s.x;
    EXPECT_COLOUR(At(450, 20), kBlack);
    // The bar, centred on the steady button, full; the fire button waits.
    EXPECT_COLOUR(At(201, 194), kSteadyFull);
    EXPECT_COLOUR(At(278, 205), kSteadyFull);
    EXPECT_COLOUR(At(240, 192), kBlack);
    EXPECT_COLOUR(At(407, 247), kFireWait);
    EXPECT_COLOUR(At(469, 309), kFireWait);
    EXPECT_COLOUR(At(471, 309), kBlack);

    // The bar shrinks from the right as the steady time runs; the scope's
    // picture shows its mode; the fire button is ready with the weapon.
    ASSERT_EQ(hud.PointerPressed(240, 200), GamePlayHUD::BUTTON_STEADY);
    ASSERT_EQ(hud.PointerPressed(75, 290), GamePlayHUD::BUTTON_SCOPE_ON);
    hud.update(2000);  // 3000 of 5000 left: 48 of 80 pixels
    rifle.Update(300);
    Draw();
    EXPECT_COLOUR(At(247, 200), kSteadyFull);
    EXPECT_COLOUR(At(248, 200), kSteadyUsed);
    EXPECT_COLOUR(At(279, 200), kSteadyUsed);
    EXPECT_COLOUR(At(75, 289), kScopeOn);
    EXPECT_COLOUR(At(438, 278), kFireReady);

    // Fading out: everything at the fade's opacity; once gone, nothing.
    hud.Hide(false);
    hud.update(500);
    Draw();
    EXPECT_COLOUR(At(438, 278), Faded(kFireReady, 0.5f));
    EXPECT_COLOUR(At(46, 317), Faded(kWeaponColour, 0.5f));
    EXPECT_COLOUR(At(450, 10), Faded(kBulletOn, 0.5f));
    hud.update(3000);  // the steady time is spent as well: no bar
    EXPECT_FALSE(hud.HasSteadyTime());
    hud.Show();
    hud.update(1000);
    Draw();
    EXPECT_COLOUR(At(247, 200), kBlack);
    hud.Hide(true);
    Draw();
    for (auto p : {std::make_pair(438, 278), std::make_pair(46, 317), std::make_pair(450, 10),
                   std::make_pair(75, 289)})
        EXPECT_COLOUR(At(p.first, p.second), kBlack);

    // The bonus round shows only the fire button, ready.
    hud.Show();
    hud.update(1000);
    hud.SetBonusMode(true);
    rifle.MakeShot();
    Draw();
    EXPECT_COLOUR(At(438, 278), kFireReady);
    EXPECT_COLOUR(At(46, 317), kBlack);
    EXPECT_COLOUR(At(450, 10), kBlack);
    // Without the option, not even that.
    m_options->SetFireButtonMode(0);
    Draw();
    EXPECT_COLOUR(At(438, 278), kBlack);
}

// The AK47's twelve rounds: the group of five that holds the next round from
// 405, then "x" and the count left in font 1 (8-pixel cells, 14 high, centred on
// the 20-pixel slots).
TEST_F(Hud, TheAk47ShowsFiveRoundsAtATimeAndTheCountLeft) {
    Play(GamePlayTypes::GAME_TYPE_QUICK_GAME, Weapon::WEAPON_AK47);
    Weapon& ak = CurWeapon();
    NewHud();
    const struct Case {
        int shots;  // fired so far
        uint32_t slot[5];
        int countChars;
    } cases[] = {
        {0, {kBulletOn, kBulletOn, kBulletOn, kBulletOn, kBulletOn}, 3},       // x12
        {6, {kBulletOff, kBulletOn, kBulletOn, kBulletOn, kBulletOn}, 2},      // x6
        {10, {kBulletOn, kBulletOn, kBlack, kBlack, kBlack}, 2},               // x2
        {12, {kBulletOff, kBulletOff, kBlack, kBlack, kBlack}, 2},             // x0, reloading
    };
    int fired = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shots);
        for (; fired < c.shots; ++fired) {
            ak.MakeShot();
            if (fired + 1 < 12) ak.Update(300);
        }
        ASSERT_EQ(ak.GetBulletsLeft(), 12 - c.shots);
        Draw();
        for (int k = 0; k < 5; ++k) EXPECT_COLOUR(At(405 + 10 * k + 4, 10), c.slot[k]) << k;
        const int text = 405 + 50;
        EXPECT_COLOUR(At(text + 4, 3), kGlyphs);
        EXPECT_COLOUR(At(text + 4, 2), kBlack);
        EXPECT_COLOUR(At(text + 8 * c.countChars - 1, 16), kGlyphs);
        EXPECT_COLOUR(At(text + 8 * c.countChars, 10), kBlack);
    }
}

// The hints at 0.6 opacity: the drag hint (84 x 44) centred at 80 from the top,
// the fire hint left of the fire button (its bottom-right corner at 430, 315) or,
// without the fire button, the tap hint (72 x 72) at the screen's centre; the
// steady hint right of the bar (80 .. 159 across, 193 .. 206 down), the scope
// hint above the toggle.
TEST_F(Hud, TheCurrentHintStandsBesideWhatItExplains) {
    Play(GamePlayTypes::GAME_TYPE_LEARN_TO_PLAY, Weapon::WEAPON_BOLT_RIFLE);
    const uint32_t hint = Faded(kHintColour, GamePlayHUD::kHintAlpha);
    const uint32_t tap = Faded(kTapHint, GamePlayHUD::kHintAlpha);
    const struct Case {
        const char* what;
        bool fireOption;
        int skip;  // hints passed before
        std::vector<std::pair<int, int>> on, off;
        uint32_t colour;
    } cases[] = {
        {"drag", true, 0, {{199, 81}, {280, 123}}, {{197, 100}, {240, 79}, {240, 125}}, hint},
        {"rounds", true, 1, {{240, 11}, {199, 52}}, {{240, 81}}, hint},
        {"fire button", true, 2, {{347, 272}, {400, 314}}, {{345, 300}, {240, 160}}, hint},
        {"tap anywhere", false, 2, {{205, 125}, {275, 195}}, {{203, 160}, {360, 300}}, tap},
        {"steady", true, 3, {{165, 179}, {247, 221}}, {{163, 200}, {180, 176}}, hint},
        {"scope", true, 4, {{76, 227}, {158, 269}}, {{74, 240}, {120, 224}}, hint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_options->SetFireButtonMode(c.fireOption ? 1 : 0);
        GamePlayHUD& hud = NewHud();
        hud.SetSteadyButtonPosition(120, 200);
        hud.InitReticuleHints();
        for (int i = 0; i < c.skip; ++i) hud.update(GamePlayHUD::kHintMs);
        Draw();
        for (const auto& p : c.on) EXPECT_COLOUR(At(p.first, p.second), c.colour) << p.first << "," << p.second;
        for (const auto& p : c.off) EXPECT_COLOUR(At(p.first, p.second), kBlack) << p.first << "," << p.second;
    }
}

}  // namespace
