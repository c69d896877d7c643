// The movie player: this platform's player forwards everything to the host's
// movie callback; the platform-independent player drives one movie event, here
// a recording one that the test supplies through the event factory.
#include "support/FrameworkFixture.h"
#include "support/MediaFixture.h"

#include "platform/core/CEvent.h"
#include "platform/media/CMoviePlayer.h"
#include "platform/android/CMoviePlayer_Android.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using media_test::Host;

namespace {

// Brace lists of this type need parentheses inside the EXPECT macros, since the preprocessor would
// split them at the commas.
typedef std::vector<std::string> Calls;

// The player creates its events through the factory, so the test never holds them at creation;
// they report here instead. The two flags set what the next Prepare and Start return, and deleted
// shows whether the player has released its events.
struct MovieLog {
    std::vector<std::string> ops;
    bool prepareOk = true;
    bool startOk = true;
    int deleted = 0;
} g_movie;

// Logs each call in order and changes m_state only where the player reads it back. Start leaves
// the state alone, so a test decides when a movie ends.
class RecordingMovieEvent : public CMovieEvent {
public:
    ~RecordingMovieEvent() override { ++g_movie.deleted; }
    bool Prepare() override {
        g_movie.ops.push_back("prepare " + std::string(GetFileName().GetBuffer()));
        return g_movie.prepareOk;
    }
    bool Start() override {
        g_movie.ops.push_back("start");
        return g_movie.startOk;
    }
    void StopMovie() override {
        g_movie.ops.push_back("stop");
        // This state is what lets the player drop the event on its next update.
        m_state = STATE_FINISHED;
    }
    void PauseMovie() override {
        g_movie.ops.push_back("pause");
        m_state = STATE_PAUSED;
    }
    void ResumeMovie() override {
        g_movie.ops.push_back("resume");
        m_state = STATE_NEW;
    }
    void Update(int ms) override { g_movie.ops.push_back("update " + std::to_string(ms)); }
    int ApplyProperty(ICMoviePlayer::MovieProperty property) override {
        g_movie.ops.push_back("apply " + std::to_string(static_cast<int>(property)));
        return 1;
    }
};

}  // namespace

// This program's platform makes recording movie events.
CMovieEvent* CMovieEvent::CreateInstance() { return new RecordingMovieEvent(); }

namespace {

// Lets the tests use bare property numbers, including ones the player does not know.
ICMoviePlayer::MovieProperty Property(int id) { return static_cast<ICMoviePlayer::MovieProperty>(id); }

class MovieTest : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        media_test::InstallHost();
        // The log is global and outlives each test, so it is cleared here, or counts and flags
        // would leak into the next one.
        g_movie = MovieLog();
    }
    // Undoes SetUp in reverse order, with the host removed before the framework goes.
    void TearDown() override {
        media_test::RemoveHost();
        FrameworkFixture::TearDown();
    }
    // Runs the event at once instead of queueing it, so its effect is visible on return.
    void Deliver(uint32_t id) {
        CEvent event(nullptr, id, 0);
        event.OnExecute();
    }
};

TEST_F(MovieTest, ThisPlatformsPlayerAsksTheHost) {
    ICMoviePlayer* player = ICMoviePlayer::GetInstance();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(dynamic_cast<CMoviePlayer_Android*>(player), nullptr);

    Host().movieAnswer = 0x100;  // only the low byte counts
    EXPECT_FALSE(player->IsPlaying(0));
    Host().movieAnswer = 1;
    EXPECT_TRUE(player->IsPlaying(7));
    // The code 5 is the playing query. The 7 passed above does not show up in the record, so the
    // host is not told which movie is meant. take also empties the record.
    EXPECT_EQ(Host().take(), (Calls{"movie 5 - 0", "movie 5 - 0"}));

    Host().movieAnswer = 42;
    EXPECT_EQ(player->Play("intro.mp4", 0x1234), 42u);
    player->Stop(3);
    // The result is 0 although the host would answer 42, so the request ends before the callback.
    EXPECT_EQ(player->Play(nullptr, 0), 0u);  // no name is sent
    // The 9 is the length of "intro.mp4"; the user value 0x1234 is not in the record. A dash
    // stands for no name, as with Stop.
    EXPECT_EQ(Host().take(), (Calls{"movie 1 intro.mp4 9", "movie 4 - 0"}));

    // The setters have no effect on this player, and both getters go on answering 1. The empty
    // record at the end shows that none of these calls reaches the host.
    player->SetVolume(0);
    player->SetSoundEnabled(0);
    EXPECT_EQ(player->GetVolume(), 1);
    EXPECT_EQ(player->GetSoundEnabled(), 1);
    int value = 5;
    EXPECT_EQ(player->SetProperty(1, Property(2), 3), 0);
    EXPECT_EQ(player->GetProperty(1, Property(2), value), 0);
    EXPECT_EQ(player->HandleUpdate(16), 1);

    // Deleting through the interface must clear both the app's pointer and the singleton entry, or
    // later lookups would return a dangling pointer.
    delete player;
    EXPECT_EQ(m_pApp->m_pMoviePlayer, nullptr);
    EXPECT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_MOVIE_PLAYER), nullptr);
    EXPECT_TRUE(Host().take().empty());
}

