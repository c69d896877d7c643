/*
 * Builds planes in fixed point, rescales them and intersects them with segments and with one
 * another. The tests that yield a point divide by a dot product or a squared length, so they first
 * turn away values near 0, where the planes or the segment are almost parallel. Those limits are
 * meant for normals of about unit length, which Set produces; the raw-word forms and the
 * arithmetic operators take or leave the normal at any length.
 */
#include "math/CPlane.h"

#include "math/FixedOps.h"

using namespace fx;

namespace {
// |n . e| up to this (about 0.001) counts as a segment parallel to the plane.
const int32_t kParallelLimit = 65;
// Squared length of the line direction below which two planes count as parallel.
const int32_t kParallelPlanesLimit = 6;
// |det| below this counts as three planes without a single common point.
const int32_t kDeterminantLimit = 65;
} // namespace

CPlane::CPlane(const int* w) : normal(w[0], w[1], w[2]), distance(w[3]) {}

CPlane::CPlane(const CVector3d& p0, const CVector3d& p1, const CVector3d& p2)
{
    Set(p0, p1, p2);
}

CPlane& CPlane::operator=(const int* w)
{
    normal = CVector3d(w[0], w[1], w[2]);
    distance = w[3];
    return *this;
}

CPlane& CPlane::Set(const CVector3d& p0, const CVector3d& p1, const CVector3d& p2)
{
    normal = Cross(p1 - p0, p2 - p0);
    // Normalising has to come before the dot product, so that distance is measured along the unit
    // normal. Swapping p1 and p2 turns the normal round, and Front with it.
    fx::Normalize(normal);
    distance = Dot(normal, p0);
    return *this;
}

CPlane& CPlane::operator+=(int32_t k)
{
    normal = normal + CVector3d(k, k, k);
    distance = Add(distance, k);
    return *this;
}

CPlane& CPlane::operator-=(int32_t k)
{
    normal = normal - CVector3d(k, k, k);
    distance = Sub(distance, k);
    return *this;
}

CPlane& CPlane::operator*=(int32_t k)
{
    // Scaling all four values by a non-zero k keeps the same set of points, but a negative k
    // exchanges Front and Behind.
    normal = Scale(normal, k);
    distance = Mul(distance, k);
    return *this;
}

CPlane& CPlane::operator/=(int32_t k)
{
    normal = CVector3d(DivOrZero(normal.x, k), DivOrZero(normal.y, k), DivOrZero(normal.z, k));
    distance = DivOrZero(distance, k);
    return *this;
}

CPlane& CPlane::Normalize()
{
    // The length is taken once, before the normal changes, and divides the distance too: normal
    // (0, 0, 2) with distance 6 becomes (0, 0, 1) with 3. A zero normal leaves the plane as it
    // was.
    const int32_t l = Length(normal);
    if (l != 0) {
        normal = CVector3d(Div(normal.x, l), Div(normal.y, l), Div(normal.z, l));
        distance = Div(distance, l);
    }
    return *this;
}

CSpace::Relativity CPlane::DetermineSpace(int32_t s)
{
    if (s < 0)
        return CSpace::Behind;
    return s == 0 ? CSpace::On : CSpace::Front;
}

int CPlane::GetClosestAxisAlignedPlane(const CVector3d& n)
{
    // The largest component decides: (2, 3, 1) gives 2, and the tie in (3, 3, 1) gives 1.
    const int64_t ax = Abs(n.x), ay = Abs(n.y), az = Abs(n.z);
    if (az >= ax && az >= ay)
        return 0;
    return ax < ay ? 2 : 1;
}

int CPlane::Intersects(const CVector3d& p0, const CVector3d& p1, CVector3d& point,
                       int32_t& t) const
{
    const CVector3d e = p1 - p0;
    const int32_t q = Dot(normal, e);
    // A segment lying within the plane is turned away here as well.
    if (Abs(q) <= kParallelLimit)
        return 0;
    // For the plane z = 2 and a segment from z = 1 to z = 5, q is 4 and t is (2 - 1) / 4 = 0.25. A
    // t outside the segment is still written, but point is not.
    t = Div(Sub(distance, Dot(normal, p0)), q);
    if (t < 0 || t > CMathFixed::One)
        return 0;
    point = p0 + Scale(e, t);
    return 1;
}

int CPlane::Intersects(const CPlane& other, CVector3d& point, CVector3d& direction) const
{
    direction = Cross(normal, other.normal);
    const int32_t lengthSquared = Dot(direction, direction);
    // For unit normals this is the squared sine of the angle between the planes, so the limit is
    // about half a degree. direction is already written when 0 is returned.
    if (lengthSquared < kParallelPlanesLimit)
        return 0;
    // Divided by the squared length of the direction, the point lies on both
    // planes whatever the angle between them.
    const CVector3d p = Cross(Scale(other.normal, distance) - Scale(normal, other.distance), direction);
    point = CVector3d(Div(p.x, lengthSquared), Div(p.y, lengthSquared), Div(p.z, lengthSquared));
    return 1;
}

int CPlane::Intersects(const CPlane& other, CVector3d& direction) const
{
    direction = Cross(normal, other.normal);
    return Dot(direction, direction) < 0 ? 0 : 1;
}

int CPlane::Intersects(const CPlane& b, const CPlane& c, CVector3d& point) const
{
    const CVector3d u = Cross(b.normal, c.normal);
    const int32_t det = Dot(normal, u);
    if (Abs(det) < kDeterminantLimit)
        return 0;
    // For the planes x = 2, y = 3 and z = 4, u is (1, 0, 0), det is 1 and w is (0, 4, -3);
    // Cross(normal, w) gives (0, 3, 4), and adding 2u gives (2, 3, 4).
    const CVector3d w = Scale(b.normal, c.distance) - Scale(c.normal, b.distance);
    const CVector3d p = Cross(normal, w) + Scale(u, distance);
    point = CVector3d(Div(p.x, det), Div(p.y, det), Div(p.z, det));
    return 1;
}
