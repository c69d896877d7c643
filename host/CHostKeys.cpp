#include "host/CHostKeys.h"

#include <X11/keysym.h>

namespace {

constexpr int kAndroidBack = 4;
constexpr int kAndroidDigit0 = 7;
constexpr int kAndroidUp = 19;
constexpr int kAndroidDown = 20;
constexpr int kAndroidLeft = 21;
constexpr int kAndroidRight = 22;
constexpr int kAndroidCentre = 23;
constexpr int kAndroidLetterA = 29;
constexpr int kAndroidMenu = 82;

}  // namespace

int AndroidKeyForKeysym(unsigned long keysym) {
    switch (keysym) {
    case XK_Up: return kAndroidUp;
    case XK_Down: return kAndroidDown;
    case XK_Left: return kAndroidLeft;
    case XK_Right: return kAndroidRight;
    case XK_Return: case XK_KP_Enter: return kAndroidCentre;
    case XK_Escape: case XK_BackSpace: return kAndroidBack;
    case XK_F1: return kAndroidMenu;
    default: break;
    }
    if (keysym >= XK_a && keysym <= XK_z) return kAndroidLetterA + static_cast<int>(keysym - XK_a);
    if (keysym >= XK_A && keysym <= XK_Z) return kAndroidLetterA + static_cast<int>(keysym - XK_A);
    if (keysym >= XK_0 && keysym <= XK_9) return kAndroidDigit0 + static_cast<int>(keysym - XK_0);
    return 0;
}
