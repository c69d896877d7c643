/*
 * Declares the blitters as static functions in four families, each taking one descriptor that
 * holds the whole job. A caller fills the descriptor, picks the function that fits its pixel
 * formats and blend, and calls it directly or through one of the four function pointer types. The
 * descriptors carry pitches, pointers and sizes but no source or destination format, so the choice
 * of function alone decides how the bytes are read. The functions return nothing, so a caller
 * can't learn from the call whether pixels were drawn.
 */
#pragma once
// The software blitters: one function per combination of source format,
// destination format, colour-key or alpha test and blend, named after it. Buffer
// blitters copy a rectangle between memory buffers, Stream blitters convert image
// rows read from an input stream, Rectangle blitters fill and Line blitters draw a
// one-pixel line. None of them checks its descriptor: the caller keeps every
// pixel it names inside the buffers.
//
// Channel widening to 8 bits replicates the top bits (5-bit c: c << 3 | c >> 2,
// the 6-bit green of r5g6b5: g << 2 | g >> 3, 4-bit c: c * 17); narrowing
// truncates; blends work on 8-bit channels and saturate at 255.
#include <stdint.h>

#include "graphics/pixels/CRSBFrag.h"

// A forward declaration is enough, as the stream descriptor holds only a pointer; users of the
// other families need not include the stream class.
class CInputStream;

// Has no data members: it groups the descriptors, the function pointer types and the static
// blitters, and no object of it is needed to call them.
class CBlit {
public:
    // One descriptor fits all buffer blitters, and a function reads only the fields its format,
    // test and blend need. Pairing it with a function for another pixel size makes the walk step
    // by the wrong number of bytes.
    struct BufferOpDesc {
        // Bytes from one source row to the next, not pixels. Being signed 16-bit it reaches 32767,
        // which is 8191 whole pixels of 4 bytes.
        int16_t srcPitch;
        // Names the first pixel of the first row even when a flip is on; the blitter finds the
        // last row or pixel itself.
        const void* src;
        // Entries with red in bits 16-23, green 8-15, blue 0-7, alpha 24-31.
        const uint32_t* palette;
        // Bytes between neighbouring destination rows, before any enlargement; the blitter
        // multiplies it by the vertical factor itself.
        int16_t dstPitch;
        // Top left of the drawn area, with or without flips. Blends also read it, so it must hold
        // valid pixels beforehand.
        void* dst;
        // Counted in source pixels. A width of 10 with scaleX 0x30000 covers 30 destination pixels
        // where the function enlarges, and the buffer must have room for them. Zero or less draws
        // nothing.
        int32_t width;
        // Counted in source rows; zero or less draws nothing.
        int32_t height;
        // Non-zero reads each source row from its last pixel back to its first; the destination is
        // still filled from left to right.
        uint8_t flipX;
        // Non-zero takes the last source row first; it can be combined with flipX, which turns the
        // image by 180 degrees.
        uint8_t flipY;
        // One weight for the whole rectangle, read by the ConstAlpha blends. The SrcAlpha blends
        // take the weight from each pixel instead.
        uint8_t constAlpha;
        // 16.16 enlargement factors; 0x10000 copies 1:1.
        int32_t scaleX;
        // Where blocks are enlarged, only the whole part counts: 0x28000 repeats each row twice,
        // not two and a half times. A function limited to 1:1 draws nothing unless both factors
        // are 0x10000.
        int32_t scaleY;
    };

    // Has no source pointer or pitch, because rows arrive one after another; skip covers row
    // padding instead. Rows of five 3-byte pixels padded to 16 bytes need a skip of 1.
    struct StreamOpDesc {
        CInputStream* stream;
        // Bytes skipped on the stream after each source row.
        uint32_t skip;
        // x8r8g8b8 entries; the top byte is never used.
        const uint32_t* palette;
        int16_t dstPitch;
        void* dst;
        int32_t width;
        int32_t height;
        // red << 16 | green << 8 | blue.
        uint32_t colorKey;
        // Kept apart from colorKey, where 0 is a real colour (black) and so can't stand for "no
        // key".
        uint8_t colorKeyOn;
        uint8_t transpose;
        uint8_t mirrorX;
        uint8_t mirrorY;
    };

