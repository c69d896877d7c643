/*
 * Turns the animations of a loaded glTF model into the clip and binding streams declared in
 * GltfAnim.h. ConvertAnimations works in three passes. It first samples each named animation into
 * a temporary list of channels and events, then numbers the channels across all clips together,
 * and last writes clips whose tracks refer to those numbers. The numbering has to wait for the
 * first pass because a channel used by any clip takes a place in the one shared binding. Problems
 * that spoil the model end the conversion through `error`, while parts that can be left out are
 * named in `warnings`.
 */
#include "tools/mkanim/GltfAnim.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "engine3d/host/UserIdHash.h"
#include "game/animation/AnimationFormat.h"

namespace mkanim {

namespace Format = AnimationFormat;

namespace {

// The longest clip name a kill's replay bytes restore.
const size_t kReplayNameBytes = 31;

// Returns false so that a caller can set the reason and leave in one statement.
bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// A member of the wrong type counts as missing, so callers have a single null case to handle.
const Json* ArrayMember(const Json& object, const char* key) {
    const Json* v = object.get(key);
    return v && v->isArray() ? v : nullptr;
}

// Accepts 3.0 but refuses 3.5, -1 and anything above the int range. The test is written as
// !(number >= 0) so that a NaN fails it too, and it comes before the cast because converting an
// out-of-range double to int is undefined. On false, `out` keeps its old value.
bool WholeNumber(const Json* v, int& out) {
    if (!v || !v->isNumber() || !(v->number >= 0) || v->number > 2147483647.0 || v->number != std::floor(v->number))
        return false;
    out = static_cast<int>(v->number);
    return true;
}

// A missing member, one that is not a string and an empty string all come back as "", and the
// callers treat the three alike.
std::string StringMember(const Json& object, const char* key) {
    const Json* v = object.get(key);
    return v && v->isString() ? v->text : std::string();
}

// Seconds to whole milliseconds; false for a time the stream cannot hold.
bool Milliseconds(double seconds, int32_t& ms) {
    // Rounding goes to the nearest millisecond, so 0.0167 s becomes 17. The range is checked on
    // the double, before the cast, since an infinite or huge time has no int32_t value.
    const double v = std::round(seconds * 1000.0);
    if (!std::isfinite(v) || v < 0 || v > Format::kMaxTime) return false;
    ms = static_cast<int32_t>(v);
    return true;
}

// One channel of one clip before it has a channel number. `node` indexes the document's nodes and,
// with `kind`, forms the key under which the number is found later.
struct Sampled {
    int node;
    uint8_t kind;
    std::vector<Key> keys;
};

// One channel of an animation as keys in milliseconds, the values in the
// stream's terms.
bool SampleChannel(const GltfModel& model, const Json& sampler, uint8_t kind, float scale, const std::string& where,
                   std::vector<Key>& keys, std::string& error, std::vector<std::string>& warnings) {
    int input = -1, output = -1;
    if (!WholeNumber(sampler.get("input"), input) || !WholeNumber(sampler.get("output"), output))
        return Fail(error, where + ": its sampler has no input or output");
    std::string interpolation = StringMember(sampler, "interpolation");
    // glTF makes interpolation optional, with LINEAR as the default.
    if (interpolation.empty()) interpolation = "LINEAR";
    if (interpolation != "LINEAR" && interpolation != "STEP" && interpolation != "CUBICSPLINE")
        return Fail(error, where + ": an unknown interpolation \"" + interpolation + "\"");
    std::vector<float> times, values;
    const int components = kind == Format::kOrientation ? 4 : 3;
    std::string why;
    if (!ReadFloats(model, input, 1, times, why) || !ReadFloats(model, output, components, values, why))
        return Fail(error, where + ": " + why);
    const bool cubic = interpolation == "CUBICSPLINE";
    const size_t n = times.size();
    // This equality is what keeps the indexing below inside `values`. A cubic-spline sampler
    // stores three elements per key, so 10 translation keys need 10 * 3 * 3 = 90 floats, against
    // 30 for the other modes.
    if (values.size() != n * components * (cubic ? 3 : 1))
        return Fail(error, where + ": " + std::to_string(n) + " key times but " +
                               std::to_string(values.size() / components) + " values");
    if (cubic) warnings.push_back(where + ": cubic-spline keys are played linearly between their values");
    for (size_t i = 0; i < n; ++i) {
        Key k = {0, {0, 0, 0, 0}};
        int32_t ms = 0;
        if (!Milliseconds(times[i], ms))
            return Fail(error, where + ": a key time outside 0 to " + std::to_string(Format::kMaxTime) + " ms");
        k.time = ms;
        // Each cubic-spline key is an in-tangent, a value and an out-tangent, and the middle one
        // is taken. For key 2 of a translation that is element 3 * 2 + 1 = 7, starting at float
        // 21.
        const float* v = &values[(cubic ? 3 * i + 1 : i) * components];
        if (kind == Format::kOrientation) {
            // glTF stores x, y, z, w; the stream w, x, y, z.
            const double len = std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2] +
                                         double(v[3]) * v[3]);
            // A quaternion of zero or non-finite length cannot be normalised, so it becomes the
            // identity: w is 1 and the other three stay at the zeros `k` began with.
            if (!(len > 0) || !std::isfinite(len)) {
                k.v[0] = 1.0f;
            } else {
                k.v[0] = static_cast<float>(v[3] / len);
                for (int c = 0; c < 3; ++c) k.v[c + 1] = static_cast<float>(v[c] / len);
            }
        } else {
            for (int c = 0; c < 3; ++c) {
                // The conversion scale applies to translations alone; a node's own scale is a
                // ratio and keeps its value. The limit is tested after the multiplication, so a
                // large option can push a valid model out of range.
                const float value = kind == Format::kTranslation ? v[c] * scale : v[c];
                if (!std::isfinite(value) || std::fabs(value) >= Format::kMaxTime)
                    return Fail(error, where + ": a value beyond the 20.12 range");
                k.v[c] = value;
            }
        }
        // A key that does not come after the one before is dropped.
        if (!keys.empty() && k.time <= keys.back().time) continue;
        // A step holds the value until one unit before the next key.
        if (interpolation == "STEP" && !keys.empty() && k.time - 1 > keys.back().time) {
            // Tracks are played linearly between keys, so a jump needs two keys next to each
            // other. Steps at 0 and 100 ms become keys at 0, 99 and 100, the one at 99 repeating
            // the first value. Keys already 1 ms apart need no such copy.
            Key hold = keys.back();
            hold.time = k.time - 1;
            keys.push_back(hold);
        }
        keys.push_back(k);
    }
    // Reached when the sampler has no key times. The caller then drops the channel, so it takes no
    // channel number.
    if (keys.empty()) warnings.push_back(where + ": no keys");
    return true;
}

