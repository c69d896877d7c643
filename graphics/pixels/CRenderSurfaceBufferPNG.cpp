// PNG decoding into a pixel buffer, one row at a time through libpng's read
// interface with the module's allocator and input function. libpng reports
// errors by longjmp back to the setjmp in DecodeImage, so the functions that call
// into libpng hold no objects with destructors and keep all state in the
// PngDecode record; the row conversion, which needs a stream object, runs in a
// helper that returns before libpng is called again.
//
// Rows that need no conversion (RGBA into a8b8g8r8, RGB into b8g8r8, 8-bit
// indexes into a palettised buffer, unkeyed and not transposed or mirrored) are
// read by libpng straight into the buffer; palette and grey images into
// true-colour buffers go through a table of the converted pixel of each index or
// grey level that the blitter makes once, and grey with alpha into the 8888
// formats is spread into the buffer row as it comes. Everything else (transposed
// or mirrored images, the other formats) is converted row by row through the
// blitter.
#include "graphics/pixels/CRenderSurfaceBuffer.h"

#include <png.h>
#include <setjmp.h>

#include <cstring>

#include "graphics/pixels/CBlit.h"
#include "graphics/pixels/CBlitUtil.h"
#include "graphics/pixels/RSBPadding.h"
#include "platform/io/CArrayInputStream.h"
#include "platform/io/CInputStream.h"
#include "platform/core/np_memory.h"

namespace {

const unsigned kLookAhead = 512;
const unsigned kSignatureBytes = 8;
const int kPaletteEntries = 256;
const uint32_t kClearMagenta = 0x00FF00FFu;
const uint32_t kMagenta = 0x00FF00FFu;
// The most a decoded buffer (padding included) may take: 64 MB, a 4096 x 4096
// a8b8g8r8 texture, more than a phone's memory can hold beside the rest. A few
// dozen bytes of PNG can declare an image of 2 GB, which used to be allocated
// and filled before the first row was read.
const uint64_t kMaxDecodedBytes = 64u << 20;
// libpng's own blocks (rows of at most 65,535 pixels, zlib's state, chunk data)
// stay far below these for any image the decoder takes; an ancillary chunk whose
// length claims a gigabyte was allocated whole before its data was found missing.
const png_alloc_size_t kMaxLibraryBlock = 8u << 20;
const png_alloc_size_t kMaxChunk = 1u << 20;

// What the input function keeps between calls: the stream and the unread end of
// a look-ahead block.
struct PngInput {
    CInputStream* stream;
    unsigned buffered;
    unsigned char block[kLookAhead];
};

// Where a row goes once libpng has delivered it.
enum RowPath {
    // Converted through the blitter (ConvertRow).
    PathBlit,
    // Read by libpng into the buffer row itself.
    PathDirect,
    // Palette indexes or grey samples looked up in the table of converted pixels.
    PathTable,
    // Grey and alpha samples written as G, G, G, A: the bytes of a8b8g8r8 and of
    // a8r8g8b8 alike when red, green and blue are equal.
    PathSpread,
};

enum RowConversion {
    // Rows arrive as R, G, B (A) and are turned into B, G, R (A).
    RowSwapRB,
    // Palette indexes as libpng delivers them.
    RowAsIs,
    // 1- and 2-bit indexes widened to the 4-bit pairs the palette blitter reads.
    RowIndexesTo4Bit,
    // Grey samples (with alpha) spread into B, G, R (A).
    RowGrey,
    RowGreyAlpha,
};

struct PngDecode {
    CRenderSurfaceBuffer* buffer;
    uint32_t* scratchPalette;
    void** paletteSlot;
    const CRenderSurfaceBuffer::SourceStreamDesc* source;
    CRenderSurfaceBuffer::PitchCondition condition;
    void* memory;

