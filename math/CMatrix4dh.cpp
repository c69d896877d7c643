/*
 * Builds, multiplies and rotates affine fixed-point matrices and keeps their 3x3 block
 * orthonormal. Both products go through one helper that computes rows 0 to 2 only, so code that
 * creates a new matrix has to fill the bottom row itself. Rotations and the in-place product then
 * report to a step counter, which runs Orthonormalize once the period is reached and so limits the
 * build-up of rounding error. The flag, counter and period sit in the same record as the elements.
 */
#include "math/CMatrix4dh.h"

#include "math/FixedOps.h"
#include "math/MatrixRows.h"
#include "platform/core/np_memory.h"

using namespace fx;

namespace {

const uint16_t kCounterMax = 0xFFFF;
const int kStride = 4;

// The affine product of the 3x3 blocks and translations; the bottom rows of both
// operands are taken as (0, 0, 0, One) and are not read.
void AffineProduct(const int32_t* a, const int32_t* b, int32_t* r)
{
    // r must not overlap a or b: its elements are written while later rows and columns still read
    // both operands.
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 3; ++row) {
            int32_t sum = Add(Add(Mul(a[row], b[4 * c]), Mul(a[4 + row], b[4 * c + 1])),
                              Mul(a[8 + row], b[4 * c + 2]));
            // b's implied bottom row is 0 under the axis columns and One under the translation, so
            // a's translation enters in column 3 alone.
            if (c == 3)
                sum = Add(sum, a[12 + row]);
            r[4 * c + row] = sum;
        }
}

void CountStep(CMatrix4dh& m)
{
    // The counter stops at 65535 instead of wrapping to 0, because it goes on counting while
    // enable is 0. With period 4 the fourth step finds 4 >= 4, and Orthonormalize sets the counter
    // back to 0.
    if (m.counter != kCounterMax)
        ++m.counter;
    if (m.enable != 0 && m.counter >= m.period)
        m.Orthonormalize();
}

void ClearBottomRow(int32_t* e)
{
    e[3] = e[7] = e[11] = 0;
    e[15] = CMathFixed::One;
}

} // namespace

// A negative p also switches the re-orthonormalisation on and is stored modulo 65536: -1 becomes
// 65535, the highest value the counter reaches.
CMatrix4dh::CMatrix4dh(int32_t x0, int32_t x1, int32_t x2, int32_t y0, int32_t y1, int32_t y2,
                       int32_t z0, int32_t z1, int32_t z2, int32_t t0, int32_t t1, int32_t t2,
                       short p)
    : enable(p != 0 ? 1 : 0), counter(0), period(static_cast<uint16_t>(p))
{
    e[0] = x0; e[1] = x1; e[2] = x2; e[3] = 0;
    e[4] = y0; e[5] = y1; e[6] = y2; e[7] = 0;
    e[8] = z0; e[9] = z1; e[10] = z2; e[11] = 0;
    e[12] = t0; e[13] = t1; e[14] = t2; e[15] = CMathFixed::One;
}

CMatrix4dh::CMatrix4dh(const CVector4dh& c0, const CVector4dh& c1, const CVector4dh& c2,
                       const CVector4dh& c3, short p)
    : enable(p != 0 ? 1 : 0), counter(0), period(static_cast<uint16_t>(p))
{
    // Here the w of each column goes into the bottom row as given, though the products go on
    // assuming (0, 0, 0, One).
    const CVector4dh* c[4] = {&c0, &c1, &c2, &c3};
    for (int i = 0; i < 4; ++i) {
        e[4 * i] = c[i]->x;
        e[4 * i + 1] = c[i]->y;
        e[4 * i + 2] = c[i]->z;
        e[4 * i + 3] = c[i]->w;
    }
}

CMatrix4dh::CMatrix4dh(const CVector4dh* columns, short p)
    : CMatrix4dh(columns[0], columns[1], columns[2], columns[3], p)
{
}

