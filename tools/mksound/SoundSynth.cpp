/*
 * Computes short sounds sample by sample and packs them as bytes. Synthesize looks the signal up
 * in a table of functions, checks the options, then calls the function once per frame and channel
 * and scales the result to 16 bits in a Pcm. The encoders take that Pcm and return a byte vector;
 * the WAV form is a header in front of the raw form. Noise and ADPCM state live in locals of one
 * call, so no call depends on an earlier one.
 */
#include "tools/mksound/SoundSynth.h"

#include <cmath>
#include <cstdlib>

namespace mksound {

namespace {

const double kPi = 3.14159265358979323846;

// One row of the signal table. The value functions have to be called in time order, since noise
// carries the generator state from one frame to the next.
struct Signal {
    const char* name;
    int defaultMs;
    // Sample value in -1..1 at time t (seconds) for channel c of a sound of length
    // seconds.
    double (*value)(double t, double length, int c, const SynthOptions& o, uint32_t& noise);
};

// A small LCG: the same sound on every machine for one seed.
double NextNoise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    // The shift keeps the upper 24 bits, 0 to 16777215. Dividing by 8388608 gives 0 to just under
    // 2, so the result is at least -1 and below 1.
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
}

// Short fades so that a sound starts and ends at rest, without a click of its own.
double Fade(double t, double length, double fade) {
    double g = 1.0;
    if (t < fade) g = t / fade;
    // The smaller ramp wins where the two overlap in a sound shorter than two fades: fade 0.005,
    // length 0.008 and t 0.004 give 0.8 from both sides.
    if (length - t < fade) g = std::fmin(g, (length - t) / fade);
    return g < 0 ? 0 : g;
}

double Tone(double t, double length, int, const SynthOptions& o, uint32_t&) {
    return std::sin(2 * kPi * o.freq * t) * Fade(t, length, 0.005);
}

double Noise(double t, double length, int, const SynthOptions&, uint32_t& noise) {
    // The decay scales with the length: at 30 percent of it the burst is down to about 37 percent.
    return NextNoise(noise) * std::exp(-t / (length * 0.3)) * Fade(t, length, 0.002);
}

// A crack of noise over a low thump, both dying away fast.
double Shot(double t, double length, int, const SynthOptions&, uint32_t& noise) {
    const double crack = NextNoise(noise) * std::exp(-t / 0.045);
    const double thump = std::sin(2 * kPi * 55.0 * t) * std::exp(-t / 0.12);
    // The weights add up to 1.2, so a sample can pass full scale at high gain; Synthesize clamps
    // it.
    return (0.7 * crack + 0.5 * thump) * Fade(t, length, 0.001);
}

// The interface click: a few cycles of 2 kHz.
double Click(double t, double length, int, const SynthOptions&, uint32_t&) {
    return std::sin(2 * kPi * 2000.0 * t) * std::exp(-t / 0.004) * Fade(t, length, 0.0005);
}

// Four bars of a pentatonic tune over a bass line; every note starts and ends at
// rest, so the loop joins without a click.
double Music(double t, double, int c, const SynthOptions&, uint32_t&) {
    static const int kMelody[16] = {0, 2, 4, 7, 9, 7, 4, 2, 0, 4, 7, 12, 9, 7, 4, -1};
    static const int kBass[4] = {-12, -7, -5, -12};
    const double beat = 0.25;  // seconds per note
    // Sixteen notes of 0.25 s make 4 s, the default length in kSignals, so a default run plays the
    // tune exactly once and longer runs wrap round.
    const int step = static_cast<int>(t / beat) % 16;
    const double inNote = std::fmod(t, beat);
    double v = 0;
    // A negative entry is a rest. The others are semitones above 440 Hz, so 12 gives 880 Hz. The
    // sine runs on inNote, which starts each note at phase zero.
    if (kMelody[step] >= 0) {
        const double f = 440.0 * std::pow(2.0, kMelody[step] / 12.0);
        v += 0.5 * std::sin(2 * kPi * f * inNote) * std::exp(-inNote / 0.12) * Fade(inNote, beat, 0.004);
    }
    const double bar = 4 * beat;
    const double inBar = std::fmod(t, bar);
    // The final halving puts the bass one octave further down: -12 gives 220 Hz, then 110 Hz.
    const double fb = 440.0 * std::pow(2.0, kBass[static_cast<int>(t / bar) % 4] / 12.0) / 2;
    v += 0.35 * std::sin(2 * kPi * fb * inBar) * Fade(inBar, bar, 0.01);
    // A little width: the melody leans left, the bass right.
    return c == 0 ? v : 0.8 * v + 0.1 * std::sin(2 * kPi * fb * inBar) * Fade(inBar, bar, 0.01);
}

const Signal kSignals[] = {
    {"tone", 500, Tone}, {"noise", 300, Noise}, {"shot", 600, Shot}, {"click", 20, Click}, {"music", 4000, Music},
};

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    // Low half first, and low byte first within it: 0x12345678 becomes 78 56 34 12.
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

void PutTag(std::vector<uint8_t>& b, const char* tag) {
    // Reads four characters whatever the tag's length, which is why "fmt " carries its trailing
    // space.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// The IMA ADPCM tables.
const int kSteps[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
                        25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
                        88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
                        307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
                        1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
                        3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
                        12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the code without its sign bit: codes 0 to 3 shrink the next step, 4 to 7 enlarge it.
const int kIndexShift[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

struct ImaChannel {
    int predictor = 0;
    int index = 0;
};

// Turns one sample into four bits, the sign in bit 3, and moves the channel state along. From a
// fresh state x = 100 meets step 7: 400 / 7 is capped to 7, delta is 0 + 12, the predictor becomes
// 12 and the index 8, so the next step is 16.
int EncodeNibble(int x, ImaChannel& ch) {
    const int step = kSteps[ch.index];
    const int diff = x - ch.predictor;
    int code = (std::abs(diff) * 4) / step;
    if (code > 7) code = 7;
    // The module's decoder adds (s >> 3) + ((s x code) >> 2); the encoder follows
    // the same arithmetic so that both sides keep the same predictor.
    const int delta = (step >> 3) + ((step * code) >> 2);
    if (diff < 0) {
        code |= 8;
        ch.predictor -= delta;
    } else {
        ch.predictor += delta;
    }
    if (ch.predictor > 32767) ch.predictor = 32767;
    if (ch.predictor < -32768) ch.predictor = -32768;
    ch.index += kIndexShift[code & 7];
    // Keeps the next kSteps lookup within its 89 entries.
    if (ch.index < 0) ch.index = 0;
    if (ch.index > 88) ch.index = 88;
    return code;
}

}  // namespace

// Has to be kept in step with kSignals by hand.
const char* SignalNames() { return "tone, noise, shot, click, music"; }

// All checks come before the first write to out, so a refused request leaves it as it was.
bool Synthesize(const std::string& signal, const SynthOptions& o, Pcm& out, std::string& error) {
    const Signal* found = nullptr;
    for (const Signal& s : kSignals)
        if (signal == s.name) found = &s;
    if (!found) {
        error = "unknown signal \"" + signal + "\" (known: " + SignalNames() + ")";
        return false;
    }
    if (o.rate < 8000 || o.rate > 192000) {
        error = "rate must be 8000 to 192000";
        return false;
    }
    if (o.channels != 1 && o.channels != 2) {
        error = "channels must be 1 or 2";
        return false;
    }
    if (o.ms < 0 || o.ms > 600000) {
        error = "length must be 0 to 600000 ms";
        return false;
    }
    if (o.gain < 0 || o.gain > 100) {
        error = "gain must be 0 to 100";
        return false;
    }
    // Written as a negation so that NaN is refused too. The test applies to every signal, even one
    // that ignores freq.
    if (!(o.freq > 0) || o.freq >= o.rate / 2.0) {
        error = "frequency must be above 0 and below half the rate";
        return false;
    }
    const int ms = o.ms > 0 ? o.ms : found->defaultMs;
    // The product needs 64 bits: 600000 ms at 192000 Hz is 115200000000. The tone's default 500 ms
    // at 44100 Hz gives 22050 frames.
    const size_t frames = static_cast<size_t>(static_cast<int64_t>(ms) * o.rate / 1000);
    // Taken from the whole frames rather than from ms, so the closing fade matches the samples
    // really written.
    const double length = static_cast<double>(frames) / o.rate;
    const double peak = 32767.0 * o.gain / 100.0;
    out.rate = o.rate;
    out.channels = o.channels;
    out.samples.assign(frames * static_cast<size_t>(o.channels), 0);
    uint32_t noise = o.seed;
    for (size_t f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / o.rate;
        // One noise value per frame, shared by both channels.
        uint32_t frameNoise = noise;
        for (int c = 0; c < o.channels; ++c) {
            // Each channel starts from the same state and the last one hands its state on, so mono
            // and stereo run through the same noise sequence.
            uint32_t n = frameNoise;
            double v = found->value(t, length, c, o, n) * peak;
            if (c == o.channels - 1) noise = n;
            v = std::round(v);
            if (v > 32767) v = 32767;
            if (v < -32768) v = -32768;
            out.samples[f * static_cast<size_t>(o.channels) + static_cast<size_t>(c)] = static_cast<int16_t>(v);
        }
    }
    return true;
}

std::vector<uint8_t> EncodeRaw(const Pcm& pcm) {
    std::vector<uint8_t> b;
    b.reserve(pcm.samples.size() * 2);
    for (int16_t s : pcm.samples) Put16(b, static_cast<uint16_t>(s));
    return b;
}

std::vector<uint8_t> EncodeWav(const Pcm& pcm) {
    const uint32_t dataSize = static_cast<uint32_t>(pcm.samples.size() * 2);
    const uint32_t blockAlign = static_cast<uint32_t>(pcm.channels) * 2;
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // The 44 header bytes less the 8 taken by the tag and this size field.
    Put32(b, dataSize + 36);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(pcm.channels));
    Put32(b, static_cast<uint32_t>(pcm.rate));
    // Bytes per second: 44100 Hz in stereo gives 44100 * 4 = 176400.
    Put32(b, static_cast<uint32_t>(pcm.rate) * blockAlign);
    Put16(b, blockAlign);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataSize);
    const std::vector<uint8_t> data = EncodeRaw(pcm);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

std::vector<uint8_t> EncodeIma(const Pcm& pcm) {
    std::vector<uint8_t> b((pcm.samples.size() + 1) / 2, 0);
    ImaChannel channels[2];
    for (size_t k = 0; k < pcm.samples.size(); ++k) {
        // With two channels the parity of k selects both the state and the nibble, so a byte is
        // one frame: samples 100 and -100 from fresh states give codes 7 and 15, byte 0x7F. A mono
        // Pcm runs through one state, and an odd count leaves the last low nibble zero.
        ImaChannel& ch = channels[pcm.channels == 2 ? (k & 1) : 0];
        const int code = EncodeNibble(pcm.samples[k], ch);
        if ((k & 1) == 0)
            b[k / 2] = static_cast<uint8_t>(code << 4);
        else
            b[k / 2] = static_cast<uint8_t>(b[k / 2] | code);
    }
    return b;
}

}  // namespace mksound
