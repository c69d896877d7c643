// Loading the demo world from the demo pack through CVelmor::LoadM3GResource, as
// the stand-in does (pack record read, engine's Loader, first root, with a GL
// context current, so that the images upload their textures during the load),
// against zlib's adler32 and uncompress over the same scene file's sections, taken
// from the same record, in the same run. Each benchmark is repeated with the
// repetitions interleaved; the report ends with the ratios of the minimum and of
// the median times.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchRatio.h"
#include "engine3d/host/CVelmor.h"
#include "engine3d/runtime/CkvSystem.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CResource.h"
#include "platform/resource/CResourceManager.h"
#include "support/BareApp.h"
#include "support/GlContext.h"

namespace {

struct SceneInput {
    std::vector<uint8_t> file;
    std::vector<size_t> sectionStarts;  // of the sections after the identifier
    uint32_t largestSection = 0;
};

SceneInput g_world;

// Finds the sections of a scene file; false if it is not one.
bool FindSections(SceneInput& input) {
    const std::vector<uint8_t>& file = input.file;
    if (file.size() < 12) return false;
    for (size_t at = 12; at < file.size();) {
        if (at + 13 > file.size()) return false;
        uint32_t total, uncompressed;
        std::memcpy(&total, &file[at + 1], 4);
        std::memcpy(&uncompressed, &file[at + 5], 4);
        if (total < 13 || at + total > file.size()) return false;
        input.sectionStarts.push_back(at);
        if (uncompressed > input.largestSection) input.largestSection = uncompressed;
        at += total;
    }
    return !input.sectionStarts.empty();
}

// The demo world's resource in the demo pack.
const uint32_t kWorldResource = 3200;

// Copies the bytes of the world's pack record; false if there are none.
bool CopyResource(CResourceManager& manager, SceneInput& input) {
    CResource* resource = nullptr;
    if (!manager.CreateResource(kWorldResource, &resource) || !resource) return false;
    const CBinary* bytes = static_cast<const CBinary*>(resource->GetData());
    if (bytes && bytes->GetData()) input.file.assign(bytes->GetData(), bytes->GetData() + bytes->GetSize());
    manager.ReleaseResource(kWorldResource);
    return !input.file.empty();
}

// One whole load of the world from the pack, as the stand-in loads it; the root is released.
bool LoadThroughEngine() {
    SkvHandle* root = CVelmor::GetInstance()->LoadM3GResource(kWorldResource);
    benchmark::DoNotOptimize(root);
    if (!root) return false;
    velmorhandle_Release(root);
    return true;
}

// The same sections' checksums and inflation (a stored section is checksummed and copied).
bool ReadWithZlib(const SceneInput& input, std::vector<uint8_t>& out) {
    const std::vector<uint8_t>& file = input.file;
    for (size_t at : input.sectionStarts) {
        uint32_t total, uncompressed, stored;
        std::memcpy(&total, &file[at + 1], 4);
        std::memcpy(&uncompressed, &file[at + 5], 4);
        std::memcpy(&stored, &file[at + total - 4], 4);
        if (adler32(1, &file[at], total - 4) != stored) return false;
        if (file[at] == 0) {
            if (uncompressed != total - 13) return false;
            std::memcpy(out.data(), &file[at + 9], uncompressed);
        } else {
            uLongf n = uncompressed;
            if (uncompress(out.data(), &n, &file[at + 9], total - 13) != Z_OK || n != uncompressed) return false;
        }
        benchmark::DoNotOptimize(out.data());
    }
    return true;
}

void BM_LoadWorld(benchmark::State& state) {
    for (auto _ : state)
        if (!LoadThroughEngine()) {
            state.SkipWithError("load failed");
            break;
        }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(g_world.file.size()));
}

void BM_InflateWorld(benchmark::State& state) {
    std::vector<uint8_t> out(g_world.largestSection);
    for (auto _ : state)
        if (!ReadWithZlib(g_world, out)) {
            state.SkipWithError("inflate failed");
            break;
        }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(g_world.file.size()));
}

BENCHMARK(BM_LoadWorld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InflateWorld)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    DefaultRepetitions(argc, argv, args, "--benchmark_repetitions=9");
    benchmark::Initialize(&argc, argv);
    // Current for the whole run and outliving the engine, whose shutdown deletes
    // the textures the loads made.
    GlContext gl(64, 64);
    if (!gl.ok()) {
        std::fprintf(stderr, "world_bench: no GL context\n");
        return 1;
    }
    BareApp* app = new BareApp();
    InstallBareApp(app);
    CBigFileReader reader;
    CResourceManager_v1 manager;
    if (reader.Open(WORLD_BENCH_PACK) != 1 ||
        manager.Init(reader, CResourceManager::DefaultTableSize, CResourceManager::DefaultNumOfElementsInInitialAlloc,
                     1) != 1) {
        std::fprintf(stderr, "world_bench: the demo pack %s did not open\n", WORLD_BENCH_PACK);
        return 1;
    }
    app->m_pResourceManager = &manager;
    int status = 0;
    if (!CopyResource(manager, g_world) || !FindSections(g_world)) {
        std::fprintf(stderr, "world_bench: resource %u of the demo pack is not a scene file\n", kWorldResource);
        status = 1;
    } else if (!CVelmor::GetInstance() || !LoadThroughEngine()) {
        std::fprintf(stderr, "world_bench: the demo world did not load through the engine\n");
        status = 1;
    } else {
        std::printf("demo world: %zu bytes, %zu sections, largest %u bytes inflated\n", g_world.file.size(),
                    g_world.sectionStarts.size(), g_world.largestSection);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintRatio("world load/zlib", "BM_LoadWorld", "BM_InflateWorld", 2.0);
    }
    benchmark::Shutdown();
    delete CVelmor::GetInstance();
    app->m_pResourceManager = nullptr;
    manager.Destroy();
    reader.Close();
    RemoveBareApp(app);
    return status;
}
