#pragma once
// A countdown timer in milliseconds, one-shot or repeating, stepped by its owner.
#include <cstddef>

class CTimer {
public:
    CTimer() {}
    virtual ~CTimer() {}

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Starts the countdown; with repeat set it restarts by timeMs after each expiry.
    void Set(int timeMs, unsigned char repeat);
    // Only deactivates; the remaining time stays.
    void Stop() { m_active = 0; }
    bool IsActive() const { return m_active != 0; }
    int GetTimeRemaining() const { return m_remaining; }
    int GetPeriod() const { return m_period; }

    // Counts elapsedMs down; returns how often the timer expired (0 while inactive).
    int HandleUpdate(int elapsedMs);

private:
    int m_period = 0;  // 0 one-shot
    int m_remaining = 0;
    unsigned char m_active = 0;
};