    PngInput input;
    png_structp png;
    png_infop info;
    uint8_t* row;        // as libpng delivers it
    uint8_t* converted;  // as the blitter reads it, when it differs

    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colorType;
    RowConversion conversion;
    unsigned convertedBytes;
    RSBFormat sourceFormat;
    const uint32_t* palette;
    uint32_t colorKey;
    bool keyOn;
    CBlit::StreamOpFn op;
    RowPath path;
    // PathTable: the buffer pixel of each index or grey sample, BytesPerPixel
    // bytes an entry.
    uint8_t table[kPaletteEntries * 4];
};

png_voidp PngMalloc(png_structp, png_alloc_size_t size)
{
    if (size == 0 || size > kMaxLibraryBlock)
        return nullptr;
    return np_malloc(static_cast<int>(size));
}

void PngFree(png_structp, png_voidp block)
{
    if (block != nullptr)
        np_free(block);
}

void PngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp)
{
}

// Hands out buffered bytes first; a large remainder is read straight from the
// stream, a small one refills the look-ahead block (kept at the block's end).
// Data the stream cannot deliver is a damaged image.
void PngRead(png_structp png, png_bytep out, png_size_t n)
{
    PngInput* in = static_cast<PngInput*>(png_get_io_ptr(png));
    const unsigned take = n < in->buffered ? static_cast<unsigned>(n) : in->buffered;
    if (take > 0) {
        np_memcpy(out, in->block + kLookAhead - in->buffered, take);
        in->buffered -= take;
        out += take;
        n -= take;
    }
    if (n == 0)
        return;
    if (n > in->stream->Available())
        png_error(png, "short image data");
    if (n >= kLookAhead) {
        in->stream->Read(out, static_cast<unsigned>(n));
    } else {
        const unsigned available = in->stream->Available();
        const unsigned fill = available < kLookAhead ? available : kLookAhead;
        in->stream->Read(in->block + kLookAhead - fill, fill);
        in->buffered = fill;
        np_memcpy(out, in->block + kLookAhead - in->buffered, n);
        in->buffered -= static_cast<unsigned>(n);
    }
    if (in->stream->HasError())
        png_error(png, "stream error");
}

// A grey sample of bitDepth bits as 8 bits.
unsigned GreyTo8(unsigned v, int bitDepth)
{
    switch (bitDepth) {
    case 1: return v ? 255 : 0;
    case 2: return v * 85;
    case 4: return v * 17;
    default: return v;
    }
}

// Calls put(sample) for each of the width samples of a packed row of Bits-bit
// samples, the first in the high bits of each byte.
template <int Bits, class Put>
inline void ForEachSample(const uint8_t* in, unsigned width, Put& put)
{
    const unsigned kPerByte = 8 / Bits;
    const unsigned kMask = (1u << Bits) - 1;
    unsigned x = 0;
    for (; x + kPerByte <= width; x += kPerByte) {
        const unsigned byte = *in++;
        for (int shift = 8 - Bits; shift >= 0; shift -= Bits)
            put((byte >> shift) & kMask);
    }
    for (int shift = 8 - Bits; x < width; shift -= Bits, ++x)
        put((*in >> shift) & kMask);
}

template <class Put>
inline void ForEachSample(const uint8_t* in, unsigned width, int bits, Put put)
{
    switch (bits) {
    case 1: ForEachSample<1>(in, width, put); return;
    case 2: ForEachSample<2>(in, width, put); return;
    case 4: ForEachSample<4>(in, width, put); return;
    default: ForEachSample<8>(in, width, put); return;
    }
}

uint32_t* PaletteStorage(PngDecode& s)
{
    if (s.paletteSlot != nullptr && *s.paletteSlot != nullptr)
        return nullptr;
    if ((s.buffer->m_format & ColorFormat_PaletteFlag) != 0) {
        if (s.paletteSlot == nullptr)
            return nullptr;
        *s.paletteSlot = np_malloc(kPaletteEntries * 4);
        return static_cast<uint32_t*>(*s.paletteSlot);
    }
    return s.scratchPalette;
}

