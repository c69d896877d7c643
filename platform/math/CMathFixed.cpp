/*
 * Does 16.16 fixed-point arithmetic with integers and lookup tables: products, square roots,
 * trigonometry in degrees and quadratic roots. Products are formed in 64 bits and then shifted
 * back. The inverse tangents divide x by the vector's length, take the arc cosine of that ratio
 * and let the sign of y choose the half circle, so they depend on Sqrt, ASin and FoldAngle
 * together.
 */
#include "platform/math/CMathFixed.h"

const int32_t CMathFixed::FBits = 16;
const int32_t CMathFixed::One = 0x10000;
const int32_t CMathFixed::PI = 0x3243F;
// Pi squared (about 9.8696), not twice pi.
const int32_t CMathFixed::PI2 = 0x9DE9E;
const int32_t CMathFixed::Degrees_15 = 0xF0000;
const int32_t CMathFixed::Degrees_33 = 0x210000;
const int32_t CMathFixed::Degrees_45 = 0x2D0000;
const int32_t CMathFixed::Degrees_90 = 0x5A0000;
const int32_t CMathFixed::Degrees_180 = 0xB40000;
const int32_t CMathFixed::Degrees_270 = 0x10E0000;
const int32_t CMathFixed::Degrees_360 = 0x1680000;
// About 0.01; the next constant is One plus this tolerance.
const int32_t CMathFixed::UnitTolerance = 0x28F;
const int32_t CMathFixed::ClampToUnitError = 0x1028F;

namespace {

// Sums and differences wrap like the 32-bit hardware arithmetic they model.
inline int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
inline int32_t Add(int32_t a, int32_t b) { return Wrap(static_cast<int64_t>(a) + b); }
inline int32_t Sub(int32_t a, int32_t b) { return Wrap(static_cast<int64_t>(a) - b); }
// The shift is done unsigned because shifting a negative signed value left is not defined in every
// C++ standard.
inline int64_t Shl64(int64_t v, int s) { return static_cast<int64_t>(static_cast<uint64_t>(v) << s); }

inline int32_t ShiftProduct(int64_t p, int n)
{
    if (n < 0)
        n = 0;
    // From 32 up just the high word matters, and the shift is capped at 31, so a huge n leaves 0
    // or -1 according to the sign. A negative n counts as 0.
    if (n >= 32) {
        const int32_t high = static_cast<int32_t>(p >> 32);
        const int s = n - 32 > 31 ? 31 : n - 32;
        return high >> s;
    }
    return Wrap(p >> n);
}

// Quotient of two 16.16 values, the dividend widened to 64 bits.
inline int32_t Div16(int32_t num, int32_t den) { return Wrap(Shl64(num, 16) / den); }

// Divisor of the sine index: 90 degrees over the 1023 table steps.
const int64_t kSinStep = 5765;
// |x| from which the arc sine is 90 degrees: 1023 steps of 64.
const int32_t kASinLimit = 65472;

} // namespace

int32_t smultv(int32_t a, int32_t b, int n)
{
    // With n = 16, 3.0 times 0.5 is 0x30000 * 0x8000 >> 16 = 0x18000, or 1.5. The shift rounds
    // down, so small negative products give -1 rather than 0.
    return ShiftProduct(static_cast<int64_t>(a) * b, n);
}

int32_t smult16(int32_t a, int32_t b) { return smultv(a, b, 16); }
int32_t smult24(int32_t a, int32_t b) { return smultv(a, b, 24); }
int32_t smult30(int32_t a, int32_t b) { return smultv(a, b, 30); }

int32_t smultv333(int32_t a0, int32_t b0, int32_t a1, int32_t b1, int32_t a2, int32_t b2,
                  int32_t, int n)
{
    // The three products are added at full width and shifted once, so no fraction is lost per
    // term. Unsigned addition keeps an overflowing sum defined.
    const uint64_t sum = static_cast<uint64_t>(static_cast<int64_t>(a0) * b0) +
                         static_cast<uint64_t>(static_cast<int64_t>(a1) * b1) +
                         static_cast<uint64_t>(static_cast<int64_t>(a2) * b2);
    return ShiftProduct(static_cast<int64_t>(sum), n);
}

