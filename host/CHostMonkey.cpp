#include "host/CHostMonkey.h"

#include <algorithm>

namespace {

// The range each gesture's chance per frame is drawn from, in 1/65536: about
// 1-6 % for taps and keys, 0.1-0.8 % for focus losses, so that a few thousand
// frames see every gesture many times and still leave the screens quiet
// stretches to run in.
struct CChanceRange {
    unsigned low;
    unsigned high;
};
constexpr CChanceRange kChanceRanges[kMonkeyGestures] = {
    {650, 3900},  // tap
    {330, 2000},  // drag
    {650, 3900},  // key
    {650, 6500},  // accelerometer
    {65, 520},    // focus loss
    {130, 650},   // in-game pause
    {330, 2600},  // audio request
};

// The keys a phone has (back, the digits, the directions and centre, the
// letters, menu); the screens react to the directions, centre, back and menu
// most, so those come up half of the time.
constexpr int kNavigationKeys[] = {19, 20, 21, 22, 23, 4, 82};
constexpr int kMaxHeldKeys = 2;
constexpr int kMaxKeyHoldFrames = 8;
constexpr int kMaxDragFrames = 25;
constexpr int kMaxDragMovesPerFrame = 3;
constexpr int kDragStep = 24;
constexpr int kMaxUnfocusedFrames = 60;
// A phone reports touches a little outside the screen at its edges.
constexpr int kEdgeOvershoot = 16;
// 4 g either way, 16.16.
constexpr int kAccelRange = 4 * 65536;

int Clamp(int v, int low, int high) { return std::max(low, std::min(high, v)); }

}  // namespace

CHostMonkey::CHostMonkey(uint64_t seed, int width, int height, bool stillAcrossFocus)
    : m_state(seed), m_width(std::max(1, width)), m_height(std::max(1, height)), m_still(stillAcrossFocus) {
    for (int g = 0; g < kMonkeyGestures; ++g)
        m_chance[g] = kChanceRanges[g].low + Below(kChanceRanges[g].high - kChanceRanges[g].low + 1);
}

// splitmix64: the same numbers on every target and library, which the
// standard distributions do not promise.
uint64_t CHostMonkey::Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

unsigned CHostMonkey::Below(unsigned n) {
    return static_cast<unsigned>(((Next() >> 32) * static_cast<uint64_t>(n)) >> 32);
}

void CHostMonkey::TapPoint(int& x, int& y) {
    x = static_cast<int>(Below(static_cast<unsigned>(m_width)));
    y = static_cast<int>(Below(static_cast<unsigned>(m_height)));
    if (Below(32) == 0) {
        // One axis at or just past an edge.
        const int past = static_cast<int>(Below(kEdgeOvershoot + 1));
        int& axis = Below(2) ? x : y;
        const int size = &axis == &x ? m_width : m_height;
        axis = Below(2) ? -past : size - 1 + past;
    }
}

int CHostMonkey::KeyCode() {
    switch (Below(8)) {
    case 0: return static_cast<int>(Below(300));  // mostly keys the module has no row for
    case 1:
    case 2:
    case 3: {
        // Back, the digits, the directions and centre, the letters, menu.
        const unsigned pick = Below(43);
        if (pick == 0) return 4;
        if (pick <= 10) return static_cast<int>(7 + pick - 1);
        if (pick <= 15) return static_cast<int>(19 + pick - 11);
        if (pick <= 41) return static_cast<int>(29 + pick - 16);
        return 82;
    }
    default:
        return kNavigationKeys[Below(sizeof(kNavigationKeys) / sizeof(kNavigationKeys[0]))];
    }
}

