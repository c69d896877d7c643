#include "game/math/MathLib.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace MathLib {

// Hexadecimal literals, so that every constant is the exact single the results
// were tuned with.
const float PI = 0x1.921fb6p+1f;       // 3.14159274
const float TWO_PI = 0x1.921fb6p+2f;   // 6.28318548
const float HALF_PI = 0x1.921fb6p+0f;  // 1.57079637
const float DEG2RAD = 0x1.1df46ap-6f;  // 0.0174532924
const float RAD2DEG = 0x1.ca5dc2p+5f;  // 57.2957802

namespace {

uint32_t BitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float FloatOf(uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

uint64_t BitsOf(double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

double DoubleOf(uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

// A float-to-int truncation that stays defined where the int cannot hold the
// value (only angles beyond any real use get there): the nearest limit, 0 for NaN.
int TruncateToInt(float f) {
    if (!(f == f)) return 0;
    if (f >= 2147483648.0f) return INT32_MAX;
    if (f < -2147483648.0f) return INT32_MIN;
    return static_cast<int>(f);
}

// The angle folded by whole turns of `turn` degrees: a negative one into
// (0, turn] (so -turn itself gives turn), one of a turn or more into [0, turn).
float Reduce(float a, float turn) {
    if (a < 0.0f) {
        const int k = TruncateToInt(a / turn);
        return (a + turn) - turn * static_cast<float>(k);
    }
    if (a >= turn) {
        const int k = TruncateToInt(a / turn);
        return a - turn * static_cast<float>(k);
    }
    return a;
}

// Of an angle reduced into [0, 360]: the angle folded into [-90, 90] with the same
// sine, and the sign the cosine takes from the fold.
float Fold(float a, float& cosSign) {
    cosSign = 1.0f;
    if (a < 180.0f) {
        if (a > 90.0f) {
            cosSign = -1.0f;
            return 180.0f - a;
        }
        return a;
    }
    if (a > 270.0f) return a - 360.0f;
    cosSign = -1.0f;
    return 180.0f - a;
}

float SinPolynomial(float degrees) {
    const float x = degrees * DEG2RAD;
    const float x2 = x * x;
    return x * (((((x2 * -0x1.9a9950p-26f + 0x1.71729ep-19f) * x2 - 0x1.a01806p-13f) * x2 + 0x1.11110ep-7f) * x2 -
                 0x1.555556p-3f) *
                    x2 +
                1.0f);
}

float CosPolynomial(float degrees) {
    const float x = degrees * DEG2RAD;
    const float x2 = x * x;
    return (((((x2 * -0x1.17b5b2p-22f + 0x1.9f6b42p-16f) * x2 - 0x1.6c1374p-10f) * x2 + 0x1.555548p-5f) * x2 - 0.5f) *
            x2) +
           1.0f;
}

// The arc-sine polynomial of t in [0, 1) times sqrt(1 - t).
float ArcSinPart(float t) {
    const float p = ((-0.0187292993f * t + 0.0742610022f) * t - 0.212114394f) * t + 1.57072878f;
    const float u = 1.0f - t;
    const float s = u * InvSqrt(u);
    return p * s;
}

float ArcTanPolynomial(float t) {
    return t * (1.0f + t * (0.0104130004f - t * (0.411332995f - t * (0.215369999f - 0.028779f * t))));
}

bool SignBit(float x) { return (BitsOf(x) & 0x80000000u) != 0; }

// The integer and fractional parts of v, by clearing the mantissa bits below the
// binary point.
// A double narrowed to single precision, past the largest single the infinity of
// its sign (the conversion itself would be undefined there). The values given
// carry at most 24 significant bits, so none rounds down to the largest single.
float Narrow(double d) {
    if (d > FLT_MAX) return HUGE_VALF;
    if (d < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(d);
}

double SplitDouble(double v, double* intPart) {
    const uint64_t bits = BitsOf(v);
    const int e = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    if (e < 0) {
        *intPart = 0.0;
        return v;
    }
    if (52 - e <= 0) {
        *intPart = v;
        return 0.0;
    }
    const uint64_t fraction = (static_cast<uint64_t>(1) << (52 - e)) - 1;
    *intPart = DoubleOf(bits & ~fraction);
    return v - *intPart;
}

}  // namespace

float InvSqrt(float x) {
    const float h = 0.5f * x;
    const int32_t i = static_cast<int32_t>(BitsOf(x));
    float y = FloatOf(0x5F3759DFu - static_cast<uint32_t>(i >> 1));
    y = y * (1.5f - (y * y) * h);
    y = y * (1.5f - (y * y) * h);
    return y;
}

float ArcSin(float x) {
    if (SignBit(x)) {
        if (x <= -1.0f) return -90.0f;
        return (ArcSinPart(-x) - HALF_PI) * RAD2DEG;
    }
    if (x >= 1.0f) return 90.0f;
    return (HALF_PI - ArcSinPart(x)) * RAD2DEG;
}

float ArcCos(float x) {
    if (SignBit(x)) {
        if (x <= -1.0f) return 180.0f;
        return (PI - ArcSinPart(-x)) * RAD2DEG;
    }
    if (x >= 1.0f) return 0.0f;
    return ArcSinPart(x) * RAD2DEG;
}

float ArcTan(float x) {
    const float t = x < 0.0f ? -x : x;
    float r;
    if (x >= -1.0f && x <= 1.0f)
        r = ArcTanPolynomial(t);
    else
        r = HALF_PI - ArcTanPolynomial(1.0f / t);
    r = r * RAD2DEG;
    return x >= 0.0f ? r : -r;
}

float ArcTan(float y, float x) {
    const float e = 0x1.0c6f7ap-20f;  // 0.000001
    const float ax = x < 0.0f ? -x : x;
    const float ay = y < 0.0f ? -y : y;
    if (ax < e) {
        if (ay < e) return 0.0f;
        return y > 0.0f ? 90.0f : -90.0f;
    }
    if (ay < e) return x > 0.0f ? 0.0f : 180.0f;
    float r;
    if (ax > ay) {
        r = ArcTanPolynomial(ay / ax);
        if (x < 0.0f) r = PI - r;
    } else if (x >= 0.0f) {
        r = HALF_PI - ArcTanPolynomial(ax / ay);
    } else {
        r = ArcTanPolynomial(ax / ay) + HALF_PI;
    }
    r = r * RAD2DEG;
    return y >= 0.0f ? r : -r;
}

float Exp(float x) {
    const float y = x * 0x1.715476p+0f;  // log2(e)
    const uint32_t bits = BitsOf(y);
    const int exponent = static_cast<int>((bits >> 23) & 0xFF) - 127;
    const uint64_t mantissa = (bits & 0x007FFFFFu) | 0x00800000u;
    // The integer part of |y|. Beyond 2^23 the mantissa moves left (wrapping as
    // the 32-bit word it is), so that huge arguments give defined, if useless, bits.
    uint32_t n = 0;
    if (exponent >= 0) {
        if (exponent <= 23)
            n = static_cast<uint32_t>(mantissa >> (23 - exponent));
        else if (exponent - 23 < 40)
            n = static_cast<uint32_t>(mantissa << (exponent - 23));
    }
    if (y < 0.0f) n = ~n;
    const int32_t whole = static_cast<int32_t>(n);
    float s = FloatOf((n + 127u) << 23);
    float f = y - static_cast<float>(whole);
    if (f >= 0.5f) {
        f = f - 0.5f;
        s = s * 0x1.6a09e6p+0f;  // sqrt(2)
    }
    const float f2 = f * f;
    const float p = f * (f2 * 0x1.d898dap-5f + 0x1.cdc74cp+2f);
    const float q = f2 + 0x1.4d1a50p+4f;
    return s * (q + p) / (q - p);
}

float Log(float x) {
    const uint32_t bits = BitsOf(x);
    const int e = static_cast<int>((bits >> 23) & 0xFF) - 127;
    const float m = FloatOf((bits & ~0x7F800000u) | (126u << 23));
    const float z = m * 0x1.6a09e6p+0f;  // sqrt(2)
    const float u = (z - 1.0f) / (z + 1.0f);
    const float u2 = u * u;
    const float r =
        u * ((((u2 * 0x1.e6a7b4p-3f + 0x1.241994p-2f) * u2 + 0x1.999b2ap-2f) * u2 + 0x1.555554p-1f) * u2 + 2.0f);
    return (static_cast<float>(e) + 0.5f) * 0x1.62e430p-1f + r;  // ln 2
}

float Pow(float x, float y) { return Exp(Log(x) * y); }

float Frexp(float x, int* e) {
    double value = x;
    uint64_t bits = BitsOf(value);
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    if (field == 0x7FF) {
        *e = 0;
        return x;
    }
    int below = 0;
    if (field == 0) {
        if (value == 0.0) {
            *e = 0;
            return x;
        }
        value *= 18446744073709551616.0;  // 2^64
        bits = BitsOf(value);
        below = 64;
    }
    *e = static_cast<int>((bits >> 52) & 0x7FF) - 1022 - below;
    bits = (bits & ~(static_cast<uint64_t>(0x7FF) << 52)) | (static_cast<uint64_t>(1022) << 52);
    return static_cast<float>(DoubleOf(bits));
}

bool IsNan(float x) { return (BitsOf(x) & 0x7F800000u) == 0x7F800000u; }

float Ldexp(float x, int n) {
    if (IsNan(x)) return x;
    if (x == 0.0f) return 0.0f;
    const double s = x < 0.0f ? -1.0 : 1.0;
    const float magnitude = x < 0.0f ? -x : x;
    if (magnitude > FLT_MAX) return Narrow(s * magnitude);
    int e = 0;
    double m = Frexp(magnitude, &e);
    // Wide enough that no n can overflow it.
    int64_t k = static_cast<int64_t>(n) + e;
    if (k > 0) {
        if (k > 1024) return Narrow(s * DBL_MAX);
        while (k > 30) {
            m = m * 1073741824.0;  // 2^30
            k -= 30;
        }
        m = m * static_cast<double>(1 << k);
    } else {
        if (k < -1074) return 0.0f;
        while (k < -30) {
            m = m * (1.0 / 1073741824.0);
            k += 30;
        }
        m = m / static_cast<double>(1 << -k);
    }
    return Narrow(s * m);
}

float Floor(float x) {
    double whole;
    const double f = SplitDouble(x, &whole);
    return f < 0.0 ? static_cast<float>(whole) - 1.0f : static_cast<float>(whole);
}

float Ceil(float x) {
    double whole;
    const double f = SplitDouble(x, &whole);
    return f > 0.0 ? static_cast<float>(whole) + 1.0f : static_cast<float>(whole);
}

float EpsRound(float x, float eps) { return Floor(x / eps + 0.5f) * eps; }

float Mod(float x, float y) {
    if (y == 0.0f) return 0.0f;
    const float q = x / y;
    double whole;
    return static_cast<float>(SplitDouble(q, &whole)) * y;
}

float Sin(float a) {
    float sign;
    return SinPolynomial(Fold(Reduce(a, 360.0f), sign));
}

float Cos(float a) {
    float sign;
    const float folded = Fold(Reduce(a, 360.0f), sign);
    return sign * CosPolynomial(folded);
}

void SinCos(float a, float& s, float& c) {
    float sign;
    const float folded = Fold(Reduce(a, 360.0f), sign);
    s = SinPolynomial(folded);
    c = sign * CosPolynomial(folded);
}

float Tan(float a) {
    a = Reduce(a, 180.0f);
    float b;
    bool reciprocal;
    if (a < 90.0f) {
        reciprocal = a > 45.0f;
        b = reciprocal ? 90.0f - a : a;
    } else {
        reciprocal = !(a > 135.0f);
        b = reciprocal ? 90.0f - a : a - 180.0f;
    }
    const float x = b * DEG2RAD;
    const float x2 = x * x;
    const float t = x * (((x2 * 0x1.b53d84p-5f + 0x1.113008p-3f) * x2 + 0x1.5554d4p-2f) * x2 + 1.0f);
    return reciprocal ? 1.0f / t : t;
}

float AnglesDiff(float a, float b) {
    const float d = Reduce(b, 360.0f) - Reduce(a, 360.0f);
    if (d > 180.0f) return d - 360.0f;
    if (d < -180.0f) return d + 360.0f;
    return d;
}

int Random::Int() {
    Advance();
    return static_cast<int>(state & 0x7FFFu);
}

int Random::Int(int n) {
    if (n == 0) return 0;
    return Int() % n;
}

float Random::OneToTwo() {
    Advance();
    return FloatOf((state & 0x007FFFFFu) | 0x3F800000u);
}

float Random::Float() { return OneToTwo() - 1.0f; }

float Random::CFloat() {
    const float f = OneToTwo();
    return f + f - 3.0f;
}

}  // namespace MathLib
