/*
 * Turns the metadata Assimp keeps for a node into checked settings, and decodes base64 data: URIs.
 * The small helpers look an entry up by key, test its stored type and convert it. The two readers
 * chain them and build an error message at the first value that doesn't fit. Both readers first
 * reset their results to the defaults, so an absent key means the default and a missing metadata
 * object is no error. After a failure the results may be partly filled, so a caller has to look at
 * the returned flag before using them.
 */
#include "tools/mkm3g/Extras.h"

#include <assimp/scene.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine3d/host/UserIdHash.h"

namespace mkm3g {

namespace {

bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

// A null `md` gives null, which lets callers pass a node without metadata straight in. With a
// repeated key the first entry wins.
const aiMetadataEntry* Entry(const aiMetadata* md, const char* key) {
    if (!md) return nullptr;
    for (unsigned i = 0; i < md->mNumProperties; ++i)
        if (md->mKeys && md->mValues && std::strcmp(md->mKeys[i].C_Str(), key) == 0) return &md->mValues[i];
    return nullptr;
}

// Takes the null that Entry returns for an absent key, so the two calls can be chained. A null
// result means absent, empty or of another type, and the caller has to tell these apart when the
// difference matters.
const aiMetadata* Object(const aiMetadataEntry* e) {
    return e && e->mType == AI_AIMETADATA && e->mData ? static_cast<const aiMetadata*>(e->mData) : nullptr;
}

// A number of the metadata: its value, and its exact text when it is a whole
// number Assimp kept as an integer.
bool Number(const aiMetadataEntry& e, double& value, std::string* integerText = nullptr) {
    if (!e.mData) return false;
    char text[32];
    switch (e.mType) {
        case AI_INT32: {
            const int32_t v = *static_cast<const int32_t*>(e.mData);
            value = v;
            std::snprintf(text, sizeof text, "%" PRId32, v);
            break;
        }
        case AI_UINT64: {
            const uint64_t v = *static_cast<const uint64_t*>(e.mData);
            value = static_cast<double>(v);
            std::snprintf(text, sizeof text, "%" PRIu64, v);
            break;
        }
        // Returns before the text is copied, so `integerText` keeps what the caller put there.
        // ReadNodeExtras relies on this: a text still empty means the value was floating point and
        // needs NumberText. Infinities and NaN are refused.
        case AI_FLOAT: value = *static_cast<const float*>(e.mData); return std::isfinite(value);
        case AI_DOUBLE: value = *static_cast<const double*>(e.mData); return std::isfinite(value);
        default: return false;
    }
    // The text matters for large integers: 9007199254740993 has no exact double, but its digits
    // are kept here.
    if (integerText) *integerText = text;
    return true;
}

bool WholeInt32(const aiMetadataEntry& e, int64_t low, int32_t& out) {
    double v = 0;
    // The range is tested on the double before the cast, because converting an out-of-range double
    // to an integer is undefined. 3.0 passes as 3, while 3.5 and 2147483648 are refused.
    if (!Number(e, v) || v != std::floor(v) || v < static_cast<double>(low) || v > 2147483647.0) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool Flag(const aiMetadataEntry& e, bool& out) {
    if (e.mType == AI_BOOL && e.mData) {
        out = *static_cast<const bool*>(e.mData);
        return true;
    }
    // Numbers count as flags too: 0 is false and any other finite number is true.
    double v = 0;
    if (!Number(e, v)) return false;
    out = v != 0;
    return true;
}

// A glTF array arrives as metadata whose entries all carry the array's name.
bool Floats(const aiMetadataEntry* e, float* out, unsigned low, unsigned high, unsigned& count) {
    const aiMetadata* list = Object(e);
    // `high` must not exceed the room in `out`, since this test is what bounds the writes below.
    // Entries are then read by position, as a lookup by key would find just the first. `count` is
    // set on success only.
    if (!list || list->mNumProperties < low || list->mNumProperties > high) return false;
    for (unsigned i = 0; i < list->mNumProperties; ++i) {
        double v = 0;
        if (!Number(list->mValues[i], v)) return false;
        out[i] = static_cast<float>(v);
    }
    count = list->mNumProperties;
    return true;
}

bool Text(const aiMetadataEntry* e, std::string& out) {
    if (!e || e->mType != AI_AISTRING || !e->mData) return false;
    const aiString* s = static_cast<const aiString*>(e->mData);
    // Copied by length and not up to a terminating zero.
    out.assign(s->data, s->length);
    return true;
}

bool ImageMode(const aiMetadataEntry* e, uint8_t& mode) {
    std::string word;
    // An absent entry is fine and leaves `mode` at the caller's default. An entry that isn't text,
    // or holds another word, is an error.
    if (!e) return true;
    if (!Text(e, word)) return false;
    if (word == "border") mode = 32;
    else if (word == "repeat") mode = 33;
    else return false;
    return true;
}

// A sign, a point or a space makes this false, so a parameter called "-5" is treated as a name and
// hashed.
bool IsDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string NumberText(double value) {
    char text[40];
    // Below 2^53 every whole number has an exact double, so "%.0f" prints it without loss.
    // Negative zero compares equal to 0 and is replaced, which avoids the text "-0".
    if (value == std::floor(value) && std::fabs(value) < 9007199254740992.0) {
        std::snprintf(text, sizeof text, "%.0f", value == 0 ? 0.0 : value);
        return text;
    }
    // Tries one more digit each time until the text reads back as the same double: 0.25 gives
    // "0.2" first, which differs, then "0.25". Seventeen digits are enough for any finite double,
    // so the loop needs no fallback.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
}

bool ReadNodeExtras(const aiMetadata* md, const std::string& node, NodeExtras& out, std::string& error) {
    out = NodeExtras();
    if (const aiMetadataEntry* id = Entry(md, "m3g_user_id")) {
        if (!WholeInt32(*id, INT32_MIN, out.userId))
            return Fail(error, "node " + node + ": m3g_user_id must be a whole number that fits 32 bits");
        out.hasUserId = true;
    }
    if (const aiMetadataEntry* matrix = Entry(md, "m3g_matrix")) {
        if (!Flag(*matrix, out.matrix)) return Fail(error, "node " + node + ": m3g_matrix must be true or false");
    }
    const aiMetadataEntry* params = Entry(md, "m3g_user_params");
    if (!params) return true;
    const aiMetadata* list = Object(params);
    if (!list) return Fail(error, "node " + node + ": m3g_user_params must be an object of names and values");
    for (unsigned i = 0; i < list->mNumProperties; ++i) {
        const std::string name = list->mKeys[i].C_Str();
        const std::string where = "node " + node + ": user parameter \"" + name + "\"";
        UserParameter p{0, std::string()};
        if (name.empty()) return Fail(error, "node " + node + ": a user parameter without a name");
        if (IsDigits(name)) {
            // A number names the id itself.
            if (name.size() > 10 || std::strtoull(name.c_str(), nullptr, 10) > 2147483647ull)
                return Fail(error, where + ": an id beyond 2147483647");
            p.id = static_cast<int32_t>(std::strtoull(name.c_str(), nullptr, 10));
        } else {
            p.id = velmorUserIdHash(name.c_str());
        }
        const aiMetadataEntry& value = list->mValues[i];
        double number = 0;
        std::string integer;
        bool flag = false;
        // Nothing is left to do in this branch because Text has already stored the string in
        // `p.value`.
        if (Text(&value, p.value)) {
        } else if (value.mType == AI_BOOL && Flag(value, flag)) {
            p.value = flag ? "1" : "0";
        } else if (Number(value, number, &integer)) {
            p.value = integer.empty() ? NumberText(number) : integer;
        } else {
            return Fail(error, where + " must be a number or a string");
        }
        // Ids must be unique within a node. The check is on the id and not the name, so it catches
        // "7" beside "07" as well as two names with the same hash, or a name whose hash equals a
        // number given directly.
        for (const UserParameter& q : out.parameters)
            if (q.id == p.id) return Fail(error, where + " has the id of another parameter (" + std::to_string(p.id) + ")");
        out.parameters.push_back(p);
    }
    return true;
}

bool ReadWorldExtras(const aiMetadata* md, BackgroundExtras& background, FogExtras& fog, std::string& error) {
    background = BackgroundExtras();
    fog = FogExtras();
    if (const aiMetadataEntry* e = Entry(md, "m3g_background")) {
        const aiMetadata* b = Object(e);
        if (!b) return Fail(error, "m3g_background must be an object");
        background.present = true;
        unsigned n = 0;
        if (const aiMetadataEntry* c = Entry(b, "color")) {
            if (!Floats(c, background.color, 3, 4, n)) return Fail(error, "m3g_background: color takes 3 or 4 numbers");
            if (n == 3) background.color[3] = 1;
        }
        if (const aiMetadataEntry* image = Entry(b, "image")) {
            if (!Text(image, background.image)) return Fail(error, "m3g_background: image must be a URI");
        }
        if (!ImageMode(Entry(b, "mode_x"), background.modeX) || !ImageMode(Entry(b, "mode_y"), background.modeY))
            return Fail(error, "m3g_background: mode_x and mode_y are \"border\" or \"repeat\"");
        if (const aiMetadataEntry* crop = Entry(b, "crop")) {
            float c[4];
            if (!Floats(crop, c, 4, 4, n)) return Fail(error, "m3g_background: crop takes x, y, width and height");
            // Positions 0 and 1 are x and y and may be negative; 2 and 3 are width and height and
            // may not. The limit of 1.0e9 keeps the cast to 32 bits in range.
            for (int k = 0; k < 4; ++k) {
                if (c[k] != std::floor(c[k]) || std::fabs(c[k]) > 1.0e9f || (k >= 2 && c[k] < 0))
                    return Fail(error, "m3g_background: crop takes whole numbers, width and height not negative");
                background.crop[k] = static_cast<int32_t>(c[k]);
            }
            background.hasCrop = true;
        }
        if (const aiMetadataEntry* d = Entry(b, "depth_clear")) {
            if (!Flag(*d, background.depthClear)) return Fail(error, "m3g_background: depth_clear must be true or false");
        }
        if (const aiMetadataEntry* d = Entry(b, "color_clear")) {
            if (!Flag(*d, background.colorClear)) return Fail(error, "m3g_background: color_clear must be true or false");
        }
    }
    if (const aiMetadataEntry* e = Entry(md, "m3g_fog")) {
        const aiMetadata* f = Object(e);
        if (!f) return Fail(error, "m3g_fog must be an object");
        fog.present = true;
        unsigned n = 0;
        if (const aiMetadataEntry* c = Entry(f, "color")) {
            if (!Floats(c, fog.color, 3, 3, n)) return Fail(error, "m3g_fog: color takes 3 numbers");
        }
        // Fog without a mode counts as linear, and so must give near and far.
        std::string mode = "linear";
        if (const aiMetadataEntry* m = Entry(f, "mode")) {
            if (!Text(m, mode) || (mode != "linear" && mode != "exponential"))
                return Fail(error, "m3g_fog: mode is \"linear\" or \"exponential\"");
        }
        fog.linear = mode == "linear";
        double v = 0;
        if (fog.linear) {
            const aiMetadataEntry* nearEntry = Entry(f, "near");
            const aiMetadataEntry* farEntry = Entry(f, "far");
            double nearValue = 0, farValue = 0;
            // Near and far have to lie more than 1e-6 apart, in either order: near 10 with far 1
            // is accepted, 5 with 5 is refused.
            if (!nearEntry || !farEntry || !Number(*nearEntry, nearValue) || !Number(*farEntry, farValue) ||
                !(std::fabs(nearValue - farValue) > 1e-6))
                return Fail(error, "m3g_fog: linear fog takes near and far distances that differ");
            fog.nearDistance = static_cast<float>(nearValue);
            fog.farDistance = static_cast<float>(farValue);
        } else {
            const aiMetadataEntry* d = Entry(f, "density");
            if (!d || !Number(*d, v) || v < 0) return Fail(error, "m3g_fog: exponential fog takes a density, 0 or more");
            fog.density = static_cast<float>(v);
        }
    }
    return true;
}

bool DecodeDataUri(const std::string& uri, std::vector<uint8_t>& out, std::string& why) {
    out.clear();
    const size_t comma = uri.find(',');
    // Tested before the header is cut out, because the `substr` below needs a real comma position.
    if (uri.compare(0, 5, "data:") != 0 || comma == std::string::npos) {
        why = "not a data: URI";
        return false;
    }
    const std::string header = uri.substr(5, comma - 5);
    // The size test keeps `header.size() - 7` from wrapping around. Whatever stands before
    // ";base64", such as a media type, is ignored.
    if (header.size() < 7 || header.compare(header.size() - 7, 7, ";base64") != 0) {
        why = "a data: URI that is not base64";
        return false;
    }
    uint32_t bits = 0;
    int held = 0;
    size_t i = comma + 1;
    for (; i < uri.size() && uri[i] != '='; ++i) {
        const int v = Base64Value(uri[i]);
        if (v < 0) {
            why = "a data: URI with a character outside base64";
            return false;
        }
        // Six bits are added per character and a byte is taken off the top once eight are held.
        // For "AQI=" the values are 0, 16 and 8: after Q 12 bits are held and 16 >> 4 gives byte
        // 1; after I 10 bits are held and 1032 >> 2 is 258, which the cast cuts to byte 2. The two
        // bits left over are dropped.
        bits = (bits << 6) | static_cast<uint32_t>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<uint8_t>(bits >> held));
        }
    }
    // After the first '=' only more '=' may follow. Padding may also be absent.
    for (; i < uri.size(); ++i)
        if (uri[i] != '=') {
            why = "a data: URI with data after its padding";
            return false;
        }
    return true;
}

}  // namespace mkm3g
