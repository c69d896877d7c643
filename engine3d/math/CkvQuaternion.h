// Rotation quaternions (x, y, z, w with w the scalar part): conversions from and
// to axis-angle and matrices, products, SLERP, SQUAD and the logarithm and
// exponential that build SQUAD's inner control points. Angles are radians.
#pragma once

#include "engine3d/math/CkvVector3D.h"

struct CkvMatrix;

struct CkvQuaternion {
  float x;
  float y;
  float z;
  float w;

  static void fromAxisAngle(CkvQuaternion& out, float angle, const CkvVector3D& axis);
  static void toAxisAngle(const CkvQuaternion& q, CkvVector3D& axis, float& angle);
  // Class 7, or the identity (class 63) when w is exactly 1 or -1.
  static void toMatrix(const CkvQuaternion& q, CkvMatrix& out);
  static void fromMatrix(CkvQuaternion& out, const CkvMatrix& m);
  static void normalize(CkvQuaternion& q);
  // q = q (x) p and q = p (x) q (Hamilton products).
  static void postMultiply(CkvQuaternion& q, const CkvQuaternion& p);
  static void preMultiply(CkvQuaternion& q, const CkvQuaternion& p);
  static void set(CkvQuaternion& q, const CkvQuaternion& p) { q = p; }
  static bool equals(const CkvQuaternion& q, const CkvQuaternion& p);
  static void scale(CkvQuaternion& q, float s);
  // No sign flip: the path follows whichever arc the signs of q0 and q1 give.
  static void slerp(CkvQuaternion& out, const CkvQuaternion& q0, const CkvQuaternion& q1,
                    float t);
  static void squad(CkvQuaternion& out, const CkvQuaternion& q0, const CkvQuaternion& s0,
                    const CkvQuaternion& s1, const CkvQuaternion& q1, float t);
  // Logarithm of a unit quaternion and exponential of a pure one, in place.
  static void log(CkvQuaternion& q);
  static void exp(CkvQuaternion& q);
  // log(normalize(conj(a) (x) b)).
  static void logRelative(CkvQuaternion& out, const CkvQuaternion& a, const CkvQuaternion& b);
};
