/*
 * Fetches one vertex attribute from an array of raw components into 32-bit integers. setup stores
 * the layout, and fetch maps the vertex number through fetch_lookup, then has raw_fetch_nolookup
 * read and shift the components. Outside plain mode it instead reads two coordinates with separate
 * shifts, flips the second and may apply a matrix. setup clears the index array, mode and matrix
 * flag, so callers set those fields after it.
 */
#include "graphics/pixels/CInterpolantFetcher.h"

#include "math/CMatrix4dh.h"
#include "platform/core/np_memory.h"
#include "platform/math/CMathFixed.h"

namespace {

// One component value, read as the type says; bool tells a signed reading.
struct Component {
    uint32_t bits;
    bool isSigned;
};

// For the declared types this equals type & 7, which fetch uses to step to the second coordinate;
// the two must agree. Unknown types count as 16-bit.
unsigned ComponentSize(int type) {
    switch (type) {
    case 1:
    case 9:
    case 17: return 1;
    case 4:
    case 12:
    case 20: return 4;
    default: return 2;
    }
}

Component ReadComponent(const uint8_t* p, int type) {
    switch (type) {
    case 1:
    case 9:
    case 17: return Component{p[0], false};
    case 4:
    case 20: {
        int32_t v;
        // Copied bytewise because an application array need not be aligned for its component type.
        np_memcpy(&v, p, sizeof v);
        return Component{static_cast<uint32_t>(v), true};
    }
    case 10: {
        uint16_t v;
        np_memcpy(&v, p, sizeof v);
        return Component{v, false};
    }
    case 12: {
        uint32_t v;
        np_memcpy(&v, p, sizeof v);
        return Component{v, false};
    }
    default: {
        int16_t v;
        np_memcpy(&v, p, sizeof v);
        // Sign-extended to 32 bits, so -2 is held as 0xFFFFFFFE and a left shift by 8 gives -512.
        return Component{static_cast<uint32_t>(static_cast<int32_t>(v)), true};
    }
    }
}

// Shifts of 32 bits or more are defined here rather than left to the machine.
int32_t ApplyShift(Component c, int32_t shift) {
    if (shift >= 0) {
        if (shift >= 32) return 0;
        return static_cast<int32_t>(c.bits << shift);
    }
    const int32_t right = -shift;
    if (c.isSigned) {
        const int32_t v = static_cast<int32_t>(c.bits);
        // Matches where an arithmetic shift ends up: negative values settle at -1, others at 0.
        if (right >= 32) return v < 0 ? -1 : 0;
        return v >> right;
    }
    if (right >= 32) return 0;
    return static_cast<int32_t>(c.bits >> right);
}

// These last components ignore the caller's shift and move to the top of the word: byte 0x01
// becomes 0x01000000, 16-bit 0x4000 becomes 0x40000000.
int32_t FixedLast(Component c, int type) {
    switch (type) {
    case 17: return static_cast<int32_t>(c.bits << 24);
    case 18: return static_cast<int32_t>(c.bits << 16);
    default: return static_cast<int32_t>(c.bits);
    }
}

}  // namespace

void CInterpolantFetcher::setup(void* d, int t, int n, int s, int dst, int str) {
    data = d;
    // Only the low 8 bits survive, so a fetcher set up here never shifts right.
    shift = s & 0xFF;
    shift2 = s & 0xFF;
    // These four are kept in one byte each, so a stride or destination must lie within 0 to 255.
    type = static_cast<uint8_t>(t);
    count = static_cast<uint8_t>(n);
    destination = static_cast<uint8_t>(dst);
    stride = static_cast<uint8_t>(str);
    indices = nullptr;
    mode = kPlainMode;
    matrixFlag = 0;
}

int CInterpolantFetcher::raw_fetch_nolookup(int* output, int element, int dst, int str, void* d, int t, int n,
                                            int s) {
    if (n < 1 || n > 4) return n - 1;
    // A stride of 0 is not taken as tightly packed; it reads the same element for every index.
    const uint8_t* p = static_cast<const uint8_t*>(d) + static_cast<intptr_t>(element) * str;
    const unsigned size = ComponentSize(t);
    const bool fixedLast = t == 17 || t == 18 || t == 20;
    for (int i = 0; i < n; ++i) {
        const Component c = ReadComponent(p + i * size, t);
        output[dst + i] = fixedLast && i == n - 1 ? FixedLast(c, t) : ApplyShift(c, s);
    }
    return n - 1;
}

int CInterpolantFetcher::fetch_lookup(int position) const {
    if (!indices) return position;
    switch (indexType) {
    case 4:
    case 12:
    case 20: {
        int32_t v;
        np_memcpy(&v, static_cast<const uint8_t*>(indices) + 4 * static_cast<intptr_t>(position), sizeof v);
        return v;
    }
    case 1:
    case 9:
    case 17: return static_cast<const uint8_t*>(indices)[position];
    default: {
        // 16-bit entries are unsigned, so 0xFFFF selects element 65535. The position is not
        // checked against the array's length.
        uint16_t v;
        np_memcpy(&v, static_cast<const uint8_t*>(indices) + 2 * static_cast<intptr_t>(position), sizeof v);
        return v;
    }
    }
}

int CInterpolantFetcher::fetch(int* output, int n, const CMatrix4dh* matrix) const {
    if (indices) n = fetch_lookup(n);
    if (mode < 0) return raw_fetch_nolookup(output, n, destination, stride, data, type, count, shift);

    const int d = destination;
    raw_fetch_nolookup(output, n, d, stride, data, type, 1, shift);
    // Moving the base by one component makes the same element yield its second coordinate. The
    // stored count plays no part in this mode.
    raw_fetch_nolookup(output, n, d + 1, stride, static_cast<uint8_t*>(data) + (type & 7), type, 1, shift2);
    // 1 << (shift + 8) is the value 256 of an 8-bit coordinate after the shift.
    const int32_t top = shift2 + 8;
    // With shift2 = 8, one is 1 << 16 = 65536, and a coordinate of 64, shifted to 16384, flips to
    // 49152. For shift2 outside -8 to 23 one is 0 and the coordinate is merely negated. Unsigned
    // arithmetic lets the subtraction wrap.
    const uint32_t one = top >= 0 && top < 32 && shift2 < 24 ? 1u << top : 0u;
    output[d + 1] = static_cast<int32_t>(one - static_cast<uint32_t>(output[d + 1]));
    if (matrixFlag && matrix) {
        // Both inputs are saved first, since output[d] is overwritten before the second sum needs
        // it.
        const int32_t u = output[d];
        const int32_t v = output[d + 1];
        const int32_t* m = matrix->e;
        output[d] = smult16(u, m[0]) + smult16(v, m[1]) + m[12];
        output[d + 1] = smult16(u, m[4]) + smult16(v, m[5]) + m[13];
    }
    return 1;
}

int CInterpolantFetcher::debug_fetch_lookup(int position) const { return fetch_lookup(position); }

int CInterpolantFetcher::debug_fetch_nolookup(int* output, int element) const {
    return raw_fetch_nolookup(output, element, destination, stride, data, type, count, shift);
}

// Passes no matrix, so texture coordinates come back flipped but not transformed.
int CInterpolantFetcher::debug_fetch(int* output, int n) const { return fetch(output, n, nullptr); }
