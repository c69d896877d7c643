#pragma once
// What the animation fuzz targets share: an object with channels of every kind
// over no scene (so blending runs and nothing reaches an engine), a fixed set of
// clips for it, and the stream bytes of both, written with the animation tool.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/animation/AnimationFormat.h"
#include "game/animation/AnimationInstance.h"
#include "platform/resource/JDataInputStream.h"
#include "tools/mkanim/AnimStream.h"

namespace animation_fuzz {

namespace Format = AnimationFormat;

// Channels per kind of the shared binding.
constexpr int kPerKind = 2;

inline std::vector<uint8_t> AllKindsBinding() {
    std::vector<mkanim::BindingGroup> groups;
    for (uint8_t kind = 0; kind < Format::kKindCount; ++kind) {
        mkanim::BindingGroup g;
        g.kind = kind;
        for (int i = 0; i < kPerKind; ++i) g.userIds.push_back(1000 * kind + i);
        groups.push_back(g);
    }
    std::vector<uint8_t> out;
    std::string error;
    mkanim::WriteBindingStream(groups, out, error);
    return out;
}

// Clips with a track of every kind on its channels of the shared binding; names
// include one of 31 bytes and one longer.
inline std::vector<uint8_t> ClipsStream(int packing = 2) {
    mkanim::AnimSet set;
    set.packing = packing;
    const char* names[] = {"idle1", "run_fast", "death", "fear_front_with_a_name_of_31_by", "a_clip_name_far_longer_than_thirty_one_bytes"};
    int32_t end = 400;
    for (const char* name : names) {
        mkanim::Clip c;
        c.name = name;
        c.end = end;
        c.events = {{end / 4, "quarter"}, {end / 2, "half"}};
        for (uint8_t kind = 0; kind < Format::kKindCount; ++kind) {
            mkanim::Track t;
            t.kind = kind;
            t.channel = kind * kPerKind + (end / 400) % kPerKind;
            t.duration = end;
            t.looped = kind % 2 != 0;
            for (int k = 0; k < 3; ++k) {
                mkanim::Key key = {double(end) * k / 2, {0.5f * k, -0.25f * k, 1.0f, 0.5f}};
                if (kind == Format::kOrientation) key.v[0] = k == 1 ? -0.5f : 1.0f;
                t.keys.push_back(key);
            }
            c.tracks.push_back(t);
        }
        set.clips.push_back(c);
        end *= 5;  // the last passes 65535 units
    }
    std::vector<uint8_t> out;
    std::string error;
    mkanim::WriteAnimStream(set, out, error);
    return out;
}

// A stream over a copy of the bytes (the reader takes a mutable pointer).
class Stream {
public:
    Stream(const uint8_t* data, size_t size)
        : m_bytes(data, data + size),
          m_in(m_bytes.empty() ? nullptr : reinterpret_cast<char*>(m_bytes.data()), static_cast<int>(m_bytes.size()),
               JDataInputStream::kCurrentVersion) {}
    explicit Stream(const std::vector<uint8_t>& bytes) : Stream(bytes.data(), bytes.size()) {}
    JDataInputStream& in() { return m_in; }

private:
    std::vector<uint8_t> m_bytes;
    JDataInputStream m_in;
};

inline std::unique_ptr<AnimatableVelmorObject> AllKindsObject() {
    Stream s(AllKindsBinding());
    return std::make_unique<AnimatableVelmorObject>(Group(), &s.in());
}

// Plays every clip on the object, advances and blends a few frames, then stops
// and frees the instances.
inline void PlayAll(AnimatableObject& object, const Vector<AnimationImpl*>& clips, int speed20, bool looped) {
    std::vector<AnimationInstance*> playing;
    for (int i = 0; i < clips.size() && i < 16; ++i) {
        AnimationInstance* instance = object.play(clips.elementAt(i), 0.25f * static_cast<float>(i % 5), looped);
        if (!instance) continue;
        instance->setSpeed(speed20);
        playing.push_back(instance);
    }
    for (float dt : {0.0f, 16.0f, 300.0f, 1.5f}) {
        object.advanceTime(dt);
        object.animate();
    }
    for (AnimationInstance* instance : playing) {
        instance->stop();
        delete instance;
    }
}

}  // namespace animation_fuzz
