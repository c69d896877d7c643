// The media player as the host sees it: the calls that open and close the audio
// output, and the buffers that JNILink_requestAudioData hands over.
#include "support/MediaFixture.h"

#include "platform/media/CMediaEvent.h"
#include "platform/media/CMediaPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using media_test::Host;
using media_test::MediaFixture;

namespace {

// The strings the host records, one for each call it receives. take() hands over those recorded
// since the last take(), so each expectation below covers just the steps between two of them.
typedef std::vector<std::string> Calls;

// Gives consecutive values, so a mixed sample tells which place of the sound it came from.
// Starting at 1 keeps the first sample distinct from silence.
std::vector<int16_t> Ramp(size_t n, int16_t start = 1) {
    std::vector<int16_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<int16_t>(start + static_cast<int>(i));
    return v;
}

class MediaPlayerTest : public MediaFixture {};

TEST_F(MediaPlayerTest, EngineAndStreamCallsReachTheHostInOrder) {
    // The argument is the buffer length in frames. A frame is two 16-bit samples, so 1024 frames
    // make 2048 samples or 4096 bytes, the number in the "write" call further down.
    CMediaPlayer_Android* player = Player(1024);
    ASSERT_NE(player, nullptr);

    player->SetSoundEnabled(1);
    player->SetSoundEnabled(1);  // the output is initialised once
    EXPECT_EQ(Host().take(), (Calls{"mp3 7 0 0", "init 16 2 44100", "mp3 7 0 0"}));

    player->HandleUpdate(16);
    player->HandleUpdate(16);  // the stream stays started
    EXPECT_EQ(Host().take(), (Calls{"sound 2"}));

    // With nothing playing, a request hands over one buffer of silence.
    const std::vector<int16_t> silence = Request();
    EXPECT_EQ(Host().take(), (Calls{"write 4096"}));
    EXPECT_EQ(silence, std::vector<int16_t>(2048, 0));

    // Suspending closes in the same order as switching the sound off does below: "sound 1" for the
    // stream comes between the two "mp3" calls.
    player->HandleSuspend();
    EXPECT_EQ(Host().take(), (Calls{"mp3 6 0 0", "sound 1", "mp3 5 0 0"}));
    // Nothing is taken after this update. Had it started the stream, a "sound 2" would stand
    // before the calls expected after HandleResume.
    player->HandleUpdate(16);  // no stream while suspended
    player->HandleResume();
    EXPECT_EQ(Host().take(), (Calls{"mp3 7 0 0", "init 16 2 44100"}));
    // Resuming only opens the engine again; the stream starts with the next update, as it did
    // after SetSoundEnabled.
    player->HandleUpdate(16);
    EXPECT_EQ(Host().take(), (Calls{"sound 2"}));

    player->SetSoundEnabled(0);
    EXPECT_EQ(Host().take(), (Calls{"mp3 6 0 0", "sound 1", "mp3 5 0 0"}));
    player->HandleUpdate(16);
    EXPECT_TRUE(Host().take().empty());
}

TEST_F(MediaPlayerTest, ASoundPlaysOnceAndIsDeletedByTheNextUpdate) {
    CMediaPlayer_Android* player = Player(1024);
    player->SetSoundEnabled(1);
    const std::vector<int16_t> samples = Ramp(500);
    const uint32_t id = player->Play(Sound(samples), 0, 0);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(player->IsPlaying(id));  // started, not yet mixed

    std::vector<int16_t> first = Request();
    ASSERT_EQ(first.size(), 2048u);
    EXPECT_EQ(std::vector<int16_t>(first.begin(), first.begin() + 500), samples);
    // The sound fills 500 of the 2048 samples, and the other 1548 must be cleared, not left over
    // from an earlier buffer.
    EXPECT_EQ(std::vector<int16_t>(first.begin() + 500, first.end()), std::vector<int16_t>(1548, 0));
    // The request that mixes the last sample ends the sound, but its event stays in the list, so
    // the count is still 1. HandleUpdate is what removes it.
    EXPECT_FALSE(player->IsPlaying(id));
    EXPECT_EQ(player->GetSoundEvents().GetCount(), 1);

    player->HandleUpdate(16);
    EXPECT_EQ(player->GetSoundEvents().GetCount(), 0);
    EXPECT_EQ(Request(), std::vector<int16_t>(2048, 0));
}

TEST_F(MediaPlayerTest, ALoopFillsTheBufferAndKeepsItsPlace) {
    CMediaPlayer_Android* player = Player(1024);
    player->SetSoundEnabled(1);
    const std::vector<int16_t> samples = Ramp(500);
    const uint32_t id = player->Play(Sound(samples), CMediaEvent::FLAG_LOOP, 0);

    const std::vector<int16_t> mixed = Request();
    // The loop has to wrap inside one buffer: 2048 samples are four times 500 and 48 more, without
    // a gap at the seams.
    for (size_t i = 0; i < mixed.size(); ++i) ASSERT_EQ(mixed[i], samples[i % 500]) << i;
    int position = -1;
    EXPECT_EQ(player->GetProperty(id, ICMediaPlayer::SOUND_PROPERTY_OFFSET_BYTES, position), 1);
    EXPECT_EQ(position, 96);  // four copies and 48 more samples

    const std::vector<int16_t> next = Request();
    // The place carries over between requests: byte 96 is sample 48, where the second buffer takes
    // up the loop.
    EXPECT_EQ(next[0], samples[48]);
    EXPECT_TRUE(player->IsPlaying(id));
}

TEST_F(MediaPlayerTest, EachSoundSaturatesAsItIsAddedNewestFirst) {
    struct Case {
        std::vector<int16_t> playOrder;  // the last one played is mixed first
        int16_t expected;
    };
    // Limiting happens after each addition, so the order changes the result. In the first case
    // 30000 + 30000 is held at 32767, and adding -30000 leaves 2767. In the second, -30000 + 30000
    // is 0 and the last 30000 stays whole. Summing first and limiting once would give 30000 for
    // both.
    const Case cases[] = {
        {{-30000, 30000, 30000}, 2767},  // 30000 + 30000 saturates, then -30000
        {{30000, 30000, -30000}, 30000},
        {{20000, 20000}, 32767},
        {{-20000, -20000}, -32768},
    };
    for (const Case& c : cases) {
        CMediaPlayer_Android* player = Player(256);
        player->SetSoundEnabled(1);
        for (int16_t value : c.playOrder) player->Play(Sound(std::vector<int16_t>(8, value)), 0, 0);
        const std::vector<int16_t> mixed = Request();
        EXPECT_EQ(mixed[0], c.expected) << c.playOrder.front();
        EXPECT_EQ(mixed[7], c.expected);
        // Each sound is 8 samples long, so index 7 is the last one mixed and index 8 must be
        // silent.
        EXPECT_EQ(mixed[8], 0);
        player->Stop(0);
    }
}

TEST_F(MediaPlayerTest, VolumeSetsTheShiftOfEachSound) {
    struct Case {
        int volume;      // as set; the player limits it
        int stored;
        int16_t heard;  // of a sample of 1000
    };
    // Volume acts as a right shift in steps, not as a factor. From 100 down to 86 the sample is
    // unchanged, at 85 it is halved to 500, at 50 it is 1000 >> 3 = 125, and at 1 it is 1000 >> 6
    // = 15. Zero mutes the sound altogether, since a shift alone would still leave something of
    // loud samples.
    const Case cases[] = {
        {100, 100, 1000}, {150, 100, 1000}, {99, 99, 1000}, {86, 86, 1000}, {85, 85, 500},
        {50, 50, 1000 >> 3}, {1, 1, 1000 >> 6}, {0, 0, 0}, {-5, 0, 0},
    };
    CMediaPlayer_Android* player = Player(64);
    player->SetSoundEnabled(1);
    for (const Case& c : cases) {
        const uint32_t id = player->Play(Sound(std::vector<int16_t>(4, 1000)), 0, 0);
        // The call returns 1 even when the value has to be limited: 150 is stored as 100 and -5 as
        // 0.
        EXPECT_EQ(player->SetProperty(id, ICMediaPlayer::SOUND_PROPERTY_VOLUME, c.volume), 1);
        int stored = -1;
        player->GetProperty(id, ICMediaPlayer::SOUND_PROPERTY_VOLUME, stored);
        EXPECT_EQ(stored, c.stored);
        const std::vector<int16_t> mixed = Request();
        EXPECT_EQ(mixed[3], c.heard) << "volume " << c.volume;
        // A silent sound still finishes after its length.
        EXPECT_FALSE(player->IsPlaying(id)) << "volume " << c.volume;
        player->HandleUpdate(16);
    }

    // The master volume is stored, limited, and takes no part in the mix.
    const uint32_t id = player->Play(Sound(std::vector<int16_t>(4, 1000)), 0, 0);
    player->SetVolume(200);
    // The master volume has a limit of its own, 10, unlike the 100 of a single sound.
    EXPECT_EQ(player->GetVolume(), 10);
    EXPECT_EQ(Request()[0], 1000);
    EXPECT_FALSE(player->IsPlaying(id));
}

TEST_F(MediaPlayerTest, APausedSoundKeepsItsPlace) {
    CMediaPlayer_Android* player = Player(64);
    player->SetSoundEnabled(1);
    const std::vector<int16_t> samples = Ramp(300);
    const uint32_t id = player->Play(Sound(samples), 0, 0);
    std::vector<int16_t> mixed = Request();
    // A 64-frame buffer takes 128 samples, so the next one to play is samples[128], which the last
    // line expects after the pause.
    EXPECT_EQ(mixed[127], samples[127]);

    player->Pause(id);
    EXPECT_TRUE(player->IsPaused(id));
    // Paused is a state of a sound that still counts as playing, so code that needs to know
    // whether it can be heard has to ask IsPaused as well.
    EXPECT_TRUE(player->IsPlaying(id));
    EXPECT_EQ(Request(), std::vector<int16_t>(128, 0));
    player->HandleUpdate(16);  // a paused sound is not deleted
    EXPECT_EQ(player->GetSoundEvents().GetCount(), 1);

    // Id 0 addresses the whole list in place of one sound, here for resuming and for the question
    // that follows.
    player->Resume(0);
    EXPECT_FALSE(player->IsPaused(0));
    mixed = Request();
    EXPECT_EQ(mixed[0], samples[128]);
}

TEST_F(MediaPlayerTest, PositionBeyondTheEndFinishesOrRestarts) {
    CMediaPlayer_Android* player = Player(64);
    player->SetSoundEnabled(1);
    const std::vector<int16_t> samples = Ramp(40);
    const uint32_t once = player->Play(Sound(samples), 0, 0);
    const uint32_t loop = player->Play(Sound(samples), CMediaEvent::FLAG_LOOP, 0);
    for (uint32_t id : {once, loop}) {
        EXPECT_EQ(player->SetProperty(id, ICMediaPlayer::SOUND_PROPERTY_OFFSET_BYTES, 100000), 1);
        int position = 0;
        player->GetProperty(id, ICMediaPlayer::SOUND_PROPERTY_OFFSET_BYTES, position);
        // The 40 samples are 80 bytes, so an offset of 100000 is accepted but stored as the end of
        // the data.
        EXPECT_EQ(position, 80);
    }
    const std::vector<int16_t> mixed = Request();
    EXPECT_FALSE(player->IsPlaying(once));
    EXPECT_TRUE(player->IsPlaying(loop));
    // At the end position the single sound finishes without adding anything, and the loop wraps to
    // its start. If both had been mixed, the first sample would be 2 instead of 1.
    EXPECT_EQ(mixed[0], samples[0]);  // only the loop, from its start

    int ms = -1;
    EXPECT_EQ(player->SetProperty(loop, ICMediaPlayer::SOUND_PROPERTY_OFFSET_MS, -3), 1);
    player->GetProperty(loop, ICMediaPlayer::SOUND_PROPERTY_OFFSET_MS, ms);
    EXPECT_EQ(ms, 0);
    EXPECT_EQ(player->CanSetProperty(ICMediaPlayer::SOUND_PROPERTY_OFFSET_MS), 1);
    EXPECT_EQ(player->CanSetProperty(ICMediaPlayer::SOUND_PROPERTY_PAN), 0);
    EXPECT_EQ(player->SetProperty(loop, ICMediaPlayer::SOUND_PROPERTY_PAN, 10), 0);
    // No item has this id, so even a property that can be set is refused with 0.
    EXPECT_EQ(player->SetProperty(loop + 100, ICMediaPlayer::SOUND_PROPERTY_VOLUME, 10), 0);
}

TEST_F(MediaPlayerTest, IdsCountOnlyStartedItems) {
    CMediaPlayer_Android* player = Player(64);
    CMedia* sound = Sound(Ramp(8));
    EXPECT_EQ(player->Play(sound, 0, 0), 0u);  // sound off: refused, no id taken
    EXPECT_EQ(player->Play(nullptr, 0, 0), 0u);
    player->SetSoundEnabled(1);
    player->SetVibrationEnabled(1);
    // Sounds and vibrations draw from one counter. The two refused calls above took nothing from
    // it, so the first item started gets 1, the vibration 2 and the next sound 3.
    EXPECT_EQ(player->Play(sound, 0, 0), 1u);
    EXPECT_EQ(player->Vibrate(0, 0), 0u);  // no duration
    EXPECT_EQ(player->Vibrate(100, 0), 2u);
    EXPECT_EQ(player->Play(sound, 0, 0), 3u);
}

TEST_F(MediaPlayerTest, StopActsOnOneListOnly) {
    CMediaPlayer_Android* player = Player(64);
    player->SetSoundEnabled(1);
    player->SetVibrationEnabled(1);
    const uint32_t a = player->Play(Sound(Ramp(8)), 0, 0);
    const uint32_t b = player->Play(Sound(Ramp(8)), 0, 0);
    const uint32_t v = player->Vibrate(500, 0);
    player->Stop(a);
    EXPECT_FALSE(player->IsPlaying(a));
    EXPECT_TRUE(player->IsPlaying(b));
    player->Stop(0);
    EXPECT_FALSE(player->IsPlaying(0));
    EXPECT_TRUE(player->IsVibrating(v));
    // A sound runs again here so that the check also works the other way round: stopping every
    // vibration must leave it playing.
    player->Play(Sound(Ramp(8)), 0, 0);
    player->StopVibrate(0);
    EXPECT_FALSE(player->IsVibrating(0));
    EXPECT_TRUE(player->IsPlaying(0));
}

TEST_F(MediaPlayerTest, SuspendEmptiesBothListsAndKeepsTheFlags) {
    CMediaPlayer_Android* player = Player(64);
    player->SetSoundEnabled(1);
    player->SetVibrationEnabled(1);
    player->Play(Sound(Ramp(8)), CMediaEvent::FLAG_LOOP, 0);
    player->Vibrate(300, 0);
    player->HandleSuspend();
    EXPECT_EQ(player->GetSoundEvents().GetCount(), 0);
    EXPECT_EQ(player->GetVibrationEvents().GetCount(), 0);
    EXPECT_EQ(player->GetSoundEnabled(), 1);
    EXPECT_EQ(player->GetVibrationEnabled(), 1);
    // The engine is closed although the enabled flag still reads 1. The flag keeps the wish of the
    // application, which is how HandleResume can open the engine again without another
    // SetSoundEnabled.
    EXPECT_FALSE(player->IsSoundEngineOpen());
    player->HandleResume();
    EXPECT_TRUE(player->IsSoundEngineOpen());
    EXPECT_FALSE(player->IsSuspended());
}

TEST_F(MediaPlayerTest, DeletingAMediaStopsTheSoundsThatPlayIt) {
    CMediaPlayer_Android* player = Player(64);
    player->SetSoundEnabled(1);
    // Loaded here and not through Sound(), because the test has to choose the moment at which the
    // media is destroyed.
    std::unique_ptr<CMedia> media = media_test::LoadMedia(media_test::Bytes(Ramp(64)), MIME_AUDIO_BASIC);
    ASSERT_NE(media, nullptr);
    player->Play(media.get(), CMediaEvent::FLAG_LOOP, 0);
    player->Play(media.get(), 0, 0);
    const uint32_t other = player->Play(Sound(Ramp(64)), 0, 0);
    media.reset();
    // Both events that played the media are gone at once, without an update in between; a request
    // could otherwise mix from freed memory.
    EXPECT_EQ(player->GetSoundEvents().GetCount(), 1);
    EXPECT_TRUE(player->IsPlaying(other));
    Request();  // nothing reads the freed data (AddressSanitizer watches)
}

// --- faults mended ---

TEST_F(MediaPlayerTest, ALoopOfLessThanOneSampleEnds) {
    CMediaPlayer_Android* player = Player(64);
    player->SetSoundEnabled(1);
    std::unique_ptr<CMedia> oneByte = media_test::LoadMedia({0x7F}, MIME_AUDIO_BASIC);
    ASSERT_NE(oneByte, nullptr);
    const uint32_t id = player->Play(oneByte.get(), CMediaEvent::FLAG_LOOP, 0);
    ASSERT_NE(id, 0u);
    // One byte holds no 16-bit sample, so wrapping to the start would never bring the mixer
    // forward. The loop has to end, or the request would not return.
    EXPECT_EQ(Request(), std::vector<int16_t>(128, 0));
    EXPECT_FALSE(player->IsPlaying(id));

    // Three bytes do hold one sample: the loop goes on, skipping the odd byte.
    std::unique_ptr<CMedia> threeBytes = media_test::LoadMedia({0x10, 0x00, 0x7F}, MIME_AUDIO_BASIC);
    const uint32_t loop = player->Play(threeBytes.get(), CMediaEvent::FLAG_LOOP, 0);
    // The bytes 0x10 0x00 are the little-endian sample 16. The third byte is no whole sample, so
    // each pass gives one 16 and wraps, 128 times for this buffer.
    EXPECT_EQ(Request(), std::vector<int16_t>(128, 0x10));
    EXPECT_TRUE(player->IsPlaying(loop));
    player->Stop(0);
}

TEST_F(MediaPlayerTest, ARequestWithoutApplicationTouchesNothing) {
    CApp* app = CApplet::m_pApp;
    CApplet::m_pApp = nullptr;
    JNILink_requestAudioData();
    // The application is put back before the checks, since the second request below needs it.
    CApplet::m_pApp = app;
    EXPECT_TRUE(Host().calls.empty());
    EXPECT_EQ(app->m_pMediaPlayer, nullptr);  // and none was made
    EXPECT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_MEDIA_PLAYER), nullptr);

    // The request makes the application's player when it has none.
    Request();
    EXPECT_NE(app->m_pMediaPlayer, nullptr);
}

