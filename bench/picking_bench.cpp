// Picking through a world of 20,000 triangles (ten bumpy grid meshes of 2,000
// triangles each, one behind the other) with a slanted ray, through the engine's
// group pick, against a plain loop doing the same arithmetic on the same data:
// per mesh the ray brought into raw position units, then per strip triangle the
// rejection against the box the ray spans up to the best hit so far and the
// triangle test. Before timing, both are checked to find the same distance.
// Every benchmark is repeated; the report ends with the ratios of the minimum
// and of the median times.
#include "engine3d/appearance/CkvAppearance.h"
#include "engine3d/appearance/CkvCompositingMode.h"
#include "engine3d/geometry/CkvMesh.h"
#include "engine3d/runtime/CkvRuntime.h"
#include "engine3d/runtime/CkvSystem.h"
#include "engine3d/scene/CkvGroup.h"
#include "engine3d/scene/CkvRayIntersection.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMeshes = 10;
constexpr int kColumns = 100;  // quads per row
constexpr int kRows = 10;      // strips per mesh: 2 x 100 x 10 = 2,000 triangles
// One grid step of 4 raw units is 1 world unit, so a mesh spans -50 to 50 in x and -5 to 5 in y,
// with bumps of up to 0.5 either way in z.
constexpr float kScale = 0.25f;

// Build fills the engine's buffers from the same positions and indices that PlainPick reads
// directly, so both sides test identical triangles.
struct Scene {
    CkvWorld* world = nullptr;
    SkvHandle* worldHandle = nullptr;
    CkvMesh* meshes[kMeshes] = {};
    float depth[kMeshes] = {};
    std::vector<int16_t> positions;  // shared by every mesh
    std::vector<uint16_t> indices;   // strip after strip
};

Scene g_scene;
// Not constants, so that neither side gets the ray folded into its code.
float kOrigin[3] = {-12.0f, 0.3f, 2.0f};
// Not normalised: distances count multiples of this vector. The first mesh lies around z = -2, so
// the ray meets it near t = 4 / 1.3, about 3.1.
float kDirection[3] = {1.0f, 0.07f, -1.3f};

int32_t vertexIndex(int i, int j) { return j * (kColumns + 1) + i; }

void Build(Scene& s) {
    for (int j = 0; j <= kRows; ++j)
        for (int i = 0; i <= kColumns; ++i) {
            s.positions.push_back(static_cast<int16_t>(i * 4 - kColumns * 2));
            s.positions.push_back(static_cast<int16_t>(j * 4 - kRows * 2));
            s.positions.push_back(static_cast<int16_t>((i * 7 + j * 3) % 5 - 2));
        }
    // Each strip alternates between row j + 1 and row j; strip 0 starts 101, 0, 102, 1. Its 202
    // indices give 200 triangles.
    for (int j = 0; j < kRows; ++j)
        for (int i = 0; i <= kColumns; ++i) {
            s.indices.push_back(static_cast<uint16_t>(vertexIndex(i, j + 1)));
            s.indices.push_back(static_cast<uint16_t>(vertexIndex(i, j)));
        }
    kvTrap([&] {
        const int32_t vertices = (kColumns + 1) * (kRows + 1);
        CkvVertexArray* positions = new CkvVertexArray();
        // The references taken here on the shared objects are given back only after every mesh is
        // built and the world is wrapped.
        positions->addRef();
        positions->setup(vertices, 3, 2);
        positions->set16(0, vertices, vertices * 3, s.positions.data());
        CkvVertexBuffer* vb = new CkvVertexBuffer();
        vb->addRef();
        vb->setPositions(positions, kScale, 0, nullptr);
        std::vector<int32_t> indices(s.indices.begin(), s.indices.end());
        std::vector<int32_t> lengths(kRows, 2 * (kColumns + 1));
        CkvTriangleStripArray* strips = new CkvTriangleStripArray();
        strips->addRef();
        strips->initializeExplicit(static_cast<int32_t>(indices.size()), indices.data(), kRows, lengths.data());
        CkvIndexBuffer* ib = strips;
        CkvPolygonMode* twoSided = new CkvPolygonMode();
        // PlainPick accepts a determinant of either sign, so the engine must test both faces too
        // for the work and the hits to match.
        twoSided->flags = (twoSided->flags & ~CkvPolygonMode::CULLING_BITS) | 4;  // cull none
        CkvAppearance* appearance = new CkvAppearance();
        appearance->addRef();
        appearance->setPolygonMode(twoSided);
        CkvObject3D* app = appearance;
        s.world = new CkvWorld();
        for (int k = 0; k < kMeshes; ++k) {
            CkvMesh* mesh = new CkvMesh();
            mesh->initialize(vb, 1, &ib, 1, &app);
            // Depths run from -2 to -15.5, nearest first along the ray. PlainPick subtracts the
            // same value to undo the translation.
            s.depth[k] = -2.0f - 1.5f * k;
            mesh->setTranslation({0.0f, 0.0f, s.depth[k]});
            s.world->addChild(mesh);
            s.meshes[k] = mesh;
        }
        kvWrapHandle(s.world, &s.worldHandle);
        appearance->release();
        strips->release();
        vb->release();
        positions->release();
    });
}

