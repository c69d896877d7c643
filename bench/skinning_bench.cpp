// Skinning a mesh of 4,000 vertices (and one of 400) on 24 bones through the
// engine's skinned mesh, against a plain loop doing the same arithmetic on the
// same data: per bone the current matrix (bone-to-mesh now times the rest
// inverse), per palette entry the weighted blend of its two bones and the 16.16
// conversion, then nine integer multiplications per vertex. Each iteration turns
// every bone, so every vertex is skinned again. Before timing, both are checked
// to give the same skinned positions. Every benchmark is repeated; the report
// ends with the ratios of the minimum and of the median times.
#include "engine3d/geometry/CkvSkinnedMesh.h"
#include "engine3d/math/CkvMath.h"
#include "engine3d/runtime/CkvRuntime.h"
#include "engine3d/runtime/CkvSystem.h"
#include "engine3d/scene/CkvGroup.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kBones = 24;

struct Rig {
    CkvSkinnedMesh* mesh = nullptr;
    CkvGroup* skeleton = nullptr;
    CkvGroup* bones[kBones] = {};
    CkvVertexArray* positions = nullptr;
    int32_t vertices = 0;
    // For the plain loop: per palette entry its two bones and weights, per vertex its entry.
    struct Entry {
        int bone0, bone1;
        float w0, w1;
        int32_t fixed[12];
    };
    std::vector<Entry> entries;
    std::vector<uint16_t> entryOf;
    CkvMatrix atRestInverse[kBones];
    std::vector<int16_t> out;
    std::vector<CkvMatrix> matrices;
    float magnitude = 0.0f;
    float fixedScale = 0.0f;
};

Rig g_rigs[2];

// Bone i covers its share of the vertices with weight 2 and the first eighth of
// the next share with weight 1, so a third of the vertices follow two bones.
void Build(Rig& r, int32_t vertices) {
    r.vertices = vertices;
    kvTrap([&] {
        std::vector<int16_t> values;
        for (int32_t v = 0; v < vertices; ++v) {
            values.push_back(static_cast<int16_t>((v * 37) % 2001 - 1000));
            values.push_back(static_cast<int16_t>((v * 91) % 1601 - 800));
            values.push_back(static_cast<int16_t>((v * 53) % 1201 - 600));
        }
        r.positions = new CkvVertexArray();
        r.positions->addRef();
        r.positions->setup(vertices, 3, 2);
        r.positions->set16(0, vertices, vertices * 3, values.data());
        CkvVertexBuffer* vb = new CkvVertexBuffer();
        vb->addRef();
        vb->setPositions(r.positions, 0.01f, 0, nullptr);
        CkvTriangleStripArray* strips = new CkvTriangleStripArray();
        strips->addRef();
        strips->initializeImplicit(0, 1, &vertices);
        CkvIndexBuffer* ib = strips;
        r.mesh = new CkvSkinnedMesh();
        r.mesh->addRef();
        r.mesh->initialize(vb, 1, &ib, 0, nullptr);
        vb->release();
        strips->release();
        r.skeleton = new CkvGroup();
        r.skeleton->addRef();
        for (int i = 0; i < kBones; ++i) {
            r.bones[i] = new CkvGroup();
            r.skeleton->addChild(r.bones[i]);
            r.bones[i]->setTranslation({static_cast<float>(i), 0.5f * static_cast<float>(i % 3), 0.0f});
        }
        r.mesh->setSkeleton(r.skeleton);
        const int32_t share = vertices / kBones;
        for (int i = 0; i < kBones; ++i) {
            r.mesh->addTransform(r.bones[i], 2, i * share, share);
            if (i + 1 < kBones) r.mesh->addTransform(r.bones[i + 1], 1, i * share, share / 8);
        }
        // The plain loop's copy of the palette.
        r.mesh->getRenderVertexBuffer(false);
        for (int32_t e = 0; e < r.mesh->paletteSize(); ++e) {
            const CkvSkinnedMesh::SkvPaletteEntry& p = r.mesh->paletteEntry(e);
            Rig::Entry entry = {-1, -1, 0.0f, 0.0f, {}};
            for (int s = 0; s < 2; ++s) {
                if (p.boneData[s] == CkvSkinnedMesh::kNoBone) continue;
                // Transforms were added in the order bone i (weight 2), bone i + 1 (weight 1).
                const int d = p.boneData[s];
                const int bone = d % 2 == 0 ? d / 2 : d / 2 + 1;
                const float w = static_cast<float>(d % 2 == 0 ? 2 : 1) * p.normalizer;
                (s == 0 ? entry.bone0 : entry.bone1) = bone;
                (s == 0 ? entry.w0 : entry.w1) = w;
            }
            r.entries.push_back(entry);
        }
        for (int32_t v = 0; v < vertices; ++v) r.entryOf.push_back(static_cast<uint16_t>(r.mesh->paletteEntryOf(v)));
        for (int i = 0; i < kBones; ++i) {
            r.atRestInverse[i] = r.bones[i]->composite();
            r.atRestInverse[i].invert();
            r.atRestInverse[i].classify();
        }
        r.out.assign(static_cast<size_t>(vertices) * 3, 0);
        r.matrices.resize(r.entries.size());
        r.magnitude = static_cast<float>(r.positions->updateBounds());
    });
}

