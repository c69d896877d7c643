#pragma once
#include <stdint.h>

#include "math/CVector4d.h"

// A general 4x4 matrix of 16.16 values, stored column by column (element of row r
// and column c at e[4c + r]), with the same control fields as CMatrix4dh.
class CMatrix4d {
public:
    // Elements left unset; re-orthonormalisation off.
    CMatrix4d() : enable(0), counter(0), period(0) {}
    CMatrix4d(int32_t e0, int32_t e1, int32_t e2, int32_t e3, int32_t e4, int32_t e5,
              int32_t e6, int32_t e7, int32_t e8, int32_t e9, int32_t e10, int32_t e11,
              int32_t e12, int32_t e13, int32_t e14, int32_t e15, short period);
    CMatrix4d(const CVector4d& c0, const CVector4d& c1, const CVector4d& c2,
              const CVector4d& c3, short period);
    CMatrix4d(const CVector4d* columns, short period);
    // Copies a whole record laid out as this class (18 words).
    explicit CMatrix4d(const int* words);

    CMatrix4d& Transpose();
    CMatrix4d& operator*=(const CMatrix4d& b);

    int32_t e[16];
    uint8_t enable;
    uint8_t reserved[3] = {0, 0, 0};
    uint16_t counter;
    uint16_t period;
};

static_assert(sizeof(CMatrix4d) == 18 * 4, "the record is 18 words");

CMatrix4d operator*(const CMatrix4d& a, const CMatrix4d& b);
