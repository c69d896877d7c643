// Key sets through the real key maps and executor (repeat timing, what stays
// mapped, the reversed softkeys), strings from the game's pack, the version and
// build stamps, and the result text's safe score substitution.
#include "UiTestSupport.h"
#include "support/DemoPack.h"

#include "platform/resource/CAppProperties.h"
#include "ui/CTextScreen.h"
#include "ui/CUtility.h"
#include "ui/UIEvents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class KeySets : public ::testing::Test {
protected:
    // An action's second parameter carries its time in milliseconds. Times are counted from the
    // latest Press, so events from before it would come out negative.
    std::vector<int> TimesOf(const EventRecorder& r, uint32_t id) const {
        std::vector<int> times;
        for (const auto& e : r.events)
            if (e.id == id) times.push_back(static_cast<int>(e.p2) - m_pressedAt);
        return times;
    }
    void Press(int key) {
        // The time is noted before the event is posted, so an immediate action reads 0.
        m_pressedAt = static_cast<int>(__kavjni_uptimeMS);
        UiExecutor::SystemEvent(EVENT_KEY_PRESSED, static_cast<uint32_t>(key));
    }
    UiStage stage;
    int m_pressedAt = 0;
};

}  // namespace

TEST_F(KeySets, HeldDirectionsRepeatAndSelectPostsOnce) {
    EventRecorder actions({EVENT_UI_DOWN, EVENT_UI_SELECT, EVENT_UI_BACK});
    CUtility::RegisterUIKeys();
    Press(KEYCODE_DOWN);
    for (int i = 0; i < 24; ++i) stage.executor.Pass(50);
    UiExecutor::SystemEvent(EVENT_KEY_RELEASED, KEYCODE_DOWN);
    stage.executor.Pass(50);
    // The 24 passes cover 1200 ms: one action at once, the first repeat at 550 ms and the next 500
    // ms later. Another 500 ms would end after the release, so exactly three are expected.
    EXPECT_EQ(TimesOf(actions, EVENT_UI_DOWN), (std::vector<int>{0, 550, 1050}));
    // The digit keys post the same actions.
    actions.events.clear();
    Press('8');
    stage.executor.Pass(50);
    Press(KEYCODE_SELECT);
    for (int i = 0; i < 24; ++i) stage.executor.Pass(50);
    Press(KEYCODE_BACK);
    stage.executor.Pass(50);
    EXPECT_EQ(TimesOf(actions, EVENT_UI_SELECT).size(), 1u);
    EXPECT_EQ(TimesOf(actions, EVENT_UI_BACK).size(), 1u);
    // No release is sent for '8', so it may go on repeating while the later keys run, and just a
    // lower bound is checked.
    EXPECT_GE(TimesOf(actions, EVENT_UI_DOWN).size(), 1u);
    for (const auto& e : actions.events) {
        if (e.id == EVENT_UI_SELECT) {
            EXPECT_EQ(e.p1, static_cast<uintptr_t>(KEYCODE_SELECT));
        }
    }
}

TEST_F(KeySets, UnregisteringKeepsTheSoftkeysAndRegisteringAgainMapsEachKeyOnce) {
    CUtility::RegisterUISoftkeys();
    CUtility::RegisterUIKeys();
    // Two softkeys and eleven other keys share one set, yet each group is taken out on its own.
    EXPECT_EQ(stage.executor.MappingCount(KEYSET_UI), 2 + 11);
    CUtility::UnregisterUIKeys();
    EXPECT_EQ(stage.executor.MappingCount(KEYSET_UI), 2);
    CUtility::RegisterUIKeys();
    // A second registration on top of kept entries would show 24 here, not 13.
    EXPECT_EQ(stage.executor.MappingCount(KEYSET_UI), 2 + 11);
    CUtility::UnregisterUISoftkeys();
    CUtility::UnregisterUIKeys();
    EXPECT_EQ(stage.executor.MappingCount(KEYSET_UI), 0);
    CUtility::RegisterGameKeys();
    EXPECT_EQ(stage.executor.MappingCount(KEYSET_GAME), 24);
    CUtility::UnregisterGameKeys();
    EXPECT_EQ(stage.executor.MappingCount(KEYSET_GAME), 0);
}

TEST_F(KeySets, ReversedSoftkeysSwapTheirActionsAndThePauseKey) {
    EventRecorder actions({EVENT_UI_SOFTKEY_LEFT, EVENT_UI_SOFTKEY_RIGHT, EVENT_IN_GAME_PAUSE});
    CUtility::RegisterUISoftkeys();
    Press(KEYCODE_SOFTKEY1);
    stage.executor.Pass();
    CUtility::UnregisterUISoftkeys();
    // The property is set while the softkeys are unmapped, so that the registration after it works
    // with the new value.
    CAppProperties::GetInstance()->GetProperties().Add("Kav-Softkey-Reverse", "TRUE");
    CUtility::RegisterUISoftkeys();
    CUtility::RegisterGameKeys();
    Press(KEYCODE_SOFTKEY1);
    stage.executor.Pass();
    // The first press gives one action, left. The second gives two: right from the reversed
    // softkeys and pause from the game keys.
    ASSERT_EQ(actions.events.size(), 3u);
    EXPECT_EQ(actions.events[0].id, EVENT_UI_SOFTKEY_LEFT);
    EXPECT_EQ(actions.events[1].id, EVENT_UI_SOFTKEY_RIGHT);
    EXPECT_EQ(actions.events[2].id, EVENT_IN_GAME_PAUSE);
}

TEST(Strings, FromThePackVersionAndStamp) {
    AppEnvironment env(480, 320);
    DemoPack pack;
    ASSERT_TRUE(pack.ok());
    CStrWChar s("old");
    CUtility::GetString(s, 0x21FF0002);
    EXPECT_STREQ(s.GetBuffer(), "Back");
    CUtility::AppendString(s, 0x21FF0001);
    EXPECT_STREQ(s.GetBuffer(), "BackOK");
    // An id without a text empties the string instead of leaving "BackOK" in it.
    CUtility::GetString(s, 0x21FF7FFF);
    EXPECT_EQ(s.GetLength(), 0);
    EXPECT_EQ(CUtility::GetString(0x21FF7FFF).GetLength(), 0);

    std::strcpy(CApplet::sm_versionMajor, "1");
    std::strcpy(CApplet::sm_versionMinor, "0");
    std::strcpy(CApplet::sm_versionMicro, "0");
    CUtility::GetVersionString(s);
    EXPECT_STREQ(s.GetBuffer(), "1.0.0");
    CUtility::GetTimestampString(s);
    EXPECT_STREQ(s.GetBuffer(), "\n\n$Name: TV7K_20110320-2129_B $\nMar 20 2011 21:35:16");
}

TEST(Strings, TheScoreIsPutIntoTheResultTextWithoutFormatting) {
    // The first %d or %i becomes the number and %% becomes one %. Other specifiers are copied as
    // text, since there is no argument for them. Once the number is in, a later %d stays too: "%i
    // points, not %d" gives "120 points, not %d".
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Score: %d", "Score: 120"},
        {"%s and %n stay text: %d", "%s and %n stay text: 120"},
        {"100%% sure, %i points, not %d", "100% sure, 120 points, not %d"},
        {"no number", "no number"},
        {"trailing %", "trailing %"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const CStrWChar out = CTextScreen::FormatScore(c.text, 120);
        // An empty result may have a null buffer, which the string comparison would not take as
        // equal to "".
        EXPECT_STREQ(out.GetBuffer() ? out.GetBuffer() : "", c.expected) << c.text;
    }
}