// The buffer pixel of each of the 256 indexes (or grey samples), made by the
// row's own blit operation over one row of every index (or grey level) into a
// buffer filled as a keyed decode fills it, so that each pixel comes out as the
// blitter would have made it. Entry v of a grey image of 1, 2 or 4 bits is the
// pixel of sample v widened to 8 bits. It holds stream and buffer objects, so it
// runs outside any libpng call.
int MakeTable(PngDecode& s)
{
    const RSBFormat format = s.buffer->m_format;
    const bool grey = s.colorType == PNG_COLOR_TYPE_GRAY;
    // 1-, 2- and 4-bit images are looked up by their unpacked index: the table
    // is made with the 8-bit form of the same palette format.
    RSBFormat indexFormat = s.sourceFormat;
    if (indexFormat == ColorFormat_P16X8R8G8B8)
        indexFormat = ColorFormat_P256X8R8G8B8;
    else if (indexFormat == ColorFormat_P16A8R8G8B8)
        indexFormat = ColorFormat_P256A8R8G8B8;
    CBlit::StreamOpFn op;
    if (!CBlitUtil::GetStreamOp(indexFormat, format, s.keyOn, op))
        return 0;

    const int bpp = CRenderSurfaceBuffer::BytesPerPixel(format);
    CRenderSurfaceBuffer row;
    if (!row.Initialize(format, kPaletteEntries, 1, 0, nullptr, nullptr, CRenderSurfaceBuffer::PitchGiven,
                        static_cast<short>(kPaletteEntries * bpp), s.table))
        return 0;
    np_memset(s.table, 0, sizeof s.table);
    if (s.keyOn)
        row.Fill(ColorFormat_A8R8G8B8, &kClearMagenta);

    // Indexes, or the three equal bytes of each grey level.
    uint8_t samples[kPaletteEntries * 3];
    unsigned bytes = kPaletteEntries;
    if (grey) {
        const unsigned levels = 1u << s.bitDepth;
        for (unsigned i = 0; i < unsigned(kPaletteEntries); ++i) {
            const uint8_t g = static_cast<uint8_t>(i < levels ? GreyTo8(i, s.bitDepth) : 0);
            samples[i * 3] = g;
            samples[i * 3 + 1] = g;
            samples[i * 3 + 2] = g;
        }
        bytes = kPaletteEntries * 3;
    } else {
        for (int i = 0; i < kPaletteEntries; ++i)
            samples[i] = static_cast<uint8_t>(i);
    }
    CArrayInputStream in;
    in.Open(samples, bytes);
    CBlit::StreamOpDesc blit;
    blit.stream = &in;
    blit.skip = 0;
    blit.palette = s.palette;
    blit.dstPitch = row.m_pitch;
    blit.dst = row.m_pPixels;
    blit.width = kPaletteEntries;
    blit.height = 1;
    blit.colorKey = s.colorKey;
    blit.colorKeyOn = s.keyOn ? 1 : 0;
    blit.transpose = 0;
    blit.mirrorX = 0;
    blit.mirrorY = 0;
    op(blit);
    in.Close();
    return 1;
}

