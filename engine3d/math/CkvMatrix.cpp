/*
 * Builds, combines, inverts and applies 4x4 matrices, using the classification word to choose the
 * shortest arithmetic that fits. The builders and classify() set the word, a product of two
 * non-identity matrices takes the bitwise AND of both words, and the products and point transforms
 * branch on it without looking at the elements again. A word that claims more than the elements
 * hold therefore gives wrong numbers with no error, so direct writes to m need classify() before
 * the next such call. The grouping of the sums is part of the result, since regrouping float
 * additions can change the low bits.
 */
#include "engine3d/math/CkvMatrix.h"

#include <utility>

#include "engine3d/math/CkvMath.h"
#include "engine3d/math/CkvQuaternion.h"

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Element (r, c) of the upper 3x3 product L * R, summed over k = 0, 1, 2.
float kvDot3(const float* l, const float* r, int row, int col) {
  return (l[row] * r[col * 4] + l[4 + row] * r[col * 4 + 1]) + l[8 + row] * r[col * 4 + 2];
}

// Upper 3x3 of L times the vector t, plus u: the translation of a product.
float kvApply3(const float* l, const float* t, float u, int row) {
  return ((l[row] * t[0] + l[4 + row] * t[1]) + l[8 + row] * t[2]) + u;
}

// out = L * R over all four rows and columns, sums left to right. When R is
// affine its zero bottom row is left out of the sums and its 1 taken as it
// stands; when in addition L's elements 3 and 7 are both exactly +0.0, their terms
// are left out too. These omissions decide the sign of zeros, so they are kept.
void kvFullProduct(const float* l, const float* r, bool rightAffine, float* out) {
  if (!rightAffine) {
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row)
        out[c * 4 + row] = ((l[row] * r[c * 4] + l[4 + row] * r[c * 4 + 1]) +
                            l[8 + row] * r[c * 4 + 2]) +
                           l[12 + row] * r[c * 4 + 3];
    return;
  }
  // Compares patterns, so -0.0 does not qualify. With l[11] = -1 and a right element of +0.0 the
  // short form gives -0.0, whereas adding that to a +0.0 sum would give +0.0.
  const bool skipBottom = kvFloatBits(l[3]) == 0 && kvFloatBits(l[7]) == 0;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float s;
      if (row == 3 && skipBottom) s = l[11] * r[c * 4 + 2];
      else s = kvDot3(l, r, row, c);
      // An affine R has 1 at the foot of column 3 and 0 under the others, so L's fourth column
      // enters once, unmultiplied.
      if (c == 3) s = s + l[12 + row];
      out[c * 4 + row] = s;
    }
  }
}

// Fills only rows 0 to 2 of columns 0 to 2; the other seven elements of out stay uninitialised, so
// callers must copy back just those nine. out must not overlap l or r, which are read throughout.
void kvProduct3(const float* l, const float* r, float* out) {
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row) out[c * 4 + row] = kvDot3(l, r, row, c);
}

}  // namespace

void CkvMatrix::setIdentity() {
  for (int i = 0; i < 16; ++i) m[i] = kIdentity[i];
  classification = CLASS_IDENTITY;
}

void CkvMatrix::makeScale(float sx, float sy, float sz) {
  setIdentity();
  // Factors within 1.5e-5 of 1 are dropped altogether: the result is the exact identity with its
  // class, which lets later products return early.
  if (kvIsOneTol(sx) && kvIsOneTol(sy) && kvIsOneTol(sz)) return;
  m[0] = sx;
  m[5] = sy;
  m[10] = sz;
  classification = CLASS_SCALE;
}

void CkvMatrix::makeTranslation(const CkvVector3D& t) {
  setIdentity();
  if (kvIsZeroTol(t.x) && kvIsZeroTol(t.y) && kvIsZeroTol(t.z)) return;
  m[12] = t.x;
  m[13] = t.y;
  m[14] = t.z;
  classification = CLASS_TRANSLATION;
}

// The class comes from toMatrix: linear as a rule, identity when the quaternion's w is exactly 1
// or -1.
void CkvMatrix::makeRotation(float angle, const CkvVector3D& axis) {
  CkvQuaternion q;
  CkvQuaternion::fromAxisAngle(q, angle, axis);
  CkvQuaternion::toMatrix(q, *this);
}

