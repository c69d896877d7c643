/*
 * Turns clips and channel bindings into big-endian bytes. WriteAnimStream checks each clip against
 * the limits of the stream, writes its name, times and events, and hands each track to WriteTrack,
 * which converts key times to 16-bit steps, drops keys that do not advance and packs the values.
 * Everything is appended through a BigEndian to the caller's vector, so the order of the calls is
 * the stream layout and has to match the order in which the listers read. After a failure the
 * vector may hold the part written so far.
 */
#include "tools/mkanim/AnimStream.h"

#include <cmath>
#include <cstring>

#include "game/animation/AnimationFormat.h"

namespace mkanim {

namespace Format = AnimationFormat;

namespace {

// Appends to a vector it does not own and never goes back, so a count has to be known before the
// items it counts are written.
class BigEndian {
public:
    explicit BigEndian(std::vector<uint8_t>& out) : m_out(out) {}
    void U8(uint8_t v) { m_out.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v >> 8));
        U8(static_cast<uint8_t>(v));
    }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void I32(int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        U16(static_cast<uint16_t>(u >> 16));
        U16(static_cast<uint16_t>(u));
    }
    void F32(float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        I32(static_cast<int32_t>(u));
    }
    // The bytes and a NUL.
    void Text(const std::string& s) {
        m_out.insert(m_out.end(), s.begin(), s.end());
        U8(0);
    }

private:
    std::vector<uint8_t>& m_out;
};

bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// Takes 64 bits so that the difference of two 32-bit times can be tested without wrapping.
bool TimeFits(int64_t units) { return units >= -Format::kMaxTime && units <= Format::kMaxTime; }

// The stored 16-bit step whose key time, as the game computes it, lies nearest
// to the wanted time.
uint16_t StoredTime(uint8_t kind, float scale, double units) {
    const double want = units * 4096.0;
    // The division only gives a starting point. It and its two neighbours are run through KeyTime
    // and the closest wins, the lower step on a tie. For 10 units at a scale of 0.5 the guess is
    // 20, and steps 19, 20 and 21 are tried.
    const double guess = std::floor(units / scale);
    uint16_t best = 0;
    double bestError = -1.0;
    for (int d = -1; d <= 1; ++d) {
        const double s = guess + d;
        if (s < 0 || s > Format::kTimeSteps) continue;
        const uint16_t stored = static_cast<uint16_t>(s);
        const double error = std::fabs(Format::KeyTime(kind, scale, stored) - want);
        if (bestError < 0 || error < bestError) {
            best = stored;
            bestError = error;
        }
    }
    // No candidate was in range: the time lies before step 0 or past the last step and is held at
    // that end.
    if (bestError < 0) best = units <= 0 ? 0 : static_cast<uint16_t>(Format::kTimeSteps);
    return best;
}

int16_t Pack(float p, int packing) {
    const float most = packing == Format::kBytePacking ? 127.0f : 32767.0f;
    // Halves round away from zero: 0.5 becomes 64 in bytes (from 63.5) and 16384 in 16 bits (from
    // 16383.5).
    float r = std::round(p * most);
    // Written as a negation so that a NaN, which fails >=, also becomes -most; casting a NaN to an
    // integer would be undefined.
    if (!(r >= -most)) r = -most;
    if (r > most) r = most;
    return static_cast<int16_t>(r);
}

void PutPacked(BigEndian& w, float p, int packing) {
    // In byte packing Pack stays within -127 to 127, so narrowing the result to int8_t loses
    // nothing.
    const int16_t raw = Pack(p, packing);
    if (packing == Format::kBytePacking)
        w.U8(static_cast<uint8_t>(static_cast<int8_t>(raw)));
    else
        w.I16(raw);
}

