#pragma once
// Holds the accelerometer axes the host pushes and rations the samples the applet
// turns into events: at most one per 20 ms of module time, each with the axes
// pushed last.
#include "platform/core/CClass.h"

class CAccelerometer_Android : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CAccelerometer_Android", 0);
    // Both the current and the pushed axes start lying flat, face up.
    static constexpr int kRestZ = -0x10000;

    CAccelerometer_Android();
    ~CAccelerometer_Android() override {}

    // 1 when at least 20 ms of module time have passed since the last sample; the
    // latest pushed axes then become the current ones.
    virtual int CanSample();
    // Copies the pushed axes into the current ones.
    virtual void ReadAccelerometer(int elapsedMs);

    void OnAxesFromJava(int x, int y, int z);

    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetZ() const { return m_z; }

private:
    int m_lastSampleMs;
    int m_x = 0, m_y = 0, m_z = kRestZ;
    int m_pushedX = 0, m_pushedY = 0, m_pushedZ = kRestZ;
};
