/*
 * Computes a sway offset for each of two axes from a sine over elapsed milliseconds. Set stores
 * the amounts and periods, and RandomisePhases draws from those periods, so it has to come after
 * Set. Advance then moves both phases on and leaves the results in offsetX and offsetY. The axes
 * share no state, so different periods make them drift against each other.
 */
#include "game/hunt/HKWander.h"

#include "platform/math/Fixed.h"
#include "platform/resource/CRandGen.h"

#include <cstdint>

namespace {

const int kAmplitudeSteps = 10;
const float kAmplitudeStep = 10.0f;
const int64_t kFullTurn20 = 360 * 4096;

uint32_t Random(uint32_t n) {
    CRandGen* random = CRandGen::GetInstance();
    return random ? random->GetRand(n) : 0u;
}

// Restarting at phase 0, where the sine is 0, lets the amplitude change without a jump in the
// offset.
float Axis(float amount, float& amplitude, int period, int& phase, int dt) {
    // A weapon without a wander time on an axis does not sway on it (the sine's
    // angle would divide by the period).
    if (period <= 0) {
        phase = 0;
        return 0.0f;
    }
    phase += dt;
    if (phase > period) {
        phase = 0;
        const int r = static_cast<int>(Random(kAmplitudeSteps));
        amplitude = amount * static_cast<float>(r + 1) / kAmplitudeStep;
    }
    // The product is 64-bit because 1474560 times a phase of 1457 or more passes 32 bits. With
    // period 2000 and phase 500 the angle is 90 degrees, so the offset is the full amplitude.
    const int32_t angle = static_cast<int32_t>(kFullTurn20 * phase / period);
    return amplitude * static_cast<float>(Fixed::sin(angle)) * Fixed::FIXED_TO_FLOAT_COEF;
}

int RandomPhase(int period) {
    if (period <= 0) return 0;
    CRandGen* random = CRandGen::GetInstance();
    return random ? static_cast<int>(random->GetRandRange(0u, static_cast<uint32_t>(period))) : 0;
}

}  // namespace

HKWander::HKWander()
    : amountX(0.0f), amountY(0.0f), amplitudeX(0.0f), amplitudeY(0.0f), periodX(0), periodY(0), phaseX(0), phaseY(0),
      offsetX(0.0f), offsetY(0.0f) {}

void HKWander::Set(float ax, float ay, int tx, int ty) {
    amountX = ax;
    amountY = ay;
    periodX = tx;
    periodY = ty;
    phaseX = tx;
    phaseY = ty;
}

// Amplitudes are not drawn here: each axis keeps its previous one until its phase passes the
// period.
void HKWander::RandomisePhases() {
    phaseX = RandomPhase(periodX);
    phaseY = RandomPhase(periodY);
}

bool HKWander::Advance(int dt) {
    if (!IsOn()) {
        // Offsets left from an earlier weapon would go on pulling the aim.
        offsetX = offsetY = 0.0f;
        return false;
    }
    offsetX = Axis(amountX, amplitudeX, periodX, phaseX, dt);
    offsetY = Axis(amountY, amplitudeY, periodY, phaseY, dt);
    return true;
}
