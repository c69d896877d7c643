// Renders sound recipes. Everything is double arithmetic with the functions of
// DetMath.h, and every state that decays is cut to zero below a tiny level (a
// machine that flushes subnormal numbers to zero would otherwise round
// differently), so that a recipe gives the same samples on every machine.
#include "tools/mksound/DetMath.h"
#include "tools/mksound/Recipe.h"

#include <cmath>
#include <memory>

namespace mksound {

namespace {

// Renders a recipe into 16-bit stereo samples at 44100 Hz. RenderRecipe has HitsOf expand each
// layer into timed hits, lets RenderHit add them to one mono buffer, and pans that buffer into the
// stereo mix; echo, reverb, loop folding or fades, and the final scaling to the wanted peak follow
// in that order. Inside RenderHit a source sample passes through saturation, the filters and the
// envelope. Oscillators, filters and random generators keep state between samples and are created
// anew for each hit, so one hit does not influence the next.
const int kRate = 44100;
const double kTiny = 1e-25;

double Flush(double x) { return (x < kTiny && x > -kTiny) ? 0 : x; }

// xorshift32: uniform numbers from a seed, the same on every machine.
class Rng {
public:
    // The multiply and add spread out neighbouring seeds. A state of 0 has to be replaced, since
    // xorshift would then yield 0 forever.
    explicit Rng(uint32_t seed) : m_state(seed * 747796405u + 2891336453u) {
        if (m_state == 0) m_state = 1;
    }
    // [0, 1)
    double Unit() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<double>(m_state >> 8) / 16777216.0;
    }
    // [-1, 1)
    double Signed() { return Unit() * 2 - 1; }

private:
    uint32_t m_state;
};

// A smooth random curve in [-1, 1]: a new random point every 1 / rate seconds,
// joined by half cosines.
class SmoothNoise {
public:
    SmoothNoise(uint32_t seed, double rate) : m_rng(seed), m_step(rate / kRate) {
        m_a = m_rng.Signed();
        m_b = m_rng.Signed();
    }
    double Next() {
        m_pos += m_step;
        while (m_pos >= 1) {
            m_pos -= 1;
            m_a = m_b;
            m_b = m_rng.Signed();
        }
        // The weight is (1 - cos(pi * pos)) / 2: 0 at pos 0, 0.5 halfway, and near 1 as pos nears
        // 1. The curve arrives level at each point, so it has no corner where m_b becomes m_a.
        return m_a + (m_b - m_a) * (1 - dm::CosCycles(m_pos / 2)) / 2;
    }

private:
    Rng m_rng;
    double m_step;
    double m_pos = 0;
    double m_a = 0;
    double m_b = 0;
};

// The trapezoidal state-variable filter: stable at every cutoff below half the rate.
class Svf {
public:
    enum Mode { kLow, kHigh, kBand };
    double Run(double x, double cutoff, double q, Mode mode) {
        // Cutoff in cycles per sample, held between about 8.8 Hz and 19845 Hz. Wandering can push
        // it past either end, and the tangent below grows without limit as c nears 0.5.
        double c = cutoff / kRate;
        if (c > 0.45) c = 0.45;
        if (c < 0.0002) c = 0.0002;
        const double g = dm::TanHalfCycles(c);
        const double k = 1 / q;
        const double a1 = 1 / (1 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - m_ic2;
        const double v1 = a1 * m_ic1 + a2 * v3;
        const double v2 = m_ic2 + a2 * m_ic1 + a3 * v3;
        // The states may change only now, as v1 and v2 both need their old values.
        m_ic1 = Flush(2 * v1 - m_ic1);
        m_ic2 = Flush(2 * v2 - m_ic2);
        switch (mode) {
            case kLow: return v2;
            case kHigh: return x - k * v1 - v2;
            default: return k * v1;  // unity gain at the centre
        }
    }

private:
    double m_ic1 = 0;
    double m_ic2 = 0;
};

// An exponential glide from `from` to `to` over `length` seconds.
class GlideCurve {
public:
    GlideCurve(const Glide& g, double length) : m_from(g.from), m_length(length) {
        // The logarithm of the whole ratio; 0 marks a constant. Equal times then give equal
        // ratios: 800 to 200 passes 400 at half time. Both ends must be above zero.
        m_log = (g.set && g.from != g.to && length > 0) ? dm::Log(g.to / g.from) : 0;
    }
    double At(double t) const {
        if (m_log == 0) return m_from;
        const double u = t < m_length ? t / m_length : 1;
        return m_from * dm::Exp(m_log * u);
    }

private:
    double m_from;
    double m_length;
    double m_log;
};

// Correction that rounds off a jump at the wrap of the phase t, where dt is the phase step per
// sample. It acts only within one sample of the wrap: -1 at t = 0, back to 0 at t = dt, and
// climbing from 0 towards 1 just before t = 1. The saw subtracts it, so at p = 0 it gives -1 + 1 =
// 0, the middle of its jump.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// One band-limited oscillator of the simple waves.
class Oscillator {
public:
    double Next(Source source, double freq, double width) {
        const double dt = freq / kRate;
        const double p = m_phase;
        double v = 0;
        switch (source) {
            case Source::Triangle: v = 4 * (p < 0.5 ? p : 1 - p) - 1; break;
            case Source::Saw: v = 2 * p - 1 - PolyBlep(p, dt); break;
            case Source::Square:
            case Source::Pulse: {
                const double w = source == Source::Square ? 0.5 : width;
                v = p < w ? 1 : -1;
                v += PolyBlep(p, dt);
                // The same phase moved so that the falling edge at w lands on the wrap, where
                // PolyBlep works.
                double q = p + 1 - w;
                q -= std::floor(q);
                v -= PolyBlep(q, dt);
                break;
            }
            default: v = dm::SinCycles(p); break;
        }
        m_phase += dt;
        // Keeps the phase in [0, 1), which the wave formulas and PolyBlep rely on.
        m_phase -= std::floor(m_phase);
        return v;
    }
    double Phase() const { return m_phase; }
    void Advance(double freq) {
        m_phase += freq / kRate;
        m_phase -= std::floor(m_phase);
    }

private:
    double m_phase = 0;
};

// Coloured noise: white, pink (a sum of one-pole bands) and brown (leaky sum).
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : m_rng(seed) {}
    double Next(NoiseColor color) {
        const double w = m_rng.Signed();
        switch (color) {
            case NoiseColor::Pink:
                m_b[0] = Flush(0.99765 * m_b[0] + w * 0.0990460);
                m_b[1] = Flush(0.96300 * m_b[1] + w * 0.2965164);
                m_b[2] = Flush(0.57000 * m_b[2] + w * 1.0526913);
                return (m_b[0] + m_b[1] + m_b[2] + w * 0.1848) * 0.25;
            case NoiseColor::Brown:
                // The leak keeps the sum bounded: for a constant w it settles at w itself, so it
                // stays within [-1, 1] before the gain of 3.5.
                m_b[0] = Flush((m_b[0] + 0.02 * w) / 1.02);
                return m_b[0] * 3.5;
            default: return w;
        }
    }

private:
    Rng m_rng;
    double m_b[3] = {0, 0, 0};
};

// A plucked string: a noise burst circulating in a delay line of one period,
// smoothed and damped each time round, with an all-pass for the fraction of a
// sample so that the pitch is true.
class PluckedString {
public:
    PluckedString(double freq, double bright, double decayMs, uint32_t seed) {
        m_damp = 0.5 * (1 - bright);
        const double period = kRate / freq;
        // The loop's delay has to add up to one period: the damping filter takes about m_damp
        // samples, the line the whole part and the all-pass the rest. 440 Hz at bright 0.5 has a
        // period of 100.23, split into 0.25 + 99 + 0.98.
        double delay = period - m_damp;
        int whole = static_cast<int>(std::floor(delay));
        double frac = delay - whole;
        // A fraction near 0 would put m_c close to 1, where the all-pass rings, so one sample is
        // borrowed from the line: 0.04 becomes 1.04 and m_c is about -0.02 instead of 0.92.
        if (frac < 0.1 && whole > 2) {
            --whole;
            frac += 1;
        }
        if (whole < 2) whole = 2;
        m_c = (1 - frac) / (1 + frac);
        // Loss for one trip round the string, chosen so that, damping aside, the level falls to
        // 1/e in decayMs at any pitch; without a decay 1000 ms is used.
        m_loss = dm::Exp(-period / ((decayMs > 0 ? decayMs : 1000) / 1000.0 * kRate));
        m_line.assign(static_cast<size_t>(whole), 0);
        Rng rng(seed);
        const double smooth = 0.2 + 0.8 * bright;
        double y = 0;
        for (double& s : m_line) {
            y += smooth * (rng.Signed() - y);
            s = y;
        }
    }
    // Takes the oldest sample and writes its damped copy back to the same place, to be heard one
    // trip round the line later.
    double Next() {
        const double out = m_line[m_pos];
        const double y = m_loss * ((1 - m_damp) * out + m_damp * m_prev);
        m_prev = out;
        const double ap = m_c * y + m_apIn - m_c * m_apOut;
        m_apIn = y;
        m_apOut = Flush(ap);
        m_line[m_pos] = m_apOut;
        if (++m_pos == m_line.size()) m_pos = 0;
        return out;
    }

private:
    std::vector<double> m_line;
    size_t m_pos = 0;
    double m_damp = 0.25;
    double m_c = 0;
    double m_loss = 1;
    double m_prev = 0;
    double m_apIn = 0;
    double m_apOut = 0;
};

struct Hit {
    double start = 0;  // frames
    double freq = 0;   // Hz
    double gate = 0;   // frames held; 0 = no gate
    double velocity = 1;
    uint32_t seed = 0;
};

double Frames(double ms) { return ms * kRate / 1000.0; }

std::vector<Hit> HitsOf(const Layer& l) {
    std::vector<Hit> hits;
    auto add = [&](double startMs, double freq, double gateMs, double velocity) {
        Hit h;
        // The seed depends on the hit's position in the list, so repeats of a noise or a pluck
        // differ from one another.
        h.seed = l.seed + static_cast<uint32_t>(hits.size()) * 2246822519u;
        // All three numbers are drawn even when an amount is 0, so turning one variation on leaves
        // the others unchanged. Level can only drop and the start can only move later.
        Rng vary(h.seed ^ 0x5bd1e995u);
        const double cents = l.varyCents * vary.Signed();
        const double level = 1 - l.varyLevel * vary.Unit();
        const double shift = l.varyMs * vary.Unit();
        h.start = Frames(startMs + shift);
        h.freq = freq * dm::Pow2(cents / 1200);
        h.gate = Frames(gateMs);
        h.velocity = velocity * level;
        hits.push_back(h);
    };
    if (l.seq.empty()) {
        for (int k = 0; k < l.times; ++k) {
            const double v = l.velocities.empty() ? 1 : l.velocities[static_cast<size_t>(k) % l.velocities.size()];
            add(l.atMs + k * l.everyMs, l.freq.from, l.lenMs, v);
        }
        return hits;
    }
    int total = 0;
    for (const SeqStep& s : l.seq) total += s.steps;
    for (int pass = 0; pass < l.times; ++pass) {
        int at = pass * total;
        for (const SeqStep& s : l.seq) {
            const double v =
                l.velocities.empty() ? 1 : l.velocities[static_cast<size_t>(s.index) % l.velocities.size()];
            // len= overrides the gate. Otherwise a note tied over 2 steps of 200 ms with gate 0.5
            // is held for 200 ms.
            const double gateMs = l.lenMs > 0 ? l.lenMs : s.steps * l.stepMs * l.gate;
            for (double note : s.notes) add(l.atMs + at * l.stepMs, note, gateMs, v);
            at += s.steps;
        }
    }
    return hits;
}

// Adds one hit of a layer into the layer's mono buffer.
void RenderHit(const Layer& l, const Hit& h, std::vector<double>& out) {
    const double first = std::floor(h.start + 0.5);
    // Tested before the cast to size_t, and it also keeps out.size() - start from wrapping.
    if (first >= static_cast<double>(out.size())) return;
    const size_t start = static_cast<size_t>(first);
    const double attack = Frames(l.attackMs);
    const double hold = Frames(l.holdMs);
    const double release = Frames(l.releaseMs);
    const bool pluck = l.source == Source::Pluck;
    double length = static_cast<double>(out.size() - start);
    if (h.gate > 0) length = std::fmin(length, h.gate + release);
    // Ungated hits stop once the decay has made them negligible: e^-14 is about 8e-7, and the
    // e^-10 used for a string is about 5e-5.
    if (l.decayMs > 0 && h.gate <= 0)
        length = std::fmin(length, attack + hold + Frames(l.decayMs) * (pluck ? 10 : 14));
    const size_t n = static_cast<size_t>(length);

    const double seconds = n / static_cast<double>(kRate);
    const GlideCurve pitch(l.freq, l.glideMs > 0 ? l.glideMs / 1000 : seconds);
    const double sweepLength = l.sweepMs > 0 ? l.sweepMs / 1000 : seconds;
    const GlideCurve lowpass(l.lowpass, sweepLength);
    const GlideCurve highpass(l.highpass, sweepLength);
    const GlideCurve bandpass(l.bandpass, sweepLength);
    // A glide bends every hit alike, relative to the hit's own pitch.
    const double pitchScale = l.freq.set && l.freq.from > 0 ? h.freq / l.freq.from : 1;
    const double detune = dm::Pow2(l.detuneCents / 1200);
    // Factor per sample. A plucked string already fades by its own loss, so a second decay here
    // would count it twice.
    const double decayStep = l.decayMs > 0 && !pluck ? dm::Exp(-1 / Frames(l.decayMs)) : 1;
    const double fmDecayStep = l.fmDecayMs > 0 ? dm::Exp(-1 / Frames(l.fmDecayMs)) : 1;

    Oscillator osc, osc2, mod;
    std::vector<Oscillator> partials(l.harmonics.size());
    NoiseSource noise(h.seed);
    SmoothNoise wander(h.seed ^ 0xA5A5A5A5u, l.wanderRate > 0 ? l.wanderRate : 1);
    SmoothNoise swell(h.seed ^ 0x3C3C3C3Cu, l.swellRate > 0 ? l.swellRate : 1);
    Svf hp, lp, bp;
    std::unique_ptr<PluckedString> string;
    if (pluck) string.reset(new PluckedString(h.freq, l.bright, l.decayMs, h.seed));

    double env = 1;
    double index = l.fmIndex;
    for (size_t i = 0; i < n; ++i) {
        const double t = i / static_cast<double>(kRate);
        // Envelope: a linear attack, the hold, the exponential decay, and a linear
        // release once the gate closes.
        double e;
        if (i < attack) {
            e = i / attack;
        } else {
            if (i >= attack + hold) env = Flush(env * decayStep);
            e = env;
        }
        // With a release above 0, a gate that closes mid-decay fades from the level reached; with
        // 0 the sound is cut at once.
        if (h.gate > 0 && i >= h.gate) e *= release > 0 ? std::fmax(0, 1 - (i - h.gate) / release) : 0;

        // With freq=400>200, a hit at 800 Hz has a scale of 2 and glides from 800 to 400.
        double f = l.freq.set ? pitch.At(t) * pitchScale : h.freq;
        if (l.vibCents > 0) f *= dm::Pow2(l.vibCents / 1200 * dm::SinCycles(l.vibRate * t));
        if (f > kRate * 0.45) f = kRate * 0.45;

        double v = 0;
        switch (l.source) {
            case Source::Noise: v = noise.Next(l.color); break;
            case Source::Pluck: v = string->Next(); break;
            case Source::Sine:
                if (!l.harmonics.empty()) {
                    for (size_t k = 0; k < partials.size(); ++k) {
                        const double fk = f * static_cast<double>(k + 1);
                        if (fk < kRate * 0.45) v += l.harmonics[k] * dm::SinCycles(partials[k].Phase());
                        // Advanced even while too high to sound, so a partial comes back in step
                        // with the others when the pitch falls.
                        partials[k].Advance(fk);
                    }
                } else if (l.fmIndex > 0) {
                    // The index is in radians and the phases are in cycles, hence the division by
                    // 2 pi.
                    v = dm::SinCycles(osc.Phase() + index / (2 * dm::kPi) * dm::SinCycles(mod.Phase()));
                    osc.Advance(f);
                    mod.Advance(f * l.fmRatio);
                    index = Flush(index * fmDecayStep);
                } else {
                    v = osc.Next(l.source, f, l.width);
                }
                break;
            default: v = osc.Next(l.source, f, l.width); break;
        }
        if (l.detuneCents != 0 && l.source != Source::Noise && l.source != Source::Pluck)
            v = 0.5 * (v + osc2.Next(l.source, f * detune, l.width));

        // Saturation shapes the source itself: after a filter it would turn the
        // filtered wave's lopsidedness into a low rumble.
        if (l.drive > 0) {
            const double x = v * (1 + l.drive);
            // Stays inside (-1, 1) and lifts quiet parts more: with drive 4, 1 becomes 5/6 and 0.1
            // becomes 1/3.
            v = x / (1 + std::fabs(x));
        }

        // Drawn once per sample and shared, so the filters move together; a wander of 1 octave
        // gives factors from 0.5 to 2.
        const double motion = l.wanderOct > 0 ? dm::Pow2(l.wanderOct * wander.Next()) : 1;
        if (l.highpass.set) v = hp.Run(v, highpass.At(t) * motion, 0.707, Svf::kHigh);
        if (l.lowpass.set) v = lp.Run(v, lowpass.At(t) * motion, l.q, Svf::kLow);
        if (l.bandpass.set) v = bp.Run(v, bandpass.At(t) * motion, l.q, Svf::kBand);

        double amp = e * l.level * h.velocity;
        if (l.tremDepth > 0) amp *= 1 - l.tremDepth * (0.5 - 0.5 * dm::CosCycles(l.tremRate * t));
        if (l.swellDepth > 0) amp *= 1 - l.swellDepth * (0.5 + 0.5 * swell.Next());
        out[start + i] += v * amp;
    }
}

// A feedback delay whose repeats lose their highs, a little longer on the right.
void Echo(std::vector<double>& left, std::vector<double>& right, const SoundRecipe& r) {
    for (int c = 0; c < 2; ++c) {
        std::vector<double>& x = c == 0 ? left : right;
        const size_t d = static_cast<size_t>(Frames(r.echoMs * (c == 0 ? 1.0 : 1.07)));
        if (d == 0 || d >= x.size()) continue;
        std::vector<double> wet(x.size(), 0);
        double smooth = 0;
        for (size_t i = d; i < x.size(); ++i) {
            smooth = Flush(smooth + 0.5 * (x[i - d] + r.echoFeedback * wet[i - d] - smooth));
            wet[i] = smooth;
        }
        // A separate pass, because the loop above has to read the dry signal; mixing there would
        // feed the echoes in a second time.
        for (size_t i = 0; i < x.size(); ++i) x[i] += r.echoMix * wet[i];
    }
}

// Four damped combs and two all-passes per channel (the right ones a little
// longer), fed with the middle of the mix.
void Reverb(std::vector<double>& left, std::vector<double>& right, const SoundRecipe& r) {
    static const int kCombs[4] = {1116, 1188, 1277, 1356};
    static const int kPasses[2] = {556, 441};
    const int kSpread = 23;
    // Runs from 0.70 to 0.98; it has to stay below 1 for the combs to die away.
    const double feedback = 0.70 + 0.28 * r.reverbRoom;
    const double damp = 0.3;
    const size_t n = left.size();
    std::vector<double> input(n);
    // Taken before either channel changes, so that the right side does not pick up the left side's
    // reverb.
    for (size_t i = 0; i < n; ++i) input[i] = 0.5 * (left[i] + right[i]);
    for (int c = 0; c < 2; ++c) {
        std::vector<double> wet(n, 0);
        for (int k = 0; k < 4; ++k) {
            std::vector<double> line(static_cast<size_t>(kCombs[k] + c * kSpread), 0);
            size_t p = 0;
            double store = 0;
            for (size_t i = 0; i < n; ++i) {
                const double y = line[p];
                store = Flush(y * (1 - damp) + store * damp);
                line[p] = Flush(input[i] + store * feedback);
                if (++p == line.size()) p = 0;
                wet[i] += y * 0.25;
            }
        }
        for (int k = 0; k < 2; ++k) {
            std::vector<double> line(static_cast<size_t>(kPasses[k] + c * kSpread), 0);
            size_t p = 0;
            for (size_t i = 0; i < n; ++i) {
                const double b = line[p];
                // The line needs the incoming wet[i], so it is written before that is overwritten.
                line[p] = Flush(wet[i] + b * 0.5);
                wet[i] = b - wet[i];
                if (++p == line.size()) p = 0;
            }
        }
        std::vector<double>& x = c == 0 ? left : right;
        for (size_t i = 0; i < n; ++i) x[i] += r.reverbMix * wet[i];
    }
}

}  // namespace

