#pragma once
// The 32-bit key of a name: class ids, singleton keys, property keys, MIME keys,
// message type keys and name handles are all made by this one function, so a key
// computed here matches a key stored in the resource pack.
#include <cstdint>

// Starts from the byte length; per byte (unsigned), rotates the key left by 4 and
// exclusive-ors the byte. With fold set, A-Z count as a-z.
constexpr uint32_t CStringToKey(const char* name, unsigned char fold) {
    if (name == nullptr) return 0;
    uint32_t length = 0;
    while (name[length] != '\0') ++length;
    uint32_t h = length;
    for (uint32_t i = 0; i < length; ++i) {
        uint32_t c = static_cast<unsigned char>(name[i]);
        if (fold != 0 && c >= 'A' && c <= 'Z') c += 32;
        h = c ^ ((h << 4) | (h >> 28));
    }
    return h;
}