// Everything between reading the header and the first row: formats, key,
// palette, buffer memory and the conversion operation.
int PrepareDecode(PngDecode& s)
{
    const CRenderSurfaceBuffer::SourceStreamDesc& desc = *s.source;
    // Sample depths and layouts that the conversion does not cover are refused
    // rather than decoded wrongly.
    if (s.bitDepth < 8 && 8 % s.bitDepth != 0)
        return 0;
    if (s.bitDepth > 8 || png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE)
        return 0;
    if (s.width >= 65536 || s.height >= 65536)
        return 0;

    s.keyOn = desc.colorKeyEnabled != 0;
    s.colorKey = desc.colorKey;
    png_bytep transAlpha = nullptr;
    int transCount = 0;
    png_color_16p transColor = nullptr;
    const bool hasTrans = png_get_tRNS(s.png, s.info, &transAlpha, &transCount, &transColor) != 0;
    uint32_t transKey = 0;
    if (hasTrans && s.colorType != PNG_COLOR_TYPE_PALETTE && transColor != nullptr) {
        if (s.colorType == PNG_COLOR_TYPE_GRAY) {
            const uint32_t g = GreyTo8(transColor->gray & 0xFF, s.bitDepth) & 0xFF;
            transKey = (g << 16) | (g << 8) | g;
        } else {
            transKey = (uint32_t(transColor->red & 0xFF) << 16) | (uint32_t(transColor->green & 0xFF) << 8) |
                       (transColor->blue & 0xFF);
        }
    }

    const unsigned width = s.width;
    switch (s.colorType) {
    case PNG_COLOR_TYPE_PALETTE: {
        int alphaKind = 0;
        if (hasTrans) {
            alphaKind = 1;
            for (int i = 0; i < transCount; ++i)
                if (transAlpha[i] != 0 && transAlpha[i] != 255)
                    alphaKind = 2;
            if (!s.keyOn) {
                s.colorKey = kMagenta;
                s.keyOn = true;
            }
        }
        const bool small = s.bitDepth < 8;
        if (alphaKind == 2)
            s.sourceFormat = small ? ColorFormat_P16A8R8G8B8 : ColorFormat_P256A8R8G8B8;
        else
            s.sourceFormat = small ? ColorFormat_P16X8R8G8B8 : ColorFormat_P256X8R8G8B8;
        s.conversion = s.bitDepth < 4 ? RowIndexesTo4Bit : RowAsIs;
        s.convertedBytes = (width + 1) / 2;
        break;
    }
    case PNG_COLOR_TYPE_RGB:
    case PNG_COLOR_TYPE_GRAY:
        s.sourceFormat = ColorFormat_R8G8B8;
        if (hasTrans && !s.keyOn) {
            s.colorKey = transKey;
            s.keyOn = true;
        }
        s.conversion = s.colorType == PNG_COLOR_TYPE_RGB ? RowSwapRB : RowGrey;
        s.convertedBytes = width * 3;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        s.sourceFormat = ColorFormat_A8R8G8B8;
        s.conversion = s.colorType == PNG_COLOR_TYPE_RGB_ALPHA ? RowSwapRB : RowGreyAlpha;
        s.convertedBytes = width * 4;
        break;
    default:
        return 0;
    }

    s.buffer->m_format = s.buffer->ChooseFormat(desc, s.sourceFormat, s.keyOn);

    s.palette = nullptr;
    if (s.colorType == PNG_COLOR_TYPE_PALETTE) {
        if (s.paletteSlot != nullptr && *s.paletteSlot != nullptr) {
            s.palette = static_cast<const uint32_t*>(*s.paletteSlot);
        } else {
            uint32_t* entries = PaletteStorage(s);
            if (entries == nullptr)
                return 0;
            png_colorp plte = nullptr;
            int count = 0;
            if (!png_get_PLTE(s.png, s.info, &plte, &count))
                count = 0;
            const uint32_t key = s.colorKey & 0xFFFFFF;
            for (int i = 0; i < kPaletteEntries; ++i) {
                // Indexes past the image's palette find transparent black.
                if (i >= count) {
                    entries[i] = 0;
                    continue;
                }
                const uint32_t alpha = (hasTrans && i < transCount) ? transAlpha[i] : 255;
                const uint32_t rgb = (uint32_t(plte[i].red) << 16) | (uint32_t(plte[i].green) << 8) | plte[i].blue;
                entries[i] = (alpha == 0 || (s.keyOn && rgb == key)) ? kClearMagenta : (alpha << 24) | rgb;
            }
            s.palette = entries;
        }
        if (s.keyOn)
            s.colorKey = kMagenta;
    }
    // A palettised buffer carries the transparency in its palette.
    if ((s.buffer->m_format & ColorFormat_PaletteFlag) != 0)
        s.keyOn = false;

    const png_size_t rowBytes = png_get_rowbytes(s.png, s.info);
    if (rowBytes == 0 || rowBytes > 0x7FFFFFFF)
        return 0;

    // The buffer's size is known before anything is allocated: refuse what the
    // module could never hold.
    CRenderSurfaceBuffer& b = *s.buffer;
    const bool pad = (b.m_flags & CRenderSurfaceBuffer::FlagPadded) != 0;
    const uint64_t allocW = pad ? CRenderSurfaceBuffer::PadSize(s.width) : s.width;
    const uint64_t allocH = pad ? CRenderSurfaceBuffer::PadSize(s.height) : s.height;
    const int bpp = CRenderSurfaceBuffer::BytesPerPixel(b.m_format);
    if (allocW * allocH * uint64_t(bpp != 0 ? bpp : 1) > kMaxDecodedBytes)
        return 0;

    const bool placedAsRead = !desc.transpose && !desc.mirror;
    s.path = PathBlit;
    if (placedAsRead && !s.keyOn &&
        ((s.colorType == PNG_COLOR_TYPE_RGB_ALPHA && b.m_format == ColorFormat_A8B8G8R8) ||
         (s.colorType == PNG_COLOR_TYPE_RGB && b.m_format == ColorFormat_B8G8R8) ||
         (s.colorType == PNG_COLOR_TYPE_PALETTE && s.bitDepth == 8 && bpp == 1 &&
          (b.m_format & ColorFormat_PaletteFlag) != 0)))
        s.path = PathDirect;
    else if (placedAsRead && (s.colorType == PNG_COLOR_TYPE_PALETTE || s.colorType == PNG_COLOR_TYPE_GRAY) &&
             bpp >= 2 && bpp <= 4 && (b.m_format & ColorFormat_PaletteFlag) == 0)
        s.path = PathTable;
    else if (placedAsRead && s.colorType == PNG_COLOR_TYPE_GRAY_ALPHA &&
             (b.m_format == ColorFormat_A8B8G8R8 || b.m_format == ColorFormat_A8R8G8B8))
        s.path = PathSpread;

    // The spread rows need no operation, but the format is taken only where the
    // blitter has one, as the rows it spreads are what the blitter would write.
    if ((s.path == PathBlit || s.path == PathSpread) &&
        !CBlitUtil::GetStreamOp(s.sourceFormat, b.m_format, s.keyOn, s.op))
        return 0;

    if (s.path != PathDirect) {
        s.row = static_cast<uint8_t*>(np_malloc(static_cast<int>(rowBytes)));
        if (s.row == nullptr)
            return 0;
    }
    if (s.path == PathBlit && s.conversion != RowSwapRB && s.conversion != RowAsIs) {
        s.converted = static_cast<uint8_t*>(np_malloc(static_cast<int>(s.convertedBytes)));
        if (s.converted == nullptr)
            return 0;
    }

    if (!b.PrepareForImage(s.width, s.height, desc.transpose != 0, s.condition, s.memory, false))
        return 0;
    ClearBufferPadding(b);
    // Keyed pixels are skipped by the blitter (and the spread rows) and keep this
    // fill; unkeyed rows write every pixel themselves.
    if ((s.path == PathBlit || s.path == PathSpread) && s.keyOn)
        b.Fill(ColorFormat_A8R8G8B8, &kClearMagenta);
    if (s.path == PathTable && !MakeTable(s))
        return 0;
    return 1;
}

