/*
 * Normalises, crosses, interpolates and compares 3-component vectors, in floats and, for the two X
 * functions, in 16.16 integers. The functions share no state, and the cross products and the
 * interpolation finish reading their inputs before they write, so the output may be one of the
 * inputs.
 */
#include "engine3d/math/CkvVector3D.h"

#include "engine3d/math/CkvMath.h"

void CkvVector3D::normalize(CkvVector3D& v) {
  const float n = (v.x * v.x + v.y * v.y) + v.z * v.z;
  // Squares that underflow to 0 also end here, which keeps the inverse root away from 0.
  if (n == 0.0f) {
    v = {0.0f, 0.0f, 0.0f};
    return;
  }
  if (n == 1.0f) return;
  const float f = CkvMath::invSqrt(n);
  v.x *= f;
  v.y *= f;
  v.z *= f;
}

void CkvVector3D::cross(CkvVector3D& out, const CkvVector3D& a, const CkvVector3D& b) {
  const CkvVector3D r = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  out = r;
}

void CkvVector3D::crossInPlace(CkvVector3D& a, const CkvVector3D& b) { cross(a, a, b); }

void CkvVector3D::lerp(CkvVector3D& out, const CkvVector3D& a, const CkvVector3D& b, float t) {
  out = {(b.x - a.x) * t + a.x, (b.y - a.y) * t + a.y, (b.z - a.z) * t + a.z};
}

bool CkvVector3D::differs(const CkvVector3D& a, const CkvVector3D& b) {
  return kvFloatAbsBits(a.x - b.x) > KV_TOLERANCE_BITS ||
         kvFloatAbsBits(a.y - b.y) > KV_TOLERANCE_BITS ||
         kvFloatAbsBits(a.z - b.z) > KV_TOLERANCE_BITS;
}

void CkvVector3D::normalizeX(int32_t v[3]) {
  // Bring the largest component near 1.0 first, so that the squared length
  // neither overflows nor loses its precision.
  uint32_t f = kvMagnitude(v[0]) | kvMagnitude(v[1]) | kvMagnitude(v[2]);
  if (f == 0) return;
  if (f <= 0x20000u) {
    if (f < 0x10000u) {
      // Shifts left until the combined magnitude bits reach 0xFFFF: {3, 0, 0} takes n = 15 and
      // becomes {98304, 0, 0}, which is 1.5.
      int n = 0;
      while (f < 0xFFFFu) {
        f <<= 1;
        ++n;
      }
      for (int i = 0; i < 3; ++i)
        v[i] = static_cast<int32_t>(static_cast<uint32_t>(v[i]) << n);
    }
  } else {
    // Counts the halvings that bring f to 0x20000 or below: 0x80000 gives k = 2.
    int k = 0;
    uint32_t h;
    do {
      ++k;
      h = f;
      f >>= 1;
    } while (h >= 0x40002u);
    for (int i = 0; i < 3; ++i) v[i] >>= k;
  }
  const int64_t sum = static_cast<int64_t>(v[0]) * v[0] + static_cast<int64_t>(v[1]) * v[1] +
                      static_cast<int64_t>(v[2]) * v[2];
  const int32_t r = CkvMath::invSqrtX(static_cast<uint32_t>(sum >> 16));
  for (int i = 0; i < 3; ++i) v[i] = kvMulX(r, v[i]);
}

void CkvVector3D::crossX(int32_t out[3], const int32_t a[3], const int32_t b[3]) {
  const int64_t ax = a[0], ay = a[1], az = a[2];
  const int64_t bx = b[0], by = b[1], bz = b[2];
  // The shift follows the 64-bit subtraction, so 1.0 times 1.0 gives 65536 again.
  const int32_t x = static_cast<int32_t>((-az * by + ay * bz) >> 16);
  const int32_t y = static_cast<int32_t>((-ax * bz + bx * az) >> 16);
  const int32_t z = static_cast<int32_t>((-ay * bx + by * ax) >> 16);
  out[0] = x;
  out[1] = y;
  out[2] = z;
}
