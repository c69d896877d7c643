/*
 * Does the fixed-point arithmetic behind the 2D, 3D and 4D vectors: interpolation, side and
 * polygon tests, rotation, angles, segment distances and matrix transforms. Mutating operations
 * work in place and return *this so that calls can be chained. Where a result component depends on
 * several old ones, the new values are completed before the fields are written. Angle and
 * segment-distance queries in 2D and 3D share two templates, and the 4x4 point transforms share
 * one helper, so a change to a helper reaches every caller.
 */
#include "math/CVector2d.h"
#include "math/CVector3d.h"
#include "math/CVector4d.h"

#include "math/CLineSegment.h"
#include "math/CMatrix3d.h"
#include "math/CMatrix4d.h"
#include "math/CMatrix4dh.h"
#include "math/FixedOps.h"
#include "platform/math/CMatrix2d.h"

using namespace fx;

// CVector2d

CVector2d& CVector2d::LerpTo(const CVector2d& to, int32_t t)
{
    // t is not clamped, so values outside 0 to One extrapolate. With x = 2, to.x = 6 and t = 0.25,
    // x becomes 2 + 0.25 * 4 = 3.
    x = Add(x, Mul(t, Sub(to.x, x)));
    y = Add(y, Mul(t, Sub(to.y, y)));
    return *this;
}

int32_t CVector2d::IsOnLineSegment(const CVector2d& a, const CVector2d& b) const
{
    // This is the cross product (b - a) x (p - a), twice the signed area of the triangle, not a
    // distance. For a = (0,0), b = (1,0) and the point (0,1) it gives 1 * 1 - 0 * 0 = 1. Swapping
    // a and b flips the sign.
    return Sub(Mul(Sub(y, a.y), Sub(b.x, a.x)), Mul(Sub(b.y, a.y), Sub(x, a.x)));
}

int32_t CVector2d::IsOnLineSegment(const CLineSegment2d& segment) const
{
    return IsOnLineSegment(segment.start, segment.end);
}

// Counts signed crossings of a ray running from the point towards +x: upward edges add one,
// downward edges subtract one. A clockwise polygon therefore gives negative values, so test for
// non-zero rather than for positive.
int32_t CVector2d::IsInPoly(const CVector2d* poly, int n) const
{
    if (n <= 0)
        return 0;
    int32_t winding = 0;
    for (int i = 0; i < n; ++i) {
        const CVector2d& a = poly[i];
        // The last vertex joins back to the first, so callers need not repeat it.
        const CVector2d& b = poly[i + 1 < n ? i + 1 : 0];
        // One end is compared inclusively and the other strictly, so a vertex shared by two edges
        // is not counted twice and horizontal edges count for nothing.
        if (a.y <= y) {
            if (y < b.y && IsOnLineSegment(a, b) >= 0)
                ++winding;
        } else if (b.y <= y && IsOnLineSegment(a, b) <= 0) {
            --winding;
        }
    }
    return winding;
}

CVector2d& CVector2d::operator*=(const CMatrix2d& m)
{
    *this = m * *this;
    return *this;
}

CVector2d operator*(const CMatrix2d& m, const CVector2d& v)
{
    // Elements are stored by column: e0 and e1 form the first column, e2 and e3 the second.
    return CVector2d(Add(Mul(m.e0, v.x), Mul(m.e2, v.y)), Add(Mul(m.e1, v.x), Mul(m.e3, v.y)));
}

CVector2d& CVector2d::Rotate(int32_t a)
{
    if (a == 0)
        return *this;
    const int32_t s = CMathFixed::Sin(a);
    const int32_t c = Cos(a);
    // Both results need the old x and y, hence the temporaries. Rotating (1,0) by 90 gives nx = 0
    // and ny = 1.
    const int32_t nx = Sub(Mul(c, x), Mul(s, y));
    const int32_t ny = Add(Mul(s, x), Mul(c, y));
    x = nx;
    y = ny;
    return *this;
}

int32_t CVector2d::Angle() const
{
    int32_t cx = x;
    const int32_t len = Length(*this);
    // The zero vector skips the division and keeps cx at 0, whose arc cosine is 90.
    if (len != 0)
        cx = Div(cx, len);
    const int32_t a = CMathFixed::ACos(cx);
    // ACos covers only the upper half turn, so a negative y mirrors the angle: (0,-1) gives 360 -
    // 90 = 270. The a != 0 test keeps a tiny negative y from producing 360 instead of 0.
    return (a != 0 && y < 0) ? Sub(CMathFixed::Degrees_360, a) : a;
}