// The destination row of image row r when rows are placed as read.
uint8_t* DestinationRow(const PngDecode& s, unsigned r)
{
    const CRenderSurfaceBuffer& b = *s.buffer;
    const unsigned y = s.source->reverseRows ? s.height - 1 - r : r;
    return b.m_pPixels + static_cast<intptr_t>(y) * b.m_pitch;
}

// One table entry of Bpp bytes into the buffer. The copies stay inline: these
// loops are the whole cost of a row.
template <int Bpp>
struct TablePut {
    uint8_t* dst;
    const uint8_t* table;
    void operator()(unsigned index)
    {
        const uint8_t* e = table + index * unsigned(Bpp);
        if (Bpp == 3) {
            dst[0] = e[0];
            dst[1] = e[1];
            dst[2] = e[2];
        } else {
            std::memcpy(dst, e, Bpp);
        }
        dst += Bpp;
    }
};

// Image row r of palette indexes or grey samples (s.row) through the table into
// the buffer.
void ExpandTableRow(PngDecode& s, unsigned r)
{
    uint8_t* dst = DestinationRow(s, r);
    switch (CRenderSurfaceBuffer::BytesPerPixel(s.buffer->m_format)) {
    case 4: ForEachSample(s.row, s.width, s.bitDepth, TablePut<4>{dst, s.table}); return;
    case 3: ForEachSample(s.row, s.width, s.bitDepth, TablePut<3>{dst, s.table}); return;
    default: ForEachSample(s.row, s.width, s.bitDepth, TablePut<2>{dst, s.table}); return;
    }
}

