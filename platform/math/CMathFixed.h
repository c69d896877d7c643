#pragma once
#include <stdint.h>

// 16.16 fixed-point arithmetic. Products are formed on 64 bits and shifted right
// arithmetically, keeping the low 32 bits: they wrap, they never saturate.

// (a * b) >> n on 64 bits; for n of 32 or more the high word shifted by n - 32
// (at most 31).
int32_t smultv(int32_t a, int32_t b, int n);
int32_t smult16(int32_t a, int32_t b);
int32_t smult24(int32_t a, int32_t b);
int32_t smult30(int32_t a, int32_t b);
// (a0 b0 + a1 b1 + a2 b2) summed on 64 bits, then shifted like smultv.
int32_t smultv333(int32_t a0, int32_t b0, int32_t a1, int32_t b1, int32_t a2, int32_t b2,
                  int32_t ignored, int n);
// For each of count records of stride words at p: record[outIndex] =
// 16.16 dot product of record[0..2] with (m0, m1, m2).
void smult333n(int32_t* p, int count, int stride, int outIndex, int32_t m0, int32_t m1,
               int32_t m2, int32_t ignored);

typedef int32_t (*FixedFn3)(int32_t, int32_t, int32_t);
int32_t fcall(FixedFn3 fn, int32_t a, int32_t b, int32_t c);
int32_t fcall2(FixedFn3 fn, int32_t a, int32_t b, int32_t c);

// floor(16 * sqrt(i)).
extern const unsigned char kSqrtTable[256];
// 65536 * sin(i * 90 / 1023 degrees).
extern const int32_t SinLUT[1023];
// asin(i / 1023) in 16.16 degrees.
extern const int32_t ASinLUT[1023];

class CMath {
public:
    // Exact floor square root; 0 for n < 0.
    static int32_t Sqrt(int32_t n);
};

class CMathFixed {
public:
    static const int32_t FBits;
    static const int32_t One;
    static const int32_t PI;
    // pi squared, not 2 pi.
    static const int32_t PI2;
    static const int32_t Degrees_15;
    static const int32_t Degrees_33;
    static const int32_t Degrees_45;
    static const int32_t Degrees_90;
    static const int32_t Degrees_180;
    static const int32_t Degrees_270;
    static const int32_t Degrees_360;
    static const int32_t UnitTolerance;
    static const int32_t ClampToUnitError;

    // Square root of a 16.16 value; the low 8 bits of the result are 0.
    static int32_t Sqrt(int32_t x);
    // Angles are 16.16 degrees. There is no cosine: use Sin(a + Degrees_90).
    static int32_t Sin(int32_t angle);
    static int32_t ASin(int32_t x);
    static int32_t ACos(int32_t x);
    // Angle of the vector (x, y), in (-180, 180].
    static int32_t ATan2(int32_t y, int32_t x);
    // The same for plain integer components of magnitude up to 32767.
    static int32_t ATan2i(int32_t y, int32_t x);
    static int32_t ATan(int32_t x);
    // 1 and the roots of a t^2 + b t + c = 0, else 0 with the outputs untouched.
    static int SolveQuadraticForReals(int32_t& out1, int32_t& out2, int32_t a, int32_t b,
                                      int32_t c);
};
