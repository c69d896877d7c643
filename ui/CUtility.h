#pragma once
// Static helpers of the screens: filling and emptying the two key-map sets
// through which hardware keys become action events (the UI set of every screen,
// the game set of a hunt), and turning string resources, the build stamp and the
// version into strings.
#include "platform/text/CStrWChar.h"

class CUtility {
public:
    // Application property that swaps the two softkeys.
    static const char* const kSoftkeyReverseProperty;
    // Key-repeat timing of the UI's direction keys.
    static constexpr int kUIRepeatDelayMs = 500;
    static constexpr int kUIRepeatIntervalMs = 500;

    static void RegisterUIKeys();
    // Removes the direction, select and back mappings; the softkeys stay.
    static void UnregisterUIKeys();
    static void RegisterUISoftkeys();
    static void UnregisterUISoftkeys();
    static void RegisterGameKeys();
    static void UnregisterGameKeys();

    // Whether "Kav-Softkey-Reverse" is true now.
    static bool IsSoftkeyReverse();

    // Appends the text of the string resource; nothing for a missing one.
    static void AppendString(CStrWChar& out, int id);
    static void GetString(CStrWChar& out, int id);
    static CStrWChar GetString(int id);
    static void GetTimestampString(CStrWChar& out);
    static void GetVersionString(CStrWChar& out);
};
