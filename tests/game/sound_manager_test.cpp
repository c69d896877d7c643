// The sound manager over a pack of short raw sounds and the platform's media
// player: the two switches, loading on first use, only-if-silent, stopping by
// kind, and a sound the player did not start.
#include "game/COptionsMgr.h"
#include "game/CRK_SoundManager.h"

#include "platform/media/ICMediaPlayer.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CResourceManager.h"
#include "support/MediaFixture.h"
#include "support/PackFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Indices into SOUND_TO_RESOURCE_REFLECTION. SetUp packs raw sound for four of them and a text for
// kWrongKind; kMissing gets no entry at all. 48 and 49 follow the music switch, kShot and kEmpty
// the effects switch.
enum { kShot = 0, kEmpty = 1, kWrongKind = 2, kMissing = 3, kMenuMusic = 48, kMenuMusic2 = 49 };

// Makes one manifest line for the pack builder. The 512 hex digits are 256 bytes, which is 64
// frames of two 16-bit samples.
std::string SoundLine(int sound) {
    char id[16];
    std::snprintf(id, sizeof id, "0x%08X", CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[sound]);
    // Raw PCM, 64 stereo frames: never finished, as nothing mixes in this test.
    return std::string("resource ") + id + " audio/basic hex=" + std::string(512, '1') + "\n";
}

// Runs the sound manager against a real resource manager and media player. TearDown takes things
// apart in the reverse order of SetUp, as the sounds need both of them.
class SoundManager : public PackFixture {
protected:
    void SetUp() override {
        media_test::InstallHost();
        PackFixture::SetUp();
        char wrongKind[64];
        std::snprintf(wrongKind, sizeof wrongKind, "resource 0x%08X text/plain str=\"click\"\n",
                      CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[kWrongKind]);
        ASSERT_EQ(m_reader.Open(MakePack(SoundLine(kShot) + SoundLine(kEmpty) + SoundLine(kMenuMusic) +
                                         SoundLine(kMenuMusic2) + wrongKind)
                                    .c_str()),
                  1);
        ASSERT_EQ(m_manager.Init(m_reader, 500, 33, 1), 1);
        // The app only borrows the fixture's member, so TearDown clears this pointer before it
        // destroys the manager.
        m_pApp->m_pResourceManager = &m_manager;
        m_options = COptionsMgr::GetInstance();
        // Tests that play without touching a switch rely on both switches being on after this
        // reset.
        m_options->Reset();
        m_player = ICMediaPlayer::GetInstance();
        m_player->SetSoundEnabled(1);
        // The static calls act on this one object; the tests use the pointer to look at what it
        // has loaded and which instance it keeps.
        m_sounds = new CRK_SoundManager();
    }
    void TearDown() override {
        // Must come before the loop below: deleting the manager is what gives its resources back
        // and clears the instance.
        delete m_sounds;
        EXPECT_EQ(CRK_SoundManager::GetInstance(), nullptr);
        // Every sound resource was given back.
        for (uint32_t id : CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION) {
            CResource* held = nullptr;
            EXPECT_EQ(m_manager.GetResource(id, &held), 0) << std::hex << id;
        }
        // Id 0 addresses every sound of the player. The raw sounds never end by themselves here,
        // so they are stopped explicitly.
        m_player->Stop(0);
        m_pApp->m_pResourceManager = nullptr;
        m_manager.Destroy();
        m_reader.Close();
        PackFixture::TearDown();
        media_test::RemoveHost();
    }

    CBigFileReader m_reader;
    CResourceManager_v1 m_manager;
    COptionsMgr* m_options = nullptr;
    ICMediaPlayer* m_player = nullptr;
    CRK_SoundManager* m_sounds = nullptr;
};

TEST_F(SoundManager, EachSwitchGatesItsOwnKind) {
    m_options->SetMusic(0);
    // The switch is checked before loading, so a gated sound costs no resource and its instance id
    // stays -1.
    CRK_SoundManager::Play(kMenuMusic);
    EXPECT_FALSE(m_sounds->IsLoaded(kMenuMusic));
    EXPECT_EQ(m_sounds->GetInstanceId(kMenuMusic), -1);
    EXPECT_FALSE(m_player->IsPlaying(0));
    CRK_SoundManager::Play(kShot);
    EXPECT_TRUE(m_sounds->IsLoaded(kShot));
    EXPECT_TRUE(CRK_SoundManager::IsPlaying(kShot));

    m_options->SetMusic(1);
    m_options->SetEffects(0);
    CRK_SoundManager::Play(kEmpty);
    EXPECT_FALSE(m_sounds->IsLoaded(kEmpty));
    CRK_SoundManager::Play(kMenuMusic);
    EXPECT_TRUE(CRK_SoundManager::IsPlaying(kMenuMusic));
    // The list form is true as soon as one entry plays: neither does here, while the second entry
    // of the next list does.
    const int list[] = {kEmpty, kMenuMusic2};
    EXPECT_FALSE(CRK_SoundManager::IsPlaying(list, 2));
    const int withMusic[] = {kEmpty, kMenuMusic};
    EXPECT_TRUE(CRK_SoundManager::IsPlaying(withMusic, 2));
}

