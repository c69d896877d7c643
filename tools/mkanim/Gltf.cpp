/*
 * Reads a glTF 2.0 model, as JSON text or as a binary container, and hands out its accessors as
 * floats. LoadGltf parses the document and brings each buffer into memory, from the binary chunk,
 * a base64 data URI or a file beside the model. ReadFloats then follows accessor, buffer view and
 * buffer by index, so it needs a model that LoadGltf has filled. Values from the document are
 * checked before they are used as sizes or offsets, and failures come back as false with a reason
 * in error.
 */
#include "tools/mkanim/Gltf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace mkanim {

namespace {

bool Fail(std::string& error, const std::string& why) {
    error = why;
    return false;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Put together byte by byte, so neither the host's byte order nor alignment matters. p[3] is
// widened first because shifting an int by 24 could reach its sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// A non-negative whole number member, or `fallback` when absent; false for any
// other value.
bool Index(const Json& object, const char* key, int64_t& out, int64_t fallback = -1) {
    // An absent member is not an error here; the default of -1 lets callers tell it from a real 0.
    const Json* v = object.get(key);
    if (!v) {
        out = fallback;
        return true;
    }
    // JSON numbers arrive as floating point: 2.0 passes and 2.5 does not, and !(>= 0) refuses a
    // NaN too. The upper limit of 2^32 - 1 leaves room for the 64-bit sums and products in
    // ReadFloats.
    if (!v->isNumber() || !(v->number >= 0) || v->number != std::floor(v->number) || v->number > 4294967295.0)
        return false;
    out = static_cast<int64_t>(v->number);
    return true;
}

// Appends to out without clearing it, so the caller passes an empty vector. Characters outside the
// alphabet, line breaks included, make it fail, and reading stops at the first '='.
bool Base64(const std::string& text, std::vector<uint8_t>& out) {
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=')
            break;
        else
            return false;
        // Each character adds 6 bits, and a byte leaves as soon as 8 are there. For "TW", 19 and
        // 22 make 1238 in 12 bits; 1238 >> 4 is 77, 'M', and 4 bits stay for the next round. Older
        // bits run off the top, and the cast drops the rest.
        bits = (bits << 6) | static_cast<uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<uint8_t>(bits >> count));
        }
    }
    return true;
}

// A URI's %XX escapes decoded; false for a malformed one.
bool Unescape(const std::string& uri, std::string& out) {
    for (size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] != '%') {
            out += uri[i];
            continue;
        }
        // Two digits must follow the '%'. Testing them here also keeps std::stoi from throwing;
        // "%20" becomes a space.
        if (i + 2 >= uri.size() || !std::isxdigit(static_cast<unsigned char>(uri[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(uri[i + 2])))
            return false;
        out += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
        // Passes the two digits; the loop's own step passes the '%'.
        i += 2;
    }
    return true;
}

