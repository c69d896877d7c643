#include "host/CHostKeys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(HostKeys, DesktopKeysBecomePhoneKeyCodes) {
    const struct {
        unsigned long keysym;
        int android;
    } cases[] = {
        {XK_Up, 19},     {XK_Down, 20},     {XK_Left, 21},   {XK_Right, 22},
        {XK_Return, 23}, {XK_KP_Enter, 23}, {XK_Escape, 4},  {XK_BackSpace, 4},
        {XK_a, 29},      {XK_z, 54},        {XK_A, 29},      {XK_Z, 54},
        {XK_0, 7},       {XK_9, 16},        {XK_F1, 82},
        // Keys a phone does not have.
        {XK_F2, 0},      {XK_space, 0},     {XK_Shift_L, 0}, {XK_KP_0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keysym);
        EXPECT_EQ(AndroidKeyForKeysym(c.keysym), c.android);
    }
}

// The wheel and the tilt keys tip the phone a twentieth of a g a notch, up to half
// a g; the middle button and the keypad's 5 lay it flat.
TEST(HostKeys, TheWheelAndTiltKeysTipThePhone) {
    const struct {
        const char* name;
        std::vector<std::pair<unsigned, bool>> buttons;  // button, shift
        std::vector<unsigned long> keys;
        int x, y;
    } cases[] = {
        {"wheel up", {{4, false}}, {}, -CHostTilt::kStep, 0},
        {"wheel down twice", {{5, false}, {5, false}}, {}, 2 * CHostTilt::kStep, 0},
        {"shift wheel", {{4, true}}, {}, 0, -CHostTilt::kStep},
        {"sideways wheel", {{7, false}, {7, false}, {6, false}}, {}, 0, CHostTilt::kStep},
        {"held at half a g", std::vector<std::pair<unsigned, bool>>(30, {5, false}), {}, CHostTilt::kMost, 0},
        {"middle button levels", {{5, false}, {7, false}, {2, false}}, {}, 0, 0},
        {"keys", {}, {XK_Page_Up, XK_Page_Up, XK_End}, -2 * CHostTilt::kStep, CHostTilt::kStep},
        {"keypad 5 levels", {}, {XK_Page_Down, XK_Home, XK_KP_5}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CHostTilt tilt;
        for (const auto& b : c.buttons) EXPECT_TRUE(tilt.OnButton(b.first, b.second));
        for (unsigned long k : c.keys) EXPECT_TRUE(tilt.OnKeysym(k));
        EXPECT_EQ(tilt.x(), c.x);
        EXPECT_EQ(tilt.y(), c.y);
        EXPECT_EQ(tilt.z(), CHostTilt::kOneG);
    }
    CHostTilt tilt;
    EXPECT_FALSE(tilt.OnButton(1, false));
    EXPECT_FALSE(tilt.OnButton(3, false));
    EXPECT_FALSE(tilt.OnKeysym(XK_a));
    // Keys that tilt are not the phone's keys.
    for (unsigned long k : {XK_Page_Up, XK_Page_Down, XK_Home, XK_End, XK_KP_5})
        EXPECT_EQ(AndroidKeyForKeysym(k), 0);
}
