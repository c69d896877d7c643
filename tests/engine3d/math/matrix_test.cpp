/*
 * Tests CkvMatrix and the fixed-point matrix built from it. Each CkvMatrix carries a class word
 * whose bits say which simple form it has, so the tests check the elements and that word together.
 * ClassSamples supplies matrices of the different classes, and slow double-precision formulas give
 * the expected products and transforms. Storage is column-major throughout: element (row, column)
 * is m[column * 4 + row], which puts the translation in elements 12 to 14. The last test pins
 * exact bits for an inversion, a tiny scale and a quaternion's matrix.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine3d/math/CkvFixedMatrix.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/math/CkvMatrix.h"
#include "engine3d/math/CkvQuaternion.h"

namespace {

// Rows as written on paper; stored column-major.
CkvMatrix FromRows(const float (&rows)[4][4])
{
    // Elements are written directly, which does not touch the class word, so classify must run
    // before the matrix is used. The entry in row 0, column 3 lands in m[12].
    CkvMatrix m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m.m[c * 4 + r] = rows[r][c];
    m.classify();
    return m;
}

// The matrix of each class used across the product tests.
std::vector<CkvMatrix> ClassSamples()
{
    // Other tests pick samples by index and the class test lists the classes in this order, so
    // insert nothing in the middle; the inversion test also erases entry 6. Among these samples, a
    // translation loses bits 4 and 8, a general upper 3x3 loses 8 and 16, and a projective bottom
    // row leaves only bit 1.
    std::vector<CkvMatrix> out;
    out.push_back(CkvMatrix());                                                   // 63
    out.push_back(FromRows({{1, 0, 0, 3}, {0, 1, 0, -2}, {0, 0, 1, 5}, {0, 0, 0, 1}}));   // 19
    out.push_back(FromRows({{2, 0, 0, 0}, {0, -3, 0, 0}, {0, 0, 0.5f, 0}, {0, 0, 0, 1}})); // 15
    out.push_back(FromRows({{0.6f, -0.8f, 0, 0}, {0.8f, 0.6f, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1}}));  // 7
    out.push_back(FromRows({{1, 2, 0, 4}, {0, 1, 3, -1}, {2, 0, 1, 7}, {0, 0, 0, 1}}));   // 3
    out.push_back(FromRows({{1, 0, 2, 0}, {0, 3, 0, 1}, {0.5f, 0, -1, 0}, {0.25f, 0, -1, 2}}));  // 1
    out.push_back(FromRows({{2, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}}));    // 1, bottom row 0 0 1 0
    return out;
}

// Computes l times r with every term, in double and without looking at the class word, so
// shortcuts taken for a class are measured against the complete sum. The output uses the same
// column-major order as the matrix.
void ReferenceProduct(const CkvMatrix& l, const CkvMatrix& r, double out[16])
{
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k) s += static_cast<double>(l.m[k * 4 + row]) * r.m[c * 4 + k];
            out[c * 4 + row] = s;
        }
}

void ExpectNear(const CkvMatrix& m, const double want[16], double tol, const char* what)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], want[i], tol) << what << " element " << i;
}

TEST(KvMatrixClassify, ClassOfEachForm)
{
    // One entry for each element of ClassSamples, in the same order.
    const uint32_t expected[] = {63, 19, 15, 7, 3, 1, 1};
    const std::vector<CkvMatrix> samples = ClassSamples();
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(samples[i].classification, expected[i]) << i;

    // Within 1.5e-5 of 0 or 1 counts as 0 or 1.
    const CkvMatrix nearIdentity =
        FromRows({{1, 0, 0, 0}, {0, 1.00001f, 0, 0}, {0, 0, 1, 1e-6f}, {1e-5f, 0, 0, 1}});
    EXPECT_EQ(nearIdentity.classification, 63u);
    const CkvMatrix offByMore = FromRows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 2e-5f}, {0, 0, 0, 1}});
    EXPECT_EQ(offByMore.classification, 19u);

    CkvMatrix s;
    // 1.00001 is within the tolerance, so makeScale stores exactly 1.0 as well as giving the
    // identity class. Otherwise products that skip an identity would disagree with the elements.
    s.makeScale(1.00001f, 1, 1);
    EXPECT_EQ(s.classification, 63u);
    EXPECT_EQ(s.m[0], 1.0f);
    s.makeScale(2, 1, 1);
    EXPECT_EQ(s.classification, 15u);
    EXPECT_EQ(s.m[0], 2.0f);

    CkvMatrix t;
    t.makeTranslation({0, 0, 1e-6f});
    EXPECT_EQ(t.classification, 63u);
    t.makeTranslation({0, 4, 0});
    EXPECT_EQ(t.classification, 19u);
    EXPECT_EQ(t.m[13], 4.0f);
}

TEST(KvMatrixProducts, EveryPairOfFormsMatchesTheFullProduct)
{
    const std::vector<CkvMatrix> samples = ClassSamples();
    for (size_t i = 0; i < samples.size(); ++i) {
        for (size_t j = 0; j < samples.size(); ++j) {
            const CkvMatrix& a = samples[i];
            const CkvMatrix& b = samples[j];
            const uint32_t ca = a.classification, cb = b.classification;
            // An identity, marked by bit 32, passes on the other operand's class. Any other pair
            // keeps only the properties both share: 15 AND 19 is 3, as a scale times a translation
            // is merely affine.
            const uint32_t wantClass = (cb & 32) ? ca : (ca & 32) ? cb : (ca & cb);
            double want[16];

            CkvMatrix pre = a;
            // preMultiply puts its argument on the left, giving b a, while postMultiply gives a b.
            // The reference products take their operands in that order.
            pre.preMultiply(b);
            ReferenceProduct(b, a, want);
            ExpectNear(pre, want, 1e-4, "pre");
            EXPECT_EQ(pre.classification, wantClass) << i << " pre " << j;

            CkvMatrix post = a;
            post.postMultiply(b);
            ReferenceProduct(a, b, want);
            ExpectNear(post, want, 1e-4, "post");
            EXPECT_EQ(post.classification, wantClass) << i << " post " << j;

            // The class word stays a sound description of the result.
            CkvMatrix reclassified = post;
            reclassified.classify();
            // Every stored bit must turn up again when the class is worked out afresh, but extra
            // bits are allowed. Stored 3 with recomputed 7 passes; stored 7 with recomputed 3
            // fails, since later shortcuts would then drop real elements.
            EXPECT_EQ(reclassified.classification & post.classification, post.classification)
                << i << " post " << j;
        }
    }
}

TEST(KvMatrixProducts, GivenCases)
{
    CkvMatrix scale;
    scale.makeScale(2, 3, 4);
    CkvMatrix translation;
    translation.makeTranslation({1, 2, 3});
    CkvMatrix m = scale;
    // The translation is applied after the scale, so it stays 1, 2, 3 in elements 12 to 14.
    m.preMultiply(translation);
    EXPECT_EQ(m.classification, 3u);  // 15 AND 19
    const float want[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m.m[i], want[i]) << i;

    const std::vector<CkvMatrix> samples = ClassSamples();
    for (const CkvMatrix& b : samples) {
        CkvMatrix id;
        id.postMultiply(b);
        EXPECT_TRUE(id.equals(b));
    }
}

TEST(KvMatrixScaleTranslate, PreScaleAndPreTranslate)
{
    CkvMatrix m;
    m.preScale(2, 3, 4);
    EXPECT_EQ(m.classification, 15u);
    EXPECT_EQ(m.m[5], 3.0f);

    m.makeTranslation({1, 2, 3});
    // Scaling on the left also scales the translation already there: 1, 2, 3 becomes 2, 6, 12.
    m.preScale(2, 3, 4);
    EXPECT_EQ(m.classification, 3u);
    EXPECT_EQ(m.m[12], 2.0f);
    EXPECT_EQ(m.m[13], 6.0f);
    EXPECT_EQ(m.m[14], 12.0f);
    EXPECT_EQ(m.m[0], 2.0f);

    CkvMatrix unchanged = ClassSamples()[4];
    const CkvMatrix before = unchanged;
    // A factor within the tolerance of 1, or an offset within it of 0, must leave the matrix
    // exactly as it was.
    unchanged.preScale(1.000001f, 1, 1);
    unchanged.preTranslate(0, 1e-6f, 0);
    EXPECT_TRUE(unchanged.equals(before));

    CkvMatrix t;
    t.preTranslate(1, 2, 3);
    EXPECT_EQ(t.classification, 19u);
    t.preTranslate({1, 1, 1});
    EXPECT_EQ(t.classification, 19u);
    EXPECT_EQ(t.m[14], 4.0f);
    CkvMatrix r = ClassSamples()[3];
    r.preTranslate(5, 0, 0);
    EXPECT_EQ(r.classification, 3u);  // 7 AND 19
    EXPECT_EQ(r.m[12], 5.0f);

    CkvMatrix u = ClassSamples()[4];
    // The factor reaches the translation too: element 12 goes from 4 to 8.
    u.preScaleUniform(2);
    EXPECT_EQ(u.m[4], 4.0f);
    EXPECT_EQ(u.m[12], 8.0f);
}

TEST(KvMatrixInvert, SingularAndScaledInputs)
{
    CkvMatrix zero;
    for (float& e : zero.m) e = 0;
    zero.m[15] = 1;  // only the first twelve decide the prescale
    // The loop leaves the identity class of a new matrix in place, and with it invert could take a
    // shortcut. Class 1 makes no claim about the elements.
    zero.classification = 1;
    const CkvMatrix zeroBefore = zero;
    EXPECT_EQ(zero.invert(), 0);
    EXPECT_TRUE(zero.equals(zeroBefore));

    // Row 1 is twice row 0, so there is no inverse although no row is zero. Failure must return 0
    // and leave the input unchanged.
    const CkvMatrix rankTwo = FromRows({{1, 2, 3, 0}, {2, 4, 6, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}});
    CkvMatrix singular = rankTwo;
    EXPECT_EQ(singular.invert(), 0);
    EXPECT_TRUE(singular.equals(rankTwo));

    // The determinant is only 1e-9, yet the matrix is perfectly invertible. A fixed threshold on
    // unscaled values would wrongly call it singular.
    CkvMatrix tiny = FromRows({{1e-3f, 0, 0, 0}, {0, 1e-3f, 0, 0}, {0, 0, 1e-3f, 0}, {0, 0, 0, 1}});
    EXPECT_EQ(tiny.invert(), 1);
    EXPECT_EQ(tiny.classification, 15u);
    for (int i = 0; i < 16; ++i) {
        // Multiples of 5 are the diagonal: 0, 5 and 10 hold 1 / 0.001 = 1000, and 15 stays 1.
        const double want = (i % 5 == 0) ? (i == 15 ? 1.0 : 1000.0) : 0.0;
        EXPECT_NEAR(tiny.m[i], want, 1e-3) << i;
    }

    CkvMatrix id;
    EXPECT_EQ(id.invert(), 1);
    EXPECT_EQ(id.classification, 63u);
}

TEST(KvMatrixInvert, InverseTimesMatrixIsIdentity)
{
    std::vector<CkvMatrix> samples = ClassSamples();
    samples.erase(samples.begin() + 6);  // its bottom row makes it singular
    samples.push_back(FromRows({{0, 0, 5, 1}, {0, 2, 0, 0}, {3, 0, 0, 0}, {0, 1, 0, 4}}));  // needs pivoting
    for (const CkvMatrix& a : samples) {
        CkvMatrix inv = a;
        ASSERT_EQ(inv.invert(), 1);
        // The inverse keeps the class of its input: a translation inverts to a translation, a
        // scale to a scale.
        EXPECT_EQ(inv.classification, a.classification);
        inv.classification = 1;  // callers reclassify; force the full product
        CkvMatrix product = a;
        // The class is lowered on this side too, so no shortcut can hide a wrong element of the
        // inverse.
        product.classification = 1;
        product.postMultiply(inv);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(product.m[i], (i % 5 == 0) ? 1.0 : 0.0, 1e-5) << i;
    }
}

TEST(KvMatrixInvert, InverseTranspose)
{
    CkvMatrix rotation = ClassSamples()[3];
    // Sample 3 scales z by 2. Setting that to 1 leaves a rotation, whose inverse is its transpose,
    // so the inverse transpose must give the same matrix back.
    rotation.m[10] = 1;  // a pure rotation
    rotation.classify();
    const CkvMatrix before = rotation;
    EXPECT_EQ(rotation.inverseTranspose(), 1);
    EXPECT_TRUE(rotation.equals(before));

    CkvMatrix shear = FromRows({{1, 2, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    EXPECT_EQ(shear.classification, 7u);
    EXPECT_EQ(shear.inverseTranspose(), 1);
    // inverse [[1, -2], [0, 1]], transposed
    EXPECT_NEAR(shear.m[1], -2.0, 1e-6);
    EXPECT_NEAR(shear.m[4], 0.0, 1e-6);

    CkvMatrix scale;
    scale.makeScale(2, 4, 8);
    EXPECT_EQ(scale.inverseTranspose(), 1);
    // The scales are powers of two, so their reciprocals are exact and can be compared without a
    // tolerance.
    EXPECT_EQ(scale.m[0], 0.5f);
    EXPECT_EQ(scale.m[5], 0.25f);
    EXPECT_EQ(scale.m[10], 0.125f);

    CkvMatrix zero;
    zero.makeScale(0, 1, 1);
    EXPECT_EQ(zero.inverseTranspose(), 0);
}

TEST(KvMatrixApply, PointsVectorsAndProjection)
{
    CkvMatrix general = ClassSamples()[5];
    CkvVector3D p;
    // Class 1 through transformPoint: upper 3x3 and translation, bottom row ignored.
    general.transformPoint({1, 2, 3}, p);
    EXPECT_EQ(p.x, 7.0f);
    EXPECT_EQ(p.y, 7.0f);
    EXPECT_EQ(p.z, -2.5f);

    float w4[4];
    general.transformPointW({1, 2, 3}, w4);
    // The three terms are the bottom row 0.25, 0, -1, 2 applied to (1, 2, 3, 1), giving -0.75.
    EXPECT_EQ(w4[3], 0.25f - 3.0f + 2.0f);
    // With w = 0 the translation drops out: y is 3 * 2 = 6 here, against 7 for the point above.
    general.transform4(1, 2, 3, 0, w4);
    EXPECT_EQ(w4[1], 6.0f);

    const std::vector<CkvMatrix> samples = ClassSamples();
    // Only the first five samples are affine; the last two have bottom rows that these formulas
    // leave out.
    for (size_t i = 0; i < 5; ++i) {
        const CkvMatrix& a = samples[i];
        a.transformPoint({1, -2, 3}, p);
        EXPECT_NEAR(p.x, ((a.m[0] * 1 - a.m[4] * 2) + a.m[8] * 3) + a.m[12], 1e-6) << i;
        EXPECT_NEAR(p.z, ((a.m[2] * 1 - a.m[6] * 2) + a.m[10] * 3) + a.m[14], 1e-6) << i;
        a.transformVector({1, -2, 3}, p);
        EXPECT_NEAR(p.y, (a.m[1] * 1 - a.m[5] * 2) + a.m[9] * 3, 1e-6) << i;
    }

    // w' = 2: divided; w' = 1 or 0: not.
    CkvMatrix proj = FromRows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}});
    proj.transformProjected({4, 6, 2}, 1, p);
    EXPECT_EQ(p.x, 2.0f);
    EXPECT_EQ(p.y, 3.0f);
    EXPECT_EQ(p.z, 1.0f);
    // Within the tolerance of 1 the division is skipped, so x remains exactly 4.
    proj.transformProjected({4, 6, 1.000001f}, 1, p);
    EXPECT_EQ(p.x, 4.0f);
    proj.transformProjected({4, 6, 0}, 1, p);
    EXPECT_EQ(p.x, 4.0f);
    EXPECT_EQ(p.z, 0.0f);

    // The values fit the largest sum of absolute entries over the rows of the upper 3x3. Sample 1
    // gives 1 although its translation reaches 5, and sample 4 gives 1 + 3 = 4 from its second
    // row.
    EXPECT_EQ(samples[0].rowSumNorm(), 1.0f);
    EXPECT_EQ(samples[1].rowSumNorm(), 1.0f);
    EXPECT_EQ(samples[2].rowSumNorm(), 3.0f);
    EXPECT_EQ(samples[4].rowSumNorm(), 4.0f);
}

TEST(KvMatrixMisc, TransposeAddEquals)
{
    CkvMatrix a = ClassSamples()[5];
    CkvMatrix t = a;
    t.transpose();
    EXPECT_EQ(t.classification, a.classification);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(t.m[c * 4 + r], a.m[r * 4 + c]);
    t.transpose();
    EXPECT_TRUE(t.equals(a));

    CkvMatrix id;
    id.m[12] = 5;  // identity classes are left alone even when the elements disagree
    id.transpose();
    // A real transpose would have moved the 5 from element 12 to element 3.
    EXPECT_EQ(id.m[3], 0.0f);

    CkvMatrix sum = ClassSamples()[1];
    sum.add(ClassSamples()[2]);
    EXPECT_EQ(sum.classification, 19u & 15u);
    EXPECT_EQ(sum.m[0], 3.0f);
    EXPECT_EQ(sum.m[12], 3.0f);
    sum.subtract(ClassSamples()[2]);
    EXPECT_EQ(sum.m[0], 1.0f);

    CkvMatrix negZero;
    // -0.0 equals 0.0 as a number, so equals must tell them apart by something stricter than a
    // float comparison.
    negZero.m[4] = -0.0f;
    EXPECT_FALSE(negZero.equals(CkvMatrix()));
}

}  // namespace

namespace {

// The built matrix maps a position p (taken as p / 65536) to 2^exponent (M p).
void ExpectFixedMatches(const CkvFixedMatrix& f, const CkvMatrix& m, const int16_t p[3],
                        const int32_t* got, bool withW)
{
    // A coordinate of 1000 counts as 1000 / 65536, about 0.0153, and the result is scaled by
    // 2^exponent. The translation starts the sum because it is not multiplied by p.
    const double scale = std::ldexp(1.0, f.exponent);
    for (int r = 0; r < (withW ? 4 : 3); ++r) {
        double want = m.m[12 + r];
        for (int c = 0; c < 3; ++c) want += m.m[c * 4 + r] * (p[c] / 65536.0);
        want *= scale;
        const int32_t value = r == 3 ? got[3] : got[r];
        EXPECT_NEAR(value, want, std::fabs(want) * 1e-5 + 2.0) << "row " << r;
    }
}

TEST(KvFixedMatrix, BuildAndTransformShortsAndBytes)
{
    CkvMatrix m;
    m.makeRotation(0.7f, {0, 0, 1});
    m.preScale(2, 2, 2);
    m.preTranslate(0.5f, -0.25f, 0.125f);
    CkvFixedMatrix f;
    // No coordinate used with this build exceeds the 32767 passed here in magnitude. The
    // transforms depend on build having filled f, hence the ASSERT.
    ASSERT_EQ(CkvFixedMatrix::build(f, m, 32767, true, true), 1);
    EXPECT_EQ(f.affine, 1);
    EXPECT_GE(f.exponent, 1);
    EXPECT_LE(f.shift, 16);

    const int16_t shorts[2][3] = {{1000, -32000, 77}, {-5, 12345, 32767}};
    // transformShorts3 writes four values per point, x, y, z and w, so the second point starts at
    // out + 4. The single-point version writes three and must agree exactly.
    int32_t out[8];
    f.transformShorts3(&shorts[0][0], 2, out);
    ExpectFixedMatches(f, m, shorts[0], out, true);
    ExpectFixedMatches(f, m, shorts[1], out + 4, true);
    int32_t one[3];
    f.transformShort3(shorts[1], one);
    EXPECT_EQ(one[0], out[4]);
    EXPECT_EQ(one[2], out[6]);

    const int8_t bytes[3] = {-128, 5, 127};
    // Bytes count as the same integers as shorts, with no rescaling, so the check can use the
    // widened copy.
    const int16_t asShorts[3] = {-128, 5, 127};
    f.transformByte3(bytes, one);
    ExpectFixedMatches(f, m, asShorts, one, false);
    int32_t rotated[3];
    f.rotateByte3(bytes, rotated);
    // Rotation leaves out only the translation. Exact equality requires m[12] to be added after
    // the products have been shifted down, not before.
    EXPECT_EQ(rotated[0], one[0] - f.m[12]);
    int32_t xyw[3];
    // The byte pair is taken with z = 0 and the output is x, y, w. It is spread into x, y, z, w
    // order below to line up with the full transform.
    f.transformByte2(bytes, xyw);
    const int16_t flat[3] = {-128, 5, 0};
    const int32_t xyzw[4] = {xyw[0], xyw[1], 0, xyw[2]};
    int32_t full[4];
    f.transformShorts3(flat, 1, full);
    EXPECT_EQ(xyzw[0], full[0]);
    EXPECT_EQ(xyzw[1], full[1]);
    EXPECT_EQ(xyzw[3], full[3]);

    // A projective matrix carries its bottom row into w.
    CkvMatrix p = FromRows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, -1, 2}});
    ASSERT_EQ(CkvFixedMatrix::build(f, p, 100, false, false), 1);
    EXPECT_EQ(f.affine, 0);
    const int16_t q[3] = {10, 20, 30};
    f.transformShorts3(q, 1, out);
    ExpectFixedMatches(f, p, q, out, true);
}

TEST(KvFixedMatrix, CheckRejectsBoxesOutsideTheClipVolume)
{
    CkvMatrix far;
    far.makeTranslation({50, 0, 0});
    CkvFixedMatrix f;
    // A marker value that shows whether build wrote to f. The calls must run in this order: the
    // strict one has to leave the marker in place, the next one replaces it.
    f.m[0] = 12345;
    EXPECT_EQ(CkvFixedMatrix::build(f, far, 100, true, true), 0);
    EXPECT_EQ(f.m[0], 12345);  // strict: nothing built
    // The fourth argument turns the check on, and the fifth decides whether a failed check also
    // withholds the matrix. Either way a rejected box returns 0.
    EXPECT_EQ(CkvFixedMatrix::build(f, far, 100, true, false), 0);
    EXPECT_NE(f.m[0], 12345);  // built all the same
    // Without the check, the same distant box builds and returns 1.
    EXPECT_EQ(CkvFixedMatrix::build(f, far, 100, false, true), 1);

    CkvMatrix near;
    near.makeTranslation({0.5f, 0, 0});
    // The box reaches only about 100 / 65536 = 0.0015 around 0.5, well inside the volume.
    EXPECT_EQ(CkvFixedMatrix::build(f, near, 100, true, true), 1);
}

}  // namespace

namespace {

// Worked through by hand in single precision, in the evaluation order the
// engine fixes; every target must give exactly these bits.
TEST(KvMatrixBits, InversionAndQuaternionMatrix)
{
    CkvMatrix m;
    // Listed by columns, so 5, -2, 7 is the translation. The upper 3x3 has determinant 24.5, and
    // the first entry of the inverse is 12 / 24.5, about 0.4898.
    const float elements[16] = {2, 0.5f, 0, 0, 0, 3, 1, 0, 1, 0, 4, 0, 5, -2, 7, 1};
    for (int i = 0; i < 16; ++i) m.m[i] = elements[i];
    m.classify();
    ASSERT_EQ(m.invert(), 1);
    const uint32_t inverse[16] = {
        0x3efac687u, 0xbda72f02u, 0x3ca72f07u, 0u, 0x3d272f04u, 0x3ea72f06u, 0xbda72f07u, 0u,
        0xbdfac686u, 0x3ca72f04u, 0x3e7ac689u, 0u, 0xbfc14e5eu, 0x3f6b1a1fu, 0xbffd6345u, 0x3f800000u,
    };
    for (int i = 0; i < 16; ++i) EXPECT_EQ(kvFloatBits(m.m[i]), inverse[i]) << i;

    CkvMatrix tiny;
    tiny.makeScale(1e-3f, 1e-3f, 1e-3f);
    ASSERT_EQ(tiny.invert(), 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(kvFloatBits(tiny.m[i]), i == 15 ? 0x3f800000u : (i % 5 == 0 ? 0x4479ffffu : 0u)) << i;

    CkvMatrix r;
    // The squared length of this quaternion is 0.99, not 1. The plain unit formula would give 1 -
    // 2 (0.25 + 0.09) = 0.32 for element 0, but about 0.3132 is expected, so toMatrix must allow
    // for the length.
    CkvQuaternion::toMatrix({0.1f, -0.5f, 0.3f, 0.8f}, r);
    const uint32_t rotation[16] = {
        0x3ea05bc0u, 0x3ec4816fu, 0x3f5e5c92u, 0u, 0xbf15f6fdu, 0x3f4c49bau, 0xbe10cb29u, 0u,
        0xbf3f559cu, 0xbeede00eu, 0x3ef318fcu, 0u, 0u, 0u, 0u, 0x3f800000u,
    };
    for (int i = 0; i < 16; ++i) EXPECT_EQ(kvFloatBits(r.m[i]), rotation[i]) << i;
    EXPECT_EQ(r.classification, 7u);
}

}  // namespace
