#include "math/CTriangle.h"

#include "math/CLineSegment.h"
#include "math/CPlane.h"
#include "math/FixedOps.h"

using namespace fx;

namespace {

// How far a vertex may stand off a plane and still count as lying in it.
const int32_t kOnPlaneLimit = 65;
// The mesh sweep's starting best time, 100.0: later than any real hit.
const int32_t kNoHitTime = 0x640000;

inline bool InUnit(int32_t v) { return v >= 0 && v <= CMathFixed::One; }

// Segments a-b and c-d cross or touch.
bool SegmentsCross(const CVector2d& a, const CVector2d& b, const CVector2d& c, const CVector2d& d)
{
    int32_t s, t;
    return CLineSegment2d::Intersects(a, b, c, d, &s, &t) == 1 && InUnit(s) && InUnit(t);
}

inline int Sign(int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Squared edge lengths ab, bc, ca.
template <class V>
void EdgeLengths(const V& a, const V& b, const V& c, int32_t l[3])
{
    const V ab = b - a, bc = c - b, ca = a - c;
    l[0] = Dot(ab, ab);
    l[1] = Dot(bc, bc);
    l[2] = Dot(ca, ca);
}

// The parameters along line p + u dir where it enters and leaves the triangle,
// all in the projection on one axis plane; false when it misses.
bool LineInterval(const CVector2d* tri, const CVector2d& p, const CVector2d& dir, int32_t& lo,
                  int32_t& hi)
{
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        int32_t s, u;
        if (CLineSegment2d::Intersects(tri[i], tri[(i + 1) % 3], p, p + dir, &s, &u) == 1 &&
            InUnit(s)) {
            if (!any || u < lo)
                lo = u;
            if (!any || u > hi)
                hi = u;
            any = true;
        }
    }
    return any;
}

// -1, 0 or 1: all three points behind, straddling or touching, all in front.
int SideOf(const CPlane& plane, const CVector3d& a, const CVector3d& b, const CVector3d& c)
{
    const CVector3d* p[3] = {&a, &b, &c};
    bool front = true, behind = true;
    for (int i = 0; i < 3; ++i) {
        const int32_t s = Sub(Dot(plane.normal, *p[i]), plane.distance);
        if (s <= kOnPlaneLimit)
            front = false;
        if (s >= -kOnPlaneLimit)
            behind = false;
    }
    return front ? 1 : (behind ? -1 : 0);
}

// Squared distance between the triangle and the parallelogram p, q, q + v, p + v.
int32_t DistanceToParallelogram(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                                const CVector3d& p, const CVector3d& q, const CVector3d& v)
{
    const CVector3d pv = p + v, qv = q + v;
    const CVector3d tri[3] = {a, b, c};
    const CVector3d quad[4] = {p, q, qv, pv};
    CVector3d x, y;
    int32_t best = CTriangle3d::ClosestPoint(a, b, c, p, q, x, y);
    for (int i = 1; i < 4 && best > 0; ++i) {
        const int32_t d = CTriangle3d::ClosestPoint(a, b, c, quad[i], quad[(i + 1) % 4], x, y);
        if (d < best)
            best = d;
    }
    for (int i = 0; i < 3 && best > 0; ++i) {
        const CVector3d& e0 = tri[i];
        const CVector3d& e1 = tri[(i + 1) % 3];
        int32_t d = CTriangle3d::ClosestPoint(p, q, qv, e0, e1, x, y);
        if (d < best)
            best = d;
        d = CTriangle3d::ClosestPoint(p, qv, pv, e0, e1, x, y);
        if (d < best)
            best = d;
    }
    return best;
}

} // namespace

// CTriangle2d

CSpace::Relativity CTriangle2d::DetermineSpace(const CVector2d& a, const CVector2d& b,
                                               const CVector2d& c, const CVector2d& p)
{
    const int32_t k1 = Cross(c - b, p - b);
    const int32_t k2 = Cross(b - a, p - a);
    const int32_t k3 = Cross(a - c, p - c);
    if (Mul(k1, k2) < 0)
        return CSpace::Behind;
    if (Mul(k1, k3) < 0)
        return CSpace::Behind;
    // A point on the line through b and c (k1 = 0) is inside only between them:
    // beyond b or c the two other edges see it on opposite sides.
    if (k1 == 0 && Sign(k2) * Sign(k3) < 0)
        return CSpace::Behind;
    return CSpace::Front;
}

