// Decoding PNG images into texture buffers (padded, bottom row first) through the
// module's decoder, against libpng's simplified API decoding the same bytes, at
// 1024 x 1024: RGBA into a8b8g8r8 (against RGBA), RGB into b8g8r8 (against RGB),
// an 8-bit palette image into b8g8r8 (against RGB) and a palette image with tRNS
// into a8b8g8r8 (against RGBA); at 64 x 64 and 1024 x 1024: 8-bit grey into
// b8g8r8 (against RGB) and grey with alpha into a8b8g8r8 (against RGBA); at
// 1024 x 1024, 4- and 1-bit grey into b8g8r8 (against RGB). Before timing, each
// decode is checked to give the reference's pixels (a fully transparent pixel need
// only be transparent: the module keys it to transparent magenta). Every
// benchmark is repeated; the report ends with the ratios of the minimum and of
// the median times.
#include "support/BareApp.h"
#include "graphics/pixels/CBlitUtil.h"
#include "graphics/pixels/CRenderSurfaceBuffer.h"
#include "platform/core/CApp.h"
#include "platform/core/CApplet.h"
#include "platform/core/CHash.h"
#include "platform/core/np_memory.h"
#include "platform/io/CArrayInputStream.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Image {
    const char* name;
    int size;
    int colorType;
    int bitDepth;
    bool trans;
    RSBFormat format;      // the module's buffer
    png_uint_32 refFormat;  // libpng's simplified output
    std::vector<uint8_t> file;
};

void Append(png_structp png, png_bytep data, png_size_t n)
{
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

void Flush(png_structp) {}

// No C++ object with a destructor lives in this frame: libpng may longjmp out.
bool WritePng(const Image& image, const uint8_t* rows, size_t rowBytes, const png_color* palette,
              const png_byte* alpha, std::vector<uint8_t>* file)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, file, Append, Flush);
    png_set_IHDR(png, info, image.size, image.size, image.bitDepth, image.colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, 256);
        if (image.trans)
            png_set_tRNS(png, info, alpha, 256, nullptr);
    }
    png_write_info(png, info);
    for (int y = 0; y < image.size; ++y)
        png_write_row(png, rows + size_t(y) * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Smooth gradients with some noise (and a soft alpha edge, or a palette with
// every sixteenth entry transparent), compressing about as well as the game's
// textures. Grey images of fewer bits keep the top bits of the same levels.
bool MakePng(Image& image)
{
    const int channels = image.colorType == PNG_COLOR_TYPE_RGB_ALPHA    ? 4
                         : image.colorType == PNG_COLOR_TYPE_RGB        ? 3
                         : image.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                        : 1;
    const int size = image.size;
    const size_t rowBytes = (size_t(size) * channels * image.bitDepth + 7) / 8;
    std::vector<uint8_t> rows(rowBytes * size, 0);
    uint32_t noise = 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            noise = noise * 1664525u + 1013904223u;
            uint8_t* row = &rows[size_t(y) * rowBytes];
            if (channels <= 2) {
                const unsigned level = (x / 8 + y / 8 + (noise >> 30)) & 0xFF;
                if (image.bitDepth < 8) {
                    const int perByte = 8 / image.bitDepth;
                    const int shift = 8 - image.bitDepth * (x % perByte + 1);
                    row[x / perByte] |= uint8_t((level >> (8 - image.bitDepth)) << shift);
                    continue;
                }
                uint8_t* p = row + size_t(x) * channels;
                p[0] = uint8_t(level);
                if (channels == 2)
                    p[1] = uint8_t(x < 64 ? x * 4 : 255);
                continue;
            }
            uint8_t* p = row + size_t(x) * channels;
            p[0] = uint8_t(x / 4 + (noise >> 29));
            p[1] = uint8_t(y / 4);
            p[2] = uint8_t((x + y) / 8);
            if (channels == 4)
                p[3] = uint8_t(x < 64 ? x * 4 : 255);
        }
    std::vector<png_color> palette(256);
    std::vector<png_byte> alpha(256);
    for (int i = 0; i < 256; ++i) {
        palette[i] = png_color{uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)};
        // Fully transparent or opaque entries: the decoder has no conversion for
        // palettes with partial alpha.
        alpha[i] = uint8_t(i % 16 == 0 ? 0 : 255);
    }
    return WritePng(image, rows.data(), rowBytes, palette.data(), alpha.data(), &image.file);
}

bool DecodeOurs(const Image& image, CRenderSurfaceBuffer& buffer)
{
    CArrayInputStream stream;
    stream.Open(image.file.data(), unsigned(image.file.size()));
    CRenderSurfaceBuffer::SourceStreamDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.stream = &stream;
    desc.mimeKey = CRenderSurfaceBuffer::MimePNG;
    desc.colorKey = 0xFFFF00FF;
    desc.reverseRows = 1;
    void* palette = nullptr;
    const int ok =
        buffer.Initialize(image.format, 0, 0, 1, &palette, &desc, CRenderSurfaceBuffer::PitchPositive, 0, nullptr);
    if (palette != nullptr)
        np_free(palette);
    return ok == 1;
}

