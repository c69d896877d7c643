#include "math/MatrixRows.h"

#include "math/CMatrix3d.h"
#include "math/FixedOps.h"

using namespace fx;

namespace matrows {

CVector3d Row(const int32_t* e, int stride, int r)
{
    return CVector3d(e[r], e[stride + r], e[2 * stride + r]);
}

void SetRow(int32_t* e, int stride, int r, const CVector3d& v)
{
    e[r] = v.x;
    e[stride + r] = v.y;
    e[2 * stride + r] = v.z;
}

CVector3d Column(const int32_t* e, int stride, int c)
{
    return CVector3d(e + stride * c);
}

void SetColumn(int32_t* e, int stride, int c, const CVector3d& v)
{
    e[stride * c] = v.x;
    e[stride * c + 1] = v.y;
    e[stride * c + 2] = v.z;
}

void RotatePair(int32_t* e, int stride, int i, int j, int32_t angle)
{
    const int32_t s = CMathFixed::Sin(angle);
    const int32_t c = Cos(angle);
    const CVector3d ci = Column(e, stride, i);
    const CVector3d cj = Column(e, stride, j);
    SetColumn(e, stride, i, Scale(ci, c) + Scale(cj, s));
    SetColumn(e, stride, j, Scale(ci, Neg(s)) + Scale(cj, c));
}

void AxisRotation(int32_t angle, int32_t x, int32_t y, int32_t z, CVector3d columns[3])
{
    const int32_t s = CMathFixed::Sin(angle);
    const int32_t c = Cos(angle);
    const int32_t t = Sub(CMathFixed::One, c);
    const int32_t xx = Mul(x, x), yy = Mul(y, y), zz = Mul(z, z);
    const int32_t txy = Mul(t, Mul(y, x));
    const int32_t txz = Mul(t, Mul(x, z));
    const int32_t tyz = Mul(t, Mul(y, z));
    const int32_t sx = Mul(s, x), sy = Mul(s, y), sz = Mul(s, z);
    columns[0] = CVector3d(Add(Mul(t, Sub(Neg(zz), yy)), CMathFixed::One), Add(txy, sz),
                           Sub(txz, sy));
    columns[1] = CVector3d(Sub(txy, sz), Add(Mul(t, Sub(Neg(zz), xx)), CMathFixed::One),
                           Add(tyz, sx));
    columns[2] = CVector3d(Add(sy, txz), Sub(tyz, sx),
                           Add(Mul(t, Sub(Neg(yy), xx)), CMathFixed::One));
}

void Orthonormalize(int32_t* e, int stride)
{
    CVector3d u = Row(e, stride, 0);
    Normalize(u);
    CVector3d v = Row(e, stride, 1);
    const int32_t d = Dot(v, u);
    if (d != 0)
        v = v - Scale(u, d);
    Normalize(v);
    SetRow(e, stride, 0, u);
    SetRow(e, stride, 1, v);
    SetRow(e, stride, 2, Cross(u, v));
}

void LookAtUpK(int32_t* e, int stride, int32_t x, int32_t y, int32_t z)
{
    CVector3d d(x, y, z);
    Normalize(d);
    SetRow(e, stride, 1, d);
    if (Mul(d.z, d.z) >= CMatrix3d::LookAtUpVectorTolerance) {
        CVector3d u(Sub(CMathFixed::One, Mul(d.x, d.x)), Neg(Mul(d.x, d.y)), Neg(Mul(d.x, d.z)));
        Normalize(u);
        SetRow(e, stride, 0, u);
        SetRow(e, stride, 2, Cross(u, d));
    } else {
        CVector3d up(Neg(Mul(d.z, d.x)), Neg(Mul(d.y, d.z)), Sub(CMathFixed::One, Mul(d.z, d.z)));
        Normalize(up);
        SetRow(e, stride, 2, up);
        SetRow(e, stride, 0, Cross(d, up));
    }
}

void LookAtUpJ(int32_t* e, int stride, int32_t x, int32_t y, int32_t z)
{
    CVector3d d(x, y, z);
    Normalize(d);
    SetRow(e, stride, 2, d);
    if (Mul(d.y, d.y) >= CMatrix3d::LookAtUpVectorTolerance) {
        CVector3d u(Sub(CMathFixed::One, Mul(d.x, d.x)), Neg(Mul(d.x, d.y)), Neg(Mul(d.x, d.z)));
        Normalize(u);
        SetRow(e, stride, 0, u);
        SetRow(e, stride, 1, Cross(d, u));
    } else {
        CVector3d up(Neg(Mul(d.y, d.x)), Sub(CMathFixed::One, Mul(d.y, d.y)), Neg(Mul(d.y, d.z)));
        Normalize(up);
        SetRow(e, stride, 1, up);
        SetRow(e, stride, 0, Cross(up, d));
    }
}

} // namespace matrows
