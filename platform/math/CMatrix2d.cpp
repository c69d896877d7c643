/*
 * Builds, multiplies, rotates and scales 2x2 matrices in wrapping 16.16 arithmetic. Rotate and
 * operator*= store four new elements and then call CountStep, which runs Orthonormalize once
 * counter reaches period while enable is 1. Scale clears enable, so a scaled matrix is not pulled
 * back to unit length; Clear and LoadIdentity leave enable and period as they are.
 */
#include "platform/math/CMatrix2d.h"

#include "platform/math/CMathFixed.h"
#include "platform/core/np_memory.h"

namespace {

inline int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
// Sum and difference of two 16.16 products, each product shifted on its own.
inline int32_t MulAdd(int32_t a, int32_t b, int32_t c, int32_t d)
{
    return Wrap(static_cast<int64_t>(smult16(a, b)) + smult16(c, d));
}
inline int32_t MulSub(int32_t a, int32_t b, int32_t c, int32_t d)
{
    return Wrap(static_cast<int64_t>(smult16(a, b)) - smult16(c, d));
}
// den must not be 0. The shift is done unsigned because num may be negative. 3.0 / 5.0 is 196608 *
// 65536 / 327680 = 39321.
inline int32_t Div16(int32_t num, int32_t den)
{
    return Wrap(static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(num)) << 16) / den);
}

const uint16_t kCounterMax = 65535;

} // namespace

CMatrix2d::CMatrix2d(int32_t a0, int32_t a1, int32_t a2, int32_t a3, uint16_t p)
    : e0(a0), e1(a1), e2(a2), e3(a3), enable(p != 0 ? 1 : 0), counter(0), period(p)
{
}

CMatrix2d::CMatrix2d(const CVector2d* columns, uint16_t p)
    : CMatrix2d(columns[0].x, columns[0].y, columns[1].x, columns[1].y, p)
{
}

CMatrix2d::CMatrix2d(const CVector2d& column0, const CVector2d& column1, uint16_t p)
    : CMatrix2d(column0.x, column0.y, column1.x, column1.y, p)
{
}

CMatrix2d::CMatrix2d(const int32_t* words)
{
    // The source must hold sizeof(CMatrix2d) bytes, padding included. enable is taken as stored,
    // not derived from period.
    np_memcpy(this, words, sizeof(CMatrix2d));
}

void CMatrix2d::Clear()
{
    e0 = e1 = e2 = e3 = 0;
    counter = 0;
}

void CMatrix2d::LoadIdentity()
{
    e0 = e3 = CMathFixed::One;
    e1 = e2 = 0;
    counter = 0;
}

void CMatrix2d::Scale(int32_t sx, int32_t sy)
{
    e0 = smult16(e0, sx);
    e1 = smult16(e1, sx);
    e2 = smult16(e2, sy);
    e3 = smult16(e3, sy);
    enable = 0;
}

void CMatrix2d::Scale(const CVector2d& s)
{
    Scale(s.x, s.y);
}

void CMatrix2d::Rotate(int32_t angle)
{
    const int32_t s = CMathFixed::Sin(angle);
    const int32_t k = CMathFixed::Sin(Wrap(static_cast<int64_t>(angle) + CMathFixed::Degrees_90));
    // Multiplies by the rotation on the right. All four results are formed before any store, since
    // each old element feeds two of them.
    const int32_t n0 = MulAdd(e0, k, e2, s);
    const int32_t n1 = MulAdd(e1, k, e3, s);
    const int32_t n2 = MulSub(e2, k, e0, s);
    const int32_t n3 = MulSub(e3, k, e1, s);
    e0 = n0;
    e1 = n1;
    e2 = n2;
    e3 = n3;
    CountStep();
}

CMatrix2d operator*(const CMatrix2d& a, const CMatrix2d& b)
{
    return CMatrix2d(MulAdd(a.e0, b.e0, a.e2, b.e1), MulAdd(a.e1, b.e0, a.e3, b.e1),
                     MulAdd(a.e0, b.e2, a.e2, b.e3), MulAdd(a.e1, b.e2, a.e3, b.e3), a.period);
}

CMatrix2d& CMatrix2d::operator*=(const CMatrix2d& m)
{
    // Only the elements are copied back: the product starts with a counter of 0, and assigning it
    // whole would lose this matrix's count.
    const CMatrix2d product = *this * m;
    e0 = product.e0;
    e1 = product.e1;
    e2 = product.e2;
    e3 = product.e3;
    CountStep();
    return *this;
}

void CMatrix2d::CountStep()
{
    // Holding at 65535 keeps a long count from wrapping to 0. With period 3 the third step
    // triggers the correction.
    if (counter != kCounterMax)
        ++counter;
    if (enable == 1 && counter >= period)
        Orthonormalize();
}

void CMatrix2d::Orthonormalize()
{
    // Gram-Schmidt over the rows (e0, e2) and (e1, e3): the first keeps its direction, the second
    // loses its part along the first and is then scaled. A row of length 0 is not divided.
    const int32_t g = CMathFixed::Sqrt(MulAdd(e2, e2, e0, e0));
    if (g != 0) {
        e0 = Div16(e0, g);
        e2 = Div16(e2, g);
    }
    const int32_t h = MulAdd(e2, e3, e0, e1);
    if (h != 0) {
        e1 = Wrap(static_cast<int64_t>(e1) - smult16(e0, h));
        e3 = Wrap(static_cast<int64_t>(e3) - smult16(e2, h));
    }
    const int32_t r = CMathFixed::Sqrt(MulAdd(e3, e3, e1, e1));
    if (r != 0) {
        e1 = Div16(e1, r);
        e3 = Div16(e3, r);
    }
    counter = 0;
}