bool DecodeLibpng(const Image& image, std::vector<uint8_t>& out)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, image.file.data(), image.file.size()))
        return false;
    png.format = image.refFormat;
    out.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, out.data(), 0, nullptr) != 0;
}

// The module's buffer against libpng's pixels, bottom row first in the buffer.
bool SamePixels(const Image& image)
{
    CRenderSurfaceBuffer buffer;
    std::vector<uint8_t> ref;
    if (!DecodeOurs(image, buffer) || !DecodeLibpng(image, ref))
        return false;
    const int bpp = CRenderSurfaceBuffer::BytesPerPixel(buffer.m_format);
    const int size = image.size;
    for (int y = 0; y < size; ++y) {
        const uint8_t* row = buffer.m_pPixels + intptr_t(size - 1 - y) * buffer.m_pitch;
        const uint8_t* want = &ref[size_t(y) * size * bpp];
        for (int x = 0; x < size; ++x) {
            const uint8_t* a = row + x * bpp;
            const uint8_t* b = want + x * bpp;
            if (bpp == 4 && a[3] == 0 && b[3] == 0)
                continue;
            if (std::memcmp(a, b, size_t(bpp)) != 0) {
                std::fprintf(stderr, "png_bench: %s differs from libpng at %d,%d\n", image.name, x, y);
                return false;
            }
        }
    }
    return true;
}

std::vector<Image>* g_images = nullptr;

void BM_Ours(benchmark::State& state)
{
    const Image& image = (*g_images)[size_t(state.range(0))];
    for (auto _ : state) {
        CRenderSurfaceBuffer buffer;
        if (!DecodeOurs(image, buffer)) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.m_pPixels);
    }
}

void BM_Libpng(benchmark::State& state)
{
    const Image& image = (*g_images)[size_t(state.range(0))];
    std::vector<uint8_t> out;
    for (auto _ : state) {
        if (!DecodeLibpng(image, out)) {
            state.SkipWithError("libpng failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
}

// As many as main's images.
const int kImages = 10;

BENCHMARK(BM_Ours)->DenseRange(0, kImages - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Libpng)->DenseRange(0, kImages - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args;
    DefaultRepetitions(argc, argv, args, const_cast<char*>("--benchmark_repetitions=7"));
    benchmark::Initialize(&argc, argv);
    std::vector<Image> images = {
        {"RGBA", 1024, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, ColorFormat_A8B8G8R8, PNG_FORMAT_RGBA, {}},
        {"RGB", 1024, PNG_COLOR_TYPE_RGB, 8, false, ColorFormat_B8G8R8, PNG_FORMAT_RGB, {}},
        {"palette", 1024, PNG_COLOR_TYPE_PALETTE, 8, false, ColorFormat_B8G8R8, PNG_FORMAT_RGB, {}},
        {"palette with tRNS", 1024, PNG_COLOR_TYPE_PALETTE, 8, true, ColorFormat_A8B8G8R8, PNG_FORMAT_RGBA, {}},
        {"grey 64x64", 64, PNG_COLOR_TYPE_GRAY, 8, false, ColorFormat_B8G8R8, PNG_FORMAT_RGB, {}},
        {"grey 1024x1024", 1024, PNG_COLOR_TYPE_GRAY, 8, false, ColorFormat_B8G8R8, PNG_FORMAT_RGB, {}},
        {"grey+alpha 64x64", 64, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, ColorFormat_A8B8G8R8, PNG_FORMAT_RGBA, {}},
        {"grey+alpha 1024x1024", 1024, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, ColorFormat_A8B8G8R8, PNG_FORMAT_RGBA, {}},
        {"4-bit grey 1024x1024", 1024, PNG_COLOR_TYPE_GRAY, 4, false, ColorFormat_B8G8R8, PNG_FORMAT_RGB, {}},
        {"1-bit grey 1024x1024", 1024, PNG_COLOR_TYPE_GRAY, 1, false, ColorFormat_B8G8R8, PNG_FORMAT_RGB, {}},
    };
    if (int(images.size()) != kImages) {
        std::fprintf(stderr, "png_bench: %zu images, %d benchmarked\n", images.size(), kImages);
        return 1;
    }
    BareApp* app = new BareApp();
    CApplet::m_pApp = app;
    app->m_pSingletonTable = new CHash();
    app->m_pSingletonTable->Init(20, 20, 1);
    CBlitUtil_AddBlitOps_OGLES();
    int rc = 0;
    for (Image& image : images)
        if (!MakePng(image) || !SamePixels(image)) {
            std::fprintf(stderr, "png_bench: %s: the decoders disagree or the image could not be made\n", image.name);
            rc = 1;
        }
    if (rc == 0) {
        g_images = &images;
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (size_t i = 0; i < images.size(); ++i)
            reporter.PrintRatio((std::string("decoder/libpng, ") + images[i].name).c_str(),
                                "BM_Ours/" + std::to_string(i), "BM_Libpng/" + std::to_string(i), 1.15);
        g_images = nullptr;
    }
    benchmark::Shutdown();
    delete app;
    CApplet::m_pApp = nullptr;
    return rc;
}
