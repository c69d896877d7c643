// The animation stream reader: big-endian clips with their events and tracks.
// The stream comes from the resource pack, yet a damaged or cut one must not take
// the game down: every count is held against the bytes that are left before
// anything is allocated for it, and the clips reach the caller only once the
// whole stream has been read.
#include <cstring>
#include <new>

#include "game/animation/Animation.h"
#include "game/animation/AnimationFormat.h"
#include "platform/core/np_memory.h"
#include "platform/resource/JDataInputStream.h"

namespace {

using AnimationFormat::Truncate;
using Track = AnimationImpl::AnimationTrack;

// The smallest clip: an empty name, start, end, no events, no tracks.
const int kMinClipSize = 1 + 4 + 4 + 2 + 2;
// The smallest event: its time and an empty name.
const int kMinEventSize = 4 + 1;

// A NUL-terminated name (the caller's np_malloc block); false when the data ends
// before the NUL.
bool ReadName(JDataInputStream& in, char** out) {
    const int before = in.available();
    char* name = in.readUTF();
    if (!name) return false;
    if (before - in.available() != static_cast<int>(std::strlen(name)) + 1) {
        np_free(name);
        return false;
    }
    *out = name;
    return true;
}

// A time of the stream in 20.12, refused when it does not fit.
bool ReadTime(JDataInputStream& in, int32_t* out) {
    const int32_t units = in.readInt();
    if (units > AnimationFormat::kMaxTime || units < -AnimationFormat::kMaxTime) return false;
    *out = units * AnimationFormat::kOne;
    return true;
}

int32_t* NewValues(int count) {
    return static_cast<int32_t*>(np_malloc(count * static_cast<int>(sizeof(int32_t))));
}

// The key data of a track whose header has been read.
bool ReadKeys(JDataInputStream& in, Track& t, int packing, float timeScale) {
    const uint8_t kind = t.kind;
    const int k = t.keyCount;
    const int64_t need =
        AnimationFormat::KeyPrefixSize(kind) + static_cast<int64_t>(k) * AnimationFormat::KeySize(kind, packing);
    if (need > in.available()) return false;
    if (AnimationFormat::KeySize(kind, packing) == 0) return true;  // a kind with no key data
    float scale = 1.0f;
    float bias = 0.0f;
    if (AnimationFormat::KeyPrefixSize(kind)) {
        scale = in.readFloat();
        bias = in.readFloat();
    }
    if (k == 0) return true;
    const int arrays = kind == AnimationFormat::kOrientation ? 4 : AnimationFormat::IsVectorKind(kind) ? 3 : 1;
    t.times = NewValues(k);
    bool allocated = t.times != nullptr;
    for (int a = 0; a < arrays; ++a) {
        t.values[a] = NewValues(k);
        allocated = allocated && t.values[a];
    }
    if (!allocated) return false;
    for (int i = 0; i < k; ++i) {
        t.times[i] = AnimationFormat::KeyTime(kind, timeScale, in.readUnsignedShort());
        if (kind == AnimationFormat::kTranslation) {
            // Unpacked floats; the scale is stored but not applied.
            for (int c = 0; c < 3; ++c) t.values[c][i] = Truncate(static_cast<double>(bias + in.readFloat()) * 4096.0);
        } else if (kind == AnimationFormat::kOrientation) {
            // Stored w, x, y, z; kept as x, y, z in the first arrays and w in the fourth.
            t.values[3][i] = Truncate(static_cast<double>(AnimationImpl::unpackValue(&in, packing)) * 4096.0);
            for (int c = 0; c < 3; ++c)
                t.values[c][i] = Truncate(static_cast<double>(AnimationImpl::unpackValue(&in, packing)) * 4096.0);
        } else {
            for (int c = 0; c < arrays; ++c) {
                const float p = AnimationImpl::unpackValue(&in, packing);
                t.values[c][i] = Truncate(static_cast<double>(bias + scale * p) * 4096.0);
            }
        }
    }
    return true;
}

// One track; null when the stream cannot hold it or memory runs out.
Track* ReadTrack(JDataInputStream& in, int packing, float timeScale) {
    if (in.available() < AnimationFormat::kTrackHeaderSize) return nullptr;
    Track* t = new (std::nothrow) Track();
    if (!t) return nullptr;
    t->targetChannel = in.readShort();
    t->kind = static_cast<uint8_t>(in.readByte());
    const bool durationFits = ReadTime(in, &t->duration);
    t->looped = in.readByte() != 0 ? 1 : 0;
    t->keyCount = in.readShort();
    if (!durationFits || t->keyCount < 0 || !ReadKeys(in, *t, packing, timeScale)) {
        delete t;
        return nullptr;
    }
    return t;
}

// The event list of a clip being read: times and np_malloc names.
struct Events {
    Vector<float> times;
    Vector<const char*> names;
    ~Events() {
        for (int i = 0; i < names.size(); ++i) np_free(names.elementAt(i));
    }
};

bool ReadEvents(JDataInputStream& in, Events& events) {
    const int count = in.readUnsignedShort();
    if (static_cast<int64_t>(count) * kMinEventSize > in.available()) return false;
    for (int i = 0; i < count; ++i) {
        const float time = static_cast<float>(in.readInt());
        char* name = nullptr;
        if (!ReadName(in, &name)) return false;
        events.names.addElement(name);
        if (events.names.size() != i + 1) {
            np_free(name);
            return false;
        }
        events.times.addElement(time);
        if (events.times.size() != i + 1) return false;
    }
    return true;
}

AnimationImpl* ReadClip(JDataInputStream& in, int packing) {
    char* name = nullptr;
    if (!ReadName(in, &name)) return nullptr;
    int32_t start = 0;
    int32_t end = 0;
    const bool startFits = in.available() >= 8 && ReadTime(in, &start);
    const bool endFits = startFits && ReadTime(in, &end);
    const int64_t length = static_cast<int64_t>(end) - start;
    Events events;
    if (!endFits || length > INT32_MAX || length < INT32_MIN || in.available() < 2 || !ReadEvents(in, events) ||
        in.available() < 2) {
        np_free(name);
        return nullptr;
    }
    const int trackCount = in.readUnsignedShort();
    Track** tracks = nullptr;
    bool ok = static_cast<int64_t>(trackCount) * AnimationFormat::kTrackHeaderSize <= in.available();
    if (ok && trackCount > 0) {
        tracks = static_cast<Track**>(np_calloc(trackCount, static_cast<int>(sizeof(Track*))));
        ok = tracks != nullptr;
    }
    const float timeScale = AnimationFormat::TimeScale(start, end);
    for (int i = 0; ok && i < trackCount; ++i) {
        tracks[i] = ReadTrack(in, packing, timeScale);
        ok = tracks[i] != nullptr;
    }
    AnimationImpl* clip = ok ? new (std::nothrow) AnimationImpl(tracks, name, start, end, trackCount) : nullptr;
    if (!clip) {
        for (int i = 0; tracks && i < trackCount; ++i) delete tracks[i];
        np_free(tracks);
        np_free(name);
        return nullptr;
    }
    if (events.times.size() > 0) {
        clip->setEvents(events.times, events.names, events.times.size());
        if (clip->getEventsCount() != events.times.size()) {
            delete clip;
            return nullptr;
        }
    }
    return clip;
}

}  // namespace

