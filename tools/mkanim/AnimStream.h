// The two streams of the game's keyframe animation as data, their writers and
// their listers. The writers store what they are given in the stream's own
// terms (16-bit key-time steps, packed values); the listers read a stream with
// the game reader's rules and say where and why a damaged one stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mkanim {

struct Key {
    double time;  // in time units from the clip's start of 0
    // Translation and scale x, y, z; orientation w, x, y, z (the stream's order);
    // a scalar kind v[0].
    float v[4];
};

struct Track {
    int channel = 0;  // the channel index of the binding stream
    uint8_t kind = 0;
    int32_t duration = 0;  // time units
    bool looped = false;
    std::vector<Key> keys;  // ascending times
};

struct Event {
    int32_t time = 0;  // time units
    std::string name;
};

struct Clip {
    std::string name;
    int32_t start = 0;  // time units
    int32_t end = 0;
    std::vector<Event> events;  // ascending times
    std::vector<Track> tracks;
};

struct AnimSet {
    int packing = 2;  // 1 signed bytes, otherwise 16-bit values
    int32_t header = 0;  // the leading word, which the game skips
    std::vector<Clip> clips;
};

struct BindingGroup {
    uint8_t kind = 0;
    std::vector<int32_t> userIds;  // one per channel, in channel order
};

// Writes the animation stream. Keys whose stored time would not come after the
// key before (two keys within one key-time step) are left out, each with a line in
// `warnings`. False, with the reason, for a set the stream cannot hold (more clips,
// events, tracks or keys than its counts take, times past its range, a name with
// a NUL byte).
bool WriteAnimStream(const AnimSet& set, std::vector<uint8_t>& out, std::string& error,
                     std::vector<std::string>* warnings = nullptr);

// Writes the channel-binding stream: the channel count, then each group.
bool WriteBindingStream(const std::vector<BindingGroup>& groups, std::vector<uint8_t>& out, std::string& error);

// Lists a stream into `out`: clips, events, tracks, kinds and keys, or groups and
// user ids. For a damaged stream the listing ends with "damaged at byte N: WHY"
// and the answer is false.
bool ListAnimStream(const uint8_t* data, size_t size, std::string& out);
bool ListBindingStream(const uint8_t* data, size_t size, std::string& out);

// The name of a channel kind ("translation", "orientation", ...; "unknown" past 11).
const char* KindName(uint8_t kind);

}  // namespace mkanim
