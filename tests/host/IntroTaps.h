#pragma once
// The game's intro tapped through in a game-host script, for the tests that look
// at the shell behind it: a tap skips the logo's animation, one ends the
// splash and one answers the loading screen's "tap to continue". With the host's
// default step of 33 ms the shell's first frame is frame 47. The module's very
// first frame passes no time and the shell's first frame does, so frame n of a
// run that would start in the shell is what frame Frame(n) shows here, and a
// script time ms of that run is Ms(ms) here.
#include <string>

namespace intro_taps {

constexpr int kStepMs = 33;
constexpr int kShellFirstFrame = 47;
constexpr int kFramesBefore = kShellFirstFrame - 2;

// Script lines tapping the centre of a physical screen of width x height.
inline std::string Script(int width, int height) {
    const std::string centre = std::to_string(width / 2) + " " + std::to_string(height / 2);
    return "at 100 tap " + centre + "\nat 1000 tap " + centre + "\nat 1500 tap " + centre + "\n";
}

inline int Frame(int n) { return n + kFramesBefore; }
inline int Ms(int ms) { return ms + kFramesBefore * kStepMs; }

}  // namespace intro_taps
