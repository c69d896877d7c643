#pragma once
// Prints the directory of an existing pack. Damaged packs are reported, never
// read out of bounds.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace mkpack {

// Writes the listing to out; returns false with err set when the pack's header or
// tables do not fit the file (what could be listed is still printed).
bool ListPack(const std::vector<uint8_t>& pack, std::ostream& out, std::string& err);

}  // namespace mkpack
