#include "host/CHostKeys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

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