CSpace::Relativity CTriangle2d::DetermineSpace(const CVector2d& a, const CVector2d& b,
                                               const CVector2d& c, const CVector2d& p,
                                               const CVector2d& q)
{
    if (SegmentsCross(a, b, p, q) || SegmentsCross(b, c, p, q) || SegmentsCross(c, a, p, q))
        return CSpace::On;
    return DetermineSpace(a, b, c, p) == CSpace::Front ? CSpace::Front : CSpace::Behind;
}

int CTriangle2d::Intersects(const CVector2d& a, const CVector2d& b, const CVector2d& c,
                            const CVector2d& p, const CVector2d& q, int32_t& s, int32_t& t)
{
    const CVector2d* v[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i)
        if (CLineSegment2d::Intersects(*v[i], *v[(i + 1) % 3], p, q, &s, &t) == 1)
            return 1;
    return 0;
}

int CTriangle2d::Intersects(const CVector2d& a, const CVector2d& b, const CVector2d& c,
                            const CVector2d& d, const CVector2d& e, const CVector2d& f)
{
    // Every edge against every edge: stopping at the first edge of d, e, f that
    // is not parallel would miss triangles that overlap across the other two.
    const CVector2d* t1[3] = {&a, &b, &c};
    const CVector2d* t2[3] = {&d, &e, &f};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (SegmentsCross(*t1[i], *t1[(i + 1) % 3], *t2[j], *t2[(j + 1) % 3]))
                return 1;
    if (DetermineSpace(a, b, c, d) == CSpace::Front || DetermineSpace(d, e, f, a) == CSpace::Front)
        return 1;
    return 0;
}

void CTriangle2d::Barycentric(const CVector2d& a, const CVector2d& b, const CVector2d& c,
                              const CVector2d& p, int32_t& u, int32_t& v, int32_t& w)
{
    const CVector2d e0 = b - a, e1 = c - a, e2 = p - a;
    const int32_t d00 = Dot(e0, e0), d01 = Dot(e0, e1), d11 = Dot(e1, e1);
    const int32_t d20 = Dot(e2, e0), d21 = Dot(e2, e1);
    // A degenerate triangle has no coordinates; all weight goes to a.
    const int32_t inv = DivOrZero(CMathFixed::One, Sub(Mul(d00, d11), Mul(d01, d01)));
    v = Mul(Sub(Mul(d11, d20), Mul(d01, d21)), inv);
    w = Mul(Sub(Mul(d00, d21), Mul(d01, d20)), inv);
    u = Sub(Sub(CMathFixed::One, v), w);
}

int CTriangle2d::Sweep(const CVector2d&, const CVector2d&, const CVector2d&, const CVector2d&,
                       int32_t, const CVector2d&, int32_t&)
{
    return 0;
}

int CTriangle2d::IsIsoceles() const
{
    int32_t l[3];
    EdgeLengths(a, b, c, l);
    return (l[0] == l[1] || l[1] == l[2] || l[2] == l[0]) ? 1 : 0;
}

int CTriangle2d::IsEquilateral() const
{
    int32_t l[3];
    EdgeLengths(a, b, c, l);
    return (l[0] == l[1] && l[1] == l[2]) ? 1 : 0;
}

// CTriangle3d

CSpace::Relativity CTriangle3d::DetermineSpace(const CVector3d& a, const CVector3d& b,
                                               const CVector3d& c, const CVector3d& p)
{
    const CVector3d pa = a - p, pb = b - p, pc = c - p;
    const int32_t ab = Dot(pa, pb), ac = Dot(pa, pc), bc = Dot(pb, pc), cc = Dot(pc, pc);
    if (Sub(Mul(bc, ac), Mul(ab, cc)) < 0)
        return CSpace::Behind;
    const int32_t bb = Dot(pb, pb);
    if (Sub(Mul(ab, bc), Mul(ac, bb)) < 0)
        return CSpace::Behind;
    return CSpace::Front;
}

