#pragma once
#include <stdint.h>

#include "math/CVector2d.h"

// The 2D renderer's 2x2 transform of 16.16 values, stored by columns: a point
// (x, y) maps to (e0 x + e2 y, e1 x + e3 y). With a period set, the matrix
// re-orthonormalises itself every period rotations or products, so that rounding
// does not build up into shear over many frames.
class CMatrix2d {
public:
    // Elements left unset.
    CMatrix2d() : enable(0), counter(0), period(0) {}
    CMatrix2d(int32_t a0, int32_t a1, int32_t a2, int32_t a3, uint16_t period);
    // From a pointer to two column vectors.
    CMatrix2d(const CVector2d* columns, uint16_t period);
    CMatrix2d(const CVector2d& column0, const CVector2d& column1, uint16_t period);
    // Copies a whole record (elements and control fields) laid out as this class.
    explicit CMatrix2d(const int32_t* words);

    void Clear();
    void LoadIdentity();
    // Scaling breaks orthonormality on purpose, so it switches the periodic
    // re-orthonormalisation off.
    void Scale(int32_t sx, int32_t sy);
    void Scale(const CVector2d& s);
    void Rotate(int32_t angle);
    CMatrix2d& operator*=(const CMatrix2d& m);
    void Orthonormalize();

    int32_t e0;
    int32_t e1;
    int32_t e2;
    int32_t e3;
    uint8_t enable;
    uint16_t counter;
    uint16_t period;

private:
    void CountStep();
};

CMatrix2d operator*(const CMatrix2d& a, const CMatrix2d& b);
