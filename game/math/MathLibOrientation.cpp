#include "game/math/MathLibOrientation.h"

#include <cfloat>

// The results are those of single-precision steps in the order written: no wider
// intermediates (x87) and no reassociation may creep in through the build.
static_assert(FLT_EVAL_METHOD == 0, "float expressions must be evaluated in single precision");
#ifdef __FAST_MATH__
#error "the game's float maths must not be built with fast-math"
#endif

namespace MathLib {

namespace {

// Pitches beyond this look almost straight up or down, where the forward vector no
// longer gives a yaw.
const float kPitchLimit = 89.0f;
// Beyond this |forward . up| the given up direction is too close to forward.
const float kParallelDot = 0.99f;
const float kSlerpLinear = 0.000001f;

// An angle into (-180, 180]: reduced into [0, 360] and values above 180 less 360.
// For the angles the conversions produce (within [-180, 180]) AnglesDiff from 0 is
// exactly that: the reduced 0 is 0, the reduced angle less 0 is the reduced angle,
// and a reduced angle is never below -180.
float NormalizeAngle(float a) { return AnglesDiff(0.0f, a); }

float Clamp(float x, float lo, float hi) {
    if (x < lo) return lo;
    if (x > hi) return hi;
    return x;
}

vec3ML ForwardOf(float sy, float cy, float sp, float cp) { return vec3ML(-cp * sy, cp * cy, -sp); }

}  // namespace

Angles::Angles(const vec3ML& forward, const vec3ML& up) { Vectors(forward, up).ToAngles(*this); }

vec3ML Angles::Forward() const {
    float sy, cy, sp, cp;
    SinCos(yaw, sy, cy);
    SinCos(pitch, sp, cp);
    vec3ML f = ForwardOf(sy, cy, sp, cp);
    f.FixDegenerateNormal();
    return f;
}

void Angles::ToVectors(Vectors& v) const {
    float sy, cy, sp, cp, sr, cr;
    SinCos(yaw, sy, cy);
    SinCos(pitch, sp, cp);
    SinCos(roll, sr, cr);
    v.forward = ForwardOf(sy, cy, sp, cp);
    v.right = vec3ML(sr * sp * sy + cr * cy, -sr * sp * cy + cr * sy, -sr * cp);
    v.up = vec3ML(sr * cy - cr * sp * sy, cr * sp * cy + sr * sy, cr * cp);
    v.FixDegenerateNormal();
}

void Angles::ToQuaternionML(QuaternionML& q) const { Vectors(*this).ToQuaternionML(q); }

void Angles::SetDiff(const Angles& a, const Angles& b) {
    yaw = AnglesDiff(a.yaw, b.yaw);
    pitch = AnglesDiff(a.pitch, b.pitch);
    roll = AnglesDiff(a.roll, b.roll);
}

Angles Angles::SlerpTo(const Angles& target, float t) const {
    Angles diff;
    diff.SetDiff(*this, target);
    return SlerpByDiff(diff, t);
}

Angles Angles::SlerpByDiff(const Angles& diff, float t) const {
    return Angles(yaw + t * diff.yaw, pitch + t * diff.pitch, roll + t * diff.roll);
}

Vectors::Vectors(const vec3ML& forward_, const vec3ML& up_) : forward(forward_) {
    const float dot = Dot(forward_, up_);
    const float magnitude = dot < 0.0f ? -dot : dot;
    const vec3ML given = magnitude < kParallelDot ? up_ : vec3ML(0.0f, 1.0f, 0.0f);
    right = Normalized(Cross(forward, given));
    up = Normalized(Cross(right, forward));
}

bool Vectors::FixDegenerateNormal() {
    // All three are snapped, whatever the first ones report.
    const bool f = forward.FixDegenerateNormal();
    const bool r = right.FixDegenerateNormal();
    const bool u = up.FixDegenerateNormal();
    return f || r || u;
}

void Vectors::ToAngles(Angles& a) const {
    const float s = Clamp(forward.z, -1.0f, 1.0f);
    a.pitch = NormalizeAngle(-ArcSin(s));
    if (-kPitchLimit <= a.pitch && a.pitch <= kPitchLimit) {
        a.yaw = NormalizeAngle(ArcTan(-forward.x, forward.y));
        a.roll = NormalizeAngle(-ArcTan(right.z, up.z));
    } else {
        // Looking straight up or down, yaw and roll turn about the same axis: the
        // whole turn goes into the yaw, the direction of right in the ground
        // plane (right is (cos yaw, sin yaw) there), and roll is 0.
        a.yaw = NormalizeAngle(ArcTan(right.y, right.x));
        a.roll = 0.0f;
    }
}

void Vectors::ToQuaternionML(QuaternionML& q) const { Mat4x4(*this, vec3ML()).ToQuaternionML(q); }

void QuaternionML::ToVectors(Vectors& v) const {
    const float x2 = x + x, y2 = y + y, z2 = z + z;
    const float xx = x * x2, xy = x * y2, xz = x * z2;
    const float yy = y * y2, yz = y * z2, zz = z * z2;
    const float wx = w * x2, wy = w * y2, wz = w * z2;
    v.right = vec3ML(1.0f - (yy + zz), xy - wz, xz + wy);
    v.forward = vec3ML(xy + wz, 1.0f - (xx + zz), yz - wx);
    v.up = vec3ML(xz - wy, yz + wx, 1.0f - (xx + yy));
}

void QuaternionML::ToAngles(Angles& a) const {
    Vectors v;
    ToVectors(v);
    v.ToAngles(a);
}

QuaternionML QuaternionML::SlerpTo(const QuaternionML& to, float t) const {
    if (t <= 0.0f) return *this;
    if (t >= 1.0f) return to;
    float cosom = to.x * x + to.y * y + to.z * z + to.w * w;
    QuaternionML target = to;
    if (cosom < 0.0f) {
        target = QuaternionML(-to.x, -to.y, -to.z, -to.w);
        cosom = -cosom;
    }
    float scale0;
    float scale1;
    if (1.0f - cosom > kSlerpLinear) {
        const float q = 1.0f - cosom * cosom;
        const float sinom = InvSqrt(q);
        const float omega = ArcTan(q * sinom, cosom);
        scale0 = Sin((1.0f - t) * omega) * sinom;
        scale1 = Sin(t * omega) * sinom;
    } else {
        // Nearly the same rotation: the sine of the angle would vanish.
        scale0 = 1.0f - t;
        scale1 = t;
    }
    return QuaternionML(scale0 * x + scale1 * target.x, scale0 * y + scale1 * target.y, scale0 * z + scale1 * target.z,
                        scale0 * w + scale1 * target.w);
}

Mat4x4::Mat4x4(const Vectors& v, const vec3ML& translation) {
    m[3][0] = m[3][1] = m[3][2] = 0.0f;
    m[3][3] = 1.0f;
    SetVectors(v, translation);
}

Mat4x4::Mat4x4(const Angles& a, const vec3ML& translation) {
    m[3][0] = m[3][1] = m[3][2] = 0.0f;
    m[3][3] = 1.0f;
    SetAngles(a, translation);
}

void Mat4x4::Ident(float s) {
    for (auto& row : m)
        for (float& e : row) e = 0.0f;
    m[0][0] = m[1][1] = m[2][2] = s;
    m[3][3] = 1.0f;
}

void Mat4x4::SetVectors(const Vectors& v) {
    for (int r = 0; r < 3; ++r) {
        m[r][0] = v.right[r];
        m[r][1] = v.forward[r];
        m[r][2] = v.up[r];
    }
}

void Mat4x4::SetVectors(const Vectors& v, const vec3ML& translation) {
    SetVectors(v);
    SetTranslation(translation);
}

void Mat4x4::SetAngles(const Angles& a) { SetVectors(Vectors(a)); }

void Mat4x4::SetAngles(const Angles& a, const vec3ML& translation) { SetVectors(Vectors(a), translation); }

void Mat4x4::ToVectors(Vectors& v) const {
    v.right = vec3ML(m[0][0], m[1][0], m[2][0]);
    v.forward = vec3ML(m[0][1], m[1][1], m[2][1]);
    v.up = vec3ML(m[0][2], m[1][2], m[2][2]);
}

void Mat4x4::ToAngles(Angles& a) const {
    Vectors v;
    ToVectors(v);
    v.ToAngles(a);
}

void Mat4x4::ToQuaternionML(QuaternionML& q) const {
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f) {
        const float t = trace + 1.0f;
        const float s = InvSqrt(t) * 0.5f;
        q.w = s * t;
        q.x = (m[1][2] - m[2][1]) * s;
        q.y = (m[2][0] - m[0][2]) * s;
        q.z = (m[0][1] - m[1][0]) * s;
        return;
    }
    // The largest diagonal element picks the component computed first, which keeps
    // the square root's argument away from zero.
    static const int next[3] = {1, 2, 0};
    int i = 0;
    if (m[0][0] < m[1][1]) i = 1;
    if (m[2][2] > m[i][i]) i = 2;
    const int j = next[i];
    const int k = next[j];
    const float t = (m[i][i] - (m[j][j] + m[k][k])) + 1.0f;
    const float s = InvSqrt(t) * 0.5f;
    float c[3];
    c[i] = s * t;
    q.w = (m[j][k] - m[k][j]) * s;
    c[j] = (m[i][j] + m[j][i]) * s;
    c[k] = (m[i][k] + m[k][i]) * s;
    q.x = c[0];
    q.y = c[1];
    q.z = c[2];
}

void Mat4x4::SetTranslation(const vec3ML& t) {
    m[0][3] = t.x;
    m[1][3] = t.y;
    m[2][3] = t.z;
}

void Mat4x4::Scale(const vec3ML& s) {
    m[0][0] *= s.x;
    m[1][1] *= s.y;
    m[2][2] *= s.z;
}

vec3ML Mat4x4::RotateFast(const vec3ML& v) const {
    return vec3ML(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                  m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

vec3ML Mat4x4::TransformFast(const vec3ML& v) const {
    return vec3ML(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z + m[0][3],
                  m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z + m[1][3],
                  m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z + m[2][3]);
}

}  // namespace MathLib
