// The weapon over tuning files and sounds of a pack and the platform's media
// player: its tuning, a table of shot-and-update scripts checking the pause,
// the magazine, the reload and each sound, and the image look-ups.
#include "game/hunt/Weapon.h"

#include "../GamePackFixture.h"
#include "game/COptionsMgr.h"
#include "game/CRK_SoundManager.h"
#include "platform/media/ICMediaPlayer.h"
#include "support/MediaFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace game_pack;

// The two types stand for both behaviours: the rifle is heard when it clicks, the bow counts as
// silent. They also index the weapon tables.
const Weapon::weapon_type_t kRifle = Weapon::WEAPON_BOLT_RIFLE;
const Weapon::weapon_type_t kBow = Weapon::WEAPON_COMPOUND_BOW;

// Builds a tuning file as KEY = value lines. Only the four figures that drive the scripts vary;
// the fixed ones are read back in the first test. The sound delay is the last parameter, although
// its line comes before the reload time in the text.
std::string Tuning(int rate, int shots, int reload, int soundDelay) {
    return "EFFECTIVE_RANGE = 200\nSCOPE_ATTACHMENT = 1\nRATE_OF_FIRE_MS = " + std::to_string(rate) +
           "\nNUM_OF_SHOTS = " + std::to_string(shots) + "\nSPEED_TYPE = 2\nWANDER_AMOUNT = 15\n"
           "DIFFICULTY_BONUS = 75\nWANDER_TIME_X_MS = 1200\nWANDER_TIME_Y_MS = -900\n"
           "RELOAD_SOUND_DELAY_MS = " + std::to_string(soundDelay) + "\nRELOAD_TIME_MS = " + std::to_string(reload) +
           "\n";
}

class WeaponTest : public GamePackFixture {
protected:
    // The options and the media player are singletons that outlive a test, so both are put into a
    // known state here. With sound left off by an earlier test, the checks on started sounds would
    // have nothing to see.
    void SetUp() override {
        media_test::InstallHost();
        GamePackFixture::SetUp();
        COptionsMgr::GetInstance()->Reset();
        ICMediaPlayer::GetInstance()->SetSoundEnabled(1);
    }
    // Undoes SetUp in reverse, with the sound manager going first, while the pack and the host are
    // still there. A test that never called Open, or has already deleted the manager, leaves null
    // here, and deleting null does nothing.
    void TearDown() override {
        delete m_sounds;
        ICMediaPlayer::GetInstance()->Stop(0);
        GamePackFixture::TearDown();
        media_test::RemoveHost();
    }

    // A pack with the two weapons' tuning and every sound a weapon plays.
    void Open(const std::string& rifle, const std::string& bow) {
        std::string manifest = Data(Weapon::WEAPON_TYPE_2_CFG_RES_ID[kRifle], rifle) +
                               Data(Weapon::WEAPON_TYPE_2_CFG_RES_ID[kBow], bow);
        // The bound is inclusive, so the vital-kill sound itself is in the pack. A weapon sound
        // numbered above it would be left out.
        for (int sound = 0; sound <= Weapon::kVitalKillSound; ++sound)
            manifest += Sound(CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[sound]);
        OpenPack(manifest);
        // Assigns without freeing, so a test that calls Open again must delete the previous
        // manager first, as the script loop does.
        m_sounds = new CRK_SoundManager();
    }

    CRK_SoundManager* m_sounds = nullptr;
};

