#pragma once
// How the records of the game-play file read a damaged or short file: before each
// field a reader tests that the bytes are there; a field that is not (or a count
// or kind no record can hold) abandons the stream, so that this record and every
// one after it keep their defaults for what could not be read, and the next save
// writes a well-formed file.
#include "platform/resource/JDataInputStream.h"

#include <cstdint>

namespace RecordStream {

inline bool Has(const JDataInputStream& in, int64_t bytes) { return bytes >= 0 && in.available() >= bytes; }

// Reads the rest of the stream away.
void Abandon(JDataInputStream& in);

// True when n bytes are there; else the stream is abandoned.
inline bool Need(JDataInputStream& in, int64_t bytes) {
    if (Has(in, bytes)) return true;
    Abandon(in);
    return false;
}

// A float as the records store it: the value x 4096, truncated, kept to the int
// range (0 for a NaN).
int32_t FloatToStored(float value);
inline float StoredToFloat(int32_t stored) { return static_cast<float>(stored) / 4096.0f; }

// The sum kept to the int range.
inline int32_t SaturatingAdd(int32_t a, int64_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}

}  // namespace RecordStream