    // The fill colour comes with its own format, so it need not be given in the layout of the
    // destination.
    struct RectangleOpDesc {
        int16_t pitch;
        void* dst;
        RSBFormat colorFormat;
        // Untyped because colorFormat gives its layout: set the two together, and keep the colour
        // alive until the call returns.
        const void* color;
        int32_t width;
        int32_t height;
    };

    // Holds signed extents in place of a width and height. A dx of 5 with dy 0 covers offsets 0 to
    // 4, and a dx of -5 covers 0 to -4, so lines joined end to start do not draw the shared pixel
    // twice.
    struct LineOpDesc {
        int16_t pitch;
        // The start pixel of the line, not the corner of its bounding box: with a negative dx or
        // dy the line runs to lower columns or rows from here.
        void* dst;
        RSBFormat colorFormat;
        const void* color;
        // The end pixel (start + (dx, dy)) is not drawn.
        int32_t dx;
        int32_t dy;
    };

    // Static member functions convert to plain function pointers, so blitters of one family can
    // sit in a table. Each family has its own type, and the compiler rejects a blitter given the
    // wrong descriptor.
    typedef void (*BufferOpFn)(const BufferOpDesc&);
    typedef void (*StreamOpFn)(const StreamOpDesc&);
    typedef void (*RectangleOpFn)(const RectangleOpDesc&);
    typedef void (*LineOpFn)(const LineOpDesc&);