int32_t CVector2d::AngleTo(const CVector2d& other) const
{
    // From 350 to 10 the difference is -340, which wraps to 20. An exact half turn changes sign:
    // -180 becomes 180, and 180 becomes -180.
    const int32_t d = Sub(other.Angle(), Angle());
    if (d <= -CMathFixed::Degrees_180)
        return Add(d, CMathFixed::Degrees_360);
    if (d < CMathFixed::Degrees_180)
        return d;
    return Sub(d, CMathFixed::Degrees_360);
}

namespace {

template <class V>
int32_t AngleBetween(const V& a, const V& b)
{
    const int32_t la = Length(a);
    const int32_t lb = Length(b);
    if (la == 0 || lb == 0)
        return 0;
    // Lengths carry at least 1/256 each, so their product is never below 1.
    return CMathFixed::ACos(DivOrZero(Dot(a, b), Mul(la, lb)));
}

// Segment cannot be deduced from the arguments, so callers name it to choose the 2D or 3D
// ClosestPoint. That call fills closest, which must happen before the length is taken.
template <class Segment, class V>
int32_t DistanceToSegment(const V& p, const V& a, const V& b, V& closest)
{
    Segment::ClosestPoint(a, b, p, closest);
    return Length(closest - p);
}

} // namespace

int32_t CVector2d::Angle(const CVector2d& other) const { return AngleBetween(*this, other); }

int32_t CVector2d::ShortestDistanceToLineSegment(const CVector2d& a, const CVector2d& b,
                                                 CVector2d& closest) const
{
    return DistanceToSegment<CLineSegment2d>(*this, a, b, closest);
}

int32_t CVector2d::ShortestDistanceToLineSegment(const CLineSegment2d& segment,
                                                 CVector2d& closest) const
{
    return DistanceToSegment<CLineSegment2d>(*this, segment.start, segment.end, closest);
}

// CVector3d

CVector3d& CVector3d::Cross(const CVector3d& o)
{
    // Nothing is stored until all three components are ready, so o may be this same vector.
    const int32_t nx = Sub(Mul(y, o.z), Mul(z, o.y));
    const int32_t ny = Sub(Mul(z, o.x), Mul(x, o.z));
    const int32_t nz = Sub(Mul(x, o.y), Mul(y, o.x));
    x = nx;
    y = ny;
    z = nz;
    return *this;
}

CVector3d& CVector3d::LerpTo(const CVector3d& to, int32_t t)
{
    x = Add(x, Mul(t, Sub(to.x, x)));
    y = Add(y, Mul(t, Sub(to.y, y)));
    z = Add(z, Mul(t, Sub(to.z, z)));
    return *this;
}

int32_t CVector3d::Max() const
{
    // Compares signed values, not magnitudes: (-5, 1, 0) gives 1.
    const int32_t m = x > y ? x : y;
    return m > z ? m : z;
}

CVector3d operator*(const CMatrix3d& m, const CVector3d& v)
{
    const int32_t* e = m.m;
    return CVector3d(Add(Add(Mul(e[0], v.x), Mul(e[3], v.y)), Mul(e[6], v.z)),
                     Add(Add(Mul(e[1], v.x), Mul(e[4], v.y)), Mul(e[7], v.z)),
                     Add(Add(Mul(e[2], v.x), Mul(e[5], v.y)), Mul(e[8], v.z)));
}

namespace {

// Treats v as having w = 1. The matrix is stored by column with a stride of four, and the
// translation in e[12] to e[14] is added unscaled. Elements 3, 7, 11 and 15 are not read, so there
// is no perspective divide, even for a CMatrix4d.
CVector3d TransformPoint(const int32_t* e, const CVector3d& v)
{
    return CVector3d(Add(Add(Add(Mul(e[0], v.x), Mul(e[4], v.y)), Mul(e[8], v.z)), e[12]),
                     Add(Add(Add(Mul(e[1], v.x), Mul(e[5], v.y)), Mul(e[9], v.z)), e[13]),
                     Add(Add(Add(Mul(e[2], v.x), Mul(e[6], v.y)), Mul(e[10], v.z)), e[14]));
}

} // namespace

CVector3d operator*(const CMatrix4dh& m, const CVector3d& v) { return TransformPoint(m.e, v); }

