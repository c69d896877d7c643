// Loading a 4 MB compressed resource from a pack against inflating the same zlib
// bytes with zlib alone; the report ends with the ratio of the two times (the
// pack's streaming through its fixed buffers should cost at most 1.2 times zlib).
#include "support/BareApp.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/resource/CBigFileReader.h"
#include "platform/resource/CBinary.h"
#include "platform/core/CHash.h"
#include "platform/io/CInputStream.h"
#include "tools/mkpack/PackBuilder.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const size_t kDataSize = 4u << 20;
const int kResourceId = 1;

// Text-like data that compresses about as well as the game's tuning files and
// scenes: words from a small vocabulary in a pseudo-random order.
std::vector<uint8_t> MakeData() {
    static const char* const words[] = {"deer ",  "moose ", "bear ", "turkey ", "rifle ", "scope ",
                                        "12.5 ",  "0.75 ",  "\n",    "=",       "range ", "wind ",
                                        "north ", "3 ",     "alert ", "trail "};
    std::vector<uint8_t> out;
    out.reserve(kDataSize);
    uint32_t state = 12345;
    while (out.size() < kDataSize) {
        state = state * 1103515245u + 12345u;
        const char* w = words[(state >> 16) & 15];
        while (*w && out.size() < kDataSize) out.push_back(static_cast<uint8_t>(*w++));
    }
    return out;
}

struct Fixture {
    std::string folder;
    std::string packPath;
    std::vector<uint8_t> packed;  // the zlib stream as the pack stores it
    BareApp* app = nullptr;
    CBigFileReader reader;

    bool Set() {
        char templ[] = "/tmp/packbench.XXXXXX";
        if (!mkdtemp(templ)) return false;
        folder = templ;
        if (!mkpack::WriteWholeFile(folder + "/data.bin", MakeData())) return false;
        mkpack::BuildResult built;
        if (!mkpack::BuildPack("metadata off\nresource 1 CBinary zlib file=data.bin\n", folder, built)) {
            std::fprintf(stderr, "%s\n", built.error.c_str());
            return false;
        }
        packPath = folder + "/tv7k.big";
        if (!mkpack::WriteWholeFile(packPath, built.pack)) return false;
        // The one record: its 4-byte header, the inflated and packed sizes, the stream.
        const std::vector<uint8_t>& p = built.pack;
        auto u32 = [&](size_t at) {
            return uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 | uint32_t(p[at + 3]) << 24;
        };
        const uint32_t record = u32(u32(16) + 4);
        const uint32_t size = u32(record + 8);
        packed.assign(p.begin() + record + 12, p.begin() + record + 12 + size);

        app = new BareApp();
        CApplet::m_pApp = app;
        app->m_pSingletonTable = new CHash();
        app->m_pSingletonTable->Init(20, 20, 1);
        return reader.Open(packPath.c_str()) == 1;
    }

    ~Fixture() {
        reader.Close();
        delete app;
        CApplet::m_pApp = nullptr;
        std::remove((folder + "/data.bin").c_str());
        std::remove(packPath.c_str());
        rmdir(folder.c_str());
    }
};

Fixture* g_fixture = nullptr;

void BM_LoadFromPack(benchmark::State& state) {
    for (auto _ : state) {
        CInputStream in;
        if (!g_fixture->reader.GetStream(kResourceId, in)) {
            state.SkipWithError("no stream");
            break;
        }
        CBinary bytes;
        if (!bytes.Load(in, 0) || bytes.GetSize() != kDataSize) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(bytes.GetData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
}

void BM_ZlibAlone(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<uint8_t> out(kDataSize);
        uLongf size = kDataSize;
        if (uncompress(out.data(), &size, g_fixture->packed.data(), uLong(g_fixture->packed.size())) != Z_OK) {
            state.SkipWithError("inflate failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDataSize));
}

BENCHMARK(BM_LoadFromPack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibAlone)->Unit(benchmark::kMillisecond);

// Prints as usual and keeps each benchmark's time per iteration (the mean when
// the run is repeated).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean") continue;
            m_times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Fixture fixture;
    if (!fixture.Set()) {
        std::fprintf(stderr, "pack_bench: could not prepare the pack\n");
        return 1;
    }
    g_fixture = &fixture;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto pack = reporter.m_times.find("BM_LoadFromPack");
    const auto zlib = reporter.m_times.find("BM_ZlibAlone");
    if (pack != reporter.m_times.end() && zlib != reporter.m_times.end() && zlib->second > 0)
        std::printf("ratio pack/zlib: %.3f (goal: at most 1.2)\n", pack->second / zlib->second);
    benchmark::Shutdown();
    g_fixture = nullptr;
    return 0;
}
