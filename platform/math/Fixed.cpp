/*
 * Computes roots, trigonometry, decimal text and quaternion operations on 20.12 integers. Mul,
 * Add, Sub and Neg at the top carry most of the arithmetic and wrap through unsigned values, since
 * signed overflow would be undefined. Sine comes from a table of whole degrees, and cosine and
 * tangent are built on it; acos and atan sum short series in float and return through Truncate.
 * The quaternion functions change their first argument in place and return it, and normalize rests
 * on Fixed::sqrt, whose fixed number of steps shapes its edge cases.
 */
#include "platform/math/Fixed.h"

#include "platform/core/ICStdUtil.h"

#include <cstring>

namespace {

const int32_t kOne = 4096;
const int32_t kFullTurn = 360 * kOne;
const int32_t kQuarterTurn = 90 * kOne;
// pi in 20.12, truncated.
const int32_t kPi = 12867;

// The series coefficients as the single-precision values the results were
// tuned with.
float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
// Coefficients of acos(1 - t) / sqrt(t) in rising powers of t, cut after the cubic term.
const float kAcos0 = FromBits(0x3FB504F3u);  // sqrt 2
const float kAcos1 = FromBits(0x3DF15BEFu);  // sqrt 2 / 12
const float kAcos2 = FromBits(0x3CD93924u);  // 3 sqrt 2 / 160
const float kAcos3 = FromBits(0x3C014CAEu);  // 5 sqrt 2 / 896
// Coefficients of Euler's arctangent series in z = x^2 / (1 + x^2); its leading term 1 is added in
// atan as kOne.
const float kAtan1 = FromBits(0x3F2AAAABu);  // 2/3
const float kAtan2 = FromBits(0x3F088889u);  // 8/15
const float kAtan3 = FromBits(0x3EEA0EA1u);  // 16/35
const float kAtan4 = FromBits(0x3ED00D01u);  // 128/315
const float kAtan5 = FromBits(0x3EBD2318u);  // 256/693

// Sums and differences wrap as the 32-bit registers they were written for.
int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }
int32_t Add(int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t Sub(int32_t a, int32_t b) { return Wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t Neg(int32_t a) { return Wrap(0u - static_cast<uint32_t>(a)); }

// floor(u x v / 4096) from the 12-bit low parts and the arithmetically shifted
// high parts; beyond what uh vh x 4096 can hold in 32 bits it wraps.
int32_t Mul(int32_t u, int32_t v) {
    // With u = 4096 uh + ul and v likewise, the four partial products add up to u v / 4096. 1.5 x
    // 2.5 is 6144 and 10240: 4096 + 2048 + 8192 + 1024 = 15360, which is 3.75.
    const uint32_t uh = static_cast<uint32_t>(u >> 12);
    const uint32_t ul = static_cast<uint32_t>(u) & 0xFFFu;
    const uint32_t vh = static_cast<uint32_t>(v >> 12);
    const uint32_t vl = static_cast<uint32_t>(v) & 0xFFFu;
    return Wrap(ul * vh + uh * vl + ((uh * vh) << 12) + ((ul * vl) >> 12));
}

int32_t Square(int32_t u) { return Mul(u, u); }

// Truncation toward zero; a value beyond the int range (only reachable outside
// the functions' domains) gives the nearest limit instead of undefined bits.
int32_t Truncate(float f) {
    // The negated test also catches NaN, which gives 0. Both limits are checked first because
    // converting an out-of-range float to int is undefined.
    if (!(f > -2147483648.0f))
        return f != f ? 0 : INT32_MIN;
    if (f >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(f);
}

// Sine of k whole degrees, k not negative. The second quarter of each half turn reads the table
// backwards, and the second half turn flips the sign: 120 reads entry 60 (3547), 210 gives -2048.
int32_t TableValue(int32_t k) {
    const int32_t m = k % 90;
    int32_t v = (k % 180) > 89 ? Fixed::SIN_COS_TABLE[90 - m] : Fixed::SIN_COS_TABLE[m];
    if ((k % 360) >= 180)
        v = -v;
    return v;
}

}  // namespace

// --- Fixed ---

const float Fixed::FIXED_TO_FLOAT_COEF = 1.0f / 4096.0f;

const int32_t Fixed::SIN_COS_TABLE[91] = {
    0,    71,   142,  214,  285,  356,  428,  499,  570,  640,  711,  781,  851,  921,  990,  1060,
    1129, 1197, 1265, 1333, 1400, 1467, 1534, 1600, 1665, 1731, 1795, 1859, 1922, 1985, 2048, 2109,
    2170, 2230, 2290, 2349, 2407, 2465, 2521, 2577, 2632, 2687, 2740, 2793, 2845, 2896, 2946, 2995,
    3043, 3091, 3137, 3183, 3227, 3271, 3313, 3355, 3395, 3435, 3473, 3510, 3547, 3582, 3616, 3649,
    3681, 3712, 3741, 3770, 3797, 3823, 3848, 3872, 3895, 3917, 3937, 3956, 3974, 3991, 4006, 4020,
    4033, 4045, 4056, 4065, 4073, 4080, 4086, 4090, 4093, 4095, 4096,
};

int32_t Fixed::sqrt(int32_t x) {
    // The extra factor 4096 makes the integer root come out in 20.12. For 4.0 (16384) the steps
    // run 10240, 8396, 8194, 8192.
    const int64_t scaled = static_cast<int64_t>(x) * kOne;
    // The start is the mean of x and 1.0, so inputs far from 1.0 need more steps to settle. For x
    // = 0 it is 2048, and eight halvings leave 8.
    int32_t y = static_cast<int32_t>((static_cast<int64_t>(x) + kOne) >> 1);
    for (int i = 0; i < 8; ++i) {
        // Only a negative input can lead here; its root is not defined.
        if (y == 0)
            return 0;
        y = static_cast<int32_t>((static_cast<int64_t>(y) + scaled / y) >> 1);
    }
    return y;
}

int32_t Fixed::sin(int32_t degrees) {
    // The remainder keeps the sign of degrees, so a full turn is added to make the table index
    // non-negative: -30 degrees becomes 330.
    const int32_t b = degrees % kFullTurn + kFullTurn;  // (0, 720) degrees
    const int32_t k0 = b >> 12;
    const int32_t v0 = TableValue(k0);
    const int32_t v1 = TableValue(k0 + 1);
    // The low 12 bits are the fraction of a degree. 30.5 degrees lies between 2048 and 2109: 2048
    // + (61 * 2048 >> 12) = 2078.
    return v0 + (((v1 - v0) * (b & 0xFFF)) >> 12);
}

int32_t Fixed::cos(int32_t degrees) { return sin(Add(degrees, kQuarterTurn)); }

int32_t Fixed::tan(int32_t degrees) {
    const int32_t s = sin(degrees);
    const int32_t c = cos(degrees);
    // At odd multiples of 90 degrees the cosine is exactly 0: the largest value
    // of the sine's sign stands in for the undefined quotient.
    if (c == 0)
        return s < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(static_cast<int64_t>(s) * kOne / c);
}

int32_t Fixed::acos(int32_t x) {
    // The series is expanded around |x| = 1, so its error is largest near 0: acos(0) gives 6416
    // where pi / 2 is about 6434. At x = 1.0, t is 0 but sqrt returns 8, so the result is 11.
    const int32_t t = Sub(kOne, abs(x));
    const int32_t s = sqrt(t);
    const int32_t p1 = Mul(t, s);
    const int32_t p2 = Mul(t, p1);
    const int32_t p3 = Mul(t, p2);
    float r = static_cast<float>(s) * kAcos0;
    r = r + static_cast<float>(p1) * kAcos1;
    r = r + static_cast<float>(p2) * kAcos2;
    r = r + static_cast<float>(p3) * kAcos3;
    const int32_t result = Truncate(r);
    // The series covers only |x|; a negative x uses acos(x) = pi - acos(-x).
    return x < 0 ? Sub(kPi, result) : result;
}

int32_t Fixed::atan(int32_t x) {
    const int32_t q = Square(x);
    const int32_t den = Add(q, kOne);
    // Only a wrapped square (|x| of about 724 and more) can make this 0.
    if (den == 0)
        return 0;
    // z lies below 1.0 while the square has not wrapped. For x = 1.0 it is 2048, the series comes
    // to 6392 and the result to 3196, with pi / 4 at about 3217.
    const int32_t z = static_cast<int32_t>(static_cast<int64_t>(q) * kOne / den);
    const int32_t z2 = Square(z);
    const int32_t z3 = Mul(z, z2);
    const int32_t z4 = Square(z2);
    const int32_t z5 = Mul(z2, z3);
    float s = static_cast<float>(z) * kAtan1;
    s = s + static_cast<float>(z2) * kAtan2;
    s = s + static_cast<float>(z3) * kAtan3;
    s = s + static_cast<float>(z4) * kAtan4;
    s = s + static_cast<float>(z5) * kAtan5;
    const int32_t series = Add(Truncate(s), kOne);
    // z depends only on the square of x, so the sign of the result comes from this factor.
    const float ratio = static_cast<float>(x) / static_cast<float>(den);
    return Truncate(static_cast<float>(series) * ratio);
}

int32_t Fixed::rad2grad(int32_t x) {
    const uint32_t xh = static_cast<uint32_t>(x >> 12);
    const uint32_t xl = static_cast<uint32_t>(x) & 0xFFFu;
    // 180 / pi is held as 57 + 1211 / 4096, or 234683 in 20.12. Splitting x keeps the low-part
    // products within 32 bits.
    return Wrap(234683u * xh + 57u * xl + ((1211u * xl) >> 12));
}

int32_t Fixed::grad2rad(int32_t x) {
    const uint32_t xh = static_cast<uint32_t>(x >> 12);
    const uint32_t xl = static_cast<uint32_t>(x) & 0xFFFu;
    // The factor is 71 / 4096, a little under pi / 180: 180 degrees gives 12780 against 12867 for
    // kPi, so a round trip through rad2grad is not exact.
    return Wrap(71u * xh + ((71u * xl) >> 12));
}

// INT32_MIN has no positive counterpart and comes back unchanged.
int32_t Fixed::abs(int32_t x) { return x < 0 ? Neg(x) : x; }

void Fixed::toString(char* buffer, int, int32_t x, unsigned char decimals) {
    if (!buffer)
        return;
    // Widened so that INT32_MIN can be negated.
    const int64_t wide = x;
    const int64_t magnitude = wide < 0 ? -wide : wide;
    const int32_t whole = static_cast<int32_t>(wide < 0 ? -(magnitude >> 12) : magnitude >> 12);
    char text[32];
    int n = 0;
    // Between -1.0 and 0 the whole part is 0, which would lose the sign.
    if (x < 0 && x > -kOne)
        n = ICStdUtil::SPrintF(text, sizeof text, "-%d.", whole);
    else
        n = ICStdUtil::SPrintF(text, sizeof text, "%d.", whole);
    const int point = n - 1;

    // The 12-bit fraction becomes truncated millionths: 1.25 leaves 1024, which gives 250000.
    const int32_t fraction = static_cast<int32_t>(((magnitude & 0xFFF) * 1000000) >> 12);
    if (fraction != 0) {
        int digits = 1;
        for (int32_t f = fraction; f >= 10; f /= 10)
            ++digits;
        // Restores the leading zeros that %d drops: a fraction of 1 / 4096 is 244 and must read
        // 000244.
        for (int i = digits; i < 6; ++i)
            text[n++] = '0';
        n += ICStdUtil::SPrintF(text + n, sizeof text - static_cast<size_t>(n), "%d", fraction);
    } else {
        text[n++] = '0';
    }
    // Trailing zeros go, but one digit stays after the point, so 1.0 reads "1.0".
    while (n > point + 2 && text[n - 1] == '0')
        --n;

    // The cut comes after the sign is written, so -0.5 with no decimals reads "-0".
    if (decimals == 0)
        n = point;
    else if (n > point + 1 + decimals)
        n = point + 1 + decimals;
    text[n] = 0;
    std::memcpy(buffer, text, static_cast<size_t>(n) + 1);
}

// --- Quaternion ---

Quaternion& Quaternion::set(Quaternion& q, int32_t w, int32_t x, int32_t y, int32_t z) {
    q.w = w;
    q.x = x;
    q.y = y;
    q.z = z;
    return q;
}

Quaternion& Quaternion::mul(Quaternion& q1, const Quaternion& q2) {
    // Both operands are copied because q1 is overwritten part by part and q2 may be the same
    // object.
    const Quaternion a = q1;
    const Quaternion b = q2;
    q1.w = Sub(Sub(Sub(Mul(a.w, b.w), Mul(a.x, b.x)), Mul(a.y, b.y)), Mul(a.z, b.z));
    q1.x = Sub(Add(Add(Mul(a.w, b.x), Mul(a.x, b.w)), Mul(a.y, b.z)), Mul(a.z, b.y));
    q1.y = Sub(Add(Add(Mul(a.w, b.y), Mul(a.y, b.w)), Mul(a.z, b.x)), Mul(a.x, b.z));
    q1.z = Sub(Add(Add(Mul(a.w, b.z), Mul(a.z, b.w)), Mul(a.x, b.y)), Mul(a.y, b.x));
    return q1;
}

int32_t Quaternion::dot(const Quaternion& q1, const Quaternion& q2) {
    return Add(Add(Add(Mul(q1.w, q2.w), Mul(q1.x, q2.x)), Mul(q1.y, q2.y)), Mul(q1.z, q2.z));
}

Quaternion& Quaternion::normalize(Quaternion& q) {
    const int32_t n = Fixed::sqrt(Add(Add(Add(Square(q.x), Square(q.y)), Square(q.z)), Square(q.w)));
    // A zero quaternion does not stop here: its n is 8, and its parts stay 0 through the products
    // below. An n of 0 takes a sum of squares that wrapped negative.
    if (n == 0)
        return q;
    // The reciprocal of n in 20.12: length 2.0 (8192) gives 2048, or 0.5.
    const int32_t k = static_cast<int32_t>((static_cast<int64_t>(1) << 24) / n);
    q.w = Mul(q.w, k);
    q.x = Mul(q.x, k);
    q.y = Mul(q.y, k);
    q.z = Mul(q.z, k);
    return q;
}

Quaternion& Quaternion::interpolate(Quaternion& q1, const Quaternion& q2, int32_t t) {
    // t runs from 0 to 4096. The straight blend falls inside the unit sphere, hence the final
    // normalize. The sign of the dot product is not tested here, so the caller chooses the
    // hemisphere.
    q1.w = Add(q1.w, Mul(Sub(q2.w, q1.w), t));
    q1.x = Add(q1.x, Mul(Sub(q2.x, q1.x), t));
    q1.y = Add(q1.y, Mul(Sub(q2.y, q1.y), t));
    q1.z = Add(q1.z, Mul(Sub(q2.z, q1.z), t));
    return normalize(q1);
}

Quaternion& Quaternion::inverse(Quaternion& q) {
    normalize(q);
    // w is negated along with the vector part, so this is not the conjugate and does not undo the
    // rotation.
    q.w = Neg(q.w);
    q.x = Neg(q.x);
    q.y = Neg(q.y);
    q.z = Neg(q.z);
    return q;
}

Quaternion& Quaternion::div(Quaternion& q1, const Quaternion& q2) {
    // q2 may be q1 itself: it is read before q1 changes.
    const Quaternion b = q2;
    inverse(q1);
    return mul(q1, b);
}

void Quaternion::toMatrix(const Quaternion& q, float* m) {
    if (!m)
        return;
    // q must have unit length, since the diagonal is formed as 1 minus doubled squares. A quarter
    // turn about z has w = z = 2896, so zz and wz are 4095 and m[1] is -4095 / 4096.
    const int32_t x2 = Add(q.x, q.x);
    const int32_t y2 = Add(q.y, q.y);
    const int32_t z2 = Add(q.z, q.z);
    const int32_t xx = Mul(q.x, x2);
    const int32_t yy = Mul(q.y, y2);
    const int32_t zz = Mul(q.z, z2);
    const int32_t xy = Mul(q.x, y2);
    const int32_t xz = Mul(q.x, z2);
    const int32_t yz = Mul(q.y, z2);
    const int32_t wx = Mul(q.w, x2);
    const int32_t wy = Mul(q.w, y2);
    const int32_t wz = Mul(q.w, z2);
    auto f = [](int32_t v) { return static_cast<float>(v) * Fixed::FIXED_TO_FLOAT_COEF; };
    m[0] = f(Sub(kOne, Add(yy, zz)));
    m[1] = f(Sub(xy, wz));
    m[2] = f(Add(xz, wy));
    m[3] = 0.0f;
    m[4] = f(Add(xy, wz));
    m[5] = f(Sub(kOne, Add(xx, zz)));
    m[6] = f(Sub(yz, wx));
    m[7] = 0.0f;
    m[8] = f(Sub(xz, wy));
    m[9] = f(Add(yz, wx));
    m[10] = f(Sub(kOne, Add(xx, yy)));
    m[11] = 0.0f;
    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[15] = 1.0f;
}
