/*
 * Keeps a 3x3 rotation usable through long chains of fixed-point products. A rotation or in-place
 * product changes m and then calls CountStep, which re-orthonormalises once the counter reaches
 * the period. Orthonormalize, LoadIdentity and the look-at methods set the counter back to zero.
 * The enable flag gates this, and a zero period passed to a constructor leaves it off.
 */
#include "math/CMatrix3d.h"

#include "math/CMatrix4d.h"
#include "math/CMatrix4dh.h"
#include "math/FixedOps.h"
#include "math/MatrixRows.h"
#include "platform/core/np_memory.h"

using namespace fx;

namespace {

const uint16_t kCounterMax = 0xFFFF;
const int kStride = 3;

template <class M4>
void CopyBlock(CMatrix3d& to, const M4& from)
{
    // The source has four words a column, so e[4..6] fill m[3..5], and its fourth row and column
    // are dropped. The control fields come along, so the count carries on.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            to.m[3 * c + r] = from.e[4 * c + r];
    to.enable = from.enable;
    to.counter = from.counter;
    to.period = from.period;
}

} // namespace

CMatrix3d::CMatrix3d(int32_t m0, int32_t m1, int32_t m2, int32_t m3, int32_t m4, int32_t m5,
                     int32_t m6, int32_t m7, int32_t m8, short p)
    : m{m0, m1, m2, m3, m4, m5, m6, m7, m8}, enable(p != 0 ? 1 : 0), counter(0),
      period(static_cast<uint16_t>(p))
{
}

CMatrix3d::CMatrix3d(const CVector3d& c0, const CVector3d& c1, const CVector3d& c2, short p)
    : CMatrix3d(c0.x, c0.y, c0.z, c1.x, c1.y, c1.z, c2.x, c2.y, c2.z, p)
{
}

CMatrix3d::CMatrix3d(const CVector3d* columns, short p)
    : CMatrix3d(columns[0], columns[1], columns[2], p)
{
}

CMatrix3d::CMatrix3d(const int* words)
{
    np_memcpy(this, words, sizeof(CMatrix3d));
}

CMatrix3d::CMatrix3d(const CMatrix4d& from) { CopyBlock(*this, from); }
CMatrix3d::CMatrix3d(const CMatrix4dh& from) { CopyBlock(*this, from); }

CMatrix3d& CMatrix3d::LoadIdentity()
{
    for (int i = 0; i < 9; ++i)
        m[i] = (i % 4 == 0) ? CMathFixed::One : 0;
    counter = 0;
    return *this;
}

CMatrix3d& CMatrix3d::Translate(int32_t, int32_t, int32_t)
{
    enable = 0;
    return *this;
}

CMatrix3d& CMatrix3d::Transpose()
{
    // Swaps are exact and add no rounding, so a transpose does not count as a step.
    int32_t t = m[1]; m[1] = m[3]; m[3] = t;
    t = m[2]; m[2] = m[6]; m[6] = t;
    t = m[5]; m[5] = m[7]; m[7] = t;
    return *this;
}

CMatrix3d operator*(const CMatrix3d& a, const CMatrix3d& b)
{
    int32_t r[9];
    // Row i of a times column j of b, for example r[3] = a.m[0] b.m[3] + a.m[3] b.m[4] + a.m[6]
    // b.m[5].
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            r[3 * j + i] = Add(Add(Mul(a.m[i], b.m[3 * j]), Mul(a.m[3 + i], b.m[3 * j + 1])),
                               Mul(a.m[6 + i], b.m[3 * j + 2]));
    return CMatrix3d(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8],
                     static_cast<short>(a.period));
}

CMatrix3d& CMatrix3d::operator*=(const CMatrix3d& b)
{
    // Only the elements are taken over: the product's counter is 0, and copying it would restart
    // the count at every call.
    const CMatrix3d product = *this * b;
    for (int i = 0; i < 9; ++i)
        m[i] = product.m[i];
    CountStep();
    return *this;
}

void CMatrix3d::CountStep()
{
    // The counter stops at its maximum instead of wrapping to zero. With a period of 3, the third
    // step orthonormalises and the count starts again.
    if (counter != kCounterMax)
        ++counter;
    if (enable != 0 && counter >= period)
        Orthonormalize();
}

CMatrix3d& CMatrix3d::RotateX(int32_t a)
{
    matrows::RotatePair(m, kStride, 1, 2, a);
    CountStep();
    return *this;
}

CMatrix3d& CMatrix3d::RotateY(int32_t a)
{
    // The axes go in cyclic order, so Y pairs 2 with 0; the pair the other way round would turn in
    // the opposite sense.
    matrows::RotatePair(m, kStride, 2, 0, a);
    CountStep();
    return *this;
}

CMatrix3d& CMatrix3d::RotateZ(int32_t a)
{
    matrows::RotatePair(m, kStride, 0, 1, a);
    CountStep();
    return *this;
}

CMatrix3d& CMatrix3d::Rotate(int32_t a, int32_t x, int32_t y, int32_t z)
{
    CVector3d columns[3];
    matrows::AxisRotation(a, x, y, z, columns);
    *this *= CMatrix3d(columns, 0);
    CountStep();
    return *this;
}

CMatrix3d& CMatrix3d::Orthonormalize()
{
    matrows::Orthonormalize(m, kStride);
    counter = 0;
    return *this;
}

CMatrix3d& CMatrix3d::LookAtRHUpK(int32_t dx, int32_t dy, int32_t dz)
{
    matrows::LookAtUpK(m, kStride, dx, dy, dz);
    // Only the count restarts; enable and period keep their values.
    counter = 0;
    return *this;
}

CMatrix3d& CMatrix3d::LookAtRHUpJ(int32_t dx, int32_t dy, int32_t dz)
{
    matrows::LookAtUpJ(m, kStride, dx, dy, dz);
    counter = 0;
    return *this;
}
