#include "math/CSphere.h"

#include "math/CLineSegment.h"
#include "math/CPlane.h"
#include "math/FixedOps.h"

using namespace fx;

namespace {
// Squared relative speed up to this counts as no relative movement.
const int32_t kStillLimit = 64;
} // namespace

int CSphere::Intersects(const CVector3d& c1, int32_t r1, const CVector3d& c2, int32_t r2)
{
    const CVector3d d = c2 - c1;
    const int32_t r = Add(r1, r2);
    return Mul(r, r) >= Dot(d, d) ? 1 : 0;
}

int CSphere::Intersects(const CVector3d& c, int32_t r, const CPlane& plane,
                        CSpace::Relativity& relativity)
{
    const int32_t s = Sub(Dot(plane.normal, c), plane.distance);
    if (s < Neg(r)) {
        relativity = CSpace::Behind;
        return 0;
    }
    if (s > r) {
        relativity = CSpace::Front;
        return 0;
    }
    relativity = CSpace::On;
    return 1;
}

int CSphere::Intersects(const CVector3d& c, int32_t r, const CVector3d& a, const CVector3d& b)
{
    CVector3d q;
    CLineSegment3d::ClosestPoint(a, b, c, q);
    const CVector3d d = q - c;
    return Mul(r, r) >= Dot(d, d) ? 1 : 0;
}

int CSphere::Sweep(const CVector3d& c, int32_t r, const CPlane& plane, const CVector3d& v,
                   int32_t& t, CVector3d& contact)
{
    const int32_t s = Sub(Dot(plane.normal, c), plane.distance);
    if (Abs(s) <= r) {
        t = 0;
        contact = c;
        return 1;
    }
    const int32_t vn = Dot(plane.normal, v);
    if (Mul(s, vn) >= 0)
        return 0;
    const int32_t side = s > 0 ? r : Neg(r);
    t = Div(Sub(side, s), vn);
    contact = c + Scale(v, t) - Scale(plane.normal, side);
    return 1;
}

int CSphere::Sweep(const CVector3d& c1, int32_t r1, const CVector3d& c2, int32_t r2,
                   const CVector3d& va, const CVector3d& vb, int32_t& t, CVector3d& contact)
{
    const CVector3d d = c2 - c1;
    const int32_t r = Add(r1, r2);
    const int32_t k = Sub(Dot(d, d), Mul(r, r));
    if (k < 0) {
        t = 0;
        return 1;
    }
    const CVector3d w = vb - va;
    const int32_t a = Dot(w, w);
    if (a <= kStillLimit)
        return 0;
    const int32_t b = Dot(d, w);
    if (b >= 0)
        return 0;
    const int32_t disc = Sub(Mul(b, b), Mul(a, k));
    if (disc < 0)
        return 0;
    // The earlier root of |d + t w|^2 = r^2, (-b - sqrt(disc)) / a; the root was
    // once taken as -b - sqrt(disc) / a, which is not a time at all.
    t = Div(Sub(Neg(b), CMathFixed::Sqrt(disc)), a);
    // Both centres moved to time t; they touch on the line between them.
    const CVector3d p1 = c1 + Scale(va, t);
    CVector3d n = (c2 + Scale(vb, t)) - p1;
    fx::Normalize(n);
    contact = p1 + Scale(n, r1);
    return 1;
}
