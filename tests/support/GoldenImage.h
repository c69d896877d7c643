#pragma once
// Comparing a drawn frame with a stored PNG, the one way every golden-image test
// does it: channel by channel within a few levels (alpha is not compared). A
// failing comparison writes NAME.actual.png and NAME.diff.png into golden-out/ in
// the working folder (beside the test program under ctest), and
// GAME_RECORD_GOLDEN=1 stores the frame instead, so that every test's images are
// recorded again the same way.
#include "support/GlContext.h"

#include <png.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace golden {

// The levels per channel most scenes allow for rounding in the rasteriser.
constexpr int kTolerance = 3;

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // top row first
};

// Any PNG, as RGBA (opaque where the file has no alpha).
inline bool ReadPng(const std::string& path, Image& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
}

inline bool WritePng(const std::string& path, const Image& in) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(in.width);
    image.height = static_cast<png_uint_32>(in.height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, in.rgba.data(), 0, nullptr) != 0;
}

// From glReadPixels order (bottom row first), alpha made opaque: the window's
// alpha is not part of what is shown.
inline Image FromBottomUp(int width, int height, const std::vector<uint8_t>& bottomUp) {
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy(bottomUp.begin() + (height - 1 - y) * row, bottomUp.begin() + (height - y) * row,
                  img.rgba.begin() + y * row);
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

// The frame of the context, top row first, alpha made opaque.
inline Image ReadFrame(const GlContext& gl) { return FromBottomUp(gl.width(), gl.height(), gl.readPixels()); }

// How far apart two pixels are: the largest difference of a colour channel.
inline int Distance(const Image& a, size_t i, const Image& b, size_t j) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[j + c])));
    return worst;
}

// Frames with 3D geometry (see CheckWorld): the rasteriser's code differs with
// the CPU it runs on (vector width, rounding of its interpolation), so a lit or
// filtered colour can come out one step of an RGB565 channel apart (up to 9
// levels once widened to 8 bits), and a triangle edge or a texel boundary can
// land one pixel over: a pixel counts as different only when no stored pixel
// within the reach matches it within the world tolerance. Where filtering of a
// far, steep surface (the ground at the horizon) picks its level of detail the
// other way, a lone pixel can still differ: up to kWorldStrays of them pass.
constexpr int kWorldTolerance = 9;
constexpr int kWorldReach = 1;
constexpr int kWorldStrays = 8;

// True when some pixel of expected within reach of (x, y) matches actual's pixel
// there within the tolerance.
inline bool MatchesNearby(const Image& expected, const Image& actual, int x, int y, int tolerance, int reach) {
    const size_t at = (static_cast<size_t>(y) * actual.width + x) * 4;
    for (int ny = std::max(0, y - reach); ny <= std::min(expected.height - 1, y + reach); ++ny)
        for (int nx = std::max(0, x - reach); nx <= std::min(expected.width - 1, x + reach); ++nx)
            if (Distance(expected, (static_cast<size_t>(ny) * expected.width + nx) * 4, actual, at) <= tolerance)
                return true;
    return false;
}

// Pixels further apart than the tolerance in any channel (with a reach, and no
// match near them either); the difference image shows them in red over a dimmed
// copy of the expected image.
inline int Compare(const Image& expected, const Image& actual, Image& diff, int tolerance, int reach = 0) {
    diff = actual;
    int bad = 0;
    for (size_t i = 0; i < actual.rgba.size(); i += 4) {
        const int x = static_cast<int>(i / 4 % static_cast<size_t>(actual.width));
        const int y = static_cast<int>(i / 4 / static_cast<size_t>(actual.width));
        if (Distance(expected, i, actual, i) > tolerance &&
            (reach == 0 || !MatchesNearby(expected, actual, x, y, tolerance, reach))) {
            ++bad;
            diff.rgba[i] = 255;
            diff.rgba[i + 1] = diff.rgba[i + 2] = 0;
        } else {
            for (int c = 0; c < 3; ++c) diff.rgba[i + c] = static_cast<uint8_t>(expected.rgba[i + c] / 4);
        }
        diff.rgba[i + 3] = 255;
    }
    return bad;
}

// "" when actual matches the stored image dir/NAME.png within the tolerance and
// reach, but for at most `strays` pixels (or was recorded there), else why not.
inline std::string Mismatch(const std::string& dir, const std::string& name, const Image& actual,
                            int tolerance = kTolerance, int reach = 0, int strays = 0) {
    const std::string stored = dir + "/" + name + ".png";
    const char* record = std::getenv("GAME_RECORD_GOLDEN");
    if (record && std::string(record) == "1") return WritePng(stored, actual) ? "" : "cannot write " + stored;
    Image expected;
    if (!ReadPng(stored, expected)) return "no stored image " + stored + " (record with GAME_RECORD_GOLDEN=1)";
    if (expected.width != actual.width || expected.height != actual.height)
        return name + ": size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + " against " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    Image diff;
    const int bad = Compare(expected, actual, diff, tolerance, reach);
    if (bad <= strays) return "";
    mkdir("golden-out", 0755);
    WritePng("golden-out/" + name + ".actual.png", actual);
    WritePng("golden-out/" + name + ".diff.png", diff);
    return name + ": " + std::to_string(bad) + " pixels beyond " + std::to_string(tolerance) +
           " levels; see golden-out/";
}

// The same as a test expectation.
inline void Check(const std::string& dir, const std::string& name, const Image& actual,
                  int tolerance = kTolerance, int reach = 0, int strays = 0) {
    const std::string problem = Mismatch(dir, name, actual, tolerance, reach, strays);
    EXPECT_TRUE(problem.empty()) << problem;
}

// A frame that shows the 3D world, with the allowances above.
inline void CheckWorld(const std::string& dir, const std::string& name, const Image& actual) {
    Check(dir, name, actual, kWorldTolerance, kWorldReach, kWorldStrays);
}

}  // namespace golden
