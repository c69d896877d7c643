/*
 * Multiplies, normalises, converts and interpolates fixed-point quaternions, with angles in
 * degrees. The conversions and the logarithm read w as the cosine of half the rotation angle, so
 * they need unit length, and callers must normalise first. Both interpolations measure the cosine
 * between their inputs and then choose a path: a normalised linear blend when the inputs are
 * nearly parallel or opposite, and sine weights otherwise.
 */
#include "math/CQuaternion.h"

#include "math/FixedOps.h"

using namespace fx;

namespace {

// About 0.95 (0xF332): from this cosine on the interpolation is linear, where the
// sine of the half angle is too small to divide by.
const int32_t kSlerpLinearLimit = 62258;

inline int32_t Sum4(int32_t a, int32_t b, int32_t c, int32_t d) { return Add(Add(Add(a, b), c), d); }

int32_t Dot4(const CQuaternion& a, const CQuaternion& b)
{
    return Sum4(Mul(a.x, b.x), Mul(a.y, b.y), Mul(a.z, b.z), Mul(a.w, b.w));
}

CQuaternion Negated(const CQuaternion& q) { return CQuaternion(Neg(q.x), Neg(q.y), Neg(q.z), Neg(q.w)); }

// The arc tangent of num / den; a zero denominator gives the limit, +-90 degrees
// (0 when the numerator is 0 too).
int32_t ATanOfQuotient(int32_t num, int32_t den)
{
    // Tested first because the quotient cannot be formed. Passing on a quotient also means that
    // (1, 1) and (-1, -1) both give 45 degrees, so results stay within +-90.
    if (den == 0)
        return num > 0 ? CMathFixed::Degrees_90 : (num < 0 ? Neg(CMathFixed::Degrees_90) : 0);
    return CMathFixed::ATan(Div(num, den));
}

CQuaternion Linear(const CQuaternion& q1, const CQuaternion& target, int32_t t)
{
    // The blend cuts across the arc and comes out shorter than unit length, so it is normalised at
    // the end.
    const int32_t k = Sub(CMathFixed::One, t);
    return CQuaternion(Add(Mul(k, q1.x), Mul(t, target.x)), Add(Mul(k, q1.y), Mul(t, target.y)),
                       Add(Mul(k, q1.z), Mul(t, target.z)), Add(Mul(k, q1.w), Mul(t, target.w)))
        .Normalized();
}

CQuaternion Spherical(const CQuaternion& q1, const CQuaternion& target, int32_t t, int32_t d)
{
    // h is the angle between the two quaternions. At t = 0 the weights a / s and b / s are 1 and
    // 0, at One they are 0 and 1; with h = 60 and t = 0.5 both are 0.5 / 0.866, about 0.577. Unit
    // inputs thus give a unit result up to rounding, and no normalising follows.
    const int32_t h = CMathFixed::ACos(d);
    const int32_t a = CMathFixed::Sin(Mul(Sub(CMathFixed::One, t), h));
    const int32_t b = CMathFixed::Sin(Mul(t, h));
    // The callers keep d within the linear limit, so h lies between about 18 and
    // 162 degrees and its sine is far from 0.
    const int32_t s = CMathFixed::Sin(h);
    return CQuaternion(Div(Add(Mul(a, q1.x), Mul(b, target.x)), s),
                       Div(Add(Mul(a, q1.y), Mul(b, target.y)), s),
                       Div(Add(Mul(a, q1.z), Mul(b, target.z)), s),
                       Div(Add(Mul(a, q1.w), Mul(b, target.w)), s));
}

CQuaternion LinearWithSignTest(const CQuaternion& q1, CQuaternion target, int32_t t)
{
    // For slerp the sign is already settled. For slerpNoInvert this catches a cosine below about
    // -0.95, where a plain blend would pass close to zero length; the path then ends at -q2, which
    // is the same rotation.
    if (Dot4(target, q1) < 0)
        target = Negated(target);
    return Linear(q1, target, t);
}

} // namespace

CQuaternion& CQuaternion::operator*=(const CQuaternion& o)
{
    // All four results are worked out before any field is stored, since each one reads the old x,
    // y, z and w, and o may be this object.
    const int32_t nw = Sub(Sub(Sub(Mul(w, o.w), Mul(x, o.x)), Mul(y, o.y)), Mul(z, o.z));
    const int32_t nx = Sub(Add(Add(Mul(w, o.x), Mul(x, o.w)), Mul(y, o.z)), Mul(z, o.y));
    const int32_t ny = Add(Add(Sub(Mul(w, o.y), Mul(x, o.z)), Mul(y, o.w)), Mul(z, o.x));
    const int32_t nz = Add(Sub(Add(Mul(w, o.z), Mul(x, o.y)), Mul(y, o.x)), Mul(z, o.w));
    x = nx;
    y = ny;
    z = nz;
    w = nw;
    return *this;
}

