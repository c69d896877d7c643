#pragma once
// Turns the touch stream of one finger into gestures for the trip map: a tap
// once a touch that did not move is released, a long press once it has been
// held 500 ms, a drag for every move while pressed, and a double tap when a
// second press comes within the same tick as the first. The screen feeds it the
// presses, moves and releases, steps it once a frame and takes the queued
// gestures in order.
#include "platform/io/Vector.h"

class PointerEventController {
public:
    enum gesture_type_t { GESTURE_TAP = 0, GESTURE_DOUBLE_TAP = 1, GESTURE_LONG_PRESS = 2, GESTURE_DRAG = 3 };
    static constexpr int kLongPressMs = 500;

    // Where the gesture starts and, for a drag, the offset to where it ends.
    struct Gesture {
        int x, y, dx, dy;
        gesture_type_t kind;
    };

    PointerEventController();

    void Press(int x, int y);
    void Move(int x, int y);
    void Release();
    // A cancelled touch ends without a tap.
    void Break();
    void Update(int dt);

    bool HasGesture() const { return m_queue.size() > 0; }
    // The oldest queued gesture; false when none is queued.
    bool PopGesture(Gesture& out);
    int GetQueuedCount() const { return m_queue.size(); }

private:
    void Queue(int x, int y, int dx, int dy, gesture_type_t kind);

    Vector<Gesture> m_queue;
    int m_clock;
    int m_pressTime;
    int m_pressX, m_pressY;
    int m_lastX, m_lastY;
    // A touch is live from its press until its gesture is queued or it ends.
    bool m_live;
    bool m_pressed;
    bool m_moved;
    // Presses since the last update.
    int m_pressesThisTick;
};