// Writes the dot product of each vector with (m0, m1, m2) into its element outIndex. The stride
// counts 32-bit values, not bytes. An outIndex of 0 to 2 replaces an input component, which a
// later pass over the same vectors would then read.
void smult333n(int32_t* p, int count, int stride, int outIndex, int32_t m0, int32_t m1,
               int32_t m2, int32_t)
{
    for (int i = 0; i < count; ++i) {
        int32_t* q = p + static_cast<intptr_t>(i) * stride;
        q[outIndex] = smultv333(q[0], m0, q[1], m1, q[2], m2, 0, 16);
    }
}

int32_t fcall(FixedFn3 fn, int32_t a, int32_t b, int32_t c) { return fn(a, b, c); }
int32_t fcall2(FixedFn3 fn, int32_t a, int32_t b, int32_t c) { return fn(a, b, c); }

int32_t CMath::Sqrt(int32_t n)
{
    if (n < 0)
        return 0;
    if (n < 256)
        return kSqrtTable[n] >> 4;
    // Unsigned, because the square of an estimate just above the largest root, 46341, no longer
    // fits a signed 32-bit value.
    const uint32_t u = static_cast<uint32_t>(n);
    uint32_t a;
    // Each range spans a factor of four and picks the shift that puts the table index at 64 to
    // 255; 1000000, for example, uses index 244. The root doubles from one range to the next,
    // hence one more bit of scaling.
    if (n < 65536) {
        if (n < 1024)
            a = kSqrtTable[n >> 2] / 8 + 1;
        else if (n < 4096)
            a = kSqrtTable[n >> 4] / 4 + 1;
        else if (n < 16384)
            a = kSqrtTable[n >> 6] / 2 + 1;
        else
            a = kSqrtTable[n >> 8] + 1;
    } else {
        uint32_t b;
        if (n < (1 << 24)) {
            if (n < (1 << 18))
                b = static_cast<uint32_t>(kSqrtTable[n >> 10]) << 1;
            else if (n < (1 << 20))
                b = static_cast<uint32_t>(kSqrtTable[n >> 12]) << 2;
            else if (n < (1 << 22))
                b = static_cast<uint32_t>(kSqrtTable[n >> 14]) << 3;
            else
                b = static_cast<uint32_t>(kSqrtTable[n >> 16]) << 4;
        } else {
            uint32_t c;
            if (n < (1 << 26))
                c = static_cast<uint32_t>(kSqrtTable[n >> 18]) << 5;
            else if (n < (1 << 28))
                c = static_cast<uint32_t>(kSqrtTable[n >> 20]) << 6;
            else if (n < (1 << 30))
                c = static_cast<uint32_t>(kSqrtTable[n >> 22]) << 7;
            else
                c = static_cast<uint32_t>(kSqrtTable[n >> 24]) << 8;
            // Newton's step averages the estimate with u divided by it. Values from 1 << 24 up get
            // two such steps, those from 65536 one, and smaller ones none.
            b = (c + u / c + 1) >> 1;
        }
        a = (b + u / b + 1) >> 1;
    }
    // Estimates are rounded up, so the correction goes down: an estimate of 18 for 300 squares to
    // 324 and becomes 17.
    if (a * a > u)
        --a;
    return static_cast<int32_t>(a);
}

int32_t CMathFixed::Sqrt(int32_t x)
{
    // The root of a value scaled by 65536 is scaled by 256, so 8 more bits restore 16.16: 4.0 is
    // 262144, its root 512, and 512 << 8 is 2.0. Results are multiples of 1/256, and negative
    // input gives 0.
    return CMath::Sqrt(x) << 8;
}

int32_t CMathFixed::Sin(int32_t angle)
{
    const bool negative = angle < 0;
    // Widened before negation, since the lowest 32-bit value has no positive counterpart.
    int64_t m = negative ? -static_cast<int64_t>(angle) : angle;
    if (m >= Degrees_360)
        m %= Degrees_360;
    bool flip = false;
    // The angle is folded into the first quarter: 210 degrees becomes 150 with the sign flipped,
    // then 30.
    if (m > Degrees_180) {
        m = Degrees_360 - m;
        flip = true;
    }
    if (m > Degrees_90)
        m = Degrees_180 - m;
    // 30 degrees is 1966080, which gives index 341; 90 degrees gives 1023, which is answered with
    // One instead of a table read.
    const int64_t index = ((m << 16) / kSinStep) >> 16;
    int32_t r = index > 1022 ? One : SinLUT[index];
    if (flip)
        r = -r;
    return negative ? -r : r;
}

