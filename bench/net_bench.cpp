// Building the body of a service request that carries the usage records: 10,000
// and 100,000 records in the statistics file, read, escaped and framed through
// the module's request base, against reading the same file and appending the
// same body bytes (the records escaped) to one std::string. Before timing, the
// two bodies are checked to hold the same escaped records. Every benchmark is
// repeated; the report ends with the ratios of the minimum and of the median
// times.
#include "net/NetHttp.h"
#include "net/NetStatistic.h"

#include "platform/android/CFileMgr_Android.h"
#include "platform/core/CApplet.h"
#include "platform/core/CRegistry.h"
#include "platform/core/ICCore.h"
#include "support/BareApp.h"
#include "support/TempDir.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kCounts[] = {10000, 100000};

// A request of the service that carries the records and parts of its own.
class Carrier : public NetHttpMemory {
public:
    Carrier() { SetScript("highscore_1_0.php"); }
    int processTransactionResult() override { return 0; }
};

std::string Records(int count) {
    std::string file;
    for (int i = 0; i < count; ++i)
        file += "|shots" + std::to_string(i % 40) + "~" + std::to_string(i * 7) + "~" + std::to_string(1700000000 + i);
    return file;
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr("-_.!~*'()", c) != nullptr);
}

std::string ReadWhole(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        bytes.resize(std::fread(&bytes[0], 1, bytes.size(), f));
        std::fclose(f);
    }
    return bytes;
}

const char kPart[] = "\r\n--7d5115d0e18\r\nContent-Disposition: form-data; name=\"";
const char kHead[] = "\"\r\nContent-Type: text/plain\r\n\r\n";

// The library's way: the file read whole, its bytes escaped into one string
// between the same part texts.
std::string ReferenceBody(const std::string& path) {
    static const char kHex[] = "0123456789abcdef";
    const std::string file = ReadWhole(path);
    std::string body;
    body.reserve(file.size() * 3 / 2 + 512);
    body += kPart;
    body += "dat";
    body += kHead;
    for (const char ch : file) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (Unreserved(c)) {
            body += ch;
        } else {
            body += '%';
            body += kHex[c >> 4];
            body += kHex[c & 15];
        }
    }
    body += kPart;
    body += "uid";
    body += kHead;
    body += "0\r\n--7d5115d0e18";
    return body;
}

// The escaped records of a body: the value of its "dat" part.
std::string EscapedRecords(const std::string& body) {
    const std::string head = std::string(kPart) + "dat" + kHead;
    const size_t at = body.find(head);
    if (at == std::string::npos) return "";
    const size_t from = at + head.size();
    return body.substr(from, body.find("\r\n--", from) - from);
}

// The records file, and each count's records raw and escaped one by one (made
// before timing).
const TempDir* g_folder = nullptr;
std::string* g_path = nullptr;
std::vector<std::string>* g_files = nullptr;
std::vector<std::vector<std::string>>* g_escaped = nullptr;

// Puts the count's records in the file the reporter reads (outside the timing:
// the repetitions of the counts are interleaved).
void UseCount(size_t index) { g_folder->write(STATISTICS_FILENAME, (*g_files)[index]); }

void BM_Ours(benchmark::State& state) {
    UseCount(size_t(state.range(0)));
    Carrier request;
    for (auto _ : state) {
        request.post(CStrWChar(""));
        benchmark::DoNotOptimize(request.getRequestBody().Begin());
    }
    if (request.getRequestBodyLength() <= 0) state.SkipWithError("no body");
}

// The same with every record new to the reporter: the file's first byte changes
// before each build (outside the timing).
void BM_OursFirst(benchmark::State& state) {
    UseCount(size_t(state.range(0)));
    Carrier request;
    const int fd = open(g_path->c_str(), O_WRONLY);
    char first = '|';
    for (auto _ : state) {
        state.PauseTiming();
        first = first == '|' ? '!' : '|';
        if (pwrite(fd, &first, 1, 0) != 1) state.SkipWithError("cannot change the file");
        state.ResumeTiming();
        request.post(CStrWChar(""));
        benchmark::DoNotOptimize(request.getRequestBody().Begin());
    }
    close(fd);
    UseCount(size_t(state.range(0)));
}

void BM_Reference(benchmark::State& state) {
    UseCount(size_t(state.range(0)));
    for (auto _ : state) {
        std::string body = ReferenceBody(*g_path);
        benchmark::DoNotOptimize(body.data());
    }
}

// The same body bytes concatenated once: the escaped records appended to one
// string between the part texts.
void BM_Concatenate(benchmark::State& state) {
    const std::vector<std::string>& records = (*g_escaped)[size_t(state.range(0))];
    for (auto _ : state) {
        std::string body;
        body += kPart;
        body += "dat";
        body += kHead;
        for (const std::string& record : records) body += record;
        body += kPart;
        body += "uid";
        body += kHead;
        body += "0\r\n--7d5115d0e18";
        benchmark::DoNotOptimize(body.data());
    }
}

BENCHMARK(BM_Ours)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursFirst)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reference)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Concatenate)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    DefaultRepetitions(argc, argv, args, const_cast<char*>("--benchmark_repetitions=9"));
    benchmark::Initialize(&argc, argv);

    TempDir folder;
    std::strncpy(CFileMgr_Android::sm_wcsResPath, folder.path().c_str(), CFileMgr_Android::kPathSize - 1);
    ICCore* core = ICCore::CreateInstance();
    CApplet::m_pCore = core;
    BareApp* app = new BareApp();
    InstallBareApp(app);
    app->m_pRegistry = new CRegistry();

    std::string path = folder.file(STATISTICS_FILENAME);
    std::vector<std::string> files;
    std::vector<std::vector<std::string>> escaped;
    int rc = 0;
    for (const int count : kCounts) {
        files.push_back(Records(count));
        folder.write(STATISTICS_FILENAME, files.back());
        Carrier check;
        check.post(CStrWChar(""));
        const std::string ours(reinterpret_cast<const char*>(check.getRequestBody().Begin()),
                               static_cast<size_t>(check.getRequestBodyLength()));
        const std::string records = EscapedRecords(ours);
        if (records.empty() || records != EscapedRecords(ReferenceBody(path))) {
            std::fprintf(stderr, "net_bench: the bodies of %d records differ\n", count);
            rc = 1;
        }
        escaped.emplace_back();
        for (size_t at = 0; at < records.size();) {
            const size_t next = records.find("%7c", at + 1);
            const size_t end = next == std::string::npos ? records.size() : next;
            escaped.back().push_back(records.substr(at, end - at));
            at = end;
        }
    }
    if (rc == 0) {
        g_folder = &folder;
        g_path = &path;
        g_files = &files;
        g_escaped = &escaped;
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (size_t i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i);
            const std::string what = ", " + std::to_string(kCounts[i]) + " records";
            reporter.PrintRatio(("upload body/one concatenation of its bytes" + what).c_str(), "BM_Ours/" + n,
                                "BM_Concatenate/" + n, 2.0);
            reporter.PrintRatio(("first upload body/one concatenation of its bytes" + what).c_str(),
                                "BM_OursFirst/" + n, "BM_Concatenate/" + n, 2.0);
            reporter.PrintRatio(("first upload body/std::string reading and escaping the file" + what).c_str(),
                                "BM_OursFirst/" + n, "BM_Reference/" + n, 2.0);
        }
        g_folder = nullptr;
        g_path = nullptr;
        g_files = nullptr;
        g_escaped = nullptr;
    }
    benchmark::Shutdown();
    RemoveBareApp(app);
    delete core;
    CApplet::m_pCore = nullptr;
    return rc;
}
