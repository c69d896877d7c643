/*
 * Decodes a pixel rectangle straight from an input stream into a destination surface, with
 * optional mirroring, transposition and colour keying. Each public CBlit method at the end only
 * picks a source reader and a destination format and hands them to Walk. Walk computes where a
 * source row starts in the destination and in which direction it runs, then pulls the colour words
 * one by one from the reader, which takes its bytes from a RowReader. Source pixels must be taken
 * strictly in order, because the stream is only moved forward. Bytes between rows are skipped
 * after each row, so the read-ahead must stop exactly at the end of the row.
 */
#include "graphics/CBlit.h"

#include "graphics/CBlitPixel.h"
#include "platform/CInputStream.h"

using namespace blitpixel;

namespace {

// Hands out the pixels of one source row from a block read ahead from the stream,
// so that a row costs a few stream reads instead of one per pixel. When the stream
// runs short it delivers exactly what pixel-by-pixel reads would have: the whole
// pixels still there, then zeros, with the stream's error flag set.
class RowReader {
public:
    // The unit is the number of bytes one Take hands out: a whole pixel, or for 16-colour sources
    // one byte holding two pixels.
    RowReader(CInputStream& stream, unsigned unit) : m_stream(stream), m_unit(unit) {}

    // Must precede the first Take of a row. rowBytes has to be a multiple of the unit and caps the
    // read-ahead. Setting position and length equal makes the first Take refill.
    void BeginRow(unsigned rowBytes)
    {
        m_left = rowBytes;
        m_pos = 0;
        m_len = 0;
    }

    // The returned pointer leads into the block buffer and holds until the next refill overwrites
    // it, so callers use its bytes before calling Take again.
    const uint8_t* Take()
    {
        if (m_pos == m_len)
            Refill();
        const uint8_t* p = m_buf + m_pos;
        m_pos += m_unit;
        return p;
    }

private:
    // A multiple of every pixel size (1, 3 and 4 bytes), so that blocks end on
    // pixel boundaries.
    static const unsigned kBlock = 1536;

    // Loads the next block of the row. A row of 500 four-byte pixels is 2000 bytes and takes two
    // refills, 1536 bytes and then 464.
    void Refill()
    {
        // Limiting the block to what is left of the row keeps the stream position right for the
        // Skip in Walk and for the next BeginRow.
        const unsigned want = m_left < kBlock ? m_left : kBlock;
        const unsigned available = m_stream.Available();
        if (want <= available) {
            m_stream.Read(m_buf, want);
        } else {
            // Rounds down to whole pixels. With 3-byte pixels, 12 bytes wanted and 7 available, 6
            // bytes are read and the other 6 are zeroed.
            const unsigned whole = available - available % m_unit;
            if (whole > 0)
                m_stream.Read(m_buf, whole);
            np_memset(m_buf + whole, 0, want - whole);
            uint8_t failed[4];
            // Fewer than m_unit bytes remain at this point, so this read cannot be satisfied. It
            // is made for the error flag alone and its bytes are not used; the 4-byte array fits
            // the largest unit.
            m_stream.Read(failed, m_unit);
        }
        m_len = want;
        m_pos = 0;
        // The full wanted size is deducted even when part of it was zero fill, so the row still
        // ends after its proper number of pixels.
        m_left -= want;
    }

