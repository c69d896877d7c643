#pragma once
// Shared pieces of the animation tests: big-endian bytes written by hand (for
// streams the tool would never write), streams written by the animation tool's
// library, the clips they load into, a bare animatable object and a listener that
// logs the events it hears.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/animation/AnimationFormat.h"
#include "game/animation/AnimationInstance.h"
#include "platform/resource/JDataInputStream.h"
#include "tools/mkanim/AnimStream.h"

using Bytes = std::vector<uint8_t>;

// Appends big-endian fields.
class BE {
public:
    BE& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    BE& I16(int v) { return U8(static_cast<uint8_t>(v >> 8)).U8(static_cast<uint8_t>(v)); }
    BE& I32(int32_t v) { return I16(static_cast<int16_t>(v >> 16)).I16(static_cast<int16_t>(v)); }
    BE& F32(float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return I32(static_cast<int32_t>(u));
    }
    BE& Text(const std::string& s) {
        b.insert(b.end(), s.begin(), s.end());
        return U8(0);
    }
    Bytes b;
};

// The clips of a stream, freed with the object.
struct Clips {
    Vector<AnimationImpl*> v;
    ~Clips() { SAFE_DELETE_VECTOR(v); }
    AnimationImpl* operator[](int i) const { return v.elementAt(i); }
    int size() const { return v.size(); }
};

// Loads the bytes from a block of exactly their size, so that a read past them
// is a fault the sanitizer sees.
inline bool LoadStream(const Bytes& bytes, Vector<AnimationImpl*>& out) {
    std::vector<char> block(bytes.begin(), bytes.end());
    char* data = block.empty() ? nullptr : block.data();
    JDataInputStream in(data, static_cast<int>(block.size()), JDataInputStream::kCurrentVersion);
    return AnimationImpl::load(&in, out);
}

inline Bytes Written(const mkanim::AnimSet& set) {
    Bytes out;
    std::string error;
    EXPECT_TRUE(mkanim::WriteAnimStream(set, out, error)) << error;
    return out;
}

inline Bytes WrittenBinding(const std::vector<mkanim::BindingGroup>& groups) {
    Bytes out;
    std::string error;
    EXPECT_TRUE(mkanim::WriteBindingStream(groups, out, error)) << error;
    return out;
}

// A track of the kind on the channel with keys at the times (units), each key's
// components from `values` (3 for vectors, 4 for w x y z, 1 for scalars).
inline mkanim::Track TrackOf(uint8_t kind, int channel, int32_t duration, const std::vector<double>& times,
                             const std::vector<std::vector<float>>& values) {
    mkanim::Track t;
    t.kind = kind;
    t.channel = channel;
    t.duration = duration;
    for (size_t i = 0; i < times.size(); ++i) {
        mkanim::Key k = {times[i], {0, 0, 0, 0}};
        for (size_t c = 0; c < values[i].size() && c < 4; ++c) k.v[c] = values[i][c];
        t.keys.push_back(k);
    }
    return t;
}

inline mkanim::Clip ClipOf(const std::string& name, int32_t end, std::vector<mkanim::Track> tracks,
                           std::vector<mkanim::Event> events = {}) {
    mkanim::Clip c;
    c.name = name;
    c.end = end;
    c.tracks = std::move(tracks);
    c.events = std::move(events);
    return c;
}

// The clips loaded from the tool's stream of them.
inline void LoadClips(const std::vector<mkanim::Clip>& clips, Clips& out, int packing = 2) {
    mkanim::AnimSet set;
    set.packing = packing;
    set.clips = clips;
    ASSERT_TRUE(LoadStream(Written(set), out.v));
    ASSERT_EQ(out.size(), static_cast<int>(clips.size()));
}

// An animatable object of `channels` channels with its own weight sums and no
// nodes, for the instance tests.
class RecordingObject : public AnimatableObject {
public:
    explicit RecordingObject(int channels) : m_channels(channels) {
        m_channelWeights = new int32_t[channels]();
    }
    ~RecordingObject() override { delete[] m_channelWeights; }

    void setRotationChannelQauternionValue(int, Quaternion*) override {}
    void setPositionChannelVectorValue(int, int*) override {}
    void setScaleChannelVectorValue(int, int*) override {}
    void setCameraPropertyChannelValue(int, int, unsigned char) override {}
    void setTexturePropertyChannelValue(int, int, unsigned char) override {}
    int getChannelsCount() override { return m_channels; }
    void animate() override {}

private:
    int m_channels;
};

// The events an instance fires, as text: "S" started, "F" finished, else the name.
class EventLog : public AnimationListener {
public:
    void eventListener(const AnimationEvent& e, AnimationInstance*) override {
        if (e.index == AnimationEvent::kStarted)
            log += "S ";
        else if (e.index == AnimationEvent::kFinished)
            log += "F ";
        else
            log += std::string(e.name ? e.name : "?") + " ";
    }
    std::string Take() {
        std::string s = log;
        log.clear();
        return s;
    }
    std::string log;
};

inline int32_t Fx(double units) { return static_cast<int32_t>(units * 4096.0); }
