/*
 * Converts between axis and angle, quaternion and matrix, and multiplies and interpolates
 * quaternions. Angles are recovered through kvAngleOf from a sine and cosine instead of an arc
 * cosine, and every product goes through kvHamilton. squad is three slerps, while logRelative
 * chains a product, normalize and log. Most of the formulas assume quaternions of unit or nearly
 * unit length; only some operations restore it, so callers that multiply repeatedly need
 * normalize.
 */
#include "engine3d/math/CkvQuaternion.h"

#include "engine3d/math/CkvMath.h"
#include "engine3d/math/CkvMatrix.h"

namespace {

constexpr uint32_t kSlerpThresholdBits = 0x3F7FF972u;  // 0.9999
constexpr uint32_t kSmallestNormalBits = 0x00800000u;

// The signed comparison makes zero and every negative value fail, which fromMatrix relies on when
// its sum drops below zero.
bool kvAboveTolerance(float f) {
  return kvFloatSignedBits(f) > static_cast<int32_t>(KV_TOLERANCE_BITS);
}

// Angle of (c, s) in radians through the 16.16 arctangent, both rounded to 16.16.
float kvAngleOf(float s, float c) {
  // Callers pass a square root as s, so it is not negative and the angle lies in 0..pi, in steps
  // of 1/65536.
  const int32_t sx = kvFloatToInt(s * 65536.0f + 0.5f);
  const int32_t cx = kvFloatToInt(c * 65536.0f + 0.5f);
  return static_cast<float>(CkvMath::atan2X(sx, cx)) / 65536.0f;
}

float kvLengthSquared(const CkvQuaternion& q) {
  return ((q.w * q.w + q.x * q.x) + q.y * q.y) + q.z * q.z;
}

// r = a (x) b.
CkvQuaternion kvHamilton(const CkvQuaternion& a, const CkvQuaternion& b) {
  // The order of a and b matters. The result is built in r, so callers can assign it back to one
  // of the operands.
  CkvQuaternion r;
  r.w = ((a.w * b.w - a.x * b.x) - a.y * b.y) - a.z * b.z;
  r.x = ((a.w * b.x + a.x * b.w) + a.y * b.z) - a.z * b.y;
  r.y = ((a.w * b.y + a.y * b.w) + a.z * b.x) - a.x * b.z;
  r.z = ((a.w * b.z + a.z * b.w) + a.x * b.y) - a.y * b.x;
  return r;
}

}  // namespace

void CkvQuaternion::fromAxisAngle(CkvQuaternion& out, float angle, const CkvVector3D& axis) {
  // Half the angle, because a quaternion acts twice on a vector. A half turn about z gives z = 1
  // and w close to 0.
  const float half = angle * 0.5f;
  CkvVector3D a = axis;
  CkvVector3D::normalize(a);
  const float s = kvSinF(half);
  out.x = a.x * s;
  out.y = a.y * s;
  out.z = a.z * s;
  out.w = kvCosF(half);
}

void CkvQuaternion::toAxisAngle(const CkvQuaternion& q, CkvVector3D& axis, float& angle) {
  const float s = kvSqrtF((q.x * q.x + q.y * q.y) + q.z * q.z);
  angle = 2.0f * kvAngleOf(s, q.w);
  // With almost no vector part the direction is lost and the division would blow up, so z stands
  // in as a valid unit axis.
  if (kvFloatSignedBits(s) < static_cast<int32_t>(KV_TOLERANCE_BITS)) {
    axis = {0.0f, 0.0f, 1.0f};
  } else {
    axis = {q.x / s, q.y / s, q.z / s};
  }
}