// Image row r of grey and alpha samples (s.row) spread into the buffer as G, G,
// G, A; keyed pixels keep the buffer's fill.
void SpreadGreyAlphaRow(PngDecode& s, unsigned r)
{
    uint8_t* dst = DestinationRow(s, r);
    const uint8_t* in = s.row;
    const uint32_t key = s.colorKey & 0xFFFFFF;
    // Only a key whose red, green and blue are equal can match a grey pixel.
    const bool keyed = s.keyOn && key == (key & 0xFF) * 0x010101u;
    const unsigned keyGrey = key & 0xFF;
    for (unsigned x = 0; x < s.width; ++x, in += 2, dst += 4) {
        const uint8_t g = in[0];
        if (keyed && g == keyGrey)
            continue;
        dst[0] = g;
        dst[1] = g;
        dst[2] = g;
        dst[3] = in[1];
    }
}

// Converts image row r from what libpng delivered and hands it to the blitter.
void ConvertRow(PngDecode& s, unsigned r)
{
    const CRenderSurfaceBuffer::SourceStreamDesc& desc = *s.source;
    const unsigned width = s.width;
    const uint8_t* data = s.row;
    unsigned bytes = static_cast<unsigned>(png_get_rowbytes(s.png, s.info));
    switch (s.conversion) {
    case RowSwapRB: {
        const unsigned step = s.colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
        uint8_t* p = s.row;
        for (unsigned i = 0; i < width; ++i, p += step) {
            const uint8_t t = p[0];
            p[0] = p[2];
            p[2] = t;
        }
        break;
    }
    case RowAsIs:
        break;
    case RowIndexesTo4Bit: {
        np_memset(s.converted, 0, s.convertedBytes);
        unsigned x = 0;
        uint8_t* out = s.converted;
        ForEachSample(s.row, width, s.bitDepth, [&x, out](unsigned index) {
            out[x / 2] |= static_cast<uint8_t>((x & 1) ? index : index << 4);
            ++x;
        });
        data = s.converted;
        bytes = s.convertedBytes;
        break;
    }
    case RowGrey: {
        const int bits = s.bitDepth;
        uint8_t* out = s.converted;
        ForEachSample(s.row, width, bits, [&out, bits](unsigned v) {
            const uint8_t g = static_cast<uint8_t>(GreyTo8(v, bits));
            out[0] = g;
            out[1] = g;
            out[2] = g;
            out += 3;
        });
        data = s.converted;
        bytes = s.convertedBytes;
        break;
    }
    case RowGreyAlpha: {
        const uint8_t* in = s.row;
        uint8_t* out = s.converted;
        for (unsigned x = 0; x < width; ++x, in += 2, out += 4) {
            out[0] = in[0];
            out[1] = in[0];
            out[2] = in[0];
            out[3] = in[1];
        }
        data = s.converted;
        bytes = s.convertedBytes;
        break;
    }
    }

    CRenderSurfaceBuffer& b = *s.buffer;
    uint8_t* dst;
    if (!desc.transpose) {
        const unsigned y = desc.reverseRows ? s.height - 1 - r : r;
        dst = b.m_pPixels + static_cast<intptr_t>(y) * b.m_pitch;
    } else {
        const unsigned x = desc.mirror ? b.m_width - 1 - r : r;
        dst = b.m_pPixels + static_cast<intptr_t>(x) * CRenderSurfaceBuffer::BytesPerPixel(b.m_format);
    }

    CArrayInputStream rowStream;
    rowStream.Open(data, bytes);
    CBlit::StreamOpDesc op;
    op.stream = &rowStream;
    op.skip = 0;
    op.palette = s.palette;
    op.dstPitch = b.m_pitch;
    op.dst = dst;
    op.width = static_cast<int32_t>(width);
    op.height = 1;
    op.colorKey = s.colorKey;
    op.colorKeyOn = s.keyOn ? 1 : 0;
    op.transpose = desc.transpose;
    op.mirrorX = desc.transpose ? 0 : desc.mirror;
    op.mirrorY = desc.transpose ? desc.reverseRows : 0;
    s.op(op);
    rowStream.Close();
}

