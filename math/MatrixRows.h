#pragma once
#include <stdint.h>

#include "math/CVector3d.h"

// The 3x3 rotation block shared by CMatrix3d (stride 3) and the 4x4 matrices
// (stride 4): column c of the block is e[stride c .. stride c + 2].
namespace matrows {

CVector3d Row(const int32_t* e, int stride, int r);
void SetRow(int32_t* e, int stride, int r, const CVector3d& v);
CVector3d Column(const int32_t* e, int stride, int c);
void SetColumn(int32_t* e, int stride, int c, const CVector3d& v);

// Post-multiplies by a rotation about one axis, rewriting columns i and j:
// Ci = c Ci + s Cj, Cj = (-s) Ci + c Cj (X: 1, 2; Y: 2, 0; Z: 0, 1).
void RotatePair(int32_t* e, int stride, int i, int j, int32_t angle);
// The columns of the rotation by angle about the unit axis (x, y, z).
void AxisRotation(int32_t angle, int32_t x, int32_t y, int32_t z, CVector3d columns[3]);
// Gram-Schmidt on the rows.
void Orthonormalize(int32_t* e, int stride);
void LookAtUpK(int32_t* e, int stride, int32_t x, int32_t y, int32_t z);
void LookAtUpJ(int32_t* e, int stride, int32_t x, int32_t y, int32_t z);

} // namespace matrows
