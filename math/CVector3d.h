#pragma once
#include <stdint.h>

class CMatrix3d;
class CMatrix4d;
class CMatrix4dh;
class CLineSegment3d;

// A 3D vector of three 16.16 fixed-point components.
class CVector3d {
public:
    CVector3d() {}
    CVector3d(int32_t vx, int32_t vy, int32_t vz) : x(vx), y(vy), z(vz) {}
    explicit CVector3d(const int* p) : x(p[0]), y(p[1]), z(p[2]) {}
    // Empty: both arguments are ignored and the fields stay unset.
    CVector3d(int, int) {}

    // this = this x o.
    CVector3d& Cross(const CVector3d& o);
    CVector3d& LerpTo(const CVector3d& to, int32_t t);
    int32_t Max() const;

    CVector3d& operator*=(const CMatrix3d& m);
    // The point transform: the translation column is added.
    CVector3d& operator*=(const CMatrix4dh& m);
    CVector3d& operator*=(const CMatrix4d& m);

    // In place, by minus a about the axis.
    CVector3d& RotateX(int32_t a);
    CVector3d& RotateY(int32_t a);
    CVector3d& RotateZ(int32_t a);

    int32_t Angle(const CVector3d& other) const;
    int32_t ShortestDistanceToLineSegment(const CVector3d& a, const CVector3d& b,
                                          CVector3d& closest) const;
    int32_t ShortestDistanceToLineSegment(const CLineSegment3d& segment, CVector3d& closest) const;
    // These three have always answered 0 in 3D; kept so.
    int32_t AngleTo(const CVector3d&) const { return 0; }
    int32_t IsOnLineSegment(const CVector3d&, const CVector3d&) const { return 0; }
    int32_t IsOnLineSegment(const CLineSegment3d&) const { return 0; }
    CVector3d& ProjOnto(const CVector3d&) { return *this; }

    int32_t x;
    int32_t y;
    int32_t z;
};

CVector3d operator*(const CMatrix3d& m, const CVector3d& v);
CVector3d operator*(const CMatrix4dh& m, const CVector3d& v);
