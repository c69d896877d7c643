/*
 * Touch calls record state and queue drags and double taps at once, while taps and long presses
 * wait for Update. That delay lets a second press in the same tick replace the first touch's tap.
 */
#include "game/hunt/PointerEventController.h"

PointerEventController::PointerEventController()
    : m_clock(0), m_pressTime(0), m_pressX(0), m_pressY(0), m_lastX(0), m_lastY(0), m_live(false),
      m_pressed(false), m_moved(false), m_pressesThisTick(0) {}

void PointerEventController::Queue(int x, int y, int dx, int dy, gesture_type_t kind) {
    m_queue.addElement(Gesture{x, y, dx, dy, kind});
}

void PointerEventController::Press(int x, int y) {
    ++m_pressesThisTick;
    m_pressTime = m_clock;
    m_pressX = m_lastX = x;
    m_pressY = m_lastY = y;
    m_pressed = true;
    m_live = true;
    m_moved = false;
    if (m_pressesThisTick == 2) {
        // The first touch's tap gives way to the double tap, and the second
        // touch makes no tap of its own.
        Queue(x, y, 0, 0, GESTURE_DOUBLE_TAP);
        m_live = false;
    }
}

void PointerEventController::Move(int x, int y) {
    if (!m_pressed) return;
    // A repeated position leaves m_moved unset, so a still finger can yet give a tap or long
    // press.
    if (x == m_lastX && y == m_lastY) return;
    Queue(m_lastX, m_lastY, x - m_lastX, y - m_lastY, GESTURE_DRAG);
    m_lastX = x;
    m_lastY = y;
    m_moved = true;
}

void PointerEventController::Release() { m_pressed = false; }

void PointerEventController::Break() {
    // Unlike Release, this also clears m_live, so Update queues nothing; drags already queued
    // stay.
    m_pressed = false;
    m_live = false;
}

void PointerEventController::Update(int dt) {
    m_clock += dt;
    m_pressesThisTick = 0;
    if (!m_live) return;
    if (m_moved) {
        if (!m_pressed) m_live = false;
        return;
    }
    // Release is tested before time: pressed at clock 1000 and released before the update reaching
    // 1510, a touch is still a tap.
    if (!m_pressed) {
        Queue(m_pressX, m_pressY, 0, 0, GESTURE_TAP);
        m_live = false;
    } else if (m_clock - m_pressTime >= kLongPressMs) {
        Queue(m_pressX, m_pressY, 0, 0, GESTURE_LONG_PRESS);
        m_live = false;
    }
}

bool PointerEventController::PopGesture(Gesture& out) {
    if (m_queue.size() == 0) return false;
    out = m_queue.elementAt(0);
    m_queue.removeElementAt(0);
    return true;
}
