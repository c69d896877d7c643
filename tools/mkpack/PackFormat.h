#pragma once
// Layout constants of the resource pack, shared by the writer and the lister.
// The pack is little-endian throughout; the module's reader is the other side of
// every number here, so changing one breaks every pack already made.
#include <cstdint>
#include <string>
#include <vector>

namespace mkpack {

constexpr uint32_t kHeaderSize = 32;
// Bytes 0-3 of the header: our tag. The module does not look at it.
constexpr char kPackTag[4] = {'R', 'P', 'A', 'K'};
constexpr uint8_t kPackVersion = 1;
constexpr uint8_t kDirFlagRanges = 0x80;

constexpr uint8_t kRecordFlagZlib = 0x80;
constexpr uint16_t kMinRecordHeader = 4;

constexpr uint16_t kAggConsecutive = 0x8000;
constexpr uint16_t kAggOffsets32 = 0x4000;
constexpr uint16_t kAggMimeKeys = 0x2000;

constexpr uint32_t kMetadataId = 257;
constexpr uint32_t kIdMask = 0x7FFF;

constexpr uint32_t kMimeBinary = 0xF4E02223;    // application/octet-stream
constexpr uint32_t kMimeKeyset = 0x69E5D35C;
constexpr uint32_t kMimeAggregate = 0x521B2402;  // CAggregateResource
constexpr uint32_t kMimeAggregate2 = 0x69E4C505;

// The module's name key: start with the byte length, then per byte rotate left by
// 4 and exclusive-or the byte.
uint32_t StringToKey(const std::string& name);

inline void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
inline void SetU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (8 * i));
}
inline uint16_t GetU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// A short word for the kind of resource a MIME key makes (the MIME type for the
// images the module decodes); "?" when unknown.
const char* KindOfMime(uint32_t mime);

// The names a manifest may give as MIME: the types and classes whose keys the
// module's resource types answer to. Ends with a null.
extern const char* const kMimeNames[];

}  // namespace mkpack