// A file named by the model: relative, and no part of it may climb out of the
// model's folder.
bool SafeRelativePath(const std::string& path) {
    // Expects the path after Unescape, since an escaped ".." would not be recognised. The colon
    // rules out drive letters and URL schemes.
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find(':') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    // Looks at one segment at a time, with either slash as separator. Only a segment that is
    // exactly ".." is refused: "tex/../a.bin" fails, "a..b.bin" passes.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        // npos has to be replaced, because npos + 1 wraps to 0 and the loop would start again from
        // the front.
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool LoadBuffer(const Json& buffer, size_t index, const std::string& folder, const std::vector<uint8_t>* binChunk,
                std::vector<uint8_t>& out, std::string& error) {
    const std::string which = "buffer " + std::to_string(index);
    int64_t length = 0;
    // A missing byteLength comes back as -1 and is caught by the second test.
    if (!Index(buffer, "byteLength", length) || length < 0) return Fail(error, which + ": no byteLength");
    const Json* uri = buffer.get("uri");
    if (!uri) {
        // Only buffer 0 may go without a uri, and only in a binary container; it then stands for
        // the binary chunk.
        if (!binChunk || index != 0) return Fail(error, which + ": no uri and no binary chunk");
        out = *binChunk;
    } else if (!uri->isString()) {
        return Fail(error, which + ": the uri is not a string");
    } else if (uri->text.compare(0, 5, "data:") == 0) {
        const size_t comma = uri->text.find(',');
        // The search runs backwards from the comma, so ";base64" counts only in the header of the
        // URI and not in its data.
        if (comma == std::string::npos || uri->text.rfind(";base64", comma) == std::string::npos)
            return Fail(error, which + ": only base64 data URIs are read");
        if (!Base64(uri->text.substr(comma + 1), out)) return Fail(error, which + ": the base64 data is damaged");
    } else {
        std::string path;
        if (!Unescape(uri->text, path) || !SafeRelativePath(path))
            return Fail(error, which + ": \"" + uri->text + "\" is not a path inside the model's folder");
        if (!ReadFile(folder + path, out)) return Fail(error, which + ": cannot read " + folder + path);
    }
    // More bytes than byteLength are accepted, as a binary chunk can be padded: 12 bytes for a
    // byteLength of 10 are cut to 10 below. Later bounds checks thus work against the declared
    // length.
    if (static_cast<int64_t>(out.size()) < length)
        return Fail(error, which + ": " + std::to_string(out.size()) + " bytes where byteLength says " +
                               std::to_string(length));
    out.resize(static_cast<size_t>(length));
    return true;
}

// 0 stands for an unknown type. VEC4 and MAT2 both give 4, so ReadFloats tells them apart by count
// only, which is not at all.
int ComponentsOf(const std::string& type) {
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4") return 4;
    if (type == "MAT2") return 4;
    if (type == "MAT3") return 9;
    if (type == "MAT4") return 16;
    return 0;
}

// Bytes per component, 0 for a type that is not known. The list has to match the cases of
// Component, whose default branch takes whatever is left for a 4-byte float.
int ComponentSize(int64_t componentType) {
    switch (componentType) {
    case 5120:
    case 5121: return 1;
    case 5122:
    case 5123: return 2;
    case 5125:
    case 5126: return 4;
    default: return 0;
    }
}

float Component(const uint8_t* p, int64_t componentType, bool normalized) {
    // Signed normalized values are divided by the largest positive one, so -128 / 127 would fall
    // just below -1 and is held there. Unsigned ones reach exactly 1 at 255 or 65535. Bytes are
    // combined singly, so p needs no alignment.
    switch (componentType) {
    case 5120: {
        const int8_t v = static_cast<int8_t>(p[0]);
        return normalized ? std::fmax(v / 127.0f, -1.0f) : v;
    }
    case 5121: return normalized ? p[0] / 255.0f : p[0];
    case 5122: {
        const int16_t v = static_cast<int16_t>(p[0] | (p[1] << 8));
        return normalized ? std::fmax(v / 32767.0f, -1.0f) : v;
    }
    case 5123: {
        const uint16_t v = static_cast<uint16_t>(p[0] | (p[1] << 8));
        return normalized ? v / 65535.0f : v;
    }
    // A float holds whole numbers exactly only up to 2^24, so larger values may be rounded:
    // 16777217 becomes 16777216.
    case 5125: return static_cast<float>(Le32(p));
    default: {
        const uint32_t u = Le32(p);
        float f;
        std::memcpy(&f, &u, sizeof f);
        return f;
    }
    }
}

}  // namespace

bool LoadGltf(const std::string& path, GltfModel& model, std::string& error) {
    std::vector<uint8_t> file;
    if (!ReadFile(path, file)) return Fail(error, "cannot read " + path);
    const size_t slash = path.find_last_of('/');
    // Keeps the slash so that a buffer's path can be appended directly. Without a slash it is
    // empty, and buffers are looked up from the current folder.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string text;
    std::vector<uint8_t> binChunk;
    bool hasBin = false;
    // The first four bytes decide between container and plain JSON; the file's extension plays no
    // part.
    if (file.size() >= 4 && std::memcmp(file.data(), "glTF", 4) == 0) {
        // Binary container: a 12-byte header, then chunks of length, type, data.
        if (file.size() < 20 || Le32(&file[4]) != 2) return Fail(error, path + ": not a version 2 binary glTF");
        // The smaller of the declared and the real size bounds the walk, so neither a wrong header
        // nor trailing bytes lead it astray.
        const size_t total = std::min<size_t>(Le32(&file[8]), file.size());
        size_t at = 12;
        bool first = true;
        while (at + 8 <= total) {
            const uint32_t length = Le32(&file[at]);
            const uint32_t type = Le32(&file[at + 4]);
            // Subtracting cannot wrap, because the loop condition guarantees at + 8 <= total.
            if (length > total - at - 8) return Fail(error, path + ": a chunk runs past the end of the file");
            const uint8_t* data = &file[at + 8];
            if (first && type == 0x4E4F534Au)
                text.assign(reinterpret_cast<const char*>(data), length);
            else if (!first && type == 0x004E4942u && !hasBin) {
                binChunk.assign(data, data + length);
                hasBin = true;
            }
            // The JSON chunk has to come first. After it the first binary chunk is kept, and
            // chunks of other types are passed over.
            if (first && type != 0x4E4F534Au) return Fail(error, path + ": the first chunk is not JSON");
            first = false;
            at += 8 + length;
        }
        // Still set when the declared length leaves no room for a single chunk header.
        if (first) return Fail(error, path + ": no JSON chunk");
    } else {
        text.assign(file.begin(), file.end());
    }
    std::string why;
    if (!ParseJson(text, model.document, why)) return Fail(error, path + ": " + why);
    if (!model.document.isObject()) return Fail(error, path + ": the document is not a JSON object");
    const Json* asset = model.document.get("asset");
    const Json* version = asset ? asset->get("version") : nullptr;
    // Accepts any 2.x version; a bare "2" without the dot is refused.
    if (!version || !version->isString() || version->text.compare(0, 2, "2.") != 0)
        return Fail(error, path + ": not a glTF 2.0 document");
    model.buffers.clear();
    if (const Json* buffers = model.document.get("buffers")) {
        if (!buffers->isArray()) return Fail(error, path + ": \"buffers\" is not an array");
        for (size_t i = 0; i < buffers->items.size(); ++i) {
            // The buffer is filled in place at the end of the vector. Because the first failure
            // ends the load, positions in model.buffers match the buffer indices of the document.
            model.buffers.emplace_back();
            if (!LoadBuffer(buffers->items[i], i, folder, hasBin ? &binChunk : nullptr, model.buffers.back(), why))
                return Fail(error, path + ": " + why);
        }
    }
    return true;
}

