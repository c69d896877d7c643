// mkimage: writes the game pack's test picture, a PNG of colour bars, a grey ramp
// and a checker board whose corners are marked, so that flips, source rectangles
// and scaling show at a glance.
//
//   mkimage WIDTH HEIGHT OUT.png
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

uint32_t Pixel(int x, int y, int w, int h) {
    static const uint32_t bars[8] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
    // Corner marks: red top-left, green top-right, blue bottom-left, white bottom-right.
    const int m = w / 8 < h / 8 ? w / 8 : h / 8;
    if (x < m && y < m) return 0xFF0000;
    if (x >= w - m && y < m) return 0x00FF00;
    if (x < m && y >= h - m) return 0x0000FF;
    if (x >= w - m && y >= h - m) return 0xFFFFFF;
    if (y < h / 2) return bars[x * 8 / w];
    if (y < h * 3 / 4) {
        const uint32_t v = static_cast<uint32_t>(x * 255 / (w - 1));
        return v << 16 | v << 8 | v;
    }
    return ((x / 4 + y / 4) & 1) ? 0x404040 : 0xC0C0C0;
}

// Kept free of C++ objects: libpng reports errors by longjmp into this frame.
bool WritePng(FILE* f, int w, int h, const uint8_t* rgb) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, rgb + static_cast<size_t>(y) * w * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

const char kUsage[] =
    "usage: mkimage WIDTH HEIGHT OUT.png\n"
    "Writes the test picture: colour bars, a grey ramp and a checker board with marked\n"
    "corners (red top left, green top right, blue bottom left, white bottom right), as\n"
    "an 8-bit RGB PNG of 8 to 2048 pixels a side.\n"
    "Exit status: 0 written, 1 the file cannot be written, 2 wrong arguments.\n";

// A whole decimal number, or -1.
int ParseSide(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && v >= 0 && v <= 100000 ? static_cast<int>(v) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 4) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const int w = ParseSide(argv[1]);
    const int h = ParseSide(argv[2]);
    if (w < 8 || h < 8 || w > 2048 || h > 2048) {
        std::fprintf(stderr, "mkimage: the size must be 8 to 2048 pixels a side\n");
        return 2;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t c = Pixel(x, y, w, h);
            uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            p[0] = static_cast<uint8_t>(c >> 16);
            p[1] = static_cast<uint8_t>(c >> 8);
            p[2] = static_cast<uint8_t>(c);
        }
    }
    FILE* f = std::fopen(argv[3], "wb");
    if (!f) {
        std::fprintf(stderr, "mkimage: cannot write %s\n", argv[3]);
        return 1;
    }
    const bool written = WritePng(f, w, h, rgb.data());
    return std::fclose(f) == 0 && written ? 0 : 1;
}