void RenderRecipe(const SoundRecipe& r, Pcm& out) {
    // 64 bits because 60000 ms * 44100 is 2646000000, more than a 32-bit int holds.
    const size_t frames = static_cast<size_t>(static_cast<int64_t>(r.ms) * kRate / 1000);
    // A loop renders a second length, whose ringing is then laid over the start.
    const size_t total = r.loop ? frames * 2 : frames;
    std::vector<double> left(total, 0), right(total, 0);
    std::vector<double> mono(total);
    for (const Layer& l : r.layers) {
        std::fill(mono.begin(), mono.end(), 0);
        for (const Hit& h : HitsOf(l)) RenderHit(l, h, mono);
        // The centre leaves both sides at full level; panning only lowers the far side, so 0.5
        // gives left 0.5 and right 1.
        const double gl = l.pan > 0 ? 1 - l.pan : 1;
        const double gr = l.pan < 0 ? 1 + l.pan : 1;
        for (size_t i = 0; i < total; ++i) {
            left[i] += gl * mono[i];
            right[i] += gr * mono[i];
        }
    }
    // Both run before the fold, so in a loop their tails wrap too, and the reverb also takes in
    // the echoes.
    if (r.echoMix > 0) Echo(left, right, r);
    if (r.reverbMix > 0) Reverb(left, right, r);
    if (r.loop) {
        for (size_t i = 0; i < frames; ++i) {
            left[i] += left[i + frames];
            right[i] += right[i + frames];
        }
    } else {
        // Start and end at rest: 1 ms in, 10 ms out.
        const size_t in = static_cast<size_t>(Frames(1));
        const size_t fade = static_cast<size_t>(Frames(10));
        for (size_t i = 0; i < frames; ++i) {
            double g = 1;
            if (i < in) g = i / static_cast<double>(in);
            // The last frame reaches exactly 0. fmin keeps the lower ramp where the two overlap in
            // a very short sound.
            if (frames - i <= fade) g = std::fmin(g, (frames - 1 - i) / static_cast<double>(fade));
            left[i] *= g;
            right[i] *= g;
        }
    }
    double peak = 0;
    for (size_t i = 0; i < frames; ++i) peak = std::fmax(peak, std::fmax(std::fabs(left[i]), std::fabs(right[i])));
    // One scale for both channels keeps the pan. Gain 80 puts the loudest sample at about 26214,
    // and silence gets 0 rather than a division by zero.
    const double scale = peak > 0 ? 32767.0 * r.gain / 100.0 / peak : 0;
    out.rate = kRate;
    out.channels = 2;
    out.samples.assign(frames * 2, 0);
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            double v = std::floor((c == 0 ? left[i] : right[i]) * scale + 0.5);
            if (v > 32767) v = 32767;
            if (v < -32768) v = -32768;
            out.samples[i * 2 + static_cast<size_t>(c)] = static_cast<int16_t>(v);
        }
    }
}

}  // namespace mksound
