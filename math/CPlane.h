#pragma once
#include <stdint.h>

#include "math/CSpace.h"
#include "math/CVector3d.h"

// A plane n . p = distance. The signed distance of a point is n . p - distance
// (exact when n has unit length); the side n points to is Front.
class CPlane {
public:
    CPlane() {}
    explicit CPlane(const int* w);
    // Through three points, the normal (p1 - p0) x (p2 - p0) normalised.
    CPlane(const CVector3d& p0, const CVector3d& p1, const CVector3d& p2);

    CPlane& operator=(const int* w);
    CPlane& Set(const CVector3d& p0, const CVector3d& p1, const CVector3d& p2);
    // These act on all four values alike.
    CPlane& operator+=(int32_t k);
    CPlane& operator-=(int32_t k);
    CPlane& operator*=(int32_t k);
    // A zero divisor gives the zero plane.
    CPlane& operator/=(int32_t k);
    CPlane& Normalize();

    static CSpace::Relativity DetermineSpace(int32_t signedDistance);
    // The axis plane most nearly parallel to a plane of normal n: 0 the xy plane,
    // 1 the yz plane, 2 the xz plane; ties go to z, then to x.
    static int GetClosestAxisAlignedPlane(const CVector3d& n);

    // Segment p0-p1: 1 with the hit point and its parameter t in [0, One].
    int Intersects(const CVector3d& p0, const CVector3d& p1, CVector3d& point, int32_t& t) const;
    // The line of two planes: a point on it and its direction.
    int Intersects(const CPlane& other, CVector3d& point, CVector3d& direction) const;
    int Intersects(const CPlane& other, CVector3d& direction) const;
    // The point of three planes.
    int Intersects(const CPlane& b, const CPlane& c, CVector3d& point) const;

    CVector3d normal;
    int32_t distance;
};