// Alternates between two poses of equal reach, so the fixed-point scale settles.
void Pose(Rig& r, int64_t k) {
    const float angle = (k & 1) ? 10.0f : -10.0f;
    kvTrap([&] {
        for (int i = 0; i < kBones; ++i)
            r.bones[i]->setOrientation(kvRotationFromAngleAxis(angle + static_cast<float>(i), 0.0f, 0.0f, 1.0f));
    });
}

const int16_t* SkinThroughEngine(Rig& r) {
    const int16_t* result = nullptr;
    kvTrap([&] {
        r.mesh->updateSkinningFlags();
        result = r.mesh->getRenderVertexBuffer(false)->positions()->data16();
    });
    return result;
}

// The same arithmetic written out: with a flat skeleton, bone-to-mesh now is the
// bone's own transform.
void SkinByHand(Rig& r) {
    CkvMatrix current[kBones];
    for (int i = 0; i < kBones; ++i) {
        current[i] = r.bones[i]->composite();
        current[i].postMultiply(r.atRestInverse[i]);
        r.bones[i]->clearChanged();
    }
    CkvMatrix root;
    root.makeScale(0.01f, 0.01f, 0.01f);
    std::vector<CkvMatrix>& matrices = r.matrices;
    float maxExtent = 0.0f;
    for (size_t i = 0; i < r.entries.size(); ++i) {
        Rig::Entry& e = r.entries[i];
        CkvMatrix m;
        if (e.bone0 < 0) {
            m.setIdentity();
        } else if (e.bone1 < 0) {
            m = current[e.bone0];
        } else {
            m = current[e.bone0];
            m.preScaleUniform(e.w0);
            CkvMatrix second = current[e.bone1];
            second.preScaleUniform(e.w1);
            m.add(second);
            m.m[3] = m.m[7] = m.m[11] = 0.0f;
            m.m[15] = 1.0f;
            m.classify();
        }
        m.postMultiply(root);
        matrices[i] = m;
        // The vertices on no bone did not move: their entry takes no part in the range.
        if (e.bone0 < 0) continue;
        for (int row = 0; row < 3; ++row) {
            const float extent = (std::fabs(m.m[row]) + std::fabs(m.m[4 + row]) + std::fabs(m.m[8 + row])) * r.magnitude +
                                 std::fabs(m.m[12 + row]);
            if (extent > maxExtent) maxExtent = 1.25f * extent;
        }
    }
    if (maxExtent != 0.0f && 32000.0f / maxExtent < r.fixedScale) r.fixedScale = 32000.0f / maxExtent;
    const float scale = r.fixedScale;
    for (size_t i = 0; i < r.entries.size(); ++i) {
        Rig::Entry& e = r.entries[i];
        const CkvMatrix& m = matrices[i];
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 3; ++row)
                e.fixed[c * 3 + row] = kvFloatToInt(m.m[c * 4 + row] * scale * 65536.0f + 0.5f);
    }
    const int16_t* p = r.positions->data16();
    int16_t* o = r.out.data();
    for (int32_t v = 0; v < r.vertices; ++v, p += 3, o += 3) {
        const int32_t* f = r.entries[r.entryOf[v]].fixed;
        for (int row = 0; row < 3; ++row) {
            const uint32_t sum = static_cast<uint32_t>(f[row]) * static_cast<uint32_t>(p[0]) +
                                 static_cast<uint32_t>(f[3 + row]) * static_cast<uint32_t>(p[1]) +
                                 static_cast<uint32_t>(f[6 + row]) * static_cast<uint32_t>(p[2]) +
                                 static_cast<uint32_t>(f[9 + row]);
            o[row] = static_cast<int16_t>(static_cast<int32_t>(sum) >> 16);
        }
    }
}

