#pragma once
// The game's own 20.12 fixed point (4096 = 1.0): square root, trigonometry in
// degrees, inverse trigonometry in radians, angle conversions and decimal text,
// and the quaternions of the game's keyframe animation. Everything is pure and
// allocates nothing; products wrap on overflow as the 32-bit pieces they are
// formed from.
#include <cstdint>

class Fixed {
public:
    static const float FIXED_TO_FLOAT_COEF;
    // 4096 x sin(i degrees), truncated, for i = 0 to 90 (entry 30 is 2048).
    static const int32_t SIN_COS_TABLE[91];
    // The longest text toString writes, its NUL included ("-524288.999999").
    static constexpr int TO_STRING_MAX = 16;

    // Eight Newton steps without a convergence test: sqrt(0) is 8.
    static int32_t sqrt(int32_t x);
    // Degrees in, 20.12 out; linear between whole degrees.
    static int32_t sin(int32_t degrees);
    static int32_t cos(int32_t degrees);
    static int32_t tan(int32_t degrees);
    // Radians out; -1.0 <= x <= 1.0.
    static int32_t acos(int32_t x);
    // Radians out; close for |x| up to about 1.
    static int32_t atan(int32_t x);
    static int32_t rad2grad(int32_t x);
    static int32_t grad2rad(int32_t x);
    static int32_t abs(int32_t x);
    // x as decimal text with at most decimals digits after the point (0: none),
    // cut, not rounded. buffer holds at least TO_STRING_MAX bytes; the second
    // argument is not used.
    static void toString(char* buffer, int unused, int32_t x, unsigned char decimals);
};

struct Quaternion {
    int32_t w;
    int32_t x;
    int32_t y;
    int32_t z;

    static Quaternion& set(Quaternion& q, int32_t w, int32_t x, int32_t y, int32_t z);
    // q1 = q1 x q2 (Hamilton product).
    static Quaternion& mul(Quaternion& q1, const Quaternion& q2);
    static int32_t dot(const Quaternion& q1, const Quaternion& q2);
    // To unit length; a zero quaternion stays as it is.
    static Quaternion& normalize(Quaternion& q);
    // q1 = q1 + (q2 - q1) x t, normalised.
    static Quaternion& interpolate(Quaternion& q1, const Quaternion& q2, int32_t t);
    // Normalised and negated: the same rotation on the opposite hemisphere, which
    // the animation relies on to interpolate the shorter way.
    static Quaternion& inverse(Quaternion& q);
    // inverse (q1), then q1 x q2.
    static Quaternion& div(Quaternion& q1, const Quaternion& q2);
    // The rotation as 16 floats, row after row.
    static void toMatrix(const Quaternion& q, float* m);
};