bool WriteTrack(BigEndian& w, const Clip& clip, const Track& t, int packing, float timeScale, std::string& error,
                std::vector<std::string>* warnings) {
    const std::string where = "clip \"" + clip.name + "\": track of channel " + std::to_string(t.channel);
    if (t.channel < -32768 || t.channel > 32767) return Fail(error, where + ": the channel index takes 16 bits");
    if (!TimeFits(t.duration)) return Fail(error, where + ": the duration is out of range");
    // The keys the stream keeps: each stored time after the one before.
    std::vector<const Key*> kept;
    // Runs parallel to kept: stored[i] is the step of *kept[i]. The pointers in kept lead into
    // t.keys, which must not change while they are in use.
    std::vector<uint16_t> stored;
    int32_t last = 0;
    for (const Key& k : t.keys) {
        const uint16_t s = StoredTime(t.kind, timeScale, k.time);
        const int32_t time20 = Format::KeyTime(t.kind, timeScale, s);
        // Compares the computed key times, not the steps. The first key is taken whatever its
        // time, since last holds nothing meaningful until then.
        if (!kept.empty() && time20 <= last) {
            if (warnings)
                warnings->push_back(where + ": a key at " + std::to_string(k.time) +
                                    " falls on the step of the key before and is left out");
            continue;
        }
        kept.push_back(&k);
        stored.push_back(s);
        last = time20;
    }
    // Counts the keys after dropping, so a longer list can still fit. It has to stand before the
    // header, which stores the count as a signed 16-bit word.
    if (kept.size() > 32767) return Fail(error, where + ": more than 32767 keys");
    w.I16(static_cast<int16_t>(t.channel));
    w.U8(t.kind);
    w.I32(t.duration);
    w.U8(t.looped ? 1 : 0);
    w.I16(static_cast<int16_t>(kept.size()));
    const int components = Format::IsVectorKind(t.kind) ? 3 : 1;
    if (t.kind == Format::kTranslation) {
        // Plain floats; the scale word is stored and not applied.
        w.F32(1.0f);
        // Has to be 0, because ListTrack adds the bias to translations even though it leaves the
        // scale out.
        w.F32(0.0f);
        for (size_t i = 0; i < kept.size(); ++i) {
            w.U16(stored[i]);
            for (int c = 0; c < 3; ++c) w.F32(kept[i]->v[c]);
        }
    } else if (t.kind == Format::kOrientation) {
        // No scale and bias are written for this kind. Components are taken to lie in [-1, 1];
        // Pack holds larger ones at the ends.
        for (size_t i = 0; i < kept.size(); ++i) {
            w.U16(stored[i]);
            for (int c = 0; c < 4; ++c) PutPacked(w, kept[i]->v[c], packing);
        }
    } else if (Format::IsKnownKind(t.kind)) {
        // Packed around the middle of the track's values: bias + scale x p with
        // p in [-1, 1].
        float lo = 0.0f, hi = 0.0f;
        for (size_t i = 0; i < kept.size(); ++i)
            for (int c = 0; c < components; ++c) {
                const float v = kept[i]->v[c];
                // The very first value replaces the initial zeros; without that, a track running
                // from 5 to 9 would get a range from 0 to 9 and lose precision.
                if ((i == 0 && c == 0) || v < lo) lo = v;
                if ((i == 0 && c == 0) || v > hi) hi = v;
            }
        // Values from 2 to 10 give bias 6 and scale 4, so 10 is packed from 1, 2 from -1 and 3
        // from -0.75. The x, y and z of a vector kind share one range.
        const float bias = lo + (hi - lo) / 2.0f;
        const float scale = (hi - lo) / 2.0f;
        w.F32(scale);
        w.F32(bias);
        for (size_t i = 0; i < kept.size(); ++i) {
            w.U16(stored[i]);
            // A constant track has scale 0. Its p is written as 0 and the bias alone carries the
            // value, which avoids dividing by zero.
            for (int c = 0; c < components; ++c)
                PutPacked(w, scale > 0.0f ? (kept[i]->v[c] - bias) / scale : 0.0f, packing);
        }
    }
    // Any other kind: no key data (the game keeps the track and never samples it).
    return true;
}

}  // namespace

// The position in the table is the kind number, and IsKnownKind keeps larger numbers from indexing
// past it. The text is static and is not to be freed.
const char* KindName(uint8_t kind) {
    static const char* const kNames[Format::kKindCount] = {
        "translation",         "orientation",         "scale",           "camera field of view",
        "camera near",         "camera far",          "texture translation s", "texture translation t",
        "texture scale s",     "texture scale t",     "texture rotation", "visibility"};
    return Format::IsKnownKind(kind) ? kNames[kind] : "unknown";
}

bool WriteAnimStream(const AnimSet& set, std::vector<uint8_t>& out, std::string& error,
                     std::vector<std::string>* warnings) {
    out.clear();
    // The clip count is a signed 16-bit word, while the event and track counts further down are
    // unsigned and reach 65535.
    if (set.clips.size() > 32767) return Fail(error, "more than 32767 clips");
    BigEndian w(out);
    w.I32(set.header);
    w.U8(static_cast<uint8_t>(static_cast<int8_t>(set.packing)));
    w.I16(static_cast<int16_t>(set.clips.size()));
    for (const Clip& clip : set.clips) {
        const std::string where = "clip \"" + clip.name + "\"";
        // A name ends at its first NUL when read, so the bytes behind an embedded one would be
        // taken for the start time.
        if (clip.name.find('\0') != std::string::npos) return Fail(error, where + ": the name holds a NUL byte");
        if (!TimeFits(clip.start) || !TimeFits(clip.end) || !TimeFits(int64_t(clip.end) - clip.start))
            return Fail(error, where + ": longer than " + std::to_string(Format::kMaxTime) + " time units");
        if (clip.events.size() > 65535) return Fail(error, where + ": more than 65535 events");
        if (clip.tracks.size() > 65535) return Fail(error, where + ": more than 65535 tracks");
        w.Text(clip.name);
        w.I32(clip.start);
        w.I32(clip.end);
        // Has to be the same calculation as in ListClip, because the stored steps mean times only
        // through this scale.
        const float timeScale = Format::TimeScale(clip.start * Format::kOne, clip.end * Format::kOne);
        w.U16(static_cast<uint16_t>(clip.events.size()));
        for (const Event& e : clip.events) {
            if (e.name.find('\0') != std::string::npos)
                return Fail(error, where + ": event \"" + e.name + "\" holds a NUL byte");
            w.I32(e.time);
            w.Text(e.name);
        }
        w.U16(static_cast<uint16_t>(clip.tracks.size()));
        for (const Track& t : clip.tracks)
            if (!WriteTrack(w, clip, t, set.packing, timeScale, error, warnings)) return false;
    }
    return true;
}

bool WriteBindingStream(const std::vector<BindingGroup>& groups, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    size_t total = 0;
    // Summed in a pass of its own because the total is written ahead of the groups. Its limit also
    // keeps each group's count within 16 bits.
    for (const BindingGroup& g : groups) total += g.userIds.size();
    if (total > 32767) return Fail(error, "more than 32767 channels");
    BigEndian w(out);
    w.I16(static_cast<int16_t>(total));
    for (const BindingGroup& g : groups) {
        // ListBindingStream refuses a group that binds no channel. Leaving it out shifts no
        // channel index, as it holds none.
        if (g.userIds.empty()) continue;
        w.I16(static_cast<int16_t>(g.userIds.size()));
        w.U8(g.kind);
        // Channel indices are not stored but follow from the order: after a first group of 3 ids,
        // the next group starts at channel 3.
        for (int32_t id : g.userIds) w.I32(id);
    }
    return true;
}

}  // namespace mkanim
