// While the host plays a movie, the frame entry point skips the application's frame.
#include "support/MediaFixture.h"

#include "platform/android/CMoviePlayer_Android.h"
#include "support/GlContext.h"

#include <gtest/gtest.h>

using media_test::Host;

namespace {

class MovieFrameTest : public media_test::MediaFixture {};

TEST_F(MovieFrameTest, APlayingMovieSkipsTheFrame) {
    GlContext gl(64, 64);
    ASSERT_TRUE(gl.ok());
    // No applet: a frame that is not skipped reports it.
    Host().movieAnswer = 1;
    EXPECT_EQ(JNILink_tickAndDraw(16), 0);
    EXPECT_NE(m_pApp->m_pMoviePlayer, nullptr);  // made on the first frame
    Host().movieAnswer = 0;
    EXPECT_EQ(JNILink_tickAndDraw(16), -505);
    // One question per frame.
    EXPECT_EQ(Host().take(), (std::vector<std::string>{"movie 5 - 0", "movie 5 - 0"}));
}

}  // namespace