void CkvQuaternion::toMatrix(const CkvQuaternion& q, CkvMatrix& out) {
  const uint32_t wBits = kvFloatBits(q.w);
  // Very small rotations end here too: a half angle of 0.0001 has a cosine of about 1 - 5e-9,
  // which rounds to 1.0f.
  if (wBits == kvFloatBits(1.0f) || wBits == kvFloatBits(-1.0f)) {
    out.setIdentity();
    return;
  }
  const float n = kvLengthSquared(q);
  // 2 (2 - n) is 2 / n to first order, enough for the nearly unit quaternions
  // that reach here.
  const float s = n > 0.0f ? 2.0f * (2.0f - n) : n;
  // For n = 1.01 the factor is 1.98 against an exact 1.9802. A zero quaternion gives s = 0 and so
  // identity elements, classed as linear.
  const float xs = q.x * s, ys = q.y * s, zs = q.z * s;
  const float wx = q.w * xs, wy = q.w * ys, wz = q.w * zs;
  const float xx = q.x * xs, xy = q.x * ys, xz = q.x * zs;
  const float yy = q.y * ys, yz = q.y * zs, zz = q.z * zs;
  float* m = out.m;
  m[0] = 1.0f - (yy + zz);
  m[1] = xy + wz;
  m[2] = xz - wy;
  m[4] = xy - wz;
  m[5] = 1.0f - (xx + zz);
  m[6] = yz + wx;
  m[8] = xz + wy;
  m[9] = yz - wx;
  m[10] = 1.0f - (xx + yy);
  m[3] = m[7] = m[11] = m[12] = m[13] = m[14] = 0.0f;
  m[15] = 1.0f;
  out.classification = CkvMatrix::CLASS_LINEAR;
}

void CkvQuaternion::fromMatrix(CkvQuaternion& out, const CkvMatrix& matrix) {
  const float* m = matrix.m;
  // For a rotation this is 4w^2, so h is 1 / (4w) and w comes out positive. The identity gives f =
  // 4, h = 0.25, w = 1.
  const float f = ((m[0] + 1.0f) + m[5]) + m[10];
  if (kvAboveTolerance(f)) {
    const float h = CkvMath::invSqrt(f) * 0.5f;
    out.w = 0.25f / h;
    out.x = (m[6] - m[9]) * h;
    out.y = (m[8] - m[2]) * h;
    out.z = (m[1] - m[4]) * h;
    return;
  }
  // Near a half turn the trace loses the angle; build from the largest diagonal.
  if (m[5] < m[0] && m[10] < m[0]) {
    // Here v is 4|x|. A half turn about x has the diagonal 1, -1, -1, so f is 0, v = 4, g = 0.25
    // and x = 1.
    const float v = 2.0f * kvSqrtF(((m[0] + 1.0f) - m[5]) - m[10]);
    const float g = 1.0f / v;
    out.x = v * 0.25f;
    out.y = (m[1] + m[4]) * g;
    out.z = (m[2] + m[8]) * g;
    out.w = (m[6] - m[9]) * g;
  } else if (m[10] < m[5]) {
    const float v = 2.0f * kvSqrtF(((m[5] + 1.0f) - m[0]) - m[10]);
    const float g = 1.0f / v;
    out.x = (m[1] + m[4]) * g;
    out.y = v * 0.25f;
    out.z = (m[6] + m[9]) * g;
    out.w = (m[8] - m[2]) * g;
  } else {
    const float v = 2.0f * kvSqrtF(((m[10] + 1.0f) - m[0]) - m[5]);
    const float g = 1.0f / v;
    out.x = (m[2] + m[8]) * g;
    out.y = (m[6] + m[9]) * g;
    out.z = v * 0.25f;
    out.w = (m[1] - m[4]) * g;
  }
}

void CkvQuaternion::normalize(CkvQuaternion& q) {
  const float n = kvLengthSquared(q);
  // Zero and lengths too small to invert are left as they are, so a zero quaternion stays zero.
  if (n == 1.0f || kvFloatSignedBits(n) <= static_cast<int32_t>(kSmallestNormalBits)) return;
  scale(q, CkvMath::invSqrt(n));
}

void CkvQuaternion::postMultiply(CkvQuaternion& q, const CkvQuaternion& p) {
  q = kvHamilton(q, p);
}

void CkvQuaternion::preMultiply(CkvQuaternion& q, const CkvQuaternion& p) {
  q = kvHamilton(p, q);
}

// Compares components, not rotations: q and -q turn a vector alike but count as different.
bool CkvQuaternion::equals(const CkvQuaternion& q, const CkvQuaternion& p) {
  return q.w == p.w && q.x == p.x && q.y == p.y && q.z == p.z;
}

