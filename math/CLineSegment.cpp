/*
 * Answers side, closest-point and crossing questions about segments in 16.16 fixed point. The 2D
 * and 3D closest-point methods share two templates, so a change to either template reaches both
 * dimensions. The crossing tests rest on one 2D line solver: the box test limits its parameters to
 * the segments, and the 3D version projects onto an axis plane first. Nothing is kept between
 * calls, and the start and end members are not read here.
 */
#include "math/CLineSegment.h"

#include "math/CPlane.h"
#include "math/FixedOps.h"

using namespace fx;

namespace {

// Squared lengths and determinants below this count as degenerate (about 0.001).
const int32_t kSmall = 66;
// How far the fourth point may stand off the plane of the other three for two 3D
// segments still to count as coplanar.
const int32_t kCoplanarLimit = 64;

template <class V>
int32_t ClosestPointOn(const V& a, const V& b, const V& p, V& out)
{
    // Projects p onto the line and clamps to the ends. For a = (0,0), b = (4,0), p = (1,3): k = 4
    // and ee = 16, so t is 0.25 and out is (1,0).
    const V e = b - a;
    const int32_t k = Dot(e, p - a);
    // A zero-length segment has k = 0 and leaves here, so the division below never sees a zero ee.
    if (k <= 0) {
        out = a;
        return 0;
    }
    const int32_t ee = Dot(e, e);
    if (k < ee) {
        const int32_t t = Div(k, ee);
        out = a + Scale(e, t);
        return t;
    }
    out = b;
    return CMathFixed::One;
}

template <class V>
void ClosestPointsOfSegments(const V& p1, const V& q1, const V& p2, const V& q2, V& c1, V& c2,
                             int32_t* sOut, int32_t* tOut)
{
    const V d1 = q1 - p1;
    const V d2 = q2 - p2;
    const V r = p1 - p2;
    const int32_t a = Dot(d1, d1);
    const int32_t e = Dot(d2, d2);
    const int32_t f = Dot(d2, r);
    int32_t s = 0;
    int32_t t = 0;
    if (a < kSmall && e < kSmall) {
        c1 = p1;
        c2 = p2;
    } else {
        if (a < kSmall) {
            t = Clamp01(Div(f, e));
        } else {
            const int32_t c = Dot(d1, r);
            if (e < kSmall) {
                s = Clamp01(Div(Neg(c), a));
            } else {
                const int32_t b = Dot(d1, d2);
                const int32_t den = Sub(Mul(a, e), Mul(b, b));
                // Nearly parallel segments keep s = 0 as the starting point, and t is fitted to it
                // next.
                if (Abs(den) >= kSmall)
                    s = Clamp01(Div(Sub(Mul(b, f), Mul(c, e)), den));
                // t follows from s. If it falls outside the second segment it is fixed at that
                // end, and s has to be solved again for it. With (0,0)-(4,0) and (6,1)-(6,5), s =
                // 1.5 is clamped to 1 and tn = -4, so t stays 0 and s = 24/16 is clamped to 1,
                // giving (4,0) and (6,1).
                const int32_t tn = Add(Mul(b, s), f);
                if (tn < 0) {
                    s = Clamp01(Div(Neg(c), a));
                } else if (tn > e) {
                    t = CMathFixed::One;
                    s = Clamp01(Div(Sub(b, c), a));
                } else {
                    t = Div(tn, e);
                }
            }
        }
        c1 = p1 + Scale(d1, s);
        c2 = p2 + Scale(d2, t);
    }
    if (sOut)
        *sOut = s;
    if (tOut)
        *tOut = t;
}

} // namespace

// 2D

CSpace::Relativity CLineSegment2d::DetermineSpace(const CVector2d& a, const CVector2d& b,
                                                  const CVector2d& p)
{
    // Only the sign counts, so b - a needs no unit length. From (0,0) to (1,0) the point (0,-1)
    // gives -1, which is Front; if a equals b, every p is On.
    const int32_t k = Cross(b - a, p - a);
    if (k < 0)
        return CSpace::Front;
    return k == 0 ? CSpace::On : CSpace::Behind;
}

int32_t CLineSegment2d::ClosestPoint(const CVector2d& a, const CVector2d& b, const CVector2d& p,
                                     CVector2d& out)
{
    return ClosestPointOn(a, b, p, out);
}

void CLineSegment2d::ShortestVectorToPoint(const CVector2d& a, const CVector2d& b,
                                           const CVector2d& p, CVector2d& v, int32_t& t)
{
    // v holds the closest point until the next line, so v and p must be different objects.
    t = ClosestPointOn(a, b, p, v);
    v = p - v;
}

void CLineSegment2d::ShortestVectorToSegment(const CVector2d& p1, const CVector2d& q1,
                                             const CVector2d& p2, const CVector2d& q2,
                                             CVector2d& c1, CVector2d& c2, int32_t* s,
                                             int32_t* t)
{
    ClosestPointsOfSegments(p1, q1, p2, q2, c1, c2, s, t);
}