inline float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// out must not be the same array as a or b, since its elements are written while the inputs are
// still being read.
inline void Cross(float out[3], const float a[3], const float b[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Bounds the segment from p0 to p0 + t * d, ordering the ends per axis because d may be negative.
// With t at FLT_MAX the box is practically unbounded in the ray's direction, while an axis with d
// = 0 still stays at p0.
void SpanBox(const float p0[3], const float d[3], float t, float lo[3], float hi[3]) {
    for (int a = 0; a < 3; ++a) {
        const float e = p0[a] + t * d[a];
        lo[a] = std::fmin(p0[a], e);
        hi[a] = std::fmax(p0[a], e);
    }
}

// The same work without the engine: the ray per mesh, then every strip triangle.
float PlainPick(const Scene& s) {
    float best = FLT_MAX;
    const float eps = 1.5e-5f;
    for (int k = 0; k < kMeshes; ++k) {
        // The ray's two points into the mesh's coordinates, then into raw units.
        const float inverse = 1.0f / kScale;
        const float q1[3] = {kOrigin[0] + kDirection[0], kOrigin[1] + kDirection[1], kOrigin[2] + kDirection[2]};
        // For mesh 0 this gives (-48, 1.2, 16), and d becomes (4, 0.28, -5.2). Origin and
        // direction are scaled alike, so t means the same in every mesh and best can carry over
        // from one to the next.
        const float p0[3] = {kOrigin[0] * inverse, kOrigin[1] * inverse, (kOrigin[2] + -s.depth[k]) * inverse};
        const float p1[3] = {q1[0] * inverse, q1[1] * inverse, (q1[2] + -s.depth[k]) * inverse};
        const float d[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        float lo[3], hi[3];
        // lo and hi are in this mesh's raw units, so they are rebuilt for each mesh. A hit in mesh
        // 0 ends the box before the deeper meshes, whose triangles then all fail the box test.
        SpanBox(p0, d, best, lo, hi);
        size_t first = 0;
        for (int strip = 0; strip < kRows; ++strip) {
            const int length = 2 * (kColumns + 1);
            int32_t slot[3] = {s.indices[first], 0, s.indices[first + 1]};
            for (int v = 2; v < length; ++v) {
                // Replacing slots 1 and 0 in turn keeps the winding constant: strip entries (0, 1,
                // 2), then (2, 1, 3), then (2, 3, 4). This must happen before any continue, as the
                // next triangle builds on these slots.
                const int into = (v & 1) == 0 ? 1 : 0;
                slot[into] = slot[2];
                slot[2] = s.indices[first + v];
                float p[3][3];
                for (int c = 0; c < 3; ++c)
                    for (int a = 0; a < 3; ++a) p[c][a] = static_cast<float>(s.positions[slot[c] * 3 + a]);
                // A triangle is dropped only when all three corners lie beyond the same side of
                // the box; one that straddles it goes on to the exact test.
                bool outside = false;
                for (int a = 0; a < 3 && !outside; ++a)
                    outside = (p[0][a] < lo[a] && p[1][a] < lo[a] && p[2][a] < lo[a]) ||
                              (p[0][a] > hi[a] && p[1][a] > hi[a] && p[2][a] > hi[a]);
                if (outside) continue;
                const float e1[3] = {p[0][0] - p[2][0], p[0][1] - p[2][1], p[0][2] - p[2][2]};
                const float e2[3] = {p[1][0] - p[2][0], p[1][1] - p[2][1], p[1][2] - p[2][2]};
                float pv[3], qv[3];
                Cross(pv, d, e2);
                const float det = Dot(e1, pv);
                // A determinant near zero means the ray is almost parallel to the triangle's
                // plane, and dividing by it would be unstable.
                if (std::fabs(det) < eps) continue;
                const float tv[3] = {p0[0] - p[2][0], p0[1] - p[2][1], p0[2] - p[2][2]};
                const float u = Dot(tv, pv);
                // u and w are still multiplied by det, so they are compared with det itself, with
                // the signs flipped when it is negative. This leaves the division to triangles
                // that pass.
                if (det > 0.0f ? (u < 0.0f || u > det) : (u > 0.0f || u < det)) continue;
                Cross(qv, tv, e1);
                const float w = Dot(d, qv);
                // The slightly widened limit keeps rounding from losing a hit on the edge where u
                // + w equals det.
                const float limit = det * 1.000015f;
                if (det > 0.0f ? (w < 0.0f || u + w > limit) : (w > 0.0f || u + w < limit)) continue;
                const float t = Dot(e2, qv) / det;
                // Written as negations so that a NaN is skipped as well. On a tie the earlier
                // triangle stays.
                if (!(t >= 0.0f) || !(t < best)) continue;
                best = t;
                // Shrinking the box at once lets the remaining triangles of this mesh be rejected
                // against the nearer hit.
                SpanBox(p0, d, best, lo, hi);
            }
            first += static_cast<size_t>(length);
        }
    }
    // Still FLT_MAX when nothing was hit.
    return best;
}

// Passes no intersection object, so the timed call reports only whether something was hit; Agree
// passes one to read the distance.
void EnginePick(const Scene& s, bool* hit) {
    uint8_t out = 0;
    group_pickNode(s.worldHandle, -1, kOrigin, kDirection, nullptr, &out);
    *hit = out != 0;
}

bool Agree(const Scene& s) {
    SkvHandle* ri = nullptr;
    if (velmor_createObject(21, &ri) != 0) return false;
    uint8_t out = 0;
    const uint32_t r = group_pickNode(s.worldHandle, -1, kOrigin, kDirection, ri, &out);
    // A negative start value cannot equal PlainPick's result, which is never below zero, so a
    // distance that was not written fails the check.
    float engine = -1.0f;
    rayintersection_getDistance(ri, &engine);
    velmorhandle_Release(ri);
    const float plain = PlainPick(s);
    std::printf("engine distance %.6f, plain loop %.6f\n", engine, plain);
    // The floats are compared exactly, so a change to the order of operations in PlainPick can
    // break the agreement.
    return r == 0 && out == 1 && engine == plain;
}

void BM_Engine(benchmark::State& state) {
    bool hit = false;
    for (auto _ : state) {
        EnginePick(g_scene, &hit);
        benchmark::DoNotOptimize(hit);
    }
}

void BM_Plain(benchmark::State& state) {
    for (auto _ : state) {
        float best = PlainPick(g_scene);
        benchmark::DoNotOptimize(best);
    }
}

BENCHMARK(BM_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plain)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    DefaultRepetitions(argc, argv, args, "--benchmark_repetitions=9");
    benchmark::Initialize(&argc, argv);
    SkvSystem* system = nullptr;
    if (vlmNew(&system) != 0 || velmor_initialize(system, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "picking_bench: the engine did not start\n");
        return 1;
    }
    Build(g_scene);
    // The handle is tested first because Agree picks through it.
    if (!g_scene.worldHandle || !Agree(g_scene)) {
        std::fprintf(stderr, "picking_bench: the engine and the plain loop disagree\n");
        return 1;
    }
    std::printf("world: %d meshes of %d triangles\n", kMeshes, 2 * kColumns * kRows);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The two names must match the registered benchmark functions.
    reporter.PrintRatio("picking engine/plain loop, 20000 triangles", "BM_Engine", "BM_Plain", 1.5);
    benchmark::Shutdown();
    // The world's handle is released while the system still exists.
    velmorhandle_Release(g_scene.worldHandle);
    velmor_release(system);
    return 0;
}
