// Decoding one 1024 x 1024 RGBA PNG into a texture buffer (padded, bottom row
// first, a8b8g8r8) through the module's decoder, against libpng's simplified API
// decoding the same bytes into plain RGBA; the report ends with the ratio of the
// two times (goal: at most 1.25).
#include "support/BareApp.h"
#include "graphics/pixels/CBlitUtil.h"
#include "graphics/pixels/CRenderSurfaceBuffer.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/core/CHash.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const int kSize = 1024;

void Append(png_structp png, png_bytep data, png_size_t n)
{
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void Flush(png_structp) {}

// Smooth gradients with some noise and a soft alpha edge, compressing about as
// well as the game's textures.
std::vector<uint8_t> MakePng()
{
    std::vector<uint8_t> rows(size_t(kSize) * kSize * 4);
    uint32_t noise = 1;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            noise = noise * 1664525u + 1013904223u;
            uint8_t* p = &rows[(size_t(y) * kSize + x) * 4];
            p[0] = uint8_t(x / 4 + (noise >> 29));
            p[1] = uint8_t(y / 4);
            p[2] = uint8_t((x + y) / 8);
            p[3] = uint8_t(x < 64 ? x * 4 : 255);
        }
    std::vector<uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, Append, Flush);
    png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kSize; ++y)
        png_write_row(png, &rows[size_t(y) * kSize * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

std::vector<uint8_t>* g_file = nullptr;

void BM_DecodeIntoTextureBuffer(benchmark::State& state)
{
    for (auto _ : state) {
        CArrayInputStream stream;
        stream.Open(g_file->data(), unsigned(g_file->size()));
        CRenderSurfaceBuffer::SourceStreamDesc desc;
        std::memset(&desc, 0, sizeof desc);
        desc.stream = &stream;
        desc.mimeKey = CRenderSurfaceBuffer::MimePNG;
        desc.colorKey = 0xFFFF00FF;
        desc.reverseRows = 1;
        CRenderSurfaceBuffer buffer;
        void* palette = nullptr;
        if (!buffer.Initialize(ColorFormat_A8B8G8R8, 0, 0, 1, &palette, &desc, CRenderSurfaceBuffer::PitchPositive,
                               0, nullptr)) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.m_pPixels);
    }
}

void BM_LibpngSimplified(benchmark::State& state)
{
    std::vector<uint8_t> out(size_t(kSize) * kSize * 4);
    for (auto _ : state) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, g_file->data(), g_file->size())) {
            state.SkipWithError("libpng refused the file");
            break;
        }
        image.format = PNG_FORMAT_RGBA;
        if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
            state.SkipWithError("libpng failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_DecodeIntoTextureBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngSimplified)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "mean")
                continue;
            m_times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::vector<uint8_t> file = MakePng();
    if (file.empty()) {
        std::fprintf(stderr, "png_bench: could not make the image\n");
        return 1;
    }
    g_file = &file;
    BareApp* app = new BareApp();
    CApplet::m_pApp = app;
    app->m_pSingletonTable = new CHash();
    app->m_pSingletonTable->Init(20, 20, 1);
    CBlitUtil_AddBlitOps_OGLES();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ours = reporter.m_times.find("BM_DecodeIntoTextureBuffer");
    const auto ref = reporter.m_times.find("BM_LibpngSimplified");
    if (ours != reporter.m_times.end() && ref != reporter.m_times.end() && ref->second > 0)
        std::printf("ratio decoder/libpng: %.3f (goal: at most 1.25)\n", ours->second / ref->second);
    benchmark::Shutdown();
    delete app;
    CApplet::m_pApp = nullptr;
    g_file = nullptr;
    return 0;
}
