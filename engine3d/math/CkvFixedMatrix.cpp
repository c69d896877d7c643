/*
 * Scales a float matrix into integers and transforms byte and short positions with it. An input p
 * counts as p / 65536, because build scales the translation for a product sum that is shifted
 * right by up to 16. build must run first: it picks the scale, shift and wShift that the
 * transforms then apply. Results stay scaled, x, y, z and w alike, so their ratios hold.
 */
#include "engine3d/math/CkvFixedMatrix.h"

#include "engine3d/math/CkvMath.h"
#include "engine3d/math/CkvMatrix.h"

namespace {

// 32-bit products and sums wrap.
int32_t kvWrap(uint32_t v) { return static_cast<int32_t>(v); }
uint32_t kvU(int32_t v) { return static_cast<uint32_t>(v); }
int kvClampShift(int32_t s) { return s > 31 ? 31 : (s < 0 ? 0 : s); }

float kvPow2(int k) {
  // Beyond the normal float exponents the result becomes infinity or zero; inside them the
  // exponent field is built directly, so k = 3 gives 130 << 23, which is 8.0.
  if (k > 127) return kvBitsFloat(0x7F800000u);
  if (k < -126) return 0.0f;
  return kvBitsFloat(static_cast<uint32_t>(127 + k) << 23);
}

// Exponent steps from positive float b up to a.
int32_t kvExponentGap(float a, float b) {
  // Subtracting whole patterns includes the mantissas, so the gap rounds down and b * 2^gap does
  // not pass a: for 8 and 3 it is 1, since 3 * 2 fits and 3 * 4 would not.
  return static_cast<int32_t>(((kvFloatBits(a) - kvFloatBits(b)) << 1) >> 24);
}

// Comparisons on the patterns of (normally non-negative) floats.
bool kvLess(float a, float b) { return kvFloatSignedBits(a) < kvFloatSignedBits(b); }
float kvMax(float a, float b) { return kvLess(a, b) ? b : a; }

float kvAbs(float f) { return kvBitsFloat(kvFloatAbsBits(f)); }

}  // namespace

int CkvFixedMatrix::build(CkvFixedMatrix& out, const CkvMatrix& matrix, int32_t range,
                          bool check, bool strict) {
  const float* e = matrix.m;
  out.shift = 16;
  out.wShift = 0;
  out.exponent = 0;

  // Per row: the reach of the upper 3x3 over the range, a 2^-16 share of it, and
  // the translation (element 15 for the bottom row).
  float s[4], h[4], t[4];
  const float r = static_cast<float>(range);
  for (int row = 0; row < 4; ++row) {
    s[row] = r * ((kvAbs(e[row]) + kvAbs(e[4 + row])) + kvAbs(e[8 + row]));
    h[row] = s[row] * kvPow2(-16);
    t[row] = e[12 + row];
  }

  int result = 1;
  if (check) {
    // The largest w in the box. A row fails when even its smallest value exceeds w or its largest
    // stays below -w.
    const float w = h[3] + t[3];
    for (int row = 0; row < 3; ++row) {
      if (!(t[row] - h[row] <= w && t[row] + h[row] >= -w)) result = 0;
    }
    // A strict rejection leaves out.m and out.affine unwritten; without strict the matrix is still
    // built and 0 is returned at the end.
    if (result == 0 && strict) return 0;
  }

  // Must follow the clip test, which needs the signs. The maxima below compare bit patterns, which
  // order correctly only when values are not negative.
  for (int row = 0; row < 3; ++row) t[row] = kvAbs(t[row]);
  out.affine = static_cast<uint8_t>((matrix.classification & CkvMatrix::AFFINE) >> 1);

  float a = 0.0f;
  for (int row = 0; row < 3; ++row) a = kvMax(a, kvMax(s[row], h[row] + t[row]));
  const float b = kvMax(s[3], h[3] + t[3]);
  a = kvMax(a, b);
  // A bottom row with a smaller reach gets spare bits: it is scaled up by 2^wShift here and kvW
  // shifts w back down.
  if (kvLess(b, a) && b != 0.0f) out.wShift = kvExponentGap(a, b);
  const float sw = kvPow2(out.wShift);

  // Scale the largest reach up to about 2^30, by a power of two where possible.
  const float limit30 = kvPow2(30);
  float x;
  // For the identity with range 127, a is 127 and b is 1, so wShift is 6 and k is 23. The diagonal
  // becomes 2^23 and the largest product 127 * 2^23, just under 2^30.
  const int32_t k = (kvLess(0.0f, a) && kvLess(a, limit30)) ? kvExponentGap(limit30, a) : 0;
  if (k >= 1 && k <= 29) {
    x = kvPow2(k);
    out.exponent = k;
  } else {
    // This scale is not a power of two, so k is not recorded in exponent.
    x = limit30 / a;
  }

  float top = (h[3] + t[3]) * sw;
  for (int row = 0; row < 3; ++row) top = kvMax(top, h[row] + t[row]);
  top = top * x;
  const float limit25 = kvPow2(25);
  // When the results would stay below 2^25, shifting by less keeps more of their low bits: a top
  // of 2^20 gives n = 5 and a shift of 11. The cap keeps shift from going negative.
  int32_t n = (kvLess(0.0f, top) && kvLess(top, limit25)) ? kvExponentGap(limit25, top) : 0;
  if (n > out.shift) n = out.shift;
  out.exponent += n;
  out.shift -= n;
  const float v = kvPow2(n);

  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) out.m[c * 4 + row] = kvFloatToInt(e[c * 4 + row] * x);
  // The translation is added after the product shift, so it needs the factor 2^n that the upper
  // 3x3 gains from the smaller shift.
  for (int row = 0; row < 3; ++row) out.m[12 + row] = kvFloatToInt((e[12 + row] * x) * v);
  for (int c = 0; c < 3; ++c) out.m[c * 4 + 3] = kvFloatToInt((e[c * 4 + 3] * x) * sw);
  out.m[15] = kvFloatToInt(((e[15] * x) * sw) * v);
  return result;
}