    // Buffer to buffer.
    static void Buffer_R5G6B5_To_R5G6B5(const BufferOpDesc& desc);
    // The key is fixed by the source format, full red and blue without green, as the descriptor
    // has no key field. Matching pixels leave the destination as it was.
    static void Buffer_R5G6B5_To_R5G6B5_ColorKeyGC(const BufferOpDesc& desc);
    // The blending buffer functions for direct-colour sources work at 1:1 only; with any other
    // scale they draw nothing.
    static void Buffer_R5G6B5_To_R5G6B5_ColorKeyGC_ConstAlphaInvConstAlphaAdd(const BufferOpDesc& desc);
    static void Buffer_R5G6B5_To_R5G6B5_ColorKeyGC_ConstAlphaOneAdd(const BufferOpDesc& desc);
    static void Buffer_R5G6B5_To_R5G6B5_ColorKeyGC_OneOneAdd(const BufferOpDesc& desc);
    static void Buffer_R5G6B5_To_X8R8G8B8(const BufferOpDesc& desc);
    // A pixel whose alpha bit is clear is skipped; the others are written at full strength.
    static void Buffer_A1R5G5B5_To_R5G6B5_SrcAlphaTest(const BufferOpDesc& desc);
    static void Buffer_R5G5B5A1_To_R5G5B5A1(const BufferOpDesc& desc);
    // Only alpha 0 is skipped: a pixel with alpha 1 of 15 is written as fully as one with 15. Use
    // the SrcAlpha blends for soft edges.
    static void Buffer_A4R4G4B4_To_R5G6B5_SrcAlphaTest(const BufferOpDesc& desc);
    static void Buffer_A4R4G4B4_To_R5G6B5_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const BufferOpDesc& desc);
    static void Buffer_A4R4G4B4_To_R5G6B5_SrcAlphaTest_SrcAlphaOneAdd(const BufferOpDesc& desc);
    static void Buffer_A4R4G4B4_To_X14R6G6B6_SrcAlphaTest(const BufferOpDesc& desc);
    static void Buffer_A4R4G4B4_To_X14R6G6B6_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const BufferOpDesc& desc);
    static void Buffer_A4R4G4B4_To_X14R6G6B6_SrcAlphaTest_SrcAlphaOneAdd(const BufferOpDesc& desc);
    static void Buffer_R4G4B4A4_To_R4G4B4A4(const BufferOpDesc& desc);
    // Honours only the vertical factor, which spreads the rows apart; pixels are not repeated and
    // the rows between are not written.
    static void Buffer_R8G8B8_To_X8R8G8B8(const BufferOpDesc& desc);
    static void Buffer_B8G8R8_To_B8G8R8(const BufferOpDesc& desc);
    static void Buffer_X14R6G6B6_To_X14R6G6B6(const BufferOpDesc& desc);
    static void Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC(const BufferOpDesc& desc);
    static void Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC_ConstAlphaInvConstAlphaAdd(const BufferOpDesc& desc);
    static void Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC_ConstAlphaOneAdd(const BufferOpDesc& desc);
    static void Buffer_X14R6G6B6_To_X14R6G6B6_ColorKeyGC_OneOneAdd(const BufferOpDesc& desc);
    static void Buffer_X8R8G8B8_To_X8R8G8B8(const BufferOpDesc& desc);
    static void Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC(const BufferOpDesc& desc);
    static void Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaInvConstAlphaAdd(const BufferOpDesc& desc);
    static void Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaOneAdd(const BufferOpDesc& desc);
    static void Buffer_X8R8G8B8_To_X8R8G8B8_ColorKeyGC_OneOneAdd(const BufferOpDesc& desc);
    static void Buffer_A8R8G8B8_To_R5G6B5_SrcAlphaTest(const BufferOpDesc& desc);
    static void Buffer_A8R8G8B8_To_X8R8G8B8_SrcAlphaTest(const BufferOpDesc& desc);
    static void Buffer_A8R8G8B8_To_X8R8G8B8_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const BufferOpDesc& desc);
    static void Buffer_A8R8G8B8_To_X8R8G8B8_SrcAlphaTest_SrcAlphaOneAdd(const BufferOpDesc& desc);
    // Does not test alpha, so fully transparent pixels are written too.
    static void Buffer_A8B8G8R8_To_R5G6B5(const BufferOpDesc& desc);
    static void Buffer_A8B8G8R8_To_R5G5B5A1(const BufferOpDesc& desc);
    static void Buffer_A8B8G8R8_To_R4G4B4A4(const BufferOpDesc& desc);
    static void Buffer_A8B8G8R8_To_A8B8G8R8(const BufferOpDesc& desc);
    // Each source byte indexes the palette without a range check, so the palette needs an entry
    // for every index the image uses, 256 if any byte can occur.
    static void Buffer_P256X8R8G8B8_To_R5G6B5(const BufferOpDesc& desc);
    // The key is compared with the palette colour, not with the index, so every index whose entry
    // has the key colour is skipped.
    static void Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC(const BufferOpDesc& desc);
    static void Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC_ConstAlphaInvConstAlphaAdd(const BufferOpDesc& desc);
    static void Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC_ConstAlphaOneAdd(const BufferOpDesc& desc);
    static void Buffer_P256X8R8G8B8_To_R5G6B5_ColorKeyGC_OneOneAdd(const BufferOpDesc& desc);
    static void Buffer_P256X8R8G8B8_To_X14R6G6B6(const BufferOpDesc& desc);
    static void Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC(const BufferOpDesc& desc);
    static void Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC_ConstAlphaInvConstAlphaAdd(const BufferOpDesc& desc);
    static void Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC_ConstAlphaOneAdd(const BufferOpDesc& desc);
    static void Buffer_P256X8R8G8B8_To_X14R6G6B6_ColorKeyGC_OneOneAdd(const BufferOpDesc& desc);
    static void Buffer_P256X8R8G8B8_To_X8R8G8B8(const BufferOpDesc& desc);
    static void Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC(const BufferOpDesc& desc);
    static void Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaInvConstAlphaAdd(const BufferOpDesc& desc);
    static void Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC_ConstAlphaOneAdd(const BufferOpDesc& desc);
    static void Buffer_P256X8R8G8B8_To_X8R8G8B8_ColorKeyGC_OneOneAdd(const BufferOpDesc& desc);
    // Reads neither scale field, so they may be left unset; the copy is always 1:1.
    static void BufferNoAlphaTest_A1R5G5B5_To_A1R5G5B5(const BufferOpDesc& desc);
    // Unlike the three palette functions below it, this one checks the scale and draws nothing
    // unless it is 1:1.
    static void BufferNoAlphaTestNoBlending_P256A8R8G8B8_To_R5G6B5(const BufferOpDesc& desc);
    static void BufferSrcAlphaTestNoBlending_P256A8R8G8B8_To_R5G6B5(const BufferOpDesc& desc);
    static void BufferSrcAlphaInvSrcAlphaAdd_P256A8R8G8B8_To_R5G6B5(const BufferOpDesc& desc);
    static void BufferConstAlphaInvConstAlphaAdd_P256A8R8G8B8_To_R5G6B5(const BufferOpDesc& desc);

    // Image rows from a stream.
    static void Stream_P256X8R8G8B8_To_P256X8R8G8B8_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_P256X8R8G8B8_To_A8B8G8R8_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_P256X8R8G8B8_To_X8R8G8B8_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_P256X8R8G8B8_To_B8G8R8_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_P256X8R8G8B8_To_X14R6G6B6_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_P256X8R8G8B8_To_A4R4G4B4_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_P256X8R8G8B8_To_R5G5B5A1_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_P256X8R8G8B8_To_A1R5G5B5_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_P256X8R8G8B8_To_R5G6B5_ColorKeyE(const StreamOpDesc& desc);
    // This source has no A4R4G4B4 destination, unlike the P256X8R8G8B8 one above, so a lookup by
    // format pair must allow for the gap.
    static void Stream_P16X8R8G8B8_To_P256X8R8G8B8_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_P16X8R8G8B8_To_A8B8G8R8_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_P16X8R8G8B8_To_X8R8G8B8_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_P16X8R8G8B8_To_B8G8R8_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_P16X8R8G8B8_To_X14R6G6B6_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_P16X8R8G8B8_To_R5G5B5A1_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_P16X8R8G8B8_To_A1R5G5B5_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_P16X8R8G8B8_To_R5G6B5_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_R8G8B8_To_A8B8G8R8_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_R8G8B8_To_A8R8G8B8_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_R8G8B8_To_X8R8G8B8_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_R8G8B8_To_B8G8R8_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_R8G8B8_To_X14R6G6B6_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_R8G8B8_To_R5G5B5A1_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_R8G8B8_To_A1R5G5B5_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_R8G8B8_To_R5G6B5_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_A8R8G8B8_To_A8B8G8R8_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_A8R8G8B8_To_A8R8G8B8_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_A8R8G8B8_To_R4G4B4A4_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_A8R8G8B8_To_A4R4G4B4_ColorKeyE(const StreamOpDesc& desc);
    static void Stream_A8R8G8B8_To_R5G6B5_ColorKeyE(const StreamOpDesc& desc);

    // Rectangle fills.
    static void Rectangle_To_Z32(const RectangleOpDesc& desc);
    // This destination, like Z32, B8G8R8, R4G4B4A4 and R5G5B5A1, has a plain fill only, with no
    // tested or blended variant to choose.
    static void Rectangle_To_A8B8G8R8(const RectangleOpDesc& desc);
    static void Rectangle_To_X8R8G8B8(const RectangleOpDesc& desc);
    static void Rectangle_To_X8R8G8B8_SrcAlphaTest(const RectangleOpDesc& desc);
    static void Rectangle_To_X8R8G8B8_SrcAlphaTest_OneOneAdd(const RectangleOpDesc& desc);
    static void Rectangle_To_X8R8G8B8_SrcAlphaTest_SrcAlphaOneAdd(const RectangleOpDesc& desc);
    static void Rectangle_To_X8R8G8B8_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const RectangleOpDesc& desc);
    static void Rectangle_To_B8G8R8(const RectangleOpDesc& desc);
    static void Rectangle_To_X14R6G6B6(const RectangleOpDesc& desc);
    static void Rectangle_To_X14R6G6B6_SrcAlphaTest(const RectangleOpDesc& desc);
    static void Rectangle_To_X14R6G6B6_SrcAlphaTest_OneOneAdd(const RectangleOpDesc& desc);
    static void Rectangle_To_X14R6G6B6_SrcAlphaTest_SrcAlphaOneAdd(const RectangleOpDesc& desc);
    static void Rectangle_To_X14R6G6B6_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const RectangleOpDesc& desc);
    static void Rectangle_To_R4G4B4A4(const RectangleOpDesc& desc);
    static void Rectangle_To_R5G5B5A1(const RectangleOpDesc& desc);
    static void Rectangle_To_R5G6B5(const RectangleOpDesc& desc);
    static void Rectangle_To_R5G6B5_SrcAlphaTest(const RectangleOpDesc& desc);
    static void Rectangle_To_R5G6B5_SrcAlphaTest_OneOneAdd(const RectangleOpDesc& desc);
    static void Rectangle_To_R5G6B5_SrcAlphaTest_SrcAlphaOneAdd(const RectangleOpDesc& desc);
    static void Rectangle_To_R5G6B5_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const RectangleOpDesc& desc);

    // Lines.
    static void Line_To_X8R8G8B8(const LineOpDesc& desc);
    // Lines offer the same five variants as the rectangle fills for X8R8G8B8, X14R6G6B6 and
    // R5G6B5, so a fill and its outline can use the same mode.
    static void Line_To_X8R8G8B8_SrcAlphaTest(const LineOpDesc& desc);
    static void Line_To_X8R8G8B8_SrcAlphaTest_OneOneAdd(const LineOpDesc& desc);
    static void Line_To_X8R8G8B8_SrcAlphaTest_SrcAlphaOneAdd(const LineOpDesc& desc);
    static void Line_To_X8R8G8B8_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const LineOpDesc& desc);
    static void Line_To_X14R6G6B6(const LineOpDesc& desc);
    static void Line_To_X14R6G6B6_SrcAlphaTest(const LineOpDesc& desc);
    static void Line_To_X14R6G6B6_SrcAlphaTest_OneOneAdd(const LineOpDesc& desc);
    static void Line_To_X14R6G6B6_SrcAlphaTest_SrcAlphaOneAdd(const LineOpDesc& desc);
    static void Line_To_X14R6G6B6_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const LineOpDesc& desc);
    static void Line_To_R5G6B5(const LineOpDesc& desc);
    static void Line_To_R5G6B5_SrcAlphaTest(const LineOpDesc& desc);
    static void Line_To_R5G6B5_SrcAlphaTest_OneOneAdd(const LineOpDesc& desc);
    static void Line_To_R5G6B5_SrcAlphaTest_SrcAlphaOneAdd(const LineOpDesc& desc);
    static void Line_To_R5G6B5_SrcAlphaTest_SrcAlphaInvSrcAlphaAdd(const LineOpDesc& desc);
};

// Bresenham set-up of the line drawers: for dx, then dy, a positive length d gives
// the end offset d - 1 and step +1, a negative one the end offset d + 1, step -1
// and d made positive, 0 gives 0 and 0; then twoDx = 2 dx and twoDy = 2 dy.
void CBlit_SetUpForBresenham(int& endX, int& endY, int& twoDx, int& twoDy, int& stepX,
                             int& stepY, int& dx, int& dy);