void CkvQuaternion::scale(CkvQuaternion& q, float s) {
  q.x *= s;
  q.y *= s;
  q.z *= s;
  q.w *= s;
}

void CkvQuaternion::slerp(CkvQuaternion& out, const CkvQuaternion& q0, const CkvQuaternion& q1,
                          float t) {
  if (t == 0.0f) {
    out = q0;
    return;
  }
  if (kvFloatBits(t) == kvFloatBits(1.0f)) {
    out = q1;
    return;
  }
  // The sign of c is used as it stands; neither input is negated to shorten the path.
  const float c = ((q0.w * q1.w + q0.x * q1.x) + q0.y * q1.y) + q0.z * q1.z;
  float k0 = 1.0f - t;
  float k1 = t;
  if (kvFloatSignedBits(c) < static_cast<int32_t>(kSlerpThresholdBits)) {
    // Past -1 by rounding (opposite quaternions), 1 - c^2 is negative: the
    // quaternions are as good as parallel, so the linear weights stand.
    const float d = 1.0f - c * c;
    const float s = kvSqrtF(d);
    if (d > 0.0f && kvFloatSignedBits(s) > static_cast<int32_t>(KV_TOLERANCE_DOUBLE_BITS)) {
      // For c = 0.5 and t = 0.5, s is 0.866 and theta 1.047, so both weights are 0.577, where
      // linear ones would be 0.5.
      const float theta = kvAngleOf(s, c);
      k0 = kvSinF((1.0f - t) * theta) / s;
      k1 = kvSinF(t * theta) / s;
    }
  }
  CkvQuaternion r;
  r.x = q0.x * k0 + q1.x * k1;
  r.y = q0.y * k0 + q1.y * k1;
  r.z = q0.z * k0 + q1.z * k1;
  r.w = q0.w * k0 + q1.w * k1;
  // One Newton step towards unit length: (3 - n) / 2 is 1 / sqrt(n) to first order.
  scale(r, (3.0f - kvLengthSquared(r)) * 0.5f);
  out = r;
}

void CkvQuaternion::squad(CkvQuaternion& out, const CkvQuaternion& q0, const CkvQuaternion& s0,
                          const CkvQuaternion& s1, const CkvQuaternion& q1, float t) {
  CkvQuaternion outer, inner;
  slerp(outer, q0, q1, t);
  slerp(inner, s0, s1, t);
  // The weight 2t(1 - t) is 0 at both ends and 0.5 in the middle, so the curve meets q0 and q1
  // exactly and only leans towards s0 and s1 between them.
  slerp(out, outer, inner, ((1.0f - t) * t) * 2.0f);
}

void CkvQuaternion::log(CkvQuaternion& q) {
  const float s = kvSqrtF((q.x * q.x + q.y * q.y) + q.z * q.z);
  // Below the tolerance the sine and its angle agree closely, so the vector part can stay.
  // Otherwise it becomes the axis times half the rotation angle.
  if (kvAboveTolerance(s)) {
    const float f = kvAngleOf(s, q.w) / s;
    q.x *= f;
    q.y *= f;
    q.z *= f;
  }
  q.w = 0.0f;
}

void CkvQuaternion::exp(CkvQuaternion& q) {
  // Reads only x, y and z, whose length is the half angle; the incoming w is ignored. (0, 0,
  // 1.5708) gives z = 1 and w near 0, undoing log.
  const float theta = kvSqrtF((q.x * q.x + q.y * q.y) + q.z * q.z);
  if (kvAboveTolerance(theta)) {
    const float f = kvSinF(theta) / theta;
    q.x *= f;
    q.y *= f;
    q.z *= f;
  }
  q.w = kvCosF(theta);
}

void CkvQuaternion::logRelative(CkvQuaternion& out, const CkvQuaternion& a,
                                const CkvQuaternion& b) {
  // For a unit quaternion the conjugate is the inverse, so the product is the rotation from a to
  // b; equal inputs give zero. The copy also lets out be a or b.
  const CkvQuaternion conj = {-a.x, -a.y, -a.z, a.w};
  out = kvHamilton(conj, b);
  normalize(out);
  log(out);
}
