// Sound recipes: the reproducible maths against the C library, the list's errors,
// and what a rendered recipe holds (pitch, level, filtering, timing, loops) down
// to its exact samples.
#include "tools/mksound/DetMath.h"
#include "tools/mksound/Recipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using mksound::Pcm;

// Held as a double so that times in ms turn into frames without integer truncation: 50 ms is frame
// 2205, at 44.1 frames to the ms. The pitch test checks that a rendered sound reports this same
// rate.
const double kRate = 44100;
const double kPi = 3.14159265358979323846;

// Renders only the first sound of the list. A list that does not parse records a failure here and
// the Pcm stays empty, so callers that index samples rely on a list that parses.
Pcm Render(const std::string& list) {
    std::vector<mksound::SoundRecipe> recipes;
    std::string error;
    Pcm pcm;
    EXPECT_TRUE(mksound::ParseRecipes(list, recipes, error)) << error;
    if (!recipes.empty()) mksound::RenderRecipe(recipes[0], pcm);
    return pcm;
}

// One sound of the given length around the given layers.
Pcm RenderLayers(const std::string& layers, int ms = 400, const std::string& options = "") {
    return Render("sound t file=t.wav ms=" + std::to_string(ms) + " " + options + "\n" + layers + "\nend\n");
}

// Samples are interleaved left, right, so frame 3 has its left sample at index 6 and its right one
// at 7.
double Left(const Pcm& p, size_t frame) { return p.samples[frame * 2]; }