TEST_F(WeaponTest, TakesItsFiguresFromItsTuningFile) {
    Open(Tuning(300, 3, 100, 500), "");
    const Weapon rifle(kRifle);
    // Two figures do not come back as written: a range of 200 reads as 180, and a wander amount of
    // 15 reads as 1.5. The others here are taken unchanged, apart from the reload time below.
    EXPECT_FLOAT_EQ(rifle.GetEffectiveRange(), 180.0f);
    EXPECT_TRUE(rifle.IsScopeable());
    EXPECT_EQ(rifle.GetFireRateMS(), 300);
    EXPECT_EQ(rifle.GetNumOfShots(), 3);
    EXPECT_EQ(rifle.GetWeaponSpeed(), 2);
    EXPECT_FLOAT_EQ(rifle.GetWanderAmount(), 1.5f);
    EXPECT_EQ(rifle.GetDifficultyBonus(), 75);
    EXPECT_EQ(rifle.GetWanderTimeXMS(), 1200);
    EXPECT_EQ(rifle.GetWanderTimeYMS(), -900);
    EXPECT_EQ(rifle.GetReloadSoundDelayMS(), 500);
    // A reload shorter than the pause after a shot takes the pause.
    EXPECT_EQ(rifle.GetReloadTimeMS(), 300);
    EXPECT_EQ(rifle.GetBulletsLeft(), 3);
    // The count includes the magazine already loaded, so it starts at the full 100 and drops to 99
    // once the first one is used up.
    EXPECT_EQ(rifle.GetMagazinesLeft(), 100);
    EXPECT_TRUE(rifle.IsReadyToMakeShot());
    EXPECT_FALSE(rifle.IsSilent());
    // A weapon whose file is empty has no figures and no bullets.
    const Weapon bow(kBow);
    EXPECT_EQ(bow.GetFireRateMS(), 0);
    // With no pause running, it is the lack of bullets alone that keeps the bow from being ready.
    EXPECT_FALSE(bow.IsReadyToMakeShot());
    EXPECT_TRUE(bow.IsSilent());
    EXPECT_TRUE(Weapon::IsSilent(Weapon::WEAPON_CROSSBOW));
    EXPECT_TRUE(Weapon::IsSilent(Weapon::WEAPON_X_RIFLE));
    EXPECT_FALSE(Weapon::IsSilent(Weapon::WEAPON_BLOW_GUN));
}

// One step of a script: a shot, or an update of dt ms; then the state and which
// sounds started in the step.
struct Step {
    enum Kind { SHOT, UPDATE } kind;
    int dt;
    // The time left after the step, whether it is the pause after a shot or a reload: both run on
    // the same counter.
    int cooldown;
    int bullets;
    bool ready;
    bool fire;
    bool reload;
    bool click;
};

// A shot can only start the click; the fire and reload sounds start in a later update. The false
// given for readiness is a placeholder that the loop does not compare.
Step Shot(int cooldown, int bullets, bool click = false) {
    return {Step::SHOT, 0, cooldown, bullets, false, false, false, click};
}
Step Update(int dt, int cooldown, int bullets, bool ready, bool fire = false, bool reload = false) {
    return {Step::UPDATE, dt, cooldown, bullets, ready, fire, reload, false};
}

struct Script {
    const char* what;
    Weapon::weapon_type_t type;
    std::string tuning;
    // The vital-kill sound plays throughout.
    bool vitalKillSound;
    std::vector<Step> steps;
};

