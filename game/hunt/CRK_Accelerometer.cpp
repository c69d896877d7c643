/*
 * Unpacks tilt samples into one ring of slots per axis and keeps a running sum beside each ring,
 * so the average costs the same work for every sample. Events only refresh the averages; update
 * turns the latest averages into movement, so the position keeps drifting between events until new
 * samples bring the average back to zero.
 */
#include "game/hunt/CRK_Accelerometer.h"

namespace {

const int kAxisBits = 21;
const uint64_t kAxisMask = (uint64_t(1) << kAxisBits) - 1;
const int32_t kAxisSign = 1 << (kAxisBits - 1);
const float kAxisScale = 1.0f / 65536.0f;
const float kMsToSeconds = 0.001f;
// The position moves twice the filtered speed.
const float kPositionGain = 2.0f;

float Axis(uint64_t packed, int shift) {
    const int32_t raw = static_cast<int32_t>((packed >> shift) & kAxisMask);
    // Extends the 21-bit sign: raw 0x1FFFFF becomes 0x0FFFFF after the xor and -1 after the
    // subtraction, while raw 1 stays 1.
    const int32_t value = (raw ^ kAxisSign) - kAxisSign;
    float sample = static_cast<float>(value) * kAxisScale;
    if (sample > CRK_Accelerometer::kMaxSample) sample = CRK_Accelerometer::kMaxSample;
    if (sample < -CRK_Accelerometer::kMaxSample) sample = -CRK_Accelerometer::kMaxSample;
    return sample;
}

}  // namespace

CRK_Accelerometer::CRK_Accelerometer()
    : CClass(kClassId), m_sumX(0.0f), m_sumY(0.0f), m_index(0), m_averageX(0.0f), m_averageY(0.0f), m_x(0.0f),
      m_y(0.0f) {
    for (int i = 0; i < kSampleCount; ++i) m_samplesX[i] = m_samplesY[i] = 0.0f;
}

void CRK_Accelerometer::processAccelerationEvent(uint32_t p1, uint32_t p2) {
    const uint64_t packed = static_cast<uint64_t>(p1) | static_cast<uint64_t>(p2) << 32;
    const float horizontal = Axis(packed, kAxisBits);
    const float vertical = Axis(packed, 0);
    // The slot's old sample leaves the sum before the lines below overwrite it; the other order
    // would lose the value to subtract.
    m_sumX = m_sumX - m_samplesX[m_index] + horizontal;
    m_sumY = m_sumY - m_samplesY[m_index] + vertical;
    m_samplesX[m_index] = horizontal;
    m_samplesY[m_index] = vertical;
    if (++m_index >= kSampleCount) m_index = 0;
    m_averageX = m_sumX / kSampleCount;
    m_averageY = m_sumY / kSampleCount;
}

void CRK_Accelerometer::update(int dt) {
    // With an average of 0.5 and a step of 16 ms this adds 2 * 0.5 * 300 * 16 * 0.001 = 4.8
    // pixels.
    m_x += kPositionGain * (m_averageX * kPixelsPerSecond * static_cast<float>(dt) * kMsToSeconds);
    m_y += kPositionGain * (m_averageY * kPixelsPerSecond * static_cast<float>(dt) * kMsToSeconds);
}

void CRK_Accelerometer::setPos(float x, float y) {
    m_x = x;
    m_y = y;
}
