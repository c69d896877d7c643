/*
 * Converts between UTF-8 and one-byte characters, keeping just the low eight bits of a decoded
 * code point. Both decoding functions go through DecodeOne and so agree on what is invalid, while
 * the two encoding functions share the rule of one byte below 0x80, two from there on, and a stop
 * at NUL. A length measured here plus one for the NUL is therefore enough room for the matching
 * conversion.
 */
#include "platform/text/CUtf.h"

#include "platform/core/np_memory.h"

namespace {

bool IsContinuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

// Decodes one character at in[pos]; returns the bytes it took, 0 on an error.
unsigned DecodeOne(const unsigned char* in, unsigned length, unsigned pos, unsigned char* ch) {
    const unsigned char lead = in[pos];
    if (lead <= 0x7F) {
        *ch = lead;
        return 1;
    }
    if (lead >= 0xC0 && lead <= 0xDF) {
        // The length test comes first so that a sequence cut off at the end is an error and not a
        // read past the input. C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        if (pos + 1 >= length || !IsContinuation(in[pos + 1]))
            return 0;
        *ch = static_cast<unsigned char>(((lead & 0x1Fu) << 6) | (in[pos + 1] & 0x3Fu));
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        // The lead byte's bits lie above the low eight and are left out: E2 82 AC, code point
        // 0x20AC, gives 0xAC.
        if (pos + 2 >= length || !IsContinuation(in[pos + 1]) || !IsContinuation(in[pos + 2]))
            return 0;
        *ch = static_cast<unsigned char>(((in[pos + 1] & 0x3Fu) << 6) | (in[pos + 2] & 0x3Fu));
        return 3;
    }
    return 0;  // a stray continuation byte or a four-byte lead
}

}  // namespace

unsigned CUtf::Utf8ToWcs(const unsigned char* utf8, unsigned utf8Length, char* out, unsigned outSize) {
    if (!utf8 || !out || outSize == 0)
        return 0;
    unsigned pos = 0;
    unsigned count = 0;
    // One place is kept for the NUL. Input that does not fit is cut without an error, and its
    // remainder is not checked.
    while (pos < utf8Length && count < outSize - 1) {
        unsigned char ch = 0;
        const unsigned used = DecodeOne(utf8, utf8Length, pos, &ch);
        // One bad sequence discards what was decoded before it, so a return of 0 can mean invalid
        // as well as empty.
        if (used == 0) {
            out[0] = 0;
            return 0;
        }
        out[count++] = static_cast<char>(ch);
        pos += used;
    }
    out[count] = 0;
    return count;
}

unsigned CUtf::GetWcsLen(const unsigned char* utf8, unsigned length) {
    if (!utf8)
        return 0;
    unsigned pos = 0;
    unsigned count = 0;
    while (pos < length) {
        unsigned char ch = 0;
        const unsigned used = DecodeOne(utf8, length, pos, &ch);
        if (used == 0)
            return 0;
        ++count;
        pos += used;
    }
    return count;
}

unsigned CUtf::WcsToUtf8(const char* text, unsigned count, unsigned char* out, unsigned outSize) {
    if (!text || !out || outSize == 0)
        return 0;
    const unsigned limit = outSize - 1;
    unsigned written = 0;
    for (unsigned i = 0; i < count && written < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0)
            break;
        if (c < 0x80) {
            out[written++] = c;
        } else {
            // A two-byte character is written whole or not at all. With outSize 4 and two
            // characters 0xE9, the second would need byte 4 of a limit of 3, so 2 is returned.
            if (written + 2 > limit)
                break;
            // 0xE9 becomes C3 A9; a one-byte character gives no lead other than C2 or C3.
            out[written++] = static_cast<unsigned char>(0xC0 | (c >> 6));
            out[written++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    out[written] = 0;
    return written;
}

unsigned CUtf::GetUtfLen(const char* text, unsigned count) {
    if (!text)
        return 0;
    unsigned bytes = 0;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0)
            break;
        bytes += c < 0x80 ? 1 : 2;
    }
    return bytes;
}

// A plain copy of n bytes with no conversion. No NUL is added, so n must include it if the result
// is to be terminated.
char* _mbstowcs(char* out, const char* in, unsigned n) {
    if (n > 0)
        np_memcpy(out, in, n);
    return out;
}

char* _wcstombs(char* out, const char* in, unsigned n) {
    if (n > 0)
        np_memcpy(out, in, n);
    return out;
}
