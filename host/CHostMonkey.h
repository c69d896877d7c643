#pragma once
// Seeded random input for soak runs of game-host (--monkey SEED): every frame,
// with small chances that the seed picks, a tap, a drag over some frames, a key
// pressed and later released, an accelerometer change, a focus loss followed
// some frames later by the gain, an in-game pause and an extra audio request.
// The events depend on the seed, the screen size and the options only, never
// on what the module does, so the same seed gives the same run.
#include <cstdint>
#include <string>
#include <vector>

enum class EMonkeyEvent {
    Tap,          // X Y
    Press,        // X Y: a drag starts
    Drag,         // X Y
    Release,      // X Y: the drag ends
    Key,          // Android key code
    KeyUp,        // Android key code
    FocusLost,
    FocusGained,
    Pause,
    Accel,        // X Y Z, 16.16
    Audio,        // an audio request besides the ones the played time owes
};
constexpr int kMonkeyEventKinds = 11;

struct CMonkeyEvent {
    EMonkeyEvent kind = EMonkeyEvent::Tap;
    int args[3] = {0, 0, 0};
};

// The gestures whose chance per frame the seed picks.
enum EMonkeyGesture {
    kMonkeyTap,
    kMonkeyDrag,
    kMonkeyKey,
    kMonkeyAccel,
    kMonkeyFocus,
    kMonkeyPause,
    kMonkeyAudio,
    kMonkeyGestures
};

class CHostMonkey {
public:
    // stillAcrossFocus: a focus loss comes only while no touch or key is held,
    // and nothing else is sent from the loss to the gain, both included, so
    // that the frame after the gain should show what the frame before the
    // loss showed.
    CHostMonkey(uint64_t seed, int width, int height, bool stillAcrossFocus);

    // Replaces out with the events of the next frame, in delivery order.
    void NextFrame(std::vector<CMonkeyEvent>& out);

    // The chance of a gesture per frame, in 1/65536.
    unsigned Chance(EMonkeyGesture gesture) const { return m_chance[gesture]; }

private:
    uint64_t Next();
    unsigned Below(unsigned n);
    bool Happens(EMonkeyGesture gesture) { return Below(65536) < m_chance[gesture]; }
    void TapPoint(int& x, int& y);
    int KeyCode();

    struct CHeldKey {
        int code;
        int framesLeft;
    };

    uint64_t m_state;
    int m_width;
    int m_height;
    bool m_still;
    unsigned m_chance[kMonkeyGestures];
    bool m_dragging = false;
    int m_dragX = 0;
    int m_dragY = 0;
    int m_dragFramesLeft = 0;
    std::vector<CHeldKey> m_keys;
    bool m_focused = true;
    int m_unfocusedFramesLeft = 0;
};

// The event in the words of an input script ("tap 10 20", "focus-lost"); an
// extra audio request, which scripts do not have, is "audio".
std::string DescribeMonkeyEvent(const CMonkeyEvent& event);

// The script word of a kind ("tap", "keyup", "audio").
const char* MonkeyEventName(EMonkeyEvent kind);

const char* MonkeyGestureName(EMonkeyGesture gesture);
