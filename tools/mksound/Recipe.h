#pragma once
// Sound recipes: a text list of named sounds, each a mix of layers (oscillators,
// noise, plucked strings) with envelopes, filters, modulation, repeats and note
// sequences, rendered into 16-bit stereo PCM at 44100 Hz. The format is described
// in tools/mksound/README.md.
#include "tools/mksound/SoundSynth.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mksound {

enum class Source { Sine, Triangle, Saw, Square, Pulse, Noise, Pluck };
enum class NoiseColor { White, Pink, Brown };

// A value that glides exponentially from `from` to `to` (equal when constant).
struct Glide {
    double from = 0;
    double to = 0;
    bool set = false;
};

// One event of a sequence: the notes sounding together (Hz; empty = a rest) and
// how many steps it lasts (ties add steps).
struct SeqStep {
    std::vector<double> notes;
    int steps = 1;
    // Index of the step among the written tokens, for the velocity list.
    int index = 0;
};

struct Layer {
    int line = 0;
    Source source = Source::Sine;
    NoiseColor color = NoiseColor::White;

    Glide freq;             // Hz
    double glideMs = 0;     // time of the pitch glide; 0 = the hit's length
    double width = 0.5;     // pulse width
    std::vector<double> harmonics;  // additive partials of the sine (1, 2, 3... x freq)
    double fmRatio = 0;
    double fmIndex = 0;
    double fmDecayMs = 0;   // the modulation index decays with this time constant
    double vibRate = 0;
    double vibCents = 0;
    double tremRate = 0;
    double tremDepth = 0;
    double detuneCents = 0;  // a second voice this far above
    double bright = 0.5;     // plucked string: 0 dull, 1 bright

    Glide lowpass, highpass, bandpass;  // Hz
    double q = 0.707;
    double sweepMs = 0;      // time of the filter glides; 0 = the hit's length
    double wanderRate = 0;   // smooth random motion of the cutoffs (Hz, octaves)
    double wanderOct = 0;
    double swellRate = 0;    // smooth random motion of the level (Hz, depth 0..1)
    double swellDepth = 0;

    double atMs = 0;
    double lenMs = 0;        // gate length; 0 = until the envelope has died or the sound ends
    double attackMs = 1;
    double holdMs = 0;
    double decayMs = 0;      // exponential time constant after the hold; 0 = none
    double releaseMs = 5;
    double level = 1;
    double pan = 0;          // -1 left .. 1 right
    double drive = 0;        // soft saturation

    int times = 1;           // hits (or passes of the sequence)
    double everyMs = 0;      // distance of the hits
    double varyCents = 0;    // per-hit random pitch, level and time
    double varyLevel = 0;
    double varyMs = 0;

    std::vector<SeqStep> seq;
    double stepMs = 0;
    double gate = 1;         // fraction of a sequence note that is held
    std::vector<double> velocities;

    uint32_t seed = 0;
};

struct SoundRecipe {
    std::string name;
    int line = 0;
    std::string file;    // NAME.wav or NAME.ogg, written beside the list
    int quality = 3;     // oggenc quality of an .ogg
    int ms = 0;
    int gain = 80;       // peak in percent of full scale
    uint32_t seed = 1;
    bool loop = false;   // what rings past the end is folded onto the start
    double echoMs = 0;
    double echoFeedback = 0;
    double echoMix = 0;
    double reverbMix = 0;
    double reverbRoom = 0.5;
    std::vector<Layer> layers;
};

// Parses a list; false with "line N: why" in error.
bool ParseRecipes(const std::string& text, std::vector<SoundRecipe>& out, std::string& error);

// Renders one recipe as 16-bit stereo PCM at 44100 Hz; the same recipe gives the
// same samples on every machine.
void RenderRecipe(const SoundRecipe& recipe, Pcm& out);

}  // namespace mksound
