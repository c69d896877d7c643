// The state trackers fed with system events as the application delivers them
// (a pooled message run at once) and stepped frame by frame.
#include "support/FrameworkFixture.h"

#include "platform/core/CApplet.h"
#include "platform/core/CEvent.h"
#include "platform/core/CSingleton.h"
#include "platform/input/CInputState.h"

#include <gtest/gtest.h>

namespace {

// Key codes serve directly as indices into the arrays of a keyboard record.
constexpr uint32_t kSelect = 11;
constexpr uint32_t kBack = 12;

// Creates the keyboard tracker for each test; the mouse and touch trackers are made and deleted by
// the one test that uses them.
class InputState : public FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        m_pKeys = CKeyboardState::GetInstance();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use m_pKeys
        // without checking it. TearDown still runs, and deleting null does nothing.
        ASSERT_NE(m_pKeys, nullptr);
        ASSERT_EQ(m_pKeys->Init(), 1);
    }

    void TearDown() override {
        // The tracker goes before the framework does, as its listeners are registered in the event
        // system.
        delete m_pKeys;
        FrameworkFixture::TearDown();
    }

    // The key code travels as the second of two parameters; the first is 0. Run handles the
    // message before returning, so a test can check the state on the next line.
    void SystemEvent(uint32_t id, uint32_t param1 = 0) {
        CMessage* message = new CMessage(m_pApp, id, 0, 2, PARAM_TYPE_UINT32, 0, param1, PARAM_TYPE_UINT32, 0, 0);
        ASSERT_NE(message, nullptr);
        message->Run();
    }

    CKeyboardState* m_pKeys = nullptr;
};

}  // namespace

TEST_F(InputState, KeyboardIsASingletonWithANamedListener) {
    EXPECT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_KEYBOARD_STATE), m_pKeys);
    EXPECT_EQ(CKeyboardState::GetInstance(), m_pKeys);
    // One listener registry per id: focus, two resets, press and release.
    EXPECT_EQ(EventSystemSize(), 5);
    // Destroy takes the listeners out but leaves the object usable, and TearDown still deletes it
    // afterwards.
    m_pKeys->Destroy();
    EXPECT_EQ(EventSystemSize(), 0);
    // Events no longer reach it.
    SystemEvent(EVENT_KEY_PRESSED, kSelect);
    // The update turns the current frame into the previous one, where the press would show as 1
    // had it arrived.
    m_pKeys->HandleUpdate(10);
    EXPECT_EQ(m_pKeys->Previous().pressed[kSelect], 0);
}

TEST_F(InputState, PressAndReleaseWithinOneFrame) {
    SystemEvent(EVENT_KEY_PRESSED, kSelect);
    SystemEvent(EVENT_KEY_RELEASED, kSelect);
    // The key is up again when the frame closes, so held is 0. The separate press and release
    // counts keep the short tap from being lost.
    m_pKeys->HandleUpdate(20);
    const CKeyboardState::Record& p = m_pKeys->Previous();
    EXPECT_EQ(p.pressed[kSelect], 1);
    EXPECT_EQ(p.released[kSelect], 1);
    EXPECT_EQ(p.held[kSelect], 0);
    EXPECT_EQ(p.heldTime[kSelect], 0);
    // The counts of the new frame start again at 0.
    EXPECT_EQ(m_pKeys->Current().pressed[kSelect], 0);
    EXPECT_EQ(m_pKeys->Current().released[kSelect], 0);
}

TEST_F(InputState, HeldTimeAndIdleTime) {
    m_pKeys->HandleUpdate(30);
    m_pKeys->HandleUpdate(30);
    EXPECT_EQ(m_pKeys->GetIdleTime(), 60);

    SystemEvent(EVENT_KEY_PRESSED, kBack);
    // The press clears the idle time at once, without waiting for an update.
    EXPECT_EQ(m_pKeys->GetIdleTime(), 0);
    // Three frames of 20 make 60, and the running total is found in both records. A held key keeps
    // the idle time at 0 throughout.
    for (int i = 0; i < 3; ++i) m_pKeys->HandleUpdate(20);
    EXPECT_EQ(m_pKeys->Current().heldTime[kBack], 60);
    EXPECT_EQ(m_pKeys->Previous().heldTime[kBack], 60);
    EXPECT_EQ(m_pKeys->GetIdleTime(), 0);
    // The press fell in the first of the three frames, so in the last one holding the key is
    // enough to count as activity.
    EXPECT_EQ(m_pKeys->Previous().activity[2], 1);

    SystemEvent(EVENT_KEY_RELEASED, kBack);
    // The release clears the held time immediately, before the frame ends.
    EXPECT_EQ(m_pKeys->Current().heldTime[kBack], 0);
    // The release itself counts as activity; from the first frame without a held
    // key the idle time grows again.
    m_pKeys->HandleUpdate(20);
    EXPECT_EQ(m_pKeys->Previous().held[kBack], 0);
    EXPECT_EQ(m_pKeys->Previous().heldTime[kBack], 0);
    EXPECT_EQ(m_pKeys->Previous().activity[2], 0);
    EXPECT_EQ(m_pKeys->GetIdleTime(), 20);
    m_pKeys->HandleUpdate(20);
    EXPECT_EQ(m_pKeys->GetIdleTime(), 40);
}

