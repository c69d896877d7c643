#pragma once
// The stand-in application's use of the statistics reporter, at the moments the
// game will use it: started with the application, stepped every update, asked
// for an upload when a resource bank has loaded (for the stand-in: once, when the
// start event has read the properties), and closed when the application goes.
// The reporter listens to the focus events itself.
class CStandInStats {
public:
    // The application id the game reports under.
    static const char kApplicationId[];
    static constexpr int kMaxUpdateMs = 300;

    // In OnInit, after the event system exists.
    static void Start();
    // After the properties (and so the service base URL) have been read.
    static void OnBankLoaded();
    static void Update(int elapsedMs);
    // In OnFree, while the event system still exists; safe without a Start.
    static void Stop();
};
