/*
 * Decodes images straight from an input stream into a destination surface, converting pixel format
 * and leaving out pixels that match a colour key. An entry point pairs a source reader with a
 * destination layout and runs Walk, which places each source row in the destination, mirrored or
 * transposed if asked. RowReader supplies the row's bytes in blocks, the source reader turns them
 * into colour words, and Put stores them. The stream is consumed strictly in row order whatever
 * the orientation, with an optional skip after each row.
 */
#include "graphics/pixels/CBlit.h"

#include "graphics/pixels/CBlitPixel.h"
#include "platform/io/CInputStream.h"

using namespace blitpixel;

namespace {

// Hands out one source row in blocks read ahead from the stream, so that a row
// costs a few stream reads instead of one per pixel. When the stream runs short
// it delivers exactly what pixel-by-pixel reads would have: the whole pixels
// still there, then zeros, with the stream's error flag set.
class RowReader {
public:
    RowReader(CInputStream& stream, unsigned unit) : m_stream(stream), m_unit(unit) {}

    // Must precede the row's NextBlock calls. The reader never goes beyond this count, so after
    // the last block the stream stands exactly at the row's end, where Walk's skip has to begin.
    void BeginRow(unsigned rowBytes) { m_left = rowBytes; }

    // The next block of the row (a whole number of pixels); its length in bytes.
    unsigned NextBlock(const uint8_t*& block)
    {
        // The returned pointer refers to the reader's own buffer and is good only until the next
        // call.
        const unsigned want = m_left < kBlock ? m_left : kBlock;
        const unsigned available = m_stream.Available();
        if (want <= available) {
            m_stream.Read(m_buf, want);
        } else {
            // Short stream: with 7 bytes available, 12 wanted and a unit of 3, whole is 6, the
            // other 6 bytes become zeros and 1 byte stays unread.
            const unsigned whole = available - available % m_unit;
            if (whole > 0)
                m_stream.Read(m_buf, whole);
            np_memset(m_buf + whole, 0, want - whole);
            uint8_t failed[4];
            // Fewer than m_unit bytes are left at this point, so this read cannot be met in full.
            // It is made for its effect on the stream's error state; the bytes are thrown away,
            // and 4 is the largest unit.
            m_stream.Read(failed, m_unit);
        }
        // Counts the full request even when part of it was zeros, so the row still ends after its
        // proper number of pixels.
        m_left -= want;
        block = m_buf;
        return want;
    }

private:
    // A multiple of every pixel size (1, 3 and 4 bytes), and even, so that blocks
    // end on pixel boundaries and 4-bit pairs never straddle two blocks.
    static const unsigned kBlock = 1536;