void CkvMatrix::classify() {
  // The bottom row is tested first because the other classes all include AFFINE. Elements within
  // tolerance are not snapped to 0 or 1; only the word treats them as such.
  if (!(kvIsZeroTol(m[3]) && kvIsZeroTol(m[7]) && kvIsZeroTol(m[11])) || !kvIsOneTol(m[15])) {
    classification = CLASS_GENERAL;
    return;
  }
  const bool translated = !(kvIsZeroTol(m[12]) && kvIsZeroTol(m[13]) && kvIsZeroTol(m[14]));
  const bool diagonal = kvIsZeroTol(m[1]) && kvIsZeroTol(m[2]) && kvIsZeroTol(m[4]) &&
                        kvIsZeroTol(m[6]) && kvIsZeroTol(m[8]) && kvIsZeroTol(m[9]);
  const bool unit = kvIsOneTol(m[0]) && kvIsOneTol(m[5]) && kvIsOneTol(m[10]);
  // A diagonal matrix with a translation counts as affine, not as scale, because CLASS_SCALE (15)
  // contains NO_TRANSLATION. Only a unit diagonal keeps a shorter class beside a translation.
  if (translated) classification = (diagonal && unit) ? CLASS_TRANSLATION : CLASS_AFFINE;
  else if (!diagonal) classification = CLASS_LINEAR;
  else classification = unit ? CLASS_IDENTITY : CLASS_SCALE;
}

void CkvMatrix::preMultiply(const CkvMatrix& b) {
  const uint32_t ca = classification;
  const uint32_t cb = b.classification;
  // Tests the flag rather than the full class, so a word of IDENTITY alone works too. If b is the
  // identity nothing changes; otherwise this matrix is, and the product is b.
  if ((ca | cb) & IDENTITY) {
    if (!(cb & IDENTITY)) *this = b;
    return;
  }
  // A property survives only if both factors have it. Scale 15 and translation 19 give 3, plain
  // affine; linear 7 and scale 15 give 7.
  const uint32_t c = ca & cb;
  classification = c;
  // AFFINE has the value 2, so a smaller intersection means that at least one factor is general
  // and the bottom row has to be computed.
  if (c < 2) {
    float out[16];
    kvFullProduct(b.m, m, (ca & AFFINE) != 0, out);
    for (int i = 0; i < 16; ++i) m[i] = out[i];
    return;
  }
  if ((ca | cb) & UPPER_IDENTITY) {
    if (cb & UPPER_IDENTITY) {
      m[12] += b.m[12];
      m[13] += b.m[13];
      m[14] += b.m[14];
    } else if (cb & AXIS_SCALE) {
      // Scale times translation: b has no translation of its own, so the old one is only scaled.
      // Translation (1, 2, 3) under a uniform scale of 2 becomes (2, 4, 6) with 2 on the diagonal.
      m[12] *= b.m[0];
      m[13] *= b.m[5];
      m[14] *= b.m[10];
      m[0] = b.m[0];
      m[5] = b.m[5];
      m[10] = b.m[10];
    } else {
      // The old translation is saved before b's elements overwrite it, then carried through b's
      // upper 3x3 and added to b's translation.
      const float t[3] = {m[12], m[13], m[14]};
      for (int i = 0; i < 16; ++i) m[i] = b.m[i];
      for (int r = 0; r < 3; ++r) m[12 + r] = kvApply3(b.m, t, b.m[12 + r], r);
    }
    return;
  }
  const bool scaleA = (ca & AXIS_SCALE) != 0;
  const bool scaleB = (cb & AXIS_SCALE) != 0;
  if (!scaleA && !scaleB) {
    float out[16];
    kvProduct3(b.m, m, out);
    // Skipped only when both factors are free of translation; elements 12 to 14 then already hold
    // the product's values.
    if (!(c & NO_TRANSLATION)) {
      const float t[3] = {m[12], m[13], m[14]};
      for (int r = 0; r < 3; ++r) m[12 + r] = kvApply3(b.m, t, b.m[12 + r], r);
    }
    for (int col = 0; col < 3; ++col)
      for (int r = 0; r < 3; ++r) m[col * 4 + r] = out[col * 4 + r];
  } else if (scaleA && scaleB) {
    m[0] *= b.m[0];
    m[5] *= b.m[5];
    m[10] *= b.m[10];
  } else if (scaleB) {
    // A scale on the left multiplies rows, so column 3, the translation, is scaled as well.
    for (int col = 0; col < 4; ++col) {
      m[col * 4] *= b.m[0];
      m[col * 4 + 1] *= b.m[5];
      m[col * 4 + 2] *= b.m[10];
    }
  } else {
    // A scale on the right multiplies columns. The factors are saved before b replaces them, and
    // the loop stops at column 2 because b's translation passes through unscaled.
    const float s[3] = {m[0], m[5], m[10]};
    for (int i = 0; i < 16; ++i) m[i] = b.m[i];
    for (int col = 0; col < 3; ++col)
      for (int r = 0; r < 3; ++r) m[col * 4 + r] *= s[col];
  }
}