TEST_F(SoundManager, OnlyIfSilentStartsNoSecondInstance) {
    CRK_SoundManager::Play(kShot);
    const int32_t first = m_sounds->GetInstanceId(kShot);
    ASSERT_GT(first, 0);
    // With true, a sound that is still playing is left alone, so the kept id does not change.
    CRK_SoundManager::Play(kShot, true);
    EXPECT_EQ(m_sounds->GetInstanceId(kShot), first);
    CRK_SoundManager::Play(kShot);
    const int32_t second = m_sounds->GetInstanceId(kShot);
    EXPECT_NE(second, first);
    // Both play; only the newest is kept.
    EXPECT_TRUE(m_player->IsPlaying(static_cast<uint32_t>(first)));
    EXPECT_TRUE(m_player->IsPlaying(static_cast<uint32_t>(second)));
}

// A music loop that has ended is given back when another starts; one still
// playing stays, as do the effects.
TEST_F(SoundManager, AMusicLoopStartingGivesBackTheLoopsThatEnded) {
    CRK_SoundManager::Play(kShot);
    CRK_SoundManager::Play(kMenuMusic);
    CRK_SoundManager::Play(kMenuMusic2);
    EXPECT_TRUE(m_sounds->IsLoaded(kMenuMusic));
    EXPECT_TRUE(m_sounds->IsLoaded(kMenuMusic2));

    CRK_SoundManager::StopAllSounds();
    // Both loops are stopped by now, so starting this one releases the other and sets its id back
    // to -1.
    CRK_SoundManager::Play(kMenuMusic);
    EXPECT_TRUE(m_sounds->IsLoaded(kMenuMusic));
    EXPECT_FALSE(m_sounds->IsLoaded(kMenuMusic2));
    EXPECT_EQ(m_sounds->GetInstanceId(kMenuMusic2), -1);
    CResource* held = nullptr;
    EXPECT_EQ(m_manager.GetResource(CRK_SoundManager::SOUND_TO_RESOURCE_REFLECTION[kMenuMusic2], &held), 0);
    // The shot was stopped as well but stays loaded: only music loops are given back this way.
    EXPECT_TRUE(m_sounds->IsLoaded(kShot));
    EXPECT_TRUE(CRK_SoundManager::IsPlaying(kMenuMusic));

    // Started again, the loop loads again.
    CRK_SoundManager::Play(kMenuMusic2);
    EXPECT_TRUE(CRK_SoundManager::IsPlaying(kMenuMusic2));
}

TEST_F(SoundManager, SwitchingOffStopsItsKindAndLeavesTheOther) {
    CRK_SoundManager::Play(kShot);
    CRK_SoundManager::Play(kEmpty);
    CRK_SoundManager::Play(kMenuMusic);
    // This switch covers the effects only, and it changes the stored option as well as stopping
    // what plays.
    CRK_SoundManager::SetSoundEnabled(0);
    EXPECT_EQ(m_options->GetEffects(), 0);
    EXPECT_FALSE(CRK_SoundManager::IsPlaying(kShot));
    EXPECT_FALSE(CRK_SoundManager::IsPlaying(kEmpty));
    EXPECT_TRUE(CRK_SoundManager::IsPlaying(kMenuMusic));

    CRK_SoundManager::SetMusicEnabled(0);
    EXPECT_EQ(m_options->GetMusic(), 0);
    EXPECT_FALSE(CRK_SoundManager::IsPlaying(kMenuMusic));

    // On again: the switch and the player's sound.
    m_player->SetSoundEnabled(0);
    // Either switch turned on must also turn the player's sound on. It is put off before each call
    // so that each one is tested by itself.
    CRK_SoundManager::SetMusicEnabled(1);
    EXPECT_EQ(m_options->GetMusic(), 1);
    EXPECT_EQ(m_player->GetSoundEnabled(), 1);
    m_player->SetSoundEnabled(0);
    CRK_SoundManager::SetSoundEnabled(1);
    EXPECT_EQ(m_player->GetSoundEnabled(), 1);

    CRK_SoundManager::Play(kShot);
    CRK_SoundManager::Play(kMenuMusic);
    CRK_SoundManager::StopAllSounds();
    EXPECT_FALSE(m_player->IsPlaying(0));
}

TEST_F(SoundManager, ASoundThePlayerDidNotStartStandsForNoOther) {
    // With the player's sound off nothing starts; the sound must not then stand
    // for every sound the player plays later.
    m_player->SetSoundEnabled(0);
    CRK_SoundManager::Play(kShot);
    EXPECT_EQ(m_sounds->GetInstanceId(kShot), -1);
    m_player->SetSoundEnabled(1);
    CRK_SoundManager::Play(kMenuMusic);
    // Had the failed start been kept as id 0, this query would match the music and StopSounds
    // below would end it.
    EXPECT_FALSE(CRK_SoundManager::IsPlaying(kShot));
    CRK_SoundManager::StopSounds();
    EXPECT_TRUE(CRK_SoundManager::IsPlaying(kMenuMusic));
}

TEST_F(SoundManager, MissingAndWrongKindSoundsAreNotPlayed) {
    // -1 and SOUND_COUNT lie just outside the valid indices. The casts give the list one element
    // type, which the braced loop needs.
    for (int sound : {int(kWrongKind), int(kMissing), -1, int(CRK_SoundManager::SOUND_COUNT)}) {
        CRK_SoundManager::Play(sound);
        EXPECT_FALSE(CRK_SoundManager::IsPlaying(sound)) << sound;
    }
    EXPECT_FALSE(m_sounds->IsLoaded(kWrongKind));
    EXPECT_FALSE(m_player->IsPlaying(0));
    CRK_SoundManager::Play(kShot);
    // Called while the shot still plays; the delete in TearDown then runs on a manager that has
    // already released its sounds.
    m_sounds->releaseResources();
    EXPECT_FALSE(m_sounds->IsLoaded(kShot));
}

}  // namespace
