// From the named animations of a glTF 2.0 model to the game's two streams: one
// clip per animation, one channel per animated node and property, each channel
// bound to the node's user id.
#pragma once

#include <string>
#include <vector>

#include "tools/mkanim/AnimStream.h"
#include "tools/mkanim/Gltf.h"

namespace mkanim {

struct ConvertOptions {
    float scale = 1.0f;  // multiplies every translation, as the scene converter does
    int packing = 2;
};

struct Streams {
    AnimSet clips;
    std::vector<BindingGroup> binding;
    // Per channel (the binding's order): the node's name, for messages.
    std::vector<std::string> channelNodes;
};

// Times become milliseconds (glTF seconds x 1000, rounded); translations,
// orientations and scales become tracks of kinds 0, 1 and 2; events come from
// the "events" list in an animation's "extras". False with the reason for a
// model whose animations cannot be written; what is left out goes to `warnings`.
bool ConvertAnimations(const GltfModel& model, const ConvertOptions& options, Streams& out, std::string& error,
                       std::vector<std::string>& warnings);

}  // namespace mkanim
