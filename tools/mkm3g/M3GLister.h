// mkm3g --list: the sections and records of a scene file, and where and why a
// damaged file stops.
#pragma once

#include <string>

#include "tools/mkm3g/M3GWriter.h"

namespace mkm3g {

// Appends the listing to out; true when the whole file is sound.
bool ListSceneFile(const Bytes& data, std::string& out);

// The name of an object type, "type N" for unknown ones.
std::string TypeName(uint8_t type);

// Appends printf-formatted text (at most 511 bytes of it) to a listing.
void Appendf(std::string& out, const char* format, ...);

}  // namespace mkm3g