CVector3d& CVector3d::operator*=(const CMatrix3d& m)
{
    *this = m * *this;
    return *this;
}

CVector3d& CVector3d::operator*=(const CMatrix4dh& m)
{
    *this = TransformPoint(m.e, *this);
    return *this;
}

CVector3d& CVector3d::operator*=(const CMatrix4d& m)
{
    *this = TransformPoint(m.e, *this);
    return *this;
}

CVector3d& CVector3d::RotateX(int32_t a)
{
    const int32_t s = CMathFixed::Sin(a);
    const int32_t c = Cos(a);
    // With a = 90, (0,1,0) goes to (0,0,-1).
    const int32_t ny = Add(Mul(c, y), Mul(s, z));
    const int32_t nz = Add(Mul(Neg(s), y), Mul(c, z));
    y = ny;
    z = nz;
    return *this;
}

CVector3d& CVector3d::RotateY(int32_t a)
{
    const int32_t s = CMathFixed::Sin(a);
    const int32_t c = Cos(a);
    // With a = 90, (1,0,0) goes to (0,0,1).
    const int32_t nx = Sub(Mul(c, x), Mul(s, z));
    const int32_t nz = Add(Mul(s, x), Mul(c, z));
    x = nx;
    z = nz;
    return *this;
}

CVector3d& CVector3d::RotateZ(int32_t a)
{
    const int32_t s = CMathFixed::Sin(a);
    const int32_t c = Cos(a);
    // Turns the opposite way to CVector2d::Rotate for the same a: at 90, (1,0) goes to (0,-1).
    const int32_t nx = Add(Mul(c, x), Mul(s, y));
    const int32_t ny = Add(Mul(Neg(s), x), Mul(c, y));
    x = nx;
    y = ny;
    return *this;
}

int32_t CVector3d::Angle(const CVector3d& other) const { return AngleBetween(*this, other); }

int32_t CVector3d::ShortestDistanceToLineSegment(const CVector3d& a, const CVector3d& b,
                                                 CVector3d& closest) const
{
    return DistanceToSegment<CLineSegment3d>(*this, a, b, closest);
}

int32_t CVector3d::ShortestDistanceToLineSegment(const CLineSegment3d& segment,
                                                 CVector3d& closest) const
{
    return DistanceToSegment<CLineSegment3d>(*this, segment.start, segment.end, closest);
}

// CVector4d, CVector4dh

CVector4d& CVector4d::operator=(const int* p)
{
    // p must hold four values already in 16.16; they are copied without scaling.
    x = p[0];
    y = p[1];
    z = p[2];
    w = p[3];
    return *this;
}

CVector4d& CVector4d::operator=(const CVector3d& v)
{
    // w keeps its previous value, so set it separately when it matters.
    x = v.x;
    y = v.y;
    z = v.z;
    return *this;
}

CVector4d& CVector4d::operator+=(const CVector4d& v)
{
    x = Add(x, v.x);
    y = Add(y, v.y);
    z = Add(z, v.z);
    w = Add(w, v.w);
    return *this;
}

CVector4d& CVector4d::operator-=(const CVector4d& v)
{
    x = Sub(x, v.x);
    y = Sub(y, v.y);
    z = Sub(z, v.z);
    w = Sub(w, v.w);
    return *this;
}

// The scalar is applied to w as well as to x, y and z.
CVector4d& CVector4d::operator+=(int32_t k) { return *this += CVector4d(k, k, k, k); }
CVector4d& CVector4d::operator-=(int32_t k) { return *this -= CVector4d(k, k, k, k); }

CVector4d& CVector4d::operator*=(int32_t s)
{
    // s is passed by value, so v *= v.x scales all four components by the original x.
    x = Mul(x, s);
    y = Mul(y, s);
    z = Mul(z, s);
    w = Mul(w, s);
    return *this;
}

CVector4d& CVector4d::operator/=(int32_t s)
{
    // A zero divisor would trap; the zero vector is what the neighbouring
    // operations give for a degenerate input.
    x = DivOrZero(x, s);
    y = DivOrZero(y, s);
    z = DivOrZero(z, s);
    w = DivOrZero(w, s);
    return *this;
}

CVector4dh& CVector4dh::operator=(const CVector3d& v)
{
    x = v.x;
    y = v.y;
    z = v.z;
    return *this;
}
