#pragma once
// The attribute stage of a software rasteriser: reads one vertex attribute (a
// position, a colour, a texture coordinate) of 8-, 16- or 32-bit components out of
// an application vertex array into 32-bit integers, scaled by a power of two,
// optionally through an index array. Texture coordinates have their second
// coordinate flipped and may go through the 2D part of a texture matrix.
#include <stdint.h>

class CMatrix4dh;

class CInterpolantFetcher {
public:
    // Component types: the low three bits are the component size in bytes. The
    // 0x10 types carry a fixed-point last component.
    enum : uint8_t {
        Type_UInt8 = 1,
        Type_Int16 = 2,
        Type_Int32 = 4,
        Type_UInt8b = 9,
        Type_UInt16 = 10,
        Type_UInt32 = 12,
        Type_UInt8Last24 = 17,
        Type_Int16Last16 = 18,
        Type_Int32LastRaw = 20,
    };

    static constexpr int32_t kPlainMode = -1;

    // Stores the arguments (the shift into both shift fields, as its low 8 bits),
    // without index array, in plain mode, without matrix.
    void setup(void* data, int type, int count, int shift, int destination, int stride);

    // Element index of the array into output[destination ...]; returns count - 1.
    // A count outside 1 to 4 writes nothing.
    static int raw_fetch_nolookup(int* output, int element, int destination, int stride, void* data, int type,
                                  int count, int shift);
    // The index array's entry at the position, or the position without one.
    int fetch_lookup(int position) const;
    // Vertex n into output; the matrix is used in texture-coordinate mode with the
    // matrix flag set.
    int fetch(int* output, int n, const CMatrix4dh* matrix) const;

    // Copies of the lookup and the fetch that read every parameter from the
    // fetcher itself; they give the same results as the plain ones.
    int debug_fetch(int* output, int n) const;
    int debug_fetch_lookup(int position) const;
    int debug_fetch_nolookup(int* output, int element) const;

    void* data = nullptr;
    // >= 0 shifts left by that many bits, < 0 right by the magnitude.
    int32_t shift = 0;
    uint8_t type = 0;
    uint8_t count = 0;
    uint8_t destination = 0;
    // Bytes from one element to the next.
    uint8_t stride = 0;
    const void* indices = nullptr;
    // The shift of the second texture coordinate.
    int32_t shift2 = 0;
    // kPlainMode, else texture-coordinate mode.
    int32_t mode = kPlainMode;
    int32_t matrixFlag = 0;
    uint8_t indexType = 0;
};
