/*
 * Stateless helpers that parse hexadecimal text, search sorted arrays, clip spans and inflate zlib
 * data, each usable on its own.
 */
#include "platform/io/CGenUtil.h"

#include <zlib.h>

int CGenUtil::HexAToI(const char* text) {
    if (!text)
        return 0;
    uint32_t value = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text);; ++p) {
        unsigned digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            break;
        // For 1Fz the value goes 1, then 31, and z ends the loop. The shift is done unsigned, so
        // FFFFFFFF wraps to -1 without signed overflow.
        value = (value << 4) | digit;
    }
    return static_cast<int>(value);
}

int CGenUtil::BinarySearch(const int32_t* values, int count, int32_t key) {
    if (!values || count < 1)
        return -1;
    int lo = 0;
    int hi = count - 1;
    int mid = hi / 2;
    while (values[mid] != key) {
        if (key < values[mid])
            hi = mid - 1;
        else
            lo = mid + 1;
        // This test comes before the next read of values[mid], which keeps mid inside the array.
        // Searching 2, 5, 9, 14 for 7 looks at 5, then 9, and ends here with hi 1 and lo 2.
        if (hi < lo)
            return -1;
        mid = lo + (hi - lo) / 2;
    }
    return mid;
}

// Clipping to start 10 and length 20, the span (5, 100) is first cut at the end to size 25, then
// at the start to (10, 20). Without overlap pos keeps its value.
void CGenUtil::ClipRegionToRegion(int16_t start, int16_t length, int16_t& pos, int16_t& size) {
    const int end = start + length;
    const int oldSize = size;
    if (pos >= end || start >= pos + size) {
        size = 0;
        return;
    }
    int s = size;
    int p = pos;
    if (end < p + s)
        s = end - p;
    if (p < start) {
        s = p + s - start;
        p = start;
    }
    // A negative length can turn the sign of the size: start 10, length -5 and the span (0, 20)
    // give -5 here, which becomes 0.
    if ((oldSize > 0 && s < 0) || (oldSize < 0 && s > 0))
        s = 0;
    pos = static_cast<int16_t>(p);
    size = static_cast<int16_t>(s);
}

int CGenUtil::Uncompress(const unsigned char* source, unsigned sourceLength, unsigned char* destination,
                         unsigned destinationLength) {
    // Nothing to inflate can only "succeed" when nothing was expected; reporting
    // success otherwise would leave the caller trusting a destination never written.
    if (!source)
        return 0;
    if (sourceLength == 0)
        return destinationLength == 0 ? 1 : 0;
    if (!destination && destinationLength > 0)
        return 0;
    // Gives zlib a valid address to point at when no output is expected and destination is null.
    unsigned char none = 0;
    uLongf produced = destinationLength;
    const int rc = uncompress(destination ? destination : &none, &produced, source, sourceLength);
    return (rc == Z_OK && produced == destinationLength) ? 1 : 0;
}
