// mkm3g convert: imports a model through Assimp and writes it as a scene file the
// engine loads (meshes, skins and morph targets, materials and textures, the node
// hierarchy with user ids from the names, cameras, lights and animations).
#pragma once

#include <string>

#include "tools/mkm3g/M3GWriter.h"

namespace mkm3g {

struct ConvertOptions {
    float scale = 1.0f;                        // multiplies every position and translation
    Identifier identifier = Identifier::Standard;
    Compression compression = Compression::ZLib;
    std::string worldName;                     // the World's name (its user id); empty: the root node's
};

// Converts `in` into the scene file `out`. Images embedded in the model are
// written beside `out` as PNG files and referenced; images named by the model
// are referenced by their path, which must stay inside the model's folder.
// On failure returns false with a message in `error`; warnings go to stderr.
bool ConvertModel(const std::string& in, const std::string& out, const ConvertOptions& options, std::string& error);

}  // namespace mkm3g
