#pragma once
#include <stdint.h>

// A 2D vector of two 16.16 fixed-point components.
class CVector2d {
public:
    CVector2d() {}
    CVector2d(int32_t vx, int32_t vy) : x(vx), y(vy) {}

    int32_t x;
    int32_t y;
};