TEST_F(MovieTest, WithoutHostCallbackNoMoviePlays) {
    // TearDown removes the host again, so removal has to work twice in a row.
    media_test::RemoveHost();
    CMoviePlayer_Android player;
    EXPECT_FALSE(player.IsPlaying(0));
    EXPECT_EQ(player.Play("intro.mp4", 0), 0u);
    player.Stop(0);
}

TEST_F(MovieTest, TheGenericPlayerKeepsOneMovie) {
    CMoviePlayer player;
    EXPECT_EQ(player.Play("a.mp4", 0), 1u);
    EXPECT_EQ(g_movie.ops, (Calls{"prepare a.mp4", "start"}));
    EXPECT_TRUE(player.IsPlaying(99));  // the id is not compared
    EXPECT_EQ(player.GetCurrentEvent()->GetEventId(), 1u);

    // The current movie has id 1, so a stop for id 5 is ignored. An id of 0 further down stops
    // whatever is current.
    player.Stop(5);
    EXPECT_NE(player.GetCurrentEvent(), nullptr);
    // Ids count up with each movie. The player owns its event and deletes the old one when a new
    // movie takes its place.
    EXPECT_EQ(player.Play("b.mp4", 0), 2u);  // replaces the first
    EXPECT_EQ(g_movie.deleted, 1);
    player.Stop(0);
    EXPECT_EQ(player.GetCurrentEvent(), nullptr);
    EXPECT_FALSE(player.IsPlaying(0));

    // A start that fails gives 0; the event stays until the next update finds
    // it finished.
    g_movie.startOk = false;
    EXPECT_EQ(player.Play("c.mp4", 0), 0u);
    EXPECT_NE(player.GetCurrentEvent(), nullptr);
    g_movie.ops.clear();
    player.GetCurrentEvent()->StopMovie();
    // The event still gets this update, as the record shows, and the player lets go of it because
    // its state is finished.
    EXPECT_EQ(player.HandleUpdate(40), 1);
    EXPECT_EQ(g_movie.ops, (Calls{"stop", "update 40"}));
    EXPECT_EQ(player.GetCurrentEvent(), nullptr);
}

TEST_F(MovieTest, TheGenericPlayersPropertiesAndVolume) {
    CMoviePlayer player;
    // Volume is limited to 10, and an event started afterwards reports the same level.
    player.SetVolume(15);
    EXPECT_EQ(player.GetVolume(), 10);
    const uint32_t id = player.Play("a.mp4", 0);
    CMovieEvent* event = player.GetCurrentEvent();
    EXPECT_EQ(event->GetVolume(), 10);
    // The player remembers 4 but passes 0 to the event while sound is off; switching sound on
    // sends the remembered value.
    player.SetVolume(4);
    EXPECT_EQ(event->GetVolume(), 0);  // sound is off
    player.SetSoundEnabled(1);
    EXPECT_EQ(event->GetVolume(), 4);

    int value = -1;
    EXPECT_EQ(player.SetProperty(id, Property(9), 77), 1);
    EXPECT_EQ(player.GetProperty(id, Property(9), value), 1);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(player.SetProperty(id, Property(1), 5), 0);  // read only
    EXPECT_EQ(player.GetProperty(id, Property(1), value), 1);
    EXPECT_EQ(value, 0);
    // An unknown property is refused with a result of 0.
    EXPECT_EQ(player.GetProperty(id, Property(10), value), 0);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(player.SetProperty(id + 1, Property(9), 1), 0);  // another id
    // The accepted write reached the event through ApplyProperty, and the refused write to
    // property 1 left no "apply 1" after it.
    EXPECT_EQ(g_movie.ops.back(), "apply 9");
}

TEST_F(MovieTest, TheGenericPlayerFollowsFocusAndStop) {
    const int before = EventSystemSize();
    {
        CMoviePlayer player;
        // The player adds six entries to the event system. They must all go when it is destroyed,
        // or events would reach a dead object; the inner block makes that happen before the final
        // count.
        EXPECT_EQ(EventSystemSize(), before + 6);
        Deliver(EVENT_FOCUS_LOST);  // nothing to pause yet
        EXPECT_FALSE(player.IsSuspended());
        player.Play("a.mp4", 0);
        g_movie.ops.clear();
        Deliver(EVENT_FOCUS_LOST);
        EXPECT_TRUE(player.IsSuspended());
        Deliver(EVENT_REFRESH);
        Deliver(EVENT_FOCUS_GAINED);
        EXPECT_FALSE(player.IsSuspended());
        Deliver(EVENT_APP_STOP);
        // One loss of focus leads to exactly one pause and one resume, and the refresh in between
        // adds no call of its own.
        EXPECT_EQ(g_movie.ops, (Calls{"pause", "resume", "stop"}));
    }
    EXPECT_EQ(EventSystemSize(), before);
    EXPECT_EQ(g_movie.deleted, 1);
}

}  // namespace