bool ReadFloats(const GltfModel& model, int index, int components, std::vector<float>& out, std::string& error) {
    out.clear();
    const std::string which = "accessor " + std::to_string(index);
    const Json* accessors = model.document.get("accessors");
    if (!accessors || !accessors->isArray() || index < 0 || static_cast<size_t>(index) >= accessors->items.size())
        return Fail(error, which + " does not exist");
    const Json& a = accessors->items[static_cast<size_t>(index)];
    if (a.get("sparse")) return Fail(error, which + ": sparse accessors are not read");
    int64_t count = 0, viewIndex = -1, offset = 0, componentType = 0;
    // A missing count is refused as negative, and a missing component type becomes -1, which
    // ComponentSize answers with 0. A missing view is allowed and handled further down.
    if (!Index(a, "count", count) || count < 0 || !Index(a, "bufferView", viewIndex) ||
        !Index(a, "byteOffset", offset, 0) || !Index(a, "componentType", componentType))
        return Fail(error, which + ": a count, view, offset or component type that is not a whole number");
    const Json* type = a.get("type");
    if (!type || !type->isString() || ComponentsOf(type->text) != components)
        return Fail(error, which + ": not of " + std::to_string(components) + " components");
    const int size = ComponentSize(componentType);
    if (size == 0) return Fail(error, which + ": an unknown component type");
    const Json* normalizedFlag = a.get("normalized");
    const bool normalized = normalizedFlag && normalizedFlag->type == Json::Bool && normalizedFlag->boolean;
    // Limits the count before memory is taken for it: 2^24 elements of 3 components are already
    // 192 MiB of floats.
    if (count > (int64_t(1) << 24)) return Fail(error, which + ": more elements than the tool reads");
    out.assign(static_cast<size_t>(count * components), 0.0f);
    if (viewIndex < 0) return true;  // no view: all zeros
    const Json* views = model.document.get("bufferViews");
    if (!views || !views->isArray() || static_cast<size_t>(viewIndex) >= views->items.size())
        return Fail(error, which + ": its buffer view does not exist");
    const Json& view = views->items[static_cast<size_t>(viewIndex)];
    int64_t buffer = -1, viewOffset = 0, viewLength = 0, stride = 0;
    if (!Index(view, "buffer", buffer) || !Index(view, "byteOffset", viewOffset, 0) ||
        !Index(view, "byteLength", viewLength) || !Index(view, "byteStride", stride, 0) || buffer < 0 ||
        static_cast<size_t>(buffer) >= model.buffers.size())
        return Fail(error, which + ": its buffer view names no buffer");
    const std::vector<uint8_t>& bytes = model.buffers[static_cast<size_t>(buffer)];
    // Both terms come from Index and stay below 2^32, so the sum cannot overflow.
    if (viewOffset + viewLength > static_cast<int64_t>(bytes.size()))
        return Fail(error, which + ": its buffer view runs past the buffer");
    const int64_t element = int64_t(size) * components;
    // A stride of 0, also the value when it is absent, means that elements follow each other
    // without gaps.
    if (stride == 0) stride = element;
    if (stride < element) return Fail(error, which + ": a stride shorter than an element");
    // The last element needs only its own bytes and not a full stride: 3 elements of 12 bytes at
    // stride 16 end at 2 * 16 + 12 = 44, not 48.
    if (count > 0 && offset + (count - 1) * stride + element > viewLength)
        return Fail(error, which + ": runs past its buffer view");
    const uint8_t* base = bytes.data() + viewOffset + offset;
    // The source moves by stride while the output is packed without gaps: element 2 of a VEC3
    // lands in out[6] to out[8].
    for (int64_t i = 0; i < count; ++i)
        for (int c = 0; c < components; ++c)
            out[static_cast<size_t>(i * components + c)] = Component(base + i * stride + c * size, componentType, normalized);
    return true;
}

}  // namespace mkanim
