// The text form of sound recipes (tools/mksound/README.md).
#include "tools/mksound/DetMath.h"
#include "tools/mksound/Recipe.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace mksound {

namespace {

// Turns the text of a recipe list into SoundRecipe records, one line at a time. ParseRecipes cuts
// a line into words, then treats it as the start of a sound, its end, or a layer of the sound
// still open; the remaining words are mostly key=value pairs, stored by SetSoundKey or
// SetLayerKey. The helpers check syntax and ranges and throw Fail with the reason alone.
// ParseRecipes catches it, adds the line number and returns false, so callers see no exception of
// this type.
struct Fail {
    std::string what;
};

// Words separated by blanks; double quotes group blanks into a word; a # where a
// word would begin starts a comment.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    // A carriage return counts as a blank, so lists with CRLF line ends parse the same.
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // Tested only where a word starts, so the # in seq=F#3 stays part of the note.
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        bool quoted = false;
        while (i < line.size()) {
            const char c = line[i];
            // Quotes may open inside a word and are dropped: seq="C4 E4" yields the single word
            // seq=C4 E4.
            if (!quoted && (c == ' ' || c == '\t' || c == '\r')) break;
            ++i;
            if (c == '"')
                quoted = !quoted;
            else
                word += c;
        }
        if (quoted) throw Fail{"unterminated quote"};
        words.push_back(word);
    }
    return words;
}

// The whole text must be one number: strtod stops at the first character it cannot use, so 12x
// leaves *end at x and is refused. NaN fails v == v, which matters because it would slip through
// both comparisons in InRange.
double Number(const std::string& text, const std::string& key) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    if (text.empty() || end == begin || *end != '\0' || !(v == v))
        throw Fail{key + ": not a number: '" + text + "'"};
    return v;
}

// Both bounds are allowed. The value comes back unchanged, so a setter can check and store in one
// expression.
double InRange(double v, double lo, double hi, const std::string& key) {
    if (v < lo || v > hi) {
        std::ostringstream s;
        s << key << " must be " << lo << " to " << hi;
        throw Fail{s.str()};
    }
    return v;
}

// Keeps empty parts and returns at least one part: 1,,2 gives three, and Number then refuses the
// empty one.
std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == by) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

// A count of 0 accepts a list of any length; otherwise the length must match exactly.
std::vector<double> Numbers(const std::string& text, size_t count, const std::string& key) {
    const std::vector<std::string> parts = Split(text, ',');
    if (count && parts.size() != count)
        throw Fail{key + " takes " + std::to_string(count) + " numbers separated by commas"};
    std::vector<double> v;
    for (const std::string& p : parts) v.push_back(Number(p, key));
    return v;
}

// A note name (C4, F#3, Bb2; A4 = 440 Hz) or a number of Hz.
double Pitch(const std::string& text, const std::string& key) {
    // Semitones above C, because octave numbers step up at C: A4 lies nine above C4.
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'G') {
        int semitone = kSemitone[text[0] - 'A'];
        size_t i = 1;
        if (i < text.size() && text[i] == '#') {
            ++semitone;
            ++i;
        } else if (i < text.size() && text[i] == 'b') {
            --semitone;
            ++i;
        }
        const std::string octave = text.substr(i);
        // Just one digit, 0 to 8, may follow, and a text starting with A to G is never tried as a
        // number.
        if (octave.size() != 1 || octave[0] < '0' || octave[0] > '8') throw Fail{key + ": bad note '" + text + "'"};
        // Numbered so that A4 is 69 and twelve steps make an octave. C4 gives 5 * 12 + 0 = 60,
        // thus 440 * 2^(-9/12), about 261.6 Hz; Cb4 gives 59, the same as B3.
        const int midi = (octave[0] - '0' + 1) * 12 + semitone;
        return 440.0 * dm::Pow2((midi - 69) / 12.0);
    }
    return Number(text, key);
}

// 800>200 glides between two ends, while a lone 800 sets both ends and so stays constant. With
// notes set, each end may also be a note name. The low bound has to be above zero, because the
// renderer divides by from and takes the logarithm of the ratio.
Glide GlideOf(const std::string& text, double lo, double hi, const std::string& key, bool notes) {
    const std::vector<std::string> parts = Split(text, '>');
    if (parts.size() > 2) throw Fail{key + " is A or A>B"};
    Glide g;
    g.from = InRange(notes ? Pitch(parts[0], key) : Number(parts[0], key), lo, hi, key);
    g.to = parts.size() == 2 ? InRange(notes ? Pitch(parts[1], key) : Number(parts[1], key), lo, hi, key) : g.from;
    g.set = true;
    return g;
}

