// mksound: writes the generated sounds of tests and of the game's pack.
#include "tools/mksound/Recipe.h"
#include "tools/mksound/SoundSynth.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Goes to stdout with status 0 for --help and to stderr with status 2 for a wrong call. The
// defaults named here repeat those of SynthOptions and have to change with them.
const char kUsage[] =
    "usage: mksound SIGNAL OUT [options]\n"
    "       mksound --recipes LIST DIR      every sound of a recipe list, as DIR/NAME.wav\n"
    "       mksound --recipe LIST NAME OUT  one sound of the list (OUT: .wav, .ima or raw)\n"
    "       mksound --list LIST             per sound: name, file and Vorbis quality\n"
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
    // The size test comes first, since s.size() - n would wrap round for a short s. The match is
    // case-sensitive, so OUT.WAV does not count as .wav.
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    // Refuses empty text, where strtod consumes nothing, and trailing characters as in 44k; 1e3 is
    // accepted as 1000.
    return end != text && *end == '\0';
}

// Returns the exit status 1, so a caller can report and leave in one statement; wrong usage gives
// 2 instead.
int Fail(const std::string& message) {
    std::fprintf(stderr, "mksound: %s\n", message.c_str());
    return 1;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes what is still buffered, so a full disk may show only here. It is tested
    // before ok so that the file is closed in both cases, and a partly written file is removed.
    if (std::fclose(f) != 0 || !ok) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

std::vector<uint8_t> Encode(const mksound::Pcm& pcm, const std::string& format) {
    // Any other name yields raw bytes, so main refuses unknown formats before calling this.
    return format == "wav"   ? mksound::EncodeWav(pcm)
           : format == "ima" ? mksound::EncodeIma(pcm)
                             : mksound::EncodeRaw(pcm);
}

std::string FormatOf(const std::string& path) {
    return EndsWith(path, ".wav") ? "wav" : EndsWith(path, ".ima") ? "ima" : "raw";
}

// The recipe-list forms; status as main's.
int RunRecipes(int argc, char** argv) {
    const std::string mode = argv[1];
    // The counts include the program name and the mode. main calls this for three modes only, so
    // the last case is --recipe.
    const int want = mode == "--list" ? 3 : mode == "--recipes" ? 4 : 5;
    if (argc != want) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) return Fail(std::string("cannot read ") + argv[2]);
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<mksound::SoundRecipe> recipes;
    std::string error;
    // The whole list is parsed before anything is printed or rendered, so a refused list produces
    // no output files.
    if (!mksound::ParseRecipes(text.str(), recipes, error)) return Fail(std::string(argv[2]) + ": " + error);

    if (mode == "--list") {
        for (const mksound::SoundRecipe& r : recipes) std::printf("%s %s %d\n", r.name.c_str(), r.file.c_str(), r.quality);
        return 0;
    }
    if (mode == "--recipes") {
        for (const mksound::SoundRecipe& r : recipes) {
            mksound::Pcm pcm;
            mksound::RenderRecipe(r, pcm);
            const std::string path = std::string(argv[3]) + "/" + r.name + ".wav";
            // The first failure ends the run; sounds written before it stay in DIR.
            if (!WriteFile(path, mksound::EncodeWav(pcm))) return Fail("cannot write " + path);
        }
        return 0;
    }
    const std::string name = argv[3];
    for (const mksound::SoundRecipe& r : recipes) {
        // If a name occurs twice in the list, the first one is used.
        if (r.name != name) continue;
        mksound::Pcm pcm;
        mksound::RenderRecipe(r, pcm);
        if (!WriteFile(argv[4], Encode(pcm, FormatOf(argv[4])))) return Fail(std::string("cannot write ") + argv[4]);
        return 0;
    }
    return Fail(std::string(argv[2]) + ": no sound named " + name);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Tested before the general argument count below, because RunRecipes checks its own count per
    // mode.
    if (argc >= 2 && (std::string(argv[1]) == "--recipes" || std::string(argv[1]) == "--recipe" ||
                      std::string(argv[1]) == "--list"))
        return RunRecipes(argc, argv);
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
        // Options come in pairs, and this check keeps the ++i below inside the arguments.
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
        // Parsed before the name is compared, so an unknown option with a text value is reported
        // as not a number.
        if (!ParseNumber(value, number)) {
            std::fprintf(stderr, "mksound: %s: not a number: %s\n", name.c_str(), value);
            return 2;
        }
        // Whole-number options drop the fraction, so 2.9 becomes 2. Ranges are left to Synthesize,
        // whose refusal gives status 1. A repeated option overrides the earlier one.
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
    // An empty --format value also falls back to the extension.
    if (format.empty()) format = FormatOf(outPath);
    if (format != "wav" && format != "ima" && format != "raw") return Fail("unknown format " + format);
    // Refused before synthesis, so no file is created: "tone a.ima --channels 1" ends here, while
    // without --channels the default of 2 passes.
    if (format == "ima" && options.channels != 2) return Fail("IMA ADPCM is written in stereo only");

    mksound::Pcm pcm;
    std::string error;
    if (!mksound::Synthesize(signal, options, pcm, error)) return Fail(error);
    if (!WriteFile(outPath, Encode(pcm, format))) return Fail("cannot write " + outPath);
    return 0;
}
