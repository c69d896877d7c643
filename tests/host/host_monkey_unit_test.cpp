// The random input of game-host --monkey: the same seed gives the same events,
// and every run keeps the rules a phone's input keeps (a drag and a held key
// end before the next of their kind starts, a focus loss is followed by the
// gain), in both modes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/CHostMonkey.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

// Writes a run as one line per event with its frame number in front, so two runs differ even when
// the same event only moves to another frame. The loop reads the whole vector after each call,
// which relies on NextFrame replacing the events of the frame before.
std::vector<std::string> Events(uint64_t seed, bool still, int frames) {
    CHostMonkey monkey(seed, kWidth, kHeight, still);
    std::vector<std::string> out;
    std::vector<CMonkeyEvent> events;
    for (int f = 0; f < frames; ++f) {
        monkey.NextFrame(events);
        for (const CMonkeyEvent& e : events) out.push_back(std::to_string(f) + " " + DescribeMonkeyEvent(e));
    }
    return out;
}

}  // namespace

TEST(HostMonkey, TheSeedAloneDecidesTheRun) {
    // Each call builds its own monkey, so equal lists mean that nothing carries over from one run
    // to the next.
    EXPECT_EQ(Events(7, false, 3000), Events(7, false, 3000));
    EXPECT_NE(Events(7, false, 3000), Events(8, false, 3000));
    EXPECT_EQ(DescribeMonkeyEvent({EMonkeyEvent::Accel, {1, -2, 3}}), "accel 1 -2 3");
    EXPECT_EQ(DescribeMonkeyEvent({EMonkeyEvent::FocusLost, {}}), "focus-lost");
}

// Replays the events against a small model of the phone (finger down, keys held, focus) and checks
// each event against the state the earlier ones left. The model starts anew for each seed and
// mode.
TEST(HostMonkey, RunsKeepThePhonesRules) {
    for (const uint64_t seed : {0ull, 1ull, 42ull, 0x7FFFFFFFFFFFFFFFull}) {
        for (const bool still : {false, true}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + (still ? " still" : ""));
            CHostMonkey monkey(seed, kWidth, kHeight, still);
            for (int g = 0; g < kMonkeyGestures; ++g) {
                // Each gesture must be possible yet rare: 65536u / 10 is 6553, so 6552 is the
                // largest chance accepted.
                EXPECT_GT(monkey.Chance(static_cast<EMonkeyGesture>(g)), 0u);
                EXPECT_LT(monkey.Chance(static_cast<EMonkeyGesture>(g)), 65536u / 10);
            }
            bool dragging = false;
            std::vector<int> held;
            bool focused = true;
            int seen[kMonkeyEventKinds] = {};
            std::vector<CMonkeyEvent> events;
            for (int f = 0; f < 20000; ++f) {
                monkey.NextFrame(events);
                // Kept from before the frame's events, because the still check below also covers
                // the frame that regains focus, where focused is already true again.
                const bool wasFocused = focused;
                for (const CMonkeyEvent& e : events) {
                    ++seen[static_cast<int>(e.kind)];
                    const int* a = e.args;
                    switch (e.kind) {
                    case EMonkeyEvent::Tap:
                        // Taps may miss the screen by up to 16 pixels: for a width of 480, x runs
                        // from -16 to 495.
                        EXPECT_TRUE(a[0] >= -16 && a[0] < kWidth + 16 && a[1] >= -16 && a[1] < kHeight + 16);
                        break;
                    case EMonkeyEvent::Press:
                        EXPECT_FALSE(dragging);
                        // Set before falling through, so that a press passes the dragging check it
                        // shares with drag and release, and its point is held to the screen's
                        // bounds as well.
                        dragging = true;
                        [[fallthrough]];
                    case EMonkeyEvent::Drag:
                    case EMonkeyEvent::Release:
                        EXPECT_TRUE(dragging);
                        EXPECT_TRUE(a[0] >= 0 && a[0] < kWidth && a[1] >= 0 && a[1] < kHeight);
                        // Cleared only after the checks, so a second release without a new press
                        // fails.
                        if (e.kind == EMonkeyEvent::Release) dragging = false;
                        break;
                    case EMonkeyEvent::Key:
                        // Checked before the key is added: at most one other key may be down, so
                        // two at once is the limit, and never the same code twice.
                        EXPECT_LT(held.size(), 2u);
                        for (int code : held) EXPECT_NE(code, a[0]);
                        held.push_back(a[0]);
                        break;
                    case EMonkeyEvent::KeyUp: {
                        // Takes the code out of the held list. A key-up for a key that is not down
                        // finds nothing and fails.
                        bool found = false;
                        for (size_t i = 0; i < held.size() && !found; ++i)
                            if (held[i] == a[0]) {
                                held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
                                found = true;
                            }
                        EXPECT_TRUE(found) << "keyup " << a[0];
                        break;
                    }
                    case EMonkeyEvent::FocusLost:
                        // In still mode focus may go only when no finger and no key is down. The
                        // other mode may lose it in the middle of a drag.
                        if (still && focused) {
                            EXPECT_TRUE(!dragging && held.empty());
                        }
                        focused = false;
                        break;
                    case EMonkeyEvent::FocusGained:
                        EXPECT_FALSE(focused);
                        focused = true;
                        break;
                    case EMonkeyEvent::Accel:
                        // Both ends are allowed: -262144 and 262144 pass.
                        for (int i = 0; i < 3; ++i) EXPECT_TRUE(a[i] >= -4 * 65536 && a[i] <= 4 * 65536);
                        break;
                    default: break;
                    }
                }
                // Still: the loss, the gain and every frame between carry
                // nothing else.
                if (still && (!wasFocused || !focused)) {
                    for (const CMonkeyEvent& e : events)
                        EXPECT_TRUE(e.kind == EMonkeyEvent::FocusLost || e.kind == EMonkeyEvent::FocusGained)
                            << "frame " << f << ": " << DescribeMonkeyEvent(e);
                }
            }
            // A kind that never turned up would have had its rules pass without being tested, so
            // each must occur in every run.
            for (int k = 0; k < kMonkeyEventKinds; ++k)
                EXPECT_GT(seen[k], 0) << MonkeyEventName(static_cast<EMonkeyEvent>(k));
        }
    }
}
