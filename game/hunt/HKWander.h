#pragma once
// The slow sway the hunt's aim cursor and camera share: on each axis a sine whose
// period is the weapon's wander time and whose amplitude is drawn anew, from a
// tenth to the whole of the wander amount, each time the period starts again.
// What the skills, the steady button and the tripod take off is the owner's.
struct HKWander {
    HKWander();

    // Amounts and periods set, phases at their periods (the next advance starts a
    // period and draws the amplitudes).
    void Set(float ax, float ay, int tx, int ty);
    // Each phase at a random point of its period.
    void RandomisePhases();
    // Advances both phases by dt ms and computes the offsets; false (offsets 0)
    // while neither amount is above 0.
    bool Advance(int dt);
    bool IsOn() const { return amountX > 0.0f || amountY > 0.0f; }

    float amountX;
    float amountY;
    float amplitudeX;
    float amplitudeY;
    int periodX;
    int periodY;
    int phaseX;
    int phaseY;
    float offsetX;
    float offsetY;
};
