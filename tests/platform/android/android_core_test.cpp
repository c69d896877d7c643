/*
 * Checks the Android string helpers, the accelerometer reader, the core's answers about the device
 * and the orientation arithmetic, all without starting the module. The inputs are mostly globals:
 * a test writes the uptime clock, the host strings in CApplet or the platform-request hook, calls
 * the code and compares what comes back. These globals outlive a test, so the tests that write the
 * clock or the strings set them again at their end. CoreTest does this for the hook in SetUp and
 * TearDown, with g_requests collecting the launched URLs.
 */
#include "platform/core/CApplet.h"
#include "platform/text/CStrChar.h"
#include "platform/text/CStrWChar.h"
#include "platform/android/CAccelerometer_Android.h"
#include "platform/android/CCore_Android.h"
#include "platform/android/CStdUtil_Android.h"
#include "platform/android/kavjni_globals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_requests;
// The text is built from the pointer and the given length, not up to a terminator, so a wrong
// length shows up as a wrong string.
void RecordRequest(const char* url, int length) { g_requests.emplace_back(url, static_cast<size_t>(length)); }

TEST(StdUtil, StrICmpFoldsOnlyAsciiCapitals) {
    struct Row {
        const char* a;
        const char* b;
        int result;
    };
    // The results are exactly -1, 0 or 1. "Zeta" against "alpha" compares 'z' with 'a' and gives
    // 1, where the unfolded 'Z' (0x5A) would sort before 'a' (0x61).
    const Row rows[] = {
        {"ABC", "abc", 0}, {"abc", "abd", -1}, {"abc", "ab", 1},  {"ab", "abc", -1},
        {"", "", 0},       {"Zeta", "alpha", 1},
        // Bytes from 128 up compare unchanged, as unsigned values.
        {"\xC4", "\xE4", -1}, {"\xE4", "a", 1},
        // '[' (0x5B) sorts after 'Z' but before lowered 'z'.
        {"[", "Z", -1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CStdUtil_Android::StrICmp(r.a, r.b), r.result) << r.a << " / " << r.b;
        EXPECT_EQ(CStdUtil_Android::WcsICmp(r.a, r.b), r.result) << r.a << " / " << r.b;
    }
}

TEST(StdUtil, UpTimeIsTheModuleClock) {
    __kavjni_uptimeMS = 1234;
    EXPECT_EQ(CStdUtil_Android::GetUpTimeMS(), 1234);
    __kavjni_uptimeMS = 0;
    EXPECT_GT(CStdUtil_Android::GetTimeSeconds(), 1600000000);  // real time, not the module clock
}

TEST(Accelerometer, SamplesAtMostEveryTwentyMsWithTheLatestAxes) {
    __kavjni_uptimeMS = 1000;
    // The clock stands at 1000 when the reader is built and the interval runs from there: 1019 is
    // 19 ms in and too early, 1020 is the full 20.
    CAccelerometer_Android reader;
    EXPECT_EQ(reader.GetX(), 0);
    EXPECT_EQ(reader.GetY(), 0);
    // -65536 is -1.0 in 16.16, the Z value held before the first sample.
    EXPECT_EQ(reader.GetZ(), -65536);

    reader.OnAxesFromJava(1, 2, 3);
    __kavjni_uptimeMS = 1019;
    EXPECT_EQ(reader.CanSample(), 0);
    EXPECT_EQ(reader.GetX(), 0);  // pushed axes wait for a sample

    // A second push before a sample replaces the first, so the getters never return 1, 2, 3.
    reader.OnAxesFromJava(4, 5, 6);
    __kavjni_uptimeMS = 1020;
    EXPECT_EQ(reader.CanSample(), 1);
    EXPECT_EQ(reader.GetX(), 4);
    EXPECT_EQ(reader.GetY(), 5);
    EXPECT_EQ(reader.GetZ(), 6);

    // The interval counts from the last sample.
    __kavjni_uptimeMS = 1039;
    EXPECT_EQ(reader.CanSample(), 0);
    __kavjni_uptimeMS = 1040;
    EXPECT_EQ(reader.CanSample(), 1);
    __kavjni_uptimeMS = 0;
}

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_requests.clear();
        kavjni_platformRequest = &RecordRequest;
    }
    void TearDown() override { kavjni_platformRequest = nullptr; }
    CCore_Android core;
};

TEST_F(CoreTest, LaunchUrlHandsTheTextToTheHost) {
    // Null and empty text are turned down with 0 before the host hook is reached.
    EXPECT_EQ(core.LaunchURL(nullptr, 0), 0);
    EXPECT_EQ(core.LaunchURL("", 1), 0);
    EXPECT_TRUE(g_requests.empty());

    EXPECT_EQ(core.LaunchURL("http://example.org/more", 0), 1);
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0], "http://example.org/more");  // the byte length went with it
}