// Events are optional: without an "extras" object holding an "events" array the clip simply has
// none. Once the list exists, a single malformed entry fails the whole conversion.
bool ReadEvents(const Json& animation, const std::string& where, std::vector<Event>& events, std::string& error) {
    const Json* extras = animation.get("extras");
    const Json* list = extras && extras->isObject() ? ArrayMember(*extras, "events") : nullptr;
    if (!list) return true;
    for (const Json& e : list->items) {
        const Json* time = e.isObject() ? e.get("time") : nullptr;
        const Json* name = e.isObject() ? e.get("name") : nullptr;
        int32_t ms = 0;
        if (!time || !time->isNumber() || !name || !name->isString() || !Milliseconds(time->number, ms))
            return Fail(error, where + ": an event needs a time (seconds, 0 or more) and a name");
        if (name->text.find('\0') != std::string::npos) return Fail(error, where + ": an event name holds a NUL");
        events.push_back({ms, name->text});
    }
    // Events are put in time order here because the document may list them in any order. The
    // stable sort keeps events of the same millisecond in the order they were written.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    return true;
}

}  // namespace

bool ConvertAnimations(const GltfModel& model, const ConvertOptions& options, Streams& out, std::string& error,
                       std::vector<std::string>& warnings) {
    // Every failure below returns before anything but `packing` is stored in `out`, so a failed
    // call leaves no half-built streams. `warnings` is appended to and not cleared.
    out = Streams();
    out.clips.packing = options.packing;
    const Json& doc = model.document;
    const Json* nodes = ArrayMember(doc, "nodes");
    const Json* animations = ArrayMember(doc, "animations");
    if (!animations || animations->items.empty()) return Fail(error, "the model has no animations");
    // What the first pass keeps of an animation until the channel numbers are known.
    struct ClipSource {
        std::string name;
        std::vector<Sampled> channels;
        std::vector<Event> events;
    };
    std::vector<ClipSource> sources;
    std::set<std::string> clipNames;
    for (size_t a = 0; a < animations->items.size(); ++a) {
        const Json& anim = animations->items[a];
        ClipSource clip;
        clip.name = anim.isObject() ? StringMember(anim, "name") : std::string();
        const std::string where = "animation " + std::to_string(a) + " \"" + clip.name + "\"";
        if (clip.name.empty()) {
            warnings.push_back("animation " + std::to_string(a) + " has no name: left out");
            continue;
        }
        if (clip.name.find('\0') != std::string::npos) return Fail(error, where + ": the name holds a NUL");
        if (!clipNames.insert(clip.name).second)
            warnings.push_back(where + ": a second clip of that name (the game finds the first)");
        // The length counts bytes, so a name with non-ASCII letters reaches the limit in fewer
        // characters.
        if (clip.name.size() > kReplayNameBytes)
            warnings.push_back(where + ": a name longer than 31 bytes, which a kill's replay cannot restore");
        const Json* samplers = ArrayMember(anim, "samplers");
        const Json* channels = ArrayMember(anim, "channels");
        if (!samplers || !channels) return Fail(error, where + ": no samplers or channels");
        // The node and property pairs already met in this animation. It gives a clip at most one
        // track per channel, the first one listed winning.
        std::set<std::pair<int, uint8_t>> seen;
        for (size_t c = 0; c < channels->items.size(); ++c) {
            const Json& channel = channels->items[c];
            const std::string here = where + " channel " + std::to_string(c);
            const Json* target = channel.isObject() ? channel.get("target") : nullptr;
            int samplerIndex = -1, node = -1;
            // WholeNumber has ruled out negatives by the time the index is cast to size_t, so the
            // comparison with the array's size is a complete bounds check.
            if (!target || !target->isObject() || !WholeNumber(channel.get("sampler"), samplerIndex) ||
                static_cast<size_t>(samplerIndex) >= samplers->items.size())
                return Fail(error, here + ": no target or sampler");
            const std::string path = StringMember(*target, "path");
            // glTF allows a target without a node, so this is a warning. An index that is present
            // but past the end of the nodes is an error below.
            if (!WholeNumber(target->get("node"), node)) {
                warnings.push_back(here + ": no target node (" + path + "): left out");
                continue;
            }
            if (!nodes || static_cast<size_t>(node) >= nodes->items.size())
                return Fail(error, here + ": node " + std::to_string(node) + " does not exist");
            uint8_t kind;
            if (path == "translation")
                kind = Format::kTranslation;
            else if (path == "rotation")
                kind = Format::kOrientation;
            else if (path == "scale")
                kind = Format::kScale;
            else {
                warnings.push_back(here + ": the path \"" + path + "\" is not animated by the game: left out");
                continue;
            }
            const std::string nodeName = StringMember(nodes->items[static_cast<size_t>(node)], "name");
            // Channels are bound by a hash of the node's name, so a nameless node has nothing to
            // be bound by.
            if (nodeName.empty()) {
                warnings.push_back(here + ": node " + std::to_string(node) + " has no name, so no user id: left out");
                continue;
            }
            if (!seen.insert({node, kind}).second) {
                warnings.push_back(here + ": a second " + path + " channel of node \"" + nodeName + "\": left out");
                continue;
            }
            Sampled s = {node, kind, {}};
            if (!SampleChannel(model, samplers->items[static_cast<size_t>(samplerIndex)], kind, options.scale,
                               here + " (" + nodeName + " " + path + ")", s.keys, error, warnings))
                return false;
            // Keeping empty channels out is what lets the last pass call keys.back() without a
            // check.
            if (!s.keys.empty()) clip.channels.push_back(std::move(s));
        }
        if (!ReadEvents(anim, where, clip.events, error)) return false;
        // A clip is kept even if all its channels were left out; it still carries its name and
        // events.
        sources.push_back(std::move(clip));
    }
    if (sources.empty()) return Fail(error, "the model has no named animations");

    // The channels: every animated node and property of any clip, translations
    // first, then orientations, then scales, each in node order.
    std::map<std::pair<uint8_t, int>, int> channelOf;
    // The map both removes duplicates between clips and sorts by kind, then node. The zeros are
    // placeholders until the loop below assigns the numbers.
    for (const ClipSource& clip : sources)
        for (const Sampled& s : clip.channels) channelOf[{s.kind, s.node}] = 0;
    if (channelOf.size() > 32767) return Fail(error, "more than 32767 animated channels");
    int next = 0;
    // Numbers run on across the groups. If one clip moves node 5 and rotates node 2 while another
    // moves node 3, then node 3's translation is 0, node 5's translation is 1 and node 2's
    // orientation is 2. The loop depends on the three kinds being consecutive values.
    for (uint8_t kind = Format::kTranslation; kind <= Format::kScale; ++kind) {
        BindingGroup group;
        group.kind = kind;
        for (auto& entry : channelOf) {
            if (entry.first.first != kind) continue;
            entry.second = next++;
            // `nodes` cannot be null here: an entry exists only if its node index passed the
            // bounds check in the first pass.
            const std::string name = StringMember(nodes->items[static_cast<size_t>(entry.first.second)], "name");
            group.userIds.push_back(velmorUserIdHash(name.c_str()));
            out.channelNodes.push_back(name);
        }
        // A kind that no clip animates gets no group and uses up no numbers.
        if (!group.userIds.empty()) out.binding.push_back(std::move(group));
    }

    for (const ClipSource& source : sources) {
        Clip clip;
        clip.name = source.name;
        // The end is the latest key of any channel, and keys ascend, so the last key of each is
        // enough. Starting from 1 gives a clip with no keys, or with keys at 0 alone, a length of
        // 1 ms instead of zero.
        int32_t end = 1;
        for (const Sampled& s : source.channels) end = std::max<int32_t>(end, static_cast<int32_t>(s.keys.back().time));
        clip.start = 0;
        clip.end = end;
        clip.events = source.events;
        for (const Event& e : clip.events)
            if (e.time > end)
                warnings.push_back("clip \"" + clip.name + "\": event \"" + e.name + "\" at " +
                                   std::to_string(e.time) + " ms lies past the clip's end (" + std::to_string(end) +
                                   " ms) and never fires");
        for (const Sampled& s : source.channels) {
            Track t;
            t.channel = channelOf[{s.kind, s.node}];
            t.kind = s.kind;
            // Each track gets the clip's full length, even when its own keys stop earlier.
            t.duration = end;
            t.keys = s.keys;
            clip.tracks.push_back(std::move(t));
        }
        // The source channels follow the document's order, so the tracks are sorted to follow the
        // binding's order.
        std::stable_sort(clip.tracks.begin(), clip.tracks.end(),
                         [](const Track& a, const Track& b) { return a.channel < b.channel; });
        out.clips.clips.push_back(std::move(clip));
    }
    return true;
}

}  // namespace mkanim
