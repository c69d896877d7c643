#include "math/CCapsule.h"

#include "math/CTriangle.h"
#include "math/FixedOps.h"

using namespace fx;

namespace {

// Containment gives up after this many corrections.
const int kContainPasses = 20;

// A circle or sphere (c, rc) moving by m against the capsule (a, b, r): the path
// up to time s is a segment, and they touch once that segment comes within
// r + rc of a-b (touching counts, as for the spheres).
template <class V, class Segment>
int SweepAgainstCapsule(const V& a, const V& b, int32_t r, const V& c, int32_t rc, const V& m,
                        int32_t& t)
{
    const int32_t reach = Add(r, rc);
    const int32_t reach2 = Mul(reach, reach);
    const auto within = [&](int32_t s) {
        V c1, c2;
        Segment::ShortestVectorToSegment(c, c + Scale(m, s), a, b, c1, c2, nullptr, nullptr);
        return SquaredDistance(c1, c2) <= reach2;
    };
    if (within(0)) {
        t = 0;
        return 1;
    }
    if (!within(CMathFixed::One))
        return 0;
    t = FirstContact(within);
    return 1;
}

// Squared distance of segment c-d to the parallelogram a, b, b + w, a + w.
int32_t DistanceToSweptSegment(const CVector3d& a, const CVector3d& b, const CVector3d& w,
                               const CVector3d& c, const CVector3d& d)
{
    const CVector3d aw = a + w, bw = b + w;
    CVector3d x, y;
    const int32_t d1 = CTriangle3d::ClosestPoint(a, b, bw, c, d, x, y);
    const int32_t d2 = CTriangle3d::ClosestPoint(a, bw, aw, c, d, x, y);
    return d1 < d2 ? d1 : d2;
}

} // namespace

// CCircle

int CCircle::Intersects(const CVector2d& centre, int32_t r2, const CLineSegment2d& segment,
                        CVector2d& closest, CSpace::Relativity* relativity)
{
    CLineSegment2d::ClosestPoint(segment.start, segment.end, centre, closest);
    const int hit = r2 >= SquaredDistance(closest, centre) ? 1 : 0;
    if (relativity)
        *relativity = hit ? CSpace::On
                          : CLineSegment2d::DetermineSpace(segment.start, segment.end, centre);
    return hit;
}

int CCircle::Intersects(const CVector2d& start, int32_t, int32_t r2, const CVector2d& end,
                        const CLineSegment2d& segment, int32_t& t)
{
    t = 0;
    CVector2d u0, u1;
    int32_t s;
    CLineSegment2d::ShortestVectorToPoint(segment.start, segment.end, start, u0, s);
    const int32_t q0 = Dot(u0, u0);
    if (r2 >= q0)
        return 1;
    CLineSegment2d::ShortestVectorToPoint(segment.start, segment.end, end, u1, s);
    const int32_t q1 = Dot(u1, u1);
    if (r2 < q1 && Dot(u0, u1) >= 0)
        return 0;
    t = DivOrZero(Sub(q0, r2), Add(q0, q1));
    return 1;
}

int CCircle::DetectAndResolveCollision(const CVector2d& start, int32_t r, int32_t r2,
                                       const CLineSegment2d& segment, CVector2d& position,
                                       int32_t& t, CollisionResolution mode,
                                       const CVector2d* direction)
{
    const CVector2d target = position;
    if (Intersects(start, r, r2, target, segment, t) == 0)
        return 0;
    const CVector2d m = target - start;
    if (mode == StopAtContact) {
        position = start + Scale(m, t);
    } else if (mode == SlideAlongEdge && t < CMathFixed::One) {
        const CVector2d contact = start + Scale(m, t);
        const CVector2d rest = target - contact;
        CVector2d d;
        if (direction) {
            d = *direction;
        } else {
            d = segment.end - segment.start;
            fx::Normalize(d);
        }
        position = contact + Scale(d, Dot(rest, d));
    }
    return 1;
}

int CCircle::DetectAndResolveCollisionConvextArea(const CVector2d& start, int32_t r,
                                                  const CVector2d* vertices, int count,
                                                  CVector2d& position, CollisionResolution mode,
                                                  const CVector2d* direction)
{
    if (count <= 0)
        return 0;
    const int32_t r2 = Mul(r, r);
    int collisions = 0;
    for (int i = 0; i < count && collisions < 2; ++i) {
        const CVector2d* cur;
        const CVector2d* next;
        CLineSegment2d::ExtractSuccessiveVertices(vertices, count, i, &cur, &next, nullptr);
        int32_t t;
        // After the second edge the circle sits in a corner; further edges would
        // only undo the corrections.
        collisions += DetectAndResolveCollision(start, r, r2, CLineSegment2d(*cur, *next), position,
                                                t, mode, direction);
    }
    return collisions > 0 ? 1 : 0;
}