void CTriangle3d::ClosestPoint(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                               const CVector3d& p, CVector3d& out)
{
    // The Voronoi regions of the vertices, then of the edges, then the face.
    const CVector3d ab = b - a, ac = c - a, ap = p - a;
    const int32_t d1 = Dot(ab, ap), d2 = Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) {
        out = a;
        return;
    }
    const CVector3d bp = p - b;
    const int32_t d3 = Dot(ab, bp), d4 = Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) {
        out = b;
        return;
    }
    const int32_t vc = Sub(Mul(d1, d4), Mul(d3, d2));
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        out = a + Scale(ab, DivOrZero(d1, Sub(d1, d3)));
        return;
    }
    const CVector3d cp = p - c;
    const int32_t d5 = Dot(ab, cp), d6 = Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) {
        out = c;
        return;
    }
    const int32_t vb = Sub(Mul(d5, d2), Mul(d1, d6));
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        out = a + Scale(ac, DivOrZero(d2, Sub(d2, d6)));
        return;
    }
    const int32_t va = Sub(Mul(d3, d6), Mul(d5, d4));
    const int32_t e43 = Sub(d4, d3), e56 = Sub(d5, d6);
    if (va <= 0 && e43 >= 0 && e56 >= 0) {
        out = b + Scale(c - b, DivOrZero(e43, Add(e43, e56)));
        return;
    }
    const int32_t sum = Add(Add(va, vb), vc);
    out = a + Scale(ab, DivOrZero(vb, sum)) + Scale(ac, DivOrZero(vc, sum));
}

int32_t CTriangle3d::ClosestPoint(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                                  const CVector3d& p, const CVector3d& q, CVector3d& onTriangle,
                                  CVector3d& onSegment)
{
    const CPlane plane(a, b, c);
    CVector3d hit;
    int32_t t;
    if (plane.Intersects(p, q, hit, t) == 1 && DetermineSpace(a, b, c, hit) == CSpace::Front) {
        onTriangle = onSegment = hit;
        return 0;
    }
    // Otherwise the closest pair has an end of the segment or a point of an edge.
    CVector3d x;
    ClosestPoint(a, b, c, p, x);
    int32_t best = SquaredDistance(x, p);
    onTriangle = x;
    onSegment = p;
    ClosestPoint(a, b, c, q, x);
    int32_t d = SquaredDistance(x, q);
    if (d < best) {
        best = d;
        onTriangle = x;
        onSegment = q;
    }
    const CVector3d* v[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        CVector3d c1, c2;
        CLineSegment3d::ShortestVectorToSegment(p, q, *v[i], *v[(i + 1) % 3], c1, c2, nullptr,
                                                nullptr);
        d = SquaredDistance(c1, c2);
        if (d < best) {
            best = d;
            onTriangle = c2;
            onSegment = c1;
        }
    }
    return best;
}

int CTriangle3d::Intersects(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                            const CVector3d& centre, int32_t r)
{
    CVector3d q;
    ClosestPoint(a, b, c, centre, q);
    return Mul(r, r) >= SquaredDistance(q, centre) ? 1 : 0;
}

int CTriangle3d::Intersects(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                            const CVector3d& p, const CVector3d& q, int32_t& t, int32_t* dOut)
{
    const CVector3d ab = b - a, ac = c - a;
    // From the end to the start, so that d, t, v and w are all positive for a
    // segment that enters from the front.
    const CVector3d qp = p - q;
    const CVector3d n = Cross(ab, ac);
    // The denominator is the segment dotted with the normal; dotted with an edge,
    // as it once was, it accepted segments that miss and rejected ones that hit.
    const int32_t d = Dot(qp, n);
    if (dOut)
        *dOut = d;
    if (d <= 0)
        return 0;
    const CVector3d ap = p - a;
    t = Dot(ap, n);
    if (t < 0 || t > d)
        return 0;
    const CVector3d e = Cross(qp, ap);
    const int32_t v = Dot(ac, e);
    if (v < 0 || v > d)
        return 0;
    const int32_t w = Neg(Dot(ab, e));
    return (w >= 0 && Add(v, w) <= d) ? 1 : 0;
}

int CTriangle3d::Intersects(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                            const CVector3d& p, const CVector3d& q, int32_t r, CVector3d& contact)
{
    CVector3d onSegment;
    CVector3d onTriangle;
    if (ClosestPoint(a, b, c, p, q, onTriangle, onSegment) > Mul(r, r))
        return 0;
    contact = onTriangle;
    return 1;
}

