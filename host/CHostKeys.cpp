/*
 * Translates X11 input for the module: AndroidKeyForKeysym turns keysyms into Android key codes,
 * while CHostTilt turns other keys and mouse buttons into steps of a simulated tilt kept in m_x
 * and m_y.
 */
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

// Returns 0 for a keysym without a counterpart.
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
    // Android codes name keys, not characters, so both cases give the same code: c and C are 29 +
    // 2 = 31.
    if (keysym >= XK_a && keysym <= XK_z) return kAndroidLetterA + static_cast<int>(keysym - XK_a);
    if (keysym >= XK_A && keysym <= XK_Z) return kAndroidLetterA + static_cast<int>(keysym - XK_A);
    if (keysym >= XK_0 && keysym <= XK_9) return kAndroidDigit0 + static_cast<int>(keysym - XK_0);
    return 0;
}

// Clamps after each step, so further steps at the limit do not pile up and one step back takes
// effect at once.
void CHostTilt::Tip(int& axis, int steps) {
    axis += steps * kStep;
    if (axis > kMost) axis = kMost;
    if (axis < -kMost) axis = -kMost;
}

bool CHostTilt::OnKeysym(unsigned long keysym) {
    switch (keysym) {
    case XK_Page_Up: Tip(m_x, -1); return true;
    case XK_Page_Down: Tip(m_x, 1); return true;
    case XK_Home: Tip(m_y, -1); return true;
    case XK_End: Tip(m_y, 1); return true;
    // Keypad 5 sends XK_KP_Begin when Num Lock is off.
    case XK_KP_5: case XK_KP_Begin: m_x = m_y = 0; return true;
    default: return false;
    }
}

bool CHostTilt::OnButton(unsigned button, bool shift) {
    switch (button) {
    case 2: m_x = m_y = 0; return true;
    // Buttons 4 and 5 are the vertical wheel, which Shift switches to the other axis; 6 and 7 are
    // the horizontal wheel.
    case 4: Tip(shift ? m_y : m_x, -1); return true;
    case 5: Tip(shift ? m_y : m_x, 1); return true;
    case 6: Tip(m_y, -1); return true;
    case 7: Tip(m_y, 1); return true;
    default: return false;
    }
}