void CHostMonkey::NextFrame(std::vector<CMonkeyEvent>& out) {
    out.clear();
    const auto add = [&out](EMonkeyEvent kind, int a = 0, int b = 0, int c = 0) {
        CMonkeyEvent event;
        event.kind = kind;
        event.args[0] = a;
        event.args[1] = b;
        event.args[2] = c;
        out.push_back(event);
    };

    // Focus comes first, so that in the still mode the loss and the gain are
    // each alone in their frame.
    if (m_focused) {
        if (Happens(kMonkeyFocus) && !(m_still && (m_dragging || !m_keys.empty()))) {
            m_focused = false;
            m_unfocusedFramesLeft = 1 + static_cast<int>(Below(kMaxUnfocusedFrames));
            add(EMonkeyEvent::FocusLost);
            if (m_still) return;
        }
    } else if (--m_unfocusedFramesLeft <= 0) {
        m_focused = true;
        add(EMonkeyEvent::FocusGained);
        if (m_still) return;
    } else {
        // Now and then a second loss report before the gain.
        if (Happens(kMonkeyFocus)) add(EMonkeyEvent::FocusLost);
        if (m_still) return;
    }

    for (size_t i = 0; i < m_keys.size();) {
        if (--m_keys[i].framesLeft < 0) {
            add(EMonkeyEvent::KeyUp, m_keys[i].code);
            m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }

    if (m_dragging) {
        if (--m_dragFramesLeft < 0) {
            add(EMonkeyEvent::Release, m_dragX, m_dragY);
            m_dragging = false;
        } else {
            const int moves = 1 + static_cast<int>(Below(kMaxDragMovesPerFrame));
            for (int i = 0; i < moves; ++i) {
                m_dragX = Clamp(m_dragX + static_cast<int>(Below(2 * kDragStep + 1)) - kDragStep, 0, m_width - 1);
                m_dragY = Clamp(m_dragY + static_cast<int>(Below(2 * kDragStep + 1)) - kDragStep, 0, m_height - 1);
                add(EMonkeyEvent::Drag, m_dragX, m_dragY);
            }
        }
    }

    if (Happens(kMonkeyTap)) {
        int x = 0;
        int y = 0;
        TapPoint(x, y);
        add(EMonkeyEvent::Tap, x, y);
    }
    if (Happens(kMonkeyDrag) && !m_dragging) {
        m_dragging = true;
        m_dragX = static_cast<int>(Below(static_cast<unsigned>(m_width)));
        m_dragY = static_cast<int>(Below(static_cast<unsigned>(m_height)));
        m_dragFramesLeft = 1 + static_cast<int>(Below(kMaxDragFrames));
        add(EMonkeyEvent::Press, m_dragX, m_dragY);
    }
    if (Happens(kMonkeyKey) && static_cast<int>(m_keys.size()) < kMaxHeldKeys) {
        const int code = KeyCode();
        const int hold = static_cast<int>(Below(kMaxKeyHoldFrames + 1));
        const bool held = std::any_of(m_keys.begin(), m_keys.end(),
                                      [code](const CHeldKey& k) { return k.code == code; });
        if (!held) {
            add(EMonkeyEvent::Key, code);
            if (hold == 0) add(EMonkeyEvent::KeyUp, code);
            else m_keys.push_back({code, hold});
        }
    }
    if (Happens(kMonkeyAccel)) {
        int axes[3];
        for (int& a : axes) a = static_cast<int>(Below(2 * kAccelRange + 1)) - kAccelRange;
        add(EMonkeyEvent::Accel, axes[0], axes[1], axes[2]);
    }
    if (Happens(kMonkeyPause)) add(EMonkeyEvent::Pause);
    if (Happens(kMonkeyAudio)) add(EMonkeyEvent::Audio);
}

const char* MonkeyEventName(EMonkeyEvent kind) {
    switch (kind) {
    case EMonkeyEvent::Tap: return "tap";
    case EMonkeyEvent::Press: return "press";
    case EMonkeyEvent::Drag: return "drag";
    case EMonkeyEvent::Release: return "release";
    case EMonkeyEvent::Key: return "key";
    case EMonkeyEvent::KeyUp: return "keyup";
    case EMonkeyEvent::FocusLost: return "focus-lost";
    case EMonkeyEvent::FocusGained: return "focus-gained";
    case EMonkeyEvent::Pause: return "pause";
    case EMonkeyEvent::Accel: return "accel";
    case EMonkeyEvent::Audio: return "audio";
    }
    return "?";
}

std::string DescribeMonkeyEvent(const CMonkeyEvent& event) {
    std::string text = MonkeyEventName(event.kind);
    int arguments = 0;
    switch (event.kind) {
    case EMonkeyEvent::Tap:
    case EMonkeyEvent::Press:
    case EMonkeyEvent::Drag:
    case EMonkeyEvent::Release: arguments = 2; break;
    case EMonkeyEvent::Key:
    case EMonkeyEvent::KeyUp: arguments = 1; break;
    case EMonkeyEvent::Accel: arguments = 3; break;
    default: break;
    }
    for (int i = 0; i < arguments; ++i) text += " " + std::to_string(event.args[i]);
    return text;
}

const char* MonkeyGestureName(EMonkeyGesture gesture) {
    static const char* const kNames[kMonkeyGestures] = {"tap", "drag", "key", "accel", "focus", "pause", "audio"};
    return gesture >= 0 && gesture < kMonkeyGestures ? kNames[gesture] : "?";
}
