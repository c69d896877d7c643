/*
 * Assembles a self-contained glTF document as one JSON string, with its binary data embedded as
 * base64, so no model file is needed on disk. AnimatedGltf first appends its float arrays to a
 * GltfBuilder, which packs them into one buffer and hands back accessor indices, and then writes
 * the nodes, mesh and animations around those indices. The builder's text has to be taken after
 * the last array is appended, since it reflects what has been added up to that call.
 */
#pragma once
// A small animated glTF 2.0 model written by the tests: Root > Body (a triangle)
// and Leg, with clips
//   "walk" (1 s): Body moves from (0, 0, 0) to (2, 0, 0), Leg turns a quarter
//          about x; an event "step" at 0.5 s;
//   "sway" (1 s): Body stands at (4, 2, 0), then (4, 2, 8);
//   "long" (70 s): Body's scale goes 1, 3, 2 at 0, 35 and 70 s (past 65535 ms);
// and an unnamed animation, which the tool leaves out.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Each call to Floats adds one view and one accessor, so the two lists stay in step. With nothing
// but 4-byte floats in the buffer, each offset is a multiple of 4, as glTF asks of float
// accessors.
class GltfBuilder {
public:
    // Appends floats as a buffer view with one accessor; its index.
    int Floats(const std::vector<float>& v, const char* type, int count) {
        const size_t offset = m_buffer.size();
        m_buffer.resize(offset + v.size() * 4);
        std::memcpy(m_buffer.data() + offset, v.data(), v.size() * 4);
        m_views.push_back("{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                          ",\"byteLength\":" + std::to_string(v.size() * 4) + "}");
        // The count is in elements, not floats: nine floats as VEC3 are 3. Component type 5126 is
        // glTF's code for float.
        std::string accessor = "{\"bufferView\":" + std::to_string(m_views.size() - 1) +
                               ",\"componentType\":5126,\"count\":" + std::to_string(count) + ",\"type\":\"" + type +
                               "\"";
        // The scalars here are key times, and glTF requires min and max on an animation sampler's
        // input. The array must not be empty, as v[0] seeds both.
        if (std::string(type) == "SCALAR") {
            float lo = v[0], hi = v[0];
            for (float f : v) lo = f < lo ? f : lo, hi = f > hi ? f : hi;
            accessor += ",\"min\":[" + Number(lo) + "],\"max\":[" + Number(hi) + "]";
        }
        // Positions need bounds too, and these literals fit the one triangle. The test for an
        // empty list keeps them off the "long" scale keys, which are also three VEC3 elements.
        if (std::string(type) == "VEC3" && count == 3 && m_accessors.empty()) {
            accessor += ",\"min\":[0,0,0],\"max\":[1,1,0]";
        }
        m_accessors.push_back(accessor + "}");
        return static_cast<int>(m_accessors.size() - 1);
    }
    std::string Accessors() const { return Join(m_accessors); }
    std::string Views() const { return Join(m_views); }
    std::string Buffer() const {
        static const char k[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        // Three bytes become four characters of six bits. The model's 43 floats make 172 bytes, or
        // 57 full groups and one byte over, so the text ends in two '=' signs.
        for (size_t i = 0; i < m_buffer.size(); i += 3) {
            const uint32_t v = (m_buffer[i] << 16) | ((i + 1 < m_buffer.size() ? m_buffer[i + 1] : 0) << 8) |
                               (i + 2 < m_buffer.size() ? m_buffer[i + 2] : 0);
            out += k[(v >> 18) & 63];
            out += k[(v >> 12) & 63];
            out += i + 1 < m_buffer.size() ? k[(v >> 6) & 63] : '=';
            out += i + 2 < m_buffer.size() ? k[v & 63] : '=';
        }
        return "{\"byteLength\":" + std::to_string(m_buffer.size()) +
               ",\"uri\":\"data:application/octet-stream;base64," + out + "\"}";
    }

private:
    static std::string Number(float f) {
        char b[32];
        // Nine significant digits bring a float back exactly, so the printed bounds agree with the
        // stored keys.
        std::snprintf(b, sizeof b, "%.9g", f);
        return b;
    }
    static std::string Join(const std::vector<std::string>& v) {
        std::string s;
        for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + v[i];
        return s;
    }
    std::vector<uint8_t> m_buffer;
    std::vector<std::string> m_views;
    std::vector<std::string> m_accessors;
};

inline std::string AnimatedGltf() {
    GltfBuilder b;
    // Has to be the first array, or the triangle gets no bounds.
    const int triangle = b.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3", 3);
    const int second = b.Floats({0, 1}, "SCALAR", 2);
    const int walkBody = b.Floats({0, 0, 0, 2, 0, 0}, "VEC3", 2);
    const float s = 0.70710678f;
    // Quaternions are x, y, z, w. A quarter turn uses half its angle, and the sine and cosine of
    // 45 degrees are both 0.70710678.
    const int walkLeg = b.Floats({0, 0, 0, 1, s, 0, 0, s}, "VEC4", 2);
    const int swayBody = b.Floats({4, 2, 0, 4, 2, 8}, "VEC3", 2);
    const int longTimes = b.Floats({0, 35, 70}, "SCALAR", 3);
    const int longScale = b.Floats({1, 1, 1, 3, 3, 3, 2, 2, 2}, "VEC3", 3);
    auto n = [](int i) { return std::to_string(i); };
    auto sampler = [&](int in, int out) { return "{\"input\":" + n(in) + ",\"output\":" + n(out) + "}"; };
    // The sampler number counts within its own animation, while the node number counts over the
    // whole document: 1 is Body and 2 is Leg.
    auto channel = [&](int sampler, int node, const char* path) {
        return "{\"sampler\":" + n(sampler) + ",\"target\":{\"node\":" + n(node) + ",\"path\":\"" + path + "\"}}";
    };
    return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
           "\"nodes\":[{\"name\":\"Root\",\"children\":[1,2]},{\"name\":\"Body\",\"mesh\":0},"
           "{\"name\":\"Leg\",\"translation\":[0,-1,0]}],"
           "\"meshes\":[{\"name\":\"Tri\",\"primitives\":[{\"attributes\":{\"POSITION\":" + n(triangle) + "}}]}],"
           "\"animations\":["
           "{\"name\":\"walk\",\"samplers\":[" + sampler(second, walkBody) + "," + sampler(second, walkLeg) + "],"
           "\"channels\":[" + channel(0, 1, "translation") + "," + channel(1, 2, "rotation") + "],"
           "\"extras\":{\"events\":[{\"time\":0.5,\"name\":\"step\"}]}},"
           "{\"name\":\"sway\",\"samplers\":[" + sampler(second, swayBody) + "],\"channels\":[" +
           channel(0, 1, "translation") + "]},"
           "{\"samplers\":[" + sampler(second, walkBody) + "],\"channels\":[" + channel(0, 1, "translation") + "]},"
           "{\"name\":\"long\",\"samplers\":[" + sampler(longTimes, longScale) + "],\"channels\":[" +
           channel(0, 1, "scale") + "]}],"
           "\"buffers\":[" + b.Buffer() + "],\"bufferViews\":[" + b.Views() + "],\"accessors\":[" + b.Accessors() +
           "]}";
}
