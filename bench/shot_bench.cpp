// A game-host screenshot (8-bit RGB PNG) through the host's encoder, against
// libpng's defaults (every filter tried, level 6) doing the same: encoding into
// memory, and encoding and writing the file. The report ends with the ratios of
// the times for a 480 x 320 frame (the test screen) and a 1280 x 800 one (the
// same screen tiled). Goal: well under a millisecond of encoding per 480 x 320 shot.
#include "host/CHostPng.h"
#include "host/CHostShot.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// One RGB image, 3 bytes a pixel, rows top to bottom with no padding between them. Pixel (x, y)
// starts at (y * width + x) * 3, so a 480 x 320 frame holds 460,800 bytes.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// The stored test screen, tiled to the size asked.
Frame MakeFrame(int width, int height) {
    // libpng's simplified read API needs the structure zeroed and its version set before the first
    // call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    Frame source;
    if (png_image_begin_read_from_file(&image, SHOT_BENCH_SCREEN)) {
        // Set between the two read calls, the format makes libpng convert whatever the file holds
        // to 8-bit RGB. PNG_IMAGE_SIZE depends on it too, so the buffer is sized afterwards.
        image.format = PNG_FORMAT_RGB;
        source.width = static_cast<int>(image.width);
        source.height = static_cast<int>(image.height);
        source.rgb.resize(PNG_IMAGE_SIZE(image));
        // A failed read empties the pixels again, since an empty source.rgb is what selects the
        // fallback pattern below.
        if (!png_image_finish_read(&image, nullptr, source.rgb.data(), 0, nullptr)) source.rgb.clear();
    }
    Frame f;
    f.width = width;
    f.height = height;
    f.rgb.resize(size_t(width) * height * 3);
    // Coordinates wrap at the source's edges: with a source 480 wide, x = 500 takes column 20.
    // Without a source each pixel is a grey from a diagonal ramp, so x = 200, y = 100 gives 300 &
    // 0xFF = 44 in all three channels.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                f.rgb[(size_t(y) * width + x) * 3 + c] =
                    source.rgb.empty()
                        ? uint8_t((x + y) & 0xFF)
                        : source.rgb[(size_t(y % source.height) * source.width + x % source.width) * 3 + c];
    return f;
}

// The frame through libpng as it writes when nothing is set, to whatever output
// png was given; an error jumps back to the caller's setjmp.
void WriteFrame(png_structp png, png_infop info, const Frame& f) {
    png_set_IHDR(png, info, f.width, f.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The rows go out one by one, between png_write_info and png_write_end. The cast only
    // satisfies the parameter type; libpng filters a copy of the row and leaves the frame as it
    // is.
    for (int y = 0; y < f.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&f.rgb[size_t(y) * f.width * 3]));
    png_write_end(png, nullptr);
}

// The same into a file.
bool WriteDefault(const std::string& path, const Frame& f) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The order of the tests matters: png_jmpbuf needs a live png. Failed creation and a later
    // jump out of WriteFrame share this cleanup, and png_destroy_write_struct accepts pointers
    // that are still null.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    WriteFrame(png, info, f);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the file only at fclose, so a full disk can first show here.
    return std::fclose(file) == 0;
}

// The process id keeps simultaneous runs apart, and the suffix keeps the two file benchmarks
// apart.
std::string ShotPath(const char* which) {
    return std::string("/tmp/shot_bench_") + std::to_string(getpid()) + "_" + which + ".png";
}

void BM_Host(benchmark::State& state) {
    // Building the frame stays outside the timed loop, here and in the other benchmarks.
    const Frame f = MakeFrame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string path = ShotPath("host");
    std::string error;
    CHostPngEncoder encoder;  // as game-host keeps it for a run
    for (auto _ : state)
        if (!WritePngRgb(path, f.width, f.height, f.rgb, error, &encoder)) state.SkipWithError(error.c_str());
    std::remove(path.c_str());
}

