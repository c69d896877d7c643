// The engine's scalar maths: a fast single-precision inverse square root and
// exponential, the 16.16 fixed-point functions, and the float helpers every
// engine class shares. All float work is IEEE single precision and must give the
// same bits on every target, so nothing here calls a libm function whose result
// may differ between C libraries or instruction sets.
#pragma once

#include <cstdint>
#include <cstring>

// Bit patterns of floats. Tolerance tests throughout the engine compare these
// patterns as integers rather than the floats themselves.
inline uint32_t kvFloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
inline float kvBitsFloat(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}
// The pattern read as a signed integer: every negative value lies below every
// positive tolerance.
inline int32_t kvFloatSignedBits(float f) { return static_cast<int32_t>(kvFloatBits(f)); }
// The pattern with the sign bit cleared, i.e. the bits of |f|.
inline uint32_t kvFloatAbsBits(float f) { return kvFloatBits(f) & 0x7FFFFFFFu; }

// The shared tolerances of the vector, quaternion and matrix code.
constexpr uint32_t KV_TOLERANCE_BITS = 0x377BA882u;         // 1.5e-5
constexpr uint32_t KV_TOLERANCE_DOUBLE_BITS = 0x37FBA882u;  // 3e-5

// |f| <= 1.5e-5 and |f - 1| <= 1.5e-5, on the bit patterns.
inline bool kvIsZeroTol(float f) { return kvFloatAbsBits(f) <= KV_TOLERANCE_BITS; }
inline bool kvIsOneTol(float f) { return kvFloatAbsBits(f - 1.0f) <= KV_TOLERANCE_BITS; }

// Float to int32 truncated toward zero, saturating out of range and giving 0 for
// NaN (what the target's conversion instruction does; a plain C++ cast is
// undefined there and differs between targets).
int32_t kvFloatToInt(float f);

// The single-precision sine and cosine of an angle in radians. Evaluated on
// doubles with basic operations only, then rounded once, so every target gets the
// same bits.
float kvSinF(float x);
float kvCosF(float x);
// sqrtf with a fixed NaN for negative input (the default NaN differs in sign
// between targets).
float kvSqrtF(float x);

// Checks a float argument of a C interface operation: returns it unchanged, or
// leaves with KV_ERR_INVALID_FLOAT when it is infinite or NaN.
float kvCheckFloat(float f);

// Rounds halves away from zero and clamps to low..high; values beyond int32 and
// NaNs saturate by sign first.
int32_t kvRoundClampF(float f, int32_t low, int32_t high);

// 16.16 product: the 64-bit product shifted right arithmetically by 16, low 32 bits.
inline int32_t kvMulX(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint64_t>((static_cast<int64_t>(a) * b) >> 16));
}

// |v| as unsigned, defined for the smallest int as well.
inline uint32_t kvMagnitude(int32_t v) {
  return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
}

// 513 entries: 0x7FFFFFFF, then floor(2^30 / i).
extern const int32_t (&kvReciprocalTable)[513];
// atan(2^-i) in 16.16 for i = 0..13.
extern const int32_t kvCordicAngles[14];
// 0, pi/6, pi/2, pi/3 in 16.16.
extern const int32_t kvAtanOffsets[4];

class CkvMath {
 public:
  // Angle constants in 16.16 radians.
  static constexpr int32_t TWO_PI_X = 411774;
  static constexpr int32_t PI_X = 205887;
  static constexpr int32_t HALF_PI_X = 102943;
  static constexpr int32_t ONE_X = 65536;

  static float invSqrt(float x);
  static float exp(float x);

  // About 2^n / a. Zero is outside the domain.
  static int32_t divPow2X(int32_t a, int n);
  static int32_t recipX(int32_t a) { return divPow2X(a, 32); }

  static int32_t sinX(int32_t angle);
  static int32_t cosX(int32_t angle);
  static int32_t atanX(int32_t x);
  // Angle of (x, y) in -pi..pi.
  static int32_t atan2X(int32_t y, int32_t x);
  static int32_t invSqrtX(uint32_t x);
  static int32_t sqrtX(int32_t x);
  static int32_t powIntX(int32_t x, int n);
  static int32_t powX(int32_t x, int32_t y);

  static int32_t floatToX(uint32_t floatBits);
  static void xToFloatLE(int32_t v, uint8_t* out);
  static void writeU32LE(int32_t v, uint8_t* out);

  // Guarded divisions: a fixed result for a zero divisor.
  static uint32_t udiv(uint32_t a, uint32_t b);
  static int32_t idiv(int32_t a, int32_t b);
  static int64_t ldiv(int64_t a, int64_t b);
};
