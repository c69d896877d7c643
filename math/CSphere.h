#pragma once
#include <stdint.h>

#include "math/CSpace.h"
#include "math/CVector3d.h"

class CPlane;

// Static sphere tests; the sphere is given by its centre and radius.
class CSphere {
public:
    CSphere() {}
    CSphere(const CVector3d& c, int32_t r) : radius(r), centre(c) {}

    // Touching counts.
    static int Intersects(const CVector3d& c1, int32_t r1, const CVector3d& c2, int32_t r2);
    // 1 when the sphere straddles or touches the plane (On); otherwise 0 with
    // Front or Behind.
    static int Intersects(const CVector3d& c, int32_t r, const CPlane& plane,
                          CSpace::Relativity& relativity);
    // Against the segment a-b.
    static int Intersects(const CVector3d& c, int32_t r, const CVector3d& a, const CVector3d& b);
    // Moving by v against the plane: the time t (in units of v, unbounded above)
    // and the point where the sphere touches the plane.
    static int Sweep(const CVector3d& c, int32_t r, const CPlane& plane, const CVector3d& v,
                     int32_t& t, CVector3d& contact);
    // Two spheres moving by va and vb: the time of first contact (t = 0 when they
    // already overlap, the contact then left unwritten) and the touching point.
    static int Sweep(const CVector3d& c1, int32_t r1, const CVector3d& c2, int32_t r2,
                     const CVector3d& va, const CVector3d& vb, int32_t& t, CVector3d& contact);

    int32_t radius;
    CVector3d centre;
};