void CkvMatrix::postMultiply(const CkvMatrix& b) {
  const uint32_t ca = classification;
  const uint32_t cb = b.classification;
  if ((ca | cb) & IDENTITY) {
    if (!(cb & IDENTITY)) *this = b;
    return;
  }
  const uint32_t c = ca & cb;
  classification = c;
  if (c < 2) {
    float out[16];
    kvFullProduct(m, b.m, (cb & AFFINE) != 0, out);
    for (int i = 0; i < 16; ++i) m[i] = out[i];
    return;
  }
  if (ca & UPPER_IDENTITY) {
    // Translation times b: b's first three columns are taken whole and the two translations simply
    // add.
    for (int i = 0; i < 12; ++i) m[i] = b.m[i];
    m[12] += b.m[12];
    m[13] += b.m[13];
    m[14] += b.m[14];
    return;
  }
  if (cb & UPPER_IDENTITY) {
    const float t[3] = {b.m[12], b.m[13], b.m[14]};
    for (int r = 0; r < 3; ++r) m[12 + r] = kvApply3(m, t, m[12 + r], r);
    return;
  }
  const bool scaleA = (ca & AXIS_SCALE) != 0;
  const bool scaleB = (cb & AXIS_SCALE) != 0;
  if (!scaleA && !scaleB) {
    float out[16];
    kvProduct3(m, b.m, out);
    if (!(c & NO_TRANSLATION)) {
      const float t[3] = {b.m[12], b.m[13], b.m[14]};
      // Must come before the upper 3x3 is stored, because kvApply3 still needs the old one in m.
      for (int r = 0; r < 3; ++r) m[12 + r] = kvApply3(m, t, m[12 + r], r);
    }
    for (int col = 0; col < 3; ++col)
      for (int r = 0; r < 3; ++r) m[col * 4 + r] = out[col * 4 + r];
  } else if (scaleA && scaleB) {
    m[0] *= b.m[0];
    m[5] *= b.m[5];
    m[10] *= b.m[10];
  } else if (scaleB) {
    for (int col = 0; col < 3; ++col)
      for (int r = 0; r < 3; ++r) m[col * 4 + r] *= b.m[col * 5];
  } else {
    // The mirror of preMultiply: here this matrix is the left-hand scale, so b's rows are
    // multiplied, translation included.
    const float s[3] = {m[0], m[5], m[10]};
    for (int i = 0; i < 16; ++i) m[i] = b.m[i];
    for (int col = 0; col < 4; ++col)
      for (int r = 0; r < 3; ++r) m[col * 4 + r] *= s[r];
  }
}

void CkvMatrix::preScale(float sx, float sy, float sz) {
  if (kvIsOneTol(sx) && kvIsOneTol(sy) && kvIsOneTol(sz)) return;
  if (classification & IDENTITY) {
    makeScale(sx, sy, sz);
    return;
  }
  const int columns = (classification & (CLASSIFIED | AFFINE | UPPER_IDENTITY)) ? 4 : 3;
  for (int col = 0; col < columns; ++col) {
    m[col * 4] *= sx;
    m[col * 4 + 1] *= sy;
    m[col * 4 + 2] *= sz;
  }
  // Clears UPPER_IDENTITY and IDENTITY and keeps what a scale cannot spoil: translation 19 becomes
  // 3, linear 7 stays 7.
  classification &= CLASS_SCALE;
}

void CkvMatrix::preTranslate(float tx, float ty, float tz) {
  if (kvIsZeroTol(tx) && kvIsZeroTol(ty) && kvIsZeroTol(tz)) return;
  if (classification & IDENTITY) {
    setIdentity();
    m[12] = tx;
    m[13] = ty;
    m[14] = tz;
    classification = CLASS_TRANSLATION;
    return;
  }
  m[12] += tx;
  m[13] += ty;
  m[14] += tz;
  // Clears NO_TRANSLATION and AXIS_SCALE, so scale 15 becomes affine 3 while a pure translation
  // stays 19.
  classification &= CLASS_TRANSLATION;
}