bool Agree(Rig& r) {
    for (int k = 0; k < 4; ++k) {
        Pose(r, k);
        const int16_t* engine = SkinThroughEngine(r);
        r.fixedScale = r.mesh->fixedScale();
        SkinByHand(r);
        if (!engine) return false;
        for (size_t i = 0; i < r.out.size(); ++i)
            if (engine[i] != r.out[i]) {
                std::fprintf(stderr, "pose %d: value %zu (vertex %zu, entry %d): engine %d, plain loop %d\n", k, i, i / 3,
                             r.entryOf[i / 3], engine[i], r.out[i]);
                return false;
            }
    }
    return true;
}

void BM_Engine(benchmark::State& state) {
    Rig& r = g_rigs[state.range(0)];
    int64_t k = 0;
    for (auto _ : state) {
        Pose(r, k++);
        benchmark::DoNotOptimize(SkinThroughEngine(r));
    }
    state.SetItemsProcessed(state.iterations() * r.vertices);
}

void BM_Plain(benchmark::State& state) {
    Rig& r = g_rigs[state.range(0)];
    int64_t k = 0;
    for (auto _ : state) {
        Pose(r, k++);
        SkinByHand(r);
        benchmark::DoNotOptimize(r.out.data());
    }
    state.SetItemsProcessed(state.iterations() * r.vertices);
}

BENCHMARK(BM_Engine)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plain)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Engine)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plain)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    DefaultRepetitions(argc, argv, args, "--benchmark_repetitions=9");
    benchmark::Initialize(&argc, argv);
    SkvSystem* system = nullptr;
    if (vlmNew(&system) != 0 || velmor_initialize(system, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "skinning_bench: the engine did not start\n");
        return 1;
    }
    Build(g_rigs[0], 400);
    Build(g_rigs[1], 4000);
    for (Rig& r : g_rigs) {
        if (!Agree(r)) {
            std::fprintf(stderr, "skinning_bench: the engine and the plain loop disagree (%d vertices)\n", r.vertices);
            return 1;
        }
    }
    std::printf("meshes: %d and %d vertices, %d bones, %d and %d palette entries\n", g_rigs[0].vertices,
                g_rigs[1].vertices, kBones, g_rigs[0].mesh->paletteSize(), g_rigs[1].mesh->paletteSize());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("skinning engine/plain loop, 400 vertices", "BM_Engine/0", "BM_Plain/0", 1.5);
    reporter.PrintRatio("skinning engine/plain loop, 4000 vertices", "BM_Engine/1", "BM_Plain/1", 1.5);
    benchmark::Shutdown();
    for (Rig& r : g_rigs) {
        kvTrap([&] {
            r.positions->release();
            r.skeleton->release();
            r.mesh->release();
        });
    }
    velmor_release(system);
    return 0;
}
