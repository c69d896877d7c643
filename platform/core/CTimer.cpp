/*
 * Counts a remaining time down by whatever step the owner passes and reports how often it ran out,
 * so one long step can report several expiries of a repeating timer.
 */
#include "platform/core/CTimer.h"

#include "platform/core/np_memory.h"

#include <cstdint>

// Because this is noexcept, a null from np_malloc makes the new expression yield null without
// running the constructor.
void* CTimer::operator new(size_t size) noexcept { return np_malloc(static_cast<int>(size)); }

void CTimer::operator delete(void* block) noexcept { np_free(block); }

void CTimer::Set(int timeMs, unsigned char repeat) {
    m_period = repeat ? timeMs : 0;
    m_remaining = timeMs;
    m_active = 1;
}

int CTimer::HandleUpdate(int elapsedMs) {
    if (!m_active) return 0;
    int64_t remaining = static_cast<int64_t>(m_remaining) - elapsedMs;
    if (remaining > 0) {
        m_remaining = static_cast<int>(remaining);
        return 0;
    }
    // A repeating timer set with 0 or less also ends here after one expiry, which keeps a zero
    // period out of the division below.
    if (m_period <= 0) {
        m_remaining = static_cast<int>(remaining < INT32_MIN ? INT32_MIN : remaining);
        m_active = 0;
        return 1;
    }
    // As many periods as bring the remaining time above 0, counted at once rather
    // than added one by one.
    const int64_t count = -remaining / m_period + 1;
    // With period 100, 30 left and 250 elapsed, remaining is -220 and count 3, which leaves 80
    // until the next expiry.
    remaining += count * m_period;
    m_remaining = static_cast<int>(remaining);
    return static_cast<int>(count > INT32_MAX ? INT32_MAX : count);
}