int CCircle::ContainInsideConvexArea(const CVector2d& centre, int32_t r, const CVector2d* vertices,
                                     int count, CVector2d& position)
{
    position = centre;
    if (count < 1)
        return 1;
    // A circle that exactly touches an edge is inside: every push leaves it
    // touching the edge it corrected, and counted as crossing, two edges of a
    // corner would push it back and forth for ever.
    const int32_t r2 = Sub(Mul(r, r), 1);
    int lastCorrected = -1;
    for (int pass = 0; pass < kContainPasses; ++pass) {
        bool failed = false;
        // The nearest offending edge of this pass. Carried over from the passes
        // before, a stale edge would push the circle along its normal again and
        // again, out through the far side of the area.
        int32_t best = INT32_MAX;
        int kept = -1;
        CVector2d keptVector(0, 0);
        for (int i = 0; i < count; ++i) {
            if (i == lastCorrected)
                continue;
            const CVector2d* cur;
            const CVector2d* next;
            CLineSegment2d::ExtractSuccessiveVertices(vertices, count, i, &cur, &next, nullptr);
            CVector2d closest;
            CSpace::Relativity side;
            Intersects(position, r2, CLineSegment2d(*cur, *next), closest, &side);
            if (side == CSpace::Front)
                continue;
            failed = true;
            const CVector2d v = closest - position;
            const int32_t h = Length(v);
            if (h != 0 && h < best) {
                best = h;
                kept = i;
                keptVector = v;
            }
        }
        if (!failed)
            return 1;
        if (kept < 0)
            continue;
        const CVector2d unit(Div(keptVector.x, best), Div(keptVector.y, best));
        const CVector2d* cur;
        const CVector2d* next;
        CLineSegment2d::ExtractSuccessiveVertices(vertices, count, kept, &cur, &next, nullptr);
        const bool inside = CLineSegment2d::DetermineSpace(*cur, *next, position) == CSpace::Front;
        position = position + Scale(unit, inside ? Sub(best, r) : Add(best, r));
        lastCorrected = kept;
    }
    return 0;
}

// Capsules

int CCapsule2d::Sweep(const CVector2d& a, const CVector2d& b, int32_t r, const CVector2d& c,
                      int32_t rc, const CVector2d& p0, const CVector2d& p1, int32_t& t)
{
    return SweepAgainstCapsule<CVector2d, CLineSegment2d>(a, b, r, c, rc, p1 - p0, t);
}

int CCapsule3d::Sweep(const CVector3d& a, const CVector3d& b, int32_t r, const CVector3d& c,
                      int32_t rc, const CVector3d& p0, const CVector3d& p1, int32_t& t)
{
    return SweepAgainstCapsule<CVector3d, CLineSegment3d>(a, b, r, c, rc, p1 - p0, t);
}

int CCapsule3d::Sweep(const CVector3d& a, const CVector3d& b, int32_t r, const CVector3d& va,
                      const CVector3d& c, const CVector3d& d, int32_t rc, const CVector3d& vc,
                      int32_t& t, CVector3d& contact)
{
    // Seen from the second capsule, the first one's segment sweeps a
    // parallelogram; they touch once it comes within r + rc of c-d.
    const CVector3d w = va - vc;
    const int32_t reach = Add(r, rc);
    const int32_t reach2 = Mul(reach, reach);
    CVector3d c1, c2;
    CLineSegment3d::ShortestVectorToSegment(a, b, c, d, c1, c2, nullptr, nullptr);
    if (SquaredDistance(c1, c2) <= reach2) {
        t = 0;
    } else {
        if (Dot(w, w) == 0 || DistanceToSweptSegment(a, b, w, c, d) > reach2)
            return 0;
        t = FirstContact([&](int32_t s) {
            return DistanceToSweptSegment(a, b, Scale(w, s), c, d) <= reach2;
        });
        CLineSegment3d::ShortestVectorToSegment(a + Scale(va, t), b + Scale(va, t),
                                                c + Scale(vc, t), d + Scale(vc, t), c1, c2,
                                                nullptr, nullptr);
    }
    CVector3d n = c2 - c1;
    fx::Normalize(n);
    contact = c1 + Scale(n, r);
    return 1;
}
