#pragma once
#include <stdint.h>

#include "math/CSpace.h"
#include "math/CVector2d.h"
#include "math/CVector3d.h"

class CPlane;

// 2D triangle tests. Parameters of line intersections are 16.16 fractions along
// the edge (s) and along the other line (t).
class CTriangle2d {
public:
    CTriangle2d() {}
    CTriangle2d(const CVector2d& va, const CVector2d& vb, const CVector2d& vc) : a(va), b(vb), c(vc) {}

    // Front inside or on an edge, Behind outside.
    static CSpace::Relativity DetermineSpace(const CVector2d& a, const CVector2d& b,
                                             const CVector2d& c, const CVector2d& p);
    // On when segment p-q crosses an edge; else as the point test of p.
    static CSpace::Relativity DetermineSpace(const CVector2d& a, const CVector2d& b,
                                             const CVector2d& c, const CVector2d& p,
                                             const CVector2d& q);
    // The line intersection of the first edge (a-b, b-c, c-a) that is not
    // parallel to line p-q; 0 when all three are.
    static int Intersects(const CVector2d& a, const CVector2d& b, const CVector2d& c,
                          const CVector2d& p, const CVector2d& q, int32_t& s, int32_t& t);
    // Two triangles overlap or touch.
    static int Intersects(const CVector2d& a, const CVector2d& b, const CVector2d& c,
                          const CVector2d& d, const CVector2d& e, const CVector2d& f);
    // p = u a + v b + w c. A degenerate triangle gives (One, 0, 0).
    static void Barycentric(const CVector2d& a, const CVector2d& b, const CVector2d& c,
                            const CVector2d& p, int32_t& u, int32_t& v, int32_t& w);
    // Not provided: always 0.
    static int Sweep(const CVector2d& a, const CVector2d& b, const CVector2d& c,
                     const CVector2d& centre, int32_t r, const CVector2d& v, int32_t& t);

    int IsIsoceles() const;
    int IsEquilateral() const;
    // Not provided: the outputs are left as they are.
    void ComputeIncenter(CVector2d&) const {}
    void ComputeIncircle(CVector2d&, int32_t&) const {}
    void ComputeCircumcenter(CVector2d&) const {}
    void ComputerCircumcircle(CVector2d&, int32_t&) const {}

    CVector2d a;
    CVector2d b;
    CVector2d c;
};

// 3D triangle tests; the triangle's front is the side its normal (b - a) x (c - a)
// points to.
class CTriangle3d {
public:
    CTriangle3d() {}
    CTriangle3d(const CVector3d& va, const CVector3d& vb, const CVector3d& vc) : a(va), b(vb), c(vc) {}

    // p taken to lie in the triangle's plane: Front inside or on an edge.
    static CSpace::Relativity DetermineSpace(const CVector3d& a, const CVector3d& b,
                                             const CVector3d& c, const CVector3d& p);
    static void ClosestPoint(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                             const CVector3d& p, CVector3d& out);
    // The closest points of the triangle and segment p-q; returns their squared
    // distance (0 where the segment pierces the triangle).
    static int32_t ClosestPoint(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                                const CVector3d& p, const CVector3d& q, CVector3d& onTriangle,
                                CVector3d& onSegment);
    // The sphere touches the triangle.
    static int Intersects(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                          const CVector3d& centre, int32_t r);
    // One-sided: segment p-q entering the triangle from its front. t / d is the
    // hit parameter along p-q, d = (p - q) . n being returned through d.
    static int Intersects(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                          const CVector3d& p, const CVector3d& q, int32_t& t, int32_t* d = nullptr);
    // The capsule p-q of radius r touches the triangle; contact on the triangle.
    static int Intersects(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                          const CVector3d& p, const CVector3d& q, int32_t r, CVector3d& contact);
    static int Intersects(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                          const CPlane& plane);
    static int Intersects(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                          const CVector3d& d, const CVector3d& e, const CVector3d& f);
    static void Barycentric(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                            const CVector3d& p, int32_t& u, int32_t& v, int32_t& w);
    // A sphere moving by v: 1 with the time of first contact t in [0, One].
    static int Sweep(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                     const CVector3d& centre, int32_t r, const CVector3d& v, int32_t& t);
    // A capsule p-q of radius r moving by v.
    static int Sweep(const CVector3d& a, const CVector3d& b, const CVector3d& c,
                     const CVector3d& p, const CVector3d& q, int32_t r, const CVector3d& v,
                     int32_t& t);

    int IsIsoceles() const;
    int IsEquilateral() const;
    void ComputeIncenter(CVector3d&) const {}
    void ComputeInsphere(CVector3d&, int32_t&) const {}
    void ComputeCircumcenter(CVector3d&) const {}
    void ComputerCircumsphere(CVector3d&, int32_t&) const {}

    CVector3d a;
    CVector3d b;
    CVector3d c;
};

// Indexed triangles over arrays that the mesh does not own.
class CTriangleMesh {
public:
    CTriangleMesh() : flags(0), count(0), vertices(nullptr), indices(nullptr) {}
    CTriangleMesh(int32_t n, const CVector3d* v, const int32_t* idx)
        : flags(0), count(n), vertices(v), indices(idx) {}

    // Each stops at the first triangle (in index order) that hits and writes its
    // index.
    int Intersects(const CPlane& plane, int& index) const;
    int Intersects(const CVector3d& a, const CVector3d& b, const CVector3d& c, int& index) const;
    // r = 0 is the one-sided segment test, else the capsule test.
    int Intersects(const CVector3d& p, const CVector3d& q, int32_t r, int& index) const;
    int Intersects(const CVector3d& centre, int32_t r, int& index) const;
    // Every triangle is swept and the earliest hit wins.
    int Sweep(const CVector3d& centre, int32_t r, const CVector3d& v, int32_t& t, int& index) const;
    int Sweep(const CVector3d& p, const CVector3d& q, int32_t r, const CVector3d& v, int32_t& t,
              int& index) const;
    int IsMeshConvex() const { return 0; }

    int32_t flags;
    int32_t count;
    const CVector3d* vertices;
    const int32_t* indices;

private:
    void Triangle(int i, CVector3d& a, CVector3d& b, CVector3d& c) const;
};
