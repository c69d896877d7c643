#pragma once
// PNG fixtures made with libpng's write API, and the reference pixels libpng's
// simplified read API gives for them.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/TempDir.h"

struct PngImage {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGB;
    bool interlace = false;
    // Rows packed as libpng expects them (samples big-endian for 16 bits).
    std::vector<uint8_t> rows;
    std::vector<png_color> palette;
    std::vector<uint8_t> transAlpha;  // palette images
    bool hasTransColor = false;       // grey and RGB images
    png_color_16 transColor{};
};

// Writes the image into the temporary folder and returns the file's bytes.
inline std::string WritePng(const TempDir& dir, const std::string& name, const PngImage& s)
{
    const std::string path = dir.file(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return std::string();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return std::string();
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colorType,
                 s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty())
        png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
    if (!s.transAlpha.empty())
        png_set_tRNS(png, info, s.transAlpha.data(), int(s.transAlpha.size()), nullptr);
    if (s.hasTransColor) {
        png_color_16 c = s.transColor;
        png_set_tRNS(png, info, nullptr, 0, &c);
    }
    png_write_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(s.height);
    for (int y = 0; y < s.height; ++y)
        rows[y] = const_cast<png_bytep>(&s.rows[y * rowBytes]);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return TempDir::read(path);
}

// Bytes per packed row of an image.
inline size_t PngRowBytes(const PngImage& s)
{
    int channels = 1;
    switch (s.colorType) {
    case PNG_COLOR_TYPE_RGB: channels = 3; break;
    case PNG_COLOR_TYPE_RGB_ALPHA: channels = 4; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: channels = 2; break;
    default: break;
    }
    return (size_t(s.width) * channels * s.bitDepth + 7) / 8;
}

// An image of one value throughout (every sample 0x40; a palette image every byte
// 0x01 over a red, green and blue palette), where a test is about the format and
// not the pixels.
inline PngImage UniformPng(int width, int height, int bitDepth, int colorType)
{
    PngImage s;
    s.width = width;
    s.height = height;
    s.bitDepth = bitDepth;
    s.colorType = colorType;
    s.rows.assign(PngRowBytes(s) * s.height, colorType == PNG_COLOR_TYPE_PALETTE ? 0x01 : 0x40);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        s.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    return s;
}

// RGBA bytes, row by row, top row first; empty when libpng refuses the file.
inline std::vector<uint8_t> ReferenceRGBA(const std::string& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> out(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return out;
}
