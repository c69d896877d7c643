// The screenshot encoder: what libpng reads back from its files is the frame,
// for sizes of one band and of several (whose rows are compressed apart).
#include "host/CHostPng.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

std::vector<uint8_t> Decode(const std::vector<uint8_t>& file, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return {};
    image.format = PNG_FORMAT_RGB;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    return rgb;
}

TEST(HostPng, LibpngReadsBackTheFrame) {
    std::mt19937 rng(7);
    // One encoder for every size, as a run keeps it: its bands grow and shrink.
    CHostPngEncoder encoder;
    const struct {
        int width, height;
        bool noise;
    } sizes[] = {{1, 1, true}, {7, 3, true}, {480, 320, false}, {480, 320, true}, {801, 479, true}, {64, 2000, false}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        std::vector<uint8_t> rgb(size_t(s.width) * s.height * 3);
        // Noise does not compress; flat areas with edges compress like a screen.
        for (size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = s.noise ? uint8_t(rng()) : uint8_t(((i / 3 / s.width) / 40 + (i % 7 == 0)) * 30);
        const std::vector<uint8_t> file = encoder.Encode(s.width, s.height, rgb);
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(EncodePngRgb(s.width, s.height, rgb) == file);
        int width = 0;
        int height = 0;
        const std::vector<uint8_t> back = Decode(file, width, height);
        EXPECT_EQ(width, s.width);
        EXPECT_EQ(height, s.height);
        EXPECT_TRUE(back == rgb);
    }
}

TEST(HostPng, RefusesSizesThatDoNotMatchTheBuffer) {
    EXPECT_TRUE(EncodePngRgb(0, 4, {}).empty());
    EXPECT_TRUE(EncodePngRgb(2, 2, std::vector<uint8_t>(11)).empty());
    EXPECT_TRUE(EncodePngRgb(-1, 2, std::vector<uint8_t>(6)).empty());
}

}  // namespace
