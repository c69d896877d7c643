// The engine's 4x4 single-precision matrix, column-major (row r, column c at
// c * 4 + r; translation at 12, 13, 14), with a classification word recording its
// simple form. Every operation keeps or updates the word and takes a shorter path
// when the forms allow; code that writes elements directly calls classify().
#pragma once

#include <cstdint>

#include "engine3d/math/CkvVector3D.h"

struct CkvMatrix {
  // Classification flags.
  enum : uint32_t {
    CLASSIFIED = 1,
    AFFINE = 2,          // elements 3, 7, 11 are 0 and element 15 is 1
    NO_TRANSLATION = 4,  // elements 12, 13, 14 are 0
    AXIS_SCALE = 8,      // diagonal upper 3x3 and no translation
    UPPER_IDENTITY = 16, // the upper 3x3 is the identity
    IDENTITY = 32,       // also meaning identity when it stands alone
  };
  // The values classify() produces.
  enum : uint32_t {
    CLASS_IDENTITY = 63,
    CLASS_TRANSLATION = 19,
    CLASS_SCALE = 15,
    CLASS_LINEAR = 7,   // affine without translation
    CLASS_AFFINE = 3,
    CLASS_GENERAL = 1,
  };

  float m[16];
  uint32_t classification;

  CkvMatrix() { setIdentity(); }

  void setIdentity();
  void makeScale(float sx, float sy, float sz);
  void makeTranslation(const CkvVector3D& t);
  void makeRotation(float angle, const CkvVector3D& axis);
  void classify();

  // this = B * this and this = this * B.
  void preMultiply(const CkvMatrix& b);
  void postMultiply(const CkvMatrix& b);
  void preScale(float sx, float sy, float sz);
  void preScaleUniform(float s) { preScale(s, s, s); }
  void preTranslate(float tx, float ty, float tz);
  void preTranslate(const CkvVector3D& t) { preTranslate(t.x, t.y, t.z); }
  void preRotate(float angle, const CkvVector3D& axis);
  void transpose();
  // 1, or 0 with nothing changed when singular. The class word is kept.
  int invert();
  void add(const CkvMatrix& b);
  void subtract(const CkvMatrix& b);
  int inverseTranspose();
  bool equals(const CkvMatrix& b) const;

  // w taken as 1, no division; the bottom row is ignored.
  void transformPoint(const CkvVector3D& p, CkvVector3D& out) const;
  void transformVector(const CkvVector3D& v, CkvVector3D& out) const;
  void transform4(float x, float y, float z, float w, float out[4]) const;
  void transformPointW(const CkvVector3D& p, float out[4]) const;
  // Divides by the resulting w unless it is 0 or 1 (within 1.5e-5).
  void transformProjected(const CkvVector3D& p, float w, CkvVector3D& out) const;
  // An upper bound of the axis scales: the largest absolute row sum of the upper 3x3.
  float rowSumNorm() const;
};

// The larger of two integers.
inline int32_t kvMaxInt(int32_t a, int32_t b) { return a > b ? a : b; }
// How many exponent steps positive float pattern b lies above a; 0 unless 0 < a < b.
inline int32_t kvExponentDistance(uint32_t a, uint32_t b) {
  return (a > 0 && a < b) ? static_cast<int32_t>(((b - a) >> 23) & 0xFF) : 0;
}