// "C4 E4 . G4+C5 - x": notes, chords joined by +, "." a rest, "-" holds the
// step before one step longer, "x" the layer's own frequency.
std::vector<SeqStep> Sequence(const std::string& text, const Layer& layer) {
    std::vector<SeqStep> steps;
    std::istringstream in(text);
    std::string token;
    int index = 0;
    while (in >> token) {
        if (token == "-") {
            if (steps.empty()) throw Fail{"seq: a tie needs a step before it"};
            // The tie lengthens the last event, even a rest, and still uses up an index. In C4 -
            // E4 the E4 therefore has index 2 and takes the third velocity.
            ++steps.back().steps;
            ++index;
            continue;
        }
        SeqStep step;
        step.index = index++;
        // A rest is stored with no notes, so that its steps still take up time.
        if (token != ".") {
            for (const std::string& note : Split(token, '+')) {
                if (note == "x") {
                    if (!layer.freq.set) throw Fail{"seq: x needs freq="};
                    step.notes.push_back(layer.freq.from);
                } else {
                    step.notes.push_back(InRange(Pitch(note, "seq"), 10, 20000, "seq"));
                }
            }
        }
        steps.push_back(step);
    }
    if (steps.empty()) throw Fail{"seq is empty"};
    return steps;
}

const std::map<std::string, Source>& Sources() {
    static const std::map<std::string, Source> kSources = {
        {"sine", Source::Sine},     {"triangle", Source::Triangle}, {"saw", Source::Saw},
        {"square", Source::Square}, {"pulse", Source::Pulse},       {"noise", Source::Noise},
        {"pluck", Source::Pluck},
    };
    return kSources;
}

// Stores one key of a layer line; a key given twice keeps the later value. The text of seq is only
// handed back, since its x notes need freq=, which may stand further along the line.
void SetLayerKey(Layer& l, const std::string& key, const std::string& value, std::string& seqText) {
    const double kMaxMs = 600000;
    if (key == "freq") l.freq = GlideOf(value, 10, 20000, key, true);
    else if (key == "glide") l.glideMs = InRange(Number(value, key), 0, kMaxMs, key);
    else if (key == "width") l.width = InRange(Number(value, key), 0.01, 0.99, key);
    else if (key == "harm") {
        // The place in the list is the partial's number: harm=1,0,0.5 sounds the first and the
        // third.
        l.harmonics = Numbers(value, 0, key);
        if (l.harmonics.size() > 32) throw Fail{"harm takes at most 32 partials"};
    } else if (key == "fm") {
        const std::vector<double> v = Numbers(value, 2, key);
        l.fmRatio = InRange(v[0], 0, 32, "fm ratio");
        l.fmIndex = InRange(v[1], 0, 50, "fm index");
    } else if (key == "fmdecay") l.fmDecayMs = InRange(Number(value, key), 0, kMaxMs, key);
    else if (key == "vib") {
        const std::vector<double> v = Numbers(value, 2, key);
        l.vibRate = InRange(v[0], 0, 100, "vib rate");
        l.vibCents = InRange(v[1], 0, 2400, "vib cents");
    } else if (key == "trem") {
        const std::vector<double> v = Numbers(value, 2, key);
        l.tremRate = InRange(v[0], 0, 200, "trem rate");
        l.tremDepth = InRange(v[1], 0, 1, "trem depth");
    } else if (key == "detune") l.detuneCents = InRange(Number(value, key), -1200, 1200, key);
    else if (key == "bright") l.bright = InRange(Number(value, key), 0, 1, key);
    else if (key == "color") {
        if (value == "white") l.color = NoiseColor::White;
        else if (value == "pink") l.color = NoiseColor::Pink;
        else if (value == "brown") l.color = NoiseColor::Brown;
        else throw Fail{"color is white, pink or brown"};
    } else if (key == "lp") l.lowpass = GlideOf(value, 10, 20000, key, false);
    else if (key == "hp") l.highpass = GlideOf(value, 10, 20000, key, false);
    else if (key == "bp") l.bandpass = GlideOf(value, 10, 20000, key, false);
    else if (key == "q") l.q = InRange(Number(value, key), 0.1, 50, key);
    else if (key == "sweep") l.sweepMs = InRange(Number(value, key), 0, kMaxMs, key);
    else if (key == "wander") {
        const std::vector<double> v = Numbers(value, 2, key);
        l.wanderRate = InRange(v[0], 0, 100, "wander rate");
        l.wanderOct = InRange(v[1], 0, 8, "wander octaves");
    } else if (key == "swell") {
        const std::vector<double> v = Numbers(value, 2, key);
        l.swellRate = InRange(v[0], 0, 100, "swell rate");
        l.swellDepth = InRange(v[1], 0, 1, "swell depth");
    } else if (key == "at") l.atMs = InRange(Number(value, key), 0, kMaxMs, key);
    else if (key == "len") l.lenMs = InRange(Number(value, key), 0, kMaxMs, key);
    else if (key == "attack") l.attackMs = InRange(Number(value, key), 0, kMaxMs, key);
    else if (key == "hold") l.holdMs = InRange(Number(value, key), 0, kMaxMs, key);
    else if (key == "decay") l.decayMs = InRange(Number(value, key), 0, kMaxMs, key);
    else if (key == "release") l.releaseMs = InRange(Number(value, key), 0, kMaxMs, key);
    else if (key == "level") l.level = InRange(Number(value, key), 0, 10, key);
    else if (key == "pan") l.pan = InRange(Number(value, key), -1, 1, key);
    else if (key == "drive") l.drive = InRange(Number(value, key), 0, 100, key);
    else if (key == "times") l.times = static_cast<int>(InRange(Number(value, key), 1, 10000, key));
    else if (key == "every") l.everyMs = InRange(Number(value, key), 0, kMaxMs, key);
    else if (key == "vary") {
        const std::vector<double> v = Numbers(value, 3, key);
        l.varyCents = InRange(v[0], 0, 2400, "vary cents");
        l.varyLevel = InRange(v[1], 0, 1, "vary level");
        l.varyMs = InRange(v[2], 0, kMaxMs, "vary ms");
    } else if (key == "seq") seqText = value;
    else if (key == "step") l.stepMs = InRange(Number(value, key), 1, kMaxMs, key);
    else if (key == "gate") l.gate = InRange(Number(value, key), 0.01, 16, key);
    else if (key == "vel") {
        l.velocities = Numbers(value, 0, key);
        // Called just for its throw; a bad value in the stored list ends the whole parse.
        for (double v : l.velocities) InRange(v, 0, 10, key);
    } else if (key == "seed") l.seed = static_cast<uint32_t>(InRange(Number(value, key), 0, 4294967295.0, key));
    else throw Fail{"unknown layer key " + key + "="};
}

