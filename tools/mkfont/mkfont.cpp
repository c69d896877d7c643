// mkfont: writes a bitmap font for the module from a TrueType font: the metrics
// record that CGraphicFont parses and the glyph image (PNG, white glyphs whose
// alpha is the coverage) that the font draws from.
//
//   mkfont [options] FONT.ttf METRICS_OUT PNG_OUT
//
// Options: --size PX (pixel size, default 16), --first N and --last N (the range
// of one-byte characters, Latin-1, default 32 to 255), --spacing N (added after
// every character, default 0), --line-spacing N (minimum spacing between lines,
// default 0), --encoding 0|2 (2, the default, writes each table's codes as one
// string), --width PX (the glyph image's width, default 256).
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Holds the defaults. main parses numbers straight into these fields and checks their ranges once
// the command line has been read.
struct Options {
    int size = 16;
    int first = 32;
    int last = 255;
    int spacing = 0;
    int lineSpacing = 0;
    int encoding = 2;
    int width = 256;
    std::string font, metricsOut, pngOut;
};

// A character that has pixels. Rendering fills everything but x and y, the top-left corner in the
// image, which the packing loop sets later. `coverage` holds w * h bytes, row after row without
// padding.
struct Glyph {
    int code = 0;
    int x = 0, y = 0, w = 0, h = 0, xOffset = 0, yOffset = 0, advance = 0;
    std::vector<uint8_t> coverage;
};

// A character the font has but that draws nothing, such as the space: it moves the pen and takes
// no room in the image.
struct Control {
    int code;
    int advance;
};

const char kUsage[] =
    "usage: mkfont [--size PX] [--first N] [--last N] [--spacing N] [--line-spacing N]\n"
    "              [--encoding 0|2] [--width PX] FONT.ttf METRICS_OUT PNG_OUT\n"
    "Renders FONT.ttf into a module font: its metrics record and its glyph image.\n"
    "  --size PX          pixel size, 1 to 100 (default 16)\n"
    "  --first N          first one-byte (Latin-1) character, 1 to 255 (default 32)\n"
    "  --last N           last character, --first to 255 (default 255)\n"
    "  --spacing N        added after every character, -128 to 127 (default 0)\n"
    "  --line-spacing N   minimum spacing between lines, -128 to 127 (default 0)\n"
    "  --encoding 0|2     2 writes each table's codes as one string (default 2)\n"
    "  --width PX         the glyph image's width, 16 to 4096 (default 256)\n"
    "Exit status: 0 written, 1 the font cannot be read or written, 2 wrong arguments.\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Names the option whose value is outside its range.
int OutOfRange(const char* option, const char* range) {
    std::fprintf(stderr, "mkfont: %s must be %s\n", option, range);
    return 2;
}

// Base 0 lets strtol take prefixes: "0x20" is 32, and "010" is octal, so 8. errno is cleared first
// because strtol sets it on overflow but does not reset it. The bounds make the cast to int
// lossless, and `out` is left alone on failure.
bool ParseInt(const char* text, int& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 0);
    if (errno || !end || *end || v < -100000 || v > 100000) return false;
    out = static_cast<int>(v);
    return true;
}

// Metrics go out as single bytes by a plain cast, which keeps a signed value within this range: -3
// is stored as 0xFD. Outside it the value would wrap, as 200 would read back as -56.
bool FitsS8(int v) { return v >= -128 && v <= 127; }

