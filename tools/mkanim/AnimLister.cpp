// The listers of both streams. They take a stream exactly as the game's readers
// do, with the same limits, so a listing that ends in "damaged" names the fault
// for which the game would refuse the stream.
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/animation/AnimationFormat.h"
#include "tools/mkanim/AnimStream.h"

namespace mkanim {

namespace Format = AnimationFormat;

namespace {

void Append(std::string& out, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

// A big-endian cursor over bytes it does not own. The number getters do not look at the end of the
// data, so has() must be asked before them; Text() looks for itself.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    size_t left() const { return m_size - m_at; }
    size_t at() const { return m_at; }
    // n is 64 bits wide so that a count times a size can be passed without wrapping. Comparing
    // with left(), instead of adding n to m_at, cannot overflow either.
    bool has(uint64_t n) const { return n <= left(); }
    uint8_t U8() { return m_data[m_at++]; }
    uint16_t U16() {
        // The high byte is read in a statement of its own, because the language does not fix which
        // side of | is evaluated first.
        const uint16_t hi = U8();
        return static_cast<uint16_t>((hi << 8) | U8());
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() {
        // Held unsigned, since a high half of 0x8000 or more would be shifted into the sign bit of
        // an int.
        const uint32_t hi = U16();
        return static_cast<int32_t>((hi << 16) | U16());
    }
    float F32() {
        const uint32_t u = static_cast<uint32_t>(I32());
        float f;
        std::memcpy(&f, &u, sizeof f);
        return f;
    }
    // A NUL-terminated text; false when the data ends first.
    bool Text(std::string& s) {
        // The search covers only the bytes left. When no NUL is found, m_at stays at the start of
        // the text, and that is the offset Damaged reports.
        const void* end = std::memchr(m_data + m_at, 0, left());
        if (!end) return false;
        const size_t n = static_cast<const uint8_t*>(end) - (m_data + m_at);
        s.assign(reinterpret_cast<const char*>(m_data + m_at), n);
        // One more than the length, to pass the NUL: "run" moves on by 4 bytes.
        m_at += n + 1;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Ends a listing and answers false for the caller to hand on. The offset is that of the next
// unread byte, so for a bad value it lies behind the words already read, not at the value itself.
bool Damaged(std::string& out, const Reader& r, const std::string& why) {
    Append(out, "damaged at byte %zu: %s\n", r.at(), why.c_str());
    return false;
}

// 20.12 fixed point to a plain number: 6144 gives 1.5.
double Units(int32_t v20) { return static_cast<double>(v20) / 4096.0; }

// Takes 1 byte in byte packing and 2 otherwise. The cast to int8_t restores the sign, so 0xFF
// reaches Unpack as -1.
float Unpacked(Reader& r, int packing) {
    return packing == Format::kBytePacking ? Format::Unpack(packing, static_cast<int8_t>(r.U8()))
                                           : Format::Unpack(packing, r.I16());
}

// A time word of the stream in 20.12; false when it does not fit.
bool Time(Reader& r, int32_t& units) {
    // The word is consumed and stored even when it is out of range, which lets ListTrack read the
    // rest of the header and print the bad duration before refusing it.
    units = r.I32();
    return units >= -Format::kMaxTime && units <= Format::kMaxTime;
}

bool ListTrack(Reader& r, std::string& out, int index, int packing, float timeScale, const std::string& where) {
    const std::string here = where + ": track " + std::to_string(index);
    if (!r.has(Format::kTrackHeaderSize))
        return Damaged(out, r, here + ": its header needs " + std::to_string(Format::kTrackHeaderSize) +
                                   " bytes, " + std::to_string(r.left()) + " left");
    // The fields come in the order WriteTrack puts them, 2 + 1 + 4 + 1 + 2 = 10 bytes, which the
    // check of kTrackHeaderSize has to cover.
    const int channel = r.I16();
    const uint8_t kind = r.U8();
    int32_t duration = 0;
    const bool durationFits = Time(r, duration);
    const bool looped = r.U8() != 0;
    const int keys = r.I16();
    Append(out, "  track %d: channel %d, kind %u %s, duration %" PRId32 ", %s, %d keys\n", index, channel, kind,
           KindName(kind), duration, looped ? "looped" : "not looped", keys);
    if (!durationFits) return Damaged(out, r, here + ": the duration does not fit 20.12");
    // Has to come before the size is worked out: converted to uint64_t, a negative count would
    // become a huge one.
    if (keys < 0) return Damaged(out, r, here + ": a negative key count");
    const int keySize = Format::KeySize(kind, packing);
    // One check covers the prefix and all keys, since the key loop reads without asking again.
    // KeySize must therefore agree with what the loop takes: 2 bytes of time, then 12 for a
    // translation, or 4 or 8 for an orientation, depending on the packing.
    const uint64_t need = Format::KeyPrefixSize(kind) + static_cast<uint64_t>(keys) * keySize;
    if (!r.has(need))
        return Damaged(out, r, here + ": " + std::to_string(keys) + " keys of " + std::to_string(keySize) +
                                   " bytes need " + std::to_string(need) + ", " + std::to_string(r.left()) + " left");
    // Nothing is skipped here, so the next track header has to follow directly, which is how
    // WriteTrack leaves a kind it does not know.
    if (keySize == 0) {
        Append(out, "    (kind %u has no key data; never sampled)\n", kind);
        return true;
    }
    float scale = 1.0f, bias = 0.0f;
    if (Format::KeyPrefixSize(kind)) {
        scale = r.F32();
        bias = r.F32();
        Append(out, "    scale %g, bias %g%s\n", scale, bias, kind == Format::kTranslation ? " (scale not used)" : "");
    }
    for (int k = 0; k < keys; ++k) {
        const uint16_t stored = r.U16();
        const int32_t time = Format::KeyTime(kind, timeScale, stored);
        double v[4];
        int n = 0;
        if (kind == Format::kTranslation) {
            // Values go through 20.12 and back, so the listing shows them in steps of 1/4096 and
            // not as the stored floats. The bias is added to a translation too.
            for (int c = 0; c < 3; ++c) v[n++] = Units(Format::Truncate(static_cast<double>(bias + r.F32()) * 4096.0));
        } else if (kind == Format::kOrientation) {
            for (int c = 0; c < 4; ++c)
                v[n++] = Units(Format::Truncate(static_cast<double>(Unpacked(r, packing)) * 4096.0));
        } else {
            const int components = Format::IsVectorKind(kind) ? 3 : 1;
            // Undoes the packing of WriteTrack: with scale 4 and bias 6, an unpacked 1 gives 10
            // and -0.75 gives 3.
            for (int c = 0; c < components; ++c)
                v[n++] = Units(Format::Truncate(static_cast<double>(bias + scale * Unpacked(r, packing)) * 4096.0));
        }
        Append(out, "    key %d at %g:", k, Units(time));
        if (kind == Format::kOrientation)
            Append(out, " w %g, x %g, y %g, z %g", v[0], v[1], v[2], v[3]);
        else
            for (int c = 0; c < n; ++c) Append(out, " %g", v[c]);
        Append(out, "\n");
    }
    return true;
}

bool ListClip(Reader& r, std::string& out, int index, int packing) {
    std::string name;
    const std::string where = "clip " + std::to_string(index);
    if (!r.Text(name)) return Damaged(out, r, where + ": its name has no end");
    const std::string here = where + " \"" + name + "\"";
    if (!r.has(8)) return Damaged(out, r, here + ": start and end cut short");
    int32_t start = 0, end = 0;
    // The difference is taken in 64 bits, and these limits must be passed before start and end are
    // multiplied by kOne below. The tests short-circuit: with a bad start, end is not read and the
    // reported offset is the one right after start.
    if (!Time(r, start) || !Time(r, end) || int64_t(end) - start > INT32_MAX / Format::kOne ||
        int64_t(end) - start < INT32_MIN / Format::kOne)
        return Damaged(out, r, here + ": start or end beyond " + std::to_string(Format::kMaxTime) + " time units");
    // One scale serves all tracks of the clip, because it depends only on the clip's start and
    // end.
    const float timeScale = Format::TimeScale(start * Format::kOne, end * Format::kOne);
    if (!r.has(2)) return Damaged(out, r, here + ": the event count is missing");
    const int events = r.U16();
    Append(out, "clip %d \"%s\": start %" PRId32 ", end %" PRId32 " (length %" PRId64 ", key-time step %g), %d events\n",
           index, name.c_str(), start, end, int64_t(end) - start, timeScale, events);
    if (!r.has(uint64_t(events) * 5))
        return Damaged(out, r, here + ": " + std::to_string(events) + " events need at least " +
                                   std::to_string(events * 5) + " bytes, " + std::to_string(r.left()) + " left");
    for (int e = 0; e < events; ++e) {
        const int32_t time = r.I32();
        std::string event;
        if (!r.Text(event)) return Damaged(out, r, here + ": the name of event " + std::to_string(e) + " has no end");
        Append(out, "  event %d at %" PRId32 ": \"%s\"\n", e, time, event.c_str());
    }
    if (!r.has(2)) return Damaged(out, r, here + ": the track count is missing");
    const int tracks = r.U16();
    Append(out, "  %d tracks\n", tracks);
    // An early refusal based on tracks without keys. ListTrack still checks each header, since the
    // keys of earlier tracks take up room as well.
    if (!r.has(uint64_t(tracks) * Format::kTrackHeaderSize))
        return Damaged(out, r, here + ": " + std::to_string(tracks) + " tracks need at least " +
                                   std::to_string(tracks * Format::kTrackHeaderSize) + " bytes, " +
                                   std::to_string(r.left()) + " left");
    for (int t = 0; t < tracks; ++t)
        if (!ListTrack(r, out, t, packing, timeScale, here)) return false;
    return true;
}

}  // namespace

bool ListAnimStream(const uint8_t* data, size_t size, std::string& out) {
    Reader r(data, size);
    if (!r.has(Format::kStreamHeaderSize))
        return Damaged(out, r, "the header needs " + std::to_string(Format::kStreamHeaderSize) + " bytes, " +
                                   std::to_string(size) + " present");
    const int32_t header = r.I32();
    // Read as signed, so 0xFF is listed as -1. Any value other than kBytePacking is taken as
    // 16-bit packing.
    const int packing = static_cast<int8_t>(r.U8());
    const int clips = r.I16();
    Append(out, "animation stream: %zu bytes, header word %" PRId32 ", packing %d (%s values), %d clips\n", size,
           header, packing, packing == Format::kBytePacking ? "8-bit" : "16-bit", clips);
    // 13 bytes make the smallest clip: the NUL of an empty name, 8 for start and end, 2 for the
    // event count and 2 for the track count. A negative count skips this check, where it would
    // turn into a huge unsigned number, and is listed as an empty stream.
    if (clips > 0 && !r.has(uint64_t(clips) * 13))
        return Damaged(out, r, std::to_string(clips) + " clips need at least " + std::to_string(clips * 13) +
                                   " bytes, " + std::to_string(r.left()) + " left");
    for (int c = 0; c < clips; ++c)
        if (!ListClip(r, out, c, packing)) return false;
    // Reached only when each clip was listed in full. Bytes left over are reported but do not
    // count as damage.
    Append(out, "end: %d clips", clips > 0 ? clips : 0);
    if (r.left()) Append(out, ", %zu bytes after them (not read)", r.left());
    Append(out, "\n");
    return true;
}

bool ListBindingStream(const uint8_t* data, size_t size, std::string& out) {
    Reader r(data, size);
    if (!r.has(2)) return Damaged(out, r, "the channel count is missing");
    const int count = r.I16();
    Append(out, "binding stream: %zu bytes, %d channels\n", size, count);
    if (count < 0) return Damaged(out, r, "a negative channel count");
    // A lower bound of 4 bytes of user id per channel, group headers not counted: 12 channels need
    // at least 48 bytes.
    if (!r.has(uint64_t(count) * 4))
        return Damaged(out, r, std::to_string(count) + " channels need at least " + std::to_string(count * 4) +
                                   " bytes, " + std::to_string(r.left()) + " left");
    bool seen[Format::kKindCount] = {};
    int channel = 0;
    // The stream holds no group count; groups follow until their channels add up to the total. A
    // group of zero channels would not move the loop on, which is why it is refused below.
    for (int group = 0; channel < count; ++group) {
        const std::string here = "group " + std::to_string(group);
        if (!r.has(3)) return Damaged(out, r, here + ": its header is cut short");
        const int n = r.I16();
        const uint8_t kind = r.U8();
        Append(out, "group %d: kind %u %s, %d channels from %d\n", group, kind, KindName(kind), n, channel);
        if (n <= 0) return Damaged(out, r, here + ": binds no channel");
        // With 5 channels declared and 3 already bound, another group of 3 is refused because only
        // 2 remain.
        if (n > count - channel)
            return Damaged(out, r, here + ": binds past the " + std::to_string(count) + " channels declared");
        // Must stand before the look into seen, which has kKindCount entries.
        if (!Format::IsKnownKind(kind)) return Damaged(out, r, here + ": an unknown kind");
        if (seen[kind]) return Damaged(out, r, here + ": a second group of kind " + std::to_string(kind));
        seen[kind] = true;
        if (!r.has(uint64_t(n) * 4)) return Damaged(out, r, here + ": its user ids are cut short");
        // channel runs on across groups, so the index listed is the position in the whole stream,
        // the same numbering that tracks refer to.
        for (int i = 0; i < n; ++i, ++channel) Append(out, "  channel %d: user id 0x%08" PRIX32 "\n", channel, uint32_t(r.I32()));
    }
    Append(out, "end: %d channels", count);
    if (r.left()) Append(out, ", %zu bytes after them (not read)", r.left());
    Append(out, "\n");
    return true;
}

}  // namespace mkanim