TEST_F(CoreTest, AnswersFromTheHostStrings) {
    std::strcpy(CApplet::sm_deviceLanguage, "Deutsch");
    std::strcpy(CApplet::sm_deviceLocale, "de");
    std::strcpy(CApplet::sm_deviceID, "id-42");
    std::strcpy(CApplet::sm_platformVersion, "2.3");

    CStrChar text("old text");
    EXPECT_EQ(core.DetectLanguage(text), 1);
    EXPECT_STREQ(text.GetBuffer(), "Deutsch");
    EXPECT_EQ(core.DetectLocale(text), 1);
    EXPECT_STREQ(text.GetBuffer(), "de");
    EXPECT_STREQ(core.GetDeviceIdentifier().GetBuffer(), "id-42");
    EXPECT_STREQ(core.GetPlatformVersion().GetBuffer(), "2.3");
    EXPECT_STREQ(core.GetPlatformIdentifier().GetBuffer(), "android");
    EXPECT_STREQ(core.GetPlatformName().GetBuffer(), "android");

    std::strcpy(CApplet::sm_deviceLanguage, "English");
    std::strcpy(CApplet::sm_deviceLocale, "en");
    CApplet::sm_deviceID[0] = '\0';
    std::strcpy(CApplet::sm_platformVersion, "4");
}

TEST_F(CoreTest, DeviceQuestions) {
    EXPECT_EQ(core.GetClassId(), 0x02D75845u);
    EXPECT_EQ(core.CanDetectLanguage(), 1);
    EXPECT_EQ(core.CanDetectLocale(), 1);
    EXPECT_EQ(core.ApplicationCanSetOrientation(), 0);
    EXPECT_EQ(core.GetDeviceOrientation(), ICCore::ORIENTATION_UPRIGHT);
    EXPECT_EQ(core.GetSoftkeyPosition(KEYCODE_SOFTKEY1), ICCore::SOFTKEY_POSITION_3);
    EXPECT_EQ(core.GetSoftkeyPosition(KEYCODE_SOFTKEY2), ICCore::SOFTKEY_POSITION_4);
    EXPECT_EQ(core.GetSoftkeyPosition(KEYCODE_SELECT), ICCore::SOFTKEY_POSITION_4);
    // The orientation cannot be changed here, and setting it is accepted and ignored.
    EXPECT_EQ(core.DeviceOrientationCanSetRotateLeft(), 0);
    EXPECT_EQ(core.DeviceOrientationCanSetFlip(), 0);
    EXPECT_EQ(core.DeviceOrientationCanSetDefault(), 0);
    EXPECT_EQ(core.DeviceOrientationSetRotateRight(), 1);
    EXPECT_EQ(core.DeviceOrientationSetDefault(), 1);

    int x = 0, y = 0;
    // Only this X factor changes, to 1.5 in 16.16. Y and the opposite direction stay at 1.0
    // (0x10000), so neither is derived from it.
    core.m_displayToWindowScaleX = 0x18000;
    core.GetDisplayToWindowScale(x, y);
    EXPECT_EQ(x, 0x18000);
    EXPECT_EQ(y, 0x10000);
    core.GetWindowToDisplayScale(x, y);
    EXPECT_EQ(x, 0x10000);
}

TEST(Core, OrientationStepsTurnThroughTheFourOrientations) {
    using O = ICCore::eDeviceOrientation;
    struct Row {
        int from;
        O left, right, flip;
    };
    // Orientations 1 to 4 form a ring: left steps up (4 wraps to 1), right steps down (1 wraps to
    // 4) and a flip moves two places, so 3 goes to 1. Values outside the ring, here 0 and 5, give
    // 0 for each step.
    const Row rows[] = {
        {1, O(2), O(4), O(3)}, {2, O(3), O(1), O(4)}, {3, O(4), O(2), O(1)},
        {4, O(1), O(3), O(2)}, {0, O(0), O(0), O(0)}, {5, O(0), O(0), O(0)},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CCore::StepTarget(r.from, CCore::STEP_ROTATE_LEFT), r.left) << r.from;
        EXPECT_EQ(CCore::StepTarget(r.from, CCore::STEP_ROTATE_RIGHT), r.right) << r.from;
        EXPECT_EQ(CCore::StepTarget(r.from, CCore::STEP_FLIP), r.flip) << r.from;
    }
}

}  // namespace
