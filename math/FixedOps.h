#pragma once
#include <stdint.h>

#include "math/CVector2d.h"
#include "math/CVector3d.h"
#include "platform/math/CMathFixed.h"

// The arithmetic every operation of the geometry library is written in. Sums wrap
// in 32 bits, products are 64-bit products shifted right arithmetically (rounding
// toward minus infinity) and quotients truncate toward zero, so that a result has
// the same bits on every target; nothing here may be signed overflow.
namespace fx {

inline int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
inline int32_t Add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t Sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t Neg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
inline int32_t Shl1(int32_t a) { return static_cast<int32_t>(static_cast<uint32_t>(a) << 1); }
inline int64_t Abs(int32_t a) { return a < 0 ? -static_cast<int64_t>(a) : a; }

inline int32_t Mul(int32_t a, int32_t b)
{
    return Wrap((static_cast<int64_t>(a) * b) >> CMathFixed::FBits);
}

// The divisor must not be 0.
inline int32_t Div(int32_t a, int32_t b)
{
    const int64_t n = static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(a)) << CMathFixed::FBits);
    return Wrap(n / b);
}

// For the places where a degenerate input makes the divisor 0: the quotient is 0.
inline int32_t DivOrZero(int32_t a, int32_t b) { return b == 0 ? 0 : Div(a, b); }

inline int32_t Clamp01(int32_t v)
{
    return v < 0 ? 0 : (v > CMathFixed::One ? CMathFixed::One : v);
}

inline int32_t Cos(int32_t a) { return CMathFixed::Sin(Add(a, CMathFixed::Degrees_90)); }

// 2D

inline CVector2d operator+(const CVector2d& a, const CVector2d& b) { return CVector2d(Add(a.x, b.x), Add(a.y, b.y)); }
inline CVector2d operator-(const CVector2d& a, const CVector2d& b) { return CVector2d(Sub(a.x, b.x), Sub(a.y, b.y)); }
inline CVector2d Scale(const CVector2d& v, int32_t k) { return CVector2d(Mul(v.x, k), Mul(v.y, k)); }
inline int32_t Dot(const CVector2d& a, const CVector2d& b) { return Add(Mul(a.x, b.x), Mul(a.y, b.y)); }
inline int32_t Length(const CVector2d& v) { return CMathFixed::Sqrt(Dot(v, v)); }
inline int32_t SquaredDistance(const CVector2d& a, const CVector2d& b)
{
    const CVector2d d = a - b;
    return Dot(d, d);
}
// a.x b.y - a.y b.x.
inline int32_t Cross(const CVector2d& a, const CVector2d& b) { return Sub(Mul(a.x, b.y), Mul(a.y, b.x)); }

// Divides by the length; a zero length leaves the vector as it is and gives 0.
inline int32_t Normalize(CVector2d& v)
{
    const int32_t l = Length(v);
    if (l != 0) {
        v.x = Div(v.x, l);
        v.y = Div(v.y, l);
    }
    return l;
}

// 3D

inline CVector3d operator+(const CVector3d& a, const CVector3d& b) { return CVector3d(Add(a.x, b.x), Add(a.y, b.y), Add(a.z, b.z)); }
inline CVector3d operator-(const CVector3d& a, const CVector3d& b) { return CVector3d(Sub(a.x, b.x), Sub(a.y, b.y), Sub(a.z, b.z)); }
inline CVector3d operator-(const CVector3d& a) { return CVector3d(Neg(a.x), Neg(a.y), Neg(a.z)); }
inline CVector3d Scale(const CVector3d& v, int32_t k) { return CVector3d(Mul(v.x, k), Mul(v.y, k), Mul(v.z, k)); }
inline int32_t Dot(const CVector3d& a, const CVector3d& b) { return Add(Add(Mul(a.x, b.x), Mul(a.y, b.y)), Mul(a.z, b.z)); }
inline int32_t Length(const CVector3d& v) { return CMathFixed::Sqrt(Dot(v, v)); }
inline int32_t SquaredDistance(const CVector3d& a, const CVector3d& b)
{
    const CVector3d d = a - b;
    return Dot(d, d);
}
inline CVector3d Cross(const CVector3d& a, const CVector3d& b)
{
    CVector3d r = a;
    r.Cross(b);
    return r;
}

inline int32_t Normalize(CVector3d& v)
{
    const int32_t l = Length(v);
    if (l != 0) {
        v.x = Div(v.x, l);
        v.y = Div(v.y, l);
        v.z = Div(v.z, l);
    }
    return l;
}

// v seen on an axis plane, numbered as CPlane::GetClosestAxisAlignedPlane numbers
// them: 0 gives (x, y), 1 gives (y, z), 2 gives (z, x).
inline CVector2d Project(const CVector3d& v, int axisPlane)
{
    switch (axisPlane) {
    case 1:
        return CVector2d(v.y, v.z);
    case 2:
        return CVector2d(v.z, v.x);
    default:
        return CVector2d(v.x, v.y);
    }
}

// Sweeps

// The first time in [0, One] at which hitsBy(t) holds, given that it fails at 0
// and holds at One and that once it holds it holds for every later time (the
// swept volume only grows).
template <class Hits>
int32_t FirstContact(const Hits& hitsBy)
{
    int32_t lo = 0, hi = CMathFixed::One;
    while (hi - lo > 1) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (hitsBy(mid))
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

} // namespace fx
