// Loading compressed resources from a pack against inflating the same zlib bytes
// with zlib's uncompress alone: one 1 KB, one 16 KB and one 4 MB record, and every
// record of a 10,000-record pack with either form of its id directory. Each
// benchmark is repeated; the report ends with the ratios of the minimum and of
// the median times.
#include "support/BareApp.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CHash.h"
#include "platform/io/CInputStream.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CBinary.h"
#include "tools/mkpack/PackBuilder.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int kManyRecords = 10000;
const int kSingles = 5;

// Text-like data that compresses about as well as the game's tuning files and
// scenes: words from a small vocabulary in a pseudo-random order.
std::vector<uint8_t> MakeData(size_t size, uint32_t seed) {
    static const char* const words[] = {"deer ",  "moose ", "bear ", "turkey ", "rifle ", "scope ",
                                        "12.5 ",  "0.75 ",  "\n",    "=",       "range ", "wind ",
                                        "north ", "3 ",     "alert ", "trail "};
    std::vector<uint8_t> out;
    out.reserve(size);
    uint32_t state = seed;
    while (out.size() < size) {
        state = state * 1103515245u + 12345u;
        const char* w = words[(state >> 16) & 15];
        while (*w && out.size() < size) out.push_back(static_cast<uint8_t>(*w++));
    }
    return out;
}

uint32_t U32(const std::vector<uint8_t>& p, size_t at) {
    return uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 | uint32_t(p[at + 3]) << 24;
}

// One pack file and the zlib streams of its records, in info order.
struct Pack {
    std::string path;
    std::vector<std::vector<uint8_t>> packed;
    std::vector<uint32_t> inflated;
    CBigFileReader reader;

    bool Make(const std::string& folder, const std::string& name, const std::string& manifest) {
        mkpack::BuildResult built;
        if (!mkpack::BuildPack(manifest, folder, built)) {
            std::fprintf(stderr, "%s\n", built.error.c_str());
            return false;
        }
        path = folder + "/" + name;
        if (!mkpack::WriteWholeFile(path, built.pack)) return false;
        const std::vector<uint8_t>& p = built.pack;
        const uint32_t info = U32(p, 16);
        const uint32_t n = U32(p, 20);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t record = U32(p, info + 8 * i + 4);
            inflated.push_back(U32(p, record + 4));
            const uint32_t size = U32(p, record + 8);
            packed.emplace_back(p.begin() + record + 12, p.begin() + record + 12 + size);
        }
        return reader.Open(path.c_str()) == 1;
    }
    ~Pack() {
        reader.Close();
        if (!path.empty()) std::remove(path.c_str());
    }
};

struct Fixture {
    std::string folder;
    BareApp* app = nullptr;
    Pack single;  // ids 1 and 2 (1 KB), 3 and 4 (16 KB), 5 (4 MB)
    Pack sorted;  // 10,000 records, sorted id table
    Pack ranges;  // the same records, one range each
    std::vector<int> manyIds;

    bool Set() {
        char templ[] = "/tmp/packbench.XXXXXX";
        if (!mkdtemp(templ)) return false;
        folder = templ;
        app = new BareApp();
        CApplet::m_pApp = app;
        app->m_pSingletonTable = new CHash();
        app->m_pSingletonTable->Init(20, 20, 1);

        // Two records of each small size, loaded in turn: the reader keeps the last
        // small record it read, and the benchmark is of loading one afresh.
        const size_t sizes[] = {1 << 10, 1 << 10, 16 << 10, 16 << 10, 4 << 20};
        std::string manifest = "metadata off\n";
        for (int i = 0; i < kSingles; ++i) {
            const std::string file = "data" + std::to_string(i) + ".bin";
            if (!mkpack::WriteWholeFile(folder + "/" + file, MakeData(sizes[i], 12345u + i))) return false;
            manifest += "resource " + std::to_string(i + 1) + " CBinary zlib file=" + file + "\n";
        }
        if (!single.Make(folder, "single.big", manifest)) return false;

        // Ids 1, 4, 7, ...: no two consecutive, so the range form has one range a record.
        std::string many = "metadata off\n";
        for (int i = 0; i < kManyRecords; ++i) {
            const int id = 1 + 3 * i;
            manyIds.push_back(id);
            std::string text;
            for (uint8_t c : MakeData(200 + i % 300, uint32_t(i))) text += c == '\n' ? ' ' : char(c);
            many += "resource " + std::to_string(id) + " CBinary zlib str=\"" + text + "\"\n";
        }
        return sorted.Make(folder, "sorted.big", many) && ranges.Make(folder, "ranges.big", "directory ranges\n" + many);
    }

