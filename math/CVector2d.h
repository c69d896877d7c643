#pragma once
#include <stdint.h>

class CMatrix2d;
class CLineSegment2d;

// A 2D vector of two 16.16 fixed-point components; angles are 16.16 degrees.
class CVector2d {
public:
    CVector2d() {}
    CVector2d(int32_t vx, int32_t vy) : x(vx), y(vy) {}

    // c += t (to.c - c) for each component.
    CVector2d& LerpTo(const CVector2d& to, int32_t t);
    // Positive when this point lies left of the directed line a to b, 0 on it,
    // negative right of it.
    int32_t IsOnLineSegment(const CVector2d& a, const CVector2d& b) const;
    int32_t IsOnLineSegment(const CLineSegment2d& segment) const;
    // Winding number of the polygon around this point (0 outside). Points on the
    // boundary are decided by the half-open crossing rule: of a counter-clockwise
    // square, the right and bottom edges are inside, the left and top edges not.
    int32_t IsInPoly(const CVector2d* poly, int n) const;

    CVector2d& operator*=(const CMatrix2d& m);
    // Counter-clockwise by a.
    CVector2d& Rotate(int32_t a);
    // Direction in [0, 360); the zero vector gives 90.
    int32_t Angle() const;
    // other.Angle() - Angle() brought into [-180, 180].
    int32_t AngleTo(const CVector2d& other) const;
    // Unsigned angle between the two; 0 when either is the zero vector.
    int32_t Angle(const CVector2d& other) const;
    int32_t ShortestDistanceToLineSegment(const CVector2d& a, const CVector2d& b,
                                          CVector2d& closest) const;
    int32_t ShortestDistanceToLineSegment(const CLineSegment2d& segment, CVector2d& closest) const;
    // Kept as the no-operation it always was: callers rely on the vector staying put.
    CVector2d& ProjOnto(const CVector2d&) { return *this; }

    int32_t x;
    int32_t y;
};

CVector2d operator*(const CMatrix2d& m, const CVector2d& v);
