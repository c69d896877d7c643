#pragma once
// The orientation types of the game's maths: Euler angles, the orthonormal frame
// (forward, right, up), the quaternion and the 4x4 matrix, with the conversions
// among them. With all angles 0 the frame is forward = +y, right = +x, up = +z.
// As in the rest of MathLib every step is one single-precision operation in the
// order written, and normalising multiplies by InvSqrt of the squared length
// without a zero test. Angles that a conversion produces lie in (-180, 180];
// interpolated angles are not normalised.
#include "game/math/MathLibGeometry.h"

namespace MathLib {

struct Vectors;
struct QuaternionML;

// In degrees: yaw turns about the vertical z axis, a positive pitch turns the
// forward direction down, roll turns about the forward axis.
struct Angles {
    float yaw = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;

    Angles() = default;
    Angles(float yaw_, float pitch_, float roll_) : yaw(yaw_), pitch(pitch_), roll(roll_) {}
    // The angles of the frame Vectors(forward, up).
    Angles(const vec3ML& forward, const vec3ML& up);

    // The frame's forward vector alone, snapped as ToVectors snaps it.
    vec3ML Forward() const;
    // Each of the three vectors snapped onto an axis where it is degenerate.
    void ToVectors(Vectors& v) const;
    void ToQuaternionML(QuaternionML& q) const;
    // This = per component AnglesDiff(a, b): b - a in [-180, 180].
    void SetDiff(const Angles& a, const Angles& b);
    // This + t times the shortest difference to target, per component.
    Angles SlerpTo(const Angles& target, float t) const;
    // This + t times diff, per component.
    Angles SlerpByDiff(const Angles& diff, float t) const;
};

struct Vectors {
    vec3ML forward;
    vec3ML right;
    vec3ML up;

    Vectors() = default;
    explicit Vectors(const Angles& a) { a.ToVectors(*this); }
    // forward as given (not normalised); right = forward x up and up = right x
    // forward, both normalised. An up within 0.99 of parallel to forward (by the
    // dot product) is replaced by (0, 1, 0).
    Vectors(const vec3ML& forward_, const vec3ML& up_);

    // FixDegenerateNormal on all three vectors; true when any changed.
    bool FixDegenerateNormal();
    // Pitch from forward.z; beyond +-89 degrees of pitch the yaw comes from the
    // right vector and the roll is 0.
    void ToAngles(Angles& a) const;
    void ToQuaternionML(QuaternionML& q) const;
};

// x, y, z and the scalar part w.
struct QuaternionML {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    QuaternionML() = default;
    QuaternionML(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    void ToVectors(Vectors& v) const;
    void ToAngles(Angles& a) const;
    // This at t <= 0, to at t >= 1, between them along the shorter arc; the result
    // is not normalised.
    QuaternionML SlerpTo(const QuaternionML& to, float t) const;
};

// Sixteen floats row after row, m[row][column]. Columns 0, 1, 2 of rows 0-2 hold
// the frame's right, forward and up vectors, column 3 of rows 0-2 the translation.
// The constructors set row 3 to (0, 0, 0, 1); the setters leave it alone.
struct Mat4x4 {
    float m[4][4];

    // s times the identity in the rotation, m[3][3] = 1.
    explicit Mat4x4(float s) { Ident(s); }
    Mat4x4(const Vectors& v, const vec3ML& translation);
    Mat4x4(const Angles& a, const vec3ML& translation);

    // All zero but m[0][0] = m[1][1] = m[2][2] = s and m[3][3] = 1.
    void Ident(float s);
    void SetVectors(const Vectors& v);
    void SetVectors(const Vectors& v, const vec3ML& translation);
    void SetAngles(const Angles& a);
    void SetAngles(const Angles& a, const vec3ML& translation);

    void ToVectors(Vectors& v) const;
    void ToAngles(Angles& a) const;
    void ToQuaternionML(QuaternionML& q) const;

    vec3ML Translation() const { return vec3ML(m[0][3], m[1][3], m[2][3]); }
    void SetTranslation(const vec3ML& t);
    // Multiplies the diagonal of the rotation only.
    void Scale(const vec3ML& s);
    // The rotation applied to v: rows 0-2 over columns 0-2.
    vec3ML RotateFast(const vec3ML& v) const;
    // The rotation and then the translation.
    vec3ML TransformFast(const vec3ML& v) const;
};

}  // namespace MathLib
