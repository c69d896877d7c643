#pragma once
// Generated test and demo sounds: tones, noise bursts, a shot, a click and a short
// music loop, as 16-bit PCM, and their WAV, IMA ADPCM and raw encodings in the
// forms the module reads.
#include <cstdint>
#include <string>
#include <vector>

namespace mksound {

struct Pcm {
    int rate = 44100;
    int channels = 2;
    // Interleaved, left first.
    std::vector<int16_t> samples;
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

struct SynthOptions {
    int rate = 44100;
    int channels = 2;
    // Length; 0 takes the signal's own default.
    int ms = 0;
    // Tone frequency in Hz.
    double freq = 440.0;
    // Peak level in percent of full scale.
    int gain = 80;
    uint32_t seed = 1;
};

// The signal names Synthesize knows, for messages.
const char* SignalNames();

// Fills out with the named signal; false (and error set) for an unknown name or
// options out of range.
bool Synthesize(const std::string& signal, const SynthOptions& options, Pcm& out, std::string& error);

// A 44-byte PCM header and the samples, little-endian.
std::vector<uint8_t> EncodeWav(const Pcm& pcm);
// The samples as little-endian bytes, nothing else.
std::vector<uint8_t> EncodeRaw(const Pcm& pcm);
// One headerless IMA ADPCM nibble stream, high nibble first; with two channels
// the high nibble is the left sample and the low nibble the right one. The state
// starts at zero.
std::vector<uint8_t> EncodeIma(const Pcm& pcm);

}  // namespace mksound
