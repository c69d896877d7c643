#include "platform/android/CAccelerometer_Android.h"

#include "platform/android/CStdUtil_Android.h"

#include <cstdint>

CAccelerometer_Android::CAccelerometer_Android()
    : CClass(kClassId), m_lastSampleMs(CStdUtil_Android::GetUpTimeMS()) {}

int CAccelerometer_Android::CanSample() {
    const int now = CStdUtil_Android::GetUpTimeMS();
    // Unsigned, so a clock that restarted below the last sample time counts as a
    // long interval rather than a negative one.
    const uint32_t elapsed = static_cast<uint32_t>(now) - static_cast<uint32_t>(m_lastSampleMs);
    if (static_cast<uint64_t>(elapsed) * 50 < 1000) return 0;
    ReadAccelerometer(static_cast<int>(elapsed));
    m_lastSampleMs = now;
    return 1;
}

void CAccelerometer_Android::ReadAccelerometer(int) {
    m_x = m_pushedX;
    m_y = m_pushedY;
    m_z = m_pushedZ;
}

void CAccelerometer_Android::OnAxesFromJava(int x, int y, int z) {
    m_pushedX = x;
    m_pushedY = y;
    m_pushedZ = z;
}