TEST_F(WeaponTest, ShotsPausesReloadsAndSoundsRunByTheirTimes) {
    // Traced for one bullet, a 2000 ms reload and a 500 ms delay: the shot sets 2000, updates of
    // 1000 and 499 leave 501 with no reload sound, and 1 ms more leaves exactly 500 and starts it.
    // The fire sound's wait is strict the other way: after 250 + 250 = 500 ms it is still held
    // back, and the next millisecond releases it, although the pause ended long before.
    const Script scripts[] = {
        {"a shot: the pause, then ready; its sound on the next update and once only", kRifle,
         Tuning(300, 3, 2000, 500), false,
         {Shot(300, 2), Update(100, 200, 2, false, true), Update(100, 100, 2, false), Update(100, 0, 2, true),
          Update(100, 0, 2, true)}},
        {"the fire sound waits its 500 ms while the vital-kill sound plays", kRifle, Tuning(300, 3, 2000, 500), true,
         {Shot(300, 2), Update(250, 50, 2, false), Update(250, 0, 2, true), Update(1, 0, 2, true, true),
          Update(100, 0, 2, true)}},
        {"the last bullet starts the reload; its sound 500 ms before the end", kRifle, Tuning(300, 1, 2000, 500),
         false,
         {Shot(2000, 0), Update(1000, 1000, 0, false, true), Update(499, 501, 0, false), Update(1, 500, 0, false, false, true),
          Update(499, 1, 0, false), Update(1, 0, 1, true), Shot(2000, 0), Update(1600, 400, 0, false, true, true),
          Update(400, 0, 1, true)}},
        {"an update past both the reload sound and the end plays it once", kRifle, Tuning(300, 1, 2000, 500), false,
         {Shot(2000, 0), Update(2500, 0, 1, true, true, true), Update(10, 0, 1, true)}},
        {"a reload sound delay past the reload time plays it at once", kRifle, Tuning(300, 1, 800, 5000), false,
         {Shot(800, 0), Update(10, 790, 0, false, true, true), Update(790, 0, 1, true)}},
        {"a reload shorter than the pause takes the pause", kRifle, Tuning(300, 1, 100, 50), false,
         {Shot(300, 0), Update(100, 200, 0, false, true), Update(150, 50, 0, false, false, true),
          Update(50, 0, 1, true)}},
        {"the rifle clicks while it pauses", kRifle, Tuning(300, 3, 2000, 500), false,
         {Shot(300, 2), Shot(300, 2, true), Update(300, 0, 2, true, true)}},
        {"the compound bow is silent while it reloads", kBow, Tuning(300, 1, 2000, 500), false,
         {Shot(2000, 0), Shot(2000, 0, false), Update(10, 1990, 0, false, true)}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.what);
        Open(script.type == kRifle ? script.tuning : "", script.type == kBow ? script.tuning : "");
        // Started before the first step, so that the first shot already finds it playing.
        if (script.vitalKillSound) CRK_SoundManager::Play(Weapon::kVitalKillSound);
        Weapon weapon(script.type);
        const int fireSound = Weapon::WEAPON_TYPE_2_FIRE_SOUND[script.type];
        const int reloadSound = Weapon::WEAPON_TYPE_2_RELOAD_SOUND[script.type];
        for (size_t i = 0; i < script.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& step = script.steps[i];
            // A sound gets a new instance id each time it starts, so a changed id shows a start
            // within this step even if the same sound is still playing from an earlier one.
            const int fireBefore = m_sounds->GetInstanceId(fireSound);
            const int reloadBefore = m_sounds->GetInstanceId(reloadSound);
            const int clickBefore = m_sounds->GetInstanceId(Weapon::kEmptySound);
            if (step.kind == Step::SHOT)
                weapon.MakeShot();
            else
                weapon.Update(step.dt);
            EXPECT_EQ(weapon.GetCooldownMS(), step.cooldown);
            EXPECT_EQ(weapon.GetBulletsLeft(), step.bullets);
            if (step.kind == Step::UPDATE) {
                EXPECT_EQ(weapon.IsReadyToMakeShot(), step.ready);
            }
            EXPECT_EQ(m_sounds->GetInstanceId(fireSound) != fireBefore, step.fire);
            EXPECT_EQ(m_sounds->GetInstanceId(reloadSound) != reloadBefore, step.reload);
            EXPECT_EQ(m_sounds->GetInstanceId(Weapon::kEmptySound) != clickBefore, step.click);
        }
        // The next script opens a new pack and manager; the null keeps TearDown from deleting this
        // one twice.
        delete m_sounds;
        m_sounds = nullptr;
    }
}

