#pragma once
// Input replay for game-host: one action per line, "at <ms> <action> [args]",
// where ms is module time from the start (the sum of the frame steps).
// "#" starts a comment; blank lines are skipped.
#include <cstdint>
#include <string>
#include <vector>

enum class EHostAction {
    Tap,          // X Y: press, then release at the same place
    Press,        // X Y
    Drag,         // X Y
    Release,      // X Y
    Key,          // N: Android key code pressed
    KeyUp,        // N: Android key code released
    FocusLost,    // system event 1
    FocusGained,  // system event 2
    Pause,        // system event 6
    Accel,        // X Y Z, 16.16 fixed point
    Shot,         // NAME: NAME.png in the shots folder
};

struct CHostAction {
    int64_t atMs = 0;
    EHostAction kind = EHostAction::Tap;
    int args[3] = {0, 0, 0};
    std::string name;  // Shot only
    int line = 0;      // 1-based line of the script
};

// Parses a whole script; actions come back ordered by time, lines of the same
// time in their script order. On failure error reads "line N: why".
bool ParseHostScript(const std::string& text, std::vector<CHostAction>& actions,
                     std::string& error);

// Reads and parses a script file; errors read "PATH:N: why".
bool LoadHostScript(const std::string& path, std::vector<CHostAction>& actions,
                    std::string& error);

// A screenshot name from a script becomes a file name in the shots folder, so
// it must stay a plain name there: letters, digits, '_', '-' and '.', not
// starting with '.'.
bool IsSafeShotName(const std::string& name);
