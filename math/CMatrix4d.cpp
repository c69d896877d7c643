/*
 * Builds, transposes and multiplies 4x4 matrices stored by column, with row r of column c at e[4c
 * + r]. The in-place product runs through operator*, takes over only the elements and then counts
 * a step. When the period is reached it hands the whole record to a CMatrix4dh, which
 * re-orthonormalises the 3x3 block, and copies the record back.
 */
#include "math/CMatrix4d.h"

#include "math/CMatrix4dh.h"
#include "math/FixedOps.h"
#include "platform/core/np_memory.h"

using namespace fx;

namespace {
const uint16_t kCounterMax = 0xFFFF;

inline void Swap(int32_t& a, int32_t& b)
{
    const int32_t t = a;
    a = b;
    b = t;
}
} // namespace

CMatrix4d::CMatrix4d(int32_t e0, int32_t e1, int32_t e2, int32_t e3, int32_t e4, int32_t e5,
                     int32_t e6, int32_t e7, int32_t e8, int32_t e9, int32_t e10, int32_t e11,
                     int32_t e12, int32_t e13, int32_t e14, int32_t e15, short p)
    : e{e0, e1, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15},
      enable(p != 0 ? 1 : 0), counter(0), period(static_cast<uint16_t>(p))
{
}

CMatrix4d::CMatrix4d(const CVector4d& c0, const CVector4d& c1, const CVector4d& c2,
                     const CVector4d& c3, short p)
    : CMatrix4d(c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x,
                c3.y, c3.z, c3.w, p)
{
}

CMatrix4d::CMatrix4d(const CVector4d* columns, short p)
    : CMatrix4d(columns[0], columns[1], columns[2], columns[3], p)
{
}

CMatrix4d::CMatrix4d(const int* words)
{
    np_memcpy(this, words, sizeof(CMatrix4d));
}

CMatrix4d& CMatrix4d::Transpose()
{
    // Each pair is e[4c + r] with e[4r + c]: e[7] is row 3 of column 1, and e[13] is row 1 of
    // column 3.
    Swap(e[1], e[4]);
    Swap(e[2], e[8]);
    Swap(e[3], e[12]);
    Swap(e[6], e[9]);
    Swap(e[7], e[13]);
    Swap(e[11], e[14]);
    return *this;
}

CMatrix4d operator*(const CMatrix4d& a, const CMatrix4d& b)
{
    CMatrix4d r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            int32_t sum = 0;
            for (int k = 0; k < 4; ++k)
                sum = Add(sum, Mul(a.e[4 * k + row], b.e[4 * c + k]));
            r.e[4 * c + row] = sum;
        }
    // The flag follows a's period, not a's own flag; b's control fields play no part.
    r.period = a.period;
    r.counter = 0;
    r.enable = a.period != 0 ? 1 : 0;
    return r;
}

CMatrix4d& CMatrix4d::operator*=(const CMatrix4d& b)
{
    // The product is built apart because b may be this same matrix.
    const CMatrix4d product = *this * b;
    np_memcpy(e, product.e, sizeof(e));
    if (counter != kCounterMax)
        ++counter;
    if (enable != 0 && counter >= period) {
        // The same re-orthonormalisation as the homogeneous matrix, on the
        // upper-left 3x3 block; the records share their layout.
        CMatrix4dh block(reinterpret_cast<const int*>(this));
        block.Orthonormalize();
        // The control fields come back too, so the count goes on from the value Orthonormalize
        // left in block.
        np_memcpy(this, &block, sizeof(CMatrix4d));
    }
    return *this;
}
