#include "engine3d/math/CkvMath.h"

#include <climits>
#include <cmath>

#include "engine3d/runtime/CkvRuntime.h"

namespace {

struct SkvReciprocalTable {
  int32_t entry[513];
  constexpr SkvReciprocalTable() : entry() {
    entry[0] = 0x7FFFFFFF;
    for (int i = 1; i <= 512; ++i) entry[i] = (1 << 30) / i;
  }
};
constexpr SkvReciprocalTable kReciprocals;

constexpr uint32_t kExponentMask = 0x7F800000u;
constexpr uint32_t kCanonicalNaN = 0x7FC00000u;

// 64-bit quotient of the fixed-point functions; a zero divisor gives -1.
int64_t kvDiv64(int64_t n, int64_t d) { return d == 0 ? -1 : n / d; }

// Shifts that stay defined for every count and sign.
int32_t kvShiftLeft(int32_t v, int n) {
  if (n >= 32) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(v) << n);
}
int32_t kvShiftRight(int32_t v, int n) { return v >> (n > 31 ? 31 : n); }
int32_t kvNegate(int32_t v) { return static_cast<int32_t>(0u - static_cast<uint32_t>(v)); }

// Sine and cosine kernels on |r| <= pi/4: the Taylor series to r^17 and r^18,
// whose truncation error (below 1e-16) vanishes in the final rounding to float.
double kvSinKernel(double r) {
  const double z = r * r;
  double p = -1.0 / 355687428096000.0;  // -1/17!
  p = p * z + 1.0 / 1307674368000.0;
  p = p * z - 1.0 / 6227020800.0;
  p = p * z + 1.0 / 39916800.0;
  p = p * z - 1.0 / 362880.0;
  p = p * z + 1.0 / 5040.0;
  p = p * z - 1.0 / 120.0;
  p = p * z + 1.0 / 6.0;
  return r - (r * z) * p;
}
double kvCosKernel(double r) {
  const double z = r * r;
  double p = 1.0 / 6402373705728000.0;  // 1/18!
  p = p * z - 1.0 / 20922789888000.0;
  p = p * z + 1.0 / 87178291200.0;
  p = p * z - 1.0 / 479001600.0;
  p = p * z + 1.0 / 3628800.0;
  p = p * z - 1.0 / 40320.0;
  p = p * z + 1.0 / 720.0;
  p = p * z - 1.0 / 24.0;
  p = p * z + 1.0 / 2.0;
  return 1.0 - z * p;
}

// Reduces x by multiples of pi/2; returns the quadrant (0..3) and the remainder.
// pi/2 is split so that n times its 33-bit head is exact for every n a float
// angle below 2^19 pi/2 produces; larger angles are brought into range first by
// fmod, which is exact on every C library.
int kvReducePiOver2(float x, double* remainder) {
  double d = x;
  if (std::fabs(d) > 1.0e6) d = std::fmod(d, 0x1.921fb54442d18p+2);
  const double n = std::floor(d * 0x1.45f306dc9c883p-1 + 0.5);
  *remainder = (d - n * 0x1.921fb544p+0) - n * 0x1.0b4611a626331p-34;
  return static_cast<int>(static_cast<int64_t>(n) & 3);
}

}  // namespace

const int32_t (&kvReciprocalTable)[513] = kReciprocals.entry;
const int32_t kvCordicAngles[14] = {51471, 30385, 16054, 8149, 4090, 2047, 1023,
                                    511,   255,   127,   63,   31,   15,   7};
const int32_t kvAtanOffsets[4] = {0, 34315, 102944, 68629};

