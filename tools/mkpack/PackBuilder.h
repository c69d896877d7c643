#pragma once
// Turns a pack manifest (the text format described in tools/README.md) into the
// bytes of a resource pack.
#include <cstdint>
#include <string>
#include <vector>

namespace mkpack {

struct BuildResult {
    std::vector<uint8_t> pack;
    // Every file the manifest read, for build-system dependency lists.
    std::vector<std::string> inputs;
    // "line N: what" on failure.
    std::string error;
};

// Says whether the module can use the data of a resource or member of a MIME key;
// false with the reason when it cannot (mkpack passes CheckImage of ImageCheck.h).
using DataChecker = bool (*)(uint32_t mime, const std::vector<uint8_t>& data, std::string& why);

// Builds from manifest text; file= paths are taken relative to baseDir. With a
// checker, data it refuses is a fault of the manifest's line.
// Returns false (with result.error set) on any fault in the manifest or its files.
bool BuildPack(const std::string& manifest, const std::string& baseDir, BuildResult& result,
               DataChecker checker = nullptr);

// Reads the manifest at manifestPath (its folder is the base folder) and builds.
bool BuildPackFromFile(const std::string& manifestPath, BuildResult& result, DataChecker checker = nullptr);

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace mkpack