float AnimationImpl::unpackValue(JDataInputStream* in, int packing) {
    if (packing == AnimationFormat::kBytePacking) return AnimationFormat::Unpack(packing, in->readByte());
    return AnimationFormat::Unpack(packing, in->readShort());
}

bool AnimationImpl::load(JDataInputStream* in, Vector<AnimationImpl*>& out) {
    if (!in || in->available() < AnimationFormat::kStreamHeaderSize) return false;
    in->readInt();
    const int packing = in->readByte();
    const int count = in->readShort();
    if (count <= 0) return true;
    if (static_cast<int64_t>(count) * kMinClipSize > in->available()) return false;
    Vector<AnimationImpl*> clips;
    bool ok = true;
    for (int i = 0; ok && i < count; ++i) {
        AnimationImpl* clip = ReadClip(*in, packing);
        if (clip) clips.addElement(clip);
        ok = clip && clips.size() == i + 1;
        if (clip && !ok) delete clip;
    }
    // Room for every clip first, so that the caller gets all of them or none.
    if (ok) {
        out.ensureCapacity(out.size() + clips.size());
        ok = out.capacity() >= out.size() + clips.size();
    }
    if (!ok) {
        SAFE_DELETE_VECTOR(clips);
        return false;
    }
    for (int i = 0; i < clips.size(); ++i) out.addElement(clips.elementAt(i));
    return true;
}