int CLineSegment2d::Intersects(const CVector2d& a, const CVector2d& b, const CVector2d& c,
                               const CVector2d& d, int32_t* s, int32_t* t)
{
    const CVector2d d1 = b - a;
    const CVector2d d2 = d - c;
    // Solves a + s d1 = c + t d2 with cross products. For (0,0)-(4,0) and (1,-1)-(1,1), den = 8, s
    // = 2/8 and t = 4/8. When the result is 0, s and t are left unwritten.
    const int32_t den = Cross(d1, d2);
    if (den == 0)
        return 0;
    const CVector2d r = c - a;
    if (s)
        *s = Div(Sub(Mul(d2.y, r.x), Mul(d2.x, r.y)), den);
    if (t)
        *t = Div(Sub(Mul(d1.y, r.x), Mul(d1.x, r.y)), den);
    return 1;
}

namespace {

// Half-open: points on the lower and left edges count as inside, points on the upper and right
// ones do not.
bool InBox(const CVector2d& p, const CVector2d& lo, const CVector2d& hi)
{
    return lo.x <= p.x && p.x < hi.x && lo.y <= p.y && p.y < hi.y;
}

bool Crosses(const CVector2d& a, const CVector2d& b, const CVector2d& c, const CVector2d& d)
{
    // Set only when the lines cross; the && never reads them otherwise, which the
    // optimiser cannot always see.
    int32_t s = 0, t = 0;
    return CLineSegment2d::Intersects(a, b, c, d, &s, &t) == 1 && s >= 0 &&
           s <= CMathFixed::One && t >= 0 && t <= CMathFixed::One;
}

} // namespace

int CLineSegment2d::Intersects(const CVector2d& a, const CVector2d& b, const CVector2d& c,
                               const CVector2d& d)
{
    // With the box (0,0)-(4,4), the segment (-1,2)-(5,2) has both ends outside and runs parallel
    // to the bottom and top edges; the diagonal catches it at s = t = 0.5.
    if (InBox(a, c, d) || InBox(b, c, d))
        return 1;
    // A segment through the box with both ends outside crosses the bottom edge,
    // the top edge or the diagonal between them.
    if (Crosses(a, b, c, CVector2d(d.x, c.y)) || Crosses(a, b, c, d) ||
        Crosses(a, b, CVector2d(c.x, d.y), d))
        return 1;
    return 0;
}

void CLineSegment2d::ExtractSuccessiveVertices(const CVector2d* v, int count, int i,
                                               const CVector2d** cur, const CVector2d** next,
                                               const CVector2d** next2)
{
    *cur = &v[i];
    *next = (i == count - 1) ? &v[0] : &v[i + 1];
    if (next2) {
        // With four vertices, i = 2 gives 2, 3, 0 and i = 3 gives 3, 0, 1. Asking for next2 needs
        // a count of at least two.
        if (i == count - 2)
            *next2 = &v[0];
        else
            *next2 = *next + 1;
    }
}

int CLineSegment2d::ComputeVertexNormal(const CVector2d& prev, const CVector2d& vertex,
                                        const CVector2d& next, CVector2d& n,
                                        CSpace::Relativity relativity)
{
    // Towards the midpoint of the neighbours: (prev + next - 2 vertex) / 2.
    const int32_t mx = Sub(Add(prev.x, next.x), Shl1(vertex.x)) >> 1;
    const int32_t my = Sub(Add(prev.y, next.y), Shl1(vertex.y)) >> 1;
    // This is not the angle bisector, as the longer edge pulls harder: prev (0,2), vertex (0,0)
    // and next (4,0) give (2,1) before normalising. A vertex halfway between its neighbours gives
    // a zero vector and the result 0.
    n = relativity == CSpace::Front ? CVector2d(mx, my) : CVector2d(Neg(mx), Neg(my));
    return fx::Normalize(n) != 0 ? 1 : 0;
}

// 3D

int32_t CLineSegment3d::ClosestPoint(const CVector3d& a, const CVector3d& b, const CVector3d& p,
                                     CVector3d& out)
{
    return ClosestPointOn(a, b, p, out);
}

void CLineSegment3d::ShortestVectorToPoint(const CVector3d& a, const CVector3d& b,
                                           const CVector3d& p, CVector3d& v, int32_t& t)
{
    t = ClosestPointOn(a, b, p, v);
    v = p - v;
}

void CLineSegment3d::ShortestVectorToSegment(const CVector3d& p1, const CVector3d& q1,
                                             const CVector3d& p2, const CVector3d& q2,
                                             CVector3d& c1, CVector3d& c2, int32_t* s,
                                             int32_t* t)
{
    ClosestPointsOfSegments(p1, q1, p2, q2, c1, c2, s, t);
}

int CLineSegment3d::Intersects(const CVector3d& p1, const CVector3d& q1, const CVector3d& p2,
                               const CVector3d& q2, int32_t* s, int32_t* t)
{
    const CPlane plane(p1, q1, p2);
    // Off the plane on either side, the segments cannot meet.
    if (Abs(Sub(Dot(plane.normal, q2), plane.distance)) > kCoplanarLimit)
        return 0;
    // Dropping the normal's dominant axis keeps the plane from collapsing to a line, and the
    // projection leaves s and t unchanged. They are line parameters, so a result of 1 does not yet
    // mean that the segments themselves meet.
    const int axes = CPlane::GetClosestAxisAlignedPlane(plane.normal);
    return CLineSegment2d::Intersects(Project(p1, axes), Project(q1, axes), Project(p2, axes),
                                      Project(q2, axes), s, t);
}
