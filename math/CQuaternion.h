#pragma once
#include <stdint.h>

#include "math/CMatrix3d.h"
#include "math/CVector3d.h"

class CMatrix4dh;

// A 16.16 quaternion (x, y, z, w), the scalar part last. A rotation quaternion is
// expected to have unit length; nothing enforces it.
class CQuaternion {
public:
    CQuaternion() {}
    explicit CQuaternion(const int* p) : x(p[0]), y(p[1]), z(p[2]), w(p[3]) {}
    CQuaternion(int32_t qx, int32_t qy, int32_t qz, int32_t qw) : x(qx), y(qy), z(qz), w(qw) {}
    CQuaternion(int32_t qw, const CVector3d& v) : x(v.x), y(v.y), z(v.z), w(qw) {}
    // Empty: the matrix is ignored and the fields stay unset.
    explicit CQuaternion(const CMatrix4dh&) {}

    // this = this o (the Hamilton product).
    CQuaternion& operator*=(const CQuaternion& o);
    // The vector part's length is read as an angle in degrees.
    CQuaternion exp() const;
    CQuaternion log() const;
    // For w = +-One (no rotation) the axis is the zero vector.
    void to_axis_angle(CVector3d& axis, int32_t& angle) const;
    // Three 16.16 angles in degrees, in the order of the three arc tangents.
    CVector3d to_euler_angles() const;
    // The zero quaternion normalises to the identity (0, 0, 0, One).
    CQuaternion& Normalize();
    CQuaternion Normalized() const;
    // The rotation matrix, with period 0.
    operator CMatrix3d() const;

    int32_t x;
    int32_t y;
    int32_t z;
    int32_t w;
};

// Spherical interpolation, t in 16.16: 0 gives q1, One gives q2. slerp takes the
// shorter arc (q2 or -q2); slerpNoInvert interpolates towards q2 itself.
CQuaternion slerp(const CQuaternion& q1, const CQuaternion& q2, int32_t t);
CQuaternion slerpNoInvert(const CQuaternion& q1, const CQuaternion& q2, int32_t t);
