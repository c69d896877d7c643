/*
 * Folds thousands of results from the maths library into one 64-bit number per test and compares
 * it with a pinned constant. Sequence supplies reproducible inputs and Digest absorbs the bits of
 * the outputs in call order. Both carry their state from step to step, so adding, dropping or
 * reordering a single draw or Add changes the final number. A mismatch says that some bit differs,
 * not which call produced it.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine3d/math/CkvColor.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/math/CkvMatrix.h"
#include "engine3d/math/CkvQuaternion.h"
#include "engine3d/math/CkvVector3D.h"

// Scenes are animated and picked identically on every device only when the maths
// gives the same bits everywhere: these digests over many results are pinned, and
// the 32-bit ARM lane must reproduce them.

namespace {

struct Digest {
    uint64_t h = 1469598103934665603ull;
    // Bytes are taken low first by shifting, so the byte order of the machine does not matter:
    // 0x11223344 goes in as 0x44, 0x33, 0x22, 0x11.
    void Add(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    // Hashing the bits rather than the value tells 0.0 from -0.0.
    void Add(float f) { Add(kvFloatBits(f)); }
    void Add(int32_t v) { Add(static_cast<uint32_t>(v)); }
    void Add(const CkvQuaternion& q) { Add(q.x), Add(q.y), Add(q.z), Add(q.w); }
    void Add(const CkvMatrix& m)
    {
        for (float e : m.m) Add(e);
        Add(m.classification);
    }
};

// A fixed sequence of floats over many magnitudes, both signs.
struct Sequence {
    uint32_t s = 12345;
    uint32_t Next()
    {
        s = s * 1664525u + 1013904223u;
        return s;
    }
    // The top 24 bits less 2^23 convert to float exactly, so the quotient lies in [-1, 1) without
    // rounding. A draw of 0xC0000000 gives 0xC00000 - 0x800000 = 0x400000, which is 0.5, or 50
    // with scale 100.
    float Float(float scale) { return (static_cast<int32_t>(Next() >> 8) - 0x800000) / 8388608.0f * scale; }
};

TEST(KvMathDigest, ScalarFunctions)
{
    Digest d;
    Sequence seq;
    for (int i = 0; i < 20000; ++i) {
        const float f = seq.Float(100.0f);
        d.Add(kvSinF(f));
        d.Add(kvCosF(f));
        d.Add(CkvMath::exp(f));
        d.Add(CkvMath::invSqrt(f < 0 ? -f : f));
        d.Add(kvRoundClampF(f * 1e6f, INT32_MIN, INT32_MAX));
        const int32_t x = static_cast<int32_t>(seq.Next());
        d.Add(CkvMath::sinX(x >> 8));
        d.Add(CkvMath::cosX(x >> 8));
        d.Add(CkvMath::atan2X(x >> 12, static_cast<int32_t>(seq.Next()) >> 12));
        // Setting the low bit keeps zero out of this call and the next, and the shift keeps the
        // argument below 2^31.
        d.Add(CkvMath::invSqrtX(static_cast<uint32_t>(x) >> 1 | 1));
        d.Add(CkvMath::recipX(x | 1));
    }
    EXPECT_EQ(d.h, 0x2b7184e9de23d7f9ull) << std::hex << d.h;
}

TEST(KvMathDigest, RotationsAndMatrices)
{
    Digest d;
    Sequence seq;
    // Every draw in its own statement: the order of evaluation of function
    // arguments differs between compilers.
    auto vec = [&seq](float scale) {
        CkvVector3D v;
        v.x = seq.Float(scale);
        v.y = seq.Float(scale);
        v.z = seq.Float(scale);
        return v;
    };
    for (int i = 0; i < 3000; ++i) {
        CkvQuaternion a, b, out;
        float angle = seq.Float(7.0f);
        CkvQuaternion::fromAxisAngle(a, angle, vec(1));
        angle = seq.Float(7.0f);
        CkvQuaternion::fromAxisAngle(b, angle, vec(1));
        const float t = seq.Float(1.0f);
        CkvQuaternion::slerp(out, a, b, t < 0 ? -t : t);
        d.Add(out);
        CkvQuaternion::squad(out, a, b, a, b, 0.3f);
        d.Add(out);
        CkvQuaternion::logRelative(out, a, b);
        d.Add(out);
        CkvQuaternion::exp(out);
        d.Add(out);

        CkvMatrix m;
        CkvQuaternion::toMatrix(a, m);
        d.Add(m);
        CkvQuaternion::fromMatrix(out, m);
        d.Add(out);
        CkvVector3D axis;
        CkvQuaternion::toAxisAngle(a, axis, angle);
        d.Add(axis.x), d.Add(axis.y), d.Add(axis.z), d.Add(angle);

        const CkvVector3D s = vec(4);
        m.preScale(s.x, s.y, s.z);
        m.preTranslate(vec(50));
        CkvMatrix r;
        angle = seq.Float(3);
        r.makeRotation(angle, vec(1));
        m.postMultiply(r);
        d.Add(m);
        CkvMatrix g = m;
        // Element 3 is in the bottom row, so g becomes projective. Writing it directly leaves the
        // class word as it was, hence classify before the product and the inversion.
        g.m[3] = seq.Float(0.1f);
        g.classify();
        g.preMultiply(m);
        d.Add(g);
        // A failed inversion adds nothing, so targets that disagree on whether g is singular also
        // end with different digests.
        if (g.invert()) d.Add(g);
        CkvVector3D p;
        m.transformPoint(vec(10), p);
        d.Add(p.x), d.Add(p.y), d.Add(p.z);
        d.Add(m.rowSumNorm());

        int32_t v[3];
        for (int32_t& e : v) e = static_cast<int32_t>(seq.Next()) >> 4;
        CkvVector3D::normalizeX(v);
        d.Add(v[0]), d.Add(v[1]), d.Add(v[2]);

        CkvColor c;
        c.fromARGB(seq.Next());
        c.scaleF(seq.Float(3));
        d.Add(c.toARGB());
    }
    EXPECT_EQ(d.h, 0xfa71483ab6f7471bull) << std::hex << d.h;
}

}  // namespace
