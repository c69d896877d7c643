#pragma once
#include <stdint.h>

#include "math/CLineSegment.h"
#include "math/CSpace.h"
#include "math/CVector2d.h"
#include "math/CVector3d.h"

class CPlane;

// A circle moving against segments and kept inside convex areas. A convex area is
// an array of vertices closed from the last to the first; inside is the Front side
// of every edge (the vertices run clockwise with y up).
class CCircle {
public:
    enum CollisionResolution {
        // The circle stops where it first touches.
        StopAtContact = 0,
        // The rest of the movement slides along the edge or a given direction.
        SlideAlongEdge = 1
    };

    CCircle() {}
    CCircle(const CVector2d& c, int32_t r) : radius(r), centre(c) {}

    // r2 is the squared radius. closest: the segment's point nearest the centre;
    // relativity: On on a hit, else the side of the centre.
    static int Intersects(const CVector2d& centre, int32_t r2, const CLineSegment2d& segment,
                          CVector2d& closest, CSpace::Relativity* relativity);
    // Moving from start to end: 1 with the contact time t, 0 at start.
    static int Intersects(const CVector2d& start, int32_t r, int32_t r2, const CVector2d& end,
                          const CLineSegment2d& segment, int32_t& t);
    // position: the target on entry, the resolved position on return.
    static int DetectAndResolveCollision(const CVector2d& start, int32_t r, int32_t r2,
                                         const CLineSegment2d& segment, CVector2d& position,
                                         int32_t& t, CollisionResolution mode,
                                         const CVector2d* direction);
    static int DetectAndResolveCollisionConvextArea(const CVector2d& start, int32_t r,
                                                    const CVector2d* vertices, int count,
                                                    CVector2d& position, CollisionResolution mode,
                                                    const CVector2d* direction);
    // 1 when the circle ends up wholly inside the area at position.
    static int ContainInsideConvexArea(const CVector2d& centre, int32_t r,
                                       const CVector2d* vertices, int count, CVector2d& position);

    int32_t radius;
    CVector2d centre;
};

// Capsules given by the end points a, b of their segment and a radius.
class CCapsule2d {
public:
    // Not provided: always 0.
    static int Intersects(const CVector2d&, const CVector2d&, int32_t, const CPlane&) { return 0; }
    static int Intersects(const CVector2d&, const CVector2d&, int32_t, const CVector2d&, int32_t)
    {
        return 0;
    }
    // A circle of centre c and radius rc moving by p1 - p0: 1 with the time of
    // first contact t in [0, One].
    static int Sweep(const CVector2d& a, const CVector2d& b, int32_t r, const CVector2d& c,
                     int32_t rc, const CVector2d& p0, const CVector2d& p1, int32_t& t);
    // Two moving capsules: not provided, always 0.
    static int Sweep(const CVector2d&, const CVector2d&, int32_t, const CVector2d&,
                     const CVector2d&, const CVector2d&, int32_t, const CVector2d&, int32_t&,
                     CVector2d&)
    {
        return 0;
    }
};

class CCapsule3d {
public:
    static int Intersects(const CVector3d&, const CVector3d&, int32_t, const CPlane&) { return 0; }
    static int Intersects(const CVector3d&, const CVector3d&, int32_t, const CVector3d&, int32_t)
    {
        return 0;
    }
    // A sphere of centre c and radius rc moving by p1 - p0.
    static int Sweep(const CVector3d& a, const CVector3d& b, int32_t r, const CVector3d& c,
                     int32_t rc, const CVector3d& p0, const CVector3d& p1, int32_t& t);
    // Capsule a-b (radius r) moving by va against capsule c-d (radius rc) moving by
    // vc: 1 with the time of first contact and the touching point.
    static int Sweep(const CVector3d& a, const CVector3d& b, int32_t r, const CVector3d& va,
                     const CVector3d& c, const CVector3d& d, int32_t rc, const CVector3d& vc,
                     int32_t& t, CVector3d& contact);
};