CQuaternion CQuaternion::exp() const
{
    const int32_t a = Length(CVector3d(x, y, z));
    const int32_t s = CMathFixed::Sin(a);
    const int32_t c = Cos(a);
    // A zero length would be a zero divisor below; the result is then the identity, as the cosine
    // of 0 is One.
    if (a <= 0)
        return CQuaternion(0, 0, 0, c);
    // The vector part is rescaled from length a to sin(a): (90, 0, 0) becomes about (1, 0, 0) with
    // w = 0.
    const int32_t k = Div(s, a);
    return CQuaternion(Mul(k, x), Mul(k, y), Mul(k, z), c);
}

CQuaternion CQuaternion::log() const
{
    const int32_t a = CMathFixed::ACos(w);
    const int32_t s = CMathFixed::Sin(a);
    // The sine is 0 at w = One and at w = -One, so both give the zero quaternion. Elsewhere the
    // unit vector part, of length sin(a), is stretched to length a, which undoes exp().
    if (s <= 0)
        return CQuaternion(0, 0, 0, 0);
    const int32_t k = Div(a, s);
    return CQuaternion(Mul(k, x), Mul(k, y), Mul(k, z), 0);
}

void CQuaternion::to_axis_angle(CVector3d& axis, int32_t& angle) const
{
    // h is half the rotation angle: w = 0.5 gives h = 60 and an angle of 120. Negative w gives
    // angles above 180, up to 360.
    const int32_t h = CMathFixed::ACos(w);
    const int32_t k = DivOrZero(CMathFixed::One, CMathFixed::Sin(h));
    axis = CVector3d(Mul(k, x), Mul(k, y), Mul(k, z));
    angle = Shl1(h);
}

CVector3d CQuaternion::to_euler_angles() const
{
    // For a turn of 30 degrees about z, w is 0.966 and z is 0.259, so the first quotient is 0.5 /
    // 0.866 and its arc tangent is 30; the other two angles are 0.
    const int32_t xx = Mul(x, x), yy = Mul(y, y), zz = Mul(z, z), ww = Mul(w, w);
    const int32_t first = ATanOfQuotient(Shl1(Add(Mul(w, z), Mul(x, y))),
                                         Sub(Sub(Add(xx, ww), yy), zz));
    const int32_t second = CMathFixed::ASin(Shl1(Sub(Mul(w, y), Mul(z, x))));
    const int32_t third = ATanOfQuotient(Shl1(Add(Mul(w, x), Mul(y, z))),
                                         Sub(Sub(Add(ww, zz), xx), yy));
    return CVector3d(first, second, third);
}

CQuaternion& CQuaternion::Normalize()
{
    const int32_t l = CMathFixed::Sqrt(Dot4(*this, *this));
    // Very small quaternions end up here too: components of 100 / 65536 have squares that are 0 in
    // 16.16.
    if (l == 0) {
        // No direction to keep: the identity, as exp() of the zero quaternion.
        x = y = z = 0;
        w = CMathFixed::One;
        return *this;
    }
    x = Div(x, l);
    y = Div(y, l);
    z = Div(z, l);
    w = Div(w, l);
    return *this;
}

CQuaternion CQuaternion::Normalized() const
{
    CQuaternion q = *this;
    return q.Normalize();
}

CQuaternion::operator CMatrix3d() const
{
    const int32_t one = CMathFixed::One;
    // The formula never divides by the length, so a quaternion that is not of unit length gives a
    // matrix that is not a pure rotation.
    const int32_t xx = Mul(x, x), yy = Mul(y, y), zz = Mul(z, z);
    const int32_t xy = Mul(x, y), xz = Mul(x, z), yz = Mul(y, z);
    const int32_t xw = Mul(x, w), yw = Mul(y, w), zw = Mul(z, w);
    return CMatrix3d(Sub(one, Shl1(Add(yy, zz))), Shl1(Sub(xy, zw)), Shl1(Add(xz, yw)),
                     Shl1(Add(xy, zw)), Sub(one, Shl1(Add(zz, xx))), Shl1(Sub(yz, xw)),
                     Shl1(Sub(xz, yw)), Shl1(Add(yz, xw)), Sub(one, Shl1(Add(yy, xx))), 0);
}

CQuaternion slerp(const CQuaternion& q1, const CQuaternion& q2, int32_t t)
{
    int32_t d = Dot4(q1, q2);
    CQuaternion target = q2;
    // q2 and -q2 are the same rotation, so the nearer one is chosen. d changes sign with it, which
    // keeps the angle in Spherical at 90 degrees or less.
    if (d < 0) {
        target = Negated(q2);
        d = Neg(d);
    }
    if (d > kSlerpLinearLimit)
        return LinearWithSignTest(q1, target, t);
    return Spherical(q1, target, t, d);
}

CQuaternion slerpNoInvert(const CQuaternion& q1, const CQuaternion& q2, int32_t t)
{
    const int32_t d = Dot4(q1, q2);
    // The absolute value matters because the sine vanishes near 180 degrees as well as near 0. In
    // between, the long way is kept: d = -0.5 travels 120 degrees, where slerp would travel 60.
    if (Abs(d) > kSlerpLinearLimit)
        return LinearWithSignTest(q1, q2, t);
    return Spherical(q1, q2, t, d);
}