int CTriangle3d::Intersects(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                            const CPlane& plane)
{
    const CPlane own(a, b, c);
    CVector3d point, direction;
    if (own.Intersects(plane, point, direction) == 0)
        return Abs(Sub(Dot(plane.normal, a), plane.distance)) <= kOnPlaneLimit ? 1 : 0;
    // The line of the two planes lies in the triangle's plane; it meets the
    // triangle when it crosses one of its edges between the edge's ends (a line
    // crosses the lines of almost any edges, so the parameter along the edge
    // decides).
    const int axes = CPlane::GetClosestAxisAlignedPlane(own.normal);
    const CVector2d tri[3] = {Project(a, axes), Project(b, axes), Project(c, axes)};
    int32_t lo, hi;
    return LineInterval(tri, Project(point, axes), Project(direction, axes), lo, hi) ? 1 : 0;
}

int CTriangle3d::Intersects(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                            const CVector3d& d, const CVector3d& e, const CVector3d& f)
{
    const CPlane p1(a, b, c);
    const CPlane p2(d, e, f);
    if (SideOf(p1, d, e, f) != 0 || SideOf(p2, a, b, c) != 0)
        return 0;
    CVector3d point, direction;
    const int axes1 = CPlane::GetClosestAxisAlignedPlane(p1.normal);
    if (p1.Intersects(p2, point, direction) == 0) {
        // Coplanar: the 2D test in the plane of the first.
        return CTriangle2d::Intersects(Project(a, axes1), Project(b, axes1), Project(c, axes1),
                                       Project(d, axes1), Project(e, axes1), Project(f, axes1));
    }
    // Both triangles cut the line of their planes; they meet where the cuts
    // overlap. Each projection keeps the line's parameter.
    const int axes2 = CPlane::GetClosestAxisAlignedPlane(p2.normal);
    const CVector2d t1[3] = {Project(a, axes1), Project(b, axes1), Project(c, axes1)};
    const CVector2d t2[3] = {Project(d, axes2), Project(e, axes2), Project(f, axes2)};
    int32_t lo1, hi1, lo2, hi2;
    if (!LineInterval(t1, Project(point, axes1), Project(direction, axes1), lo1, hi1) ||
        !LineInterval(t2, Project(point, axes2), Project(direction, axes2), lo2, hi2))
        return 0;
    return (lo1 <= hi2 && lo2 <= hi1) ? 1 : 0;
}

void CTriangle3d::Barycentric(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                              const CVector3d& p, int32_t& u, int32_t& v, int32_t& w)
{
    const int axes = CPlane::GetClosestAxisAlignedPlane(CPlane(a, b, c).normal);
    CTriangle2d::Barycentric(Project(a, axes), Project(b, axes), Project(c, axes),
                             Project(p, axes), u, v, w);
}

int CTriangle3d::Sweep(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                       const CVector3d& centre, int32_t r, const CVector3d& v, int32_t& t)
{
    // The sphere's path up to time s is a capsule; the first s at which that
    // capsule touches the triangle is the time of contact.
    CVector3d contact;
    if (Intersects(a, b, c, centre, r) == 1) {
        t = 0;
        return 1;
    }
    if (Intersects(a, b, c, centre, centre + v, r, contact) == 0)
        return 0;
    t = FirstContact([&](int32_t s) {
        return Intersects(a, b, c, centre, centre + Scale(v, s), r, contact) == 1;
    });
    return 1;
}

int CTriangle3d::Sweep(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                       const CVector3d& p, const CVector3d& q, int32_t r, const CVector3d& v,
                       int32_t& t)
{
    const int32_t rr = Mul(r, r);
    CVector3d x, y;
    if (ClosestPoint(a, b, c, p, q, x, y) <= rr) {
        t = 0;
        return 1;
    }
    if (DistanceToParallelogram(a, b, c, p, q, v) > rr)
        return 0;
    t = FirstContact([&](int32_t s) {
        return DistanceToParallelogram(a, b, c, p, q, Scale(v, s)) <= rr;
    });
    return 1;
}

int CTriangle3d::IsIsoceles() const
{
    int32_t l[3];
    EdgeLengths(a, b, c, l);
    return (l[0] == l[1] || l[1] == l[2] || l[2] == l[0]) ? 1 : 0;
}

