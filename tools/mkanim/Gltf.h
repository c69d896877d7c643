// The parts of a glTF 2.0 model the animation tool reads: the JSON document (of
// a .gltf file, or the JSON chunk of a binary .glb), its buffers, and accessors
// of floats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkanim/Json.h"

namespace mkanim {

struct GltfModel {
    Json document;
    std::vector<std::vector<uint8_t>> buffers;  // in the document's order
};

// Reads the model and every buffer it names: data: URIs (base64), files beside
// the model (a relative path that must not leave the model's folder), and the
// binary chunk of a .glb. False with the reason in `error`.
bool LoadGltf(const std::string& path, GltfModel& model, std::string& error);

// The elements of accessor `index` as floats, `components` per element (the
// accessor's type must have that many): floats as they are, normalised integers
// scaled into [0, 1] or [-1, 1], other integers as their values. Every byte read
// lies inside its buffer view and buffer.
bool ReadFloats(const GltfModel& model, int index, int components, std::vector<float>& out, std::string& error);

}  // namespace mkanim
