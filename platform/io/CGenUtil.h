#pragma once
// General helpers: hexadecimal parsing, binary search, span clipping and one-call
// zlib decompression.
#include <cstdint>

class CGenUtil {
public:
    // Hex digits at the start of text (no prefix, no sign); more than eight keep
    // the last eight. 0 for null or empty text.
    static int HexAToI(const char* text);
    // Index of key in an ascending array, or -1.
    static int BinarySearch(const int32_t* values, int count, int32_t key);
    // Clips the span (pos, size) to (start, length); no overlap gives size 0.
    static void ClipRegionToRegion(int16_t start, int16_t length, int16_t& pos, int16_t& size);
    // 1 when the zlib stream at source inflates to exactly destinationLength bytes.
    static int Uncompress(const unsigned char* source, unsigned sourceLength, unsigned char* destination,
                          unsigned destinationLength);
};
