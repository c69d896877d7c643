// The engine's 3-component vector, with float helpers and the 16.16 fixed-point
// normalisation and cross product (those work on plain int32 triples).
#pragma once

#include <cstdint>

struct CkvVector3D {
  float x;
  float y;
  float z;

  // A zero vector stays zero; a unit one is left exactly as it is.
  static void normalize(CkvVector3D& v);
  static void cross(CkvVector3D& out, const CkvVector3D& a, const CkvVector3D& b);
  static void crossInPlace(CkvVector3D& a, const CkvVector3D& b);
  static void lerp(CkvVector3D& out, const CkvVector3D& a, const CkvVector3D& b, float t);
  // True when some component differs by more than 1.5e-5.
  static bool differs(const CkvVector3D& a, const CkvVector3D& b);

  static void normalizeX(int32_t v[3]);
  static void crossX(int32_t out[3], const int32_t a[3], const int32_t b[3]);
};
