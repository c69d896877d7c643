#pragma once
// Record files for the tests of the game's records: images with a checksum the
// test computes itself (CRC-32/BZIP2 over every byte after the first word, stored
// little-endian), and little-endian words.
#include <cstdint>
#include <string>

namespace record_files {

inline uint32_t Crc32Bzip2(const std::string& bytes, size_t from) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void PutU32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

inline uint32_t GetU32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

// The image with its checksum in the first word.
inline std::string Sealed(std::string image) {
    PutU32(image, 0, Crc32Bzip2(image, 4));
    return image;
}

inline bool ChecksumHolds(const std::string& image) {
    return image.size() >= 4 && GetU32(image, 0) == Crc32Bzip2(image, 4);
}

}  // namespace record_files
