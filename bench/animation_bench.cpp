// One frame of the game's animation layer for 8 animals, each cross-fading two
// clips over its skeleton (an orientation per bone and a few translations):
// advancing the instances, sampling every track and blending the channels,
// against a plain loop doing the same arithmetic (the same keys, binary search,
// 20.12 interpolation, quaternion blend and running weighted mean) over flat
// arrays. The blended values go to a record of every channel on both sides (the
// engine nodes are left out: writing them is the engine's work, not this
// layer's). Small input: 28 channels and 31 keys a track (a 1 s clip at 30 keys a
// second); large input: 100 channels and 301 keys. Before timing, both sides are
// checked to give the same values. Every benchmark is repeated; the report ends
// with the ratios of the minimum and of the median times.
#include "game/animation/AnimatableObject.h"
#include "game/animation/Animation.h"
#include "game/animation/AnimationFormat.h"
#include "game/animation/AnimationInstance.h"
#include "game/animation/AnimationMath.h"
#include "platform/core/np_memory.h"
#include "platform/resource/JDataInputStream.h"

#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

namespace Format = AnimationFormat;

constexpr int kAnimals = 8;
constexpr int kClipsPerAnimal = 2;
constexpr float kFrameMs = 33.0f;

// Translation channels come first and orientation channels follow, so channel i holds an
// orientation exactly when i >= translations. MakeClip, Binding and Agree all rely on that order.
struct Size {
    int translations;
    int orientations;
    int keys;
    int32_t length;  // ms
};
// n keys span n - 1 intervals: 31 keys over 1000 ms and 301 over 10000 ms both lie about 33.3 ms
// apart, just over one 33 ms frame step.
const Size kSizes[2] = {{4, 24, 31, 1000}, {10, 90, 301, 10000}};

// Records what the blend writes instead of handing it to engine nodes.
class RecordedObject : public AnimatableVelmorObject {
public:
    RecordedObject(JDataInputStream* binding, int channels)
        : AnimatableVelmorObject(Group(), binding), values(static_cast<size_t>(channels) * 4, 0) {}
    void setRotationChannelQauternionValue(int ch, Quaternion* q) override {
        // Four slots a channel, w first. FrameByHand writes its slots through a Quaternion
        // reference, so this order has to match that type's layout in memory for Agree to compare
        // like with like.
        int32_t* v = &values[static_cast<size_t>(ch) * 4];
        v[0] = q->w;
        v[1] = q->x;
        v[2] = q->y;
        v[3] = q->z;
    }
    // 12 bytes are the three components; the channel's fourth slot keeps its initial 0.
    void setPositionChannelVectorValue(int ch, int* xyz) override { std::memcpy(&values[size_t(ch) * 4], xyz, 12); }
    void setScaleChannelVectorValue(int, int*) override {}
    void setCameraPropertyChannelValue(int, int, unsigned char) override {}
    void setTexturePropertyChannelValue(int, int, unsigned char) override {}
    std::vector<int32_t> values;
};

// The plain loop's view of one track: the very arrays the clip owns.
struct FlatTrack {
    int channel;
    bool orientation;
    int keys;
    const int32_t* times;
    // Borrowed pointers, valid only while the clip in Animal::clips lives. For an orientation
    // v[0..2] are x, y, z and v[3] is w; for a translation only v[0..2] are read.
    const int32_t* v[4];
};

struct FlatClip {
    std::vector<FlatTrack> tracks;
    int32_t length;
};

struct Animal {
    std::unique_ptr<RecordedObject> object;
    std::vector<std::unique_ptr<AnimationImpl>> clips;
    // Owning raw pointers: main stops and deletes them before it drops the object and the clips.
    std::vector<AnimationInstance*> instances;
    // The plain loop's copy of the state.
    FlatClip flat[kClipsPerAnimal];
    // 20.12 milliseconds, kept in [0, length) by FrameByHand.
    int32_t time[kClipsPerAnimal];
    int32_t weight[kClipsPerAnimal];
    // sums is each channel's total weight, fixed in Build because the weights never change;
    // accumulated is the share blended so far in the current frame, and means something only where
    // touched is set.
    std::vector<int32_t> sums, accumulated, values;
    std::vector<uint8_t> touched;
};