TEST_F(InputState, CountsAreBytesAndReleasesStopAtZero) {
    SystemEvent(EVENT_KEY_PRESSED, kSelect);
    SystemEvent(EVENT_KEY_PRESSED, kSelect);
    // held is a count rather than a flag: two presses need two releases before the key is up.
    EXPECT_EQ(m_pKeys->Current().held[kSelect], 2);
    SystemEvent(EVENT_KEY_RELEASED, kSelect);
    EXPECT_EQ(m_pKeys->Current().held[kSelect], 1);
    SystemEvent(EVENT_KEY_RELEASED, kSelect);
    // One release too many: held stays at 0, where a byte counting down would wrap to 255, while
    // released still counts it as the third.
    SystemEvent(EVENT_KEY_RELEASED, kSelect);
    EXPECT_EQ(m_pKeys->Current().held[kSelect], 0);
    EXPECT_EQ(m_pKeys->Current().released[kSelect], 3);

    // Key codes above 128 are ignored; 128 (menu) is tracked.
    SystemEvent(EVENT_KEY_PRESSED, 129);
    // As a signed number this is -1, which would pass a check for codes above 128 and index in
    // front of the arrays.
    SystemEvent(EVENT_KEY_PRESSED, 0xFFFFFFFFu);
    SystemEvent(EVENT_KEY_PRESSED, 128);
    EXPECT_EQ(m_pKeys->Current().held[128], 1);
}

TEST_F(InputState, FocusGainAndResetEventsClearEverything) {
    const uint32_t kResets[] = {EVENT_FOCUS_GAINED, EVENT_INPUT_STATE_RESET_A, EVENT_INPUT_STATE_RESET_B};
    for (uint32_t reset : kResets) {
        SystemEvent(EVENT_KEY_PRESSED, kSelect);
        // Moves the press into the previous record and adds held time, so the reset has something
        // to clear in both records.
        m_pKeys->HandleUpdate(20);
        // No release follows; the next round depends on this reset having cleared the held count.
        SystemEvent(reset);
        EXPECT_EQ(m_pKeys->Current().held[kSelect], 0);
        EXPECT_EQ(m_pKeys->Previous().pressed[kSelect], 0);
        EXPECT_EQ(m_pKeys->Current().heldTime[kSelect], 0);
        EXPECT_EQ(m_pKeys->GetIdleTime(), 0);
    }
}

TEST_F(InputState, MouseAndTouchKeepOnlyTimeAndReset) {
    CMouseState* mouse = CMouseState::GetInstance();
    CTouchState* touch = CTouchState::GetInstance();
    ASSERT_NE(mouse, nullptr);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_MOUSE_STATE), mouse);
    EXPECT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_TOUCH_STATE), touch);
    ASSERT_EQ(mouse->Init(), 1);
    ASSERT_EQ(touch->Init(), 1);

    mouse->HandleUpdate(16);
    touch->HandleUpdate(16);
    // Neither event touches the trackers' time: two updates of 16 give 32, and the mouse's current
    // value stays 0.
    SystemEvent(EVENT_POINTER_PRESSED, 0);
    SystemEvent(EVENT_TOUCH_DOWN, 0);
    mouse->HandleUpdate(16);
    touch->HandleUpdate(16);
    EXPECT_EQ(mouse->GetTime(), 32);
    EXPECT_EQ(touch->GetTime(), 32);
    EXPECT_EQ(mouse->GetCurrent(), 0);

    SystemEvent(EVENT_FOCUS_GAINED);
    EXPECT_EQ(mouse->GetTime(), 0);
    EXPECT_EQ(touch->GetTime(), 0);
    // Moves the time off 0 again, so the check below proves that the second reset event works too.
    touch->HandleUpdate(5);
    SystemEvent(EVENT_INPUT_STATE_RESET_B);
    EXPECT_EQ(touch->GetTime(), 0);

    // The fixture deletes just the keyboard tracker. Deleting the mouse tracker also clears its
    // slot in the singleton table.
    delete mouse;
    delete touch;
    EXPECT_EQ(CSingleton::GetFromSingletonTable(SINGLETON_MOUSE_STATE), nullptr);
}