// Low byte first: 300 is written as 0x2C 0x01.
void Put16(std::vector<uint8_t>& b, int v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// A table's codes as the module reads them: a big-endian byte count and UTF-8.
void PutCodeString(std::vector<uint8_t>& b, const std::vector<int>& codes) {
    std::vector<uint8_t> utf8;
    // Two bytes are enough because main limits codes to 255: 0xE9 becomes 0xC3 0xA9. Codes from
    // 0x800 up would need a longer form.
    for (int c : codes) {
        if (c < 0x80) {
            utf8.push_back(static_cast<uint8_t>(c));
        } else {
            utf8.push_back(static_cast<uint8_t>(0xC0 | (c >> 6)));
            utf8.push_back(static_cast<uint8_t>(0x80 | (c & 0x3F)));
        }
    }
    // The count is of bytes, not characters, and goes high byte first, unlike Put16. With codes 1
    // to 255 it is at most 127 + 2 * 128 = 383.
    b.push_back(static_cast<uint8_t>(utf8.size() >> 8));
    b.push_back(static_cast<uint8_t>(utf8.size()));
    b.insert(b.end(), utf8.begin(), utf8.end());
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write, and
    // because it can itself fail when it flushes the last bytes.
    return std::fclose(f) == 0 && ok;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero, so this
    // branch cleans up for the calls below as well. The null tests must come first, since
    // png_jmpbuf needs a valid `png`.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * width * 4]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Stays null for a file name; an option with a number points it at its field, so all of
        // them share one parse below.
        int* target = nullptr;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--size") target = &o.size;
        else if (a == "--first") target = &o.first;
        else if (a == "--last") target = &o.last;
        else if (a == "--spacing") target = &o.spacing;
        else if (a == "--line-spacing") target = &o.lineSpacing;
        else if (a == "--encoding") target = &o.encoding;
        else if (a == "--width") target = &o.width;
        else if (a.size() > 1 && a[0] == '-') return Usage();
        if (target) {
            // Stepping to the value here keeps a negative one, as in `--spacing -1`, from being
            // taken for an option.
            if (++i >= argc || !ParseInt(argv[i], *target)) return Usage();
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 3) return Usage();
    o.font = files[0];
    o.metricsOut = files[1];
    o.pngOut = files[2];
    // Ranges wait until all arguments are read because --last is checked against --first, and the
    // two may come in either order.
    if (o.size < 1 || o.size > 100) return OutOfRange("--size", "1 to 100");
    if (o.first < 1 || o.first > 255) return OutOfRange("--first", "1 to 255");
    if (o.last < o.first || o.last > 255) return OutOfRange("--last", "from --first to 255");
    if (!FitsS8(o.spacing)) return OutOfRange("--spacing", "-128 to 127");
    if (!FitsS8(o.lineSpacing)) return OutOfRange("--line-spacing", "-128 to 127");
    if (o.encoding != 0 && o.encoding != 2) return OutOfRange("--encoding", "0 or 2");
    if (o.width < 16 || o.width > 4096) return OutOfRange("--width", "16 to 4096");

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library)) {
        std::fprintf(stderr, "mkfont: FreeType does not start\n");
        return 1;
    }
    // FreeType calls return 0 on success. A width of 0 means the same as the height. If the face
    // opened but the size failed, FT_Done_FreeType releases the face along with the library.
    if (FT_New_Face(library, o.font.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, o.size)) {
        std::fprintf(stderr, "mkfont: cannot read %s at size %d\n", o.font.c_str(), o.size);
        FT_Done_FreeType(library);
        return 1;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // FreeType measures in 64ths of a pixel. The ascender is rounded up and the negative descender
    // down, so the line covers both: 928 (14.5 pixels) gives 15, -224 (-3.5) gives -4, and the
    // height is 19.
    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int descender = static_cast<int>(face->size->metrics.descender >> 6);
    const int height = ascender - descender;

    std::vector<Glyph> glyphs;
    std::vector<Control> controls;
    // One flag for every value that must fit a byte. Once false it ends the loop, and the error is
    // reported after FreeType is released.
    bool ok = FitsS8(height);
    for (int code = o.first; ok && code <= o.last; ++code) {
        // One-byte characters are Latin-1: the code is the code point.
        const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        // Index 0 is the font's missing-glyph shape. Such a character is left out of both tables
        // instead of being drawn as a box.
        if (index == 0) continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
        const FT_GlyphSlot slot = face->glyph;
        // Rounded to the nearest pixel: 544 (8.5 pixels) gives 9.
        const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
        const FT_Bitmap& bm = slot->bitmap;
        if (!FitsS8(advance)) ok = false;
        if (bm.width == 0 || bm.rows == 0) {
            controls.push_back({code, advance});
            continue;
        }
        Glyph g;
        g.code = code;
        g.w = static_cast<int>(bm.width);
        g.h = static_cast<int>(bm.rows);
        g.xOffset = slot->bitmap_left;
        // bitmap_top counts up from the baseline, while yOffset counts down from the top of the
        // line: with an ascender of 15 and a top of 11, the glyph starts 4 rows down.
        g.yOffset = ascender - slot->bitmap_top;
        g.advance = advance;
        if (!FitsS8(g.w) || !FitsS8(g.h) || !FitsS8(g.xOffset) || !FitsS8(g.yOffset)) ok = false;
        // The pixels are copied because the next FT_Load_Glyph reuses the slot and its bitmap.
        g.coverage.resize(static_cast<size_t>(g.w) * g.h);
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x) {
                // Rows are `pitch` bytes apart, which may be more than the width. A mono bitmap
                // packs eight pixels to a byte, leftmost in the high bit: pixel 10 is byte 1, mask
                // 0x20. Other pixel modes leave the coverage 0.
                uint8_t v = 0;
                if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                    v = bm.buffer[y * bm.pitch + x];
                else if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    v = (bm.buffer[y * bm.pitch + x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
                g.coverage[static_cast<size_t>(y) * g.w + x] = v;
            }
        glyphs.push_back(g);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!ok) {
        std::fprintf(stderr, "mkfont: a glyph does not fit the metrics' signed bytes at size %d\n", o.size);
        return 1;
    }
    // Characters without pixels do not count here: a range holding just a space is refused, so the
    // image and the glyph table have at least one entry.
    if (glyphs.empty()) {
        std::fprintf(stderr, "mkfont: no glyph of the range is in %s\n", o.font.c_str());
        return 1;
    }

    // Shelf packing, one pixel apart so that filtered glyphs do not bleed.
    int x = 1, y = 1, shelf = 0;
    for (Glyph& g : glyphs) {
        // Room for the glyph and a one-pixel margin on each side. Past this test, a glyph is sure
        // to fit at the start of a new shelf.
        if (g.w + 2 > o.width) {
            std::fprintf(stderr, "mkfont: a glyph is wider than the image\n");
            return 1;
        }
        // With a width of 16 and glyphs 6 wide, the first two go to x = 1 and 8; the third would
        // need 15 + 6 + 1 = 22, so it starts a new shelf. `shelf` is the tallest glyph of the
        // current one, so the next begins a pixel below it.
        if (x + g.w + 1 > o.width) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.w + 1;
        if (g.h > shelf) shelf = g.h;
    }
    const int imageHeight = y + shelf + 1;
    if (imageHeight > 32767) return 1;
    std::vector<uint8_t> rgba(static_cast<size_t>(o.width) * imageHeight * 4, 0);
    // Every pixel is white, even where alpha is 0, so filtering at a glyph's edge blends with
    // white and does not darken it.
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (const Glyph& g : glyphs)
        for (int gy = 0; gy < g.h; ++gy)
            for (int gx = 0; gx < g.w; ++gx)
                rgba[(static_cast<size_t>(g.y + gy) * o.width + g.x + gx) * 4 + 3] =
                    g.coverage[static_cast<size_t>(gy) * g.w + gx];

    // The record is built in the order it is read: an 8-byte header, the two counts, the glyph
    // table, then the table of characters without pixels.
    std::vector<uint8_t> m = {static_cast<uint8_t>(o.encoding), 0, 0, 0, 0, static_cast<uint8_t>(height),
                              static_cast<uint8_t>(o.spacing), static_cast<uint8_t>(o.lineSpacing)};
    Put16(m, static_cast<int>(glyphs.size()));
    Put16(m, static_cast<int>(controls.size()));
    // With encoding 2 a table's codes go ahead of its entries, which then carry none, so the
    // string must list them in the order of the entries.
    if (o.encoding == 2) {
        std::vector<int> codes;
        for (const Glyph& g : glyphs) codes.push_back(g.code);
        PutCodeString(m, codes);
    }
    // An entry takes 10 bytes, or 12 with its own code in front.
    for (const Glyph& g : glyphs) {
        if (o.encoding != 2) Put16(m, g.code);
        Put16(m, g.x);
        Put16(m, g.y);
        for (int v : {g.w, g.h, g.xOffset, g.yOffset, g.advance, 0}) m.push_back(static_cast<uint8_t>(v));
    }
    // Without such characters no string is written, not even a zero length; the count of 0 in the
    // header already says so.
    if (!controls.empty() && o.encoding == 2) {
        std::vector<int> codes;
        for (const Control& c : controls) codes.push_back(c.code);
        PutCodeString(m, codes);
    }
    for (const Control& c : controls) {
        if (o.encoding != 2) Put16(m, c.code);
        m.push_back(0);
        m.push_back(static_cast<uint8_t>(c.advance));
    }

    if (!WriteFile(o.metricsOut, m)) {
        std::fprintf(stderr, "mkfont: cannot write %s\n", o.metricsOut.c_str());
        return 1;
    }
    if (!WritePng(o.pngOut, o.width, imageHeight, rgba)) {
        std::fprintf(stderr, "mkfont: cannot write %s\n", o.pngOut.c_str());
        return 1;
    }
    return 0;
}
