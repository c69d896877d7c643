// mkm3g convert's reading of glTF "extras" (Assimp keeps them as the metadata
// of a node): a raw user id and user parameters on any node, a node's rotation
// written as its generic matrix, and the World's background and fog on the
// model's root node.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct aiMetadata;

namespace mkm3g {

// One user parameter of an object: its id and the bytes it holds.
struct UserParameter {
    int32_t id;
    std::string value;
};

// What a node's extras ask of its record.
struct NodeExtras {
    bool hasUserId = false;  // "m3g_user_id": the id as given, not a hash of the name
    int32_t userId = 0;
    std::vector<UserParameter> parameters;  // "m3g_user_params", in the order given
    bool matrix = false;  // "m3g_matrix": rotation and scale as the generic transform
};

// "m3g_background" of the root node.
struct BackgroundExtras {
    bool present = false;
    float color[4] = {0, 0, 0, 1};  // RGBA, 0 to 1
    std::string image;              // a data: URI or a file in the model's folder; empty: none
    uint8_t modeX = 32, modeY = 32;  // the engine's BORDER (32) or REPEAT (33)
    bool hasCrop = false;
    int32_t crop[4] = {0, 0, 0, 0};  // x, y, width, height
    bool depthClear = true, colorClear = true;
};

// "m3g_fog" of the root node, given to every appearance.
struct FogExtras {
    bool present = false;
    float color[3] = {0, 0, 0};
    bool linear = true;
    float nearDistance = 0, farDistance = 1, density = 1;
};

// The node's extras; false with the reason for one the converter cannot write.
// A node without metadata has none.
bool ReadNodeExtras(const aiMetadata* metadata, const std::string& node, NodeExtras& out, std::string& error);

// The World's extras, from the root node's metadata.
bool ReadWorldExtras(const aiMetadata* metadata, BackgroundExtras& background, FogExtras& fog, std::string& error);

// The decimal text a number is stored as: a whole number without a point, any
// other in the fewest significant digits that read back as the same double.
std::string NumberText(double value);

// The bytes of a base64 "data:" URI; false with the reason for another kind of
// URI or a damaged one.
bool DecodeDataUri(const std::string& uri, std::vector<uint8_t>& out, std::string& why);

}  // namespace mkm3g