struct Herd {
    Size size;
    Animal animals[kAnimals];
};

Herd g_herds[2];

uint32_t g_seed = 12345;
int32_t RandomIn(int32_t lo, int32_t hi) {
    // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same keys on every run.
    g_seed = g_seed * 1664525u + 1013904223u;
    // Both ends are included: for -40..40 the modulus is 81, giving 0..80 before lo is added. The
    // shift drops the low bits, which repeat soonest in a generator of this kind.
    return lo + static_cast<int32_t>((g_seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
}

int32_t* Array(int n) { return static_cast<int32_t*>(np_malloc(n * 4)); }

// Builds one clip and points flat at the same key arrays, so both sides read identical memory.
// Needs at least two keys, since the key times divide by keys - 1.
std::unique_ptr<AnimationImpl> MakeClip(const Size& s, int variant, FlatClip& flat) {
    const int tracks = s.translations + s.orientations;
    auto** list = static_cast<AnimationImpl::AnimationTrack**>(np_malloc(tracks * static_cast<int>(sizeof(void*))));
    flat.tracks.clear();
    flat.length = s.length * 4096;
    for (int i = 0; i < tracks; ++i) {
        auto* t = new AnimationImpl::AnimationTrack();
        const bool orientation = i >= s.translations;
        t->kind = orientation ? Format::kOrientation : Format::kTranslation;
        t->targetChannel = i;
        t->keyCount = s.keys;
        t->duration = s.length * 4096;
        t->times = Array(s.keys);
        for (int a = 0; a < (orientation ? 4 : 3); ++a) t->values[a] = Array(s.keys);
        for (int k = 0; k < s.keys; ++k) {
            // The product needs 64 bits: 10000 * 4096 * 300 is about 12.3 billion. Key 1 of the
            // small clip falls at 4096000 / 30 = 136533, and the last key exactly at the clip's
            // length.
            t->times[k] = static_cast<int32_t>(static_cast<int64_t>(s.length) * 4096 * k / (s.keys - 1));
            if (orientation) {
                // A small turn about a bone-dependent axis; w first in the fourth array.
                const float angle = 0.02f * static_cast<float>(RandomIn(-40, 40) + variant * 7);
                const float c = std::cos(angle), sn = std::sin(angle);
                t->values[3][k] = static_cast<int32_t>(c * 4096);
                t->values[0][k] = static_cast<int32_t>(sn * 0.6f * 4096);
                // The axis (0.6, +-0.8, 0) has length 1, so the quaternion is a unit one up to
                // rounding. The sign of y alternates from key to key; with the larger angles of
                // high variants, neighbouring keys can then have a negative dot product, which
                // takes the sign flip in FrameByHand.
                t->values[1][k] = static_cast<int32_t>(sn * 0.8f * 4096 * ((i + k) % 2 ? 1 : -1));
                t->values[2][k] = 0;
            } else {
                // +-8192 is +-2.0 in 20.12; the variant's offset keeps the two clips of a
                // cross-fade from sharing a range.
                for (int a = 0; a < 3; ++a) t->values[a][k] = RandomIn(-8192, 8192) + variant * 100;
            }
        }
        list[i] = t;
        flat.tracks.push_back({i, orientation, s.keys, t->times, {t->values[0], t->values[1], t->values[2], t->values[3]}});
    }
    // Variants run from 0 to 15, so the longest name, "clip15", fits in 8 bytes with its
    // terminator.
    char* name = static_cast<char*>(np_malloc(8));
    std::snprintf(name, 8, "clip%d", variant);
    return std::unique_ptr<AnimationImpl>(new AnimationImpl(list, name, 0, s.length * 4096, tracks));
}

// Serialises the channel list the object is constructed from: the total count, then for each kind
// a count, a kind byte and one 32-bit id per channel. Numbers go high byte first, so id 100
// becomes 0, 0, 0, 100.
std::vector<char> Binding(const Size& s) {
    std::vector<char> b;
    auto i16 = [&](int v) {
        b.push_back(static_cast<char>(v >> 8));
        b.push_back(static_cast<char>(v));
    };
    auto i32 = [&](int32_t v) {
        i16(v >> 16);
        i16(v & 0xFFFF);
    };
    i16(s.translations + s.orientations);
    i16(s.translations);
    b.push_back(static_cast<char>(Format::kTranslation));
    for (int i = 0; i < s.translations; ++i) i32(100 + i);
    i16(s.orientations);
    b.push_back(static_cast<char>(Format::kOrientation));
    for (int i = 0; i < s.orientations; ++i) i32(200 + i);
    return b;
}

// Call once per herd: clips and instances are appended, not replaced.
void Build(Herd& h, const Size& s) {
    h.size = s;
    const int channels = s.translations + s.orientations;
    for (int a = 0; a < kAnimals; ++a) {
        Animal& animal = h.animals[a];
        std::vector<char> binding = Binding(s);
        JDataInputStream in(binding.data(), static_cast<int>(binding.size()), JDataInputStream::kCurrentVersion);
        animal.object = std::make_unique<RecordedObject>(&in, channels);
        for (int c = 0; c < kClipsPerAnimal; ++c) {
            animal.clips.push_back(MakeClip(s, a * kClipsPerAnimal + c, animal.flat[c]));
            // A cross-fade under way: 0.7 and 0.3, each at its own time.
            const float weight = c == 0 ? 0.7f : 0.3f;
            AnimationInstance* i = animal.object->play(animal.clips.back().get(), weight, true);
            const float phase = std::fmod(0.1f * static_cast<float>(a) + 0.37f * static_cast<float>(c), 1.0f);
            // Animal 7's second clip has 0.7 + 0.37 = 1.07, which wraps to 0.07 and starts at 70
            // ms of the small clip. Staggered phases make the searches end at different keys.
            i->setTime(static_cast<float>(s.length) * phase);
            animal.instances.push_back(i);
            // Read back from the instance, not converted again, so that both sides start from the
            // same rounded integers.
            animal.time[c] = i->getTime();
            animal.weight[c] = i->getWeight();
        }
        // Summed from the actual weights, as 0.7 and 0.3 rounded to 20.12 need not add up to
        // exactly 4096.
        animal.sums.assign(static_cast<size_t>(channels), 0);
        for (int c = 0; c < kClipsPerAnimal; ++c)
            for (const FlatTrack& t : animal.flat[c].tracks) animal.sums[size_t(t.channel)] += animal.weight[c];
        animal.accumulated.assign(static_cast<size_t>(channels), 0);
        animal.values.assign(static_cast<size_t>(channels) * 4, 0);
        animal.touched.assign(static_cast<size_t>(channels), 0);
    }
}

void FrameThroughLayer(Herd& h) {
    for (Animal& animal : h.animals) {
        animal.object->advanceTime(kFrameMs);
        animal.object->animate();
    }
}

// The key at or before t and the 20.12 fraction to the next (-1: the key alone).
inline void Locate(const FlatTrack& t, int32_t time, int& key, int32_t& fraction) {
    const int last = t.keys - 1;
    fraction = -1;
    // Outside the keys the nearest one is held. These two exits also cover a track of a single key
    // and guarantee that key + 1 exists whenever a fraction is returned.
    if (time < t.times[0]) {
        key = 0;
        return;
    }
    if (time >= t.times[last]) {
        key = last;
        return;
    }
    // Keeps times[lo] <= time < times[hi] and stops when the two are neighbours; the times must
    // ascend.
    int lo = 0, hi = last;
    while (lo < hi - 1) {
        const int mid = (lo + hi) >> 1;
        if (time < t.times[mid])
            hi = mid;
        else
            lo = mid;
    }
    // In the small clip, time 200000 lies between keys 1 (136533) and 2 (273066): the fraction is
    // 63467 / 136533, or 1904 in 20.12. An exact hit leaves -1, and the callers skip
    // interpolation.
    key = lo;
    if (time != t.times[lo]) fraction = AnimDiv(time - t.times[lo], t.times[lo + 1] - t.times[lo]);
}

void FrameByHand(Herd& h) {
    // 33 * 4096 = 135168, exact in a float.
    const int32_t dt = static_cast<int32_t>(kFrameMs * 4096.0f);
    for (Animal& animal : h.animals) {
        for (int c = 0; c < kClipsPerAnimal; ++c) {
            // Speed 1.0: the step is dt; past the end the clip starts again.
            animal.time[c] += dt;
            // One subtraction is enough, as a step is far shorter than either clip: 4050000 +
            // 135168 passes 4096000 and becomes 89168. Landing exactly on the length gives 0.
            if (animal.time[c] >= animal.flat[c].length) animal.time[c] -= animal.flat[c].length;
        }
        // This alone starts a new frame: old sums and values stay in place until a channel's first
        // track overwrites them.
        std::fill(animal.touched.begin(), animal.touched.end(), 0);
        for (int c = 0; c < kClipsPerAnimal; ++c) {
            const int32_t w = animal.weight[c];
            const int32_t t = animal.time[c];
            for (const FlatTrack& track : animal.flat[c].tracks) {
                const size_t ch = static_cast<size_t>(track.channel);
                // The clip's part of the channel's whole weight. The divisor is not zero, because
                // both clips have a track for every channel.
                const int32_t share = AnimDiv(w, animal.sums[ch]);
                int key;
                int32_t f;
                Locate(track, t, key, f);
                int32_t* slot = &animal.values[ch * 4];
                if (track.orientation) {
                    Quaternion q;
                    Quaternion::set(q, track.v[3][key], track.v[0][key], track.v[1][key], track.v[2][key]);
                    if (f >= 0) {
                        Quaternion next;
                        Quaternion::set(next, track.v[3][key + 1], track.v[0][key + 1], track.v[1][key + 1],
                                        track.v[2][key + 1]);
                        // q and -q are the same turn, so a negative dot product means the pair as
                        // stored would be blended the long way round. The test has to come before
                        // interpolating.
                        if (Quaternion::dot(q, next) < 0) Quaternion::inverse(next);
                        Quaternion::interpolate(q, next, f);
                    }
                    Quaternion& blended = *reinterpret_cast<Quaternion*>(slot);
                    if (!animal.touched[ch]) {
                        blended = q;
                        animal.accumulated[ch] = share;
                        animal.touched[ch] = 1;
                    } else {
                        // Each further clip is mixed in by its share of the total so far, so the
                        // result depends on clip order through rounding; the clips must be taken
                        // in the order in which Build played them.
                        const int32_t total = animal.accumulated[ch] + share;
                        if (Quaternion::dot(blended, q) < 0) Quaternion::inverse(q);
                        Quaternion::interpolate(blended, q, AnimDiv(share, total));
                        animal.accumulated[ch] = total;
                    }
                    continue;
                }
                // With keys 1000 and 3000 and f = 1024 (0.25), a component becomes 1000 + 500 =
                // 1500.
                int32_t v[3];
                for (int a = 0; a < 3; ++a)
                    v[a] = f < 0 ? track.v[a][key]
                                 : track.v[a][key] + AnimMul(f, track.v[a][key + 1] - track.v[a][key]);
                if (!animal.touched[ch]) {
                    std::memcpy(slot, v, 12);
                    animal.accumulated[ch] = share;
                    animal.touched[ch] = 1;
                } else {
                    const int32_t total = animal.accumulated[ch] + share;
                    // 1000 at share 0.7 followed by 2000 at share 0.3 gives u of about 0.3 and a
                    // mean near 1300.
                    const int32_t u = AnimDiv(share, total);
                    for (int a = 0; a < 3; ++a) slot[a] += AnimMul(u, v[a] - slot[a]);
                    animal.accumulated[ch] = total;
                }
            }
        }
    }
}

// Demands exact integer equality. 40 frames of 33 ms make 1320 ms, so every small clip wraps at
// least once, as does the large clip that starts at 9700 ms. Times are compared before values, so
// a clock mismatch is reported as such.
bool Agree(Herd& h) {
    for (int frame = 0; frame < 40; ++frame) {
        FrameThroughLayer(h);
        FrameByHand(h);
        for (int a = 0; a < kAnimals; ++a) {
            const Animal& animal = h.animals[a];
            for (int c = 0; c < kClipsPerAnimal; ++c)
                if (animal.instances[size_t(c)]->getTime() != animal.time[c]) {
                    std::fprintf(stderr, "frame %d, animal %d, clip %d: time %d against %d\n", frame, a, c,
                                 animal.instances[size_t(c)]->getTime(), animal.time[c]);
                    return false;
                }
            for (size_t i = 0; i < animal.values.size(); ++i) {
                const bool orientation = static_cast<int>(i / 4) >= h.size.translations;
                // A translation has no fourth component, so its last slot is not compared.
                if (!orientation && i % 4 == 3) continue;
                if (animal.object->values[i] != animal.values[i]) {
                    std::fprintf(stderr, "frame %d, animal %d, channel %zu: %d against %d\n", frame, a, i / 4,
                                 animal.object->values[i], animal.values[i]);
                    return false;
                }
            }
        }
    }
    return true;
}

// Advances only the instances' clocks, while BM_Plain advances only Animal::time. The two drift
// apart once timing starts, so Agree must run before it.
void BM_Layer(benchmark::State& state) {
    Herd& h = g_herds[state.range(0)];
    for (auto _ : state) {
        FrameThroughLayer(h);
        benchmark::DoNotOptimize(h.animals[0].object->values.data());
    }
    // An item is one animal animated for one frame.
    state.SetItemsProcessed(state.iterations() * kAnimals);
}

void BM_Plain(benchmark::State& state) {
    Herd& h = g_herds[state.range(0)];
    for (auto _ : state) {
        FrameByHand(h);
        benchmark::DoNotOptimize(h.animals[0].values.data());
    }
    state.SetItemsProcessed(state.iterations() * kAnimals);
}

// The argument indexes g_herds and becomes part of the reported name, as in "BM_Layer/0"; main
// looks the times up by these names.
BENCHMARK(BM_Layer)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plain)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Layer)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Plain)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    // Must precede Initialize, which parses the flags.
    DefaultRepetitions(argc, argv, args, "--benchmark_repetitions=9");
    benchmark::Initialize(&argc, argv);
    for (int i = 0; i < 2; ++i) {
        // The benchmarks read g_herds, so both herds have to be built before any of them runs.
        Build(g_herds[i], kSizes[i]);
        if (!Agree(g_herds[i])) {
            std::fprintf(stderr, "animation_bench: the layer and the plain loop disagree (input %d)\n", i);
            return 1;
        }
    }
    std::printf("animals: %d, each cross-fading %d clips; small: %d channels, %d keys a track; large: %d channels, "
                "%d keys a track\n",
                kAnimals, kClipsPerAnimal, kSizes[0].translations + kSizes[0].orientations, kSizes[0].keys,
                kSizes[1].translations + kSizes[1].orientations, kSizes[1].keys);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("animation layer/plain loop, 8 animals, small", "BM_Layer/0", "BM_Plain/0", 1.5);
    reporter.PrintRatio("animation layer/plain loop, 8 animals, large", "BM_Layer/1", "BM_Plain/1", 1.5);
    benchmark::Shutdown();
    // Instances go first, while the object that plays them and the clips they play still exist;
    // then the object, then the clips. After that the FlatTrack pointers dangle, so no frame may
    // run any more.
    for (Herd& h : g_herds)
        for (Animal& animal : h.animals) {
            for (AnimationInstance* i : animal.instances) {
                i->stop();
                delete i;
            }
            animal.instances.clear();
            animal.object.reset();
            animal.clips.clear();
        }
    return 0;
}
