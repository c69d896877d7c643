#pragma once
// Tilt aiming: the platform's accelerometer samples, two axes averaged over the
// last 20 samples, integrated into a drifting position whose changes the hunt's
// cursors add to their pointer movement.
#include "platform/core/CClass.h"

#include <cstdint>

class CRK_Accelerometer : public CClass {
public:
    static constexpr uint32_t kClassId = CStringToKey("CRK_Accelerometer", 0);
    enum { kSampleCount = 20 };
    // The largest tilt a sample counts as, of either sign.
    static constexpr float kMaxSample = 0.5f;
    // Full tilt moves the position this many pixels per second.
    static constexpr float kPixelsPerSecond = 300.0f;

    CRK_Accelerometer();

    // The event's parameters pack three signed 21-bit axes at bits 0, 21 and 42
    // of p1 | p2 << 32: the horizontal sample is the axis at bit 21, the vertical
    // one the axis at bit 0.
    void processAccelerationEvent(uint32_t p1, uint32_t p2);
    void update(int dt);
    void setPos(float x, float y);

    float getX() const { return m_x; }
    float getY() const { return m_y; }
    float getAverageX() const { return m_averageX; }
    float getAverageY() const { return m_averageY; }

private:
    float m_samplesX[kSampleCount];
    float m_samplesY[kSampleCount];
    float m_sumX;
    float m_sumY;
    int m_index;
    float m_averageX;
    float m_averageY;
    float m_x;
    float m_y;
};
