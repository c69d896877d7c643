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
    bool embedImages = false;                  // images as Image2D records instead of PNG files beside `out`
    bool animations = true;                    // the model's animations as controllers and keyframe tracks
};

// Converts `in` into the scene file `out`. Images (embedded in the model, or
// named by it with a path that must stay inside the model's folder) are written
// beside `out` as PNG files and referenced, or with `embedImages` decoded into
// Image2D records inside the file (a scene read from the pack has no folder to
// find an image in).
// On failure returns false with a message in `error`; warnings go to stderr.
bool ConvertModel(const std::string& in, const std::string& out, const ConvertOptions& options, std::string& error);

}  // namespace mkm3g