    ~Fixture() {
        for (int i = 0; i < kSingles; ++i) std::remove((folder + "/data" + std::to_string(i) + ".bin").c_str());
        single.reader.Close();
        sorted.reader.Close();
        ranges.reader.Close();
        if (!folder.empty()) {
            std::remove(single.path.c_str());
            std::remove(sorted.path.c_str());
            std::remove(ranges.path.c_str());
            single.path.clear();
            sorted.path.clear();
            ranges.path.clear();
            rmdir(folder.c_str());
        }
        delete app;
        CApplet::m_pApp = nullptr;
    }
};

Fixture* g_fixture = nullptr;

bool Load(CBigFileReader& reader, int id, uint32_t size) {
    CInputStream in;
    if (!reader.GetStream(id, in)) return false;
    CBinary bytes;
    if (!bytes.Load(in, 0) || bytes.GetSize() != size) return false;
    benchmark::DoNotOptimize(bytes.GetData());
    return true;
}

bool Uncompress(const std::vector<uint8_t>& packed, uint32_t size) {
    std::vector<uint8_t> out(size);
    uLongf n = size;
    if (uncompress(out.data(), &n, packed.data(), uLong(packed.size())) != Z_OK || n != size) return false;
    benchmark::DoNotOptimize(out.data());
    return true;
}

// Argument: the info index of the first record of a pair (or of the 4 MB one,
// which has none); each iteration loads the next of them.
void BM_Pack(benchmark::State& state) {
    const int first = int(state.range(0));
    const int count = first == 4 ? 1 : 2;
    int turn = 0;
    for (auto _ : state) {
        const int i = first + turn;
        turn = (turn + 1) % count;
        if (!Load(g_fixture->single.reader, i + 1, g_fixture->single.inflated[i])) {
            state.SkipWithError("load failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * g_fixture->single.inflated[first]);
}

void BM_Zlib(benchmark::State& state) {
    const int first = int(state.range(0));
    const int count = first == 4 ? 1 : 2;
    int turn = 0;
    for (auto _ : state) {
        const int i = first + turn;
        turn = (turn + 1) % count;
        if (!Uncompress(g_fixture->single.packed[i], g_fixture->single.inflated[i])) {
            state.SkipWithError("inflate failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * g_fixture->single.inflated[first]);
}

void LoadEvery(benchmark::State& state, Pack& pack) {
    for (auto _ : state)
        for (int i = 0; i < kManyRecords; ++i)
            if (!Load(pack.reader, g_fixture->manyIds[i], pack.inflated[i])) {
                state.SkipWithError("load failed");
                return;
            }
}

void BM_PackEverySorted(benchmark::State& state) { LoadEvery(state, g_fixture->sorted); }
void BM_PackEveryRanges(benchmark::State& state) { LoadEvery(state, g_fixture->ranges); }

void BM_ZlibEvery(benchmark::State& state) {
    const Pack& pack = g_fixture->sorted;
    for (auto _ : state)
        for (int i = 0; i < kManyRecords; ++i)
            if (!Uncompress(pack.packed[i], pack.inflated[i])) {
                state.SkipWithError("inflate failed");
                return;
            }
}

BENCHMARK(BM_Pack)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zlib)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pack)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zlib)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackEverySorted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackEveryRanges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibEvery)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    DefaultRepetitions(argc, argv, args, const_cast<char*>("--benchmark_repetitions=7"));
    benchmark::Initialize(&argc, argv);
    Fixture fixture;
    if (!fixture.Set()) {
        std::fprintf(stderr, "pack_bench: could not prepare the packs\n");
        return 1;
    }
    g_fixture = &fixture;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("pack/zlib, 1 KB record", "BM_Pack/0", "BM_Zlib/0", 1.3);
    reporter.PrintRatio("pack/zlib, 16 KB record", "BM_Pack/2", "BM_Zlib/2", 1.15);
    reporter.PrintRatio("pack/zlib, 4 MB record", "BM_Pack/4", "BM_Zlib/4", 1.2);
    reporter.PrintRatio("pack/zlib, every record of 10,000 (sorted ids)", "BM_PackEverySorted", "BM_ZlibEvery", 1.3);
    reporter.PrintRatio("pack/zlib, every record of 10,000 (ranges)", "BM_PackEveryRanges", "BM_ZlibEvery", 1.3);
    benchmark::Shutdown();
    g_fixture = nullptr;
    return 0;
}