// Every libpng call of a decode; 0 when libpng reported an error or the image
// is refused.
int DecodeImage(PngDecode* s)
{
    if (setjmp(png_jmpbuf(s->png)))
        return 0;
    png_set_read_fn(s->png, &s->input, PngRead);
    png_set_chunk_malloc_max(s->png, kMaxChunk);
    png_byte signature[kSignatureBytes];
    PngRead(s->png, signature, kSignatureBytes);
    if (png_sig_cmp(signature, 0, kSignatureBytes) != 0)
        return 0;
    png_set_sig_bytes(s->png, kSignatureBytes);
    png_read_info(s->png, s->info);
    png_read_update_info(s->png, s->info);
    png_get_IHDR(s->png, s->info, &s->width, &s->height, &s->bitDepth, &s->colorType, nullptr, nullptr, nullptr);
    if (!PrepareDecode(*s))
        return 0;
    for (png_uint_32 r = 0; r < s->height; ++r) {
        if (s->path == PathDirect) {
            png_read_row(s->png, DestinationRow(*s, r), nullptr);
            continue;
        }
        png_read_row(s->png, s->row, nullptr);
        if (s->path == PathTable)
            ExpandTableRow(*s, r);
        else if (s->path == PathSpread)
            SpreadGreyAlphaRow(*s, r);
        else
            ConvertRow(*s, r);
    }
    return 1;
}

} // namespace

int CRenderSurfaceBuffer::InitializeFromPNG(void* scratchPalette, void** paletteSlot,
                                            const SourceStreamDesc* source, PitchCondition condition, short,
                                            void* memory)
{
    if (source == nullptr || source->stream == nullptr)
        return 0;
    source->stream->m_bSwap = 1;

    PngDecode s;
    np_memset(&s, 0, sizeof s);
    s.buffer = this;
    s.scratchPalette = static_cast<uint32_t*>(scratchPalette);
    s.paletteSlot = paletteSlot;
    s.source = source;
    s.condition = condition;
    s.memory = memory;
    s.input.stream = source->stream;

    // The installed library's own version string: the library refuses others.
    s.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning, nullptr, PngMalloc,
                                     PngFree);
    if (s.png == nullptr)
        return 0;
    s.info = png_create_info_struct(s.png);
    const int result = s.info != nullptr ? DecodeImage(&s) : 0;
    if (s.converted != nullptr)
        np_free(s.converted);
    if (s.row != nullptr)
        np_free(s.row);
    png_destroy_read_struct(&s.png, s.info != nullptr ? &s.info : nullptr, nullptr);
    return result;
}