int CTriangle3d::IsEquilateral() const
{
    int32_t l[3];
    EdgeLengths(a, b, c, l);
    return (l[0] == l[1] && l[1] == l[2]) ? 1 : 0;
}

// CTriangleMesh

void CTriangleMesh::Triangle(int i, CVector3d& a, CVector3d& b, CVector3d& c) const
{
    const int32_t* k = indices + 3 * static_cast<intptr_t>(i);
    a = vertices[k[0]];
    b = vertices[k[1]];
    c = vertices[k[2]];
}

int CTriangleMesh::Intersects(const CPlane& plane, int& index) const
{
    CVector3d a, b, c;
    for (int i = 0; i < count; ++i) {
        Triangle(i, a, b, c);
        if (CTriangle3d::Intersects(a, b, c, plane)) {
            index = i;
            return 1;
        }
    }
    return 0;
}

int CTriangleMesh::Intersects(const CVector3d& d, const CVector3d& e, const CVector3d& f,
                              int& index) const
{
    CVector3d a, b, c;
    for (int i = 0; i < count; ++i) {
        Triangle(i, a, b, c);
        if (CTriangle3d::Intersects(a, b, c, d, e, f)) {
            index = i;
            return 1;
        }
    }
    return 0;
}

int CTriangleMesh::Intersects(const CVector3d& p, const CVector3d& q, int32_t r, int& index) const
{
    CVector3d a, b, c, contact;
    for (int i = 0; i < count; ++i) {
        Triangle(i, a, b, c);
        int32_t t;
        const int hit = r == 0 ? CTriangle3d::Intersects(a, b, c, p, q, t)
                               : CTriangle3d::Intersects(a, b, c, p, q, r, contact);
        if (hit) {
            index = i;
            return 1;
        }
    }
    return 0;
}

int CTriangleMesh::Intersects(const CVector3d& centre, int32_t r, int& index) const
{
    CVector3d a, b, c;
    for (int i = 0; i < count; ++i) {
        Triangle(i, a, b, c);
        if (CTriangle3d::Intersects(a, b, c, centre, r)) {
            index = i;
            return 1;
        }
    }
    return 0;
}

namespace {

// Sweeps every triangle with sweepOne(a, b, c, t) and keeps the earliest hit.
template <class SweepOne>
int EarliestHit(const CTriangleMesh& mesh, const SweepOne& sweepOne, int32_t& t, int& index)
{
    int32_t best = kNoHitTime;
    int hit = 0;
    for (int i = 0; i < mesh.count; ++i) {
        const int32_t* k = mesh.indices + 3 * static_cast<intptr_t>(i);
        int32_t ti;
        if (sweepOne(mesh.vertices[k[0]], mesh.vertices[k[1]], mesh.vertices[k[2]], ti) &&
            ti < best) {
            best = ti;
            index = i;
            hit = 1;
            if (ti == 0)
                break;
        }
    }
    if (hit)
        t = best;
    return hit;
}

} // namespace

int CTriangleMesh::Sweep(const CVector3d& centre, int32_t r, const CVector3d& v, int32_t& t,
                         int& index) const
{
    // Without movement the sweep is the static test. (A movement away from the
    // first vertex may still reach other triangles, so that is no reason to skip
    // the sweep.)
    if (Dot(v, v) == 0) {
        t = 0;
        return Intersects(centre, r, index);
    }
    return EarliestHit(
        *this,
        [&](const CVector3d& a, const CVector3d& b, const CVector3d& c, int32_t& ti) {
            return CTriangle3d::Sweep(a, b, c, centre, r, v, ti);
        },
        t, index);
}

int CTriangleMesh::Sweep(const CVector3d& p, const CVector3d& q, int32_t r, const CVector3d& v,
                         int32_t& t, int& index) const
{
    if (Dot(v, v) == 0) {
        t = 0;
        CVector3d a, b, c, contact;
        for (int i = 0; i < count; ++i) {
            Triangle(i, a, b, c);
            if (CTriangle3d::Intersects(a, b, c, p, q, r, contact)) {
                index = i;
                return 1;
            }
        }
        return 0;
    }
    return EarliestHit(
        *this,
        [&](const CVector3d& a, const CVector3d& b, const CVector3d& c, int32_t& ti) {
            return CTriangle3d::Sweep(a, b, c, p, q, r, v, ti);
        },
        t, index);
}
