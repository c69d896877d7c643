#pragma once
#include <stdint.h>

// A homogeneous 4x4 matrix of 16.16 values, stored column by column: the element
// of row r and column c is e[4c + r], so the translation is e[12]..e[14]. The
// bottom row is taken as (0, 0, 0, One).
class CMatrix4dh {
public:
    // Elements left unset; re-orthonormalisation off.
    CMatrix4dh() : enable(0), counter(0), period(0) {}
    // The three axis columns, then the translation.
    CMatrix4dh(int32_t x0, int32_t x1, int32_t x2, int32_t y0, int32_t y1, int32_t y2,
               int32_t z0, int32_t z1, int32_t z2, int32_t t0, int32_t t1, int32_t t2,
               short period);
    // Copies a whole record laid out as this class.
    explicit CMatrix4dh(const int* words);

    CMatrix4dh& LoadIdentity();

    int32_t e[16];
    uint8_t enable;
    // The flag has a word of its own in the record layout.
    uint8_t reserved[3] = {0, 0, 0};
    uint16_t counter;
    uint16_t period;
};

static_assert(sizeof(CMatrix4dh) == 18 * 4, "the record is 18 words");
