#pragma once
// The float geometry of the game's maths: the 3-vector with its snapping of nearly
// axis-aligned normals, planes, the side of a box against a plane, and ray,
// segment and moving-sphere tests against triangles. Every step is one
// single-precision operation in the order written here (sums left to right), so
// results are the same bits on every target. A normalised vector is the vector
// times InvSqrt of its squared length, with no test for zero length.
#include "game/math/MathLib.h"

namespace MathLib {

struct vec3ML {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    vec3ML() = default;
    vec3ML(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // Component 0, 1 or 2 (x, y, z).
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    // Snaps the vector onto an axis, comparing exactly with 0, 1 and -1. With two
    // components 0 the third becomes 1 when it is positive and -1 otherwise (so the
    // zero vector becomes (0, 0, -1)); otherwise the first component of magnitude 1
    // keeps its value and the other two become 0. True when the vector changed.
    bool FixDegenerateNormal();
};

inline vec3ML operator+(const vec3ML& a, const vec3ML& b) { return vec3ML(a.x + b.x, a.y + b.y, a.z + b.z); }
inline vec3ML operator-(const vec3ML& a, const vec3ML& b) { return vec3ML(a.x - b.x, a.y - b.y, a.z - b.z); }
inline vec3ML operator-(const vec3ML& a) { return vec3ML(-a.x, -a.y, -a.z); }
inline vec3ML operator*(float s, const vec3ML& v) { return vec3ML(s * v.x, s * v.y, s * v.z); }
inline vec3ML operator*(const vec3ML& v, float s) { return vec3ML(v.x * s, v.y * s, v.z * s); }

inline float Dot(const vec3ML& a, const vec3ML& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline vec3ML Cross(const vec3ML& u, const vec3ML& v) {
    return vec3ML(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x);
}
// No test for zero length: the zero vector gives NaNs.
inline vec3ML Normalized(const vec3ML& v) { return v * InvSqrt(Dot(v, v)); }

// The points p with normal . p - d = 0. The normal is expected to be of unit
// length; nothing enforces it.
struct Plane {
    // Results of Side and Bounds3::PlaneSide.
    static const int SIDE_ON = 0;
    static const int SIDE_FRONT = 1;
    static const int SIDE_BACK = 2;
    static const int SIDE_CROSS = 3;

    vec3ML normal;  // a, b, c
    float d = 0.0f;

    Plane() = default;
    Plane(const vec3ML& a, const vec3ML& b, const vec3ML& c, bool fixDegenerate) { Init(a, b, c, fixDegenerate); }

    // The normal as given, d = normal . point.
    void Init(const vec3ML& n, const vec3ML& point);
    // Through three points: the normal of (a - b) x (c - b), normalised and, with
    // fixDegenerate, snapped onto an axis; b lies on the plane.
    void Init(const vec3ML& a, const vec3ML& b, const vec3ML& c, bool fixDegenerate);

    float Dist(const vec3ML& p) const { return normal.x * p.x + normal.y * p.y + normal.z * p.z - d; }
    // SIDE_FRONT beyond 0.001 in front, SIDE_BACK beyond 0.001 behind, else SIDE_ON.
    int Side(const vec3ML& p) const;
    // The axis (0, 1, 2) of the normal's largest magnitude; ties go to the later axis.
    int PlaneAxeNum() const;
    // Equal within distEps on d and with normals whose dot product is at least normalEps.
    bool CompareEps(const Plane& other, float distEps, float normalEps) const;
    // False (t untouched) for a ray parallel to the plane; else start + t dir lies
    // on the plane, t of either sign.
    bool RayIntersection(const vec3ML& start, const vec3ML& dir, float& t) const;
    // The crossing of a segment whose ends lie on different sides (a distance of 0
    // counts as in front). t runs from the end in front, so it is measured from p1
    // only when p1 is in front. False, with point and t untouched, when both ends
    // are on one side.
    bool SplitLine(const vec3ML& p1, const vec3ML& p2, vec3ML& point, float& t) const;
    // v mirrored at the plane of normal n, normalised.
    static vec3ML Reflect(const vec3ML& v, const vec3ML& n);
};

struct Bounds3 {
    vec3ML min;
    vec3ML max;

    // SIDE_FRONT or SIDE_BACK when the whole box lies beyond eps on that side,
    // else SIDE_CROSS (also for a box that only touches the plane).
    int PlaneSide(const Plane& plane, float eps) const;
};

// The plane arguments below are the triangle's own plane (a unit normal) and p0,
// p1, p2 its corners. point and t are written once the crossing with the plane is
// found, also when it then lies outside the triangle (a ray whose crossing is out
// of its range writes t alone).

// A ray of the given length from start along dir. A start within the contact band
// (-backMax <= distance <= frontMax, or bandMin <= distance <= bandMax) touches
// the plane: the point is the start dropped onto the plane and t its distance,
// or, for a ray moving along the plane, the ray's end dropped onto it and t =
// length. Otherwise the ray must meet the plane within [-0.001, length + 0.001].
bool RayTriangleIntersection(const vec3ML& start, const vec3ML& dir, float length, const Plane& plane,
                             const vec3ML& p0, const vec3ML& p1, const vec3ML& p2, vec3ML& point, float& t,
                             float frontMax, float backMax, float bandMin, float bandMax);
// The segment from start to end, through Plane::SplitLine (t as it gives it).
bool RayTriangleIntersection(const vec3ML& start, const vec3ML& end, const Plane& plane, const vec3ML& p0,
                             const vec3ML& p1, const vec3ML& p2, vec3ML& point, float& t);
// A sphere of the radius moved from start to end: when it already touches the
// triangle at start, point = start and t = 0; otherwise its leading point (the
// centre minus radius times the normal) is swept and on a hit point is the
// sphere's centre at contact and t the segment's split parameter. The third
// argument is not used.
bool SphereRayTriangleIntersection(const vec3ML& start, const vec3ML& end, const vec3ML& unused, float radius,
                                   const Plane& plane, const vec3ML& p0, const vec3ML& p1, const vec3ML& p2,
                                   vec3ML& point, float& t);

}  // namespace MathLib
