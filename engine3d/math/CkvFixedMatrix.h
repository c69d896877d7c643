// Fixed-point companion of CkvMatrix: the matrix scaled into int32 elements so
// that byte and short vertex positions transform with integer arithmetic only.
#pragma once

#include <cstdint>

struct CkvMatrix;

struct CkvFixedMatrix {
  int32_t m[16];      // column-major, as CkvMatrix
  int32_t shift;      // right shift of the products
  int32_t wShift;     // extra right shift of w
  int32_t exponent;   // power of two by which the upper 3x3 was scaled
  uint8_t affine;     // the source matrix's affine flag

  // Builds from a float matrix for positions within -range..range. With check,
  // answers 0 when that box lies wholly outside the clip volume (and with strict,
  // stops there); else 1.
  static int build(CkvFixedMatrix& out, const CkvMatrix& matrix, int32_t range, bool check,
                   bool strict);

  // Two components in, x, y and w out.
  void transformByte2(const int8_t in[2], int32_t out[3]) const;
  void transformShort2(const int16_t in[2], int32_t out[3]) const;
  // Three components in, x, y and z out.
  void transformByte3(const int8_t in[3], int32_t out[3]) const;
  void transformShort3(const int16_t in[3], int32_t out[3]) const;
  // The upper 3x3 only.
  void rotateByte3(const int8_t in[3], int32_t out[3]) const;
  void rotateShort3(const int16_t in[3], int32_t out[3]) const;
  // n packed triples in, x, y, z and w per vertex out.
  void transformBytes3(const int8_t* in, int n, int32_t* out) const;
  void transformShorts3(const int16_t* in, int n, int32_t* out) const;
};
