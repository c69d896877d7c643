// mksound: writes the generated sounds of tests and of the demo pack.
#include "tools/mksound/SoundSynth.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kUsage[] =
    "usage: mksound SIGNAL OUT [options]\n"
    "  SIGNAL           tone, noise, shot, click or music\n"
    "  --format F       wav, ima (IMA ADPCM nibble stream, stereo only) or raw (PCM bytes);\n"
    "                   default from OUT's extension (.wav, .ima, else raw)\n"
    "  --rate HZ        sample rate (default 44100)\n"
    "  --channels N     1 or 2 (default 2)\n"
    "  --ms N           length in milliseconds (default: the signal's own)\n"
    "  --freq HZ        frequency of the tone (default 440)\n"
    "  --gain P         peak level in percent of full scale (default 80)\n"
    "  --seed N         seed of the noise (default 1)\n";

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "mksound: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string signal = argv[1];
    const std::string outPath = argv[2];
    mksound::SynthOptions options;
    std::string format;
    for (int i = 3; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "mksound: %s needs a value\n%s", name.c_str(), kUsage);
            return 2;
        }
        const char* value = argv[++i];
        double number = 0;
        if (name == "--format") {
            format = value;
            continue;
        }
        if (!ParseNumber(value, number)) {
            std::fprintf(stderr, "mksound: %s: not a number: %s\n", name.c_str(), value);
            return 2;
        }
        if (name == "--rate") options.rate = static_cast<int>(number);
        else if (name == "--channels") options.channels = static_cast<int>(number);
        else if (name == "--ms") options.ms = static_cast<int>(number);
        else if (name == "--freq") options.freq = number;
        else if (name == "--gain") options.gain = static_cast<int>(number);
        else if (name == "--seed") options.seed = static_cast<uint32_t>(number);
        else {
            std::fprintf(stderr, "mksound: unknown option %s\n%s", name.c_str(), kUsage);
            return 2;
        }
    }
    if (format.empty()) format = EndsWith(outPath, ".wav") ? "wav" : EndsWith(outPath, ".ima") ? "ima" : "raw";
    if (format != "wav" && format != "ima" && format != "raw") return Fail("unknown format " + format);
    if (format == "ima" && options.channels != 2) return Fail("IMA ADPCM is written in stereo only");

    mksound::Pcm pcm;
    std::string error;
    if (!mksound::Synthesize(signal, options, pcm, error)) return Fail(error);
    const std::vector<uint8_t> bytes = format == "wav"   ? mksound::EncodeWav(pcm)
                                       : format == "ima" ? mksound::EncodeIma(pcm)
                                                         : mksound::EncodeRaw(pcm);

    FILE* f = std::fopen(outPath.c_str(), "wb");
    if (!f) return Fail("cannot write " + outPath);
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok) {
        std::remove(outPath.c_str());
        return Fail("cannot write " + outPath);
    }
    return 0;
}