CMatrix4dh::CMatrix4dh(const int* words)
{
    // The flag, counter and period are overwritten too, so words must offer 72 readable bytes.
    np_memcpy(this, words, sizeof(CMatrix4dh));
}

CMatrix4dh& CMatrix4dh::LoadIdentity()
{
    // Multiples of 5 are the diagonal: 0, 5, 10 and 15. enable and period keep their values.
    for (int i = 0; i < 16; ++i)
        e[i] = (i % 5 == 0) ? CMathFixed::One : 0;
    counter = 0;
    return *this;
}

CMatrix4dh& CMatrix4dh::LoadIdentity3x3()
{
    for (int i = 0; i < 12; ++i)
        e[i] = (i % 5 == 0) ? CMathFixed::One : 0;
    counter = 0;
    return *this;
}

CMatrix4dh& CMatrix4dh::SetIgnoreColumn3(const CMatrix4dh& from)
{
    for (int i = 0; i < 12; ++i)
        e[i] = from.e[i];
    enable = from.enable;
    counter = from.counter;
    period = from.period;
    return *this;
}

CMatrix4dh operator*(const CMatrix4dh& a, const CMatrix4dh& b)
{
    CMatrix4dh r;
    AffineProduct(a.e, b.e, r.e);
    ClearBottomRow(r.e);
    r.period = a.period;
    r.counter = 0;
    // The flag follows a's period, not a.enable: if Translate switched a off but its period is 8,
    // the product is on again.
    r.enable = a.period != 0 ? 1 : 0;
    return r;
}

CMatrix4dh& CMatrix4dh::operator*=(const CMatrix4dh& b)
{
    // A temporary is needed because e is itself an operand, and b may be this same matrix.
    int32_t r[16];
    AffineProduct(e, b.e, r);
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 3; ++row)
            e[4 * c + row] = r[4 * c + row];
    CountStep(*this);
    return *this;
}

CMatrix4dh& CMatrix4dh::Translate(int32_t x, int32_t y, int32_t z)
{
    e[12] = Add(e[12], x);
    e[13] = Add(e[13], y);
    e[14] = Add(e[14], z);
    enable = 0;
    return *this;
}

CMatrix4dh& CMatrix4dh::RotateX(int32_t a)
{
    matrows::RotatePair(e, kStride, 1, 2, a);
    CountStep(*this);
    return *this;
}

CMatrix4dh& CMatrix4dh::RotateY(int32_t a)
{
    // The column pairs run cyclically, 1-2, 2-0 and 0-1, hence 2 before 0 here.
    matrows::RotatePair(e, kStride, 2, 0, a);
    CountStep(*this);
    return *this;
}

CMatrix4dh& CMatrix4dh::RotateZ(int32_t a)
{
    matrows::RotatePair(e, kStride, 0, 1, a);
    CountStep(*this);
    return *this;
}

CMatrix4dh& CMatrix4dh::Rotate(int32_t a, int32_t x, int32_t y, int32_t z)
{
    CVector3d c[3];
    matrows::AxisRotation(a, x, y, z, c);
    *this *= CMatrix4dh(c[0].x, c[0].y, c[0].z, c[1].x, c[1].y, c[1].z, c[2].x, c[2].y, c[2].z,
                        0, 0, 0, 0);
    CountStep(*this);
    return *this;
}

CMatrix4dh& CMatrix4dh::Orthonormalize()
{
    matrows::Orthonormalize(e, kStride);
    // Restarting the count here means a direct call also puts the next automatic pass a full
    // period away.
    counter = 0;
    return *this;
}

CMatrix4dh& CMatrix4dh::LookAtRHUpK(int32_t x, int32_t y, int32_t z)
{
    matrows::LookAtUpK(e, kStride, x, y, z);
    ClearBottomRow(e);
    counter = 0;
    return *this;
}

CMatrix4dh& CMatrix4dh::LookAtRHUpJ(int32_t x, int32_t y, int32_t z)
{
    matrows::LookAtUpJ(e, kStride, x, y, z);
    ClearBottomRow(e);
    counter = 0;
    return *this;
}