TEST_F(WeaponTest, TheHundredthMagazineIsTheLast) {
    Open(Tuning(100, 2, 500, 200), "");
    Weapon rifle(kRifle);
    int reloadSounds = 0;
    const int reloadSound = Weapon::WEAPON_TYPE_2_RELOAD_SOUND[kRifle];
    for (int magazine = 1; magazine <= Weapon::kMagazines; ++magazine) {
        for (int shot = 0; shot < 2; ++shot) {
            ASSERT_TRUE(rifle.IsReadyToMakeShot()) << magazine;
            rifle.MakeShot();
            // Steps of 50 ms cover the 100 ms pause in two and the 500 ms reload in ten. The 600
            // ms bound stops a weapon that never recovers, and the assertion above then reports
            // it. After the very last shot the weapon cannot become ready, so the cooldown
            // reaching 0 ends the loop.
            for (int t = 0; t < 600 && !rifle.IsReadyToMakeShot() && rifle.GetCooldownMS() > 0; t += 50) {
                const int before = m_sounds->GetInstanceId(reloadSound);
                rifle.Update(50);
                if (m_sounds->GetInstanceId(reloadSound) != before) ++reloadSounds;
            }
        }
        EXPECT_EQ(rifle.GetMagazinesLeft(), Weapon::kMagazines - magazine);
    }
    // Ninety-nine reloads, each with its sound; after the last magazine nothing
    // is reloaded and the weapon stays empty.
    EXPECT_EQ(reloadSounds, Weapon::kMagazines - 1);
    EXPECT_EQ(rifle.GetCooldownMS(), 0);
    EXPECT_FALSE(rifle.IsReloading());
    // Twice the reload time, so a reload wrongly begun would have finished and shown its bullets.
    rifle.Update(1000);
    EXPECT_EQ(rifle.GetBulletsLeft(), 0);
    EXPECT_FALSE(rifle.IsReadyToMakeShot());
    const int clicks = m_sounds->GetInstanceId(Weapon::kEmptySound);
    rifle.MakeShot();
    // An empty weapon clicks even with no pause running, and the attempt does not take the
    // magazine count below 0.
    EXPECT_NE(m_sounds->GetInstanceId(Weapon::kEmptySound), clicks);
    EXPECT_EQ(rifle.GetMagazinesLeft(), 0);
    // Loading a full supply again.
    rifle.Init();
    EXPECT_EQ(rifle.GetMagazinesLeft(), Weapon::kMagazines);
    EXPECT_TRUE(rifle.IsReadyToMakeShot());
}

TEST_F(WeaponTest, NoBulletsPerMagazineNeverFiresNorReloads) {
    Open(Tuning(100, 0, 500, 200), "");
    Weapon rifle(kRifle);
    const int reloadSound = Weapon::WEAPON_TYPE_2_RELOAD_SOUND[kRifle];
    for (int i = 0; i < 3; ++i) {
        rifle.MakeShot();
        // The fire sound starts on an update, not in the shot, so without this call the check for
        // it below would prove nothing.
        rifle.Update(100);
    }
    EXPECT_EQ(rifle.GetBulletsLeft(), 0);
    // A magazine is counted as used only when a shot empties it; with none fired, the supply stays
    // full.
    EXPECT_EQ(rifle.GetMagazinesLeft(), Weapon::kMagazines);
    // An id of -1 means that the sound has not been started since this manager was made.
    EXPECT_EQ(m_sounds->GetInstanceId(reloadSound), -1);
    EXPECT_EQ(m_sounds->GetInstanceId(Weapon::WEAPON_TYPE_2_FIRE_SOUND[kRifle]), -1);
}

// The look-ups are static and read fixed tables, so no pack, host or weapon is set up.
TEST(WeaponLookUps, GiveEachTypesIdsAndNothingOutsideTheTable) {
    EXPECT_EQ(Weapon::GetWeaponImageResId_withoutScope(0), 0x555);
    // Without a profile no scope is unlocked.
    EXPECT_EQ(Weapon::GetWeaponImageResId(0), 0x555);
    EXPECT_EQ(Weapon::GetWeaponNameResId(9), 0x21FF04D6);
    EXPECT_EQ(Weapon::GetWeaponBulletOnImageResId(3), 0x51F);
    EXPECT_EQ(Weapon::GetWeaponBulletOffImageResId(6), 0x48D);
    // The nearest values on either side of the valid types, which run from 0 to 9.
    for (int type : {-1, 10}) {
        EXPECT_EQ(Weapon::GetWeaponImageResId(type), -1);
        EXPECT_EQ(Weapon::GetWeaponImageResId_withoutScope(type), -1);
        EXPECT_EQ(Weapon::GetWeaponNameResId(type), -1);
        EXPECT_EQ(Weapon::GetWeaponBulletOnImageResId(type), -1);
        EXPECT_EQ(Weapon::GetWeaponBulletOffImageResId(type), -1);
    }
}

}  // namespace
