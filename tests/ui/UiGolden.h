#pragma once
// Comparison of a drawn frame with a stored PNG, as the 2D renderer's golden
// images do it: channel by channel within a few levels. A failing comparison
// writes NAME.actual.png and NAME.diff.png into golden-out/ in the working folder;
// GAME_RECORD_GOLDEN=1 stores the frame instead. The UI tests' names for the
// shared comparison in support/GoldenImage.h, at its usual tolerance.
#include "support/GoldenImage.h"

#include <string>
#include <vector>

namespace uigolden {

constexpr int kTolerance = golden::kTolerance;

using Image = golden::Image;
using golden::FromBottomUp;
using golden::ReadPng;
using golden::WritePng;

// Pixels further apart than the tolerance; the difference image shows them in
// red over a dimmed copy of the expected image.
inline int Compare(const Image& expected, const Image& actual, Image& diff) {
    return golden::Compare(expected, actual, diff, kTolerance);
}

// "" when the frame matches the stored image golden/NAME.png (or was recorded),
// else why not.
inline std::string Check(const std::string& dir, const std::string& name, const Image& actual) {
    return golden::Mismatch(dir, name, actual, kTolerance);
}

}  // namespace uigolden
