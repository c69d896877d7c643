#pragma once
// The game's single-precision float maths: trigonometry in degrees by fixed
// polynomials, the inverse functions, exponent and logarithm by bit manipulation,
// rounding helpers and a small linear congruential generator. Every result is
// bit for bit that of one IEEE single-precision operation at a time in the order
// the code gives (the build forbids fused multiply-adds), so replays and tuning
// agree on every device. Square roots are always x times InvSqrt(x).
#include <cstdint>

namespace MathLib {

extern const float PI;       // 0x40490FDB
extern const float TWO_PI;   // 0x40C90FDB
extern const float HALF_PI;  // 0x3FC90FDB
extern const float DEG2RAD;  // 0x3C8EFA35
extern const float RAD2DEG;  // 0x42652EE1

// Approximate 1/sqrt(x): the bit-pattern first guess and two Newton steps, with
// no special cases (InvSqrt(1) is 0.999995649).
float InvSqrt(float x);

// In degrees. |x| >= 1 clamps to +-90 (ArcSin) or 180 / 0 (ArcCos); ArcSin(0)
// is about 0.00426, not 0.
float ArcSin(float x);
float ArcCos(float x);
// In (-90, 90).
float ArcTan(float x);
// The angle of the vector (x, y) in (-180, 180]; the origin gives 0.
float ArcTan(float y, float x);

// No special cases for zero, negative, infinite or NaN arguments.
float Exp(float x);
float Log(float x);
float Pow(float x, float y);

// Mantissa of magnitude in [0.5, 1) with x's sign, and the exponent; infinities,
// NaN and zeros come back as they are with exponent 0.
float Frexp(float x, int* e);
// x times 2^n, saturating to 0 and to infinity.
float Ldexp(float x, int n);
// True for NaN and also for the two infinities (the exponent field is all ones).
bool IsNan(float x);

float Floor(float x);
float Ceil(float x);
// x rounded to the nearest multiple of eps.
float EpsRound(float x, float eps);
// The remainder of x / y with the sign of x; 0 when y is 0.
float Mod(float x, float y);

// Of an angle in degrees, any sign and size.
float Sin(float a);
float Cos(float a);
void SinCos(float a, float& s, float& c);
float Tan(float a);
// The signed difference b - a of two angles, in [-180, 180].
float AnglesDiff(float a, float b);

// A linear congruential generator: state = state x 1664525 + 1013904223 on every
// draw. Nothing seeds it: its owner sets the state.
class Random {
public:
    // 0 .. 32767.
    int Int();
    // 0 .. |n| - 1; n == 0 gives 0 and leaves the state as it was.
    int Int(int n);
    // [0, 1).
    float Float();
    // [-1, 1).
    float CFloat();

    uint32_t state = 0;

private:
    void Advance() { state = state * 1664525u + 1013904223u; }
    // [1, 2) from the state's low 23 bits.
    float OneToTwo();
};

}  // namespace MathLib