// The amplitude of one frequency in the left channel between two times (Goertzel).
double Amplitude(const Pcm& p, double hz, double fromMs, double toMs) {
    // The window is the half-open range [a, b). It must lie inside the sound and hold at least one
    // frame, because the result is divided by b - a.
    const size_t a = static_cast<size_t>(fromMs * kRate / 1000), b = static_cast<size_t>(toMs * kRate / 1000);
    const double w = 2 * std::cos(2 * kPi * hz / kRate);
    double s1 = 0, s2 = 0;
    for (size_t i = a; i < b; ++i) {
        const double s0 = Left(p, i) + w * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // A sine of amplitude A over N frames gives a magnitude of about A * N / 2, so the factor 2 /
    // N brings back A in sample units.
    return std::sqrt(s1 * s1 + s2 * s2 - w * s1 * s2) * 2 / static_cast<double>(b - a);
}

double Rms(const Pcm& p, double fromMs, double toMs) {
    const size_t a = static_cast<size_t>(fromMs * kRate / 1000), b = static_cast<size_t>(toMs * kRate / 1000);
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += Left(p, i) * Left(p, i);
    return std::sqrt(sum / static_cast<double>(b - a));
}

TEST(SoundRecipeMath, AgreesWithTheLibrary) {
    // x runs over about -37 to 37 cycles, in a step that spreads the points over all phases
    // instead of repeating a few.
    for (int i = -3000; i <= 3000; ++i) {
        const double x = i * 0.0123457;
        // The library's argument is taken near 0, where 2 pi x loses no bits; the
        // cosine's quarter turn added to x costs bits in proportion to |x|.
        const double r = x - std::round(x);
        EXPECT_NEAR(mksound::dm::SinCycles(x), std::sin(2 * kPi * r), 2e-15) << x;
        EXPECT_NEAR(mksound::dm::CosCycles(x), std::cos(2 * kPi * r), 4e-15 * (1 + std::fabs(x))) << x;
        const double e = i * 0.02;
        // Compared as a ratio, since the values run from e^-60 to e^60 and no absolute tolerance
        // would suit both ends.
        EXPECT_NEAR(mksound::dm::Exp(e) / std::exp(e), 1, 1e-14) << e;
        const double l = std::exp(i * 0.01);
        // Compared by difference, since the logarithm passes through 0 at i = 0, where a ratio
        // would be 0 / 0.
        EXPECT_NEAR(mksound::dm::Log(l), std::log(l), 1e-14) << l;
    }
    // x stops at 0.449, short of the tangent's pole at 0.5.
    for (int i = 0; i < 450; ++i) {
        const double x = i / 1000.0;
        // The 1e-300 keeps the divisor from being 0 at x = 0, where the quotient is then 0 and not
        // 1. For every other x it is lost in rounding.
        EXPECT_NEAR(mksound::dm::TanHalfCycles(x) / std::tan(kPi * x + 1e-300), x == 0 ? 0 : 1, 1e-13) << x;
    }
    // e^-800 is about 1e-348, below the smallest double, so the result must be exactly 0.
    EXPECT_EQ(mksound::dm::Exp(-800), 0);
}

TEST(SoundRecipe, EachSourceSoundsAtItsPitchAndThePeakIsTheGain) {
    const struct {
        const char* layer;
        double hz;
    } cases[] = {
        {"sine freq=1000 attack=0", 1000},
        {"saw freq=A4 attack=0", 440},
        {"square freq=C5 attack=0", 523.251},
        {"pulse freq=300 width=0.3 attack=0", 300},
        {"triangle freq=250 attack=0", 250},
        {"pluck freq=G3 decay=2000", 195.998},
        {"sine harm=1,0.5,0.25 freq=330 attack=0", 330},
        {"sine fm=2,1 freq=700 attack=0", 700},
        {"sine seq=\"E4\" step=400 attack=0", 329.628},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        const Pcm p = RenderLayers(c.layer, 400, "gain=50");
        // 400 ms are 17640 frames, or 35280 samples. Multiplying by 441 before dividing by 10
        // keeps the arithmetic whole. The assertion ends the test on a wrong size, before the code
        // below indexes the samples.
        ASSERT_EQ(p.samples.size(), 400u * 441 / 10 * 2);
        EXPECT_EQ(p.rate, 44100);
        int16_t peak = 0;
        for (int16_t s : p.samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
        // Half of full scale is 16383.5, so only a peak of 16383 or 16384 passes, whatever the
        // waveform.
        EXPECT_NEAR(peak, 32767 * 0.5, 1);
        // The note stands well above its neighbours a semitone away.
        const double at = Amplitude(p, c.hz, 50, 350);
        EXPECT_GT(at, 5 * Amplitude(p, c.hz * 1.0595, 50, 350));
        EXPECT_GT(at, 5 * Amplitude(p, c.hz / 1.0595, 50, 350));
        // Centred: both channels alike.
        EXPECT_EQ(p.samples[2000], p.samples[2001]);
    }
    // Panned fully left: nothing on the right.
    const Pcm left = RenderLayers("sine freq=500 pan=-1");
    // An assertion, so that a wrong pan reports its first bad sample and not thousands of them.
    for (size_t i = 0; i < left.samples.size(); i += 2) ASSERT_EQ(left.samples[i + 1], 0);
}

TEST(SoundRecipe, FiltersPassTheirBand) {
    const struct {
        const char* layers;
        double kept, cut;
    } cases[] = {
        {"sine freq=100 attack=0\nsine freq=5000 attack=0 lp=300", 100, 5000},
        {"sine freq=100 attack=0 hp=2000\nsine freq=5000 attack=0", 5000, 100},
        {"sine freq=1000 attack=0 bp=1000 q=4\nsine freq=8000 attack=0 bp=1000 q=4", 1000, 8000},
        // A sweep ends where it is headed: by the end the lowpass is down at 200 Hz.
        {"sine freq=150 attack=0\nsine freq=3000 attack=0 lp=12000>200 sweep=100", 150, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layers);
        const Pcm p = RenderLayers(c.layers);
        // Measured from 200 ms on, so that the filters have settled and the sweep's high start is
        // left out. Comparing the two tones with each other makes the check independent of the
        // sound's overall level.
        EXPECT_LT(Amplitude(p, c.cut, 200, 390), 0.05 * Amplitude(p, c.kept, 200, 390));
    }
}

TEST(SoundRecipe, HitsStartOnTheirTimes) {
    // The numbers are the windows' starts in ms. With "x . x" at step=100, hits fall at 0 and 200,
    // while 100 is a rest and 300 lies past the sequence.
    const struct {
        const char* layer;
        std::vector<double> loud, quiet;  // 10 ms windows
    } cases[] = {
        {"noise attack=0 decay=5 seq=\"x . x\" step=100", {0, 200}, {100, 300}},
        {"noise attack=0 decay=5 times=3 every=100", {0, 100, 200}, {50, 150, 300}},
        {"noise attack=0 decay=5 at=150", {150}, {0, 100, 250}},
        // A tie holds the first note through the second step: no new onset at 100.
        {"sine attack=0 release=1 seq=\"A4 - . A4\" step=100", {0, 100, 300}, {200}},
        {"noise attack=0 len=50 release=1", {0, 40}, {60, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        const Pcm p = RenderLayers(c.layer, 400);
        // The first ms of each window is skipped to leave room for a release: the tied note ends
        // at 200 and fades for 1 ms, so the quiet window opens at 201.
        for (double at : c.loud) EXPECT_GT(Rms(p, at + 1, at + 10), 1000) << at;
        for (double at : c.quiet) EXPECT_LT(Rms(p, at + 1, at + 10), 20) << at;
    }
}

TEST(SoundRecipe, ALoopLaysItsRingingOverItsStart) {
    // The note starts 100 ms before the end and decays for longer than that, so part of its
    // ringing falls past the last frame. Only a loop has somewhere to put it.
    const std::string layer = "sine freq=500 at=900 attack=0 decay=200";
    const Pcm once = RenderLayers(layer, 1000);
    const Pcm loop = RenderLayers(layer, 1000, "loop");
    EXPECT_LT(Rms(once, 0, 50), 1);
    EXPECT_GT(Rms(loop, 0, 50), 1000);
    // The seam joins smoothly: the last frame runs on into the first.
    const size_t last = loop.frames() - 1;
    // A 500 Hz sine moves at most 0.071 of its amplitude from one frame to the next. At 0.8 of
    // full scale that is about 1870, so the limit of about 2620 lets the wave's own slope pass but
    // not a larger jump.
    EXPECT_LT(std::fabs(Left(loop, 0) - Left(loop, last)), 0.1 * 32767 * 0.8);
    // A sound that is not a loop ends at rest.
    EXPECT_EQ(Left(once, last), 0);
}

// Hashed samples of a recipe that uses every feature: the ARM lane runs this too,
// so a difference in arithmetic between machines shows here.
TEST(SoundRecipe, GivesTheSameSamplesOnEveryMachine) {
    const std::string layers =
        "noise color=pink lp=4000>300 sweep=200 attack=0 decay=60 wander=3,0.5\n"
        "noise color=brown hp=100 swell=4,0.5 attack=20 len=300\n"
        "saw freq=220>110 glide=300 vib=6,30 detune=10 bp=900 q=3 trem=20,0.5 drive=2 pan=0.4\n"
        "pluck bright=0.6 decay=300 seq=\"C4 E4+G4 - .\" step=90 times=2 vel=1,0.5\n"
        "sine fm=3.5,2 fmdecay=100 freq=880 at=100 times=3 every=70 vary=50,0.5,10\n"
        "sine harm=1,0.3,0.1 freq=440 at=200 len=150\n"
        "pulse freq=330 width=0.25 attack=5 hold=20 decay=40 level=0.5 pan=-0.7";
    // Rendering twice in one process shows whether anything, such as the noise, carries over from
    // one render to the next. The hash below compares against other machines.
    const Pcm a = RenderLayers(layers, 700, "gain=70 echo=120,0.4,0.4 reverb=0.3,0.6");
    const Pcm b = RenderLayers(layers, 700, "gain=70 echo=120,0.4,0.4 reverb=0.3,0.6");
    EXPECT_EQ(a.samples, b.samples);
    // FNV-1a, but folding in a whole 16-bit sample at each step instead of a byte, so the result
    // does not depend on byte order.
    uint64_t hash = 14695981039346656037ull;
    for (int16_t s : a.samples) {
        // Without the cast to unsigned a negative sample would be sign-extended and flip the
        // hash's upper 48 bits as well.
        hash = (hash ^ static_cast<uint16_t>(s)) * 1099511628211ull;
    }
    // Any change to the rendering or to the recipe above, even by one sample step, gives another
    // value. It also catches a recipe that renders nothing, which the comparison of two empty
    // results would let through.
    EXPECT_EQ(hash, 11694291293197007205ull);
}

TEST(SoundRecipe, ListErrorsNameTheirLine) {
    const std::string head = "sound a file=a.wav ms=10\n";
    const struct {
        std::string list;
        const char* error;
    } cases[] = {
        {"sine freq=100\n", "line 1: a layer outside a sound"},
        {head + "sine freq=100\n", "line 2: sound a without end"},
        {head + "end\n", "line 2: sound a has no layer"},
        {"sound a file=a.mp3 ms=10\n", "line 1: file is a plain NAME.wav or NAME.ogg"},
        {"sound a file=../a.wav ms=10\n", "line 1: file is a plain NAME.wav or NAME.ogg"},
        {"sound a ms=10\n", "line 1: sound a needs file= and ms="},
        {"sound a file=a.wav ms=10 gain=120\n", "line 1: gain must be 0 to 100"},
        {"sound a file=a.wav ms=10 shiny\n", "line 1: expected key=value, got 'shiny'"},
        {head + "organ freq=100\nend\n", "line 2: unknown layer organ (sine, triangle, saw, square, pulse, noise, pluck)"},
        {head + "sine\nend\n", "line 2: sine needs freq= or seq="},
        {head + "sine freq=C9\nend\n", "line 2: freq: bad note 'C9'"},
        {head + "sine freq=loud\nend\n", "line 2: freq: not a number: 'loud'"},
        {head + "sine freq=100 lp=5\nend\n", "line 2: lp must be 10 to 20000"},
        {head + "noise color=blue\nend\n", "line 2: color is white, pink or brown"},
        {head + "sine freq=100 loudness=2\nend\n", "line 2: unknown layer key loudness="},
        {head + "sine seq=\"C4 E4\"\nend\n", "line 2: seq needs step="},
        {head + "sine seq=\"- C4\" step=10\nend\n", "line 2: seq: a tie needs a step before it"},
        {head + "noise times=3\nend\n", "line 2: times= needs every="},
        {head + "sine fm=2\nend\n", "line 2: fm takes 2 numbers separated by commas"},
        {head + "sine freq=100 harm=1,0.5 fm=2,1\nend\n", "line 2: harm= and fm= together"},
        {head + "noise\nend\nsound a file=b.wav ms=10\n", "line 4: sound a given twice"},
        {head + "noise\nend\nsound b file=a.wav ms=10\n", "line 4: file a.wav given twice"},
        {head + "noise seq=\"x\n", "line 2: unterminated quote"},
    };
    for (const auto& c : cases) {
        std::vector<mksound::SoundRecipe> recipes;
        std::string error;
        EXPECT_FALSE(mksound::ParseRecipes(c.list, recipes, error)) << c.list;
        EXPECT_EQ(error, c.error) << c.list;
        // Nothing is handed over from a faulty list, even when complete sounds come before the
        // error, as in the cases of a name or file given twice.
        EXPECT_TRUE(recipes.empty());
    }
}

}  // namespace
