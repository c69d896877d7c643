/*
 * Builds planes and answers which side of them points and boxes lie on, then uses them to find
 * where rays, segments and moving spheres meet triangles. The triangle tests first find a point on
 * the plane, by the ray's own division or through Plane::SplitLine, and then let InsideTriangle
 * accept or reject it. The sphere test reduces to two such segment tests. No state is kept between
 * calls, so the plane passed in must already have been built from the same three corners.
 */
#include "game/math/MathLibGeometry.h"

#include <cfloat>

// The results are those of single-precision steps in the order written: no wider
// intermediates (x87) and no reassociation may creep in through the build.
static_assert(FLT_EVAL_METHOD == 0, "float expressions must be evaluated in single precision");
#ifdef __FAST_MATH__
#error "the game's float maths must not be built with fast-math"
#endif

namespace MathLib {

namespace {

// Half-widths of the bands that count as on a plane or on a triangle's edge.
const float kSideEps = 0.001f;
// Shared by three tests: the divisor choice in InsideTriangle, the parallel-ray check and the
// slack at both ends of a ray. Changing it moves all of them.
const float kTriangleEps = 0.001f;
// The barycentric limits are compared as doubles, as the game was tuned with.
const double kInsideMin = -0.001;
const double kInsideMax = 1.001;

// The two axes left when the plane's dominant axis is dropped.
const int minorAxes[3][2] = {{1, 2}, {0, 2}, {0, 1}};

float Abs(float x) { return x < 0.0f ? -x : x; }

// Whether p, already on the triangle's plane, lies inside the triangle, by its
// barycentric coordinates in the two minor axes of the plane. A degenerate
// triangle divides by zero and its NaNs fail every comparison: outside.
bool InsideTriangle(const Plane& plane, const vec3ML& p, const vec3ML& p0, const vec3ML& p1, const vec3ML& p2) {
    const vec3ML P = p - p0;
    const vec3ML E1 = p1 - p0;
    const vec3ML E2 = p2 - p0;
    const int* axes = minorAxes[plane.PlaneAxeNum()];
    const int i = axes[0];
    const int j = axes[1];
    float beta;
    float gamma;
    // Solves P = beta E1 + gamma E2 on axes i and j. Gamma is found by dividing by a component of
    // E2, so the branch avoids a nearly zero E2[j]. With E1 = (4, 0), E2 = (0, 4) and P = (1, 1),
    // beta and gamma are both 0.25 and the sum 0.5 is inside.
    if (Abs(E2[j]) < kTriangleEps) {
        beta = (E2[i] * P[j] - E2[j] * P[i]) / (E2[i] * E1[j] - E2[j] * E1[i]);
        gamma = (P[i] - beta * E1[i]) / E2[i];
    } else {
        beta = (E2[j] * P[i] - P[j] * E2[i]) / (E2[j] * E1[i] - E2[i] * E1[j]);
        gamma = (P[j] - beta * E1[j]) / E2[j];
    }
    const float sum = beta + gamma;
    return static_cast<double>(beta) >= kInsideMin && static_cast<double>(gamma) >= kInsideMin &&
           static_cast<double>(sum) >= kInsideMin && static_cast<double>(sum) <= kInsideMax;
}

// Keeps its value (and changed stays as it was) when already exactly +-1.
void SnapToUnit(float& c, bool& changed) {
    const float unit = c > 0.0f ? 1.0f : -1.0f;
    changed = c != unit;
    c = unit;
}

}  // namespace

bool vec3ML::FixDegenerateNormal() {
    bool changed = false;
    // InvSqrt falls slightly short, so normalising (0, 0, 1) gives z = 0.999995649; this restores
    // the exact 1 that SplitLine looks for.
    if (x == 0.0f && y == 0.0f) {
        SnapToUnit(z, changed);
        return changed;
    }
    if (x == 0.0f && z == 0.0f) {
        SnapToUnit(y, changed);
        return changed;
    }
    if (y == 0.0f && z == 0.0f) {
        SnapToUnit(x, changed);
        return changed;
    }
    for (int i = 0; i < 3; ++i) {
        float& c = (*this)[i];
        if (c == 1.0f || c == -1.0f) {
            float& u = (*this)[(i + 1) % 3];
            float& v = (*this)[(i + 2) % 3];
            changed = u != 0.0f || v != 0.0f;
            u = 0.0f;
            v = 0.0f;
            return changed;
        }
    }
    return false;
}

void Plane::Init(const vec3ML& n, const vec3ML& point) {
    normal = n;
    d = Dot(normal, point);
}

void Plane::Init(const vec3ML& a, const vec3ML& b, const vec3ML& c, bool fixDegenerate) {
    vec3ML n = Normalized(Cross(a - b, c - b));
    // Snapping must come before Init, so that d is computed from the final normal and b stays on
    // the plane.
    if (fixDegenerate) n.FixDegenerateNormal();
    Init(n, b);
}

int Plane::Side(const vec3ML& p) const {
    const float dist = Dist(p);
    if (dist > kSideEps) return SIDE_FRONT;
    if (dist < -kSideEps) return SIDE_BACK;
    return SIDE_ON;
}

int Plane::PlaneAxeNum() const {
    const float a = Abs(normal.x);
    const float b = Abs(normal.y);
    const float c = Abs(normal.z);
    // Dropping the largest component keeps the triangle's projection as wide as possible, so
    // InsideTriangle does not divide by a vanishing area.
    if (a > b && a > c) return 0;
    if (b > c) return 1;
    return 2;
}

bool Plane::CompareEps(const Plane& other, float distEps, float normalEps) const {
    if (Abs(d - other.d) > distEps) return false;
    // normalEps is a cosine, so larger values are stricter and opposite normals fail any positive
    // limit.
    return Dot(normal, other.normal) >= normalEps;
}

bool Plane::RayIntersection(const vec3ML& start, const vec3ML& dir, float& t) const {
    const float den = Dot(normal, dir);
    if (den == 0.0f) return false;
    t = -Dist(start) / den;
    return true;
}

bool Plane::SplitLine(const vec3ML& p1, const vec3ML& p2, vec3ML& point, float& t) const {
    const float d1 = Dist(p1);
    const float d2 = Dist(p2);
    const bool front1 = d1 >= 0.0f;
    if (front1 == (d2 >= 0.0f)) return false;
    const vec3ML& f = front1 ? p1 : p2;
    const vec3ML& k = front1 ? p2 : p1;
    const float df = front1 ? d1 : d2;
    const float dk = front1 ? d2 : d1;
    // df is at least 0 and dk is negative, so the divisor is positive and t stays within 0 and 1.
    // Distances 3 and -1 give 0.75.
    t = df / (df - dk);
    for (int i = 0; i < 3; ++i) {
        // On an axis-aligned plane the crossing's coordinate on that axis is exact.
        if (normal[i] == 1.0f)
            point[i] = d;
        else if (normal[i] == -1.0f)
            point[i] = -d;
        else
            point[i] = f[i] + t * (k[i] - f[i]);
    }
    return true;
}

vec3ML Plane::Reflect(const vec3ML& v, const vec3ML& n) {
    const float s = Dot(n, v);
    return Normalized(v - (s + s) * n);
}

int Bounds3::PlaneSide(const Plane& plane, float eps) const {
    const vec3ML m((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
    const float dc = plane.Dist(m);
    // The box's half-extent projected onto the normal, so dc - e and dc + e are the distances of
    // its nearest and farthest corners. For z from 1 to 3 and normal (0, 0, 1) with d = 0, dc is
    // 2, e is 1 and the range is 1 to 3.
    const float e = Abs((max.x - m.x) * plane.normal.x) + Abs((max.y - m.y) * plane.normal.y) +
                    Abs((max.z - m.z) * plane.normal.z);
    if (dc - e > eps) return Plane::SIDE_FRONT;
    if (dc + e < -eps) return Plane::SIDE_BACK;
    return Plane::SIDE_CROSS;
}

bool RayTriangleIntersection(const vec3ML& start, const vec3ML& dir, float length, const Plane& plane,
                             const vec3ML& p0, const vec3ML& p1, const vec3ML& p2, vec3ML& point, float& t,
                             float frontMax, float backMax, float bandMin, float bandMax) {
    const float dist = plane.Dist(start);
    const float den = Dot(plane.normal, dir);
    if ((-backMax <= dist && dist <= frontMax) || (bandMin <= dist && dist <= bandMax)) {
        // Only the size of den matters, so a start in the band counts as contact even when the ray
        // moves away from the plane.
        if (Abs(den) > kTriangleEps) {
            point = start - dist * plane.normal;
            t = dist;
        } else {
            const vec3ML end = start + length * dir;
            point = end - plane.Dist(end) * plane.normal;
            t = length;
        }
    } else {
        if (den == 0.0f) return false;
        // With dist 5, den -1 and length 4, t is 5 and the ray stops short.
        t = -dist / den;
        if (t < -kTriangleEps || t > length + kTriangleEps) return false;
        point = start + t * dir;
    }
    return InsideTriangle(plane, point, p0, p1, p2);
}

bool RayTriangleIntersection(const vec3ML& start, const vec3ML& end, const Plane& plane, const vec3ML& p0,
                             const vec3ML& p1, const vec3ML& p2, vec3ML& point, float& t) {
    if (!plane.SplitLine(start, end, point, t)) return false;
    return InsideTriangle(plane, point, p0, p1, p2);
}

bool SphereRayTriangleIntersection(const vec3ML& start, const vec3ML& end, const vec3ML& /*unused*/, float radius,
                                   const Plane& plane, const vec3ML& p0, const vec3ML& p1, const vec3ML& p2,
                                   vec3ML& point, float& t) {
    const vec3ML o = radius * plane.normal;
    const vec3ML s = start - o;
    const vec3ML e = end - o;
    // Start and s lie on different sides of the plane when the sphere already straddles it. The
    // values this call writes are then replaced by the start contact.
    if (RayTriangleIntersection(start, s, plane, p0, p1, p2, point, t)) {
        point = start;
        t = 0.0f;
        return true;
    }
    if (!RayTriangleIntersection(s, e, plane, p0, p1, p2, point, t)) return false;
    // The hit was found for the leading point, so adding o back gives the centre.
    point = point + o;
    return true;
}

}  // namespace MathLib
