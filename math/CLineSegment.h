#pragma once
#include <stdint.h>

#include "math/CSpace.h"
#include "math/CVector2d.h"
#include "math/CVector3d.h"

// Segments given by their end points; a segment parameter is a 16.16 fraction, 0
// at the start and One at the end. Every operation takes the end points as
// arguments.
class CLineSegment2d {
public:
    CLineSegment2d() {}
    CLineSegment2d(const CVector2d& s, const CVector2d& e) : start(s), end(e) {}

    // Side of p against the directed line a to b: Front when p lies clockwise
    // of it (to the right, with y up).
    static CSpace::Relativity DetermineSpace(const CVector2d& a, const CVector2d& b,
                                             const CVector2d& p);
    // The parameter of the point of a-b closest to p; the point into out.
    static int32_t ClosestPoint(const CVector2d& a, const CVector2d& b, const CVector2d& p,
                                CVector2d& out);
    // v = p minus its closest point on a-b, t the closest point's parameter.
    static void ShortestVectorToPoint(const CVector2d& a, const CVector2d& b, const CVector2d& p,
                                      CVector2d& v, int32_t& t);
    static void ShortestVectorToSegment(const CVector2d& p1, const CVector2d& q1,
                                        const CVector2d& p2, const CVector2d& q2, CVector2d& c1,
                                        CVector2d& c2, int32_t* s, int32_t* t);
    // Lines (not segments) a-b and c-d: 0 when parallel, else 1 with
    // a + s (b - a) = c + t (d - c); the parameters are not limited to [0, One].
    static int Intersects(const CVector2d& a, const CVector2d& b, const CVector2d& c,
                          const CVector2d& d, int32_t* s, int32_t* t);
    // Segment a-b against the box with the corners c (minimum) and d (maximum).
    static int Intersects(const CVector2d& a, const CVector2d& b, const CVector2d& c,
                          const CVector2d& d);
    // Vertex i of the closed polygon v and its successors; next2 may be null.
    static void ExtractSuccessiveVertices(const CVector2d* v, int count, int i,
                                          const CVector2d** cur, const CVector2d** next,
                                          const CVector2d** next2);
    // The unit normal at a polygon vertex, towards the midpoint of its neighbours
    // for Front and away from it otherwise; 0 when it has no length.
    static int ComputeVertexNormal(const CVector2d& prev, const CVector2d& vertex,
                                   const CVector2d& next, CVector2d& n,
                                   CSpace::Relativity relativity);

    CVector2d start;
    CVector2d end;
};

class CLineSegment3d {
public:
    CLineSegment3d() {}
    CLineSegment3d(const CVector3d& s, const CVector3d& e) : start(s), end(e) {}

    static int32_t ClosestPoint(const CVector3d& a, const CVector3d& b, const CVector3d& p,
                                CVector3d& out);
    static void ShortestVectorToPoint(const CVector3d& a, const CVector3d& b, const CVector3d& p,
                                      CVector3d& v, int32_t& t);
    static void ShortestVectorToSegment(const CVector3d& p1, const CVector3d& q1,
                                        const CVector3d& p2, const CVector3d& q2, CVector3d& c1,
                                        CVector3d& c2, int32_t* s, int32_t* t);
    // Coplanar lines through the 2D intersection of their projections on the
    // dominant axis plane; 0 when they are parallel or not coplanar.
    static int Intersects(const CVector3d& p1, const CVector3d& q1, const CVector3d& p2,
                          const CVector3d& q2, int32_t* s, int32_t* t);

    CVector3d start;
    CVector3d end;
};