void CkvMatrix::preRotate(float angle, const CkvVector3D& axis) {
  if (kvIsZeroTol(angle)) return;
  CkvMatrix r;
  r.makeRotation(angle, axis);
  preMultiply(r);
}

void CkvMatrix::transpose() {
  if (classification & IDENTITY) return;
  // Visits each pair above the diagonal once; running c from 0 would swap every pair back.
  for (int r = 0; r < 4; ++r)
    for (int c = r + 1; c < 4; ++c) std::swap(m[c * 4 + r], m[r * 4 + c]);
}

int CkvMatrix::invert() {
  if (classification & IDENTITY) return 1;
  float a[16];
  float b[16];
  // Elimination runs on copies, so the returns of 0 below leave m as it was.
  for (int i = 0; i < 16; ++i) {
    a[i] = m[i];
    b[i] = kIdentity[i];
  }
  // Small matrices are brought up to a largest element of 1 first, so that the
  // pivot test below does not reject a well-conditioned tiny scale.
  uint32_t largest = 0;
  for (int i = 0; i < 12; ++i)
    if (kvFloatAbsBits(a[i]) > largest) largest = kvFloatAbsBits(a[i]);
  if (largest == 0) return 0;
  // Both sides get the same factor, so the inverse is unaffected. For a uniform scale of 0.25 the
  // factor is 4: a's diagonal becomes 1 and b's 4, which is already the inverse of 0.25.
  if (largest < kvFloatBits(1.0f)) {
    const float f = 1.0f / kvBitsFloat(largest);
    for (int i = 0; i < 16; ++i) {
      a[i] *= f;
      b[i] *= f;
    }
  }
  // Gauss-Jordan on the stored elements taken row-major: inverting the transpose
  // and storing it row-major yields the inverse column-major.
  for (int i = 0; i < 4; ++i) {
    // Takes the largest remaining element of the column as pivot, which limits the growth of
    // rounding errors and steps past a zero on the diagonal.
    int pivot = i;
    for (int r = i + 1; r < 4; ++r)
      if (kvFloatAbsBits(a[r * 4 + i]) > kvFloatAbsBits(a[pivot * 4 + i])) pivot = r;
    if (pivot != i) {
      for (int j = 0; j < 4; ++j) {
        std::swap(a[i * 4 + j], a[pivot * 4 + j]);
        std::swap(b[i * 4 + j], b[pivot * 4 + j]);
      }
    }
    // Below the smallest normal float the pivot counts as zero and the matrix as singular.
    if (kvFloatAbsBits(a[i * 4 + i]) < 0x00800000u) return 0;
    const float f = 1.0f / a[i * 4 + i];
    for (int j = 0; j < 4; ++j) b[i * 4 + j] *= f;
    // Columns left of i are already reduced and zero in this row, so a is updated from i + 1 on; b
    // needs all four columns.
    for (int j = i + 1; j < 4; ++j) a[i * 4 + j] *= f;
    a[i * 4 + i] = 1.0f;
    for (int r = 0; r < 4; ++r) {
      if (r == i) continue;
      const float g = a[r * 4 + i];
      for (int j = 0; j < 4; ++j) b[r * 4 + j] -= g * b[i * 4 + j];
      for (int j = i + 1; j < 4; ++j) a[r * 4 + j] -= g * a[i * 4 + j];
      a[r * 4 + i] = 0.0f;
    }
  }
  for (int i = 0; i < 16; ++i) m[i] = b[i];
  return 1;
}

void CkvMatrix::add(const CkvMatrix& b) {
  for (int i = 0; i < 16; ++i) m[i] += b.m[i];
  classification &= b.classification;
}

void CkvMatrix::subtract(const CkvMatrix& b) {
  for (int i = 0; i < 16; ++i) m[i] -= b.m[i];
  classification &= b.classification;
}

int CkvMatrix::inverseTranspose() {
  if (classification == CLASS_IDENTITY) return 1;
  // A rotation is its own inverse transpose: linear, with unit columns.
  bool rotation = classification == CLASS_LINEAR ||
                  (kvIsZeroTol(m[3]) && kvIsZeroTol(m[7]) && kvIsZeroTol(m[11]) &&
                   kvIsZeroTol(m[12]) && kvIsZeroTol(m[13]) && kvIsZeroTol(m[14]));
  for (int c = 0; c < 3 && rotation; ++c) {
    const float* col = m + c * 4;
    rotation = kvIsOneTol((col[0] * col[0] + col[1] * col[1]) + col[2] * col[2]);
  }
  if (rotation) {
    classification = CLASS_LINEAR;
    return 1;
  }
  // When invert() fails, its 0 is passed on and the matrix is unchanged.
  if (!invert()) return 0;
  transpose();
  return 1;
}