// Stores one key of a sound line. Here q is the encoder quality, whereas q in a layer belongs to
// the filters.
void SetSoundKey(SoundRecipe& r, const std::string& key, const std::string& value) {
    if (key == "file") {
        // Separators and a leading dot are refused, so ../a.wav does not pass as a name.
        const bool plain = value.find('/') == std::string::npos && value.find('\\') == std::string::npos &&
                           !value.empty() && value[0] != '.';
        const auto ends = [&](const char* tail) {
            const std::string t(tail);
            return value.size() > t.size() && value.compare(value.size() - t.size(), t.size(), t) == 0;
        };
        if (!plain || !(ends(".wav") || ends(".ogg"))) throw Fail{"file is a plain NAME.wav or NAME.ogg"};
        r.file = value;
    } else if (key == "q") r.quality = static_cast<int>(InRange(Number(value, key), -1, 10, key));
    else if (key == "ms") r.ms = static_cast<int>(InRange(Number(value, key), 1, 60000, key));
    else if (key == "gain") r.gain = static_cast<int>(InRange(Number(value, key), 0, 100, key));
    else if (key == "seed") r.seed = static_cast<uint32_t>(InRange(Number(value, key), 0, 4294967295.0, key));
    else if (key == "echo") {
        const std::vector<double> v = Numbers(value, 3, key);
        r.echoMs = InRange(v[0], 1, 2000, "echo ms");
        r.echoFeedback = InRange(v[1], 0, 0.95, "echo feedback");
        r.echoMix = InRange(v[2], 0, 1, "echo mix");
    } else if (key == "reverb") {
        const std::vector<double> v = Numbers(value, 2, key);
        r.reverbMix = InRange(v[0], 0, 1, "reverb mix");
        r.reverbRoom = InRange(v[1], 0, 1, "reverb room");
    } else throw Fail{"unknown sound key " + key + "="};
}

