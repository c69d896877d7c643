#pragma once
#include <stdint.h>

#include "math/CVector3d.h"

// A 4D vector of 16.16 components.
class CVector4d {
public:
    CVector4d() {}
    CVector4d(int32_t vx, int32_t vy, int32_t vz, int32_t vw) : x(vx), y(vy), z(vz), w(vw) {}
    explicit CVector4d(const int* p) : x(p[0]), y(p[1]), z(p[2]), w(p[3]) {}

    CVector4d& operator=(const int* p);
    // x, y, z copied; w unchanged.
    CVector4d& operator=(const CVector3d& v);

    CVector4d& operator+=(const CVector4d& v);
    CVector4d& operator-=(const CVector4d& v);
    CVector4d& operator+=(int32_t k);
    CVector4d& operator-=(int32_t k);
    CVector4d& operator*=(int32_t s);
    // A zero divisor gives the zero vector.
    CVector4d& operator/=(int32_t s);

    int32_t x;
    int32_t y;
    int32_t z;
    int32_t w;
};

// A homogeneous vector: w is One for a point, 0 for a direction.
class CVector4dh {
public:
    CVector4dh() {}
    CVector4dh(int32_t vx, int32_t vy, int32_t vz, unsigned char direction)
        : x(vx), y(vy), z(vz), w(WFor(direction)) {}
    CVector4dh(const int* p, unsigned char direction)
        : x(p[0]), y(p[1]), z(p[2]), w(WFor(direction)) {}
    CVector4dh(const CVector3d& v, unsigned char direction)
        : x(v.x), y(v.y), z(v.z), w(WFor(direction)) {}
    // Empty: the arguments are ignored and the fields stay unset.
    CVector4dh(int, int, unsigned char) {}

    // x, y, z copied; w unchanged.
    CVector4dh& operator=(const CVector3d& v);

    int32_t x;
    int32_t y;
    int32_t z;
    int32_t w;

private:
    static int32_t WFor(unsigned char direction) { return direction != 0 ? 0 : 0x10000; }
};
