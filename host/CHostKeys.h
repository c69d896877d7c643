#pragma once
// Desktop keys as the Android key codes a phone would report: arrows 19-22,
// Enter 23 (centre), Escape and Backspace 4 (back), A-Z 29-54, 0-9 7-16,
// F1 82 (menu).

// The Android key code of an X11 keysym; 0 for a key a phone does not have.
int AndroidKeyForKeysym(unsigned long keysym);