int32_t kvFloatToInt(float f) {
  if (f != f) return 0;
  if (f >= 2147483648.0f) return INT32_MAX;
  if (f <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(f);
}

float kvSinF(float x) {
  if ((kvFloatBits(x) & kExponentMask) == kExponentMask) return kvBitsFloat(kCanonicalNaN);
  if (x == 0.0f) return x;  // keeps the sign of a zero
  double r;
  switch (kvReducePiOver2(x, &r)) {
    case 0: return static_cast<float>(kvSinKernel(r));
    case 1: return static_cast<float>(kvCosKernel(r));
    case 2: return static_cast<float>(-kvSinKernel(r));
    default: return static_cast<float>(-kvCosKernel(r));
  }
}

float kvCosF(float x) {
  if ((kvFloatBits(x) & kExponentMask) == kExponentMask) return kvBitsFloat(kCanonicalNaN);
  double r;
  switch (kvReducePiOver2(x, &r)) {
    case 0: return static_cast<float>(kvCosKernel(r));
    case 1: return static_cast<float>(-kvSinKernel(r));
    case 2: return static_cast<float>(-kvCosKernel(r));
    default: return static_cast<float>(kvSinKernel(r));
  }
}

float kvSqrtF(float x) {
  if (x < 0.0f || x != x) return kvBitsFloat(kCanonicalNaN);
  return std::sqrt(x);
}

float kvCheckFloat(float f) {
  if ((kvFloatBits(f) & kExponentMask) == kExponentMask) kvLeave(KV_ERR_INVALID_FLOAT);
  return f;
}

int32_t kvRoundClampF(float f, int32_t low, int32_t high) {
  const uint32_t bits = kvFloatBits(f);
  int32_t r;
  if (bits >= 0xCF000000u) {
    r = INT32_MIN;
  } else if (static_cast<int32_t>(bits) >= 0x4F000000) {
    r = INT32_MAX;
  } else if (bits <= 0x80000000u) {
    r = static_cast<int32_t>(f + 0.5f);
  } else {
    r = -static_cast<int32_t>(0.5f - f);
  }
  if (r <= low) return low;
  if (r >= high) return high;
  return r;
}

float CkvMath::invSqrt(float x) {
  const uint32_t half = static_cast<uint32_t>(kvFloatSignedBits(x) >> 1);
  float y = kvBitsFloat(0x5F374800u - half);
  for (int step = 0; step < 2; ++step) y = (y * 0.5f) * (3.0f - (x * y) * y);
  return y;
}

float CkvMath::exp(float x) {
  const uint32_t bits = kvFloatBits(x);
  if ((bits & 0x7FFFFFFFu) == 0) return 1.0f;
  if (bits > 0xC2B00000u) return 0.0f;
  if (static_cast<int32_t>(bits) > 0x42B00000) return kvBitsFloat(0x7F7FFFFFu);

  const float t = x * kvBitsFloat(0x3FB8AA3Bu);  // log2(e)
  const int32_t n = static_cast<int32_t>(t);
  const float g = (t - static_cast<float>(n)) - 0.5f;
  const float z = g * g;
  const float p = g * ((z * kvBitsFloat(0x4272759Cu) + kvBitsFloat(0x46EC9DF2u)) * z +
                       kvBitsFloat(0x49FDF403u));
  const float q = ((z + kvBitsFloat(0x44DAA935u)) * z + kvBitsFloat(0x48A005A5u)) * z +
                  kvBitsFloat(0x4AB73041u);
  // 2^(g + 1/2) from the rational approximation of 2^g, times sqrt(2).
  const float r = ((q + p) * kvBitsFloat(0x3FB504F3u)) / (q - p);
  const uint32_t rBits = kvFloatBits(r);
  const int32_t e = n + static_cast<int32_t>((rBits >> 23) & 0xFF);
  if (e < 1) return 0.0f;
  if (e > 254) return kvBitsFloat(0x7F7FFFFFu);
  return kvBitsFloat((rBits & 0x807FFFFFu) | (static_cast<uint32_t>(e) << 23));
}

int32_t CkvMath::divPow2X(int32_t a, int n) {
  const int32_t* const table = kvReciprocalTable;
  uint32_t b = kvMagnitude(a);
  int32_t c;
  if (b <= 512) {
    c = table[b];
  } else {
    // Only the bits just below b's kept top survive into the interpolation
    // weight, so losing d's top bits to the shift is harmless.
    uint32_t d = b << 8;
    while (b >= 4096) {
      b >>= 4;
      d >>= 4;
      n -= 4;
    }
    while (b >= 512) {
      b >>= 1;
      d >>= 1;
      n -= 1;
    }
    c = table[b] + ((static_cast<int32_t>(d & 0xFF) * (table[b + 1] - table[b])) >> 8);
  }
  const int s = n - 30;
  if (s < 0) c = kvShiftRight(c, -s);
  else if (s > 0) c = kvShiftLeft(c, s);
  return a < 0 ? kvNegate(c) : c;
}

namespace {

// Seven rotation steps from the gain-corrected unit vector, then a first-order
// correction by the residual angle. a lies in 0..pi/2.
void kvSinCosKernelX(int32_t a, int32_t* sine, int32_t* cosine) {
  if (a == 0) {
    *sine = 0;
    *cosine = CkvMath::ONE_X;
    return;
  }
  if (a >= CkvMath::HALF_PI_X) {
    *sine = CkvMath::ONE_X;
    *cosine = 0;
    return;
  }
  int32_t x = 39797;  // 0.60725, the inverse of the rotations' gain
  int32_t y = 0;
  int32_t z = 0;
  for (int i = 0; i < 7; ++i) {
    const int32_t y0 = y;
    if (a > z) {
      y += x >> i;
      x -= y0 >> i;
      z += kvCordicAngles[i];
    } else {
      y -= x >> i;
      x += y0 >> i;
      z -= kvCordicAngles[i];
    }
  }
  const int32_t d = static_cast<int32_t>((static_cast<int64_t>(a - z) * 0x01000155) >> 24);
  *sine = y + kvMulX(d, x);
  *cosine = x - kvMulX(d, y);
}

uint32_t kvReduceAngleX(int32_t angle) {
  uint32_t v = kvMagnitude(angle);
  while (v > static_cast<uint32_t>(CkvMath::TWO_PI_X)) v -= CkvMath::TWO_PI_X;
  return v;
}

}  // namespace

int32_t CkvMath::sinX(int32_t angle) {
  bool negate = angle < 0;
  int32_t a = static_cast<int32_t>(kvReduceAngleX(angle));
  if (a >= PI_X) {
    a = TWO_PI_X - a;
    negate = !negate;
  }
  if (a >= HALF_PI_X) a = PI_X - a;
  int32_t s, c;
  kvSinCosKernelX(a, &s, &c);
  return negate ? -s : s;
}

int32_t CkvMath::cosX(int32_t angle) {
  bool negate = false;
  int32_t a = static_cast<int32_t>(kvReduceAngleX(angle));
  if (a >= PI_X) a = TWO_PI_X - a;
  if (a >= HALF_PI_X) {
    a = PI_X - a;
    negate = true;
  }
  int32_t s, c;
  kvSinCosKernelX(a, &s, &c);
  return negate ? -c : c;
}

int32_t CkvMath::atanX(int32_t x) {
  // -INT_MIN has no int32; the neighbour gives the same angle.
  int32_t a = x == INT32_MIN ? INT32_MAX : (x < 0 ? -x : x);
  int k = 0;
  if (a > ONE_X) {
    a = divPow2X(a, 32);
    k = 2;
  }
  if (a > 17560) {  // 2 - sqrt(3)
    // (a sqrt3 - 1) / (a + sqrt3), with sqrt3 - 1 = 47976 and sqrt3 = 113512
    const int64_t num = static_cast<int64_t>(kvMulX(a, 47976) + a - ONE_X) * 65536;
    a = static_cast<int32_t>(kvDiv64(num, static_cast<int64_t>(a) + 113512));
    k += 1;
  }
  const int32_t z = kvMulX(a, a);
  const int32_t p =
      kvMulX(kvMulX(kvMulX(kvMulX(-54891, z) - 556703, z) - 1343871, z) - 897106, z);
  const int32_t q =
      kvMulX(kvMulX(kvMulX(kvMulX(ONE_X, z) + 984613, z) + 3904533, z) + 5646408, z) +
      2691322;
  int32_t r = static_cast<int32_t>(
                  kvDiv64(static_cast<int64_t>(kvMulX(p, a)) * 65536, q)) + a;
  if (k > 1) r = -r;
  r += kvAtanOffsets[k];
  return x < 0 ? -r : r;
}

int32_t CkvMath::atan2X(int32_t y, int32_t x) {
  if (y == 0 && x == 0) return 0;
  const int64_t ay = kvMagnitude(y);
  const int64_t ax = kvMagnitude(x);
  if (ay > ax * 32768) return y >= 0 ? HALF_PI_X : -HALF_PI_X;
  int32_t r = 0;
  if (ax <= ay * 32768) {
    // At |y| = 32768 |x| exactly the quotient is 2^31, which wrapped to -2^31
    // would turn the angle around; the nearest int32 keeps its direction.
    int64_t ratio = kvDiv64(static_cast<int64_t>(y) * 65536, x);
    if (ratio > INT32_MAX) ratio = INT32_MAX;
    if (ratio < -INT32_MAX) ratio = -INT32_MAX;
    r = atanX(static_cast<int32_t>(ratio));
  }
  if (x > 0) return r;
  return y >= 0 ? r + PI_X : r - PI_X;
}

int32_t CkvMath::invSqrtX(uint32_t x) {
  if (x == 0) return 0x7FFFFFFF;
  if (x == 1) return 0x1000000;
  if (x == 2) return 0xB504F3;
  uint32_t n = x;
  int s = 0;
  if (n < 0x8000u) {
    n <<= 16;
    s = 16;
  }
  if (n < 0x800000u) {
    n <<= 8;
    s += 8;
  }
  if (n < 0x8000000u) {
    n <<= 4;
    s += 4;
  }
  if (n < 0x20000000u) {
    n <<= 2;
    s += 2;
  }
  const int shift = 22 - s / 2;
  uint32_t e;
  if (n < 0x40000000u) {
    e = (0xA0000000u - n) >> shift;
    e += e >> 1;
  } else {
    e = (0xA0000000u - (n >> 1)) >> shift;
  }
  const int32_t xs = static_cast<int32_t>(x);
  int32_t y = static_cast<int32_t>(e);
  // A small estimate (large x) loses too much in y * y; multiply x in first.
  const bool smallEstimate = e < 6554;
  for (int step = 0; step < 2; ++step) {
    const int32_t t = smallEstimate ? kvMulX(kvMulX(xs, y), y) : kvMulX(xs, kvMulX(y, y));
    y = kvMulX(y, (0x30000 - t) >> 1);
  }
  return y;
}

int32_t CkvMath::sqrtX(int32_t x) { return kvMulX(x, invSqrtX(static_cast<uint32_t>(x))); }

int32_t CkvMath::powIntX(int32_t x, int n) {
  if (n <= 0) return ONE_X;
  if (n == 1) return x;
  int32_t r = ONE_X;
  for (int64_t bit = 1; n >= bit; bit <<= 1) {
    if (n & bit) r = kvMulX(x, r);
    x = kvMulX(x, x);
  }
  return r;
}

int32_t CkvMath::powX(int32_t x, int32_t y) {
  const int32_t r = powIntX(x, y >> 16);
  const int32_t f = y & 0xFFFF;
  if (f == 0) return r;
  // The fractional power as its linear term, 1 + f (x - 1).
  return r + kvMulX(x - ONE_X, kvMulX(f, r));
}

int32_t CkvMath::floatToX(uint32_t bits) {
  if (bits == 0) return 0;
  const int32_t m = static_cast<int32_t>((bits & 0x7FFFFFu) | 0x800000u);
  const int s = static_cast<int>((bits >> 23) & 0xFF) - 134;
  int32_t v;
  if (s >= 8) v = 0x7FFFFFFF;
  else if (s >= 0) v = m << s;
  else if (s >= -24) v = m >> -s;
  else v = 0;
  return (bits & 0x80000000u) ? -v : v;
}

void CkvMath::xToFloatLE(int32_t v, uint8_t* out) {
  uint32_t bits = 0;
  if (v != 0) {
    uint32_t m = kvMagnitude(v);
    uint32_t e = 134;
    if (m & 0x80000000u) {  // -2^31 only, whose low bit is 0
      m >>= 1;
      ++e;
    }
    while ((m & 0x7F800000u) == 0) {
      m <<= 1;
      --e;
    }
    while (m & 0x7E000000u) {
      m >>= 1;
      ++e;
    }
    while (m & 0x7F000000u) {
      m = (m + 1) >> 1;
      ++e;
    }
    bits = (v < 0 ? 0x80000000u : 0u) | (e << 23) | (m & 0x7FFFFFu);
  }
  writeU32LE(static_cast<int32_t>(bits), out);
}

void CkvMath::writeU32LE(int32_t v, uint8_t* out) {
  const uint32_t u = static_cast<uint32_t>(v);
  out[0] = static_cast<uint8_t>(u);
  out[1] = static_cast<uint8_t>(u >> 8);
  out[2] = static_cast<uint8_t>(u >> 16);
  out[3] = static_cast<uint8_t>(u >> 24);
}

uint32_t CkvMath::udiv(uint32_t a, uint32_t b) { return b == 0 ? 0xFFFFFFFFu : a / b; }

int32_t CkvMath::idiv(int32_t a, int32_t b) {
  if (b == 0) return 0x7FFFFFFF;
  if (b == -1) return kvNegate(a);  // INT_MIN / -1 wraps instead of trapping
  return a / b;
}

int64_t CkvMath::ldiv(int64_t a, int64_t b) {
  if (b == 0) return INT64_MAX;
  if (b == -1) return static_cast<int64_t>(0u - static_cast<uint64_t>(a));
  return a / b;
}
