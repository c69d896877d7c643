#pragma once
#include <stdint.h>

#include "math/CPlane.h"
#include "math/CSpace.h"
#include "math/CSphere.h"
#include "math/CVector3d.h"

// A view volume of six planes built from an apex and four corner points: planes
// 0-3 the sides, 4 the near plane, 5 the far plane. Inside is the Front side of
// every plane.
class CFrustum {
public:
    enum { NumberOfPlanes = 6 };

    CFrustum();
    // p0 the apex, p1-p4 the corners in order (clockwise seen from the apex);
    // the far plane lies far times the apex-to-corner distance along the edge
    // through p1.
    CFrustum(const CVector3d& p0, const CVector3d& p1, const CVector3d& p2, const CVector3d& p3,
             const CVector3d& p4, int32_t far);
    CFrustum(const CVector3d* points, int32_t far);
    CFrustum(const CFrustum& other);
    CFrustum& operator=(const CFrustum& other);
    ~CFrustum();

    void Set(const CVector3d& p0, const CVector3d& p1, const CVector3d& p2, const CVector3d& p3,
             const CVector3d& p4, int32_t far);
    // Behind (outside), Front (inside) or On (straddling).
    CSpace::Relativity DetermineSpace(const CSphere& sphere) const;

    // Null only when the allocation failed; such a frustum holds nothing.
    CPlane* planes;

private:
    void Allocate();
};