int32_t CMathFixed::ASin(int32_t x)
{
    const int64_t m = x < 0 ? -static_cast<int64_t>(x) : x;
    // Ratios above 1.0 also give 90 degrees, which ATan2 needs because its truncated length can
    // push x / r slightly past One.
    const int32_t r = m >= kASinLimit ? Degrees_90 : ASinLUT[m >> 6];
    return x < 0 ? -r : r;
}

int32_t CMathFixed::ACos(int32_t x)
{
    return Degrees_90 - ASin(x);
}

namespace {

int32_t FoldAngle(int32_t c, int32_t y)
{
    // The arc cosine covers 0 to 180 degrees whatever the sign of y. For negative y, 45 becomes
    // 315 and then -45, so results lie above -180 and up to 180.
    if (c != 0 && y < 0)
        c = CMathFixed::Degrees_360 - c;
    if (c > CMathFixed::Degrees_180)
        c -= CMathFixed::Degrees_360;
    return c;
}

} // namespace

int32_t CMathFixed::ATan2(int32_t y, int32_t x)
{
    if (x == 0 && y == 0)
        return 0;
    // The squares must add up to less than 32768.0, or the sum wraps. For x = 4.0 and y = 3.0 it
    // is 25.0 and r is 5.0, a cosine of about 0.8.
    const int32_t r = Sqrt(Add(Wrap((static_cast<int64_t>(x) * x) >> 16),
                               Wrap((static_cast<int64_t>(y) * y) >> 16)));
    // Both components below 1/256: the length rounds to 0 and has no direction.
    if (r == 0)
        return 0;
    return FoldAngle(ACos(Div16(x, r)), y);
}

int32_t CMathFixed::ATan2i(int32_t y, int32_t x)
{
    if (x == 0 && y == 0)
        return 0;
    const uint32_t ux = static_cast<uint32_t>(x);
    const uint32_t uy = static_cast<uint32_t>(y);
    const int32_t r = CMath::Sqrt(static_cast<int32_t>(ux * ux + uy * uy));
    if (r == 0)
        return 0;
    // Plain integers go in, and the shift makes the ratio 16.16: x = 3, y = 4 gives r = 5 and
    // 196608 / 5 = 39321, about 0.6. x must fit in 16 signed bits. The length is a whole number,
    // so longer vectors give finer angles.
    const int32_t cosine = static_cast<int32_t>(ux << 16) / r;
    return FoldAngle(ACos(cosine), y);
}

int32_t CMathFixed::ATan(int32_t x)
{
    // With x fixed at 1.0 the result stays within -90 to 90 degrees.
    return ATan2(x, One);
}

int CMathFixed::SolveQuadraticForReals(int32_t& out1, int32_t& out2, int32_t a, int32_t b,
                                       int32_t c)
{
    const int32_t bb = Wrap((static_cast<int64_t>(b) * b) >> 16);
    const int32_t ac = Wrap((static_cast<int64_t>(a) * c) >> 16);
    const int32_t d = Sub(bb, Wrap(static_cast<int64_t>(ac) * 4));
    // Without real roots, or when a is 0, the outputs are left untouched. A double root still
    // returns 1, with both outputs equal.
    if (d < 0 || a == 0)
        return 0;
    const int32_t s = Sqrt(d);
    const int64_t twoA = Wrap(static_cast<int64_t>(a) * 2);
    // Doubling the lowest 32-bit value wraps to 0, which must not reach the division.
    if (twoA == 0)
        return 0;
    // k is 1 / (2a) in 16.16. For a = 1, b = -3, c = 2, d and s are 1.0 and k is 0.5, giving 2.0
    // and 1.0.
    const int64_t k = (static_cast<int64_t>(1) << 32) / twoA;
    out1 = Wrap((static_cast<int64_t>(Sub(s, b)) * k) >> 16);
    out2 = Wrap((static_cast<int64_t>(Sub(Wrap(-static_cast<int64_t>(b)), s)) * k) >> 16);
    return 1;
}