// Cuts at the first =, so the value may hold more of them or be empty; what an empty value means
// is left to the setter.
void SplitKey(const std::string& word, std::string& key, std::string& value) {
    const size_t eq = word.find('=');
    if (eq == std::string::npos || eq == 0) throw Fail{"expected key=value, got '" + word + "'"};
    key = word.substr(0, eq);
    value = word.substr(eq + 1);
}

}  // namespace

// Succeeds or fails as a whole: on a fault out is emptied, even of sounds already read in full,
// and error names the line. On success error is left as it was.
bool ParseRecipes(const std::string& text, std::vector<SoundRecipe>& out, std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // While this is true, out.back() is the sound being filled.
    bool open = false;
    std::set<std::string> names, files;
    try {
        while (std::getline(in, line)) {
            ++lineNo;
            const std::vector<std::string> w = Words(line);
            if (w.empty()) continue;
            if (w[0] == "sound") {
                if (open) throw Fail{"sound inside a sound (end missing)"};
                if (w.size() < 2) throw Fail{"usage: sound NAME file=F ms=N [options]"};
                SoundRecipe r;
                r.name = w[1];
                r.line = lineNo;
                if (!names.insert(r.name).second) throw Fail{"sound " + r.name + " given twice"};
                for (size_t i = 2; i < w.size(); ++i) {
                    if (w[i] == "loop") {
                        r.loop = true;
                        continue;
                    }
                    std::string key, value;
                    SplitKey(w[i], key, value);
                    SetSoundKey(r, key, value);
                }
                // ms is at least 1 when given, so 0 still means that it was left out.
                if (r.file.empty() || r.ms == 0) throw Fail{"sound " + r.name + " needs file= and ms="};
                if (!files.insert(r.file).second) throw Fail{"file " + r.file + " given twice"};
                // Added before its layers are read, so that the layer lines that follow can append
                // to out.back().
                out.push_back(r);
                open = true;
            } else if (w[0] == "end") {
                if (!open || w.size() != 1) throw Fail{"end without sound"};
                if (out.back().layers.empty()) throw Fail{"sound " + out.back().name + " has no layer"};
                open = false;
            } else {
                if (!open) throw Fail{"a layer outside a sound"};
                auto source = Sources().find(w[0]);
                if (source == Sources().end())
                    throw Fail{"unknown layer " + w[0] + " (sine, triangle, saw, square, pulse, noise, pluck)"};
                SoundRecipe& r = out.back();
                Layer l;
                l.line = lineNo;
                l.source = source->second;
                // A default seed from the sound's seed and the layer's place in the list, modulo
                // 2^32: seed 1 gives the first layer 2654435761 + 40503 = 2654476264. Reordering
                // layers therefore changes their random parts. A seed= key in the loop below
                // replaces this value, so the default has to be set first.
                l.seed = r.seed * 2654435761u + static_cast<uint32_t>(r.layers.size() + 1) * 40503u;
                std::string seqText;
                for (size_t i = 1; i < w.size(); ++i) {
                    std::string key, value;
                    SplitKey(w[i], key, value);
                    SetLayerKey(l, key, value, seqText);
                }
                const bool pitched = l.source != Source::Noise;
                // Only now are all keys known, so seq= may stand before freq= or step= on the
                // line.
                if (!seqText.empty()) {
                    if (l.stepMs <= 0) throw Fail{"seq needs step="};
                    // Noise has no pitch, but an x in its sequence needs a frequency to stand for;
                    // 1000 just fills that place.
                    if (!pitched && !l.freq.set) l.freq = GlideOf("1000", 10, 20000, "freq", false);
                    l.seq = Sequence(seqText, l);
                } else if (pitched && !l.freq.set) {
                    throw Fail{w[0] + " needs freq= or seq="};
                }
                // Without a distance all hits would start together. A sequence needs none, as its
                // passes follow one another by their steps.
                if (l.times > 1 && l.everyMs <= 0 && l.seq.empty()) throw Fail{"times= needs every="};
                // The sine makes either partials or phase modulation, not both.
                if (!l.harmonics.empty() && l.fmIndex > 0) throw Fail{"harm= and fm= together"};
                r.layers.push_back(l);
            }
        }
        // Reported at the last line read, since the missing end has no line of its own.
        if (open) throw Fail{"sound " + out.back().name + " without end"};
    } catch (const Fail& f) {
        error = "line " + std::to_string(lineNo) + ": " + f.what;
        out.clear();
        return false;
    }
    return true;
}

}  // namespace mksound
