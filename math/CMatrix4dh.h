#pragma once
#include <stdint.h>

#include "math/CVector4d.h"

// A homogeneous 4x4 matrix of 16.16 values, stored column by column: the element
// of row r and column c is e[4c + r], so the translation is e[12]..e[14]. The
// bottom row is taken as (0, 0, 0, One). Rotations post-multiply (this = this R);
// with a period set, every period-th rotation or in-place product
// re-orthonormalises the 3x3 block.
class CMatrix4dh {
public:
    // 0xFF9C, One - 100: see CMatrix3d::LookAtUpVectorTolerance.
    static const int32_t LookAtUpVectorTolerance = 65436;

    // Elements left unset; re-orthonormalisation off.
    CMatrix4dh() : enable(0), counter(0), period(0) {}
    // The three axis columns, then the translation.
    CMatrix4dh(int32_t x0, int32_t x1, int32_t x2, int32_t y0, int32_t y1, int32_t y2,
               int32_t z0, int32_t z1, int32_t z2, int32_t t0, int32_t t1, int32_t t2,
               short period);
    CMatrix4dh(const CVector4dh& c0, const CVector4dh& c1, const CVector4dh& c2,
               const CVector4dh& c3, short period);
    CMatrix4dh(const CVector4dh* columns, short period);
    // Copies a whole record laid out as this class.
    explicit CMatrix4dh(const int* words);

    CMatrix4dh& LoadIdentity();
    // Columns 0-2 to the identity's; the translation is kept.
    CMatrix4dh& LoadIdentity3x3();
    // Columns 0-2 and the control fields of m; the translation is kept.
    CMatrix4dh& SetIgnoreColumn3(const CMatrix4dh& m);
    CMatrix4dh& operator*=(const CMatrix4dh& b);
    // In the parent frame; also switches the re-orthonormalisation off for good
    // (only a constructor sets it again).
    CMatrix4dh& Translate(int32_t x, int32_t y, int32_t z);
    CMatrix4dh& RotateX(int32_t a);
    CMatrix4dh& RotateY(int32_t a);
    CMatrix4dh& RotateZ(int32_t a);
    // About the unit axis (x, y, z), which is taken as it is; counts two steps.
    CMatrix4dh& Rotate(int32_t a, int32_t x, int32_t y, int32_t z);
    CMatrix4dh& Orthonormalize();
    CMatrix4dh& LookAtRHUpK(int32_t x, int32_t y, int32_t z);
    CMatrix4dh& LookAtRHUpJ(int32_t x, int32_t y, int32_t z);

    int32_t e[16];
    uint8_t enable;
    // The flag has a word of its own in the record layout.
    uint8_t reserved[3] = {0, 0, 0};
    uint16_t counter;
    uint16_t period;
};

static_assert(sizeof(CMatrix4dh) == 18 * 4, "the record is 18 words");

// The affine product: the bottom rows are taken as (0, 0, 0, One).
CMatrix4dh operator*(const CMatrix4dh& a, const CMatrix4dh& b);