TEST_F(MediaPlayerTest, APlayerWithoutMixingBufferSendsNothing) {
    CMediaPlayer_Android* player = Player(0);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetMixBuffer(), nullptr);
    player->SetSoundEnabled(1);
    player->Play(Sound(Ramp(8)), 0, 0);
    // Drops the calls made by enabling the sound, so that the list below shows only what the
    // request sent.
    Host().take();
    JNILink_requestAudioData();
    EXPECT_TRUE(Host().calls.empty());

    // The buffer keeps the size it was made with when the period changes later.
    delete player;
    player = Player(16);
    CMediaPlayer_Android::sm_notificationPeriod = 4096;
    // The player was made for 16 frames, hence 32 samples. Reading the changed period at mixing
    // time would run far past the buffer.
    EXPECT_EQ(Request().size(), 32u);
}

TEST_F(MediaPlayerTest, AVibrationEndsAfterItsDuration) {
    CMediaPlayer_Android* player = Player(64);
    player->SetVibrationEnabled(1);
    const uint32_t first = player->Vibrate(200, 0);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(Host().take(), (Calls{"vibrate 1 200"}));
    // While it runs and no sound plays, another is refused.
    EXPECT_EQ(player->Vibrate(100, 0), 0u);
    player->HandleUpdate(150);
    EXPECT_TRUE(player->IsVibrating(first));

    // 150 + 50 reaches the 200 ms exactly, and that is enough to end the vibration and remove its
    // event in the same update.
    player->HandleUpdate(50);
    EXPECT_FALSE(player->IsVibrating(0));
    EXPECT_EQ(player->GetVibrationEvents().GetCount(), 0);
    Host().take();
    const uint32_t second = player->Vibrate(100, 0);
    EXPECT_NE(second, 0u);
    EXPECT_EQ(Host().take(), (Calls{"vibrate 1 100"}));

    // Stopping tells the host twice: the stop, then the event's deletion.
    player->StopVibrate(second);
    EXPECT_EQ(Host().take(), (Calls{"vibrate 0 0", "vibrate 0 0"}));
}

}  // namespace
