// Loading a world through CVelmor::LoadM3GResource, as the game does (pack
// record read, engine's Loader, first root, with a GL context current, so that the
// images upload their textures during the load), against zlib's adler32 and
// uncompress over the same scene file's sections, taken from the same record, in
// the same run, timing the load only (the loaded world is destroyed outside the
// timed part). Two inputs, each from its own pack at the demo world's resource:
// the demo world, and the large world make_world.py --large writes (where the
// build had the converter and Python to make it). Each benchmark is repeated with
// the repetitions interleaved; the report ends, per input, with the ratios of the
// minimum and of the median times.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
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

// The world's resource, in the game's pack and in the large world's pack alike.
const uint32_t kWorldResource = 3200;

// One input: its pack, opened for the whole run, and the scene file's sections.
struct WorldInput {
    const char* name;
    const char* pack;
    CBigFileReader reader;
    CResourceManager_v1 manager;
    bool opened = false;
    SceneInput scene;
};

// Opens the input's pack under a resource manager; false if it does not open.
bool OpenPack(WorldInput& input) {
    if (input.reader.Open(input.pack) != 1) return false;
    input.opened = true;
    return input.manager.Init(input.reader, CResourceManager::DefaultTableSize,
                              CResourceManager::DefaultNumOfElementsInInitialAlloc, 1) == 1;
}

void ClosePack(WorldInput& input) {
    if (!input.opened) return;
    input.manager.Destroy();
    input.reader.Close();
    input.opened = false;
}

// Makes the input's pack the one the engine loads from.
void UsePack(WorldInput& input) { CApplet::m_pApp->m_pResourceManager = &input.manager; }

// Copies the bytes of the world's pack record; false if there are none.
bool CopyResource(CResourceManager& manager, SceneInput& input) {
    CResource* resource = nullptr;
    if (!manager.CreateResource(kWorldResource, &resource) || !resource) return false;
    const CBinary* bytes = static_cast<const CBinary*>(resource->GetData());
    if (bytes && bytes->GetData()) input.file.assign(bytes->GetData(), bytes->GetData() + bytes->GetSize());
    manager.ReleaseResource(kWorldResource);
    return !input.file.empty();
}

// One whole load of the world from the pack, as the game loads one: the root, or null.
SkvHandle* LoadRoot() {
    SkvHandle* root = CVelmor::GetInstance()->LoadM3GResource(kWorldResource);
    benchmark::DoNotOptimize(root);
    return root;
}

bool LoadThroughEngine() {
    SkvHandle* root = LoadRoot();
    if (root) velmorhandle_Release(root);
    return root != nullptr;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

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

// Times the load alone: destroying the loaded world afterwards is outside the
// timed part of each iteration (both benchmarks time themselves the same way).
void BM_LoadWorld(benchmark::State& state, WorldInput* input) {
    UsePack(*input);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        SkvHandle* root = LoadRoot();
        state.SetIterationTime(Seconds(start, Clock::now()));
        if (!root) {
            state.SkipWithError("load failed");
            break;
        }
        velmorhandle_Release(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(input->scene.file.size()));
}

void BM_InflateWorld(benchmark::State& state, WorldInput* input) {
    std::vector<uint8_t> out(input->scene.largestSection);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const bool read = ReadWithZlib(input->scene, out);
        state.SetIterationTime(Seconds(start, Clock::now()));
        if (!read) {
            state.SkipWithError("inflate failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(input->scene.file.size()));
}

// Checks that the input's record is a scene file that loads through the engine,
// prints its size and registers its two benchmarks; false if it does not load.
bool PrepareInput(WorldInput& input) {
    UsePack(input);
    if (!CopyResource(input.manager, input.scene) || !FindSections(input.scene)) {
        std::fprintf(stderr, "world_bench: resource %u of %s is not a scene file\n", kWorldResource, input.pack);
        return false;
    }
    if (!LoadThroughEngine()) {
        std::fprintf(stderr, "world_bench: the %s world did not load through the engine\n", input.name);
        return false;
    }
    std::printf("%s world: %zu bytes, %zu sections, largest %u bytes inflated\n", input.name,
                input.scene.file.size(), input.scene.sectionStarts.size(), input.scene.largestSection);
    benchmark::RegisterBenchmark(("BM_LoadWorld/" + std::string(input.name)).c_str(), BM_LoadWorld, &input)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_InflateWorld/" + std::string(input.name)).c_str(), BM_InflateWorld, &input)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return true;
}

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
    WorldInput demo;
    demo.name = "demo";
    demo.pack = WORLD_BENCH_PACK;
    WorldInput large;
    large.name = "large";
#ifdef WORLD_BENCH_LARGE_PACK
    large.pack = WORLD_BENCH_LARGE_PACK;
#else
    large.pack = nullptr;
#endif
    int status = 0;
    if (!OpenPack(demo)) {
        std::fprintf(stderr, "world_bench: the game's pack %s did not open\n", demo.pack);
        status = 1;
    } else if (!large.pack) {
        std::printf("large world: not there (making it needs mkm3g's converter and Python); demo world only\n");
    } else if (!OpenPack(large)) {
        std::fprintf(stderr, "world_bench: the large world's pack %s did not open\n", large.pack);
        status = 1;
    }
    if (status == 0 && !CVelmor::GetInstance()) {
        std::fprintf(stderr, "world_bench: no engine\n");
        status = 1;
    }
    if (status == 0 && (!PrepareInput(demo) || (large.opened && !PrepareInput(large)))) status = 1;
    if (status == 0) {
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintRatio("world load/zlib, demo", "BM_LoadWorld/demo", "BM_InflateWorld/demo", 2.0);
        if (large.opened)
            reporter.PrintRatio("world load/zlib, large", "BM_LoadWorld/large", "BM_InflateWorld/large", 2.0);
    }
    benchmark::Shutdown();
    delete CVelmor::GetInstance();
    app->m_pResourceManager = nullptr;
    ClosePack(large);
    ClosePack(demo);
    RemoveBareApp(app);
    return status;
}