    CInputStream& m_stream;
    const unsigned m_unit;
    // Bytes of the current row not yet handed out.
    unsigned m_left = 0;
    uint8_t m_buf[kBlock];
};

// Source readers: Read gives the colour word of pixel k of a block and its
// palette index (palette sources only).
struct T_P256X8R8G8B8 {
    static const unsigned kUnit = 1;
    static unsigned RowBytes(unsigned w) { return w; }
    static unsigned PixelsIn(unsigned bytes) { return bytes; }
    static uint32_t Read(const uint8_t* block, unsigned k, const uint32_t* palette, bool, uint32_t& index)
    {
        index = block[k];
        // The palette's own top byte is ignored and alpha is forced to 255. The palette needs an
        // entry for each index the data can hold, up to 256.
        return kOpaque | (palette[index] & kRGBMask);
    }
};

// Two indexes a byte, the high nibble first; every row starts on a new byte.
struct T_P16X8R8G8B8 {
    static const unsigned kUnit = 1;
    // Rounds up for an odd width: 5 pixels take 3 bytes. PixelsIn then reports 6, and Walk drops
    // the extra one.
    static unsigned RowBytes(unsigned w) { return (w + 1) / 2; }
    static unsigned PixelsIn(unsigned bytes) { return bytes * 2; }
    static uint32_t Read(const uint8_t* block, unsigned k, const uint32_t* palette, bool, uint32_t& index)
    {
        const uint8_t b = block[k >> 1];
        // Byte 0x5A gives index 5 for even k and 10 for odd k.
        index = (k & 1) ? (b & 0xF) : (b >> 4);
        return kOpaque | (palette[index] & kRGBMask);
    }
};

struct T_R8G8B8 {
    static const unsigned kUnit = 3;
    static unsigned RowBytes(unsigned w) { return w * 3; }
    static unsigned PixelsIn(unsigned bytes) { return bytes / 3; }
    static uint32_t Read(const uint8_t* block, unsigned k, const uint32_t*, bool, uint32_t&)
    {
        const uint8_t* p = block + k * 3;
        // The bytes are stored blue first: 0x10, 0x20, 0x30 reads as 0xFF302010. The stream's swap
        // setting has no effect on this format.
        return ARGB(255, p[2], p[1], p[0]);
    }
};

// One 32-bit word a pixel, little-endian unless the stream swaps bytes.
struct T_A8R8G8B8 {
    static const unsigned kUnit = 4;
    static unsigned RowBytes(unsigned w) { return w * 4; }
    static unsigned PixelsIn(unsigned bytes) { return bytes / 4; }
    static uint32_t Read(const uint8_t* block, unsigned k, const uint32_t*, bool swap, uint32_t&)
    {
        const uint8_t* p = block + k * 4;
        // Bytes 11 22 33 44 (hex) give 0x11223344 when swapping and 0x44332211 otherwise. Each
        // byte is widened to unsigned before the shift, since shifting an int into its sign bit
        // would be unsound.
        if (swap)
            return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
};

// The index destination keeps the palette index itself.
struct D_P256X8R8G8B8 {
    // There is no Pack or Store here, so this layout works only through its own Put below.
    static const int kBytes = 1;
};

template <class D>
inline void Put(uint8_t* p, uint32_t color, uint32_t)
{
    D::Store(p, D::Pack(color));
}

// Has to be declared before Walk is instantiated with this layout, or the general Put would be
// chosen and fail to compile.
template <>
inline void Put<D_P256X8R8G8B8>(uint8_t* p, uint32_t, uint32_t index)
{
    *p = static_cast<uint8_t>(index);
}

// Width and height are those of the source. With transpose set, a source row runs down a
// destination column, so the destination covers height pixels across and width rows down.
template <class Src, class D>
void Walk(const CBlit::StreamOpDesc& d)
{
    // Returns before the stream is touched, so not even the row skips are made.
    if (d.height <= 0)
        return;
    CInputStream& stream = *d.stream;
    // A negative width counts as 0: no pixels are read, but the skip after each row still happens.
    const int width = d.width > 0 ? d.width : 0;
    const unsigned rowBytes = Src::RowBytes(static_cast<unsigned>(width));
    const intptr_t pitch = d.dstPitch;
    const intptr_t bytes = D::kBytes;
    const bool keyOn = d.colorKeyOn != 0;
    // The key is compared without its top byte, so 0xFFFF00FF and 0x00FF00FF are the same key.
    const uint32_t key = d.colorKey & kRGBMask;
    const uint32_t* const palette = d.palette;
    const bool swap = stream.m_bSwap != 0;
    uint8_t* const dst = static_cast<uint8_t*>(d.dst);
    RowReader reader(stream, Src::kUnit);
    for (int i = 0; i < d.height; ++i) {
        uint8_t* p;
        intptr_t step;
        if (!d.transpose) {
            // mirrorY reverses the order of rows, while mirrorX starts at the right end and steps
            // backwards.
            const intptr_t y = d.mirrorY ? d.height - 1 - i : i;
            p = dst + y * pitch + (d.mirrorX ? (width - 1) * bytes : 0);
            step = d.mirrorX ? -bytes : bytes;
        } else {
            // The mirrors still refer to destination axes: for a height of 3 with mirrorX, source
            // row 0 lands in column 2.
            const intptr_t x = d.mirrorX ? d.height - 1 - i : i;
            p = dst + x * bytes + (d.mirrorY ? (width - 1) * pitch : 0);
            step = d.mirrorY ? -pitch : pitch;
        }
        reader.BeginRow(rowBytes);
        for (int j = 0; j < width;) {
            const uint8_t* block;
            const unsigned inBlock = Src::PixelsIn(reader.NextBlock(block));
            // Guards against the padding nibble of an odd 4-bit row being drawn as a pixel.
            const unsigned count = inBlock < unsigned(width - j) ? inBlock : unsigned(width - j);
            for (unsigned k = 0; k < count; ++k, p += step) {
                uint32_t index = 0;
                const uint32_t color = Src::Read(block, k, palette, swap, index);
                // A keyed pixel leaves the destination as it was; the loop still advances p, so
                // later pixels keep their places.
                if (keyOn && (color & kRGBMask) == key)
                    continue;
                Put<D>(p, color, index);
            }
            j += static_cast<int>(count);
        }
        // Applies after the last row as well, leaving the stream beyond that row's trailing bytes.
        if (d.skip > 0)
            stream.Skip(d.skip);
    }
}

} // namespace

// Indexes are copied unchanged, but the palette is still read for each pixel because the key is
// matched against colours, not indexes.
void CBlit::Stream_P256X8R8G8B8_To_P256X8R8G8B8_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_P256X8R8G8B8>(d); }
void CBlit::Stream_P256X8R8G8B8_To_A8B8G8R8_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_A8B8G8R8>(d); }
void CBlit::Stream_P256X8R8G8B8_To_X8R8G8B8_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_X8R8G8B8>(d); }
void CBlit::Stream_P256X8R8G8B8_To_B8G8R8_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_B8G8R8>(d); }
void CBlit::Stream_P256X8R8G8B8_To_X14R6G6B6_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_X14R6G6B6>(d); }
void CBlit::Stream_P256X8R8G8B8_To_A4R4G4B4_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_A4R4G4B4>(d); }
void CBlit::Stream_P256X8R8G8B8_To_R5G5B5A1_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_R5G5B5A1>(d); }
void CBlit::Stream_P256X8R8G8B8_To_A1R5G5B5_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_A1R5G5B5>(d); }
void CBlit::Stream_P256X8R8G8B8_To_R5G6B5_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_R5G6B5>(d); }
// Each 4-bit index is stored in a whole byte, with values 0 to 15.
void CBlit::Stream_P16X8R8G8B8_To_P256X8R8G8B8_ColorKeyE(const StreamOpDesc& d) { Walk<T_P16X8R8G8B8, D_P256X8R8G8B8>(d); }
void CBlit::Stream_P16X8R8G8B8_To_A8B8G8R8_ColorKeyE(const StreamOpDesc& d) { Walk<T_P16X8R8G8B8, D_A8B8G8R8>(d); }
void CBlit::Stream_P16X8R8G8B8_To_X8R8G8B8_ColorKeyE(const StreamOpDesc& d) { Walk<T_P16X8R8G8B8, D_X8R8G8B8>(d); }
void CBlit::Stream_P16X8R8G8B8_To_B8G8R8_ColorKeyE(const StreamOpDesc& d) { Walk<T_P16X8R8G8B8, D_B8G8R8>(d); }
void CBlit::Stream_P16X8R8G8B8_To_X14R6G6B6_ColorKeyE(const StreamOpDesc& d) { Walk<T_P16X8R8G8B8, D_X14R6G6B6>(d); }
void CBlit::Stream_P16X8R8G8B8_To_R5G5B5A1_ColorKeyE(const StreamOpDesc& d) { Walk<T_P16X8R8G8B8, D_R5G5B5A1>(d); }
void CBlit::Stream_P16X8R8G8B8_To_A1R5G5B5_ColorKeyE(const StreamOpDesc& d) { Walk<T_P16X8R8G8B8, D_A1R5G5B5>(d); }
void CBlit::Stream_P16X8R8G8B8_To_R5G6B5_ColorKeyE(const StreamOpDesc& d) { Walk<T_P16X8R8G8B8, D_R5G6B5>(d); }
void CBlit::Stream_R8G8B8_To_A8B8G8R8_ColorKeyE(const StreamOpDesc& d) { Walk<T_R8G8B8, D_A8B8G8R8>(d); }
void CBlit::Stream_R8G8B8_To_A8R8G8B8_ColorKeyE(const StreamOpDesc& d) { Walk<T_R8G8B8, D_A8R8G8B8>(d); }
void CBlit::Stream_R8G8B8_To_X8R8G8B8_ColorKeyE(const StreamOpDesc& d) { Walk<T_R8G8B8, D_X8R8G8B8>(d); }
void CBlit::Stream_R8G8B8_To_B8G8R8_ColorKeyE(const StreamOpDesc& d) { Walk<T_R8G8B8, D_B8G8R8>(d); }
void CBlit::Stream_R8G8B8_To_X14R6G6B6_ColorKeyE(const StreamOpDesc& d) { Walk<T_R8G8B8, D_X14R6G6B6>(d); }
// This source has no alpha, so its pixels count as opaque and the alpha bit is set on each one
// written.
void CBlit::Stream_R8G8B8_To_R5G5B5A1_ColorKeyE(const StreamOpDesc& d) { Walk<T_R8G8B8, D_R5G5B5A1>(d); }
void CBlit::Stream_R8G8B8_To_A1R5G5B5_ColorKeyE(const StreamOpDesc& d) { Walk<T_R8G8B8, D_A1R5G5B5>(d); }
void CBlit::Stream_R8G8B8_To_R5G6B5_ColorKeyE(const StreamOpDesc& d) { Walk<T_R8G8B8, D_R5G6B5>(d); }
void CBlit::Stream_A8R8G8B8_To_A8B8G8R8_ColorKeyE(const StreamOpDesc& d) { Walk<T_A8R8G8B8, D_A8B8G8R8>(d); }
void CBlit::Stream_A8R8G8B8_To_A8R8G8B8_ColorKeyE(const StreamOpDesc& d) { Walk<T_A8R8G8B8, D_A8R8G8B8>(d); }
// The source's alpha is kept, cut to its top 4 bits: 0x7F is stored as 7.
void CBlit::Stream_A8R8G8B8_To_R4G4B4A4_ColorKeyE(const StreamOpDesc& d) { Walk<T_A8R8G8B8, D_R4G4B4A4>(d); }
void CBlit::Stream_A8R8G8B8_To_A4R4G4B4_ColorKeyE(const StreamOpDesc& d) { Walk<T_A8R8G8B8, D_A4R4G4B4>(d); }
// Alpha is dropped without blending, so even a pixel of alpha 0 is written unless its colour
// matches the key.
void CBlit::Stream_A8R8G8B8_To_R5G6B5_ColorKeyE(const StreamOpDesc& d) { Walk<T_A8R8G8B8, D_R5G6B5>(d); }
