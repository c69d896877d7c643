// Reading a zlib-sectioned scene file through the engine's scene-file reader
// (identifier, sections, Adler-32, inflate, object records, bodies read into
// objects) against zlib's uncompress plus adler32 over the same sections, in the
// same run. The records are vertex-array sized raw records (type 20) read by a
// stand-in class that copies its body, as the vertex-array class does not exist
// yet. Files of 16 KB and 2 MB; each benchmark is repeated, the report ends with
// the ratios of the minimum and of the median times.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchRatio.h"
#include "engine3d/loader/CkvSerializeObjectsIn.h"
#include "engine3d/runtime/CkvObjectFactory.h"
#include "engine3d/runtime/CkvSystem.h"
#include "tools/mkm3g/M3GWriter.h"

namespace {

// A vertex array's stand-in: its body copied into an array of its own.
struct RawRecord : IkvSerializable {
    int32_t getClassID() const override { return 20; }
    void readFrom(CkvSerializeBufferObjectsIn* in) override { in->readByteArray(bytes, in->bytesLeft()); }
    CkvArray<uint8_t> bytes;
};

// Positions of a noisy surface, 16-bit x, y, z per vertex: vertex data compresses
// about as well as real meshes do.
mkm3g::Bytes VertexBody(uint32_t vertices, uint32_t seed) {
    mkm3g::BodyWriter w;
    uint32_t state = seed;
    for (uint32_t v = 0; v < vertices; ++v) {
        state = state * 1103515245u + 12345u;
        w.Int16(static_cast<int16_t>((v % 128) * 64));
        w.Int16(static_cast<int16_t>(((state >> 16) & 0x3FF) - 512));
        w.Int16(static_cast<int16_t>((v / 128) * 64));
    }
    return w.Take();
}

struct SceneInput {
    mkm3g::Bytes file;
    std::vector<size_t> sectionStarts;  // of the sections after the identifier
    uint32_t largestSection = 0;
};

SceneInput MakeScene(size_t targetSize, uint32_t verticesPerRecord, int recordsPerSection) {
    mkm3g::SceneFile f;
    f.Header(false, "bench", mkm3g::Compression::ZLib);
    uint32_t seed = 1;
    while (f.Build().size() < targetSize) {
        f.BeginSection(mkm3g::Compression::ZLib);
        for (int r = 0; r < recordsPerSection; ++r) f.Add(20, VertexBody(verticesPerRecord, seed++));
    }
    SceneInput input;
    input.file = f.Build();
    for (size_t at = 12; at < input.file.size();) {
        input.sectionStarts.push_back(at);
        uint32_t total, uncompressed;
        std::memcpy(&total, &input.file[at + 1], 4);
        std::memcpy(&uncompressed, &input.file[at + 5], 4);
        if (uncompressed > input.largestSection) input.largestSection = uncompressed;
        at += total;
    }
    return input;
}

SceneInput g_inputs[2];

bool ReadThroughEngine(const mkm3g::Bytes& file) {
    int32_t roots = 0;
    const uint32_t result = kvTrap([&] {
        CkvSerializeObjectsIn* reader = new CkvSerializeObjectsIn();
        kvCleanupPush(reader);
        reader->start(true);
        // The loader's chunk size.
        for (size_t at = 0; at < file.size(); at += 1024) {
            const int32_t n = static_cast<int32_t>(std::min<size_t>(1024, file.size() - at));
            if (reader->acceptBytes(file.data(), static_cast<int32_t>(at), n) != -1) kvLeave(KV_ERR_INVALID_DATA);
        }
        if (reader->endOfData() != -1) kvLeave(KV_ERR_INVALID_DATA);
        roots = reader->rootCount();
        kvCleanupPop(reader);
        delete reader;
    });
    benchmark::DoNotOptimize(roots);
    return result == 0 && roots > 0;
}

bool ReadWithZlib(const SceneInput& input, std::vector<uint8_t>& out) {
    const mkm3g::Bytes& file = input.file;
    for (size_t at : input.sectionStarts) {
        uint32_t total, uncompressed, stored;
        std::memcpy(&total, &file[at + 1], 4);
        std::memcpy(&uncompressed, &file[at + 5], 4);
        std::memcpy(&stored, &file[at + total - 4], 4);
        if (adler32(1, &file[at], total - 4) != stored) return false;
        uLongf n = uncompressed;
        if (uncompress(out.data(), &n, &file[at + 9], total - 13) != Z_OK || n != uncompressed) return false;
        benchmark::DoNotOptimize(out.data());
    }
    return true;
}

void BM_Reader(benchmark::State& state) {
    const SceneInput& input = g_inputs[state.range(0)];
    for (auto _ : state)
        if (!ReadThroughEngine(input.file)) {
            state.SkipWithError("read failed");
            break;
        }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.file.size()));
}

void BM_Zlib(benchmark::State& state) {
    const SceneInput& input = g_inputs[state.range(0)];
    std::vector<uint8_t> out(input.largestSection);
    for (auto _ : state)
        if (!ReadWithZlib(input, out)) {
            state.SkipWithError("inflate failed");
            break;
        }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.file.size()));
}

BENCHMARK(BM_Reader)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zlib)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reader)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zlib)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    DefaultRepetitions(argc, argv, args, "--benchmark_repetitions=7");
    benchmark::Initialize(&argc, argv);
    g_inputs[0] = MakeScene(16 << 10, 1000, 2);
    g_inputs[1] = MakeScene(2 << 20, 10000, 4);
    std::printf("scene files: %zu bytes (%zu sections), %zu bytes (%zu sections)\n", g_inputs[0].file.size(),
                g_inputs[0].sectionStarts.size(), g_inputs[1].file.size(), g_inputs[1].sectionStarts.size());
    SkvSystem* system = nullptr;
    if (vlmNew(&system) != 0 || velmor_initialize(system, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "m3g_bench: the engine did not start\n");
        return 1;
    }
    kvFactoryRegister(20, [] { return static_cast<IkvSerializable*>(new RawRecord()); });
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("scene reader/zlib, 16 KB file", "BM_Reader/0", "BM_Zlib/0", 1.5);
    reporter.PrintRatio("scene reader/zlib, 2 MB file", "BM_Reader/1", "BM_Zlib/1", 1.5);
    benchmark::Shutdown();
    velmor_release(system);
    return 0;
}