    CInputStream& m_stream;
    const unsigned m_unit;
    unsigned m_left = 0;
    unsigned m_pos = 0;
    unsigned m_len = 0;
    uint8_t m_buf[kBlock];
};

// Source readers: Next gives the colour word of pixel j of the current row and
// the palette index (palette sources only).
struct T_P256X8R8G8B8 {
    // The palette needs an entry for each index that occurs in the data, up to 255. The high bits
    // of the entry are masked off and replaced by the opaque alpha.
    static const unsigned kUnit = 1;
    static unsigned RowBytes(unsigned w) { return w; }
    uint32_t Next(RowReader& r, int, const CBlit::StreamOpDesc& d, uint32_t& index)
    {
        index = *r.Take();
        return kOpaque | (d.palette[index] & kRGBMask);
    }
};

// Two indexes a byte, the high nibble first; every row starts on a new byte.
struct T_P16X8R8G8B8 {
    static const unsigned kUnit = 1;
    // Rounds up for odd widths: 5 pixels take 3 bytes, and the low nibble of the last byte goes
    // unused.
    static unsigned RowBytes(unsigned w) { return (w + 1) / 2; }
    uint32_t Next(RowReader& r, int j, const CBlit::StreamOpDesc& d, uint32_t& index)
    {
        // An even pixel fetches a byte and an odd one reuses it, so Next has to be called for each
        // j in turn, from 0. Byte 0xA3 gives index 10 and then index 3.
        if ((j & 1) == 0) {
            m_byte = *r.Take();
            index = m_byte >> 4;
        } else {
            index = m_byte & 0xF;
        }
        return kOpaque | (d.palette[index] & kRGBMask);
    }
    // Carries the byte from an even pixel to the odd one after it.
    uint32_t m_byte = 0;
};

struct T_R8G8B8 {
    static const unsigned kUnit = 3;
    static unsigned RowBytes(unsigned w) { return w * 3; }
    uint32_t Next(RowReader& r, int, const CBlit::StreamOpDesc&, uint32_t&)
    {
        const uint8_t* p = r.Take();
        // The stream holds blue, green, red in that order, so the bytes are passed in reverse;
        // alpha is fixed at 255.
        return ARGB(255, p[2], p[1], p[0]);
    }
};

// One 32-bit word a pixel, in the stream's byte order.
struct T_A8R8G8B8 {
    static const unsigned kUnit = 4;
    static unsigned RowBytes(unsigned w) { return w * 4; }
    uint32_t Next(RowReader& r, int, const CBlit::StreamOpDesc& d, uint32_t&)
    {
        const uint8_t* p = r.Take();
        // Bytes 11 22 33 44 (hex) become 0x11223344 when the stream swaps and 0x44332211 when it
        // does not. The word is assembled by shifts, so neither host byte order nor alignment
        // matters.
        if (d.stream->m_bSwap)
            return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
        return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
};

// The index destination keeps the palette index itself.
struct D_P256X8R8G8B8 {
    static const int kBytes = 1;
};

// The general case converts the colour word to the destination's format and ignores the index.
template <class D>
inline void Put(uint8_t* p, uint32_t color, uint32_t)
{
    D::Store(p, D::Pack(color));
}

// D_P256X8R8G8B8 has no Pack or Store, so this specialisation is required for it. The colour is
// ignored here and serves Walk's key test only.
template <>
inline void Put<D_P256X8R8G8B8>(uint8_t* p, uint32_t, uint32_t index)
{
    *p = static_cast<uint8_t>(index);
}

// Width and height are those of the source: width pixels a row, height rows, also when
// transposing.
template <class Src, class D>
void Walk(const CBlit::StreamOpDesc& d)
{
    if (d.height <= 0)
        return;
    CInputStream& stream = *d.stream;
    // A negative width counts as 0: no pixels are read or written, but the skip after each row
    // still takes place.
    const int width = d.width > 0 ? d.width : 0;
    const unsigned rowBytes = Src::RowBytes(static_cast<unsigned>(width));
    const intptr_t pitch = d.dstPitch;
    const intptr_t bytes = D::kBytes;
    const uint32_t key = d.colorKey & kRGBMask;
    uint8_t* const dst = static_cast<uint8_t*>(d.dst);
    RowReader reader(stream, Src::kUnit);
    Src src;
    for (int i = 0; i < d.height; ++i) {
        uint8_t* p;
        intptr_t step;
        if (!d.transpose) {
            const intptr_t y = d.mirrorY ? d.height - 1 - i : i;
            p = dst + y * pitch + (d.mirrorX ? (width - 1) * bytes : 0);
            step = d.mirrorX ? -bytes : bytes;
        } else {
            // Source rows become destination columns, so mirrorX now reverses the order of the
            // rows and mirrorY the direction within a row, stepping by the pitch.
            const intptr_t x = d.mirrorX ? d.height - 1 - i : i;
            p = dst + x * bytes + (d.mirrorY ? (width - 1) * pitch : 0);
            step = d.mirrorY ? -pitch : pitch;
        }
        reader.BeginRow(rowBytes);
        for (int j = 0; j < width; ++j, p += step) {
            uint32_t index = 0;
            // The pixel is fetched before the key test, since a keyed pixel must still use up its
            // stream data.
            const uint32_t color = src.Next(reader, j, d, index);
            // A match leaves the destination pixel as it was. Alpha takes no part in the
            // comparison, and palette sources are compared by palette colour, not by index.
            if (d.colorKeyOn && (color & kRGBMask) == key)
                continue;
            Put<D>(p, color, index);
        }
        if (d.skip > 0)
            stream.Skip(d.skip);
    }
}

} // namespace

// In this whole group keying still depends on colorKeyOn at run time; with it off all pixels are
// written.
void CBlit::Stream_P256X8R8G8B8_To_P256X8R8G8B8_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_P256X8R8G8B8>(d); }
void CBlit::Stream_P256X8R8G8B8_To_A8B8G8R8_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_A8B8G8R8>(d); }
void CBlit::Stream_P256X8R8G8B8_To_X8R8G8B8_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_X8R8G8B8>(d); }
void CBlit::Stream_P256X8R8G8B8_To_B8G8R8_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_B8G8R8>(d); }
void CBlit::Stream_P256X8R8G8B8_To_X14R6G6B6_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_X14R6G6B6>(d); }
void CBlit::Stream_P256X8R8G8B8_To_A4R4G4B4_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_A4R4G4B4>(d); }
void CBlit::Stream_P256X8R8G8B8_To_R5G5B5A1_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_R5G5B5A1>(d); }
void CBlit::Stream_P256X8R8G8B8_To_A1R5G5B5_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_A1R5G5B5>(d); }
void CBlit::Stream_P256X8R8G8B8_To_R5G6B5_ColorKeyE(const StreamOpDesc& d) { Walk<T_P256X8R8G8B8, D_R5G6B5>(d); }
// Indexes 0 to 15 are widened to one byte each, without translation to another palette.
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
void CBlit::Stream_R8G8B8_To_R5G5B5A1_ColorKeyE(const StreamOpDesc& d) { Walk<T_R8G8B8, D_R5G5B5A1>(d); }
void CBlit::Stream_R8G8B8_To_A1R5G5B5_ColorKeyE(const StreamOpDesc& d) { Walk<T_R8G8B8, D_A1R5G5B5>(d); }
void CBlit::Stream_R8G8B8_To_R5G6B5_ColorKeyE(const StreamOpDesc& d) { Walk<T_R8G8B8, D_R5G6B5>(d); }
// These sources carry their own alpha into the destination's Pack, where the palette and 24-bit
// sources supply an opaque one.
void CBlit::Stream_A8R8G8B8_To_A8B8G8R8_ColorKeyE(const StreamOpDesc& d) { Walk<T_A8R8G8B8, D_A8B8G8R8>(d); }
void CBlit::Stream_A8R8G8B8_To_A8R8G8B8_ColorKeyE(const StreamOpDesc& d) { Walk<T_A8R8G8B8, D_A8R8G8B8>(d); }
void CBlit::Stream_A8R8G8B8_To_R4G4B4A4_ColorKeyE(const StreamOpDesc& d) { Walk<T_A8R8G8B8, D_R4G4B4A4>(d); }
void CBlit::Stream_A8R8G8B8_To_A4R4G4B4_ColorKeyE(const StreamOpDesc& d) { Walk<T_A8R8G8B8, D_A4R4G4B4>(d); }
void CBlit::Stream_A8R8G8B8_To_R5G6B5_ColorKeyE(const StreamOpDesc& d) { Walk<T_A8R8G8B8, D_R5G6B5>(d); }