// Stricter than a float comparison: +0.0 and -0.0 differ, equal NaN patterns match, and equal
// elements under different class words count as unequal.
bool CkvMatrix::equals(const CkvMatrix& b) const {
  if (classification != b.classification) return false;
  for (int i = 0; i < 16; ++i)
    if (kvFloatBits(m[i]) != kvFloatBits(b.m[i])) return false;
  return true;
}

void CkvMatrix::transformPoint(const CkvVector3D& p, CkvVector3D& out) const {
  // Copied first, so p and out may be the same vector.
  const float x = p.x, y = p.y, z = p.z;
  switch (classification) {
    case CLASS_TRANSLATION:
      out = {x + m[12], y + m[13], z + m[14]};
      return;
    case CLASS_LINEAR:
      out = {(m[0] * x + m[4] * y) + m[8] * z, (m[1] * x + m[5] * y) + m[9] * z,
             (m[2] * x + m[6] * y) + m[10] * z};
      return;
    case CLASS_SCALE:
      out = {m[0] * x, m[5] * y, m[10] * z};
      return;
    case IDENTITY:
    case CLASS_IDENTITY:
      out = p;
      return;
    default:
      out = {((m[0] * x + m[4] * y) + m[8] * z) + m[12],
             ((m[1] * x + m[5] * y) + m[9] * z) + m[13],
             ((m[2] * x + m[6] * y) + m[10] * z) + m[14]};
      return;
  }
}

void CkvMatrix::transformVector(const CkvVector3D& v, CkvVector3D& out) const {
  const float x = v.x, y = v.y, z = v.z;
  switch (classification) {
    case CLASS_SCALE:
      out = {m[0] * x, m[5] * y, m[10] * z};
      return;
    // A direction is not moved by a translation, so this class joins the identities here.
    case CLASS_TRANSLATION:
    case IDENTITY:
    case CLASS_IDENTITY:
      out = v;
      return;
    default:
      out = {(m[0] * x + m[4] * y) + m[8] * z, (m[1] * x + m[5] * y) + m[9] * z,
             (m[2] * x + m[6] * y) + m[10] * z};
      return;
  }
}

void CkvMatrix::transform4(float x, float y, float z, float w, float out[4]) const {
  // Rows gather in r before out is written, so even an out pointing into m would not disturb rows
  // still to be computed.
  float r[4];
  for (int row = 0; row < 4; ++row)
    r[row] = ((m[row] * x + m[4 + row] * y) + m[8 + row] * z) + m[12 + row] * w;
  for (int row = 0; row < 4; ++row) out[row] = r[row];
}

void CkvMatrix::transformPointW(const CkvVector3D& p, float out[4]) const {
  transform4(p.x, p.y, p.z, 1.0f, out);
}

void CkvMatrix::transformProjected(const CkvVector3D& p, float w, CkvVector3D& out) const {
  float r[4];
  transform4(p.x, p.y, p.z, w, r);
  // A result of (2, 4, 6) with w = 2 becomes (1, 2, 3). A w near 0 has no finite point, so x, y
  // and z are returned undivided.
  if (!kvIsOneTol(r[3]) && !kvIsZeroTol(r[3])) {
    const float f = 1.0f / r[3];
    r[0] *= f;
    r[1] *= f;
    r[2] *= f;
  }
  out = {r[0], r[1], r[2]};
}

float CkvMatrix::rowSumNorm() const {
  if (classification & (UPPER_IDENTITY | IDENTITY)) return 1.0f;
  float best = 0.0f;
  for (int r = 0; r < 3; ++r) {
    const float s = (kvBitsFloat(kvFloatAbsBits(m[r])) + kvBitsFloat(kvFloatAbsBits(m[4 + r]))) +
                    kvBitsFloat(kvFloatAbsBits(m[8 + r]));
    // Row 0 is taken unconditionally, so a NaN there is returned rather than hidden behind the
    // starting 0. The result may exceed the real scale: a 45 degree turn about z has row sums of
    // about 1.414.
    if (r == 0 || s > best) best = s;
  }
  return best;
}
