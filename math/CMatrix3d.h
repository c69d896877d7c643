#pragma once
#include <stdint.h>

#include "math/CVector3d.h"

class CMatrix4d;
class CMatrix4dh;

// A 3x3 rotation matrix of 16.16 values, stored column by column: the element of
// row r and column c is m[3c + r]. Rotations post-multiply (this = this R). With
// a period set, every period-th rotation or in-place product re-orthonormalises
// the matrix, so that rounding does not build up into shear.
class CMatrix3d {
public:
    // 0xFF9C: the look-at frames switch to their other construction when the
    // direction lies within about 3 degrees of the up axis.
    static const int32_t LookAtUpVectorTolerance = 65436;

    // Elements left unset; re-orthonormalisation off.
    CMatrix3d() : enable(0), counter(0), period(0) {}
    CMatrix3d(int32_t m0, int32_t m1, int32_t m2, int32_t m3, int32_t m4, int32_t m5,
              int32_t m6, int32_t m7, int32_t m8, short period);
    CMatrix3d(const CVector3d& c0, const CVector3d& c1, const CVector3d& c2, short period);
    CMatrix3d(const CVector3d* columns, short period);
    // Copies a whole record laid out as this class (eleven words).
    explicit CMatrix3d(const int* words);
    // The upper-left 3x3 block and the control fields.
    explicit CMatrix3d(const CMatrix4d& m);
    explicit CMatrix3d(const CMatrix4dh& m);

    CMatrix3d& LoadIdentity();
    // A 3x3 matrix has no translation; kept for the callers that treat every
    // matrix alike, it only switches the re-orthonormalisation off.
    CMatrix3d& Translate(int32_t, int32_t, int32_t);
    CMatrix3d& Transpose();
    CMatrix3d& operator*=(const CMatrix3d& b);
    CMatrix3d& RotateX(int32_t a);
    CMatrix3d& RotateY(int32_t a);
    CMatrix3d& RotateZ(int32_t a);
    // About the unit axis (x, y, z), which is taken as it is.
    CMatrix3d& Rotate(int32_t a, int32_t x, int32_t y, int32_t z);
    CMatrix3d& Orthonormalize();
    // Right-handed frames looking along d, with z (K) or y (J) up.
    CMatrix3d& LookAtRHUpK(int32_t dx, int32_t dy, int32_t dz);
    CMatrix3d& LookAtRHUpJ(int32_t dx, int32_t dy, int32_t dz);

    int32_t m[9];
    uint8_t enable;
    // The flag has a word of its own in the record layout.
    uint8_t reserved[3] = {0, 0, 0};
    uint16_t counter;
    uint16_t period;

private:
    void CountStep();
};

static_assert(sizeof(CMatrix3d) == 11 * 4, "the record is 11 words");

// a b (b applied first), with a's period and a fresh counter.
CMatrix3d operator*(const CMatrix3d& a, const CMatrix3d& b);