void BM_LibpngDefault(benchmark::State& state) {
    const Frame f = MakeFrame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string path = ShotPath("default");
    for (auto _ : state)
        if (!WriteDefault(path, f)) state.SkipWithError("libpng write failed");
    std::remove(path.c_str());
}

// Encoding alone, into memory: what a shot costs before the file system.
void Append(png_structp png, png_bytep data, png_size_t n) {
    // The I/O pointer is the vector EncodeDefault registered. libpng delivers a PNG in many
    // pieces, so each one is added at the end.
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Does nothing, but has to exist: given a null flush function, libpng falls back to its own, which
// treats the I/O pointer as a FILE*.
void Flush(png_structp) {}

bool EncodeDefault(const Frame& f, std::vector<uint8_t>& out) {
    // Clearing keeps the capacity, so once the vector has grown, later iterations encode without
    // reallocating.
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, Append, Flush);
    WriteFrame(png, info, f);
    png_destroy_write_struct(&png, &info);
    return true;
}

void BM_HostEncode(benchmark::State& state) {
    const Frame f = MakeFrame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    CHostPngEncoder encoder;
    for (auto _ : state) {
        std::vector<uint8_t> png = encoder.Encode(f.width, f.height, f.rgb);
        if (png.empty()) state.SkipWithError("encoding failed");
        benchmark::DoNotOptimize(png.data());
    }
}

void BM_LibpngDefaultEncode(benchmark::State& state) {
    const Frame f = MakeFrame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<uint8_t> png;
    for (auto _ : state) {
        if (!EncodeDefault(f, png)) state.SkipWithError("libpng write failed");
        benchmark::DoNotOptimize(png.data());
    }
}

// Five repetitions give the reporter five times per size. The function names and sizes here must
// match the strings in Finalize, and the unit must stay microseconds because the report prints
// "us".
BENCHMARK(BM_HostEncode)->Args({480, 320})->Args({1280, 800})->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_LibpngDefaultEncode)->Args({480, 320})->Args({1280, 800})->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_Host)->Args({480, 320})->Args({1280, 800})->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_LibpngDefault)->Args({480, 320})->Args({1280, 800})->Unit(benchmark::kMicrosecond)->Repetitions(5);

// Keeps the per-repetition times so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Repetitions also yield aggregate runs such as mean and median; these are kept out so
        // that the lists hold measured times alone. A key looks like "BM_HostEncode/480/320".
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_times[run.run_name.function_name + "/" + run.run_name.args].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const struct {
            const char* what;
            const char* host;
            const char* base;
        } pairs[] = {{"encoding", "BM_HostEncode/", "BM_LibpngDefaultEncode/"},
                     {"encoding and writing the file", "BM_Host/", "BM_LibpngDefault/"}};
        for (const auto& pair : pairs)
            for (const char* size : {"480/320", "1280/800"}) {
                std::vector<double> host = m_times[std::string(pair.host) + size];
                std::vector<double> base = m_times[std::string(pair.base) + size];
                // A benchmark left out by a command-line filter has no times, and its pair is
                // skipped before front() or a division could touch an empty list.
                if (host.empty() || base.empty()) continue;
                std::sort(host.begin(), host.end());
                std::sort(base.begin(), base.end());
                // Sorted, the minimum is at the front and the median of five at index 2. Host 500
                // us against 2000 us prints a ratio of 0.250; below 1 the host's encoder is
                // faster.
                std::printf("%s, %s: host min %.0f us, median %.0f us; libpng defaults min %.0f us, median %.0f us; "
                            "ratio host/defaults min %.3f, median %.3f\n",
                            pair.what, size, host.front(), host[host.size() / 2], base.front(), base[base.size() / 2],
                            host.front() / base.front(), host[host.size() / 2] / base[base.size() / 2]);
            }
    }

private:
    std::map<std::string, std::vector<double>> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