namespace {

// (a m[r] + b m[4 + r] + c m[8 + r]) >> shift, in wrapping 32-bit arithmetic.
int32_t kvRow(const CkvFixedMatrix& f, int row, int32_t a, int32_t b, int32_t c) {
  // Unsigned arithmetic makes overflow wrap, which is undefined for signed integers; the sum is
  // turned back to signed so that the shift keeps its sign.
  const uint32_t sum = kvU(a) * kvU(f.m[row]) + kvU(b) * kvU(f.m[4 + row]) +
                       kvU(c) * kvU(f.m[8 + row]);
  return kvWrap(sum) >> kvClampShift(f.shift);
}

int32_t kvW(const CkvFixedMatrix& f, int32_t a, int32_t b, int32_t c) {
  const int ws = kvClampShift(f.wShift);
  // In an affine matrix w does not depend on the position, so the products are skipped.
  if (f.affine) return f.m[15] >> ws;
  return kvWrap(kvU(f.m[15]) + kvU(kvRow(f, 3, a, b, c))) >> ws;
}

void kvTransform2(const CkvFixedMatrix& f, int32_t a, int32_t b, int32_t out[3]) {
  out[0] = kvWrap(kvU(f.m[12]) + kvU(kvRow(f, 0, a, b, 0)));
  out[1] = kvWrap(kvU(f.m[13]) + kvU(kvRow(f, 1, a, b, 0)));
  out[2] = kvW(f, a, b, 0);
}

void kvTransform3(const CkvFixedMatrix& f, int32_t a, int32_t b, int32_t c, int32_t* out) {
  for (int row = 0; row < 3; ++row) out[row] = kvWrap(kvU(f.m[12 + row]) + kvU(kvRow(f, row, a, b, c)));
}

void kvRotate3(const CkvFixedMatrix& f, int32_t a, int32_t b, int32_t c, int32_t out[3]) {
  // The translation is left out, but the results still carry the matrix's scale.
  for (int row = 0; row < 3; ++row) out[row] = kvRow(f, row, a, b, c);
}

}  // namespace

void CkvFixedMatrix::transformByte2(const int8_t in[2], int32_t out[3]) const {
  kvTransform2(*this, in[0], in[1], out);
}

void CkvFixedMatrix::transformShort2(const int16_t in[2], int32_t out[3]) const {
  kvTransform2(*this, in[0], in[1], out);
}

void CkvFixedMatrix::transformByte3(const int8_t in[3], int32_t out[3]) const {
  kvTransform3(*this, in[0], in[1], in[2], out);
}

void CkvFixedMatrix::transformShort3(const int16_t in[3], int32_t out[3]) const {
  kvTransform3(*this, in[0], in[1], in[2], out);
}

void CkvFixedMatrix::rotateByte3(const int8_t in[3], int32_t out[3]) const {
  kvRotate3(*this, in[0], in[1], in[2], out);
}

void CkvFixedMatrix::rotateShort3(const int16_t in[3], int32_t out[3]) const {
  kvRotate3(*this, in[0], in[1], in[2], out);
}

void CkvFixedMatrix::transformBytes3(const int8_t* in, int n, int32_t* out) const {
  // Input advances by three and output by four, so out must hold 4 * n values.
  for (int i = 0; i < n; ++i, in += 3, out += 4) {
    kvTransform3(*this, in[0], in[1], in[2], out);
    out[3] = kvW(*this, in[0], in[1], in[2]);
  }
}

void CkvFixedMatrix::transformShorts3(const int16_t* in, int n, int32_t* out) const {
  for (int i = 0; i < n; ++i, in += 3, out += 4) {
    kvTransform3(*this, in[0], in[1], in[2], out);
    out[3] = kvW(*this, in[0], in[1], in[2]);
  }
}
