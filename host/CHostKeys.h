#pragma once
// Desktop keys as the Android key codes a phone would report: arrows 19-22,
// Enter 23 (centre), Escape and Backspace 4 (back), A-Z 29-54, 0-9 7-16,
// F1 82 (menu).
//
// And the phone's tilt, which a desk does not have: the mouse wheel tips the
// phone forward and back, the wheel with Shift (or a sideways wheel) left and
// right, as Page Up / Page Down and Home / End do; the middle button or the
// keypad's 5 lays it flat again.

// The Android key code of an X11 keysym; 0 for a key a phone does not have.
int AndroidKeyForKeysym(unsigned long keysym);

// The accelerometer's reading of the phone in the player's hands, 16.16 g per
// axis as the phone reports it: x tips it forward and back, y left and right;
// z carries gravity.
class CHostTilt {
public:
    static constexpr int kOneG = 65536;
    // One notch of the wheel, and the most either axis goes: the game counts at
    // most half a g of tilt.
    static constexpr int kStep = kOneG / 20;
    static constexpr int kMost = kOneG / 2;

    // Applies a key; false for a key that does not tilt.
    bool OnKeysym(unsigned long keysym);
    // Applies a mouse button (4-7 the wheels, 2 the middle button); false for
    // one that does not tilt.
    bool OnButton(unsigned button, bool shift);

    int x() const { return m_x; }
    int y() const { return m_y; }
    int z() const { return kOneG; }

private:
    void Tip(int& axis, int steps);

    int m_x = 0;
    int m_y = 0;
};
